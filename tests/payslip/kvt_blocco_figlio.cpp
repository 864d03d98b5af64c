// Another workstation holding what the commands that write a contract's months wait for, in a
// process of its own: run from a program folder (its settings file names the database).
//
//   kvt_blocco_figlio [--contratto | --righe] [--per <ms>] <program folder> <contract> <from yyyymm> <to yyyymm>
//
// It opens a unit of work, which on SQLite holds the database's write lock from its start, and
// takes on PostgreSQL the locks of the contract's months from <from> to <to> (the ones every writer
// of the months takes, TKVTMesiBloccati); with --contratto the contract's own lock instead, the one
// the seniority increments are brought up to date under; with --righe none of those, but the rows
// of the contract's revisions (tb_Contratti), as a unit that is writing them holds them. It writes
// nothing. With --per it lets go by itself <ms> milliseconds after it holds them: another
// workstation busy for a while.
//
// It tells its parent on its standard output (flushed at once):
//   TENGO      it holds them
//   LASCIATO   it has let them go (its unit rolled back): at a line on its input, when its input
//              closes (the parent gone), or once its time given with --per is over
// Exit code 0, 1 when it could not take them, 2 for wrong arguments.
#include "u_KVTDatabase.h"
#include "u_KVTIni.h"

#include <QCoreApplication>
#include <QDate>
#include <QList>
#include <QStringList>
#include <cstdio>
#include <iostream>
#include <poll.h>
#include <string>

namespace
{
void Scrivi(const char* riga)
{
    std::fputs(riga, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList argomenti = app.arguments().mid(1);
    const bool contratto = !argomenti.isEmpty() && argomenti.first() == QLatin1String("--contratto");
    if (contratto)
        argomenti.removeFirst();
    const bool righe = !argomenti.isEmpty() && argomenti.first() == QLatin1String("--righe");
    if (righe)
        argomenti.removeFirst();
    int per = -1; // milliseconds; -1: until told
    if (argomenti.size() > 1 && argomenti.first() == QLatin1String("--per"))
    {
        per = argomenti.at(1).toInt();
        argomenti = argomenti.mid(2);
    }
    if (argomenti.size() != 4)
    {
        std::fprintf(stderr, "uso: kvt_blocco_figlio [--contratto | --righe] [--per <ms>] <cartella> <contratto> "
                             "<da yyyymm> <a yyyymm>\n");
        return 2;
    }
    ImpostaPercorsoEseguibile(argomenti.at(0) + QStringLiteral("/gruv"));
    const QString numero = argomenti.at(1);
    QList<int> mesi;
    if (contratto)
        mesi.append(TKVTBlocchi::Proprio);
    else
        for (QDate m = TKVTBlocchi::MeseDelNumero(argomenti.at(2).toInt());
             m <= TKVTBlocchi::MeseDelNumero(argomenti.at(3).toInt()); m = m.addMonths(1))
            mesi.append(TKVTBlocchi::NumeroMese(m));
    try
    {
        TKVTTransazione transazione;
        if (righe)
            TKVTDatabase().Apri(
                QStringLiteral("SELECT NumContratto FROM tb_Contratti WHERE NumContratto = ? FOR UPDATE"), {numero});
        else
            TKVTBlocchi::Blocca(numero, mesi);
        Scrivi("TENGO");
        // A line on the input, the input closed, or the time given over.
        pollfd ingresso{0, POLLIN, 0};
        if (poll(&ingresso, 1, per) > 0)
        {
            std::string riga;
            std::getline(std::cin, riga);
        }
    }
    catch (const EKVTDatabase& e)
    {
        std::fprintf(stderr, "%s\n", e.Messaggio().toUtf8().constData());
        return 1;
    }
    Scrivi("LASCIATO");
    return 0;
}
