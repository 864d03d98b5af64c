/*
 * Maintains contribution bands for each contract-type criterion (CUAF or not, indefinite or fixed
 * term) and each revision date. Choosing a criterion (ImpostaCriterio) sets CUAF and
 * TipoAssunzione, loads the weekly-hours bands and lists the revision dates. Choosing a revision
 * sets DataRevisione and fills the grid through CaricaFasce. Choosing a weekly-hours band computes
 * the start of the next pay band, and Salva stores it through TKVTFasceContributi and reloads.
 * Cancella removes the selected band together with the ones after it. The slots share CUAF,
 * TipoAssunzione, DataRevisione, ListaFasce with NumeroFasce, ListaFasceOreSett and
 * RigaSelezionata, so the user has to pick a criterion, then a revision, then a weekly-hours band.
 */
#include "u_KVTFasceContributi_Form.h"

#include "u_KVTApplicazione.h"
#include "u_KVTFasceContributi.h"
#include "u_KVTInterazione.h"
#include "u_KVTModificheFinestra.h"
#include "u_KVTPermessi.h"
#include "u_KVTTelaioRevisioni.h"
#include "u_KVTUtilsQt.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{
// These are the two values TipoAssunzione takes; they are passed as they are to
// TKVTFasceContributi.
const QString kIndeterminato = QStringLiteral("TEMPO INDETERMINATO");
const QString kDeterminato = QStringLiteral("TEMPO DETERMINATO");

/// The criterion of each item of the contract-type list, in its order.
struct Criterio
{
    const char* voce;
    bool cuaf;
    bool indeterminato;
};
// The order of this table is the order of the combo items: ImpostaCriterio indexes it with the
// combo's current index. For example, item 2 gives CUAF true and TEMPO DETERMINATO.
const Criterio kCriteri[] = {
    {"TEMPO INDETERMINATO CON CUAF", true, true},
    {"TEMPO INDETERMINATO SENZA CUAF", false, true},
    {"TEMPO DETERMINATO CON CUAF", true, false},
    {"TEMPO DETERMINATO SENZA CUAF", false, false},
};

const QString kUnita = QStringLiteral(" €/ora");

// Builds the pay-range text from the two bounds, where 0 means no bound. Both set gives "da … a …
// €/ora", only the upper "fino a …", only the lower "oltre …", and neither "qualsiasi".
QString Retribuzione(const SKVTFasceContributi& f)
{
    const QString da = TestoImporto(f.RetOraDa);
    const QString a = TestoImporto(f.RetOraA);
    if (f.RetOraDa > 0 && f.RetOraA > 0)
        return QStringLiteral("da ") + da + QStringLiteral(" a ") + a + kUnita;
    if (f.RetOraA > 0)
        return QStringLiteral("fino a ") + a + kUnita;
    if (f.RetOraDa > 0)
        return QStringLiteral("oltre ") + da + kUnita;
    return QStringLiteral("qualsiasi");
}
} // namespace

Tform_KVTFasceContributi::Tform_KVTFasceContributi(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("form_KVTFasceContributi"));
    setWindowTitle(QStringLiteral("Tabelle di Sistema - Fasce Contributi"));
    resize(720, 480);
    setMinimumSize(560, 400);
    // TipoAssunzione has a value before any slot or load reads it.
    TipoAssunzione = kIndeterminato;

    auto* principale = new QVBoxLayout(this);
    principale->setContentsMargins(0, 0, 0, 8);
    principale->addWidget(KVTTestataFinestra(this, QStringLiteral("Contributi"), &label_title));

    aInserisciFascia = new QAction(QStringLiteral("Salva"), this);
    aInserisciFascia->setObjectName(QStringLiteral("aInserisciFascia"));
    connect(aInserisciFascia, &QAction::triggered, this, &Tform_KVTFasceContributi::aInserisciFasciaExecute);
    aCancellaFascia = new QAction(QStringLiteral("Cancella"), this);
    aCancellaFascia->setObjectName(QStringLiteral("aCancellaFascia"));
    connect(aCancellaFascia, &QAction::triggered, this, &Tform_KVTFasceContributi::aCancellaFasciaExecute);
    aNuovaRevisione = new QAction(QStringLiteral("Nuova"), this);
    aNuovaRevisione->setObjectName(QStringLiteral("aNuovaRevisione"));
    connect(aNuovaRevisione, &QAction::triggered, this, &Tform_KVTFasceContributi::aNuovaRevisioneExecute);

    cb_tipoAssunzione_CUAF = KVTNuovaCombo(this, QStringLiteral("cb_tipoAssunzione_CUAF"), false);
    // The items are added in kCriteri order, which keeps the index mapping used by
    // ImpostaCriterio.
    for (const Criterio& c : kCriteri)
        cb_tipoAssunzione_CUAF->addItem(QString::fromLatin1(c.voce));
    cb_altre_versioni = KVTNuovaCombo(this, QStringLiteral("cb_altre_versioni"), false);
    Button1 = KVTPulsanteAzione(aNuovaRevisione, this, QStringLiteral("Button1"));
    // KVTTelaioRevisioni builds the shared layout and returns its selection panel, grid, insertion
    // frame and field grid, which are used below.
    const SKVTTelaioRevisioni telaio =
        KVTTelaioRevisioni(this, principale, QStringLiteral("Tipo Contratto"), cb_tipoAssunzione_CUAF,
                           cb_altre_versioni, Button1, QStringLiteral("Fasce per il criterio selezionato"),
                           QStringLiteral("sg_contributi"), QStringLiteral("Fascia da inserire"), 4);
    panel_selezione_intervallo = telaio.Selezione;
    sg_contributi = telaio.Griglia;
    QFrame* inserimento = telaio.Inserimento;
    QGridLayout* griglia = telaio.Campi;
    cb_fasce_ore_sett = KVTNuovaCombo(inserimento, QStringLiteral("cb_fasce_ore_sett"), false);
    edit_retribuzione_da = KVTNuovoCampo(inserimento, QStringLiteral("edit_retribuzione_da"));
    edit_retribuzione_a = KVTNuovoCampo(inserimento, QStringLiteral("edit_retribuzione_a"));
    edit_contributi_datore = KVTNuovoCampo(inserimento, QStringLiteral("edit_contributi_datore"));
    edit_contributi_dipendente = KVTNuovoCampo(inserimento, QStringLiteral("edit_contributi_dipendente"));
    for (QLineEdit* importo :
         {edit_retribuzione_da, edit_retribuzione_a, edit_contributi_datore, edit_contributi_dipendente})
    {
        FiltroTastiNumerici(importo, false);
        importo->setAlignment(Qt::AlignRight);
    }
    KVTAggiungiCampo(griglia, 1, 0, QStringLiteral("Fascia ore settimanali"), cb_fasce_ore_sett, 3);
    KVTAggiungiCampo(griglia, 2, 0, QStringLiteral("Retrib. DA"), edit_retribuzione_da);
    KVTAggiungiCampo(griglia, 2, 2, QStringLiteral("Retrib. A"), edit_retribuzione_a);
    // Each label names its field, also in the refusal of a text that is no number.
    QLabel* datore = KVTEtichettaGrassetto(QStringLiteral("Contributi Dat."), inserimento);
    datore->setBuddy(edit_contributi_datore);
    griglia->addWidget(datore, 3, 0);
    griglia->addWidget(edit_contributi_datore, 3, 1);
    QLabel* dipendente = KVTEtichettaGrassetto(QStringLiteral("Contributi Dip."), inserimento);
    dipendente->setBuddy(edit_contributi_dipendente);
    griglia->addWidget(dipendente, 3, 2);
    griglia->addWidget(edit_contributi_dipendente, 3, 3);
    cmd_cancella_nota = KVTPulsanteAzione(aCancellaFascia, inserimento, QStringLiteral("cmd_cancella_nota"));
    cmd_inserisci_nota = KVTPulsanteAzione(aInserisciFascia, inserimento, QStringLiteral("cmd_inserisci_nota"));
    auto* pulsanti = new QVBoxLayout();
    pulsanti->addWidget(cmd_cancella_nota);
    pulsanti->addWidget(cmd_inserisci_nota);
    pulsanti->addStretch(1);
    griglia->addLayout(pulsanti, 1, 4, 3, 1);
    griglia->setColumnStretch(1, 1);
    griglia->setColumnStretch(3, 1);

    // activated fires only on a user's choice, not on setCurrentIndex or clear. The resets in
    // Inizializza and ImpostaCriterio therefore start no reloads.
    connect(cb_tipoAssunzione_CUAF, &QComboBox::activated, this,
            &Tform_KVTFasceContributi::cb_tipoAssunzione_CUAFChange);
    connect(cb_altre_versioni, &QComboBox::activated, this, &Tform_KVTFasceContributi::cb_altre_versioniChange);
    connect(cb_fasce_ore_sett, &QComboBox::activated, this, &Tform_KVTFasceContributi::cb_fasce_ore_settChange);
    // The previous cell is dropped; only the new row matters.
    connect(sg_contributi, &QTableWidget::currentCellChanged, this,
            [this](int riga, int colonna, int, int) { sg_contributiSelectCell(riga, colonna); });

    // The band being typed (its start is computed, not typed): unsaved until it is inserted.
    m_modifiche = new TKVTModificheFinestra(this, {edit_retribuzione_a, edit_contributi_datore, edit_contributi_dipendente});
    // Segna is called again each time CaricaFasceOreSett empties the fields.
    m_modifiche->Segna();
    PreparaGriglia();
    // The editor stays locked until a revision is chosen or created.
    AbilitaCampi(false);
}

void Tform_KVTFasceContributi::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (m_inizializzata)
        return;
    m_inizializzata = true;
    // The lists are read only on the first show.
    Inizializza();
}

void Tform_KVTFasceContributi::resizeEvent(QResizeEvent* evento)
{
    QDialog::resizeEvent(evento);
    FormResize();
}

void Tform_KVTFasceContributi::FormResize()
{
    // The widths follow the grid's current width on each resize; the four figures, one per column,
    // add up to 100.
    ImpostaLarghezzeColonne(sg_contributi, QStringLiteral("34,26,20,20"), sg_contributi->width());
}

void Tform_KVTFasceContributi::Inizializza()
{
    // This brings back the opening state: no criterion selected (index -1), no revisions,
    // DataRevisione set to today, and the editor and Cancella locked.
    PreparaGriglia();
    NumeroFasce = 0;
    ListaFasce.clear();
    ListaFasceOreSett.clear();
    NumeroFasceOreSett = 0;
    CUAF = true;
    TipoAssunzione = kIndeterminato;
    cb_altre_versioni->clear();
    cb_tipoAssunzione_CUAF->setCurrentIndex(-1);
    DataRevisione = DataOggi();
    AbilitaCampi(false);
    aCancellaFascia->setEnabled(false);
}

void Tform_KVTFasceContributi::CaricaFasceOreSett()
{
    cb_fasce_ore_sett->clear();
    // The weekly-hours bands depend on DataRevisione, so callers set it before calling this.
    ListaFasceOreSett = TKVTFasceContributi().FasceOreSett(DataRevisione, NumeroFasceOreSett);
    for (const SKVTFasceOreSett& f : ListaFasceOreSett)
        cb_fasce_ore_sett->addItem(f.Descrizione);
    // No band is selected until the user picks one, which runs cb_fasce_ore_settChange. Clearing
    // the amounts afterwards avoids leaving numbers from the previous band.
    cb_fasce_ore_sett->setCurrentIndex(-1);
    for (QLineEdit* e : {edit_retribuzione_da, edit_retribuzione_a, edit_contributi_datore, edit_contributi_dipendente})
        e->clear();
    m_modifiche->Segna();
}

void Tform_KVTFasceContributi::PreparaGriglia()
{
    RigaSelezionata = -1;
    // clear() also removes the header labels, so they are set again below.
    sg_contributi->clear();
    sg_contributi->setColumnCount(4);
    sg_contributi->setRowCount(0);
    sg_contributi->setHorizontalHeaderLabels({QStringLiteral("Ore Sett."), QStringLiteral("Retribuzione"),
                                              QStringLiteral("Contributi Dat."), QStringLiteral("Contributi Dip.")});
    aCancellaFascia->setEnabled(false);
    FormResize();
}

void Tform_KVTFasceContributi::MostraFasce()
{
    // NumeroFasce is the row count, and ListaFasce must hold at least that many entries.
    sg_contributi->setRowCount(NumeroFasce);
    for (int i = 0; i < NumeroFasce; ++i)
    {
        const SKVTFasceContributi& f = ListaFasce.at(i);
        const QStringList celle = {f.Descrizione, Retribuzione(f), TestoImporto(f.ContrDat) + kUnita,
                                   TestoImporto(f.ContrDip) + kUnita};
        for (int c = 0; c < celle.size(); ++c)
        {
            auto* cella = new QTableWidgetItem(celle.at(c));
            if (c >= 2)
                cella->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            sg_contributi->setItem(i, c, cella);
        }
    }
    // The band Cancella acts on is always the one shown as chosen.
    if (NumeroFasce > 0)
        sg_contributi->setCurrentCell(0, 0);
    KVTInterazione().ElaboraMessaggi();
}

void Tform_KVTFasceContributi::AbilitaCampi(bool abilita)
{
    // Both conditions must hold: the caller's request is overridden by the user's level.
    // aNuovaRevisione follows the level alone.
    const bool consentito = abilita && KVTLivelloConsente(TKVTAmbito::TabelleSistema);
    for (QWidget* w : std::initializer_list<QWidget*>{cb_fasce_ore_sett, edit_retribuzione_da, edit_retribuzione_a,
                                                      edit_contributi_datore, edit_contributi_dipendente})
        w->setEnabled(consentito);
    aInserisciFascia->setEnabled(consentito);
    aNuovaRevisione->setEnabled(KVTLivelloConsente(TKVTAmbito::TabelleSistema));
}

void Tform_KVTFasceContributi::CaricaFasce(const QDate& data)
{
    TKVTFasceContributi fasce;
    ListaFasce = fasce.FasceEsplose(CUAF, data, TipoAssunzione, NumeroFasce);
    PreparaGriglia();
    MostraFasce();
    // The editor opens only while the table for DataRevisione is not complete; a complete table
    // can only be looked at or deleted from.
    AbilitaCampi(!fasce.TabellaCompleta(DataRevisione, CUAF, TipoAssunzione));
    // Cancella is enabled even for an empty list; aCancellaFasciaExecute checks the row.
    aCancellaFascia->setEnabled(KVTLivelloConsente(TKVTAmbito::TabelleSistema));
}

void Tform_KVTFasceContributi::ImpostaCriterio()
{
    const int indice = cb_tipoAssunzione_CUAF->currentIndex();
    // Index -1, as after Inizializza, keeps the previous CUAF and TipoAssunzione.
    if (indice >= 0 && indice < static_cast<int>(std::size(kCriteri)))
    {
        CUAF = kCriteri[indice].cuaf;
        TipoAssunzione = kCriteri[indice].indeterminato ? kIndeterminato : kDeterminato;
    }
    CaricaFasceOreSett();
    // The bands shown before are no longer the window's: nothing hidden can be removed.
    ListaFasce.clear();
    NumeroFasce = 0;
    PreparaGriglia();
    AbilitaCampi(false);
    aCancellaFascia->setEnabled(false);
    cb_altre_versioni->clear();
    cb_altre_versioni->addItems(
        TKVTFasceContributi().DateValidita(CUAF, TipoAssunzione).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts));
    // No revision is selected, so the user must choose one before any band is shown.
    cb_altre_versioni->setCurrentIndex(-1);
}

void Tform_KVTFasceContributi::cb_tipoAssunzione_CUAFChange()
{
    try
    {
        ImpostaCriterio();
    }
    catch (...)
    {
        KVTMostraEccezione(std::current_exception());
    }
}

void Tform_KVTFasceContributi::cb_altre_versioniChange()
{
    try
    {
        const QDate data = KVTDataDaTesto(cb_altre_versioni->currentText());
        // Text that is not a date falls back to today.
        DataRevisione = data.isValid() ? data : DataOggi();
        // The weekly-hours bands of the revision chosen, not of the one shown before.
        CaricaFasceOreSett();
        CaricaFasce(DataRevisione);
    }
    catch (...)
    {
        KVTMostraEccezione(std::current_exception());
    }
}

void Tform_KVTFasceContributi::aNuovaRevisioneExecute()
{
    // A revision belongs to a criterion: without one the bands would go to a criterion the user
    // never chose.
    if (cb_tipoAssunzione_CUAF->currentIndex() < 0)
    {
        KVTInterazione().Messaggio(QStringLiteral("Selezionare il tipo di contratto"), TKVTTipoMessaggio::Avviso);
        return;
    }
    // An invalid date means the user gave up, and nothing changes.
    const QDate data = KVTChiediNuovaRevisione();
    if (!data.isValid())
        return;
    try
    {
        DataRevisione = data;
        cb_altre_versioni->clear();
        // The new date is the only item, written as dd/MM/yyyy, the same form
        // aCancellaFasciaExecute looks for among the stored revisions.
        cb_altre_versioni->addItem(DataRevisione.toString(QStringLiteral("dd/MM/yyyy")));
        cb_altre_versioni->setCurrentIndex(0);
        NumeroFasce = 0;
        ListaFasce.clear();
        CaricaFasceOreSett();
        PreparaGriglia();
        MostraFasce();
        // A new revision starts with an empty grid and an editor enabled for a user whose level
        // allows it.
        AbilitaCampi(true);
        aCancellaFascia->setEnabled(false);
    }
    catch (...)
    {
        KVTMostraEccezione(std::current_exception());
    }
}

void Tform_KVTFasceContributi::cb_fasce_ore_settChange()
{
    // The start is cleared first, so it stays empty when no valid band is selected.
    edit_retribuzione_da->clear();
    const int k = cb_fasce_ore_sett->currentIndex();
    if (k < 0 || k >= ListaFasceOreSett.size())
        return;
    const SKVTFasceOreSett& fasciaOre = ListaFasceOreSett.at(k);
    try
    {
        double prossimo = 0;
        const bool chiusa = TKVTFasceContributi().Fasce(DataRevisione, CUAF, TipoAssunzione,
                                                        fasciaOre.ID_FasceOreSettContributi, prossimo);
        // When Fasce reports the chain for this weekly-hours band as closed, every amount and
        // Salva are locked.
        if (chiusa)
        {
            for (QLineEdit* e :
                 {edit_retribuzione_da, edit_retribuzione_a, edit_contributi_datore, edit_contributi_dipendente})
                e->setEnabled(false);
            aInserisciFascia->setEnabled(false);
            return;
        }
        const bool consentito = KVTLivelloConsente(TKVTAmbito::TabelleSistema);
        // The start of the new band is where the chain stopped; it cannot be typed.
        edit_retribuzione_da->setEnabled(false);
        // The start shown is prossimo as reported by Fasce. For a weekly-hours band with a single
        // band it is always 0.
        edit_retribuzione_da->setText(TestoImportoCampo(fasciaOre.FasceMultiple ? prossimo : 0));
        edit_retribuzione_a->setEnabled(fasciaOre.FasceMultiple && consentito);
        // A weekly-hours band with a single band takes it for any pay: no upper bound.
        if (!fasciaOre.FasceMultiple)
            edit_retribuzione_a->clear();
        edit_contributi_datore->setEnabled(consentito);
        edit_contributi_dipendente->setEnabled(consentito);
        aInserisciFascia->setEnabled(consentito);
    }
    catch (...)
    {
        KVTMostraEccezione(std::current_exception());
    }
}

void Tform_KVTFasceContributi::aInserisciFasciaExecute()
{
    // Stops when KVTVerificaNumeri returns false for the window's numeric fields.
    if (!KVTVerificaNumeri(this))
        return;
    const int k = cb_fasce_ore_sett->currentIndex();
    if (k < 0 || k >= ListaFasceOreSett.size())
    {
        KVTInterazione().Messaggio(QStringLiteral("Selezionare la fascia delle ore settimanali"),
                                   TKVTTipoMessaggio::Informazione);
        return;
    }
    const SKVTFasceOreSett& fasciaOre = ListaFasceOreSett.at(k);
    SKVTFasceContributi f = InizializzaFasceContributi();
    f.DataInizioVal = DataRevisione;
    f.CUAF = CUAF;
    f.TipoAssunzione = TipoAssunzione;
    f.ContrDip = ImportoDaTesto(edit_contributi_dipendente->text());
    f.ContrDat = ImportoDaTesto(edit_contributi_datore->text());
    f.RetOraDa = ImportoDaTesto(edit_retribuzione_da->text());
    // A single band ignores whatever is in the "A" box and stores 0.
    f.RetOraA = fasciaOre.FasceMultiple ? ImportoDaTesto(edit_retribuzione_a->text()) : 0;
    f.FasceOreSettContributi_ID = fasciaOre.ID_FasceOreSettContributi;
    // A band ends above its start, or has no upper bound (0): anything else breaks the chain.
    if (f.RetOraA != 0 && f.RetOraA <= f.RetOraDa)
    {
        KVTInterazione().Messaggio(QStringLiteral("La retribuzione \"A\" deve essere maggiore della retribuzione "
                                                  "\"DA\" (0 o vuota per una fascia senza limite superiore)"),
                                   TKVTTipoMessaggio::Avviso);
        return;
    }
    if (!KVTConfermaVariazioniBusta(QStringLiteral("Procedere con la modifica/inserimento della fascia contributiva?")))
        return;
    try
    {
        TKVTFasceContributi().InserisciFascia(f);
        // The weekly-hours list is read again first (which empties the fields and calls Segna),
        // then the bands of the same revision.
        CaricaFasceOreSett();
        CaricaFasce(DataRevisione);
    }
    catch (...)
    {
        KVTMostraEccezione(std::current_exception());
    }
}

void Tform_KVTFasceContributi::aCancellaFasciaExecute()
{
    // The row must be inside the list and inside the grid.
    if (RigaSelezionata < 0 || RigaSelezionata >= NumeroFasce || RigaSelezionata >= sg_contributi->rowCount())
    {
        KVTInterazione().Messaggio(QStringLiteral("Selezionare nella griglia la fascia da cancellare"),
                                   TKVTTipoMessaggio::Informazione);
        return;
    }
    if (!KVTConfermaVariazioniBusta(
            QStringLiteral("Procedere con la cancellazione della fascia contributiva e delle sue successive?")))
        return;
    try
    {
        // A result of 1 shows an error, but the lists are read again in any case.
        if (TKVTFasceContributi().RimuoviFascia(ListaFasce.at(RigaSelezionata)) == 1)
            KVTInterazione().Messaggio(QStringLiteral("ERRORE durante la cancellazione del record"),
                                       TKVTTipoMessaggio::Errore);
        // The revision is gone with its last band: the criterion's revisions are read again.
        const QStringList revisioni =
            TKVTFasceContributi().DateValidita(CUAF, TipoAssunzione).split(QStringLiteral("\r\n"));
        // The revision is looked for in the same dd/MM/yyyy form. When it is gone, the criterion
        // is reloaded, which also empties the grid.
        if (!revisioni.contains(DataRevisione.toString(QStringLiteral("dd/MM/yyyy"))))
            ImpostaCriterio();
        else
            CaricaFasce(DataRevisione);
    }
    catch (...)
    {
        KVTMostraEccezione(std::current_exception());
    }
}

void Tform_KVTFasceContributi::sg_contributiSelectCell(int riga, int)
{
    // Any row outside the list, such as -1 after the grid is cleared, leaves no selection.
    RigaSelezionata = riga >= 0 && riga < NumeroFasce ? riga : -1;
}
