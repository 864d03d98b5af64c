/*
 * Gives Qt edit boxes and combo boxes their input rules, writes numbers and dates as fields and
 * grids show them, builds the standard widgets of the windows, saves and restores window geometry,
 * and opens documents or starts programs. A number field gets TKVTValidatoreNumerico from
 * FiltroTastiNumerici, and each change of its text runs SegnaNumero, which turns the field red
 * with a hint while its text is not acceptable and keeps the original palette and hint as dynamic
 * properties so it can put them back. KVTVerificaNumeri checks the same fields again at save. Both
 * name the field through NomeCampo and judge its text through Lettura, which narrows
 * KVTLeggiNumero by the field's flags. RiempiGriglia walks the dataset cursor from First to Eof
 * and takes each cell's text from TestoCampoGriglia.
 */
#include "u_KVTUtilsQt.h"

#include "u_KVTDatabase.h"
#include "u_KVTImporti.h"
#include "u_KVTIni.h"
#include "u_KVTInterazione.h"

#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolTip>
#include <QUrl>
#include <QWindow>

#include <cmath>

namespace
{
// Used by KVTTestoNumeroDigitato to write a number back; a locale with an empty decimal point
// falls back to a comma.
QChar SeparatoreDecimale()
{
    const QString punto = QLocale().decimalPoint();
    return punto.isEmpty() ? QChar(u',') : punto.at(0);
}

/// A whole number as a field of whole numbers takes it: digits, a minus sign in front, blanks around.
bool SoloIntero(const QString& testo)
{
    // Static, so the pattern is built once. The text is trimmed first, so " -12 " matches while
    // "12,0", "+3" and a lone "-" do not.
    static const QRegularExpression intero(QStringLiteral("^-?[0-9]+$"));
    return intero.match(testo.trimmed()).hasMatch();
}

/// The marks of a number field whose text is no number: its palette and hint before the mark.
const char* const kPaletteNumero = "kvt_numero_palette";
const char* const kSuggerimentoNumero = "kvt_numero_suggerimento";

// Declared ahead because SegnaNumero, defined before it, puts the field's name in its message.
QString NomeCampo(const QWidget* campo);

/// Shows whether a number field holds a number: a text that is none shows in red, with why as the
/// field's hint (the rule; both readings of a text read two ways) and, while the field has the
/// focus, beside it at once. A lone minus sign is a number being typed.
void SegnaNumero(QLineEdit* campo, const TKVTValidatoreNumerico* regola)
{
    const QString testo = campo->text().trimmed();
    // An empty text never counts as an error, and neither does a lone minus when the rule takes
    // negatives, so a field being cleared or a negative being started stays unmarked; every other
    // text relies on hasAcceptableInput, which is true only for the validator's Acceptable.
    const bool errato = !testo.isEmpty() && !(regola->Negativi() && testo == QStringLiteral("-")) &&
                        !campo->hasAcceptableInput();
    // The saved palette property is the only record that the field is already red; it is saved on
    // the first mark only, so what is kept is the original look and not the red one.
    const bool segnato = campo->property(kPaletteNumero).isValid();
    if (errato)
    {
        const SKVTLetturaNumero lettura = regola->Lettura(testo);
        // A plain non-number gets only the rule; any other refused reading goes through
        // KVTNumeroRifiutato, whose paragraph breaks are folded into spaces so the hint reads as
        // one line.
        const QString messaggio = lettura.Esito == TKVTEsitoNumero::NonNumero
                                      ? QStringLiteral("Non è un numero: ") + regola->Regola() + u'.'
                                      : KVTNumeroRifiutato(NomeCampo(campo), lettura, regola->Regola())
                                            .replace(QStringLiteral("\r\n\r\n"), QStringLiteral(" "));
        if (!segnato)
        {
            campo->setProperty(kPaletteNumero, QVariant::fromValue(campo->palette()));
            campo->setProperty(kSuggerimentoNumero, campo->toolTip());
            QPalette rosso = campo->palette();
            rosso.setColor(QPalette::Text, QColor(192, 0, 0));
            campo->setPalette(rosso);
        }
        campo->setToolTip(messaggio);
        // The tooltip pops up only in a focused field, under its bottom-left corner, so text set
        // by code in another field shows no popup.
        if (campo->hasFocus())
            QToolTip::showText(campo->mapToGlobal(QPoint(0, campo->height())), messaggio, campo);
        return;
    }
    // A text that is fine in a field never marked leaves nothing to restore.
    if (!segnato)
        return;
    campo->setPalette(campo->property(kPaletteNumero).value<QPalette>());
    campo->setToolTip(campo->property(kSuggerimentoNumero).toString());
    // Clearing the properties makes the next mark save the look of that moment afresh.
    campo->setProperty(kPaletteNumero, QVariant());
    campo->setProperty(kSuggerimentoNumero, QVariant());
    QToolTip::hideText();
}

/// The name of a field as its window shows it: the text of the label it stands beside (the label
/// whose buddy is the field, or the nearest row that holds it), without its mnemonic, colon and
/// note marks; otherwise its accessible name or its object name.
QString NomeCampo(const QWidget* campo)
{
    const QWidget* finestra = campo->window();
    const QLabel* scelta = nullptr;
    int distanza = 0;
    // The search covers every label in the field's window.
    for (const QLabel* etichetta : finestra->findChildren<QLabel*>())
    {
        const QWidget* amico = etichetta->buddy();
        // Only a label whose buddy is the field itself or a widget that contains it can name it.
        if (!amico || (amico != campo && !amico->isAncestorOf(campo)))
            continue;
        // d counts the steps from the field up to the buddy: 0 when the buddy is the field, 2 for
        // a buddy that is its grandparent, so a label of the field beats one of an enclosing
        // group.
        int d = 0;
        for (const QWidget* w = campo; w && w != amico; w = w->parentWidget())
            ++d;
        // On equal distances the first label found is kept.
        if (!scelta || d < distanza)
        {
            scelta = etichetta;
            distanza = d;
        }
    }
    QString nome = scelta ? scelta->text() : campo->accessibleName();
    // Mnemonic ampersands go, then trailing colons, asterisks and blanks are chopped one at a
    // time: "&Importo *:" becomes "Importo".
    nome.remove(u'&');
    while (!nome.isEmpty() && (nome.endsWith(u':') || nome.endsWith(u'*') || nome.endsWith(u' ')))
        nome.chop(1);
    // The object name is used when neither a label nor the accessible name gives any text.
    return nome.isEmpty() ? campo->objectName() : nome.trimmed();
}
} // namespace

std::optional<double> KVTNumeroDiCampo(const QString& testo, bool soloInteri)
{
    // With soloInteri anything beyond a sign and digits is refused before the general reading, so
    // "12,0" gives none even if it would read as 12.
    if (soloInteri && !SoloIntero(testo))
        return std::nullopt;
    return KVTLeggiNumero(testo).Valore;
}

QString KVTTestoNumeroDigitato(const QString& testo, int decimali)
{
    const SKVTLetturaNumero lettura = KVTLeggiNumero(testo);
    // A text with no value comes back unchanged, so the field keeps the bad text and SegnaNumero
    // still marks it.
    if (!lettura.Valore)
        return testo;
    // The reading's Cifre is split at '.', taken as the decimal point. With Cifre "-3.100" and
    // decimali 1: negative, whole part "3", fraction "100" cut to "1", result "-3,1".
    const bool negativo = lettura.Cifre.startsWith(u'-');
    const QString corpo = negativo ? lettura.Cifre.mid(1) : lettura.Cifre;
    const QString intera = corpo.section(u'.', 0, 0);
    QString frazione = corpo.section(u'.', 1);
    // Zeros at the end of the decimals are worth nothing: beyond those of the field's kind they go.
    while (frazione.size() > std::max(decimali, 0) && frazione.endsWith(u'0'))
        frazione.chop(1);
    while (frazione.size() < decimali)
        frazione += u'0';
    return (negativo ? QStringLiteral("-") : QString()) + intera +
           (frazione.isEmpty() ? QString() : QString(SeparatoreDecimale()) + frazione);
}

QString TestoImportoCampo(double valore, int decimali)
{
    // Rounded to four decimals and written with four, then the zeros beyond decimali are cut: 1500
    // with 2 gives "1500,0000", then "1500,00".
    QString testo = TestoImporto(KVTArrotonda(valore, 4), 4);
    const QString separatore = QLocale().decimalPoint();
    // When the locale has no decimal point, or it is not found in the text, the text is returned
    // as written.
    const qsizetype virgola = separatore.isEmpty() ? -1 : testo.indexOf(separatore);
    if (virgola >= 0)
    {
        // minimo is the length that keeps the separator and exactly decimali digits; no zero at or
        // before it is cut.
        const qsizetype minimo = virgola + separatore.size() + std::max(decimali, 0);
        while (testo.size() > minimo && testo.endsWith(u'0'))
            testo.chop(1);
        // With decimali 0 and a whole value, "12,0000" is cut to "12," and the dangling separator
        // is dropped.
        if (testo.endsWith(separatore))
            testo.chop(separatore.size());
    }
    return testo;
}

bool KVTVerificaNumeri(QWidget* finestra)
{
    // Fields are checked in findChildren order; the first bad one stops the check, so one message
    // is shown per save.
    for (QLineEdit* campo : finestra->findChildren<QLineEdit*>())
    {
        const auto* regola = qobject_cast<const TKVTValidatoreNumerico*>(campo->validator());
        // Fields without the numeric validator, empty fields and acceptable ones are passed over.
        if (!regola || campo->text().trimmed().isEmpty() || campo->hasAcceptableInput())
            continue;
        // The field comes into sight, on its tab, with what was typed.
        for (QWidget* w = campo->parentWidget(); w && w != finestra->parentWidget(); w = w->parentWidget())
            if (auto* schede = qobject_cast<QTabWidget*>(w))
                for (int i = 0; i < schede->count(); ++i)
                    if (schede->widget(i)->isAncestorOf(campo))
                        schede->setCurrentIndex(i);
        KVTInterazione().Messaggio(
            KVTNumeroRifiutato(NomeCampo(campo), regola->Lettura(campo->text()), regola->Regola()) +
                QStringLiteral("\r\n\r\nNulla è stato salvato: correggere il campo."),
            TKVTTipoMessaggio::Avviso);
        // The field takes the focus with its text selected, so the user types over the bad text.
        campo->setFocus(Qt::OtherFocusReason);
        campo->selectAll();
        return false;
    }
    return true;
}

QString TestoCampoGriglia(const TKVTCampo& campo, int decimali)
{
    const QVariant v = campo.Valore();
    // A negative count or a null value takes the plain form of the one-argument overload.
    if (decimali < 0 || v.isNull())
        return TestoCampoGriglia(campo);
    bool numero = false;
    // Any value that converts to a double, a numeric string included, gets the fixed decimals;
    // anything else takes the plain form.
    const double valore = v.toDouble(&numero);
    if (!numero)
        return TestoCampoGriglia(campo);
    QLocale regionale;
    regionale.setNumberOptions(QLocale::OmitGroupSeparator);
    return regionale.toString(valore, 'f', decimali);
}

QList<int> DecimaliColonne(const QString& decimali)
{
    QList<int> elenco;
    // A blank list gives no items, so every column keeps its plain form.
    if (decimali.trimmed().isEmpty())
        return elenco;
    for (const QString& voce : decimali.split(u','))
    {
        bool ok = false;
        const int n = voce.trimmed().toInt(&ok);
        // Items that are not whole numbers, or are negative, become -1: "0,,2" gives 0, -1, 2.
        elenco.append(ok && n >= 0 ? n : -1);
    }
    return elenco;
}

QString TestoCampoGriglia(const TKVTCampo& campo)
{
    const QVariant v = campo.Valore();
    if (!v.isNull() && (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float))
    {
        QLocale regionale;
        regionale.setNumberOptions(QLocale::OmitGroupSeparator);
        // 'g' with 15 keeps up to 15 significant digits and drops trailing zeros: 1234.5 gives
        // "1234,5" where the comma is the decimal point.
        return regionale.toString(v.toDouble(), 'g', 15);
    }
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (v.typeId() == QMetaType::QDateTime)
    {
        const QDateTime dt = v.toDateTime();
        // A date-time at midnight shows only its date.
        return dt.time() == QTime(0, 0) ? dt.date().toString(QStringLiteral("dd/MM/yyyy"))
                                        : dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    const QString testo = campo.AsString();
    // Values that are only text reach these patterns: "yyyy-MM-dd", alone or followed by midnight,
    // becomes "dd/MM/yyyy"; with any other time, after a blank or a 'T', the time follows the date
    // after a blank.
    static const QRegularExpression isoData(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})( 00:00:00)?$"));
    static const QRegularExpression isoDataOra(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})[ T](\\d{2}:\\d{2}:\\d{2})$"));
    if (const QRegularExpressionMatch m = isoData.match(testo); m.hasMatch())
        return m.captured(3) + u'/' + m.captured(2) + u'/' + m.captured(1);
    if (const QRegularExpressionMatch m = isoDataOra.match(testo); m.hasMatch())
        return m.captured(3) + u'/' + m.captured(2) + u'/' + m.captured(1) + u' ' + m.captured(4);
    return testo;
}

TKVTValidatoreTesto::TKVTValidatoreTesto(Regola regola, int lunghezza, QObject* parent)
    : QValidator(parent), m_regola(regola), m_lunghezza(lunghezza)
{
}

QValidator::State TKVTValidatoreTesto::validate(QString& testo, int&) const
{
    // The length is checked before any change of case; a text that is too long is Invalid, so the
    // keystroke is refused. A length of 0 or less sets no limit.
    if (m_lunghezza > 0 && testo.size() > m_lunghezza)
        return Invalid;
    switch (m_regola)
    {
    case Maiuscolo:
        // The text is rewritten in place, and the edit box takes the capitals as its content.
        testo = testo.toUpper();
        break;
    case Minuscolo:
        testo = testo.toLower();
        break;
    case Cifre:
        // One character that is not a digit makes the whole text Invalid, which also refuses a
        // paste that holds one; an empty text is Acceptable.
        for (const QChar c : testo)
            if (c < u'0' || c > u'9')
                return Invalid;
        break;
    }
    return Acceptable;
}

void FiltroTesto(QLineEdit* edit, TKVTValidatoreTesto::Regola regola, int lunghezza)
{
    // The validator is a child of the edit box and is freed with it.
    edit->setValidator(new TKVTValidatoreTesto(regola, lunghezza, edit));
}

void FiltroTesto(QComboBox* combo, TKVTValidatoreTesto::Regola regola, int lunghezza)
{
    combo->setValidator(new TKVTValidatoreTesto(regola, lunghezza, combo));
}

QString TestoImporto(double valore, int decimali)
{
    QLocale regionale;
    regionale.setNumberOptions(QLocale::OmitGroupSeparator);
    // 'f' writes exactly decimali digits, rounding the value.
    return regionale.toString(valore, 'f', decimali);
}

double ImportoDaTesto(const QString& testo, bool* ok)
{
    const std::optional<double> valore = KVTNumeroDiCampo(testo);
    if (ok)
        *ok = valore.has_value();
    // An empty or bad text gives 0, so only ok tells a true zero apart.
    return valore.value_or(0);
}

TKVTValidatoreNumerico::TKVTValidatoreNumerico(bool soloInteri, QObject* parent, bool negativi)
    : QValidator(parent), m_soloInteri(soloInteri), m_negativi(negativi)
{
}

QValidator::State TKVTValidatoreNumerico::validate(QString& testo, int&) const
{
    const TKVTEsitoNumero esito = Lettura(testo).Esito;
    // Intermediate rather than Invalid, so the edit box keeps a bad text as typed for SegnaNumero
    // to mark, while hasAcceptableInput stays false.
    return esito == TKVTEsitoNumero::Vuoto || esito == TKVTEsitoNumero::Numero ? Acceptable : Intermediate;
}

SKVTLetturaNumero TKVTValidatoreNumerico::Lettura(const QString& testo) const
{
    SKVTLetturaNumero lettura = KVTLeggiNumero(testo);
    const QString t = testo.trimmed();
    // A minus sign where the field takes none, a separator where it takes whole numbers only.
    if (lettura.Esito != TKVTEsitoNumero::Vuoto &&
        ((!m_negativi && t.startsWith(u'-')) || (m_soloInteri && !SoloIntero(t))))
    {
        lettura.Esito = TKVTEsitoNumero::NonNumero;
        lettura.Valore.reset();
    }
    return lettura;
}

QString TKVTValidatoreNumerico::Regola() const
{
    // Whole-number fields get a fixed sentence chosen by the sign flag; other fields get
    // KVTRegolaNumero's rule, plus a note when they take no minus sign.
    if (m_soloInteri)
        return m_negativi ? QStringLiteral("scrivere solo cifre, con il segno meno davanti per un numero negativo "
                                           "(per esempio 30)")
                          : QStringLiteral("scrivere solo cifre, senza segni né spazi (per esempio 30)");
    return KVTRegolaNumero() + (m_negativi ? QString() : QStringLiteral(", senza segno meno"));
}

QValidator::State TKVTValidatoreNome::validate(QString& testo, int&) const
{
    for (const QChar c : testo)
    {
        const char16_t u = c.unicode();
        // Only ASCII digits and letters pass; accented letters are refused too, and so is the
        // whole text for one bad character. An empty text is Acceptable.
        if (!((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z')))
            return Invalid;
    }
    return Acceptable;
}

TKVTValidatoreNomeUtente::TKVTValidatoreNomeUtente(const QString& regola, QLineEdit* campo)
    : QValidator(campo), m_regola(regola), m_campo(campo)
{
}

QValidator::State TKVTValidatoreNomeUtente::validate(QString& testo, int&) const
{
    for (const QChar c : testo)
    {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || u == u'.'))
        {
            // The rule shows under the field only while it has the focus, and the refused
            // keystroke or paste leaves the text as it was.
            if (m_campo && m_campo->hasFocus())
                QToolTip::showText(m_campo->mapToGlobal(QPoint(0, m_campo->height())), m_regola, m_campo);
            return Invalid;
        }
    }
    return Acceptable;
}

QFrame* KVTTestataFinestra(QWidget* finestra, const QString& testo, QLabel** titolo)
{
    auto* testata = new QFrame(finestra);
    // Without autoFillBackground the white Window colour of the palette would not be painted.
    testata->setAutoFillBackground(true);
    QPalette bianco = testata->palette();
    bianco.setColor(QPalette::Window, Qt::white);
    testata->setPalette(bianco);
    testata->setFixedHeight(40);
    auto* layout = new QHBoxLayout(testata);
    auto* etichetta = new QLabel(testo, testata);
    // The fixed object name lets code find the title label by name.
    etichetta->setObjectName(QStringLiteral("label_title"));
    QFont grassetto = etichetta->font();
    grassetto.setBold(true);
    etichetta->setFont(grassetto);
    layout->addWidget(etichetta);
    if (titolo)
        *titolo = etichetta;
    return testata;
}

void KVTFinestraIndipendente(QWidget* finestra)
{
    if (!finestra || !finestra->isWindow())
        return;
    // Qt makes a top-level window with a parent transient for the parent's window when it creates
    // its native window: the window is created here, and the relation undone.
    finestra->winId();
    // windowHandle exists only once winId has created the native window, so the order of these two
    // calls matters.
    if (QWindow* nativa = finestra->windowHandle())
        nativa->setTransientParent(nullptr);
}

void FiltroTastiNumerici(QLineEdit* edit, bool soloInteri, bool negativi)
{
    auto* regola = new TKVTValidatoreNumerico(soloInteri, edit, negativi);
    edit->setValidator(regola);
    // The validator is the context of the connection, so the connection ends with it; SegnaNumero
    // runs on every text change, whether typed or set by code.
    QObject::connect(edit, &QLineEdit::textChanged, regola, [edit, regola] { SegnaNumero(edit, regola); });
}

void FiltroTastiNome(QLineEdit* edit)
{
    edit->setValidator(new TKVTValidatoreNome(edit));
}

QString KVTTestoGeometria(const QWidget* finestra)
{
    // normalGeometry keeps the size a maximised window returns to; when it is invalid the current
    // geometry is used. A window at 100,50 of 800 by 600, maximised, gives "100,50,800,600,1".
    const QRect r = finestra->normalGeometry().isValid() ? finestra->normalGeometry() : finestra->geometry();
    return QStringLiteral("%1,%2,%3,%4,%5")
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .arg(finestra->isMaximized() ? 1 : 0);
}

bool KVTApplicaGeometria(QWidget* finestra, const QString& testo)
{
    const QStringList voci = testo.split(u',');
    // Anything but five whole numbers is refused before the window is touched.
    if (voci.size() != 5)
        return false;
    int n[5] = {};
    for (int i = 0; i < 5; ++i)
    {
        bool ok = false;
        n[i] = voci.at(i).trimmed().toInt(&ok);
        if (!ok)
            return false;
    }
    // Width and height must be positive; x and y may be negative, for screens placed left of or
    // above the main one.
    if (n[2] <= 0 || n[3] <= 0)
        return false;
    const QRect area(n[0], n[1], n[2], n[3]);
    bool visibile = false;
    // The saved place is used only when it meets the available area of some screen; otherwise only
    // the size is applied and the window keeps the place it already has.
    for (const QScreen* schermo : QGuiApplication::screens())
        visibile = visibile || schermo->availableGeometry().intersects(area);
    if (visibile)
        finestra->setGeometry(area);
    else
        finestra->resize(area.size());
    // Maximised after the geometry is set, so restoring the window brings back the saved area.
    if (n[4] == 1)
        finestra->setWindowState(finestra->windowState() | Qt::WindowMaximized);
    return true;
}

void FiltroTastiNomeUtente(QLineEdit* edit, const QString& regola)
{
    edit->setValidator(new TKVTValidatoreNomeUtente(regola, edit));
}

QTableWidget* KVTNuovaGriglia(QWidget* genitore, const QString& nome)
{
    auto* griglia = new QTableWidget(genitore);
    griglia->setObjectName(nome);
    griglia->setSelectionBehavior(QAbstractItemView::SelectRows);
    griglia->setSelectionMode(QAbstractItemView::SingleSelection);
    griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    griglia->verticalHeader()->hide();
    griglia->verticalHeader()->setDefaultSectionSize(20);
    griglia->horizontalHeader()->setHighlightSections(false);
    griglia->setSortingEnabled(false);
    return griglia;
}

QComboBox* KVTNuovaCombo(QWidget* genitore, const QString& nome, bool modificabile)
{
    auto* combo = new QComboBox(genitore);
    combo->setObjectName(nome);
    combo->setEditable(modificabile);
    combo->setMaxVisibleItems(20);
    // NoInsert stops Enter from adding the typed text to the items.
    if (modificabile)
        combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}

QLineEdit* KVTNuovoCampo(QWidget* genitore, const QString& nome)
{
    auto* edit = new QLineEdit(genitore);
    edit->setObjectName(nome);
    return edit;
}

void KVTAggiungiCampo(QGridLayout* griglia, int riga, int colonna, const QString& etichetta, QWidget* campo,
                      int colonneCampo)
{
    auto* label = new QLabel(etichetta, griglia->parentWidget());
    // The buddy link lets NomeCampo name the field from this label, and lets the label's mnemonic
    // move the focus to it.
    label->setBuddy(campo);
    griglia->addWidget(label, riga, colonna);
    griglia->addWidget(campo, riga, colonna + 1, 1, colonneCampo);
}

QLabel* KVTEtichettaGrassetto(const QString& testo, QWidget* genitore)
{
    auto* etichetta = new QLabel(testo, genitore);
    QFont grassetto = etichetta->font();
    grassetto.setBold(true);
    etichetta->setFont(grassetto);
    return etichetta;
}

QAction* KVTNuovaAzione(QWidget* finestra, const QString& nome, const QString& testo)
{
    auto* azione = new QAction(testo, finestra);
    azione->setObjectName(nome);
    finestra->addAction(azione);
    return azione;
}

QPushButton* KVTPulsanteAzione(QAction* azione, QWidget* genitore, const QString& nome)
{
    auto* pulsante = new QPushButton(azione->text(), genitore);
    pulsante->setObjectName(nome);
    // With autoDefault off, pressing Enter in a field of the window does not click this button.
    pulsante->setAutoDefault(false);
    pulsante->setEnabled(azione->isEnabled());
    QObject::connect(pulsante, &QPushButton::clicked, azione, &QAction::trigger);
    // The button is the context, so the link ends when the button is freed; caption and enabled
    // state follow each change of the action.
    QObject::connect(azione, &QAction::changed, pulsante, [azione, pulsante] {
        pulsante->setEnabled(azione->isEnabled());
        pulsante->setText(azione->text());
    });
    return pulsante;
}

void KVTMostraTestoCombo(QComboBox* combo, const QString& testo)
{
    if (testo.isEmpty())
    {
        combo->setCurrentIndex(-1);
        if (combo->isEditable())
            combo->setEditText(QString());
        return;
    }
    // Only an exact, case-sensitive match of the whole text is selected.
    const int indice = combo->findText(testo, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (indice >= 0)
        combo->setCurrentIndex(indice);
    else if (combo->isEditable())
    {
        combo->setCurrentIndex(-1);
        combo->setEditText(testo);
    }
    else
    {
        // A drop-down list cannot show free text, so the text is added as an item and selected.
        combo->addItem(testo);
        combo->setCurrentIndex(combo->count() - 1);
    }
}

QStringList IntestazioniGriglia(const TKVTDatabase& dataset, const QString& intestazioni)
{
    const QStringList voci = intestazioni.split(u',');
    QStringList titoli;
    for (int i = 0; i < dataset.FieldCount(); ++i)
    {
        // Missing or empty items take the field name: "Nome,,Importo" over four fields gives
        // "Nome", field 1's name, "Importo", field 3's name.
        const QString voce = i < voci.size() ? voci.at(i).trimmed() : QString();
        titoli.append(voce.isEmpty() ? dataset.FieldName(i) : voce);
    }
    return titoli;
}

void RiempiGriglia(TKVTDatabase& dataset, QTableWidget* griglia, const QString& intestazioni)
{
    const int colonne = dataset.FieldCount();
    griglia->clearContents();
    // The row count comes from RecordCount before the walk; each new item belongs to the grid.
    griglia->setRowCount(dataset.RecordCount());
    griglia->setColumnCount(colonne);
    griglia->setHorizontalHeaderLabels(IntestazioniGriglia(dataset, intestazioni));
    int riga = 0;
    for (dataset.First(); !dataset.Eof(); dataset.Next(), ++riga)
    {
        for (int i = 0; i < colonne; ++i)
            griglia->setItem(riga, i, new QTableWidgetItem(TestoCampoGriglia(dataset.Fields(i))));
    }
}

void ImpostaLarghezzeColonne(QTableWidget* griglia, const QString& larghezze, int totale)
{
    const QStringList voci = larghezze.split(u',');
    const int conteggio = static_cast<int>(voci.size());
    // Thirty pixels are set aside. With totale 630, "50,25,x" gives 300, 150 and, for the
    // non-number "x", 600 / 3 = 200.
    const int w = totale - 30;
    for (int i = 0; i < conteggio && i < griglia->columnCount(); ++i)
    {
        bool intero = false;
        const int percento = voci.at(i).trimmed().toInt(&intero);
        const int larghezza = intero ? (w * percento) / 100 : w / conteggio;
        // A width of zero or less hides the column; every other column is shown again, so a column
        // hidden by an earlier call comes back.
        if (larghezza <= 0)
        {
            griglia->setColumnHidden(i, true);
            continue;
        }
        griglia->setColumnHidden(i, false);
        griglia->setColumnWidth(i, larghezza);
    }
}

bool EseguiComandoShell(const QString& comando, int modo)
{
    // Any mode other than 0 or 1 returns false and starts nothing.
    if (modo != 0 && modo != 1)
        return false;
    const QFileInfo file(comando);
    // An empty command skips the file test; an existing path is handed to the desktop as a local
    // file URL.
    if (!comando.isEmpty() && file.exists())
        return QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
    QString testo = comando;
    testo.replace(QStringLiteral("#APPPATH#"), CartellaApplicazione());
    // splitCommand keeps quoted text as one argument; an empty or blank command yields no program
    // and returns false.
    QStringList argomenti = QProcess::splitCommand(testo);
    if (argomenti.isEmpty())
        return false;
    const QString programma = argomenti.takeFirst();
    // startDetached does not wait; the result only says whether the program could be started.
    return QProcess::startDetached(programma, argomenti);
}
