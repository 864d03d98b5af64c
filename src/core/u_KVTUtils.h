#pragma once

#include "U_kvtdatatypes.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>

// Small shared helpers of texts and numbers. Values never reach SQL as text: statements bind
// them. The number texts here serve log lines, messages and exported texts.

/// A class without data members; the payslip window keeps one while it shows a page.
class TKVTUtils
{
};

/// The value's text with "." as decimal separator whatever the regional settings: up to 15
/// significant digits, no thousands separator, exponent form only for very large or very
/// small values (1234.5 gives "1234.5").
QString NumeroSQL(double valore);
/// The value written with the regional settings (without thousands separator), every ","
/// then replaced by ".".
QString NumeroConPunto(double valore);
/// The text with every "," replaced by ".".
QString VirgolaInPunto(const QString& testo);
/// The value cut (not rounded) to n decimals, towards minus infinity (-1.234 to 2 decimals gives
/// -1.24). The cut is made on the decimal value the number stands for, so 6.1 stays 6.1 and
/// 0.58 stays 0.58 although their binary forms lie just below.
double TroncaDecimali(double valore, int decimali);
/// Field n (from 0) of a text split at the separator (line breaks split too); empty when the
/// text has fewer fields.
QString CampoTesto(const QString& testo, const QString& separatore, int n);
/// The value of the first "name=value" line whose name equals `nome` without regard to case;
/// empty when no line has that name.
QString ValoreDaLista(const QString& nome, const QString& lista);
/// ValoreDaLista over "name=value" pairs joined by the separator ("&" for page parameters).
QString ValoreParametro(const QString& nome, const QString& testo, const QString& separatore);
/// The first value when the flag is true, else the second.
QVariant ValoreSe(bool condizione, const QVariant& primo, const QVariant& secondo);
/// The day information of a date, weeks starting on Monday.
SKVTInfoData CalcolaInfoData(const QDate& data);
/// The date the user typed, day first: d/M/yyyy with "/", "-" or "." between the parts (also
/// with the time of day after a blank), or yyyy-MM-dd; an invalid date when it reads as none.
QDate KVTDataDaTesto(const QString& testo);

/// What a date or time field of the windows holds, by the parts it shows.
enum class TKVTFormaDataOra
{
    Giorno,     ///< day, month and year (dd/MM/yyyy)
    MeseAnno,   ///< month and year (MM/yyyy): the 1st of the month
    GiornoMese, ///< day and month (dd/MM), in a year the field keeps
    Ora,        ///< hours and minutes (HH:mm)
};

/// The date typed into a field of that form, with or without separators ("/", "-" or "."):
/// "11/11/1988", "1/3/1958" or "11111988" for a day; "03/2026" or "032026" for a month (its 1st);
/// "29/06" or "2906" for a day and month, in the year `anno`. A year has four digits. An invalid
/// date for a text of any other shape or naming no day of the calendar (31/02/2024,
/// 13/2026): a typed value is never turned into another date.
QDate KVTDataDigitata(const QString& testo, TKVTFormaDataOra forma, int anno = 2000);
/// The time of day typed: "08:00", "8.30", "0800", "830", or the hour alone ("8"); an invalid
/// time for anything else (24:00, 12:60, 08:0).
QTime KVTOraDigitata(const QString& testo);
/// The message refusing a typed value that is no date or time of the form: what was typed and
/// how to write it, as 'Data non valida: "31/02/2024".' followed by the format and an example.
QString KVTMessaggioDataOraNonValida(const QString& testo, TKVTFormaDataOra forma);

/// A day after an article or a preposition, as Italian writes it: the word, a blank and the day
/// written dd/MM/yyyy, or the word elided and joined to the day when the day is read with a vowel
/// (the 8th "otto" and the 11th "undici"; the 1st is read "primo"): "il 12/12/2026",
/// "l'11/12/2026", "dell'08/12/2026", "dal 01/12/2026". `articolo` is one of "il", "del", "al",
/// "dal", "nel", "sul", in the letter case of its sentence: "IL" gives "L'11/12/2026", "Il"
/// "L'11/12/2026", "DEL" "DELL'11/12/2026". Any other word is joined with a blank whatever the
/// day; an invalid date gives the word and a blank.
QString KVTDataConArticolo(const QString& articolo, const QDate& giorno);
/// The same before a day already written (with its time, "11/12/2026 10:30", or as a day and
/// month, "11/12"): the number it starts with decides.
QString KVTDataConArticolo(const QString& articolo, const QString& giorno);

// Values of the stored rows, shared by the logic classes that write them.

/// The date to write into a NOT NULL date column: the date itself, or the missing date
/// 01/01/1900 when it is not a valid date.
QDate KVTDataDaScrivere(const QDate& data);
/// The values with every null text made an empty text: texts are written as '' and never as
/// NULL, as the texts of the statements always were, so that lists sort and compare them the
/// same way on every database.
QVariantList KVTTestiVuoti(QVariantList valori);
/// An order column of a list as the user's settings give it ("Cognome", "cognome desc"): the
/// column of `colonne` it names (letter case ignored), spelt as there, followed by ASC or DESC
/// when given; empty when it names none of them, so nothing else ever reaches the statement.
QString KVTColonnaOrdine(const QString& voce, const QStringList& colonne);

/// One text of a record with the label the user knows it by and the most characters it may
/// hold; `MultiRiga` for a note of several lines, which may hold tabs and line breaks; `Segreto`
/// for a password, whose characters are all kept as typed but half a surrogate pair.
struct SKVTLimiteTesto
{
    QString Etichetta;
    QString Testo;
    int Massimo = 0;
    bool MultiRiga = false;
    bool Segreto = false;
    /// The most characters of one word (a run without white space; no-break spaces join words):
    /// no name, address or other printed text has a longer one. 0 for a text without words, such
    /// as the path of a file.
    int Parola = kParolaMassima;
    /// A text the papers print (a name, an address, a note): it may hold only characters the
    /// papers can print (KVTCarattereStampabile).
    bool Stampato = false;

    static constexpr int kParolaMassima = 100;
};
/// The texts, each marked as one the papers print (SKVTLimiteTesto::Stampato).
QList<SKVTLimiteTesto> KVTTestiStampati(QList<SKVTLimiteTesto> testi);
/// The message for the first text holding a character that is not text: NUL or another control
/// character (tab, line feed, carriage return and the line and paragraph separators U+2028 and
/// U+2029 only in a note of several lines), or a mark that turns the direction of the text (U+202A
/// to U+202E, U+2066 to U+2069), told as a control character with its code. The two
/// databases would treat them differently (PostgreSQL refuses NUL, SQLite stores it), and a
/// stored control character spoils the pages and prints that show the text: 'Il campo "Cognome"
/// contiene un carattere non ammesso (carattere di controllo con codice 0).'; empty when every
/// text is clean. Half of a surrogate pair without its other half is no character either (the
/// databases would store it changed): '… (carattere incompleto con codice 55357).'; in a
/// password (`Segreto`) only that is refused. A text the papers print (`Stampato`) holds only
/// characters they can print (tabs and line breaks of a note aside): 'Il campo "Cognome"
/// contiene il carattere "中" (codice U+4E2D), che i documenti stampati non possono riportare.'.
/// The limit of each text is not looked at here.
QString KVTCaratteriNonAmmessi(const QList<SKVTLimiteTesto>& testi);
/// Refuses a record with a text holding a character that is not text (KVTCaratteriNonAmmessi)
/// before a save, for texts without a limit of their own: the error box "ERRORE: " + the reason
/// + two line breaks + `esito`, `rigaErrore` + " - " + the reason in the log (`sorgente`, level
/// 99), true. False, with nothing shown or written, when every text is clean.
bool KVTRifiutaCaratteriNonAmmessi(const QList<SKVTLimiteTesto>& testi, const QString& sorgente,
                                   const QString& rigaErrore, const QString& esito);
/// The same limits hold on every database: the message for the first text longer than its
/// limit, 'Il campo "Cognome" può contenere al massimo 100 caratteri (ne contiene 2500).', or
/// holding a word longer than its limit (a password's words are not looked at), 'Il campo
/// "Indirizzo" contiene una parola di 150 caratteri senza spazi: una parola può averne al massimo
/// 100.'; empty when every text fits. Characters are counted as the user sees them (an accented
/// letter is one).
QString KVTTestoTroppoLungo(const QList<SKVTLimiteTesto>& testi);
/// Refuses a record with a text holding a character that is not text (KVTCaratteriNonAmmessi)
/// or longer than its limit (KVTTestoTroppoLungo) before a save, as KVTRifiutaTestiTroppoLunghi
/// does: the error box, the log line, true. False, with nothing shown or written, when every
/// text is clean and fits.
bool KVTRifiutaTestiNonValidi(const QList<SKVTLimiteTesto>& testi, const QString& sorgente, const QString& rigaErrore,
                              const QString& esito);
/// Refuses a record with a text longer than its limit before a save: shows the error box
/// "ERRORE: " + the reason + two line breaks + `esito` ("L'anagrafica non è stata salvata."),
/// writes `rigaErrore` + " - " + the reason to the log (`sorgente`, level 99) and returns true.
/// False, with nothing shown or written, when every text fits.
bool KVTRifiutaTestiTroppoLunghi(const QList<SKVTLimiteTesto>& testi, const QString& sorgente,
                                 const QString& rigaErrore, const QString& esito);
