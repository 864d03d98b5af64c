#pragma once

// Builders and page readers shared by the tests of the payslip month page, its commands and the
// payslip window.

#include "../payroll/kvt_test_movimenti.h"
#include "U_kvtcedolino.h"
#include "U_kvtcontratti.h"
#include "U_kvtmovimentiforzature.h"
#include "kvt_test_support.h"
#include "u_KVTAnagrafiche.h"
#include "u_KVTDatabase.h"
#include "u_KVTMovimenti.h"
#include "u_KVTUtils.h"

#include <QDomDocument>
#include <QDomElement>
#include <QDomNodeList>
#include <QUrl>
#include <QUrlQuery>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>

/// A person with a surname and a name, stored.
inline void SalvaPersona(const QString& codice, const QString& cognome, const QString& nome, bool datore,
                         bool dipendente, bool assistita = false)
{
    SKVTDatiAnagrafica a = InizializzaDatiAnagrafica();
    a.Codice = codice;
    a.Cognome = cognome;
    a.Nome = nome;
    a.FlgDatore = datore;
    a.FlgDipendente = dipendente;
    a.FlgPersAssistita = assistita;
    a.DataNascita = QDate(1950, 4, 2);
    ASSERT_TRUE(TKVTAnagrafiche().Salva(a));
}

/// A contract between the employer DAT1 and the worker DIP1: monthly pay (live-in, level ABS) or
/// hourly pay (level CBS), `minuti` minutes from 08:00 on each weekday of `giorni`, rest day
/// Sunday, patron saint on 24 June, hired on `assunzione` and paid by the program from that day.
inline SKVTDatiContratto ContrattoMese(int metodo, std::initializer_list<int> giorni, int minuti,
                                       const QDate& assunzione)
{
    SKVTDatiContratto c = ContrattoProva(QString(), metodo, giorni, minuti, assunzione);
    c.Datore.Codice = QStringLiteral("DAT1");
    c.Dipendente.Codice = QStringLiteral("DIP1");
    c.IndLuogoLav = QStringLiteral("Via Roma 1");
    c.CapLuogoLav = QStringLiteral("10100");
    c.CittaLuogoLav = QStringLiteral("TORINO");
    c.ProvLuogoLav = QStringLiteral("TO");
    c.Qualifiche_ID = 19;
    c.Livello_Cod = metodo == 0 ? QStringLiteral("ABS") : QStringLiteral("CBS");
    c.Cuaf = 0;
    c.TipoAssunzione = QStringLiteral("TEMPO INDETERMINATO");
    c.DataPatrono = QDate(2000, 6, 24);
    c.Convivenza = metodo == 0 ? 1 : 0;
    c.Pasti = metodo == 0 ? 52 : 0;
    c.Pernott = metodo == 0 ? 26 : 0;
    c.SedeInps = QStringLiteral("TORINO");
    c.CodInps = QStringLiteral("123");
    return c;
}

/// Stores a new contract; its number.
inline QString SalvaContrattoMese(const SKVTDatiContratto& c)
{
    TKVTContratti contratti;
    EXPECT_TRUE(contratti.SalvaContratto(c, false));
    return contratti.ContrattoSalvato().NumContratto;
}

/// The revision of a contract in force on a day, with its persons, as the payslip window loads it.
inline SKVTDatiContratto RevisioneMese(const QString& numero, const QDate& giorno)
{
    return TKVTContratti().CaricaContratto(numero, giorno, 0, false, false, giorno, true);
}

/// Issues the month of a contract (its header, hidden values and day rows).
inline void EmettiMese(const QString& numero, const QDate& mese)
{
    ASSERT_TRUE(TKVTCedolino().CreaCedolino(RevisioneMese(numero, mese), CalcolaInfoData(mese)));
}

/// A movement of a day, stored.
inline void SalvaMovimento(const QString& numero, const QDate& data, const char* codice, double quantita,
                           int speciale = 0, int deposito = 0, int nascosto = 0)
{
    SKVTMovimento m = InizializzaMovimento();
    m.Contratto_Num = numero;
    m.Data = data;
    m.MovimentiTipi_Codice = QString::fromLatin1(codice);
    m.Quantita = quantita;
    m.Speciale = speciale;
    m.Deposito = deposito;
    m.Nascosto = nascosto;
    ASSERT_TRUE(TKVTMovimenti().Salva(m, true));
}

/// The row of a movement type in the type picker of the movement dialog.
inline int RigaTipoMovimento(const QString& codice)
{
    return KVTRigaSelezione(
        QStringLiteral("SELECT Codice, Descrizione FROM vw_MovimentiTipi ORDER BY Ordinamento, Descrizione"), {},
        codice);
}

/// A payslip line of a month, as the calculation writes it.
inline void RigaElaborato(const QString& numero, int mese, int anno, const QString& voce, double trattenute,
                          double competenze)
{
    TKVTDatabase().Query(QStringLiteral("INSERT INTO tb_Elaborato (Contratto_Num, Mese, Anno, Voce, Competenze, "
                                        "Trattenute) VALUES (?, ?, ?, ?, ?, ?)"),
                         1, {numero, mese, anno, voce, competenze, trattenute});
}

/// The forced quantity of a type in a month; an empty code when there is none.
inline SKVTMovimentiForzature ForzaturaMese(const QString& numero, const QString& codice, int mese, int anno)
{
    return TKVTMovimentiForzature::Trova(TKVTMovimentiForzature().Carica(numero, mese, anno), codice);
}

/// The number the first column of a SELECT gives.
inline double NumeroSql(const QString& sql, const QVariantList& parametri = {})
{
    TKVTDatabase db;
    db.Apri(sql, parametri);
    db.First();
    return db.Fields(0).AsFloat();
}

// Reading a page -------------------------------------------------------------------------------

/// A page body read as XML (the page writes well-formed markup; "&nbsp;" becomes a no-break
/// space). Fails the test when it is not well-formed.
inline QDomDocument PaginaXml(const QString& corpo)
{
    QString testo = corpo;
    testo.replace(QStringLiteral("&nbsp;"), QStringLiteral("&#160;"));
    QDomDocument documento;
    QString errore;
    int riga = 0;
    int colonna = 0;
    const bool letto =
        documento.setContent(QStringLiteral("<body>") + testo + QStringLiteral("</body>"), &errore, &riga, &colonna);
    EXPECT_TRUE(letto) << errore.toStdString() << " at " << riga << ":" << colonna;
    return documento;
}

/// The elements of a tag, in document order, that the condition keeps.
inline QList<QDomElement> Elementi(const QDomNode& radice, const QString& tag,
                                   const std::function<bool(const QDomElement&)>& condizione = {})
{
    QList<QDomElement> trovati;
    const QDomNodeList nodi =
        radice.isDocument() ? radice.toDocument().elementsByTagName(tag) : radice.toElement().elementsByTagName(tag);
    for (int i = 0; i < nodi.count(); ++i)
    {
        const QDomElement e = nodi.at(i).toElement();
        if (!condizione || condizione(e))
            trovati.append(e);
    }
    return trovati;
}

/// The text of an element with its no-break spaces as blanks, trimmed.
inline QString TestoDi(const QDomElement& e)
{
    return e.text().replace(QChar(0xA0), u' ').simplified();
}

/// The parameters of an in-page link ("#?a=1&b=2"), decoded.
inline QUrlQuery ParametriLink(const QString& href)
{
    QUrlQuery q;
    q.setQuery(href.mid(href.indexOf(u'?') + 1));
    return q;
}

inline QString Parametro(const QUrlQuery& q, const char* nome)
{
    return q.queryItemValue(QString::fromLatin1(nome), QUrl::FullyDecoded);
}

/// The forms of a page by name.
inline QDomElement Modulo(const QDomDocument& pagina, const QString& nome)
{
    const QList<QDomElement> moduli =
        Elementi(pagina, QStringLiteral("form"), [&](const QDomElement& e) { return e.attribute("name") == nome; });
    return moduli.isEmpty() ? QDomElement() : moduli.first();
}

/// The value of a named input of a form (empty when missing).
inline QString ValoreCampo(const QDomElement& modulo, const QString& nome)
{
    for (const QDomElement& e : Elementi(modulo, QStringLiteral("input")))
        if (e.attribute("name") == nome)
            return e.attribute("value");
    return QString();
}
