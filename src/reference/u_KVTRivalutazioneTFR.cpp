/*
 * Keeps the table of monthly TFR revaluation coefficients and the FOI price indexes they come
 * from, and lets the office add a month. Aggiungi checks the permission, the month, the year, and
 * the range against the fixed part. When an index is given, it recomputes the coefficient with
 * CoefficienteDaIndice from the previous December's stored index, and the two must agree to six
 * decimals. It then inserts the month, or updates it when the stored coefficient is empty or the
 * office's own, inside one unit of work that logs and commits. Every refusal sets `errore` and
 * gives false.
 */
#include "u_KVTRivalutazioneTFR.h"

#include "U_kvtdatatypes.h"
#include "u_KVTDatabase.h"
#include "u_KVTGlobali.h"
#include "u_KVTLog.h"
#include "u_KVTPermessi.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>

namespace
{
const QString kSorgente = QStringLiteral("TKVTRivalutazioneTFR");
const QString kArea = QStringLiteral("RIVALUTAZIONE TFR");
const QString kUfficio = QStringLiteral("ufficio");

/// ISTAT publishes the FOI in base 2025 = 100 from the index of January 2026.
constexpr int kPrimoAnnoBase2025 = 2026;

/// The coefficient as the tables print it: percent rounded to 6 decimals.
qint64 Milionesimi(double coefficiente)
{
    // Rounds to whole millionths of a percent, so coefficients compare as they print: 0.3630254
    // gives 363025, the same as 0.363025.
    return std::llround(coefficiente * 1e6);
}

/// A number as an office reads it ("0,363025", "100,4").
QString Testo(double valore, int decimali)
{
    // Uses Italian separators: 0.363025 with 6 decimals becomes "0,363025".
    return QLocale(QLocale::Italian, QLocale::Italy).toString(valore, 'f', decimali);
}

QVariant Facoltativo(const std::optional<double>& valore)
{
    // A missing value binds as a typed double null, so the column is written NULL.
    return valore ? QVariant(*valore) : QVariant(QMetaType::fromType<double>());
}

SKVTCoefficienteTFR LeggiRiga(const TKVTDatabase& db)
{
    SKVTCoefficienteTFR r;
    r.Anno = db.FieldByName(QStringLiteral("Anno")).AsInteger();
    r.Mese = db.FieldByName(QStringLiteral("Mese")).AsInteger();
    // The index and coefficient stay empty when their columns are NULL. Aggiungi treats a BaseFOI
    // of 0 as a December without a usable base.
    if (!db.FieldByName(QStringLiteral("IndiceFOI")).IsNull())
        r.IndiceFOI = db.FieldByName(QStringLiteral("IndiceFOI")).AsFloat();
    r.BaseFOI = db.FieldByName(QStringLiteral("BaseFOI")).AsInteger();
    if (!db.FieldByName(QStringLiteral("Coefficiente")).IsNull())
        r.Coefficiente = db.FieldByName(QStringLiteral("Coefficiente")).AsFloat();
    r.Stato = db.FieldByName(QStringLiteral("Stato")).AsString();
    r.Fonte = db.FieldByName(QStringLiteral("Fonte")).AsString();
    return r;
}

const QString kColonne = QStringLiteral("SELECT Anno, Mese, IndiceFOI, BaseFOI, Coefficiente, Stato, Fonte "
                                        "FROM tb_RivalutazioneTFR");
} // namespace

int TKVTRivalutazioneTFR::BaseIndice(int anno)
{
    // Years from 2026 on read base 2025, earlier years base 2015: 2025 gives 2015, and 2026 gives
    // 2025.
    return anno >= kPrimoAnnoBase2025 ? 2025 : 2015;
}

double TKVTRivalutazioneTFR::CoefficienteDaIndice(int mese, double indice, int base, double dicembre,
                                                  int baseDicembre)
{
    // A base-2025 index compared with a December in base 2015 is first brought onto the 2015 scale
    // with kRaccordo2025Su2015. Other pairs of bases are compared as stored.
    double confronto = indice;
    if (base == 2025 && baseDicembre == 2015)
        confronto = indice * kRaccordo2025Su2015;
    // The fixed part is 1.5 % a year, prorated by month, plus 75 % of the rise over December,
    // never below zero. For month 6, index 102 and December 100: 0.75 × 2 = 1.5, plus 0.75, gives
    // 2.25. A fall in prices leaves only the fixed part.
    const double variabile = std::max(0.0, 0.75 * (confronto / dicembre - 1) * 100);
    return Milionesimi(1.5 * mese / 12 + variabile) / 1e6;
}

QList<SKVTCoefficienteTFR> TKVTRivalutazioneTFR::Elenco()
{
    QList<SKVTCoefficienteTFR> elenco;
    TKVTDatabase db;
    // Newest month first.
    db.Apri(kColonne + QStringLiteral(" ORDER BY Anno DESC, Mese DESC"));
    for (db.First(); !db.Eof(); db.Next())
        elenco.append(LeggiRiga(db));
    return elenco;
}

std::optional<SKVTCoefficienteTFR> TKVTRivalutazioneTFR::Trova(int anno, int mese)
{
    TKVTDatabase db;
    // A failed query and a missing month both give nullopt.
    if (!db.Apri(kColonne + QStringLiteral(" WHERE Anno = ? AND Mese = ?"), {anno, mese}) || db.Eof())
        return std::nullopt;
    return LeggiRiga(db);
}

bool TKVTRivalutazioneTFR::Aggiungi(int anno, int mese, double coefficiente, std::optional<double> indice,
                                     QString* errore)
{
    // Stores the reason when the caller passed `errore` and gives false, so each check refuses in
    // a single return.
    const auto rifiuta = [errore](const QString& motivo)
    {
        if (errore)
            *errore = motivo;
        return false;
    };
    if (!KVTModificaConsentita(TKVTAmbito::TabelleSistema, kSorgente, kArea))
        return rifiuta(QStringLiteral("Operazione riservata all'amministratore di sistema"));
    if (mese < 1 || mese > 12)
        return rifiuta(QStringLiteral("Il mese deve essere compreso tra 1 e 12"));
    if (anno < 1982 || anno > 2099)
        return rifiuta(QStringLiteral("L'anno deve essere compreso tra 1982 e 2099"));
    // The month is padded to two digits: March 2024 is "03/2024".
    const QString periodo = QStringLiteral("%1/%2").arg(mese, 2, 10, QLatin1Char('0')).arg(anno);
    // The fixed part is due whatever the prices did: a coefficient below it is a typing error.
    const double fissa = 1.5 * mese / 12;
    // NaN and infinities are refused first. The comparison is in millionths, so a coefficient
    // equal to the fixed part at six decimals passes. For month 3 the fixed part is 0.375, so
    // 0.374999 is refused.
    if (!std::isfinite(coefficiente) || Milionesimi(coefficiente) < Milionesimi(fissa) || coefficiente > 100)
        return rifiuta(QStringLiteral("Il coefficiente di %1 deve essere almeno la parte fissa del mese, %2 %, e "
                                      "al più 100 %")
                           .arg(periodo, Testo(fissa, 6)));
    const int base = BaseIndice(anno);
    if (indice)
    {
        if (!std::isfinite(*indice) || *indice <= 0)
            return rifiuta(QStringLiteral("L'indice FOI deve essere un numero maggiore di zero"));
        // The check needs the index of the previous December. Without it, the month can only be
        // saved with no index.
        const std::optional<SKVTCoefficienteTFR> dicembre = Trova(anno - 1, 12);
        if (!dicembre || !dicembre->IndiceFOI || dicembre->BaseFOI == 0)
            return rifiuta(QStringLiteral("Manca l'indice FOI di dicembre %1: impossibile verificare l'indice di "
                                          "%2. Inserire il coefficiente senza indice.")
                               .arg(anno - 1)
                               .arg(periodo));
        const double atteso = CoefficienteDaIndice(mese, *indice, base, *dicembre->IndiceFOI, dicembre->BaseFOI);
        // Only the six printed decimals must agree.
        if (Milionesimi(atteso) != Milionesimi(coefficiente))
            return rifiuta(QStringLiteral("Il coefficiente %1 non corrisponde all'indice FOI %2 (base %3 = 100): con "
                                          "l'indice di dicembre %4 (%5, base %6 = 100) la formula dà %7")
                               .arg(Testo(coefficiente, 6), Testo(*indice, 1))
                               .arg(base)
                               .arg(anno - 1)
                               .arg(Testo(*dicembre->IndiceFOI, 1))
                               .arg(dicembre->BaseFOI)
                               .arg(Testo(atteso, 6)));
    }

    // Records who typed the figure and when.
    const QString fonte = QStringLiteral("Inserito dall'ufficio: utente %1, %2")
                              .arg(UtenteCorrente.Utente,
                                   QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    bool scritta = false;
    QString causa;
    try
    {
        TKVTTransazione transazione;
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT Coefficiente, Stato, IndiceFOI, BaseFOI FROM tb_RivalutazioneTFR "
                               "WHERE Anno = ? AND Mese = ?"),
                {anno, mese});
        // An existing row is updated only when its coefficient is empty or its Stato is "ufficio".
        // Refusing a published coefficient returns before Commit and without the level 99 log
        // line.
        if (!db.Eof())
        {
            if (!db.FieldByName(QStringLiteral("Coefficiente")).IsNull() &&
                db.FieldByName(QStringLiteral("Stato")).AsString() != kUfficio)
                return rifiuta(QStringLiteral("Il coefficiente di %1 è già presente (%2 %, dai dati pubblicati): non "
                                              "si modifica")
                                   .arg(periodo, Testo(db.FieldByName(QStringLiteral("Coefficiente")).AsFloat(), 6)));
            // A row with only its index keeps it when none is typed.
            const bool conIndice = indice || db.FieldByName(QStringLiteral("IndiceFOI")).IsNull();
            // The SET list and the bound values must match: seven values with the index columns,
            // five without. A typed index is stored with its base. A row without an index, with
            // none typed, gets both columns NULL.
            scritta = db.Query(QStringLiteral("UPDATE tb_RivalutazioneTFR SET Coefficiente = ?, Stato = ?, Fonte = ?") +
                                   (conIndice ? QStringLiteral(", IndiceFOI = ?, BaseFOI = ?") : QString()) +
                                   QStringLiteral(" WHERE Anno = ? AND Mese = ?"),
                               1,
                               conIndice ? QVariantList{coefficiente, kUfficio, fonte, Facoltativo(indice),
                                                        indice ? QVariant(base) : QVariant(QMetaType::fromType<int>()),
                                                        anno, mese}
                                         : QVariantList{coefficiente, kUfficio, fonte, anno, mese});
        }
        else
            scritta = db.Query(QStringLiteral("INSERT INTO tb_RivalutazioneTFR (Anno, Mese, IndiceFOI, BaseFOI, "
                                              "Coefficiente, Stato, Fonte) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                               1,
                               {anno, mese, Facoltativo(indice),
                                indice ? QVariant(base) : QVariant(QMetaType::fromType<int>()), coefficiente,
                                kUfficio, fonte});
        if (scritta)
        {
            KVTScriviLog(kSorgente,
                         QStringLiteral("RIVALUTAZIONE TFR: Inserito coefficiente %1 = %2")
                             .arg(periodo, Testo(coefficiente, 6)) +
                             (indice ? QStringLiteral(" (indice FOI %1)").arg(Testo(*indice, 1)) : QString()),
                         1);
            transazione.Commit();
        }
    }
    catch (const EKVTDatabase& e)
    {
        // Rolled back: the month is as it was, and the line below stays.
        scritta = false;
        causa = e.Messaggio().trimmed();
    }
    // Covers a failed statement or a database exception. The level 99 line carries the exception's
    // message when there is one, and the same message goes back through `errore`.
    if (!scritta)
    {
        KVTScriviLog(kSorgente,
                     QStringLiteral("ERRORE - RIVALUTAZIONE TFR: Inserimento coefficiente ") + periodo +
                         (causa.isEmpty() ? QString() : QStringLiteral(" - ") + causa),
                     99);
        return rifiuta(QStringLiteral("Impossibile salvare il coefficiente di ") + periodo +
                       (causa.isEmpty() ? QString() : QStringLiteral(": ") + causa));
    }
    return true;
}
