#include "u_KVTMinimiRetributivi_Form.h"

#include "u_KVTApplicazione.h"
#include "u_KVTInterazione.h"
#include "u_KVTMinimiRetributivi.h"
#include "u_KVTModificheFinestra.h"
#include "u_KVTMovimentiTipi.h"
#include "u_KVTPermessi.h"
#include "u_KVTTelaioRevisioni.h"
#include "u_KVTUtilsQt.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <functional>

namespace
{
/// The revisions list: before it drops down it is read again.
class TKVTComboRevisioni : public QComboBox
{
  public:
    using QComboBox::QComboBox;
    std::function<void()> PrimaDiAprire;

    void showPopup() override
    {
        if (PrimaDiAprire)
            PrimaDiAprire();
        QComboBox::showPopup();
    }
};

QString Euro(double valore)
{
    return QStringLiteral("€ ") + TestoImporto(valore);
}
} // namespace

Tform_KVTMinimiRetributivi::Tform_KVTMinimiRetributivi(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("form_KVTMinimiRetributivi"));
    setWindowTitle(QStringLiteral("Tabelle di Sistema - Minimi Retributivi"));
    resize(940, 540);
    setMinimumSize(700, 481);

    auto* principale = new QVBoxLayout(this);
    principale->setContentsMargins(0, 0, 0, 8);
    principale->addWidget(KVTTestataFinestra(this, QStringLiteral("Minimi Retributivi"), &label_title));

    aInserisciFascia = new QAction(QStringLiteral("Salva"), this);
    aInserisciFascia->setObjectName(QStringLiteral("aInserisciFascia"));
    connect(aInserisciFascia, &QAction::triggered, this, &Tform_KVTMinimiRetributivi::aInserisciFasciaExecute);
    aCancellaFascia = new QAction(QStringLiteral("Cancella"), this);
    aCancellaFascia->setObjectName(QStringLiteral("aCancellaFascia"));
    connect(aCancellaFascia, &QAction::triggered, this, &Tform_KVTMinimiRetributivi::aCancellaFasciaExecute);
    aNuovaRevisione = new QAction(QStringLiteral("Nuova"), this);
    aNuovaRevisione->setObjectName(QStringLiteral("aNuovaRevisione"));
    connect(aNuovaRevisione, &QAction::triggered, this, &Tform_KVTMinimiRetributivi::aNuovaRevisioneExecute);

    // Table and revision, the levels of the revision, the level to save.
    cb_tabelle = KVTNuovaCombo(this, QStringLiteral("cb_tabelle"), false);
    auto* revisioni = new TKVTComboRevisioni(this);
    revisioni->setObjectName(QStringLiteral("cb_altre_versioni"));
    revisioni->setMaxVisibleItems(20);
    revisioni->PrimaDiAprire = [this] { cb_altre_versioniDropDown(); };
    cb_altre_versioni = revisioni;
    Button1 = KVTPulsanteAzione(aNuovaRevisione, this, QStringLiteral("Button1"));
    const SKVTTelaioRevisioni telaio =
        KVTTelaioRevisioni(this, principale, QStringLiteral("Tabella"), cb_tabelle, cb_altre_versioni, Button1,
                           QStringLiteral("Minimi per la tabella selezionata"), QStringLiteral("sg_minimi"),
                           QStringLiteral("Minimo da inserire"), 8);
    panel_selezione_intervallo = telaio.Selezione;
    sg_minimi = telaio.Griglia;
    // The notes take what the other columns leave.
    sg_minimi->horizontalHeader()->setStretchLastSection(true);
    QFrame* inserimento = telaio.Inserimento;
    QGridLayout* griglia = telaio.Campi;
    cb_livello = KVTNuovaCombo(inserimento, QStringLiteral("cb_livello"), true);
    FiltroTesto(cb_livello, TKVTValidatoreTesto::Maiuscolo);
    edit_codice = KVTNuovoCampo(inserimento, QStringLiteral("edit_codice"));
    FiltroTesto(edit_codice, TKVTValidatoreTesto::Maiuscolo);
    cb_tipologia = KVTNuovaCombo(inserimento, QStringLiteral("cb_tipologia"), false);
    cb_tipologia->addItems({QStringLiteral("VALORE MENSILE"), QStringLiteral("VALORE ORARIO")});
    cb_convivenza = KVTNuovaCombo(inserimento, QStringLiteral("cb_convivenza"), false);
    cb_convivenza->addItems({QStringLiteral("No"), QStringLiteral("Sì")});
    edit_valore = KVTNuovoCampo(inserimento, QStringLiteral("edit_valore"));
    FiltroTastiNumerici(edit_valore, false);
    cb_tipo_indennita = KVTNuovaCombo(inserimento, QStringLiteral("cb_tipo_indennita"), true);
    edit_valore_indennita = KVTNuovoCampo(inserimento, QStringLiteral("edit_valore_indennita"));
    FiltroTastiNumerici(edit_valore_indennita, false);
    edit_giorni_prova = KVTNuovoCampo(inserimento, QStringLiteral("edit_giorni_prova"));
    FiltroTastiNumerici(edit_giorni_prova, true, false);
    edit_giorni_preavviso = KVTNuovoCampo(inserimento, QStringLiteral("edit_giorni_preavviso"));
    FiltroTastiNumerici(edit_giorni_preavviso, true, false);
    for (QLineEdit* importo : {edit_valore, edit_valore_indennita, edit_giorni_prova, edit_giorni_preavviso})
        importo->setAlignment(Qt::AlignRight);
    // Three rows of label and field pairs.
    KVTAggiungiCampo(griglia, 1, 0, QStringLiteral("Livello"), cb_livello);
    KVTAggiungiCampo(griglia, 1, 2, QStringLiteral("Codice"), edit_codice);
    KVTAggiungiCampo(griglia, 1, 4, QStringLiteral("Tipologia "), cb_tipologia);
    KVTAggiungiCampo(griglia, 1, 6, QStringLiteral("Conv."), cb_convivenza);
    KVTAggiungiCampo(griglia, 2, 0, QStringLiteral("Valore €"), edit_valore);
    KVTAggiungiCampo(griglia, 2, 2, QStringLiteral("Indennità"), cb_tipo_indennita, 3);
    KVTAggiungiCampo(griglia, 2, 6, QStringLiteral("Valore €"), edit_valore_indennita);
    KVTAggiungiCampo(griglia, 3, 0, QStringLiteral("GG Prova"), edit_giorni_prova);
    KVTAggiungiCampo(griglia, 3, 2, QStringLiteral("GG Pre."), edit_giorni_preavviso);
    cmd_cancella = KVTPulsanteAzione(aCancellaFascia, inserimento, QStringLiteral("cmd_cancella"));
    cmd_inserisci = KVTPulsanteAzione(aInserisciFascia, inserimento, QStringLiteral("cmd_inserisci"));
    auto* pulsanti = new QHBoxLayout();
    pulsanti->addStretch(1);
    pulsanti->addWidget(cmd_cancella);
    pulsanti->addWidget(cmd_inserisci);
    griglia->addLayout(pulsanti, 3, 4, 1, 4);
    griglia->setColumnStretch(1, 1);
    griglia->setColumnStretch(3, 1);
    griglia->setColumnStretch(5, 2);
    griglia->setColumnStretch(7, 1);

    connect(cb_tabelle, &QComboBox::activated, this, &Tform_KVTMinimiRetributivi::cb_tabelleChange);
    connect(cb_altre_versioni, &QComboBox::activated, this, &Tform_KVTMinimiRetributivi::cb_altre_versioniChange);
    connect(cb_livello, &QComboBox::currentTextChanged, this, &Tform_KVTMinimiRetributivi::cb_livelloChange);
    connect(cb_tipo_indennita, &QComboBox::currentTextChanged, this,
            &Tform_KVTMinimiRetributivi::cb_tipo_indennitaChange);
    connect(edit_valore, &QLineEdit::editingFinished, this, &Tform_KVTMinimiRetributivi::edit_valoreExit);
    connect(edit_valore_indennita, &QLineEdit::editingFinished, this,
            &Tform_KVTMinimiRetributivi::edit_valore_indennitaExit);
    connect(sg_minimi, &QTableWidget::currentCellChanged, this,
            [this](int riga, int colonna, int, int) { sg_minimiSelectCell(riga, colonna); });

    // The minimum being typed: unsaved until it is inserted.
    m_modifiche = new TKVTModificheFinestra(this, {inserimento});
    m_modifiche->Segna();
    PreparaGriglia();
    AbilitaCampi(false);
}

void Tform_KVTMinimiRetributivi::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (m_inizializzata)
        return;
    m_inizializzata = true;
    try
    {
        Inizializza();
    }
    catch (...)
    {
        KVTMostraEccezione(std::current_exception());
    }
}

void Tform_KVTMinimiRetributivi::resizeEvent(QResizeEvent* evento)
{
    QDialog::resizeEvent(evento);
    FormResize();
}

void Tform_KVTMinimiRetributivi::FormResize()
{
    ImpostaLarghezzeColonne(sg_minimi, QStringLiteral("6,5,13,9,8,12,7,10,27"), sg_minimi->width());
}

void Tform_KVTMinimiRetributivi::Inizializza()
{
    PreparaGriglia();
    ListaMinimi.clear();
    NumeroMinimi = 0;
    TKVTMinimiRetributivi minimi;
    minimi.Tabelle(CodiciTabelle, DescrizioniTabelle);
    cb_tabelle->clear();
    for (int i = 0; i < CodiciTabelle.size(); ++i)
        cb_tabelle->addItem(CodiciTabelle.at(i) + QStringLiteral(" - ") + DescrizioniTabelle.at(i));
    cb_tabelle->setCurrentIndex(-1);

    // The allowances a level can carry: the movement types of their category.
    CodiciIndennita.clear();
    DescrizioniIndennita.clear();
    cb_tipo_indennita->clear();
    const SKVTElencoTipiMovimento tipi = TKVTMovimentiTipi::Elenco(true);
    for (const SKVTTipoMovimento& t : tipi.Elementi)
        if (t.Categoria == QLatin1String("VALORE_MENSILE_INDENNITA"))
        {
            CodiciIndennita.append(t.Codice);
            DescrizioniIndennita.append(t.Descrizione);
            cb_tipo_indennita->addItem(t.Descrizione);
        }
    cb_tipo_indennita->setCurrentIndex(-1);

    cb_livello->clear();
    cb_livello->addItems(minimi.Livelli());
    cb_altre_versioni->clear();
    DataRevisione = DataOggi();
    PulisciCampi();
    AbilitaCampi(false);
}

void Tform_KVTMinimiRetributivi::PulisciCampi()
{
    edit_codice->clear();
    edit_valore->clear();
    edit_valore_indennita->clear();
    edit_giorni_prova->clear();
    edit_giorni_preavviso->clear();
    for (QComboBox* c : {cb_livello, cb_tipologia, cb_convivenza, cb_tipo_indennita})
    {
        c->setCurrentIndex(-1);
        if (c->isEditable())
            c->setEditText(QString());
    }
    m_modifiche->Segna();
}

void Tform_KVTMinimiRetributivi::PreparaGriglia()
{
    RigaSelezionata = -1;
    sg_minimi->clear();
    sg_minimi->setColumnCount(9);
    sg_minimi->setRowCount(0);
    sg_minimi->setHorizontalHeaderLabels({QStringLiteral("Codice"), QStringLiteral("Livello"),
                                          QStringLiteral("Tipologia"), QStringLiteral("Convivenza"),
                                          QStringLiteral("Valore"), QStringLiteral("Valore Indennità"),
                                          QStringLiteral("GG Prova"), QStringLiteral("GG Preavviso"),
                                          QStringLiteral("Note")});
    FormResize();
}

void Tform_KVTMinimiRetributivi::MostraMinimi()
{
    sg_minimi->setRowCount(NumeroMinimi);
    for (int i = 0; i < NumeroMinimi; ++i)
    {
        const SKVTMinimoRetributivo& m = ListaMinimi.at(i);
        const QString tipologia = m.Tipologia == 1   ? QStringLiteral("VALORE ORARIO")
                                  : m.Tipologia == 0 ? QStringLiteral("VALORE MENSILE")
                                                     : QString();
        const QStringList celle = {m.Codice,
                                   m.Livello,
                                   tipologia,
                                   m.Convivenza != 0 ? QStringLiteral("Sì") : QStringLiteral("No"),
                                   Euro(m.Valore),
                                   Euro(m.IndennitaValore),
                                   QString::number(m.GiorniDiProva),
                                   QString::number(m.GiorniDiPreavviso),
                                   m.Nota};
        // The mark of a figure to check, and where it was read, on every cell of its row.
        QString dettaglio = m.Nota;
        if (!m.Fonte.isEmpty())
            dettaglio += (dettaglio.isEmpty() ? QString() : QStringLiteral("\n")) + QStringLiteral("Fonte: ") +
                         m.Fonte;
        for (int c = 0; c < celle.size(); ++c)
        {
            auto* cella = new QTableWidgetItem(celle.at(c));
            if (c >= 4 && c <= 7)
                cella->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            cella->setToolTip(dettaglio);
            sg_minimi->setItem(i, c, cella);
        }
    }
    // The row Cancella acts on is always the one shown as chosen.
    if (NumeroMinimi > 0)
        sg_minimi->setCurrentCell(0, 0);
    KVTInterazione().ElaboraMessaggi();
}

void Tform_KVTMinimiRetributivi::AbilitaCampi(bool abilita)
{
    const bool consentito = abilita && KVTLivelloConsente(TKVTAmbito::TabelleSistema);
    for (QWidget* w : std::initializer_list<QWidget*>{edit_codice, cb_livello, cb_tipologia, cb_convivenza, edit_valore,
                                                      cb_tipo_indennita, edit_giorni_prova, edit_giorni_preavviso})
        w->setEnabled(consentito);
    aInserisciFascia->setEnabled(consentito);
    aCancellaFascia->setEnabled(consentito);
    edit_valore_indennita->setEnabled(false);
    aNuovaRevisione->setEnabled(KVTLivelloConsente(TKVTAmbito::TabelleSistema));
}

void Tform_KVTMinimiRetributivi::CaricaMinimi(const QDate& data)
{
    TKVTMinimiRetributivi minimi;
    ListaMinimi = minimi.Elenco(TabellaSelezionata(), data, NumeroMinimi);
    PreparaGriglia();
    MostraMinimi();
    AbilitaCampi(true);
}

QString Tform_KVTMinimiRetributivi::TabellaSelezionata() const
{
    const int indice = cb_tabelle->currentIndex();
    return indice >= 0 && indice < CodiciTabelle.size() ? CodiciTabelle.at(indice) : QString();
}

QDate Tform_KVTMinimiRetributivi::DataListaRevisioni() const
{
    const QDate data = KVTDataDaTesto(cb_altre_versioni->currentText());
    return data.isValid() ? data : DataOggi();
}

void Tform_KVTMinimiRetributivi::cb_tabelleChange()
{
    cb_altre_versioni->clear();
    PreparaGriglia();
    PulisciCampi();
    // The rows of the table shown before are no longer the window's: nothing hidden can be deleted.
    ListaMinimi.clear();
    NumeroMinimi = 0;
}

void Tform_KVTMinimiRetributivi::cb_altre_versioniDropDown()
{
    AbilitaCampi(false);
    const QString tabella = TabellaSelezionata();
    if (tabella.isEmpty())
        return;
    try
    {
        const QString revisioni = TKVTMinimiRetributivi().Revisioni(tabella);
        cb_altre_versioni->clear();
        cb_altre_versioni->addItems(revisioni.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts));
        cb_altre_versioni->setCurrentIndex(-1);
    }
    catch (...)
    {
        KVTMostraEccezione(std::current_exception());
    }
}

void Tform_KVTMinimiRetributivi::cb_altre_versioniChange()
{
    try
    {
        PulisciCampi();
        DataRevisione = DataListaRevisioni();
        CaricaMinimi(DataRevisione);
    }
    catch (...)
    {
        KVTMostraEccezione(std::current_exception());
    }
}

void Tform_KVTMinimiRetributivi::aNuovaRevisioneExecute()
{
    const QDate data = KVTChiediNuovaRevisione();
    if (!data.isValid())
        return;
    DataRevisione = data;
    cb_altre_versioni->clear();
    cb_altre_versioni->addItem(DataRevisione.toString(QStringLiteral("dd/MM/yyyy")));
    cb_altre_versioni->setCurrentIndex(0);
    ListaMinimi.clear();
    NumeroMinimi = 0;
    PreparaGriglia();
    MostraMinimi();
    AbilitaCampi(true);
}

void Tform_KVTMinimiRetributivi::cb_livelloChange()
{
    const QString livello = cb_livello->currentText();
    edit_codice->setText(livello.isEmpty() ? QString() : TabellaSelezionata() + livello);
}

void Tform_KVTMinimiRetributivi::cb_tipo_indennitaChange()
{
    const bool indennita = !cb_tipo_indennita->currentText().isEmpty();
    edit_valore_indennita->setEnabled(indennita && cb_tipo_indennita->isEnabled());
    if (!indennita)
        edit_valore_indennita->clear();
}

void Tform_KVTMinimiRetributivi::edit_valoreExit()
{
    edit_valore->setText(KVTTestoNumeroDigitato(edit_valore->text(), 2));
}

void Tform_KVTMinimiRetributivi::edit_valore_indennitaExit()
{
    edit_valore_indennita->setText(KVTTestoNumeroDigitato(edit_valore_indennita->text(), 2));
}

void Tform_KVTMinimiRetributivi::aInserisciFasciaExecute()
{
    if (!KVTVerificaNumeri(this))
        return;
    const QString tabella = TabellaSelezionata();
    if (tabella.isEmpty())
    {
        KVTInterazione().Messaggio(QStringLiteral("Selezionare la tabella dei minimi retributivi"),
                                   TKVTTipoMessaggio::Avviso);
        return;
    }
    if (cb_livello->currentText().trimmed().isEmpty())
    {
        KVTInterazione().Messaggio(QStringLiteral("Inserire il livello"), TKVTTipoMessaggio::Avviso);
        return;
    }
    if (cb_tipologia->currentIndex() < 0 || cb_convivenza->currentIndex() < 0)
    {
        KVTInterazione().Messaggio(QStringLiteral("Selezionare la tipologia e la convivenza"),
                                   TKVTTipoMessaggio::Avviso);
        return;
    }
    if (!KVTConfermaVariazioniBusta(QStringLiteral("Procedere con la modifica/inserimento del minimo retributivo?")))
        return;
    SKVTMinimoRetributivo m = InizializzaMinimoRetributivo();
    m.DataInizioVal = DataRevisione;
    m.Codice = edit_codice->text();
    m.Tabella = tabella;
    m.Livello = cb_livello->currentText();
    m.Valore = ImportoDaTesto(edit_valore->text());
    m.Tipologia = cb_tipologia->currentIndex();
    m.Convivenza = cb_convivenza->currentIndex();
    m.GiorniDiProva = static_cast<int>(ImportoDaTesto(edit_giorni_prova->text()));
    m.GiorniDiPreavviso = static_cast<int>(ImportoDaTesto(edit_giorni_preavviso->text()));
    // An allowance is one of the listed types; a text that names none is no allowance.
    const int indennita = cb_tipo_indennita->findText(cb_tipo_indennita->currentText(), Qt::MatchFixedString);
    if (!cb_tipo_indennita->currentText().isEmpty() && indennita >= 0 && indennita < CodiciIndennita.size())
    {
        m.IndennitaCodice = CodiciIndennita.at(indennita);
        m.IndennitaValore = ImportoDaTesto(edit_valore_indennita->text());
    }
    try
    {
        TKVTMinimiRetributivi().Salva(m);
        PulisciCampi();
        CaricaMinimi(DataListaRevisioni());
    }
    catch (...)
    {
        KVTMostraEccezione(std::current_exception());
    }
}

void Tform_KVTMinimiRetributivi::aCancellaFasciaExecute()
{
    if (RigaSelezionata < 0 || RigaSelezionata >= NumeroMinimi || RigaSelezionata >= sg_minimi->rowCount())
    {
        KVTInterazione().Messaggio(QStringLiteral("Selezionare nella griglia il minimo da cancellare"),
                                   TKVTTipoMessaggio::Informazione);
        return;
    }
    if (!KVTConfermaVariazioniBusta(QStringLiteral("Procedere con la cancellazione del minimo retributivo?")))
        return;
    const SKVTMinimoRetributivo m = ListaMinimi.at(RigaSelezionata);
    try
    {
        const int esito = TKVTMinimiRetributivi().Elimina(m.Codice, m.Tabella, m.Livello, m.DataInizioVal, false);
        if (esito == 1)
            KVTInterazione().Messaggio(QStringLiteral("ERRORE durante la cancellazione del record"),
                                       TKVTTipoMessaggio::Errore);
        else if (esito == 2)
            KVTInterazione().Messaggio(QStringLiteral("Impossibile cancellare il record selezionato in quanto non "
                                                      "esistono altre revisioni per questo livello"),
                                       TKVTTipoMessaggio::Avviso);
        DataRevisione = DataListaRevisioni();
        CaricaMinimi(DataRevisione);
    }
    catch (...)
    {
        KVTMostraEccezione(std::current_exception());
    }
}

void Tform_KVTMinimiRetributivi::sg_minimiSelectCell(int riga, int)
{
    RigaSelezionata = riga >= 0 && riga < NumeroMinimi ? riga : -1;
}
