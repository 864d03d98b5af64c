#include "U_dll_handler.h"
#include "U_kvtformsmanager.h"
#include "U_kvtstampe_form.h"
#include "kvt_pilota_finestre.h"
#include "kvt_principale_test.h"
#include "kvt_stampa_test.h"
#include "kvt_stato_desktop.h"
#include "kvt_test_support.h"
#include "u_KVTAvvio.h"
#include "u_KVTDatabase.h"
#include "u_KVTGlobali.h"
#include "u_KVTIni.h"
#include "u_KVTRibbon.h"
#include "u_KVTUtenti.h"
#include "u_Principale.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QToolButton>
#include <QUrl>
#include <QWebEngineView>
#include <memory>

namespace
{
/// The login lines of the windows, each as "user|text".
QStringList LogLogin()
{
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT Utente, Descrizione FROM tb_Log WHERE Sorgente LIKE 'Tform%' ORDER BY ID_Log"));
    QStringList r;
    for (; !db.Eof(); db.Next())
        r.append(db.FieldByName(QStringLiteral("Utente")).AsString() + u'|' +
                 db.FieldByName(QStringLiteral("Descrizione")).AsString());
    return r;
}

/// The caption and title of the modal window of a class that the caller's next command opens,
/// read once it shows; it is then closed with its button.
struct Intestazione
{
    QString titolo;
    QString sottotitolo;
};
std::shared_ptr<Intestazione> LeggiEChiudi(const char* classe, const char* pulsante)
{
    auto letta = std::make_shared<Intestazione>();
    const auto finestra = [classe]() -> QWidget*
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && QLatin1String(w->metaObject()->className()) == QLatin1String(classe))
                return w;
        return nullptr;
    };
    KVTQuandoPronto([finestra] { return finestra() != nullptr; },
                    [finestra, letta, pulsante]
                    {
                        QWidget* w = finestra();
                        letta->titolo = w->windowTitle();
                        letta->sottotitolo = w->findChild<QLabel*>(QStringLiteral("label_title"))->text();
                        w->findChild<QPushButton*>(QString::fromLatin1(pulsante))->click();
                    });
    return letta;
}
} // namespace

using LoginLoopTest = KVTTestDatabase;

/// The main window's creation on an up-to-date database: the login loop until a user enters or
/// the start-up ends, for every state a user can be in.
TEST_P(LoginLoopTest, EveryStateOfTheUserLeadsWhereItShould)
{
    using Credenziali = QList<QPair<QString, QString>>;
    const QPair<QString, QString> giusta{QStringLiteral("rossi"), QStringLiteral("Giusta11")};
    struct Caso
    {
        const char* nome;
        int livello;
        int stato;
        Credenziali login; // then Esci
        QStringList nuovePassword;
        QStringList messaggi;
        QStringList log;
        bool entra;
        int statoDopo;
        int finestreLogin;
    };
    const QString errati = QStringLiteral("Nome Utente o password errati");
    const QString scaduta = QStringLiteral("Password scaduta. È necessario inserire la nuova password");
    const Caso casi[] = {
        {"active", 10, 0, {giusta}, {}, {}, {QStringLiteral("ROSSI|LOGIN: OK")}, true, 0, 1},
        {"wrong password, then Esci", 10, 0, {{QStringLiteral("ROSSI"), QStringLiteral("Giusta22")}}, {}, {errati},
         {QStringLiteral("Guest|LOGIN: Login errata ROSSI")}, false, 0, 2},
        {"unknown name", 10, 0, {{QStringLiteral("VERDI"), QStringLiteral("Giusta11")}}, {}, {errati},
         {QStringLiteral("Guest|LOGIN: Login errata VERDI")}, false, 0, 2},
        {"wrong, then right", 20, 0, {{QStringLiteral("ROSSI"), QStringLiteral("giusta11")}, giusta}, {}, {errati},
         {QStringLiteral("Guest|LOGIN: Login errata ROSSI"), QStringLiteral("ROSSI|LOGIN: OK")}, true, 0, 2},
        {"disabled", 10, 1, {giusta, {QStringLiteral("ROSSI"), QStringLiteral("x")}}, {},
         {QStringLiteral("Utente disattivato. Contattare l'amministratore di sistema"), errati},
         {QStringLiteral("ROSSI|LOGIN: Utente disattivato"), QStringLiteral("Guest|LOGIN: Login errata ROSSI")}, false, 1, 3},
        {"blocked", 10, 3, {giusta}, {}, {QStringLiteral("Utente bloccato. Contattare l'amministratore di sistema")},
         {QStringLiteral("ROSSI|LOGIN: Utente bloccato")}, false, 3, 2},
        {"deleted", 10, 4, {giusta}, {}, {QStringLiteral("Utente cancellato")},
         {QStringLiteral("ROSSI|LOGIN: Utente eliminato")}, false, 4, 2},
        {"expired, new password", 20, 2, {giusta}, {QStringLiteral("Nuova123")}, {scaduta},
         {QStringLiteral("ROSSI|LOGIN: Password scaduta"), QStringLiteral("ROSSI|LOGIN: OK")}, true, 0, 1},
        {"expired, Annulla", 20, 2, {giusta}, {}, {scaduta}, {QStringLiteral("ROSSI|LOGIN: Password scaduta")}, false, 2, 2},
        {"unknown state", 10, 7, {giusta}, {}, {}, {}, false, 7, 1},
        // ADMIN has no password yet: an empty field leads straight to the choice of one.
        {"first administrator login", 10, 0, {{QStringLiteral("admin"), QString()}}, {QStringLiteral("Admin123")}, {},
         {QStringLiteral("ADMIN|LOGIN: Primo accesso dell'amministratore"), QStringLiteral("ADMIN|LOGIN: OK")}, true,
         0, 1},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        ImpostaRossi(c.livello, c.stato);
        TKVTDatabase().Query(QStringLiteral("DELETE FROM tb_Log"), 1);
        interazione.Messaggi.clear();
        TagApplicazione = 0;

        KVTPilotaFinestre pilota;
        pilota.Login = c.login;
        pilota.NuovePassword = c.nuovePassword;
        Tform_Principale principale;

        EXPECT_EQ(interazione.Messaggi, c.messaggi);
        EXPECT_EQ(LogLogin(), c.log);
        EXPECT_EQ(TagApplicazione != KVT_TAG_TERMINA, c.entra);
        EXPECT_EQ(pilota.LoginMostrati, c.finestreLogin); // Esci once the typed logins are used up
        EXPECT_EQ(TKVTUtenti().Login(QStringLiteral("ROSSI"), QString(), true).Stato, c.statoDopo);
        if (!c.entra)
            continue;
        // The caption carries the version and the user; the tools of "Strumenti" are the
        // administrator's only.
        EXPECT_TRUE(principale.windowTitle().startsWith(QStringLiteral("Mirtane & GRUV 4 - ")));
        EXPECT_TRUE(principale.windowTitle().endsWith(QStringLiteral(" - UTENTE: ") + UtenteCorrente.Utente));
        EXPECT_EQ(principale.rp_strumenti != nullptr, UtenteCorrente.Livello == 0);
        if (!c.nuovePassword.isEmpty())
        {
            EXPECT_EQ(TKVTUtenti().Login(UtenteCorrente.Utente, c.nuovePassword.first(), false).Stato, 0);
        }
    }
}

TEST_P(LoginLoopTest, TheAdministratorOpensTheUserManagementModally)
{
    KVTPilotaFinestre pilota;
    pilota.Login = {{QStringLiteral("ADMIN"), QStringLiteral("x")}};
    pilota.NuovePassword = {QStringLiteral("Admin123")};
    Tform_Principale principale;
    ASSERT_NE(principale.rp_strumenti, nullptr);

    const auto letta = LeggiEChiudi("Tform_KVTGestioneUtenti", "cmd_annulla");
    principale.aGestioneUtenti->trigger(); // returns once the window has closed
    EXPECT_EQ(letta->titolo, QStringLiteral("Mirtane & GRUV  "));
    EXPECT_EQ(letta->sottotitolo, QStringLiteral("Gestione Utenti"));
}

KVT_SU_ENTRAMBI(LoginLoopTest);

// ---------------------------------------------------------------------------------------------
// The main window after the login: ribbon, commands, home page, documents.

namespace
{
const QString kRiservato = QStringLiteral("Operazione riservata all'amministratore di sistema");

/// Records the addresses handed to the desktop instead of opening them.
class RegistroIndirizzi : public QObject
{
    Q_OBJECT

public:
    explicit RegistroIndirizzi(const QStringList& schemi)
        : m_schemi(schemi)
    {
        for (const QString& s : m_schemi)
            QDesktopServices::setUrlHandler(s, this, "Apri");
    }
    ~RegistroIndirizzi() override
    {
        for (const QString& s : m_schemi)
            QDesktopServices::unsetUrlHandler(s);
    }

    QList<QUrl> Aperti;

public Q_SLOTS:
    void Apri(const QUrl& url) { Aperti.append(url); }

private:
    QStringList m_schemi;
};

QStringList AzioniAbilitate(const Tform_Principale& principale)
{
    QStringList nomi;
    for (const QAction* a : principale.amPrincipale->actions())
        if (a->isEnabled())
            nomi.append(a->objectName());
    nomi.sort();
    return nomi;
}
} // namespace

using MainWindowTest = KVTTestPrincipale;

/// What each level sees: the administrator everything, the operator and the viewer the tab
/// "Elaborazione Paghe" with the group "Tabelle" disabled and no tab "Strumenti". Commands whose
/// window or print is not in this build are disabled at every level.
TEST_P(MainWindowTest, TheRibbonFollowsTheLevelOfTheUser)
{
    const QStringList documenti = {QStringLiteral("aAllCCNL"), QStringLiteral("aAllInps"), QStringLiteral("aAllegatoModQ"),
                                   QStringLiteral("aAllegati"), QStringLiteral("aCassaMalattia"), QStringLiteral("aIndiciTFR"),
                                   QStringLiteral("aManuale"), QStringLiteral("aReportDocumenti")};
    struct Caso
    {
        int livello;
        QStringList schede;
        bool tabelle;
        QStringList altreAbilitate;
    };
    const Caso casi[] = {
        {0,
         {QStringLiteral("Elaborazione Paghe"), QStringLiteral("Strumenti")},
         true,
         {QStringLiteral("aBackupDB"), QStringLiteral("aConnectionDb"), QStringLiteral("aContributi"),
          QStringLiteral("aGestioneUtenti"), QStringLiteral("aImportDB"), QStringLiteral("aIndennita"), QStringLiteral("aLog"), QStringLiteral("aMinimi"),
          QStringLiteral("a_anagrafica_azienda"), QStringLiteral("a_anagrafiche_persone"),
          QStringLiteral("a_cedolino"), QStringLiteral("a_contratti"), QStringLiteral("a_elaborazione_cedolini"), QStringLiteral("aStampaCedolini"), QStringLiteral("aStampaModuli"),
          QStringLiteral("aInvioComunicazioni"), QStringLiteral("eImpostazioniEmail")}},
        {10, {QStringLiteral("Elaborazione Paghe")}, false,
         {QStringLiteral("a_anagrafiche_persone"), QStringLiteral("a_cedolino"), QStringLiteral("a_contratti"),
          QStringLiteral("a_elaborazione_cedolini"), QStringLiteral("aStampaCedolini"),
          QStringLiteral("aStampaModuli"), QStringLiteral("aInvioComunicazioni")}},
        // A viewer prints but sends no mail and computes no payslip.
        {20, {QStringLiteral("Elaborazione Paghe")}, false,
         {QStringLiteral("a_anagrafiche_persone"), QStringLiteral("a_cedolino"), QStringLiteral("a_contratti"), QStringLiteral("aStampaCedolini"),
          QStringLiteral("aStampaModuli")}},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.livello);
        auto principale = Entra(c.livello);
        QStringList schede;
        for (const TKVTRibbonPagina* p : principale->ribbon_main_menu->Pagine())
            schede.append(p->Caption());
        EXPECT_EQ(schede, c.schede);
        EXPECT_EQ(principale->rp_strumenti != nullptr, c.livello == 0);
        QStringList gruppi;
        for (const TKVTRibbonGruppo* g : principale->rp_elaborazione_paghe->Gruppi())
            gruppi.append(g->Titolo());
        EXPECT_EQ(gruppi, (QStringList{QStringLiteral("Gestione"), QStringLiteral("Stampe"), QStringLiteral("Tabelle"),
                                       QStringLiteral("Utilità")}));
        EXPECT_EQ(principale->rg_tabelle->isEnabled(), c.tabelle);
        EXPECT_FALSE(principale->rg_tabelle->isHidden()); // disabled, never hidden
        QStringList attese = documenti + c.altreAbilitate;
        attese.sort();
        EXPECT_EQ(AzioniAbilitate(*principale), attese);
        const QString titolo = QStringLiteral("Mirtane & GRUV 4 - ") + KVTVersioneBreve(VerInfo().FileVersion()) +
                               QStringLiteral(" - UTENTE: ROSSI");
        EXPECT_EQ(principale->windowTitle(), titolo);
        EXPECT_EQ(principale->ribbon_main_menu->Caption(), titolo);
        principale->close();
    }
}

/// The window's caption is shown once, in its title bar (the ribbon's tab row does not repeat it),
/// and the window opens again where and as large as the user left it.
TEST_P(MainWindowTest, OneCaptionAndThePlaceAndSizeOfTheLastRun)
{
    const QRect lasciata(120, 80, 1000, 640);
    {
        auto principale = Entra(0);
        principale->show();
        KVTAttendi(50);
        for (const QLabel* l : principale->ribbon_main_menu->findChildren<QLabel*>())
            EXPECT_FALSE(l->isVisible() && l->text().contains(QStringLiteral("UTENTE"))) << l->text().toStdString();
        KVTSalvaSchermata(principale.get(), QStringLiteral("main_window_caption"));
        principale->setGeometry(lasciata);
        KVTAttendi(20);
        principale->close();
    }
    // The client area is kept, not the frame: a desktop that adds its frame later does not bring
    // the window back lower by its title bar.
    EXPECT_EQ(LeggiIni(FileIni(), QStringLiteral("PRINCIPALE"), QStringLiteral("Geometria")),
              QStringLiteral("120,80,1000,640,0"));
    {
        auto principale = Entra(0);
        principale->show();
        KVTAttendi(50);
        EXPECT_EQ(principale->geometry(), lasciata);
        // Left maximised: maximised again, and its place and size as before when restored.
        principale->showMaximized();
        KVTAttendi(50);
        principale->close();
    }
    EXPECT_EQ(LeggiIni(FileIni(), QStringLiteral("PRINCIPALE"), QStringLiteral("Geometria")),
              QStringLiteral("120,80,1000,640,1"));
    {
        auto principale = Entra(0);
        principale->show();
        KVTAttendi(50);
        EXPECT_TRUE(principale->isMaximized());
        principale->showNormal();
        KVTAttendi(50);
        EXPECT_EQ(principale->geometry(), lasciata);
        principale->close();
    }
    // The form an earlier version wrote is still read.
    {
        auto principale = Entra(0);
        principale->setGeometry(QRect(60, 40, 900, 600));
        ScriviIni(FileIni(), QStringLiteral("PRINCIPALE"), QStringLiteral("Geometria"),
                  QString::fromLatin1(principale->saveGeometry().toBase64()));
        principale->hide();
    }
    auto principale = Entra(0);
    principale->show();
    KVTAttendi(50);
    EXPECT_EQ(principale->geometry().size(), QSize(900, 600));
    principale->close();
}

/// The window left maximised opens maximised, as after the program's own restart on another
/// database, and stays so once its home page has drawn, also under a window manager, although the
/// page view makes the window's native window again after it has opened.
TEST_P(MainWindowTest, TheWindowLeftMaximisedOpensMaximisedWithItsHomePage)
{
    InstallaHomePage();
    ScriviIni(FileIni(), QStringLiteral("PRINCIPALE"), QStringLiteral("Geometria"), QStringLiteral("120,80,1000,640,1"));
    auto principale = Entra(0);
    MostraEAttendi(*principale);
    const QSize schermo = principale->screen()->availableGeometry().size();
    const auto massimizzata = [&]
    { return principale->isMaximized() && principale->frameGeometry().size() == schermo; };
    EXPECT_TRUE(KVTAttendiDesktop(massimizzata));
    // Still so once the home page has drawn and the desktop has handled the window made again.
    EXPECT_TRUE(KVTAttendiDisegno(principale->wb_index, 60000));
    EXPECT_TRUE(KVTAttendiDesktop([&] { return KVTFinestraSistemata(principale.get()); }, 60000));
    EXPECT_TRUE(massimizzata()) << principale->frameGeometry().width() << "x" << principale->frameGeometry().height()
                                << " su " << schermo.width() << "x" << schermo.height();
    KVTSalvaSchermata(principale.get(),
                      QStringLiteral("main_window_maximised-") + QString::fromLatin1(qgetenv("QT_QPA_PLATFORM")));
    principale->close();
    // Closed maximised: maximised at the next start.
    EXPECT_TRUE(LeggiIni(FileIni(), QStringLiteral("PRINCIPALE"), QStringLiteral("Geometria")).endsWith(u",1"));
}

/// Backup and connection settings belong to the administrator: the commands themselves refuse
/// anyone else, whatever the ribbon shows.
TEST_P(MainWindowTest, BackupAndConnectionSettingsAreTheAdministratorsOnly)
{
    const QString cartellaBackup = ambiente->Cartella() + QStringLiteral("Backup");
    {
        auto operatore = Entra(10);
        interazione.Messaggi.clear();
        operatore->aBackupDBExecute();
        operatore->aConnectionDbExecute();
        EXPECT_EQ(interazione.Messaggi, (QStringList{kRiservato, kRiservato}));
        EXPECT_TRUE(interazione.Domande.isEmpty());
        EXPECT_TRUE(interazione.DialoghiMostrati.isEmpty());
        EXPECT_TRUE(QDir(cartellaBackup).isEmpty());
        operatore->close();
    }

    auto amministratore = Entra(0);
    interazione.Messaggi.clear();
    interazione.Risposte = {false, true};
    amministratore->aBackupDB->trigger(); // No: nothing written
    EXPECT_TRUE(QDir(cartellaBackup).isEmpty());
    amministratore->aBackupDB->trigger();
    ASSERT_EQ(interazione.Messaggi.size(), 1);
    EXPECT_TRUE(interazione.Messaggi[0].startsWith(QStringLiteral("Salvataggio del database avvenuto con successo")));
    EXPECT_EQ(QDir(cartellaBackup).entryList(QDir::Files).size(), 1);

    // Settings confirmed as they are: the program goes on.
    interazione.Messaggi.clear();
    TKVTInterazioneScriptata::Dialogo conferma;
    conferma.Esito = KVT_MR_OK;
    interazione.Dialoghi = {conferma};
    amministratore->aConnectionDb->trigger();
    EXPECT_EQ(interazione.DialoghiMostrati.size(), 1);
    EXPECT_TRUE(interazione.Messaggi.isEmpty()) << interazione.Messaggi.join(QStringLiteral("|")).toStdString();
    EXPECT_NE(TagApplicazione, KVT_TAG_TERMINA);

    // Settings that no longer connect: the error box, then the program ends.
    TKVTIniFile(ambiente->FileIni())
        .Scrivi(QStringLiteral("DATABASE"), QStringLiteral("ConnectionString_AutSqlServer"),
                QStringLiteral("driver=QPSQL;host=/nessuna/cartella;port=1;database=nessuno"));
    amministratore->aConnectionDb->trigger();
    EXPECT_EQ(interazione.Messaggi.value(0),
              QStringLiteral("ERRORE durante la connessione al database. Il software verrà chiuso"));
    EXPECT_EQ(TagApplicazione, KVT_TAG_TERMINA);
    EXPECT_FALSE(amministratore->isVisible());
}

/// Connection settings changed to another database that connects: the program says it starts
/// again and ends without doing anything more, on the new database (not checked yet) nor on the
/// old one; the new start is then asked for.
TEST_P(MainWindowTest, AChangedConnectionRestartsTheProgram)
{
    auto amministratore = Entra(0);
    amministratore->show();
    QFile ini(ambiente->FileIni());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray impostazioni = ini.readAll();
    ini.close();
    const QString prima = TKVTDatabase::StringaConnessione();
    interazione.Messaggi.clear();
    TKVTInterazioneScriptata::Dialogo nuovo;
    nuovo.Esito = KVT_MR_OK;
    nuovo.Driver = QStringLiteral("QSQLITE");
    nuovo.NomeDB = QStringLiteral("NUOVO_STUDIO");
    interazione.Dialoghi = {nuovo};
    amministratore->aConnectionDb->trigger();

    EXPECT_NE(TKVTDatabase::StringaConnessione(), prima);
    EXPECT_EQ(interazione.Messaggi,
              QStringList{QStringLiteral("La connessione al database è stata cambiata.\r\n\r\nIl programma verrà "
                                         "riavviato per usare il nuovo database: all'avvio lo controllerà e, se è "
                                         "vuoto, proporrà di crearne le tabelle.")});
    EXPECT_TRUE(KVTRiavvioRichiesto());
    EXPECT_EQ(TagApplicazione, KVT_TAG_TERMINA);
    EXPECT_FALSE(amministratore->isVisible());
    // The new database has not been written to: no table, no log line.
    {
        QSqlDatabase nuovoDb = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("nuovo_studio"));
        nuovoDb.setDatabaseName(ambiente->Cartella() + QStringLiteral("NUOVO_STUDIO.sqlite"));
        ASSERT_TRUE(nuovoDb.open());
        QSqlQuery tabelle(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"), nuovoDb);
        ASSERT_TRUE(tabelle.next());
        EXPECT_EQ(tabelle.value(0).toInt(), 0);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("nuovo_studio"));
    // Nor has the old one: the end of this run is not logged there either.
    KVTChiudiConnessioni();
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(impostazioni);
    ini.close();
    EXPECT_FALSE(KVTRigheLog(QStringLiteral("Tform_Principale"), 1).contains(QStringLiteral("Programma chiuso")));
}

/// The documents of "Allegati": a missing file gets a message naming it; a present one goes to
/// the desktop's viewer.
TEST_P(MainWindowTest, DocumentsOpenWithTheDesktopOrNameTheMissingFile)
{
    auto principale = Entra(20);
    RegistroIndirizzi desktop({QStringLiteral("file")});
    struct Caso
    {
        QAction* azione;
        const char* file;
    };
    const Caso casi[] = {
        {principale->aManuale, "Manuale.pdf"},
        {principale->aAllCCNL, "Contratto_GRUV_CCNL.pdf"},
        {principale->aAllegatoModQ, "Allegato Mod. Q.pdf"},
        {principale->aAllInps, "Comunicazione INPS.pdf"},
        {principale->aIndiciTFR, "Indici ISTAT T.F.R..pdf"},
        {principale->aCassaMalattia, "Cassa Malattia.pdf"},
    };
    const QString allegati = ambiente->Cartella() + QStringLiteral("Allegati/");
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.file);
        const QString file = QString::fromLatin1(c.file);
        interazione.Messaggi.clear();
        c.azione->trigger();
        ASSERT_EQ(interazione.Messaggi.size(), 1);
        EXPECT_EQ(interazione.Messaggi[0], QStringLiteral("Il documento \"") + file +
                                               QStringLiteral("\" non è presente nella cartella dei documenti del "
                                                              "programma:\r\n") +
                                               allegati + file);
        EXPECT_TRUE(desktop.Aperti.isEmpty());

        QDir().mkpath(allegati);
        QFile pdf(allegati + file);
        ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
        pdf.write("%PDF-1.4\n");
        pdf.close();
        interazione.Messaggi.clear();
        c.azione->trigger();
        EXPECT_TRUE(interazione.Messaggi.isEmpty());
        ASSERT_EQ(desktop.Aperti.size(), 1);
        EXPECT_EQ(desktop.Aperti.takeFirst(), QUrl::fromLocalFile(allegati + file));
    }
    // The list of "Documenti" holds the five documents, in order.
    const auto* elenco = principale->ribbon_main_menu->findChild<QToolButton*>(QStringLiteral("btn_aAllegati"));
    ASSERT_NE(elenco, nullptr);
    ASSERT_NE(elenco->menu(), nullptr);
    EXPECT_EQ(elenco->menu()->actions(), (QList<QAction*>{principale->aAllCCNL, principale->aAllegatoModQ, principale->aAllInps,
                                                          principale->aIndiciTFR, principale->aCassaMalattia}));
}

/// Shown, the window loads its home page (with the version; a web link goes to the system's
/// browser, the page stays) and the place-name lists, which go when it closes. Screenshots of
/// the administrator's and the viewer's window.
TEST_P(MainWindowTest, TheHomePageAndThePlaceNamesComeWithTheWindow)
{
    InstallaHomePage();
    RegistroIndirizzi browser({QStringLiteral("http"), QStringLiteral("https")});
    // What each level is pointed to: the office's data and the users only for the administrator.
    struct Caso
    {
        int livello;
        QStringList presenti;
        QStringList assenti;
    };
    const Caso casi[] = {
        {0,
         {QStringLiteral("Strumenti › Anagrafica Azienda"), QStringLiteral("Strumenti › Gestione Utenti"),
          QStringLiteral("Anagrafiche Persone")},
         {QStringLiteral("sola consultazione")}},
        {10,
         {QStringLiteral("Anagrafiche Persone"), QStringLiteral("Cedolino"),
          QStringLiteral("le aggiorna l'amministratore")},
         {QStringLiteral("Strumenti ›"), QStringLiteral("sola consultazione")}},
        {20,
         {QStringLiteral("sola consultazione"), QStringLiteral("Stampe"), QStringLiteral("spetta agli operatori")},
         {QStringLiteral("Strumenti ›"), QStringLiteral("elaborarlo")}},
    };
    for (const Caso& c : casi)
    {
        const int livello = c.livello;
        SCOPED_TRACE(livello);
        auto principale = Entra(livello);
        EXPECT_TRUE(ListaComuni.isEmpty());
        MostraEAttendi(*principale);
        EXPECT_TRUE(ListaComuni.contains(QStringLiteral("ROMA")));
        EXPECT_TRUE(ListaStati.contains(QStringLiteral("FRANCIA")));
        EXPECT_TRUE(ListaProvince.contains(QStringLiteral("RM")));
        EXPECT_EQ(principale->wb_index->title(), QStringLiteral("Mirtane & GRUV 4"));
        QString versione;
        principale->wb_index->page()->runJavaScript(QStringLiteral("document.getElementById('versione').textContent"),
                                                    [&](const QVariant& v) { versione = v.toString(); });
        ASSERT_TRUE(KVTAttendiFinche([&] { return !versione.isEmpty(); }));
        EXPECT_EQ(versione, QStringLiteral("Versione ") + KVTVersioneBreve(VerInfo().FileVersion()));
        QString mostrato;
        principale->wb_index->page()->runJavaScript(QStringLiteral("document.body.innerText"),
                                                    [&](const QVariant& v) { mostrato = v.toString(); });
        ASSERT_TRUE(KVTAttendiFinche([&] { return !mostrato.isEmpty(); }));
        for (const QString& t : c.presenti)
            EXPECT_TRUE(mostrato.contains(t)) << t.toStdString();
        for (const QString& t : c.assenti)
            EXPECT_FALSE(mostrato.contains(t)) << t.toStdString();
        KVTSalvaSchermata(principale.get(), QStringLiteral("main_window_level_%1").arg(livello));

        const QUrl home = principale->wb_index->url();
        principale->wb_index->page()->runJavaScript(QStringLiteral("document.getElementById('link_inps').click()"));
        ASSERT_TRUE(KVTAttendiFinche([&] { return !browser.Aperti.isEmpty(); }));
        EXPECT_EQ(browser.Aperti.takeFirst(), QUrl(QStringLiteral("https://www.inps.it/")));
        KVTAttendi(100);
        EXPECT_EQ(principale->wb_index->url(), home);

        // The help button: the window maximised, the home page shown.
        principale->ribbon_main_menu->PulsanteAiuto()->click();
        EXPECT_TRUE(principale->windowState() & Qt::WindowMaximized);
        EXPECT_EQ(principale->wb_index->url(), home);

        principale->close();
        EXPECT_TRUE(ListaComuni.isEmpty() && ListaStati.isEmpty() && ListaProvince.isEmpty());
        EXPECT_EQ(KVTRigheLog(QStringLiteral("Tform_Principale"), 1).last(), QStringLiteral("Programma chiuso"));
    }
}

namespace
{
/// The libraries of a graphics driver the process has loaded (the system's OpenGL drivers and the
/// compiler of their software emulation), by file name.
QStringList DriverGraficiCaricati()
{
    static const QRegularExpression driver(QStringLiteral("(_dri\\.so|libgallium|libLLVM|libGLX_mesa|libEGL_mesa)"));
    QFile mappe(QStringLiteral("/proc/self/maps"));
    QStringList trovati;
    if (mappe.open(QIODevice::ReadOnly))
        for (const QByteArray& riga : mappe.readAll().split('\n'))
        {
            const QString file = QFileInfo(QString::fromUtf8(riga.simplified().split(' ').value(5))).fileName();
            if (driver.match(file).hasMatch() && !trovati.contains(file))
                trovati.append(file);
        }
    return trovati;
}
} // namespace

/// With its home page drawn (the web engine started), the program's process holds no graphics
/// driver: its views, and the engine's pages, draw with the processor. On an X server without a
/// graphics card the driver would be the software emulation with its compiler, about 53 MB.
TEST_P(MainWindowTest, TheHomePageIsDrawnWithoutAGraphicsDriver)
{
    InstallaHomePage();
    auto principale = Entra(0);
    MostraEAttendi(*principale);
    EXPECT_EQ(principale->wb_index->title(), QStringLiteral("Mirtane & GRUV 4"));
    EXPECT_EQ(DriverGraficiCaricati(), QStringList());
    principale->close();
}

/// The office's data missing: the question comes once the window is shown, whatever the level,
/// and Yes opens the office window; it is not asked while this build has no office window.
TEST_P(MainWindowTest, MissingOfficeDataAreOfferedWhenTheOfficeWindowExists)
{
    struct Caso
    {
        const char* nome;
        bool registrata;
        bool righe;
        bool risposta;
        int domande;
        int aperture;
    };
    const Caso casi[] = {
        {"missing, Yes", true, false, true, 1, 1},
        {"missing, No", true, false, false, 1, 0},
        {"present", true, true, true, 0, 0},
        {"no office window in this build", false, false, true, 0, 0},
    };
    const QString classe = QStringLiteral("Tform_Azienda_DatiAzienda");
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        TKVTDatabase().Query(QStringLiteral("DELETE FROM tb_AnagraficaAzienda"), 1);
        if (c.righe)
            TKVTDatabase().Query(QStringLiteral("INSERT INTO tb_AnagraficaAzienda (RagioneSociale) VALUES (?)"), 2,
                                 {QStringLiteral("Studio Bianchi")});
        int aperture = 0;
        if (c.registrata)
            TKVTFormsManager::Registra(classe, [&](QWidget* genitore) {
                ++aperture;
                return new QWidget(genitore, Qt::Window);
            });
        interazione.Domande.clear();
        interazione.DomandeSi.clear();
        interazione.TipiDomande.clear();
        interazione.Risposte = {c.risposta};
        auto principale = Entra(20);
        principale->show();
        KVTAttendi(50);
        TKVTFormsManager::Annulla(classe);
        EXPECT_EQ(interazione.Domande.size(), c.domande);
        if (c.domande > 0)
        {
            EXPECT_EQ(interazione.Domande[0],
                      QStringLiteral("I dati anagrafici dell'azienda non sono ancora stati inseriti. È necessario "
                                     "inserirli per poter effettuare le stampe.\r\n\r\nSi desidera inserirli ora?"));
            // A routine question: the question mark, and Enter goes on.
            EXPECT_EQ(interazione.DomandeSi, interazione.Domande);
            EXPECT_EQ(interazione.TipiDomande.first(), TKVTTipoMessaggio::Informazione);
        }
        EXPECT_EQ(aperture, c.aperture);
        principale->close();
    }
}

/// The expired-documents report asks for a day and previews the identity documents and permits
/// of the persons of open contracts due by then; an answer that is no day is told, an empty one
/// does nothing, a day with nothing due says so.
TEST_P(MainWindowTest, TheExpiredDocumentsReportPreviewsWhatExpiresByTheDayTyped)
{
    KVTInstallaModelli(ambiente->Cartella());
    TKVTDatabase db;
    db.Query(QStringLiteral("INSERT INTO tb_Anagrafiche (Codice, Cognome, Nome, FlgDipendente, TipoDocId, NumDocId, "
                            "ScadDocId, PermSoggNum, PermSoggScad) VALUES (?, ?, ?, 1, ?, ?, ?, ?, ?)"),
             1,
             {QStringLiteral("00001"), QStringLiteral("Popescu"), QStringLiteral("Elena"), QStringLiteral("Passaporto"),
              QStringLiteral("MD0012345"), QDate(2026, 10, 31), QStringLiteral("I0987654"), QDate(2026, 6, 30)});
    db.Query(QStringLiteral("INSERT INTO tb_Contratti (NumContratto, DataInizioVal, Anagrafiche_Dip_Codice, DataAss, "
                            "DataIni) VALUES (?, ?, ?, ?, ?)"),
             1, {QStringLiteral("00001"), QDate(2025, 9, 1), QStringLiteral("00001"), QDate(2025, 9, 1), QDate(2025, 9, 1)});
    auto principale = Entra(20);
    ASSERT_TRUE(principale->aReportDocumenti->isEnabled());
    TKVTStampanteTest stampante(ambiente->Cartella() + QStringLiteral("stampe"));
    KVTImpostaStampante(&stampante);

    const QString nonValida = QStringLiteral("Data non valida: \"%1\". Scrivere la data come gg/mm/aaaa, per esempio "
                                             "31/12/2026.");
    struct Caso
    {
        const char* risposta;
        QStringList messaggi;
    };
    const Caso casi[] = {
        {"  ", {}},
        {"31/13/2026", {nonValida.arg(QLatin1String("31/13/2026"))}},
        {"domani", {nonValida.arg(QLatin1String("domani"))}},
        {"01/01/1900", {nonValida.arg(QLatin1String("01/01/1900"))}},
        {"31/12/2019", {QStringLiteral("REPORT VUOTO")}},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.risposta);
        interazione.Messaggi.clear();
        interazione.RisposteInput = {QString::fromLatin1(c.risposta)};
        principale->aReportDocumenti->trigger();
        EXPECT_EQ(interazione.Messaggi, c.messaggi);
    }
    EXPECT_TRUE(interazione.Visti.contains(QStringLiteral("Inserire la data per stampare il report dei documenti "
                                                          "d'identità che scadono entro il (solo per i contratti "
                                                          "attivi):")));

    // Only the permit is due by the end of July; both by the end of the year.
    for (const char* giorno : {"31/07/2026", "31-12-26"})
    {
        SCOPED_TRACE(giorno);
        int pagine = 0;
        KVTQuandoModale("QPrintPreviewDialog",
                        [&](QWidget* anteprima)
                        {
                            KVTAttendi(300);
                            pagine = anteprima->findChild<QPrintPreviewWidget*>()->pageCount();
                            if (GetParam() == KVTBackend::SQLite)
                                KVTSalvaSchermata(anteprima, QStringLiteral("documenti_scaduti_anteprima"));
                            anteprima->close();
                        });
        interazione.Messaggi.clear();
        interazione.RisposteInput = {QString::fromLatin1(giorno)};
        principale->aReportDocumenti->trigger();
        EXPECT_EQ(pagine, 1);
        EXPECT_TRUE(interazione.Messaggi.isEmpty()) << interazione.Messaggi.join(u'\n').toStdString();
    }
    db.Apri(QStringLiteral("SELECT Data, Anno FROM tb_DatiStampa ORDER BY Contatore DESC"));
    db.First();
    EXPECT_EQ(db.Fields(0).AsDateTime(), QDateTime(QDate(2026, 12, 31), QTime(0, 0)));
    EXPECT_EQ(db.Fields(1).AsInteger(), 0);
    KVTImpostaStampante(nullptr);
}

/// Each print command, the batch computation's included, opens a new print window in its mode (a
/// second command a second window), which goes with the main window; "E-mail" opens the mail settings modally.
TEST_P(MainWindowTest, PrintCommandsOpenANewPrintWindowInTheirMode)
{
    auto principale = Entra(0);
    for (QAction* a : {principale->aStampaCedolini, principale->aStampaModuli, principale->aInvioComunicazioni,
                       principale->a_elaborazione_cedolini, principale->aStampaCedolini})
        a->trigger();
    QStringList titoli;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<Tform_KVTStampe*>(w) && w->isVisible())
            titoli.append(w->windowTitle());
    titoli.sort();
    EXPECT_EQ(titoli, (QStringList{QStringLiteral("Elaborazione Cedolini"), QStringLiteral("Invio comunicazioni"),
                                   QStringLiteral("Stampa Modulistica"),
                                   QStringLiteral("Stampa dei Cedolini"), QStringLiteral("Stampa dei Cedolini")}));

    const auto letta = LeggiEChiudi("Tform_KVTEmail", "cmd_Annulla");
    principale->eImpostazioniEmail->trigger(); // returns once the window has closed
    EXPECT_EQ(letta->titolo, QStringLiteral("Mirtane & GRUV  "));
    EXPECT_EQ(letta->sottotitolo, QStringLiteral("Email"));

    principale->close();
    principale.reset();
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<Tform_KVTStampe*>(w));
}

KVT_SU_ENTRAMBI(MainWindowTest);

#include "test_u_Principale.moc"
