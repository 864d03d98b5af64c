#include "kvt_test_calcolo.h"
#include "kvt_test_support.h"
#include "u_KVTDatabase.h"
#include "u_KVTMovimenti.h"

// The edges of what a day of the month page takes: 24 hours at most of work, overtime and leave
// counted in hours, and only the movement types of the catalogue. Hourly pay, Monday to Friday 10
// hours from 08:00, Thursday 10 July 2025: typed as ORD, STR25, STR50, STR60 and ORD40 of 10 hours
// each, the day once held 50 hours and the month paid them all.

using namespace kvt_calcolo;

namespace
{
const QDate kGiovedi(2025, 7, 10);
const QString kLimite = QStringLiteral("Un giorno ha al massimo 24 ore: il giorno 10/07/2025 ha già ");

class TKVTLimitiGiornoTest : public KVTTestAmministratore
{
  protected:
    /// The hourly contract, stored with its July 2025 issued (a row of ORD of 10 hours on every
    /// working day).
    SKVTDatiContratto ContrattoConLuglio()
    {
        const SKVTDatiContratto c =
            Registra(Contratto(QStringLiteral("CB"), 1, {1, 2, 3, 4, 5}, 600, QDate(2025, 1, 1), QDate(2024, 10, 1)));
        EmettiMese(c, 7, 2025);
        return c;
    }
};

/// The contract's ordinary rows of a day, "code minutes", in the order of the codes.
QStringList Giorno(const QString& numero, const QDate& giorno)
{
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT MovimentiTipi_Codice, Quantita FROM tb_Movimenti WHERE Contratto_Num = ? AND "
                           "Data = ? AND Speciale = 0 AND (Deposito = 0 OR Deposito IS NULL) ORDER BY "
                           "MovimentiTipi_Codice"),
            {numero, giorno});
    QStringList righe;
    for (db.First(); !db.Eof(); db.Next())
        righe.append(db.Fields(0).AsString() + u' ' + QString::number(db.Fields(1).AsFloat()));
    return righe;
}
} // namespace

// The day's movements typed one after the other as on the month page: the work and the daytime
// overtime fit (20 hours), the night overtime of 10 hours would make 30 and is refused with the
// most it may take, and so are the others; 4 hours fill the day, after which not a minute more
// goes in. The night supplement, an increase on hours already worked, still does. Nothing refused
// is stored.
TEST_P(TKVTLimitiGiornoTest, ATwentyFifthHourInADayIsRefused)
{
    const SKVTDatiContratto c = ContrattoConLuglio();
    ASSERT_FALSE(HasFatalFailure());
    const QString n = c.NumContratto;
    ASSERT_EQ(Giorno(n, kGiovedi), QStringList{QStringLiteral("ORD 600")});
    struct Passo
    {
        const char* codice;
        double minuti;
        QString rifiuto;
        QStringList giorno; // the day's rows after it
    };
    const Passo passi[] = {
        {"STR25", 600, {}, {"ORD 600", "STR25 600"}},
        {"STR50",
         600,
         kLimite + "20:00 di lavoro e di permessi a ore e con 10:00 di STRAORDINARIO NOTTURNO +50% sarebbero 30:00. "
                   "Indicare al massimo 04:00 di STRAORDINARIO NOTTURNO +50%.",
         {"ORD 600", "STR25 600"}},
        {"STR60",
         600,
         kLimite + "20:00 di lavoro e di permessi a ore e con 10:00 di STRAORDINARIO DOMENICALE/FESTIVO +60% "
                   "sarebbero 30:00. Indicare al massimo 04:00 di STRAORDINARIO DOMENICALE/FESTIVO +60%.",
         {"ORD 600", "STR25 600"}},
        {"ORD40",
         600,
         kLimite + "20:00 di lavoro e di permessi a ore e con 10:00 di LAVORO NEL RIPOSO NON DOMENICALE +40% "
                   "sarebbero 30:00. Indicare al massimo 04:00 di LAVORO NEL RIPOSO NON DOMENICALE +40%.",
         {"ORD 600", "STR25 600"}},
        {"STR50", 240, {}, {"ORD 600", "STR25 600", "STR50 240"}},
        {"VISMED",
         1,
         kLimite + "24:00 di lavoro e di permessi a ore: non vi si possono aggiungere ore di PERMESSO PER VISITE "
                   "MEDICHE.",
         {"ORD 600", "STR25 600", "STR50 240"}},
        {"ORD20", 480, {}, {"ORD 600", "ORD20 480", "STR25 600", "STR50 240"}},
    };
    for (const Passo& p : passi)
    {
        SCOPED_TRACE(std::string(p.codice) + ' ' + std::to_string(p.minuti));
        TKVTMovimenti mov;
        EXPECT_EQ(mov.OperazioniManuali(Wizard(c, 2, QString::fromLatin1(p.codice), kGiovedi, kGiovedi, p.minuti)),
                  p.rifiuto.isEmpty());
        EXPECT_EQ(mov.Rifiuto(), p.rifiuto);
        EXPECT_EQ(Giorno(n, kGiovedi), p.giorno);
    }

    // A replacement counts the day without the rows it takes away: the 10 hours of daytime
    // overtime may become 10 of night overtime, not 11.
    SKVTWizardMovimenti sostituisci = Wizard(c, 1, QStringLiteral("STR25"), kGiovedi, kGiovedi);
    sostituisci.MovimentiTipi_CodiceNuovo = QStringLiteral("STR60");
    sostituisci.QuantitaNuova = 660;
    TKVTMovimenti mov;
    EXPECT_FALSE(mov.OperazioniManuali(sostituisci));
    EXPECT_EQ(mov.Rifiuto(), kLimite + "14:00 di lavoro e di permessi a ore e con 11:00 di STRAORDINARIO "
                                       "DOMENICALE/FESTIVO +60% sarebbero 25:00. Indicare al massimo 10:00 di "
                                       "STRAORDINARIO DOMENICALE/FESTIVO +60%.");
    sostituisci.QuantitaNuova = 600;
    EXPECT_TRUE(mov.OperazioniManuali(sostituisci));
    EXPECT_EQ(Giorno(n, kGiovedi), (QStringList{QStringLiteral("ORD 600"), QStringLiteral("ORD20 480"),
                                                QStringLiteral("STR50 240"), QStringLiteral("STR60 600")}));

    // Over a period the full day is left alone and named; the others take the overtime.
    EXPECT_TRUE(
        mov.OperazioniManuali(Wizard(c, 2, QStringLiteral("STR25"), QDate(2025, 7, 9), QDate(2025, 7, 11), 120)));
    EXPECT_EQ(mov.Avvisi(),
              QStringList{kLimite + QStringLiteral("24:00 di lavoro e di permessi a ore: non vi si possono aggiungere "
                                                   "ore di STRAORDINARIO DIURNO +25%.")});
    EXPECT_EQ(Giorno(n, QDate(2025, 7, 9)), (QStringList{QStringLiteral("ORD 600"), QStringLiteral("STR25 120")}));
    EXPECT_EQ(Giorno(n, QDate(2025, 7, 11)), (QStringList{QStringLiteral("ORD 600"), QStringLiteral("STR25 120")}));
    EXPECT_EQ(Giorno(n, kGiovedi).size(), 4);
}

// Only the types of the catalogue are written where the page and the dialog write: an unknown
// code is refused whether inserted or put in the place of another, in any letter case, and nothing
// is stored; a row of an unknown code stored before (by an earlier version) may still be removed or
// replaced by a type of the catalogue.
TEST_P(TKVTLimitiGiornoTest, AnUnknownCodeIsRefusedWhereItIsWritten)
{
    const SKVTDatiContratto c = ContrattoConLuglio();
    ASSERT_FALSE(HasFatalFailure());
    const QString n = c.NumContratto;
    const QDate mercoledi(2025, 7, 9);
    // A row of an unknown code as an earlier version could store it.
    ASSERT_TRUE(TKVTMovimenti().Salva(Movimento(n, mercoledi, QStringLiteral("VECCHIO"), 60), true));
    const auto sostituzione = [&](const char* da, const char* a, const QDate& giorno)
    {
        SKVTWizardMovimenti w = Wizard(c, 1, QString::fromLatin1(da), giorno, giorno);
        w.MovimentiTipi_CodiceNuovo = QString::fromLatin1(a);
        w.QuantitaNuova = 60;
        return w;
    };
    const auto rifiuto = [](const char* codice)
    {
        return QStringLiteral("Il tipo di movimento \"%1\" non è tra i tipi di movimento: il movimento non è stato "
                              "registrato. Scegliere il tipo di movimento dall'elenco.")
            .arg(QString::fromLatin1(codice));
    };
    struct Caso
    {
        const char* nome;
        SKVTWizardMovimenti wizard;
        QString rifiuto;
        QStringList mercoledi, giovedi; // the two days' rows after it
    };
    const Caso casi[] = {
        {"inserted",
         Wizard(c, 2, QStringLiteral("XYZ"), kGiovedi, kGiovedi, 60),
         rifiuto("XYZ"),
         {"ORD 600", "VECCHIO 60"},
         {"ORD 600"}},
        {"inserted in lower case",
         Wizard(c, 2, QStringLiteral("xyz"), kGiovedi, kGiovedi, 60),
         rifiuto("xyz"),
         {"ORD 600", "VECCHIO 60"},
         {"ORD 600"}},
        {"inserted over a period",
         Wizard(c, 2, QStringLiteral("XYZ"), mercoledi, kGiovedi, 60),
         rifiuto("XYZ"),
         {"ORD 600", "VECCHIO 60"},
         {"ORD 600"}},
        {"in the place of the day's work",
         sostituzione("ORD", "XYZ", kGiovedi),
         rifiuto("XYZ"),
         {"ORD 600", "VECCHIO 60"},
         {"ORD 600"}},
        {"an unknown row replaced by a type of the catalogue",
         sostituzione("VECCHIO", "PROR", mercoledi),
         {},
         {"ORD 600", "PROR 60"},
         {"ORD 600"}},
        {"a type of the catalogue",
         Wizard(c, 2, QStringLiteral("vismed"), kGiovedi, kGiovedi, 60),
         {},
         {"ORD 600", "PROR 60"},
         {"ORD 600", "VISMED 60"}},
    };
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        TKVTMovimenti mov;
        EXPECT_EQ(mov.OperazioniManuali(caso.wizard), caso.rifiuto.isEmpty());
        EXPECT_EQ(mov.Rifiuto(), caso.rifiuto);
        EXPECT_EQ(Giorno(n, mercoledi), caso.mercoledi);
        EXPECT_EQ(Giorno(n, kGiovedi), caso.giovedi);
    }
    {
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT COUNT(*) FROM tb_Movimenti WHERE UPPER(MovimentiTipi_Codice) = 'XYZ'"));
        db.First();
        EXPECT_EQ(db.Fields(0).AsInteger(), 0);
    }

    // A row of an unknown code removed.
    ASSERT_TRUE(TKVTMovimenti().Salva(Movimento(n, kGiovedi, QStringLiteral("VECCHIO"), 30), true));
    TKVTMovimenti mov;
    EXPECT_TRUE(mov.OperazioniManuali(Wizard(c, 0, QStringLiteral("VECCHIO"), kGiovedi, kGiovedi)));
    EXPECT_EQ(Giorno(n, kGiovedi), (QStringList{QStringLiteral("ORD 600"), QStringLiteral("VISMED 60")}));
}

// A month that holds a day of more than 24 hours (as an earlier version or an import could store
// it, past the bound checked where the day is typed) is not computed: the calculation says which
// day and what it holds, and the month stays as it was. Once the day is corrected the month
// computes.
TEST_P(TKVTLimitiGiornoTest, AMonthWithADayOfMoreThanTwentyFourHoursIsNotComputed)
{
    const SKVTDatiContratto c = ContrattoConLuglio();
    ASSERT_FALSE(HasFatalFailure());
    const QString n = c.NumContratto;
    TKVTMovimenti mov;
    for (const char* codice : {"STR25", "STR50", "STR60", "ORD40"})
        ASSERT_TRUE(mov.Salva(Movimento(n, kGiovedi, QString::fromLatin1(codice), 600), true));
    const QStringList prima = Stato(n);

    QString errore;
    EXPECT_FALSE(TKVTCalcolo::ElaboraMese(c, 7, 2025, &errore));
    EXPECT_EQ(errore, QStringLiteral("Passo \"retribuzione\", contratto %1, mese 07/2025: il giorno 10/07/2025 ha "
                                     "50:00 di lavoro e di permessi a ore, più delle 24 ore di un giorno: correggere i "
                                     "movimenti del giorno nella pagina del cedolino.")
                          .arg(n));
    EXPECT_EQ(Stato(n), prima);
    EXPECT_TRUE(Righe(n, 7, 2025).isEmpty());

    // The day brought back to 24 hours: the month computes and pays them.
    TKVTDatabase().Query(QStringLiteral("DELETE FROM tb_Movimenti WHERE Contratto_Num = ? AND Data = ? AND "
                                        "MovimentiTipi_Codice IN ('STR60', 'ORD40')"),
                         1, {n, kGiovedi});
    TKVTDatabase().Query(QStringLiteral("UPDATE tb_Movimenti SET Quantita = 240 WHERE Contratto_Num = ? AND Data = ? "
                                        "AND MovimentiTipi_Codice = 'STR50'"),
                         1, {n, kGiovedi});
    Elabora(c, 7, 2025);
    EXPECT_DOUBLE_EQ(Voce(n, 7, 2025, QStringLiteral("STR25")).Riferimento, 10);
    EXPECT_DOUBLE_EQ(Voce(n, 7, 2025, QStringLiteral("STR50")).Riferimento, 4);
}

namespace
{
/// The live-in carer hired on Monday 05/10/2026 (its revision from 01/10/2026), dismissed on
/// `licenziamento` when that is a date, with October 2026 issued.
SKVTDatiContratto AssuntaIl5Ottobre(const QDate& licenziamento = {})
{
    const SKVTDatiContratto c = Registra(NelMese(Badante(), QDate(2026, 10, 1), QDate(2026, 10, 5), licenziamento));
    EmettiMese(c, 10, 2026);
    return c;
}

const QString kNessunMovimento = QStringLiteral(
    ". I giorni fuori dal rapporto di lavoro (in grigio nella pagina del cedolino) non hanno movimenti.");
} // namespace

// A day outside the relationship takes no movement where it is typed, whatever the operation:
// Sunday 04/10/2026, the day before the hiring, and Thursday 29/10/2026, the day after a dismissal
// on the 28th; the days of the relationship take it. Nothing refused is stored, and a period that
// runs over such a day writes only the days within.
TEST_P(TKVTLimitiGiornoTest, ADayOutsideTheRelationshipIsRefusedWhereItIsTyped)
{
    const SKVTDatiContratto c = AssuntaIl5Ottobre(QDate(2026, 10, 28));
    ASSERT_FALSE(HasFatalFailure());
    const QString n = c.NumContratto;
    const QDate domenica(2026, 10, 4);
    const QDate giovedi(2026, 10, 29);
    ASSERT_TRUE(Giorno(n, domenica).isEmpty());
    ASSERT_EQ(Giorno(n, QDate(2026, 10, 5)), QStringList{QStringLiteral("ORD 540")});
    struct Caso
    {
        const char* nome;
        SKVTWizardMovimenti wizard;
        QString rifiuto;
        QDate giorno;
        QStringList righe; // the day's rows after it
    };
    SKVTWizardMovimenti sostituzione = Wizard(c, 1, QStringLiteral("ORD"), giovedi, giovedi);
    sostituzione.MovimentiTipi_CodiceNuovo = QStringLiteral("MAL");
    const Caso casi[] = {
        {"an injury on the Sunday before the hiring",
         Wizard(c, 2, QStringLiteral("INF"), domenica, domenica, 1),
         QStringLiteral("Il giorno 04/10/2026 viene prima dell'assunzione del 05/10/2026: non vi si può registrare "
                        "INFORTUNIO A CARICO DEL DATORE") +
             kNessunMovimento,
         domenica,
         {}},
        {"overtime the day after the dismissal",
         Wizard(c, 2, QStringLiteral("STR25"), giovedi, giovedi, 60),
         QStringLiteral("Il giorno 29/10/2026 viene dopo la cessazione del rapporto del 28/10/2026: non vi si può "
                        "registrare STRAORDINARIO DIURNO +25%") +
             kNessunMovimento,
         giovedi,
         {}},
        {"a replacement the day after the dismissal",
         sostituzione,
         QStringLiteral("Il giorno 29/10/2026 viene dopo la cessazione del rapporto del 28/10/2026: non vi si può "
                        "registrare MALATTIA NON RETRIBUITA") +
             kNessunMovimento,
         giovedi,
         {}},
        {"overtime on the hiring day",
         Wizard(c, 2, QStringLiteral("STR25"), QDate(2026, 10, 5), QDate(2026, 10, 5), 60),
         {},
         QDate(2026, 10, 5),
         {"ORD 540", "STR25 60"}},
        {"a period over the hiring",
         Wizard(c, 2, QStringLiteral("STR25"), QDate(2026, 10, 3), QDate(2026, 10, 6), 30),
         {},
         QDate(2026, 10, 3),
         {}},
    };
    for (const Caso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        TKVTMovimenti mov;
        EXPECT_EQ(mov.OperazioniManuali(caso.wizard), caso.rifiuto.isEmpty());
        EXPECT_EQ(mov.Rifiuto(), caso.rifiuto);
        EXPECT_EQ(Giorno(n, caso.giorno), caso.righe);
    }
    EXPECT_TRUE(Giorno(n, domenica).isEmpty());
    EXPECT_EQ(Giorno(n, QDate(2026, 10, 6)), (QStringList{QStringLiteral("ORD 540"), QStringLiteral("STR25 30")}));
    EXPECT_EQ(Giorno(n, QDate(2026, 10, 5)), (QStringList{QStringLiteral("ORD 540"), QStringLiteral("STR25 90")}));
    EXPECT_TRUE(Giorno(n, giovedi).isEmpty());
}

// A fixed term ends the relationship on its term though no end is recorded: the carer hired on Monday
// 05/10/2026 to Wednesday 28/10/2026 has her October issued up to the 28th, and Thursday 29/10/2026
// takes no movement where it is typed, in words that say the term ends the relationship that day and
// that a revision of the contract with a later term extends it. Once such a revision is stored (from
// 01/11/2026), the relationship goes on: the save gives the issued October its days after the 28th as
// issuing writes them, and the day takes a movement typed on it.
TEST_P(TKVTLimitiGiornoTest, ADayAfterAFixedTermIsRefusedWhereItIsTyped)
{
    SKVTDatiContratto base = NelMese(Badante(), QDate(2026, 10, 1), QDate(2026, 10, 5), QDate());
    base.TipoAssunzione = QStringLiteral("TEMPO DETERMINATO");
    base.DataFineContratto = QDate(2026, 10, 28);
    const SKVTDatiContratto c = Registra(base);
    EmettiMese(c, 10, 2026);
    ASSERT_FALSE(HasFatalFailure());
    const QString n = c.NumContratto;
    const QDate giovedi(2026, 10, 29);
    ASSERT_EQ(Giorno(n, QDate(2026, 10, 28)), QStringList{QStringLiteral("ORD 540")});
    ASSERT_TRUE(Giorno(n, giovedi).isEmpty());
    const QString dopo =
        QStringLiteral("Il giorno 29/10/2026 viene dopo il 28/10/2026, giorno in cui il rapporto cessa "
                       "alla scadenza del termine del contratto a tempo determinato: non vi si può "
                       "registrare ");
    const QString proroga =
        QStringLiteral(" Per prorogare il rapporto, creare una revisione del contratto con un termine successivo.");
    SKVTWizardMovimenti sostituzione = Wizard(c, 1, QStringLiteral("ORD"), giovedi, giovedi);
    sostituzione.MovimentiTipi_CodiceNuovo = QStringLiteral("MAL");
    const struct
    {
        const char* nome;
        SKVTWizardMovimenti wizard;
        QString rifiuto;
    } casi[] = {
        {"the day's work inserted", Wizard(c, 2, QStringLiteral("ORD"), giovedi, giovedi, 540),
         dopo + QStringLiteral("LAVORO ORDINARIO") + kNessunMovimento + proroga},
        {"a replacement", sostituzione, dopo + QStringLiteral("MALATTIA NON RETRIBUITA") + kNessunMovimento + proroga},
    };
    for (const auto& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        TKVTMovimenti mov;
        EXPECT_FALSE(mov.OperazioniManuali(caso.wizard));
        EXPECT_EQ(mov.Rifiuto(), caso.rifiuto);
        EXPECT_TRUE(Giorno(n, giovedi).isEmpty());
    }

    SKVTDatiContratto prorogato = base;
    prorogato.NumContratto = n;
    prorogato.DataInizioVal = QDate(2026, 11, 1);
    prorogato.DataFineContratto = QDate(2027, 4, 30);
    ASSERT_TRUE(TKVTContratti().SalvaContratto(prorogato, false));
    EXPECT_EQ(Giorno(n, giovedi), QStringList{QStringLiteral("ORD 540")});
    const SKVTDatiContratto ottobre =
        TKVTContratti().CaricaContratto(n, QDate(2026, 10, 1), 0, false, false, QDate(2026, 10, 1), false);
    SKVTWizardMovimenti malattia = Wizard(ottobre, 1, QStringLiteral("ORD"), giovedi, giovedi);
    malattia.MovimentiTipi_CodiceNuovo = QStringLiteral("MAL");
    TKVTMovimenti mov;
    EXPECT_TRUE(mov.OperazioniManuali(malattia)) << mov.Rifiuto().toStdString();
    EXPECT_EQ(Giorno(n, giovedi), QStringList{QStringLiteral("MAL 540")});
}

// A month that holds a row typed for a day outside the relationship (stored by an earlier version,
// an import) is not computed: an injury on Sunday 04/10/2026 of a carer hired on Monday 05/10/2026
// was counted in the month's injury days and paid. The calculation names the day and the date it
// falls outside, and the month stays as it was; the month's own rows (its hidden values, its day
// rows from the hiring on) do not stop it. Once the row is removed the month computes, without it.
TEST_P(TKVTLimitiGiornoTest, AMonthWithADayOutsideTheRelationshipIsNotComputed)
{
    const SKVTDatiContratto c = AssuntaIl5Ottobre();
    ASSERT_FALSE(HasFatalFailure());
    const QString n = c.NumContratto;
    ASSERT_TRUE(TKVTMovimenti().Salva(Movimento(n, QDate(2026, 10, 4), QStringLiteral("INF"), 1), true));
    const QStringList prima = Stato(n);

    QString errore;
    EXPECT_FALSE(TKVTCalcolo::ElaboraMese(c, 10, 2026, &errore));
    EXPECT_EQ(errore, QStringLiteral("Passo \"retribuzione\", contratto %1, mese 10/2026: il giorno 04/10/2026 viene "
                                     "prima dell'assunzione del 05/10/2026 e ha un movimento di INFORTUNIO A CARICO "
                                     "DEL DATORE, che non si paga: eliminarlo nella pagina del cedolino.")
                          .arg(n));
    EXPECT_EQ(Stato(n), prima);
    EXPECT_TRUE(Righe(n, 10, 2026).isEmpty());

    TKVTDatabase().Query(QStringLiteral("DELETE FROM tb_Movimenti WHERE Contratto_Num = ? AND Data = ?"), 1,
                         {n, QDate(2026, 10, 4)});
    Elabora(c, 10, 2026);
    EXPECT_FALSE(Righe(n, 10, 2026).isEmpty());
    EXPECT_TRUE(Voci(n, 10, 2026, QStringLiteral("INF")).isEmpty());
}

KVT_SU_ENTRAMBI(TKVTLimitiGiornoTest);
