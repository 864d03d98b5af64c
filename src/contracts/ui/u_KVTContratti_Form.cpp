/*
 * Drives the window that lists employment contracts and edits one revision of a contract at a
 * time. ContrattoCorrente is the working copy. MostraContratto writes it into the controls with
 * CaricamentoInCorso raised, and LeggiControlli reads them back, either on a zero-delay timer
 * after each edit or before any command runs, since every QAction is built through Azione. m_letta
 * keeps the revision as read, so that a save over a change made elsewhere is refused and
 * MostraSeCambiato shows the contract anew. BloccaModifica and SbloccaModifica switch between
 * browsing the list and editing, and ContrattoModificato refreshes the list after changes from
 * other windows only while the editor is locked.
 */
#include "u_KVTContratti_Form.h"

#include "U_kvtcontratti.h"
#include "U_kvtoraridilavoro.h"
#include "u_KVTAnagrafiche.h"
#include "u_KVTApplicazione.h"
#include "u_KVTAvvisiModifiche.h"
#include "u_KVTCampiDataOra.h"
#include "u_KVTDatabase.h"
#include "u_KVTDate.h"
#include "u_KVTDatiStorici.h"
#include "u_KVTImporti.h"
#include "u_KVTIni.h"
#include "u_KVTInterazione.h"
#include "u_KVTLuoghi.h"
#include "u_KVTMinimiRetributivi.h"
#include "u_KVTModificheFinestra.h"
#include "u_KVTPermessi.h"
#include "u_KVTUtils.h"
#include "u_KVTUtilsQt.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpacerItem>
#include <QTabBar>
#include <QTabWidget>
#include <QStyle>
#include <QTableWidget>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace
{
// Notes are kept with CR LF line ends. Righe accepts any mix of CR LF, lone CR and LF;
// TestoDaRighe always writes CR LF.
const QString kCrLf = QStringLiteral("\r\n");

/// The clause that an automatic superminimum puts into the contract's notes.
const QString kClausolaSuperminimo =
    QStringLiteral("\r\n- Con riferimento alla retribuzione mensile le parti espressamente concordano che l'attuale "
                   "valore imputato a superminimo servirà a compensare i futuri aumenti dei minimi retributivi e "
                   "pertanto ulteriori aumenti della retribuzione dovranno essere espressamente concordati;");

/// Board and lodging of a live-in worker, a month.
constexpr int kPastiConvivente = 52;
// Both counts go into Pasti and Pernott whenever the live-in choice is anything but 0
// (aCercaLivelloExecute, combo_convivenzaChange).
constexpr int kPernottamentiConvivente = 26;

/// The lines of a text as a list of lines holds them: a line break at the very end opens no
/// further line; an empty text is one empty line.
QStringList Righe(const QString& testo)
{
    QString t = testo;
    // CR LF is turned first so that it gives one break and not two once lone CRs are replaced. For
    // example, "a\r\nb\r\n" becomes "a\nb\n" and splits into "a", "b" and "", and the last empty
    // part is dropped below.
    t.replace(kCrLf, QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    QStringList righe = t.split(u'\n');
    // The size check keeps the lone empty line of an empty text, so "" gives one row and never
    // none.
    if (righe.size() > 1 && righe.last().isEmpty())
        righe.removeLast();
    return righe;
}

/// The lines, each followed by CR LF.
QString TestoDaRighe(const QStringList& righe)
{
    QString testo;
    // Every line, the last included, ends with CR LF, so Righe(TestoDaRighe(x)) gives x back: "a"
    // and "b" become "a\r\nb\r\n" and split into the same two lines.
    for (const QString& r : righe)
        testo += r + kCrLf;
    return testo;
}

/// A person as the header shows it: surname, name and code; nothing for no person.
QString TestoPersona(const SKVTDatiAnagrafica& p)
{
    // A person with no code is treated as no person, whatever its name fields hold.
    if (p.Codice.isEmpty())
        return QString();
    return p.Cognome + u' ' + p.Nome + QStringLiteral(" - ") + p.Codice;
}

/// A number in its shortest form with the regional decimal separator (up to 15 digits).
QString NumeroBreve(double valore)
{
    QLocale regionale;
    // Without the group separator, 1234.5 shows as "1234,5" under an Italian locale rather than
    // "1.234,5". The 'g' format drops trailing zeros, so 40.0 shows as "40".
    regionale.setNumberOptions(QLocale::OmitGroupSeparator);
    return regionale.toString(valore, 'g', 15);
}

/// An amount edit read back: the value itself while the text is still the one shown for it
/// (so no decimal beyond those shown is lost), otherwise the number typed (0 for an empty edit); a
/// text that is no number leaves the value as it was (the save refuses it, KVTVerificaNumeri).
double LeggiImporto(const QLineEdit* edit, double attuale, int decimali)
{
    // A field the user has not touched returns the stored value unrounded. Reading the controls
    // back therefore never cuts a value that has more decimals than the field shows.
    if (edit->text() == TestoImportoCampo(attuale, decimali))
        return attuale;
    // An edit the user has cleared means 0, not the old value.
    if (edit->text().trimmed().isEmpty())
        return 0;
    bool numero = false;
    const double valore = ImportoDaTesto(edit->text(), &numero);
    return numero ? valore : attuale;
}

/// A text edit read back: the stored text itself while the edit still shows it (an edit that
/// turns what is typed into capitals shows a stored "Via Roma" as "VIA ROMA"), otherwise the
/// text typed.
QString LeggiTesto(const QString& mostrato, const QString& attuale)
{
    // The comparison is made against the stored text in capitals. A stored "Via Roma" shown as
    // "VIA ROMA" keeps "Via Roma", while typing "VIA ROMA 2" stores what was typed.
    return mostrato == attuale.toUpper() ? attuale : mostrato;
}

/// A whole number typed into an edit, 0 when it is none.
int LeggiIntero(const QLineEdit* edit)
{
    bool ok = false;
    // Blank, decimal or other non-integer texts, such as "12,5", fail toInt and read as 0.
    const int n = edit->text().trimmed().toInt(&ok);
    return ok ? n : 0;
}

/// The item of a combo box's index, none for an index outside its list.
void ScegliIndice(QComboBox* combo, int indice)
{
    // An index out of range leaves the combo with no item, and it reads back as -1. For example,
    // GiornoRip 0 gives -1, and a stored 9 does the same on a seven-item list.
    combo->setCurrentIndex(indice >= 0 && indice < combo->count() ? indice : -1);
}

QDateEdit* Data(QWidget* genitore, const char* nome, const char* formato)
{
    auto* data = new TKVTCampoData(genitore);
    data->setObjectName(QString::fromLatin1(nome));
    // The field keeps the format it is given, so the same helper serves whole dates,
    // month-and-year fields and day-and-month fields.
    data->setDisplayFormat(QString::fromLatin1(formato));
    data->setCalendarPopup(true);
    data->setMinimumDate(QDate(1899, 12, 30));
    data->setMaximumWidth(150);
    return data;
}

TKVTCampoOra* Ora(QWidget* genitore, const char* nome)
{
    auto* ora = new TKVTCampoOra(genitore);
    ora->setObjectName(QString::fromLatin1(nome));
    ora->setDisplayFormat(QStringLiteral("HH:mm"));
    return ora;
}

QComboBox* Lista(QWidget* genitore, const char* nome, const QStringList& voci, int scelta = -1)
{
    // With the default scelta of -1 no item is chosen. A field the contract leaves unset therefore
    // shows empty, and LeggiControlli reads -1 from it.
    QComboBox* combo = KVTNuovaCombo(genitore, QString::fromLatin1(nome), false);
    combo->addItems(voci);
    combo->setCurrentIndex(scelta);
    combo->setMaximumWidth(260);
    return combo;
}

QLineEdit* Campo(QWidget* genitore, const char* nome, int lunghezza,
                 TKVTValidatoreTesto::Regola regola = TKVTValidatoreTesto::Maiuscolo)
{
    QLineEdit* edit = KVTNuovoCampo(genitore, QString::fromLatin1(nome));
    // FiltroTesto receives the rule and the length. The edit's own maximum is set only for a
    // positive length, so edit_trova, built with 0, takes text of any length.
    FiltroTesto(edit, regola, lunghezza);
    if (lunghezza > 0)
        edit->setMaxLength(lunghezza);
    return edit;
}

QCheckBox* Casella(QWidget* genitore, const char* nome, const QString& testo, bool spuntata = false)
{
    auto* casella = new QCheckBox(testo, genitore);
    casella->setObjectName(QString::fromLatin1(nome));
    casella->setChecked(spuntata);
    return casella;
}

/// A small button beside a field that runs the action, enabled with it.
QToolButton* PulsantePiccolo(QAction* azione, QWidget* genitore, const char* nome, const QString& testo,
                             const QString& suggerimento)
{
    auto* pulsante = new QToolButton(genitore);
    pulsante->setObjectName(QString::fromLatin1(nome));
    pulsante->setText(testo);
    pulsante->setToolTip(suggerimento);
    // The button starts with the action's state and follows every later change through
    // QAction::changed, so enabling or disabling the action is enough.
    pulsante->setEnabled(azione->isEnabled());
    // A click triggers the action rather than calling a handler, so it passes through the same
    // checks Azione wires to every command.
    QObject::connect(pulsante, &QToolButton::clicked, azione, &QAction::trigger);
    QObject::connect(azione, &QAction::changed, pulsante,
                     [azione, pulsante] { pulsante->setEnabled(azione->isEnabled()); });
    return pulsante;
}

/// A unit written after a field ("€", "ore", "gg").
QLabel* Unita(const QString& testo, QWidget* genitore)
{
    return new QLabel(testo, genitore);
}

/// A field with its unit in one row.
QWidget* ConUnita(QWidget* campo, const QString& unita, QWidget* genitore)
{
    auto* riga = new QWidget(genitore);
    auto* layout = new QHBoxLayout(riga);
    // With no margins, the field lines up with the fields of the other rows of the grid.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(campo);
    layout->addWidget(Unita(unita, riga));
    // The stretch keeps the field and its unit together on the left instead of spreading them
    // across the column.
    layout->addStretch(1);
    return riga;
}

/// An opening balance as its field shows it: empty when none was given; days and hours with the
/// decimals they have, at most four ("12", "6,5", "37,25"); an amount in euro the same, but with
/// two decimals at least ("1500,00", "180,1234").
QString TestoStorico(std::optional<double> valore, bool euro)
{
    // Days and hours are asked of TestoImportoCampo with 0 minimum decimals, euro with 2.
    return valore ? TestoImportoCampo(*valore, euro ? 2 : 0) : QString();
}

/// A field of an opening balance: leaving it writes the number typed again, every digit kept, with
/// two decimals at least for euro; left empty, it stays empty (nothing given).
QLineEdit* CampoStorico(QWidget* genitore, const char* nome, bool euro)
{
    QLineEdit* edit = KVTNuovoCampo(genitore, QString::fromLatin1(nome));
    FiltroTastiNumerici(edit, false);
    edit->setAlignment(Qt::AlignRight);
    edit->setMaximumWidth(120);
    // Unlike CampoImporto, this field stays empty when left empty, because an empty balance means
    // nothing was given.
    QObject::connect(edit, &QLineEdit::editingFinished, edit,
                     [edit, euro] { edit->setText(KVTTestoNumeroDigitato(edit->text(), euro ? 2 : 0)); });
    return edit;
}

/// The number of an opening balance's field; none when the field is empty.
std::optional<double> ValoreStorico(const QLineEdit* edit)
{
    // An empty or blank field gives nullopt, which is kept apart from a typed 0. For
    // LavoratoUltimaSett, the empty field is what lets the timetable's hours apply.
    if (edit->text().trimmed().isEmpty())
        return std::nullopt;
    return ImportoDaTesto(edit->text());
}

/// A label that asks for one line and breaks its words into more only when its column is
/// narrower than its text (a window on a small screen).
class TKVTEtichettaACapo : public QLabel
{
  public:
    TKVTEtichettaACapo(const QString& testo, QWidget* genitore) : QLabel(testo, genitore) { setWordWrap(true); }

    QSize sizeHint() const override
    {
        const QMargins m = contentsMargins();
        // The hint is the width of the whole text on one line, plus margins and a 2-pixel
        // allowance, and the height for that width. The layout therefore prefers one line and
        // wraps only when it has to give the label less.
        const int riga = fontMetrics().horizontalAdvance(text()) + m.left() + m.right() + 2 * margin() + 2;
        return QSize(riga, heightForWidth(riga));
    }
};

/// KVTAggiungiCampo with a label that wraps only when the grid is narrow.
QLabel* AggiungiCampoACapo(QGridLayout* griglia, int riga, int colonna, const QString& testo, QWidget* campo,
                           bool grassetto = false)
{
    // The label belongs to the widget that holds the grid, as the field does.
    auto* etichetta = new TKVTEtichettaACapo(testo, griglia->parentWidget());
    if (grassetto)
    {
        QFont f = etichetta->font();
        f.setBold(true);
        etichetta->setFont(f);
    }
    etichetta->setBuddy(campo);
    griglia->addWidget(etichetta, riga, colonna);
    griglia->addWidget(campo, riga, colonna + 1);
    return etichetta;
}

/// The first day of the date's month.
QDate PrimoDelMese(const QDate& d)
{
    return QDate(d.year(), d.month(), 1);
}

/// The sort columns of vw_Contratti_Ordinamento of each order of the list.
QStringList ColonneOrdine(int tipo)
{
    // The cases match the columns of the list's header: 0 number, 1 state, 3 worker. Column 2, the
    // employer, falls to the default, as does the starting TipoOrdinamento of 2. OrdinaElenco
    // passes each list whole with a count of 6.
    switch (tipo)
    {
    case 0:
        return {QStringLiteral("NumContratto"), QStringLiteral("CognomeDat"), QStringLiteral("NomeDat"),
                QStringLiteral("CognomeDip"),   QStringLiteral("NomeDip"),    QStringLiteral("Stato")};
    case 1:
        return {QStringLiteral("Stato"),      QStringLiteral("CognomeDat"), QStringLiteral("NomeDat"),
                QStringLiteral("CognomeDip"), QStringLiteral("NomeDip"),    QStringLiteral("NumContratto")};
    case 3:
        return {QStringLiteral("CognomeDip"), QStringLiteral("NomeDip"),      QStringLiteral("CognomeDat"),
                QStringLiteral("NomeDat"),    QStringLiteral("NumContratto"), QStringLiteral("Stato")};
    default:
        return {QStringLiteral("CognomeDat"), QStringLiteral("NomeDat"),      QStringLiteral("CognomeDip"),
                QStringLiteral("NomeDip"),    QStringLiteral("NumContratto"), QStringLiteral("Stato")};
    }
}

/// Raises a flag while it lives and lowers it when it goes, also when an error ends the work.
class Caricamento
{
  public:
    // The flag is raised for the object's lifetime and lowered by the destructor, also when an
    // exception leaves the scope. Copying is deleted, so only one object lowers it.
    explicit Caricamento(bool& flag) : m_flag(flag) { m_flag = true; }
    ~Caricamento() { m_flag = false; }
    Caricamento(const Caricamento&) = delete;
    Caricamento& operator=(const Caricamento&) = delete;

  private:
    bool& m_flag;
};
/// The question of a night typed in the timetable: `notte` the slot typed, on the day chosen (the
/// first day of the week for "Tutti i giorni", `tutti`), `riposo` the contract's rest day.
QString DomandaNotte(const SKVTOrariDiLavoro& notte, bool tutti, int riposo)
{
    const TKVTDate date;
    // The slot's times are minutes from midnight, turned into "HH:mm" by MinutiInOra.
    const QString da = date.MinutiInOra(notte.OraDa);
    const QString a = date.MinutiInOra(notte.OraA);
    QString giorni;
    if (tutti)
    {
        // Every day but the rest day, as "Tutti i giorni" inserts.
        const bool conRiposo = riposo >= 1 && riposo <= 7;
        // The remark about Sunday night is left out when Sunday is the rest day, since Sunday then
        // gets no evening slot that runs into Monday.
        giorni = QStringLiteral("dalle ") + da + QStringLiteral(" alle 24:00 di ogni giorno") +
                 (conRiposo ? QStringLiteral(" tranne il giorno di riposo (") + date.NomeGiorno(riposo).toLower() + u')'
                            : QString()) +
                 QStringLiteral(" e dalle 00:00 alle ") + a + QStringLiteral(" del giorno dopo") +
                 (riposo != 7 ? QStringLiteral(" (la notte della domenica finisce il lunedì)") : QString());
    }
    else
    {
        // A single day's night is split by DividiNotte. The text names the first part and, when
        // there is more than one, the last, for example the evening and the next morning.
        const QList<SKVTParteFascia> parti = TKVTOrariDiLavoro().DividiNotte(notte);
        giorni = TKVTOrariDiLavoro::Descrizione(parti.constFirst().Fascia);
        if (parti.size() > 1)
            giorni += QStringLiteral(" e ") + TKVTOrariDiLavoro::Descrizione(parti.constLast().Fascia);
    }
    // The text ends with the question that aInserisciOrarioExecute asks with Yes as the default.
    return QStringLiteral("L'orario dalle ") + da + QStringLiteral(" alle ") + a +
           QStringLiteral(" passa la mezzanotte: un orario di lavoro finisce nel giorno in cui comincia, quindi la "
                          "notte si inserisce in due orari, ") +
           giorni + QStringLiteral(".\r\n\r\nInserire la notte così?");
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Building the window

Tform_KVTContratti::Tform_KVTContratti(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("form_KVTContratti"));
    setWindowTitle(QStringLiteral("Mirtane & GRUV  "));
    setMinimumSize(960, 567);
    resize(1180, 720);

    // Every command is a QAction built by Azione. Buttons, small buttons and keyboard shortcuts
    // all go through the same read of the controls before their handler runs.
    aNuovo = Azione("aNuovo", QStringLiteral("&Nuovo"), &Tform_KVTContratti::aNuovoExecute);
    aCancella = Azione("aCancella", QStringLiteral("&Cancella"), &Tform_KVTContratti::aCancellaExecute);
    aSalva = Azione("aSalva", QStringLiteral("&Salva"), &Tform_KVTContratti::aSalvaExecute);
    aAnnulla = Azione("aAnnulla", QStringLiteral("&Annulla"), &Tform_KVTContratti::aAnnullaExecute);
    aInserisciNota = Azione("aInserisciNota", QStringLiteral("&Inserisci"), &Tform_KVTContratti::aInserisciNotaExecute);
    aCancellaNota = Azione("aCancellaNota", QStringLiteral("Ca&ncella"), &Tform_KVTContratti::aCancellaNotaExecute);
    aInserisciOrario =
        Azione("aInserisciOrario", QStringLiteral("&Inserisci"), &Tform_KVTContratti::aInserisciOrarioExecute);
    aCancellaOrario =
        Azione("aCancellaOrario", QStringLiteral("Ca&ncella fascia"), &Tform_KVTContratti::aCancellaOrarioExecute);
    aUpNota = Azione("aUpNota", QStringLiteral("Su"), &Tform_KVTContratti::aUpNotaExecute);
    aDownNota = Azione("aDownNota", QStringLiteral("Giù"), &Tform_KVTContratti::aDownNotaExecute);
    aCercaDatore = Azione("aCercaDatore", QString(), &Tform_KVTContratti::aCercaDatoreExecute);
    aCercaDipendente = Azione("aCercaDipendente", QString(), &Tform_KVTContratti::aCercaDipendenteExecute);
    aCercaPersonaAss = Azione("aCercaPersonaAss", QString(), &Tform_KVTContratti::aCercaPersonaAssExecute);
    aCercaQualifica = Azione("aCercaQualifica", QString(), &Tform_KVTContratti::aCercaQualificaExecute);
    aCercaLivello = Azione("aCercaLivello", QString(), &Tform_KVTContratti::aCercaLivelloExecute);
    aDeleteDatore = Azione("aDeleteDatore", QString(), &Tform_KVTContratti::aDeleteDatoreExecute);
    aDeleteDipendente = Azione("aDeleteDipendente", QString(), &Tform_KVTContratti::aDeleteDipendenteExecute);
    aDeletePAss = Azione("aDeletePAss", QString(), &Tform_KVTContratti::aDeletePAssExecute);
    aCheckPagaMinimoRetributivo = Azione("aCheckPagaMinimoRetributivo", QStringLiteral("aCheckPagaMinimoRetributivo"),
                                         &Tform_KVTContratti::aCheckPagaMinimoRetributivoExecute);
    aCheckSuperminimoAutomatico = Azione("aCheckSuperminimoAutomatico", QStringLiteral("aCheckSuperminimoAutomatico"),
                                         &Tform_KVTContratti::aCheckSuperminimoAutomaticoExecute);
    aCercaContratto = Azione("aCercaContratto", QStringLiteral("Cerca"), &Tform_KVTContratti::aCercaContrattoExecute);

    // A single-shot timer with interval 0 fires once the event loop is idle. Each edit restarts
    // it, so a burst of keystrokes ends in a single read of the controls.
    m_aggiornamento = new QTimer(this);
    m_aggiornamento->setSingleShot(true);
    m_aggiornamento->setInterval(0);
    connect(m_aggiornamento, &QTimer::timeout, this,
            [this]
            {
                // Passing false leaves alone any date field that still has focus, so a half-typed
                // date is not rewritten under the cursor.
                NormalizzaDate(false);
                LeggiControlli();
            });

    auto* principale = new QVBoxLayout(this);
    principale->setContentsMargins(0, 0, 0, 8);
    principale->addWidget(KVTTestataFinestra(this, QStringLiteral("Gestione dei contratti di lavoro"), &label_title));

    auto* corpo = new QHBoxLayout();
    corpo->setContentsMargins(8, 4, 8, 0);
    principale->addLayout(corpo, 1);

    // The list is 360 pixels wide; on a narrow screen it gives way first, down to 300, so that the
    // contract's fields, tabs and buttons fit beside it without scrolling sideways.
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setMinimumWidth(300);
    Panel1->setMaximumWidth(360);
    // CostruisciElenco gives Panel1 the layout that the spacer below is added to.
    CostruisciElenco(Panel1);
    // The 360-pixel spacer makes the panel prefer its maximum width; it shrinks toward 300 only
    // when the window is narrow.
    Panel1->layout()->addItem(new QSpacerItem(360, 0, QSizePolicy::Preferred, QSizePolicy::Minimum));
    corpo->addWidget(Panel1);

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto* destra = new QVBoxLayout(Panel2);
    destra->setContentsMargins(0, 0, 0, 0);
    // The header is built first because panel_main_info is added to the column right after.
    CostruisciTestata();
    destra->addWidget(panel_main_info);

    // The tab widget must exist before the Costruisci calls, each of which adds one tab to it.
    // Their order is the order of the tabs, so ts_Ana_Contratto comes first.
    pc_contratto = new QTabWidget(Panel2);
    pc_contratto->setObjectName(QStringLiteral("pc_contratto"));
    CostruisciAnagrafica();
    CostruisciEstremi();
    CostruisciNote();
    CostruisciOrari();
    CostruisciStorico();
    CostruisciVarie();
    destra->addWidget(pc_contratto, 1);

    auto* pulsanti = new QHBoxLayout();
    pulsanti->addStretch(1);
    cmd_annulla = KVTPulsanteAzione(aAnnulla, Panel2, QStringLiteral("cmd_annulla"));
    cmd_nuovo = KVTPulsanteAzione(aNuovo, Panel2, QStringLiteral("cmd_nuovo"));
    cmd_cancella = KVTPulsanteAzione(aCancella, Panel2, QStringLiteral("cmd_cancella"));
    cmd_salva = KVTPulsanteAzione(aSalva, Panel2, QStringLiteral("cmd_salva"));
    for (QPushButton* p : {cmd_annulla, cmd_nuovo, cmd_cancella, cmd_salva})
        pulsanti->addWidget(p);
    destra->addLayout(pulsanti);
    // The contract's part is as wide as its fields and its tabs' names need, and takes the room
    // the list leaves.
    Panel2->setMinimumWidth(
        std::max(Panel2->minimumSizeHint().width(), pc_contratto->tabBar()->sizeHint().width() + 4));
    // An Ignored horizontal policy lets the stretch factor alone give Panel2 whatever width the
    // list leaves, never below the minimum just set.
    Panel2->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    corpo->addWidget(Panel2, 1);

    // What the user changes reaches ContrattoCorrente as soon as the window is idle.
    const auto aggiorna = [this] { PianificaAggiornamento(); };
    // These loops reach only the children built so far, so a control added after this point is not
    // wired to the update. textEdited, activated and clicked fire on user input only. dateChanged
    // also fires on setDate, which PianificaAggiornamento ignores while CaricamentoInCorso is
    // raised.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        connect(e, &QLineEdit::textEdited, this, aggiorna);
    for (QComboBox* c : findChildren<QComboBox*>())
        connect(c, &QComboBox::activated, this, aggiorna);
    for (QCheckBox* c : findChildren<QCheckBox*>())
        connect(c, &QCheckBox::clicked, this, aggiorna);
    for (QDateEdit* d : findChildren<QDateEdit*>())
    {
        connect(d, &QDateEdit::dateChanged, this, aggiorna);
        connect(d, &QDateEdit::editingFinished, this, aggiorna);
    }
    // A change of the hiring date can also move a proposed start for a contract not yet saved.
    connect(dtp_data_assunzione, &QDateEdit::dateChanged, this, &Tform_KVTContratti::dtp_data_assunzioneChange);

    m_modifiche = new TKVTModificheFinestra(this, {panel_main_info, pc_contratto});

    // FormCreate.
    TipoOrdinamento = 2;
    CaricamentoInCorso = false;
    // The same starting state is set again on the first show, once the provinces are loaded.
    ContrattoCorrente = InizializzaDatiContratto();
    IntestazioneElenco();
    IntestazioneNote();
    IntestazioneOrari();
    BloccaModifica();
    // Notices of contracts changed in other windows reach ContrattoModificato, which decides
    // whether anything is refreshed.
    connect(&TKVTAvvisiModifiche::Istanza(), &TKVTAvvisiModifiche::ContrattoModificato, this,
            [this](const QString& numero) { KVTProtetto([this, &numero] { ContrattoModificato(numero); }); });
    // Never smaller than its tabs need.
    setMinimumSize(minimumSize().expandedTo(minimumSizeHint()));
}

Tform_KVTContratti::~Tform_KVTContratti() = default;

QAction* Tform_KVTContratti::Azione(const char* nome, const QString& testo, void (Tform_KVTContratti::*gestore)())
{
    auto* azione = new QAction(testo, this);
    azione->setObjectName(QString::fromLatin1(nome));
    // Running a command brings ContrattoCorrente in line with the controls first, a date or
    // time still being typed included (a command given from the keyboard leaves no field).
    connect(azione, &QAction::triggered, this,
            [this, gestore]
            {
                KVTProtetto(
                    [this, gestore]
                    {
                        // When KVTConfermaDigitazioni returns false, the command does not run at
                        // all.
                        if (!KVTConfermaDigitazioni(this))
                            return;
                        // Reading the controls before the handler means every command acts on what
                        // the window shows, even with focus still in a field. The handlers can
                        // therefore trust ContrattoCorrente.
                        alContrattiUpdate();
                        (this->*gestore)();
                    });
            });
    return azione;
}

QLineEdit* Tform_KVTContratti::CampoImporto(QWidget* genitore, const char* nome, int decimali)
{
    QLineEdit* edit = KVTNuovoCampo(genitore, QString::fromLatin1(nome));
    FiltroTastiNumerici(edit, false);
    edit->setAlignment(Qt::AlignRight);
    edit->setMaximumWidth(120);
    // Leaving the edit writes the number typed again with the decimals of its kind at least, every
    // digit typed kept; an amount left empty is 0.
    connect(edit, &QLineEdit::editingFinished, this,
            [edit, decimali]
            {
                const QString testo = edit->text().trimmed().isEmpty() ? QStringLiteral("0") : edit->text();
                edit->setText(KVTTestoNumeroDigitato(testo, decimali));
            });
    return edit;
}

void Tform_KVTContratti::CostruisciElenco(QWidget* pannello)
{
    auto* sinistra = new QVBoxLayout(pannello);
    sinistra->setContentsMargins(0, 0, 0, 0);
    Label1 = KVTEtichettaGrassetto(QStringLiteral("Lista contratti"), pannello);
    Label1->setObjectName(QStringLiteral("Label1"));
    cb_anomali = Casella(pannello, "cb_anomali", QStringLiteral("Mostra solo anomali"));
    // The anomaly filter is applied while rows are loaded, so a click reloads the list in the
    // current order.
    connect(cb_anomali, &QCheckBox::clicked, this, [this] { KVTProtetto([this] { cb_anomaliClick(); }); });
    auto* intestazione = new QHBoxLayout();
    intestazione->addWidget(Label1);
    intestazione->addStretch(1);
    intestazione->addWidget(cb_anomali);
    sinistra->addLayout(intestazione);

    auto* ricerca = new QHBoxLayout();
    Label72 = new QLabel(QStringLiteral("Trova :"), pannello);
    edit_trova = Campo(pannello, "edit_trova", 0);
    Label72->setBuddy(edit_trova);
    cmd_Cerca = KVTPulsanteAzione(aCercaContratto, pannello, QStringLiteral("cmd_Cerca"));
    // Enter searches from the search box only: pressed in a field of the contract it would drop
    // what is being typed there.
    connect(edit_trova, &QLineEdit::returnPressed, aCercaContratto, &QAction::trigger);
    ricerca->addWidget(Label72);
    ricerca->addWidget(edit_trova, 1);
    ricerca->addWidget(cmd_Cerca);
    sinistra->addLayout(ricerca);
    // The search text is taken only when the box is left or when the search command runs, so
    // typing alone does not change the list.
    connect(edit_trova, &QLineEdit::editingFinished, this, &Tform_KVTContratti::edit_trovaExit);

    Label73 = new QLabel(QStringLiteral("Inserire un valore da ricercare in tutti i campi. Per eseguire ricerche che "
                                        "contengono una parola anteporre il simbolo '%' (es: per cercare il nome MARIO "
                                        "inserire '%MARIO')."),
                         pannello);
    Label73->setWordWrap(true);
    sinistra->addWidget(Label73);

    sg_contratti = KVTNuovaGriglia(pannello, QStringLiteral("sg_contratti"));
    // Header clicks sort the list through sg_contrattiFixedCellClick; only columns 0 to 3 do so.
    sg_contratti->horizontalHeader()->setSectionsClickable(true);
    sg_contratti->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    sinistra->addWidget(sg_contratti, 1);
    connect(sg_contratti->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int colonna) { KVTProtetto([this, colonna] { sg_contrattiFixedCellClick(colonna); }); });
    // Moving the current cell only records the row; opening a contract takes a double click.
    connect(sg_contratti, &QTableWidget::currentCellChanged, this,
            [this](int r, int c, int, int) { sg_contrattiSelectCell(r, c); });
    connect(sg_contratti, &QTableWidget::cellDoubleClicked, this,
            [this](int r, int c)
            {
                // The row is set again from the double-clicked cell before opening, so the
                // contract opened is always the one clicked.
                sg_contrattiSelectCell(r, c);
                KVTProtetto([this] { sg_contrattiDblClick(); });
            });
}

void Tform_KVTContratti::CostruisciTestata()
{
    panel_main_info = new QFrame(Panel2);
    panel_main_info->setObjectName(QStringLiteral("panel_main_info"));
    auto* info = new QGridLayout(panel_main_info);
    info->setContentsMargins(0, 0, 0, 4);

    edit_codice = KVTNuovoCampo(panel_main_info, QStringLiteral("edit_codice"));
    // The number is read-only and frameless, with the window's background colour, so it reads as a
    // label. Only MostraContratto sets it.
    edit_codice->setReadOnly(true);
    edit_codice->setFrame(false);
    QFont grassetto = edit_codice->font();
    grassetto.setBold(true);
    edit_codice->setFont(grassetto);
    edit_codice->setFocusPolicy(Qt::NoFocus);
    edit_codice->setMaximumWidth(110);
    QPalette sfondo = edit_codice->palette();
    sfondo.setColor(QPalette::Base, panel_main_info->palette().color(QPalette::Window));
    edit_codice->setPalette(sfondo);
    // The revision month is shown as MM/yyyy, and NormalizzaDate keeps it on the 1st.
    dtp_data_inizio_val = Data(panel_main_info, "dtp_data_inizio_val", "MM/yyyy");
    cb_altre_versioni = Lista(panel_main_info, "cb_altre_versioni", {});
    cb_altre_versioni->setMinimumContentsLength(10);
    // activated fires only on a user's choice, so refilling the list in code opens no revision.
    connect(cb_altre_versioni, &QComboBox::activated, this,
            [this] { KVTProtetto([this] { cb_altre_versioniChange(); }); });

    auto* riga0 = new QHBoxLayout();
    riga0->addWidget(edit_codice);
    riga0->addSpacing(12);
    auto* etichettaVersione = new QLabel(QStringLiteral("Versione attuale"), panel_main_info);
    etichettaVersione->setBuddy(dtp_data_inizio_val);
    riga0->addWidget(etichettaVersione);
    riga0->addWidget(dtp_data_inizio_val);
    riga0->addSpacing(12);
    auto* etichettaAltre = new QLabel(QStringLiteral("Altre versioni"), panel_main_info);
    etichettaAltre->setBuddy(cb_altre_versioni);
    riga0->addWidget(etichettaAltre);
    riga0->addWidget(cb_altre_versioni);
    riga0->addStretch(1);
    info->addWidget(KVTEtichettaGrassetto(QStringLiteral("Cod."), panel_main_info), 0, 0);
    info->addLayout(riga0, 0, 1, 1, 3);

    // Each person row gets a read-only field and two small buttons bound to the pick and remove
    // actions. The field changes only through those actions.
    const auto persona = [this, info](int riga, const QString& etichetta, QLineEdit*& edit, const char* nomeEdit,
                                      QToolButton*& cerca, QAction* azioneCerca, const char* nomeCerca,
                                      QToolButton*& togli, QAction* azioneTogli, const char* nomeTogli,
                                      const QString& chi)
    {
        edit = KVTNuovoCampo(panel_main_info, QString::fromLatin1(nomeEdit));
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        cerca = PulsantePiccolo(azioneCerca, panel_main_info, nomeCerca, QStringLiteral("..."),
                                QStringLiteral("Scegli ") + chi);
        togli = PulsantePiccolo(azioneTogli, panel_main_info, nomeTogli, QStringLiteral("X"),
                                QStringLiteral("Togli ") + chi + QStringLiteral(" dal contratto"));
        KVTAggiungiCampo(info, riga, 0, etichetta, edit);
        info->addWidget(cerca, riga, 2);
        info->addWidget(togli, riga, 3);
    };
    persona(1, QStringLiteral("Datore"), edit_datore, "edit_datore", cmd_datore, aCercaDatore, "cmd_datore",
            cmd_delete_datore, aDeleteDatore, "cmd_delete_datore", QStringLiteral("il datore di lavoro"));
    persona(2, QStringLiteral("Dipendente"), edit_dipendente, "edit_dipendente", cmd_dipendente, aCercaDipendente,
            "cmd_dipendente", cmd_delete_dipendente, aDeleteDipendente, "cmd_delete_dipendente",
            QStringLiteral("il dipendente"));
    persona(3, QStringLiteral("Persona Assistita"), edit_persona_assistita, "edit_persona_assistita",
            cmd_persona_assistita, aCercaPersonaAss, "cmd_persona_assistita", cmd_delete_pass, aDeletePAss,
            "cmd_delete_pass", QStringLiteral("la persona assistita"));
    info->setColumnStretch(1, 1);
}

void Tform_KVTContratti::CostruisciAnagrafica()
{
    ts_Ana_Contratto = new QWidget(pc_contratto);
    ts_Ana_Contratto->setObjectName(QStringLiteral("ts_Ana_Contratto"));
    auto* g = new QGridLayout(ts_Ana_Contratto);

    // The warning stays hidden until MostraContratto finds anomaly text.
    label_trovate_anomalie =
        KVTEtichettaGrassetto(QStringLiteral("RISCONTRATE ANOMALIE. Elenco nella sezione \"Varie\""), ts_Ana_Contratto);
    label_trovate_anomalie->setObjectName(QStringLiteral("label_trovate_anomalie"));
    QPalette marrone = label_trovate_anomalie->palette();
    marrone.setColor(QPalette::WindowText, QColor(128, 0, 0));
    label_trovate_anomalie->setPalette(marrone);
    label_trovate_anomalie->setVisible(false);

    edit_indirizzo = Campo(ts_Ana_Contratto, "edit_indirizzo", TKVTContratti::KVT_LUNGHEZZA_INDIRIZZO);
    edit_citta = Campo(ts_Ana_Contratto, "edit_citta", TKVTContratti::KVT_LUNGHEZZA_CITTA);
    edit_cap = Campo(ts_Ana_Contratto, "edit_cap", TKVTContratti::KVT_LUNGHEZZA_CAP, TKVTValidatoreTesto::Cifre);
    edit_cap->setMaximumWidth(90);
    // At least seven digits wide, whatever the font.
    edit_cap->setMinimumWidth(edit_cap->fontMetrics().horizontalAdvance(QStringLiteral("0000000")));
    combo_provincia = KVTNuovaCombo(ts_Ana_Contratto, QStringLiteral("combo_provincia"), true);
    FiltroTesto(combo_provincia, TKVTValidatoreTesto::Maiuscolo, TKVTContratti::KVT_LUNGHEZZA_PROVINCIA);
    combo_provincia->setMaxVisibleItems(20);
    combo_provincia->setMaximumWidth(90);
    edit_qualifica = KVTNuovoCampo(ts_Ana_Contratto, QStringLiteral("edit_qualifica"));
    edit_qualifica->setReadOnly(true);
    edit_qualifica->setFocusPolicy(Qt::NoFocus);
    cmd_qualifica = PulsantePiccolo(aCercaQualifica, ts_Ana_Contratto, "cmd_qualifica", QStringLiteral("..."),
                                    QStringLiteral("Scegli la qualifica"));
    dtp_data_assunzione = Data(ts_Ana_Contratto, "dtp_data_assunzione", "dd/MM/yyyy");
    dtp_data_inizio = Data(ts_Ana_Contratto, "dtp_data_inizio", "MM/yyyy");
    // Index 0 is the fixed term. MostraContratto, LeggiControlli and combo_tipo_contrattoChange
    // all test for index 0, so the order of the two items matters. Open-ended is the default.
    combo_tipo_contratto = Lista(ts_Ana_Contratto, "combo_tipo_contratto",
                                 {QStringLiteral("TEMPO DETERMINATO"), QStringLiteral("TEMPO INDETERMINATO")}, 1);
    connect(combo_tipo_contratto, &QComboBox::activated, this,
            [this] { KVTProtetto([this] { combo_tipo_contrattoChange(); }); });
    dtp_data_contratto = Data(ts_Ana_Contratto, "dtp_data_contratto", "dd/MM/yyyy");
    dtp_data_patrono = Data(ts_Ana_Contratto, "dtp_data_patrono", "dd/MM");
    // No patron day (the missing date) shows an empty box: a day shown is a day entered.
    dtp_data_patrono->setMinimumDate(DataNulla());
    // QDateEdit shows the special text when the date equals its minimum, so DataNulla() appears as
    // a blank.
    dtp_data_patrono->setSpecialValueText(QStringLiteral(" "));
    dtp_data_licenziamento = Data(ts_Ana_Contratto, "dtp_data_licenziamento", "dd/MM/yyyy");
    // The end of the relationship is shown here but never typed. It is disabled, out of the focus
    // chain, and visible only when the contract has an end.
    dtp_data_licenziamento->setEnabled(false);
    dtp_data_licenziamento->setFocusPolicy(Qt::NoFocus);
    // The index plus one is GiornoRip, from Monday 1 to Sunday 7, the numbering of
    // QDate::dayOfWeek.
    combo_giorno_riposo = Lista(ts_Ana_Contratto, "combo_giorno_riposo",
                                {QStringLiteral("Lunedì"), QStringLiteral("Martedì"), QStringLiteral("Mercoledì"),
                                 QStringLiteral("Giovedì"), QStringLiteral("Venerdì"), QStringLiteral("Sabato"),
                                 QStringLiteral("Domenica")});
    // The index itself is stored as Cuaf: 0 for No, 1 for Sì.
    combo_cuaf = Lista(ts_Ana_Contratto, "combo_cuaf", {QStringLiteral("No"), QStringLiteral("Sì")});
    edit_codice_inps = Campo(ts_Ana_Contratto, "edit_codice_inps", TKVTContratti::KVT_LUNGHEZZA_CODICE_INPS);
    edit_sede_inps = Campo(ts_Ana_Contratto, "edit_sede_inps", TKVTContratti::KVT_LUNGHEZZA_SEDE_INPS);
    combo_mod_calcolo_contributi = Lista(ts_Ana_Contratto, "combo_mod_calcolo_contributi",
                                         {QStringLiteral("FISSO"), QStringLiteral("VARIABILE")}, 0);
    check_ferie_non_godute = Casella(ts_Ana_Contratto, "check_ferie_non_godute",
                                     QStringLiteral("Addebito dei contributi sulle ferie non godute"));
    check_tred_dic_auto = Casella(ts_Ana_Contratto, "check_tred_dic_auto",
                                  QStringLiteral("Tredicesima automatica nella busta di Dicembre"));
    check_cassa_malattia =
        Casella(ts_Ana_Contratto, "check_cassa_malattia", QStringLiteral("Gestione della Cassa Malattia"));
    combo_tipo_comunicazioni = Lista(ts_Ana_Contratto, "combo_tipo_comunicazioni",
                                     {QStringLiteral("Tramite e-mail"), QStringLiteral("Su carta")}, 0);

    int r = 0;
    // Grid rows advance with r++. A row holding two fields uses r for the first and increments
    // only on the second.
    g->addWidget(label_trovate_anomalie, r++, 0, 1, 4);
    g->addWidget(KVTEtichettaGrassetto(QStringLiteral("Luogo di lavoro"), ts_Ana_Contratto), r++, 0, 1, 4);
    KVTAggiungiCampo(g, r++, 0, QStringLiteral("Indirizzo"), edit_indirizzo, 3);
    KVTAggiungiCampo(g, r, 0, QStringLiteral("Città"), edit_citta);
    auto* capProv = new QHBoxLayout();
    capProv->addWidget(edit_cap);
    auto* etichettaProv = new QLabel(QStringLiteral("Prov"), ts_Ana_Contratto);
    etichettaProv->setBuddy(combo_provincia);
    capProv->addSpacing(12);
    capProv->addWidget(etichettaProv);
    capProv->addWidget(combo_provincia);
    capProv->addStretch(1);
    auto* etichettaCap = new QLabel(QStringLiteral("C.A.P."), ts_Ana_Contratto);
    etichettaCap->setBuddy(edit_cap);
    g->addWidget(etichettaCap, r, 2);
    g->addLayout(capProv, r++, 3);

    g->addWidget(KVTEtichettaGrassetto(QStringLiteral("Dettagli del contratto"), ts_Ana_Contratto), r++, 0, 1, 4);
    auto* qualifica = new QHBoxLayout();
    qualifica->addWidget(edit_qualifica, 1);
    qualifica->addWidget(cmd_qualifica);
    auto* etichettaQualifica = new QLabel(QStringLiteral("Qualifica"), ts_Ana_Contratto);
    etichettaQualifica->setBuddy(edit_qualifica);
    g->addWidget(etichettaQualifica, r, 0);
    g->addLayout(qualifica, r++, 1, 1, 3);
    KVTAggiungiCampo(g, r, 0, QStringLiteral("Data assunzione"), dtp_data_assunzione);
    // The longest labels wrap on a narrow screen, so that the tab fits one 1.024 pixels wide beside
    // the list.
    AggiungiCampoACapo(g, r++, 2, QStringLiteral("Data inizio elaborazione"), dtp_data_inizio);
    KVTAggiungiCampo(g, r, 0, QStringLiteral("Tipo contratto"), combo_tipo_contratto);
    label_data_contratto = new QLabel(QStringLiteral("Fine contratto"), ts_Ana_Contratto);
    label_data_contratto->setObjectName(QStringLiteral("label_data_contratto"));
    label_data_contratto->setBuddy(dtp_data_contratto);
    g->addWidget(label_data_contratto, r, 2);
    g->addWidget(dtp_data_contratto, r++, 3);
    KVTAggiungiCampo(g, r, 0, QStringLiteral("Data patrono"), dtp_data_patrono);
    label_data_licenziamento = new QLabel(QStringLiteral("Data cessazione"), ts_Ana_Contratto);
    label_data_licenziamento->setObjectName(QStringLiteral("label_data_licenziamento"));
    label_data_licenziamento->setBuddy(dtp_data_licenziamento);
    g->addWidget(label_data_licenziamento, r, 2);
    g->addWidget(dtp_data_licenziamento, r++, 3);
    KVTAggiungiCampo(g, r, 0, QStringLiteral("Giorno di riposo"), combo_giorno_riposo);
    KVTAggiungiCampo(g, r++, 2, QStringLiteral("Contr. CUAF"), combo_cuaf);
    KVTAggiungiCampo(g, r, 0, QStringLiteral("Codice INPS"), edit_codice_inps);
    KVTAggiungiCampo(g, r++, 2, QStringLiteral("Sede di"), edit_sede_inps);
    AggiungiCampoACapo(g, r++, 0, QStringLiteral("Modalità calcolo contributi"), combo_mod_calcolo_contributi);
    g->addWidget(check_ferie_non_godute, r++, 0, 1, 4);
    g->addWidget(check_tred_dic_auto, r++, 0, 1, 4);
    g->addWidget(check_cassa_malattia, r++, 0, 1, 4);
    QLabel* etichettaComunicazioni =
        AggiungiCampoACapo(g, r++, 0, QStringLiteral("Modalità invio comunicazioni"), combo_tipo_comunicazioni, true);
    etichettaComunicazioni->setObjectName(QStringLiteral("Label71"));
    g->setRowStretch(r, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    pc_contratto->addTab(ts_Ana_Contratto, QStringLiteral("Anagrafica Contratto"));
}

void Tform_KVTContratti::CostruisciEstremi()
{
    ts_Estremi_Contratto = new QWidget(pc_contratto);
    ts_Estremi_Contratto->setObjectName(QStringLiteral("ts_Estremi_Contratto"));
    QWidget* t = ts_Estremi_Contratto;
    auto* g = new QGridLayout(t);

    edit_livello = KVTNuovoCampo(t, QStringLiteral("edit_livello"));
    edit_livello->setReadOnly(true);
    edit_livello->setFocusPolicy(Qt::NoFocus);
    cmd_livello = PulsantePiccolo(aCercaLivello, t, "cmd_livello", QStringLiteral("..."),
                                  QStringLiteral("Scegli il livello tra i minimi retributivi"));
    // Index 0 is monthly pay and 1 hourly, stored as MetodoRetribuzione. MostraContratto enables
    // edit_paga_mensile for 0 and edit_paga_oraria for 1.
    combo_metodo_retribuzione =
        Lista(t, "combo_metodo_retribuzione", {QStringLiteral("PAGA MENSILE"), QStringLiteral("PAGA ORARIA")});
    connect(combo_metodo_retribuzione, &QComboBox::activated, this,
            [this] { KVTProtetto([this] { combo_metodo_retribuzioneChange(); }); });
    // Index 0 is No; any other index fills in board and lodging.
    combo_convivenza = Lista(t, "combo_convivenza", {QStringLiteral("No"), QStringLiteral("Sì")});
    connect(combo_convivenza, &QComboBox::activated, this, [this] { KVTProtetto([this] { combo_convivenzaChange(); }); });
    // Ticked by default. A click goes through aCheckPagaMinimoRetributivo, so the controls are
    // read before the pay is reset from the minimum.
    check_paga_minimo = Casella(t, "check_paga_minimo", QStringLiteral("Paga collegata al minimo retributivo"), true);
    connect(check_paga_minimo, &QCheckBox::clicked, this, &Tform_KVTContratti::check_paga_minimoClick);
    label_minimo_in_vigore = new QLabel(t);
    label_minimo_in_vigore->setObjectName(QStringLiteral("label_minimo_in_vigore"));
    label_minimo_in_vigore->setTextFormat(Qt::PlainText);
    label_minimo_in_vigore->setWordWrap(true);
    // A new revision typed for another month shows the minimum of that month.
    connect(dtp_data_inizio_val, &QDateEdit::dateChanged, this, [this] { KVTProtetto([this] { MostraMinimoInVigore(); }); });
    edit_paga_oraria = CampoImporto(t, "edit_paga_oraria", 2);
    edit_paga_mensile = CampoImporto(t, "edit_paga_mensile", 2);
    edit_valore_superminimo = CampoImporto(t, "edit_valore_superminimo", 2);
    check_superminimo_auto =
        Casella(t, "check_superminimo_auto", QStringLiteral("Superminimo automatico, per una retribuzione lorda di "));
    connect(check_superminimo_auto, &QCheckBox::clicked, this, &Tform_KVTContratti::check_superminimo_autoClick);
    // Gross pay is typed only with the automatic superminimum; MostraContratto enables the field
    // from SuperminimoAutomatico.
    edit_retribuzione_lorda = CampoImporto(t, "edit_retribuzione_lorda", 2);
    edit_retribuzione_lorda->setEnabled(false);
    connect(edit_retribuzione_lorda, &QLineEdit::editingFinished, this,
            [this] { KVTProtetto([this] { edit_retribuzione_lordaExit(); }); });
    cb_scatti_automatici = Casella(t, "cb_scatti_automatici",
                                   QStringLiteral("Utilizza il calcolo automatico degli scatti di anzianità"), true);
    connect(cb_scatti_automatici, &QCheckBox::clicked, this, &Tform_KVTContratti::cb_scatti_automaticiClick);
    // The step value is typed only when automatic seniority steps are off; MostraContratto and
    // cb_scatti_automaticiClick keep it that way.
    edit_valore_scatti = CampoImporto(t, "edit_valore_scatti", 2);
    edit_valore_scatti->setEnabled(false);
    connect(edit_valore_scatti, &QLineEdit::editingFinished, this,
            [this] { KVTProtetto([this] { edit_valore_scattiExit(); }); });
    edit_pernottamenti = KVTNuovoCampo(t, QStringLiteral("edit_pernottamenti"));
    edit_pasti = KVTNuovoCampo(t, QStringLiteral("edit_pasti"));
    for (QLineEdit* e : {edit_pernottamenti, edit_pasti})
    {
        // Counted by the month: whole numbers, never below 0.
        FiltroTastiNumerici(e, true, false);
        // At most four characters, which is enough for a monthly count.
        e->setMaxLength(4);
        e->setMaximumWidth(60);
        e->setAlignment(Qt::AlignRight);
    }
    check_tredicesima = Casella(t, "check_tredicesima", QStringLiteral("Tredicesima"));
    check_ferie = Casella(t, "check_ferie", QStringLiteral("Ferie"));
    check_tfr = Casella(t, "check_tfr", QStringLiteral("TFR"));
    check_contr_solo_datore =
        Casella(t, "check_contr_solo_datore", QStringLiteral("Contributi a carico solo del datore"));
    check_cassa_solo_datore =
        Casella(t, "check_cassa_solo_datore", QStringLiteral("Cassa malattia a carico solo del datore"));

    const QString euro = QStringLiteral("€");
    int r = 0;
    g->addWidget(KVTEtichettaGrassetto(QStringLiteral("Retribuzione"), t), r++, 0, 1, 4);
    auto* livello = new QHBoxLayout();
    livello->addWidget(edit_livello, 1);
    livello->addWidget(cmd_livello);
    auto* etichettaLivello = new QLabel(QStringLiteral("Livello"), t);
    etichettaLivello->setBuddy(edit_livello);
    g->addWidget(etichettaLivello, r, 0);
    g->addLayout(livello, r++, 1, 1, 3);
    g->addWidget(label_minimo_in_vigore, r++, 1, 1, 3);
    KVTAggiungiCampo(g, r, 0, QStringLiteral("Metodo di retribuzione"), combo_metodo_retribuzione);
    KVTAggiungiCampo(g, r++, 2, QStringLiteral("Convivenza"), combo_convivenza);
    g->addWidget(check_paga_minimo, r++, 0, 1, 4);
    KVTAggiungiCampo(g, r, 0, QStringLiteral("Paga Oraria"), ConUnita(edit_paga_oraria, euro, t));
    KVTAggiungiCampo(g, r++, 2, QStringLiteral("Paga Mensile"), ConUnita(edit_paga_mensile, euro, t));
    KVTAggiungiCampo(g, r++, 0, QStringLiteral("Valore superminimo"), ConUnita(edit_valore_superminimo, euro, t));
    auto* automatico = new QHBoxLayout();
    automatico->addWidget(check_superminimo_auto);
    automatico->addWidget(edit_retribuzione_lorda);
    automatico->addWidget(Unita(euro, t));
    automatico->addStretch(1);
    g->addLayout(automatico, r++, 0, 1, 4);
    g->addWidget(cb_scatti_automatici, r++, 0, 1, 4);
    KVTAggiungiCampo(g, r++, 0, QStringLiteral("Valore scatto"), ConUnita(edit_valore_scatti, euro, t));

    g->addWidget(KVTEtichettaGrassetto(QStringLiteral("Vitto e Alloggio"), t), r++, 0, 1, 4);
    KVTAggiungiCampo(g, r, 0, QStringLiteral("Numero Pernottamenti"), edit_pernottamenti);
    KVTAggiungiCampo(g, r++, 2, QStringLiteral("Numero Pasti"), edit_pasti);

    g->addWidget(KVTEtichettaGrassetto(QStringLiteral("Paga comprensiva di"), t), r++, 0, 1, 4);
    auto* comprensiva = new QHBoxLayout();
    for (QCheckBox* c : {check_tredicesima, check_ferie, check_tfr})
        comprensiva->addWidget(c);
    comprensiva->addStretch(1);
    g->addLayout(comprensiva, r++, 0, 1, 4);

    g->addWidget(KVTEtichettaGrassetto(QStringLiteral("Contributi / Cassa Malattia"), t), r++, 0, 1, 4);
    g->addWidget(check_contr_solo_datore, r++, 0, 1, 4);
    g->addWidget(check_cassa_solo_datore, r++, 0, 1, 4);
    g->setRowStretch(r, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    pc_contratto->addTab(t, QStringLiteral("Estremi Contratto"));
}

void Tform_KVTContratti::CostruisciNote()
{
    ts_Note_Contratto = new QWidget(pc_contratto);
    ts_Note_Contratto->setObjectName(QStringLiteral("ts_Note_Contratto"));
    QWidget* t = ts_Note_Contratto;
    auto* v = new QVBoxLayout(t);

    combo_descrizione_nota = KVTNuovaCombo(t, QStringLiteral("combo_descrizione_nota"), true);
    combo_descrizione_nota->setMaxVisibleItems(15);
    // The typed note is cut to the length a note line may have.
    combo_descrizione_nota->lineEdit()->setMaxLength(TKVTContratti::KVT_LUNGHEZZA_NOTE);
    combo_descrizione_nota->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo_descrizione_nota->setMinimumContentsLength(20);
    // The tooltip is kept in step with both choosing an item and typing.
    connect(combo_descrizione_nota, &QComboBox::currentIndexChanged, this,
            &Tform_KVTContratti::combo_descrizione_notaChange);
    connect(combo_descrizione_nota, &QComboBox::editTextChanged, this,
            &Tform_KVTContratti::combo_descrizione_notaChange);
    cmd_Up_Nota = KVTPulsanteAzione(aUpNota, t, QStringLiteral("cmd_Up_Nota"));
    cmd_Up_Nota->setToolTip(QStringLiteral("Sposta la nota selezionata in su"));
    cmd_Down_Nota = KVTPulsanteAzione(aDownNota, t, QStringLiteral("cmd_Down_Nota"));
    cmd_Down_Nota->setToolTip(QStringLiteral("Sposta la nota selezionata in giù"));
    cmd_cancella_nota = KVTPulsanteAzione(aCancellaNota, t, QStringLiteral("cmd_cancella_nota"));
    cmd_cancella_nota->setToolTip(QStringLiteral("Toglie la nota selezionata"));
    cmd_inserisci_nota = KVTPulsanteAzione(aInserisciNota, t, QStringLiteral("cmd_inserisci_nota"));

    auto* riga = new QHBoxLayout();
    auto* etichetta = new QLabel(QStringLiteral("Descrizione"), t);
    etichetta->setBuddy(combo_descrizione_nota);
    riga->addWidget(etichetta);
    riga->addWidget(combo_descrizione_nota, 1);
    riga->addWidget(cmd_inserisci_nota);
    v->addLayout(riga);

    sg_note = KVTNuovaGriglia(t, QStringLiteral("sg_note"));
    sg_note->setColumnCount(1);
    sg_note->horizontalHeader()->hide();
    sg_note->horizontalHeader()->setStretchLastSection(true);
    // Several rows may be selected, but the note commands act on the current row only.
    sg_note->setSelectionMode(QAbstractItemView::ContiguousSelection);
    sg_note->setWordWrap(false);
    auto* elenco = new QHBoxLayout();
    elenco->addWidget(sg_note, 1);
    auto* comandi = new QVBoxLayout();
    for (QPushButton* p : {cmd_Up_Nota, cmd_Down_Nota, cmd_cancella_nota})
        comandi->addWidget(p);
    comandi->addStretch(1);
    elenco->addLayout(comandi);
    v->addLayout(elenco, 1);
    pc_contratto->addTab(t, QStringLiteral("Note Contratto"));
}

void Tform_KVTContratti::CostruisciOrari()
{
    ts_Orari_Lavoro = new QWidget(pc_contratto);
    ts_Orari_Lavoro->setObjectName(QStringLiteral("ts_Orari_Lavoro"));
    QWidget* t = ts_Orari_Lavoro;
    auto* v = new QVBoxLayout(t);

    combo_giorno_settimana = Lista(t, "combo_giorno_settimana",
                                   {QStringLiteral("LUNEDÌ"), QStringLiteral("MARTEDÌ"), QStringLiteral("MERCOLEDÌ"),
                                    QStringLiteral("GIOVEDÌ"), QStringLiteral("VENERDÌ"), QStringLiteral("SABATO"),
                                    QStringLiteral("DOMENICA")});
    cb_tutti_i_giorni = Casella(t, "cb_tutti_i_giorni", QStringLiteral("Tutti i giorni"));
    // toggled also fires on setChecked, so unticking the box from MostraContratto enables the day
    // list again.
    connect(cb_tutti_i_giorni, &QCheckBox::toggled, this, &Tform_KVTContratti::cb_tutti_i_giorniClick);
    dtp_ora_inizio = Ora(t, "dtp_ora_inizio");
    TKVTCampoOra* fine = Ora(t, "dtp_ora_fine");
    // The end field takes 00:00 as the midnight that closes the day. It is kept as dtp_ora_fine
    // below.
    fine->ImpostaFineGiornata(true);
    fine->setToolTip(QStringLiteral("00:00 (o 24:00) come fine è la mezzanotte che chiude il giorno; una fine prima "
                                    "dell'inizio è una notte, inserita come sera e mattina del giorno dopo"));
    dtp_ora_fine = fine;
    label_ore_settimanali = KVTEtichettaGrassetto(QString(), t);
    label_ore_settimanali->setObjectName(QStringLiteral("label_ore_settimanali"));
    label_ore_giornaliere = KVTEtichettaGrassetto(QString(), t);
    label_ore_giornaliere->setObjectName(QStringLiteral("label_ore_giornaliere"));
    cmd_cancella_orario = KVTPulsanteAzione(aCancellaOrario, t, QStringLiteral("cmd_cancella_orario"));
    cmd_cancella_orario->setToolTip(QStringLiteral("Toglie l'orario selezionato nell'elenco; con \"Tutti i "
                                                   "giorni\" lo toglie da ogni giorno"));
    cmd_inserisci_orario = KVTPulsanteAzione(aInserisciOrario, t, QStringLiteral("cmd_inserisci_orario"));

    auto* g = new QGridLayout();
    KVTAggiungiCampo(g, 0, 0, QStringLiteral("Giorno della settimana"), combo_giorno_settimana);
    g->addWidget(cb_tutti_i_giorni, 0, 2, 1, 2);
    KVTAggiungiCampo(g, 1, 0, QStringLiteral("Inizio orario lavorativo"), dtp_ora_inizio);
    KVTAggiungiCampo(g, 1, 2, QStringLiteral("Fine orario lavorativo"), dtp_ora_fine);
    // The commands on a row of their own, under the interval they take: the tab fits a small screen.
    auto* comandi = new QHBoxLayout();
    comandi->addWidget(cmd_inserisci_orario);
    comandi->addWidget(cmd_cancella_orario);
    comandi->addStretch(1);
    g->addLayout(comandi, 2, 1, 1, 3);
    g->setColumnStretch(4, 1);
    v->addLayout(g);

    auto* totali = new QHBoxLayout();
    totali->addWidget(new QLabel(QStringLiteral("Ore settimanali totali"), t));
    totali->addWidget(label_ore_settimanali);
    totali->addSpacing(24);
    totali->addWidget(new QLabel(QStringLiteral("Ore giornaliere medie"), t));
    totali->addWidget(label_ore_giornaliere);
    totali->addStretch(1);
    v->addLayout(totali);

    sg_orari_lavoro = KVTNuovaGriglia(t, QStringLiteral("sg_orari_lavoro"));
    // The columns are day, start, end and hours, as IntestazioneOrari names them.
    sg_orari_lavoro->setColumnCount(4);
    const int larghezze[] = {110, 100, 100, 100};
    for (int i = 0; i < 4; ++i)
        sg_orari_lavoro->setColumnWidth(i, larghezze[i]);
    v->addWidget(sg_orari_lavoro, 1);
    pc_contratto->addTab(t, QStringLiteral("Orari di Lavoro"));
}

void Tform_KVTContratti::CostruisciStorico()
{
    ts_Storico = new QWidget(pc_contratto);
    ts_Storico->setObjectName(QStringLiteral("ts_Storico"));
    QWidget* t = ts_Storico;
    auto* h = new QHBoxLayout(t);
    auto* g = new QGridLayout();
    h->addLayout(g, 3);

    struct Voce
    {
        QLineEdit** edit;
        const char* nome;
        const char* etichetta;
        const char* unita;
    };
    // The order of this table is the order of m_storico. It is also the order of the value and
    // euro arrays in MostraStorico, and of the field index aSalvaExecute takes from
    // TKVTCampoStorico, so all of them must change together.
    const Voce voci[] = {
        {&edit_storico_tfr_maturato_anno_precedente, "edit_storico_tfr_maturato_anno_precedente",
         "TFR maturato fino all'anno preced.", "€"},
        {&edit_storico_tfr_maturato_anno_corrente, "edit_storico_tfr_maturato_anno_corrente",
         "TFR maturato anno corrente", "€"},
        {&edit_storico_tfr_anticipato, "edit_storico_tfr_anticipato", "TFR anticipato anno corrente", "€"},
        {&edit_storico_tredicesima_maturata, "edit_storico_tredicesima_maturata", "Importo tredicesima maturato", "€"},
        {&edit_storico_ferie_accantonate, "edit_storico_ferie_accantonate", "Ferie accantonate", "gg"},
        {&edit_storico_tot_retrib_netta, "edit_storico_tot_retrib_netta", "Totale retrib. ricevuta netta", "€"},
        {&edit_storico_tot_contributi_versati, "edit_storico_tot_contributi_versati", "Totale contributi versati", "€"},
        {&edit_storico_lavorato_trimestre, "edit_storico_lavorato_trimestre", "Totale lavorato nel trimestre  *",
         "ore"},
        {&edit_storico_lavorato_ultima_sett, "edit_storico_lavorato_ultima_sett", "Lavorato nell'ultima settimana",
         "ore"},
        {&edit_storico_malattia_goduta, "edit_storico_malattia_goduta", "Malattia goduta nell'anno", "gg"},
    };
    int r = 0;
    auto* titolo = KVTEtichettaGrassetto(QStringLiteral("Movimenti storici del dipendente"), t);
    titolo->setObjectName(QStringLiteral("Label17"));
    g->addWidget(titolo, r++, 0, 1, 2);
    for (const Voce& voce : voci)
    {
        *voce.edit = CampoStorico(t, voce.nome, QString::fromUtf8(voce.unita) == QStringLiteral("€"));
        m_storico.append(*voce.edit);
        KVTAggiungiCampo(g, r++, 0, QString::fromUtf8(voce.etichetta),
                         ConUnita(*voce.edit, QString::fromUtf8(voce.unita), t));
    }
    // Days already declared by the earlier payroll bring no hours of their own.
    check_storico_giorni_denunciati =
        Casella(t, "check_storico_giorni_denunciati",
                QStringLiteral("Giorni della settimana prima della presa in carico già denunciati all'INPS"));
    // Ticking the box disables the last-week hours at once; MostraStorico sets the same state when
    // loading.
    connect(check_storico_giorni_denunciati, &QCheckBox::toggled, this,
            [this](bool denunciati) { edit_storico_lavorato_ultima_sett->setEnabled(!denunciati); });
    g->addWidget(check_storico_giorni_denunciati, r++, 0, 1, 2);
    g->setRowStretch(r, 1);

    auto* note = new QVBoxLayout();
    Label58 = new QLabel(QStringLiteral("I \"movimenti storici\" devono essere utilizzati solo in caso di importazione "
                                        "di un contratto preesistente (ad esempio da un altro software gestionale). "
                                        "In caso di nuovi contratti questi campi vanno lasciati bianchi."),
                         t);
    Label63 =
        new QLabel(QStringLiteral("* Allo scopo di calcolare i contributi del datore, è necessario specificare le "
                                  "ore lavorate nel trimestre qualora il contratto venga inserito in un "
                                  "trimestre incompleto. Se l'ultimo trimestre è completo, lasciare il campo "
                                  "vuoto"),
                   t);
    label_storico_settimana = new QLabel(
        QStringLiteral("Se la presa in carico cade a metà settimana, la settimana (da domenica a sabato) è contata per "
                       "intero nel trimestre del suo sabato: per i giorni precedenti la presa in carico valgono le ore "
                       "di \"Lavorato nell'ultima settimana\" o, se il campo è vuoto, quelle dell'orario di lavoro. "
                       "Spuntare la casella se quei giorni sono già stati denunciati all'INPS da chi gestiva prima il "
                       "rapporto: la settimana è allora contata dal giorno della presa in carico."),
        t);
    label_storico_settimana->setObjectName(QStringLiteral("label_storico_settimana"));
    for (QLabel* l : {Label58, Label63, label_storico_settimana})
    {
        l->setWordWrap(true);
        QPalette grigio = l->palette();
        grigio.setColor(QPalette::WindowText, Qt::darkGray);
        l->setPalette(grigio);
        note->addWidget(l);
    }
    Label58->setObjectName(QStringLiteral("Label58"));
    Label63->setObjectName(QStringLiteral("Label63"));
    note->addStretch(1);
    h->addLayout(note, 2);
    pc_contratto->addTab(t, QStringLiteral("Storico"));
}

void Tform_KVTContratti::CostruisciVarie()
{
    ts_Varie = new QWidget(pc_contratto);
    ts_Varie->setObjectName(QStringLiteral("ts_Varie"));
    QWidget* t = ts_Varie;
    auto* v = new QVBoxLayout(t);
    auto* titoloServizi = KVTEtichettaGrassetto(QStringLiteral("Servizi erogati per questo contratto"), t);
    titoloServizi->setObjectName(QStringLiteral("Label50"));
    v->addWidget(titoloServizi);
    check_contratto = Casella(t, "check_contratto", QStringLiteral("Contratto di lavoro"));
    check_bollettini = Casella(t, "check_bollettini", QStringLiteral("Bollettini INPS"));
    check_cud = Casella(t, "check_cud", QStringLiteral("CUD"));
    check_busta = Casella(t, "check_busta", QStringLiteral("Buste paga"));
    auto* servizi = new QHBoxLayout();
    for (QCheckBox* c : {check_contratto, check_bollettini, check_cud, check_busta})
        servizi->addWidget(c);
    servizi->addStretch(1);
    v->addLayout(servizi);
    v->addSpacing(8);
    auto* titoloAnomalie = KVTEtichettaGrassetto(QStringLiteral("Anomalie riscontrate nel contratto"), t);
    titoloAnomalie->setObjectName(QStringLiteral("Label66"));
    v->addWidget(titoloAnomalie);
    memo_anomalie = new QPlainTextEdit(t);
    memo_anomalie->setObjectName(QStringLiteral("memo_anomalie"));
    // The anomalies are shown only, never typed; MostraContratto fills the box.
    memo_anomalie->setReadOnly(true);
    memo_anomalie->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont grassetto = memo_anomalie->font();
    grassetto.setBold(true);
    memo_anomalie->setFont(grassetto);
    QPalette marrone = memo_anomalie->palette();
    marrone.setColor(QPalette::Text, QColor(128, 0, 0));
    memo_anomalie->setPalette(marrone);
    v->addWidget(memo_anomalie, 1);
    pc_contratto->addTab(t, QStringLiteral("Varie"));
}

// ---------------------------------------------------------------------------------------------
// Life of the window

void Tform_KVTContratti::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Column widths are worked out at every show, since the list's final width is known only then.
    FormResize();
    // The rest runs only on the first show. m_inizializzata also lets ContrattoModificato act from
    // then on.
    if (m_inizializzata)
        return;
    m_inizializzata = true;
    KVTProtetto(
        [this]
        {
            ContrattoCorrente = InizializzaDatiContratto();
            // The province shown is kept while the list of provinces is reloaded.
            const QString testo = combo_provincia->currentText();
            combo_provincia->clear();
            combo_provincia->addItems(TKVTLuoghi::Province());
            KVTMostraTestoCombo(combo_provincia, testo);
            Reimposta();
            BloccaModifica();
        });
}

void Tform_KVTContratti::resizeEvent(QResizeEvent* evento)
{
    QDialog::resizeEvent(evento);
    FormResize();
}

void Tform_KVTContratti::FormResize()
{
    const int larghezza = sg_contratti->width();
    // The five columns first get 12, 8, 36, 36 and 8 shares of the width; the loop below then
    // enforces the minimums.
    ImpostaLarghezzeColonne(sg_contratti, QStringLiteral("12,8,36,36,8"), larghezza);
    // Number, state and anomaly keep at least the room of their header (the state also of its
    // longest word); the names of employer and worker share what is left.
    int strette = 0;
    for (int i : {0, 1, 4})
    {
        int minima = sg_contratti->horizontalHeader()->sectionSizeHint(i);
        if (i == 1)
            for (const QString& stato : KVTStatiContratto())
                minima = std::max(minima, sg_contratti->fontMetrics().horizontalAdvance(stato) + 12);
        sg_contratti->setColumnWidth(i, std::max(sg_contratti->columnWidth(i), minima));
        strette += sg_contratti->columnWidth(i);
    }
    // The names take the width left, less the room of a vertical scroll bar.
    const int barra = sg_contratti->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, sg_contratti);
    // For example, a width of 360 with a frame of 1, a 16-pixel scroll bar and narrow columns of
    // 120 leaves 360 - 2 - 16 - 120 = 222, so 111 for each name column. An odd 223 gives 111 and
    // 112. With no room left, the names keep their first widths.
    const int resto = larghezza - 2 * sg_contratti->frameWidth() - barra - strette;
    if (resto > 0)
    {
        sg_contratti->setColumnWidth(2, resto / 2);
        sg_contratti->setColumnWidth(3, resto - resto / 2);
    }
}

void Tform_KVTContratti::Reimposta()
{
    IntestazioneElenco();
    IntestazioneNote();
    IntestazioneOrari();
    // The stock notes: one description a line, in UTF-8; without the file the list is empty.
    QStringList descrizioni;
    // The file sits in the Data folder under the application folder. Blank lines are skipped, and
    // without the file the list is empty.
    QFile file(CartellaApplicazione() + QStringLiteral("Data/NoteContratto.txt"));
    if (file.open(QIODevice::ReadOnly))
        for (const QString& riga : Righe(QString::fromUtf8(file.readAll())))
            if (!riga.trimmed().isEmpty())
                descrizioni.append(riga);
    combo_descrizione_nota->clear();
    combo_descrizione_nota->addItems(descrizioni);
    // Reloads the list in the current order, which also clears the selected row.
    OrdinaElenco(TipoOrdinamento);
    ContrattoCorrente = InizializzaDatiContratto();
    // Nothing counts as read any more, so a save and MostraSeCambiato have no revision to compare
    // with.
    m_letta = {};
    cb_altre_versioni->clear();
    // Cleared so that MostraContratto loads the opening balances of the empty contract.
    m_storicoLetto = false;
    MostraContratto(ContrattoCorrente);
    KVTInterazione().ElaboraMessaggi();
}

void Tform_KVTContratti::IntestazioneElenco()
{
    // The selected row is forgotten because the rows are removed.
    RigaSelezionata = -1;
    sg_contratti->clearContents();
    sg_contratti->setRowCount(0);
    sg_contratti->setColumnCount(5);
    sg_contratti->setHorizontalHeaderLabels({QStringLiteral("Numero"), QStringLiteral("Stato"),
                                             QStringLiteral("Datore"), QStringLiteral("Dipendente"),
                                             QStringLiteral("Anom.")});
    FormResize();
    // Every rebuild of the list brings the first tab forward; ContrattoModificato puts the earlier
    // tab back.
    pc_contratto->setCurrentWidget(ts_Ana_Contratto);
}

void Tform_KVTContratti::IntestazioneNote()
{
    sg_note->clearContents();
    // One empty row; MostraNote later sizes the grid to the lines of the notes.
    sg_note->setRowCount(1);
}

void Tform_KVTContratti::IntestazioneOrari()
{
    sg_orari_lavoro->clearContents();
    sg_orari_lavoro->setRowCount(0);
    sg_orari_lavoro->setHorizontalHeaderLabels(
        {QStringLiteral("Giorno"), QStringLiteral("dalle ore"), QStringLiteral("alle ore"), QStringLiteral("N° ore")});
}

void Tform_KVTContratti::OrdinaElenco(int tipo)
{
    // 6 is the number of sort columns that ColonneOrdine returns.
    CaricaElenco(ColonneOrdine(tipo), 6);
}

void Tform_KVTContratti::CaricaElenco(const QStringList& colonne, int numero)
{
    IntestazioneElenco();
    int conteggio = 0;
    TKVTContratti contratti;
    const QList<SKVTDatiContratto> elenco =
        contratti.ElencoContratti(QDate::currentDate(), colonne, numero, true, TestoRicerca, conteggio);
    const QHash<QString, QString> stati = contratti.StatiContratti();
    for (const SKVTDatiContratto& c : elenco)
    {
        if (cb_anomali->isChecked() && !c.Anomalie)
            continue;
        const int r = sg_contratti->rowCount();
        sg_contratti->insertRow(r);
        // A contract missing from the state map shows KVTStatoContrattoAttivo(false). The anomaly
        // column holds "X" or a space.
        const QStringList celle = {c.NumContratto, stati.value(c.NumContratto, KVTStatoContrattoAttivo(false)),
                                   c.Datore.Cognome + u' ' + c.Datore.Nome,
                                   c.Dipendente.Cognome + u' ' + c.Dipendente.Nome,
                                   c.Anomalie ? QStringLiteral("X") : QStringLiteral(" ")};
        for (int i = 0; i < celle.size(); ++i)
        {
            auto* cella = new QTableWidgetItem(celle.at(i));
            if (i == 4)
                cella->setTextAlignment(Qt::AlignCenter);
            sg_contratti->setItem(r, i, cella);
        }
    }
    // No row is current after loading, so a double click before a choice opens nothing.
    sg_contratti->setCurrentCell(-1, -1);
    RigaSelezionata = -1;
}

void Tform_KVTContratti::BloccaModifica()
{
    // Browsing mode: the editor and its commands are disabled, and New is enabled only for a user
    // allowed on personal data.
    panel_main_info->setEnabled(false);
    pc_contratto->setEnabled(false);
    aAnnulla->setEnabled(false);
    aSalva->setEnabled(false);
    aCancella->setEnabled(false);
    aNuovo->setEnabled(KVTLivelloConsente(TKVTAmbito::DatiAnagrafici));
    m_modifiche->Termina();
}

void Tform_KVTContratti::SbloccaModifica()
{
    panel_main_info->setEnabled(true);
    pc_contratto->setEnabled(true);
    // Editing mode: the editor is enabled for every user, but cancel, save and delete follow the
    // permission. New stays disabled until editing ends.
    const bool consentito = KVTLivelloConsente(TKVTAmbito::DatiAnagrafici);
    aAnnulla->setEnabled(consentito);
    aSalva->setEnabled(consentito);
    aCancella->setEnabled(consentito);
    aNuovo->setEnabled(false);
    // What the editor shows now is the contract as stored (or a new one): changes count from here.
    if (consentito)
        m_modifiche->Segna();
    else
        m_modifiche->Termina();
}

void Tform_KVTContratti::PianificaAggiornamento()
{
    // MostraContratto sets controls whose signals would otherwise schedule a read of half-written
    // controls.
    if (!CaricamentoInCorso)
        m_aggiornamento->start();
}

void Tform_KVTContratti::alContrattiUpdate()
{
    // A pending timed read is dropped because this one replaces it. Passing true normalizes even
    // the focused date fields.
    m_aggiornamento->stop();
    NormalizzaDate(true);
    LeggiControlli();
}

// ---------------------------------------------------------------------------------------------
// List and search

void Tform_KVTContratti::sg_contrattiSelectCell(int riga, int)
{
    RigaSelezionata = riga;
}

void Tform_KVTContratti::sg_contrattiDblClick()
{
    // Only a row of a contract opens one (never the header or an empty list).
    if (RigaSelezionata < 0 || RigaSelezionata >= sg_contratti->rowCount() || !sg_contratti->item(RigaSelezionata, 0))
        return;
    const QString numero = sg_contratti->item(RigaSelezionata, 0)->text();
    TKVTContratti contratti;
    cb_altre_versioni->clear();
    // The revisions come as one date per line. Blank lines are filtered out and the last line is
    // chosen.
    cb_altre_versioni->addItems(Righe(contratti.Revisioni(numero)).filter(QRegularExpression(QStringLiteral("\\S"))));
    cb_altre_versioni->setCurrentIndex(cb_altre_versioni->count() - 1);
    // A line that is not a date, or no lines at all, opens the contract as of today.
    QDate data = KVTDataDaTesto(cb_altre_versioni->currentText());
    if (!data.isValid())
        data = QDate::currentDate();
    ApriContratto(numero, data);
}

void Tform_KVTContratti::ApriContratto(const QString& numero, const QDate& data)
{
    TKVTContratti contratti;
    // Loads the full contract as of the date. Leggi then takes the revision as stored, so it can
    // be compared at save time.
    ContrattoCorrente = contratti.CaricaCompleto(numero, data, 0, false);
    m_letta = contratti.Leggi(ContrattoCorrente.NumContratto, ContrattoCorrente.DataInizioVal);
    // The opening balances are read again for the contract just opened.
    m_storicoLetto = false;
    MostraContratto(ContrattoCorrente);
    SbloccaModifica();
}

void Tform_KVTContratti::MostraSeCambiato()
{
    if (!m_letta.Presente)
        return;
    try
    {
        // The revision is unchanged since it was read, so the window stays as it is.
        if (TKVTContratti().Leggi(m_letta.NumContratto, m_letta.DataInizioVal) == m_letta)
            return;
    }
    catch (const EKVTDatabase&)
    {
        return; // the typed data stay in the window for a further save
    }
    // Changed elsewhere since it was read: the revision as it now is (another revision of the contract
    // when this one was deleted), or an empty window when the contract is gone.
    const QString numero = m_letta.NumContratto;
    const QString revisioni = TKVTContratti().Revisioni(numero);
    // No revisions left means the contract is gone.
    if (revisioni.trimmed().isEmpty())
    {
        ContrattoCorrente = InizializzaDatiContratto();
        m_letta = {};
        Reimposta();
        BloccaModifica();
        return;
    }
    // Signals are blocked while the list is refilled, so no revision is opened halfway.
    cb_altre_versioni->blockSignals(true);
    cb_altre_versioni->clear();
    cb_altre_versioni->addItems(Righe(revisioni).filter(QRegularExpression(QStringLiteral("\\S"))));
    const int indice = cb_altre_versioni->findText(m_letta.DataInizioVal.toString(QStringLiteral("dd/MM/yyyy")));
    // The revision that was read is selected again if it is still listed; otherwise the last one
    // is.
    cb_altre_versioni->setCurrentIndex(indice >= 0 ? indice : cb_altre_versioni->count() - 1);
    cb_altre_versioni->blockSignals(false);
    QDate data = KVTDataDaTesto(cb_altre_versioni->currentText());
    ApriContratto(numero, data.isValid() ? data : QDate::currentDate());
}

void Tform_KVTContratti::sg_contrattiFixedCellClick(int colonna)
{
    // The anomaly column (4) does not sort the list.
    if (colonna < 0 || colonna > 3)
        return;
    TipoOrdinamento = colonna;
    OrdinaElenco(TipoOrdinamento);
}

void Tform_KVTContratti::edit_trovaExit()
{
    TestoRicerca = edit_trova->text().trimmed();
}

void Tform_KVTContratti::aCercaContrattoExecute()
{
    // Enter in the search box searches what it holds, as leaving it would.
    edit_trovaExit();
    // A search drops the contract being edited: the list reloads and the editor locks.
    Reimposta();
    BloccaModifica();
}

void Tform_KVTContratti::cb_anomaliClick()
{
    OrdinaElenco(TipoOrdinamento);
}

// ---------------------------------------------------------------------------------------------
// Showing and reading a contract

void Tform_KVTContratti::MostraContratto(const SKVTDatiContratto& c)
{
    // Setting the pay check boxes from here runs none of their logic; the flag is lowered also
    // when a look-up below fails.
    Caricamento caricamento(CaricamentoInCorso);
    TKVTContratti contratti;
    edit_codice->setText(c.NumContratto);
    // A new contract's revision follows "Data inizio elaborazione" (NormalizzaDate); a stored
    // contract gets a new revision from the month typed here.
    const bool nuovo = c.NumContratto.isEmpty();
    // A stored contract shows its own revision month and lets the user change it; a new one shows
    // the 1st of its start month and keeps the field disabled.
    dtp_data_inizio_val->setDate(nuovo ? PrimoDelMese(c.DataIni) : c.DataInizioVal);
    dtp_data_inizio_val->setEnabled(!nuovo);
    dtp_data_inizio_val->setToolTip(
        nuovo ? QStringLiteral("Un nuovo contratto vale dal mese di \"Data inizio elaborazione\" (il mese di "
                               "assunzione, o quello di presa in carico)")
              : QStringLiteral("Per inserire una nuova revisione indicare il mese da cui vale e salvare"));
    edit_datore->setText(TestoPersona(c.Datore));
    edit_dipendente->setText(TestoPersona(c.Dipendente));
    edit_persona_assistita->setText(TestoPersona(c.PersonaAssistita));
    edit_indirizzo->setText(c.IndLuogoLav);
    edit_citta->setText(c.CittaLuogoLav);
    edit_cap->setText(c.CapLuogoLav);
    // A province that is not among the codes (a former one, data taken over) stays as written.
    KVTMostraTestoCombo(combo_provincia, c.ProvLuogoLav);

    // Qualification and level are shown by their descriptions, looked up from the codes.
    edit_qualifica->setText(contratti.DescrizioneQualifica(c.Qualifiche_ID));
    edit_livello->setText(contratti.DescrizioneLivello(c.Livello_Cod));

    dtp_data_assunzione->setDate(c.DataAss);
    dtp_data_inizio->setDate(c.DataIni);
    // Remembers the start shown, so dtp_data_assunzioneChange can tell a start the user changed
    // from one still proposed.
    m_dataIniProposta = c.DataIni;
    KVTMostraTestoCombo(combo_tipo_contratto, c.TipoAssunzione);
    const bool determinato = combo_tipo_contratto->currentIndex() == 0;
    dtp_data_contratto->setVisible(determinato);
    label_data_contratto->setVisible(determinato);
    // Only a contract with a recorded end shows the end field and its label.
    const bool licenziato = c.DataLic != DataNulla();
    dtp_data_licenziamento->setVisible(licenziato);
    label_data_licenziamento->setVisible(licenziato);
    dtp_data_licenziamento->setDate(c.DataLic);
    dtp_data_contratto->setDate(c.DataFineContratto);
    dtp_data_patrono->setDate(c.DataPatrono);

    // GiornoRip 1 to 7 maps to indices 0 to 6.
    ScegliIndice(combo_giorno_riposo, c.GiornoRip - 1);
    ScegliIndice(combo_cuaf, c.Cuaf);
    edit_codice_inps->setText(c.CodInps);
    edit_sede_inps->setText(c.SedeInps);
    check_ferie_non_godute->setChecked(c.AddebitoFERNG);
    check_cassa_malattia->setChecked(c.CassaMalattia);
    check_tred_dic_auto->setChecked(c.TredDicAuto);
    ScegliIndice(combo_tipo_comunicazioni, c.TipoComunicazioni);
    check_contr_solo_datore->setChecked(c.ContrSoloDatore);
    check_cassa_solo_datore->setChecked(c.CassaSoloDatore);
    ScegliIndice(combo_mod_calcolo_contributi, c.ModCalcoloContributi);
    edit_pasti->setText(QString::number(c.Pasti));
    edit_pernottamenti->setText(QString::number(c.Pernott));

    // A pay linked to the minimum-wage table cannot be typed.
    edit_paga_oraria->setEnabled(!ContrattoCorrente.PagaCollegataMinimo && ContrattoCorrente.MetodoRetribuzione == 1);
    edit_paga_mensile->setEnabled(!ContrattoCorrente.PagaCollegataMinimo && ContrattoCorrente.MetodoRetribuzione == 0);
    ScegliIndice(combo_metodo_retribuzione, c.MetodoRetribuzione);
    ScegliIndice(combo_convivenza, c.Convivenza);
    edit_paga_mensile->setText(TestoImportoCampo(c.PagaMen));
    edit_paga_oraria->setText(TestoImportoCampo(c.PagaOra));

    if (c.SuperminimoAutomatico)
    {
        // With the automatic superminimum, the field shows gross pay less the base pay of the
        // method. Gross 1200 with monthly pay 1000 shows 200.
        if (c.MetodoRetribuzione == 0)
            edit_valore_superminimo->setText(TestoImportoCampo(c.RetribuzioneLorda - c.PagaMen));
        else if (c.MetodoRetribuzione == 1)
            edit_valore_superminimo->setText(TestoImportoCampo(c.RetribuzioneLorda - c.PagaOra));
    }
    else
        edit_valore_superminimo->setText(TestoImportoCampo(c.Superminimo));
    edit_valore_superminimo->setEnabled(!c.SuperminimoAutomatico);

    edit_retribuzione_lorda->setText(TestoImportoCampo(c.RetribuzioneLorda));
    check_paga_minimo->setChecked(c.PagaCollegataMinimo);
    check_superminimo_auto->setChecked(c.SuperminimoAutomatico);
    // The automatic superminimum follows a pay linked to the minimum, its gross pay the box.
    check_superminimo_auto->setEnabled(c.PagaCollegataMinimo);
    edit_retribuzione_lorda->setEnabled(c.SuperminimoAutomatico);
    cb_scatti_automatici->setChecked(c.ScattiAutomatici);
    edit_valore_scatti->setText(TestoImportoCampo(c.ValoreScatti));
    edit_valore_scatti->setEnabled(!c.ScattiAutomatici);

    label_ore_settimanali->setText(NumeroBreve(c.OreSett));
    label_ore_giornaliere->setText(NumeroBreve(c.OreGiorn));
    check_tredicesima->setChecked(c.TredicesimaCompreso);
    check_ferie->setChecked(c.FerieCompreso);
    check_tfr->setChecked(c.TfrCompreso);
    check_contratto->setChecked(c.ServContratto);
    check_busta->setChecked(c.ServBusta);
    check_bollettini->setChecked(c.ServBollettino);
    check_cud->setChecked(c.ServCUD);

    combo_descrizione_nota->setCurrentIndex(-1);
    combo_descrizione_nota->setEditText(QString());
    MostraNote(c);
    MostraOrari(c);

    MostraMinimoInVigore();

    // Anomaly lines are shown with plain line ends and no leading or trailing blanks. The warning
    // on the first tab appears exactly when there is text.
    memo_anomalie->setPlainText(Righe(c.TestoAnomalie).join(u'\n').trimmed());
    label_trovate_anomalie->setVisible(!memo_anomalie->toPlainText().isEmpty());

    // Balances typed for the contract shown stay until it is saved, left or shown afresh; so do
    // the day and times being typed into the timetable ("Tutti i giorni" stays ticked while the
    // slots of a week go in).
    if (!m_storicoLetto || c.NumContratto != m_numeroStorico)
    {
        // The timetable's day and times are reset together with the balances, and only when a
        // different contract is shown.
        cb_tutti_i_giorni->setChecked(false);
        dtp_ora_inizio->setTime(QTime(0, 0));
        dtp_ora_fine->setTime(QTime(0, 0));
        MostraStorico(c);
        m_storicoLetto = true;
        m_numeroStorico = c.NumContratto;
    }
}

void Tform_KVTContratti::MostraStorico(const SKVTDatiContratto& c)
{
    TKVTDatiStorici storici;
    storici.Dati.Contratto = c;
    storici.Dati.DataInizioVal = c.DataInizioVal;
    storici.Dati.DataIni = c.DataIni;
    // Carica reads the balances for the contract and the two dates set just above.
    storici.Carica();
    const SKVTDatiStorici& d = storici.Dati;
    // An amount or a count of 0 is no balance: its field stays empty. The hours are shown as
    // given, 0 too, since an empty field has a meaning of its own (the timetable's hours).
    const auto dato = [](double v) { return v != 0 ? std::optional<double>(v) : std::nullopt; };
    const std::optional<double> importi[] = {
        dato(d.TFRMaturatoAnnoPrecedente), dato(d.TFRMaturatoAnnoCorrente), dato(d.TFRAnticipato),
        dato(d.TredicesimaMaturata),       dato(d.FerieAccantonate),        dato(d.TotRetribNetta),
        dato(d.TotContributiVersati),      d.LavoratoTrimestre,             d.LavoratoUltimaSett,
        dato(d.MalattiaGoduta)};
    // Parallel to importi and to m_storico: true marks the euro fields.
    const bool euro[] = {true, true, true, true, false, true, true, false, false, false};
    for (int i = 0; i < m_storico.size(); ++i)
        m_storico.at(i)->setText(TestoStorico(importi[i], euro[i]));
    check_storico_giorni_denunciati->setChecked(d.GiorniPresaDenunciati);
    edit_storico_lavorato_ultima_sett->setEnabled(!d.GiorniPresaDenunciati);
}

SKVTDatiStorici Tform_KVTContratti::LeggiStorico() const
{
    SKVTDatiStorici d = InizializzaDatiStorici();
    d.Contratto = ContrattoCorrente;
    d.DataInizioVal = ContrattoCorrente.DataInizioVal;
    d.DataIni = ContrattoCorrente.DataIni;
    d.TFRMaturatoAnnoPrecedente = ImportoDaTesto(edit_storico_tfr_maturato_anno_precedente->text());
    d.TFRMaturatoAnnoCorrente = ImportoDaTesto(edit_storico_tfr_maturato_anno_corrente->text());
    d.TFRAnticipato = ImportoDaTesto(edit_storico_tfr_anticipato->text());
    d.TredicesimaMaturata = ImportoDaTesto(edit_storico_tredicesima_maturata->text());
    d.FerieAccantonate = ImportoDaTesto(edit_storico_ferie_accantonate->text());
    d.TotRetribNetta = ImportoDaTesto(edit_storico_tot_retrib_netta->text());
    d.TotContributiVersati = ImportoDaTesto(edit_storico_tot_contributi_versati->text());
    // Gross pay is not typed: a net of 10000 and contributions of 2000 give 12000.
    d.TotRetribLorda = d.TotRetribNetta + d.TotContributiVersati;
    // Both hour fields keep an empty field apart from 0.
    d.LavoratoTrimestre = ValoreStorico(edit_storico_lavorato_trimestre);
    d.MalattiaGoduta = ImportoDaTesto(edit_storico_malattia_goduta->text());
    d.LavoratoUltimaSett = ValoreStorico(edit_storico_lavorato_ultima_sett);
    d.GiorniPresaDenunciati = check_storico_giorni_denunciati->isChecked();
    return d;
}

void Tform_KVTContratti::LeggiControlli()
{
    SKVTDatiContratto& c = ContrattoCorrente;
    // Texts go through LeggiTesto and amounts through LeggiImporto, so stored values the user has
    // not changed come back exactly.
    c.DataInizioVal = dtp_data_inizio_val->date();
    c.IndLuogoLav = LeggiTesto(edit_indirizzo->text(), c.IndLuogoLav);
    c.CittaLuogoLav = LeggiTesto(edit_citta->text(), c.CittaLuogoLav);
    c.CapLuogoLav = LeggiTesto(edit_cap->text(), c.CapLuogoLav);
    c.ProvLuogoLav = LeggiTesto(combo_provincia->currentText(), c.ProvLuogoLav);
    c.DataAss = dtp_data_assunzione->date();
    c.DataIni = dtp_data_inizio->date();
    // No type chosen stores an empty text.
    c.TipoAssunzione = combo_tipo_contratto->currentIndex() < 0 ? QString() : combo_tipo_contratto->currentText();
    // An open-ended contract has no term: the date of a fixed term chosen before is not kept.
    c.DataFineContratto = dtp_data_contratto->date();
    if (!KVTTermineContratto(c).isValid())
        c.DataFineContratto = DataNulla();
    c.DataPatrono = dtp_data_patrono->date();
    // No day chosen gives 0 (-1 + 1).
    c.GiornoRip = combo_giorno_riposo->currentIndex() + 1;
    c.Cuaf = combo_cuaf->currentIndex();
    c.CodInps = LeggiTesto(edit_codice_inps->text(), c.CodInps);
    c.SedeInps = LeggiTesto(edit_sede_inps->text(), c.SedeInps);
    c.AddebitoFERNG = check_ferie_non_godute->isChecked();
    c.CassaMalattia = check_cassa_malattia->isChecked();
    c.TredDicAuto = check_tred_dic_auto->isChecked();
    c.TipoComunicazioni = combo_tipo_comunicazioni->currentIndex();
    c.ContrSoloDatore = check_contr_solo_datore->isChecked();
    c.CassaSoloDatore = check_cassa_solo_datore->isChecked();
    c.ModCalcoloContributi = combo_mod_calcolo_contributi->currentIndex();
    c.MetodoRetribuzione = combo_metodo_retribuzione->currentIndex();
    c.Convivenza = combo_convivenza->currentIndex();
    c.Pasti = LeggiIntero(edit_pasti);
    c.Pernott = LeggiIntero(edit_pernottamenti);
    c.PagaCollegataMinimo = check_paga_minimo->isChecked();
    c.Superminimo = LeggiImporto(edit_valore_superminimo, c.Superminimo, 2);
    c.RetribuzioneLorda = LeggiImporto(edit_retribuzione_lorda, c.RetribuzioneLorda, 2);
    c.PagaMen = LeggiImporto(edit_paga_mensile, c.PagaMen, 2);
    c.PagaOra = LeggiImporto(edit_paga_oraria, c.PagaOra, 2);
    // The totals are labels that MostraContratto sets with NumeroBreve. A value is parsed back
    // only when its text differs from that form, so 37,3333333333333 shown for 37.333333333333336
    // keeps the exact stored value.
    if (label_ore_settimanali->text() != NumeroBreve(c.OreSett))
        c.OreSett = ImportoDaTesto(label_ore_settimanali->text());
    if (label_ore_giornaliere->text() != NumeroBreve(c.OreGiorn))
        c.OreGiorn = ImportoDaTesto(label_ore_giornaliere->text());
    c.TredicesimaCompreso = check_tredicesima->isChecked();
    c.FerieCompreso = check_ferie->isChecked();
    c.TfrCompreso = check_tfr->isChecked();
    c.ServContratto = check_contratto->isChecked();
    c.ServBusta = check_busta->isChecked();
    c.ServBollettino = check_bollettini->isChecked();
    c.ServCUD = check_cud->isChecked();
    c.ScattiAutomatici = cb_scatti_automatici->isChecked();
    c.ValoreScatti = LeggiImporto(edit_valore_scatti, c.ValoreScatti, 2);
}

void Tform_KVTContratti::dtp_data_assunzioneChange(const QDate& assunzione)
{
    // A contract never saved starts its processing in the hiring month, until the user chooses
    // another start: a start left as proposed follows every change of the hiring date.
    if (CaricamentoInCorso || !ContrattoCorrente.NumContratto.isEmpty() || dtp_data_inizio->date() != m_dataIniProposta)
        return;
    // The new proposal is remembered, so the next change of the hiring date moves the start again.
    m_dataIniProposta = assunzione;
    dtp_data_inizio->setDate(assunzione);
}

void Tform_KVTContratti::NormalizzaDate(bool tutte)
{
    // With tutte false, a field that has focus is skipped because it is being typed into.
    const auto libera = [tutte](const QDateEdit* d) { return tutte || !d->hasFocus(); };
    const QDate a = dtp_data_assunzione->date();
    if (libera(dtp_data_inizio) && libera(dtp_data_assunzione))
    {
        const QDate i = dtp_data_inizio->date();
        QDate nuova = i;
        // With a hiring date of 15/03/2025: a start of 28/03/2025 becomes 15/03/2025 (same month),
        // 10/02/2025 becomes 15/03/2025 (before the hiring), and 20/05/2025 becomes 01/05/2025.
        const bool stessoMese = i.year() == a.year() && i.month() == a.month();
        // On or before the hiring day, or in the hiring month: the hiring day; later: the 1st.
        if (i <= a || stessoMese)
            nuova = a;
        else
            nuova = PrimoDelMese(i);
        // Only an actual change is written, so dateChanged does not fire for nothing.
        if (nuova != i)
            dtp_data_inizio->setDate(nuova);
    }
    if (ContrattoCorrente.NumContratto.isEmpty())
    {
        // A new contract has one revision, in force from the first month the program pays: the
        // hiring month, or the month processing starts for a contract taken over.
        const QDate v = PrimoDelMese(dtp_data_inizio->date());
        if (dtp_data_inizio_val->date() != v)
            dtp_data_inizio_val->setDate(v);
    }
    else if (libera(dtp_data_inizio_val))
    {
        const QDate v = dtp_data_inizio_val->date();
        // A stored contract's revision month always starts on the 1st: 17/04/2025 becomes
        // 01/04/2025.
        if (v.day() != 1)
            dtp_data_inizio_val->setDate(PrimoDelMese(v));
    }
}

// The parameter is not read: the notes of ContrattoCorrente are shown and edited in place.
void Tform_KVTContratti::MostraNote(const SKVTDatiContratto&)
{
    // Doubled line breaks become one, in the record too, so that row r is line r.
    QString& note = ContrattoCorrente.Note;
    // For example, "a\r\n\r\nb" becomes "a\r\nb".
    note.replace(QStringLiteral("\r\n\r\n"), kCrLf);
    const QStringList righe = Righe(note);
    sg_note->clearContents();
    sg_note->setRowCount(static_cast<int>(righe.size()));
    for (int r = 0; r < righe.size(); ++r)
        sg_note->setItem(r, 0, new QTableWidgetItem(righe.at(r)));
}

void Tform_KVTContratti::MostraOrari(const SKVTDatiContratto& c)
{
    IntestazioneOrari();
    TKVTDate date;
    // The count is capped at the list's size, and the row count below at 0, so the loop never
    // reads past the list.
    const int n = std::min<int>(c.OrariDiLavoroCount, static_cast<int>(c.OrariDiLavoro.size()));
    sg_orari_lavoro->setRowCount(std::max(n, 0));
    for (int i = 0; i < n; ++i)
    {
        const SKVTOrariDiLavoro& f = c.OrariDiLavoro.at(i);
        // Day names come from the ISO day number; start, end and hours are all minutes, shown as
        // HH:mm.
        const QStringList celle = {date.NomeGiornoIso(f.NumGiornoSet), date.MinutiInOra(f.OraDa),
                                   date.MinutiInOra(f.OraA), date.MinutiInOra(f.NumOre)};
        for (int k = 0; k < celle.size(); ++k)
            sg_orari_lavoro->setItem(i, k, new QTableWidgetItem(celle.at(k)));
    }
}

void Tform_KVTContratti::NuovoContratto(bool azzera)
{
    if (azzera)
    {
        ContrattoCorrente = InizializzaDatiContratto();
        // A new contract's revision is the 1st of its start month.
        ContrattoCorrente.DataInizioVal = PrimoDelMese(ContrattoCorrente.DataIni);
        m_letta = {};
    }
    IntestazioneNote();
    IntestazioneOrari();
    cb_altre_versioni->clear();
    m_storicoLetto = false;
    MostraContratto(ContrattoCorrente);
}

void Tform_KVTContratti::RicalcolaContratto()
{
    LeggiControlli();
    const SKVTDatiContratto prima = ContrattoCorrente;
    // CalcolaDerivati works out the dependent values from the controls just read.
    ContrattoCorrente = TKVTContratti().CalcolaDerivati(ContrattoCorrente);
    // A pay linked to the minimum is stored as 0 and worked out from the table when read: the
    // window keeps showing the minimum.
    if (prima.PagaCollegataMinimo)
    {
        ContrattoCorrente.PagaMen = prima.PagaMen;
        ContrattoCorrente.PagaOra = prima.PagaOra;
    }
    MostraContratto(ContrattoCorrente);
}

// ---------------------------------------------------------------------------------------------
// Notes, timetable, new and cancel

void Tform_KVTContratti::aInserisciNotaExecute()
{
    QString& note = ContrattoCorrente.Note;
    // A separator goes only between notes, so the first note starts the text.
    if (!note.isEmpty())
        note += kCrLf;
    note += combo_descrizione_nota->currentText();
    MostraNote(ContrattoCorrente);
    combo_descrizione_nota->setFocus();
}

void Tform_KVTContratti::aCancellaNotaExecute()
{
    QStringList righe = Righe(ContrattoCorrente.Note);
    const int r = sg_note->currentRow();
    const QTableWidgetItem* cella = r >= 0 ? sg_note->item(r, 0) : nullptr;
    const QString testo = cella ? cella->text() : QString();
    for (qsizetype i = 0; i < righe.size(); ++i)
        if (righe.at(i).compare(testo, Qt::CaseInsensitive) == 0)
        {
            righe.removeAt(i);
            break;
        }
    // The remaining lines are written back with CR LF after each one.
    ContrattoCorrente.Note = TestoDaRighe(righe);
    MostraNote(ContrattoCorrente);
}

void Tform_KVTContratti::aUpNotaExecute()
{
    const int r = sg_note->currentRow();
    // The first row cannot move up, and a row past the notes' lines does nothing.
    if (r <= 0)
        return;
    QStringList righe = Righe(ContrattoCorrente.Note);
    if (r >= righe.size())
        return;
    righe.move(r, r - 1);
    ContrattoCorrente.Note = TestoDaRighe(righe);
    MostraNote(ContrattoCorrente);
    sg_note->setCurrentCell(r, 0);
}

void Tform_KVTContratti::aDownNotaExecute()
{
    const int r = sg_note->currentRow();
    // The last row cannot move down, in the grid or in the notes.
    if (r < 0 || r + 1 >= sg_note->rowCount())
        return;
    QStringList righe = Righe(ContrattoCorrente.Note);
    if (r + 1 >= righe.size())
        return;
    righe.move(r, r + 1);
    ContrattoCorrente.Note = TestoDaRighe(righe);
    MostraNote(ContrattoCorrente);
    sg_note->setCurrentCell(r, 0);
}

void Tform_KVTContratti::combo_descrizione_notaChange()
{
    const int i = combo_descrizione_nota->currentIndex();
    // The tooltip shows the full stock note only while the text is exactly the chosen item; typing
    // anything else clears it.
    const bool scelta = i >= 0 && combo_descrizione_nota->itemText(i) == combo_descrizione_nota->currentText();
    combo_descrizione_nota->setToolTip(scelta ? combo_descrizione_nota->itemText(i) : QString());
}

void Tform_KVTContratti::aInserisciOrarioExecute()
{
    // With no day chosen and "Tutti i giorni" unticked, nothing is inserted and focus goes to the
    // day.
    if (combo_giorno_settimana->currentIndex() < 0 && !cb_tutti_i_giorni->isChecked())
    {
        KVTInterazione().Messaggio(QStringLiteral("Inserire un orario valido: manca il giorno della settimana.\r\n\r\n"
                                                  "Scegliere il giorno in \"Giorno della settimana\", oppure "
                                                  "spuntare \"Tutti i giorni\" per lo stesso orario in ogni "
                                                  "giorno."),
                                   TKVTTipoMessaggio::Avviso);
        combo_giorno_settimana->setFocus();
        return;
    }
    // An interval that ends where it starts (00:00 to 00:00 as the fields first show) holds no
    // work: it is what the user has not filled in yet, never a day of 24 hours.
    if (dtp_ora_inizio->time() == dtp_ora_fine->time())
    {
        KVTInterazione().Messaggio(QStringLiteral("Inserire un orario valido: l'inizio e la fine dell'orario "
                                                  "lavorativo coincidono (") +
                                       dtp_ora_inizio->time().toString(QStringLiteral("HH:mm")) +
                                       QStringLiteral(").\r\n\r\nScrivere l'ora di inizio e l'ora di fine, per "
                                                      "esempio dalle 08:00 alle 13:00."),
                                   TKVTTipoMessaggio::Avviso);
        dtp_ora_inizio->setFocus();
        return;
    }
    // FasciaDigitata builds the slot from the two times, for this contract and revision.
    SKVTOrariDiLavoro fascia = TKVTOrariDiLavoro::FasciaDigitata(ContrattoCorrente.NumContratto,
                                                                 ContrattoCorrente.DataInizioVal,
                                                                 dtp_ora_inizio->time(), dtp_ora_fine->time());
    const bool tutti = cb_tutti_i_giorni->isChecked();
    // With "Tutti i giorni" the slot starts from day 1, Monday, and GiorniInserimento spreads it
    // over the week.
    const int giorno = tutti ? 1 : combo_giorno_settimana->currentIndex() + 1;
    // A slot cannot cross midnight: a night (an end before the start) is offered as the evening
    // up to 24:00 on the day typed and the morning from 00:00 on the next day.
    if (TKVTOrariDiLavoro::Notturna(fascia))
    {
        // The day is set before the question so that DomandaNotte can describe the parts of the
        // night.
        fascia.NumGiornoSet = giorno;
        if (!KVTInterazione().DomandaPredefinitaSi(DomandaNotte(fascia, tutti, ContrattoCorrente.GiornoRip),
                                                   TKVTTipoMessaggio::Avviso))
        {
            const TKVTDate date;
            KVTInterazione().Messaggio(
                QStringLiteral("Orario non inserito: la fine ") + date.MinutiInOra(fascia.OraA) +
                    QStringLiteral(" viene prima dell'inizio ") + date.MinutiInOra(fascia.OraDa) +
                    QStringLiteral(" e un orario di lavoro non può passare la mezzanotte.\r\n\r\nPer una notte "
                                   "inserire la sera fino alle 24:00 (fine 00:00) e la mattina dalle 00:00 nel "
                                   "giorno dopo, oppure rispondere Sì alla domanda."),
                TKVTTipoMessaggio::Avviso);
            dtp_ora_fine->setFocus();
            return;
        }
    }

    // The days come from GiorniInserimento; the rest-day question below can empty the list.
    QList<int> giorni = TKVTOrariDiLavoro::GiorniInserimento(giorno, tutti, ContrattoCorrente.GiornoRip);
    // The rest day is the day a slot starts on: a night before it ends on it all the same.
    if (!tutti && giorno == ContrattoCorrente.GiornoRip &&
        !KVTInterazione().Domanda(QStringLiteral("Il giorno selezionato per l'inserimento corrisponde al giorno di "
                                                 "riposo\r\n\r\nContinuare l'inserimento?"),
                                  TKVTTipoMessaggio::Avviso))
        giorni.clear();
    const SKVTInserimentoGiorni esito = TKVTOrariDiLavoro().InserimentoNeiGiorni(
        fascia, giorni, ContrattoCorrente.OrariDiLavoro, ContrattoCorrente.OrariDiLavoroCount);
    // The result replaces the list and its count, even when it reports a reason or conflicts.
    ContrattoCorrente.OrariDiLavoro = esito.Fasce;
    ContrattoCorrente.OrariDiLavoroCount = esito.Conteggio;
    // Only one message is shown: the reason if there is one, otherwise the conflicts, one line
    // each.
    if (!esito.MotivoNonValida.isEmpty())
        KVTInterazione().Messaggio(QStringLiteral("Inserire un orario valido: ") + esito.MotivoNonValida + u'.',
                                   TKVTTipoMessaggio::Avviso);
    else if (!esito.Conflitti.isEmpty())
    {
        QStringList righe;
        for (const SKVTConflittoFascia& c : esito.Conflitti)
            righe.append(TKVTOrariDiLavoro::TestoConflitto(c));
        KVTInterazione().Messaggio(QStringLiteral("Non tutti gli orari inseriti sono stati salvati correttamente a "
                                                  "causa di conflitti con altri orari esistenti:\r\n\r\n") +
                                       righe.join(QStringLiteral("\r\n")),
                                   TKVTTipoMessaggio::Avviso);
    }
    MostraOrari(ContrattoCorrente);
    // Recalculates the totals and the other derived values from the new timetable.
    RicalcolaContratto();
}

void Tform_KVTContratti::aCancellaOrarioExecute()
{
    const int r = sg_orari_lavoro->currentRow();
    const QTableWidgetItem* giorno = r >= 0 ? sg_orari_lavoro->item(r, 0) : nullptr;
    const QTableWidgetItem* inizio = r >= 0 ? sg_orari_lavoro->item(r, 1) : nullptr;
    const QTableWidgetItem* fine = r >= 0 ? sg_orari_lavoro->item(r, 2) : nullptr;
    if (cb_tutti_i_giorni->isChecked())
    {
        // As it was added to every day, the interval goes from every day: the one of the row
        // selected, or the one written in the two time fields.
        TKVTDate date;
        // With a row selected its times are used; otherwise the two time fields, formatted as
        // HH:mm.
        const QString da = inizio && fine ? inizio->text() : dtp_ora_inizio->time().toString(QStringLiteral("HH:mm"));
        const QString a = inizio && fine ? fine->text() : dtp_ora_fine->time().toString(QStringLiteral("HH:mm"));
        const int oraDa = date.OraInMinuti(da);
        // The end is read with OraInMinutiFine, as the end of a range, and the start with
        // OraInMinuti.
        const int oraA = date.OraInMinutiFine(a, 1);
        const int prima = ContrattoCorrente.OrariDiLavoroCount;
        TKVTOrariDiLavoro orari;
        for (int g = 1; g <= 7; ++g)
        {
            // A day loses a slot only when it holds one with both the same start and the same end.
            // EliminaFascia itself receives only the day and the start.
            const bool presente =
                std::any_of(ContrattoCorrente.OrariDiLavoro.cbegin(), ContrattoCorrente.OrariDiLavoro.cend(),
                            [&](const SKVTOrariDiLavoro& f)
                            { return f.NumGiornoSet == g && f.OraDa == oraDa && f.OraA == oraA; });
            if (presente)
                ContrattoCorrente.OrariDiLavoro = orari.EliminaFascia(g, oraDa, ContrattoCorrente.OrariDiLavoro,
                                                                      ContrattoCorrente.OrariDiLavoroCount);
        }
        // An unchanged count means no day held that slot.
        if (ContrattoCorrente.OrariDiLavoroCount == prima)
            KVTInterazione().Messaggio(QStringLiteral("Nessun orario dalle ") + da + QStringLiteral(" alle ") + a +
                                           QStringLiteral(" da cancellare: selezionare nell'elenco l'orario da "
                                                          "togliere da tutti i giorni."),
                                       TKVTTipoMessaggio::Avviso);
        MostraOrari(ContrattoCorrente);
        RicalcolaContratto();
        return;
    }
    // Without "Tutti i giorni" the selected row goes: its day name turns back into its number and
    // its start into minutes. With no row selected nothing is removed.
    if (giorno && inizio)
    {
        TKVTDate date;
        ContrattoCorrente.OrariDiLavoro =
            TKVTOrariDiLavoro().EliminaFascia(date.NumeroGiorno(giorno->text()), date.OraInMinuti(inizio->text()),
                                              ContrattoCorrente.OrariDiLavoro, ContrattoCorrente.OrariDiLavoroCount);
    }
    MostraOrari(ContrattoCorrente);
    RicalcolaContratto();
}

void Tform_KVTContratti::cb_tutti_i_giorniClick()
{
    combo_giorno_settimana->setEnabled(!cb_tutti_i_giorni->isChecked());
}

void Tform_KVTContratti::aNuovoExecute()
{
    NuovoContratto(true);
    pc_contratto->setCurrentWidget(ts_Ana_Contratto);
    SbloccaModifica();
}

void Tform_KVTContratti::aAnnullaExecute()
{
    // Cancel throws away unsaved changes and returns to browsing.
    Reimposta();
    BloccaModifica();
}

// ---------------------------------------------------------------------------------------------
// Pickers

void Tform_KVTContratti::CercaPersona(Ruolo ruolo)
{
    // Picks the flag column for the role; the parameter 1 keeps only people who have that flag.
    const char* flag = ruolo == Ruolo::Datore       ? "FlgDatore"
                       : ruolo == Ruolo::Dipendente ? "FlgDipendente"
                                                    : "FlgPersAssistita";
    const SKVTIstruzioneSQL select{
        QStringLiteral("SELECT Nome, Cognome, DataNascita, Codice FROM vw_Anagrafiche WHERE ") +
            QString::fromLatin1(flag) + QStringLiteral(" = ? ORDER BY Cognome"),
        {1}};
    // The picker returns the code column, which its width of 0 hides. An empty code means nothing
    // was picked.
    const QString codice = KVTInterazione().Seleziona(select, QStringLiteral("#Codice#"),
                                                      QStringLiteral("Nome, Cognome, Data di nascita, Codice"),
                                                      QStringLiteral("35,35,30,0"));
    if (codice.isEmpty())
        return;
    const SKVTDatiAnagrafica persona = TKVTAnagrafiche().Carica(codice);
    switch (ruolo)
    {
    case Ruolo::Datore:
        ContrattoCorrente.Datore = persona;
        break;
    case Ruolo::Dipendente:
        ContrattoCorrente.Dipendente = persona;
        break;
    case Ruolo::PersonaAssistita:
        ContrattoCorrente.PersonaAssistita = persona;
        break;
    }
    MostraContratto(ContrattoCorrente);
}

void Tform_KVTContratti::TogliPersona(Ruolo ruolo)
{
    const SKVTDatiAnagrafica nessuno = InizializzaDatiAnagrafica();
    switch (ruolo)
    {
    case Ruolo::Datore:
        ContrattoCorrente.Datore = nessuno;
        break;
    case Ruolo::Dipendente:
        ContrattoCorrente.Dipendente = nessuno;
        break;
    case Ruolo::PersonaAssistita:
        ContrattoCorrente.PersonaAssistita = nessuno;
        break;
    }
    MostraContratto(ContrattoCorrente);
}

void Tform_KVTContratti::aCercaDatoreExecute()
{
    CercaPersona(Ruolo::Datore);
}

void Tform_KVTContratti::aCercaDipendenteExecute()
{
    CercaPersona(Ruolo::Dipendente);
}

void Tform_KVTContratti::aCercaPersonaAssExecute()
{
    CercaPersona(Ruolo::PersonaAssistita);
}

void Tform_KVTContratti::aDeleteDatoreExecute()
{
    TogliPersona(Ruolo::Datore);
}

void Tform_KVTContratti::aDeleteDipendenteExecute()
{
    TogliPersona(Ruolo::Dipendente);
}

void Tform_KVTContratti::aDeletePAssExecute()
{
    TogliPersona(Ruolo::PersonaAssistita);
}

void Tform_KVTContratti::aCercaQualificaExecute()
{
    const QString scelta = KVTInterazione().Seleziona(
        {QStringLiteral("SELECT Testo, ID_Qualifiche FROM vw_Qualifiche ORDER BY Testo"), {}},
        QStringLiteral("#Codice#"), QStringLiteral("Qualifica,Codice"), QStringLiteral("100,0"));
    bool ok = false;
    const int id = scelta.trimmed().toInt(&ok);
    // A cancelled pick or a text that is not a number is no id, and -1 likewise leaves the
    // qualification as it was.
    if (!ok || id == -1)
        return;
    ContrattoCorrente.Qualifiche_ID = id;
    MostraContratto(ContrattoCorrente);
}

QDate Tform_KVTContratti::DataMinimi() const
{
    // A revision pays the minimum in force on its first day, as the payslips of its first month
    // and the stored contract read it; a later table of minimum wages is paid from its own day
    // on, month by month.
    return PrimoDelMese(dtp_data_inizio_val->date());
}

void Tform_KVTContratti::MostraMinimoInVigore()
{
    const QDate giorno = DataMinimi();
    const QString livello = ContrattoCorrente.Livello_Cod.trimmed();
    if (livello.isEmpty() || !giorno.isValid())
    {
        label_minimo_in_vigore->clear();
        label_minimo_in_vigore->setVisible(false);
        return;
    }
    // A copy with the minimum fields cleared, so whatever PagaAllaData fills comes from this date
    // alone; -1 marks that none was found.
    SKVTDatiContratto c = ContrattoCorrente;
    c.DataInizioVal = giorno;
    c.MinimoCodice.clear();
    c.ValoreMinimiRetr = 0;
    c.MetodoRetribuzioneMinimiRetr = -1;
    c.IndennitaValore = 0;
    c = TKVTContratti().PagaAllaData(c, giorno);
    QString testo;
    // Only 0 (monthly) and 1 (hourly) count as a minimum found.
    if (c.MetodoRetribuzioneMinimiRetr == 0 || c.MetodoRetribuzioneMinimiRetr == 1)
    {
        const bool orario = c.MetodoRetribuzioneMinimiRetr == 1;
        testo = QStringLiteral("Minimo retributivo in vigore ") + KVTDataConArticolo(QStringLiteral("il"), giorno) +
                QStringLiteral(": € ") +
                (orario ? KVTTestoTariffa(c.ValoreMinimiRetr) + QStringLiteral(" all'ora")
                        : KVTTestoImporto(c.ValoreMinimiRetr) + QStringLiteral(" al mese"));
        // Levels D and DS carry the function allowance, paid on top of the minimum.
        if (c.IndennitaValore > 0)
            testo += QStringLiteral("; indennità di funzione € ") + KVTTestoImporto(c.IndennitaValore) +
                     QStringLiteral(" al mese");
    }
    else
        testo = QStringLiteral("Nessun minimo retributivo del livello in vigore ") +
                KVTDataConArticolo(QStringLiteral("il"), giorno) + u'.';
    label_minimo_in_vigore->setText(testo);
    label_minimo_in_vigore->setVisible(true);
}

void Tform_KVTContratti::ImpostaPagaDaMinimo(double valore, int tipologia)
{
    // ApplicaMinimo sets the pay from the minimum's value and kind.
    ContrattoCorrente = TKVTContratti().ApplicaMinimo(ContrattoCorrente, valore, tipologia);
}

void Tform_KVTContratti::aCercaLivelloExecute()
{
    const QDate d = DataMinimi();
    // The minimum wages valid on d: started on or before d, and ending after d or open-ended.
    const SKVTIstruzioneSQL select{
        QStringLiteral("SELECT Codice, Tabella, Livello, Descrizione, Valore, GiorniDiProva, Tipologia, Convivenza "
                       "FROM vw_MinimiRetributivi WHERE DataInizioVal <= ? AND (DataFineVal > ? OR DataFineVal IS "
                       "NULL) ORDER BY Codice"),
        {d, d}};
    // The wage with its cents ("908,10"); the last visible column wide enough for its caption.
    const QString scelta = KVTInterazione().SelezionaConDecimali(
        select, QStringLiteral("#Cod.#|#Valore#|#Tipologia#|#Convivenza#|#GG Prova#"),
        QStringLiteral("Cod.,Tabella,Livello,Descrizione,Valore,GG Prova,Tipologia,Convivenza"),
        QStringLiteral("7,8,7,56,12,10,0,0"), QStringLiteral(",,,,2,,,"), 800);
    if (!scelta.isEmpty())
    {
        // The fields come in the order of the return mask: code, value, kind, live-in, trial days.
        const QStringList voci = scelta.split(u'|');
        SKVTDatiContratto& c = ContrattoCorrente;
        c.Livello_Cod = voci.value(0);
        bool ok = false;
        const int tipologia = voci.value(2).trimmed().toInt(&ok);
        const int tipologiaLivello = ok ? tipologia : -1;
        // Method and live-in are taken from the level only while the contract has none (-1); a
        // choice already made stays.
        if (c.MetodoRetribuzione == -1 && ok)
            c.MetodoRetribuzione = tipologia;
        const int convivenza = voci.value(3).trimmed().toInt(&ok);
        if (c.Convivenza == -1 && ok)
            c.Convivenza = convivenza;
        // Board and lodging follow the live-in choice: 0 gives none, any other value gives the
        // monthly meals and nights.
        c.Pasti = c.Convivenza == 0 ? 0 : kPastiConvivente;
        c.Pernott = c.Convivenza == 0 ? 0 : kPernottamentiConvivente;
        // The kind is -1 when its text is not a number.
        ImpostaPagaDaMinimo(ImportoDaTesto(voci.value(1)), tipologiaLivello);
    }
    // The contract is shown again even when the pick was cancelled.
    MostraContratto(ContrattoCorrente);
}

// ---------------------------------------------------------------------------------------------
// Save, delete, revisions

bool Tform_KVTContratti::ConfermaOreSettimanali()
{
    // The collective contract's limit for the kind of work of the level: the band of night
    // assistance, the weekly maximum of any other work.
    const QString tabella =
        TKVTMinimiRetributivi().Trova(ContrattoCorrente.Livello_Cod.trimmed(), DataMinimi()).Tabella;
    const QString avviso = TKVTOrariDiLavoro::AvvisoLimiteContrattuale(
        ContrattoCorrente.OrariDiLavoro, ContrattoCorrente.OrariDiLavoroCount, ContrattoCorrente.Convivenza, tabella);
    if (avviso.isEmpty())
        return true;
    if (KVTInterazione().Domanda(avviso + QStringLiteral("\r\n\r\nControllare l'orario nella scheda \"Orari di "
                                                          "Lavoro\". Salvare comunque il contratto?"),
                                 TKVTTipoMessaggio::Avviso))
        return true;
    // Refusing brings the timetable tab forward.
    pc_contratto->setCurrentWidget(ts_Orari_Lavoro);
    return false;
}

Tform_KVTContratti::SCampoContratto Tform_KVTContratti::CampoMancante(const QString& etichetta) const
{
    // Datore and Dipendente have no tab, because their buttons sit in the header, which is always
    // on view.
    QWidget* anagrafica = ts_Ana_Contratto;
    QWidget* estremi = ts_Estremi_Contratto;
    const struct
    {
        const char* logica;
        const char* finestra;
        QWidget* scheda;
        QWidget* controllo;
    } campi[] = {
        {"Datore", "Datore", nullptr, cmd_datore},
        {"Dipendente", "Dipendente", nullptr, cmd_dipendente},
        {"Indirizzo luogo di lavoro", "Indirizzo", anagrafica, edit_indirizzo},
        {"CAP luogo di lavoro", "C.A.P.", anagrafica, edit_cap},
        {"Città luogo di lavoro", "Città", anagrafica, edit_citta},
        {"Provincia luogo di lavoro", "Prov", anagrafica, combo_provincia},
        {"Livello", "Livello", estremi, cmd_livello},
        {"Contributi CUAF", "Contr. CUAF", anagrafica, combo_cuaf},
        {"Orari di lavoro", "Orari di lavoro: nessuna fascia oraria", ts_Orari_Lavoro,
         combo_giorno_settimana},
        {"Metodo retribuzione", "Metodo di retribuzione", estremi, combo_metodo_retribuzione},
        {"Convivenza", "Convivenza", estremi, combo_convivenza},
        {"Retribuzione lorda minore della paga base", "Retribuzione lorda minore della paga base", estremi,
         edit_retribuzione_lorda},
        {"Qualifica", "Qualifica", anagrafica, cmd_qualifica},
        {"Giorno di riposo", "Giorno di riposo", anagrafica, combo_giorno_riposo},
        {"Tipo contratto", "Tipo contratto", anagrafica, combo_tipo_contratto},
        {"Data patrono", "Data patrono", anagrafica, dtp_data_patrono},
        {"Sede INPS", "Sede di", anagrafica, edit_sede_inps},
        {"Codice INPS", "Codice INPS", anagrafica, edit_codice_inps},
    };
    for (const auto& c : campi)
        if (etichetta == QString::fromUtf8(c.logica))
            return {QString::fromUtf8(c.finestra), c.scheda, c.controllo};
    // An unknown label is listed as it is, with no tab and no field to go to.
    return {etichetta, nullptr, nullptr};
}

QString Tform_KVTContratti::ElencoCampiMancanti(const QString& etichette, SCampoContratto& primo) const
{
    QStringList righe;
    primo = {};
    // For example, "Datore|Livello" lists "Datore" and "Livello (scheda "Estremi Contratto")",
    // each followed by CR LF. primo is the employer's button, the first entry that has a control.
    for (const QString& e : etichette.split(u'|', Qt::SkipEmptyParts))
    {
        const SCampoContratto c = CampoMancante(e);
        righe.append(c.Scheda ? c.Etichetta + QStringLiteral(" (scheda \"") +
                                    pc_contratto->tabText(pc_contratto->indexOf(c.Scheda)) + QStringLiteral("\")")
                              : c.Etichetta);
        if (!primo.Controllo && c.Controllo)
            primo = c;
    }
    return righe.join(kCrLf) + kCrLf;
}

void Tform_KVTContratti::VaiAlCampo(const SCampoContratto& campo)
{
    // The tab is brought forward first, so the control is visible when it takes focus.
    if (campo.Scheda)
        pc_contratto->setCurrentWidget(campo.Scheda);
    if (campo.Controllo)
        campo.Controllo->setFocus(Qt::OtherFocusReason);
}

void Tform_KVTContratti::aSalvaExecute()
{
    // A field that holds no number is said first, and nothing is saved.
    if (!KVTVerificaNumeri(this))
        return;
    // An opening balance no contract can bring in is said first, and the clerk lands on its field.
    const SKVTDatiStorici storico = LeggiStorico();
    if (const std::optional<SKVTStoricoNonAmmesso> errato = TKVTDatiStorici::ValoreNonAmmesso(storico))
    {
        KVTInterazione().Messaggio(TKVTDatiStorici::RifiutoConContratto(*errato), TKVTTipoMessaggio::Avviso);
        // The gross pay is the net pay and the contributions: its field is the net pay's.
        const int campo = errato->Campo == TKVTCampoStorico::TotRetribLorda
                              ? static_cast<int>(TKVTCampoStorico::TotRetribNetta)
                              : static_cast<int>(errato->Campo);
        pc_contratto->setCurrentWidget(ts_Storico);
        // The enum value indexes m_storico directly, so TKVTCampoStorico follows the order of the
        // table in CostruisciStorico. An index past the fields only shows the tab.
        if (campo < m_storico.size())
        {
            m_storico.at(campo)->setFocus(Qt::OtherFocusReason);
            m_storico.at(campo)->selectAll();
        }
        return;
    }
    // A superminimum below zero is said next, and the clerk lands on its field.
    if (const QString motivo = TKVTContratti::SuperminimoNonAmmesso(ContrattoCorrente); !motivo.isEmpty())
    {
        KVTInterazione().Messaggio(
            motivo + QStringLiteral("\r\n\r\nIl contratto e i suoi movimenti storici non sono stati salvati."),
            TKVTTipoMessaggio::Avviso);
        pc_contratto->setCurrentWidget(ts_Estremi_Contratto);
        edit_valore_superminimo->setFocus(Qt::OtherFocusReason);
        edit_valore_superminimo->selectAll();
        return;
    }
    // CampiMancanti answers with the mandatory labels, then "§", then the optional ones, separated
    // by "|". "§" alone means nothing is missing, while "Livello§Data patrono" means a mandatory
    // Livello and an optional Data patrono.
    const QString mancanti = TKVTContratti().CampiMancanti(ContrattoCorrente);
    if (mancanti != QStringLiteral("§"))
    {
        const qsizetype separatore = mancanti.indexOf(u'§');
        SCampoContratto primo;
        // Missing mandatory fields stop the save; missing optional fields only prompt a question.
        if (const QString obbligatori = mancanti.left(separatore); !obbligatori.isEmpty())
        {
            KVTInterazione().Messaggio(QStringLiteral("I seguenti campi obbligatori non sono stati compilati:\r\n\r\n") +
                                           ElencoCampiMancanti(obbligatori, primo),
                                       TKVTTipoMessaggio::Informazione);
            // The clerk lands on the first field to fill, on its own tab.
            VaiAlCampo(primo);
            return;
        }
        // Enter saves: the fields are optional. No goes to the first of them.
        if (!KVTInterazione().DomandaPredefinitaSi(
                QStringLiteral("I seguenti campi facoltativi non sono stati compilati:\r\n\r\n") +
                    ElencoCampiMancanti(mancanti.mid(separatore + 1), primo) +
                    QStringLiteral("\r\nLa mancata compilazione potrebbe inibire alcune "
                                   "funzionalità del software. Continuare il salvataggio?"),
                TKVTTipoMessaggio::Informazione))
        {
            VaiAlCampo(primo);
            return;
        }
    }

    // The weekly-hours check comes last, after every field is known to be filled.
    if (!ConfermaOreSettimanali())
        return;

    // The revision and its opening balances are saved together, or neither is: the window then
    // keeps what the user typed, for a further save.
    TKVTContratti contratti;
    TKVTDatiStorici storici;
    storici.Dati = LeggiStorico();
    // The revision as this window read it: a save over a change made since by another window or
    // workstation is refused, and the window then shows the contract as it now is.
    contratti.ImpostaLettura(m_letta);
    try
    {
        // false means the revision changed since it was read; the window then shows it as it now
        // is.
        if (!storici.SalvaConContratto(contratti, ContrattoCorrente))
        {
            MostraSeCambiato();
            return;
        }
    }
    catch (const EKVTDatabase& e)
    {
        const QString nonSalvati = QStringLiteral("Il contratto e i suoi movimenti storici non sono stati salvati: i "
                                                  "dati scritti restano nella finestra.");
        // A busy lock is shown as a warning with its own message; any other database error is
        // shown as an error with its cause.
        if (e.Occupato())
            KVTInterazione().Messaggio(e.Messaggio() + QStringLiteral("\r\n\r\n") + nonSalvati,
                                       TKVTTipoMessaggio::Avviso);
        else
            KVTInterazione().Messaggio(QStringLiteral("ERRORE: ") + nonSalvati + QStringLiteral("\r\n\r\nCausa: ") +
                                           e.Messaggio(),
                                       TKVTTipoMessaggio::Errore);
        return;
    }
    // After a save the window returns to browsing, with an empty editor and a reloaded list.
    ContrattoCorrente = InizializzaDatiContratto();
    Reimposta();
    BloccaModifica();
}

void Tform_KVTContratti::aCancellaExecute()
{
    // With no contract open, nothing is deleted and nothing is asked.
    if (ContrattoCorrente.NumContratto.isEmpty())
    {
        KVTInterazione().Messaggio(QStringLiteral("Nessun contratto selezionato"), TKVTTipoMessaggio::Avviso);
        return;
    }
    if (!KVTInterazione().Domanda(QStringLiteral("Procedere con la cancellazione del contratto?\r\n\r\nATTENZIONE: "
                                                 "questa operazione è irreversibile, tutti i dati annessi verranno "
                                                 "cancellati (elaborazioni e stampe comprese)."),
                                  TKVTTipoMessaggio::Avviso))
        return;
    // A user who may not delete keeps the contract shown (the logic has said why).
    if (!TKVTContratti().EliminaContratto(ContrattoCorrente, false) && !KVTLivelloConsente(TKVTAmbito::DatiAnagrafici))
        return;
    // The window resets after a successful delete, and after a failed one too when the user has
    // the permission.
    ContrattoCorrente = InizializzaDatiContratto();
    Reimposta();
    BloccaModifica();
}

void Tform_KVTContratti::cb_altre_versioniChange()
{
    // An entry that is not a date opens the contract as of today.
    QDate data = KVTDataDaTesto(cb_altre_versioni->currentText());
    if (!data.isValid())
        data = QDate::currentDate();
    ApriContratto(ContrattoCorrente.NumContratto, data);
}

// ---------------------------------------------------------------------------------------------
// Pay terms

void Tform_KVTContratti::combo_tipo_contrattoChange()
{
    const bool determinato = combo_tipo_contratto->currentIndex() == 0;
    dtp_data_contratto->setVisible(determinato);
    label_data_contratto->setVisible(determinato);
    // A fixed term is proposed a year after the hiring; an open-ended contract has none.
    dtp_data_contratto->setDate(determinato ? AggiungiAnni(dtp_data_assunzione->date(), 1) : DataNulla());
    PianificaAggiornamento();
}

void Tform_KVTContratti::check_paga_minimoClick()
{
    // The click goes through the action, so Azione reads the controls first. CaricamentoInCorso
    // keeps it from running while the window is being filled.
    if (!CaricamentoInCorso)
        aCheckPagaMinimoRetributivo->trigger();
}

void Tform_KVTContratti::aCheckPagaMinimoRetributivoExecute()
{
    // The automatic superminimum is turned off first through its own handler, so its clause leaves
    // the notes and the gross pay resets.
    if (check_superminimo_auto->isChecked())
    {
        check_superminimo_auto->setChecked(false);
        check_superminimo_autoClick();
    }
    check_superminimo_auto->setEnabled(check_paga_minimo->isChecked());
    if (check_paga_minimo->isChecked())
    {
        // The minimum of the level valid on the day, read through the minimum-wage logic.
        const SKVTMinimoRetributivo minimo = TKVTMinimiRetributivi().Trova(ContrattoCorrente.Livello_Cod, DataMinimi());
        // A level with no minimum found gives 0.
        ImpostaPagaDaMinimo(minimo.Codice.isEmpty() ? 0.0 : minimo.Valore, minimo.Tipologia);
    }
    else
        ContrattoCorrente.Superminimo = 0;
    MostraContratto(ContrattoCorrente);
}

void Tform_KVTContratti::check_superminimo_autoClick()
{
    if (!CaricamentoInCorso)
        aCheckSuperminimoAutomatico->trigger();
}

void Tform_KVTContratti::aCheckSuperminimoAutomaticoExecute()
{
    const bool automatico = check_superminimo_auto->isChecked();
    edit_retribuzione_lorda->setEnabled(automatico);
    edit_valore_superminimo->setEnabled(!automatico);

    SKVTDatiContratto& c = ContrattoCorrente;
    // A CR LF goes in front because the clause itself starts with one; this lets notes that begin
    // with the clause, after a trim, still match. The trim below then removes the added break, so
    // empty notes that are ticked become the clause alone.
    c.Note = kCrLf + c.Note;
    const qsizetype posizione = c.Note.indexOf(kClausolaSuperminimo);
    if (automatico && posizione < 0)
        c.Note += kClausolaSuperminimo;
    else if (posizione >= 0)
        c.Note.remove(posizione, kClausolaSuperminimo.size());
    c.Note = c.Note.trimmed();

    // Ticking with the pay linked and no gross pay yet starts the gross pay at the method's base
    // pay, so the superminimum shown starts at 0. Every other case resets the gross pay to 0.
    if (c.PagaCollegataMinimo && c.RetribuzioneLorda == 0)
        c.RetribuzioneLorda = c.MetodoRetribuzione == 0 ? c.PagaMen : c.PagaOra;
    else
        c.RetribuzioneLorda = 0;
    c.SuperminimoAutomatico = automatico;
    MostraContratto(ContrattoCorrente);
}

void Tform_KVTContratti::combo_convivenzaChange()
{
    // This handler is connected directly rather than through an action, so it reads the controls
    // itself first.
    alContrattiUpdate();
    const bool convivente = ContrattoCorrente.Convivenza != 0;
    ContrattoCorrente.Pasti = convivente ? kPastiConvivente : 0;
    ContrattoCorrente.Pernott = convivente ? kPernottamentiConvivente : 0;
    MostraContratto(ContrattoCorrente);
}

void Tform_KVTContratti::combo_metodo_retribuzioneChange()
{
    alContrattiUpdate();
    MostraContratto(ContrattoCorrente);
}

void Tform_KVTContratti::cb_scatti_automaticiClick()
{
    edit_valore_scatti->setEnabled(!cb_scatti_automatici->isChecked());
    PianificaAggiornamento();
}

void Tform_KVTContratti::edit_retribuzione_lordaExit()
{
    alContrattiUpdate();
    MostraContratto(ContrattoCorrente);
}

void Tform_KVTContratti::edit_valore_scattiExit()
{
    alContrattiUpdate();
    MostraContratto(ContrattoCorrente);
}

// ---------------------------------------------------------------------------------------------
// Changes made in the program's other windows

void Tform_KVTContratti::ContrattoModificato(const QString& numContratto)
{
    // Acts only after the first show and while browsing (header disabled), so a contract being
    // edited is never overwritten.
    if (!m_inizializzata || panel_main_info->isEnabled())
        return;
    // The selected row's number is kept so the row can be selected again after the reload.
    const QTableWidgetItem* scelto = RigaSelezionata >= 0 ? sg_contratti->item(RigaSelezionata, 0) : nullptr;
    const QString numeroScelto = scelto ? scelto->text() : QString();
    QWidget* scheda = pc_contratto->currentWidget();
    OrdinaElenco(TipoOrdinamento);
    // OrdinaElenco brings the first tab forward, so the tab shown before is put back.
    pc_contratto->setCurrentWidget(scheda);
    for (int r = 0; !numeroScelto.isEmpty() && r < sg_contratti->rowCount(); ++r)
        if (sg_contratti->item(r, 0) && sg_contratti->item(r, 0)->text() == numeroScelto)
            sg_contratti->setCurrentCell(r, 0);
    // The editor is reloaded only when the contract changed is the one it holds.
    if (ContrattoCorrente.NumContratto.isEmpty() || ContrattoCorrente.NumContratto != numContratto)
        return;
    // The revision shown, as the archive now holds it; a contract deleted leaves the window empty.
    const SKVTDatiContratto ora = TKVTContratti().CaricaCompleto(numContratto, ContrattoCorrente.DataInizioVal, 0, false);
    // An empty number means the contract is gone.
    if (ora.NumContratto.isEmpty())
    {
        Reimposta();
        BloccaModifica();
        return;
    }
    ContrattoCorrente = ora;
    m_storicoLetto = false;
    MostraContratto(ContrattoCorrente);
}
