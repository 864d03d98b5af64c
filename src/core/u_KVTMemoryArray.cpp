/*
 * Keeps the names and the values in two parallel lists that match index for index. Imposta either
 * appends to both lists or overwrites a value in place, and each lookup by name goes through the
 * linear, exact-match search of Indice.
 */
#include "u_KVTMemoryArray.h"

int TKVTMemoryArray::Conta() const
{
    return static_cast<int>(m_nomi.size());
}

QString TKVTMemoryArray::Nome(int indice) const
{
    if (indice < 0 || indice >= Conta())
        return QString();
    return m_nomi.at(indice);
}

QVariant TKVTMemoryArray::ValoreIndice(int indice) const
{
    if (indice < 0 || indice >= Conta())
        return QVariant(0);
    return m_valori.at(indice);
}

int TKVTMemoryArray::Indice(const QString& nome) const
{
    for (int i = 0; i < Conta(); ++i)
    {
        if (m_nomi.at(i) == nome)
            return i;
    }
    return -1;
}

int TKVTMemoryArray::Imposta(const QString& nome, const QVariant& valore)
{
    const int indice = Indice(nome);
    // A new name is appended to both lists together, so the name and the value at index i stay
    // paired, and Conta() - 1 is its index.
    if (indice < 0)
    {
        m_nomi.append(nome);
        m_valori.append(valore);
        return Conta() - 1;
    }
    m_valori[indice] = valore;
    return indice;
}

QVariant TKVTMemoryArray::Valore(const QString& nome) const
{
    const int indice = Indice(nome);
    return indice < 0 ? QVariant(0) : m_valori.at(indice);
}
