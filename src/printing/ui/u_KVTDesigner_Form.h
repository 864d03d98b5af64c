#pragma once

#include "U_kvtreporter.h"
#include "u_KVTImpaginatore.h"
#include "u_KVTModello.h"

#include <QDialog>
#include <QTimer>
#include <memory>

class QAction;
class QLabel;
class QPlainTextEdit;
class QPrintPreviewWidget;
class QPrinter;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

/// The designer of a document's template: the datasets of the print request with their
/// columns (a double click writes the tag at the cursor), the template's text, and a live
/// paginated preview on the request's real data, renewed 300 ms after typing stops. A
/// template error shows its file, line and column, the line is highlighted, and the preview
/// keeps the last good page. "Salva" stores the text as the installation copy, "Ripristina
/// originale" deletes the copy: both only for the administrator (checked by the logic too).
/// "Stampa di prova" prints the page shown through the printer dialog. It opens also when
/// the template does not exist yet.
class Tform_KVTDesigner : public QDialog
{
    Q_OBJECT

  public:
    explicit Tform_KVTDesigner(const SKVTContestoDesigner& contesto, QWidget* parent = nullptr);
    ~Tform_KVTDesigner() override;

    QTreeWidget* tv_dataset = nullptr;
    QPlainTextEdit* memo_modello = nullptr;
    QPrintPreviewWidget* pv_anteprima = nullptr;
    QLabel* label_title = nullptr;
    QLabel* label_stato = nullptr;
    QPushButton* cmd_salva = nullptr;
    QPushButton* cmd_ripristina = nullptr;
    QPushButton* cmd_stampa_prova = nullptr;
    QPushButton* cmd_chiudi = nullptr;
    QAction* aSalva = nullptr;
    QAction* aRipristina = nullptr;
    QAction* aStampaProva = nullptr;
    QAction* aChiudi = nullptr;

    /// The error of the text shown, if any (empty Messaggio when the text compiles).
    const SKVTErroreModello& ErroreCorrente() const { return m_errore; }
    /// Pages of the last good preview.
    int PagineAnteprima() const { return m_pagine; }

  public Q_SLOTS:
    /// Compiles and fills the text now and renews the preview, or shows the error.
    void Aggiorna();
    void aSalvaExecute();
    void aRipristinaExecute();
    void aStampaProvaExecute();
    void aChiudiExecute();

  private:
    void RiempiAlbero();
    void InserisciTag(QTreeWidgetItem* voce);
    void MostraStato(const QString& testo, bool errore);

    SKVTContestoDesigner m_contesto;
    SKVTDocumentoStampa m_documento; // the last good one
    SKVTPagineStampa m_fogli;        // its pages, laid out by the helper
    SKVTErroreModello m_errore;
    std::unique_ptr<QPrinter> m_stampante;
    QTimer m_attesa;
    int m_pagine = 0;
    bool m_modificato = false;
};
