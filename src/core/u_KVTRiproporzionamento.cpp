/*
 * Apportions a whole total over named weights into whole shares that add up to the total.
 * Riproporziona rounds the shares in insertion order and passes each rounding difference on to the
 * entries after it. Ordina drops the entries that carry no weight before a new run.
 */
#include "u_KVTRiproporzionamento.h"

#include <cfenv>
#include <cmath>

int TKVTRiproporzionamento::Indice(const QString& nome) const
{
    for (int i = 0; i < Conta(); ++i)
    {
        if (m_nomi.at(i) == nome)
            return i;
    }
    return -1;
}

void TKVTRiproporzionamento::Aggiungi(const QString& nome, double peso)
{
    const int indice = Indice(nome);
    if (indice >= 0)
    {
        m_pesi[indice] += peso;
        return;
    }
    m_nomi.append(nome);
    m_pesi.append(peso);
    m_quoteEsatte.append(0);
    m_quoteArrotondate.append(0);
}

void TKVTRiproporzionamento::Ordina()
{
    const int n = Conta();
    QStringList nomi(n);
    QList<double> pesi(n, 0.0);
    for (int i = 0; i < n; ++i)
    {
        m_quoteArrotondate[i] = 0;
        m_quoteEsatte[i] = 0;
        int ultimo = -1;
        // The search restarts from the end on every pass, and each hit's weight is zeroed, so
        // after n passes every entry with a positive weight has been copied once to its own index.
        for (int k = n - 1; k >= 0; --k)
        {
            if (m_pesi.at(k) > 0)
            {
                ultimo = k;
                break;
            }
        }
        if (ultimo >= 0)
        {
            nomi[ultimo] = m_nomi.at(ultimo);
            pesi[ultimo] = m_pesi.at(ultimo);
            m_pesi[ultimo] = 0;
        }
    }
    m_nomi = nomi;
    m_pesi = pesi;
}

void TKVTRiproporzionamento::Riproporziona(int totale)
{
    const int n = Conta();
    if (n == 0)
        return;
    double somma = 0;
    for (double p : m_pesi)
        somma += p;
    for (int i = 0; i < n; ++i)
        m_quoteEsatte[i] = somma == 0 ? 0.0 : m_pesi.at(i) / somma * totale;
    // nearbyint follows the current rounding mode, so the mode is forced to nearest-even here and
    // the caller's mode is restored afterwards.
    const int modo = std::fegetround();
    std::fesetround(FE_TONEAREST);
    for (int j = 0; j < n; ++j)
    {
        const double esatta = m_quoteEsatte.at(j);
        const double arrotondata = std::nearbyint(esatta); // a half goes to the even neighbour
        m_quoteArrotondate[j] = arrotondata;
        for (int k = j + 1; k < n; ++k)
            m_quoteEsatte[k] -= (arrotondata - esatta) / (n - j - 1);
    }
    std::fesetround(modo);
}

double TKVTRiproporzionamento::Valore(const QString& nome, bool arrotondato) const
{
    const int indice = Indice(nome);
    if (indice < 0)
        return 0;
    // With `arrotondato` false this gives the weight, not the exact share; QuotaEsatta gives the
    // exact share.
    return arrotondato ? m_quoteArrotondate.at(indice) : m_pesi.at(indice);
}
