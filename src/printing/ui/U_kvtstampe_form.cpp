/*
 * A window that gathers what to print or process: module check boxes, a contracts list and a
 * persons list that both have a "SEL." mark column, and a column of option panels. ApriModalita
 * chooses one of four modes from a table, and that mode decides which panels and commands appear.
 * Ticking a module box adds an "objectName=key" entry to ListaModuli. AggiornaPannelli then works
 * out panel visibility from that list, the Privacy box and the mode, and resets every field to
 * today's defaults. aStampaExecute checks the period and the required fields. It then passes the
 * sorted module keys and the "|"-joined keys of the marked rows to module printing, batch payslip
 * processing or message sending. While a run is under way, m_inEsecuzione blocks closing and a
 * second run, and it defers reloading contracts that were changed elsewhere.
 */
#include "U_kvtstampe_form.h"

#include "U_kvtcontratti.h"
#include "U_kvtemail.h"
#include "u_KVTAnagrafiche.h"
#include "u_KVTApplicazione.h"
#include "u_KVTAvvisiModifiche.h"
#include "u_KVTCampiDataOra.h"
#include "u_KVTDate.h"
#include "u_KVTElaborazioneMassiva.h"
#include "u_KVTImpaginazioneSeparata.h"
#include "u_KVTInterazione.h"
#include "u_KVTInvioComunicazioni.h"
#include "u_KVTUtils.h"
#include "u_KVTUtilsQt.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{
// The mark of a selected row. ContrattiSelezionati and AnagraficheSelezionate compare cells with
// this exact text, so a cell holding "X" without the two leading spaces counts as unmarked.
// CommutaSegno clears any non-empty cell.
const QString kSegno = QStringLiteral("  X");
// This entry is both a combo item and a key looked up by its text. ImpostaValoriPredefiniti
// removes it and adds it back, so its index can change. Opzioni and combo_tipo_stampaChange
// therefore recognise it by text, not by position.
const QString kPdfEmail = QStringLiteral("File PDF e invio e-mail");
// Item 0 of combo_tipo_email means no extra communication: Opzioni turns index 0 into an empty
// string. showEvent loads the other names only while this is still the only item.
const QString kNessunTesto = QStringLiteral("- - - - - - - - - - - - - - - - -");
// Column widths passed to ImpostaLarghezzeColonne, one value per column of the matching grid: four
// for persons, five for contracts. Each of the two lists adds up to 100.
const QString kLarghezzeAnagrafiche = QStringLiteral("10,15,38,37");
const QString kLarghezzeContratti = QStringLiteral("5,12,36,35,12");
// The name of the dynamic property in which each module box keeps its key. ModuloCliccato and
// check_privacyClick read it back to build the "objectName=key" entries.
const char* const kModulo = "modulo";

/// The sort columns of each header of the contracts' list (1 number, 2 employer, 3 worker,
/// 4 state) and of the persons' list (1 code, 2 surname, 3 name).
QStringList OrdineContratti(int colonna)
{
    // Column 2 (employer) and any other value fall to the default order. The list reaches
    // ElencoSenzaRicerca through CaricaContratti as its column list, so the keys after the first
    // one settle ties on the clicked column.
    switch (colonna)
    {
    case 1:
        return {QStringLiteral("NumContratto"), QStringLiteral("CognomeDat"), QStringLiteral("NomeDat"),
                QStringLiteral("CognomeDip"),   QStringLiteral("NomeDip"),    QStringLiteral("DataLic")};
    case 3:
        return {QStringLiteral("CognomeDip"), QStringLiteral("NomeDip"),      QStringLiteral("CognomeDat"),
                QStringLiteral("NomeDat"),    QStringLiteral("NumContratto"), QStringLiteral("DataLic")};
    case 4:
        return {QStringLiteral("DataLic"),    QStringLiteral("CognomeDat"), QStringLiteral("NomeDat"),
                QStringLiteral("CognomeDip"), QStringLiteral("NomeDip"),    QStringLiteral("NumContratto")};
    default:
        return {QStringLiteral("CognomeDat"), QStringLiteral("NomeDat"),      QStringLiteral("CognomeDip"),
                QStringLiteral("NomeDip"),    QStringLiteral("NumContratto"), QStringLiteral("DataLic")};
    }
}

// Column 2 (surname) and any other value give the default surname, name, code order.
QStringList OrdineAnagrafiche(int colonna)
{
    switch (colonna)
    {
    case 1:
        return {QStringLiteral("Codice"), QStringLiteral("Cognome"), QStringLiteral("Nome")};
    case 3:
        return {QStringLiteral("Nome"), QStringLiteral("Cognome"), QStringLiteral("Codice")};
    default:
        return {QStringLiteral("Cognome"), QStringLiteral("Nome"), QStringLiteral("Codice")};
    }
}

// A titled group box whose object name comes from the Latin-1 name given.
QGroupBox* NuovoPannello(QWidget* genitore, const char* nome, const QString& titolo)
{
    auto* pannello = new QGroupBox(titolo, genitore);
    pannello->setObjectName(QString::fromLatin1(nome));
    return pannello;
}

// A word-wrapped label with its text coloured grey through its palette, used for the help lines
// under the fields.
QLabel* Nota(const QString& testo, QWidget* genitore)
{
    auto* nota = new QLabel(testo, genitore);
    nota->setWordWrap(true);
    QPalette grigio = nota->palette();
    grigio.setColor(QPalette::WindowText, QColor(90, 90, 90));
    nota->setPalette(grigio);
    return nota;
}

// A year field: FiltroTesto receives Cifre and 4, and the field is kept narrow. Anno and the run
// read it back with toInt, which gives 0 for empty or non-numeric text.
QLineEdit* CampoAnno(QWidget* genitore, const char* nome)
{
    QLineEdit* anno = KVTNuovoCampo(genitore, QString::fromLatin1(nome));
    FiltroTesto(anno, TKVTValidatoreTesto::Cifre, 4);
    anno->setMaximumWidth(60);
    return anno;
}

// A date field shown as day/month/year, with a calendar pop-up.
QDateEdit* Giorno(QWidget* genitore, const char* nome)
{
    auto* giorno = new TKVTCampoData(genitore);
    giorno->setObjectName(QString::fromLatin1(nome));
    giorno->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    giorno->setCalendarPopup(true);
    return giorno;
}

// Twelve items, one per month, so item index = month - 1. Opzioni, ElaboraCedolini and the period
// check all add 1 or compare indexes on that basis.
QComboBox* ComboMesi(QWidget* genitore, const char* nome)
{
    QComboBox* combo = KVTNuovaCombo(genitore, QString::fromLatin1(nome), false);
    TKVTDate date;
    for (int m = 1; m <= 12; ++m)
        combo->addItem(date.NomeMese(m));
    return combo;
}

// Whitespace is trimmed before toInt. For example, " 2024 " gives 2024, and an empty box gives 0.
int Anno(const QLineEdit* edit)
{
    return edit->text().trimmed().toInt();
}
} // namespace

// The window deletes itself on close. The construction order matters: the actions must exist
// before the buttons made from them, and the option widgets must exist before they are connected
// at the end or touched by combo_tipo_stampaChange.
Tform_KVTStampe::Tform_KVTStampe(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("form_KVTStampe"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Stampa Modulistica"));
    setMinimumSize(850, 700);
    resize(960, 720);
    // The buttons below and the list buttons in CreaListe are built from these actions, so they
    // are created first.
    CreaAzioni();

    auto* principale = new QVBoxLayout(this);
    principale->setContentsMargins(0, 0, 0, 8);
    QFrame* testata = KVTTestataFinestra(this, QStringLiteral("Stampa Modulistica"), &label_title);
    img_schermata = new QLabel(testata);
    img_schermata->setObjectName(QStringLiteral("img_schermata"));
    // When the header's layout is a row, the stretch pushes the mode image to the right end.
    if (auto* riga = qobject_cast<QHBoxLayout*>(testata->layout()))
        riga->addStretch(1);
    testata->layout()->addWidget(img_schermata);
    principale->addWidget(testata);

    auto* corpo = new QHBoxLayout();
    corpo->setContentsMargins(10, 6, 10, 0);
    corpo->setSpacing(10);
    principale->addLayout(corpo, 1);
    auto* sinistra = new QVBoxLayout();
    corpo->addLayout(sinistra, 1);
    // The left column holds the modules and the two lists, and the right column holds the option
    // panels. The edit fields connected below are created here.
    CreaModuli(sinistra);
    CreaListe(sinistra);
    CreaScelte(corpo);

    auto* pulsanti = new QHBoxLayout();
    pulsanti->setContentsMargins(10, 8, 10, 0);
    pulsanti->addStretch(1);
    cmd_Annulla = KVTPulsanteAzione(aChiudi, this, QStringLiteral("cmd_Annulla"));
    cmd_Stampa = KVTPulsanteAzione(aStampa, this, QStringLiteral("cmd_Stampa"));
    for (QPushButton* p : {cmd_Annulla, cmd_Stampa})
    {
        p->setMinimumWidth(100);
        pulsanti->addWidget(p);
    }
    principale->addLayout(pulsanti);

    // Leaving an empty year box copies the other box's year.
    connect(edit_anno_cedolino_da, &QLineEdit::editingFinished, this, &Tform_KVTStampe::edit_anno_cedolino_daExit);
    connect(edit_anno_cedolino_a, &QLineEdit::editingFinished, this, &Tform_KVTStampe::edit_anno_cedolino_aExit);

    // FormCreate.
    ListaModuli.clear();
    // Both lists start sorted by column 2, which falls to the default order of OrdineContratti and
    // OrdineAnagrafiche. ApriModalita loads the lists with these columns.
    ColonnaOrdinamentoAnagrafiche = 2;
    ColonnaOrdinamentoContratti = 2;
    IndiceModulo = 0;
    // The signal fires only on later changes, so this call sets the extra-communication widgets
    // for the starting choice.
    combo_tipo_stampaChange();

    // The list follows the contracts changed in the program's other windows; during a run (which
    // changes the contracts it computes) once the run has ended.
    connect(&TKVTAvvisiModifiche::Istanza(), &TKVTAvvisiModifiche::ContrattoModificato, this,
            [this]
            {
                // During a run, only the flag is set. The reload then happens once, queued from
                // the Fine guard of aStampaExecute when the run ends.
                if (m_inEsecuzione)
                    m_contrattiCambiati = true;
                else
                    KVTProtetto([this] { AggiornaContratti(); });
            });
}

// Each action is linked to its *Execute slot. aStampaExecute disables aStampa and aChiudi for the
// length of a run.
void Tform_KVTStampe::CreaAzioni()
{
    aChiudi = KVTNuovaAzione(this, QStringLiteral("aChiudi"), QStringLiteral("Chiudi"));
    aStampa = KVTNuovaAzione(this, QStringLiteral("aStampa"), QStringLiteral("Stampa"));
    aSelAllAnagrafiche = KVTNuovaAzione(this, QStringLiteral("aSelAllAnagrafiche"), QStringLiteral("Seleziona Tutti"));
    aSelNothingAnagrafiche =
        KVTNuovaAzione(this, QStringLiteral("aSelNothingAnagrafiche"), QStringLiteral("Seleziona Nessuno"));
    aSelAllContratti = KVTNuovaAzione(this, QStringLiteral("aSelAllContratti"), QStringLiteral("Seleziona Tutti"));
    aSelNothingContratti =
        KVTNuovaAzione(this, QStringLiteral("aSelNothingContratti"), QStringLiteral("Seleziona Nessuno"));
    aSelAttivi = KVTNuovaAzione(this, QStringLiteral("aSelAttivi"), QStringLiteral("Seleziona Attivi"));
    connect(aChiudi, &QAction::triggered, this, &Tform_KVTStampe::aChiudiExecute);
    connect(aStampa, &QAction::triggered, this, &Tform_KVTStampe::aStampaExecute);
    connect(aSelAllAnagrafiche, &QAction::triggered, this, &Tform_KVTStampe::aSelAllAnagraficheExecute);
    connect(aSelNothingAnagrafiche, &QAction::triggered, this, &Tform_KVTStampe::aSelNothingAnagraficheExecute);
    connect(aSelAllContratti, &QAction::triggered, this, &Tform_KVTStampe::aSelAllContrattiExecute);
    connect(aSelNothingContratti, &QAction::triggered, this, &Tform_KVTStampe::aSelNothingContrattiExecute);
    connect(aSelAttivi, &QAction::triggered, this, &Tform_KVTStampe::aSelAttiviExecute);
}

// Twelve boxes in a grid four wide. Privacy is handled apart from the others because it excludes
// them.
void Tform_KVTStampe::CreaModuli(QVBoxLayout* sinistra)
{
    // The module boxes: the module key rides in a property of each box.
    panel_moduli = NuovoPannello(this, "panel_moduli", QStringLiteral("Selezionare i moduli da stampare"));
    auto* moduli = new QGridLayout(panel_moduli);
    moduli->setVerticalSpacing(4);
    const struct
    {
        QCheckBox** casella;
        const char* nome;
        const char* testo;
        const char* chiave;
    } caselle[] = {
        {&check_antTFR, "check_antTFR", "Anticipazione TFR", "anticipazione_tfr"},
        {&check_ass_incarico, "check_ass_incarico", "Assunzione d'incarico", "assunzione_incarico"},
        {&check_autocertificazione, "check_autocertificazione", "Autocertificazione", "autocertificazione"},
        {&check_contratto, "check_contratto", "Contratto", "contratto"},
        {&check_contributi, "check_contributi", "Contributi", "contributi"},
        {&check_cud, "check_cud", "CUD", "cud"},
        {&check_inps, "check_inps", "Modulo I.N.P.S.", "inps"},
        {&check_sport_imm, "check_sport_imm", "Sportello Immigrazione", "sportello_immigrazione"},
        {&check_cessazione, "check_cessazione", "Cessazione", "cessazione"},
        {&check_tredicesima, "check_tredicesima", "Tredicesima", "tredicesima"},
        {&check_agev_fiscali, "check_agev_fiscali", "Agev. Fiscali", "agevolazioni"},
        {&check_privacy, "check_privacy", "Privacy", "privacy"},
    };
    // Box n goes to row n / 4, column n % 4. For example, CUD is n = 5, so it sits at row 1,
    // column 1.
    int n = 0;
    for (const auto& c : caselle)
    {
        auto* casella = new QCheckBox(QString::fromUtf8(c.testo), panel_moduli);
        casella->setObjectName(QString::fromLatin1(c.nome));
        // The key travels with the box, so the toggle handlers need nothing but the sender to
        // build their ListaModuli entry.
        casella->setProperty(kModulo, QString::fromLatin1(c.chiave));
        *c.casella = casella;
        moduli->addWidget(casella, n / 4, n % 4);
        ++n;
        // Privacy gets check_privacyClick, which clears every other box. Each other box gets
        // check_ModuliClick, which clears Privacy.
        if (casella == check_privacy)
            connect(casella, &QCheckBox::toggled, this, &Tform_KVTStampe::check_privacyClick);
        else
            connect(casella, &QCheckBox::toggled, this, &Tform_KVTStampe::check_ModuliClick);
    }
    sinistra->addWidget(panel_moduli);
}

// Builds a grid, a help note and an empty button row under it, and returns that row for the
// caller's buttons. griglia is an out parameter: it is assigned here before the connections, so
// the click lambda captures the new grid pointer.
QHBoxLayout* Tform_KVTStampe::NuovaLista(QGroupBox* pannello, QTableWidget*& griglia, const char* nome,
                                         const QStringList& titoli)
{
    auto* colonna = new QVBoxLayout(pannello);
    griglia = KVTNuovaGriglia(pannello, QString::fromLatin1(nome));
    griglia->setColumnCount(static_cast<int>(titoli.size()));
    griglia->setHorizontalHeaderLabels(titoli);
    griglia->horizontalHeader()->setSectionsClickable(true);
    griglia->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    griglia->horizontalHeader()->setStretchLastSection(true);
    griglia->setWordWrap(false);
    // Resize events of the grid reach eventFilter, which re-spreads the column widths over the new
    // width.
    griglia->installEventFilter(this);
    colonna->addWidget(griglia, 1);
    // Moving the current cell only records the row. Marking happens on clicks alone.
    connect(griglia, &QTableWidget::currentCellChanged, this,
            [this](int riga, int, int, int) { RigaSelezionata = riga; });
    // One click on a row, its "SEL." cell included, marks it or clears its mark; a double click
    // is that one click (its second press is no click of its own).
    connect(griglia, &QTableWidget::cellClicked, this,
            [this, griglia](int riga, int)
            {
                RigaSelezionata = riga;
                CommutaSegno(griglia, RigaSelezionata);
            });
    const QString aiuto =
        QStringLiteral("Un clic su una riga la seleziona (X nella colonna SEL.) o la deseleziona");
    griglia->setToolTip(aiuto);
    auto* nota = Nota(aiuto, pannello);
    // The note's object name is the grid's name plus "_nota", for example "sg_contratti_nota".
    nota->setObjectName(griglia->objectName() + QStringLiteral("_nota"));
    colonna->addWidget(nota);
    auto* comandi = new QHBoxLayout();
    colonna->addLayout(comandi);
    return comandi;
}

void Tform_KVTStampe::CreaListe(QVBoxLayout* sinistra)
{
    panel_contratti = NuovoPannello(this, "panel_contratti", QStringLiteral("Lista contratti"));
    QHBoxLayout* comandiContratti =
        NuovaLista(panel_contratti, sg_contratti, "sg_contratti",
                   {QStringLiteral("SEL."), QStringLiteral("Numero"), QStringLiteral("Datore"),
                    QStringLiteral("Dipendente"), QStringLiteral("Stato")});
    cmd_SelAllContratti = KVTPulsanteAzione(aSelAllContratti, panel_contratti, QStringLiteral("cmd_SelAllContratti"));
    cmd_SelNothingContratti =
        KVTPulsanteAzione(aSelNothingContratti, panel_contratti, QStringLiteral("cmd_SelNothingContratti"));
    cmd_SelAttivi = KVTPulsanteAzione(aSelAttivi, panel_contratti, QStringLiteral("cmd_SelAttivi"));
    comandiContratti->addWidget(cmd_SelAllContratti);
    comandiContratti->addWidget(cmd_SelNothingContratti);
    comandiContratti->addWidget(cmd_SelAttivi);
    comandiContratti->addStretch(1);
    // A click on the "SEL." header does nothing. Any other header is remembered and reloads the
    // list in that column's order. The reload rebuilds every row with an empty "SEL." cell, unlike
    // AggiornaContratti, which puts the marks back.
    connect(sg_contratti->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int colonna)
            {
                if (colonna == 0)
                    return;
                ColonnaOrdinamentoContratti = colonna;
                OrdinaContratti(colonna);
            });
    sinistra->addWidget(panel_contratti, 1);

    panel_anagrafiche = NuovoPannello(this, "panel_anagrafiche", QStringLiteral("Lista anagrafiche"));
    QHBoxLayout* comandiAnagrafiche = NuovaLista(
        panel_anagrafiche, sg_anagrafiche, "sg_anagrafiche",
        {QStringLiteral("SEL."), QStringLiteral("Codice"), QStringLiteral("Cognome"), QStringLiteral("Nome")});
    cmd_SelAllAnagrafiche =
        KVTPulsanteAzione(aSelAllAnagrafiche, panel_anagrafiche, QStringLiteral("cmd_SelAllAnagrafiche"));
    cmd_SelNothingAnagrafiche =
        KVTPulsanteAzione(aSelNothingAnagrafiche, panel_anagrafiche, QStringLiteral("cmd_SelNothingAnagrafiche"));
    comandiAnagrafiche->addWidget(cmd_SelAllAnagrafiche);
    comandiAnagrafiche->addWidget(cmd_SelNothingAnagrafiche);
    comandiAnagrafiche->addStretch(1);
    connect(sg_anagrafiche->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int colonna)
            {
                if (colonna == 0)
                    return;
                ColonnaOrdinamentoAnagrafiche = colonna;
                OrdinaAnagrafiche(colonna);
            });
    sinistra->addWidget(panel_anagrafiche, 1);
}

// The right column has a fixed width of 310. The order of the list below is the top-to-bottom
// order of the panels.
void Tform_KVTStampe::CreaScelte(QHBoxLayout* corpo)
{
    // The option panels, stacked from the top of the right-hand column.
    panel_scelte = new QWidget(this);
    panel_scelte->setObjectName(QStringLiteral("panel_scelte"));
    panel_scelte->setFixedWidth(310);
    auto* scelte = new QVBoxLayout(panel_scelte);
    scelte->setContentsMargins(0, 0, 0, 0);
    corpo->addWidget(panel_scelte);

    // The panels must exist before the loop below adds them to the column.
    CreaPannelliPeriodo(panel_scelte);
    CreaPannelliInvio(panel_scelte);
    for (QGroupBox* p : {panel_data_validita, panel_contributi, panel_cud, panel_tredicesima, panel_cedolino,
                         panel_data_stampa, panel_invio_comunicazione, panel_tipo_stampa})
        scelte->addWidget(p, p == panel_invio_comunicazione ? 1 : 0);
    scelte->addStretch(0);
}

void Tform_KVTStampe::CreaPannelliPeriodo(QWidget* contenitore)
{
    panel_data_validita = NuovoPannello(contenitore, "panel_data_validita", QStringLiteral("Data di validità"));
    {
        auto* g = new QGridLayout(panel_data_validita);
        dp_data_validita = Giorno(panel_data_validita, "dp_data_validita");
        KVTAggiungiCampo(g, 0, 0, QStringLiteral("Data di validità"), dp_data_validita);
        g->setColumnStretch(2, 1);
        // The note spans three grid columns on the row below the date.
        g->addWidget(Nota(QStringLiteral("Selezionare i contratti ed inserire la data di validità dei contratti che si "
                                         "desidera stampare"),
                          panel_data_validita),
                     1, 0, 1, 3);
        // A hiring letter speaks of the pay when the work begins: each contract's hiring day,
        // unless the user asks for the day above.
        check_data_assunzione = new QCheckBox(QStringLiteral("Lettera alla data di assunzione"), panel_data_validita);
        check_data_assunzione->setObjectName(QStringLiteral("check_data_assunzione"));
        // It starts ticked, and ImpostaValoriPredefiniti ticks it again on each panel refresh.
        check_data_assunzione->setChecked(true);
        g->addWidget(check_data_assunzione, 2, 0, 1, 3);
        label_data_lettera = Nota(QString(), panel_data_validita);
        label_data_lettera->setObjectName(QStringLiteral("label_data_lettera"));
        g->addWidget(label_data_lettera, 3, 0, 1, 3);
        // The note under the box follows both the box and the validity day.
        connect(check_data_assunzione, &QCheckBox::toggled, this, [this] { AggiornaNotaLettera(); });
        connect(dp_data_validita, &QDateEdit::dateChanged, this, [this] { AggiornaNotaLettera(); });
    }
    panel_contributi = NuovoPannello(contenitore, "panel_contributi", QStringLiteral("Periodo contributi"));
    {
        auto* g = new QGridLayout(panel_contributi);
        combo_trimestre_contributi =
            KVTNuovaCombo(panel_contributi, QStringLiteral("combo_trimestre_contributi"), false);
        // Index 0 to 3 is the quarter. Opzioni adds 1, and ImpostaValoriPredefiniti picks the
        // current quarter.
        combo_trimestre_contributi->addItems({QStringLiteral("1°  GEN - MAR"), QStringLiteral("2°  APR - GIU"),
                                              QStringLiteral("3°  LUG - SET"), QStringLiteral("4°  OTT - DIC")});
        edit_anno_contributi = CampoAnno(panel_contributi, "edit_anno_contributi");
        KVTAggiungiCampo(g, 0, 0, QStringLiteral("Trimestre"), combo_trimestre_contributi);
        KVTAggiungiCampo(g, 0, 2, QStringLiteral("Anno"), edit_anno_contributi);
    }
    panel_cud = NuovoPannello(contenitore, "panel_cud", QStringLiteral("Anno di calcolo"));
    {
        auto* g = new QGridLayout(panel_cud);
        edit_anno_cud = CampoAnno(panel_cud, "edit_anno_cud");
        KVTAggiungiCampo(g, 0, 0, QStringLiteral("Anno di calcolo"), edit_anno_cud);
        g->setColumnStretch(2, 1);
        g->addWidget(
            Nota(QStringLiteral("Selezionare i contratti per i quali si desidera stampare il modulo selezionato "
                                "dell'anno sopra indicato"),
                 panel_cud),
            1, 0, 1, 3);
    }
    panel_tredicesima = NuovoPannello(contenitore, "panel_tredicesima", QStringLiteral("Tredicesima"));
    {
        auto* g = new QGridLayout(panel_tredicesima);
        edit_anno_tredicesima = CampoAnno(panel_tredicesima, "edit_anno_tredicesima");
        KVTAggiungiCampo(g, 0, 0, QStringLiteral("Anno di calcolo tredicesima"), edit_anno_tredicesima);
        g->setColumnStretch(2, 1);
    }
    panel_cedolino = NuovoPannello(contenitore, "panel_cedolino", QStringLiteral("Periodo cedolini"));
    {
        auto* g = new QGridLayout(panel_cedolino);
        combo_mese_cedolino_da = ComboMesi(panel_cedolino, "combo_mese_cedolino_da");
        edit_anno_cedolino_da = CampoAnno(panel_cedolino, "edit_anno_cedolino_da");
        combo_mese_cedolino_a = ComboMesi(panel_cedolino, "combo_mese_cedolino_a");
        edit_anno_cedolino_a = CampoAnno(panel_cedolino, "edit_anno_cedolino_a");
        KVTAggiungiCampo(g, 0, 0, QStringLiteral("Dal Mese"), combo_mese_cedolino_da);
        KVTAggiungiCampo(g, 0, 2, QStringLiteral("Anno"), edit_anno_cedolino_da);
        KVTAggiungiCampo(g, 1, 0, QStringLiteral("Al Mese"), combo_mese_cedolino_a);
        KVTAggiungiCampo(g, 1, 2, QStringLiteral("Anno"), edit_anno_cedolino_a);
        g->setColumnStretch(1, 1);
        // ApriModalita fills this label with the note of a payslip mode.
        label_periodo_cedolini = Nota(QString(), panel_cedolino);
        label_periodo_cedolini->setObjectName(QStringLiteral("label_periodo_cedolini"));
        g->addWidget(label_periodo_cedolini, 2, 0, 1, 4);
    }
    panel_data_stampa = NuovoPannello(contenitore, "panel_data_stampa", QStringLiteral("Data di stampa"));
    {
        auto* g = new QGridLayout(panel_data_stampa);
        dp_data_stampa = Giorno(panel_data_stampa, "dp_data_stampa");
        KVTAggiungiCampo(g, 0, 0, QStringLiteral("Data di stampa"), dp_data_stampa);
        g->setColumnStretch(2, 1);
        g->addWidget(Nota(QStringLiteral("Selezionare la data di stampa che apparirà in calce"), panel_data_stampa), 1,
                     0, 1, 3);
    }
}

void Tform_KVTStampe::CreaPannelliInvio(QWidget* contenitore)
{
    panel_invio_comunicazione =
        NuovoPannello(contenitore, "panel_invio_comunicazione", QStringLiteral("Invio comunicazione"));
    {
        auto* g = new QGridLayout(panel_invio_comunicazione);
        edit_oggetto_messaggio = KVTNuovoCampo(panel_invio_comunicazione, QStringLiteral("edit_oggetto_messaggio"));
        memo_testo_messaggio = new QPlainTextEdit(panel_invio_comunicazione);
        memo_testo_messaggio->setObjectName(QStringLiteral("memo_testo_messaggio"));
        memo_testo_messaggio->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        KVTAggiungiCampo(g, 0, 0, QStringLiteral("Oggetto:"), edit_oggetto_messaggio);
        g->addWidget(new QLabel(QStringLiteral("Messaggio:"), panel_invio_comunicazione), 1, 0, 1, 2);
        g->addWidget(memo_testo_messaggio, 2, 0, 1, 2);
        g->setRowStretch(2, 1);
    }
    panel_tipo_stampa = NuovoPannello(contenitore, "panel_tipo_stampa", QStringLiteral("Tipologia comunicazione"));
    {
        auto* g = new QGridLayout(panel_tipo_stampa);
        combo_tipo_stampa = KVTNuovaCombo(panel_tipo_stampa, QStringLiteral("combo_tipo_stampa"), false);
        // Opzioni casts the index of each item other than kPdfEmail to TKVTTipoStampa, so the
        // order of the first three items matters. kPdfEmail comes last, so removing it shifts no
        // other index.
        combo_tipo_stampa->addItems({QStringLiteral("In base al contratto"), QStringLiteral("Su carta"),
                                     QStringLiteral("File PDF"), kPdfEmail});
        combo_tipo_stampa->setCurrentIndex(0);
        // The placeholder shows when the index is -1, which happens after ImpostaValoriPredefiniti
        // removes the chosen PDF-with-email item.
        combo_tipo_stampa->setPlaceholderText(QStringLiteral("Scegliere la tipologia di comunicazione"));
        label_tipo_email = new QLabel(QStringLiteral("Comunicazione aggiuntiva"), panel_tipo_stampa);
        label_tipo_email->setObjectName(QStringLiteral("label_tipo_email"));
        combo_tipo_email = KVTNuovaCombo(panel_tipo_stampa, QStringLiteral("combo_tipo_email"), false);
        // Only the "none" item for now: FormShow adds the e-mail names on the first
        // non-spontaneous show.
        combo_tipo_email->addItem(kNessunTesto);
        label_tipo_email->setBuddy(combo_tipo_email);
        g->addWidget(combo_tipo_stampa, 0, 0);
        g->addWidget(label_tipo_email, 1, 0);
        g->addWidget(combo_tipo_email, 2, 0);
        connect(combo_tipo_stampa, &QComboBox::currentIndexChanged, this, &Tform_KVTStampe::combo_tipo_stampaChange);
    }
}

// Looks the mode word up in the table. A word matching no row changes only Modalita before the
// panels are refreshed and the window is shown.
void Tform_KVTStampe::ApriModalita(const QString& modalita)
{
    Modalita = modalita;
    struct Modo
    {
        const char* parola;
        const char* titolo;
        const char* caption;
        const char* comando;
        const char* nota;
        bool moduli;
        bool schermata;
        bool licenziati;
        bool stampa;
    };
    // Columns: mode word, header title, window caption, run-button text, period note, module mode,
    // image visible, dismissed contracts included, and output panel plus "Seleziona Attivi"
    // visible. The empty word is the general module mode.
    static const Modo modi[] = {
        {"", "Stampa Modulistica", "Stampa Modulistica", "Stampa", nullptr, true, true, true, true},
        {"cedolino", "Stampa dei Cedolini", "Stampa dei Cedolini", "Stampa",
         "Selezionare i contratti per i quali si desidera stampare i cedolini dei mesi sopra indicati", false, true,
         true, true},
        {"elaborazione_cedolini", "Elaborazione massiva dei cedolini", "Elaborazione Cedolini", "Elabora",
         "Selezionare i contratti per i quali si desidera elaborare i cedolini dei mesi sopra indicati", false, false,
         false, false},
        {"invio_comunicazioni", "Invio comunicazioni al datore di lavoro", "Invio comunicazioni", "Invia",
         "Selezionare i contratti per i quali si desidera inviare le comunicazioni", false, false, false, false},
    };
    for (const Modo& m : modi)
    {
        if (modalita != QLatin1String(m.parola))
            continue;
        label_title->setText(QString::fromUtf8(m.titolo));
        setWindowTitle(QString::fromUtf8(m.caption));
        // The payslip modes run one fixed module named after the mode; the e-mail mode none.
        ListaModuli.clear();
        // For example, "cedolino" gives the entry "cedolino=cedolino", and aStampaExecute keeps
        // the text after "=", so the module list is {"cedolino"}. A non-empty list outside module
        // mode shows the period panel. The e-mail mode's empty list shows the message panel
        // instead.
        if (modalita == QLatin1String("cedolino") || modalita == QLatin1String("elaborazione_cedolini"))
            ListaModuli.append(modalita + u'=' + modalita);
        ModalitaModuli = m.moduli;
        aStampa->setText(QString::fromUtf8(m.comando));
        const QString icona =
            m.moduli ? QStringLiteral(":/stampe/stampa_moduli.png") : QStringLiteral(":/stampe/stampa_cedolini.png");
        img_schermata->setPixmap(QPixmap(icona).scaledToHeight(32, Qt::SmoothTransformation));
        img_schermata->setVisible(m.schermata);
        if (m.nota)
            label_periodo_cedolini->setText(QString::fromUtf8(m.nota));
        IncludiLicenziati = m.licenziati;
        // The persons list can only appear in module mode, so it is loaded only there.
        if (m.moduli)
            OrdinaAnagrafiche(ColonnaOrdinamentoAnagrafiche);
        // IncludiLicenziati is set above first, because CaricaContratti passes it to the query.
        OrdinaContratti(ColonnaOrdinamentoContratti);
        panel_data_stampa->setVisible(m.moduli);
        panel_tipo_stampa->setVisible(m.stampa);
        cmd_SelAttivi->setVisible(m.stampa);
        break;
    }
    AggiornaPannelli();
    // A window of its own on the desktop: it minimises alone.
    KVTFinestraIndipendente(this);
    show();
}

// The eleven module boxes, Privacy excluded. check_privacyClick unticks them all.
QList<QCheckBox*> Tform_KVTStampe::CaselleModuli() const
{
    return {check_antTFR, check_ass_incarico, check_autocertificazione, check_contratto,   check_contributi,  check_cud,
            check_inps,   check_sport_imm,    check_cessazione,         check_tredicesima, check_agev_fiscali};
}

// Recomputes panel visibility from the mode, ListaModuli and the boxes. For example, in module
// mode with CUD ticked, the year panel appears and the validity panel stays hidden unless a
// contract paper is ticked too. The contracts list hides whenever Privacy is ticked, and the
// persons list then shows in module mode.
void Tform_KVTStampe::AggiornaPannelli()
{
    auto spuntato = [](const std::initializer_list<QCheckBox*>& caselle)
    {
        for (const QCheckBox* c : caselle)
            if (c->isChecked())
                return true;
        return false;
    };
    const bool privacy = check_privacy->isChecked();
    panel_moduli->setVisible(ModalitaModuli);
    panel_contratti->setVisible(!privacy);
    panel_anagrafiche->setVisible(privacy && ModalitaModuli);
    panel_cedolino->setVisible(!ModalitaModuli && !ListaModuli.isEmpty());
    panel_invio_comunicazione->setVisible(!ModalitaModuli && ListaModuli.isEmpty());
    panel_cud->setVisible(spuntato({check_cud, check_agev_fiscali, check_antTFR}));
    panel_tredicesima->setVisible(check_tredicesima->isChecked());
    panel_contributi->setVisible(check_contributi->isChecked());
    // The day of validity chooses the revision of the contract that a paper about the contract
    // speaks of; the papers of a year (CUD, TFR advance) go by their year.
    panel_data_validita->setVisible(ModalitaModuli &&
                                    spuntato({check_autocertificazione, check_ass_incarico, check_contratto, check_inps,
                                              check_sport_imm, check_cessazione}));
    check_data_assunzione->setVisible(check_contratto->isChecked());
    label_data_lettera->setVisible(check_contratto->isChecked());
    // Each refresh resets every date, year, month and quarter to today's values, so values typed
    // before ticking a module box are overwritten.
    ImpostaValoriPredefiniti();
    // Visibility may have changed, so the widths are spread again over each grid's current width.
    for (QTableWidget* g : {sg_anagrafiche, sg_contratti})
        ImpostaLarghezzeColonne(g, g == sg_contratti ? kLarghezzeContratti : kLarghezzeAnagrafiche, g->width());
}

void Tform_KVTStampe::ImpostaValoriPredefiniti()
{
    const QDate oggi = QDate::currentDate();
    const QString anno = QString::number(oggi.year());
    // The current quarter, for example May: (5 - 1) / 3 = 1, the "2° APR - GIU" item.
    combo_trimestre_contributi->setCurrentIndex((oggi.month() - 1) / 3);
    for (QLineEdit* e :
         {edit_anno_contributi, edit_anno_cedolino_da, edit_anno_cedolino_a, edit_anno_tredicesima, edit_anno_cud})
        e->setText(anno);
    combo_mese_cedolino_da->setCurrentIndex(oggi.month() - 1);
    combo_mese_cedolino_a->setCurrentIndex(oggi.month() - 1);
    dp_data_validita->setDate(oggi);
    check_data_assunzione->setChecked(true);
    AggiornaNotaLettera();
    dp_data_stampa->setDate(oggi);

    // The PDF-with-email output is not offered while Privacy is ticked. It is removed then, and
    // added back at the end once Privacy is unticked.
    const int voce = combo_tipo_stampa->findText(kPdfEmail);
    if (check_privacy->isChecked())
    {
        if (voce >= 0)
        {
            const bool scelta = combo_tipo_stampa->currentIndex() == voce;
            combo_tipo_stampa->removeItem(voce);
            // The chosen output has gone: nothing is chosen, and "Stampa" says so.
            if (scelta)
                combo_tipo_stampa->setCurrentIndex(-1);
        }
    }
    else if (voce < 0)
    {
        combo_tipo_stampa->addItem(kPdfEmail);
    }
}

// Fills the persons grid in the order of the given columns, with an empty "SEL." cell on each row.
void Tform_KVTStampe::CaricaAnagrafiche(const QStringList& colonne)
{
    int conteggio = 0;
    const QList<SKVTDatiAnagrafica> persone =
        TKVTAnagrafiche().Elenco(conteggio, colonne, static_cast<int>(colonne.size()));
    // Dropping every row first removes the old items, so no old mark survives the reload.
    sg_anagrafiche->setRowCount(0);
    sg_anagrafiche->setRowCount(static_cast<int>(persone.size()));
    for (int r = 0; r < persone.size(); ++r)
    {
        const SKVTDatiAnagrafica& p = persone.at(r);
        const QStringList celle = {QString(), p.Codice, p.Cognome, p.Nome};
        for (int c = 0; c < celle.size(); ++c)
            sg_anagrafiche->setItem(r, c, new QTableWidgetItem(celle.at(c)));
    }
}

// Lists contracts at today's date, with or without dismissed ones according to IncludiLicenziati.
// A number absent from the StatiContratti hash gets KVTStatoContrattoAttivo(false) as its state.
void Tform_KVTStampe::CaricaContratti(const QStringList& colonne)
{
    int conteggio = 0;
    TKVTContratti elenco;
    const QList<SKVTDatiContratto> contratti = elenco.ElencoSenzaRicerca(
        QDate::currentDate(), colonne, static_cast<int>(colonne.size()), IncludiLicenziati, conteggio);
    const QHash<QString, QString> stati = elenco.StatiContratti();
    sg_contratti->setRowCount(0);
    sg_contratti->setRowCount(static_cast<int>(contratti.size()));
    for (int r = 0; r < contratti.size(); ++r)
    {
        const SKVTDatiContratto& k = contratti.at(r);
        // The cells follow the header: empty "SEL.", number, employer "surname name", worker
        // "surname name", state. Seleziona reads the state from column 4.
        const QStringList celle = {QString(), k.NumContratto, k.Datore.Cognome + u' ' + k.Datore.Nome,
                                   k.Dipendente.Cognome + u' ' + k.Dipendente.Nome,
                                   stati.value(k.NumContratto, KVTStatoContrattoAttivo(false))};
        for (int c = 0; c < celle.size(); ++c)
            sg_contratti->setItem(r, c, new QTableWidgetItem(celle.at(c)));
    }
}

// Reloads the contracts while keeping the user's marks and scroll position. The marked numbers are
// read first, the list is reloaded in its current order, and then each row whose number is among
// them is marked again. A contract that has left the list loses its mark.
void Tform_KVTStampe::AggiornaContratti()
{
    const QStringList segnati = Chiavi(ContrattiSelezionati());
    const int scorrimento = sg_contratti->verticalScrollBar()->value();
    OrdinaContratti(ColonnaOrdinamentoContratti);
    for (int r = 0; r < sg_contratti->rowCount(); ++r)
        if (const QTableWidgetItem* numero = sg_contratti->item(r, 1); numero && segnati.contains(numero->text()))
            if (QTableWidgetItem* cella = sg_contratti->item(r, 0))
                cella->setText(kSegno);
    sg_contratti->verticalScrollBar()->setValue(scorrimento);
}

void Tform_KVTStampe::OrdinaAnagrafiche(int colonna)
{
    // Column 0 or a negative value loads nothing.
    if (colonna > 0)
        CaricaAnagrafiche(OrdineAnagrafiche(colonna));
}

void Tform_KVTStampe::OrdinaContratti(int colonna)
{
    if (colonna > 0)
        CaricaContratti(OrdineContratti(colonna));
}

// tipo 0 marks every row and tipo 2 clears every row. tipo 1 marks the rows whose state in column
// 4 passes KVTStatoInCorso, or which have no state item, and clears the rest.
void Tform_KVTStampe::Seleziona(QTableWidget* griglia, int tipo)
{
    for (int r = 0; r < griglia->rowCount(); ++r)
    {
        bool segno = tipo == 0;
        if (tipo == 1)
        {
            const QTableWidgetItem* stato = griglia->item(r, 4);
            segno = !stato || KVTStatoInCorso(stato->text());
        }
        if (QTableWidgetItem* cella = griglia->item(r, 0))
            cella->setText(segno ? kSegno : QString());
    }
}

void Tform_KVTStampe::CommutaSegno(QTableWidget* griglia, int riga)
{
    // Rows out of range, such as -1 when no cell is current, are ignored.
    if (riga < 0 || riga >= griglia->rowCount())
        return;
    if (QTableWidgetItem* cella = griglia->item(riga, 0))
        cella->setText(cella->text().isEmpty() ? kSegno : QString());
}

// Clears all marks, marks every row carrying that number and scrolls to it. It then sets both ends
// of the period to the same month and year. For example, mese 3 and anno 2024 give March 2024 to
// March 2024.
void Tform_KVTStampe::PreselezionaContratto(const QString& numContratto, int mese, int anno)
{
    Seleziona(sg_contratti, 2);
    for (int r = 0; r < sg_contratti->rowCount(); ++r)
    {
        const QTableWidgetItem* numero = sg_contratti->item(r, 1);
        if (numero && numero->text() == numContratto)
        {
            if (QTableWidgetItem* cella = sg_contratti->item(r, 0))
                cella->setText(kSegno);
            sg_contratti->scrollToItem(numero);
        }
    }
    for (QComboBox* c : {combo_mese_cedolino_da, combo_mese_cedolino_a})
        c->setCurrentIndex(mese - 1);
    for (QLineEdit* e : {edit_anno_cedolino_da, edit_anno_cedolino_a})
        e->setText(QString::number(anno));
    // One month of one contract is printed to be looked at: on paper, through the print preview.
    // "In base al contratto" would mail it to an employer who gets the documents by e-mail; the
    // user chooses the mail if that is what is meant.
    combo_tipo_stampa->setCurrentIndex(static_cast<int>(TKVTTipoStampa::SuCarta));
}

// Each marked row adds its number and a "|". For example, marked rows A1 and B2 give "A1|B2|", and
// no marks give an empty string, which aStampaExecute treats as no contracts.
QString Tform_KVTStampe::ContrattiSelezionati() const
{
    QString selezionati;
    for (int r = 0; r < sg_contratti->rowCount(); ++r)
        if (sg_contratti->item(r, 0) && sg_contratti->item(r, 0)->text() == kSegno)
            selezionati += sg_contratti->item(r, 1)->text() + u'|';
    return selezionati;
}

// Same layout as ContrattiSelezionati, with the person codes from column 1.
QString Tform_KVTStampe::AnagraficheSelezionate() const
{
    QString selezionate;
    for (int r = 0; r < sg_anagrafiche->rowCount(); ++r)
        if (sg_anagrafiche->item(r, 0) && sg_anagrafiche->item(r, 0)->text() == kSegno)
            selezionate += sg_anagrafiche->item(r, 1)->text() + u'|';
    return selezionate;
}

// Drops the empty item left by the trailing "|". For example, "A1|B2|" gives {"A1","B2"}, and ""
// splits to {""}, which becomes an empty list.
QStringList Tform_KVTStampe::Chiavi(const QString& selezionate)
{
    QStringList chiavi = selezionate.split(u'|');
    if (!chiavi.isEmpty() && chiavi.last().isEmpty())
        chiavi.removeLast();
    return chiavi;
}

void Tform_KVTStampe::aSelAllAnagraficheExecute()
{
    Seleziona(sg_anagrafiche, 0);
}

void Tform_KVTStampe::aSelNothingAnagraficheExecute()
{
    Seleziona(sg_anagrafiche, 2);
}

void Tform_KVTStampe::aSelAllContrattiExecute()
{
    Seleziona(sg_contratti, 0);
}

void Tform_KVTStampe::aSelNothingContrattiExecute()
{
    Seleziona(sg_contratti, 2);
}

void Tform_KVTStampe::aSelAttiviExecute()
{
    Seleziona(sg_contratti, 1);
}

void Tform_KVTStampe::check_ModuliClick()
{
    // One slot serves the eleven module boxes, so the box is taken from the sender.
    if (auto* casella = qobject_cast<QCheckBox*>(sender()))
        ModuloCliccato(casella);
}

// Ticking a box adds an entry such as "check_cud=cud". Unticking removes the entries whose text
// before the first "=" is the box's object name. Either way, the panels are refreshed.
void Tform_KVTStampe::ModuloCliccato(QCheckBox* casella)
{
    const QString nome = casella->objectName();
    if (casella->isChecked())
    {
        check_privacy->setChecked(false); // its handler removes the Privacy entry
        ListaModuli.append(nome + u'=' + casella->property(kModulo).toString());
    }
    else
    {
        ListaModuli.removeIf([&](const QString& voce) { return voce.section(u'=', 0, 0) == nome; });
    }
    AggiornaPannelli();
}

// Ticking Privacy unticks each module box. Each box that was ticked runs ModuloCliccato, which
// removes its entry and refreshes the panels. The list then ends up holding only the Privacy
// entry. Unticking Privacy removes only that entry.
void Tform_KVTStampe::check_privacyClick()
{
    const QString nome = check_privacy->objectName();
    if (check_privacy->isChecked())
    {
        for (QCheckBox* c : CaselleModuli())
            c->setChecked(false); // each removes its own entry
        ListaModuli.clear();
        ListaModuli.append(nome + u'=' + check_privacy->property(kModulo).toString());
    }
    else
    {
        ListaModuli.removeIf([&](const QString& voce) { return voce.section(u'=', 0, 0) == nome; });
    }
    AggiornaPannelli();
}

void Tform_KVTStampe::edit_anno_cedolino_daExit()
{
    // When both year boxes are empty, both stay empty, and the run's completeness check catches
    // it.
    if (edit_anno_cedolino_da->text().trimmed().isEmpty())
        edit_anno_cedolino_da->setText(edit_anno_cedolino_a->text());
}

void Tform_KVTStampe::edit_anno_cedolino_aExit()
{
    if (edit_anno_cedolino_a->text().trimmed().isEmpty())
        edit_anno_cedolino_a->setText(edit_anno_cedolino_da->text());
}

void Tform_KVTStampe::combo_mese_cedolino_daExit()
{
    // The months stay as the user chose them: "Stampa" says when the period is the wrong way round.
}

void Tform_KVTStampe::AggiornaNotaLettera()
{
    // Returns while the label has not been created yet.
    if (!label_data_lettera)
        return;
    // Ticked: a fixed sentence about each contract's hiring day. Unticked: a sentence ending with
    // the validity day as formatted by KVTDataConArticolo.
    label_data_lettera->setText(
        check_data_assunzione->isChecked()
            ? QStringLiteral("La lettera di assunzione riporta il contratto e la retribuzione alla data di "
                             "assunzione di ciascun contratto.")
            : QStringLiteral("La lettera di assunzione riporta il contratto e la retribuzione in vigore ") +
                  KVTDataConArticolo(QStringLiteral("il"), dp_data_validita->date()) + u'.');
}

// The extra communication is offered only for the contract-based output and for PDF with e-mail.
// Any other choice sets it back to item 0, so Opzioni sends no extra text.
void Tform_KVTStampe::combo_tipo_stampaChange()
{
    const int scelta = combo_tipo_stampa->currentIndex();
    const bool email =
        scelta == static_cast<int>(TKVTTipoStampa::InBaseAlContratto) || combo_tipo_stampa->currentText() == kPdfEmail;
    if (!email)
        combo_tipo_email->setCurrentIndex(0);
    label_tipo_email->setEnabled(email);
    combo_tipo_email->setEnabled(email);
}

void Tform_KVTStampe::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // Only a show the program itself requests counts, not one from the window system. The count
    // test loads the names once, so showing the window again adds no duplicates.
    if (!evento->spontaneous() && combo_tipo_email->count() == 1)
        FormShow();
    // The layout helper gets ready while the clerk chooses what to print.
    if (!evento->spontaneous())
        KVTPreparaImpaginatore();
}

void Tform_KVTStampe::FormShow()
{
    // Names are read as a list: a name holding "," stays one item.
    combo_tipo_email->addItems(TKVTEmail().Elenco());
}

void Tform_KVTStampe::closeEvent(QCloseEvent* evento)
{
    // A run pumps window messages: the window must not go while the run still uses it.
    if (m_inEsecuzione)
    {
        // A close asked for during a run is refused. The Close action is disabled as well.
        evento->ignore();
        return;
    }
    QWidget::closeEvent(evento);
}

bool Tform_KVTStampe::eventFilter(QObject* oggetto, QEvent* evento)
{
    // Either grid's resize spreads its widths over the new width. The event still passes on to the
    // base filter.
    if (evento->type() == QEvent::Resize && (oggetto == sg_contratti || oggetto == sg_anagrafiche))
    {
        auto* griglia = static_cast<QTableWidget*>(oggetto);
        ImpostaLarghezzeColonne(griglia, griglia == sg_contratti ? kLarghezzeContratti : kLarghezzeAnagrafiche,
                                static_cast<QResizeEvent*>(evento)->size().width());
    }
    return QWidget::eventFilter(oggetto, evento);
}

void Tform_KVTStampe::aChiudiExecute()
{
    close();
}

// Collects the panel values for TKVTStampaModuli. Months and the quarter are given 1-based, the
// print date is set at midnight, and the hiring-day option counts only when the contract box is
// ticked.
SKVTOpzioniStampaModuli Tform_KVTStampe::Opzioni() const
{
    SKVTOpzioniStampaModuli o;
    // isHidden reflects the panel's own hide state as set by AggiornaPannelli, whether or not the
    // window is shown.
    o.Periodo = !panel_cedolino->isHidden();
    o.MeseDa = combo_mese_cedolino_da->currentIndex() + 1;
    o.AnnoDa = edit_anno_cedolino_da->text();
    o.MeseA = combo_mese_cedolino_a->currentIndex() + 1;
    o.AnnoA = edit_anno_cedolino_a->text();
    o.DataStampa = QDateTime(dp_data_stampa->date(), QTime(0, 0));
    o.AnnoCud = edit_anno_cud->text();
    o.DataValidita = dp_data_validita->date();
    o.ContrattoAllaDataAssunzione = check_contratto->isChecked() && check_data_assunzione->isChecked();
    o.Trimestre = combo_trimestre_contributi->currentIndex() + 1;
    o.AnnoContributi = edit_anno_contributi->text();
    o.AnnoTredicesima = edit_anno_tredicesima->text();
    const QString tipo = combo_tipo_stampa->currentText();
    // Index -1 means no output. The PDF-with-email item is recognised by text because its index
    // moves. Every other item's index is cast to the enum.
    o.TipoStampa = combo_tipo_stampa->currentIndex() < 0 ? TKVTTipoStampa::Nessuna
                   : tipo == kPdfEmail                   ? TKVTTipoStampa::FilePdfEmail
                                       : static_cast<TKVTTipoStampa>(combo_tipo_stampa->currentIndex());
    o.ComunicazioneAggiuntiva = combo_tipo_email->currentIndex() > 0 ? combo_tipo_email->currentText() : QString();
    // Holding Shift at the moment the options are read turns on the Designer option.
    o.Designer = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
    return o;
}

// IndiceModulo is 0 during the run and holds the number of modules afterwards.
void Tform_KVTStampe::StampaModuli(const QStringList& moduli, const QString& chiavi)
{
    IndiceModulo = 0;
    TKVTStampaModuli(Opzioni()).Esegui(moduli, Chiavi(chiavi));
    IndiceModulo = static_cast<int>(moduli.size());
}

void Tform_KVTStampe::InviaComunicazioni(const QString& contratti)
{
    // The contract numbers, the subject and the message text go to TKVTInvioComunicazioni.
    TKVTInvioComunicazioni().Invia(Chiavi(contratti), edit_oggetto_messaggio->text(),
                                   memo_testo_messaggio->toPlainText());
}

void Tform_KVTStampe::ElaboraCedolini(const QString& contratti)
{
    // A year box that holds no whole number gives 0, which the run refuses with its message.
    TKVTElaborazioneMassiva elaborazione;
    // A failure with an empty Esito ends without a message. Otherwise the summary shows as
    // information, or as a warning when problems or notices were reported.
    if (!elaborazione.Elabora(Chiavi(contratti), combo_mese_cedolino_da->currentIndex() + 1,
                              edit_anno_cedolino_da->text().trimmed().toInt(), combo_mese_cedolino_a->currentIndex() + 1,
                              edit_anno_cedolino_a->text().trimmed().toInt()) &&
        elaborazione.Esito().isEmpty())
        return;
    // A settlement waiting for its end is a warning, as a month not computed is.
    KVTInterazione().Messaggio(elaborazione.Riepilogo(),
                               elaborazione.Problemi().isEmpty() && elaborazione.Avvisi().isEmpty()
                                   ? TKVTTipoMessaggio::Informazione
                                   : TKVTTipoMessaggio::Avviso);
}

void Tform_KVTStampe::aStampaExecute()
{
    // The run pumps window messages, so a second click while it runs must not start another.
    if (m_inEsecuzione)
        return;
    // The period rules as if the boxes had just been left.
    edit_anno_cedolino_daExit();
    edit_anno_cedolino_aExit();
    if (!panel_cedolino->isHidden() && combo_mese_cedolino_da->currentIndex() >= 0 &&
        combo_mese_cedolino_a->currentIndex() >= 0)
    {
        // Months are compared as year × 12 + month index. For example, from March 2024 gives 24288
        // + 2 = 24290, and to January 2024 gives 24288. Since 24288 < 24290, the warning shows and
        // nothing runs.
        const int da = Anno(edit_anno_cedolino_da) * 12 + combo_mese_cedolino_da->currentIndex();
        const int a = Anno(edit_anno_cedolino_a) * 12 + combo_mese_cedolino_a->currentIndex();
        if (a < da)
        {
            KVTInterazione().Messaggio(
                QStringLiteral("Il periodo non è valido: \"Al Mese\" (") + combo_mese_cedolino_a->currentText() + u' ' +
                    edit_anno_cedolino_a->text().trimmed() + QStringLiteral(") viene prima di \"Dal Mese\" (") +
                    combo_mese_cedolino_da->currentText() + u' ' + edit_anno_cedolino_da->text().trimmed() +
                    QStringLiteral(").\r\n\r\nCorreggere il periodo e ripetere."),
                TKVTTipoMessaggio::Avviso);
            return;
        }
    }

    // Entries start with the box's object name, so the modules run in case-insensitive order of
    // those names. For example, "check_antTFR=…" comes before "check_cud=…". Only the key after
    // the first "=" is handed on.
    ListaModuli.sort(Qt::CaseInsensitive);
    QStringList moduli;
    for (const QString& voce : ListaModuli)
        moduli.append(voce.section(u'=', 1));

    // The window stays on screen while the run pumps messages, its commands off.
    m_inEsecuzione = true;
    for (QWidget* w : {static_cast<QWidget*>(panel_moduli), static_cast<QWidget*>(panel_contratti),
                       static_cast<QWidget*>(panel_anagrafiche), panel_scelte})
        w->setEnabled(false);
    aStampa->setEnabled(false);
    aChiudi->setEnabled(false);
    // The destructor runs on every return below. It lowers the flag, enables the panels and
    // commands again, and queues a contracts reload when one was deferred. Because it is queued,
    // the reload runs from the event loop after this handler has returned.
    struct Fine
    {
        Tform_KVTStampe* f;
        ~Fine()
        {
            f->m_inEsecuzione = false;
            if (f->m_contrattiCambiati)
            {
                f->m_contrattiCambiati = false;
                QMetaObject::invokeMethod(
                    f, [f = f] { KVTProtetto([f] { f->AggiornaContratti(); }); }, Qt::QueuedConnection);
            }
            for (QWidget* w : {static_cast<QWidget*>(f->panel_moduli), static_cast<QWidget*>(f->panel_contratti),
                               static_cast<QWidget*>(f->panel_anagrafiche), f->panel_scelte})
                w->setEnabled(true);
            f->aStampa->setEnabled(true);
            f->aChiudi->setEnabled(true);
        }
    } fine{this};

    // The persons list shows only with Privacy ticked, and the contracts list only with it
    // unticked, so at most one of the two paths below runs.
    if (!panel_anagrafiche->isHidden())
    {
        const QString persone = AnagraficheSelezionate();
        if (persone.isEmpty())
            KVTInterazione().Messaggio(QStringLiteral("Selezionare i campi di ricerca per effettuare la stampa"));
        else
            StampaModuli(moduli, persone);
    }
    if (panel_contratti->isHidden())
        return;

    // With no period panel, the period counts as given.
    const bool periodo =
        panel_cedolino->isHidden() ||
        (!edit_anno_cedolino_da->text().trimmed().isEmpty() && !edit_anno_cedolino_a->text().trimmed().isEmpty() &&
         combo_mese_cedolino_da->currentIndex() >= 0 && combo_mese_cedolino_a->currentIndex() >= 0);
    const bool contratti = !ContrattiSelezionati().isEmpty();
    // Each visible panel must have its field filled, and at least one contract must be marked.
    const bool completo =
        periodo && (panel_tredicesima->isHidden() || !edit_anno_tredicesima->text().trimmed().isEmpty()) &&
        (panel_cud->isHidden() || !edit_anno_cud->text().trimmed().isEmpty()) &&
        (panel_contributi->isHidden() ||
         (!edit_anno_contributi->text().trimmed().isEmpty() && combo_trimestre_contributi->currentIndex() >= 0)) &&
        (panel_invio_comunicazione->isHidden() || !memo_testo_messaggio->toPlainText().isEmpty()) && contratti;
    // In the batch mode, the message names what is missing, the period and the contracts, one
    // paragraph each.
    if (!completo && Modalita == QLatin1String("elaborazione_cedolini"))
    {
        // The batch run says what it lacks: the period of its months, the contracts.
        QStringList mancanti;
        if (!periodo)
            mancanti << QStringLiteral("Periodo dei cedolini incompleto: scegliere \"Dal Mese\" e \"Al Mese\" e "
                                       "scriverne l'anno.");
        if (!contratti)
            mancanti << TKVTElaborazioneMassiva::NessunContratto();
        KVTInterazione().Messaggio(mancanti.join(QStringLiteral("\r\n\r\n")));
        return;
    }
    if (!completo)
    {
        KVTInterazione().Messaggio(Modalita == QLatin1String("invio_comunicazioni")
                                       ? QStringLiteral("Compilare i campi correttamente per effettuare l'invio "
                                                        "della comunicazione")
                                       : QStringLiteral("Compilare i campi correttamente per effettuare la stampa"));
        return;
    }
    // The general module mode and "cedolino" both print modules. With "cedolino" the module list
    // is {"cedolino"}.
    if (Modalita == QLatin1String("elaborazione_cedolini"))
        ElaboraCedolini(ContrattiSelezionati());
    else if (Modalita == QLatin1String("invio_comunicazioni"))
        InviaComunicazioni(ContrattiSelezionati());
    else
        StampaModuli(moduli, ContrattiSelezionati());
}
