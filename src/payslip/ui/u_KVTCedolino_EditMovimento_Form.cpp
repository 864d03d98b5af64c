/*
 * Runs a modal dialog that collects how payslip movements are to be changed: which contracts (a
 * criterion and its selection), which days, which operation (delete, replace or insert), which
 * movement type and how long, and hands the choices back as an SKVTWizardMovimenti. Esegui shows
 * the panels it is asked for, loads the received struct through ImpostaControlli, runs the dialog
 * and returns m_modificato, with Operazione set to -1 on cancel. Each control change goes through
 * ControlloCambiato to LeggiControlli, which writes the controls into m_modificato and refreshes
 * the preview notes, the "Azzerato" box and the type notes. m_caricamento blocks that path while
 * code fills the controls, m_ricevuto keeps the values received, and accept refuses to close while
 * Mancante reports something missing.
 */
#include "u_KVTCedolino_EditMovimento_Form.h"

#include "U_kvtcedolino.h"
#include "u_KVTCampiDataOra.h"
#include "u_KVTDate.h"
#include "u_KVTGlobali.h"
#include "u_KVTInterazione.h"
#include "u_KVTMalattia.h"
#include "u_KVTMovimenti.h"
#include "u_KVTMovimentiTipi.h"
#include "u_KVTUtils.h"
#include "u_KVTUtilsQt.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace
{
/// A panel of the dialog: a grid of controls closed by a line at the bottom.
QFrame* Pannello(QWidget* genitore, const char* nome, QGridLayout*& griglia)
{
    // The grid comes back through the reference parameter so the caller can fill it. The closing
    // line is the layout's last item, which is why the bottom margin is zero.
    auto* pannello = new QFrame(genitore);
    pannello->setObjectName(QString::fromLatin1(nome));
    auto* verticale = new QVBoxLayout(pannello);
    verticale->setContentsMargins(12, 6, 12, 0);
    verticale->setSpacing(6);
    griglia = new QGridLayout();
    griglia->setHorizontalSpacing(8);
    // Column 1 holds the fields, so it alone takes the width left over by the labels and the
    // search buttons.
    griglia->setColumnStretch(1, 1);
    verticale->addLayout(griglia);
    auto* linea = new QFrame(pannello);
    linea->setFrameShape(QFrame::HLine);
    linea->setFrameShadow(QFrame::Sunken);
    verticale->addWidget(linea);
    return pannello;
}

/// A note of a panel, in small grey words across the panel.
QLabel* Nota(const QString& testo, QWidget* genitore, const QString& colore = QStringLiteral("#555"))
{
    // The colour goes straight into the style sheet. The default grey is used for plain notes, and
    // callers pass dark red for warnings and dark blue for the replacement text.
    auto* nota = new QLabel(testo, genitore);
    nota->setWordWrap(true);
    nota->setStyleSheet(QStringLiteral("color: %1; font-size: 11px;").arg(colore));
    return nota;
}

// The button only triggers the action and takes its tooltip from the action's text, so a click on
// "..." runs the same lambda as the action itself.
QToolButton* PulsanteRicerca(QAction* azione, QWidget* genitore, const char* nome)
{
    auto* pulsante = new QToolButton(genitore);
    pulsante->setObjectName(QString::fromLatin1(nome));
    pulsante->setText(QStringLiteral("..."));
    pulsante->setToolTip(azione->text());
    QObject::connect(pulsante, &QToolButton::clicked, azione, &QAction::trigger);
    return pulsante;
}
} // namespace

Tform_ModificaDatiCedolino::Tform_ModificaDatiCedolino(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("form_ModificaDatiCedolino"));
    setWindowTitle(KVTNomeProgramma());
    // Only the width is fixed here; the height is set again by Adatta each time the visible notes
    // change.
    setFixedWidth(398);

    aCercaPerCriterio = new QAction(QStringLiteral("Cerca per criterio"), this);
    aCercaPerCriterio->setObjectName(QStringLiteral("aCercaPerCriterio"));
    // Passing criterio=true makes LeggiControlli rewrite the description of the current selection;
    // passing tipoMovimento=true opens the movement-type picker.
    connect(aCercaPerCriterio, &QAction::triggered, this, [this] { LeggiControlli(true, false); });
    aCercaTipoMovimento = new QAction(QStringLiteral("Scegli il tipo di movimento"), this);
    aCercaTipoMovimento->setObjectName(QStringLiteral("aCercaTipoMovimento"));
    connect(aCercaTipoMovimento, &QAction::triggered, this, [this] { LeggiControlli(false, true); });

    auto* principale = new QVBoxLayout(this);
    principale->setContentsMargins(0, 0, 0, 10);
    principale->setSpacing(0);
    principale->addWidget(KVTTestataFinestra(this, QStringLiteral("Modifica movimenti"), &label_title));

    // The day (or the period) the dialog works on, when its period is not shown for editing.
    label_giorno = new QLabel(this);
    label_giorno->setObjectName(QStringLiteral("label_giorno"));
    label_giorno->setTextFormat(Qt::PlainText);
    label_giorno->setContentsMargins(12, 8, 12, 2);
    QFont grassetto = label_giorno->font();
    grassetto.setBold(true);
    label_giorno->setFont(grassetto);
    label_giorno->setVisible(false);
    principale->addWidget(label_giorno);

    // Each builder sets the member pointers that the connections below use, so these calls have to
    // come before those connect calls.
    principale->addWidget(CostruisciSorgente());
    principale->addWidget(CostruisciIntervallo());
    principale->addWidget(CostruisciOperazione());
    principale->addWidget(CostruisciTipoMovimento());
    principale->addWidget(CostruisciQuantita());

    auto* pulsanti = new QHBoxLayout();
    pulsanti->setContentsMargins(12, 10, 12, 0);
    pulsanti->addStretch(1);
    cmd_annulla = new QPushButton(QStringLiteral("&Annulla"), this);
    cmd_annulla->setObjectName(QStringLiteral("cmd_annulla"));
    cmd_ok = new QPushButton(QStringLiteral("&OK"), this);
    cmd_ok->setObjectName(QStringLiteral("cmd_ok"));
    // Enter presses OK, which goes through the overridden accept and its checks rather than
    // closing the dialog directly.
    cmd_ok->setDefault(true);
    pulsanti->addWidget(cmd_annulla);
    pulsanti->addWidget(cmd_ok);
    principale->addLayout(pulsanti);
    connect(cmd_annulla, &QPushButton::clicked, this, &QDialog::reject);
    // Connected to this class's accept, not QDialog::accept, so Mancante runs before the dialog
    // closes.
    connect(cmd_ok, &QPushButton::clicked, this, &Tform_ModificaDatiCedolino::accept);

    // Every edit of a control ends in ControlloCambiato, which ignores it while ImpostaControlli
    // or AggiornaAzzerato are filling the controls.
    connect(cb_criterio_selezione, &QComboBox::currentIndexChanged, this, [this] { ControlloCambiato(); });
    connect(cb_operazione, &QComboBox::currentIndexChanged, this, [this] { ControlloCambiato(); });
    connect(dtp_intervallo_dal, &QDateEdit::dateChanged, this, [this] { ControlloCambiato(); });
    connect(dtp_intervallo_al, &QDateEdit::dateChanged, this, [this] { ControlloCambiato(); });
    connect(dtp_qta_movimento, &QTimeEdit::timeChanged, this, [this] { ControlloCambiato(); });
    connect(check_azzerato, &QCheckBox::toggled, this,
            [this]
            {
                // The box is ticked by code while the controls are filled: only the user's clicks
                // on the shown dialog count.
                if (m_mostrato)
                    ControlloCambiato();
            });

    // Both copies start from the same value, so m_ricevuto already holds something before Esegui
    // loads the real data.
    m_ricevuto = InizializzaWizardMovimenti();
    m_modificato = m_ricevuto;
}

Tform_ModificaDatiCedolino::~Tform_ModificaDatiCedolino() = default;

QFrame* Tform_ModificaDatiCedolino::CostruisciSorgente()
{
    QGridLayout* g = nullptr;
    panel_selezione_sorgente = Pannello(this, "panel_selezione_sorgente", g);
    cb_criterio_selezione = KVTNuovaCombo(panel_selezione_sorgente, QStringLiteral("cb_criterio_selezione"), false);
    // Criterio is stored as the combo's current index, so the order of these four items is what
    // the value means; reordering them changes which criterion a stored number selects.
    cb_criterio_selezione->addItems({QStringLiteral("Selezione diretta del contratto"),
                                     QStringLiteral("Selezione gruppo contratti per anagrafica datore"),
                                     QStringLiteral("Selezione gruppo contratti per anagrafica dipendente"),
                                     QStringLiteral("Selezione gruppo contratti per anagrafica persona assistita")});
    KVTAggiungiCampo(g, 0, 0, QStringLiteral("Criterio"), cb_criterio_selezione, 2);
    edit_elemento_selezionato = KVTNuovoCampo(panel_selezione_sorgente, QStringLiteral("edit_elemento_selezionato"));
    // Read-only: its text comes only from DescrizioneCriterio, refreshed when the search action
    // runs.
    edit_elemento_selezionato->setReadOnly(true);
    button_selezione = PulsanteRicerca(aCercaPerCriterio, panel_selezione_sorgente, "button_selezione");
    KVTAggiungiCampo(g, 1, 0, QStringLiteral("Selezione"), edit_elemento_selezionato);
    g->addWidget(button_selezione, 1, 2);
    g->addWidget(Nota(QStringLiteral("ATTENZIONE: in caso di mancata selezione di un criterio, l'operazione in corso "
                                     "verrà effettuata su TUTTI i contratti in essere"),
                      panel_selezione_sorgente, QStringLiteral("#800000")),
                 2, 0, 1, 3);
    return panel_selezione_sorgente;
}

QFrame* Tform_ModificaDatiCedolino::CostruisciIntervallo()
{
    QGridLayout* g = nullptr;
    panel_selezione_intervallo = Pannello(this, "panel_selezione_intervallo", g);
    // Both date editors are built the same way, with the same display format, calendar popup and
    // lower bound.
    const auto data = [this](const char* nome)
    {
        auto* d = new TKVTCampoData(panel_selezione_intervallo);
        d->setObjectName(QString::fromLatin1(nome));
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
        d->setMinimumDate(QDate(1899, 12, 30));
        return d;
    };
    dtp_intervallo_dal = data("dtp_intervallo_dal");
    dtp_intervallo_al = data("dtp_intervallo_al");
    g->addWidget(KVTEtichettaGrassetto(QStringLiteral("Periodo"), panel_selezione_intervallo), 0, 0);
    auto* periodo = new QHBoxLayout();
    periodo->addWidget(new QLabel(QStringLiteral("dal"), panel_selezione_intervallo));
    periodo->addWidget(dtp_intervallo_dal);
    periodo->addSpacing(8);
    periodo->addWidget(new QLabel(QStringLiteral("al"), panel_selezione_intervallo));
    periodo->addWidget(dtp_intervallo_al);
    periodo->addStretch(1);
    g->addLayout(periodo, 0, 1, 1, 2);
    return panel_selezione_intervallo;
}

QFrame* Tform_ModificaDatiCedolino::CostruisciOperazione()
{
    QGridLayout* g = nullptr;
    panel_selezione_operazione = Pannello(this, "panel_selezione_operazione", g);
    cb_operazione = KVTNuovaCombo(panel_selezione_operazione, QStringLiteral("cb_operazione"), false);
    // Each item carries its operation: the list offers only the operations that can work.
    cb_operazione->addItem(QStringLiteral("Elimina valori"), 0);
    cb_operazione->addItem(QStringLiteral("Sostituisci valori"), 1);
    cb_operazione->addItem(QStringLiteral("Inserisci valori"), 2);
    g->addWidget(KVTEtichettaGrassetto(QStringLiteral("Operazione"), panel_selezione_operazione), 0, 0);
    g->addWidget(cb_operazione, 0, 1, 1, 2);
    // A replacement says what goes and what comes before OK.
    label_sostituzione = Nota(QString(), panel_selezione_operazione, QStringLiteral("#000080"));
    label_sostituzione->setObjectName(QStringLiteral("label_sostituzione"));
    label_sostituzione->setTextFormat(Qt::PlainText);
    label_sostituzione->setVisible(false);
    g->addWidget(label_sostituzione, 1, 0, 1, 3);
    label_avviso_sostituzione = Nota(QString(), panel_selezione_operazione, QStringLiteral("#800000"));
    label_avviso_sostituzione->setObjectName(QStringLiteral("label_avviso_sostituzione"));
    label_avviso_sostituzione->setTextFormat(Qt::PlainText);
    label_avviso_sostituzione->setVisible(false);
    g->addWidget(label_avviso_sostituzione, 2, 0, 1, 3);
    // The button appears only next to the replacement warning, and only while "Inserisci valori"
    // is still in the list. Changing the combo from here fires currentIndexChanged, so the
    // previews are rebuilt as for a choice made by hand.
    button_inserisci_valori = new QPushButton(QStringLiteral("Inserisci valori"), panel_selezione_operazione);
    button_inserisci_valori->setObjectName(QStringLiteral("button_inserisci_valori"));
    button_inserisci_valori->setToolTip(
        QStringLiteral("Conserva il valore su cui si è fatto clic e aggiunge il nuovo tipo di movimento"));
    button_inserisci_valori->setVisible(false);
    connect(button_inserisci_valori, &QPushButton::clicked, this,
            [this]
            {
                // findData gives -1 when the insert item is missing, and then the selection is
                // left as it is.
                if (const int inserisci = cb_operazione->findData(2); inserisci >= 0)
                    cb_operazione->setCurrentIndex(inserisci);
            });
    g->addWidget(button_inserisci_valori, 3, 1, 1, 2, Qt::AlignLeft);
    return panel_selezione_operazione;
}

QFrame* Tform_ModificaDatiCedolino::CostruisciTipoMovimento()
{
    QGridLayout* g = nullptr;
    panel_selezione_tipo_movimento = Pannello(this, "panel_selezione_tipo_movimento", g);
    // Read-only: filled from the type picker, or from the description received.
    edit_tipo_movimento = KVTNuovoCampo(panel_selezione_tipo_movimento, QStringLiteral("edit_tipo_movimento"));
    edit_tipo_movimento->setReadOnly(true);
    button_tipomovimento = PulsanteRicerca(aCercaTipoMovimento, panel_selezione_tipo_movimento, "button_tipomovimento");
    g->addWidget(KVTEtichettaGrassetto(QStringLiteral("Tipo movimento"), panel_selezione_tipo_movimento), 0, 0);
    g->addWidget(edit_tipo_movimento, 0, 1);
    g->addWidget(button_tipomovimento, 0, 2);
    g->addWidget(Nota(QStringLiteral("Il tipo di movimento è obbligatorio: sceglierlo con il pulsante \"...\""),
                      panel_selezione_tipo_movimento),
                 1, 0, 1, 3);
    // How an unpaid absence works, while it is the type chosen.
    label_nota_assenza = Nota(QStringLiteral("Assenza non retribuita: le ore di assenza si tolgono dalle ore del "
                                             "giorno. Lasciare il lavoro ordinario del giorno come da orario: se è "
                                             "stato abbassato a mano, viene rialzato delle ore di assenza, così "
                                             "nessuna ora è tolta due volte."),
                              panel_selezione_tipo_movimento, QStringLiteral("#800000"));
    // Shown by LeggiControlli only while the code shown is "ASS".
    label_nota_assenza->setObjectName(QStringLiteral("label_nota_assenza"));
    label_nota_assenza->setVisible(false);
    g->addWidget(label_nota_assenza, 2, 0, 1, 3);
    // Rebuilt by TestoNotaMalattia each time a sickness code is shown, since its figures depend on
    // the contract and on the first day of the period.
    label_nota_malattia = Nota(QString(), panel_selezione_tipo_movimento, QStringLiteral("#800000"));
    label_nota_malattia->setObjectName(QStringLiteral("label_nota_malattia"));
    label_nota_malattia->setTextFormat(Qt::PlainText);
    label_nota_malattia->setVisible(false);
    g->addWidget(label_nota_malattia, 3, 0, 1, 3);
    return panel_selezione_tipo_movimento;
}

QFrame* Tform_ModificaDatiCedolino::CostruisciQuantita()
{
    QGridLayout* g = nullptr;
    panel_selezione_quantita = Pannello(this, "panel_selezione_quantita", g);
    // The quantity is entered as a time of day in HH:mm and read back in minutes by MinutiScelti,
    // so the largest value is 23:59.
    dtp_qta_movimento = new TKVTCampoOra(panel_selezione_quantita);
    dtp_qta_movimento->setObjectName(QStringLiteral("dtp_qta_movimento"));
    dtp_qta_movimento->setDisplayFormat(QStringLiteral("HH:mm"));
    // Hidden until AggiornaAzzerato finds that the type shown can be zeroed.
    check_azzerato = new QCheckBox(QStringLiteral("Azzerato"), panel_selezione_quantita);
    check_azzerato->setObjectName(QStringLiteral("check_azzerato"));
    check_azzerato->setVisible(false);
    g->addWidget(KVTEtichettaGrassetto(QStringLiteral("Quantità"), panel_selezione_quantita), 0, 0);
    auto* quantita = new QHBoxLayout();
    quantita->addWidget(dtp_qta_movimento);
    quantita->addStretch(1);
    g->addLayout(quantita, 0, 1, 1, 2);
    // The caption of the box is the type's own phrase: a row of its own.
    g->addWidget(check_azzerato, 1, 1, 1, 2);
    g->addWidget(Nota(QStringLiteral("In caso di mancato inserimento della durata del movimento, verrà inserito un "
                                     "quantitativo pari al teorico previsto da contratto"),
                      panel_selezione_quantita),
                 2, 0, 1, 3);
    g->addWidget(Nota(QStringLiteral("Nel caso di codici orario gestiti a giorni interi (es: Ferie) la quantità qui "
                                     "indicata rappresenta il teorico orario di quel giorno della settimana ma i "
                                     "calcoli verranno sempre eseguiti a giornate piene"),
                      panel_selezione_quantita),
                 3, 0, 1, 3);
    return panel_selezione_quantita;
}

// A single day shows the weekday text from TKVTDate(1).InfoData and the date; any other range
// shows both ends with KVTDataConArticolo.
QString Tform_ModificaDatiCedolino::TestoPeriodo(const QDate& dal, const QDate& al)
{
    const QString formato = QStringLiteral("dd/MM/yyyy");
    if (dal == al)
        return QStringLiteral("Giorno: ") + TKVTDate(1).InfoData(dal).TestoGiorno + u' ' + dal.toString(formato);
    return QStringLiteral("Periodo: ") + KVTDataConArticolo(QStringLiteral("dal"), dal) + u' ' +
           KVTDataConArticolo(QStringLiteral("al"), al);
}

// Builds the sentence shown before a replacement. Quantities are in minutes and are floored before
// MinutiInOra formats them, so 90.5 is shown as 90 minutes. When the new quantity is zero or less,
// the new type is said to keep the old duration.
QString Tform_ModificaDatiCedolino::TestoSostituzione(const SKVTAnteprimaSostituzione& a, const QDate& dal,
                                                     const QDate& al)
{
    if (!a.Valida)
        return QString();
    const TKVTDate date;
    const QString messo = a.QuantitaMessa > 0
                              ? date.MinutiInOra(static_cast<int>(std::floor(a.QuantitaMessa))) +
                                    QStringLiteral(" di ") + a.DescrizioneMessa
                              : a.DescrizioneMessa + QStringLiteral(" per la stessa durata");
    // Without a period the preview speaks of the single value clicked, with its quantity and its
    // description.
    if (!a.Periodo)
        return QStringLiteral("Sostituisce ") + date.MinutiInOra(static_cast<int>(std::floor(a.QuantitaTolta))) +
               QStringLiteral(" di ") + a.DescrizioneTolta + QStringLiteral(" con ") + messo;
    // Over a period the quantity is left out and only the days that have the old type are said to
    // change.
    return QStringLiteral("Nei giorni ") + KVTDataConArticolo(QStringLiteral("dal"), dal) + u' ' +
           KVTDataConArticolo(QStringLiteral("al"), al) +
           QStringLiteral(" che hanno ") + a.DescrizioneTolta + QStringLiteral(", sostituisce ") + a.DescrizioneTolta +
           QStringLiteral(" con ") + messo + QStringLiteral("; gli altri giorni restano come sono.");
}

// For a whole-day absence the wording differs between one day and a range; a range speaks only of
// its working days.
QString Tform_ModificaDatiCedolino::TestoInserimentoIntera(const QString& assenza, const QString& lavoro,
                                                          const QDate& dal, const QDate& al)
{
    const QString inserisce = QStringLiteral("Inserisce ") + assenza + QStringLiteral(", un'assenza dell'intera giornata");
    if (dal == al)
        return inserisce + QStringLiteral(": sostituisce il ") + lavoro +
               QStringLiteral(" del giorno e i suoi permessi e assenze a ore.");
    return inserisce + QStringLiteral(", nei giorni lavorativi ") + KVTDataConArticolo(QStringLiteral("dal"), dal) +
           u' ' + KVTDataConArticolo(QStringLiteral("al"), al) + QStringLiteral(": sostituisce il ") + lavoro +
           QStringLiteral(" di quei giorni e i loro permessi e assenze a ore.");
}

// Has something to say only for an insert with a type chosen. The day rules are built on first use
// and kept in m_regole for later reads, from the full type list, the default "LAVORATO" code and
// whether the contract's MetodoRetribuzione is 1.
QString Tform_ModificaDatiCedolino::SostituitoDallInserimento()
{
    if (m_modificato.Operazione != 2 || m_codice.isEmpty())
        return QString();
    if (!m_regole)
        m_regole.emplace(TKVTMovimentiTipi::Elenco(true), TKVTMovimentiTipi::CodicePredefinito(QStringLiteral("LAVORATO")),
                         m_ricevuto.Contratto.MetodoRetribuzione == 1);
    // The kind depends on the Azzerato box too, so ticking it can make this text appear or
    // disappear.
    if (m_regole->Genere(m_codice, check_azzerato->isChecked()) != TKVTRegoleGiorno::TKVTGenere::Intera)
        return QString();
    // The description is preferred and the code stands in when there is none.
    return TestoInserimentoIntera(m_descrizione.isEmpty() ? m_codice : m_descrizione,
                                  m_regole->Nome(TKVTMovimentiTipi::CodicePredefinito(QStringLiteral("LAVORATO"))),
                                  m_modificato.Dal, m_modificato.Al);
}

// Warns only when the preview is valid and the type changes, since only then is the old value lost
// rather than just resized. Over a period it names the days' type; for a single value it names the
// value clicked with its floored minutes.
QString Tform_ModificaDatiCedolino::TestoAvvisoSostituzione(const SKVTAnteprimaSostituzione& a)
{
    if (!a.Valida || !a.TipoCambiato)
        return QString();
    const QString tolto = a.Periodo ? a.DescrizioneTolta + QStringLiteral(" di quei giorni")
                                    : QStringLiteral("il valore su cui si è fatto clic (") +
                                          TKVTDate().MinutiInOra(static_cast<int>(std::floor(a.QuantitaTolta))) +
                                          QStringLiteral(" di ") + a.DescrizioneTolta + u')';
    return QStringLiteral("ATTENZIONE: ") + tolto + QStringLiteral(" verrà eliminato. Per conservarlo e aggiungere ") +
           a.DescrizioneMessa + QStringLiteral(" scegliere \"Inserisci valori\".");
}

// The general rule is always shown. The year's figures are added only when there is a contract
// number and a valid day.
QString Tform_ModificaDatiCedolino::TestoNotaMalattia(const SKVTDatiContratto& contratto, const QDate& giorno)
{
    QString testo = QStringLiteral("Malattia secondo il CCNL: i primi 3 giorni di ogni malattia MAL50, retribuiti "
                                   "al 50 %; dal 4° giorno MAL100, al 100 %, fino ai giorni retribuiti nell'anno "
                                   "(8, 10 o 15 secondo l'anzianità); oltre, MAL, non retribuita.");
    if (contratto.NumContratto.isEmpty() || !giorno.isValid())
        return testo;
    // The paid days of the calendar year go by the seniority on the 1st of the month, as the
    // month's leave box counts them.
    const QDate primo(giorno.year(), giorno.month(), 1);
    // Seniority is counted in days from the hire date to the first of the month; KVTFasciaMalattia
    // turns it into the row of kFasce that is shown.
    const qint64 servizio = contratto.DataAss.daysTo(primo);
    static const char* const kFasce[] = {"fino a 6 mesi", "da 6 mesi a 2 anni", "oltre 2 anni"};
    const SKVTDatiPermesso p = TKVTCedolino().DatiPermesso(contratto, QStringLiteral("MAL"), giorno.month(),
                                                          giorno.year());
    // Whole numbers show no decimals and others show two, in the default locale's format: 10 is
    // shown as "10" and 7.5 as "7.50" or "7,50".
    const auto giorni = [](double n) { return QLocale().toString(n, 'f', n == std::floor(n) ? 0 : 2); };
    testo += QStringLiteral("\nGiorni retribuiti nel %1 (anzianità %2): %3; già registrati fino a %4: %5; ne "
                            "restano %6.")
                 .arg(giorno.year())
                 .arg(QString::fromUtf8(kFasce[KVTFasciaMalattia(servizio)]))
                 .arg(giorni(p.QuantitaSpettante))
                 .arg(TKVTDate().NomeMese(giorno.month()).toLower())
                 .arg(giorni(p.QuantitaGoduta))
                 .arg(giorni(std::max(0.0, p.QuantitaResidua)));
    return testo;
}

void Tform_ModificaDatiCedolino::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // From here on LeggiControlli may resize the dialog, and clicks on the Azzerato box are taken
    // as the user's.
    m_mostrato = true;
    // A note filled before the dialog showed wraps at the width its panel gives it only now.
    Adatta();
}

// Skipped while controls are being filled, so half-loaded controls are never written into
// m_modificato.
void Tform_ModificaDatiCedolino::ControlloCambiato()
{
    if (!m_caricamento)
        LeggiControlli(false, false);
}

// The flags only show or hide panels; the controls inside hidden panels are still read into the
// result. The removal below stays in effect for the rest of this dialog's life and runs before
// ImpostaControlli, so a received Operazione of 1 then selects nothing and Mancante reports it.
SKVTWizardMovimenti Tform_ModificaDatiCedolino::Esegui(const SKVTWizardMovimenti& wizard, bool selezione, bool periodo,
                                                       bool operazione, bool tipoMovimento, bool quantita)
{
    panel_selezione_sorgente->setVisible(selezione);
    panel_selezione_intervallo->setVisible(periodo);
    panel_selezione_operazione->setVisible(operazione);
    panel_selezione_tipo_movimento->setVisible(tipoMovimento);
    panel_selezione_quantita->setVisible(quantita);
    // Over a period with no value clicked (the month's title) there is nothing to replace: only
    // deleting and inserting are offered, and inserting a whole-day absence replaces the days.
    if (periodo && wizard.MovimentiTipi_Codice.trimmed().isEmpty())
        if (const int sostituisci = cb_operazione->findData(1); sostituisci >= 0)
            cb_operazione->removeItem(sostituisci);
    ImpostaControlli(wizard);
    // The day label takes the place of the hidden period panel, so it shows which days the dialog
    // works on.
    label_giorno->setVisible(!periodo);
    label_giorno->setText(periodo ? QString() : TestoPeriodo(wizard.Dal, wizard.Al));
    Adatta();
    // While the dialog runs, each control change keeps m_modificato current, and accept reads the
    // controls one last time.
    const bool ok = exec() == QDialog::Accepted;
    SKVTWizardMovimenti risultato = m_modificato;
    if (!ok)
        risultato.Operazione = -1;
    return risultato;
}

void Tform_ModificaDatiCedolino::Adatta()
{
    // The panels' layouts learn at once what was shown or hidden (they would on the next event).
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    layout()->activate();
    // The limits set by the previous call are lifted first; otherwise adjustSize could not move
    // the dialog away from its old fixed height.
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
    adjustSize();
    // A note of several lines wraps: its height is the one it takes at the dialog's width.
    const int altezza = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width()) : 0;
    // The larger of the two heights is used, so neither a wrapped note nor any other item is cut
    // off at the fixed width of 398.
    setFixedHeight(std::max(altezza, sizeHint().height()));
}

int Tform_ModificaDatiCedolino::MinutiScelti() const
{
    // The time goes through its HH:mm text, so seconds are never part of the quantity.
    return TKVTDate().OraInMinuti(dtp_qta_movimento->time().toString(QStringLiteral("HH:mm")));
}

void Tform_ModificaDatiCedolino::ImpostaControlli(const SKVTWizardMovimenti& wizard)
{
    // Setting each control below would otherwise run LeggiControlli with controls only partly
    // loaded; one full read is done at the end instead.
    m_caricamento = true;
    m_ricevuto = wizard;
    m_modificato = wizard;
    check_azzerato->setChecked(wizard.Azzerato);
    cb_criterio_selezione->setCurrentIndex(
        wizard.Criterio >= 0 && wizard.Criterio < cb_criterio_selezione->count() ? wizard.Criterio : -1);
    // The type shown is the one received until the user picks another.
    m_codice = wizard.MovimentiTipi_Codice.trimmed().toUpper();
    // The description comes from the type list by code and falls back to the one received when the
    // list has no entry.
    m_descrizione = m_codice.isEmpty() ? QString() : ValoreDaLista(m_codice, TKVTMovimentiTipi().ListaDescrizione());
    if (m_descrizione.isEmpty())
        m_descrizione = wizard.Descrizione;
    edit_tipo_movimento->setText(m_descrizione);
    AggiornaAzzerato(m_codice);
    edit_elemento_selezionato->setText(TKVTMovimenti().DescrizioneCriterio(m_modificato));
    dtp_intervallo_dal->setDate(wizard.Dal);
    dtp_intervallo_al->setDate(wizard.Al);
    // findData returns -1 for an operation that is not offered, so the combo then shows nothing.
    cb_operazione->setCurrentIndex(cb_operazione->findData(wizard.Operazione));
    // Whole minutes of a day: a fraction of a minute is dropped.
    const int minuti = std::clamp(static_cast<int>(std::floor(wizard.Quantita)), 0, 24 * 60 - 1);
    dtp_qta_movimento->setTime(QTime(minuti / 60, minuti % 60));
    m_caricamento = false;
    LeggiControlli(false, false);
}

void Tform_ModificaDatiCedolino::LeggiControlli(bool criterio, bool tipoMovimento)
{
    SKVTWizardMovimenti& w = m_modificato;
    w.Criterio = cb_criterio_selezione->currentIndex();
    // -1 stands for no operation chosen, and Mancante reports it when the operation panel is
    // shown.
    w.Operazione = cb_operazione->currentIndex() < 0 ? -1 : cb_operazione->currentData().toInt();
    if (criterio)
        edit_elemento_selezionato->setText(TKVTMovimenti().DescrizioneCriterio(w));
    if (tipoMovimento)
    {
        // Each chosen row comes back in the pattern "#Codice#|#Descrizione#", so field 0 is the
        // code and field 1 the description.
        const QString scelta = KVTInterazione().Seleziona(
            {QStringLiteral("SELECT Codice, Descrizione FROM vw_MovimentiTipi "
                            "ORDER BY Ordinamento, Descrizione"),
             {}},
            QStringLiteral("#Codice#|#Descrizione#"), QStringLiteral("Codice,Descrizione"), QStringLiteral("20,80"));
        // A picker closed without a choice keeps the type shown.
        if (!scelta.isEmpty())
        {
            m_codice = CampoTesto(scelta, QStringLiteral("|"), 0).trimmed().toUpper();
            m_descrizione = CampoTesto(scelta, QStringLiteral("|"), 1);
            edit_tipo_movimento->setText(m_descrizione);
        }
    }
    // What the dialog shows is what it gives back, whatever the order the fields were set in: the
    // type shown is the one inserted or deleted, or the one that replaces the value clicked.
    if (w.Operazione == 1)
    {
        // The values received are always the side taken away, so picking another type several
        // times still replaces the original value.
        w.MovimentiTipi_Codice = m_ricevuto.MovimentiTipi_Codice;
        w.Descrizione = m_ricevuto.Descrizione;
        w.Quantita = m_ricevuto.Quantita;
        w.MovimentiTipi_CodiceNuovo = m_codice;
        w.DescrizioneNuova = m_descrizione;
        w.QuantitaNuova = MinutiScelti();
    }
    else
    {
        w.MovimentiTipi_Codice = m_codice;
        w.Descrizione = m_descrizione;
        w.Quantita = MinutiScelti();
    }
    w.Dal = dtp_intervallo_dal->date();
    w.Al = dtp_intervallo_al->date();
    // The state of the box and the notes is taken before they are updated, so Adatta runs only
    // when something it depends on changed. isVisibleTo answers even before the dialog is shown.
    const bool azzerabile = check_azzerato->isVisibleTo(this);
    const bool nota = label_nota_assenza->isVisibleTo(this);
    const QString malattia = label_nota_malattia->isVisibleTo(this) ? label_nota_malattia->text() : QString();
    const QString sostituzione = label_sostituzione->isVisibleTo(this) ? label_sostituzione->text() : QString();
    const QString avviso =
        label_avviso_sostituzione->isVisibleTo(this) ? label_avviso_sostituzione->text() : QString();
    // AggiornaAzzerato may untick the box for a type that cannot be zeroed, and it blocks
    // ControlloCambiato meanwhile, so this does not call LeggiControlli again.
    AggiornaAzzerato(m_codice);
    // The preview is built from w after every field above is set, so it reflects the current
    // operation, types and quantities.
    const SKVTAnteprimaSostituzione anteprima = TKVTOperazioneGiorno::Anteprima(w);
    // An insert shows only the whole-day text; delete and replace show the preview sentence.
    label_sostituzione->setText(w.Operazione == 2 ? SostituitoDallInserimento()
                                                  : TestoSostituzione(anteprima, w.Dal, w.Al));
    label_sostituzione->setVisible(!label_sostituzione->text().isEmpty());
    label_avviso_sostituzione->setText(TestoAvvisoSostituzione(anteprima));
    label_avviso_sostituzione->setVisible(!label_avviso_sostituzione->text().isEmpty());
    button_inserisci_valori->setVisible(label_avviso_sostituzione->isVisibleTo(this) &&
                                        cb_operazione->findData(2) >= 0);
    label_nota_assenza->setVisible(m_codice == QLatin1String("ASS"));
    const bool codiceMalattia = m_codice == QLatin1String("MAL50") || m_codice == QLatin1String("MAL100") ||
                                m_codice == QLatin1String("MAL");
    // The sickness figures are for the month of the period's first day.
    label_nota_malattia->setText(codiceMalattia ? TestoNotaMalattia(m_ricevuto.Contratto, dtp_intervallo_dal->date())
                                                : QString());
    label_nota_malattia->setVisible(codiceMalattia);
    // The dialog grows or shrinks around the box and the notes of the type shown.
    if (m_mostrato && (azzerabile != check_azzerato->isVisibleTo(this) ||
                       nota != label_nota_assenza->isVisibleTo(this) ||
                       malattia != (codiceMalattia ? label_nota_malattia->text() : QString()) ||
                       sostituzione != label_sostituzione->text() || avviso != label_avviso_sostituzione->text()))
        Adatta();
    // Read last, after AggiornaAzzerato has had its chance to untick the box.
    w.Azzerato = check_azzerato->isChecked();
}

QString Tform_ModificaDatiCedolino::Mancante() const
{
    // Checks run in order and only the first problem is reported. isHidden reflects what Esegui
    // set even before the dialog is shown, so a hidden panel's check is skipped.
    if (cb_operazione->currentIndex() < 0 && !panel_selezione_operazione->isHidden())
        return QStringLiteral("Scegliere l'operazione da eseguire.");
    if (m_codice.isEmpty() && !panel_selezione_tipo_movimento->isHidden())
        return QStringLiteral("Scegliere il tipo di movimento con il pulsante \"...\" accanto a \"Tipo movimento\": "
                              "senza un tipo l'operazione non può essere eseguita.");
    // A replacement needs a received value to replace; with none, the user is sent to "Inserisci
    // valori".
    if (cb_operazione->currentIndex() >= 0 && cb_operazione->currentData().toInt() == 1 &&
        m_ricevuto.MovimentiTipi_Codice.isEmpty())
        return QStringLiteral("\"Sostituisci valori\" sostituisce il valore su cui si è fatto clic, e qui non ce n'è "
                              "uno: per aggiungere un movimento scegliere \"Inserisci valori\".");
    return QString();
}

void Tform_ModificaDatiCedolino::accept()
{
    // The controls are read once more, so the check and the result match what is on screen.
    LeggiControlli(false, false);
    const QString mancante = Mancante();
    if (!mancante.isEmpty())
    {
        // The dialog stays open on what the user chose.
        KVTInterazione().Messaggio(mancante, TKVTTipoMessaggio::Avviso);
        return;
    }
    QDialog::accept();
}

void Tform_ModificaDatiCedolino::AggiornaAzzerato(const QString& codice)
{
    TKVTMovimentiTipi tipi;
    // The list stores the flag as text, so only the exact string "True" makes a type azzerabile;
    // an empty code never does.
    const bool azzerabile = !codice.isEmpty() && ValoreDaLista(codice, tipi.ListaAzzerabile()) == QLatin1String("True");
    const bool caricamento = m_caricamento;
    // The flag is saved and put back so that a call made from ImpostaControlli leaves it set.
    // Meanwhile unticking the box cannot start ControlloCambiato, and through it LeggiControlli
    // again.
    m_caricamento = true;
    check_azzerato->setVisible(azzerabile);
    if (!azzerabile)
        check_azzerato->setChecked(false);
    m_caricamento = caricamento;
    const QString frase = codice.isEmpty() ? QString() : ValoreDaLista(codice, tipi.ListaFraseAzzeramento());
    // The box uses the type's own phrase when it has one and "Azzerato" otherwise.
    check_azzerato->setText(frase.isEmpty() ? QStringLiteral("Azzerato") : frase);
}
