#include "u_Principale.h"

#include "U_dll_handler.h"
#include "U_kvtformsmanager.h"
#include "U_kvtstampe_form.h"
#include "U_kvtupdater.h"
#include "u_KVTAnteprimaHTML.h"
#include "u_KVTApplicazione.h"
#include "u_KVTAvvio.h"
#include "u_KVTChangePassword_Form.h"
#include "u_KVTConnessioni.h"
#include "u_KVTDatabase.h"
#include "u_KVTDatiPrincipale.h"
#include "u_KVTGestioneUtenti_Form.h"
#include "u_KVTGlobali.h"
#include "u_KVTIni.h"
#include "u_KVTInterazione.h"
#include "u_KVTInvioEmail.h"
#include "u_KVTLog.h"
#include "u_KVTLogin_Form.h"
#include "u_KVTPaginaHTML.h"
#include "u_KVTPermessi.h"
#include "u_KVTRibbon.h"
#include "u_KVTStampe.h"
#include "u_KVTUtils.h"
#include "u_KVTUtilsQt.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <QWebEngineView>
#include <memory>

namespace
{
const QString kSorgente = QStringLiteral("Tform_Principale");
/// The settings-file key that keeps the window's place and size between runs.
const QString kSezioneFinestra = QStringLiteral("PRINCIPALE");
const QString kChiaveGeometria = QStringLiteral("Geometria");

/// The tooltip of a command whose window or print is not in this build.
const QString kNonDisponibile = QStringLiteral("Funzione non ancora disponibile in questa versione del programma");

void LogLogin(const QString& testo)
{
    KVTScriviLog(kSorgente, testo, 1);
}

/// A day typed by the user: day, month and year separated by "/", "-" or "." (a year of two
/// digits is of this century), or the eight digits alone (31122026); a null date for anything
/// else.
QDate LeggiGiorno(const QString& testo)
{
    static const QRegularExpression forma(QStringLiteral("^(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{2}|\\d{4})$"));
    const QRegularExpressionMatch m = forma.match(testo.trimmed());
    if (!m.hasMatch())
        return KVTDataDigitata(testo, TKVTFormaDataOra::Giorno);
    int anno = m.captured(3).toInt();
    if (m.captured(3).size() == 2)
        anno += 2000;
    return QDate(anno, m.captured(2).toInt(), m.captured(1).toInt());
}

/// Connection settings and backup are the administrator's: anyone else gets a message.
bool SoloAmministratore()
{
    if (UtenteCorrente.Livello == 0)
        return true;
    KVTInterazione().Messaggio(QStringLiteral("Operazione riservata all'amministratore di sistema"),
                               TKVTTipoMessaggio::Avviso);
    return false;
}
} // namespace

Tform_Principale::Tform_Principale(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("form_Principale"));
    setWindowTitle(QStringLiteral("Mirtane & GRUV 4"));
    setMinimumSize(638, 436);
    CreaRibbon();
    // The home page view draws through a surface of its own, for which the window's native
    // window is made anew when the view gets its first page: given an empty page now, before the
    // window is first shown, so that the desktop never sees the window made again after it opened
    // (a window left maximised came back at its normal size).
    CreaVistaPaginaIniziale();
    wb_index->setHtml(QString());
    // Wide enough for the whole ribbon; a narrower window folds the groups on the right.
    ribbon_main_menu->ensurePolished();
    resize(qMax(939, ribbon_main_menu->LarghezzaCompleta()), 600);
    // Where and how large the user left it the last time; a settings file of an earlier version
    // keeps Qt's own form, which is still read.
    const QString geometria = LeggiIni(FileIni(), kSezioneFinestra, kChiaveGeometria);
    if (!geometria.isEmpty() && !KVTApplicaGeometria(this, geometria))
        restoreGeometry(QByteArray::fromBase64(geometria.toLatin1()));

    UtenteCorrente = InizializzaUtente();
    TestoSQLVero = LeggiIni(FileIni(), QStringLiteral("DATABASE"), QStringLiteral("BoolStrTrue"));
    TestoSQLFalso = LeggiIni(FileIni(), QStringLiteral("DATABASE"), QStringLiteral("BoolStrFalse"));
    m_formsManager = std::make_unique<TKVTFormsManager>(this);
    FormCreate();
}

Tform_Principale::~Tform_Principale() = default;

QAction* Tform_Principale::NuovaAzione(const char* nome, const QString& testo, const QString& icona)
{
    auto* azione = new QAction(testo, amPrincipale);
    azione->setObjectName(QString::fromLatin1(nome));
    if (!icona.isEmpty())
        azione->setIcon(QIcon(QStringLiteral(":/icone/") + icona + QStringLiteral(".png")));
    return azione;
}

QAction* Tform_Principale::AzioneFinestra(const char* nome, const QString& testo, const QString& icona,
                                          const QString& classe)
{
    QAction* azione = NuovaAzione(nome, testo, icona);
    if (TKVTFormsManager::Disponibile(classe))
        connect(azione, &QAction::triggered, this, [this, classe] {
            if (m_formsManager)
                m_formsManager->MostraForm(classe);
        });
    else
    {
        azione->setEnabled(false);
        azione->setToolTip(kNonDisponibile);
    }
    return azione;
}

QAction* Tform_Principale::AzioneDocumento(const char* nome, const QString& testo, const QString& file)
{
    QAction* azione = NuovaAzione(nome, testo, QStringLiteral("documento_pdf"));
    azione->setToolTip(file);
    connect(azione, &QAction::triggered, this, [this, file] { ApriDocumento(file); });
    return azione;
}

void Tform_Principale::CreaRibbon()
{
    amPrincipale = new QActionGroup(this);
    amPrincipale->setObjectName(QStringLiteral("amPrincipale"));
    amPrincipale->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);

    // Windows.
    a_anagrafiche_persone = AzioneFinestra("a_anagrafiche_persone", QStringLiteral("&Anagrafiche Persone"),
                                           QStringLiteral("anagrafiche_persone"), QStringLiteral("Tform_KVTAnagrafiche"));
    a_contratti = AzioneFinestra("a_contratti", QStringLiteral("&Contratti"), QStringLiteral("contratti"),
                                 QStringLiteral("Tform_KVTContratti"));
    a_cedolino = AzioneFinestra("a_cedolino", QStringLiteral("C&edolino"), QStringLiteral("cedolino"),
                                QStringLiteral("Tform_KVTCedolino"));
    aMinimi = AzioneFinestra("aMinimi", QStringLiteral("&Minimi Retributivi"), QStringLiteral("minimi"),
                             QStringLiteral("Tform_KVTMinimiRetributivi"));
    aContributi = AzioneFinestra("aContributi", QStringLiteral("&Fasce Contributive"), QStringLiteral("contributi"),
                                 QStringLiteral("Tform_KVTFasceContributi"));
    aIndennita = AzioneFinestra("aIndennita", QStringLiteral("&Indennità"), QStringLiteral("indennita"),
                                QStringLiteral("Tform_KVTIndennita"));
    a_anagrafica_azienda = AzioneFinestra("a_anagrafica_azienda", QStringLiteral("&Anagrafica Azienda"),
                                          QStringLiteral("anagrafica_azienda"), QStringLiteral("Tform_Azienda_DatiAzienda"));
    aGestioneUtenti = NuovaAzione("aGestioneUtenti", QStringLiteral("&Gestione Utenti"), QStringLiteral("gestione_utenti"));
    connect(aGestioneUtenti, &QAction::triggered, this, &Tform_Principale::aGestioneUtentiExecute);
    eImpostazioniEmail = AzioneFinestra("eImpostazioniEmail", QStringLiteral("&E-mail"), QStringLiteral("email"),
                                        QStringLiteral("Tform_KVTEmail"));
    aImportDB = AzioneFinestra("aImportDB", QStringLiteral("&Importazione DB Versione 3.4.x"),
                               QStringLiteral("importazione_database"), QStringLiteral("Tform_KVTImportDBAccess"));
    aLog = AzioneFinestra("aLog", QStringLiteral("&Log di Sistema"), QStringLiteral("log_sistema"),
                          QStringLiteral("Tform_KVTLog"));

    // Prints: the print window in the mode of each command, the report of expired documents.
    a_elaborazione_cedolini = NuovaAzione("a_elaborazione_cedolini", QStringLiteral("Elabora&zione Cedolini"),
                                          QStringLiteral("elaborazione_cedolini"));
    connect(a_elaborazione_cedolini, &QAction::triggered, this,
            [this] { ApriStampe(QStringLiteral("elaborazione_cedolini")); });
    aStampaCedolini = NuovaAzione("aStampaCedolini", QStringLiteral("St&ampa Cedolini"), QStringLiteral("stampa_cedolini"));
    connect(aStampaCedolini, &QAction::triggered, this, [this] { ApriStampe(QStringLiteral("cedolino")); });
    aStampaModuli = NuovaAzione("aStampaModuli", QStringLiteral("Stampa &Modulistica"), QStringLiteral("stampa_moduli"));
    connect(aStampaModuli, &QAction::triggered, this, [this] { ApriStampe(QString()); });
    aReportDocumenti = NuovaAzione("aReportDocumenti", QStringLiteral("&Report Documenti Scaduti"),
                                   QStringLiteral("report_documenti"));
    aInvioComunicazioni = NuovaAzione("aInvioComunicazioni", QStringLiteral("&Invio comunicazioni"),
                                      QStringLiteral("invio_comunicazioni"));
    connect(aInvioComunicazioni, &QAction::triggered, this,
            [this] { ApriStampe(QStringLiteral("invio_comunicazioni")); });
    connect(aReportDocumenti, &QAction::triggered, this, &Tform_Principale::aReportDocumentiExecute);

    // Documents.
    aManuale = AzioneDocumento("aManuale", QStringLiteral("&Manuale"), QStringLiteral("Manuale.pdf"));
    aManuale->setIcon(QIcon(QStringLiteral(":/icone/manuale.png")));
    aAllegati = NuovaAzione("aAllegati", QStringLiteral("&Documenti"), QStringLiteral("documenti"));
    aAllCCNL = AzioneDocumento("aAllCCNL", QStringLiteral("&Contratto CCNL"), QStringLiteral("Contratto_GRUV_CCNL.pdf"));
    aAllegatoModQ = AzioneDocumento("aAllegatoModQ", QStringLiteral("&Allegato Mod. Q"), QStringLiteral("Allegato Mod. Q.pdf"));
    aAllInps = AzioneDocumento("aAllInps", QStringLiteral("C&omunicazione INPS"), QStringLiteral("Comunicazione INPS.pdf"));
    aIndiciTFR = AzioneDocumento("aIndiciTFR", QStringLiteral("Indici ISTAT &T.F.R."), QStringLiteral("Indici ISTAT T.F.R..pdf"));
    aCassaMalattia = AzioneDocumento("aCassaMalattia", QStringLiteral("Cassa &Malattia"), QStringLiteral("Cassa Malattia.pdf"));

    // Database.
    aConnectionDb = NuovaAzione("aConnectionDb", QStringLiteral("&Connessione Database"), QStringLiteral("connessione_database"));
    connect(aConnectionDb, &QAction::triggered, this, &Tform_Principale::aConnectionDbExecute);
    aBackupDB = NuovaAzione("aBackupDB", QStringLiteral("&Backup Database"), QStringLiteral("backup_database"));
    connect(aBackupDB, &QAction::triggered, this, &Tform_Principale::aBackupDBExecute);

    ribbon_main_menu = new TKVTRibbon(this);
    ribbon_main_menu->setObjectName(QStringLiteral("ribbon_main_menu"));
    ribbon_main_menu->ImpostaCaption(windowTitle());
    connect(ribbon_main_menu, &TKVTRibbon::HelpButtonClick, this, &Tform_Principale::ribbon_main_menuHelpButtonClick);

    rp_elaborazione_paghe = ribbon_main_menu->AggiungiPagina(QStringLiteral("rp_elaborazione_paghe"),
                                                             QStringLiteral("Elaborazione Paghe"), QStringLiteral("E"));
    rg_anagrafiche = rp_elaborazione_paghe->AggiungiGruppo(QStringLiteral("rg_anagrafiche"), QStringLiteral("Gestione"));
    rg_anagrafiche->AggiungiPulsante(a_anagrafiche_persone);
    rg_anagrafiche->AggiungiPulsante(a_contratti);
    rg_anagrafiche->AggiungiPulsante(a_cedolino, QStringLiteral("E"));
    rg_anagrafiche->AggiungiPulsante(a_elaborazione_cedolini, QStringLiteral("Z"));
    rg_stampe = rp_elaborazione_paghe->AggiungiGruppo(QStringLiteral("rg_stampe"), QStringLiteral("Stampe"));
    rg_stampe->AggiungiPulsante(aStampaCedolini, QStringLiteral("N"));
    rg_stampe->AggiungiPulsante(aStampaModuli, QStringLiteral("M"));
    rg_stampe->AggiungiPulsante(aReportDocumenti);
    rg_tabelle = rp_elaborazione_paghe->AggiungiGruppo(QStringLiteral("rg_tabelle"), QStringLiteral("Tabelle"));
    rg_tabelle->AggiungiPulsante(aMinimi, QStringLiteral("M"));
    rg_tabelle->AggiungiPulsante(aContributi, QStringLiteral("F"));
    rg_tabelle->AggiungiPulsante(aIndennita, QStringLiteral("V"));
    rg_utilita = rp_elaborazione_paghe->AggiungiGruppo(QStringLiteral("rg_utilita"), QStringLiteral("Utilità"));
    rg_utilita->AggiungiPulsante(aInvioComunicazioni);
    rg_utilita->AggiungiPulsante(aManuale, QStringLiteral("U"));
    rg_utilita->AggiungiElenco(aAllegati, {aAllCCNL, aAllegatoModQ, aAllInps, aIndiciTFR, aCassaMalattia},
                               QStringLiteral("O"));

    rp_strumenti = ribbon_main_menu->AggiungiPagina(QStringLiteral("rp_strumenti"), QStringLiteral("Strumenti"),
                                                    QStringLiteral("S"));
    rg_parametri = rp_strumenti->AggiungiGruppo(QStringLiteral("rg_parametri"), QStringLiteral("Parametri"));
    rg_parametri->AggiungiPulsante(a_anagrafica_azienda);
    rg_parametri->AggiungiPulsante(aGestioneUtenti);
    rg_parametri->AggiungiPulsante(eImpostazioniEmail);
    rg_database = rp_strumenti->AggiungiGruppo(QStringLiteral("rg_database"), QStringLiteral("Database"));
    rg_database->AggiungiPulsante(aConnectionDb);
    rg_database->AggiungiPulsante(aBackupDB);
    rg_database->AggiungiPulsante(aImportDB);
    rg_database->AggiungiPulsante(aLog);

    auto* centro = new QWidget(this);
    auto* colonna = new QVBoxLayout(centro);
    colonna->setContentsMargins(0, 0, 0, 0);
    colonna->setSpacing(0);
    colonna->addWidget(ribbon_main_menu);
    setCentralWidget(centro);
}

void Tform_Principale::FormCreate()
{
    try
    {
        EseguiAggiornamenti();
    }
    catch (const std::exception& e)
    {
        // An upgrade that could not even run leaves a schema that may not be the program's: the
        // login does not open on it. The next start offers the upgrade again.
        KVTInterazione().Messaggio(QStringLiteral("ERRORE: l'aggiornamento del database si è interrotto: ") +
                                       QString::fromUtf8(e.what()).trimmed() +
                                       QStringLiteral("\r\n\r\nIl programma verrà chiuso."),
                                   TKVTTipoMessaggio::Errore);
        TagApplicazione = KVT_TAG_TERMINA;
        return;
    }
    catch (...)
    {
        KVTInterazione().Messaggio(QStringLiteral("ERRORE: l'aggiornamento del database si è interrotto.\r\n\r\n"
                                                  "Il programma verrà chiuso."),
                                   TKVTTipoMessaggio::Errore);
        TagApplicazione = KVT_TAG_TERMINA;
        return;
    }
    // A declined or failed upgrade ends the start-up: no login on a schema that is not the
    // program's.
    if (TagApplicazione == KVT_TAG_TERMINA)
        return;

    // One change-password window serves every expired password of this start.
    auto cambioPassword = std::make_unique<Tform_KVTChangePassword>();
    auto entra = [&] {
        ApplicaLivelloUtente();
        AggiornaTitolo();
        LogLogin(QStringLiteral("LOGIN: OK"));
    };
    auto rifiuta = [](const QString& log, const QString& messaggio) {
        LogLogin(log);
        KVTInterazione().Messaggio(messaggio, TKVTTipoMessaggio::Informazione);
        // A refused user is nobody's current user: the next lines are not written in its name.
        UtenteCorrente = InizializzaUtente();
    };

    // A termination request (the application's tag 2) ends the loop before any window opens again.
    while (TagApplicazione != KVT_TAG_TERMINA)
    {
        {
            Tform_KVTLogin login;
            login.exec();
        }
        if (TagApplicazione == KVT_TAG_TERMINA)
            return;
        if (UtenteCorrente.Livello == -1)
        {
            TagApplicazione = KVT_TAG_TERMINA;
            return;
        }
        switch (UtenteCorrente.Stato)
        {
        case 0:
            entra();
            return;
        case 1:
            rifiuta(QStringLiteral("LOGIN: Utente disattivato"),
                    QStringLiteral("Utente disattivato. Contattare l'amministratore di sistema"));
            break;
        case 2:
            // ADMIN is in this state only before its first password: the change-password window
            // follows at once, without speaking of an expired password.
            if (UtenteCorrente.Utente == QLatin1String("ADMIN"))
                LogLogin(QStringLiteral("LOGIN: Primo accesso dell'amministratore"));
            else
            {
                LogLogin(QStringLiteral("LOGIN: Password scaduta"));
                KVTInterazione().Messaggio(QStringLiteral("Password scaduta. È necessario inserire la nuova password"),
                                           TKVTTipoMessaggio::Informazione);
            }
            if (TagApplicazione == KVT_TAG_TERMINA)
                return;
            if (cambioPassword->exec() == QDialog::Accepted && TagApplicazione != KVT_TAG_TERMINA)
            {
                entra();
                return;
            }
            UtenteCorrente = InizializzaUtente();
            break;
        case 3:
            rifiuta(QStringLiteral("LOGIN: Utente bloccato"),
                    QStringLiteral("Utente bloccato. Contattare l'amministratore di sistema"));
            break;
        case 4:
            rifiuta(QStringLiteral("LOGIN: Utente eliminato"), QStringLiteral("Utente cancellato"));
            break;
        default:
            TagApplicazione = KVT_TAG_TERMINA;
            return;
        }
    }
}

void Tform_Principale::EseguiAggiornamenti()
{
    // The start's own work, before anyone logs in: the backup and the scripts.
    const TKVTOperazioneDiSistema sistema;
    TKVTUpdater updater;
    updater.Aggiorna();
}

void Tform_Principale::ApplicaLivelloUtente()
{
    // A read-only viewer sends no mail and computes no payslip: the mass e-mail and the batch
    // computation are refused to it (also in their logic).
    aInvioComunicazioni->setEnabled(KVTLivelloConsente(TKVTAmbito::InvioEmail));
    a_elaborazione_cedolini->setEnabled(KVTLivelloConsente(TKVTAmbito::Cedolini));
    if (UtenteCorrente.Livello == 0)
        return;
    // The tables are the administrator's: shown, but disabled.
    rg_tabelle->setEnabled(false);
    for (QAction* a : {aMinimi, aContributi, aIndennita})
        a->setEnabled(false);
    if (rp_strumenti)
    {
        ribbon_main_menu->RimuoviPagina(QStringLiteral("Strumenti"));
        rp_strumenti = nullptr;
        rg_parametri = nullptr;
        rg_database = nullptr;
    }
    for (QAction* a : {a_anagrafica_azienda, aGestioneUtenti, eImpostazioniEmail, aConnectionDb, aBackupDB, aImportDB, aLog})
        a->setEnabled(false);
}

void Tform_Principale::AggiornaTitolo()
{
    setWindowTitle(windowTitle() + QStringLiteral(" - ") + KVTVersioneBreve(VerInfo().FileVersion()) +
                   QStringLiteral(" - UTENTE: ") + UtenteCorrente.Utente);
    ribbon_main_menu->ImpostaCaption(windowTitle());
}

QWidget* Tform_Principale::ApriStampe(const QString& modalita)
{
    // One new window for each command, a window of its own that closes with the main window.
    auto* stampe = new Tform_KVTStampe(this);
    stampe->ApriModalita(modalita);
    stampe->move(screen()->availableGeometry().center() - QPoint(stampe->width() / 2, stampe->height() / 2));
    stampe->raise();
    stampe->activateWindow();
    return stampe;
}

void Tform_Principale::aGestioneUtentiExecute()
{
    if (m_formsManager)
        m_formsManager->MostraForm(QStringLiteral("Tform_KVTGestioneUtenti"));
}

void Tform_Principale::aConnectionDbExecute()
{
    if (!SoloAmministratore())
        return;
    const QString prima = TKVTDatabase::StringaConnessione();
    if (TKVTDatabase::VerificaConnessione(true))
    {
        if (KVTStessoDatabase(TKVTDatabase::StringaConnessione(), prima))
            return;
        // Another database: the program has not checked it (its schema, its updates, its users),
        // so nothing more is done here. The program starts again on it, and the start offers
        // what that database needs, the creation of its tables for a new one.
        KVTInterazione().Messaggio(QStringLiteral("La connessione al database è stata cambiata.\r\n\r\nIl programma "
                                                  "verrà riavviato per usare il nuovo database: all'avvio lo "
                                                  "controllerà e, se è vuoto, proporrà di crearne le tabelle."),
                                   TKVTTipoMessaggio::Informazione);
        KVTRichiediRiavvio();
        TagApplicazione = KVT_TAG_TERMINA;
        // The closing line of the log would go to the new database, not checked yet.
        m_senzaDatabase = true;
        QApplication::closeAllWindows();
        return;
    }
    KVTInterazione().Messaggio(QStringLiteral("ERRORE durante la connessione al database. Il software verrà chiuso"),
                               TKVTTipoMessaggio::Errore);
    // The program ends at once, without the closing log line: with no database to write it
    // to, every attempt would bring the connection settings back.
    TagApplicazione = KVT_TAG_TERMINA;
    m_senzaDatabase = true;
    QApplication::closeAllWindows();
}

void Tform_Principale::aBackupDBExecute()
{
    if (!SoloAmministratore())
        return;
    if (!KVTInterazione().DomandaPredefinitaSi(
            QStringLiteral("Procedere con la procedura del salvataggio del database?\r\n\r\n"
                           "Il database sarà salvato nella cartella Backup del programma")))
        return;
    TKVTDatabase db;
    if (db.Backup())
        KVTInterazione().Messaggio(QStringLiteral("Salvataggio del database avvenuto con successo\r\n\r\n") + db.FileBackup());
    else
        KVTInterazione().Messaggio(QStringLiteral("ERRORE: Non è stato possibile effettuare il salvataggio del database."
                                                  "\r\n\r\nControllare i permessi della cartella Backup del programma"),
                                   TKVTTipoMessaggio::Errore);
}

void Tform_Principale::aReportDocumentiExecute()
{
    QString risposta;
    // The day is asked in the date field of the other windows.
    if (!KVTInterazione().InputData(
            QStringLiteral("Report Documenti Scaduti"),
            QStringLiteral("Inserire la data per stampare il report dei documenti d'identità che "
                           "scadono entro il (solo per i contratti attivi):"),
            risposta) ||
        risposta.trimmed().isEmpty())
        return;
    const QDate scadenza = LeggiGiorno(risposta);
    if (!scadenza.isValid() || scadenza <= DataNulla())
    {
        KVTInterazione().Messaggio(QStringLiteral("Data non valida: \"") + risposta.trimmed() +
                                       QStringLiteral("\". Scrivere la data come gg/mm/aaaa, per esempio 31/12/2026."),
                                   TKVTTipoMessaggio::Avviso);
        return;
    }
    TKVTStampe stampe;
    const QString contatore =
        stampe.CalcolaDatiStampa(QDateTime(scadenza, QTime(0, 0)), 0, QDate(1899, 12, 30), QString());
    SKVTRichiestaStampa richiesta;
    richiesta.Modo = KVT_MODO_ANTEPRIMA;
    richiesta.Percorso = CartellaPDF();
    richiesta.FilePdf = QStringLiteral("report_documenti");
    richiesta.Stampa = QStringLiteral("documenti_scaduti");
    richiesta.DataScadenza = scadenza;
    if (stampe.EseguiStampa(contatore, richiesta) == KVT_STAMPA_VUOTA)
        KVTInterazione().Messaggio(TestoEsitoStampa(KVT_STAMPA_VUOTA), TKVTTipoMessaggio::Informazione);
}

bool Tform_Principale::ApriDocumento(const QString& nomeFile)
{
    const QString file = CartellaApplicazione() + QStringLiteral("Allegati/") + nomeFile;
    if (!QFileInfo(file).isFile())
    {
        KVTInterazione().Messaggio(QStringLiteral("Il documento \"") + nomeFile +
                                       QStringLiteral("\" non è presente nella cartella dei documenti del programma:\r\n") +
                                       file,
                                   TKVTTipoMessaggio::Avviso);
        return false;
    }
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
        return true;
    KVTInterazione().Messaggio(QStringLiteral("Impossibile aprire il documento \"") + nomeFile +
                                   QStringLiteral("\": il sistema non ha un programma per leggerlo.\r\n") + file,
                               TKVTTipoMessaggio::Avviso);
    return false;
}

void Tform_Principale::CreaVistaPaginaIniziale()
{
    wb_index = new QWebEngineView(centralWidget());
    wb_index->setObjectName(QStringLiteral("wb_index"));
    wb_index->setPage(new TKVTPaginaLocale(wb_index));
    centralWidget()->layout()->addWidget(wb_index);
}

void Tform_Principale::MostraHomePage()
{
    const QString file = CartellaApplicazione() + QStringLiteral("Help/HomeHtml/index.htm");
    if (!QFileInfo(file).isFile())
    {
        wb_index->setHtml(QStringLiteral("<html><body style=\"font-family: sans-serif; margin: 24px\"><p>La pagina "
                                         "iniziale non è presente nella cartella del programma:</p><p>") +
                          EscapeHTML(file) + QStringLiteral("</p></body></html>"));
        return;
    }
    QUrl pagina = QUrl::fromLocalFile(file);
    QUrlQuery versione;
    versione.addQueryItem(QStringLiteral("versione"), KVTVersioneBreve(VerInfo().FileVersion()));
    // The page points each level to the commands it can reach.
    versione.addQueryItem(QStringLiteral("livello"), QString::number(UtenteCorrente.Livello));
    pagina.setQuery(versione);
    wb_index->load(pagina);
}

void Tform_Principale::ribbon_main_menuHelpButtonClick()
{
    showMaximized();
    MostraHomePage();
}

void Tform_Principale::showEvent(QShowEvent* evento)
{
    QMainWindow::showEvent(evento);
    if (!m_mostrata && !evento->spontaneous())
    {
        m_mostrata = true;
        FormShow();
    }
}

void Tform_Principale::FormShow()
{
    CaricaListeLuoghi();
    // The browser starts once the window has been drawn (its engine takes a while the first
    // time), and the question waits for the window too.
    QTimer::singleShot(0, this, &Tform_Principale::MostraHomePage);
    QTimer::singleShot(0, this, &Tform_Principale::OffriDatiAzienda);
}

void Tform_Principale::OffriDatiAzienda()
{
    // Offered only when this build has the office window to enter them.
    if (!m_formsManager || !TKVTFormsManager::Disponibile(QStringLiteral("Tform_Azienda_DatiAzienda")) ||
        AnagraficaAziendaPresente())
        return;
    if (KVTInterazione().DomandaPredefinitaSi(
            QStringLiteral("I dati anagrafici dell'azienda non sono ancora stati inseriti. È "
                           "necessario inserirli per poter effettuare le stampe.\r\n\r\n"
                           "Si desidera inserirli ora?")))
        m_formsManager->MostraForm(QStringLiteral("Tform_Azienda_DatiAzienda"));
}

void Tform_Principale::FormClose()
{
    LiberaListeLuoghi();
    if (!m_senzaDatabase)
        KVTScriviLog(kSorgente, QStringLiteral("Programma chiuso"), 1);
    m_formsManager.reset();
}

void Tform_Principale::closeEvent(QCloseEvent* evento)
{
    // The other windows close first, as their own close buttons would: one holding changes not
    // saved asks, and its No keeps the program open.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible() && !w->close())
        {
            evento->ignore();
            return;
        }
    ScriviIni(FileIni(), kSezioneFinestra, kChiaveGeometria, KVTTestoGeometria(this));
    FormClose();
    evento->accept();
    // Closing the main window ends the program, whatever other window is still open.
    QCoreApplication::quit();
}
