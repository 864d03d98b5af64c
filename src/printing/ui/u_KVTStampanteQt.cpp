/*
 * Qt implementation of the program's printer interface: it lists the system printers, runs the
 * printer dialog, prints, shows a modal print preview and opens the template designer. Every print
 * path builds a high-resolution QPrinter, readies it through PreparaStampante, then hands the
 * already laid-out pages to KVTDisegnaPagine. That function is told how many copies to paint by
 * CopieDaDisegnare. KVTAttivaStampanteQt registers one static instance as the program's printer.
 */
#include "u_KVTStampanteQt.h"

#include "u_KVTDesigner_Form.h"
#include "u_KVTInterazioneQt.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>

namespace
{
/// Copies the device does not make itself are painted by the paginator.
int CopieDaDisegnare(const QPrinter& stampante)
{
    // Example: 3 copies on a device that makes copies itself paints the pages once; on one that
    // does not, the pages are painted 3 times.
    return stampante.supportsMultipleCopies() ? 1 : stampante.copyCount();
}
} // namespace

QStringList TKVTStampanteQt::Stampanti()
{
    return QPrinterInfo::availablePrinterNames();
}

QString TKVTStampanteQt::StampantePredefinita()
{
    return QPrinterInfo::defaultPrinterName();
}

void TKVTStampanteQt::PreparaStampante(QPrinter& stampante, const QString& nome, int copie, const QString& titolo)
{
    // With an empty name the printer keeps the default it was built with.
    if (!nome.isEmpty())
        stampante.setPrinterName(nome);
    // Copy counts below one are raised to one: 0 or -2 both become 1.
    stampante.setCopyCount(qMax(1, copie));
    stampante.setDocName(titolo);
}

// The dialog opens filled with the caller's printer and copies; these are written back only when
// the user accepts, so on cancel both stay as they were.
bool TKVTStampanteQt::ScegliStampante(QString& nome, int& copie)
{
    QPrinter stampante(QPrinter::HighResolution);
    PreparaStampante(stampante, nome, copie, QString());
    QPrintDialog dialogo(&stampante, KVTFinestraDelProgramma());
    dialogo.setWindowTitle(QStringLiteral("Stampa"));
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    nome = stampante.printerName();
    copie = stampante.copyCount();
    return true;
}

bool TKVTStampanteQt::Stampa(const SKVTDocumentoStampa& documento, const SKVTPagineStampa& pagine, const QString& nome,
                             int copie)
{
    QPrinter stampante(QPrinter::HighResolution);
    PreparaStampante(stampante, nome, copie, documento.Titolo);
    // No page is painted on a printer that is not valid.
    if (!stampante.isValid())
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int stampate = KVTDisegnaPagine(pagine, &stampante, CopieDaDisegnare(stampante));
    QApplication::restoreOverrideCursor();
    // Success means at least one page was painted.
    return stampate > 0;
}

TKVTEsitoAnteprima TKVTStampanteQt::Anteprima(const SKVTDocumentoStampa& documento, const SKVTPagineStampa& pagine,
                                              const QString& nome, int)
{
    // The pages on screen show one copy; the copies are asked by the printer dialog of the
    // preview's print command.
    QPrinter stampante(QPrinter::HighResolution);
    PreparaStampante(stampante, nome, 1, documento.Titolo);
    // The printer takes the layout the pages were laid out on, so the preview shows them at their
    // real size and orientation.
    stampante.setPageLayout(pagine.Layout);
    QPrintPreviewDialog anteprima(&stampante, KVTFinestraDelProgramma());
    anteprima.setObjectName(QStringLiteral("form_KVTAnteprima"));
    anteprima.setWindowTitle(QStringLiteral("Anteprima di stampa - ") + documento.Titolo);
    // The lambda holds `pagine` by reference; this is sound because the modal exec below returns
    // before Anteprima does.
    QObject::connect(&anteprima, &QPrintPreviewDialog::paintRequested, &anteprima,
                     [&pagine](QPrinter* p) { KVTDisegnaPagine(pagine, p, CopieDaDisegnare(*p)); });
    if (const QScreen* schermo = QGuiApplication::primaryScreen())
        anteprima.resize(schermo->availableGeometry().size() * 0.8);
    // The preview accepts itself only once its print command has printed; Esc and the close button
    // reject it.
    return anteprima.exec() == QDialog::Accepted ? TKVTEsitoAnteprima::Stampata : TKVTEsitoAnteprima::ChiusaSenzaStampa;
}

// Gives true however the designer window is closed.
bool TKVTStampanteQt::Designer(const SKVTContestoDesigner& contesto)
{
    Tform_KVTDesigner designer(contesto, KVTFinestraDelProgramma());
    designer.exec();
    return true;
}

void KVTAttivaStampanteQt()
{
    // A function-local static lives until the program ends, so the pointer handed over stays
    // valid. Repeated calls register the same object again.
    static TKVTStampanteQt stampante;
    KVTImpostaStampante(&stampante);
}
