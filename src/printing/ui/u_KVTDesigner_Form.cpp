/*
 * A modal editor for one print template, with a tree of the print's data, the template text and a
 * live print preview side by side. Typing marks the template changed and restarts a short
 * single-shot timer. When the timer fires, Aggiorna compiles the text, composes the document from
 * the context's data, title and logo, lays out its pages and has the preview paint them; if that
 * fails, it shows the error and tints the faulty line. Double-clicking a tree item inserts its tag
 * at the cursor. Saving and restoring are enabled only at user level 0, and only at that level
 * does closing ask about unsaved changes.
 */
#include "u_KVTDesigner_Form.h"

#include "u_KVTFormati.h"
#include "u_KVTGlobali.h"
#include "u_KVTInterazione.h"
#include "u_KVTModificheFinestra.h"
#include "u_KVTModelli.h"
#include "u_KVTModello.h"
#include "u_KVTUtilsQt.h"

#include <QAction>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTextBlock>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace
{
// Item data role that holds the tag text a tree item inserts, kept apart from the text shown in
// column 0.
constexpr int kRuoloTag = Qt::UserRole + 1;

// Builds a button that mirrors an action: a click triggers the action, and every later change to
// the action copies its enabled state and tooltip onto the button.
QPushButton* Pulsante(QAction* azione, const QString& nome, QWidget* parent)
{
    auto* pulsante = new QPushButton(azione->text(), parent);
    pulsante->setObjectName(nome);
    pulsante->setAutoDefault(false);
    QObject::connect(pulsante, &QPushButton::clicked, azione, &QAction::trigger);
    QObject::connect(azione, &QAction::changed, pulsante,
                     [pulsante, azione]
                     {
                         pulsante->setEnabled(azione->isEnabled());
                         pulsante->setToolTip(azione->toolTip());
                     });
    // The state is also copied once here, because changed fires only on later changes; the level
    // check in the constructor runs before the buttons exist, so this copy is what disables
    // cmd_salva and cmd_ripristina.
    pulsante->setEnabled(azione->isEnabled());
    pulsante->setToolTip(azione->toolTip());
    return pulsante;
}

QAction* Azione(const QString& testo, const QString& nome, QObject* parent)
{
    auto* azione = new QAction(testo, parent);
    azione->setObjectName(nome);
    return azione;
}
} // namespace

Tform_KVTDesigner::Tform_KVTDesigner(const SKVTContestoDesigner& contesto, QWidget* parent)
    : QDialog(parent), m_contesto(contesto), m_stampante(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("form_KVTDesigner"));
    setWindowTitle(QStringLiteral("Mirtane & GRUV  "));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(
        KVTTestataFinestra(this, QStringLiteral("Modello di stampa: ") + m_contesto.Modello, &label_title));

    auto* corpo = new QWidget(this);
    auto* layoutCorpo = new QVBoxLayout(corpo);
    layoutCorpo->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(corpo, 1);

    auto* divisore = new QSplitter(Qt::Horizontal, corpo);
    divisore->setObjectName(QStringLiteral("splitter_designer"));
    layoutCorpo->addWidget(divisore, 1);

    tv_dataset = new QTreeWidget(divisore);
    tv_dataset->setObjectName(QStringLiteral("tv_dataset"));
    tv_dataset->setHeaderLabels({QStringLiteral("Dati della stampa"), QStringLiteral("Primo valore")});
    tv_dataset->setToolTip(QStringLiteral("Doppio clic: inserisce il campo nel modello"));
    connect(tv_dataset, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* voce) { InserisciTag(voce); });

    memo_modello = new QPlainTextEdit(divisore);
    memo_modello->setObjectName(QStringLiteral("memo_modello"));
    memo_modello->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    memo_modello->setLineWrapMode(QPlainTextEdit::NoWrap);

    pv_anteprima = new QPrintPreviewWidget(m_stampante.get(), divisore);
    pv_anteprima->setObjectName(QStringLiteral("pv_anteprima"));
    connect(pv_anteprima, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* stampante)
            {
                // The pages the helper laid out, painted: the document is not laid out again.
                if (m_documento.Html.isEmpty() || m_fogli.Pagine.isEmpty())
                    return;
                // This line is reached only after a successful Aggiorna. On failure Html is
                // cleared, so the guard above leaves the preview empty even though m_fogli holds
                // whatever the helper returned.
                m_pagine = KVTDisegnaPagine(m_fogli, stampante);
            });
    // Tree, editor and preview share the width 2:4:4, and the initial sizes set further down use
    // the same ratio.
    divisore->setStretchFactor(0, 2);
    divisore->setStretchFactor(1, 4);
    divisore->setStretchFactor(2, 4);

    label_stato = new QLabel(corpo);
    label_stato->setObjectName(QStringLiteral("label_stato"));
    label_stato->setWordWrap(true);
    label_stato->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layoutCorpo->addWidget(label_stato);

    aSalva = Azione(QStringLiteral("&Salva"), QStringLiteral("aSalva"), this);
    aRipristina = Azione(QStringLiteral("&Ripristina originale"), QStringLiteral("aRipristina"), this);
    aStampaProva = Azione(QStringLiteral("S&tampa di prova"), QStringLiteral("aStampaProva"), this);
    aChiudi = Azione(QStringLiteral("&Chiudi"), QStringLiteral("aChiudi"), this);
    connect(aSalva, &QAction::triggered, this, &Tform_KVTDesigner::aSalvaExecute);
    connect(aRipristina, &QAction::triggered, this, &Tform_KVTDesigner::aRipristinaExecute);
    connect(aStampaProva, &QAction::triggered, this, &Tform_KVTDesigner::aStampaProvaExecute);
    connect(aChiudi, &QAction::triggered, this, &Tform_KVTDesigner::aChiudiExecute);
    // Other levels can still edit and preview a template but cannot save it or restore the
    // original.
    const bool amministratore = UtenteCorrente.Livello == 0;
    for (QAction* a : {aSalva, aRipristina})
    {
        a->setEnabled(amministratore);
        if (!amministratore)
            a->setToolTip(QStringLiteral("Solo un amministratore può modificare i modelli di stampa"));
    }

    auto* pulsanti = new QHBoxLayout();
    pulsanti->addWidget(cmd_salva = Pulsante(aSalva, QStringLiteral("cmd_salva"), corpo));
    pulsanti->addWidget(cmd_ripristina = Pulsante(aRipristina, QStringLiteral("cmd_ripristina"), corpo));
    pulsanti->addStretch(1);
    pulsanti->addWidget(cmd_stampa_prova = Pulsante(aStampaProva, QStringLiteral("cmd_stampa_prova"), corpo));
    pulsanti->addWidget(cmd_chiudi = Pulsante(aChiudi, QStringLiteral("cmd_chiudi"), corpo));
    layoutCorpo->addLayout(pulsanti);

    RiempiAlbero();
    memo_modello->setPlainText(TKVTModelli::Leggi(m_contesto.Modello));
    // The text is loaded before textChanged is connected below, so loading neither marks the
    // template changed nor starts the timer.
    m_modificato = false;

    // Each edit restarts the 300 ms wait, so Aggiorna runs once typing pauses for that long.
    m_attesa.setSingleShot(true);
    m_attesa.setInterval(300);
    connect(&m_attesa, &QTimer::timeout, this, &Tform_KVTDesigner::Aggiorna);
    connect(memo_modello, &QPlainTextEdit::textChanged, this,
            [this]
            {
                m_modificato = true;
                m_attesa.start();
            });

    setMinimumSize(900, 600);
    if (const QScreen* schermo = screen())
    {
        // The window takes 85% of the larger of the available area and 1100×720, then is centred.
        // For example, a 1920×1040 area gives 1632×884.
        resize(schermo->availableGeometry().size().expandedTo(QSize(1100, 720)) * 0.85);
        move(schermo->availableGeometry().center() - rect().center());
    }
    divisore->setSizes({width() * 2 / 10, width() * 4 / 10, width() * 4 / 10});
    // Fills the preview and the status line for the freshly loaded text.
    Aggiorna();
    // Esc and the close button ask too, as "Chiudi" does, while the template has unsaved changes.
    auto* modifiche =
        new TKVTModificheFinestra(this, [this] { return m_modificato && UtenteCorrente.Livello == 0; });
    modifiche->Segna();
}

Tform_KVTDesigner::~Tform_KVTDesigner() = default;

void Tform_KVTDesigner::RiempiAlbero()
{
    // Each dataset becomes a top item showing its row count, and each of its columns becomes a
    // child showing its first value. For a dataset Paghe with a column Netto, the child inserts
    // {{Paghe.Netto}} and the parent inserts the {{#Paghe}} … {{/Paghe}} pair on two lines.
    tv_dataset->clear();
    for (const TKVTDataset& ds : m_contesto.Dati.Elenco())
    {
        // Only exactly one row takes the singular, so 0 rows reads "0 righe".
        const QString righe =
            ds.NumeroRighe() == 1 ? QStringLiteral("1 riga") : QStringLiteral("%1 righe").arg(ds.NumeroRighe());
        auto* voce = new QTreeWidgetItem(tv_dataset, {ds.Nome(), righe});
        voce->setData(0, kRuoloTag, QStringLiteral("{{#%1}}\n{{/%1}}").arg(ds.Nome()));
        for (const QString& colonna : ds.Colonne())
        {
            QString primo;
            // The first value is formatted with an empty format; the preview text then has its
            // whitespace collapsed and is cut to 40 characters.
            KVTFormattaValore(ds.Primo(colonna), QString(), primo);
            auto* figlio = new QTreeWidgetItem(voce, {colonna, primo.simplified().left(40)});
            figlio->setData(0, kRuoloTag, QStringLiteral("{{%1.%2}}").arg(ds.Nome(), colonna));
        }
    }
    tv_dataset->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
}

void Tform_KVTDesigner::InserisciTag(QTreeWidgetItem* voce)
{
    // A null item, or an item without a tag, inserts nothing.
    const QString tag = voce ? voce->data(0, kRuoloTag).toString() : QString();
    if (tag.isEmpty())
        return;
    memo_modello->insertPlainText(tag);
    // Focus returns to the editor so typing can continue at the inserted tag.
    memo_modello->setFocus();
}

void Tform_KVTDesigner::MostraStato(const QString& testo, bool errore)
{
    label_stato->setText(testo);
    label_stato->setStyleSheet(errore ? QStringLiteral("color: #b00000; font-weight: bold;") : QString());
}

void Tform_KVTDesigner::Aggiorna()
{
    // The timer is stopped because Aggiorna is also called directly (from the constructor, Salva
    // and Ripristina), and a pending timeout would only run it again.
    m_attesa.stop();
    QList<QTextEdit::ExtraSelection> evidenziate;
    try
    {
        // Compiling or composing the template can throw EKVTModello, which the catch below turns
        // into the status text and a tinted line.
        const auto modello = TKVTModelli::CompilaTesto(memo_modello->toPlainText(), m_contesto.Modello);
        m_documento = TKVTReporter::ComponiDocumento(*modello, m_contesto.Dati, m_contesto.Titolo, m_contesto.Logo);
        // Clearing the error is what lets aStampaProvaExecute print again.
        m_errore = SKVTErroreModello();
        // The helper lays it out, within the time and memory bounds, and the preview paints its
        // pages: what it could not lay out is not previewed.
        SKVTImpaginazione esito = KVTImpaginaPagine(m_documento);
        m_fogli = std::move(esito.Fogli);
        // When layout fails, Html is cleared so that both the paint guard and the test print
        // refuse. The preview is repainted empty, and the highlights are removed before returning.
        if (!esito.Riuscita())
        {
            m_documento.Html.clear();
            MostraStato(esito.Messaggio(), true);
            pv_anteprima->updatePreview();
            memo_modello->setExtraSelections(evidenziate);
            return;
        }
        // The status shows, in order of priority: the version warning (styled as an error), a
        // customized copy, the original, or a new template.
        const QString avviso = TKVTModelli::AvvisoVersione(m_contesto.Modello);
        QString stato = avviso;
        if (stato.isEmpty() && TKVTModelli::EsisteCopia(m_contesto.Modello))
            stato = QStringLiteral("Modello personalizzato in ") + TKVTModelli::CartellaPersonalizzati();
        else if (stato.isEmpty() && TKVTModelli::EsisteOriginale(m_contesto.Modello))
            stato = QStringLiteral("Modello originale");
        else if (stato.isEmpty())
            stato = QStringLiteral("Modello nuovo: salvarlo per usarlo nelle stampe");
        MostraStato(stato, !avviso.isEmpty());
        pv_anteprima->updatePreview();
    }
    catch (const EKVTModello& e)
    {
        m_errore = e.Errore();
        MostraStato(m_errore.Testo(), true);
        // The line is tinted only when the error lies in this template and has a line number. Riga
        // counts from 1, so Riga 3 tints block 2, which is the third line.
        if (m_errore.File == m_contesto.Modello && m_errore.Riga > 0)
        {
            QTextEdit::ExtraSelection riga;
            riga.format.setBackground(QColor(255, 215, 215));
            riga.format.setProperty(QTextFormat::FullWidthSelection, true);
            riga.cursor = QTextCursor(memo_modello->document()->findBlockByNumber(m_errore.Riga - 1));
            evidenziate.append(riga);
        }
    }
    memo_modello->setExtraSelections(evidenziate);
}

void Tform_KVTDesigner::aSalvaExecute()
{
    // If the save fails, the dialog returns with its changes still marked as unsaved.
    if (!TKVTModelli::SalvaCopia(m_contesto.Modello, memo_modello->toPlainText()))
        return;
    // Running Aggiorna here makes the status see the new copy, and the line after it then replaces
    // that status with the saved path.
    m_modificato = false;
    Aggiorna();
    MostraStato(QStringLiteral("Salvato in ") + TKVTModelli::CartellaPersonalizzati() + m_contesto.Modello, false);
}

void Tform_KVTDesigner::aRipristinaExecute()
{
    // Confirmation is asked only at level 0, the only level at which this action is enabled.
    if (UtenteCorrente.Livello == 0 &&
        !KVTInterazione().Domanda(QStringLiteral("Eliminare il modello personalizzato %1 e tornare a quello "
                                                 "originale?")
                                      .arg(m_contesto.Modello),
                                  TKVTTipoMessaggio::Avviso))
        return;
    if (!TKVTModelli::RipristinaOriginale(m_contesto.Modello))
        return;
    // setPlainText fires textChanged, which sets m_modificato and starts the timer. The flag is
    // therefore reset afterwards, and Aggiorna stops the timer.
    memo_modello->setPlainText(TKVTModelli::Leggi(m_contesto.Modello));
    m_modificato = false;
    Aggiorna();
}

void Tform_KVTDesigner::aStampaProvaExecute()
{
    // Printing is refused when the last compile threw or when layout failed and cleared Html.
    if (!m_errore.Messaggio.isEmpty() || m_documento.Html.isEmpty())
    {
        KVTInterazione().Messaggio(QStringLiteral("Il modello contiene errori: correggerli prima di stampare"),
                                   TKVTTipoMessaggio::Avviso);
        return;
    }
    // The pages already laid out for the preview are passed along, so the printout matches the
    // preview.
    TKVTReporter::StampaDocumento(m_documento, KVT_MODO_STAMPA_DIALOGO, nullptr, &m_fogli);
}

void Tform_KVTDesigner::aChiudiExecute()
{
    // Users at other levels close without being asked, since they cannot save anyway.
    if (m_modificato && UtenteCorrente.Livello == 0 &&
        !KVTInterazione().Domanda(QStringLiteral("Le modifiche al modello non sono salvate. Chiudere comunque?"),
                                  TKVTTipoMessaggio::Avviso))
        return;
    accept();
}
