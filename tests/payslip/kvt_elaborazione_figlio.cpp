// The batch payslip run alone in a process of its own, for the tests that interrupt it or run
// several at once: run from a program folder (its settings file names the database) by an
// administrator, with nobody at the screen (messages go to the diagnostic output, the run log is
// saved but not opened).
//
//   kvt_elaborazione_figlio [--attendi] [--tieni] [--ferma <mm/yyyy>] [--finestra]
//                           <program folder> <from month> <from year> <to month> <to year> <contract>...
//
// With --tieni the run stays inside the unit of work of the first month it computes, holding that
// month's lock, after its "+" line, until a line comes on its input (another workstation then finds
// the month being computed, for as long as it needs). With --ferma it stops before the unit of work of that month (the month
// before it done and committed, nothing of that month begun, no lock held) until a line comes on
// its input. With --finestra it runs the payslip window's compute command on the first contract
// instead of the batch (the period is not used): another workstation pressing "Elabora".
//
// It tells its parent how far it got, one line at a time on its standard output (flushed at once,
// so a parent that kills it knows what happened before the kill):
//   PRONTO                       set up; with --attendi it then waits for a line on its input
//   INIZIO <ms>                  the run starts (milliseconds since the epoch)
//   PIANO <months>               the window's command planned that many months (--finestra; none
//                                when it found nothing to compute)
//   FERMO <contract> <mm/yyyy>   stopped before that month (--ferma), waiting for a line
//   + <contract> <mm/yyyy>       the month's work starts, inside its unit of work
//   - <contract> <mm/yyyy>       that unit of work has ended (committed, or rolled back when it failed)
//   FINE <ms> <months computed>  the run has ended
// The messages shown go to the diagnostic output. Exit code 0 when every month due was computed
// (the window's command: when it reached its end), 1 when some were not, 2 for wrong arguments.
#include "U_kvtdatatypes.h"
#include "u_KVTCedolinoComandi.h"
#include "u_KVTElaborazioneMassiva.h"
#include "u_KVTGlobali.h"
#include "u_KVTIni.h"
#include "u_KVTInterazione.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QStringList>
#include <cstdio>
#include <iostream>
#include <string>
#include <utility>

namespace
{
void Scrivi(const QString& riga)
{
    std::fputs((riga + u'\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
}

QString Adesso()
{
    return QString::number(QDateTime::currentMSecsSinceEpoch());
}

/// The progress window of the batch run, which tells the parent when a month's unit of work
/// starts and ends: the batch writes "Contratto: <n> - Elaborazione cedolino <mm/yyyy>" inside
/// the unit, once the month's state is read, and its next line or step comes after the unit.
class Progresso : public IKVTProgresso
{
  public:
    Progresso(bool tieni, QString ferma, bool finestra)
        : m_tieni(tieni), m_ferma(std::move(ferma)), m_finestra(finestra)
    {
    }
    void Avvia(const QString& causa, int passi) override
    {
        m_lotto = causa == QLatin1String("Elaborazione cedolini");
        if (m_lotto && m_finestra)
            Scrivi(QStringLiteral("PIANO ") + QString::number(passi));
    }
    bool Avanza(const QString& testo) override
    {
        Esci();
        // The batch's step of a month, "Contratto: <n> - Cedolino <mm/yyyy>", comes before its unit.
        static const QString segno = QStringLiteral(" - Cedolino ");
        const qsizetype i = testo.indexOf(segno);
        if (m_lotto && !m_ferma.isEmpty() && testo.startsWith(QLatin1String("Contratto: ")) && i > 0 &&
            testo.mid(i + segno.size()) == m_ferma)
        {
            Scrivi(QStringLiteral("FERMO ") + testo.mid(11, i - 11) + u' ' + m_ferma);
            std::string via;
            std::getline(std::cin, via);
        }
        return true;
    }
    void Registra(const QString& riga) override
    {
        Esci();
        static const QString segno = QStringLiteral(" - Elaborazione cedolino ");
        const qsizetype i = riga.indexOf(segno);
        if (m_lotto && riga.startsWith(QLatin1String("Contratto: ")) && i > 0)
        {
            m_mese = riga.mid(11, i - 11) + u' ' + riga.mid(i + segno.size());
            Scrivi(QStringLiteral("+ ") + m_mese);
            if (std::exchange(m_tieni, false))
            {
                std::string via;
                std::getline(std::cin, via);
            }
        }
    }
    void Termina(const QString&) override { Esci(); }

  private:
    void Esci()
    {
        if (m_lotto && !m_mese.isEmpty())
            Scrivi(QStringLiteral("- ") + m_mese);
        m_mese.clear();
    }

    bool m_lotto = false;
    QString m_mese;
    bool m_tieni = false;
    QString m_ferma;
    bool m_finestra = false;
};

class Interazione : public IKVTInterazione
{
  public:
    bool Tieni = false;
    QString Ferma;
    bool Finestra = false;
    void Messaggio(const QString& testo, TKVTTipoMessaggio) override
    {
        std::fprintf(stderr, "%s\n", testo.toUtf8().constData());
    }
    bool Domanda(const QString& testo, TKVTTipoMessaggio tipo) override
    {
        Messaggio(testo, tipo);
        return false;
    }
    bool InputBox(const QString&, const QString&, QString&) override { return false; }
    std::unique_ptr<IKVTProgresso> NuovoProgresso() override
    {
        return std::make_unique<Progresso>(std::exchange(Tieni, false), Ferma, Finestra);
    }
    QString Seleziona(const SKVTIstruzioneSQL&, const QString&, const QString&, const QString&, int) override
    {
        return QString();
    }
    std::unique_ptr<IKVTDialogoConnessione> NuovoDialogoConnessione() override { return nullptr; }
    void ElaboraMessaggi() override {}
    void Pausa(int) override {}
};
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList argomenti = app.arguments().mid(1);
    bool attendi = false;
    bool finestra = false;
    bool tieni = false;
    QString ferma;
    while (!argomenti.isEmpty() && argomenti.first().startsWith(QLatin1String("--")))
    {
        const QString opzione = argomenti.takeFirst();
        if (opzione == QLatin1String("--attendi"))
            attendi = true;
        else if (opzione == QLatin1String("--finestra"))
            finestra = true;
        else if (opzione == QLatin1String("--tieni"))
            tieni = true;
        else if (opzione == QLatin1String("--ferma") && !argomenti.isEmpty())
            ferma = argomenti.takeFirst();
        else
            argomenti.clear();
    }
    if (argomenti.size() < 6)
    {
        std::fprintf(stderr, "uso: kvt_elaborazione_figlio [--attendi] [--tieni] [--ferma <mm/yyyy>] [--finestra] "
                             "<cartella> <mese da> <anno da> <mese a> <anno a> <contratto>...\n");
        return 2;
    }
    ImpostaPercorsoEseguibile(argomenti.at(0) + QStringLiteral("/gruv"));
    UtenteCorrente = InizializzaUtente();
    UtenteCorrente.Utente = QStringLiteral("BATCH");
    UtenteCorrente.Livello = 0;
    UtenteCorrente.Stato = 0;
    Interazione interazione;
    interazione.Tieni = tieni;
    interazione.Ferma = ferma;
    interazione.Finestra = finestra;
    KVTImpostaInterazione(&interazione);

    Scrivi(QStringLiteral("PRONTO"));
    if (attendi)
    {
        std::string via;
        std::getline(std::cin, via);
    }
    Scrivi(QStringLiteral("INIZIO ") + Adesso());
    if (finestra)
    {
        TKVTCedolinoComandi comandi;
        const bool completato = comandi.Elabora(argomenti.at(5), false, false);
        Scrivi(QStringLiteral("FINE ") + Adesso() + u' ' + QString::number(comandi.Elaborati()));
        KVTImpostaInterazione(nullptr);
        return completato ? 0 : 1;
    }
    TKVTElaborazioneMassiva elaborazione;
    elaborazione.ApriLog = false;
    const bool riuscita = elaborazione.Elabora(argomenti.mid(5), argomenti.at(1).toInt(), argomenti.at(2).toInt(),
                                               argomenti.at(3).toInt(), argomenti.at(4).toInt());
    Scrivi(QStringLiteral("FINE ") + Adesso() + u' ' + QString::number(elaborazione.Elaborati()));
    KVTImpostaInterazione(nullptr);
    return riuscita ? 0 : 1;
}
