#include "u_KVTRegoleElaborazione.h"

#include <gtest/gtest.h>
#include <ostream>

void PrintTo(const TKVTRegoleElaborazione::SKVTDecisione& d, std::ostream* os)
{
    *os << "{scelta " << static_cast<int>(d.Scelta) << (d.Emetti ? ", emetti" : "") << ", \"" << d.Causa.toStdString()
        << "\"}";
}

// The decision of one month for the commands that compute months, as a table: what the command
// read of the contract's months under the locks (the months of 2025 with a header, "C" for a
// consolidated one), whether the contract is still there and its dismissal, and what is decided.

namespace
{
using TKVTScelta = TKVTRegoleElaborazione::TKVTScelta;
using SKVTDecisione = TKVTRegoleElaborazione::SKVTDecisione;

/// The months of 2025 as "2C 3 4": February consolidated, March and April open.
QMap<QDate, QString> Stati(const char* mesi)
{
    QMap<QDate, QString> stati;
    for (const QString& m : QString::fromLatin1(mesi).split(u' ', Qt::SkipEmptyParts))
    {
        const bool consolidato = m.endsWith(u'C');
        stati.insert(QDate(2025, (consolidato ? m.chopped(1) : m).toInt(), 1),
                     consolidato ? QStringLiteral("CONSOLIDATO") : QString());
    }
    return stati;
}

const QDate kMarzo(2025, 3, 1);

QString Dopo(const char* emesso, const char* licenziamento, const char* meseLicenziamento)
{
    return QStringLiteral("Il cedolino di Marzo 2025 non può essere %1: il contratto è terminato con il licenziamento "
                          "del %2. Se il licenziamento è errato, annullarlo con \"Annulla licenziamento\" dal "
                          "cedolino di %3 e ripetere l'operazione.")
        .arg(QString::fromLatin1(emesso), QString::fromLatin1(licenziamento), QString::fromLatin1(meseLicenziamento));
}
} // namespace

// "Elabora" of the payslip window, for March: the months it planned are open, or the newest month
// computed again; another workstation may have consolidated or deleted them meanwhile.
TEST(TKVTRegoleElaborazione, TheWindowsComputationOfAMonth)
{
    struct Caso
    {
        const char* nome;
        const char* stati;
        bool ricalcolo;
        bool contrattoPresente;
        QDate licenziamento;
        TKVTScelta scelta;
    };
    const Caso casi[] = {
        {"an open month, the later ones open", "2C 3 4", false, true, {}, TKVTScelta::Elabora},
        {"an open month after an open one", "2 3", false, true, {}, TKVTScelta::Elabora},
        {"the newest month computed again", "2C 3C", true, true, {}, TKVTScelta::Elabora},
        {"deleted meanwhile", "2C", false, true, {}, TKVTScelta::Assente},
        {"the contract deleted meanwhile", "", false, false, {}, TKVTScelta::Assente},
        {"consolidated meanwhile", "2C 3C 4", false, true, {}, TKVTScelta::Consolidato},
        // Consolidating March would reopen April.
        {"a later month consolidated", "3 4 5C", false, true, {}, TKVTScelta::Successivi},
        {"consolidated, a later month too, computed again", "3C 4C", true, true, {}, TKVTScelta::Successivi},
        // The computation of the month itself refuses a month after the dismissal's, with its cause.
        {"after the month of the dismissal", "1C 2C 3", false, true, QDate(2025, 1, 15), TKVTScelta::Elabora},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        const TKVTRegoleElaborazione regole({kMarzo, Stati(c.stati), c.contrattoPresente, c.licenziamento});
        EXPECT_EQ(regole.Elabora(c.ricalcolo), (SKVTDecisione{c.scelta, false, {}}));
    }
}

// The batch run, for March: the months of a period, each issued when it has no header, computed
// and consolidated only on a consolidated month before it.
TEST(TKVTRegoleElaborazione, TheBatchRunsMonth)
{
    struct Caso
    {
        const char* nome;
        const char* stati;
        QDate inizio; // the first month the program pays
        bool contrattoPresente;
        QDate licenziamento;
        SKVTDecisione decisione;
    };
    const QDate gennaio(2025, 1, 1);
    const QString aperto = QStringLiteral("Cedolino 02/2025 non CONSOLIDATO");
    const QString mancante = QStringLiteral(
        "Cedolino 02/2025 non emesso: i cedolini di un contratto si elaborano uno dopo l'altro, senza mesi mancanti. "
        "Elaborare i cedolini a partire da 02/2025, oppure emettere ed elaborare il cedolino di Febbraio 2025 nella "
        "finestra dei cedolini");
    const Caso casi[] = {
        {"no header, the month before consolidated", "2C", gennaio, true, {}, {TKVTScelta::Elabora, true, {}}},
        {"open, the month before consolidated", "2C 3", gennaio, true, {}, {TKVTScelta::Elabora, false, {}}},
        {"the first month paid, no month before", "", kMarzo, true, {}, {TKVTScelta::Elabora, true, {}}},
        {"the first month paid, open, the month before open",
         "2 3",
         kMarzo,
         true,
         {},
         {TKVTScelta::Elabora, false, {}}},
        // A later month open does not stop it: it is computed in its turn.
        {"consolidated, a later month open", "2C 3C 4", gennaio, true, {}, {TKVTScelta::Consolidato, false, {}}},
        {"consolidated, the month before open", "2 3C", gennaio, true, {}, {TKVTScelta::PrecedenteAperto, false, aperto}},
        {"the month before open", "2 3", gennaio, true, {}, {TKVTScelta::PrecedenteAperto, false, aperto}},
        // A month never issued is named missing, with what fills the gap.
        {"the month before missing", "", gennaio, true, {}, {TKVTScelta::PrecedenteAperto, false, mancante}},
        {"the month before missing, the month open", "3", gennaio, true, {}, {TKVTScelta::PrecedenteAperto, false, mancante}},
        {"the contract deleted", "", gennaio, false, {}, {TKVTScelta::ContrattoEliminato, false, {}}},
        {"the contract deleted, dismissed before",
         "",
         gennaio,
         false,
         QDate(2025, 1, 31),
         {TKVTScelta::ContrattoEliminato, false, {}}},
        {"no header, after the month of the dismissal",
         "2C",
         gennaio,
         true,
         QDate(2025, 2, 15),
         {TKVTScelta::Terminato, false, Dopo("emesso", "15/02/2025", "Febbraio 2025")}},
        {"open, after the month of the dismissal",
         "1C 2 3",
         gennaio,
         true,
         QDate(2025, 1, 31),
         {TKVTScelta::Terminato, false, Dopo("elaborato", "31/01/2025", "Gennaio 2025")}},
        {"consolidated before the dismissal was recorded",
         "2C 3C",
         gennaio,
         true,
         QDate(2025, 2, 15),
         {TKVTScelta::Consolidato, false, {}}},
        {"the month of the dismissal", "2C", gennaio, true, QDate(2025, 3, 31), {TKVTScelta::Elabora, true, {}}},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        const TKVTRegoleElaborazione regole({kMarzo, Stati(c.stati), c.contrattoPresente, c.licenziamento});
        EXPECT_EQ(regole.ElaborazioneMassiva(c.inizio), c.decisione);
    }
}
