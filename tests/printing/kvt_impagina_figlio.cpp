// One print of a legitimate document that takes its time to lay out, as one workstation of an
// office makes it, for the test of many prints at once on a busy computer:
//
//   kvt_impagina_figlio <PDF file> <processor ms> <clock ms>
//
// The document: three tables one inside another, the innermost of 3,000 rows of two cells
// (18,003 cells, within the limits of the templates). It is laid out by the program's helper into
// the PDF file (KVTImpaginaPdf) within the bounds given, and the child says how it ended, one
// line on its standard output:
//   ESITO <TKVTEsitoImpaginazione as a number> <pages> <the office's message, on one line>
// Exit code 0, or 2 for wrong arguments.
#include "U_kvtreporter.h"
#include "u_KVTImpaginazioneSeparata.h"
#include "u_KVTModello.h"

#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList argomenti = QCoreApplication::arguments();
    if (argomenti.size() != 4)
    {
        std::fputs("uso: kvt_impagina_figlio <pdf> <ms di calcolo> <ms di orologio>\n", stdout);
        return 2;
    }
    TKVTInsiemeDati dati;
    TKVTDataset righe(QStringLiteral("Righe"), {QStringLiteral("N"), QStringLiteral("Testo")});
    for (int i = 1; i <= 3000; ++i)
        righe.AggiungiRiga({i, QStringLiteral("riga %1").arg(i)});
    dati.Aggiungi(righe);
    const QString testo = QStringLiteral("<table><tr><td><table><tr><td><table>{{#Righe}}<tr><td>{{N}}</td><td>"
                                         "{{Testo}}</td></tr>{{/Righe}}</table></td></tr></table></td></tr></table>");
    const auto modello = TKVTModello::Compila({QStringLiteral("lento.html"), QString(), testo}, {});
    const SKVTDocumentoStampa documento =
        TKVTReporter::ComponiDocumento(*modello, dati, QStringLiteral("lento"), QImage());
    KVTImpostaLimitiImpaginazione({argomenti.at(2).toLongLong(), 1024, argomenti.at(3).toLongLong()});
    const SKVTImpaginazione esito = KVTImpaginaPdf(documento, argomenti.at(1));
    const QString riga = QStringLiteral("ESITO %1 %2 %3\n")
                             .arg(static_cast<int>(esito.Esito))
                             .arg(esito.Pagine)
                             .arg(esito.Messaggio().replace(u'\n', u' '));
    std::fputs(riga.toUtf8().constData(), stdout);
    return 0;
}
