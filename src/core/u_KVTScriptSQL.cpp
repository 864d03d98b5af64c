/*
 * Splits an SQL script into statements with a character-by-character state machine that tracks
 * quotes, comments and dollar-quoted bodies across lines. A statement ends at a ";" in the normal
 * state or at a line reading GO; chiudi drops pieces that hold only comments and blanks. For a
 * trigger, ETrigger and FiniscePerEnd let ";" inside the body pass until the text so far ends with
 * END.
 */
#include "u_KVTScriptSQL.h"

#include <QRegularExpression>

namespace
{
bool SoloCommenti(const QString& s)
{
    // True when nothing is left once comments and blanks are gone.
    qsizetype i = 0;
    while (i < s.size())
    {
        if (s[i].isSpace())
            ++i;
        else if (s.mid(i, 2) == QLatin1String("--"))
        {
            const qsizetype fine = s.indexOf(u'\n', i);
            // An unterminated comment runs to the end of the text, so the whole rest counts as
            // comment.
            i = fine < 0 ? s.size() : fine + 1;
        }
        else if (s.mid(i, 2) == QLatin1String("/*"))
        {
            const qsizetype fine = s.indexOf(QLatin1String("*/"), i + 2);
            i = fine < 0 ? s.size() : fine + 2;
        }
        else
            return false;
    }
    return true;
}

bool ETrigger(const QString& istruzione)
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*CREATE\\s+(TEMP\\s+|TEMPORARY\\s+)?TRIGGER\\b"),
        QRegularExpression::CaseInsensitiveOption);
    // Comments before the statement do not count.
    QString s = istruzione;
    // Each pass strips one leading comment, so several comments before CREATE TRIGGER are all
    // skipped.
    while (true)
    {
        const QString t = s.trimmed();
        if (t.startsWith(QLatin1String("--")))
            s = t.mid(t.indexOf(u'\n') < 0 ? t.size() : t.indexOf(u'\n') + 1);
        else if (t.startsWith(QLatin1String("/*")))
            s = t.mid(t.indexOf(QLatin1String("*/")) < 0 ? t.size() : t.indexOf(QLatin1String("*/")) + 2);
        else
            return re.match(t).hasMatch();
    }
}

bool FiniscePerEnd(const QString& istruzione)
{
    // Checked on the text before the ";" is appended, so "END" must be the last word with only
    // blanks after it.
    static const QRegularExpression re(QStringLiteral("\\bEND\\s*$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(istruzione).hasMatch();
}
} // namespace

QStringList KVTDividiScriptSQL(const QString& testo)
{
    QStringList istruzioni;
    QString corrente;
    // Only this lambda appends to the result, so every statement is trimmed and one that holds
    // only comments is never added.
    auto chiudi = [&]() {
        if (!SoloCommenti(corrente))
            istruzioni.append(corrente.trimmed());
        corrente.clear();
    };

    enum class Stato
    {
        Normale,
        Apice,
        Virgolette,
        CommentoRiga,
        CommentoBlocco,
        Dollaro,
    };
    Stato stato = Stato::Normale;
    QString etichettaDollaro;

    QString normalizzato = testo;
    // Only CRLF pairs are turned into line feeds; a lone carriage return stays inside its line.
    normalizzato.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList righe = normalizzato.split(u'\n');
    for (const QString& riga : righe)
    {
        if (stato == Stato::Normale)
        {
            // GO is a separator only when the line matches exactly after trimming and no quote,
            // comment or dollar body is open; inside those it is kept as text.
            if (riga.trimmed() == QLatin1String("GO"))
            {
                stato = Stato::Normale;
                chiudi();
                continue;
            }
        }
        const QString r = riga + u'\n';
        for (qsizetype i = 0; i < r.size(); ++i)
        {
            const QChar c = r[i];
            const QChar dopo = i + 1 < r.size() ? r[i + 1] : QChar();
            switch (stato)
            {
            case Stato::Normale:
                // Comments are not removed: their characters stay in the statement, and only ";"
                // inside them is ignored.
                if (c == u'\'')
                    stato = Stato::Apice;
                else if (c == u'"')
                    stato = Stato::Virgolette;
                else if (c == u'-' && dopo == u'-')
                    stato = Stato::CommentoRiga;
                else if (c == u'/' && dopo == u'*')
                {
                    corrente += c;
                    corrente += dopo;
                    ++i;
                    stato = Stato::CommentoBlocco;
                    continue;
                }
                else if (c == u'$')
                {
                    static const QRegularExpression re(QStringLiteral("^\\$([A-Za-z_][A-Za-z0-9_]*)?\\$"));
                    // The tag is sought only within the current line; a "$" that does not open a
                    // tag, such as a parameter "$1", falls through and is kept as a plain
                    // character.
                    const auto m = re.match(r.mid(i));
                    if (m.hasMatch())
                    {
                        etichettaDollaro = m.captured(0);
                        corrente += etichettaDollaro;
                        i += etichettaDollaro.size() - 1;
                        stato = Stato::Dollaro;
                        continue;
                    }
                }
                else if (c == u';')
                {
                    // Inside a trigger whose text does not yet end with END, the ";" is kept and
                    // the statement goes on; every other ";" closes it and is dropped from the
                    // statement.
                    if (ETrigger(corrente) && !FiniscePerEnd(corrente))
                        break;
                    chiudi();
                    continue;
                }
                break;
            case Stato::Apice:
                // For 'it''s' the first doubled quote closes the string and the second reopens it
                // at once, so the "s" is still inside quotes.
                if (c == u'\'')
                    stato = Stato::Normale; // a doubled quote reopens at once
                break;
            case Stato::Virgolette:
                if (c == u'"')
                    stato = Stato::Normale;
                break;
            case Stato::CommentoRiga:
                if (c == u'\n')
                    stato = Stato::Normale;
                break;
            case Stato::CommentoBlocco:
                if (c == u'*' && dopo == u'/')
                {
                    corrente += c;
                    corrente += dopo;
                    ++i;
                    stato = Stato::Normale;
                    continue;
                }
                break;
            case Stato::Dollaro:
                // The body ends only at the same tag that opened it: inside $a$ a "$$" is body
                // text.
                if (c == u'$' && r.mid(i, etichettaDollaro.size()) == etichettaDollaro)
                {
                    corrente += etichettaDollaro;
                    i += etichettaDollaro.size() - 1;
                    stato = Stato::Normale;
                    continue;
                }
                break;
            }
            corrente += c;
        }
    }
    // Text after the last ";" still forms a statement without a terminator.
    chiudi();
    return istruzioni;
}
