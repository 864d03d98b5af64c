#pragma once

#include "u_KVTImporti.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

// How values of the print datasets become the texts of a printed document: the formats a
// template names after "|", the truth of a value in a condition, and the rounding of amounts.
// Every text returned here is plain text; the template escapes it for HTML. Amounts follow the
// rule of the amounts shown (u_KVTImporti): "euro" is the amount as the month page shows it.

/// The format names a template may use after "|", in the order of the documentation.
const QStringList& KVTFormatiStampa();
/// True when `nome` is one of them (letter case ignored).
bool KVTFormatoValido(const QString& nome);

/// The value as a number: numbers, booleans and texts that read as a number ("12.5"); nothing
/// for NULL, dates and other texts.
std::optional<double> KVTComeNumero(const QVariant& valore);

/// The value as a date and time: QDate, QDateTime, and texts in the ISO form the embedded
/// database stores ("2026-03-01", "2026-03-01 10:30:00", "2026-03-01T10:30:00.000"); nothing
/// for anything else. A date reads as its midnight.
std::optional<QDateTime> KVTComeDataOra(const QVariant& valore);

/// True for the dates that stand for "no date": 01/01/1900 and 30/12/1899.
bool KVTDataNulla(const QDate& data);

/// The truth of a value in a template condition. False: NULL, a blank text, "0", the number
/// 0, false, the no-date (01/01/1900, 30/12/1899). Everything else is true, -1 ("not chosen")
/// included.
bool KVTValoreVero(const QVariant& valore);

/// The value formatted by a format of KVTFormatiStampa (empty `formato`: the plain text, whole
/// numbers as they are, other numbers with "," and no thousands separator, dates dd/MM/yyyy
/// with the time HH:mm when it is not midnight, the no-date blank). NULL gives the empty text
/// in every format. Returns false, with the reason in `errore`, when the value does not suit
/// the format (a text for "euro", a number for "data"). The result is plain text, except for
/// "br", which is already escaped HTML with "<br>" at each line break (none for the breaks that end
/// the text). "euro" and "num2" write an
/// amount to the cent (KVTTestoImporto), "tariffa" a rate or unit amount (KVTTestoTariffa), "luogo"
/// a place (KVTNomeLuogo). "il", "del", "al", "dal" and "nel" write a date (with its time when it is
/// not midnight) after that article, elided before the 8th and the 11th (KVTDataConArticolo), in the
/// letter case the format is written in: "il" "l'11/12/2026", "IL" "L'11/12/2026", "del" "del
/// 12/12/2026"; the no-date gives nothing, article included.
bool KVTFormattaValore(const QVariant& valore, const QString& formato, QString& testo, QString* errore = nullptr);

/// A place as a person reads it: the registry's vowel and apostrophe at the end of a word turned
/// into the accented vowel ("FORLI'" → "FORLÌ", "FORLI' DEL SANNIO" → "FORLÌ DEL SANNIO"); an
/// elision ("SANT'ANGELO") stays; letter case as stored. The format "luogo".
QString KVTNomeLuogo(const QString& luogo);

/// The text with "&", "<", ">", '"' and "'" turned into HTML entities.
QString KVTEscapeHtml(const QString& testo);

/// Italian names: 1 "Gennaio" ... 12 "Dicembre"; 1 "Lunedì" ... 7 "Domenica"; empty otherwise.
QString KVTNomeMese(int mese);
QString KVTNomeGiorno(int giorno);
