#include "kvt_test_support.h"
#include "u_KVTDatabase.h"
#include "u_KVTFasceContributi.h"
#include "u_KVTFasceContributi_Form.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace
{
const QString kDet = QStringLiteral("TEMPO DETERMINATO");
const QString kInd = QStringLiteral("TEMPO INDETERMINATO");
const QString kFino24 = QStringLiteral("FINO A 24 ORE SETTIMANALI");
const QString kOltre24 = QStringLiteral("OLTRE 24 ORE SETTIMANALI");

/// The bands of a criterion that start on a date: "from-to" by pay.
QStringList Fasce(bool cuaf, const QString& tipo, const QDate& inizio)
{
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT RetOraDa, RetOraA FROM vw_FasceContributi WHERE Cuaf = ? AND TipoAssunzione = ? "
                           "AND DataInizioVal = ? ORDER BY FasceOreSettContributi_ID, RetOraDa"),
            {cuaf, tipo, inizio});
    QStringList fasce;
    for (db.First(); !db.Eof(); db.Next())
        fasce.append(QString::number(db.FieldByName(QStringLiteral("RetOraDa")).AsFloat()) + u'-' +
                     QString::number(db.FieldByName(QStringLiteral("RetOraA")).AsFloat()));
    return fasce;
}

/// Types the band to save into the inputs the window left enabled.
void Compila(Tform_KVTFasceContributi& f, const QString& a, const QString& datore, const QString& dipendente)
{
    if (f.edit_retribuzione_a->isEnabled())
        f.edit_retribuzione_a->setText(a);
    f.edit_contributi_datore->setText(datore);
    f.edit_contributi_dipendente->setText(dipendente);
}
} // namespace

using Tform_KVTFasceContributiTest = KVTTestFinestre;

// A new revision of fixed-term hiring without CUAF, entered band by band: each weekly-hours
// band proposes the start of its next band and locks it, the inputs close once every chain is
// closed, and "Cancella" takes a band with those above it.
TEST_P(Tform_KVTFasceContributiTest, BandChainEnteredWithTheStartLocked)
{
    KVTAvvisiQt avvisi;
    Tform_KVTFasceContributi f;
    f.show();
    EXPECT_EQ(f.cb_tipoAssunzione_CUAF->currentIndex(), -1);
    EXPECT_FALSE(f.cb_fasce_ore_sett->isEnabled());
    EXPECT_FALSE(f.cmd_cancella_nota->isEnabled());

    KVTScegliVoce(f.cb_tipoAssunzione_CUAF, QStringLiteral("TEMPO DETERMINATO SENZA CUAF"));
    EXPECT_FALSE(f.CUAF);
    EXPECT_EQ(f.TipoAssunzione, kDet);
    EXPECT_EQ(KVTVociCombo(f.cb_altre_versioni),
              TKVTFasceContributi().DateValidita(false, kDet).split(QStringLiteral("\r\n")));
    EXPECT_EQ(f.sg_contributi->rowCount(), 0);

    // A loaded revision: complete, so nothing can be added to it.
    KVTScegliVoce(f.cb_altre_versioni, QStringLiteral("01/01/2025"));
    ASSERT_EQ(f.sg_contributi->rowCount(), 4);
    EXPECT_EQ(KVTRigaGriglia(f.sg_contributi, 0).mid(0, 2),
              (QStringList{kFino24, QStringLiteral("fino a 9,48 €/ora")}));
    EXPECT_EQ(KVTRigaGriglia(f.sg_contributi, 1).at(1), QStringLiteral("da 9,48 a 11,54 €/ora"));
    EXPECT_EQ(KVTRigaGriglia(f.sg_contributi, 2).at(1), QStringLiteral("oltre 11,54 €/ora"));
    EXPECT_EQ(KVTRigaGriglia(f.sg_contributi, 3).mid(0, 2), (QStringList{kOltre24, QStringLiteral("qualsiasi")}));
    EXPECT_TRUE(KVTRigaGriglia(f.sg_contributi, 3).at(2).endsWith(QStringLiteral(" €/ora")));
    EXPECT_FALSE(f.cb_fasce_ore_sett->isEnabled());
    EXPECT_TRUE(f.cmd_cancella_nota->isEnabled());
    KVTSalvaSchermata(&f, QStringLiteral("Tform_KVTFasceContributi-") +
                              QString::fromStdString(KVTNomeBackend({GetParam(), 0})));

    // A new revision.
    const QDate inizio(2031, 1, 1);
    interazione.RisposteInput = {QStringLiteral("01/01/2031")};
    f.aNuovaRevisione->trigger();
    EXPECT_EQ(KVTVociCombo(f.cb_altre_versioni), QStringList{QStringLiteral("01/01/2031")});
    EXPECT_EQ(f.sg_contributi->rowCount(), 0);
    EXPECT_FALSE(f.cmd_cancella_nota->isEnabled());
    ASSERT_EQ(KVTVociCombo(f.cb_fasce_ore_sett), (QStringList{kFino24, kOltre24}));

    struct Passo
    {
        QString fasciaOre;
        const char* a;       // typed "Retrib. A"
        const char* da;      // start proposed, locked
        bool aAbilitata;     // "Retrib. A" can be typed
        QStringList salvate; // the revision's bands afterwards
    };
    const Passo passi[] = {
        {kFino24, "7,88", "0,00", true, {"0-7.88"}},
        {kFino24, "9,59", "7,88", true, {"0-7.88", "7.88-9.59"}},
        {kFino24, "", "9,59", true, {"0-7.88", "7.88-9.59", "9.59-0"}},
        // A value typed for the multiple bands is not kept for the single one.
        {kOltre24, "5", "0,00", false, {"0-7.88", "7.88-9.59", "9.59-0", "0-0"}},
    };
    for (const Passo& p : passi)
    {
        SCOPED_TRACE((p.fasciaOre + u' ' + QString::fromLatin1(p.a)).toStdString());
        f.edit_retribuzione_a->setText(QString::fromLatin1(p.a));
        KVTScegliVoce(f.cb_fasce_ore_sett, p.fasciaOre);
        EXPECT_EQ(f.edit_retribuzione_da->text(), QString::fromLatin1(p.da));
        EXPECT_FALSE(f.edit_retribuzione_da->isEnabled());
        EXPECT_EQ(f.edit_retribuzione_a->isEnabled(), p.aAbilitata);
        Compila(f, QString::fromLatin1(p.a), QStringLiteral("1,5"), QStringLiteral("0,4"));
        f.cmd_inserisci_nota->click();
        EXPECT_EQ(Fasce(false, kDet, inizio), p.salvate);
    }
    EXPECT_EQ(interazione.Domande.size(), 4);
    EXPECT_TRUE(interazione.Domande.first().startsWith(
        QStringLiteral("Procedere con la modifica/inserimento della fascia contributiva?\r\n\r\nATTENZIONE")));
    // Every chain closed: nothing more to add, a closed chain proposes nothing.
    EXPECT_FALSE(f.cb_fasce_ore_sett->isEnabled());
    KVTScegliVoce(f.cb_fasce_ore_sett, kFino24);
    EXPECT_FALSE(f.aInserisciFascia->isEnabled());
    ASSERT_EQ(f.sg_contributi->rowCount(), 4);
    EXPECT_EQ(KVTRigaGriglia(f.sg_contributi, 1),
              (QStringList{kFino24, QStringLiteral("da 7,88 a 9,59 €/ora"), QStringLiteral("1,50 €/ora"),
                           QStringLiteral("0,40 €/ora")}));

    // The new revision ends the earlier one of its own criterion only.
    int n = 0;
    EXPECT_EQ(TKVTFasceContributi().FasceEsplose(false, QDate(2030, 12, 31), kDet, n).first().DataFineVal, inizio);
    EXPECT_TRUE(TKVTFasceContributi().FasceEsplose(false, QDate(2030, 12, 31), kInd, n).first().DataFineVal.isNull());

    // "Cancella" on the second band takes the one above it too; the chain opens again.
    f.sg_contributi->setCurrentCell(1, 0);
    f.cmd_cancella_nota->click();
    EXPECT_EQ(Fasce(false, kDet, inizio), (QStringList{QStringLiteral("0-7.88"), QStringLiteral("0-0")}));
    EXPECT_TRUE(f.cb_fasce_ore_sett->isEnabled());
    KVTScegliVoce(f.cb_fasce_ore_sett, kFino24);
    EXPECT_EQ(f.edit_retribuzione_da->text(), QStringLiteral("7,88"));

    // The last bands gone, so is the revision.
    f.sg_contributi->setCurrentCell(0, 0);
    f.cmd_cancella_nota->click();
    f.sg_contributi->setCurrentCell(0, 0);
    f.cmd_cancella_nota->click();
    EXPECT_TRUE(Fasce(false, kDet, inizio).isEmpty());
    EXPECT_FALSE(KVTVociCombo(f.cb_altre_versioni).contains(QStringLiteral("01/01/2031")));
    EXPECT_EQ(f.sg_contributi->rowCount(), 0);
    EXPECT_TRUE(interazione.Messaggi.isEmpty());
    f.close(); // opened, driven and closed without a warning
    EXPECT_TRUE(avvisi.Avvisi.isEmpty()) << avvisi.Avvisi.join(u'\n').toStdString();
}

// What the window refuses, with its message.
TEST_P(Tform_KVTFasceContributiTest, InputsThatAreRefused)
{
    Tform_KVTFasceContributi f;
    f.show();
    interazione.RisposteInput = {QStringLiteral("01/01/2031")};
    f.aNuovaRevisione->trigger();
    EXPECT_EQ(interazione.Messaggi, QStringList{QStringLiteral("Selezionare il tipo di contratto")});

    KVTScegliVoce(f.cb_tipoAssunzione_CUAF, QStringLiteral("TEMPO INDETERMINATO CON CUAF"));
    interazione.Messaggi.clear();
    interazione.RisposteInput = {QStringLiteral("30/02/2031")};
    f.aNuovaRevisione->trigger();
    EXPECT_EQ(interazione.Messaggi, QStringList{QStringLiteral("Data inserita non corretta")});

    interazione.RisposteInput = {QStringLiteral("01/01/2031")};
    f.aNuovaRevisione->trigger();
    interazione.Messaggi.clear();
    f.aInserisciFascia->trigger();
    f.aCancellaFasciaExecute(); // disabled here: the handler itself refuses too
    KVTScegliVoce(f.cb_fasce_ore_sett, kFino24);
    Compila(f, QStringLiteral("0,5"), QStringLiteral("1"), QStringLiteral("1"));
    KVTScegliVoce(f.cb_fasce_ore_sett, kFino24);
    f.edit_retribuzione_da->setText(QStringLiteral("2")); // as if it were typed: A below DA
    f.aInserisciFascia->trigger();
    EXPECT_EQ(interazione.Messaggi,
              (QStringList{QStringLiteral("Selezionare la fascia delle ore settimanali"),
                           QStringLiteral("Selezionare nella griglia la fascia da cancellare"),
                           QStringLiteral("La retribuzione \"A\" deve essere maggiore della retribuzione \"DA\" (0 o "
                                          "vuota per una fascia senza limite superiore)")}));
    EXPECT_TRUE(interazione.Domande.isEmpty());
    EXPECT_TRUE(Fasce(true, kInd, QDate(2031, 1, 1)).isEmpty());
}

// The weekly-hours bands offered are those valid at the revision chosen, not at the one shown
// before it.
TEST_P(Tform_KVTFasceContributiTest, WeeklyHoursBandsOfTheRevisionChosen)
{
    TKVTDatabase db;
    db.Query(QStringLiteral("INSERT INTO tb_FasceOreSettContributi (DataInizioVal, Descrizione, Ore_Da, Ore_A, "
                            "FasceMultiple) VALUES (?, ?, ?, ?, ?)"),
             1, {QDate(2031, 1, 1), QStringLiteral("SOLO DAL 2031"), 40, 0, 0});
    Tform_KVTFasceContributi f;
    f.show();
    KVTScegliVoce(f.cb_tipoAssunzione_CUAF, QStringLiteral("TEMPO INDETERMINATO CON CUAF"));
    interazione.RisposteInput = {QStringLiteral("01/01/2031")};
    f.aNuovaRevisione->trigger();
    EXPECT_EQ(f.cb_fasce_ore_sett->count(), 3);
    KVTScegliVoce(f.cb_tipoAssunzione_CUAF, QStringLiteral("TEMPO INDETERMINATO CON CUAF"));
    KVTScegliVoce(f.cb_altre_versioni, QStringLiteral("01/01/2025"));
    EXPECT_EQ(KVTVociCombo(f.cb_fasce_ore_sett), (QStringList{kFino24, kOltre24}));
}

KVT_SU_ENTRAMBI(Tform_KVTFasceContributiTest);
