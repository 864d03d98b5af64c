#include "U_kvtdatatypes.h"
#include "kvt_test_support.h"
#include "u_KVTDatabase.h"
#include "u_KVTIndennita_Form.h"
#include "u_KVTParametri.h"
#include "u_KVTRivalutazioneTFR.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

namespace
{
const QString kPasto = QStringLiteral("PASTO");
const QString kPernottamento = QStringLiteral("PERNOTTAMENTO");

QDate Fine(const QString& nome, const QDate& inizio)
{
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT DataFineVal FROM vw_Parametri WHERE NomeParametro = ? AND DataInizioVal = ?"),
            {nome, inizio});
    return db.FieldByName(QStringLiteral("DataFineVal")).AsDate();
}

/// Saves a value from a date as the user does: parameter, start date, value, Salva.
void Salva(Tform_KVTIndennita& f, const QString& nome, const QDate& inizio, const QString& valore)
{
    KVTScegliVoce(f.cb_nome_parametro, nome);
    f.dtp_data_inizio_val->setDate(inizio);
    f.edit_valore->setText(valore);
    f.cmd_salva->click();
}
} // namespace

using Tform_KVTIndennitaTest = KVTTestFinestre;

// New meal values typed with the decimal comma, the values at dates around them, and a
// version deleted.
TEST_P(Tform_KVTIndennitaTest, NewMealValueAndTheValuesAroundIt)
{
    KVTAvvisiQt avvisi;
    Tform_KVTIndennita f;
    f.show();
    EXPECT_FALSE(f.cmd_salva->isEnabled());
    EXPECT_FALSE(f.cmd_cancella->isEnabled());

    KVTScegliVoce(f.cb_nome_parametro, kPasto);
    EXPECT_EQ(KVTVociCombo(f.cb_altre_versioni),
              TKVTParametri().Revisioni(kPasto).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts));
    EXPECT_EQ(f.dtp_data_inizio_val->date(), TKVTParametri().DataValidita(kPasto, DataOggi()));
    EXPECT_EQ(f.edit_valore->text(), QString::number(TKVTParametri().Valore(kPasto, DataOggi())).replace(u'.', u','));
    EXPECT_TRUE(f.cmd_salva->isEnabled());

    const QDate luglio(2030, 7, 1), gennaio(2028, 1, 1);
    const double prima = TKVTParametri().Valore(kPasto, QDate(2027, 12, 31));
    const QDate inizioPrima = TKVTParametri().DataValidita(kPasto, QDate(2027, 12, 31));
    Salva(f, kPasto, luglio, QStringLiteral("5,29"));
    ASSERT_EQ(interazione.Domande.size(), 1);
    EXPECT_TRUE(interazione.Domande.first().startsWith(
        QStringLiteral("Procedere con la modifica/inserimento del parametro?\r\n\r\nATTENZIONE")));
    // Reset: no parameter, nothing to save or delete.
    EXPECT_EQ(f.cb_nome_parametro->currentIndex(), -1);
    EXPECT_FALSE(f.cmd_salva->isEnabled());
    EXPECT_FALSE(f.cmd_cancella->isEnabled());
    Salva(f, kPasto, gennaio, QStringLiteral("4"));

    struct Caso
    {
        QDate data;
        double valore;
    };
    for (const Caso& c : {Caso{QDate(2027, 12, 31), prima}, Caso{gennaio, 4}, Caso{QDate(2030, 6, 30), 4},
                          Caso{luglio, 5.29}, Caso{QDate(2040, 1, 1), 5.29}})
    {
        SCOPED_TRACE(c.data.toString(Qt::ISODate).toStdString());
        EXPECT_DOUBLE_EQ(TKVTParametri().Valore(kPasto, c.data), c.valore);
    }
    EXPECT_EQ(Fine(kPasto, inizioPrima), gennaio);
    EXPECT_EQ(Fine(kPasto, gennaio), luglio);
    EXPECT_TRUE(Fine(kPasto, luglio).isNull());

    // Another version chosen from the list shows its value and start.
    KVTScegliVoce(f.cb_nome_parametro, kPasto);
    KVTScegliVoce(f.cb_altre_versioni, QStringLiteral("01/07/2030"));
    EXPECT_EQ(f.edit_valore->text(), QStringLiteral("5,29"));
    EXPECT_EQ(f.dtp_data_inizio_val->date(), luglio);
    KVTSalvaSchermata(&f,
                      QStringLiteral("Tform_KVTIndennita-") + QString::fromStdString(KVTNomeBackend({GetParam(), 0})));

    f.cmd_cancella->click();
    EXPECT_TRUE(interazione.Domande.last().startsWith(QStringLiteral("Procedere con la cancellazione del parametro?")));
    EXPECT_DOUBLE_EQ(TKVTParametri().Valore(kPasto, QDate(2040, 1, 1)), 4);
    EXPECT_TRUE(Fine(kPasto, gennaio).isNull());
    EXPECT_TRUE(interazione.Messaggi.isEmpty());
    f.close(); // opened, driven and closed without a warning
    EXPECT_TRUE(avvisi.Avvisi.isEmpty()) << avvisi.Avvisi.join(u'\n').toStdString();
}

// The last version of a parameter stays; a value that is no number is not saved.
TEST_P(Tform_KVTIndennitaTest, InputsThatAreRefused)
{
    const QStringList versioni =
        TKVTParametri().Revisioni(kPernottamento).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (int i = 1; i < versioni.size(); ++i)
        ASSERT_TRUE(TKVTParametri().RimuoviValore(kPernottamento,
                                                  QDate::fromString(versioni.at(i), QStringLiteral("dd/MM/yyyy"))));
    Tform_KVTIndennita f;
    f.show();
    KVTScegliVoce(f.cb_nome_parametro, kPernottamento);
    f.cmd_cancella->click();
    EXPECT_EQ(interazione.Messaggi, QStringList{QStringLiteral("Impossibile cancellare il parametro selezionato in "
                                                               "quanto è presente una sola revisione.")});
    EXPECT_EQ(TKVTParametri().Revisioni(kPernottamento), versioni.first() + QStringLiteral("\r\n"));

    interazione.Messaggi.clear();
    f.edit_valore->clear();
    f.cmd_salva->click();
    EXPECT_EQ(interazione.Messaggi, QStringList{QStringLiteral("Il valore inserito non è un numero valido")});
    EXPECT_TRUE(interazione.Domande.isEmpty());
}

// The tab of the TFR revaluation: the coefficients newest month first, with index, state and
// source; the administrator adds the coefficient of March 2026 with its FOI index (base 2025):
// 0.375 + 0.75 x (100.9 x 1.214 / 121.5 - 1) x 100 = 0.987716. A coefficient that does not
// match the index is refused with the figure the rule gives, and nothing is written.
TEST_P(Tform_KVTIndennitaTest, TheAdministratorAddsATfrCoefficient)
{
    TKVTDatabase().Query(QStringLiteral("DELETE FROM tb_RivalutazioneTFR WHERE Anno > 2026 OR "
                                        "(Anno = 2026 AND Mese > 2)"),
                         1);
    KVTAvvisiQt avvisi;
    Tform_KVTIndennita f;
    f.resize(900, 560);
    f.show();
    f.tab_schede->setCurrentIndex(1);
    ASSERT_EQ(f.sg_rivalutazione_tfr->rowCount(), TKVTRivalutazioneTFR().Elenco().size());
    EXPECT_EQ(KVTRigaGriglia(f.sg_rivalutazione_tfr, 0),
              (QStringList{QStringLiteral("2026"), QStringLiteral("Febbraio"), QString(), QString(),
                           QStringLiteral("0,862716"), QStringLiteral("Pubblicato"),
                           QStringLiteral("https://www.gia.pr.it/notizia/trattamento-fine-rapporto-indice-istat-"
                                          "febbraio-2026")}));
    EXPECT_EQ(KVTRigaGriglia(f.sg_rivalutazione_tfr, 1).mid(0, 6),
              (QStringList{QStringLiteral("2026"), QStringLiteral("Gennaio"), QStringLiteral("100,4"),
                           QStringLiteral("2025"), QStringLiteral("0,363025"), QStringLiteral("Pubblicato")}));
    EXPECT_TRUE(f.cmd_aggiungi_tfr->isEnabled());

    KVTScegliVoce(f.cb_mese_tfr, QStringLiteral("Marzo"));
    f.edit_anno_tfr->setText(QStringLiteral("2026"));
    f.edit_coefficiente_tfr->setText(QStringLiteral("0,9"));
    f.edit_indice_tfr->setText(QStringLiteral("100,9"));
    f.cmd_aggiungi_tfr->click();
    ASSERT_EQ(interazione.Domande.size(), 1);
    EXPECT_TRUE(interazione.Domande.first().startsWith(
        QStringLiteral("Procedere con l'inserimento del coefficiente di rivalutazione del TFR di marzo 2026 "
                       "(0,900000 %)?\r\n\r\nATTENZIONE")));
    EXPECT_EQ(interazione.Messaggi,
              QStringList{QStringLiteral("Il coefficiente 0,900000 non corrisponde all'indice FOI 100,9 (base 2025 = "
                                         "100): con l'indice di dicembre 2025 (121,5, base 2015 = 100) la formula dà "
                                         "0,987716")});
    EXPECT_FALSE(TKVTRivalutazioneTFR().Trova(2026, 3));
    EXPECT_EQ(f.edit_anno_tfr->text(), QStringLiteral("2026")); // nothing typed is lost

    interazione.Messaggi.clear();
    f.edit_coefficiente_tfr->setText(QStringLiteral("0,987716"));
    f.cmd_aggiungi_tfr->click();
    EXPECT_TRUE(interazione.Messaggi.isEmpty()) << interazione.Messaggi.join(u'\n').toStdString();
    const QStringList riga = KVTRigaGriglia(f.sg_rivalutazione_tfr, 0);
    EXPECT_EQ(riga.mid(0, 6), (QStringList{QStringLiteral("2026"), QStringLiteral("Marzo"), QStringLiteral("100,9"),
                                           QStringLiteral("2025"), QStringLiteral("0,987716"),
                                           QStringLiteral("Inserito dall'ufficio")}));
    EXPECT_TRUE(riga.last().startsWith(QStringLiteral("Inserito dall'ufficio: utente TEST0, ")));
    EXPECT_TRUE(f.edit_coefficiente_tfr->text().isEmpty());
    EXPECT_EQ(f.cb_mese_tfr->currentIndex(), -1);
    KVTSalvaSchermata(&f, QStringLiteral("Tform_KVTIndennita-TFR-") +
                              QString::fromStdString(KVTNomeBackend({GetParam(), 0})));

    // Entering March again replaces the office's own figure after asking so.
    KVTScegliVoce(f.cb_mese_tfr, QStringLiteral("Marzo"));
    f.edit_anno_tfr->setText(QStringLiteral("2026"));
    f.edit_coefficiente_tfr->setText(QStringLiteral("0,99"));
    f.cmd_aggiungi_tfr->click();
    EXPECT_TRUE(interazione.Domande.last().startsWith(
        QStringLiteral("Sostituire il coefficiente di rivalutazione del TFR di marzo 2026 inserito dall'ufficio "
                       "(0,987716 %) con 0,990000 %?")));
    EXPECT_DOUBLE_EQ(*TKVTRivalutazioneTFR().Trova(2026, 3)->Coefficiente, 0.99);
    f.close();
    EXPECT_TRUE(avvisi.Avvisi.isEmpty()) << avvisi.Avvisi.join(u'\n').toStdString();
}

// Only an administrator changes the values.
TEST_P(Tform_KVTIndennitaTest, AnOperatorOnlyLooks)
{
    KVTAccedi(10);
    Tform_KVTIndennita f;
    f.show();
    EXPECT_FALSE(f.cmd_aggiungi_tfr->isEnabled());
    EXPECT_GT(f.sg_rivalutazione_tfr->rowCount(), 70);
    KVTScegliVoce(f.cb_nome_parametro, kPasto);
    EXPECT_FALSE(f.cmd_salva->isEnabled());
    EXPECT_FALSE(f.cmd_cancella->isEnabled());
    f.dtp_data_inizio_val->setDate(QDate(2030, 7, 1));
    f.edit_valore->setText(QStringLiteral("9"));
    f.aSalvaExecute();
    EXPECT_DOUBLE_EQ(TKVTParametri().Valore(kPasto, QDate(2030, 7, 1)), TKVTParametri().Valore(kPasto, DataOggi()));
    EXPECT_EQ(KVTRigheLog(QStringLiteral("TKVTParametri"), 99),
              QStringList{QStringLiteral("ERRORE - PARAMETRI: Operazione non consentita all'utente TEST10")});
}

KVT_SU_ENTRAMBI(Tform_KVTIndennitaTest);
