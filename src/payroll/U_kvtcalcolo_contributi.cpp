#include "U_kvtcalcolo_contributi.h"

#include "u_KVTDatabase.h"
#include "u_KVTMemoryArray.h"
#include "u_KVTMovimentiElenco.h"

#include <QLocale>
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
    QStringList colonne = {QStringLiteral("Contratto_Num"), QStringLiteral("Anno"), QStringLiteral("Mese"),
                           QStringLiteral("Voce")};
    QList<QPair<QString, QString>> lette; // view column, table column
    const bool cassa = voce == QLatin1String("_CASSAMAL");
    std::span<const SKVTColonnaContributi> proprie = kColonneINPS;
    if (cassa)
        proprie = kColonneCassa;
    for (const SKVTColonnaContributi& c : proprie)
        lette.append({QString::fromLatin1(c.Vista), QString::fromLatin1(c.Tabella)});
    for (const char* c : kColonneComuni)
        lette.append({QString::fromLatin1(c), QString::fromLatin1(c)});
    for (const auto& c : std::as_const(lette))
        colonne.append(c.second);

    // The month's rows replace those of an earlier computation of it.
    TKVTDatabase scrittura;
    Comando(scrittura,
            QStringLiteral("DELETE FROM tb_ContributiCedolino WHERE Contratto_Num = ? AND Anno = ? AND Mese = ? AND Voce = ?"),
            {elenco.NumContratto(), elenco.Anno(), elenco.Mese(), voce});
    QStringList valori;
    QVariantList parametri;
    const QString segnaposti = u'(' + QStringList(colonne.size(), QStringLiteral("?")).join(QStringLiteral(", ")) + u')';
    for (righe->First(); !righe->Eof(); righe->Next())
    {
        parametri << elenco.NumContratto() << elenco.Anno() << elenco.Mese() << voce;
        for (const auto& c : std::as_const(lette))
            parametri << righe->FieldByName(c.first).Valore();
        valori.append(segnaposti);
    }
    if (valori.isEmpty())
        return;
    Comando(scrittura,
            QStringLiteral("INSERT INTO tb_ContributiCedolino (") + colonne.join(QStringLiteral(", ")) +
                QStringLiteral(") VALUES ") + valori.join(QStringLiteral(", ")),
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
