#include "u_KVTLog_Form.h"

#include "u_KVTCampiDataOra.h"
#include "u_KVTInterazione.h"
#include "u_KVTStampe.h"
#include "u_KVTUtilsQt.h"

#include <QAction>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QResizeEvent>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{
const QString kLarghezze = QStringLiteral("15,15,15,55");

QDateEdit* NuovoGiorno(QWidget* genitore, const char* nome)
{
    auto* giorno = new TKVTCampoData(genitore);
    giorno->setObjectName(QString::fromLatin1(nome));
    giorno->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    giorno->setCalendarPopup(true);
    giorno->setMinimumWidth(110);
    return giorno;
}

QRadioButton* NuovaScelta(QWidget* genitore, const char* nome, const QString& testo)
{
    auto* scelta = new QRadioButton(testo, genitore);
    scelta->setObjectName(QString::fromLatin1(nome));
    return scelta;
}
} // namespace

Tform_KVTLog::Tform_KVTLog(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("form_KVTLog"));
    setWindowTitle(QStringLiteral("Mirtane & GRUV  "));
    setMinimumSize(740, 562);
    resize(760, 562);

    auto* principale = new QVBoxLayout(this);
    principale->setContentsMargins(0, 0, 0, 8);
    principale->addWidget(KVTTestataFinestra(this, QStringLiteral("Log di Sistema"), &label_title));

    auto* corpo = new QVBoxLayout();
    corpo->setContentsMargins(10, 6, 10, 0);
    principale->addLayout(corpo, 1);

    auto* parametri = new QGroupBox(QStringLiteral("Parametri di ricerca"), this);
    auto* griglia = new QGridLayout(parametri);
    griglia->setHorizontalSpacing(10);
    dtp_dataDa = NuovoGiorno(parametri, "dtp_dataDa");
    dtp_dataA = NuovoGiorno(parametri, "dtp_dataA");
    edit_nome_utente = new QLineEdit(parametri);
    edit_nome_utente->setObjectName(QStringLiteral("edit_nome_utente"));
    edit_nome_utente->setPlaceholderText(QStringLiteral("Tutti gli utenti"));
    griglia->addWidget(new QLabel(QStringLiteral("Dal giorno"), parametri), 0, 0);
    griglia->addWidget(dtp_dataDa, 1, 0);
    griglia->addWidget(new QLabel(QStringLiteral("Al giorno"), parametri), 0, 1);
    griglia->addWidget(dtp_dataA, 1, 1);
    griglia->addWidget(new QLabel(QStringLiteral("Nome Utente"), parametri), 0, 2);
    griglia->addWidget(edit_nome_utente, 1, 2);
    griglia->setColumnStretch(2, 1);

    auto* tipologia = new QGroupBox(QStringLiteral("Tipologia evento"), parametri);
    auto* scelte = new QHBoxLayout(tipologia);
    rb_livello_tutti = NuovaScelta(tipologia, "rb_livello_tutti", QStringLiteral("Qualsiasi"));
    rb_errori = NuovaScelta(tipologia, "rb_errori", QStringLiteral("Solo Errori"));
    rb_normali = NuovaScelta(tipologia, "rb_normali", QStringLiteral("Azioni Utenti"));
    rb_massive = NuovaScelta(tipologia, "rb_massive", QStringLiteral("Elaborazioni massive"));
    for (QRadioButton* r : {rb_livello_tutti, rb_errori, rb_normali, rb_massive})
        scelte->addWidget(r);
    scelte->addStretch(1);
    rb_livello_tutti->setChecked(true);
    griglia->addWidget(tipologia, 2, 0, 1, 3);

    aCerca = new QAction(QStringLiteral("C&erca"), this);
    aCerca->setObjectName(QStringLiteral("aCerca"));
    connect(aCerca, &QAction::triggered, this, &Tform_KVTLog::aCercaExecute);
    aStampa = new QAction(QStringLiteral("Stampa"), this);
    aStampa->setObjectName(QStringLiteral("aStampa"));
    aStampa->setToolTip(QStringLiteral("Stampa le righe dell'ultima ricerca"));
    connect(aStampa, &QAction::triggered, this, &Tform_KVTLog::aStampaExecute);
    addActions({aCerca, aStampa});

    auto* comandi = new QVBoxLayout();
    cmd_Cerca = new QPushButton(aCerca->text(), parametri);
    cmd_Cerca->setObjectName(QStringLiteral("cmd_Cerca"));
    cmd_Cerca->setDefault(true);
    connect(cmd_Cerca, &QPushButton::clicked, aCerca, &QAction::trigger);
    Button1 = new QPushButton(aStampa->text(), parametri);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setEnabled(aStampa->isEnabled());
    Button1->setToolTip(aStampa->toolTip());
    connect(Button1, &QPushButton::clicked, aStampa, &QAction::trigger);
    connect(aStampa, &QAction::changed, Button1, [this] { Button1->setEnabled(aStampa->isEnabled()); });
    for (QPushButton* p : {cmd_Cerca, Button1})
    {
        p->setMinimumWidth(96);
        comandi->addWidget(p);
    }
    comandi->addStretch(1);
    griglia->addLayout(comandi, 0, 3, 3, 1);
    corpo->addWidget(parametri);

    auto* intestazione = new QLabel(QStringLiteral("Risultato della ricerca"), this);
    QFont grassetto = intestazione->font();
    grassetto.setBold(true);
    intestazione->setFont(grassetto);
    corpo->addSpacing(4);
    corpo->addWidget(intestazione);

    sg_log = new QTableWidget(this);
    sg_log->setObjectName(QStringLiteral("sg_log"));
    sg_log->setColumnCount(4);
    sg_log->setSelectionBehavior(QAbstractItemView::SelectRows);
    sg_log->setSelectionMode(QAbstractItemView::SingleSelection);
    sg_log->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sg_log->setWordWrap(false);
    sg_log->verticalHeader()->hide();
    sg_log->verticalHeader()->setDefaultSectionSize(20);
    sg_log->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    sg_log->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    sg_log->horizontalHeader()->setStretchLastSection(true);
    corpo->addWidget(sg_log, 1);
    sg_log->installEventFilter(this);
    // The next page is read when the list is scrolled to its end.
    connect(sg_log->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int valore) {
        if (m_altre && valore == sg_log->verticalScrollBar()->maximum())
            CaricaAltre();
    });

    label_risultato = new QLabel(this);
    label_risultato->setObjectName(QStringLiteral("label_risultato"));
    corpo->addWidget(label_risultato);

    connect(dtp_dataDa, &QDateEdit::dateChanged, this, &Tform_KVTLog::dtp_dataDaChange);
    connect(dtp_dataA, &QDateEdit::dateChanged, this, &Tform_KVTLog::dtp_dataAChange);
    // Typed letters become capitals, as user names are stored.
    connect(edit_nome_utente, &QLineEdit::textEdited, this, [this](const QString& testo) {
        const QString maiuscolo = testo.toUpper();
        if (maiuscolo == testo)
            return;
        const int cursore = edit_nome_utente->cursorPosition();
        edit_nome_utente->setText(maiuscolo);
        edit_nome_utente->setCursorPosition(cursore);
    });
    connect(edit_nome_utente, &QLineEdit::returnPressed, aCerca, &QAction::trigger);

    setTabOrder(dtp_dataDa, dtp_dataA);
    setTabOrder(dtp_dataA, edit_nome_utente);
    setTabOrder(edit_nome_utente, rb_livello_tutti);
    InizializzaGriglia();
}

void Tform_KVTLog::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    if (!evento->spontaneous())
        Inizializza();
}

bool Tform_KVTLog::eventFilter(QObject* oggetto, QEvent* evento)
{
    // The columns follow the width of the list (15, 15, 15 and 55 percent).
    if (oggetto == sg_log && evento->type() == QEvent::Resize)
    {
        ImpostaLarghezzeColonne(sg_log, kLarghezze, static_cast<QResizeEvent*>(evento)->size().width());
        // ... but never narrower than a date with its time or the longest event text.
        const QFontMetrics metriche(sg_log->font());
        const int minime[] = {metriche.horizontalAdvance(QStringLiteral("00/00/0000 00:00")),
                              metriche.horizontalAdvance(QStringLiteral("AZIONE UTENTE"))};
        for (int c = 0; c < 2; ++c)
            if (sg_log->columnWidth(c) < minime[c] + 14)
                sg_log->setColumnWidth(c, minime[c] + 14);
    }
    return QWidget::eventFilter(oggetto, evento);
}

void Tform_KVTLog::Inizializza()
{
    FiltroCorrente = SKVTFiltroLog();
    FiltroImpostato = false;
    const QDate oggi = QDate::currentDate();
    {
        const QSignalBlocker b1(dtp_dataDa);
        const QSignalBlocker b2(dtp_dataA);
        dtp_dataDa->setDate(oggi);
        dtp_dataA->setDate(oggi);
    }
    DataDa = oggi;
    DataA = oggi;
    edit_nome_utente->clear();
    InizializzaGriglia();
}

void Tform_KVTLog::InizializzaGriglia()
{
    m_ultima = SKVTLog();
    m_altre = false;
    m_righe = 0;
    sg_log->clearContents();
    sg_log->setRowCount(1);
    sg_log->setHorizontalHeaderLabels(
        {QStringLiteral("Data e Ora"), QStringLiteral("Evento"), QStringLiteral("Utente"), QStringLiteral("Descrizione")});
    label_risultato->clear();
}

SKVTFiltroLog Tform_KVTLog::FiltroSchermo() const
{
    SKVTFiltroLog f;
    f.DataDa = DataDa;
    f.DataA = DataA;
    if (rb_normali->isChecked())
        f.Tipologia = TKVTTipologiaLog::AzioniUtenti;
    else if (rb_errori->isChecked())
        f.Tipologia = TKVTTipologiaLog::SoloErrori;
    else if (rb_massive->isChecked())
        f.Tipologia = TKVTTipologiaLog::ElaborazioniMassive;
    f.Utente = edit_nome_utente->text().trimmed();
    return f;
}

void Tform_KVTLog::aCercaExecute()
{
    Cerca();
}

void Tform_KVTLog::Cerca()
{
    InizializzaGriglia();
    FiltroCorrente = FiltroSchermo();
    FiltroImpostato = true;
    const QList<SKVTLog> righe = TKVTLogSistema().Cerca(FiltroCorrente);
    m_altre = righe.size() == TKVTLogSistema::kRighePagina;
    if (!righe.isEmpty())
    {
        sg_log->setRowCount(0);
        AggiungiRighe(righe);
        sg_log->scrollToTop();
    }
    AggiornaRisultato();
}

void Tform_KVTLog::aStampaExecute()
{
    if (!FiltroImpostato)
        Cerca();
    if (KVTStampaLog(FiltroCorrente) == KVT_STAMPA_VUOTA)
        KVTInterazione().Messaggio(TestoEsitoStampa(KVT_STAMPA_VUOTA), TKVTTipoMessaggio::Informazione);
}

bool Tform_KVTLog::CaricaAltre()
{
    if (!FiltroImpostato || !m_altre)
        return false;
    const QList<SKVTLog> righe = TKVTLogSistema().Cerca(FiltroCorrente, TKVTLogSistema::kRighePagina, m_ultima);
    m_altre = righe.size() == TKVTLogSistema::kRighePagina;
    AggiungiRighe(righe);
    AggiornaRisultato();
    return !righe.isEmpty();
}

void Tform_KVTLog::AggiungiRighe(const QList<SKVTLog>& righe)
{
    if (righe.isEmpty())
        return;
    const QSignalBlocker blocco(sg_log->verticalScrollBar());
    sg_log->setUpdatesEnabled(false);
    int riga = sg_log->rowCount();
    sg_log->setRowCount(riga + righe.size());
    const QColor rossoErrore(0xa3, 0x1f, 0x1f);
    for (const SKVTLog& r : righe)
    {
        const QStringList testi = {r.Data.toString(QStringLiteral("dd/MM/yyyy HH:mm")),
                                   TKVTLogSistema::TestoEvento(r.Livello), r.Utente, r.Descrizione};
        for (int c = 0; c < testi.size(); ++c)
        {
            auto* cella = new QTableWidgetItem(testi[c]);
            if (r.Livello == 99)
                cella->setForeground(rossoErrore);
            if (c == 3)
                cella->setToolTip(r.Descrizione);
            sg_log->setItem(riga, c, cella);
        }
        ++riga;
    }
    m_righe += righe.size();
    m_ultima = righe.last();
    sg_log->setUpdatesEnabled(true);
}

void Tform_KVTLog::AggiornaRisultato()
{
    if (m_righe == 0)
        label_risultato->setText(QStringLiteral("Nessun evento trovato"));
    else if (m_altre)
        label_risultato->setText(
            QStringLiteral("%1 eventi mostrati, i più recenti: scorrere fino in fondo all'elenco per vedere i precedenti")
                .arg(m_righe));
    else
        label_risultato->setText(m_righe == 1 ? QStringLiteral("1 evento") : QStringLiteral("%1 eventi").arg(m_righe));
}

void Tform_KVTLog::dtp_dataDaChange()
{
    AllineaPeriodo(dtp_dataA, dtp_dataDa->date());
}

void Tform_KVTLog::dtp_dataAChange()
{
    AllineaPeriodo(dtp_dataDa, dtp_dataA->date());
}

void Tform_KVTLog::AllineaPeriodo(QDateEdit* altro, const QDate& scelto)
{
    // The other day follows the one just chosen when the period would run backwards.
    if (dtp_dataA->date() < dtp_dataDa->date())
    {
        const QSignalBlocker blocco(altro);
        altro->setDate(scelto);
    }
    DataDa = dtp_dataDa->date();
    DataA = dtp_dataA->date();
}
