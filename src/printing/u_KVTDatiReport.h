#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class TKVTDatabase;

/// One named dataset of a printed document: its columns in order and its rows, read from the
/// database or built by a preparer. Column names are found without regard to letter case
/// (PostgreSQL returns them in lower case); the spelling of the first definition is kept.
class TKVTDataset
{
  public:
    TKVTDataset() = default;
    explicit TKVTDataset(QString nome, const QStringList& colonne = {});

    const QString& Nome() const { return m_nome; }
    const QStringList& Colonne() const { return m_colonne; }
    int NumeroRighe() const { return static_cast<int>(m_righe.size()); }
    bool Vuoto() const { return m_righe.isEmpty(); }

    /// The index of a column, -1 when the dataset has none of that name.
    int Colonna(const QString& nome) const;
    bool HaColonna(const QString& nome) const { return Colonna(nome) >= 0; }

    /// The value of a row and column; NULL out of range.
    QVariant Valore(int riga, int colonna) const;
    QVariant Valore(int riga, const QString& colonna) const { return Valore(riga, Colonna(colonna)); }
    /// The value of the first row; NULL when the dataset is empty or has no such column.
    QVariant Primo(const QString& colonna) const { return Valore(0, colonna); }

    /// Adds a column (NULL in every row) and returns its index; an existing column keeps its
    /// values and its index is returned.
    int AggiungiColonna(const QString& nome);
    /// Appends a row; missing values read NULL, extra ones are dropped.
    void AggiungiRiga(QVariantList valori);
    /// Inserts a copy of a row right after it and returns the index of the copy; -1, nothing
    /// inserted, for a row out of range.
    int DuplicaRiga(int riga);
    void Imposta(int riga, int colonna, const QVariant& valore);
    void Imposta(int riga, const QString& colonna, const QVariant& valore)
    {
        Imposta(riga, AggiungiColonna(colonna), valore);
    }
    /// Keeps only the rows for which `tieni` (given the row index) is true.
    void FiltraRighe(const std::function<bool(int riga)>& tieni);

    /// Every row of the last statement of the database object that returned rows, in order;
    /// the object's cursor ends past the last row.
    static TKVTDataset DaDatabase(const QString& nome, TKVTDatabase& db);

  private:
    QString m_nome;
    QStringList m_colonne;
    QHash<QString, int> m_indice; // lower-case name -> column
    QList<QVariantList> m_righe;
};

/// The datasets of one printed document, in the order the template sees them, found by name
/// without regard to letter case.
class TKVTInsiemeDati
{
  public:
    /// Appends the dataset, or replaces the one of the same name in its place.
    void Aggiungi(TKVTDataset dataset);
    const TKVTDataset* Trova(const QString& nome) const;
    TKVTDataset* Trova(const QString& nome);
    /// The dataset of that name, appended empty when missing.
    TKVTDataset& Dataset(const QString& nome);

    int Numero() const { return static_cast<int>(m_dataset.size()); }
    const TKVTDataset& At(int i) const { return m_dataset.at(i); }
    const QList<TKVTDataset>& Elenco() const { return m_dataset; }

  private:
    QList<TKVTDataset> m_dataset;
};
