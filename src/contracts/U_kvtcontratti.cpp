#include "U_kvtcontratti.h"

#include "U_kvtoraridilavoro.h"
#include "U_kvtscatti.h"
#include "u_KVTAnagrafiche.h"
#include "u_KVTAvvisiModifiche.h"
#include "u_KVTCampiMancanti.h"
#include "u_KVTContatori.h"
#include "u_KVTDatabase.h"
#include "u_KVTDialetto.h"
#include "u_KVTImporti.h"
#include "u_KVTInterazione.h"
#include "u_KVTLog.h"
#include "u_KVTMesiBloccati.h"
#include "u_KVTPermessi.h"
#include "u_KVTPreavviso.h"
#include "u_KVTUltimoGiorno.h"
#include "u_KVTUtils.h"

#include <cmath>
#include <optional>

namespace
{
/// Every end a list may show: each cause, a woman's first.
QList<std::pair<TKVTCausaCessazione, bool>> StatiCessazione()
{
    QList<std::pair<TKVTCausaCessazione, bool>> stati;
    for (TKVTCausaCessazione causa :
         {TKVTCausaCessazione::Licenziamento, TKVTCausaCessazione::Dimissioni, TKVTCausaCessazione::Termine})
        for (bool donna : {true, false})
            stati.append({causa, donna});
    return stati;
}

/// The state of the row of vw_Contratti_Cessazione "s" as an SQL expression whose words, bound,
/// are KVTStatoContratto's: "Attiva" or "Attivo" without an end, else the words of its cause, each
/// in the worker's sex (a sex not known reads as a man's, as the papers read it).
SKVTIstruzioneSQL EspressioneStato()
{
    SKVTIstruzioneSQL e;
    e.Testo = QStringLiteral("CASE WHEN s.CausaCessazione IS NULL AND s.SessoDip = ? THEN ? "
                             "WHEN s.CausaCessazione IS NULL THEN ?");
    e.Parametri.append({QStringLiteral("F"), KVTStatoContratto(std::nullopt, true),
                        KVTStatoContratto(std::nullopt, false)});
    for (const auto& [causa, donna] : StatiCessazione())
    {
        e.Testo += donna ? QStringLiteral(" WHEN s.CausaCessazione = ? AND s.SessoDip = ? THEN ?")
                         : QStringLiteral(" WHEN s.CausaCessazione = ? THEN ?");
        e.Parametri.append(static_cast<int>(causa));
        if (donna)
            e.Parametri.append(QStringLiteral("F"));
        e.Parametri.append(KVTStatoContratto(causa, donna));
    }
    e.Testo += QStringLiteral(" END");
    return e;
}

const QString kSorgente = QStringLiteral("TKVTContratti");
const QString kContatore = QStringLiteral("tb_Contratto");
const QString kArea = QStringLiteral("CONTRATTI");
const QString kDomandaRevisione =
    QStringLiteral("Procedere con la creazione di una nuova revisione al contratto selezionato?");
const QString kDomandaModifica =
    QStringLiteral("Procedere con il salvataggio delle modifiche sul contratto selezionato?");
const QString kSoloConsultazione = QStringLiteral("ERRORE: l'utente collegato può solo consultare i dati: ");
const QString kOrarioRifiutato =
    QStringLiteral("ERRORE: orari di lavoro non validi o in conflitto con altri orari esistenti.\r\n\r\n"
                   "Il contratto non è stato salvato.");

// The stored columns after number and first day, in the order of the insert.
const QStringList kColonne = {
    QStringLiteral("Anagrafiche_Dip_Codice"),
    QStringLiteral("Anagrafiche_Dat_Codice"),
    QStringLiteral("Anagrafiche_PAss_Codice"),
    QStringLiteral("IndLuogoLav"),
    QStringLiteral("CapLuogoLav"),
    QStringLiteral("CittaLuogoLav"),
    QStringLiteral("ProvLuogoLav"),
    QStringLiteral("Qualifiche_ID"),
    QStringLiteral("Livello_Cod"),
    QStringLiteral("Cuaf"),
    QStringLiteral("DataAss"),
    QStringLiteral("DataFineContratto"),
    QStringLiteral("DataLic"),
    QStringLiteral("TipoAssunzione"),
    QStringLiteral("DataIni"),
    QStringLiteral("DataPatrono"),
    QStringLiteral("GiornoRip"),
    QStringLiteral("Pernott"),
    QStringLiteral("Pasti"),
    QStringLiteral("TredicesimaCompreso"),
    QStringLiteral("TfrCompreso"),
    QStringLiteral("FerieCompreso"),
    QStringLiteral("PagaMen"),
    QStringLiteral("PagaOra"),
    QStringLiteral("OreSett"),
    QStringLiteral("OreGiorn"),
    QStringLiteral("Superminimo"),
    QStringLiteral("SedeInps"),
    QStringLiteral("CodInps"),
    QStringLiteral("MetodoRetribuzione"),
    QStringLiteral("Note"),
    QStringLiteral("ServContratto"),
    QStringLiteral("ServBusta"),
    QStringLiteral("ServBollettino"),
    QStringLiteral("ServCUD"),
    QStringLiteral("Convivenza"),
    QStringLiteral("PagaCollegataMinimo"),
    QStringLiteral("SuperminimoAutomatico"),
    QStringLiteral("RetribuzioneLorda"),
    QStringLiteral("ScattiAutomatici"),
    QStringLiteral("ValoreScatti"),
    QStringLiteral("AddebitoFERNG"),
    QStringLiteral("CassaMalattia"),
    QStringLiteral("TredDicAuto"),
    QStringLiteral("TipoComunicazioni"),
    QStringLiteral("ContrSoloDatore"),
    QStringLiteral("CassaSoloDatore"),
    QStringLiteral("ModCalcoloContributi"),
};

// How the contracts window names each stored column, in the order of kColonne.
const QStringList kNomiColonne = {
    QStringLiteral("Dipendente"),
    QStringLiteral("Datore"),
    QStringLiteral("Persona assistita"),
    QStringLiteral("Indirizzo del luogo di lavoro"),
    QStringLiteral("C.A.P. del luogo di lavoro"),
    QStringLiteral("Città del luogo di lavoro"),
    QStringLiteral("Provincia del luogo di lavoro"),
    QStringLiteral("Qualifica"),
    QStringLiteral("Livello"),
    QStringLiteral("Contributi CUAF"),
    QStringLiteral("Data assunzione"),
    QStringLiteral("Fine contratto"),
    QStringLiteral("Data cessazione"),
    QStringLiteral("Tipo contratto"),
    QStringLiteral("Data inizio"),
    QStringLiteral("Data patrono"),
    QStringLiteral("Giorno di riposo"),
    QStringLiteral("Pernottamenti"),
    QStringLiteral("Pasti"),
    QStringLiteral("Paga comprensiva di tredicesima"),
    QStringLiteral("Paga comprensiva di TFR"),
    QStringLiteral("Paga comprensiva di ferie"),
    QStringLiteral("Paga mensile"),
    QStringLiteral("Paga oraria"),
    QStringLiteral("Ore settimanali"),
    QStringLiteral("Ore giornaliere"),
    QStringLiteral("Valore superminimo"),
    QStringLiteral("Sede INPS"),
    QStringLiteral("Codice INPS"),
    QStringLiteral("Metodo retribuzione"),
    QStringLiteral("Note"),
    QStringLiteral("Servizio contratto"),
    QStringLiteral("Servizio buste paga"),
    QStringLiteral("Servizio bollettini"),
    QStringLiteral("Servizio CUD"),
    QStringLiteral("Convivenza"),
    QStringLiteral("Paga collegata al minimo"),
    QStringLiteral("Superminimo automatico"),
    QStringLiteral("Retribuzione lorda"),
    QStringLiteral("Scatti automatici"),
    QStringLiteral("Valore scatto"),
    QStringLiteral("Addebito ferie non godute"),
    QStringLiteral("Cassa malattia"),
    QStringLiteral("Tredicesima a dicembre"),
    QStringLiteral("Tipo comunicazioni"),
    QStringLiteral("Contributi solo a carico del datore"),
    QStringLiteral("Cassa malattia solo a carico del datore"),
    QStringLiteral("Modalità calcolo contributi"),
};

// The column of the relationship's end: written only by the end's own store, when an end is recorded
// or undone; a save of a revision never writes it back.
const QString kColonnaFine = QStringLiteral("DataLic");

// The columns of vw_Contratti_Ordinamento a list may be sorted by.
const QStringList kColonneOrdine = {
    QStringLiteral("NumContratto"),      QStringLiteral("Stato"),       QStringLiteral("CognomeDat"),
    QStringLiteral("NomeDat"),           QStringLiteral("CognomeDip"),  QStringLiteral("NomeDip"),
    QStringLiteral("CognomePAss"),       QStringLiteral("NomePAss"),    QStringLiteral("DataLic"),
    QStringLiteral("DataAss"),           QStringLiteral("DataIni"),     QStringLiteral("DataInizioVal"),
    QStringLiteral("DataFineContratto"), QStringLiteral("Livello_Cod"), QStringLiteral("ID_Contratti"),
};

QString TestoData(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

QVariantList Valori(const SKVTDatiContratto& c)
{
    return {c.Dipendente.Codice,
            c.Datore.Codice,
            c.PersonaAssistita.Codice,
            c.IndLuogoLav,
            c.CapLuogoLav,
            c.CittaLuogoLav,
            c.ProvLuogoLav,
            c.Qualifiche_ID,
            c.Livello_Cod,
            c.Cuaf,
            KVTDataDaScrivere(c.DataAss),
            KVTDataDaScrivere(c.DataFineContratto),
            KVTDataDaScrivere(c.DataLic),
            c.TipoAssunzione,
            KVTDataDaScrivere(c.DataIni),
            KVTDataDaScrivere(c.DataPatrono),
            c.GiornoRip,
            c.Pernott,
            c.Pasti,
            c.TredicesimaCompreso,
            c.TfrCompreso,
            c.FerieCompreso,
            c.PagaMen,
            c.PagaOra,
            c.OreSett,
            c.OreGiorn,
            c.Superminimo,
            c.SedeInps,
            c.CodInps,
            c.MetodoRetribuzione,
            c.Note,
            c.ServContratto,
            c.ServBusta,
            c.ServBollettino,
            c.ServCUD,
            c.Convivenza,
            c.PagaCollegataMinimo,
            c.SuperminimoAutomatico,
            c.RetribuzioneLorda,
            c.ScattiAutomatici,
            c.ValoreScatti,
            c.AddebitoFERNG,
            c.CassaMalattia,
            c.TredDicAuto,
            c.TipoComunicazioni,
            c.ContrSoloDatore,
            c.CassaSoloDatore,
            c.ModCalcoloContributi};
}

/// The gross pay of an automatic superminimum lies below the base pay of the pay method.
bool LordaMinoreDellaBase(const SKVTDatiContratto& c)
{
    return c.SuperminimoAutomatico && ((c.MetodoRetribuzione == 0 && c.RetribuzioneLorda < c.PagaMen) ||
                                       (c.MetodoRetribuzione == 1 && c.RetribuzioneLorda < c.PagaOra));
}

/// True when every slot of the timetable is valid and none overlaps or touches another slot of
/// its weekday: such a timetable is stored whole.
bool OrarioAccettabile(const SKVTDatiContratto& c)
{
    TKVTOrariDiLavoro orari;
    QList<SKVTOrariDiLavoro> accettate;
    const qsizetype n = std::min<qsizetype>(std::max(c.OrariDiLavoroCount, 0), c.OrariDiLavoro.size());
    for (qsizetype i = 0; i < n; ++i)
    {
        if (!orari.FasciaCompatibile(c.OrariDiLavoro.at(i), accettate, static_cast<int>(accettate.size())))
            return false;
        accettate.append(c.OrariDiLavoro.at(i));
    }
    return true;
}

/// Rewrites the end of every revision of the number: the first day of its next revision, NULL
/// for the newest.
bool AggiornaCatena(TKVTDatabase& db, const QString& numContratto)
{
    return db.Query(TKVTDatabase::AggiornaDaSuccessivo(QStringLiteral("tb_Contratti"), QStringLiteral("DataInizioVal"),
                                                       QStringLiteral("DataFineVal"), QStringLiteral("NumContratto"),
                                                       QStringLiteral("NumContratto = ?")),
                    1, {numContratto});
}

/// The most characters of each text the revision stores, the same on both databases, with the
/// label the user knows it by.
QList<SKVTLimiteTesto> Limiti(const SKVTDatiContratto& c)
{
    auto l = [](const char* etichetta, const QString& testo, int massimo) {
        return SKVTLimiteTesto{QString::fromUtf8(etichetta), testo, massimo};
    };
    // Every text of a revision may appear on a paper (the contract, the letters, the payslip).
    return KVTTestiStampati({l("Numero contratto", c.NumContratto, TKVTContratti::KVT_LUNGHEZZA_NUMERO),
                             l("Dipendente", c.Dipendente.Codice, TKVTAnagrafiche::KVT_LUNGHEZZA_CODICE),
                             l("Datore", c.Datore.Codice, TKVTAnagrafiche::KVT_LUNGHEZZA_CODICE),
                             l("Persona assistita", c.PersonaAssistita.Codice, TKVTAnagrafiche::KVT_LUNGHEZZA_CODICE),
                             l("Indirizzo luogo di lavoro", c.IndLuogoLav, TKVTContratti::KVT_LUNGHEZZA_INDIRIZZO),
                             l("CAP luogo di lavoro", c.CapLuogoLav, TKVTContratti::KVT_LUNGHEZZA_CAP),
                             l("Città luogo di lavoro", c.CittaLuogoLav, TKVTContratti::KVT_LUNGHEZZA_CITTA),
                             l("Provincia luogo di lavoro", c.ProvLuogoLav, TKVTContratti::KVT_LUNGHEZZA_PROVINCIA),
                             l("Livello", c.Livello_Cod, TKVTContratti::KVT_LUNGHEZZA_LIVELLO),
                             l("Tipo contratto", c.TipoAssunzione, TKVTContratti::KVT_LUNGHEZZA_TIPO),
                             l("Sede INPS", c.SedeInps, TKVTContratti::KVT_LUNGHEZZA_SEDE_INPS),
                             l("Codice INPS", c.CodInps, TKVTContratti::KVT_LUNGHEZZA_CODICE_INPS),
                             {QStringLiteral("Note"), c.Note, TKVTContratti::KVT_LUNGHEZZA_NOTE, true}});
}

/// The error line of a save that stored nothing.
QString RigaErroreSalvataggio(const SKVTDatiContratto& c, bool nuovoContratto, bool nuova)
{
    if (nuovoContratto)
        return QStringLiteral("ERRORE - CONTRATTI: Inserimento nuovo contratto NUM ") + c.NumContratto;
    if (nuova)
        return QStringLiteral("ERRORE - CONTRATTI: Inserimento nuova revisione al contratto NUM ") + c.NumContratto +
               QStringLiteral(" con Data Inizio Validità ") + TestoData(c.DataInizioVal);
    return QStringLiteral("ERRORE - CONTRATTI: Modifica contratto NUM ") + c.NumContratto;
}

bool HaColonna(const TKVTDatabase& db, const QString& nome)
{
    for (int i = 0; i < db.FieldCount(); ++i)
        if (db.FieldName(i).compare(nome, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}
/// The months of the contract that any writer may touch, as the database holds them before the
/// deletion waits: from the earliest of its first payslip month and December of the year before
/// its first processing month (where the opening balances of a contract taken over lie), to the
/// latest processing month of its revisions (where its first month is issued). Null dates for a
/// contract without revisions nor months.
std::pair<QDate, QDate> MesiDelContratto(const QString& numero)
{
    const auto data = [](const TKVTCampo& campo)
    {
        const QDate d = campo.AsDate();
        return d.isValid() && d > DataNulla() ? QDate(d.year(), d.month(), 1) : QDate();
    };
    TKVTDatabase db;
    if (!db.Apri(QStringLiteral("SELECT MIN(Data) FROM tb_Cedolini WHERE Contratti_Num = ?"), {numero}))
        throw EKVTDatabase(QStringLiteral("Impossibile connettersi al database"));
    db.First();
    QDate primo = db.Eof() ? QDate() : data(db.Fields(0));
    if (!db.Apri(QStringLiteral("SELECT MIN(DataIni), MAX(DataIni) FROM tb_Contratti WHERE NumContratto = ?"), {numero}))
        throw EKVTDatabase(QStringLiteral("Impossibile connettersi al database"));
    db.First();
    const QDate inizio = db.Eof() ? QDate() : data(db.Fields(0));
    const QDate ultimo = db.Eof() ? QDate() : data(db.Fields(1));
    if (inizio.isValid())
    {
        const QDate saldi(inizio.year() - 1, 12, 1);
        primo = primo.isValid() ? std::min(primo, saldi) : saldi;
    }
    return {primo, ultimo.isValid() && primo.isValid() ? std::max(primo, ultimo) : primo};
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Stored row

SKVTIstruzioneSQL TKVTContratti::TestoInserimento(const SKVTDatiContratto& contratto) const
{
    QVariantList parametri = {contratto.NumContratto, KVTDataDaScrivere(contratto.DataInizioVal)};
    parametri.append(KVTTestiVuoti(Valori(contratto)));
    QStringList segni;
    for (qsizetype i = 0; i < parametri.size(); ++i)
        segni.append(QStringLiteral("?"));
    return {QStringLiteral("INSERT INTO tb_Contratti (NumContratto, DataInizioVal, ") +
                kColonne.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") + segni.join(QStringLiteral(", ")) +
                u')',
            parametri};
}

SKVTIstruzioneSQL TKVTContratti::TestoAggiornamento(const SKVTDatiContratto& contratto) const
{
    QStringList assegnazioni;
    QVariantList parametri;
    const QVariantList valori = KVTTestiVuoti(Valori(contratto));
    for (qsizetype i = 0; i < kColonne.size(); ++i)
    {
        if (kColonne.at(i) == kColonnaFine)
            continue;
        assegnazioni.append(kColonne.at(i) + QStringLiteral(" = ?"));
        parametri.append(valori.at(i));
    }
    parametri.append(contratto.NumContratto);
    parametri.append(KVTDataDaScrivere(contratto.DataInizioVal));
    return {QStringLiteral("UPDATE tb_Contratti SET ") + assegnazioni.join(QStringLiteral(", ")) +
                QStringLiteral(" WHERE NumContratto = ? AND DataInizioVal = ?"),
            parametri};
}

// ---------------------------------------------------------------------------------------------
// Derived figures and checks

SKVTDatiContratto TKVTContratti::CalcolaDerivati(SKVTDatiContratto c) const
{
    // The dates carry no time of day: they are already whole days.
    TKVTOrariDiLavoro orari;
    c.OreSett = orari.OreSettimanali(c.OrariDiLavoro, c.OrariDiLavoroCount);
    if (c.MetodoRetribuzione == 0)
    {
        c.OreGiorn = c.OreSett > 0 ? c.OreSett * (1.0 / 6.0) : 0.0;
        if (c.PagaMen > 0 && c.OreSett > 0)
            c.PagaOra = c.PagaMen / (KVT_SETTIMANE_MESE * c.OreSett);
    }
    else if (c.MetodoRetribuzione == 1)
    {
        const int giorni = orari.GiorniLavorativi(c.OrariDiLavoro, c.OrariDiLavoroCount);
        // Slots on no weekday 1 .. 7 give no working day to spread the hours over.
        c.OreGiorn = c.OreSett > 0 && giorni > 0 ? c.OreSett / giorni : 0.0;
        if (c.PagaOra > 0)
            c.PagaMen = c.PagaOra * KVT_SETTIMANE_MESE * c.OreSett;
    }
    if (c.SuperminimoAutomatico)
        c.Superminimo = 0;
    else
        c.RetribuzioneLorda = 0;
    if (c.PagaCollegataMinimo)
    {
        c.PagaMen = 0;
        c.PagaOra = 0;
    }
    c.PagaMen = TroncaDecimali(c.PagaMen, 4);
    c.PagaOra = TroncaDecimali(c.PagaOra, 4);
    c.RetribuzioneLorda = TroncaDecimali(c.RetribuzioneLorda, 4);
    return c;
}

SKVTDatiContratto TKVTContratti::ApplicaMinimo(SKVTDatiContratto c, double valore, int tipologia) const
{
    // The minimum in the other unit is converted as vw_Contratti_Paga converts a linked pay.
    const double ore = c.OreSett;
    if (c.MetodoRetribuzione == 0)
        c.PagaMen = tipologia == 1 ? valore * KVT_SETTIMANE_MESE * ore : valore;
    else if (c.MetodoRetribuzione == 1)
        c.PagaOra = tipologia == 0 ? (ore > 0 ? valore / (KVT_SETTIMANE_MESE * ore) : 0.0) : valore;
    else if (tipologia == 0)
        c.PagaMen = valore;
    else
        c.PagaOra = valore;
    return c;
}

SKVTDatiContratto TKVTContratti::PagaAllaData(SKVTDatiContratto c, const QDate& data) const
{
    QDate giorno = data;
    if (c.DataInizioVal.isValid() && (!giorno.isValid() || c.DataInizioVal > giorno))
        giorno = c.DataInizioVal;
    // The minimum already read for the level stays while the day is in its days: a month of the
    // same table of minimum wages reads nothing.
    const bool noto = giorno.isValid() && c.MinimoDal.isValid() && giorno >= c.MinimoDal &&
                      (!c.MinimoAl.isValid() || giorno < c.MinimoAl) &&
                      c.MinimoCodice.compare(c.Livello_Cod, Qt::CaseInsensitive) == 0;
    if (!noto)
    {
        // Without a row in force that day (no level, a level the table lacks) the figures stay as
        // they were read.
        if (!giorno.isValid() || c.Livello_Cod.trimmed().isEmpty())
            return c;
        // The row valid on the day (the newest started on or before it and not ended on or before
        // it), and the day its validity ends: its end, or the start of the level's next row when
        // that comes first.
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT m.Valore, m.Tipologia, m.IndennitaCodice, m.IndennitaValore, m.DataInizioVal, "
                               "m.DataFineVal, (SELECT MIN(n.DataInizioVal) FROM tb_MinimiRetributivi n WHERE "
                               "UPPER(n.Codice) = UPPER(m.Codice) AND n.DataInizioVal > m.DataInizioVal) AS "
                               "Successivo FROM tb_MinimiRetributivi m WHERE UPPER(m.Codice) = UPPER(?) AND "
                               "m.DataInizioVal <= ? AND (m.DataFineVal > ? OR m.DataFineVal IS NULL) "
                               "ORDER BY m.DataInizioVal DESC, m.Codice") +
                    TKVTDialetto::Limite(1),
                {c.Livello_Cod, giorno, giorno});
        if (db.RecordCount() == 0)
            return c;
        db.First();
        c.ValoreMinimiRetr = db.Fields(0).AsFloat();
        c.MetodoRetribuzioneMinimiRetr = db.Fields(1).IsNull() ? -1 : db.Fields(1).AsInteger();
        c.IndennitaCodice = db.Fields(2).AsString();
        c.IndennitaValore = db.Fields(3).AsFloat();
        c.MinimoCodice = c.Livello_Cod;
        c.MinimoDal = db.Fields(4).AsDate();
        const QDate fine = db.Fields(5).IsNull() ? QDate() : db.Fields(5).AsDate();
        const QDate successivo = db.Fields(6).IsNull() ? QDate() : db.Fields(6).AsDate();
        c.MinimoAl = !fine.isValid() || (successivo.isValid() && successivo < fine) ? successivo : fine;
    }
    const double valore = c.ValoreMinimiRetr;
    const int tipologia = c.MetodoRetribuzioneMinimiRetr;
    if (c.PagaCollegataMinimo)
    {
        // As vw_Contratti_Paga: the minimum in its own unit, the other unit converted.
        const double ore = c.OreSett;
        if (tipologia == 0)
        {
            c.PagaMen = valore;
            c.PagaOra = ore > 0 ? valore / (KVT_SETTIMANE_MESE * ore) : 0.0;
        }
        else if (tipologia == 1)
        {
            c.PagaOra = valore;
            c.PagaMen = valore * KVT_SETTIMANE_MESE * ore;
        }
        else
        {
            c.PagaMen = 0;
            c.PagaOra = 0;
        }
    }
    if (c.SuperminimoAutomatico)
    {
        // The gross pay is fixed: the superminimum absorbs a new minimum. A linked pay never goes
        // below the minimum, so a gross pay below it pays the minimum.
        if (c.MetodoRetribuzione == 0)
            c.Superminimo = c.RetribuzioneLorda - c.PagaMen;
        else if (c.MetodoRetribuzione == 1)
            c.Superminimo = c.RetribuzioneLorda - c.PagaOra;
        else
            c.Superminimo = 0;
        if (c.PagaCollegataMinimo && c.Superminimo < 0)
            c.Superminimo = 0;
    }
    return c;
}

QString TKVTContratti::AvvisoMinimo(const SKVTDatiContratto& c)
{
    if (c.MetodoRetribuzione != 0 && c.MetodoRetribuzione != 1)
        return QString();
    if ((c.MetodoRetribuzioneMinimiRetr != 0 && c.MetodoRetribuzioneMinimiRetr != 1) || c.ValoreMinimiRetr <= 0)
        return QString();
    const bool oraria = c.MetodoRetribuzione == 1;
    // The minimum in the unit of the pay method, converted as a linked pay is.
    double minimo = c.ValoreMinimiRetr;
    if (oraria && c.MetodoRetribuzioneMinimiRetr == 0)
    {
        if (c.OreSett <= 0)
            return QString();
        minimo = c.ValoreMinimiRetr / (KVT_SETTIMANE_MESE * c.OreSett);
    }
    else if (!oraria && c.MetodoRetribuzioneMinimiRetr == 1)
        minimo = c.ValoreMinimiRetr * KVT_SETTIMANE_MESE * c.OreSett;
    const double base = oraria ? c.PagaOra : c.PagaMen;
    const double lorda = c.SuperminimoAutomatico ? c.RetribuzioneLorda : base + c.Superminimo;
    if (std::llround(lorda * 100) >= std::llround(minimo * 100))
        return QString();
    const auto testo = [oraria](double importo)
    { return QStringLiteral("€ ") + (oraria ? KVTTestoTariffa(importo) : KVTTestoImporto(importo)); };
    return QStringLiteral("Retribuzione lorda inferiore al minimo retributivo in vigore: ") + testo(lorda) +
           QStringLiteral(" contro ") + testo(minimo) +
           (oraria ? QStringLiteral(" all'ora") : QStringLiteral(" al mese")) +
           (c.PagaCollegataMinimo ? QStringLiteral("; si paga il minimo")
                                  : QStringLiteral("; si paga la retribuzione indicata nel contratto"));
}

QString TKVTContratti::AvvisoMinimoNonAggiornato(const SKVTDatiContratto& c, int anno)
{
    // The minimum read is the level's own (a level without rows keeps what was read before).
    if (!c.MinimoDal.isValid() || c.MinimoDal.year() >= anno || c.MinimoCodice.trimmed().isEmpty() ||
        c.MinimoCodice.trimmed().compare(c.Livello_Cod.trimmed(), Qt::CaseInsensitive) != 0)
        return QString();
    // The level and its table as the minimum-wage window shows them.
    QString livello = c.MinimoCodice.trimmed();
    QString tabella;
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT Livello, Tabella FROM tb_MinimiRetributivi WHERE UPPER(Codice) = UPPER(?) AND "
                           "DataInizioVal = ?"),
            {c.MinimoCodice, c.MinimoDal});
    if (db.RecordCount() > 0)
    {
        db.First();
        if (!db.Fields(0).AsString().trimmed().isEmpty())
            livello = db.Fields(0).AsString().trimmed();
        tabella = db.Fields(1).AsString().trimmed();
    }
    const QString diTabella = tabella.isEmpty() ? QString() : QStringLiteral(" (tabella ") + tabella + u')';
    return QStringLiteral("Il minimo retributivo del livello ") + livello + diTabella + QStringLiteral(" per il ") +
           QString::number(anno) +
           QStringLiteral(" non è nella tabella dei minimi: il cedolino usa quello in vigore ") +
           KVTDataConArticolo(QStringLiteral("dal"), c.MinimoDal) +
           QStringLiteral(". Aggiornare la tabella in \"Minimi Retributivi\".");
}

SKVTDatiContratto TKVTContratti::Verifica(SKVTDatiContratto c) const
{
    auto aggiungi = [&c](bool condizione, const char* riga)
    {
        if (!condizione)
            return;
        c.Anomalie = true;
        c.TestoAnomalie += QString::fromUtf8(riga) + QStringLiteral("\r\n");
    };
    aggiungi(c.Superminimo < 0, "- Superminimo negativo");
    aggiungi(c.OrariDiLavoroCount < 1, "- Orario di lavoro non definito");
    aggiungi(c.Datore.Codice.isEmpty(), "- Datore di lavoro non definito");
    aggiungi(c.Dipendente.Codice.isEmpty(), "- Dipendente non definito");
    aggiungi(c.IndLuogoLav.isEmpty(), "- Indirizzo del luogo di lavoro non definito");
    aggiungi(c.CapLuogoLav.isEmpty(), "- CAP del luogo di lavoro non definito");
    aggiungi(c.CittaLuogoLav.isEmpty(), "- Città del luogo di lavoro non definita");
    aggiungi(c.ProvLuogoLav.isEmpty(), "- Provincia del luogo di lavoro non definita");
    aggiungi(c.Livello_Cod.isEmpty(), "- Livello non definito");
    aggiungi(c.Cuaf == -1, "- CUAF non definito");
    aggiungi(c.MetodoRetribuzione == -1, "- Metodo di retribuzione non definito");
    aggiungi(c.Convivenza == -1, "- Convivenza non definita");
    aggiungi(LordaMinoreDellaBase(c), "- Retribuzione lorda minore della paga base");
    // A linked pay below the minimum is told by the line above; a pay typed by the office is paid
    // as typed, and the office is told.
    if (!c.PagaCollegataMinimo)
    {
        const QString minimo = AvvisoMinimo(c);
        if (!minimo.isEmpty())
        {
            c.Anomalie = true;
            c.TestoAnomalie += QStringLiteral("- ") + minimo + QStringLiteral("\r\n");
        }
    }
    return c;
}

bool TKVTContratti::AggiornaScatti(const SKVTDatiContratto& contratto, const QDate& dataRiferimento)
{
    return TKVTScatti().Ricalcola(CalcolaDerivati(contratto), dataRiferimento);
}

QString TKVTContratti::SuperminimoNonAmmesso(const SKVTDatiContratto& c)
{
    if (c.SuperminimoAutomatico || !(c.Superminimo < 0))
        return QString();
    return QStringLiteral("Il campo \"Valore superminimo\" non può essere negativo: il valore ") +
           KVTNumeroItaliano(c.Superminimo, 4, true, true) +
           QStringLiteral(" non è ammesso (0 se non c'è superminimo).");
}

QString TKVTContratti::CaratteriNonAmmessi(const SKVTDatiContratto& contratto) const
{
    return KVTCaratteriNonAmmessi(Limiti(contratto));
}

QString TKVTContratti::CampiMancanti(const SKVTDatiContratto& c) const
{
    TKVTCampiMancanti m;
    if (c.Datore.Codice.isEmpty())
        m.Obbligatorio(QStringLiteral("Datore"));
    if (c.Dipendente.Codice.isEmpty())
        m.Obbligatorio(QStringLiteral("Dipendente"));
    if (c.IndLuogoLav.isEmpty())
        m.Obbligatorio(QStringLiteral("Indirizzo luogo di lavoro"));
    if (c.CapLuogoLav.isEmpty())
        m.Obbligatorio(QStringLiteral("CAP luogo di lavoro"));
    if (c.CittaLuogoLav.isEmpty())
        m.Obbligatorio(QStringLiteral("Città luogo di lavoro"));
    if (c.ProvLuogoLav.isEmpty())
        m.Obbligatorio(QStringLiteral("Provincia luogo di lavoro"));
    if (c.Livello_Cod.isEmpty())
        m.Obbligatorio(QStringLiteral("Livello"));
    if (c.Cuaf == -1)
        m.Obbligatorio(QStringLiteral("Contributi CUAF"));
    if (c.OrariDiLavoroCount == 0)
        m.Obbligatorio(QStringLiteral("Orari di lavoro"));
    if (c.MetodoRetribuzione == -1)
        m.Obbligatorio(QStringLiteral("Metodo retribuzione"));
    if (c.Convivenza == -1)
        m.Obbligatorio(QStringLiteral("Convivenza"));
    if (LordaMinoreDellaBase(c))
        m.Obbligatorio(QStringLiteral("Retribuzione lorda minore della paga base"));

    // No qualification is 0 from the picker and -1 in a new record; no rest day is 0 from the
    // window's list and -1 elsewhere; no patron day is the missing date, which the window shows
    // as an empty box (any day it shows, today's included, is a patron day entered).
    if (c.Qualifiche_ID <= 0)
        m.Facoltativo(QStringLiteral("Qualifica"));
    if (c.GiornoRip < 1 || c.GiornoRip > 7)
        m.Facoltativo(QStringLiteral("Giorno di riposo"));
    if (c.TipoAssunzione.isEmpty())
        m.Facoltativo(QStringLiteral("Tipo contratto"));
    if (c.DataPatrono == DataNulla() || !c.DataPatrono.isValid())
        m.Facoltativo(QStringLiteral("Data patrono"));
    if (c.SedeInps.isEmpty())
        m.Facoltativo(QStringLiteral("Sede INPS"));
    if (c.CodInps.isEmpty())
        m.Facoltativo(QStringLiteral("Codice INPS"));
    return m.Testo();
}

// ---------------------------------------------------------------------------------------------
// Saving

bool TKVTContratti::SalvaContratto(const SKVTDatiContratto& contratto)
{
    return SalvaContratto(contratto, true);
}

bool TKVTContratti::SalvaContratto(const SKVTDatiContratto& contratto, bool conferma)
{
    return Salva(contratto, conferma, QDate(), {});
}

bool TKVTContratti::SalvaContratto(const SKVTDatiContratto& contratto, const QDate& mesiDal,
                                   const std::function<void(const SKVTDatiContratto&)>& insieme)
{
    // The balances count in every month of the contract: busy, the months it has are named.
    const TKVTMesiBloccati::Comando comando(contratto.NumContratto == QLatin1String("0") ? QString()
                                                                                         : contratto.NumContratto,
                                            mesiDal, TKVTMesiBloccati::FinoAlMeseDaEmettere());
    return Salva(contratto, true, mesiDal, insieme);
}

bool TKVTContratti::Salva(const SKVTDatiContratto& contratto, bool conferma, const QDate& mesiDal,
                          const std::function<void(const SKVTDatiContratto&)>& insieme)
{
    // Only operators and administrators change contracts; the refusal comes before any question.
    if (!KVTModificaConsentita(TKVTAmbito::DatiAnagrafici, kSorgente, kArea))
    {
        KVTInterazione().Messaggio(kSoloConsultazione + QStringLiteral("il contratto non è stato salvato."),
                                   TKVTTipoMessaggio::Errore);
        return false;
    }
    // A slot's stored length is always its end less its start: the derived hours follow it.
    SKVTDatiContratto pronto = contratto;
    for (SKVTOrariDiLavoro& f : pronto.OrariDiLavoro)
        f.NumOre = f.OraA - f.OraDa;
    SKVTDatiContratto c = CalcolaDerivati(pronto);
    // Slots that could not be stored would vanish from the timetable: nothing is saved then.
    if (!OrarioAccettabile(c))
    {
        KVTInterazione().Messaggio(kOrarioRifiutato, TKVTTipoMessaggio::Errore);
        return false;
    }
    // A text the database might refuse on one backend only is refused here on both.
    if (KVTRifiutaTestiNonValidi(Limiti(c), kSorgente,
                                 QStringLiteral("ERRORE - CONTRATTI: Salvataggio contratto NUM ") + c.NumContratto,
                                 QStringLiteral("Il contratto non è stato salvato.")))
        return false;
    // A superminimum is what is paid on top of the minimum wage: never below zero.
    if (const QString motivo = SuperminimoNonAmmesso(c); !motivo.isEmpty())
    {
        KVTInterazione().Messaggio(QStringLiteral("ERRORE: ") + motivo +
                                       QStringLiteral("\r\n\r\nIl contratto non è stato salvato."),
                                   TKVTTipoMessaggio::Errore);
        KVTScriviLog(kSorgente,
                     QStringLiteral("ERRORE - CONTRATTI: Salvataggio contratto NUM ") + c.NumContratto +
                         QStringLiteral(" - ") + motivo,
                     99);
        return false;
    }

    bool nuova = true;
    if (!c.NumContratto.isEmpty())
    {
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT ID_Contratti FROM tb_Contratti WHERE NumContratto = ? AND DataInizioVal = ?") +
                    TKVTDialetto::Limite(1),
                {c.NumContratto, KVTDataDaScrivere(c.DataInizioVal)});
        nuova = db.RecordCount() == 0;
    }
    const bool nuovoContratto = nuova && (c.NumContratto.isEmpty() || c.NumContratto == QLatin1String("0"));

    // The question comes before the unit of work: nothing stays locked while the user answers.
    if (conferma && !nuovoContratto && !KVTConfermaVariazioniBusta(nuova ? kDomandaRevisione : kDomandaModifica))
    {
        TKVTTransazione transazione;
        TKVTDatabase db;
        AggiornaCatena(db, c.NumContratto);
        transazione.Commit();
        return false;
    }

    bool eseguita = false;
    SKVTMesiAllineati allineati;
    try
    {
        TKVTTransazione transazione;
        TKVTDatabase db;
        // The relationship's last day before the save, under the contract's own lock: a save that moves
        // it brings the months already issued in line before it commits (TKVTUltimoGiorno).
        std::optional<TKVTUltimoGiorno> ultimoGiorno;
        if (!nuovoContratto && !c.NumContratto.isEmpty())
            ultimoGiorno.emplace(c.NumContratto);
        // A revision another window or workstation changed since the caller read it is not written
        // over: the user is told what changed once the unit has ended.
        if (const QString cambiato = CambiatoDaAllora(); !cambiato.isEmpty())
        {
            transazione.Commit(); // nothing written
            RifiutaLetturaSuperata(c.NumContratto, cambiato);
            return false;
        }
        // The end is the end's store's: a new revision carries the one recorded, whatever the record says.
        if (nuova && !nuovoContratto)
            c.DataLic = KVTLeggiLimitiRapporto(c.NumContratto).DataLic;
        if (nuovoContratto)
            c.NumContratto = TKVTContatori().Prossimo(kContatore);
        // The months the work saved with the revision counts in are locked before anything is
        // written: a month another workstation is computing is waited for.
        std::optional<TKVTMesiBloccati> mesi;
        if (insieme && !c.NumContratto.isEmpty())
            mesi.emplace(c.NumContratto, mesiDal);
        if (!c.NumContratto.isEmpty())
        {
            const SKVTIstruzioneSQL i = nuova ? TestoInserimento(c) : TestoAggiornamento(c);
            eseguita = db.Query(i.Testo, 1, i.Parametri) && db.RigheInteressate() == 1;
        }
        if (eseguita)
        {
            // The revision's timetable is replaced whole; every slot must be stored.
            TKVTOrariDiLavoro orari;
            eseguita = orari.EliminaOrario(c.DataInizioVal, c.NumContratto);
            const qsizetype n = std::min<qsizetype>(std::max(c.OrariDiLavoroCount, 0), c.OrariDiLavoro.size());
            for (qsizetype k = 0; eseguita && k < n; ++k)
            {
                SKVTOrariDiLavoro f = c.OrariDiLavoro.at(k);
                f.Contratti_NumContratto = c.NumContratto;
                f.DataInizioVal = c.DataInizioVal;
                c.OrariDiLavoro[k] = f;
                eseguita = orari.InserisciFascia(f);
            }
        }
        if (eseguita)
            eseguita = AggiornaCatena(db, c.NumContratto);
        if (eseguita && insieme)
            insieme(c);
        if (eseguita && ultimoGiorno)
            allineati = ultimoGiorno->Segui();
        if (eseguita)
        {
            QString riga;
            if (nuovoContratto)
                riga = QStringLiteral("CONTRATTI: Inserito nuovo contratto NUM ") + c.NumContratto;
            else if (nuova)
                riga = QStringLiteral("CONTRATTI: Inserita nuova revisione al contratto NUM ") + c.NumContratto +
                       QStringLiteral(" con Data Inizio Validità ") + TestoData(c.DataInizioVal);
            else
                riga = QStringLiteral("CONTRATTI: Modifica contratto NUM ") + c.NumContratto;
            KVTScriviLog(kSorgente, riga, 1);
            if (mesi)
                mesi->Commit();
            transazione.Commit();
            KVTAvvisaContrattoModificato(c.NumContratto);
        }
    }
    catch (const EKVTDatabase&)
    {
        // The database refused a statement (or the commit): nothing was stored. The line is
        // written once the unit of work is rolled back, and the error goes on to the window.
        eseguita = false;
        KVTScriviLog(kSorgente, RigaErroreSalvataggio(c, nuovoContratto, nuova), 99);
        throw;
    }
    if (!eseguita)
    {
        // The unit of work was rolled back (the counter value included): the error line is
        // written after it.
        KVTScriviLog(kSorgente, RigaErroreSalvataggio(c, nuovoContratto, nuova), 99);
        return false;
    }
    m_contratto = c;
    m_letta.reset();
    if (!allineati.Testo.isEmpty())
        KVTInterazione().Messaggio(allineati.Testo,
                                   allineati.Avviso ? TKVTTipoMessaggio::Avviso : TKVTTipoMessaggio::Informazione);
    return true;
}

TKVTContratti::SKVTLettura TKVTContratti::Leggi(const QString& numContratto, const QDate& dataInizioVal) const
{
    SKVTLettura letta;
    letta.NumContratto = numContratto;
    letta.DataInizioVal = dataInizioVal;
    if (numContratto.isEmpty() || numContratto == QLatin1String("0"))
        return letta;
    QStringList colonne = kColonne;
    colonne.removeAll(kColonnaFine);
    const QVariantList chiave{numContratto, KVTDataDaScrivere(dataInizioVal)};
    TKVTDatabase db;
    if (!db.Apri(QStringLiteral("SELECT ") + colonne.join(QStringLiteral(", ")) +
                     QStringLiteral(" FROM tb_Contratti WHERE NumContratto = ? AND DataInizioVal = ?"),
                 chiave))
        throw EKVTDatabase(QStringLiteral("Impossibile connettersi al database"));
    if (db.Eof())
        return letta;
    letta.Presente = true;
    for (int i = 0; i < colonne.size(); ++i)
        letta.Valori.append(db.Fields(i).Valore());
    if (!db.Apri(QStringLiteral("SELECT NumGiornoSet, OraDa, OraA FROM tb_OrariLavoroDip WHERE "
                                "Contratti_NumContratto = ? AND DataInizioVal = ? ORDER BY NumGiornoSet, OraDa, OraA"),
                 chiave))
        throw EKVTDatabase(QStringLiteral("Impossibile connettersi al database"));
    for (db.First(); !db.Eof(); db.Next())
        letta.Orario.append(db.Fields(0).AsString() + u' ' + db.Fields(1).AsString() + u' ' + db.Fields(2).AsString());
    return letta;
}

QString TKVTContratti::CambiatoDaAllora() const
{
    if (!m_letta || !m_letta->Presente)
        return QString();
    const SKVTLettura ora = Leggi(m_letta->NumContratto, m_letta->DataInizioVal);
    if (!ora.Presente)
        return QStringLiteral("la revisione ") + KVTDataConArticolo(QStringLiteral("dal"), m_letta->DataInizioVal) +
               QStringLiteral(" è stata cancellata");
    QStringList nomi = kNomiColonne;
    nomi.removeAt(kColonne.indexOf(kColonnaFine));
    QStringList cambiati;
    for (qsizetype i = 0; i < nomi.size() && i < ora.Valori.size() && i < m_letta->Valori.size(); ++i)
        if (ora.Valori.at(i) != m_letta->Valori.at(i))
            cambiati.append(nomi.at(i));
    if (ora.Orario != m_letta->Orario)
        cambiati.append(QStringLiteral("Orari di lavoro"));
    if (cambiati.isEmpty())
        return QString();
    return (cambiati.size() == 1 ? QStringLiteral("è cambiato il campo ") : QStringLiteral("sono cambiati i campi ")) +
           u'"' + cambiati.join(QStringLiteral("\", \"")) + u'"';
}

void TKVTContratti::RifiutaLetturaSuperata(const QString& numContratto, const QString& cambiato)
{
    m_letta.reset();
    KVTScriviLog(kSorgente,
                 QStringLiteral("ERRORE - CONTRATTI: Salvataggio contratto NUM ") + numContratto +
                     QStringLiteral(" - modificato da un'altra finestra o postazione dopo la lettura: ") + cambiato,
                 99);
    KVTInterazione().Messaggio(
        QStringLiteral("ERRORE: il contratto ") + numContratto +
            QStringLiteral(" è stato modificato in un'altra finestra o da un'altra postazione dopo che questa finestra "
                           "lo ha letto: ") +
            cambiato +
            QStringLiteral(".\r\n\r\nLe modifiche non sono state salvate, per non cancellare quelle già salvate. La "
                           "finestra mostra ora il contratto com'è nell'archivio: ripetere le modifiche e salvare di "
                           "nuovo."),
        TKVTTipoMessaggio::Errore);
}
// ---------------------------------------------------------------------------------------------
// Loading

SKVTDatiContratto TKVTContratti::LeggiCampi(SKVTDatiContratto c, const TKVTDatabase& db) const
{
    auto t = [&db](const char* nome) { return db.FieldByName(QString::fromLatin1(nome)).AsString(); };
    auto n = [&db](const char* nome) { return db.FieldByName(QString::fromLatin1(nome)).AsInteger(); };
    auto r = [&db](const char* nome) { return db.FieldByName(QString::fromLatin1(nome)).AsFloat(); };
    auto d = [&db](const char* nome) { return db.FieldByName(QString::fromLatin1(nome)).AsDate(); };
    auto b = [&db](const char* nome) { return db.FieldByName(QString::fromLatin1(nome)).AsBoolean(); };

    c.NumContratto = t("NumContratto");
    c.Dipendente.Codice = t("Anagrafiche_Dip_Codice");
    c.Datore.Codice = t("Anagrafiche_Dat_Codice");
    c.PersonaAssistita.Codice = t("Anagrafiche_PAss_Codice");
    if (HaColonna(db, QStringLiteral("CognomeDip")))
        c.Dipendente.Cognome = t("CognomeDip");
    if (HaColonna(db, QStringLiteral("NomeDip")))
        c.Dipendente.Nome = t("NomeDip");
    if (HaColonna(db, QStringLiteral("CognomeDat")))
        c.Datore.Cognome = t("CognomeDat");
    if (HaColonna(db, QStringLiteral("NomeDat")))
        c.Datore.Nome = t("NomeDat");
    if (HaColonna(db, QStringLiteral("OrariDiLavoroCount")))
        c.OrariDiLavoroCount = n("OrariDiLavoroCount");
    c.Convivenza = n("VittoAlloggio");
    c.IndLuogoLav = t("IndLuogoLav");
    c.CapLuogoLav = t("CapLuogoLav");
    c.CittaLuogoLav = t("CittaLuogoLav");
    c.ProvLuogoLav = t("ProvLuogoLav");
    c.Livello_Cod = t("Livello_Cod");
    c.TipoAssunzione = t("TipoAssunzione");
    c.SedeInps = t("SedeInps");
    c.CodInps = t("CodInps");
    c.Note = t("Note");
    c.IndennitaCodice = t("IndennitaCodice");
    c.Qualifiche_ID = n("Qualifiche_ID");
    c.Cuaf = n("Cuaf");
    c.GiornoRip = n("GiornoRip");
    c.Pernott = n("Pernott");
    c.Pasti = n("Pasti");
    c.MetodoRetribuzione = n("MetodoRetribuzione");
    c.TipoComunicazioni = n("TipoComunicazioni");
    c.ModCalcoloContributi = n("ModCalcoloContributi");
    c.DataAss = d("DataAss");
    c.DataFineContratto = d("DataFineContratto");
    c.DataLic = d("DataLic");
    c.DataIni = d("DataIni");
    c.DataPatrono = d("DataPatrono");
    c.PagaMen = r("PagaMen");
    c.PagaOra = r("PagaOra");
    c.OreSett = r("OreSett");
    c.OreGiorn = r("OreGiorn");
    c.Superminimo = r("Superminimo");
    c.IndennitaValore = r("IndennitaValore");
    if (HaColonna(db, QStringLiteral("ValoreMinimiRetr")))
        c.ValoreMinimiRetr = r("ValoreMinimiRetr");
    if (HaColonna(db, QStringLiteral("MetodoRetribuzioneMinimiRetr")))
        c.MetodoRetribuzioneMinimiRetr = n("MetodoRetribuzioneMinimiRetr");
    c.RetribuzioneLorda = r("RetribuzioneLorda");
    c.ValoreScatti = r("ValoreScatti");
    c.TredicesimaCompreso = b("TredicesimaCompreso");
    c.TfrCompreso = b("TfrCompreso");
    c.FerieCompreso = b("FerieCompreso");
    c.ServContratto = b("ServContratto");
    c.ServBusta = b("ServBusta");
    c.ServBollettino = b("ServBollettino");
    c.ServCUD = b("ServCUD");
    c.PagaCollegataMinimo = b("PagaCollegataMinimo");
    c.SuperminimoAutomatico = b("SuperminimoAutomatico");
    c.ScattiAutomatici = b("ScattiAutomatici");
    c.AddebitoFERNG = b("AddebitoFERNG");
    c.CassaMalattia = b("CassaMalattia");
    c.TredDicAuto = b("TredDicAuto");
    c.ContrSoloDatore = b("ContrSoloDatore");
    c.CassaSoloDatore = b("CassaSoloDatore");
    return c;
}

SKVTDatiContratto TKVTContratti::CaricaContratto(const QString& numContratto, const QDate& data, int id, bool ricalcola,
                                                 bool tabella, const QDate& dataScatti, bool persone)
{
    SKVTDatiContratto c = InizializzaDatiContratto();
    {
        TKVTDatabase db;
        const QString sorgente = tabella ? QStringLiteral("tb_Contratti") : QStringLiteral("vw_Contratti");
        if (id >= 1)
            db.Apri(QStringLiteral("SELECT * FROM ") + sorgente + QStringLiteral(" WHERE ID_Contratti = ?"), {id});
        else if (data.isValid() && data > DataNulla())
            // The revision in force on the date: on the day one revision ends and the next
            // begins, the later one.
            db.Apri(QStringLiteral("SELECT * FROM ") + sorgente +
                        QStringLiteral(" WHERE NumContratto = ? AND DataInizioVal <= ? AND (DataFineVal >= ? OR "
                                       "DataFineVal IS NULL) ORDER BY DataInizioVal DESC") +
                        TKVTDialetto::Limite(1),
                    {numContratto, data, data});
        else
            db.Apri(QStringLiteral("SELECT * FROM ") + sorgente +
                        QStringLiteral(" WHERE NumContratto = ? ORDER BY DataInizioVal") + TKVTDialetto::Limite(1),
                    {numContratto});
        if (db.RecordCount() > 0)
        {
            db.First();
            c.DataInizioVal = db.FieldByName(QStringLiteral("DataInizioVal")).AsDate();
            c.DataFineVal = db.FieldByName(QStringLiteral("DataFineVal")).AsDate();
            if (tabella)
            {
                const int idRiga = db.FieldByName(QStringLiteral("ID_Contratti")).AsInteger();
                db.Apri(QStringLiteral("SELECT * FROM vw_Contratti WHERE ID_Contratti = ?"), {idRiga});
                db.First();
            }
        }
        if (db.RecordCount() > 0)
        {
            c.ID = db.FieldByName(QStringLiteral("ID_Contratti")).AsInteger();
            c.NumContratto = db.FieldByName(QStringLiteral("NumContratto")).AsString();
            if (!tabella)
                c.Stato = db.FieldByName(QStringLiteral("Stato")).AsString();
            c = LeggiCampi(c, db);
            c.Rapporto = KVTLeggiLimitiRapporto(c.NumContratto);
            if (persone)
            {
                TKVTAnagrafiche anagrafiche;
                c.Dipendente = anagrafiche.Carica(db.FieldByName(QStringLiteral("Anagrafiche_Dip_Codice")).AsString());
                c.Datore = anagrafiche.Carica(db.FieldByName(QStringLiteral("Anagrafiche_Dat_Codice")).AsString());
                c.PersonaAssistita =
                    anagrafiche.Carica(db.FieldByName(QStringLiteral("Anagrafiche_PAss_Codice")).AsString());
            }

            TKVTOrariDiLavoro orari;
            int numeroFasce = 0;
            c.OrariDiLavoro = orari.CaricaOrario(c.DataInizioVal, c.NumContratto, numeroFasce);
            double minuti = 0;
            for (const SKVTOrariDiLavoro& f : c.OrariDiLavoro)
                minuti += f.NumOre;

            // The weekdays with work: the morning of a night is the night's day.
            c.GiorniLavorativiSettimana = orari.GiorniLavorativi(c.OrariDiLavoro, numeroFasce);
            if (c.GiorniLavorativiSettimana <= 0)
                c.MinutiGiornalieri = 0;
            else if (c.MetodoRetribuzione == 0)
                c.MinutiGiornalieri = minuti * (1.0 / 6.0);
            else
                c.MinutiGiornalieri = minuti / c.GiorniLavorativiSettimana;
            c.OrariDiLavoroCount = numeroFasce;
            // A revision read for a date is paid that date's minimum wage.
            if (id < 1 && data.isValid() && data > DataNulla())
                c = PagaAllaData(c, data);
            c = Verifica(c);
        }
    }
    // A load changes nothing: the increments are stored by the operations that store.
    Q_UNUSED(ricalcola);
    Q_UNUSED(dataScatti);
    return c;
}

SKVTDatiContratto TKVTContratti::CaricaCompleto(const QString& numContratto, const QDate& data, int id, bool ricalcola)
{
    return CaricaContratto(numContratto, data, id, ricalcola, true, DataOggi(), true);
}

SKVTDatiContratto TKVTContratti::CaricaCompletoAllaData(const QString& numContratto, const QDate& data, int id,
                                                        bool ricalcola, const QDate& dataScatti)
{
    return CaricaContratto(numContratto, data, id, ricalcola, true, dataScatti, true);
}

// ---------------------------------------------------------------------------------------------
// Lists, lookups, deletion

SKVTIstruzioneSQL TKVTContratti::TestoElenco(const QStringList& colonneOrdine, int numeroColonne,
                                             bool includiLicenziati, const QString& ricerca)
{
    SKVTIstruzioneSQL i;
    i.Testo = QStringLiteral("SELECT * FROM vw_Contratti_Ordinamento WHERE 1 = 1");
    if (!includiLicenziati)
    {
        i.Testo += QStringLiteral(" AND DataLic = ?");
        i.Parametri.append(DataNulla());
    }
    if (!ricerca.isEmpty())
    {
        i.Testo += QStringLiteral(" AND (UPPER(NumContratto) LIKE UPPER(?) ESCAPE '\\' OR "
                                  "UPPER(CognomeDat || ' ' || NomeDat) LIKE UPPER(?) ESCAPE '\\' OR "
                                  "UPPER(CognomeDip || ' ' || NomeDip) LIKE UPPER(?) ESCAPE '\\')");
        // A text beginning with "%" is looked for anywhere in the texts; every other character is
        // taken literally.
        const bool ovunque = ricerca.startsWith(u'%');
        const QString modello = (ovunque ? QStringLiteral("%") : QString()) +
                                TKVTDialetto::EscapeLike(ovunque ? ricerca.mid(1) : ricerca) + u'%';
        i.Parametri.append({modello, modello, modello});
    }
    QStringList ordine;
    for (int n = 0; n < numeroColonne && n < colonneOrdine.size(); ++n)
    {
        if (colonneOrdine.at(n).trimmed().toLower() == QLatin1String("superminimo"))
            continue;
        const QString colonna = KVTColonnaOrdine(colonneOrdine.at(n), kColonneOrdine);
        if (!colonna.isEmpty())
            ordine.append(colonna);
    }
    i.Testo += QStringLiteral(" ORDER BY ") +
               (ordine.isEmpty() ? QStringLiteral("NumContratto") : ordine.join(QStringLiteral(", ")));
    return i;
}

QList<SKVTDatiContratto> TKVTContratti::ElencoContratti(const QDate& data, const QStringList& colonneOrdine,
                                                        int numeroColonne, bool includiLicenziati,
                                                        const QString& ricerca, int& conteggio)
{
    Q_UNUSED(data);
    const SKVTIstruzioneSQL i = TestoElenco(colonneOrdine, numeroColonne, includiLicenziati, ricerca);
    TKVTDatabase db;
    db.Apri(i.Testo, i.Parametri);
    QList<SKVTDatiContratto> elenco;
    for (db.First(); !db.Eof(); db.Next())
    {
        SKVTDatiContratto c = InizializzaDatiContratto();
        c.Stato = db.FieldByName(QStringLiteral("Stato")).AsString();
        elenco.append(Verifica(LeggiCampi(c, db)));
    }
    conteggio = static_cast<int>(elenco.size());
    return elenco;
}

QHash<QString, QString> TKVTContratti::StatiContratti()
{
    const SKVTIstruzioneSQL stato = EspressioneStato();
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT s.NumContratto, ") + stato.Testo + QStringLiteral(" FROM vw_Contratti_Cessazione s"),
            stato.Parametri);
    QHash<QString, QString> stati;
    for (db.First(); !db.Eof(); db.Next())
        stati.insert(db.Fields(0).AsString(), db.Fields(1).AsString());
    return stati;
}

SKVTIstruzioneSQL TKVTContratti::TestoSelezione()
{
    SKVTIstruzioneSQL i = EspressioneStato();
    i.Testo =
        QStringLiteral("SELECT r.NumContratto, ") + i.Testo +
        QStringLiteral(" AS Stato, r.Datore, r.Dipendente, r.DataInizioPrimaVersione FROM vw_Contratti_Riassunto r "
                       "JOIN vw_Contratti_Cessazione s ON s.NumContratto = r.NumContratto "
                       "ORDER BY LENGTH(r.NumContratto), r.NumContratto");
    return i;
}

QList<SKVTDatiContratto> TKVTContratti::ElencoSenzaRicerca(const QDate& data, const QStringList& colonneOrdine,
                                                           int numeroColonne, bool includiLicenziati, int& conteggio)
{
    return ElencoContratti(data, colonneOrdine, numeroColonne, includiLicenziati, QString(), conteggio);
}

QString TKVTContratti::Revisioni(const QString& numContratto)
{
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT DataInizioVal FROM tb_Contratti WHERE NumContratto = ? ORDER BY DataInizioVal"),
            {numContratto});
    QString testo;
    for (db.First(); !db.Eof(); db.Next())
        testo += TestoData(db.FieldByName(QStringLiteral("DataInizioVal")).AsDate()) + QStringLiteral("\r\n");
    return testo;
}

QDate TKVTContratti::InizioPrimaRevisione(const QString& numContratto)
{
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT MIN(DataInizioVal) AS Inizio FROM tb_Contratti WHERE NumContratto = ?"),
            {numContratto});
    db.First();
    return db.Eof() ? QDate() : db.FieldByName(QStringLiteral("Inizio")).AsDate();
}

bool TKVTContratti::EliminaContratto(const SKVTDatiContratto& contratto, bool tutteLeRevisioni)
{
    if (!KVTModificaConsentita(TKVTAmbito::DatiAnagrafici, kSorgente, kArea))
    {
        KVTInterazione().Messaggio(kSoloConsultazione + QStringLiteral("il contratto non è stato cancellato."),
                                   TKVTTipoMessaggio::Errore);
        return false;
    }
    const QString numero = contratto.NumContratto;
    const QString riga =
        QStringLiteral("CONTRATTI: Cancellato contratto NUM ") + numero + u' ' + TestoData(contratto.DataInizioVal);
    bool eliminato = false;
    SKVTMesiAllineati allineati;
    // Past the longest wait the deletion ends with the busy message, its log row not waiting.
    std::optional<TKVTMesiBloccati::Comando> comando;
    try
    {
        // Every month of the contract, to the month after the newest, under the rule of the writers
        // of a contract's months (TKVTMesiBloccati): a batch run or an issue at work in the contract
        // is waited for, and what it committed is deleted with the rest; none can write afterwards.
        // The contract's own lock comes first, as for every writer of a contract: its seniority
        // increments brought up to date elsewhere are waited for too, within the command's one wait.
        const auto [primo, almeno] = MesiDelContratto(numero);
        const QDate dal = primo.isValid() ? primo : DataOggi();
        const QDate al = almeno.isValid() ? almeno : dal;
        comando.emplace(numero, dal, TKVTMesiBloccati::FinoAlMeseDaEmettere());
        TKVTTransazione unita;
        TKVTMesiBloccati::BloccaContratto(numero);
        // The relationship's last day before the deletion: a revision deleted may move it (a shortening
        // one, later; an extending one, earlier), and the months already issued follow in this unit.
        TKVTUltimoGiorno ultimoGiorno(numero);
        TKVTMesiBloccati finoAlPrimo(numero, dal, al);
        TKVTMesiBloccati mesi(numero, dal);
        TKVTDatabase db;
        QString condizione = QStringLiteral(" = ?");
        QVariantList parametri = {numero};
        if (!tutteLeRevisioni)
        {
            condizione += QStringLiteral(" AND DataInizioVal = ?");
            parametri.append(KVTDataDaScrivere(contratto.DataInizioVal));
        }
        eliminato =
            db.Query(QStringLiteral("DELETE FROM tb_Contratti WHERE NumContratto") + condizione, 1, parametri) &&
            db.RigheInteressate() > 0;
        if (eliminato)
        {
            // The timetable of what was deleted goes with it.
            db.Query(QStringLiteral("DELETE FROM tb_OrariLavoroDip WHERE Contratti_NumContratto") + condizione, 1,
                     parametri);
            AggiornaCatena(db, numero);
            db.Apri(QStringLiteral("SELECT ID_Contratti FROM tb_Contratti WHERE NumContratto = ?") +
                        TKVTDialetto::Limite(1),
                    {numero});
            if (db.RecordCount() == 0)
            {
                // No revision is left: everything kept under the contract's number goes.
                static const QStringList dipendenti = {
                    QStringLiteral("DELETE FROM tb_OrariLavoroDip WHERE Contratti_NumContratto = ?"),
                    QStringLiteral("DELETE FROM tb_Scatti WHERE Contratto_Num = ?"),
                    QStringLiteral("DELETE FROM tb_Movimenti WHERE Contratto_Num = ?"),
                    QStringLiteral("DELETE FROM tb_Elaborato WHERE Contratto_Num = ?"),
                    QStringLiteral("DELETE FROM tb_Cedolini WHERE Contratti_Num = ?"),
                    QStringLiteral("DELETE FROM tb_MovimentiForzature WHERE Contratto_Num = ?"),
                    QStringLiteral("DELETE FROM tb_ContributiCedolino WHERE Contratto_Num = ?"),
                    QStringLiteral("DELETE FROM tb_CessazioniContratti WHERE Contratto_Num = ?"),
                    QStringLiteral("DELETE FROM tb_CessazioniOre WHERE Contratto_Num = ?"),
                    QStringLiteral("DELETE FROM tb_MovimentiLicenziamento WHERE Contratto_Num = ?"),
                    QStringLiteral("DELETE FROM tb_TFRProvvisorio WHERE Contratto_Num = ?"),
                };
                for (const QString& sql : dipendenti)
                    db.Query(sql, 1, {numero});
            }
            else
                allineati = ultimoGiorno.Segui();
            KVTScriviLog(kSorgente, riga, 1);
            mesi.Commit();
            finoAlPrimo.Commit();
            unita.Commit();
            KVTAvvisaContrattoModificato(numero);
        }
    }
    catch (const EKVTDatabase& e)
    {
        // Busy on another workstation (a month's lock, or any other wait past the longest):
        // nothing was deleted; the user is told once the unit of work has ended.
        if (!e.Occupato())
            throw;
        KVTScriviLog(kSorgente, QStringLiteral("ERRORE - ") + riga + QStringLiteral(" - ") + e.Messaggio(), 99);
        KVTInterazione().Messaggio(e.Messaggio() + QStringLiteral("\r\n\r\nIl contratto non è stato cancellato."),
                                   TKVTTipoMessaggio::Avviso);
        return false;
    }
    if (!eliminato)
        KVTScriviLog(kSorgente, QStringLiteral("ERRORE - ") + riga, 99);
    else if (!allineati.Testo.isEmpty())
        KVTInterazione().Messaggio(allineati.Testo,
                                   allineati.Avviso ? TKVTTipoMessaggio::Avviso : TKVTTipoMessaggio::Informazione);
    return eliminato;
}

QString TKVTContratti::DescrizioneQualifica(int id)
{
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT Testo FROM vw_Qualifiche WHERE ID_Qualifiche = ?") + TKVTDialetto::Limite(1), {id});
    if (db.RecordCount() != 1)
        return QStringLiteral("- Non definita -");
    db.First();
    return db.FieldByName(QStringLiteral("Testo")).AsString();
}

QString TKVTContratti::DescrizioneLivello(const QString& codice)
{
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT Descrizione FROM vw_MinimiRetributivi WHERE UPPER(Codice) = UPPER(?) "
                           "ORDER BY DataInizioVal DESC") +
                TKVTDialetto::Limite(1),
            {codice});
    if (db.RecordCount() != 1)
        return QStringLiteral("- Non definito -");
    db.First();
    return db.FieldByName(QStringLiteral("Descrizione")).AsString();
}

int TKVTContratti::ContrattiDiAnagrafica(const QString& codice)
{
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT COUNT(*) AS Numero FROM tb_Contratti WHERE UPPER(Anagrafiche_Dip_Codice) = UPPER(?) "
                           "OR UPPER(Anagrafiche_Dat_Codice) = UPPER(?) OR UPPER(Anagrafiche_PAss_Codice) = UPPER(?)"),
            {codice, codice, codice});
    if (db.RecordCount() == 0)
        return 0;
    db.First();
    return db.FieldByName(QStringLiteral("Numero")).AsInteger();
}

QString KVTStatoContratto(std::optional<TKVTCausaCessazione> causa, bool donna)
{
    return causa ? KVTStatoCessazione(*causa, donna) : KVTStatoContrattoAttivo(donna);
}

QString KVTStatoContrattoAttivo(bool donna)
{
    return donna ? QStringLiteral("Attiva") : QStringLiteral("Attivo");
}

bool KVTStatoInCorso(const QString& stato)
{
    return stato == KVTStatoContrattoAttivo(true) || stato == KVTStatoContrattoAttivo(false);
}

QStringList KVTStatiContratto()
{
    QStringList stati{KVTStatoContrattoAttivo(false), KVTStatoContrattoAttivo(true)};
    for (const auto& [causa, donna] : StatiCessazione())
        stati.append(KVTStatoContratto(causa, donna));
    return stati;
}
