// The batch payslip run alone in a process of its own, for the tests that interrupt it: run from
// a program folder (its settings file names the database) by an administrator, with nobody at the
// screen (messages go to the diagnostic output, the run log is saved but not opened).
//
//   kvt_elaborazione_figlio <program folder> <from month> <from year> <to month> <to year> <contract>...
//
// Exit code 0 when every month due was computed, 1 when some were not, 2 for wrong arguments.
#include "U_kvtdatatypes.h"
#include "u_KVTElaborazioneMassiva.h"
#include "u_KVTGlobali.h"
#include "u_KVTIni.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList argomenti = app.arguments();
    if (argomenti.size() < 7)
    {
        std::fprintf(stderr, "uso: kvt_elaborazione_figlio <cartella> <mese da> <anno da> <mese a> <anno a> "
                             "<contratto>...\n");
        return 2;
    }
    ImpostaPercorsoEseguibile(argomenti.at(1) + QStringLiteral("/gruv"));
    UtenteCorrente = InizializzaUtente();
    UtenteCorrente.Utente = QStringLiteral("BATCH");
    UtenteCorrente.Livello = 0;
    UtenteCorrente.Stato = 0;

    TKVTElaborazioneMassiva elaborazione;
    elaborazione.ApriLog = false;
    const bool riuscita = elaborazione.Elabora(argomenti.mid(6), argomenti.at(2).toInt(), argomenti.at(3).toInt(),
                                               argomenti.at(4).toInt(), argomenti.at(5).toInt());
    std::printf("%d\n", elaborazione.Elaborati());
    return riuscita ? 0 : 1;
}
