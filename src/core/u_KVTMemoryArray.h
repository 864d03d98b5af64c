#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

/// The named values of one payroll calculation run. Each step of the run stores the figures it
/// has computed under a name (a movement-type code, the code with "-QTA" behind it, "_FER",
/// "_TFR-IMPONIBILE" and the like) and later steps read them back by name or walk all of them
/// in the order their names were first stored. Storing under an existing name replaces its
/// value; entries are never removed or reordered. Names are compared exactly (case, spaces
/// and accents count). Nothing of it is stored in the database.
class TKVTMemoryArray
{
public:
    TKVTMemoryArray() = default;

    /// Number of entries.
    int Conta() const;
    /// The name at the index; empty when the index is out of range.
    QString Nome(int indice) const;
    /// The value at the index; the integer 0 when the index is out of range.
    QVariant ValoreIndice(int indice) const;
    /// Index of the entry with exactly that name; -1 when there is none.
    int Indice(const QString& nome) const;
    /// Stores the value under the name (a new name goes at the end) and returns the index of
    /// the entry that now holds it.
    int Imposta(const QString& nome, const QVariant& valore);
    /// The value stored under the name; the integer 0 when the name is absent.
    QVariant Valore(const QString& nome) const;

private:
    QList<QVariant> m_valori;
    QStringList m_nomi;
};
