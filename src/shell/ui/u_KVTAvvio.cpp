#include "u_KVTAvvio.h"

#include "u_KVTAnteprimaHTML.h"
#include "u_KVTApplicazione.h"
#include "u_KVTConnessioni.h"
#include "u_KVTControlloAvvio.h"
#include "u_KVTDatabase.h"
#include "u_KVTFonteAccumulatori.h"
#include "u_KVTGiorniRapporto.h"
#include "u_KVTGlobali.h"
#include "u_KVTImpaginazioneSeparata.h"
#include "u_KVTIni.h"
#include "u_KVTInterazioneGruv.h"
#include "u_KVTLetturaSeparata.h"
#include "u_KVTLimiteSchermo.h"
#include "u_KVTLog.h"
#include "u_KVTMappaColori.h"
#include "u_KVTStampaModuli.h"
#include "u_KVTStampanteQt.h"
#include "u_PasswordEncryptDecrypt.h"
#include "u_Principale.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
int g_segnale[2] = {-1, -1};
bool g_riavvio = false;
/// The system asked the program to end (shutdown, logout): the start-up ends without a word.
bool g_chiusuraDalSistema = false;
/// The program runs as root, its web engine without the sandbox: the log says so after the login.
bool g_senzaSandbox = false;

void GestoreSegnale(int)
{
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_segnale[0], &c, 1);
}

/// A termination request from the system (shutdown, logout) closes every window, as if the
/// user had closed them: the start-up ends quietly and the main window logs its end.
void InstallaChiusuraSuSegnale(QObject* proprietario)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_segnale) != 0)
        return;
    auto* notifica = new QSocketNotifier(g_segnale[1], QSocketNotifier::Read, proprietario);
    QObject::connect(notifica, &QSocketNotifier::activated, proprietario, [] {
        char c = 0;
        [[maybe_unused]] const ssize_t n = ::read(g_segnale[1], &c, 1);
        g_chiusuraDalSistema = true;
        TagApplicazione = KVT_TAG_TERMINA;
        QApplication::closeAllWindows();
    });
    struct sigaction azione = {};
    azione.sa_handler = GestoreSegnale;
    sigemptyset(&azione.sa_mask);
    azione.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &azione, nullptr);
    sigaction(SIGINT, &azione, nullptr);
}
} // namespace

void KVTRichiediRiavvio()
{
    g_riavvio = true;
}

bool KVTRiavvioRichiesto()
{
    return g_riavvio;
}

bool KVTAvviaProgramma(const QString& programma, const QStringList& argomenti)
{
    return QProcess::startDetached(programma, argomenti, QDir::currentPath());
}

int KVTEseguiAvvio()
{
    TagApplicazione = 0;
    g_riavvio = false;
    g_chiusuraDalSistema = false;
    // The print data of a month read its holidays, thirteenth month and severance pay from the
    // payslip months.
    KVTImpostaFonteAccumulatori(KVTDettaglioAccumulatoreCedolini);
    // When the relationship's last day moves, the payslip months already issued follow it.
    TKVTGiorniRapporto::Installa();
    try
    {
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        // The installed settings file gets the cipher keys of this installation at its first use.
        KVTGeneraChiaviCifratura();
        // What an import killed with the program left in Temp/ (an office's data) goes.
        TKVTLetturaSeparata::RimuoviAvanzi();
        // A database the program cannot read (not a database, damaged, a server that refuses the
        // password) is told before anything else, and nothing is written into it.
        if (!KVTControllaDatabaseAvvio())
            return 0;
        {
            // The connection check: one database object, freed at once.
            const std::unique_ptr<TKVTDatabase> db = NuovoDatabase();
        }
        if (TagApplicazione == KVT_TAG_TERMINA)
        {
            // The connection window closed without a connection that works ("Annulla", or values
            // that fail): the user is told that the program ends, and why. Without a settings file
            // the cause has been told already; a shutdown of the system ends it quietly.
            if (!g_chiusuraDalSistema && QFileInfo::exists(FileIni()))
                KVTAvvisaFineSenzaConnessione();
            return 0;
        }
        Tform_Principale principale;
        if (TagApplicazione == KVT_TAG_TERMINA)
            return 0;
        if (g_senzaSandbox)
            KVTScriviLog(QStringLiteral("Tform_Principale"),
                         QStringLiteral("AVVIO: programma avviato come root (amministratore di sistema): le pagine "
                                        "del programma sono mostrate senza la sandbox del motore web"),
                         1);
        principale.show();
        // The layout helper starts once the program is up, so that the first print costs what
        // the next ones do.
        QTimer::singleShot(0, &principale, [] { KVTPreparaImpaginatore(); });
        QApplication::exec();
    }
    catch (...)
    {
        KVTMostraEccezione(std::current_exception());
    }
    return 0;
}

void KVTChiudiRegistro()
{
    // Log rows kept while another workstation held the database: what it does not take at once goes
    // to the file log, without waiting for it; what the file log does not take either goes to the
    // standard error, and the clerk is told how many rows and why.
    if (const SKVTLogNonScritto nonScritto = KVTChiudiLog(); nonScritto.Righe > 0)
        KVTInterazione().Messaggio(nonScritto.Messaggio(), TKVTTipoMessaggio::Avviso);
}

int KVTMain(int argc, char** argv)
{
    KVTImpostaMotoreWeb();
    g_senzaSandbox = KVTSandboxToltaPerRoot();
    TKVTApplicazione app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("gruv"));
    KVTCaricaTraduzioniQt(app);
    QApplication::setQuitOnLastWindowClosed(false);
    // No window is larger than the screen it shows on, however small the screen.
    KVTInstallaLimiteSchermo(app);
    // Every window as the screen shows it also to a grabber that reads the screen window by window.
    KVTInstallaMappaColori(app);
    InstallaChiusuraSuSegnale(&app);
    TKVTInterazioneGruv interazione;
    KVTImpostaInterazione(&interazione);
    KVTAttivaStampanteQt();
    const int risultato = KVTEseguiAvvio();
    KVTImpostaFonteAccumulatori({});
    KVTImpostaStampante(nullptr);
    KVTChiudiRegistro();
    KVTChiudiConnessioni();
    // A changed connection: the program starts again, once this one has let its database go.
    if (KVTRiavvioRichiesto() &&
        !KVTAvviaProgramma(QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1)))
        interazione.Messaggio(QStringLiteral("Non è stato possibile riavviare il programma: avviarlo di nuovo per "
                                             "usare il nuovo database."),
                              TKVTTipoMessaggio::Errore);
    KVTImpostaInterazione(nullptr);
    return risultato;
}
