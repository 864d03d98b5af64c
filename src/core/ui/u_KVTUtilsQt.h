#pragma once

#include "u_KVTImporti.h"
#include "u_KVTUtils.h" // KVTDataDaTesto, once declared here

#include <QString>
#include <QStringList>
#include <QValidator>

#include <optional>

class QAction;
class QComboBox;
class QDate;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;
class TKVTCampo;
class TKVTDatabase;

// Shared helpers that touch widgets or the desktop: the input rules of numeric and name
// fields, filling and sizing grids, and opening documents or starting programs.

/// The white header band at the top of the program's windows: a frame 40 pixels high holding the
/// bold title `label_title`. The caller puts the frame at the top of its layout; `titolo`
/// receives the label.
QFrame* KVTTestataFinestra(QWidget* finestra, const QString& testo, QLabel** titolo);

/// A working window of the program (a top-level window with a parent, kept and freed by it) that
/// the desktop treats as a window of its own: not transient for its parent, so that minimising it
/// minimises it alone (a window manager minimises a window's transients with it, and some the
/// window a transient stands for). Call it once the window has its flags, before it is shown.
void KVTFinestraIndipendente(QWidget* finestra);

/// The input rule of the amount, hour and day fields: what is typed stays as typed, never
/// trimmed or changed. A number is read as every number field reads it (KVTLeggiNumero: "1.234,56",
/// "1234,56" and "1234.56" alike), with digits and a minus sign only when the field takes only whole
/// numbers, and without the minus sign when it takes no negative numbers. A text that is no number
/// ("1e308", "1.2.3", "12,345,6", a letter), or one read two ways ("1.500"), is kept, shown in red
/// with why beside the field at once (FiltroTastiNumerici), and refused, naming the field, when the
/// window saves (KVTVerificaNumeri).
class TKVTValidatoreNumerico : public QValidator
{
    Q_OBJECT
public:
    explicit TKVTValidatoreNumerico(bool soloInteri, QObject* parent = nullptr, bool negativi = true);

    /// Acceptable for an empty text or a number, Intermediate for anything else; the text is never
    /// changed.
    State validate(QString& testo, int& posizione) const override;
    bool SoloInteri() const { return m_soloInteri; }
    bool Negativi() const { return m_negativi; }
    /// The text as the field reads it: KVTLeggiNumero, and NonNumero for a minus sign the field
    /// does not take or, in a field of whole numbers, anything but digits and the sign.
    SKVTLetturaNumero Lettura(const QString& testo) const;
    /// The rule in words, as the field and the refusal at save say it.
    QString Regola() const;

private:
    bool m_soloInteri;
    bool m_negativi;
};

/// The number a field's text stands for: KVTLeggiNumero, the one reading of every number field;
/// with `soloInteri` only digits and a minus sign in front. None for an empty text and for anything
/// that is no number, or is read two ways ("1.500"), or has more than 15 digits that count.
std::optional<double> KVTNumeroDiCampo(const QString& testo, bool soloInteri = false);

/// The number typed in a field written again as the windows show it, its value untouched: the
/// regional decimal separator, no thousands' dots, and `decimali` decimals at least, every digit that
/// counts kept, the zeros at the end beyond `decimali` dropped ("12" and `decimali` 2 give "12,00",
/// "7.12345" gives "7,12345", "1.234,5" "1234,50", "99999999999" "99999999999,00", "30,0" with
/// `decimali` 0 "30"). A text that is no number is given back as it is.
QString KVTTestoNumeroDigitato(const QString& testo, int decimali);

/// A stored amount, days or hours as a field shows it, with the decimals it has: at least
/// `decimali`, up to four (the decimals of a rate), trailing zeros beyond `decimali` dropped, the
/// regional decimal separator, no thousands separator (1500 gives "1500,00", 180.1234 "180,1234",
/// 6.5 days with `decimali` 0 "6,5").
QString TestoImportoCampo(double valore, int decimali = 2);

/// Checks, before a window saves, every amount, hour and day field of it (those given their rule
/// by FiltroTastiNumerici), on every tab: the first whose text is no number is refused with a
/// message that names it by its label and says how to write it (KVTNumeroRifiutato: 'Il campo
/// "TFR maturato anno corrente" non contiene un numero: "1e308". …', both readings of "1.500"),
/// then "Nulla è stato salvato: correggere il campo."; its tab is brought forward and it takes the
/// focus, its text as typed. False then: the window saves nothing.
bool KVTVerificaNumeri(QWidget* finestra);

/// The input rule of user names and passwords: letters "A" to "Z", "a" to "z" and digits only
/// (no blanks, accented letters or punctuation).
class TKVTValidatoreNome : public QValidator
{
    Q_OBJECT
public:
    using QValidator::QValidator;

    State validate(QString& testo, int& posizione) const override;
};

/// The input rule of user names: letters "A" to "Z", "a" to "z", digits and the dot
/// ("GIULIA.DAMICO"). A character the rule refuses is not taken, and the field says why at once:
/// the rule given shows beside it, so nothing typed vanishes without a word.
class TKVTValidatoreNomeUtente : public QValidator
{
    Q_OBJECT
  public:
    TKVTValidatoreNomeUtente(const QString& regola, QLineEdit* campo);

    State validate(QString& testo, int& posizione) const override;

  private:
    QString m_regola;
    QLineEdit* m_campo;
};

/// The input rule of the text fields that keep one letter case or only digits: what is typed
/// becomes capitals (Maiuscolo) or small letters (Minuscolo); Cifre lets only the digits 0-9
/// through. A length above 0 is the most characters the field takes.
class TKVTValidatoreTesto : public QValidator
{
    Q_OBJECT
public:
    enum Regola
    {
        Maiuscolo,
        Minuscolo,
        Cifre,
    };
    TKVTValidatoreTesto(Regola regola, int lunghezza, QObject* parent = nullptr);

    State validate(QString& testo, int& posizione) const override;

private:
    Regola m_regola;
    int m_lunghezza;
};

/// Gives a text field (or the field of an editable combo box) its letter-case or digit rule.
void FiltroTesto(QLineEdit* edit, TKVTValidatoreTesto::Regola regola, int lunghezza = 0);
void FiltroTesto(QComboBox* combo, TKVTValidatoreTesto::Regola regola, int lunghezza = 0);

/// An amount as the windows show it: that many decimals with the regional decimal separator
/// and no thousands separator (12 gives "12,00" under Italian settings).
QString TestoImporto(double valore, int decimali = 2);
/// The number of a field's text (KVTNumeroDiCampo); 0, with `ok` false, when the text is no number.
double ImportoDaTesto(const QString& testo, bool* ok = nullptr);

/// The text of a field as the grids show it: dates day first (dd/MM/yyyy, with the time when
/// it is not midnight), amounts with the regional decimal separator and no thousands
/// separator, anything else as its text.
QString TestoCampoGriglia(const TKVTCampo& campo);
/// TestoCampoGriglia with a number shown with exactly `decimali` decimals ("908,10" for a wage);
/// a negative count is the plain form.
QString TestoCampoGriglia(const TKVTCampo& campo, int decimali);
/// The decimals of each column from a comma list ("0,0,2": the third column with two); a blank
/// or missing item is -1, the column's plain form.
QList<int> DecimaliColonne(const QString& decimali);

/// A grid of the windows: whole-row single selection, no editing in place, no row numbers,
/// rows 20 pixels high, headers that stay plain when clicked.
QTableWidget* KVTNuovaGriglia(QWidget* genitore, const QString& nome);

/// A combo box of the windows, named, showing up to 20 rows when dropped down: a drop-down list,
/// or with `modificabile` a box the user may also type into (what is typed is never added to
/// the items).
QComboBox* KVTNuovaCombo(QWidget* genitore, const QString& nome, bool modificabile);
/// A named edit box.
QLineEdit* KVTNuovoCampo(QWidget* genitore, const QString& nome);

/// Puts a field with its label (the field's buddy) into a grid: the label at the row and
/// column, the field in the next column, across that many columns.
void KVTAggiungiCampo(QGridLayout* griglia, int riga, int colonna, const QString& etichetta, QWidget* campo,
                      int colonneCampo = 1);

/// A label in bold.
QLabel* KVTEtichettaGrassetto(const QString& testo, QWidget* genitore);

/// A named action of a window, added to it (its shortcut works while the window is active).
QAction* KVTNuovaAzione(QWidget* finestra, const QString& nome, const QString& testo);

/// A push button that runs the action: it takes the action's caption and name ("cmd_…"), a
/// click triggers the action, and it is enabled and disabled with it.
QPushButton* KVTPulsanteAzione(QAction* azione, QWidget* genitore, const QString& nome);

/// Shows a stored text in a combo box: the item equal to it is selected; a text that is no
/// item stays visible all the same (as the edit text of an editable box, as an added item of a
/// drop-down list), so that saving again keeps it; an empty text selects nothing.
void KVTMostraTestoCombo(QComboBox* combo, const QString& testo);

/// The captions of a grid showing the rows of the database object: item i of the comma list,
/// trimmed, or the name of field i when that item is missing or empty.
QStringList IntestazioniGriglia(const TKVTDatabase& dataset, const QString& intestazioni);

/// Gives an amount, hour or day field its input rule (TKVTValidatoreNumerico: whole numbers only
/// when `soloInteri`, no minus sign without `negativi`): a text that is no number shows in red,
/// the rule shown beside the field at once and kept as its hint while the text stays so.
void FiltroTastiNumerici(QLineEdit* edit, bool soloInteri, bool negativi = true);
/// Gives a user-name or password field its input rule.
void FiltroTastiNome(QLineEdit* edit);

/// The place and size of a window as the settings file keeps them: "x,y,width,height" of its
/// client area as it is when not maximised, then ",1" when it is maximised (",0" otherwise).
/// The client area, not the frame: a desktop that adds its frame after the window is placed
/// would otherwise bring it back lower by the height of its title bar at each start.
QString KVTTestoGeometria(const QWidget* finestra);
/// Puts a window where KVTTestoGeometria left it: its client area at that place and size (a place
/// no screen shows any more keeps only the size), then maximised when it was. False, and the
/// window untouched, for a text in another form.
bool KVTApplicaGeometria(QWidget* finestra, const QString& testo);
/// Gives a user-name field its input rule, with the text that says the rule when a character is
/// refused.
void FiltroTastiNomeUtente(QLineEdit* edit, const QString& regola);

/// Fills the grid with the rows read by the database object (from its first row; the cursor
/// ends past the last one): one grid row per row, one column per field in field order, dates
/// as dd/MM/yyyy, amounts with the regional decimal separator ("1234,5" under Italian settings)
/// and no thousands separator. Column i is captioned with item i of the comma list of captions, trimmed,
/// or with the field's name when that item is missing or empty.
void RiempiGriglia(TKVTDatabase& dataset, QTableWidget* griglia, const QString& intestazioni);

/// Sizes the grid's columns from a comma list of widths in percent of the total width less 30
/// pixels: column i gets (W x p) div 100 pixels for a whole number p (0 hides the column), an
/// equal share W div count for any other item. Columns beyond the list keep their widths.
/// Called by resize handlers with the grid's current width.
void ImpostaLarghezzeColonne(QTableWidget* griglia, const QString& larghezze, int totale);

/// Opens a document or folder in its application, or starts a program. A command naming an
/// existing file or folder opens it with the desktop; otherwise "#APPPATH#" is replaced by the
/// program folder and the command is split into the program and its arguments (quotes group
/// an argument) and started on its own, without a shell. Mode 0 shows the program's window,
/// mode 1 starts it without one; any other mode does nothing. True when the document was handed
/// to the desktop or the program started; the call does not wait for it to finish.
bool EseguiComandoShell(const QString& comando, int modo);
