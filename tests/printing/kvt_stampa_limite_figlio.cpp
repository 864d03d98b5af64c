// A print template filled and laid out to PDF alone in a process of its own, for the test of the
// limits of the templates: a template that the limits let through must print without a crash and
// within a few hundred MB, one past them must be refused, and neither may take the test down.
//
//   kvt_stampa_limite_figlio <template file> <PDF file>
//
// The template is compiled as the print of a document is (its name for messages is the file's
// name; it includes no parts) and filled with these datasets:
//   Righe   3,000 rows: N (the row's number, from 1) and Testo ("riga <N>")
//   Valori  one row: Parola (3,000 letters, no space), Unione (30000) and Cento (100)
// then written to the PDF file. It says how it ended, one line on its standard output:
//   STAMPATO <peak MB>                        the PDF is written (its peak of memory)
//   RIFIUTATO <line> <column> <message>       the template was refused (EKVTModello)
//   NON STAMPATO [<why>]                      the PDF could not be written (why, when the
//                                             laid-out document was too long)
// Exit code 0, or 2 for wrong arguments; a crash ends it with its signal.
#include "U_kvtreporter.h"
#include "u_KVTImpaginatore.h"
#include "u_KVTModello.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>
#include <sys/resource.h>

namespace
{
void Scrivi(const QString& riga)
{
    std::fputs((riga + u'\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList argomenti = QCoreApplication::arguments();
    if (argomenti.size() != 3)
    {
        Scrivi(QStringLiteral("uso: kvt_stampa_limite_figlio <modello> <pdf>"));
        return 2;
    }
    QFile file(argomenti.at(1));
    if (!file.open(QIODevice::ReadOnly))
        return 2;
    const SKVTFileModello modello{QFileInfo(file).fileName(), file.fileName(), QString::fromUtf8(file.readAll())};

    TKVTInsiemeDati dati;
    TKVTDataset righe(QStringLiteral("Righe"), {QStringLiteral("N"), QStringLiteral("Testo")});
    for (int i = 1; i <= 3000; ++i)
        righe.AggiungiRiga({i, QStringLiteral("riga %1").arg(i)});
    dati.Aggiungi(righe);
    TKVTDataset valori(QStringLiteral("Valori"), {QStringLiteral("Parola"), QStringLiteral("Unione"), QStringLiteral("Cento")});
    valori.AggiungiRiga({QString(3000, u'a'), 30000, 100});
    dati.Aggiungi(valori);

    try
    {
        const auto compilato = TKVTModello::Compila(modello, {});
        QImage logo(200, 100, QImage::Format_RGB32);
        logo.fill(Qt::darkBlue);
        const SKVTDocumentoStampa documento =
            TKVTReporter::ComponiDocumento(*compilato, dati, QStringLiteral("limite"), logo);
        QString errore;
        if (!KVTScriviPdf(documento, argomenti.at(2), QStringLiteral("limite"), &errore))
        {
            Scrivi((QStringLiteral("NON STAMPATO ") + errore).trimmed());
            return 0;
        }
    }
    catch (const EKVTModello& e)
    {
        Scrivi(QStringLiteral("RIFIUTATO %1 %2 %3").arg(e.Errore().Riga).arg(e.Errore().Colonna).arg(e.Errore().Messaggio));
        return 0;
    }
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    Scrivi(QStringLiteral("STAMPATO %1").arg(uso.ru_maxrss / 1024));
    return 0;
}
