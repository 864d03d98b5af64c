#pragma once

// Another workstation holding what the commands that write a contract's months wait for, in a
// process of its own (kvt_blocco_figlio), and the short longest wait the tests give those commands.
#include "u_KVTDatabase.h"

#include <QByteArray>
#include <QDate>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

/// What the other workstation holds on PostgreSQL, besides SQLite's write lock.
enum class KVTTenutoAltrove
{
    Mesi,      ///< the locks of the contract's months
    Contratto, ///< the contract's own lock
    Righe,     ///< the rows of the contract's revisions, as a unit writing them
};

/// Another workstation holding, in a process of its own, the database's write lock (SQLite) and
/// the locks of the contract's months from `dal` to `al` or, with `contratto`, the contract's own
/// lock (PostgreSQL), or what `tenuto` says, until Lascia() or its end, or, with `per`
/// (milliseconds), until that time has passed since it took them. `cartella`: the program folder
/// whose settings name the database.
class KVTBloccoAltrove
{
  public:
    KVTBloccoAltrove(const QString& cartella, const QString& numero, const QDate& dal, const QDate& al,
                     bool contratto = false, int per = -1)
        : KVTBloccoAltrove(cartella, numero, dal, al, contratto ? KVTTenutoAltrove::Contratto : KVTTenutoAltrove::Mesi,
                           per)
    {
    }
    KVTBloccoAltrove(const QString& cartella, const QString& numero, const QDate& dal, const QDate& al,
                     KVTTenutoAltrove tenuto, int per = -1)
    {
        QStringList argomenti;
        if (tenuto == KVTTenutoAltrove::Contratto)
            argomenti << QStringLiteral("--contratto");
        if (tenuto == KVTTenutoAltrove::Righe)
            argomenti << QStringLiteral("--righe");
        if (per >= 0)
            argomenti << QStringLiteral("--per") << QString::number(per);
        argomenti << cartella << numero << dal.toString(QStringLiteral("yyyyMM")) << al.toString(QStringLiteral("yyyyMM"));
        m_processo.start(QStringLiteral(KVT_BLOCCO_FIGLIO), argomenti);
    }
    ~KVTBloccoAltrove()
    {
        if (m_processo.state() != QProcess::NotRunning)
        {
            m_processo.kill();
            m_processo.waitForFinished(10000);
        }
    }
    KVTBloccoAltrove(const KVTBloccoAltrove&) = delete;
    KVTBloccoAltrove& operator=(const KVTBloccoAltrove&) = delete;

    /// Waits until it holds them; false after a minute, or when it ended without.
    bool Tiene() { return Attendi("TENGO"); }
    /// Lets them go; true once it has.
    bool Lascia()
    {
        if (m_processo.state() == QProcess::NotRunning)
            return Attendi("LASCIATO");
        m_processo.write("VIA\n");
        m_processo.waitForBytesWritten(5000);
        return Attendi("LASCIATO") && m_processo.waitForFinished(60000);
    }
    QString Errori() { return QString::fromUtf8(m_processo.readAllStandardError()); }

  private:
    bool Attendi(const char* riga)
    {
        QElapsedTimer orologio;
        orologio.start();
        while (!m_uscita.contains(riga))
        {
            if (orologio.elapsed() > 60000)
                return false;
            if (!m_processo.waitForReadyRead(200) && m_processo.state() == QProcess::NotRunning)
            {
                m_uscita += m_processo.readAllStandardOutput();
                return m_uscita.contains(riga);
            }
            m_uscita += m_processo.readAllStandardOutput();
        }
        return true;
    }

    QProcess m_processo;
    QByteArray m_uscita;
};

/// The longest wait of the tests, for both databases, while the object lives (the program's is
/// 15 s on SQLite, 30 s on PostgreSQL).
struct KVTAttesaBreve
{
    static constexpr int Millisecondi = 500;
    explicit KVTAttesaBreve(int millisecondi = Millisecondi) { TKVTBlocchi::ImpostaAttesaBlocchi(millisecondi); }
    ~KVTAttesaBreve() { TKVTBlocchi::ImpostaAttesaBlocchi(0); }
    KVTAttesaBreve(const KVTAttesaBreve&) = delete;
    KVTAttesaBreve& operator=(const KVTAttesaBreve&) = delete;
};

/// The busy message's end, which every command's refusal for another workstation shows.
inline const QString kKVTOccupato = QStringLiteral(" è in elaborazione su un'altra postazione: riprovare tra poco.");

/// Texts of the database drivers that never reach the user.
inline const char* const kKVTTestiDriver[] = {"database is locked", "lock timeout", "canceling", "Unable to", "BEGIN",
                                              "SELECT"};
