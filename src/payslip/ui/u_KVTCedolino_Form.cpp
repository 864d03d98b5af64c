#include "u_KVTCedolino_Form.h"

#include "U_kvtcalcolo_passo.h"
#include "U_kvtcedolino.h"
#include "U_kvtcontratti.h"
#include "U_kvtoraridilavoro.h"
#include "U_kvtstampe_form.h"
#include "u_KVTAnteprimaHTML.h"
#include "u_KVTApplicazione.h"
#include "u_KVTAvvisiModifiche.h"
#include "u_KVTCedolinoAzioni.h"
#include "u_KVTCedolinoComandi.h"
#include "u_KVTCedolino_EditMovimento_Form.h"
#include "u_KVTDate.h"
#include "u_KVTIni.h"
#include "u_KVTInterazione.h"
#include "u_KVTLog.h"
#include "u_KVTMesiBloccati.h"
#include "u_KVTModificheFinestra.h"
#include "u_KVTMovimentiElenco.h"
#include "u_KVTPermessi.h"
#include "u_KVTPreavviso.h"
#include "u_KVTRegistroCessazione.h"
#include "u_KVTUtils.h"
#include "u_KVTUtilsQt.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

namespace
{
const QString kSorgente = QStringLiteral("Tform_KVTCedolino");
const QString kNomePagina = QStringLiteral("wb_riassunto_contratto");
const QString kSezioneBox = QStringLiteral("BoxCedolino");
/// The settings-file key that keeps whether the window was last left maximised.
const QString kSezioneFinestra = QStringLiteral("CEDOLINO");
const QString kChiaveMassimizzata = QStringLiteral("Massimizzata");
const QString kNessunCedolino = QStringLiteral("<h1>Nessun cedolino selezionato</h1>");

bool PuoModificare()
{
    return KVTLivelloConsente(TKVTAmbito::Cedolini);
}

QLabel* Etichetta(const QString& testo, QWidget* genitore, const char* nome, bool grassetto)
{
    auto* etichetta = new QLabel(testo, genitore);
    etichetta->setObjectName(QString::fromLatin1(nome));
    etichetta->setTextFormat(Qt::PlainText);
    if (grassetto)
    {
        QFont f = etichetta->font();
        f.setBold(true);
        etichetta->setFont(f);
    }
    return etichetta;
}

/// A panel of the command strip, framed.
QFrame* Riquadro(QWidget* genitore, const char* nome)
{
    auto* riquadro = new QFrame(genitore);
    riquadro->setObjectName(QString::fromLatin1(nome));
    riquadro->setFrameShape(QFrame::StyledPanel);
    return riquadro;
}

QString MeseAnno(const QDate& data)
{
    return data.toString(QStringLiteral("MM/yyyy"));
}

/// A note's text with its line breaks as the note's field gives them back (the end's line is stored
/// with CR LF).
QString AcapiDelCampo(QString testo)
{
    testo.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    testo.replace(u'\r', u'\n');
    return testo;
}

/// The relationship of the contract ended with an end recorded.
bool Cessato(const SKVTDatiContratto& c)
{
    return c.DataLic.isValid() && c.DataLic > c.DataAss;
}

/// The end's cause the window shows for a contract (a dismissal's words without an end).
TKVTCausaCessazione CausaMostrata(const SKVTDatiContratto& c)
{
    return Cessato(c) ? KVTCausaCessazioneRegistrata(c) : TKVTCausaCessazione::Licenziamento;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Building the window

Tform_KVTCedolino::Tform_KVTCedolino(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("form_KVTCedolino"));
    setWindowTitle(QStringLiteral("Mirtane & GRUV  "));
    setMinimumSize(800, 670);
    resize(984, 702);
    // The clerk who works the months with the window maximised finds it so again.
    if (LeggiIni(FileIni(), kSezioneFinestra, kChiaveMassimizzata) == QLatin1String("1"))
        setWindowState(windowState() | Qt::WindowMaximized);

    aSelezionaContratto = Azione("aSelezionaContratto", QStringLiteral("Seleziona contratto"), QString(),
                                 &Tform_KVTCedolino::aSelezionaContrattoExecute);
    aLoadCedolino =
        Azione("aLoadCedolino", QStringLiteral("Carica cedolino"), QString(), &Tform_KVTCedolino::aLoadCedolinoExecute);
    aNuovo =
        Azione("aNuovo", QStringLiteral("Nuovo"), QStringLiteral("Nuovo cedolino"), &Tform_KVTCedolino::aNuovoExecute);
    aCancella =
        Azione("aCancella", QStringLiteral("Cancella"), QStringLiteral("Cancella cedolino (e tutti i successivi)"),
               &Tform_KVTCedolino::aCancellaExecute);
    aStampa = Azione("aStampa", QStringLiteral("Stampa"), QString(), &Tform_KVTCedolino::aStampaExecute);
    aElabora = Azione("aElabora", QStringLiteral("Elabora"), QStringLiteral("Elabora cedolino"),
                      &Tform_KVTCedolino::aElaboraExecute);
    aBoxButtonAction = Azione("aBoxButtonAction", QStringLiteral("Box Button Action"), QString(),
                              &Tform_KVTCedolino::aBoxButtonActionExecute);
    aLicenzia = Azione("aLicenzia", QStringLiteral("Licenzia"), QString(), &Tform_KVTCedolino::aLicenziaExecute);
    aAnnullaLicenziamento = Azione("aAnnullaLicenziamento", QStringLiteral("Annulla licenziamento"), QString(),
                                   &Tform_KVTCedolino::aAnnullaLicenziamentoExecute);
    // Nothing to work on before a contract is chosen.
    for (QAction* a : {aElabora, aLicenzia, aAnnullaLicenziamento, aStampa})
        a->setEnabled(false);

    auto* principale = new QVBoxLayout(this);
    principale->setContentsMargins(0, 0, 0, 0);
    principale->setSpacing(0);
    principale->addWidget(KVTTestataFinestra(this, QStringLiteral("Emissione Cedolino"), &label_title));
    CostruisciComandi();
    principale->addWidget(panel_commands);
    CostruisciCorpo();
    principale->addWidget(panel_cedolino_body, 1);
    // The page view draws through a surface of its own, for which the window's native window is
    // made anew when the view gets its first page: given an empty page now, before the window is
    // first shown, so that the desktop never sees the window made again after it opened (it
    // would reopen at its normal size when it was left maximised).
    wb_dettagli_cedolino->setHtml(QString());
    // Esc closes the window as its close button does, so the note of the month shown is stored;
    // nothing else of the window waits to be saved.
    new TKVTModificheFinestra(this, QList<QWidget*>{});
    // A change saved in another window of the program is shown here too.
    connect(&TKVTAvvisiModifiche::Istanza(), &TKVTAvvisiModifiche::ContrattoModificato, this,
            &Tform_KVTCedolino::ContrattoModificato);

    FormCreate();
}

Tform_KVTCedolino::~Tform_KVTCedolino() = default;

QAction* Tform_KVTCedolino::Azione(const char* nome, const QString& testo, const QString& suggerimento,
                                   void (Tform_KVTCedolino::*gestore)())
{
    QAction* azione = KVTNuovaAzione(this, QString::fromLatin1(nome), testo);
    if (!suggerimento.isEmpty())
        azione->setToolTip(suggerimento);
    connect(azione, &QAction::triggered, this, [this, gestore] { Gestisci([this, gestore] { (this->*gestore)(); }); });
    return azione;
}

void Tform_KVTCedolino::Gestisci(const std::function<void()>& gestore)
{
    ++m_gestoriInCorso;
    KVTProtetto(gestore);
    alCedolinoUpdate();
    --m_gestoriInCorso;
    if (m_gestoriInCorso == 0 && m_modificato)
    {
        m_modificato = false;
        Gestisci([this] { RicaricaContratto(); });
    }
}

void Tform_KVTCedolino::ContrattoModificato(const QString& numContratto)
{
    if (numContratto.isEmpty() || numContratto != NumContrattoSelezionato)
        return;
    // A handler under way (a question of its own open) reads the contract its own way: the
    // contract is read again once it has ended.
    if (m_gestoriInCorso > 0)
    {
        m_modificato = true;
        return;
    }
    Gestisci([this] { RicaricaContratto(); });
}

QToolButton* Tform_KVTCedolino::Interruttore(const char* nome, const QString& suggerimento, const QString& icona)
{
    auto* pulsante = new QToolButton(toolbar_boc_toogles);
    pulsante->setObjectName(QString::fromLatin1(nome));
    pulsante->setCheckable(true);
    pulsante->setChecked(true);
    pulsante->setToolTip(suggerimento);
    pulsante->setIcon(QIcon(QStringLiteral(":/cedolino/") + icona));
    pulsante->setAutoRaise(true);
    connect(pulsante, &QToolButton::clicked, aBoxButtonAction, &QAction::trigger);
    toolbar_boc_toogles->addWidget(pulsante);
    return pulsante;
}

void Tform_KVTCedolino::CostruisciComandi()
{
    panel_commands = new QFrame(this);
    panel_commands->setObjectName(QStringLiteral("panel_commands"));
    auto* strisce = new QHBoxLayout(panel_commands);
    strisce->setContentsMargins(8, 8, 8, 4);
    strisce->setSpacing(8);

    // The contract.
    QFrame* contratto = Riquadro(panel_commands, "panel_contratto");
    auto* c = new QVBoxLayout(contratto);
    Button3 = KVTPulsanteAzione(aSelezionaContratto, contratto, QStringLiteral("Button3"));
    l_contratto_riga1 = Etichetta(QStringLiteral("Contratto N°"), contratto, "l_contratto_riga1", true);
    l_contratto_riga2 = Etichetta(QStringLiteral("Datore di lavoro:"), contratto, "l_contratto_riga2", false);
    l_contratto_riga3 = Etichetta(QStringLiteral("Dipendente:"), contratto, "l_contratto_riga3", false);
    for (QLabel* l : {l_contratto_riga2, l_contratto_riga3})
        l->setWordWrap(true);
    c->addWidget(Button3, 0, Qt::AlignLeft);
    c->addWidget(l_contratto_riga1);
    c->addWidget(l_contratto_riga2);
    c->addWidget(l_contratto_riga3);
    c->addStretch(1);
    strisce->addWidget(contratto, 3);

    // The months and their commands.
    QFrame* mesi = Riquadro(panel_commands, "panel_cedolini");
    auto* m = new QVBoxLayout(mesi);
    Label2 = Etichetta(QStringLiteral("Cedolini emessi"), mesi, "Label2", true);
    cb_lista_cedolini_emessi = KVTNuovaCombo(mesi, QStringLiteral("cb_lista_cedolini_emessi"), false);
    cb_lista_cedolini_emessi->setMinimumContentsLength(22);
    connect(cb_lista_cedolini_emessi, &QComboBox::activated, this,
            [this] { Gestisci([this] { cb_lista_cedolini_emessiChange(); }); });
    button_nuovo = KVTPulsanteAzione(aNuovo, mesi, QStringLiteral("button_nuovo"));
    button_cancella = KVTPulsanteAzione(aCancella, mesi, QStringLiteral("button_cancella"));
    Button1 = KVTPulsanteAzione(aStampa, mesi, QStringLiteral("Button1"));
    button_elabora = KVTPulsanteAzione(aElabora, mesi, QStringLiteral("button_elabora"));
    button_licenziamento = new QPushButton(mesi);
    button_licenziamento->setObjectName(QStringLiteral("button_licenziamento"));
    // Enter in the window never dismisses anyone.
    button_licenziamento->setAutoDefault(false);
    connect(button_licenziamento, &QPushButton::clicked, this,
            [this]
            {
                if (m_azioneLicenziamento)
                    m_azioneLicenziamento->trigger();
            });
    AssegnaLicenziamento(aLicenzia);
    m->addWidget(Label2);
    m->addWidget(cb_lista_cedolini_emessi);
    auto* pulsanti = new QGridLayout();
    pulsanti->addWidget(button_nuovo, 0, 0);
    pulsanti->addWidget(button_cancella, 0, 1);
    pulsanti->addWidget(Button1, 0, 2);
    pulsanti->addWidget(button_elabora, 1, 0);
    pulsanti->addWidget(button_licenziamento, 1, 1, 1, 2);
    m->addLayout(pulsanti);
    m->addStretch(1);
    strisce->addWidget(mesi, 3);

    // The note of the month.
    QFrame* note = Riquadro(panel_commands, "panel_note");
    auto* n = new QVBoxLayout(note);
    Label4 = Etichetta(QStringLiteral("Comunicazioni"), note, "Label4", true);
    memo_note_cedolino = new QPlainTextEdit(note);
    memo_note_cedolino->setObjectName(QStringLiteral("memo_note_cedolino"));
    memo_note_cedolino->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo_note_cedolino->setTabChangesFocus(true);
    memo_note_cedolino->installEventFilter(this);
    memo_note_cedolino->setFixedHeight(90);
    n->addWidget(Label4);
    n->addWidget(memo_note_cedolino, 1);
    strisce->addWidget(note, 4);
    // As high as its contents: the names of the contract's persons may take several lines.
    panel_commands->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

void Tform_KVTCedolino::CostruisciCorpo()
{
    panel_cedolino_body = new QWidget(this);
    panel_cedolino_body->setObjectName(QStringLiteral("panel_cedolino_body"));
    auto* corpo = new QVBoxLayout(panel_cedolino_body);
    corpo->setContentsMargins(8, 4, 8, 8);
    corpo->setSpacing(4);

    auto* riga = new QHBoxLayout();
    Label1 = Etichetta(QStringLiteral("Dettagli cedolino:"), panel_cedolino_body, "Label1", true);
    cb_bloccato = new QCheckBox(QStringLiteral("Cedolino bloccato (già consolidato) "), panel_cedolino_body);
    cb_bloccato->setObjectName(QStringLiteral("cb_bloccato"));
    cb_bloccato->setStyleSheet(QStringLiteral("color: #800000;"));
    connect(cb_bloccato, &QCheckBox::clicked, this, [this] { Gestisci([this] { cb_bloccatoClick(); }); });
    label_licenziamento =
        Etichetta(QStringLiteral("DIPENDENTE LICENZIATO"), panel_cedolino_body, "label_licenziamento", true);
    label_licenziamento->setAlignment(Qt::AlignCenter);
    label_licenziamento->setStyleSheet(QStringLiteral("color: #800000; font-size: 12px;"));
    // A long caption ("DIPENDENTE CESSATA IL … — SCADENZA DEL TERMINE") wraps: it never pushes the
    // box toggles out of sight.
    label_licenziamento->setWordWrap(true);
    label_licenziamento->setVisible(false);

    toolbar_boc_toogles = new QToolBar(panel_cedolino_body);
    toolbar_boc_toogles->setObjectName(QStringLiteral("toolbar_boc_toogles"));
    toolbar_boc_toogles->setIconSize(QSize(24, 24));
    tb_RiepilogoTotali =
        Interruttore("tb_RiepilogoTotali", QStringLiteral("Riepilogo totali"), QStringLiteral("RiepilogoTotali.png"));
    tb_OrariDiLavoro =
        Interruttore("tb_OrariDiLavoro", QStringLiteral("Orari di lavoro"), QStringLiteral("OrarioDiLavoro.png"));
    tb_RiepilogoCedolinoMensile =
        Interruttore("tb_RiepilogoCedolinoMensile", QStringLiteral("Riepilogo cedolino mensile"),
                     QStringLiteral("RiepilogoMensile.png"));
    tb_PremiAnticipiLiquidazioni =
        Interruttore("tb_PremiAnticipiLiquidazioni", QStringLiteral("Premi, anticipazioni e altri valori"),
                     QStringLiteral("PremiLiquidazioni.png"));
    tb_RiepilogoFerie = Interruttore("tb_RiepilogoFerie", QStringLiteral("Contatori"), QStringLiteral("Ferie.png"));
    tb_TFR = Interruttore("tb_TFR", QStringLiteral("TFR"), QStringLiteral("TFR.png"));
    tb_Tredicesima = Interruttore("tb_Tredicesima", QStringLiteral("Tredicesima"), QStringLiteral("Tredicesima.png"));
    tb_DatiDelContratto = Interruttore("tb_DatiDelContratto", QStringLiteral("Dati del contratto"),
                                       QStringLiteral("DatiDelContratto.png"));
    tb_RiepilogoPermessi =
        Interruttore("tb_RiepilogoPermessi", QStringLiteral("Permessi Orari"), QStringLiteral("Permessi.png"));
    // The nine toggles are always in sight, never folded into the tool bar's "»" menu.
    toolbar_boc_toogles->setMinimumWidth(toolbar_boc_toogles->sizeHint().width());

    box_colonne = KVTNuovaCombo(panel_cedolino_body, QStringLiteral("box_colonne"), false);
    box_colonne->addItems(
        {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")});
    box_colonne->setCurrentIndex(0);
    box_colonne->setToolTip(QStringLiteral("Box per riga"));
    box_colonne->setMinimumContentsLength(2);
    box_colonne->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(box_colonne, &QComboBox::activated, this, [this] { Gestisci([this] { box_colonneChange(); }); });

    riga->addWidget(Label1);
    riga->addWidget(cb_bloccato);
    // The caption takes the room between the title and the toggles; without it the toggles stay on
    // the right.
    riga->addWidget(label_licenziamento, 1);
    riga->addStretch(0);
    riga->addWidget(toolbar_boc_toogles);
    riga->addWidget(new QLabel(QStringLiteral("Box per riga"), panel_cedolino_body));
    riga->addWidget(box_colonne);
    corpo->addLayout(riga);

    wb_dettagli_cedolino = new TKVTBrowser(panel_cedolino_body);
    wb_dettagli_cedolino->setObjectName(QStringLiteral("wb_dettagli_cedolino"));
    connect(wb_dettagli_cedolino, &TKVTBrowser::Comando, this,
            [this](const QString& indirizzo, bool atteso)
            { Gestisci([this, &indirizzo, atteso] { wb_dettagli_cedolinoNavigateComplete2(indirizzo, atteso); }); });
    corpo->addWidget(wb_dettagli_cedolino, 1);
}

QList<QPair<QToolButton*, TKVTBoxCedolino>> Tform_KVTCedolino::Interruttori() const
{
    return {{tb_RiepilogoTotali, TKVTBoxCedolino::RiepilogoTotali},
            {tb_OrariDiLavoro, TKVTBoxCedolino::OrariDiLavoro},
            {tb_RiepilogoCedolinoMensile, TKVTBoxCedolino::RiepilogoCedolinoMensile},
            {tb_PremiAnticipiLiquidazioni, TKVTBoxCedolino::PremiAnticipiLiquidazioni},
            {tb_RiepilogoFerie, TKVTBoxCedolino::RiepilogoFerie},
            {tb_TFR, TKVTBoxCedolino::TFR},
            {tb_Tredicesima, TKVTBoxCedolino::Tredicesima},
            {tb_DatiDelContratto, TKVTBoxCedolino::DatiDelContratto},
            {tb_RiepilogoPermessi, TKVTBoxCedolino::RiepilogoPermessi}};
}

void Tform_KVTCedolino::AssegnaLicenziamento(QAction* azione)
{
    if (m_azioneLicenziamento)
        disconnect(m_azioneLicenziamento, &QAction::changed, button_licenziamento, nullptr);
    m_azioneLicenziamento = azione;
    button_licenziamento->setText(azione->text());
    button_licenziamento->setEnabled(azione->isEnabled());
    connect(azione, &QAction::changed, button_licenziamento,
            [this, azione] { button_licenziamento->setEnabled(azione->isEnabled()); });
}

// ---------------------------------------------------------------------------------------------
// Creation, showing, closing

void Tform_KVTCedolino::FormCreate()
{
    ContrattoCorrente = InizializzaDatiContratto();
    DataMeseCorrente = DataNulla();
    MeseCorrente = 0;
    AnnoCorrente = 0;
    NumContrattoSelezionato.clear();
    IndiceCedolino = -1;
    PaginaCaricata = false;
    AggiornaAzioni = true;
}

void Tform_KVTCedolino::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (!m_mostrata)
    {
        m_mostrata = true;
        FormShow();
    }
}

void Tform_KVTCedolino::FormShow()
{
    cb_lista_cedolini_emessi->setEnabled(false);
    toolbar_boc_toogles->setEnabled(false);
    box_colonne->setEnabled(false);
    aCancella->setEnabled(false);
    aNuovo->setEnabled(false);
    aElabora->setEnabled(false);
    cb_bloccato->setVisible(false);
    memo_note_cedolino->setReadOnly(!PuoModificare());
}

void Tform_KVTCedolino::closeEvent(QCloseEvent* evento)
{
    KVTProtetto([this] { memo_note_cedolinoExit(); });
    ScriviIni(FileIni(), kSezioneFinestra, kChiaveMassimizzata,
              isMaximized() ? QStringLiteral("1") : QStringLiteral("0"));
    QDialog::closeEvent(evento);
}

bool Tform_KVTCedolino::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (oggetto == memo_note_cedolino && evento->type() == QEvent::FocusOut)
        KVTProtetto([this] { memo_note_cedolinoExit(); });
    return QDialog::eventFilter(oggetto, evento);
}

// ---------------------------------------------------------------------------------------------
// The contract and its months

void Tform_KVTCedolino::aSelezionaContrattoExecute()
{
    AggiornaAzioni = false;
    PaginaCaricata = false;
    struct Ripristino
    {
        Tform_KVTCedolino* f;
        ~Ripristino()
        {
            f->PaginaCaricata = true;
            f->AggiornaAzioni = true;
        }
    } ripristino{this};

    // The state in words, as the other lists of contracts show it; the contracts in the order of
    // their numbers (numbers of fewer digits first), the same on every database.
    const QString numero = KVTInterazione().Seleziona(
        TKVTContratti::TestoSelezione(), QStringLiteral("#Numero#"),
        QStringLiteral("Numero, Stato, Datore, Dipendente, Data Revisione"), QStringLiteral("9,12,32,32,15"), 650);
    if (numero.isEmpty())
        return;

    // The timetable in force today; without one the window keeps the contract it showed, whole
    // (its number, list, page and note).
    int fasce = 0;
    TKVTOrariDiLavoro().CaricaOrario(DataOggi(), numero, fasce);
    if (fasce == 0)
    {
        KVTInterazione().Messaggio(QStringLiteral("ATTENZIONE: Il contratto selezionato non ha alcun orario di lavoro "
                                                  "assegnato. \r\n\r\nIMPOSSIBILE ELABORARE I CEDOLINI"),
                                   TKVTTipoMessaggio::Errore);
        return;
    }

    memo_note_cedolinoExit();
    memo_note_cedolino->clear();
    NumContrattoSelezionato = numero;
    // The months of the contract shown before are no more: the revision of the new contract is
    // read whatever month it shows, and its number and persons head the window at once.
    cb_lista_cedolini_emessi->clear();
    CedoliniEmessi.clear();
    IndiceCedolino = -1;
    MeseCorrente = 0;
    AnnoCorrente = 0;
    m_anomalieMostrate.clear();
    // The page settings first, so that the month is shown with the boxes the user chose.
    LeggiImpostazioniPagina();
    CaricaElencoCedolini(0);
    cb_lista_cedolini_emessi->setEnabled(true);
    aNuovo->setEnabled(PuoModificare());
}

void Tform_KVTCedolino::LeggiImpostazioniPagina()
{
    const TKVTIniFile ini(FileIni());
    if (!ini.Esiste())
        return;
    for (const auto& [pulsante, box] : Interruttori())
        pulsante->setChecked(ini.Leggi(kSezioneBox, KVTChiaveBoxCedolino(box), QStringLiteral("1")) ==
                             QLatin1String("1"));
    bool ok = false;
    const int indice =
        ini.Leggi(kSezioneBox, QStringLiteral("NumeroBoxPerRiga"), QStringLiteral("3")).trimmed().toInt(&ok) - 2;
    if (!ok)
        box_colonne->setCurrentIndex(1);
    else
        box_colonne->setCurrentIndex(indice >= 0 && indice <= 4 ? indice : -1);
}

void Tform_KVTCedolino::MeseDaElenco(int& mese, int& anno) const
{
    const QString testo = cb_lista_cedolini_emessi->currentText();
    bool okMese = false;
    bool okAnno = false;
    mese = testo.mid(0, 2).toInt(&okMese);
    anno = testo.mid(3, 4).toInt(&okAnno);
    if (!okMese)
        mese = 0;
    if (!okAnno)
        anno = 0;
}

void Tform_KVTCedolino::CaricaElencoCedolini(int indice)
{
    int mesePrima = 0;
    int annoPrima = 0;
    MeseDaElenco(mesePrima, annoPrima);
    if (cb_lista_cedolini_emessi->currentIndex() < 0)
        mesePrima = annoPrima = -1;

    cb_lista_cedolini_emessi->clear();
    int conteggio = 0;
    const QList<SKVTCedolino> elenco = TKVTCedolino().ElencoCedolini(NumContrattoSelezionato, DataNulla(), conteggio);
    NumCedolini = conteggio;
    CedoliniEmessi.clear();
    for (auto c = elenco.crbegin(); c != elenco.crend(); ++c)
    {
        cb_lista_cedolini_emessi->addItem(MeseAnno(c->Data) + QStringLiteral("  ") + c->Stato);
        CedoliniEmessi.append(*c);
    }

    if (indice >= 0)
    {
        cb_lista_cedolini_emessi->setCurrentIndex(NumCedolini > 0 && indice < NumCedolini ? indice : -1);
        if (MeseCorrente != mesePrima || AnnoCorrente != annoPrima)
        {
            MeseDaElenco(MeseCorrente, AnnoCorrente);
            DataMeseCorrente = MeseCorrente != 0 && AnnoCorrente != 0 ? QDate(AnnoCorrente, MeseCorrente, 1)
                                                                      : QDate(DataOggi().year(), DataOggi().month(), 1);
            ContrattoCorrente = TKVTContratti().CaricaContratto(NumContrattoSelezionato, DataMeseCorrente, 0, false,
                                                                false, DataMeseCorrente, true);
        }
        aLoadCedolinoExecute();
    }
    aCancella->setEnabled(NumCedolini > 0 && PuoModificare());
}

bool Tform_KVTCedolino::RicaricaContratto()
{
    if (NumContrattoSelezionato.isEmpty())
        return false;
    // The months newest first, as the list shows them; the month shown stays shown while it is
    // issued.
    int conteggio = 0;
    const QList<SKVTCedolino> elenco = TKVTCedolino().ElencoCedolini(NumContrattoSelezionato, DataNulla(), conteggio);
    const QList<SKVTCedolino> cedolini(elenco.crbegin(), elenco.crend());
    const SKVTCedolino* mostrato = CedolinoMostrato();
    const QDate meseMostrato = mostrato ? mostrato->Data : QDate();
    int indice = cedolini.isEmpty() ? -1 : 0;
    for (int i = 0; mostrato && i < cedolini.size(); ++i)
        if (cedolini.at(i).Data == meseMostrato)
            indice = i;
    const QDate giorno = indice >= 0 ? cedolini.at(indice).Data : DataOggi();
    const QDate mese(giorno.year(), giorno.month(), 1);
    const SKVTDatiContratto contratto =
        TKVTContratti().CaricaContratto(NumContrattoSelezionato, mese, 0, false, false, mese, true);
    if (indice == IndiceCedolino && cedolini == CedoliniEmessi && contratto == ContrattoCorrente &&
        CausaMostrata(contratto) == m_causaMostrata)
        return false;
    // The contract and the month read anew, as when the month is chosen in the list; a note the
    // user typed and has not stored yet stays in its field.
    const QString nota = memo_note_cedolino->document()->isModified() ? NotaDaSalvare() : QString();
    MeseCorrente = 0;
    AnnoCorrente = 0;
    CaricaElencoCedolini(std::max(indice, 0));
    if (const SKVTCedolino* ora = CedolinoMostrato(); !nota.isNull() && ora && ora->Data == meseMostrato)
        memo_note_cedolino->setPlainText(nota);
    return true;
}

const SKVTCedolino* Tform_KVTCedolino::CedolinoMostrato() const
{
    if (IndiceCedolino < 0 || IndiceCedolino >= CedoliniEmessi.size())
        return nullptr;
    return &CedoliniEmessi.at(IndiceCedolino);
}

void Tform_KVTCedolino::aLoadCedolinoExecute()
{
    std::unique_ptr<IKVTProgresso> attesa = KVTInterazione().NuovoProgresso();
    attesa->Avvia(QStringLiteral("Caricamento dei dati in corso..."), 0);
    attesa->Avanza(QString());
    PaginaCaricata = false;

    const int indice = cb_lista_cedolini_emessi->currentIndex();
    if (NumCedolini < 1 || indice < 0 || indice >= CedoliniEmessi.size())
    {
        // No month shown: nothing of a month may be read or changed; the header names the
        // contract all the same.
        IndiceCedolino = -1;
        AggiornaIntestazione();
        MostraPagina(kNessunCedolino);
        cb_bloccato->setVisible(false);
        memo_note_cedolino->clear();
        box_colonne->setEnabled(false);
        toolbar_boc_toogles->setEnabled(false);
        label_licenziamento->setVisible(false);
        AssegnaLicenziamento(aLicenzia);
        m_causaMostrata = CausaMostrata(ContrattoCorrente);
        return;
    }

    // The anomalies of the contract are told once for each month shown, not at every reload.
    const QString anomalie = ContrattoCorrente.TestoAnomalie.trimmed();
    const QString chiave = NumContrattoSelezionato + u'|' + MeseAnno(CedoliniEmessi.at(indice).Data);
    if (!anomalie.isEmpty() && m_anomalieMostrate != chiave)
        KVTInterazione().Messaggio(
            QStringLiteral("ATTENZIONE: Riscontrate anomalie nel contratto selezionato:\r\n\r\n") + anomalie +
                QStringLiteral("\r\n\r\nVerificare i dati del contratto nella finestra di "
                               "\"Gestione Contratti\"."),
            TKVTTipoMessaggio::Avviso);
    m_anomalieMostrate = chiave;

    AggiornaIntestazione();
    {
        TKVTMovimentiElenco elenco;
        elenco.Carica(ContrattoCorrente, MeseCorrente, AnnoCorrente);
        GiorniMalattiaOltreConservazione = TKVTCalcoloPasso::MalattiaMese(elenco).GiorniOltre;
        FestivitaNonPagate = elenco.FestivitaNonPagate;
        SenzaPreavviso.clear();
        const SKVTDatiContratto& c = elenco.Contratto;
        if (TKVTCalcoloPasso::Totale(elenco, QStringLiteral("INDPRE")) && c.DataLic.isValid() &&
            c.DataLic != DataNulla() && c.DataLic >= c.DataAss)
            SenzaPreavviso = KVTTestoSenzaPreavviso(KVTSenzaPreavviso(c, c.DataLic, KVTGiorniProva(c)));
        TotaliMovimenti = std::move(elenco.Totali.Elementi);
        NumTotaliMovimenti = static_cast<int>(TotaliMovimenti.size());
    }
    {
        TKVTCedolino cedolino;
        PermessoMalattia = cedolino.DatiPermesso(ContrattoCorrente, QStringLiteral("MAL"), MeseCorrente, AnnoCorrente);
        PermessoVisiteMediche =
            cedolino.DatiPermesso(ContrattoCorrente, QStringLiteral("VISMED"), MeseCorrente, AnnoCorrente);
        PermessoFormazione =
            cedolino.DatiPermesso(ContrattoCorrente, QStringLiteral("FORM"), MeseCorrente, AnnoCorrente);
    }
    MostraPagina(ComponiPagina(indice));

    // Every consolidated month shows its lock, the newest too: unticking it is how a month is
    // reopened (an older month's computation refused for a consolidated newest month says so).
    const SKVTCedolino* mostrato = CedolinoMostrato();
    const bool bloccato = mostrato && mostrato->Stato == TKVTCedolino::StatoConsolidato;
    cb_bloccato->setChecked(bloccato);
    cb_bloccato->setVisible(bloccato);
    cb_bloccato->setEnabled(PuoModificare());
    memo_note_cedolino->setPlainText(mostrato ? mostrato->Comunicazioni : QString());
    box_colonne->setEnabled(IndiceCedolino >= 0);
    toolbar_boc_toogles->setEnabled(IndiceCedolino >= 0);
    PaginaCaricata = true;

    const bool licenziato = Cessato(ContrattoCorrente);
    // The end by its cause and in the worker's sex, as the month's note says it: "LICENZIATO" only
    // for a dismissal; its undo by its cause too ("Annulla dimissioni").
    const TKVTCausaCessazione causa = CausaMostrata(ContrattoCorrente);
    m_causaMostrata = causa;
    label_licenziamento->setText(licenziato ? KVTEtichettaCessazione(causa, KVTDonna(ContrattoCorrente.Dipendente),
                                                                     ContrattoCorrente.DataLic)
                                            : QString());
    aAnnullaLicenziamento->setText(KVTNomeAnnullaCessazione(causa));
    label_licenziamento->setVisible(licenziato);
    AssegnaLicenziamento(licenziato ? aAnnullaLicenziamento : aLicenzia);
}

void Tform_KVTCedolino::AggiornaIntestazione()
{
    const SKVTDatiContratto& c = ContrattoCorrente;
    l_contratto_riga1->setText(QStringLiteral("Contratto N° ") + c.NumContratto);
    l_contratto_riga2->setText((KVTDonna(c.Datore) ? QStringLiteral("Datrice di lavoro: ")
                                                   : QStringLiteral("Datore di lavoro: ")) +
                               c.Datore.Cognome + u' ' + c.Datore.Nome);
    l_contratto_riga3->setText(QStringLiteral("Dipendente: ") + c.Dipendente.Cognome + u' ' + c.Dipendente.Nome);
}

QString Tform_KVTCedolino::ComponiPagina(int indice)
{
    SKVTStatoPagina stato;
    stato.Cedolini = CedoliniEmessi;
    stato.Mese = MeseCorrente;
    stato.Anno = AnnoCorrente;
    stato.Contratto = ContrattoCorrente;
    stato.PermessoMalattia = PermessoMalattia;
    stato.PermessoVisiteMediche = PermessoVisiteMediche;
    stato.PermessoFormazione = PermessoFormazione;
    stato.TotaliMovimenti = TotaliMovimenti;
    stato.GiorniMalattiaOltreConservazione = GiorniMalattiaOltreConservazione;
    stato.FestivitaNonPagate = FestivitaNonPagate;
    stato.SenzaPreavviso = SenzaPreavviso;
    for (const auto& [pulsante, box] : Interruttori())
        stato.Box.at(static_cast<size_t>(box)) = pulsante->isChecked();
    stato.BoxPerRiga = box_colonne->currentIndex() < 0 ? 1 : box_colonne->currentIndex() + 2;
    TKVTPaginaCedolino pagina(stato);
    const QString corpo = pagina.ComponiPagina(indice);
    IndiceCedolino = pagina.IndiceCedolino();
    return corpo;
}

void Tform_KVTCedolino::MostraPagina(const QString& corpo)
{
    m_filePagina = AnteprimaHTML(wb_dettagli_cedolino, corpo, kNomePagina);
    ++m_pagineScritte;
}

// ---------------------------------------------------------------------------------------------
// In-page commands

void Tform_KVTCedolino::wb_dettagli_cedolinoNavigateComplete2(const QString& indirizzo, bool atteso)
{
    // A command sent just before another operation waited for that operation's unit of work: what
    // the window shows may have changed meanwhile. Not run on what it was not meant for, and told.
    const auto nonEseguito = [atteso]
    {
        if (atteso)
            KVTInterazione().Messaggio(
                QStringLiteral("Il comando inviato dalla pagina non è stato eseguito: è arrivato mentre il programma "
                               "completava un'altra operazione, che ha cambiato il cedolino mostrato.\r\n\r\nSe "
                               "serve, ripeterlo sulla pagina ora mostrata."),
                TKVTTipoMessaggio::Avviso);
    };
    const SKVTCedolino* mostrato = CedolinoMostrato();
    if (!mostrato)
        return nonEseguito();
    // A consolidated month can be changed only while it is the newest.
    if (mostrato->Stato == TKVTCedolino::StatoConsolidato && IndiceCedolino > 0)
        return nonEseguito();
    // Only the page written last: a command of an older page (another month, or the same month
    // before a change) is not this month's any more; nor one that comes while the month is read.
    const QUrl url(indirizzo);
    if (!url.isLocalFile() || m_filePagina.isEmpty() ||
        QFileInfo(url.toLocalFile()).canonicalFilePath() != QFileInfo(m_filePagina).canonicalFilePath() ||
        (atteso && !PaginaCaricata))
        return nonEseguito();
    bool estraneo = false;
    EseguiAzione(TKVTAzioniCedolino::TestoDaIndirizzo(indirizzo), true, &estraneo);
    if (estraneo)
        nonEseguito();
}

bool Tform_KVTCedolino::EseguiAzione(const QString& testo, bool ricarica, bool* estraneo)
{
    const SKVTCedolino* mostrato = CedolinoMostrato();
    if (!mostrato)
        return false;
    SKVTMeseMostrato mese;
    mese.Cedolino = *mostrato;
    mese.Contratto = ContrattoCorrente;
    TKVTAzioniCedolino azioni(mese, [this](const SKVTWizardMovimenti& w, bool periodo)
                              { return ModificaMovimenti(w, periodo); });
    const bool esito = azioni.EseguiAzione(testo);
    if (estraneo)
        *estraneo = azioni.Estraneo();
    // A change refused because another workstation consolidated or deleted a month: the contract
    // and its months as they now are.
    if (azioni.Rifiutato() && RicaricaContratto())
        return esito;
    if (azioni.Riaperto() || azioni.Rifiutato())
        CaricaElencoCedolini(cb_lista_cedolini_emessi->currentIndex());
    else if (ricarica && azioni.Ricarica())
        aLoadCedolinoExecute();
    return esito;
}

SKVTWizardMovimenti Tform_KVTCedolino::ModificaMovimenti(const SKVTWizardMovimenti& wizard, bool periodo)
{
    Tform_ModificaDatiCedolino dialogo(this);
    return dialogo.Esegui(wizard, false, periodo, true, true, true);
}

// ---------------------------------------------------------------------------------------------
// Handlers

void Tform_KVTCedolino::cb_lista_cedolini_emessiChange()
{
    QCoreApplication::processEvents();
    if (cb_lista_cedolini_emessi->currentIndex() >= 0)
    {
        memo_note_cedolino->clear();
        MeseDaElenco(MeseCorrente, AnnoCorrente);
        DataMeseCorrente = MeseCorrente != 0 && AnnoCorrente != 0 ? QDate(AnnoCorrente, MeseCorrente, 1)
                                                                  : QDate(DataOggi().year(), DataOggi().month(), 1);
        ContrattoCorrente = TKVTContratti().CaricaContratto(NumContrattoSelezionato, DataMeseCorrente, 0, false, false,
                                                            DataMeseCorrente, true);
    }
    aLoadCedolinoExecute();
    wb_dettagli_cedolino->setFocus();
}

void Tform_KVTCedolino::alCedolinoUpdate()
{
    if (!AggiornaAzioni)
        return;
    const int voci = cb_lista_cedolini_emessi->count();
    if (IndiceCedolino > voci - 1)
        IndiceCedolino = voci - 1;
    const int selezione = cb_lista_cedolini_emessi->currentIndex();
    if (!PuoModificare())
    {
        // The undo of a dismissal changes data too; the commands refuse a viewer anyway.
        for (QAction* a : {aLicenzia, aElabora, aNuovo, aCancella, aStampa, aAnnullaLicenziamento})
            a->setEnabled(false);
        return;
    }
    const SKVTCedolino* mostrato = CedolinoMostrato();
    const bool consolidato = mostrato && mostrato->Stato == TKVTCedolino::StatoConsolidato;
    aLicenzia->setEnabled(selezione == 0 && ContrattoCorrente.DataLic < ContrattoCorrente.DataAss);
    aElabora->setEnabled(selezione == 0 || (selezione > 0 && !consolidato));
    aAnnullaLicenziamento->setEnabled(mostrato != nullptr);
    aNuovo->setEnabled(!ContrattoCorrente.NumContratto.isEmpty());
    aCancella->setEnabled(selezione >= 0);
    aStampa->setEnabled(voci > 0 && IndiceCedolino >= 0 && selezione >= 0 && consolidato);
}

QString Tform_KVTCedolino::NotaDaSalvare() const
{
    const SKVTCedolino* mostrato = CedolinoMostrato();
    if (!mostrato)
        return QString();
    const QString testo = memo_note_cedolino->toPlainText();
    const QString nota = testo.trimmed().isEmpty() ? QStringLiteral(" ") : testo;
    // The note shown, untouched, is not written again: over a note another workstation changed
    // meanwhile it would bring back what that change took away.
    if (AcapiDelCampo(nota) == AcapiDelCampo(mostrato->Comunicazioni) ||
        (mostrato->Comunicazioni.trimmed().isEmpty() && testo.trimmed().isEmpty()))
        return QString();
    return nota;
}

void Tform_KVTCedolino::memo_note_cedolinoExit()
{
    if (cb_lista_cedolini_emessi->currentIndex() < 0 || !PaginaCaricata || !PuoModificare())
        return;
    if (IndiceCedolino < 0 || IndiceCedolino >= CedoliniEmessi.size())
        return;
    SKVTCedolino& cedolino = CedoliniEmessi[IndiceCedolino];
    const QString nota = NotaDaSalvare();
    if (nota.isNull())
        return;
    // The note is written over the header as it stands now: a batch on another workstation may
    // have consolidated the month since the window read it. A note refused stays in the field as
    // typed, and is offered again when the field is left next.
    try
    {
        TKVTCedolino().SalvaNotaCedolino(ContrattoCorrente, cedolino, nota);
    }
    catch (const EKVTDatabase& e)
    {
        // A month busy on another workstation is a warning: nothing was written, it can be tried again.
        KVTInterazione().Messaggio(e.Messaggio(), e.Occupato() ? TKVTTipoMessaggio::Avviso : TKVTTipoMessaggio::Errore);
    }
    catch (const std::exception& e)
    {
        KVTInterazione().Messaggio(QString::fromUtf8(e.what()), TKVTTipoMessaggio::Errore);
    }
}

void Tform_KVTCedolino::aBoxButtonActionExecute()
{
    TKVTIniFile ini(FileIni());
    if (ini.Esiste())
        for (const auto& [pulsante, box] : Interruttori())
            ini.Scrivi(kSezioneBox, KVTChiaveBoxCedolino(box),
                       pulsante->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    box_colonne->setEnabled(false);
    toolbar_boc_toogles->setEnabled(false);
    QCoreApplication::processEvents();
    aLoadCedolinoExecute();
    QCoreApplication::processEvents();
}

void Tform_KVTCedolino::box_colonneChange()
{
    TKVTIniFile ini(FileIni());
    if (ini.Esiste())
        ini.Scrivi(kSezioneBox, QStringLiteral("NumeroBoxPerRiga"), QString::number(box_colonne->currentIndex() + 2));
    box_colonne->setEnabled(false);
    toolbar_boc_toogles->setEnabled(false);
    QCoreApplication::processEvents();
    aLoadCedolinoExecute();
    QCoreApplication::processEvents();
}

void Tform_KVTCedolino::cb_bloccatoClick()
{
    const SKVTCedolino* mostrato = CedolinoMostrato();
    if (!PaginaCaricata || !mostrato || mostrato->Stato != TKVTCedolino::StatoConsolidato)
        return;
    // Reopening changes figures that may be printed already: asked first, No the default button.
    if (PuoModificare())
    {
        const QString mese = TKVTCedolino::NomeMese(mostrato->Data);
        if (!KVTInterazione().Domanda(
                QStringLiteral("Sbloccare il cedolino di ") + mese + QStringLiteral("?\r\n\r\nIl cedolino di ") +
                    mese +
                    (IndiceCedolino > 0
                         ? QStringLiteral(" e tutti i cedolini successivi tornano aperti e vanno elaborati di nuovo")
                         : QStringLiteral(" torna aperto e va elaborato di nuovo")) +
                    QStringLiteral(": le cifre già stampate o inviate possono cambiare."),
                TKVTTipoMessaggio::Avviso))
        {
            cb_bloccato->setChecked(true);
            return;
        }
    }
    // The logic refuses a user who may not change payslips, or the month busy on another
    // workstation (said by the handler); the box then stays ticked, the month consolidated.
    bool riaperti = false;
    try
    {
        riaperti = TKVTCedolino().RiapriCedolini(mostrato->Contratti_Num, mostrato->Data);
    }
    catch (const EKVTDatabase&)
    {
        cb_bloccato->setChecked(true);
        throw;
    }
    if (!riaperti)
    {
        cb_bloccato->setChecked(true);
        return;
    }
    CaricaElencoCedolini(cb_lista_cedolini_emessi->currentIndex());
}

void Tform_KVTCedolino::aNuovoExecute()
{
    EmettiCedolini(QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier));
}

void Tform_KVTCedolino::EmettiCedolini(bool piuMesi)
{
    if (NumContrattoSelezionato.isEmpty() || !PuoModificare())
        return;
    int conteggio = 1;
    bool senzaDomande = false;
    bool stop = false;
    if (piuMesi)
    {
        QString risposta;
        if (!KVTInterazione().InputBox(
                QStringLiteral("Creazione cedolini"),
                QStringLiteral("Inserire il numero dei cedolini da creare\r\n\r\nSe non si vuole "
                               "inserire nessun cedolino lasciare il campo vuoto"),
                risposta))
            risposta.clear();
        bool ok = false;
        conteggio = risposta.trimmed().toInt(&ok);
        if (!ok)
            conteggio = 0;
        if (conteggio < 1)
            stop = true;
        else
            senzaDomande = true;
    }
    int emessi = 0;
    while (conteggio > 0 && !stop)
    {
        TKVTCedolinoComandi comandi;
        const TKVTCedolinoComandi::TKVTEmissione esito =
            comandi.EmettiProssimo(NumContrattoSelezionato, ContrattoCorrente, !senzaDomande);
        if (comandi.MeseEmesso().isValid())
        {
            MeseCorrente = comandi.MeseEmesso().month();
            AnnoCorrente = comandi.MeseEmesso().year();
            DataMeseCorrente = comandi.MeseEmesso();
            ContrattoCorrente = comandi.RevisioneEmessa();
        }
        if (esito == TKVTCedolinoComandi::TKVTEmissione::Emesso)
        {
            --conteggio;
            ++emessi;
            continue;
        }
        if (esito == TKVTCedolinoComandi::TKVTEmissione::Presente)
        {
            MeseCorrente = 0;
            AnnoCorrente = 0;
            CaricaElencoCedolini(0);
            return;
        }
        if (esito == TKVTCedolinoComandi::TKVTEmissione::DopoLicenziamento)
        {
            // A window that did not know of the dismissal reads the contract again with its list
            // of months (from the newest when the dismissal came while the question was open).
            stop = emessi == 0;
            if (stop && !comandi.LicenziamentoNoto())
            {
                const int indice = comandi.MeseEmesso().isValid() ? 0 : cb_lista_cedolini_emessi->currentIndex();
                MeseCorrente = 0;
                AnnoCorrente = 0;
                CaricaElencoCedolini(indice);
            }
        }
        else if (esito == TKVTCedolinoComandi::TKVTEmissione::Rifiutato)
            stop = emessi == 0;
        else if (esito == TKVTCedolinoComandi::TKVTEmissione::NonConfermato ||
                 esito == TKVTCedolinoComandi::TKVTEmissione::Occupato)
            stop = true; // busy elsewhere: the months issued are computed once it is free again
        break;
    }
    if (stop)
    {
        // Busy after some months were issued: they are listed, and computed once it is free.
        if (emessi > 0)
            CaricaElencoCedolini(0);
        return;
    }
    CaricaElencoCedolini(0);
    // The months issued are computed and consolidated only after the question, whatever the
    // contract's pay: a No leaves them open.
    Elabora(true);
}

void Tform_KVTCedolino::aCancellaExecute()
{
    const SKVTCedolino* mostrato = CedolinoMostrato();
    if (!mostrato || !PuoModificare())
        return;
    const SKVTCedolino cedolino = *mostrato;
    const SKVTInfoData info = TKVTDate(1).InfoData(cedolino.Data);
    if (!KVTInterazione().Domanda(
            QStringLiteral("Procedere con la cancellazione del cedolino?\r\n\r\nATTENZIONE: questa "
                           "operazione è irreversibile, tutti i dati relativi ai cedolini del mese "
                           "di ") +
                info.TestoMese + u' ' + QString::number(info.Anno) +
                QStringLiteral(" e successivi verranno cancellati."),
            TKVTTipoMessaggio::Avviso))
        return;
    TKVTCedolino().EliminaCedolino(cedolino.Contratti_Num, cedolino.Data);
    MeseCorrente = 0;
    AnnoCorrente = 0;
    PaginaCaricata = false; // the note of the deleted month is not stored again
    memo_note_cedolino->clear();
    CaricaElencoCedolini(0);
}

void Tform_KVTCedolino::aElaboraExecute()
{
    // One rule: the months to compute are named and asked about every time.
    Elabora(true);
}

void Tform_KVTCedolino::Elabora(bool chiedi)
{
    // Not twice at once: the run lets window messages through between months.
    aElabora->setEnabled(false);
    const SKVTCedolino* mostrato = CedolinoMostrato();
    TKVTCedolinoComandi comandi;
    // The newest month is computed again only when the window shows it consolidated: shown open,
    // and found consolidated by another workstation meanwhile, it is not computed twice.
    comandi.Elabora(mostrato ? mostrato->Contratti_Num : QString(), chiedi,
                    mostrato && IndiceCedolino == 0 && mostrato->Stato == TKVTCedolino::StatoConsolidato);
    if (comandi.Esito() == TKVTCedolinoComandi::TKVTEsito::NonAvviato)
        return;
    // The newest month shown again, with the contract revision in force on its 1st; also after a
    // failure, so that the list tells which months were consolidated before it.
    MeseCorrente = 0;
    AnnoCorrente = 0;
    CaricaElencoCedolini(0);
}

void Tform_KVTCedolino::aLicenziaExecute()
{
    Licenziamento(&TKVTCedolinoComandi::Licenzia);
}

void Tform_KVTCedolino::aAnnullaLicenziamentoExecute()
{
    // The undo reopens the dismissal's month and every later one, with the month whose note got
    // the end's line when earlier, and the settlement printed changes: asked first, naming the first
    // month it reopens, No the default button. Where the command refuses (a viewer, another month
    // shown, no dismissal) its own message comes without the question.
    const SKVTCedolino* mostrato = CedolinoMostrato();
    const QDate licenziamento = ContrattoCorrente.DataLic;
    if (mostrato && PuoModificare() && licenziamento.isValid() && licenziamento > ContrattoCorrente.DataAss &&
        licenziamento.year() == mostrato->Data.year() && licenziamento.month() == mostrato->Data.month())
    {
        SKVTCessazioneRegistrata fine = KVTCessazioneRegistrata(ContrattoCorrente.NumContratto, licenziamento);
        fine.Data = licenziamento;
        const QDate riaperto =
            TKVTRegistroCessazione::MeseRiaperto(ContrattoCorrente.NumContratto, fine, mostrato->Data);
        if (!KVTInterazione().Domanda(
                QStringLiteral("Annullare ") +
                    KVTNomeCessazione(fine.Presente ? fine.Causa : KVTCausaCessazioneRegistrata(ContrattoCorrente)) +
                    u' ' + KVTDataConArticolo(QStringLiteral("del"), licenziamento) +
                    QStringLiteral("?\r\n\r\nIl cedolino di ") + TKVTCedolino::NomeMese(riaperto) +
                    QStringLiteral(" e i cedolini successivi tornano aperti e vanno elaborati di nuovo: le cifre della "
                                   "cessazione già stampate (TFR, ferie e tredicesima liquidati) cambiano."),
                TKVTTipoMessaggio::Avviso))
            return;
    }
    Licenziamento(&TKVTCedolinoComandi::AnnullaLicenziamento);
}

void Tform_KVTCedolino::Licenziamento(bool (TKVTCedolinoComandi::*comando)(SKVTDatiContratto&, const SKVTCedolino&))
{
    const SKVTCedolino* mostrato = CedolinoMostrato();
    if (!mostrato)
        return;
    // The note of the month first: the dismissal's line goes in front of what the user wrote. The
    // note and the dismissal are one command: a note refused as busy on another workstation past
    // the longest wait ends it there, without a second wait.
    const TKVTMesiBloccati::Comando attesa(mostrato->Contratti_Num, mostrato->Data);
    memo_note_cedolinoExit();
    if (TKVTMesiBloccati::Comando::Occupato())
        return;
    TKVTCedolinoComandi comandi;
    if (!(comandi.*comando)(ContrattoCorrente, *mostrato))
    {
        // Refused, perhaps because another workstation recorded or undid an end meanwhile: the
        // contract is shown as it now is, with the command and caption of its end.
        RicaricaContratto();
        return;
    }
    // The month may be open again, its note and working days changed: the contract, list and page
    // read anew.
    MeseCorrente = 0;
    AnnoCorrente = 0;
    CaricaElencoCedolini(cb_lista_cedolini_emessi->currentIndex());
}

void Tform_KVTCedolino::aStampaExecute()
{
    const SKVTCedolino* mostrato = CedolinoMostrato();
    if (!mostrato || mostrato->Stato != TKVTCedolino::StatoConsolidato)
        return;
    // A window of its own, as from the main window's ribbon: it outlives this one.
    auto* stampe = new Tform_KVTStampe(parentWidget() ? parentWidget() : this);
    stampe->ApriModalita(QStringLiteral("cedolino"));
    stampe->PreselezionaContratto(mostrato->Contratti_Num, mostrato->Data.month(), mostrato->Data.year());
    stampe->raise();
    stampe->activateWindow();
}
