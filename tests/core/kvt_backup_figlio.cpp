// A backup of the database in a process of its own, for the test that kills it half way: run from a
// program folder (its settings file names the database) as the program's own work at its start.
//
//   kvt_backup_figlio <program folder>
//
// It writes "PRONTO" on its standard output once connected, just before the copy begins, and
// "FINE <0|1>" when the backup has ended (1 written, 0 failed). Exit code 0 when written.
#include "u_KVTDatabase.h"
#include "u_KVTIni.h"
#include "u_KVTPermessi.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList argomenti = app.arguments().mid(1);
    if (argomenti.size() != 1)
    {
        std::fprintf(stderr, "uso: kvt_backup_figlio <cartella>\n");
        return 2;
    }
    ImpostaPercorsoEseguibile(argomenti.at(0) + QStringLiteral("/gruv"));
    const TKVTOperazioneDiSistema sistema;
    TKVTDatabase db;
    std::fputs("PRONTO\n", stdout);
    std::fflush(stdout);
    const bool riuscito = db.BackupAggiornamento();
    std::fprintf(stdout, "FINE %d\n", riuscito ? 1 : 0);
    std::fflush(stdout);
    return riuscito ? 0 : 1;
}
