#pragma once

#include <QDate>
#include <QString>
#include <stdexcept>

/// The error of a tax code that cannot be computed: the place of birth is not in the table
/// of places (tb_CodiciCF). Its text is for the user.
class EKVTCodiceFiscale : public std::runtime_error
{
  public:
    explicit EKVTCodiceFiscale(const QString& messaggio);
    QString Messaggio() const;
};

/// The Italian tax code (codice fiscale, 16 characters) of a natural person: three letters of
/// the surname, three of the name, the year's last two digits, the month letter, the day
/// (plus 40 for a woman), the four-character code of the place of birth and the check letter.
///
/// `sesso` "M" gives the man's form, any other text the woman's. `luogo` is the municipality
/// of birth, or the state of birth for a person born abroad; it is looked up in tb_CodiciCF
/// without regard to letter case, an existing municipality before a former one of the same
/// name. Only the letters of surname and name count: blanks, apostrophes, hyphens and dots are
/// left out and accented letters count as their plain letter (NICOLÒ as NICOLO).
/// Throws EKVTCodiceFiscale when the place is unknown (no code is returned), EKVTDatabase when
/// the database refuses the look-up.
QString CalcolaCodiceFiscale(const QString& cognome, const QString& nome, const QString& sesso, const QString& luogo,
                             const QDate& dataNascita);

/// The check letter of the first fifteen characters of a tax code, by the standard's tables of
/// odd and even positions. A character outside 0-9 and A-Z adds nothing.
QChar CarattereControlloCodiceFiscale(const QString& primiQuindici);

/// The check letter that a tax code of sixteen letters and digits should end with, when it ends
/// with another one ("PPSNTI88S11Z129A" gives 'X'); a null character when its check letter is
/// right or when the text is no code of that shape (empty, a provisional code of eleven digits,
/// a VAT number). Letter case and blanks around the code are ignored.
QChar CarattereControlloAtteso(const QString& codice);
