/*
 * Stores, loads, checks, lists and deletes person records. It writes to the table tb_Anagrafiche
 * and reads from the view vw_Anagrafiche. kColonne and Valori give the columns and values after
 * the code in the same order, and the INSERT and UPDATE texts pair them with "?" marks by
 * position, so both lists must change together. Salva and Elimina first pass the permission check
 * and the text checks where they apply. They then work inside a TKVTTransazione and write the
 * success log line before Commit. A failure line is written only after the unit has ended.
 */
#include "u_KVTAnagrafiche.h"

#include "u_KVTCampiMancanti.h"
#include "u_KVTContatori.h"
#include "u_KVTDatabase.h"
#include "u_KVTInterazione.h"
#include "u_KVTLog.h"
#include "u_KVTPermessi.h"
#include "u_KVTUtils.h"

#include <QRegularExpression>

namespace
{
// The source name used for log lines, permission checks and text refusals.
const QString kSorgente = QStringLiteral("TKVTAnagrafiche");

// The columns after the code, in the order of the insert and update texts.
const QStringList kColonne = {
    QStringLiteral("TipoAnagrafica"),
    QStringLiteral("Nome"),
    QStringLiteral("Cognome"),
    QStringLiteral("CodFisc"),
    QStringLiteral("PartIva"),
    QStringLiteral("Sesso"),
    QStringLiteral("DataNascita"),
    QStringLiteral("LuogoNascita"),
    QStringLiteral("StatoNascita"),
    QStringLiteral("Indirizzo"),
    QStringLiteral("Cap"),
    QStringLiteral("Citta"),
    QStringLiteral("Prov"),
    QStringLiteral("Tel"),
    QStringLiteral("Email"),
    QStringLiteral("Cell"),
    QStringLiteral("TipoDocId"),
    QStringLiteral("NumDocId"),
    QStringLiteral("LuogoDocId"),
    QStringLiteral("ScadDocId"),
    QStringLiteral("RilascioDocId"),
    QStringLiteral("FlgDatore"),
    QStringLiteral("FlgDipendente"),
    QStringLiteral("FlgPersAssistita"),
    QStringLiteral("PermSoggNum"),
    QStringLiteral("PermSoggLuogo"),
    QStringLiteral("PermSoggScad"),
    QStringLiteral("PermSoggRilascio"),
    QStringLiteral("CittaSportelloImm"),
    QStringLiteral("IndCommissariato"),
    QStringLiteral("CapCommissariato"),
    QStringLiteral("ProvCommissariato"),
    QStringLiteral("CittaCommissariato"),
};

// Gives 33 values, one per entry of kColonne and in that order. Dates go through KVTDataDaScrivere
// before being bound.
QVariantList Valori(const SKVTDatiAnagrafica& p)
{
    return {p.TipoAnagrafica,
            p.Nome,
            p.Cognome,
            p.CodFisc,
            p.PartIva,
            p.Sesso,
            KVTDataDaScrivere(p.DataNascita),
            p.LuogoNascita,
            p.StatoNascita,
            p.Indirizzo,
            p.Cap,
            p.Citta,
            p.Prov,
            p.Tel,
            p.Email,
            p.Cell,
            p.TipoDocId,
            p.NumDocId,
            p.LuogoDocId,
            KVTDataDaScrivere(p.ScadDocId),
            KVTDataDaScrivere(p.RilascioDocId),
            p.FlgDatore,
            p.FlgDipendente,
            p.FlgPersAssistita,
            p.PermSoggNum,
            p.PermSoggLuogo,
            KVTDataDaScrivere(p.PermSoggScad),
            KVTDataDaScrivere(p.PermSoggRilascio),
            p.CittaSportelloImm,
            p.IndCommissariato,
            p.CapCommissariato,
            p.ProvCommissariato,
            p.CittaCommissariato};
}

// Reads the record the database object stands on, so the caller must have positioned it, as Carica
// does with First. The lambdas read a named field as text, date or boolean. Starting from
// InizializzaDatiAnagrafica gives defaults to any member not read here.
SKVTDatiAnagrafica LeggiPersona(const TKVTDatabase& db)
{
    auto t = [&](const char* c) { return db.FieldByName(QString::fromLatin1(c)).AsString(); };
    auto d = [&](const char* c) { return db.FieldByName(QString::fromLatin1(c)).AsDate(); };
    auto b = [&](const char* c) { return db.FieldByName(QString::fromLatin1(c)).AsBoolean(); };
    SKVTDatiAnagrafica p = InizializzaDatiAnagrafica();
    p.Codice = t("Codice");
    p.TipoAnagrafica = db.FieldByName(QStringLiteral("TipoAnagrafica")).AsInteger();
    p.Nome = t("Nome");
    p.Cognome = t("Cognome");
    p.CodFisc = t("CodFisc");
    p.PartIva = t("PartIva");
    p.Sesso = t("Sesso");
    p.DataNascita = d("DataNascita");
    p.LuogoNascita = t("LuogoNascita");
    p.StatoNascita = t("StatoNascita");
    p.Indirizzo = t("Indirizzo");
    p.Cap = t("Cap");
    p.Citta = t("Citta");
    p.Prov = t("Prov");
    p.Tel = t("Tel");
    p.Email = t("Email");
    p.Cell = t("Cell");
    p.TipoDocId = t("TipoDocId");
    p.NumDocId = t("NumDocId");
    p.LuogoDocId = t("LuogoDocId");
    p.ScadDocId = d("ScadDocId");
    p.RilascioDocId = d("RilascioDocId");
    p.FlgDatore = b("FlgDatore");
    p.FlgDipendente = b("FlgDipendente");
    p.FlgPersAssistita = b("FlgPersAssistita");
    p.PermSoggNum = t("PermSoggNum");
    p.PermSoggLuogo = t("PermSoggLuogo");
    p.PermSoggScad = d("PermSoggScad");
    p.PermSoggRilascio = d("PermSoggRilascio");
    p.CittaSportelloImm = t("CittaSportelloImm");
    p.IndCommissariato = t("IndCommissariato");
    p.CapCommissariato = t("CapCommissariato");
    p.ProvCommissariato = t("ProvCommissariato");
    p.CittaCommissariato = t("CittaCommissariato");
    return p;
}

/// The most characters of each text column, the same on both databases (the index on surname
/// and name refuses very long texts on PostgreSQL only), with the label the user knows it by.
QList<SKVTLimiteTesto> Limiti(const SKVTDatiAnagrafica& p)
{
    // Builds one check entry from the user-facing label, the text and its most characters. The
    // labels are the names shown in the refusal messages.
    auto l = [](const char* etichetta, const QString& testo, int massimo) {
        return SKVTLimiteTesto{QString::fromUtf8(etichetta), testo, massimo};
    };
    // Every text of a person may appear on a paper.
    return KVTTestiStampati({l("Codice", p.Codice, TKVTAnagrafiche::KVT_LUNGHEZZA_CODICE),
                             l("Nome", p.Nome, TKVTAnagrafiche::KVT_LUNGHEZZA_NOME),
                             l("Cognome", p.Cognome, TKVTAnagrafiche::KVT_LUNGHEZZA_NOME),
                             l("Codice fiscale", p.CodFisc, 20),
                             l("Partita IVA", p.PartIva, 20),
                             l("Sesso", p.Sesso, 10),
                             l("Luogo di nascita", p.LuogoNascita, 100),
                             l("Stato di nascita", p.StatoNascita, 100),
                             l("Indirizzo", p.Indirizzo, 200),
                             l("CAP", p.Cap, 10),
                             l("Città", p.Citta, 100),
                             l("Provincia", p.Prov, 10),
                             l("Telefono", p.Tel, 50),
                             l("E-mail", p.Email, 200),
                             l("Cellulare", p.Cell, 50),
                             l("Tipo documento", p.TipoDocId, 100),
                             l("Numero documento", p.NumDocId, 50),
                             l("Luogo di rilascio del documento", p.LuogoDocId, 100),
                             l("Numero del permesso di soggiorno", p.PermSoggNum, 50),
                             l("Luogo di rilascio del permesso di soggiorno", p.PermSoggLuogo, 100),
                             l("Città dello sportello immigrazione", p.CittaSportelloImm, 100),
                             l("Indirizzo del commissariato", p.IndCommissariato, 200),
                             l("CAP del commissariato", p.CapCommissariato, 10),
                             l("Provincia del commissariato", p.ProvCommissariato, 10),
                             l("Città del commissariato", p.CittaCommissariato, 100)});
}

} // namespace

SKVTIstruzioneSQL TKVTAnagrafiche::TestoAggiornamento(const SKVTDatiAnagrafica& persona) const
{
    QStringList assegnazioni;
    // Each column becomes "Col = ?", giving "UPDATE tb_Anagrafiche SET TipoAnagrafica = ?, Nome =
    // ?, …".
    for (const QString& c : kColonne)
        assegnazioni.append(c + QStringLiteral(" = ?"));
    QVariantList parametri = KVTTestiVuoti(Valori(persona));
    // The code is bound last because its "?" is the last one, in the WHERE clause. That makes 33
    // values plus the code, 34 parameters.
    parametri.append(persona.Codice);
    return {QStringLiteral("UPDATE tb_Anagrafiche SET ") + assegnazioni.join(QStringLiteral(", ")) +
                QStringLiteral(" WHERE UPPER(Codice) = UPPER(?)"),
            parametri};
}

SKVTIstruzioneSQL TKVTAnagrafiche::TestoInserimento(const SKVTDatiAnagrafica& persona) const
{
    // The code comes first here, matching "Codice" as the first column of the INSERT.
    QVariantList parametri = {persona.Codice};
    parametri.append(KVTTestiVuoti(Valori(persona)));
    QStringList segni;
    // One "?" per bound parameter, so the marks always match the 34 values, however kColonne
    // changes.
    for (qsizetype i = 0; i < parametri.size(); ++i)
        segni.append(QStringLiteral("?"));
    return {QStringLiteral("INSERT INTO tb_Anagrafiche (Codice, ") + kColonne.join(QStringLiteral(", ")) +
                QStringLiteral(") VALUES (") + segni.join(QStringLiteral(", ")) + u')',
            parametri};
}

QString TKVTAnagrafiche::CampiMancanti(const SKVTDatiAnagrafica& p) const
{
    TKVTCampiMancanti m;
    // These checks use isEmpty without trimming, so a text of spaces counts as filled. Only the
    // telephone check and the state test for a birth abroad trim.
    if (p.Nome.isEmpty())
        m.Obbligatorio(QStringLiteral("Nome"));
    if (p.Cognome.isEmpty())
        m.Obbligatorio(QStringLiteral("Cognome"));
    // At least one of the three role flags is required. Any combination of them is accepted.
    if (!p.FlgDatore && !p.FlgDipendente && !p.FlgPersAssistita)
        m.Obbligatorio(QStringLiteral("Tipologia anagrafica"));
    if (p.DataNascita == DataNulla())
        m.Facoltativo(QStringLiteral("Data di nascita"));
    if (p.Sesso.isEmpty())
        m.Facoltativo(QStringLiteral("Sesso"));
    if (p.StatoNascita.isEmpty())
        m.Facoltativo(QStringLiteral("Stato di nascita"));
    // A person born abroad needs no place: the state is what the tax code takes.
    const bool natoAllEstero = !p.StatoNascita.trimmed().isEmpty() &&
                               p.StatoNascita.trimmed().compare(QStringLiteral("ITALIA"), Qt::CaseInsensitive) != 0;
    // Example: a state of "  italia " trims to ITALIA, so the place is still asked. "FRANCIA"
    // skips it. An empty state also asks for the place.
    if (p.LuogoNascita.isEmpty() && !natoAllEstero)
        m.Facoltativo(QStringLiteral("Luogo di nascita"));
    if (p.CodFisc.isEmpty())
        m.Facoltativo(QStringLiteral("Codice fiscale"));
    if (p.Indirizzo.isEmpty())
        m.Facoltativo(QStringLiteral("Indirizzo"));
    if (p.Citta.isEmpty())
        m.Facoltativo(QStringLiteral("Città"));
    if (p.Cap.isEmpty())
        m.Facoltativo(QStringLiteral("CAP"));
    // One number to reach the person is enough, the landline or the mobile.
    if (p.Tel.trimmed().isEmpty() && p.Cell.trimmed().isEmpty())
        m.Facoltativo(QStringLiteral("Telefono"));
    if (p.Prov.isEmpty())
        m.Facoltativo(QStringLiteral("Provincia"));
    return m.Testo();
}

QString TKVTAnagrafiche::CaratteriNonAmmessi(const SKVTDatiAnagrafica& persona) const
{
    return KVTCaratteriNonAmmessi(Limiti(persona));
}

bool TKVTAnagrafiche::Salva(const SKVTDatiAnagrafica& persona)
{
    // Without a prior confirmation, a stored person triggers the question before the update.
    return Salva(persona, false);
}

bool TKVTAnagrafiche::Salva(const SKVTDatiAnagrafica& persona, bool confermato)
{
    // Permission is checked before anything else, so a refused user gets no question and no
    // database work.
    if (!KVTModificaConsentita(TKVTAmbito::DatiAnagrafici, kSorgente, QStringLiteral("ANAGRAFICHE PERSONE")))
        return false;
    // True here means the texts were refused. The refusal logs the given line with the person's
    // code, and nothing is written.
    if (KVTRifiutaTestiNonValidi(Limiti(persona), kSorgente,
                                 QStringLiteral("ERRORE - ANAGRAFICHE PERSONE: Salvataggio anagrafica - ") +
                                     persona.Codice,
                                 QStringLiteral("L'anagrafica non è stata salvata.")))
        return false;
    // An empty code means a new person without any lookup. A given code is new only when no stored
    // row matches it.
    bool nuova = true;
    if (!persona.Codice.isEmpty())
    {
        TKVTDatabase db;
        // The code is looked up as the loader looks it up, without regard to letter case: a
        // person loaded as "x9" is the stored "X9" and is updated, not stored a second time.
        db.Apri(QStringLiteral("SELECT Codice FROM vw_Anagrafiche WHERE UPPER(Codice) = UPPER(?)") +
                    TKVTDialetto::Limite(1),
                {persona.Codice});
        nuova = db.RecordCount() == 0;
    }
    // The question comes before the unit of work: nothing stays locked while the user answers.
    if (!nuova && !confermato &&
        !KVTInterazione().DomandaPredefinitaSi(
            QStringLiteral("Procedere con il salvataggio delle modifiche sull'anagrafica selezionata?"),
            TKVTTipoMessaggio::Informazione))
        return true;

    // A copy, so the counter's code can be set without touching the caller's person.
    SKVTDatiAnagrafica p = persona;
    bool eseguita = false;
    const QString testoOk = nuova ? QStringLiteral("ANAGRAFICHE PERSONE: Inserita nuova anagrafica - ")
                                  : QStringLiteral("ANAGRAFICHE PERSONE: Modificata anagrafica - ");
    const QString testoErrore = nuova ? QStringLiteral("ERRORE - ANAGRAFICHE PERSONE: Inserimento nuova anagrafica - ")
                                      : QStringLiteral("ERRORE - ANAGRAFICHE PERSONE: Modifica anagrafica - ");
    try
    {
        TKVTTransazione transazione;
        TKVTDatabase db;
        // Only a new person without a code takes the counter's next code. A new person with a code
        // keeps it.
        if (nuova && p.Codice.isEmpty())
            p.Codice = TKVTContatori().Prossimo(QStringLiteral("tb_Anagrafiche"));
        const SKVTIstruzioneSQL i = nuova ? TestoInserimento(p) : TestoAggiornamento(p);
        // If the code is still empty, the statement is not run at all and the save counts as
        // failed.
        eseguita = !p.Codice.isEmpty() && db.Query(i.Testo, 1, i.Parametri);
        if (eseguita)
        {
            KVTScriviLog(kSorgente, testoOk + p.Codice, 1);
            // Commit comes after the log line, so the row and its line are stored together or not
            // at all.
            transazione.Commit();
        }
    }
    catch (const EKVTDatabase&)
    {
        // The database refused the row (or the commit): nothing was stored. The line is
        // written once the unit of work is rolled back, and the error goes on to the window.
        KVTScriviLog(kSorgente, testoErrore + p.Codice, 99);
        throw;
    }
    // A failure rolls the unit of work back: its line is written after it.
    if (!eseguita)
        KVTScriviLog(kSorgente, testoErrore + p.Codice, 99);
    else
        m_codiceSalvato = p.Codice;
    return eseguita;
}

SKVTDatiAnagrafica TKVTAnagrafiche::Carica(const QString& codice)
{
    TKVTDatabase db;
    // Limite(1) adds the dialect's one-row limit. The code matches regardless of letter case.
    db.Apri(QStringLiteral("SELECT * FROM vw_Anagrafiche WHERE UPPER(Codice) = UPPER(?)") + TKVTDialetto::Limite(1),
            {codice});
    if (db.RecordCount() == 0)
        return InizializzaDatiAnagrafica();
    // Moves to the row before LeggiPersona reads it.
    db.First();
    return LeggiPersona(db);
}

SKVTIstruzioneSQL TKVTAnagrafiche::TestoElenco(const QStringList& colonneOrdine, int numeroColonne,
                                               const QString& ricerca)
{
    SKVTIstruzioneSQL i;
    i.Testo = QStringLiteral("SELECT * FROM vw_Anagrafiche ");
    // An empty search adds no WHERE clause and binds no parameters.
    if (!ricerca.isEmpty())
    {
        // Names are compared without accents and apostrophes, as the clerk may type them or
        // not: "NICOLO" finds NICOLÒ and NICOLO', "DAMICO" finds D'AMICO.
        i.Testo += QStringLiteral(" WHERE (UPPER(Codice) LIKE UPPER(?) ESCAPE '\\' OR ") +
                   TKVTDialetto::SqlSenzaAccenti(QStringLiteral("Cognome")) +
                   QStringLiteral(" LIKE ? ESCAPE '\\' OR ") + TKVTDialetto::SqlSenzaAccenti(QStringLiteral("Nome")) +
                   QStringLiteral(" LIKE ? ESCAPE '\\')");
        // A text beginning with "%" is looked for anywhere in the texts, as the window's hint
        // says; every other character is taken literally.
        const bool ovunque = ricerca.startsWith(u'%');
        // Example: "%ROSSI" gives "%ROSSI%", found anywhere; "ROSSI" gives "ROSSI%", found at the
        // start. EscapeLike makes a "%" or "_" inside the text literal, matching the ESCAPE '\\'
        // of each LIKE.
        const QString cercato = ovunque ? ricerca.mid(1) : ricerca;
        const QString prima = ovunque ? QStringLiteral("%") : QString();
        const QString modello = prima + TKVTDialetto::EscapeLike(cercato) + u'%';
        // The code is matched on the text as typed. Surname and name are matched on the text
        // stripped of accents, against columns stripped the same way.
        const QString modelloNomi = prima + TKVTDialetto::EscapeLike(TKVTDialetto::TestoSenzaAccenti(cercato)) + u'%';
        // Three parameters, in the order of the three LIKE marks: code, surname, name.
        i.Parametri = {modello, modelloNomi, modelloNomi};
    }
    QStringList ordine;
    // At most numeroColonne entries are taken, and never more than the list holds. Example: with 2
    // and {"Cognome", "xyz", "Nome"}, only the first two are looked at. "xyz" is dropped, so only
    // Cognome orders the rows.
    for (int n = 0; n < numeroColonne && n < colonneOrdine.size(); ++n)
    {
        // Only names among the stored columns, the code and ID_Anagrafiche are accepted.
        // KVTColonnaOrdine gives an empty text for the others.
        const QString colonna = KVTColonnaOrdine(colonneOrdine[n], kColonne + QStringList{QStringLiteral("Codice"),
                                                                                      QStringLiteral("ID_Anagrafiche")});
        if (!colonna.isEmpty())
            ordine.append(colonna);
    }
    if (!ordine.isEmpty())
        i.Testo += QStringLiteral(" ORDER BY ") + ordine.join(QStringLiteral(", "));
    return i;
}

QList<SKVTDatiAnagrafica> TKVTAnagrafiche::ElencoFiltrato(int& conteggio, const QStringList& colonneOrdine,
                                                          int numeroColonne, const QString& ricerca)
{
    const SKVTIstruzioneSQL i = TestoElenco(colonneOrdine, numeroColonne, ricerca);
    TKVTDatabase db;
    db.Apri(i.Testo, i.Parametri);
    QList<SKVTDatiAnagrafica> elenco;
    // Only Codice, Nome and Cognome are read from each row. Every other member keeps its default.
    for (db.First(); !db.Eof(); db.Next())
    {
        SKVTDatiAnagrafica p = InizializzaDatiAnagrafica();
        p.Codice = db.FieldByName(QStringLiteral("Codice")).AsString();
        p.Nome = db.FieldByName(QStringLiteral("Nome")).AsString();
        p.Cognome = db.FieldByName(QStringLiteral("Cognome")).AsString();
        elenco.append(p);
    }
    // The count is the number of rows read, so it always equals the size of the list.
    conteggio = static_cast<int>(elenco.size());
    return elenco;
}

QList<SKVTDatiAnagrafica> TKVTAnagrafiche::Elenco(int& conteggio, const QStringList& colonneOrdine, int numeroColonne)
{
    return ElencoFiltrato(conteggio, colonneOrdine, numeroColonne, QString());
}

bool TKVTAnagrafiche::Elimina(const QString& codice)
{
    // The same permission check as Salva, applied before the unit of work begins.
    if (!KVTModificaConsentita(TKVTAmbito::DatiAnagrafici, kSorgente, QStringLiteral("ANAGRAFICHE PERSONE")))
        return false;
    bool rimossa = false;
    {
        TKVTTransazione transazione;
        TKVTDatabase db;
        // The view cannot be written on every server: the row goes from the table itself.
        rimossa = db.Query(QStringLiteral("DELETE FROM tb_Anagrafiche WHERE UPPER(Codice) = UPPER(?)"), 1, {codice}) &&
                  db.RigheInteressate() > 0;
        if (rimossa)
        {
            KVTScriviLog(kSorgente, QStringLiteral("ANAGRAFICHE PERSONE: Rimossa anagrafica - ") + codice, 1);
            transazione.Commit();
        }
    }
    // The inner block has ended, so this failure line is written after the unit of work, outside
    // it.
    if (!rimossa)
        KVTScriviLog(kSorgente, QStringLiteral("ERRORE - ANAGRAFICHE PERSONE: Rimozione anagrafica - ") + codice, 99);
    return rimossa;
}
