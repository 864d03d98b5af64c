#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <optional>

// The plain value records that every subsystem passes around. Each record derives from
// SKVTBaseStruct, is copied whole (arrays included: a copy never shares its rows with the
// original) and carries its defaults in member initialisers; the Inizializza… functions return
// a record holding exactly those defaults.
//
// Dates are QDate values. The date 01/01/1900 (DataNulla) stands for a missing date in every
// record and table; an open end of validity (DataFineVal of the newest revision, NULL in the
// table) is a null QDate. Members that carry a moment (a log row, a print run) are QDateTime.
// Amounts and quantities are doubles. Weekdays run 1 Monday .. 7 Sunday.
//
// Array members are QList values with the count member beside them: whoever fills an array
// sets its count to the array's size.

/// The missing date of every record and table: 01/01/1900.
QDate DataNulla();
/// Today (the calendar day of the current moment).
QDate DataOggi();
/// 1 January of the current year + n (n is 0 or positive: the initialisers use 0, 1 and 5).
QDate DataInizioAnno(int n);
/// The same day and month as `data` in the year of `data` + n. 29 February in a target year
/// that is not a leap year gives 28 February (the end of a fixed-term contract hired on
/// 29 February ends on the last day of February one year later).
QDate AggiungiAnni(const QDate& data, int n);
/// The default patron saint's day of a contract: DataNulla (no patron day).
QDate DataNullaContratto();
/// The default date of birth of a person: DataNulla.
QDate DataNullaAnagrafica();

/// Base of every record: the row ID, -1 while the record is not stored (and in records whose
/// loader keys them by a code: persons, the office's data, mail settings, movements).
struct SKVTBaseStruct
{
    int ID = -1;

    bool operator==(const SKVTBaseStruct&) const = default;
};

/// Base of the list records: a list carries no row ID, so its ID is 0.
struct SKVTBaseElenco : SKVTBaseStruct
{
    SKVTBaseElenco() : SKVTBaseStruct{0} {}

    bool operator==(const SKVTBaseElenco&) const = default;
};

// ---------------------------------------------------------------------------------------------
// People, office, users, log and mail
// ---------------------------------------------------------------------------------------------

/// One person (employer, worker or assisted person), a row of tb_Anagrafiche read through
/// vw_Anagrafiche. Persons are keyed by `Codice`; `ID` stays -1.
struct SKVTDatiAnagrafica : SKVTBaseStruct
{
    QString Codice;
    int TipoAnagrafica = 0; ///< 0 "PERSONA FISICA", 1 "PERSONA GIURIDICA"
    QString Nome;
    QString Cognome;
    QString CodFisc;
    QString PartIva;
    QString Sesso; ///< "M" or "F"
    QDate DataNascita = DataNullaAnagrafica();
    QString LuogoNascita;
    QString StatoNascita;
    QString Indirizzo;
    QString Cap;
    QString Citta;
    QString Prov;
    QString Tel;
    QString Email;
    QString Cell;
    QString TipoDocId; ///< "CARTA D'IDENTITA'", "PASSAPORTO" or "PATENTE"
    QString NumDocId;
    QString LuogoDocId;
    QDate ScadDocId = DataInizioAnno(5);
    QDate RilascioDocId = DataInizioAnno(0);
    QString PermSoggNum;
    QString PermSoggLuogo;
    QDate PermSoggScad = DataInizioAnno(1);
    QDate PermSoggRilascio = DataInizioAnno(0);
    QString CittaSportelloImm;
    QString IndCommissariato;
    QString CapCommissariato;
    QString ProvCommissariato;
    QString CittaCommissariato;
    bool FlgDatore = false;
    bool FlgDipendente = false;
    bool FlgPersAssistita = false;

    bool operator==(const SKVTDatiAnagrafica&) const = default;
};

SKVTDatiAnagrafica InizializzaDatiAnagrafica();

/// True when the person's record says she is a woman (Sesso "F", letter case and blanks not
/// counting): the words that name her take the feminine ("lavoratrice", "datrice di lavoro").
bool KVTDonna(const SKVTDatiAnagrafica& persona);

/// The office's own data: the newest row of vw_AnagraficaAzienda. `Logo` is the path of the
/// file the logo picture was taken from; `LogoImmagine` is the picture itself as stored with
/// the row (PNG, at most 550 x 100 pixels), empty when there is none.
struct SKVTDatiAzienda : SKVTBaseStruct
{
    QString RagioneSociale;
    QString Convenzionata; ///< the body with which the office is affiliated
    QString Logo;
    QString Indirizzo;
    QString Cap;
    QString Citta;
    QString Prov;
    QString Email;
    QString Tel;
    QByteArray LogoImmagine;

    bool operator==(const SKVTDatiAzienda&) const = default;
};

SKVTDatiAzienda InizializzaDatiAzienda();

/// One user of the system (row of tb_Utenti; the built-in "ADMIN" carries ID 0). Levels:
/// 0 administrator, 10 operator, 20 read-only viewer, -1 nobody logged in. States: 0 "Attivo",
/// 1 "Disattivato", 2 "Password scaduta", 3 "Bloccato", 4 "Eliminato". `Password` holds the
/// password as typed in the users window; loaders leave it empty.
struct SKVTUtente : SKVTBaseStruct
{
    QString Utente = QStringLiteral("Guest");
    QString Password;
    int Livello = -1;
    int Stato = 1;

    bool operator==(const SKVTUtente&) const = default;
};

/// The default user: "Guest", level -1, state 1 (nobody logged in).
SKVTUtente InizializzaUtente();

/// One row of tb_Log as the log viewer reads it. Levels: 1 user action, 2 line of a bulk run,
/// 99 error.
struct SKVTLog : SKVTBaseStruct
{
    QDateTime Data = QDateTime(DataOggi(), QTime(0, 0)); ///< moment of the event
    QString Utente;
    QString Sorgente; ///< name of the class that wrote the row
    QString Descrizione;
    int Livello = 0;

    bool operator==(const SKVTLog&) const = default;
};

SKVTLog InizializzaLog();

/// The mail settings, kept as rows of tb_ParametriSistema. The password is held deciphered.
/// Security of the connection: 0 "Nessuna", 1 "SSL", 2 "TLS".
struct SKVTParametriEmail : SKVTBaseStruct
{
    QString PathPDF;
    QString SMTPServer;
    int SMTPPort = 25;
    QString SMTPUser;
    QString SMTPPassword;
    bool SMTPAuthentication = false;
    int SMTPAuthenticationType = 0;

    bool operator==(const SKVTParametriEmail&) const = default;
};

SKVTParametriEmail InizializzaParametriEmail();

// ---------------------------------------------------------------------------------------------
// Contracts
// ---------------------------------------------------------------------------------------------

/// One weekly slot of a contract's working timetable, a row of tb_OrariLavoroDip. Times are
/// minutes after midnight, 0 .. 1440 (1440 is the midnight that ends a day); `NumOre` is the
/// length in minutes, `OraA` - `OraDa`.
struct SKVTOrariDiLavoro : SKVTBaseStruct
{
    QString Contratti_NumContratto;
    QDate DataInizioVal = DataOggi();
    int NumGiornoSet = -1; ///< weekday, 1 Monday .. 7 Sunday
    int OraDa = -1;
    int OraA = -1;
    int NumOre = 0;

    bool operator==(const SKVTOrariDiLavoro&) const = default;
};

SKVTOrariDiLavoro InizializzaOrariDiLavoro();

/// What a relationship's last day is decided on, as the archive holds it for the contract as a
/// whole (KVTLeggiLimitiRapporto reads it, and nothing else does): the hiring, the end recorded, and
/// the kind of hiring, term and first day of validity of the contract's newest revision, the one
/// whose term ends the relationship (an earlier revision's term is gone on from by the later one).
struct SKVTLimitiRapporto
{
    /// Read from the archive; false for a record built in memory (a contract not saved yet).
    bool Letti = false;
    QDate DataAss = DataNulla();
    QDate DataLic = DataNulla();         ///< the end recorded (DataLic); DataNulla() when none
    QString TipoAssunzione;              ///< of the newest revision
    QDate Termine = DataNulla();         ///< DataFineContratto of the newest revision
    QDate InizioRevisione = DataNulla(); ///< DataInizioVal of the newest revision

    bool operator==(const SKVTLimitiRapporto&) const = default;
};

/// One revision of a contract, a row of tb_Contratti read through vw_Contratti, with its three
/// persons and its weekly timetable. Flags stored as -1/0/1 are -1 while not set.
struct SKVTDatiContratto : SKVTBaseStruct
{
    QString NumContratto;                       ///< shared by all revisions; empty until saved
    QString Stato;                              ///< computed by vw_Contratti, not stored
    QDate DataInizioVal = DataInizioAnno(0);    ///< first day of validity (a 1st of month)
    QDate DataFineVal;                          ///< start of the next revision; null = newest
    SKVTDatiAnagrafica Dipendente = InizializzaDatiAnagrafica();
    SKVTDatiAnagrafica Datore = InizializzaDatiAnagrafica();
    SKVTDatiAnagrafica PersonaAssistita = InizializzaDatiAnagrafica();
    QString IndLuogoLav;
    QString CapLuogoLav;
    QString CittaLuogoLav;
    QString ProvLuogoLav;
    int Qualifiche_ID = -1;
    QString Livello_Cod;
    int Cuaf = -1;                              ///< 0 "No", 1 "Sì", -1 not set
    QDate DataAss = DataOggi();                 ///< hire date
    QDate DataFineContratto = DataNulla();      ///< end of a fixed-term contract
    QDate DataLic = DataNulla();                ///< dismissal date
    QString TipoAssunzione;                     ///< "TEMPO DETERMINATO" / "TEMPO INDETERMINATO"
    QDate DataIni = DataOggi();                 ///< start of processing by the program
    QDate DataPatrono = DataNullaContratto();   ///< patron saint's day (day and month count)
    int GiornoRip = 7;                          ///< weekly rest day, 1 Monday .. 7 Sunday
    int Convivenza = -1;                        ///< live-in: 0 "No", 1 "Sì", -1 not set
    int Pernott = 0;                            ///< overnight stays a month provided as board
    int Pasti = 0;                              ///< meals a month provided as board
    bool TredicesimaCompreso = false;
    bool TfrCompreso = false;
    bool FerieCompreso = false;
    double PagaMen = 0;
    double PagaOra = 0;
    double OreSett = 0;
    double OreGiorn = 0;
    double Superminimo = 0;
    QString SedeInps;
    QString CodInps;
    int MetodoRetribuzione = -1;                ///< 0 "PAGA MENSILE", 1 "PAGA ORARIA", -1 not set
    QString Note;                               ///< lines separated by CR LF
    QList<SKVTOrariDiLavoro> OrariDiLavoro;     ///< the revision's weekly timetable
    int OrariDiLavoroCount = 0;                 ///< number of slots in OrariDiLavoro
    double MinutiGiornalieri = 0;               ///< derived by the loader, not stored
    int GiorniLavorativiSettimana = 0;          ///< derived by the loader, not stored
    bool ServContratto = false;
    bool ServBusta = false;
    bool ServBollettino = false;
    bool ServCUD = false;
    QString IndennitaCodice;
    double IndennitaValore = 0;
    /// The minimum wage of the level the pay figures were worked out with (per month or per
    /// hour after MetodoRetribuzioneMinimiRetr: 0 monthly, 1 hourly, -1 none); read, not stored.
    double ValoreMinimiRetr = 0;
    int MetodoRetribuzioneMinimiRetr = -1;
    /// The level and the days, from MinimoDal up to the day before MinimoAl (null: open), over
    /// which that minimum wage is the one in force; empty and null when not known. Not stored.
    QString MinimoCodice;
    QDate MinimoDal;
    QDate MinimoAl;
    bool PagaCollegataMinimo = true;
    bool SuperminimoAutomatico = false;
    double RetribuzioneLorda = 0;
    bool Anomalie = false;                      ///< set by the contract check, not stored
    QString TestoAnomalie;                      ///< "- " finding CR LF per line, not stored
    bool ScattiAutomatici = true;
    double ValoreScatti = 0;
    bool AddebitoFERNG = false;
    bool CassaMalattia = true;
    bool TredDicAuto = false;
    int TipoComunicazioni = 0;                  ///< 0 "Tramite e-mail", 1 "Su carta"
    bool ContrSoloDatore = false;
    bool CassaSoloDatore = false;
    int ModCalcoloContributi = 0;               ///< 0 "FISSO", 1 "VARIABILE"
    /// The term of the relationship as the archive holds it, read with the revision by the loaders
    /// (KVTLeggiLimitiRapporto); the relationship's last day (KVTUltimoGiornoRapporto) is decided on
    /// it and on DataLic. Not stored.
    SKVTLimitiRapporto Rapporto;

    bool operator==(const SKVTDatiContratto&) const = default;
};

SKVTDatiContratto InizializzaDatiContratto();

/// The opening balances of a contract taken over mid-way. Hour quantities are in hours here
/// (minutes in the database).
struct SKVTDatiStorici : SKVTBaseStruct
{
    SKVTDatiContratto Contratto = InizializzaDatiContratto();
    QDate DataInizioVal = DataNulla(); ///< the revision's DataInizioVal
    QDate DataIni = DataNulla();       ///< the take-over month
    double TFRMaturatoAnnoPrecedente = 0;
    double TFRMaturatoAnnoCorrente = 0;
    double TFRAnticipato = 0;
    double TredicesimaMaturata = 0;
    double FerieAccantonate = 0;
    double TotRetribLorda = 0;
    double TotRetribNetta = 0;
    double TotContributiVersati = 0;
    /// Hours worked in the incomplete quarter before the take-over; none when not given (the
    /// quarter was complete), 0 when given as 0.
    std::optional<double> LavoratoTrimestre;
    double MalattiaGoduta = 0;
    /// Hours worked in the days of the take-over's week before it; none when not given (the
    /// timetable's hours count for those days), 0 when given as 0 (no hours).
    std::optional<double> LavoratoUltimaSett;
    /// The days of the week across the take-over, before it, were already declared to INPS by
    /// whoever managed the employment before: that week counts from the take-over day only.
    bool GiorniPresaDenunciati = false;

    bool operator==(const SKVTDatiStorici&) const = default;
};

SKVTDatiStorici InizializzaDatiStorici();

/// One seniority increment of a contract, a row of tb_Scatti (no initialiser: built by its
/// builder from a default record). `Numero` 0 is the contract's starting entry; amounts in euro.
struct SKVTScatto : SKVTBaseStruct
{
    QString Contratto_Num;
    int Numero = 0;
    QDate DataScatto;
    double Valore = 0;
    double ValoreTotale = 0;

    bool operator==(const SKVTScatto&) const = default;
};

// ---------------------------------------------------------------------------------------------
// Reference tables
// ---------------------------------------------------------------------------------------------

/// One minimum wage of a pay level, a row of tb_MinimiRetributivi read through
/// vw_MinimiRetributivi. `Valore` is monthly or hourly after `Tipologia`.
struct SKVTMinimoRetributivo : SKVTBaseStruct
{
    QString Codice;
    QDate DataInizioVal = DataInizioAnno(0);
    QDate DataFineVal; ///< null while open
    QString Tabella;
    QString Livello;
    double Valore = 0;
    double IndennitaValore = 0;
    QString IndennitaCodice;
    int Tipologia = -1;  ///< 0 "VALORE MENSILE", 1 "VALORE ORARIO", -1 not set
    int Convivenza = -1; ///< 0 "No", 1 "Sì", -1 not set
    int GiorniDiProva = 0;
    int GiorniDiPreavviso = 0;
    /// Where a loaded figure was read (pages separated by " ; "); empty for a figure entered in
    /// the program. Read only: the upgrade scripts write it.
    QString Fonte;
    /// The mark of a loaded figure to check against the official table ("FONTE UNICA",
    /// "FONTI DISCORDANTI", "RIPORTATO" …); empty when none. Read only, like Fonte.
    QString Nota;

    bool operator==(const SKVTMinimoRetributivo&) const = default;
};

SKVTMinimoRetributivo InizializzaMinimoRetributivo();

/// One contribution band, a row of vw_FasceContributiEsploso (DataInizioVal and DataFineVal
/// come from the columns DataInizioVal_FasceContributi / DataFineVal_FasceContributi).
/// Contributions are euro per hour; `Ore_Da` / `Ore_A` hold whole weekly hours.
struct SKVTFasceContributi : SKVTBaseStruct
{
    int ID_FasceContributi = -1;
    int FasceOreSettContributi_ID = -1;
    QDate DataInizioVal = DataInizioAnno(0);
    QDate DataFineVal; ///< null while open
    bool CUAF = false;
    double ContrDip = 0;
    double ContrDat = 0;
    double RetOraDa = 0;
    double RetOraA = 0;
    QString Descrizione;
    double Ore_Da = 0;
    double Ore_A = 0;
    QString TipoAssunzione;

    bool operator==(const SKVTFasceContributi&) const = default;
};

SKVTFasceContributi InizializzaFasceContributi();

/// One weekly-hours band of the contribution tables, a row of vw_FasceOreSettContributi.
struct SKVTFasceOreSett : SKVTBaseStruct
{
    int ID_FasceOreSettContributi = -1;
    QDate DataInizioVal = DataInizioAnno(0);
    QDate DataFineVal; ///< null while open
    QString Descrizione;
    double Ore_Da = 0;
    double Ore_A = 0;
    bool FasceMultiple = false;

    bool operator==(const SKVTFasceOreSett&) const = default;
};

SKVTFasceOreSett InizializzaFasceOreSett();

/// One movement type, a row of vw_MovimentiTipi or vw_MovimentiTipiAll. `Comportamento`:
/// 1 hours ("ORE"), 2 days ("GG"), 0 after the contract's pay method, above 2 no unit, -1 not
/// set. `FissoDaContratto` is "Pasti" or "Pernott" when the quantity comes from the contract.
struct SKVTTipoMovimento : SKVTBaseStruct
{
    QString Codice;
    QString CodicePrincipale;
    QString Descrizione;
    int Ordinamento = 0;
    QString Categoria; ///< "VALORE_MENSILE" / "VALORE_MENSILE_AUTOMATICO": hidden monthly values
    double Moltiplicatore = 0;
    int Comportamento = -1;
    QString CodiceAccumulatore;
    QString RegoleAccumulatore;
    QString FissoDaContratto;
    double ForzaQuantita = 0;

    bool operator==(const SKVTTipoMovimento&) const = default;
};

SKVTTipoMovimento InizializzaTipoMovimento();

/// The movement type as embedded in every movement. Nothing fills or reads it: it travels
/// with each movement at its defaults (`Comportamento` 0 here). The type facts the payroll
/// needs are the movement's own members.
struct SKVTMovimentoTipo : SKVTBaseStruct
{
    QString Codice;
    QString CodicePrincipale;
    QString Descrizione;
    int Ordinamento = 0;
    QString Categoria;
    double Moltiplicatore = 0;
    int Comportamento = 0;
    QString CodiceAccumulatore;
    QString RegoleAccumulatore;
    QString FissoDaContratto;

    bool operator==(const SKVTMovimentoTipo&) const = default;
};

SKVTMovimentoTipo InizializzaMovimentoTipo();

/// The movement types returned by the movement-type loader ("ORDER BY Ordinamento,
/// Descrizione").
struct SKVTElencoTipiMovimento : SKVTBaseElenco
{
    QList<SKVTTipoMovimento> Elementi;
    int NumeroElementi = 0;

    bool operator==(const SKVTElencoTipiMovimento&) const = default;
};

// ---------------------------------------------------------------------------------------------
// Movements, payslips and printing
// ---------------------------------------------------------------------------------------------

/// One movement of a contract, a row of tb_Movimenti read through vw_Movimenti. `Quantita` is in
/// minutes for time types, days or amounts otherwise. `Speciale`: 1 hidden monthly value,
/// -1 accrual written by the calculation, 0 ordinary, -2 NULL in the month's list.
struct SKVTMovimento : SKVTBaseStruct
{
    QDate Data = DataNulla();
    int Mese = 0;
    int Anno = 0;
    QString Contratto_Num;
    QString MovimentiTipi_Codice;
    QString Descrizione;
    double Quantita = 0;
    double QuantitaAccumulatori = 0;
    double QuantitaNonAzzerata = 0;
    int Deposito = 0;            ///< 1 opening balance of a contract taken over mid-way
    int SettCompetenzaContr = 0; ///< week of the year of the competence week
    int MeseCompetenzaContr = 0;
    int AnnoCompetenzaContr = 0;
    int Speciale = 0;
    int Nascosto = 0;
    bool Azzerabile = false;
    bool Azzerato = false;
    int Automatico = 0;
    QString FraseAzzeramento;
    QString UnitaMisura = QStringLiteral("ORE");
    SKVTMovimentoTipo Tipo = InizializzaMovimentoTipo();
    double QuantitaOriginale = 0;
    double QuantitaForzata = 0;
    double QuantitaForzataPercentuale = 0;
    double EffettoRivalutazione = 0;
    int Comportamento = 0;
    double Imponibile = 0;
    double ForzaQuantita = 0;

    bool operator==(const SKVTMovimento&) const = default;
};

SKVTMovimento InizializzaMovimento();

/// The month's total of one movement type (not stored). `CodiceUnitaMisura`: 1 hours, 2 days,
/// or the type's own Comportamento above 2; `BaseMensile` is the contract's monthly pay basis
/// in euro.
struct SKVTMovimentoTotale : SKVTBaseStruct
{
    QString MovimentiTipi_Codice;
    SKVTTipoMovimento TipoMovimento = InizializzaTipoMovimento();
    int NumeroMovimenti = 0;
    double Quantita = 0;
    double QuantitaUnita = 0;
    double QuantitaCalcolata = 0;
    double QuantitaUtile = 0;
    double QuantitaForzataPercentuale = 0;
    double QuantitaAccumulatori = 0;
    int Speciale = -2;
    int Forzato = 0;
    QString UnitaMisura; ///< "ORE", "GG" or empty
    int CodiceUnitaMisura = 0;
    double BaseMensile = 0;
    bool Azzerato = false;

    bool operator==(const SKVTMovimentoTotale&) const = default;
};

SKVTMovimentoTotale InizializzaMovimentoTotale();

/// The parameters of a bulk movement operation over a period. `Operazione`: 0 "Elimina
/// valori", 1 "Sostituisci valori", 2 "Inserisci valori", -1 none. `Quantita` 0 means the
/// day's scheduled time (minutes).
struct SKVTWizardMovimenti : SKVTBaseStruct
{
    QDate Dal = DataOggi();
    QDate Al = DataOggi();
    SKVTDatiContratto Contratto = InizializzaDatiContratto();
    int Criterio = -1;
    int Operazione = -1;
    QString MovimentiTipi_Codice;
    QString MovimentiTipi_CodiceNuovo;
    QString Descrizione;
    QString DescrizioneNuova;
    double Quantita = 0;
    double QuantitaNuova = 0;
    int Deposito = 0;
    int Speciale = 0;
    int Nascosto = 0;
    bool Azzerato = false;
    int Automatico = 0;
    /// The days are decided as the days of a period, also a single one: each gets the rows the
    /// issue of its month gives it (its timetable's quantity, nothing on a day without work), not
    /// the quantity typed for one day.
    bool Periodo = false;

    bool operator==(const SKVTWizardMovimenti&) const = default;
};

SKVTWizardMovimenti InizializzaWizardMovimenti();

/// The detail of one accumulator (TFR, FER, TREDICESIMA) of a contract up to a month (not
/// stored). `SaldoIniziale` = `MaturatoPrecedente` - `QuantitaPrecedente`; `SaldoFinale` =
/// `SaldoIniziale` + `MaturatoMese` - `QuantitaMese`. `Elementi`: the detail rows, newest
/// month first.
struct SKVTDettaglioAccumulatore : SKVTBaseStruct
{
    QString Codice;
    QString CodiceAccumulatore;
    QString Descrizione;
    double QuantitaMese = 0;
    double QuantitaPrecedente = 0;
    double MaturatoMese = 0;
    double MaturatoPrecedente = 0;
    double SaldoFinale = 0;
    double SaldoIniziale = 0;
    QList<SKVTMovimento> Elementi;
    int NumeroElementi = 0;

    bool operator==(const SKVTDettaglioAccumulatore&) const = default;
};

SKVTDettaglioAccumulatore InizializzaDettaglioAccumulatore();

/// One row of the payslip summary of a month (not stored, no initialiser). `Forzato` is 1 when
/// a forced quantity exists.
struct SKVTRiassuntoMovimento : SKVTBaseStruct
{
    int Mese = 0;
    int Anno = 0;
    QString Contratto_Num;
    QString MovimentiTipi_Codice;
    QString Descrizione;
    double QuantitaUtile = 0;
    double QuantitaForzataNotNull = 0;
    double Percentuale = 0;
    double Accantonato = 0;
    int Forzato = 0;

    bool operator==(const SKVTRiassuntoMovimento&) const = default;
};

/// A forced quantity of one movement type in one month, a row of tb_MovimentiForzature.
struct SKVTMovimentiForzature : SKVTBaseStruct
{
    QString Contratto_Num;
    int Mese = 0;
    int Anno = 0;
    QString MovimentiTipi_Codice;
    double QuantitaForzata = 0;
    double QuantitaForzataPercentuale = 0;

    bool operator==(const SKVTMovimentiForzature&) const = default;
};

SKVTMovimentiForzature InizializzaMovimentiForzature();

/// One year of a contract's TFR history, a row of vw_MovimentiTFR.
struct SKVTMovimentiRivalutazione : SKVTBaseStruct
{
    QString Contratto_Num;
    int Anno = 0;
    int NumeroMesi = 0; ///< months of the year in which TFR accrued
    double TFRMaturato = 0;
    double TFRLiquidato = 0;
    double CoefficienteMensile = 0; ///< percent; 0 when missing (see CoefficienteMancante)
    double CoefficienteAnnuale = 0;
    /// The month whose coefficient revalues the fund carried into the year: December, or in the
    /// year of the dismissal the month of termination (0: none is due).
    int MeseCoefficiente = 0;
    /// MeseCoefficiente is due and has no coefficient yet.
    bool CoefficienteMancante = false;

    bool operator==(const SKVTMovimentiRivalutazione&) const = default;
};

SKVTMovimentiRivalutazione InizializzaMovimentiRivalutazione();

/// The header of one payslip month, a row of tb_Cedolini read through vw_Cedolini. `Data` is the
/// month as its 1st day; `Stato` is empty while open, "CONSOLIDATO" once computed and locked.
struct SKVTCedolino : SKVTBaseStruct
{
    QDate Data = DataOggi();
    QString Contratti_Num;
    int Trimestre = -1;
    QString Stato;
    double GGLavMese = 0;
    QString Comunicazioni;
    double GGLavContr = 0;
    double GGMalattia = 0;

    bool operator==(const SKVTCedolino&) const = default;
};

SKVTCedolino InizializzaCedolino();

/// The entitlement, use and remainder of one kind of leave in a year ("FORM", "VISMED": hours;
/// "MAL": paid sickness days, with the job-retention days).
struct SKVTDatiPermesso : SKVTBaseStruct
{
    QString Codice;
    double QuantitaSpettante = 0;
    double QuantitaGoduta = 0;
    double QuantitaResidua = 0;
    double ConsPostoResidua = 0;
    double ConsPostoGoduta = 0;
    /// Of ConsPostoGoduta, the sickness days of the opening balances of a contract taken over
    /// ("Malattia goduta nell'anno").
    double ConsPostoStorico = 0;

    bool operator==(const SKVTDatiPermesso&) const = default;
};

SKVTDatiPermesso InizializzaDatiPermesso();

/// The print data of a contract for one print run, a row of tb_DatiStampa. `Data` is the
/// moment of the print.
struct SKVTDatiStampa : SKVTBaseStruct
{
    QString Contatore;
    QDateTime Data = QDateTime::currentDateTime();
    int Anno = 0;
    QString Utente;
    double TFR_AnnoPrecedente = 0;
    double TFR_AnnoCorrente = 0;
    double TFR_MeseCorrente = 0;
    double TFR_AnticipiAnnoCorrente = 0;
    double FER_Precedenti = 0;
    double FER_Maturate = 0;
    double FER_Godute = 0;
    double TREDICESIMA_MeseCorrente = 0;

    bool operator==(const SKVTDatiStampa&) const = default;
};

SKVTDatiStampa InizializzaDatiStampa();

/// The month's movement list.
struct SKVTElencoMovimenti : SKVTBaseElenco
{
    QList<SKVTMovimento> Elementi;
    int NumeroElementi = 0;

    bool operator==(const SKVTElencoMovimenti&) const = default;
};

/// The month's totals per movement type.
struct SKVTElencoMovimentiTotali : SKVTBaseElenco
{
    QList<SKVTMovimentoTotale> Elementi;
    int NumeroElementi = 0;

    bool operator==(const SKVTElencoMovimentiTotali&) const = default;
};

/// The rows of the payslip summary.
struct SKVTElencoRiassuntoMovimenti : SKVTBaseElenco
{
    QList<SKVTRiassuntoMovimento> Elementi;
    int NumeroElementi = 0;

    bool operator==(const SKVTElencoRiassuntoMovimenti&) const = default;
};

/// The payslip's movements of a period, with the distinct type codes in `Ordinamento` order.
struct SKVTElencoMovimentiCedolino : SKVTBaseElenco
{
    QStringList Codici;
    int NumeroCodici = 0;
    QList<SKVTMovimento> Elementi;
    int NumeroElementi = 0;

    bool operator==(const SKVTElencoMovimentiCedolino&) const = default;
};

// ---------------------------------------------------------------------------------------------
// Dates
// ---------------------------------------------------------------------------------------------

/// The day information of one date (not stored). Weekdays in the numbering of the date
/// service (1 Monday .. 7 Sunday); `Settimana` is the week of the year whose weeks run Monday
/// to Sunday, the week holding 1 January being week 1.
struct SKVTInfoData : SKVTBaseStruct
{
    QDate Data = DataOggi();
    QDate PrimoGiornoMese = DataOggi();
    QDate UltimoGiornoMese = DataOggi();
    int Giorno = -1;
    int Mese = -1;
    QString TestoGiorno; ///< "Lunedì" .. "Domenica"
    QString TestoMese;   ///< "Gennaio" .. "Dicembre"
    int Anno = -1;
    int GiorniMese = -1;
    int Settimana = -1;
    int GiornoAnno = -1;
    int GiornoSettimana = -1;
    int GiornoSettimanaInizioAnno = -1;

    bool operator==(const SKVTInfoData&) const = default;
};

SKVTInfoData InizializzaInfoData();

Q_DECLARE_METATYPE(SKVTDatiAnagrafica)
Q_DECLARE_METATYPE(SKVTDatiAzienda)
Q_DECLARE_METATYPE(SKVTUtente)
Q_DECLARE_METATYPE(SKVTLog)
Q_DECLARE_METATYPE(SKVTParametriEmail)
Q_DECLARE_METATYPE(SKVTOrariDiLavoro)
Q_DECLARE_METATYPE(SKVTDatiContratto)
Q_DECLARE_METATYPE(SKVTScatto)
Q_DECLARE_METATYPE(SKVTMinimoRetributivo)
Q_DECLARE_METATYPE(SKVTFasceContributi)
Q_DECLARE_METATYPE(SKVTFasceOreSett)
Q_DECLARE_METATYPE(SKVTTipoMovimento)
Q_DECLARE_METATYPE(SKVTMovimento)
Q_DECLARE_METATYPE(SKVTMovimentoTotale)
Q_DECLARE_METATYPE(SKVTMovimentiForzature)
Q_DECLARE_METATYPE(SKVTMovimentiRivalutazione)
Q_DECLARE_METATYPE(SKVTCedolino)
Q_DECLARE_METATYPE(SKVTDatiPermesso)
Q_DECLARE_METATYPE(SKVTRiassuntoMovimento)
