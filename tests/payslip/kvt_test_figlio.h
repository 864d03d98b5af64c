#pragma once

// Another workstation working on the same contract: the batch run, or the payslip window's compute
// command, in a process of its own (kvt_elaborazione_figlio), which tells how far it got one line
// at a time and can be held before or inside a month.

#include "u_KVTElaborazioneMassiva.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>

class KVTFiglio
{
  public:
    struct Opzioni
    {
        int MeseDa = 1;
        int MeseA = 12;
        int Anno = 2025;
        bool Attendi = false; ///< waits for Via() after "PRONTO"
        int Sosta = 0;        ///< milliseconds inside the first month it computes, holding its lock
        QString Ferma;        ///< "mm/yyyy": stops before that month until Via()
        bool Finestra = false; ///< the window's compute command instead of the batch run

        Opzioni& FinoA(int mese) { MeseA = mese; return *this; }
        Opzioni& InAttesa() { Attendi = true; return *this; }
        Opzioni& ConSosta(int millisecondi) { Sosta = millisecondi; return *this; }
        Opzioni& FermoPrima(const QString& mese) { Ferma = mese; return *this; }
        Opzioni& DellaFinestra() { Finestra = true; return *this; }
    };

    KVTFiglio(const QString& cartella, const QString& numero, const Opzioni& o)
        : KVTFiglio(cartella, QStringList{numero}, o)
    {
    }

    /// The same over several contracts, in the order given.
    KVTFiglio(const QString& cartella, const QStringList& numeri, const Opzioni& o)
    {
        QStringList argomenti;
        if (o.Attendi)
            argomenti << QStringLiteral("--attendi");
        if (o.Sosta > 0)
            argomenti << QStringLiteral("--sosta") << QString::number(o.Sosta);
        if (!o.Ferma.isEmpty())
            argomenti << QStringLiteral("--ferma") << o.Ferma;
        if (o.Finestra)
            argomenti << QStringLiteral("--finestra");
        argomenti << cartella << QString::number(o.MeseDa) << QString::number(o.Anno) << QString::number(o.MeseA)
                  << QString::number(o.Anno) << numeri;
        m_processo.start(QStringLiteral(KVT_ELABORAZIONE_FIGLIO), argomenti);
    }

    ~KVTFiglio()
    {
        if (m_processo.state() != QProcess::NotRunning)
        {
            m_processo.kill();
            m_processo.waitForFinished(10000);
        }
    }

    QProcess& Processo() { return m_processo; }

    /// Waits for an output line beginning with `inizio`; false after a minute or when the process
    /// has ended without it.
    bool Attendi(const QString& inizio)
    {
        QElapsedTimer orologio;
        orologio.start();
        const auto trovata = [&]
        {
            const QStringList righe = Righe();
            return std::any_of(righe.begin(), righe.end(), [&](const QString& r) { return r.startsWith(inizio); });
        };
        while (!trovata())
        {
            if (orologio.elapsed() > 60000)
                return false;
            if (!m_processo.waitForReadyRead(200) && m_processo.state() == QProcess::NotRunning)
                return trovata();
        }
        return true;
    }

    /// The line that lets it go on (after "PRONTO" with Attendi, after "FERMO" with Ferma).
    void Via()
    {
        m_processo.write("VIA\n");
        m_processo.waitForBytesWritten(5000);
    }

    /// Its output lines so far.
    QStringList Righe()
    {
        m_uscita += m_processo.readAllStandardOutput();
        return QString::fromUtf8(m_uscita).split(u'\n', Qt::SkipEmptyParts);
    }

    /// What it has shown (its messages) so far.
    QString Messaggi()
    {
        m_errori += m_processo.readAllStandardError();
        return QString::fromUtf8(m_errori);
    }

    /// Waits for its end: its exit code, -1 when it did not end by itself within five minutes.
    int Fine()
    {
        if (m_processo.state() != QProcess::NotRunning && !m_processo.waitForFinished(300000))
            return -1;
        Righe();
        Messaggi();
        return m_processo.exitStatus() == QProcess::NormalExit ? m_processo.exitCode() : -1;
    }

  private:
    QProcess m_processo;
    QByteArray m_uscita;
    QByteArray m_errori;
};

/// The batch run of January to `finoA` of `anno` in this process, as one workstation alone leaves
/// the contract.
inline void KVTLottoQui(const QString& numero, int finoA, int anno = 2025)
{
    TKVTElaborazioneMassiva e;
    e.ApriLog = false;
    ASSERT_TRUE(e.Elabora({numero}, 1, anno, finoA, anno));
}
