/*
 * Holds the named datasets a printed document is filled from. Each TKVTDataset keeps its columns
 * in order, a hash from lower-case name to column index, and rows of QVariant values.
 * AggiungiColonna and AggiungiRiga keep those rows as wide as the columns. TKVTInsiemeDati keeps
 * the datasets in order and finds them by name without regard to case.
 */
#include "u_KVTDatiReport.h"

#include "u_KVTDatabase.h"

TKVTDataset::TKVTDataset(QString nome, const QStringList& colonne) : m_nome(std::move(nome))
{
    for (const QString& c : colonne)
        AggiungiColonna(c);
}

int TKVTDataset::Colonna(const QString& nome) const
{
    // The hash is keyed by the lower-cased name, so "Netto" and "NETTO" find the same column.
    return m_indice.value(nome.toLower(), -1);
}

QVariant TKVTDataset::Valore(int riga, int colonna) const
{
    if (riga < 0 || riga >= m_righe.size() || colonna < 0)
        return QVariant();
    const QVariantList& r = m_righe.at(riga);
    // A row shorter than the column index reads NULL instead of failing.
    return colonna < r.size() ? r.at(colonna) : QVariant();
}

int TKVTDataset::AggiungiColonna(const QString& nome)
{
    const int esistente = Colonna(nome);
    if (esistente >= 0)
        return esistente;
    m_colonne.append(nome);
    const int indice = static_cast<int>(m_colonne.size()) - 1;
    m_indice.insert(nome.toLower(), indice);
    // Each existing row gets a NULL for the new column, so Valore and Imposta can reach it in
    // every row.
    for (QVariantList& r : m_righe)
        r.append(QVariant());
    return indice;
}

void TKVTDataset::AggiungiRiga(QVariantList valori)
{
    // Pads with NULL or truncates to the column count: two values for three columns leave the
    // third NULL.
    valori.resize(m_colonne.size());
    m_righe.append(std::move(valori));
}

int TKVTDataset::DuplicaRiga(int riga)
{
    if (riga < 0 || riga >= m_righe.size())
        return -1;
    // The copy goes right after the original, so the index of each following row grows by one.
    m_righe.insert(riga + 1, m_righe.at(riga));
    return riga + 1;
}

void TKVTDataset::Imposta(int riga, int colonna, const QVariant& valore)
{
    if (riga < 0 || riga >= m_righe.size() || colonna < 0 || colonna >= m_colonne.size())
        return;
    m_righe[riga][colonna] = valore;
}

void TKVTDataset::FiltraRighe(const std::function<bool(int)>& tieni)
{
    QList<QVariantList> rimaste;
    rimaste.reserve(m_righe.size());
    for (int i = 0; i < m_righe.size(); ++i)
    {
        // tieni is given each row's original index, not its index among the rows kept so far.
        if (tieni(i))
            rimaste.append(std::move(m_righe[i]));
    }
    m_righe = std::move(rimaste);
}

TKVTDataset TKVTDataset::DaDatabase(const QString& nome, TKVTDatabase& db)
{
    TKVTDataset ds(nome);
    const int colonne = db.FieldCount();
    for (int c = 0; c < colonne; ++c)
        ds.AggiungiColonna(db.FieldName(c));
    ds.m_righe.reserve(db.RecordCount());
    for (db.First(); !db.Eof(); db.Next())
    {
        QVariantList riga;
        riga.reserve(colonne);
        for (int c = 0; c < colonne; ++c)
            riga.append(db.Fields(c).Valore());
        ds.m_righe.append(std::move(riga));
    }
    return ds;
}

void TKVTInsiemeDati::Aggiungi(TKVTDataset dataset)
{
    // Replacing in place keeps the dataset's position in the order templates see.
    if (TKVTDataset* esistente = Trova(dataset.Nome()))
        *esistente = std::move(dataset);
    else
        m_dataset.append(std::move(dataset));
}

const TKVTDataset* TKVTInsiemeDati::Trova(const QString& nome) const
{
    for (const TKVTDataset& ds : m_dataset)
    {
        // Linear search; the first name equal without regard to case wins.
        if (ds.Nome().compare(nome, Qt::CaseInsensitive) == 0)
            return &ds;
    }
    return nullptr;
}

TKVTDataset* TKVTInsiemeDati::Trova(const QString& nome)
{
    for (TKVTDataset& ds : m_dataset)
    {
        if (ds.Nome().compare(nome, Qt::CaseInsensitive) == 0)
            return &ds;
    }
    return nullptr;
}

TKVTDataset& TKVTInsiemeDati::Dataset(const QString& nome)
{
    if (TKVTDataset* esistente = Trova(nome))
        return *esistente;
    m_dataset.append(TKVTDataset(nome));
    return m_dataset.last();
}
