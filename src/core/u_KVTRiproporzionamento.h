#pragma once

#include <QList>
#include <QString>
#include <QStringList>

/// Splits a whole number over named weights so that every share is a whole number and the
/// shares add up to the total: the days of a month apportioned over the movement types counted
/// in days (each counted day adds a weight of 1 to its type's code). Each share is rounded half
/// to even, in the order the names were first added, and its rounding difference is spread
/// evenly over the entries after it, so the last ones absorb the differences. Names are
/// compared exactly. One object serves one apportioning.
class TKVTRiproporzionamento
{
public:
    TKVTRiproporzionamento() = default;

    /// Index of the entry with exactly that name; -1 when absent.
    int Indice(const QString& nome) const;
    /// Adds the weight to the name's weight; a new name is appended with that weight.
    void Aggiungi(const QString& nome, double peso);
    /// Resets every share to 0 and empties the entries whose weight is 0 or less (their name
    /// is no longer found); the others keep their place.
    void Ordina();
    /// Computes the exact and the whole-number shares of the total. Nothing happens without
    /// entries; when the weights add up to 0 every share is 0.
    void Riproporziona(int totale);
    /// The name's whole-number share (`arrotondato` true) or its weight; 0 for an unknown name.
    double Valore(const QString& nome, bool arrotondato) const;

    /// Number of entries.
    int Conta() const { return static_cast<int>(m_nomi.size()); }
    /// The exact share of the entry at the index, after the carried differences.
    double QuotaEsatta(int indice) const { return m_quoteEsatte.value(indice); }

private:
    QStringList m_nomi;
    QList<double> m_pesi;
    QList<double> m_quoteEsatte;
    QList<double> m_quoteArrotondate;
};
