#include "u_KVTGestioneUtenti_Form.h"

#include "u_KVTApplicazione.h"
#include "u_KVTGlobali.h"
#include "u_KVTInterazione.h"
#include "u_KVTLogin_Form.h"
#include "u_KVTModificheFinestra.h"
#include "u_KVTUtilsQt.h"
#include "u_KVTUtenti.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{
const int kLivelli[] = {0, 10, 20};

QString TestoLivello(int livello)
{
    switch (livello)
    {
    case 0:
        return QStringLiteral("Amministratore");
    case 10:
        return QStringLiteral("Operatore");
    case 20:
        return QStringLiteral("Visualizzatore");
    default:
        return QString();
    }
}

QString TestoStato(int stato)
{
    switch (stato)
    {
    case 0:
        return QStringLiteral("Attivo");
    case 1:
        return QStringLiteral("Disattivato");
    case 2:
        return QStringLiteral("Password scaduta");
    case 3:
        return QStringLiteral("Bloccato");
    case 4:
        return QStringLiteral("Eliminato");
    default:
        return QString();
    }
}

QLineEdit* CampoNome(QWidget* genitore, const char* nome, bool password)
{
    auto* edit = new QLineEdit(genitore);
    edit->setObjectName(QString::fromLatin1(nome));
    edit->setMaxLength(20);
    if (password)
        edit->setEchoMode(QLineEdit::Password);
    FiltroTastiNome(edit);
    return edit;
}
} // namespace

Tform_KVTGestioneUtenti::Tform_KVTGestioneUtenti(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("form_KVTGestioneUtenti"));
    setWindowTitle(QStringLiteral("Mirtane & GRUV  "));
    resize(370, 422);
    setMinimumSize(386, 460);

    auto* principale = new QVBoxLayout(this);
    principale->setContentsMargins(0, 0, 0, 8);

    principale->addWidget(KVTTestataFinestra(this, QStringLiteral("Gestione Utenti"), &label_title));
    QFont grassetto = label_title->font();

    auto* elenco = new QVBoxLayout();
    elenco->setContentsMargins(8, 4, 8, 4);
    auto* etichettaElenco = new QLabel(QStringLiteral("Elenco utenti"), this);
    etichettaElenco->setFont(grassetto);
    elenco->addWidget(etichettaElenco);
    sg_utenti = new QTableWidget(this);
    sg_utenti->setObjectName(QStringLiteral("sg_utenti"));
    sg_utenti->setSelectionBehavior(QAbstractItemView::SelectRows);
    sg_utenti->setSelectionMode(QAbstractItemView::SingleSelection);
    sg_utenti->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sg_utenti->verticalHeader()->hide();
    sg_utenti->verticalHeader()->setDefaultSectionSize(20);
    sg_utenti->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(sg_utenti, &QTableWidget::cellClicked, this, &Tform_KVTGestioneUtenti::sg_utentiSelectCell);
    connect(sg_utenti, &QTableWidget::currentCellChanged, this,
            [this](int riga, int colonna, int, int) { sg_utentiSelectCell(riga, colonna); });
    connect(sg_utenti, &QTableWidget::cellDoubleClicked, this, [this] { sg_utentiDblClick(); });
    elenco->addWidget(sg_utenti);
    principale->addLayout(elenco, 1);

    panel_dettagli = new QGroupBox(QStringLiteral("Dettagli utente"), this);
    panel_dettagli->setObjectName(QStringLiteral("panel_dettagli"));
    auto* campi = new QFormLayout(panel_dettagli);
    edit_nome_utente = CampoNome(panel_dettagli, "edit_nome_utente", false);
    FiltroTastiNomeUtente(edit_nome_utente, TKVTUtenti::RegolaNomeUtente());
    edit_nome_utente->setToolTip(TKVTUtenti::RegolaNomeUtente());
    edit_password = CampoNome(panel_dettagli, "edit_password", true);
    edit_conferma_password = CampoNome(panel_dettagli, "edit_conferma_password", true);
    cb_livello = new QComboBox(panel_dettagli);
    cb_livello->setObjectName(QStringLiteral("cb_livello"));
    cb_livello->addItems(
        {QStringLiteral("Amministratore"), QStringLiteral("Operatore"), QStringLiteral("Visualizzatore")});
    cb_stato = new QComboBox(panel_dettagli);
    cb_stato->setObjectName(QStringLiteral("cb_stato"));
    cb_stato->addItems({QStringLiteral("Attivo"), QStringLiteral("Disattivo"), QStringLiteral("Password Scaduta"),
                        QStringLiteral("Bloccato"), QStringLiteral("Eliminato")});
    campi->addRow(QStringLiteral("Nome Utente"), edit_nome_utente);
    campi->addRow(QStringLiteral("Nuova Password"), edit_password);
    campi->addRow(QStringLiteral("Conferma Password"), edit_conferma_password);
    campi->addRow(QStringLiteral("Livello"), cb_livello);
    campi->addRow(QStringLiteral("Stato"), cb_stato);

    aAnnulla = new QAction(QStringLiteral("&Annulla"), this);
    aAnnulla->setObjectName(QStringLiteral("aAnnulla"));
    connect(aAnnulla, &QAction::triggered, this, &Tform_KVTGestioneUtenti::aAnnullaExecute);
    aNuovo = new QAction(QStringLiteral("&Nuovo"), this);
    aNuovo->setObjectName(QStringLiteral("aNuovo"));
    connect(aNuovo, &QAction::triggered, this, &Tform_KVTGestioneUtenti::aNuovoExecute);
    aSalva = new QAction(QStringLiteral("&Salva"), this);
    aSalva->setObjectName(QStringLiteral("aSalva"));
    connect(aSalva, &QAction::triggered, this, &Tform_KVTGestioneUtenti::aSalvaExecute);

    auto* pulsanti = new QHBoxLayout();
    cmd_annulla = new QPushButton(aAnnulla->text(), panel_dettagli);
    cmd_annulla->setObjectName(QStringLiteral("cmd_annulla"));
    cmd_nuovo = new QPushButton(aNuovo->text(), panel_dettagli);
    cmd_nuovo->setObjectName(QStringLiteral("cmd_nuovo"));
    cmd_salva = new QPushButton(aSalva->text(), panel_dettagli);
    cmd_salva->setObjectName(QStringLiteral("cmd_salva"));
    for (QPushButton* b : {cmd_annulla, cmd_nuovo, cmd_salva})
    {
        b->setAutoDefault(false);
        pulsanti->addWidget(b);
    }
    connect(cmd_annulla, &QPushButton::clicked, aAnnulla, &QAction::trigger);
    connect(cmd_nuovo, &QPushButton::clicked, aNuovo, &QAction::trigger);
    connect(cmd_salva, &QPushButton::clicked, aSalva, &QAction::trigger);
    connect(aNuovo, &QAction::changed, cmd_nuovo, [this] { cmd_nuovo->setEnabled(aNuovo->isEnabled()); });
    connect(aSalva, &QAction::changed, cmd_salva, [this] { cmd_salva->setEnabled(aSalva->isEnabled()); });
    campi->addRow(pulsanti);
    auto* margine = new QVBoxLayout();
    margine->setContentsMargins(8, 0, 8, 0);
    margine->addWidget(panel_dettagli);
    principale->addLayout(margine);
    m_modifiche = new TKVTModificheFinestra(this, {panel_dettagli});
}

void Tform_KVTGestioneUtenti::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    Utenti.clear();
    try
    {
        CaricaElenco();
    }
    catch (...)
    {
        KVTMostraEccezione(std::current_exception());
    }
}

void Tform_KVTGestioneUtenti::resizeEvent(QResizeEvent* evento)
{
    QDialog::resizeEvent(evento);
    FormResize();
}

void Tform_KVTGestioneUtenti::FormResize()
{
    ImpostaLarghezzeColonne(sg_utenti, QStringLiteral("40,30,30"), sg_utenti->width());
}

void Tform_KVTGestioneUtenti::CaricaElenco()
{
    TKVTUtenti utenti;
    Utenti = utenti.Elenco();
    InizializzaGriglia();
    RiempiGriglia();
    PulisciCampi();
}

void Tform_KVTGestioneUtenti::InizializzaGriglia()
{
    Selezionato = 0;
    sg_utenti->clear();
    sg_utenti->setColumnCount(3);
    sg_utenti->setRowCount(1);
    sg_utenti->setHorizontalHeaderLabels(
        {QStringLiteral("Nome Utente"), QStringLiteral("Livello"), QStringLiteral("Stato")});
    FormResize();
}

void Tform_KVTGestioneUtenti::RiempiGriglia()
{
    sg_utenti->setRowCount(qMax<int>(1, static_cast<int>(Utenti.size())));
    for (int i = 0; i < Utenti.size(); ++i)
    {
        const SKVTUtente& u = Utenti[i];
        sg_utenti->setItem(i, 0, new QTableWidgetItem(u.Utente));
        sg_utenti->setItem(i, 1, new QTableWidgetItem(TestoLivello(u.Livello)));
        sg_utenti->setItem(i, 2, new QTableWidgetItem(TestoStato(u.Stato)));
    }
    KVTInterazione().ElaboraMessaggi();
}

void Tform_KVTGestioneUtenti::PulisciCampi()
{
    edit_nome_utente->clear();
    edit_nome_utente->setReadOnly(false);
    edit_nome_utente->setEnabled(true);
    edit_password->clear();
    edit_conferma_password->clear();
    cb_livello->setCurrentIndex(-1);
    cb_livello->setEnabled(true);
    cb_stato->setCurrentIndex(-1);
    cb_stato->setEnabled(true);
    ApplicaLivello();
}

void Tform_KVTGestioneUtenti::MostraUtente(const SKVTUtente& utente)
{
    edit_nome_utente->setText(utente.Utente);
    edit_nome_utente->setReadOnly(!utente.Utente.isEmpty());
    edit_password->clear();
    edit_conferma_password->clear();
    int indice = -1;
    for (int i = 0; i < 3; ++i)
        if (kLivelli[i] == utente.Livello)
            indice = i;
    cb_livello->setCurrentIndex(indice);
    cb_stato->setCurrentIndex(utente.Stato >= 0 && utente.Stato < cb_stato->count() ? utente.Stato : -1);
    const bool amministratore = utente.Utente.toUpper() == QLatin1String("ADMIN");
    edit_nome_utente->setEnabled(!amministratore);
    cb_livello->setEnabled(!amministratore);
    cb_stato->setEnabled(!amministratore);
    ApplicaLivello();
}

SKVTUtente Tform_KVTGestioneUtenti::LeggiUtente() const
{
    SKVTUtente utente;
    utente.Utente = edit_nome_utente->text();
    utente.Password = edit_password->text();
    const int livello = cb_livello->currentIndex();
    utente.Livello = livello >= 0 && livello < 3 ? kLivelli[livello] : -1;
    utente.Stato = cb_stato->currentIndex();
    return utente;
}

void Tform_KVTGestioneUtenti::ApplicaLivello()
{
    // Users are managed by administrators only; the storing logic refuses it to anyone else.
    const bool amministratore = UtenteCorrente.Livello == 0;
    panel_dettagli->setEnabled(amministratore);
    aSalva->setEnabled(amministratore);
    aNuovo->setEnabled(amministratore);
    // The user shown (or the empty fields of a new one) as stored: changes count from here.
    if (amministratore)
        m_modifiche->Segna();
    else
        m_modifiche->Termina();
}

void Tform_KVTGestioneUtenti::aSalvaExecute()
{
    if (edit_nome_utente->text().isEmpty() || cb_livello->currentIndex() < 0 || cb_stato->currentIndex() < 0)
    {
        KVTInterazione().Messaggio(QStringLiteral("Inserire tutti i valori nei campi"),
                                   TKVTTipoMessaggio::Informazione);
        return;
    }
    // A name is stored as it was typed (in capitals) or refused with the rule, never changed.
    if (const QString rifiutato = TKVTUtenti::ControllaNomeUtente(edit_nome_utente->text()); !rifiutato.isEmpty())
    {
        KVTInterazione().Messaggio(rifiutato, TKVTTipoMessaggio::Avviso);
        edit_nome_utente->setFocus();
        return;
    }
    // A refused password is typed again from the start, in both fields; the rest stays.
    const auto rifiuta = [this](const QString& messaggio)
    {
        KVTInterazione().Messaggio(messaggio, TKVTTipoMessaggio::Avviso);
        edit_password->clear();
        edit_conferma_password->clear();
        edit_password->setFocus();
    };
    if (edit_password->text().trimmed() != edit_conferma_password->text().trimmed())
    {
        rifiuta(QStringLiteral("Il valore di conferma password non coincide con quello della password. Verificare"));
        return;
    }
    // An empty password keeps the stored one; a new one must follow the rule.
    const QString rifiutata =
        edit_password->text().isEmpty() ? QString() : TKVTUtenti::ControllaPassword(edit_password->text());
    if (!rifiutata.isEmpty())
    {
        rifiuta(rifiutata);
        return;
    }
    try
    {
        TKVTUtenti utenti;
        if (utenti.Salva(LeggiUtente()) == 2)
            KVTInterazione().Messaggio(
                QStringLiteral("Per inserire un nuovo utente è necessario inserire anche la password e confermarla"),
                TKVTTipoMessaggio::Informazione);
        CaricaElenco();
    }
    catch (...)
    {
        KVTMostraEccezione(std::current_exception());
    }
}

void Tform_KVTGestioneUtenti::aNuovoExecute()
{
    PulisciCampi();
}

void Tform_KVTGestioneUtenti::aAnnullaExecute()
{
    // "Annulla" leaves the changes on purpose.
    m_modifiche->Termina();
    close();
}

void Tform_KVTGestioneUtenti::sg_utentiSelectCell(int riga, int)
{
    if (riga >= 0)
        Selezionato = riga;
}

void Tform_KVTGestioneUtenti::sg_utentiDblClick()
{
    if (Selezionato < 0 || Selezionato >= Utenti.size())
        return;
    try
    {
        TKVTUtenti utenti;
        MostraUtente(utenti.Login(Utenti[Selezionato].Utente, QString(), true));
    }
    catch (...)
    {
        KVTMostraEccezione(std::current_exception());
    }
}
