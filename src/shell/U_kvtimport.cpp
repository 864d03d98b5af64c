/*
 * Reads a worker archive from a copy of an earlier program's Access database and writes it into
 * the office database as persons, contracts, working-time slots and historical totals. The copy
 * comes from Connetti, which builds it in a separate reader process, or from ConnettiCopia, which
 * takes one already built; VerificaTabelle then checks that the required tables are there.
 * ImportaArchivio walks the selected AnaDip rows and calls ImportaLavoratore for each worker
 * inside a transaction of its own. The members m_dipendente and m_datore hold the current worker's
 * and employer's rows, and the Leggi* readers, LeggiContratto and ImportaDatiStorici all read
 * them, so a worker must be positioned before any of those run. Each worker's outcome goes into
 * lists that Riepilogo and TestoEsito turn into the closing report.
 */
#include "U_kvtimport.h"

#include "U_kvtcontratti.h"
#include "U_kvtoraridilavoro.h"
#include "u_KVTAnagrafiche.h"
#include "u_KVTDatabase.h"
#include "u_KVTDate.h"
#include "u_KVTDatiStorici.h"
#include "u_KVTInterazione.h"
#include "u_KVTLettoreAccess.h"
#include "u_KVTMinimiRetributivi.h"
#include "u_KVTPermessi.h"
#include "u_KVTUtils.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>

namespace
{
// Source name passed to the permission check, together with the operation text "IMPORTAZIONE
// DATABASE", in both ImportaContratto and ImportaArchivio.
const QString kSorgente = QStringLiteral("TKVTImport");

/// The tables of the earlier program's database, all of which must be there.
const QStringList kTabelle = {
    QStringLiteral("AnaAzienda"),
    QStringLiteral("AnaDat"),
    QStringLiteral("AnaDip"),
    QStringLiteral("AntTFR"),
    QStringLiteral("Cedolini"),
    QStringLiteral("OrariLavoroDip"),
    QStringLiteral("RigheContrattoDip"),
    QStringLiteral("SettCed"),
    QStringLiteral("StoricoDip"),
};

/// The date Access gives for a NULL date.
QDate DataZero()
{
    // Data returns this value for a NULL column, which is why LeggiDipendente tests PermScad for
    // NULL itself before reading it.
    return QDate(1899, 12, 30);
}

/// Weeks in a month for the comparison with the minimum wage.
constexpr double kSettimaneMese = 4.3333333;

// Reading the values of a row of the copy as the import needs them: a NULL is the empty text,
// 0, or the zero date; a column the row does not have, or a value that is no number or date, is
// an error of the run.

QVariant Campo(const QSqlRecord& riga, const QString& colonna)
{
    // indexOf gives -1 for a column the record lacks. That includes every column of an empty
    // QSqlRecord, such as m_datore when PosizionaDipendente found no employer, so any reader used
    // on such a record throws instead of returning a default.
    const int i = riga.indexOf(colonna);
    if (i < 0)
        throw EKVTDatabase(QStringLiteral("Colonna ") + colonna + QStringLiteral(" mancante nel database di origine"));
    return riga.value(i);
}

// Tells a stored NULL apart from a real value. Like every reader here, it still throws when the
// column itself is missing.
bool Nullo(const QSqlRecord& riga, const QString& colonna)
{
    return Campo(riga, colonna).isNull();
}

// A NULL becomes a null QString, so the isEmpty tests further on treat it as no value.
QString Testo(const QSqlRecord& riga, const QString& colonna)
{
    const QVariant v = Campo(riga, colonna);
    return v.isNull() ? QString() : v.toString();
}

// Gives 0 for NULL. A value QVariant cannot turn into a double, such as the text "abc", throws and
// names both the value and the column.
double Numero(const QSqlRecord& riga, const QString& colonna)
{
    const QVariant v = Campo(riga, colonna);
    if (v.isNull())
        return 0;
    bool ok = false;
    const double n = v.toDouble(&ok);
    if (!ok)
        throw EKVTDatabase(QStringLiteral("Valore non numerico \"") + v.toString() +
                           QStringLiteral("\" nella colonna ") + colonna);
    return n;
}

// Truncates toward zero, so 3.9 gives 3, -2.7 gives -2 and NULL gives 0.
int Intero(const QSqlRecord& riga, const QString& colonna)
{
    return static_cast<int>(std::trunc(Numero(riga, colonna)));
}

// Only the first ten characters are parsed as ISO yyyy-MM-dd. A date-time such as "1899-12-30
// 08:30:00" therefore reads as its date, while any other layout, such as "30/12/1899", throws.
QDate Data(const QSqlRecord& riga, const QString& colonna)
{
    const QVariant v = Campo(riga, colonna);
    if (v.isNull())
        return DataZero();
    const QDate d = QDate::fromString(v.toString().left(10), Qt::ISODate);
    if (!d.isValid())
        throw EKVTDatabase(QStringLiteral("Data non valida \"") + v.toString() + QStringLiteral("\" nella colonna ") +
                           colonna);
    return d;
}

QDate PrimoDelMese(const QDate& data)
{
    return QDate(data.year(), data.month(), 1);
}

/// The columns a worker's and an employer's row share, into the person.
void LeggiPersona(const QSqlRecord& r, SKVTDatiAnagrafica& p)
{
    const TKVTDate date;
    auto t = [&r](const char* c) { return Testo(r, QString::fromLatin1(c)); };
    p.Nome = t("Nome");
    p.Cognome = t("Cognome");
    p.CodFisc = t("CodFisc").trimmed();
    p.Sesso = t("Sesso");
    p.DataNascita = date.DataMinima(Data(r, QStringLiteral("DataNa")));
    p.LuogoNascita = t("LuogoNa");
    p.StatoNascita = t("StatoNa");
    p.Indirizzo = t("Indirizzo");
    p.Cap = t("Cap");
    p.Citta = t("Citta");
    p.Prov = t("Prov");
    p.TipoDocId = t("TipoDoc");
    p.NumDocId = t("NumDoc");
    p.LuogoDocId = t("LuogoDoc");
    p.ScadDocId = date.DataMinima(Data(r, QStringLiteral("ScadDoc")));
}
} // namespace

TKVTImport::TKVTImport() = default;

TKVTImport::~TKVTImport() = default;

// ---------------------------------------------------------------------------------------------
// The file

bool TKVTImport::Connetti(const QString& percorso)
{
    // The previous copy and its reading results are dropped first, so a failed call leaves no copy
    // connected.
    Disconnetti();
    m_erroreConnessione.clear();
    m_letturaAnnullata = false;
    // A damaged file can make the reader hang, eat memory or crash: it runs in a process of its
    // own, which ends in any case, and the office's database is not touched.
    TKVTLetturaSeparata lettura;
    lettura.Limiti = LimitiLettura;
    lettura.Avanzamento = AvanzamentoLettura;
    std::unique_ptr<TKVTCopiaAccess> copia;
    try
    {
        // The reader may throw, or it may return no copy and report the reason through Errore and
        // Annullata. Both cases end in m_erroreConnessione and false.
        copia = lettura.Leggi(percorso);
    }
    catch (const EKVTDatabase& e)
    {
        m_erroreConnessione = QStringLiteral("Impossibile leggere il file ") + percorso + QStringLiteral(": ") +
                              e.Messaggio();
        return false;
    }
    if (!copia)
    {
        m_erroreConnessione = lettura.Errore();
        // Kept apart from the error text so that a caller can tell a cancelled read from a failed
        // one.
        m_letturaAnnullata = lettura.Annullata();
        return false;
    }
    // The problems of a partial read are stored so that VerificaTabelle can report them for the
    // tables they concern.
    const SKVTEsitoLettura esito = lettura.Esito();
    m_problemiLettura = esito.Problemi;
    m_tabelleIncomplete = esito.TabelleIncomplete;
    m_catalogoIncompleto = esito.CatalogoIncompleto;
    m_copia = std::move(copia);
    return true;
}

// Takes a copy that is already built. Nothing comes from a reader here, so after Disconnetti the
// problem lists stay empty and VerificaTabelle checks only that the tables exist.
void TKVTImport::ConnettiCopia(std::unique_ptr<TKVTCopiaAccess> copia)
{
    Disconnetti();
    m_copia = std::move(copia);
}

void TKVTImport::Disconnetti()
{
    // The positioned rows are cleared as well, so no worker or employer read from an earlier copy
    // remains.
    m_copia.reset();
    m_problemiLettura.clear();
    m_tabelleIncomplete.clear();
    m_catalogoIncompleto = false;
    m_dipendente = QSqlRecord();
    m_datore = QSqlRecord();
}

// Binds the parameters in order to the positional ? placeholders. It reads forward-only because
// every row is copied into the list exactly once. A missing copy, a failed prepare or a failed
// exec throws with the SQL appended; no rows gives an empty list.
QList<QSqlRecord> TKVTImport::Righe(const QString& sql, const QVariantList& parametri) const
{
    if (!m_copia)
        throw EKVTDatabase(QStringLiteral("Nessun database di origine collegato"));
    QSqlQuery q(m_copia->Database());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw EKVTDatabase(q.lastError().text() + QStringLiteral(" - ") + sql);
    for (qsizetype i = 0; i < parametri.size(); ++i)
        q.bindValue(static_cast<int>(i), parametri.at(i));
    if (!q.exec())
        throw EKVTDatabase(q.lastError().text() + QStringLiteral(" - ") + sql);
    QList<QSqlRecord> righe;
    while (q.next())
        righe.append(q.record());
    return righe;
}

// Collects one message per problem and returns true only when nothing was collected. A table that
// is missing is reported as such. A table that is present but was read only in part is reported
// through the reading problems that begin with "Tabella <name>:", matched without regard to case.
bool TKVTImport::VerificaTabelle()
{
    m_problemiTabelle.clear();
    if (!m_copia)
    {
        m_problemiTabelle.append(QStringLiteral("Nessun database di origine collegato"));
        return false;
    }
    if (m_catalogoIncompleto)
        m_problemiTabelle.append(m_problemiLettura.value(0));
    for (const QString& tabella : kTabelle)
    {
        if (!m_copia->TabellaEsiste(tabella))
            m_problemiTabelle.append(QStringLiteral("Tabella ") + tabella + QStringLiteral(" mancante"));
        else if (m_tabelleIncomplete.contains(tabella, Qt::CaseInsensitive))
            for (const QString& p : m_problemiLettura)
                if (p.startsWith(QStringLiteral("Tabella ") + tabella + u':', Qt::CaseInsensitive))
                    m_problemiTabelle.append(p);
    }
    return m_problemiTabelle.isEmpty();
}

// A blank start code selects every worker. Ordering by CodDip and then rowid keeps a fixed order
// among duplicate codes. When CodDip is an integer column the start code is bound as a number, so
// that "10" >= "9" holds; compared as text it would not. A start code that is not a number then
// throws.
QString TKVTImport::TestoSelezione(const QString& primoCodice, QVariantList& parametri) const
{
    const QString codice = primoCodice.trimmed();
    parametri.clear();
    if (codice.isEmpty())
        return QStringLiteral("SELECT * FROM AnaDip ORDER BY CodDip, rowid");
    // Codes kept as numbers compare as numbers; a text cannot be compared with them.
    if (m_copia &&
        TKVTCopiaAccess::TipoIntero(m_copia->TipoColonna(QStringLiteral("AnaDip"), QStringLiteral("CodDip"))))
    {
        bool ok = false;
        const qlonglong numero = codice.toLongLong(&ok);
        if (!ok)
            throw EKVTDatabase(QStringLiteral("Il codice dipendente di partenza \"") + codice +
                               QStringLiteral("\" non è un numero, come i codici dei dipendenti del database"));
        parametri.append(numero);
    }
    else
        parametri.append(codice);
    return QStringLiteral("SELECT * FROM AnaDip WHERE CodDip >= ? ORDER BY CodDip, rowid");
}

// Runs the same selection ImportaArchivio uses, so for the same start code and an unchanged copy
// the count matches the rows that ImportaArchivio walks.
int TKVTImport::ContaDipendenti(const QString& primoCodice)
{
    QVariantList parametri;
    const QString sql = TestoSelezione(primoCodice, parametri);
    return static_cast<int>(Righe(sql, parametri).size());
}

// ---------------------------------------------------------------------------------------------
// Persons

bool TKVTImport::PosizionaDipendente(const QString& codDip)
{
    // When a code appears more than once, the first row by rowid is taken. A false result leaves
    // the previous m_dipendente as it was.
    const QList<QSqlRecord> dip =
        Righe(QStringLiteral("SELECT * FROM AnaDip WHERE CodDip = ? ORDER BY rowid LIMIT 1"), {codDip});
    if (dip.isEmpty())
        return false;
    m_dipendente = dip.first();
    const QList<QSqlRecord> dat = Righe(QStringLiteral("SELECT * FROM AnaDat WHERE CodDat = ? ORDER BY rowid LIMIT 1"),
                                        {Testo(m_dipendente, QStringLiteral("CodDat"))});
    // An employer code not found in AnaDat leaves an empty record. Any later LeggiDatore call on
    // it then throws from Campo.
    m_datore = dat.isEmpty() ? QSqlRecord() : dat.first();
    return true;
}

// Type 0 and the worker flag mark the person as a worker; the permit columns exist only on the
// worker's row.
SKVTDatiAnagrafica TKVTImport::LeggiDipendente() const
{
    const QSqlRecord& r = m_dipendente;
    auto t = [&r](const char* c) { return Testo(r, QString::fromLatin1(c)); };
    SKVTDatiAnagrafica p = InizializzaDatiAnagrafica();
    p.TipoAnagrafica = 0;
    LeggiPersona(r, p);
    p.PermSoggNum = t("PermNumero");
    p.PermSoggLuogo = t("PermLuogo");
    // A permit without expiry has the program's missing date, not the day before it.
    p.PermSoggScad = Nullo(r, QStringLiteral("PermScad")) ? DataNulla() : Data(r, QStringLiteral("PermScad"));
    p.FlgDatore = false;
    p.FlgDipendente = true;
    p.FlgPersAssistita = false;
    return p;
}

// TipoDat becomes the person type; the employer also carries a VAT number and contact columns.
SKVTDatiAnagrafica TKVTImport::LeggiDatore() const
{
    const QSqlRecord& r = m_datore;
    auto t = [&r](const char* c) { return Testo(r, QString::fromLatin1(c)); };
    SKVTDatiAnagrafica p = InizializzaDatiAnagrafica();
    p.TipoAnagrafica = Intero(r, QStringLiteral("TipoDat"));
    LeggiPersona(r, p);
    p.PartIva = t("PartIva");
    p.Tel = t("Tel");
    p.Email = t("Email");
    p.Cell = t("Cell");
    p.FlgDatore = true;
    p.FlgDipendente = false;
    p.FlgPersAssistita = false;
    return p;
}

// The assisted person is read from the employer's row, through its PAss columns. Unlike
// LeggiPersona it takes no identity-document columns.
SKVTDatiAnagrafica TKVTImport::LeggiPersonaAssistita() const
{
    const QSqlRecord& r = m_datore;
    const TKVTDate date;
    auto t = [&r](const char* c) { return Testo(r, QString::fromLatin1(c)); };
    SKVTDatiAnagrafica p = InizializzaDatiAnagrafica();
    p.TipoAnagrafica = 0;
    p.Nome = t("NomePAss");
    p.Cognome = t("CognomePAss");
    p.CodFisc = t("CodFiscPAss").trimmed();
    p.Sesso = t("SessoPAss");
    p.DataNascita = date.DataMinima(Data(r, QStringLiteral("DataNascPAss")));
    p.LuogoNascita = t("LuogoNascPAss");
    p.StatoNascita = t("StatoNaPAss");
    p.Indirizzo = t("IndPAss");
    p.Cap = t("CapPAss");
    p.Citta = t("CittaPAss");
    p.Prov = t("ProvPAss");
    p.FlgDatore = false;
    p.FlgDipendente = false;
    p.FlgPersAssistita = true;
    return p;
}

// Looks for an existing person first: by tax code, ignoring case; without one, by surname, name
// and date of birth among the persons who have no tax code. The lowest ID wins. The role is
// spliced into the UPDATE as a column name, and ImportaLavoratore passes only FlgDipendente,
// FlgDatore or FlgPersAssistita.
bool TKVTImport::TrovaOImporta(const SKVTDatiAnagrafica& persona, const QString& ruolo, QString& codice)
{
    codice.clear();
    {
        // The inner scope closes this handle before the new person is saved below.
        TKVTDatabase db;
        if (!persona.CodFisc.isEmpty())
            db.Apri(QStringLiteral("SELECT Codice FROM vw_Anagrafiche WHERE UPPER(CodFisc) = UPPER(?) "
                                   "ORDER BY ID_Anagrafiche") +
                        TKVTDialetto::Limite(1),
                    {persona.CodFisc});
        else if (!persona.Cognome.trimmed().isEmpty() || !persona.Nome.trimmed().isEmpty())
            // Without a tax code, the same name and date of birth among the persons without one.
            db.Apri(QStringLiteral("SELECT Codice FROM vw_Anagrafiche WHERE COALESCE(CodFisc, '') = '' AND "
                                   "UPPER(COALESCE(Cognome, '')) = UPPER(?) AND UPPER(COALESCE(Nome, '')) = UPPER(?) "
                                   "AND DataNascita = ? ORDER BY ID_Anagrafiche") +
                        TKVTDialetto::Limite(1),
                    {persona.Cognome, persona.Nome, persona.DataNascita});
        if (db.RecordCount() > 0)
        {
            db.First();
            codice = db.FieldByName(QStringLiteral("Codice")).AsString();
            // Only the role is added: nothing else of a person already there changes.
            return db.Query(QStringLiteral("UPDATE tb_Anagrafiche SET ") + ruolo +
                                QStringLiteral(" = ? WHERE Codice = ?"),
                            1, {1, codice});
        }
    }
    // Reached only when no match was found. The person is saved as new, and a save that yields an
    // empty code counts as a failure.
    TKVTAnagrafiche anagrafiche;
    if (!anagrafiche.Salva(persona))
        return false;
    codice = anagrafiche.CodiceSalvato();
    return !codice.isEmpty();
}

// ---------------------------------------------------------------------------------------------
// The contract

int TKVTImport::Qualifica(const QString& testo)
{
    // The qualification text is matched without regard to case; the lowest ID wins when several
    // match.
    TKVTDatabase db;
    db.Apri(
        QStringLiteral("SELECT ID_Qualifiche FROM tb_Qualifiche WHERE UPPER(Testo) = UPPER(?) ORDER BY ID_Qualifiche") +
            TKVTDialetto::Limite(1),
        {testo});
    // A qualification is added only by someone who may import (ImportaContratto has checked);
    // for anyone else a new one stays unset.
    if (db.RecordCount() == 0 && !KVTLivelloConsente(TKVTAmbito::TabelleSistema))
        return 0;
    if (db.RecordCount() == 0)
        db.Query(QStringLiteral("INSERT INTO tb_Qualifiche (Testo) VALUES (?) RETURNING ID_Qualifiche"), 1, {testo});
    if (db.RecordCount() == 0)
        throw EKVTDatabase(QStringLiteral("Impossibile inserire la qualifica ") + testo);
    db.First();
    return db.FieldByName(QStringLiteral("ID_Qualifiche")).AsInteger();
}

QDate TKVTImport::DataPatrono(const QString& testo)
{
    // Accepts day and month separated by /, . or -, with spaces allowed, for example " 29 / 6 ".
    // The year is fixed at 1900, so only day and month carry information. Because 1900 is not a
    // leap year, "29/2" gives an invalid date and ends in the warning below.
    static const QRegularExpression giornoMese(QStringLiteral("^\\s*(\\d{1,2})\\s*[/.-]\\s*(\\d{1,2})\\s*$"));
    const QRegularExpressionMatch m = giornoMese.match(testo);
    const QDate data = m.hasMatch() ? QDate(1900, m.captured(2).toInt(), m.captured(1).toInt()) : QDate();
    if (data.isValid())
        return data;
    // The warning goes to m_avvisi, which ImportaLavoratore logs only when the worker is imported.
    m_avvisi.append(testo.trimmed().isEmpty()
                        ? QStringLiteral("Giorno del patrono mancante: data del patrono non impostata")
                        : QStringLiteral("Giorno del patrono \"") + testo +
                              QStringLiteral("\" non valido: data del patrono non impostata"));
    return DataNulla();
}

// Builds the contract from the positioned worker and employer rows and the person codes already
// saved. m_avvisi is cleared at the start, so warnings belong to this worker alone.
SKVTDatiContratto TKVTImport::LeggiContratto(const QString& codDip, const QString& dipendente, const QString& datore,
                                             const QString& personaAssistita)
{
    const QSqlRecord& dip = m_dipendente;
    const QSqlRecord& dat = m_datore;
    auto t = [&dip](const char* c) { return Testo(dip, QString::fromLatin1(c)); };
    auto n = [&dip](const char* c) { return Intero(dip, QString::fromLatin1(c)); };
    auto f = [&dip](const char* c) { return Numero(dip, QString::fromLatin1(c)); };
    const TKVTDate date;
    m_avvisi.clear();
    SKVTDatiContratto c = InizializzaDatiContratto();

    // The month after the one being worked in the earlier program, else the start given.
    c.DataIni = DataInizioElaborazione;
    // The month still being processed in the earlier program. The contract starts the month after
    // it: month 5 gives the 1st of month 6, and month 12 of year A gives 1 January of A+1.
    const QList<QSqlRecord> aperto =
        Righe(QStringLiteral("SELECT Mese, Anno FROM Cedolini WHERE CodDip = ? AND ChiusuraMese = 'IN LAVORAZIONE' "
                             "ORDER BY rowid LIMIT 1"),
              {codDip});
    if (!aperto.isEmpty())
    {
        const int mese = Intero(aperto.first(), QStringLiteral("Mese"));
        const int anno = Intero(aperto.first(), QStringLiteral("Anno"));
        const QDate successivo = mese == 12 ? QDate(anno + 1, 1, 1) : QDate(anno, mese + 1, 1);
        // A month outside 1–11, for example 13 from bad data, builds an invalid date, and the
        // default start is kept.
        if (successivo.isValid())
            c.DataIni = successivo;
    }
    const QDate dataAss = Data(dip, QStringLiteral("DataAss"));
    // Validity starts on the 1st of the hiring month: a hire on the 17th gives the 1st of that
    // month. ImportaLavoratore looks for an earlier import with the same first-of-month value.
    c.DataInizioVal = PrimoDelMese(dataAss.isValid() ? dataAss : c.DataIni);

    // Each person is loaded by the code TrovaOImporta returned. An empty code, as for a worker
    // without an assisted person, leaves the initialised value.
    TKVTAnagrafiche anagrafiche;
    if (!dipendente.isEmpty())
        c.Dipendente = anagrafiche.Carica(dipendente);
    if (!datore.isEmpty())
        c.Datore = anagrafiche.Carica(datore);
    if (!personaAssistita.isEmpty())
        c.PersonaAssistita = anagrafiche.Carica(personaAssistita);
    // The workplace address comes from the employer's row, not the worker's.
    c.IndLuogoLav = Testo(dat, QStringLiteral("IndLuogoLav"));
    c.CapLuogoLav = Testo(dat, QStringLiteral("CapLuogoLav"));
    c.CittaLuogoLav = Testo(dat, QStringLiteral("CittaLuogoLav"));
    c.ProvLuogoLav = Testo(dat, QStringLiteral("ProvLuogoLav"));
    // May add a qualification to tb_Qualifiche, under the permission rule inside Qualifica.
    c.Qualifiche_ID = Qualifica(t("Qualifica"));
    c.Livello_Cod = t("Livello");
    // The flag is reversed: CUAF 0 gives 1, and any other value gives 0.
    c.Cuaf = n("CUAF") == 0 ? 1 : 0;
    c.DataAss = date.DataMinima(dataAss);
    c.DataFineContratto = date.DataMinima(Data(dip, QStringLiteral("DataFineContratto")));
    c.DataLic = DataNulla();
    c.TipoAssunzione = t("TipoAssunzione");
    c.DataPatrono = DataPatrono(t("Patrono"));
    const int riposo = n("GiornoRip");
    // A rest day stored as 0 is taken as 7; any other value is kept as stored.
    c.GiornoRip = riposo == 0 ? 7 : riposo;
    c.Pernott = n("Pernot");
    c.Pasti = n("Pasti");
    c.TredicesimaCompreso = n("TipoPaga") == 1;
    c.TfrCompreso = n("TfrCompreso") == 1;
    c.FerieCompreso = n("FerieCompreso") == 1;
    c.OreSett = f("OreSett");
    c.OreGiorn = f("OreGiorn");
    // Also reversed: VittoAll 0 gives 1, and any other value gives 0.
    c.Convivenza = n("VittoAll") == 0 ? 1 : 0;
    c.MetodoRetribuzione = n("TipoPagamento");

    c.SuperminimoAutomatico = false;
    c.RetribuzioneLorda = 0;
    c.Superminimo = f("Superminimo");
    // In mode 0 the pay follows the wage minimums and the source pay is only compared with the
    // minimum. A higher pay keeps its amount as gross pay, with an automatic superminimum, taking
    // the monthly pay when MetodoRetribuzione is 0 and the hourly pay otherwise. A lower pay only
    // adds a warning. A result of 0, from an equal pay or from no comparable minimum, adds
    // nothing.
    if (Modalita == 0)
    {
        c.PagaCollegataMinimo = true;
        c.PagaMen = 0;
        c.PagaOra = 0;
        Avviso.clear();
        const double esito = VerificaMinimo(c.Livello_Cod, c.MetodoRetribuzione, c.OreSett, f("PagaMen"), f("PagaOra"));
        if (esito > 0)
        {
            c.SuperminimoAutomatico = true;
            c.Superminimo = 0;
            c.RetribuzioneLorda = c.MetodoRetribuzione == 0 ? f("PagaMen") : f("PagaOra");
            Avviso = QStringLiteral("Paga maggiore del minimo retributivo. Attivata opzione Superminimo automatico");
        }
        else if (esito < 0)
            Avviso = QStringLiteral("Paga inferiore al minimo retributivo. Adeguata ai minimi di legge");
    }
    else
    {
        // In any other mode the source pay is copied as it is and is not linked to the minimum.
        c.PagaCollegataMinimo = false;
        c.PagaMen = f("PagaMen");
        c.PagaOra = f("PagaOra");
    }
    c.ScattiAutomatici = true;
    c.ValoreScatti = f("ValoreScatti");
    c.SedeInps = t("SedeInps");
    c.CodInps = t("CodInps");
    // Service flags from the employer's row: only the value 1 switches a service on.
    c.ServContratto = Intero(dat, QStringLiteral("ServContratto")) == 1;
    c.ServBusta = Intero(dat, QStringLiteral("ServBusta")) == 1;
    c.ServBollettino = Intero(dat, QStringLiteral("ServBollettino")) == 1;
    c.ServCUD = Intero(dat, QStringLiteral("ServCUD")) == 1;
    c.Note.clear();
    // Each contract row's description is added in rowid order, followed by CRLF, so the notes end
    // with a line break whenever there is at least one row.
    for (const QSqlRecord& riga :
         Righe(QStringLiteral("SELECT * FROM RigheContrattoDip WHERE AnaDip_CodDip = ? ORDER BY rowid"), {codDip}))
        c.Note += Testo(riga, QStringLiteral("Descrizione")) + QStringLiteral("\r\n");
    // The slots get whatever contract number the contract holds at this point, which is before the
    // save assigns one.
    c.OrariDiLavoro = ImportaOrari(c.NumContratto, c.DataInizioVal, codDip);
    c.OrariDiLavoroCount = static_cast<int>(c.OrariDiLavoro.size());
    return c;
}

double TKVTImport::VerificaMinimo(const QString& livello, int tipoPagamento, int oreSettimanali, double pagaMensile,
                                  double pagaOraria)
{
    // Forwards whole hours to the double overload.
    return VerificaMinimo(livello, tipoPagamento, static_cast<double>(oreSettimanali), pagaMensile, pagaOraria);
}

double TKVTImport::VerificaMinimo(const QString& livello, int tipoPagamento, double oreSettimanali, double pagaMensile,
                                  double pagaOraria)
{
    // Takes the minimum for the level that is valid today, not at the contract start.
    const SKVTMinimoRetributivo minimo = TKVTMinimiRetributivi().Trova(livello, DataOggi());
    const double valore = minimo.Valore;
    double paga = 0;
    if (minimo.Tipologia == 0)
        paga = tipoPagamento == 0 ? pagaMensile : oreSettimanali * pagaOraria * kSettimaneMese;
    else if (minimo.Tipologia == 1)
    {
        // An hourly minimum (Tipologia 1) is compared with hourly pay. Monthly pay is first scaled
        // down, so 866.67 / (25 × 4.3333333) ≈ 8.00. Zero weekly hours leave nothing to compare,
        // and the result is 0. Here tipoPagamento 1 means hourly, and any other value is treated
        // as monthly.
        if (tipoPagamento == 1)
            paga = pagaOraria;
        else if (oreSettimanali > 0)
            paga = pagaMensile / (oreSettimanali * kSettimaneMese);
        else
            return 0;
    }
    else
        return 0;
    // A positive result is the amount by which pay exceeds the minimum. A lower pay gives -1
    // whatever the gap; an equal pay or an unknown Tipologia gives 0.
    if (paga > valore)
        return paga - valore;
    if (paga < valore)
        return -1;
    return 0;
}

// Builds one slot per OrariLavoroDip row, in rowid order, and gives every slot the same contract
// number and validity start.
QList<SKVTOrariDiLavoro> TKVTImport::ImportaOrari(const QString& numContratto, const QDate& dataInizioVal,
                                                  const QString& codDip)
{
    const TKVTDate date;
    // A time kept as a date-time of the earlier program reads as its "HH:MM".
    auto ora = [](const QString& testo)
    {
        // A time stored as a date-time such as "1899-12-30 08:30:00" becomes "08:30"; any other
        // text is only trimmed.
        static const QRegularExpression dataOra(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} (\\d{2}:\\d{2}):\\d{2}$"));
        const QRegularExpressionMatch m = dataOra.match(testo);
        return m.hasMatch() ? m.captured(1) : testo.trimmed();
    };
    QList<SKVTOrariDiLavoro> fasce;
    for (const QSqlRecord& riga :
         Righe(QStringLiteral("SELECT * FROM OrariLavoroDip WHERE AnaDip_CodDip = ? ORDER BY rowid"), {codDip}))
    {
        SKVTOrariDiLavoro f = InizializzaOrariDiLavoro();
        f.Contratti_NumContratto = numContratto;
        f.DataInizioVal = dataInizioVal;
        f.NumGiornoSet = date.NumeroGiorno(Testo(riga, QStringLiteral("Giorno")));
        f.OraDa = date.OraInMinuti(ora(Testo(riga, QStringLiteral("OraDa"))));
        f.OraA = date.OraInMinutiFine(ora(Testo(riga, QStringLiteral("OraA"))), 1);
        // Hours to whole minutes, truncated (2.999 hours are 179 minutes; 0.7 hours stay 42).
        f.NumOre = static_cast<int>(std::trunc(std::round(Numero(riga, QStringLiteral("NumOre")) * 60.0 * 1e6) / 1e6));
        fasce.append(f);
    }
    return fasce;
}

// Sums the worker's history from StoricoDip, Cedolini, AntTFR and SettCed and saves it as
// historical data of the new contract. Any exception, including a non-numeric value, gives false,
// which ImportaContratto reports as a failed import.
bool TKVTImport::ImportaDatiStorici(const SKVTDatiContratto& contratto, const QString& codDip,
                                    const QDate& dataInizioVal, const QDate& dataPresaInCarico,
                                    const QDate& dataIniziale, double oreGiornaliere)
{
    try
    {
        const int anno = dataPresaInCarico.year();                               // Y
        // A take-over in January looks at the previous year's payslips; any other month looks at
        // the take-over year.
        const int annoUltimo = dataPresaInCarico.month() == 1 ? anno - 1 : anno; // L
        double tfrPrecedente = 0, tfrAnno = 0, anticipato = 0, tredicesima = 0, ferie = 0, netto = 0, contributi = 0,
               malattia = 0, ultimaSettimana = 0;
        // Reads a column of the first row. A SUM or MAX over no rows comes back as NULL, and
        // Numero turns that into 0.
        auto somma = [this](const QString& sql, const QVariantList& parametri, const char* colonna)
        {
            const QList<QSqlRecord> r = Righe(sql, parametri);
            return r.isEmpty() ? 0.0 : Numero(r.first(), QString::fromLatin1(colonna));
        };

        // 1. The history the earlier program took over itself.
        const QList<QSqlRecord> storico =
            Righe(QStringLiteral("SELECT * FROM StoricoDip WHERE CodDip = ? ORDER BY rowid LIMIT 1"), {codDip});
        if (!storico.isEmpty())
        {
            const QSqlRecord& s = storico.first();
            // When the take-over year is later than the year of the worker's DataIni, the carried
            // TFR, net of its advances, counts as earlier years. Otherwise all its amounts add to
            // the current year.
            if (anno > dataIniziale.year())
                tfrPrecedente += Numero(s, QStringLiteral("TFRMat")) - Numero(s, QStringLiteral("AntTFR"));
            else
            {
                tfrAnno += Numero(s, QStringLiteral("TFRMat"));
                anticipato += Numero(s, QStringLiteral("AntTFR"));
                tredicesima += Numero(s, QStringLiteral("TredMat"));
                netto += Numero(s, QStringLiteral("RetrNetto"));
                contributi += Numero(s, QStringLiteral("ValContrDip"));
            }
            if (oreGiornaliere > 0)
                ferie = Numero(s, QStringLiteral("FerieMat")) / oreGiornaliere;
        }
        // 2.-5. The payslips and the advances of past years and of the take-over year.
        tfrPrecedente +=
            somma(QStringLiteral("SELECT SUM(QuotaTFR) AS TFRAnniPrecedenti FROM Cedolini WHERE CodDip = ? "
                                 "AND Anno < ?"),
                  {codDip, anno}, "TFRAnniPrecedenti");
        tfrPrecedente -= somma(QStringLiteral("SELECT SUM(Quota) AS TFRAnticipati FROM AntTFR WHERE CodDip = ? AND "
                                              "AnnoLiq < ?"),
                               {codDip, anno}, "TFRAnticipati");
        // An aggregate without GROUP BY returns one row even when there are no payslips; its NULL
        // sums then add 0.
        const QList<QSqlRecord> annoCorrente = Righe(
            QStringLiteral("SELECT SUM(QuotaTFR) AS TFR, SUM(QuotaTred) AS Tred, SUM(Netto) AS RetrNetto, "
                           "SUM(ValContrDip) AS ContrDip, SUM(GgMalCert) AS MalGod FROM Cedolini WHERE CodDip = ? "
                           "AND Anno = ?"),
            {codDip, anno});
        if (!annoCorrente.isEmpty())
        {
            const QSqlRecord& a = annoCorrente.first();
            tfrAnno += Numero(a, QStringLiteral("TFR"));
            tredicesima += Numero(a, QStringLiteral("Tred"));
            netto += Numero(a, QStringLiteral("RetrNetto"));
            contributi += Numero(a, QStringLiteral("ContrDip"));
            malattia += Numero(a, QStringLiteral("MalGod"));
        }
        anticipato += somma(QStringLiteral("SELECT SUM(Quota) AS TFRAnticipati FROM AntTFR WHERE CodDip = ? AND "
                                           "AnnoLiq = ?"),
                            {codDip, anno}, "TFRAnticipati");
        // 6.-7. Holidays from the last payslip before the take-over month.
        const int mese = static_cast<int>(
            somma(QStringLiteral("SELECT MAX(Mese) AS MeseUltimoCed FROM Cedolini WHERE CodDip = ? AND Anno = ?"),
                  {codDip, annoUltimo}, "MeseUltimoCed"));
        const QList<QSqlRecord> ultimo = Righe(
            QStringLiteral("SELECT OreFeriePrec, OreFerieMat, OreFerieGod, GgMalDisp FROM Cedolini WHERE CodDip = ? "
                           "AND Anno = ? AND Mese = ? ORDER BY rowid LIMIT 1"),
            {codDip, annoUltimo, mese});
        if (!ultimo.isEmpty() && oreGiornaliere > 0)
        {
            const QSqlRecord& u = ultimo.first();
            // Remaining holidays: earlier balance plus hours accrued minus hours taken, turned
            // into days.
            ferie = (Numero(u, QStringLiteral("OreFeriePrec")) + Numero(u, QStringLiteral("OreFerieMat")) -
                     Numero(u, QStringLiteral("OreFerieGod"))) /
                    oreGiornaliere;
        }
        // 8.-9. The hours of the last incomplete week of that month.
        const int settimana = static_cast<int>(somma(
            QStringLiteral("SELECT MAX(Sett) AS UltimaSettimana FROM SettCed WHERE Completa = 0 AND CodDip = ? AND "
                           "Mese = ? AND Anno = ?"),
            {codDip, mese, annoUltimo}, "UltimaSettimana"));
        const QList<QSqlRecord> settimane =
            Righe(QStringLiteral("SELECT * FROM SettCed WHERE CodDip = ? AND Mese = ? AND Anno = ? AND Sett = ? "
                                 "ORDER BY rowid LIMIT 1"),
                  {codDip, mese, annoUltimo, settimana});
        if (!settimane.isEmpty())
        {
            const QSqlRecord& w = settimane.first();
            auto o = [&w](const char* c) { return Numero(w, QString::fromLatin1(c)); };
            // Hours worked minus absences, plus overtime, variation and holiday hours, plus the
            // items counted in days times the daily hours. For example, FesteAgg 1 and Mal50 1 at
            // 6 h a day add 12 hours.
            ultimaSettimana += o("OreLav") - o("OreAss") + o("OreStr60") + o("OreStr25") + o("OreOrd20") +
                               o("OreOrd40") + o("OreStr10") + o("OreStr50") + o("VarOre") + o("Ferie") +
                               o("FerieNonGodute") + (o("FesteAgg") + o("Mal50") + o("Mal100")) * oreGiornaliere;
        }

        // 10.-11. Stored only when there is something to store.
        if (tfrPrecedente == 0 && tfrAnno == 0 && anticipato == 0 && tredicesima == 0 && ferie == 0 && netto == 0 &&
            contributi == 0 && malattia == 0 && ultimaSettimana == 0)
            return true;
        TKVTDatiStorici storici;
        SKVTDatiStorici& d = storici.Dati;
        d.Contratto = contratto;
        d.DataInizioVal = dataInizioVal;
        d.DataIni = dataPresaInCarico;
        d.TFRMaturatoAnnoPrecedente = tfrPrecedente;
        d.TFRMaturatoAnnoCorrente = tfrAnno;
        d.TFRAnticipato = anticipato;
        d.TredicesimaMaturata = tredicesima;
        d.FerieAccantonate = ferie;
        // Gross pay is rebuilt as net pay plus the worker's contributions.
        d.TotRetribLorda = netto + contributi;
        d.TotRetribNetta = netto;
        d.TotContributiVersati = contributi;
        d.MalattiaGoduta = malattia;
        // The earlier database tells no hours as 0: the timetable's count then.
        if (ultimaSettimana != 0)
            d.LavoratoUltimaSett = ultimaSettimana;
        return storici.Salva();
    }
    catch (const std::exception&)
    {
        return false;
    }
}

// Returns the number of the saved contract, or an empty text with the reason in motivo. Each check
// runs before anything is stored: permission, invalid characters, negative superminimum,
// timetable. Only then come the contract save and the history.
QString TKVTImport::ImportaContratto(const QString& codDip, const QString& dipendente, const QString& datore,
                                     const QString& personaAssistita, QString& motivo)
{
    motivo.clear();
    // The import is the administrator's, as the whole run is; nothing is read into the
    // database (not even a new qualification) for anyone else.
    if (!KVTModificaConsentita(TKVTAmbito::TabelleSistema, kSorgente, QStringLiteral("IMPORTAZIONE DATABASE")))
    {
        motivo = QStringLiteral("operazione riservata all'amministratore di sistema");
        return QString();
    }
    SKVTDatiContratto c = LeggiContratto(codDip, dipendente, datore, personaAssistita);
    // Named here, so the save shows no message box for it; the caller keeps nothing of the worker.
    const QString nonAmmesso = TKVTContratti().CaratteriNonAmmessi(c);
    if (!nonAmmesso.isEmpty())
    {
        motivo = QStringLiteral("contratto: ") + nonAmmesso;
        return QString();
    }
    // So is a superminimum below zero, which the contracts refuse too.
    if (const QString negativo = TKVTContratti::SuperminimoNonAmmesso(c); !negativo.isEmpty())
    {
        motivo = QStringLiteral("contratto: ") + negativo;
        return QString();
    }
    // A timetable the contracts would refuse is named here, before anything is stored.
    const TKVTOrariDiLavoro orari;
    const TKVTDate date;
    QList<SKVTOrariDiLavoro> accettate;
    // Each slot is checked against the slots already accepted. The first conflict stops the import
    // and names the slot: a day outside 1–7 reads "non riconosciuto", and a negative minute value
    // reads "?".
    for (const SKVTOrariDiLavoro& f : c.OrariDiLavoro)
    {
        if (!orari.FasciaCompatibile(f, accettate, static_cast<int>(accettate.size())))
        {
            motivo = QStringLiteral("orario di lavoro non valido o sovrapposto (giorno %1, dalle %2 alle %3)")
                         .arg(f.NumGiornoSet >= 1 && f.NumGiornoSet <= 7 ? date.NomeGiornoIso(f.NumGiornoSet)
                                                                         : QStringLiteral("non riconosciuto"),
                              f.OraDa >= 0 ? date.MinutiInOra(f.OraDa) : QStringLiteral("?"),
                              f.OraA >= 0 ? date.MinutiInOra(f.OraA) : QStringLiteral("?"));
            return QString();
        }
        accettate.append(f);
    }
    TKVTContratti contratti;
    if (!contratti.SalvaContratto(c, false))
    {
        motivo = QStringLiteral("salvataggio del contratto non riuscito");
        return QString();
    }
    // The number the save gave the new contract, not the newest row of the table.
    c.NumContratto = contratti.ContrattoSalvato().NumContratto;
    // The worker's DataIni decides whether the StoricoDip amounts count as earlier years or as the
    // current one.
    if (!ImportaDatiStorici(c, codDip, c.DataInizioVal, c.DataIni, Data(m_dipendente, QStringLiteral("DataIni")),
                            c.OreGiorn))
    {
        motivo = QStringLiteral("importazione dei dati storici non riuscita");
        return QString();
    }
    return c.NumContratto;
}

// ---------------------------------------------------------------------------------------------
// The run

bool TKVTImport::ImportaLavoratore(const QString& codDip, const QString& codDat, IKVTProgresso& progresso)
{
    const QString prefisso =
        QStringLiteral("COD.DIP: ") + codDip + QStringLiteral(" - COD.DAT: ") + codDat + QStringLiteral(" - ");
    auto nonImportato = [&](const QString& motivo)
    {
        m_esitoLavoratore = TKVTEsitoLavoratore::NonImportato;
        m_motivo = motivo;
        progresso.Registra(prefisso + QStringLiteral("NON importato: ") + motivo);
        return false;
    };
    const QList<QSqlRecord> dat =
        Righe(QStringLiteral("SELECT * FROM AnaDat WHERE CodDat = ? ORDER BY rowid LIMIT 1"), {codDat});
    if (dat.isEmpty())
        return nonImportato(QStringLiteral("datore di lavoro non presente nel database di origine"));
    m_datore = dat.first();
    // A worker counts as dismissed when any AntTFR row has Licenziato = 1. Such a worker skips the
    // hiring-date check and gets only the personal records.
    const bool licenziato =
        !Righe(QStringLiteral("SELECT * FROM AntTFR WHERE CodDip = ? AND Licenziato = 1 LIMIT 1"), {codDip}).isEmpty();
    if (!licenziato && Nullo(m_dipendente, QStringLiteral("DataAss")))
        return nonImportato(QStringLiteral("data di assunzione mancante"));

    // A text the databases would not treat alike (NUL, control characters) refuses the worker
    // before anything of it is looked up or written.
    const bool conPersonaAssistita = !Testo(m_datore, QStringLiteral("CodFiscPAss")).trimmed().isEmpty();
    const TKVTAnagrafiche anagrafiche;
    const QList<QPair<QString, QString>> nonAmmessi = {
        {QStringLiteral("anagrafica del dipendente"), anagrafiche.CaratteriNonAmmessi(LeggiDipendente())},
        {QStringLiteral("anagrafica del datore di lavoro"), anagrafiche.CaratteriNonAmmessi(LeggiDatore())},
        {QStringLiteral("anagrafica della persona assistita"),
         conPersonaAssistita ? anagrafiche.CaratteriNonAmmessi(LeggiPersonaAssistita()) : QString()},
        {QStringLiteral("contratto"),
         KVTCaratteriNonAmmessi({{QStringLiteral("Qualifica"), Testo(m_dipendente, QStringLiteral("Qualifica")), 0}})}};
    for (const auto& [dove, motivo] : nonAmmessi)
    {
        if (!motivo.isEmpty())
            return nonImportato(dove + QStringLiteral(": ") + motivo);
    }

    // Only the success paths call Commit; every return through nonImportato leaves without
    // committing.
    TKVTTransazione unita;
    QString dipendente, datore, personaAssistita;
    // Worker, employer, then assisted person: each call yields the code that the contract and the
    // earlier-import lookup use.
    if (!TrovaOImporta(LeggiDipendente(), QStringLiteral("FlgDipendente"), dipendente))
        return nonImportato(QStringLiteral("anagrafica del dipendente non salvata"));
    if (!TrovaOImporta(LeggiDatore(), QStringLiteral("FlgDatore"), datore))
        return nonImportato(QStringLiteral("anagrafica del datore di lavoro non salvata"));
    if (conPersonaAssistita &&
        !TrovaOImporta(LeggiPersonaAssistita(), QStringLiteral("FlgPersAssistita"), personaAssistita))
        return nonImportato(QStringLiteral("anagrafica della persona assistita non salvata"));

    if (licenziato)
    {
        unita.Commit();
        m_esitoLavoratore = TKVTEsitoLavoratore::Licenziato;
        progresso.Registra(prefisso + QStringLiteral("dipendente licenziato: importate le sole anagrafiche"));
        progresso.Registra(prefisso + QStringLiteral("importato con successo"));
        return true;
    }
    // The same worker, employer and first month: the contract of an earlier import.
    {
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT NumContratto FROM tb_Contratti WHERE Anagrafiche_Dip_Codice = ? AND "
                               "Anagrafiche_Dat_Codice = ? AND DataInizioVal = ? ORDER BY ID_Contratti") +
                    TKVTDialetto::Limite(1),
                {dipendente, datore, PrimoDelMese(Data(m_dipendente, QStringLiteral("DataAss")))});
        if (db.RecordCount() > 0)
        {
            db.First();
            const QString numero = db.FieldByName(QStringLiteral("NumContratto")).AsString();
            unita.Commit();
            m_esitoLavoratore = TKVTEsitoLavoratore::GiaImportato;
            progresso.Registra(prefisso + QStringLiteral("già importato: contratto NUM ") + numero +
                               QStringLiteral(" presente, non importato di nuovo"));
            return true;
        }
    }
    QString motivo;
    const QString numero = ImportaContratto(codDip, dipendente, datore, personaAssistita, motivo);
    if (numero.isEmpty())
        return nonImportato(motivo);
    unita.Commit();
    m_esitoLavoratore = TKVTEsitoLavoratore::Importato;
    // Warnings from the patron day and from the minimum check are logged only for an imported
    // worker.
    for (const QString& avviso : m_avvisi)
        progresso.Registra(prefisso + avviso);
    if (!Avviso.isEmpty())
        progresso.Registra(prefisso + Avviso);
    progresso.Registra(prefisso + QStringLiteral("importato con successo"));
    return true;
}

// Runs the whole import from the start code and returns false only when permission is refused or
// an exception stops it. The mode is stored for LeggiContratto. A backup is made first, and the
// user is asked whether to go on when it fails. totale appears only in the progress text.
bool TKVTImport::ImportaArchivio(const QString& primoCodice, IKVTProgresso& progresso, int totale, int modalita)
{
    m_importati.clear();
    m_licenziati.clear();
    m_giaImportati.clear();
    m_nonImportati.clear();
    m_nonElaborati.clear();
    m_interruzione.clear();
    if (!KVTLivelloConsente(TKVTAmbito::TabelleSistema))
    {
        KVTModificaConsentita(TKVTAmbito::TabelleSistema, kSorgente, QStringLiteral("IMPORTAZIONE DATABASE"));
        const QString riservata = QStringLiteral("Operazione riservata all'amministratore di sistema");
        progresso.Registra(riservata);
        KVTInterazione().Messaggio(riservata, TKVTTipoMessaggio::Avviso);
        m_interruzione = QStringLiteral("non eseguita: operazione riservata all'amministratore di sistema");
        Concludi(progresso, TKVTEsitoImportazione::Errori);
        return false;
    }
    Modalita = modalita;
    QString codDip;
    QList<QSqlRecord> dipendenti;
    // Counts the workers already finished. After a cancellation or an exception the rows from that
    // index on are listed as not processed. With 10 rows and an exception during the 4th, fatti is
    // 3, so the last 7 codes are listed.
    qsizetype fatti = 0;
    try
    {
        QVariantList parametri;
        const QString selezione = TestoSelezione(primoCodice, parametri);
        dipendenti = Righe(selezione, parametri);

        bool backup = false;
        {
            TKVTDatabase db;
            backup = db.Backup();
        }
        if (backup)
            progresso.Registra(QStringLiteral("Backup del database avvenuto con successo"));
        else
        {
            progresso.Registra(QStringLiteral("Backup del database NON RIUSCITO"));
            if (!KVTInterazione().Domanda(QStringLiteral("ATTENZIONE: Backup del database NON RIUSCITO!\r\n\r\n"
                                                         "Procedere comunque con l'importazione?"),
                                          TKVTTipoMessaggio::Avviso))
            {
                m_interruzione = QStringLiteral("non avviata: backup del database non riuscito");
                for (const QSqlRecord& riga : dipendenti)
                    m_nonElaborati.append(Testo(riga, QStringLiteral("CodDip")));
                Concludi(progresso, TKVTEsitoImportazione::Annullata);
                // Declining to go on after a failed backup is reported as a cancelled run, not as
                // an error.
                return true;
            }
        }

        int numero = 0;
        for (const QSqlRecord& riga : dipendenti)
        {
            // Checked before each worker; it is set when progresso.Avanza returns false after a
            // worker.
            if (Annullato)
                break;
            // Per-worker state is reset, so no row, warning or reason from the previous worker
            // carries over.
            m_dipendente = riga;
            m_datore = QSqlRecord();
            codDip = Testo(riga, QStringLiteral("CodDip"));
            const QString codDat = Testo(riga, QStringLiteral("CodDat"));
            Avviso.clear();
            m_avvisi.clear();
            m_esitoLavoratore = TKVTEsitoLavoratore::Importato;
            m_motivo.clear();
            // A false result always ends as not imported, whatever outcome was set before.
            if (!ImportaLavoratore(codDip, codDat, progresso))
                m_esitoLavoratore = TKVTEsitoLavoratore::NonImportato;
            ++fatti;
            switch (m_esitoLavoratore)
            {
            case TKVTEsitoLavoratore::Importato:
                m_importati.append(codDip);
                break;
            // A dismissed worker is counted among the imported ones and also listed apart, so
            // Riepilogo shows the dismissed as part of the imported count.
            case TKVTEsitoLavoratore::Licenziato:
                m_importati.append(codDip);
                m_licenziati.append(codDip);
                break;
            case TKVTEsitoLavoratore::GiaImportato:
                m_giaImportati.append(codDip);
                break;
            case TKVTEsitoLavoratore::NonImportato:
                m_nonImportati.append(
                    {m_motivo.isEmpty() ? QStringLiteral("motivo nelle righe del dipendente") : m_motivo, codDip});
                break;
            }
            ++numero;
            if (!progresso.Avanza(QStringLiteral("%1 di %2").arg(numero).arg(totale)))
                Annullato = true;
            KVTInterazione().ElaboraMessaggi();
        }
        // The imported archive may be most of what the tables hold: the server plans on it.
        if (!m_importati.isEmpty())
            TKVTDatabase().AggiornaStatistiche();
        if (Annullato)
        {
            KVTInterazione().ElaboraMessaggi();
            for (qsizetype i = fatti; i < dipendenti.size(); ++i)
                m_nonElaborati.append(Testo(dipendenti.at(i), QStringLiteral("CodDip")));
            m_interruzione = QStringLiteral("annullata dall'utente");
            Concludi(progresso, TKVTEsitoImportazione::Annullata);
            return true;
        }
        Concludi(progresso, TKVTEsitoImportazione::Successo);
        return true;
    }
    catch (const std::exception& errore)
    {
        // codDip is the worker in progress, or empty when the failure came before the loop, as in
        // the selection.
        progresso.Registra(QStringLiteral("ERRORE importazione codice dipendente ") + codDip);
        const auto* database = dynamic_cast<const EKVTDatabase*>(&errore);
        // An EKVTDatabase supplies its own message; any other exception supplies what(), read in
        // the local 8-bit encoding.
        const QString causa = database ? database->Messaggio() : QString::fromLocal8Bit(errore.what());
        progresso.Registra(causa);
        // The worker in progress was rolled back: he and the ones after him are not imported.
        for (qsizetype i = fatti; i < dipendenti.size(); ++i)
            m_nonElaborati.append(Testo(dipendenti.at(i), QStringLiteral("CodDip")));
        m_interruzione = (codDip.isEmpty() ? QStringLiteral("interrotta da un errore: ")
                                           : QStringLiteral("interrotta dall'errore al dipendente ") + codDip +
                                                 QStringLiteral(": ")) +
                         causa;
        Concludi(progresso, TKVTEsitoImportazione::Errori);
        return false;
    }
}

// Logs the summary lines and then the final line for the outcome.
void TKVTImport::Concludi(IKVTProgresso& progresso, TKVTEsitoImportazione esito)
{
    // Workers not imported make the run one with errors, also when it was cancelled later.
    m_esito = !m_nonImportati.isEmpty() ? TKVTEsitoImportazione::Errori : esito;
    for (const QString& riga : Riepilogo())
        progresso.Registra(riga);
    progresso.Registra(TestoEsito());
}

// Annullata leaves the switch and falls to the cancellation text at the end.
QString TKVTImport::TestoEsito() const
{
    switch (m_esito)
    {
    case TKVTEsitoImportazione::Successo:
        return QStringLiteral("IMPORTAZIONE TERMINATA CON SUCCESSO");
    case TKVTEsitoImportazione::Errori:
        return QStringLiteral("IMPORTAZIONE TERMINATA CON ERRORI");
    case TKVTEsitoImportazione::Annullata:
        break;
    }
    return QStringLiteral("IMPORTAZIONE ANNULLATA DALL'UTENTE");
}

// A negative massimoCodici lists every code. With 12 codes and a limit of 10, ten codes are shown,
// followed by ", … (altri 2)".
QStringList TKVTImport::Riepilogo(int massimoCodici) const
{
    auto codici = [massimoCodici](const QStringList& elenco)
    {
        if (massimoCodici < 0 || elenco.size() <= massimoCodici)
            return elenco.join(QStringLiteral(", "));
        return elenco.mid(0, massimoCodici).join(QStringLiteral(", ")) +
               QStringLiteral(", … (altri %1)").arg(elenco.size() - massimoCodici);
    };
    QString testa = QStringLiteral("RIEPILOGO - dipendenti importati: %1").arg(m_importati.size());
    if (!m_licenziati.isEmpty())
        testa += QStringLiteral(" (di cui licenziati, con le sole anagrafiche: %1)").arg(m_licenziati.size());
    if (!m_giaImportati.isEmpty())
        testa += QStringLiteral(" - già importati in precedenza: %1").arg(m_giaImportati.size());
    testa += QStringLiteral(" - non importati: %1").arg(m_nonImportati.size());
    if (!m_nonElaborati.isEmpty())
        testa += QStringLiteral(" - non elaborati: %1").arg(m_nonElaborati.size());
    QStringList righe{testa};
    // The workers not imported by reason (a timetable's details left out), in the order met.
    QList<QPair<QString, QStringList>> motivi;
    for (const auto& [motivo, codice] : m_nonImportati)
    {
        // The reason is cut at its first " (", so timetable refusals with different days and times
        // share one group. A reason without " (" stays whole.
        const QString chiave = motivo.section(QStringLiteral(" ("), 0, 0);
        auto it = std::find_if(motivi.begin(), motivi.end(), [&chiave](const auto& m) { return m.first == chiave; });
        if (it == motivi.end())
            motivi.append({chiave, {codice}});
        else
            it->second.append(codice);
    }
    for (const auto& [motivo, elenco] : motivi)
        righe.append(QStringLiteral("  NON importati (%1) - %2: %3").arg(elenco.size()).arg(motivo, codici(elenco)));
    if (!m_interruzione.isEmpty())
        righe.append(QStringLiteral("  Importazione ") + m_interruzione);
    if (!m_nonElaborati.isEmpty())
        righe.append(QStringLiteral("  Dipendenti non elaborati (%1): %2").arg(m_nonElaborati.size()).arg(codici(m_nonElaborati)));
    return righe;
}
