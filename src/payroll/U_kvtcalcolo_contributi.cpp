#include "U_kvtcalcolo_contributi.h"

#include "u_KVTDatabase.h"
#include "u_KVTMemoryArray.h"
#include "u_KVTMovimentiElenco.h"

#include <QHash>
#include <QLocale>
#include <algorithm>
#include <span>

namespace
{
/// The columns of a contribution row the month keeps, as the views name them and as
/// tb_ContributiCedolino stores them; the band (or the sickness fund's rate) is ID_Fascia.
struct SKVTColonnaContributi
{
    const char* Vista;
    const char* Tabella;
};
constexpr SKVTColonnaContributi kColonneINPS[] = {
    {"ID_FasceContributi", "ID_Fascia"}, {"FasceOreSettContributi_ID", "FasceOreSettContributi_ID"},
    {"DescrizioneFascia", "DescrizioneFascia"}, {"RetOraDa", "RetOraDa"}, {"RetOraA", "RetOraA"},
    {"RetribuzioneOraria", "RetribuzioneOraria"}};
constexpr SKVTColonnaContributi kColonneCassa[] = {
    {"ID_CassaMalattia", "ID_Fascia"}, {"CassaMalattia", "CassaMalattia"}, {"CassaSoloDatore", "CassaSoloDatore"}};
constexpr const char* kColonneComuni[] = {"NumeroSettimane", "Quantita", "ContrDip",   "TotContrDip",
                                          "ContrDat",        "TotContrDat", "TotContr"};
} // namespace

const QStringList& TKVTCalcoloTrattenute::ColonneContributi()
{
    static const QStringList colonne = []
    {
        QStringList c;
        for (const auto& proprie : {std::span<const SKVTColonnaContributi>(kColonneINPS),
                                    std::span<const SKVTColonnaContributi>(kColonneCassa)})
            for (const SKVTColonnaContributi& colonna : proprie)
                if (!c.contains(QString::fromLatin1(colonna.Tabella)))
                    c.append(QString::fromLatin1(colonna.Tabella));
        for (const char* colonna : kColonneComuni)
            c.append(QString::fromLatin1(colonna));
        return c;
    }();
    return colonne;
}

void TKVTCalcoloTrattenute::RegistraContributi(const TKVTMovimentiElenco& elenco, const QString& vista,
                                               const QString& voce, TKVTDatabase* righe)
{
    TKVTDatabase db;
    if (!righe)
    {
        // `vista` is one of the fixed view names of the steps.
        if (!db.Apri(QStringLiteral("SELECT * FROM ") + vista +
                         QStringLiteral(" WHERE Contratto_Num = ? AND Anno = ? AND Mese = ? ORDER BY ContrDip, Quantita"),
                     {elenco.NumContratto(), elenco.Anno(), elenco.Mese()}))
            throw KVT_ERRORE_CALCOLO(QStringLiteral("database non raggiungibile"));
        righe = &db;
    }
    // Each stored column from the view's column of the item's kind; the other kind's stay NULL.
    const bool cassa = voce == QLatin1String("_CASSAMAL");
    QHash<QString, QString> vistaDi; // table column -> view column
    for (const SKVTColonnaContributi& c : cassa ? std::span<const SKVTColonnaContributi>(kColonneCassa)
                                                : std::span<const SKVTColonnaContributi>(kColonneINPS))
        vistaDi.insert(QString::fromLatin1(c.Tabella), QString::fromLatin1(c.Vista));
    for (const char* c : kColonneComuni)
        vistaDi.insert(QString::fromLatin1(c), QString::fromLatin1(c));
    SKVTRigheContributi contributi{elenco.NumContratto(), elenco.Anno(), elenco.Mese(), voce, {}};
    for (righe->First(); !righe->Eof(); righe->Next())
    {
        QVariantList valori;
        for (const QString& colonna : ColonneContributi())
            valori << (vistaDi.contains(colonna) ? righe->FieldByName(vistaDi.value(colonna)).Valore() : QVariant());
        contributi.Righe.append(valori);
    }
    // The month's rows replace those of an earlier computation of it, with the run's lines.
    if (TKVTRaccoltaRighe* raccolta = TKVTRaccoltaRighe::Attiva())
        raccolta->AggiungiContributi(std::move(contributi));
    else
        ScriviContributi({contributi});
}

void TKVTCalcoloTrattenute::ScriviContributi(const QList<SKVTRigheContributi>& contributi)
{
    if (contributi.isEmpty())
        return;
    // One deletion for each contract month, of its item words; one insert of every row.
    QList<const SKVTRigheContributi*> mesi;
    QHash<const SKVTRigheContributi*, QStringList> vociDi;
    for (const SKVTRigheContributi& c : contributi)
    {
        const auto stesso = std::find_if(mesi.cbegin(), mesi.cend(),
                                         [&c](const SKVTRigheContributi* m)
                                         { return m->NumContratto == c.NumContratto && m->Anno == c.Anno &&
                                                  m->Mese == c.Mese; });
        const SKVTRigheContributi* mese = stesso == mesi.cend() ? &c : *stesso;
        if (stesso == mesi.cend())
            mesi.append(mese);
        if (!vociDi[mese].contains(c.Voce))
            vociDi[mese].append(c.Voce);
    }
    TKVTDatabase scrittura;
    for (const SKVTRigheContributi* mese : std::as_const(mesi))
    {
        const QStringList& voci = vociDi.value(mese);
        Comando(scrittura,
                QStringLiteral("DELETE FROM tb_ContributiCedolino WHERE Contratto_Num = ? AND Anno = ? AND Mese = ? "
                               "AND Voce IN (") +
                    QStringList(voci.size(), QStringLiteral("?")).join(QStringLiteral(", ")) + u')',
                QVariantList{mese->NumContratto, mese->Anno, mese->Mese} + QVariantList(voci.cbegin(), voci.cend()));
    }
    const QStringList& colonne = ColonneContributi();
    const QString segnaposti =
        u'(' + QStringList(colonne.size() + 4, QStringLiteral("?")).join(QStringLiteral(", ")) + u')';
    QStringList valori;
    QVariantList parametri;
    for (const SKVTRigheContributi& c : contributi)
        for (const QVariantList& riga : c.Righe)
        {
            parametri << c.NumContratto << c.Anno << c.Mese << c.Voce << riga;
            valori.append(segnaposti);
        }
    if (valori.isEmpty())
        return;
    Comando(scrittura,
            QStringLiteral("INSERT INTO tb_ContributiCedolino (Contratto_Num, Anno, Mese, Voce, ") +
                colonne.join(QStringLiteral(", ")) + QStringLiteral(") VALUES ") + valori.join(QStringLiteral(", ")),
            parametri);
}

bool TKVTCalcoloTrattenute::ScriviTrattenute(TKVTMovimentiElenco& elenco, const QString& vista, const QString& voce,
                                             TKVTMemoryArray& memoria)
{
    TKVTDatabase db;
    // `vista` is one of the fixed view names of the steps.
    if (!db.Apri(QStringLiteral("SELECT * FROM ") + vista +
                     QStringLiteral(" WHERE Contratto_Num = ? AND Anno = ? AND Mese = ? ORDER BY ContrDip, Quantita"),
                 {elenco.NumContratto(), elenco.Anno(), elenco.Mese()}))
        throw KVT_ERRORE_CALCOLO(QStringLiteral("database non raggiungibile"));
    const QString prefisso = voce + u'-';
    QList<SKVTRigaElaborato> righe;
    for (db.First(); !db.Eof(); db.Next())
    {
        SKVTRigaElaborato riga;
        riga.Voce = voce;
        riga.Riferimento = db.FieldByName(QStringLiteral("Quantita")).AsFloat();
        riga.UM = QStringLiteral("VALUTA");
        riga.ImportoBase = db.FieldByName(QStringLiteral("ContrDip")).AsFloat();
        riga.Importo = db.FieldByName(QStringLiteral("TotContrDip")).AsFloat();
        riga.Trattenuta = true;
        const QString aliquota = QLocale().toString(riga.ImportoBase, 'g', 15);
        memoria.Imposta(prefisso + QStringLiteral("QTA-") + aliquota, riga.Riferimento);
        memoria.Imposta(prefisso + aliquota, riga.Importo);
        righe.append(riga);
    }
    ScriviRighe(elenco, righe);
    // The papers of the month, once consolidated, print the rows it was computed with.
    RegistraContributi(elenco, vista, voce, &db);
    return true;
}

QString TKVTCalcolo_contributi::Vista(const SKVTDatiContratto& contratto)
{
    return contratto.ModCalcoloContributi == 0 ? QStringLiteral("vw_MovimentiContrFisso")
                                               : QStringLiteral("vw_MovimentiContr");
}

bool TKVTCalcolo_contributi::Esegui(TKVTMovimentiElenco& elenco, TKVTMemoryArray& memoria)
{
    return ScriviTrattenute(elenco, Vista(elenco.Contratto), QStringLiteral("_CONTRIBUTI"), memoria);
}
