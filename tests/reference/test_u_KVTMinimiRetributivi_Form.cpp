#include "kvt_test_support.h"
#include "kvt_testi_numeri.h"
#include "u_KVTDatabase.h"
#include "u_KVTMinimiRetributivi.h"
#include "u_KVTMinimiRetributivi_Form.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace
{
const QString kDomandaSalva = QStringLiteral("Procedere con la modifica/inserimento del minimo retributivo?");

int Righe(const QString& codice)
{
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT COUNT(*) AS N FROM tb_MinimiRetributivi WHERE Codice = ?"), {codice});
    return db.FieldByName(QStringLiteral("N")).AsInteger();
}

/// Types a level's row into the inputs as a user does.
void Compila(Tform_KVTMinimiRetributivi& f, const QString& livello, int tipologia, int convivenza,
             const QString& valore, const QString& indennita, const QString& valoreIndennita)
{
    f.cb_livello->setEditText(livello);
    f.cb_tipologia->setCurrentIndex(tipologia);
    f.cb_convivenza->setCurrentIndex(convivenza);
    f.edit_valore->setText(valore);
    f.edit_valoreExit();
    f.cb_tipo_indennita->setEditText(indennita);
    f.edit_valore_indennita->setText(valoreIndennita);
    f.edit_valore_indennitaExit();
    f.edit_giorni_prova->setText(QStringLiteral("8"));
    f.edit_giorni_preavviso->setText(QStringLiteral("15"));
}
} // namespace

class Tform_KVTMinimiRetributiviTest : public KVTTestFinestre
{
  protected:
    void SetUp() override
    {
        KVTTestFinestre::SetUp();
        // The allowance a level can carry comes with the shipped movement-type catalogue.
    }
};

// A new revision of table C from 1/7/2030: the level typed is stored under the table's code and
// the revision date, saving it again updates it, the previous revision ends on that day, and
// deleting the level's row opens the previous revision again.
TEST_P(Tform_KVTMinimiRetributiviTest, NewRevisionAndItsChain)
{
    KVTAvvisiQt avvisi;
    Tform_KVTMinimiRetributivi f;
    f.show();
    EXPECT_EQ(f.cb_tabelle->currentIndex(), -1);
    EXPECT_TRUE(f.cb_tabelle->itemText(2).startsWith(QStringLiteral("C - Tabella C")));
    EXPECT_EQ(f.cb_tipo_indennita->itemText(0), QStringLiteral("INDENNITÀ DI FUNZIONE"));
    EXPECT_FALSE(f.edit_valore->isEnabled());
    EXPECT_TRUE(f.Button1->isEnabled());

    const QDate prima(2030, 6, 30), inizio(2030, 7, 1);
    const SKVTMinimoRetributivo precedente = TKVTMinimiRetributivi().Trova(QStringLiteral("CBS"), prima);
    ASSERT_FALSE(precedente.Codice.isEmpty());

    // The table and one of its revisions.
    KVTScegliVoce(f.cb_tabelle, f.cb_tabelle->itemText(2));
    f.cb_altre_versioniDropDown();
    ASSERT_EQ(KVTVociCombo(f.cb_altre_versioni).first(), QStringLiteral("01/01/2024"));
    KVTScegliVoce(f.cb_altre_versioni, QStringLiteral("01/01/2025"));
    ASSERT_EQ(f.sg_minimi->rowCount(), 8);
    EXPECT_EQ(
        KVTRigaGriglia(f.sg_minimi, 0),
        (QStringList{QStringLiteral("CA"), QStringLiteral("A"), QStringLiteral("VALORE ORARIO"), QStringLiteral("No"),
                     QStringLiteral("€ 5,35"), QStringLiteral("€ 0,00"), QStringLiteral("8"), QStringLiteral("0"),
                     QString()}));
    EXPECT_TRUE(f.edit_valore->isEnabled());
    KVTSalvaSchermata(&f, QStringLiteral("Tform_KVTMinimiRetributivi-") +
                              QString::fromStdString(KVTNomeBackend({GetParam(), 0})));

    // The 2026 revision: each figure to check against the official table shows its mark, and
    // every cell of its row the mark and the pages it was read on.
    KVTScegliVoce(f.cb_altre_versioni, QStringLiteral("01/01/2026"));
    ASSERT_EQ(f.sg_minimi->rowCount(), 8);
    EXPECT_EQ(KVTRigaGriglia(f.sg_minimi, 0).mid(0, 5),
              (QStringList{QStringLiteral("CA"), QStringLiteral("A"), QStringLiteral("VALORE ORARIO"),
                           QStringLiteral("No"), QStringLiteral("€ 6,51")}));
    EXPECT_TRUE(KVTRigaGriglia(f.sg_minimi, 0).last().startsWith(QStringLiteral("FONTI DISCORDANTI: 6,51")));
    EXPECT_TRUE(f.sg_minimi->item(0, 4)->toolTip().contains(QStringLiteral("\nFonte: https://www.archepsicologia.it")));
    EXPECT_EQ(KVTRigaGriglia(f.sg_minimi, 2).last(), QString()); // level B: two pages agree
    KVTSalvaSchermata(&f, QStringLiteral("Tform_KVTMinimiRetributivi-2026-") +
                              QString::fromStdString(KVTNomeBackend({GetParam(), 0})));

    // A new revision: only its date in the list, an empty grid.
    interazione.RisposteInput = {QStringLiteral("1/7/2030")};
    f.aNuovaRevisione->trigger();
    EXPECT_EQ(KVTVociCombo(f.cb_altre_versioni), QStringList{QStringLiteral("01/07/2030")});
    EXPECT_EQ(f.sg_minimi->rowCount(), 0);
    EXPECT_EQ(f.DataRevisione, inizio);

    Compila(f, QStringLiteral("BS"), 1, 0, QStringLiteral("7,5"), QStringLiteral("INDENNITÀ DI FUNZIONE"),
            QStringLiteral("12,3"));
    EXPECT_EQ(f.edit_codice->text(), QStringLiteral("CBS"));
    EXPECT_EQ(f.edit_valore->text(), QStringLiteral("7,50"));
    EXPECT_TRUE(f.edit_valore_indennita->isEnabled());
    f.cmd_inserisci->click();
    EXPECT_EQ(interazione.Domande.size(), 1);
    EXPECT_TRUE(interazione.Domande.first().startsWith(kDomandaSalva));
    ASSERT_EQ(f.sg_minimi->rowCount(), 1);
    EXPECT_EQ(
        KVTRigaGriglia(f.sg_minimi, 0),
        (QStringList{QStringLiteral("CBS"), QStringLiteral("BS"), QStringLiteral("VALORE ORARIO"), QStringLiteral("No"),
                     QStringLiteral("€ 7,50"), QStringLiteral("€ 12,30"), QStringLiteral("8"), QStringLiteral("15"),
                     QString()}));
    EXPECT_EQ(f.edit_codice->text(), QString()); // the inputs wait for the next level

    SKVTMinimoRetributivo nuovo = TKVTMinimiRetributivi().Trova(QStringLiteral("CBS"), inizio);
    EXPECT_EQ(nuovo.DataInizioVal, inizio);
    EXPECT_DOUBLE_EQ(nuovo.Valore, 7.5);
    EXPECT_EQ(nuovo.IndennitaCodice, QStringLiteral("INDENNITAFUNZIONE"));
    EXPECT_DOUBLE_EQ(nuovo.IndennitaValore, 12.3);
    SKVTMinimoRetributivo finito = precedente;
    finito.DataFineVal = inizio; // the previous revision ends on the new one's first day
    EXPECT_EQ(TKVTMinimiRetributivi().Trova(QStringLiteral("CBS"), prima), finito);
    int n = 0;
    EXPECT_EQ(TKVTMinimiRetributivi().Elenco(QStringLiteral("C"), inizio, n).size(), 1); // the new revision only

    // Saving the level again at the same date changes that row; no allowance stores none.
    const int righe = Righe(QStringLiteral("CBS"));
    Compila(f, QStringLiteral("BS"), 1, 0, QStringLiteral("7,75"), QString(), QStringLiteral("5"));
    EXPECT_FALSE(f.edit_valore_indennita->isEnabled());
    f.cmd_inserisci->click();
    EXPECT_EQ(Righe(QStringLiteral("CBS")), righe);
    nuovo = TKVTMinimiRetributivi().Trova(QStringLiteral("CBS"), inizio);
    EXPECT_DOUBLE_EQ(nuovo.Valore, 7.75);
    EXPECT_EQ(nuovo.IndennitaCodice, QString());
    EXPECT_DOUBLE_EQ(nuovo.IndennitaValore, 0);

    // The list read again holds the new revision; the inputs wait for a revision to be chosen.
    f.cb_altre_versioniDropDown();
    EXPECT_EQ(KVTVociCombo(f.cb_altre_versioni).last(), QStringLiteral("01/07/2030"));
    EXPECT_FALSE(f.edit_valore->isEnabled());
    KVTScegliVoce(f.cb_altre_versioni, QStringLiteral("01/07/2030"));
    ASSERT_EQ(f.sg_minimi->rowCount(), 1);

    // Deleting the row chosen: the previous revision is in force again.
    f.cmd_cancella->click();
    EXPECT_EQ(interazione.Messaggi, QStringList());
    EXPECT_EQ(f.sg_minimi->rowCount(), TKVTMinimiRetributivi().Elenco(QStringLiteral("C"), inizio, n).size());
    EXPECT_EQ(TKVTMinimiRetributivi().Trova(QStringLiteral("CBS"), inizio).DataInizioVal, precedente.DataInizioVal);
    EXPECT_TRUE(TKVTMinimiRetributivi().Trova(QStringLiteral("CBS"), prima).DataFineVal.isNull());
    f.close(); // opened, driven and closed without a warning
    EXPECT_TRUE(avvisi.Avvisi.isEmpty()) << avvisi.Avvisi.join(u'\n').toStdString();
}

// What the window refuses, with its message, and what it leaves untouched.
TEST_P(Tform_KVTMinimiRetributiviTest, InputsThatAreRefused)
{
    Tform_KVTMinimiRetributivi f;
    f.show();

    // A date that is no date, or not after 01/01/1900.
    for (const char* data : {"31/13/2030", "01/01/1900", "domani"})
    {
        SCOPED_TRACE(data);
        interazione.Messaggi.clear();
        interazione.RisposteInput = {QString::fromLatin1(data)};
        f.aNuovaRevisione->trigger();
        EXPECT_EQ(interazione.Messaggi, QStringList{QStringLiteral("Data inserita non corretta")});
        EXPECT_EQ(f.cb_altre_versioni->count(), 0);
    }

    // A new revision before a table is chosen has no table to save into.
    interazione.Messaggi.clear();
    interazione.RisposteInput = {QStringLiteral("01/07/2030")};
    f.aNuovaRevisione->trigger();
    Compila(f, QStringLiteral("ZZ"), 0, 1, QStringLiteral("1000"), QString(), QString());
    f.aInserisciFascia->trigger();
    EXPECT_EQ(interazione.Messaggi, QStringList{QStringLiteral("Selezionare la tabella dei minimi retributivi")});
    EXPECT_TRUE(interazione.Domande.isEmpty());

    // A level without its kind of value, or without a level.
    KVTScegliVoce(f.cb_tabelle, f.cb_tabelle->itemText(0));
    interazione.RisposteInput = {QStringLiteral("01/07/2030")};
    f.aNuovaRevisione->trigger();
    struct Caso
    {
        const char* livello;
        int tipologia;
        const char* messaggio;
    };
    for (const Caso& c :
         {Caso{"", 0, "Inserire il livello"}, Caso{"ZZ", -1, "Selezionare la tipologia e la convivenza"}})
    {
        SCOPED_TRACE(c.messaggio);
        interazione.Messaggi.clear();
        Compila(f, QString::fromLatin1(c.livello), c.tipologia, 1, QStringLiteral("1000"), QString(), QString());
        f.aInserisciFascia->trigger();
        EXPECT_EQ(interazione.Messaggi, QStringList{QString::fromUtf8(c.messaggio)});
    }
    EXPECT_EQ(Righe(QStringLiteral("AZZ")), 0);

    // The only row of a level is kept; an empty grid deletes nothing.
    Compila(f, QStringLiteral("ZZ"), 0, 1, QStringLiteral("1000"), QString(), QString());
    f.aInserisciFascia->trigger();
    ASSERT_EQ(Righe(QStringLiteral("AZZ")), 1);
    ASSERT_EQ(f.sg_minimi->rowCount(), 1);
    interazione.Messaggi.clear();
    f.aCancellaFascia->trigger();
    EXPECT_EQ(interazione.Messaggi, QStringList{QStringLiteral("Impossibile cancellare il record selezionato in quanto "
                                                               "non esistono altre revisioni per questo livello")});
    EXPECT_EQ(Righe(QStringLiteral("AZZ")), 1);
    KVTScegliVoce(f.cb_tabelle, f.cb_tabelle->itemText(1)); // the rows of table A are no longer shown
    interazione.Messaggi.clear();
    const int domande = interazione.Domande.size();
    f.aCancellaFascia->trigger();
    EXPECT_EQ(interazione.Messaggi, QStringList{QStringLiteral("Selezionare nella griglia il minimo da cancellare")});
    EXPECT_EQ(interazione.Domande.size(), domande);
    EXPECT_EQ(Righe(QStringLiteral("AZZ")), 1);
}

// Only an administrator changes the tables: anyone else sees them with the inputs disabled, and
// a save that reaches the logic all the same stores nothing.
TEST_P(Tform_KVTMinimiRetributiviTest, AnOperatorOnlyLooks)
{
    KVTAccedi(10);
    Tform_KVTMinimiRetributivi f;
    f.show();
    EXPECT_FALSE(f.Button1->isEnabled());
    KVTScegliVoce(f.cb_tabelle, f.cb_tabelle->itemText(2));
    f.cb_altre_versioniDropDown();
    KVTScegliVoce(f.cb_altre_versioni, QStringLiteral("01/01/2025"));
    EXPECT_EQ(f.sg_minimi->rowCount(), 8);
    EXPECT_FALSE(f.cmd_inserisci->isEnabled());
    EXPECT_FALSE(f.cmd_cancella->isEnabled());
    EXPECT_FALSE(f.edit_valore->isEnabled());

    Compila(f, QStringLiteral("ZZ"), 0, 1, QStringLiteral("1000"), QString(), QString());
    f.aInserisciFasciaExecute();
    EXPECT_EQ(Righe(QStringLiteral("CZZ")), 0);
    EXPECT_EQ(KVTRigheLog(QStringLiteral("TKVTMinimiRetributivi"), 99),
              QStringList{QStringLiteral("ERRORE - MINIMI RETRIBUTIVI: Operazione non consentita all'utente TEST10")});
}

// A value is stored as typed: "1e308", "1.2.3", "12,345,6" in the value or a letter in the days of
// trial stay in their field, shown in red, and are refused at "Inserisci", naming the field, before
// the question; an hourly minimum of 5,1058 keeps its four decimals (it became 5,11 on leaving the
// field).
TEST_P(Tform_KVTMinimiRetributiviTest, AValueIsStoredAsTypedOrRefused)
{
    Tform_KVTMinimiRetributivi f;
    f.show();
    KVTScegliVoce(f.cb_tabelle, f.cb_tabelle->itemText(0));
    interazione.RisposteInput = {QStringLiteral("01/07/2030")};
    f.aNuovaRevisione->trigger();
    const QString regola = QStringLiteral("\".\r\n\r\n") + KVTRegolaNumeroAtteso() +
                           QStringLiteral("\r\n\r\nNulla è stato salvato: correggere il campo.");
    for (const char* valore : {"1e308", "1.2.3", "12,345,6"})
    {
        SCOPED_TRACE(valore);
        interazione.Messaggi.clear();
        interazione.Domande.clear();
        Compila(f, QStringLiteral("ZZ"), 1, 0, QString::fromLatin1(valore), QString(), QString());
        EXPECT_EQ(f.edit_valore->text(), QString::fromLatin1(valore));
        f.aInserisciFascia->trigger();
        EXPECT_EQ(interazione.Messaggi,
                  QStringList{QStringLiteral("Il campo \"Valore €\" non contiene un numero: \"") +
                              QString::fromLatin1(valore) + regola});
        EXPECT_TRUE(interazione.Domande.isEmpty());
        EXPECT_EQ(Righe(QStringLiteral("AZZ")), 0);
    }
    interazione.Messaggi.clear();
    Compila(f, QStringLiteral("ZZ"), 1, 0, QStringLiteral("5,1058"), QString(), QString());
    f.edit_giorni_prova->setText(QStringLiteral("8g"));
    f.aInserisciFascia->trigger();
    EXPECT_EQ(interazione.Messaggi,
              QStringList{QStringLiteral("Il campo \"GG Prova\" non contiene un numero: \"8g\".\r\n\r\nScrivere solo "
                                         "cifre, senza segni né spazi (per esempio 30).\r\n\r\nNulla è stato salvato: "
                                         "correggere il campo.")});
    EXPECT_EQ(Righe(QStringLiteral("AZZ")), 0);
    f.edit_giorni_prova->setText(QStringLiteral("8"));
    EXPECT_EQ(f.edit_valore->text(), QStringLiteral("5,1058"));
    interazione.Messaggi.clear();
    f.aInserisciFascia->trigger();
    EXPECT_TRUE(interazione.Messaggi.isEmpty()) << interazione.Messaggi.join(u'\n').toStdString();
    ASSERT_EQ(Righe(QStringLiteral("AZZ")), 1);
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT Valore FROM tb_MinimiRetributivi WHERE Codice = ?"), {QStringLiteral("AZZ")});
    EXPECT_DOUBLE_EQ(db.FieldByName(QStringLiteral("Valore")).AsFloat(), 5.1058);
}

KVT_SU_ENTRAMBI(Tform_KVTMinimiRetributiviTest);
