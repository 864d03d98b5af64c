#pragma once

#include "U_kvtreporter.h"

class QPrinter;

/// The printers, print preview and designer of the program, on Qt's print support: the
/// printers of the system (CUPS), the printer dialog, a modal QPrintPreviewDialog, both painting
/// the pages the helper laid out (KVTDisegnaPagine), and the template designer window.
class TKVTStampanteQt : public IKVTStampante
{
  public:
    QStringList Stampanti() override;
    QString StampantePredefinita() override;
    bool ScegliStampante(QString& nome, int& copie) override;
    bool Stampa(const SKVTDocumentoStampa& documento, const SKVTPagineStampa& pagine, const QString& nome,
                int copie) override;
    TKVTEsitoAnteprima Anteprima(const SKVTDocumentoStampa& documento, const SKVTPagineStampa& pagine,
                                 const QString& nome, int copie) override;
    bool Designer(const SKVTContestoDesigner& contesto) override;

  protected:
    /// Readies the printer for a job: the named printer (empty: the default one), the copies
    /// and the job's title.
    virtual void PreparaStampante(QPrinter& stampante, const QString& nome, int copie, const QString& titolo);
};

/// Installs the Qt printers as the program's printers (IKVTStampante); called once at start.
void KVTAttivaStampanteQt();
