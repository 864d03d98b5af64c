#pragma once

#include "U_kvtreporter.h"

class QPrinter;

/// The printers, print preview and designer of the program, on Qt's print support: the
/// printers of the system (CUPS), the printer dialog, a modal QPrintPreviewDialog whose pages
/// the paginator paints, and the template designer window.
class TKVTStampanteQt : public IKVTStampante
{
  public:
    QStringList Stampanti() override;
    QString StampantePredefinita() override;
    bool ScegliStampante(QString& nome, int& copie) override;
    bool Stampa(const SKVTDocumentoStampa& documento, const QString& nome, int copie) override;
    bool Anteprima(const SKVTDocumentoStampa& documento, const QString& nome, int copie) override;
    bool Designer(const SKVTContestoDesigner& contesto) override;
    QString Errore() const override { return m_errore; }

  protected:
    /// Readies the printer for a job: the named printer (empty: the default one), the copies
    /// and the job's title.
    virtual void PreparaStampante(QPrinter& stampante, const QString& nome, int copie, const QString& titolo);

  private:
    QString m_errore;
};

/// Installs the Qt printers as the program's printers (IKVTStampante); called once at start.
void KVTAttivaStampanteQt();
