#pragma once

#include "U_kvtdatatypes.h"
#include "u_KVTLetturaSeparata.h"

#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class IKVTProgresso;
class TKVTCopiaAccess;

/// How an import run ended.
enum class TKVTEsitoImportazione
{
    /// Every worker of the run imported (or found imported already).
    Successo,
    /// Workers not imported, or the run stopped by an error (or refused to the user).
    Errori,
    /// Stopped by the user ("Annulla", or No to the question after a failed backup).
    Annullata,
};

/// The import of the database of the earlier generation of the program (an Access file): its
/// workers, their employers and the persons they assist become persons, and each worker who was
/// not dismissed gets a contract with its timetable, its notes and its opening balances
/// (severance pay, thirteenth month, holidays, the year's pay and sickness, the last week).
///
/// The file is read whole into an in-memory copy (TKVTLettoreAccess), where the import runs its
/// queries; nothing is ever written to the file. Each worker is one unit of work: imported whole
/// or not at all, with one line of the run's log saying what was imported or why not, and the
/// run goes on with the next worker. A second import of the same file duplicates nothing: persons
/// are found again by tax code (by surname, name and date of birth when they have none), and a
/// worker whose contract is already there (same worker, employer and first month) is skipped.
///
/// Created by the import window when the user chooses a file and released at the end of the
/// import command. Only an administrator (level 0) may run an import.
class TKVTImport
{
  public:
    TKVTImport();
    ~TKVTImport();
    TKVTImport(const TKVTImport&) = delete;
    TKVTImport& operator=(const TKVTImport&) = delete;

    /// The import mode: 0 the contract follows the minimum-wage table with the automatic
    /// superminimum, 1 fixed pay values. Set by ImportaArchivio.
    int Modalita = 0;
    /// The processing start month (a first day of a month) of a worker without an open payslip
    /// month in the file.
    QDate DataInizioElaborazione;
    /// Set by the window's cancel command; the run stops before the next worker.
    bool Annullato = false;
    /// The notice of the pay check of the contract being built, written after the worker.
    QString Avviso;

    // The file ----------------------------------------------------------------------------------

    /// Reads the Access file into the in-memory copy, in the program's helper process
    /// (TKVTLetturaSeparata, within LimitiLettura); false when it cannot be read, leaving no
    /// copy: ErroreConnessione() says why ("Il file … è danneggiato o non è un database Access
    /// leggibile: " and the cause), or the reading was cancelled (LetturaAnnullata()).
    bool Connetti(const QString& percorso);
    /// The time and memory the reading of the file may take.
    SKVTLimitiLettura LimitiLettura;
    /// The progress of the reading (tables read, tables, the table being read), called often
    /// while it runs; false ends it.
    std::function<bool(int lette, int tabelle, const QString& tabella)> AvanzamentoLettura;
    bool LetturaAnnullata() const { return m_letturaAnnullata; }
    /// Takes a copy built elsewhere (an SQLite database shaped as the reader builds it).
    void ConnettiCopia(std::unique_ptr<TKVTCopiaAccess> copia);
    /// Drops the copy, when there is one.
    void Disconnetti();
    bool Connesso() const { return m_copia != nullptr; }
    QString ErroreConnessione() const { return m_erroreConnessione; }

    /// True when the nine tables of the earlier program are there and were read whole;
    /// otherwise ProblemiTabelle() names each missing or damaged table.
    bool VerificaTabelle();
    QStringList ProblemiTabelle() const { return m_problemiTabelle; }

    /// The number of workers the run will process: those whose code is not below the first
    /// worker code (all of them when it is empty or blank), in code order. A code that cannot be
    /// compared with the file's codes (a text where the codes are numbers) throws EKVTDatabase.
    int ContaDipendenti(const QString& primoCodice);

    // One worker --------------------------------------------------------------------------------

    /// Makes the worker of that code (and its employer, when the file has it) the current row,
    /// as the run does for each worker; false when the file has no such worker.
    bool PosizionaDipendente(const QString& codDip);

    /// The persons of the current row, read as the import stores them (texts as they are, the
    /// tax code trimmed; birth and document dates not before 01/01/1900; a missing permit
    /// expiry 01/01/1900).
    SKVTDatiAnagrafica LeggiDipendente() const;
    SKVTDatiAnagrafica LeggiDatore() const;
    SKVTDatiAnagrafica LeggiPersonaAssistita() const;

    /// The contract of the current worker as it is stored: persons by the codes given, take-over
    /// month, pay by Modalita (setting Avviso in mode 0), notes, timetable. An empty or invalid
    /// patron day (Patrono, "dd/mm") gives the missing date 01/01/1900 and a notice in
    /// AvvisiContratto(). Needs a unit of work of the caller: a new qualification is stored.
    SKVTDatiContratto LeggiContratto(const QString& codDip, const QString& dipendente, const QString& datore,
                                     const QString& personaAssistita);
    /// The notices of the last LeggiContratto other than the pay check's (the patron day).
    QStringList AvvisiContratto() const { return m_avvisi; }

    /// The excess of the pay over the minimum wage of the level valid today (> 0); -1 when the
    /// pay is below it; 0 when equal, or when no comparison is possible (no row for the level,
    /// a weekly-hour count of 0 for an hourly minimum). `tipoPagamento` 0 monthly pay, 1 hourly;
    /// weekly hours with their part hour (10 h 30 is 10.5); a month has 4.3333333 weeks.
    double VerificaMinimo(const QString& livello, int tipoPagamento, double oreSettimanali, double pagaMensile,
                          double pagaOraria);
    /// VerificaMinimo of a week of whole hours.
    double VerificaMinimo(const QString& livello, int tipoPagamento, int oreSettimanali, double pagaMensile,
                          double pagaOraria);

    /// The weekly timetable of the worker, one slot per row of OrariLavoroDip in file order:
    /// weekday from its Italian or English name (-1 when not one), times "HH:MM" as minutes
    /// (-1 when not a time; an end at "00:00" is the midnight that ends the day), the hours as
    /// whole minutes.
    QList<SKVTOrariDiLavoro> ImportaOrari(const QString& numContratto, const QDate& dataInizioVal,
                                          const QString& codDip);

    /// Totals the opening balances of the contract from the file and stores them (TKVTDatiStorici):
    /// TFR of past years net of their advances, TFR, advances, thirteenth month, net pay,
    /// contributions and sickness of the take-over year, holidays in days, the hours of the last
    /// incomplete week. Nothing is stored when every figure is 0. False when an error stopped it
    /// (a missing column, a refused statement, a refused save).
    bool ImportaDatiStorici(const SKVTDatiContratto& contratto, const QString& codDip, const QDate& dataInizioVal,
                            const QDate& dataPresaInCarico, const QDate& dataIniziale, double oreGiornaliere);

    /// Builds and stores the contract of the current worker with its opening balances; the new
    /// contract number, or the empty text when the worker cannot be imported (`motivo` then says
    /// why: a text or a timetable the contracts refuse, a superminimum below zero
    /// (TKVTContratti::SuperminimoNonAmmesso, "contratto: Il campo \"Valore superminimo\" non può
    /// essere negativo …"), a refused save, opening balances not stored).
    /// Refused to anyone but an administrator as ImportaArchivio is (the log line, `motivo`
    /// "operazione riservata all'amministratore di sistema"), before anything is read or written.
    QString ImportaContratto(const QString& codDip, const QString& dipendente, const QString& datore,
                             const QString& personaAssistita, QString& motivo);

    // The run -----------------------------------------------------------------------------------

    /// Imports the workers from the first worker code on, in code order. First a backup of the
    /// database: "Backup del database avvenuto con successo", or "Backup del database NON
    /// RIUSCITO" and the question whether to go on (No imports nothing). Then each worker in a
    /// unit of work of its own, with its lines ("COD.DIP: … - COD.DAT: … - importato con successo",
    /// or "… - NON importato: " and the reason, the notices before); after each worker the
    /// progress advances with "n di totale" and may cancel the run once the worker in progress is
    /// done. An unexpected error (a database error, a column missing from the file) rolls its
    /// worker back and ends the run with "ERRORE importazione codice dipendente " + code and the
    /// cause: false. Anyone but an administrator is refused with "Operazione riservata
    /// all'amministratore di sistema" and the log line "ERRORE - IMPORTAZIONE DATABASE:
    /// Operazione non consentita all'utente …": false, nothing written.
    ///
    /// The run ends with its summary (Riepilogo()) and, last, the outcome (TestoEsito()):
    /// "IMPORTAZIONE TERMINATA CON SUCCESSO", "IMPORTAZIONE TERMINATA CON ERRORI" (a worker not
    /// imported, or the run stopped by an error) or "IMPORTAZIONE ANNULLATA DALL'UTENTE". The
    /// lines go to the progress's list.
    bool ImportaArchivio(const QString& primoCodice, IKVTProgresso& progresso, int totale, int modalita);

    /// How the last run ended, and its last line.
    TKVTEsitoImportazione Esito() const { return m_esito; }
    QString TestoEsito() const;
    /// The summary of the last run: "RIEPILOGO - dipendenti importati: …", the workers not
    /// imported by reason with their codes, and why the run stopped early when it did. Lists of
    /// codes longer than `massimoCodici` (when not negative) end with "… (altri n)".
    QStringList Riepilogo(int massimoCodici = -1) const;

  private:
    QList<QSqlRecord> Righe(const QString& sql, const QVariantList& parametri = {}) const;
    QString TestoSelezione(const QString& primoCodice, QVariantList& parametri) const;
    bool ImportaLavoratore(const QString& codDip, const QString& codDat, IKVTProgresso& progresso);
    bool TrovaOImporta(const SKVTDatiAnagrafica& persona, const QString& ruolo, QString& codice);
    int Qualifica(const QString& testo);
    QDate DataPatrono(const QString& testo);

    std::unique_ptr<TKVTCopiaAccess> m_copia;
    QString m_erroreConnessione;
    QStringList m_problemiLettura;
    QStringList m_tabelleIncomplete;
    bool m_catalogoIncompleto = false;
    QStringList m_problemiTabelle;
    QSqlRecord m_dipendente; // the current AnaDip row
    QSqlRecord m_datore;     // its AnaDat row (empty when the file has none)
    QStringList m_avvisi;
    bool m_letturaAnnullata = false;

    // How the current worker ended (ImportaLavoratore) and the run's summary.
    enum class TKVTEsitoLavoratore
    {
        Importato,
        Licenziato,
        GiaImportato,
        NonImportato,
    };
    void Concludi(IKVTProgresso& progresso, TKVTEsitoImportazione esito);
    TKVTEsitoLavoratore m_esitoLavoratore = TKVTEsitoLavoratore::Importato;
    QString m_motivo; // why the current worker was not imported
    TKVTEsitoImportazione m_esito = TKVTEsitoImportazione::Successo;
    QStringList m_importati;
    QStringList m_licenziati;
    QStringList m_giaImportati;
    QList<QPair<QString, QString>> m_nonImportati; // reason, worker code
    QStringList m_nonElaborati;
    QString m_interruzione; // why the run stopped before its last worker
};
