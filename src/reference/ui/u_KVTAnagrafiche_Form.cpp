/*
 * A dialog for keeping the personal records of employers, employees and assisted persons. The left
 * panel lists records from TKVTAnagrafiche, filtered by the search text and sorted by the clicked
 * header. The right panel edits one record. It is locked after start, search, save, delete or
 * cancel. It unlocks when a row is double-clicked or New is pressed, and TKVTModificheFinestra
 * then tracks changes from that point. The lists of states, municipalities and provinces load on
 * the first show. The tax code is recomputed as the fields that make it up are left, and it is
 * checked again when the record is saved.
 */
#include "u_KVTAnagrafiche_Form.h"

#include "U_kvtcontratti.h"
#include "u_KVTAnagrafiche.h"
#include "u_KVTApplicazione.h"
#include "u_KVTCampiDataOra.h"
#include "u_KVTCampiMancanti.h"
#include "u_KVTCodiceFiscale.h"
#include "u_KVTInterazione.h"
#include "u_KVTLuoghi.h"
#include "u_KVTModificheFinestra.h"
#include "u_KVTPermessi.h"
#include "u_KVTUtilsQt.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{
// The birth state that counts as Italian: any other non-empty state means born abroad.
const QString kItalia = QStringLiteral("ITALIA");

// Builds a named line edit whose text is filtered by `regola` (uppercase by default) with the
// given length, as FiltroTesto applies it.
QLineEdit* Campo(QWidget* genitore, const char* nome,
                 TKVTValidatoreTesto::Regola regola = TKVTValidatoreTesto::Maiuscolo, int lunghezza = 0)
{
    QLineEdit* edit = KVTNuovoCampo(genitore, QString::fromLatin1(nome));
    FiltroTesto(edit, regola, lunghezza);
    return edit;
}

// Builds a named date field shown as dd/MM/yyyy with a calendar popup; 30/12/1899 is the earliest
// date it accepts, and the width is capped at 150.
QDateEdit* Data(QWidget* genitore, const char* nome)
{
    auto* data = new TKVTCampoData(genitore);
    data->setObjectName(QString::fromLatin1(nome));
    data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    data->setCalendarPopup(true);
    data->setMinimumDate(QDate(1899, 12, 30));
    data->setMaximumWidth(150);
    return data;
}

// Builds a named combo with the given items and nothing selected; only an editable combo gets the
// uppercase text filter on what is typed.
QComboBox* Lista(QWidget* genitore, const char* nome, bool modificabile, const QStringList& voci = {})
{
    QComboBox* combo = KVTNuovaCombo(genitore, QString::fromLatin1(nome), modificabile);
    if (modificabile)
        FiltroTesto(combo, TKVTValidatoreTesto::Maiuscolo);
    combo->addItems(voci);
    combo->setCurrentIndex(-1);
    return combo;
}

/// Replaces the items of a list, keeping what it shows.
void ImpostaVoci(QComboBox* combo, const QStringList& voci)
{
    // The shown text is saved before clear() empties it, then put back through
    // KVTMostraTestoCombo, so a loaded value survives a change of list.
    const QString testo = combo->currentText();
    combo->clear();
    combo->addItems(voci);
    KVTMostraTestoCombo(combo, testo);
}

QLabel* Titolo(const QString& testo, QWidget* genitore)
{
    return KVTEtichettaGrassetto(testo, genitore);
}
} // namespace

// Builds the whole window, connects its signals, then applies the starting state: surname order,
// empty grid, blank person, editor locked.
Tform_KVTAnagrafiche::Tform_KVTAnagrafiche(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("form_KVTAnagrafiche"));
    setWindowTitle(QStringLiteral("Mirtane & GRUV  "));
    resize(980, 600);
    setMinimumSize(950, 541);

    auto* principale = new QVBoxLayout(this);
    principale->setContentsMargins(0, 0, 0, 8);
    principale->addWidget(KVTTestataFinestra(
        this, QStringLiteral("Gestione dei dati anagrafici di Datori, Dipendenti ed Assistiti"), &label_title));

    // The actions are created before any part that makes buttons from them, since CostruisciElenco
    // wires aCerca.
    aSalva = Azione("aSalva", QStringLiteral("&Salva"), &Tform_KVTAnagrafiche::aSalvaExecute);
    aCancella = Azione("aCancella", QStringLiteral("&Cancella"), &Tform_KVTAnagrafiche::aCancellaExecute);
    aAnnulla = Azione("aAnnulla", QStringLiteral("&Annulla"), &Tform_KVTAnagrafiche::aAnnullaExecute);
    aNuovo = Azione("aNuovo", QStringLiteral("&Nuovo"), &Tform_KVTAnagrafiche::aNuovoExecute);
    aCerca = Azione("aCerca", QStringLiteral("C&erca"), &Tform_KVTAnagrafiche::aCercaExecute);

    auto* corpo = new QHBoxLayout();
    corpo->setContentsMargins(8, 4, 8, 0);
    principale->addLayout(corpo, 1);
    corpo->addWidget(CostruisciElenco());

    // The editor.
    auto* destra = new QVBoxLayout();
    // CostruisciTestata only creates panel_main_info; it is added to the layout here.
    CostruisciTestata();
    destra->addWidget(panel_main_info);

    pc_anagrafica = new QTabWidget(this);
    pc_anagrafica->setObjectName(QStringLiteral("pc_anagrafica"));
    CostruisciAnagrafica();
    CostruisciDocumento();
    CostruisciEntiPubblici();
    destra->addWidget(pc_anagrafica, 1);

    auto* pulsanti = new QHBoxLayout();
    pulsanti->addStretch(1);
    cmd_annulla = KVTPulsanteAzione(aAnnulla, this, QStringLiteral("cmd_annulla"));
    cmd_nuovo = KVTPulsanteAzione(aNuovo, this, QStringLiteral("cmd_nuovo"));
    cmd_cancella = KVTPulsanteAzione(aCancella, this, QStringLiteral("cmd_cancella"));
    cmd_salva = KVTPulsanteAzione(aSalva, this, QStringLiteral("cmd_salva"));
    for (QPushButton* p : {cmd_annulla, cmd_nuovo, cmd_cancella, cmd_salva})
        pulsanti->addWidget(p);
    destra->addLayout(pulsanti);
    corpo->addLayout(destra, 1);

    // A header click passes the column index (0 code, 1 surname, 2 name), which becomes the sort
    // order.
    connect(sg_anagrafiche->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &Tform_KVTAnagrafiche::sg_anagraficheFixedCellClick);
    connect(sg_anagrafiche, &QTableWidget::currentCellChanged, this,
            [this](int r, int c, int, int) { sg_anagraficheSelectCell(r, c); });
    // The row is selected first because a double click need not change the current cell, and the
    // open reads RigaSelezionata.
    connect(sg_anagrafiche, &QTableWidget::cellDoubleClicked, this,
            [this](int r, int c)
            {
                sg_anagraficheSelectCell(r, c);
                sg_anagraficheDblClick();
            });
    connect(edit_trova, &QLineEdit::editingFinished, this, &Tform_KVTAnagrafiche::edit_trovaExit);
    // The tax code follows what the user enters, never what the window shows.
    for (QLineEdit* e : {edit_nome, edit_cognome, combo_luogonascita->lineEdit()})
        connect(e, &QLineEdit::editingFinished, this, &Tform_KVTAnagrafiche::campi_CodFisc_Exit);
    // A change of birth state swaps the place list before the tax code is recomputed, as this
    // connection is made before the one below.
    connect(combo_statonascita, &QComboBox::activated, this, &Tform_KVTAnagrafiche::AggiornaLuoghiNascita);
    for (QComboBox* c : {combo_sesso, combo_statonascita, combo_luogonascita})
        connect(c, &QComboBox::activated, this, &Tform_KVTAnagrafiche::campi_CodFisc_Exit);
    connect(dtp_datanascita, &QDateEdit::editingFinished, this, &Tform_KVTAnagrafiche::campi_CodFisc_Exit);

    // Created after every field exists, so it watches the header and all the tabs; BloccaModifica
    // below needs it.
    m_modifiche = new TKVTModificheFinestra(this, {panel_main_info, pc_anagrafica});

    // FormCreate.
    TipoOrdinamento = 1;
    // The grid stays empty here; the list is filled on the first show, once the place lists are
    // loaded.
    InizializzaGriglia();
    MostraAnagrafica(InizializzaDatiAnagrafica());
    BloccaModifica();
}

// The action is owned by the form, and triggering it calls the given member handler.
QAction* Tform_KVTAnagrafiche::Azione(const char* nome, const QString& testo, void (Tform_KVTAnagrafiche::*gestore)())
{
    auto* azione = new QAction(testo, this);
    azione->setObjectName(QString::fromLatin1(nome));
    connect(azione, &QAction::triggered, this, gestore);
    return azione;
}

// Builds the left panel (title, search box with its button, hint, record grid) at a fixed width of
// 340, and returns it for the body layout.
QWidget* Tform_KVTAnagrafiche::CostruisciElenco()
{
    auto* sinistra = new QVBoxLayout();
    sinistra->addWidget(Titolo(QStringLiteral("Lista anagrafiche"), this));
    auto* ricerca = new QHBoxLayout();
    auto* etichettaTrova = new QLabel(QStringLiteral("Trova :"), this);
    edit_trova = Campo(this, "edit_trova");
    etichettaTrova->setBuddy(edit_trova);
    // The button runs the same aCerca action as Enter in the search box.
    cmd_Cerca = KVTPulsanteAzione(aCerca, this, QStringLiteral("cmd_Cerca"));
    // Enter searches from the search box only: in the editor it would empty and lock what is
    // being typed.
    connect(edit_trova, &QLineEdit::returnPressed, aCerca, &QAction::trigger);
    ricerca->addWidget(etichettaTrova);
    ricerca->addWidget(edit_trova, 1);
    ricerca->addWidget(cmd_Cerca);
    sinistra->addLayout(ricerca);
    label_suggerimento =
        new QLabel(QStringLiteral("Inserire un valore da ricercare in tutti i campi. Per eseguire ricerche che "
                                  "contengono una parola anteporre il simbolo '%' (es: per cercare il nome MARIO "
                                  "inserire '%MARIO')."),
                   this);
    label_suggerimento->setWordWrap(true);
    sinistra->addWidget(label_suggerimento);
    sg_anagrafiche = KVTNuovaGriglia(this, QStringLiteral("sg_anagrafiche"));
    // Header clicks must be enabled for sectionClicked to fire and choose the sort order.
    sg_anagrafiche->horizontalHeader()->setSectionsClickable(true);
    sinistra->addWidget(sg_anagrafiche, 1);
    auto* pannelloSinistro = new QWidget(this);
    pannelloSinistro->setLayout(sinistra);
    sinistra->setContentsMargins(0, 0, 0, 0);
    pannelloSinistro->setFixedWidth(340);
    return pannelloSinistro;
}

// Builds the header strip: the record code is bold and can't be edited or focused, as it is only
// shown; name and surname stretch equally.
void Tform_KVTAnagrafiche::CostruisciTestata()
{
    panel_main_info = new QFrame(this);
    panel_main_info->setObjectName(QStringLiteral("panel_main_info"));
    auto* info = new QGridLayout(panel_main_info);
    info->setContentsMargins(0, 0, 0, 0);
    edit_codice = KVTNuovoCampo(panel_main_info, QStringLiteral("edit_codice"));
    edit_codice->setReadOnly(true);
    edit_codice->setFrame(false);
    QFont grassetto = edit_codice->font();
    grassetto.setBold(true);
    edit_codice->setFont(grassetto);
    edit_codice->setFocusPolicy(Qt::NoFocus);
    edit_nome = Campo(panel_main_info, "edit_nome");
    edit_cognome = Campo(panel_main_info, "edit_cognome");
    info->addWidget(Titolo(QStringLiteral("Cod."), panel_main_info), 0, 0);
    info->addWidget(edit_codice, 0, 1);
    info->addWidget(new QLabel(QStringLiteral("Nome"), panel_main_info), 1, 0);
    info->addWidget(edit_nome, 1, 1);
    info->addWidget(new QLabel(QStringLiteral("Cognome"), panel_main_info), 1, 2);
    info->addWidget(edit_cognome, 1, 3);
    info->setColumnStretch(1, 1);
    info->setColumnStretch(3, 1);
}

// Builds the main tab: record type, roles, birth data, tax code, VAT number, address and contacts,
// laid out on a four-column grid.
void Tform_KVTAnagrafiche::CostruisciAnagrafica()
{
    ts_anagrafica = new QWidget(pc_anagrafica);
    ts_anagrafica->setObjectName(QStringLiteral("ts_anagrafica"));
    auto* anagrafica = new QGridLayout(ts_anagrafica);
    combo_tipoanagrafica = Lista(ts_anagrafica, "combo_tipoanagrafica", false,
                                 {QStringLiteral("PERSONA FISICA"), QStringLiteral("PERSONA GIURIDICA")});
    check_datore = new QCheckBox(QStringLiteral("Datore"), ts_anagrafica);
    check_datore->setObjectName(QStringLiteral("check_datore"));
    check_dipendente = new QCheckBox(QStringLiteral("Dipendente"), ts_anagrafica);
    check_dipendente->setObjectName(QStringLiteral("check_dipendente"));
    check_perassistita = new QCheckBox(QStringLiteral("Persona Assistita"), ts_anagrafica);
    check_perassistita->setObjectName(QStringLiteral("check_perassistita"));
    dtp_datanascita = Data(ts_anagrafica, "dtp_datanascita");
    combo_sesso = Lista(ts_anagrafica, "combo_sesso", false, {QStringLiteral("M"), QStringLiteral("F")});
    combo_statonascita = Lista(ts_anagrafica, "combo_statonascita", false);
    // Only the birth place and province combos accept typed text; the others must be picked from
    // their items.
    combo_luogonascita = Lista(ts_anagrafica, "combo_luogonascita", true);
    // The tax code is held to 16 characters, and the postal code below to 5 digits.
    edit_codfisc = Campo(ts_anagrafica, "edit_codfisc", TKVTValidatoreTesto::Maiuscolo, 16);
    edit_partiva = Campo(ts_anagrafica, "edit_partiva", TKVTValidatoreTesto::Cifre);
    edit_indirizzo = Campo(ts_anagrafica, "edit_indirizzo");
    edit_citta = Campo(ts_anagrafica, "edit_citta");
    edit_cap = Campo(ts_anagrafica, "edit_cap", TKVTValidatoreTesto::Cifre, 5);
    combo_provincia = Lista(ts_anagrafica, "combo_provincia", true);
    edit_telefono = Campo(ts_anagrafica, "edit_telefono", TKVTValidatoreTesto::Cifre);
    edit_cellulare = Campo(ts_anagrafica, "edit_cellulare", TKVTValidatoreTesto::Cifre);
    edit_email = Campo(ts_anagrafica, "edit_email", TKVTValidatoreTesto::Minuscolo);
    auto* ruoli = new QHBoxLayout();
    ruoli->addWidget(check_datore);
    ruoli->addWidget(check_dipendente);
    ruoli->addWidget(check_perassistita);
    ruoli->addStretch(1);
    // One or two label and field pairs a row; a single field takes the whole row.
    const auto riga =
        [anagrafica](int r, const QString& a, QWidget* wa, const QString& b = QString(), QWidget* wb = nullptr)
    {
        // With no second field the first spans three columns (field, label, field); otherwise it
        // takes one column and the second pair goes in columns 2 and 3.
        KVTAggiungiCampo(anagrafica, r, 0, a, wa, wb ? 1 : 3);
        if (wb)
            KVTAggiungiCampo(anagrafica, r, 2, b, wb);
    };
    riga(0, QStringLiteral("Tipo anagrafica"), combo_tipoanagrafica);
    anagrafica->addWidget(new QLabel(QStringLiteral("Ruolo"), ts_anagrafica), 1, 0);
    anagrafica->addLayout(ruoli, 1, 1, 1, 3);
    riga(2, QStringLiteral("Data di nascita"), dtp_datanascita, QStringLiteral("Sesso"), combo_sesso);
    riga(3, QStringLiteral("Stato di nascita"), combo_statonascita, QStringLiteral("Luogo di nascita"),
         combo_luogonascita);
    riga(4, QStringLiteral("Codice Fiscale"), edit_codfisc, QStringLiteral("Partita IVA"), edit_partiva);
    riga(5, QStringLiteral("Indirizzo"), edit_indirizzo);
    riga(6, QStringLiteral("Città"), edit_citta, QStringLiteral("C.A.P."), edit_cap);
    // The province is placed alone without spanning, so its combo keeps the narrow width set at
    // the end.
    KVTAggiungiCampo(anagrafica, 7, 0, QStringLiteral("Provincia"), combo_provincia);
    riga(8, QStringLiteral("Telefono"), edit_telefono, QStringLiteral("Cellulare"), edit_cellulare);
    riga(9, QStringLiteral("E-Mail"), edit_email);
    anagrafica->setColumnStretch(1, 1);
    anagrafica->setColumnStretch(3, 1);
    // The empty row 10 takes the spare height, keeping the fields packed at the top.
    anagrafica->setRowStretch(10, 1);
    pc_anagrafica->addTab(ts_anagrafica, QStringLiteral("Anagrafica"));

    // Codes and short numbers keep a width that fits them.
    for (QWidget* w : std::initializer_list<QWidget*>{edit_cap, combo_provincia, combo_sesso, combo_tipoanagrafica})
        w->setMaximumWidth(w == combo_tipoanagrafica ? 220 : 90);
}

// Builds the identity document tab: type, number, issue and expiry dates, and issuer.
void Tform_KVTAnagrafiche::CostruisciDocumento()
{
    ts_documento_identita = new QWidget(pc_anagrafica);
    ts_documento_identita->setObjectName(QStringLiteral("ts_documento_identita"));
    auto* documento = new QFormLayout(ts_documento_identita);
    combo_tipo_documento =
        Lista(ts_documento_identita, "combo_tipo_documento", false,
              {QStringLiteral("CARTA D'IDENTITA'"), QStringLiteral("PASSAPORTO"), QStringLiteral("PATENTE")});
    edit_numero_documento = Campo(ts_documento_identita, "edit_numero_documento");
    dtp_data_rilascio_documento = Data(ts_documento_identita, "dtp_data_rilascio_documento");
    dtp_data_scadenza_documento = Data(ts_documento_identita, "dtp_data_scadenza_documento");
    edit_luogo_documento = Campo(ts_documento_identita, "edit_luogo_documento");
    documento->addRow(Titolo(QStringLiteral("Dati del documento d'identità"), ts_documento_identita));
    documento->addRow(QStringLiteral("Tipo"), combo_tipo_documento);
    documento->addRow(QStringLiteral("Numero"), edit_numero_documento);
    documento->addRow(QStringLiteral("Data rilascio"), dtp_data_rilascio_documento);
    documento->addRow(QStringLiteral("Data scadenza"), dtp_data_scadenza_documento);
    documento->addRow(QStringLiteral("Rilasciato da"), edit_luogo_documento);
    pc_anagrafica->addTab(ts_documento_identita, QStringLiteral("Documento d'identità"));
}

// Builds the public offices tab: residence permit data, then the police office's address with
// postal code and province.
void Tform_KVTAnagrafiche::CostruisciEntiPubblici()
{
    ts_permesso_di_soggiorno = new QWidget(pc_anagrafica);
    ts_permesso_di_soggiorno->setObjectName(QStringLiteral("ts_permesso_di_soggiorno"));
    auto* enti = new QFormLayout(ts_permesso_di_soggiorno);
    edit_permessonumero = Campo(ts_permesso_di_soggiorno, "edit_permessonumero");
    dtp_permesso_data_rilascio = Data(ts_permesso_di_soggiorno, "dtp_permesso_data_rilascio");
    dtp_permessoscadenza = Data(ts_permesso_di_soggiorno, "dtp_permessoscadenza");
    edit_permessoluogo = Campo(ts_permesso_di_soggiorno, "edit_permessoluogo");
    edit_citta_sportello_imm = Campo(ts_permesso_di_soggiorno, "edit_citta_sportello_imm");
    edit_indirizzo_commissariato = Campo(ts_permesso_di_soggiorno, "edit_indirizzo_commissariato");
    edit_citta_commissariato = Campo(ts_permesso_di_soggiorno, "edit_citta_commissariato");
    edit_cap_commissariato = Campo(ts_permesso_di_soggiorno, "edit_cap_commissariato", TKVTValidatoreTesto::Cifre, 5);
    combo_prov_commissariato = Lista(ts_permesso_di_soggiorno, "combo_prov_commissariato", true);
    enti->addRow(Titolo(QStringLiteral("Dati del permesso di soggiorno"), ts_permesso_di_soggiorno));
    enti->addRow(QStringLiteral("Numero"), edit_permessonumero);
    enti->addRow(QStringLiteral("Data rilascio"), dtp_permesso_data_rilascio);
    enti->addRow(QStringLiteral("Data scadenza"), dtp_permessoscadenza);
    enti->addRow(QStringLiteral("Rilasciato da"), edit_permessoluogo);
    enti->addRow(QStringLiteral("Città sportello immigrazione"), edit_citta_sportello_imm);
    enti->addRow(Titolo(QStringLiteral("Dati Commissariato di Pubblica Sicurezza"), ts_permesso_di_soggiorno));
    enti->addRow(QStringLiteral("Indirizzo"), edit_indirizzo_commissariato);
    enti->addRow(QStringLiteral("Città"), edit_citta_commissariato);
    enti->addRow(QStringLiteral("C.A.P."), edit_cap_commissariato);
    enti->addRow(QStringLiteral("Provincia"), combo_prov_commissariato);
    edit_cap_commissariato->setMaximumWidth(90);
    combo_prov_commissariato->setMaximumWidth(90);
    pc_anagrafica->addTab(ts_permesso_di_soggiorno, QStringLiteral("Enti Pubblici"));
}

// The lists are read from TKVTLuoghi on the first show only, and an error there is shown rather
// than raised.
void Tform_KVTAnagrafiche::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (m_inizializzata)
        return;
    // Set before the loading, so a failure is not retried on the next show.
    m_inizializzata = true;
    try
    {
        ImpostaVoci(combo_statonascita, TKVTLuoghi::Stati());
        m_comuni = TKVTLuoghi::Comuni();
        // Forces a mismatch so that AggiornaLuoghiNascita acts: when the shown state is empty or
        // Italy, it fills the place list with the municipalities.
        m_luoghiEsteri = true;
        AggiornaLuoghiNascita();
        const QStringList province = TKVTLuoghi::Province();
        ImpostaVoci(combo_provincia, province);
        ImpostaVoci(combo_prov_commissariato, province);
        // Fills the grid for the first time and shows a blank record.
        AzzeraAnagrafica();
        BloccaModifica();
    }
    catch (...)
    {
        KVTMostraEccezione(std::current_exception());
    }
}

void Tform_KVTAnagrafiche::resizeEvent(QResizeEvent* evento)
{
    QDialog::resizeEvent(evento);
    FormResize();
}

// Passes the column proportions "20,40,40" and the current grid width to ImpostaLarghezzeColonne;
// it runs on every resize and after the grid is reset.
void Tform_KVTAnagrafiche::FormResize()
{
    ImpostaLarghezzeColonne(sg_anagrafiche, QStringLiteral("20,40,40"), sg_anagrafiche->width());
}

void Tform_KVTAnagrafiche::InizializzaGriglia()
{
    // No row is selected after a reset, so a double click does nothing until a row is picked.
    RigaSelezionata = -1;
    sg_anagrafiche->clear();
    sg_anagrafiche->setColumnCount(3);
    sg_anagrafiche->setRowCount(0);
    sg_anagrafiche->setHorizontalHeaderLabels(
        {QStringLiteral("Codice"), QStringLiteral("Cognome"), QStringLiteral("Nome")});
    FormResize();
}

// Copies every field of a record into the editor. Combos show their text through
// KVTMostraTestoCombo, so a value missing from a list is still shown.
void Tform_KVTAnagrafiche::MostraAnagrafica(const SKVTDatiAnagrafica& p)
{
    edit_codice->setText(p.Codice);
    edit_nome->setText(p.Nome);
    edit_cognome->setText(p.Cognome);
    // A record type outside the combo's items (for example -1 of a blank record) shows no
    // selection.
    combo_tipoanagrafica->setCurrentIndex(
        p.TipoAnagrafica >= 0 && p.TipoAnagrafica < combo_tipoanagrafica->count() ? p.TipoAnagrafica : -1);
    check_datore->setChecked(p.FlgDatore);
    check_dipendente->setChecked(p.FlgDipendente);
    check_perassistita->setChecked(p.FlgPersAssistita);
    dtp_datanascita->setDate(p.DataNascita);
    KVTMostraTestoCombo(combo_sesso, p.Sesso);
    KVTMostraTestoCombo(combo_statonascita, p.StatoNascita);
    KVTMostraTestoCombo(combo_luogonascita, p.LuogoNascita);
    // Runs after the state and place are set, so the place list matches the state; ImpostaVoci
    // keeps the place already shown.
    AggiornaLuoghiNascita();
    edit_codfisc->setText(p.CodFisc);
    edit_partiva->setText(p.PartIva);
    edit_indirizzo->setText(p.Indirizzo);
    edit_citta->setText(p.Citta);
    edit_cap->setText(p.Cap);
    KVTMostraTestoCombo(combo_provincia, p.Prov);
    edit_telefono->setText(p.Tel);
    edit_cellulare->setText(p.Cell);
    edit_email->setText(p.Email);
    KVTMostraTestoCombo(combo_tipo_documento, p.TipoDocId);
    edit_numero_documento->setText(p.NumDocId);
    dtp_data_rilascio_documento->setDate(p.RilascioDocId);
    dtp_data_scadenza_documento->setDate(p.ScadDocId);
    edit_luogo_documento->setText(p.LuogoDocId);
    edit_permessonumero->setText(p.PermSoggNum);
    dtp_permesso_data_rilascio->setDate(p.PermSoggRilascio);
    dtp_permessoscadenza->setDate(p.PermSoggScad);
    edit_permessoluogo->setText(p.PermSoggLuogo);
    edit_citta_sportello_imm->setText(p.CittaSportelloImm);
    edit_indirizzo_commissariato->setText(p.IndCommissariato);
    edit_citta_commissariato->setText(p.CittaCommissariato);
    edit_cap_commissariato->setText(p.CapCommissariato);
    KVTMostraTestoCombo(combo_prov_commissariato, p.ProvCommissariato);
}

// Builds a record from the editor. It starts from InizializzaDatiAnagrafica, so any field the form
// does not show keeps its default value.
SKVTDatiAnagrafica Tform_KVTAnagrafiche::LeggiAnagrafica() const
{
    SKVTDatiAnagrafica p = InizializzaDatiAnagrafica();
    p.Codice = edit_codice->text();
    p.Nome = edit_nome->text();
    p.Cognome = edit_cognome->text();
    // The combo index (0 natural person, 1 legal person, -1 none) is stored as the record type.
    p.TipoAnagrafica = combo_tipoanagrafica->currentIndex();
    p.FlgDatore = check_datore->isChecked();
    p.FlgDipendente = check_dipendente->isChecked();
    p.FlgPersAssistita = check_perassistita->isChecked();
    p.DataNascita = dtp_datanascita->date();
    p.Sesso = combo_sesso->currentText();
    p.StatoNascita = combo_statonascita->currentText();
    p.LuogoNascita = combo_luogonascita->currentText();
    p.CodFisc = edit_codfisc->text();
    p.PartIva = edit_partiva->text();
    p.Indirizzo = edit_indirizzo->text();
    p.Citta = edit_citta->text();
    p.Cap = edit_cap->text();
    p.Prov = combo_provincia->currentText();
    p.Tel = edit_telefono->text();
    p.Cell = edit_cellulare->text();
    p.Email = edit_email->text();
    p.TipoDocId = combo_tipo_documento->currentText();
    p.NumDocId = edit_numero_documento->text();
    p.RilascioDocId = dtp_data_rilascio_documento->date();
    p.ScadDocId = dtp_data_scadenza_documento->date();
    p.LuogoDocId = edit_luogo_documento->text();
    p.PermSoggNum = edit_permessonumero->text();
    p.PermSoggRilascio = dtp_permesso_data_rilascio->date();
    p.PermSoggScad = dtp_permessoscadenza->date();
    p.PermSoggLuogo = edit_permessoluogo->text();
    p.CittaSportelloImm = edit_citta_sportello_imm->text();
    p.IndCommissariato = edit_indirizzo_commissariato->text();
    p.CittaCommissariato = edit_citta_commissariato->text();
    p.CapCommissariato = edit_cap_commissariato->text();
    p.ProvCommissariato = combo_prov_commissariato->currentText();
    return p;
}

// Reloads the list with the current order and search text, and shows a blank record on the main
// tab. It does not lock the editor: callers follow it with BloccaModifica.
void Tform_KVTAnagrafiche::AzzeraAnagrafica()
{
    InizializzaGriglia();
    AnagraficaCorrente = InizializzaDatiAnagrafica();
    pc_anagrafica->setCurrentWidget(ts_anagrafica);
    CaricaElenco(TipoOrdinamento);
    MostraAnagrafica(AnagraficaCorrente);
}

// Maps the sort order to the columns passed to the query: 1 surname, name, code; 2 name, surname,
// code; any other value code, surname, name.
void Tform_KVTAnagrafiche::CaricaElenco(int ordinamento)
{
    switch (ordinamento)
    {
    case 1:
        RiempiGriglia({QStringLiteral("Cognome"), QStringLiteral("Nome"), QStringLiteral("Codice")}, 3);
        break;
    case 2:
        RiempiGriglia({QStringLiteral("Nome"), QStringLiteral("Cognome"), QStringLiteral("Codice")}, 3);
        break;
    default:
        RiempiGriglia({QStringLiteral("Codice"), QStringLiteral("Cognome"), QStringLiteral("Nome")}, 3);
        break;
    }
}

// ElencoFiltrato returns the records and, through `conteggio`, the number of rows; the grid gets
// that many rows of code, surname and name.
void Tform_KVTAnagrafiche::RiempiGriglia(const QStringList& colonne, int numeroColonne)
{
    int conteggio = 0;
    const QList<SKVTDatiAnagrafica> persone =
        TKVTAnagrafiche().ElencoFiltrato(conteggio, colonne, numeroColonne, TestoRicerca);
    RigaSelezionata = -1;
    sg_anagrafiche->clearContents();
    sg_anagrafiche->setRowCount(conteggio);
    for (int i = 0; i < conteggio; ++i)
    {
        sg_anagrafiche->setItem(i, 0, new QTableWidgetItem(persone.at(i).Codice));
        sg_anagrafiche->setItem(i, 1, new QTableWidgetItem(persone.at(i).Cognome));
        sg_anagrafiche->setItem(i, 2, new QTableWidgetItem(persone.at(i).Nome));
    }
    // Clears the current cell, so no row stays selected and RigaSelezionata stays -1.
    sg_anagrafiche->setCurrentCell(-1, -1);
}

// Locks the editor and leaves only New available, and only when the user's level allows personal
// data. Termina stops change tracking, so a locked form has nothing pending.
void Tform_KVTAnagrafiche::BloccaModifica()
{
    panel_main_info->setEnabled(false);
    pc_anagrafica->setEnabled(false);
    aAnnulla->setEnabled(false);
    aSalva->setEnabled(false);
    aCancella->setEnabled(false);
    aNuovo->setEnabled(KVTLivelloConsente(TKVTAmbito::DatiAnagrafici));
    m_modifiche->Termina();
}

// Opens the editor. Save, Delete and Cancel follow the user's level, and New is off while a record
// is open.
void Tform_KVTAnagrafiche::SbloccaModifica()
{
    panel_main_info->setEnabled(true);
    pc_anagrafica->setEnabled(true);
    const bool consentito = KVTLivelloConsente(TKVTAmbito::DatiAnagrafici);
    aAnnulla->setEnabled(consentito);
    aSalva->setEnabled(consentito);
    aCancella->setEnabled(consentito);
    aNuovo->setEnabled(false);
    // What the editor shows now is the person as stored (or a new one): changes count from here.
    if (consentito)
        m_modifiche->Segna();
    else
        m_modifiche->Termina();
}

// The clicked column index becomes the sort order: 0 code, 1 surname, 2 name. An error while
// loading is shown, and the order stays changed.
void Tform_KVTAnagrafiche::sg_anagraficheFixedCellClick(int colonna)
{
    TipoOrdinamento = colonna;
    try
    {
        CaricaElenco(TipoOrdinamento);
    }
    catch (...)
    {
        KVTMostraEccezione(std::current_exception());
    }
}

void Tform_KVTAnagrafiche::sg_anagraficheSelectCell(int riga, int)
{
    RigaSelezionata = riga;
}

// Loads the record whose code is in column 0 of the selected row, shows it and unlocks the editor.
void Tform_KVTAnagrafiche::sg_anagraficheDblClick()
{
    // Only a row of a person opens one.
    if (RigaSelezionata < 0 || RigaSelezionata >= sg_anagrafiche->rowCount() ||
        !sg_anagrafiche->item(RigaSelezionata, 0))
        return;
    try
    {
        AnagraficaCorrente = TKVTAnagrafiche().Carica(sg_anagrafiche->item(RigaSelezionata, 0)->text());
        MostraAnagrafica(AnagraficaCorrente);
        SbloccaModifica();
    }
    catch (...)
    {
        KVTMostraEccezione(std::current_exception());
    }
}

// The search text is taken only when the box is left or a search runs; typing alone does not
// change TestoRicerca.
void Tform_KVTAnagrafiche::edit_trovaExit()
{
    TestoRicerca = edit_trova->text().trimmed();
}

// Leading and trailing spaces are ignored; an empty state counts as not born abroad.
bool Tform_KVTAnagrafiche::NatoAllEstero() const
{
    const QString stato = combo_statonascita->currentText().trimmed();
    return !stato.isEmpty() && stato != kItalia;
}

// m_luoghiEsteri records which list the place combo holds, so the list is rebuilt only when the
// state crosses between Italy (or empty) and abroad.
void Tform_KVTAnagrafiche::AggiornaLuoghiNascita()
{
    // Born in Italy: the municipalities to choose from. Born abroad: the place is optional and
    // typed freely (a town of that state), since the state is what the tax code takes.
    const bool estero = NatoAllEstero();
    if (estero == m_luoghiEsteri)
        return;
    m_luoghiEsteri = estero;
    ImpostaVoci(combo_luogonascita, estero ? QStringList() : m_comuni);
    combo_luogonascita->lineEdit()->setPlaceholderText(estero ? QStringLiteral("facoltativo") : QString());
}

// Recomputes the tax code into its field once name, surname, sex, state and, for Italy only, the
// place are filled; until then it returns quietly. The birth date is taken as shown.
void Tform_KVTAnagrafiche::campi_CodFisc_Exit()
{
    const QString stato = combo_statonascita->currentText();
    if (edit_nome->text().isEmpty() || edit_cognome->text().isEmpty() || combo_sesso->currentIndex() < 0 ||
        stato.isEmpty() || (!NatoAllEstero() && combo_luogonascita->currentText().isEmpty()))
        return;
    // For someone born abroad the state name is passed as the place, so a free-typed foreign town
    // is never used.
    const QString luogo = NatoAllEstero() ? stato : combo_luogonascita->currentText();
    try
    {
        edit_codfisc->setText(CalcolaCodiceFiscale(edit_cognome->text(), edit_nome->text(), combo_sesso->currentText(),
                                                   luogo, dtp_datanascita->date()));
    }
    catch (const EKVTCodiceFiscale& e)
    {
        // A tax code that can't be computed is reported as a warning and the field keeps its
        // previous text.
        KVTInterazione().Messaggio(e.Messaggio(), TKVTTipoMessaggio::Avviso);
    }
    catch (...)
    {
        KVTMostraEccezione(std::current_exception());
    }
}

// Saves the record in this order: missing fields confirmed, tax code check, then Salva. Any
// refusal leaves the editor as typed. On success the list reloads and the editor locks.
void Tform_KVTAnagrafiche::aSalvaExecute()
{
    // A date still being typed (Alt+S leaves no field) is taken first, or refused.
    if (!KVTConfermaDigitazioni(this))
        return;
    const SKVTDatiAnagrafica persona = LeggiAnagrafica();
    try
    {
        // The question on the optional fields is the one question of the save: once answered
        // Yes, a changed person is stored without asking again.
        const QString mancanti = TKVTAnagrafiche().CampiMancanti(persona);
        // `chiesto` is true only when the text starts with U+00A7 and has more after it, and Salva
        // receives it.
        const bool chiesto = mancanti.startsWith(QChar(0x00A7)) && mancanti.size() > 1;
        if (!KVTConfermaCampiMancanti(mancanti))
            return;
        if (!ConfermaCodiceFiscale(persona.CodFisc))
            return;
        if (!TKVTAnagrafiche().Salva(persona, chiesto))
        {
            // The editor keeps what was typed, so it can be corrected and saved again.
            KVTInterazione().Messaggio(QStringLiteral("ERRORE durante l'inserimento o la modifica dell'anagrafica"),
                                       TKVTTipoMessaggio::Errore);
            return;
        }
        // After a save the list is reloaded, so a new or renamed record appears in place.
        AzzeraAnagrafica();
        BloccaModifica();
    }
    catch (...)
    {
        KVTMostraEccezione(std::current_exception());
    }
}

// Asks whether a tax code with a wrong last character may be saved anyway. A null expected
// character means there is nothing to report, and the save goes on.
bool Tform_KVTAnagrafiche::ConfermaCodiceFiscale(const QString& codice)
{
    const QChar atteso = CarattereControlloAtteso(codice);
    if (atteso.isNull())
        return true;
    const QString scritto = codice.trimmed().toUpper();
    // The suggested code is the first 15 characters of the trimmed, uppercased code followed by
    // the expected character.
    if (KVTInterazione().Domanda(QStringLiteral("Il codice fiscale ") + scritto +
                                     QStringLiteral(" non è corretto: il carattere di controllo (l'ultimo) dovrebbe "
                                                    "essere ") +
                                     atteso + QStringLiteral(", cioè ") + scritto.left(15) + atteso +
                                     QStringLiteral(".\r\n\r\nSalvare comunque il codice fiscale così come è "
                                                    "scritto?"),
                                 TKVTTipoMessaggio::Avviso))
        return true;
    // The editor keeps everything, the tax code ready to be corrected.
    pc_anagrafica->setCurrentWidget(ts_anagrafica);
    edit_codfisc->setFocus();
    return false;
}

// Deletes the open record after a confirmation. A record used by any contract is refused with a
// warning, and nothing is asked or deleted.
void Tform_KVTAnagrafiche::aCancellaExecute()
{
    const QString codice = LeggiAnagrafica().Codice;
    // A person not saved yet has nothing to delete.
    if (codice.isEmpty())
        return;
    try
    {
        if (TKVTContratti().ContrattiDiAnagrafica(codice) > 0)
        {
            KVTInterazione().Messaggio(
                QStringLiteral("L'anagrafica è legata a contratti. Impossibile procedere con la cancellazione"),
                TKVTTipoMessaggio::Avviso);
            return;
        }
        if (!KVTInterazione().Domanda(QStringLiteral("Procedere con la cancellazione dell'anagrafica?"),
                                      TKVTTipoMessaggio::Avviso))
            return;
        // The record is deleted by the code shown in the editor, not by the grid's selection.
        TKVTAnagrafiche().Elimina(codice);
        AzzeraAnagrafica();
        BloccaModifica();
    }
    catch (...)
    {
        KVTMostraEccezione(std::current_exception());
    }
}

// Drops the open record without saving: list reloaded, blank record, editor locked.
void Tform_KVTAnagrafiche::aAnnullaExecute()
{
    try
    {
        AzzeraAnagrafica();
        BloccaModifica();
    }
    catch (...)
    {
        KVTMostraEccezione(std::current_exception());
    }
}

// Opens a blank record on the main tab for entry. Its code stays empty until it is saved, which is
// also why Delete does nothing for it.
void Tform_KVTAnagrafiche::aNuovoExecute()
{
    MostraAnagrafica(InizializzaDatiAnagrafica());
    pc_anagrafica->setCurrentWidget(ts_anagrafica);
    SbloccaModifica();
    edit_nome->setFocus();
}

// Runs the search: locks the editor with a blank record, then refills the list with the current
// order. Any unsaved edit is dropped.
void Tform_KVTAnagrafiche::aCercaExecute()
{
    // Enter in the search box searches what it holds, as leaving it would.
    edit_trovaExit();
    BloccaModifica();
    AnagraficaCorrente = InizializzaDatiAnagrafica();
    MostraAnagrafica(AnagraficaCorrente);
    try
    {
        CaricaElenco(TipoOrdinamento);
    }
    catch (...)
    {
        KVTMostraEccezione(std::current_exception());
    }
}
