#include "kvt_test_support.h"
#include "u_KVTAnagrafiche.h"
#include "u_KVTAnagrafiche_Form.h"
#include "u_KVTCodiceFiscale.h"
#include "u_KVTDatabase.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace
{
/// The list as shown: "code surname name" per row.
QStringList Elenco(const Tform_KVTAnagrafiche& f)
{
    QStringList righe;
    for (int r = 0; r < f.sg_anagrafiche->rowCount(); ++r)
        righe.append(f.sg_anagrafiche->item(r, 0)->text() + u' ' + f.sg_anagrafiche->item(r, 1)->text() + u' ' +
                     f.sg_anagrafiche->item(r, 2)->text());
    return righe;
}

/// Opens the person of a list row as the user does, with a double click.
void Apri(Tform_KVTAnagrafiche& f, const QString& codice)
{
    const QList<QTableWidgetItem*> trovati = f.sg_anagrafiche->findItems(codice, Qt::MatchExactly);
    ASSERT_FALSE(trovati.isEmpty()) << codice.toStdString();
    f.sg_anagrafiche->setCurrentCell(trovati.first()->row(), 1);
    emit f.sg_anagrafiche->cellDoubleClicked(trovati.first()->row(), 1);
}

SKVTDatiAnagrafica Persona(const char* codice, const char* cognome, const char* nome)
{
    SKVTDatiAnagrafica p = InizializzaDatiAnagrafica();
    p.Codice = QString::fromLatin1(codice);
    p.Cognome = QString::fromLatin1(cognome);
    p.Nome = QString::fromLatin1(nome);
    p.FlgDipendente = true;
    return p;
}
} // namespace

class Tform_KVTAnagraficheTest : public KVTTestFinestre
{
  protected:
    void SetUp() override
    {
        KVTTestFinestre::SetUp();
        if (HasFatalFailure())
            return;
        TKVTAnagrafiche a;
        ASSERT_TRUE(a.Salva(Persona("P1", "ROSSI", "MARIO")));
        ASSERT_TRUE(a.Salva(Persona("P2", "ROSSINI", "ANNA")));
        ASSERT_TRUE(a.Salva(Persona("P3", "BIANCHI", "ROSSANA")));
        ASSERT_TRUE(a.Salva(Persona("P4", "VERDI", "LUCA")));
        // P4 is the assisted person of an old revision of a contract.
        TKVTDatabase db;
        for (const QVariantList& r :
             {QVariantList{QDate(2020, 1, 1), QStringLiteral("P4")}, QVariantList{QDate(2021, 1, 1), QString()}})
            db.Query(QStringLiteral("INSERT INTO tb_Contratti (NumContratto, DataInizioVal, Anagrafiche_Dip_Codice, "
                                    "Anagrafiche_Dat_Codice, Anagrafiche_PAss_Codice, DataAss, DataIni) "
                                    "VALUES ('00001', ?, 'P1', 'P3', ?, ?, ?)"),
                     1, {r.at(0), r.at(1), QDate(2020, 1, 1), QDate(2020, 1, 1)});
        interazione.RispostaPredefinita = true;
    }
};

// A new person whose tax code the window computes, saved under the next code; a person in a
// contract cannot be deleted, another one can.
TEST_P(Tform_KVTAnagraficheTest, PersonSavedWithItsTaxCodeAndDeletionRefusedInAContract)
{
    KVTAvvisiQt avvisi;
    Tform_KVTAnagrafiche f;
    f.show();
    // Opened: sorted by surname, the editor locked.
    EXPECT_EQ(Elenco(f), (QStringList{QStringLiteral("P3 BIANCHI ROSSANA"), QStringLiteral("P1 ROSSI MARIO"),
                                      QStringLiteral("P2 ROSSINI ANNA"), QStringLiteral("P4 VERDI LUCA")}));
    EXPECT_FALSE(f.pc_anagrafica->isEnabled());
    EXPECT_TRUE(f.cmd_nuovo->isEnabled());
    EXPECT_FALSE(f.cmd_salva->isEnabled());
    EXPECT_GT(f.combo_luogonascita->count(), 7000);
    EXPECT_GE(f.combo_statonascita->findText(QStringLiteral("ITALIA")), 0);
    EXPECT_GE(f.combo_provincia->findText(QStringLiteral("RM")), 0);

    f.cmd_nuovo->click();
    EXPECT_TRUE(f.pc_anagrafica->isEnabled());
    EXPECT_FALSE(f.cmd_nuovo->isEnabled());
    f.edit_nome->setText(QStringLiteral("GIULIA"));
    f.edit_cognome->setText(QStringLiteral("DE LUCA"));
    emit f.edit_cognome->editingFinished();
    f.dtp_datanascita->setDate(QDate(1985, 3, 12));
    KVTScegliVoce(f.combo_sesso, QStringLiteral("F"));
    KVTScegliVoce(f.combo_statonascita, QStringLiteral("ITALIA"));
    EXPECT_EQ(f.edit_codfisc->text(), QString()) << "no place of birth yet";
    f.combo_luogonascita->setEditText(QStringLiteral("NAPOLI"));
    emit f.combo_luogonascita->lineEdit()->editingFinished();
    EXPECT_EQ(f.edit_codfisc->text(), QStringLiteral("DLCGLI85C52F839Y"));
    // Born abroad: the state's code, whatever the place says.
    KVTScegliVoce(f.combo_statonascita, QStringLiteral("FRANCIA"));
    EXPECT_EQ(f.edit_codfisc->text(),
              CalcolaCodiceFiscale(QStringLiteral("DE LUCA"), QStringLiteral("GIULIA"), QStringLiteral("F"),
                                   QStringLiteral("FRANCIA"), QDate(1985, 3, 12)));
    EXPECT_TRUE(f.edit_codfisc->text().contains(QStringLiteral("Z110")));
    KVTScegliVoce(f.combo_statonascita, QStringLiteral("ITALIA"));
    EXPECT_EQ(f.edit_codfisc->text(), QStringLiteral("DLCGLI85C52F839Y"));
    f.check_datore->setChecked(true);
    f.edit_indirizzo->setText(QStringLiteral("VIA TOLEDO 1"));
    KVTScegliVoce(f.combo_provincia, QStringLiteral("NA"));
    f.edit_email->setText(QStringLiteral("giulia@example.org"));
    KVTSalvaSchermata(&f, QStringLiteral("Tform_KVTAnagrafiche-") +
                              QString::fromStdString(KVTNomeBackend({GetParam(), 0})));
    f.cmd_salva->click();

    // The optional fields left empty are asked about; Yes saves under the next code.
    ASSERT_EQ(interazione.Domande.size(), 1);
    EXPECT_TRUE(interazione.Domande.first().startsWith(
        QStringLiteral("I seguenti campi facoltativi non sono stati compilati:\r\n\r\nCittà\r\nCAP\r\nTelefono\r\n")));
    const SKVTDatiAnagrafica salvata = TKVTAnagrafiche().Carica(QStringLiteral("00001"));
    EXPECT_EQ(salvata.Cognome, QStringLiteral("DE LUCA"));
    EXPECT_EQ(salvata.CodFisc, QStringLiteral("DLCGLI85C52F839Y"));
    EXPECT_EQ(salvata.LuogoNascita, QStringLiteral("NAPOLI"));
    EXPECT_EQ(salvata.Prov, QStringLiteral("NA"));
    EXPECT_EQ(salvata.DataNascita, QDate(1985, 3, 12));
    EXPECT_TRUE(salvata.FlgDatore);
    EXPECT_EQ(Elenco(f).at(1), QStringLiteral("00001 DE LUCA GIULIA"));
    EXPECT_FALSE(f.pc_anagrafica->isEnabled());
    EXPECT_EQ(f.edit_codice->text(), QString());

    // The assisted person of an old revision stays.
    Apri(f, QStringLiteral("P4"));
    EXPECT_EQ(f.edit_cognome->text(), QStringLiteral("VERDI"));
    EXPECT_TRUE(f.cmd_cancella->isEnabled());
    f.cmd_cancella->click();
    EXPECT_EQ(
        interazione.Messaggi,
        QStringList{QStringLiteral("L'anagrafica è legata a contratti. Impossibile procedere con la cancellazione")});
    EXPECT_EQ(TKVTAnagrafiche().Carica(QStringLiteral("P4")).Codice, QStringLiteral("P4"));

    // A person in no contract goes, after the question.
    Apri(f, QStringLiteral("00001"));
    EXPECT_EQ(f.edit_codfisc->text(), QStringLiteral("DLCGLI85C52F839Y"));
    f.cmd_cancella->click();
    EXPECT_EQ(interazione.Domande.last(), QStringLiteral("Procedere con la cancellazione dell'anagrafica?"));
    EXPECT_TRUE(TKVTAnagrafiche().Carica(QStringLiteral("00001")).Codice.isEmpty());
    EXPECT_EQ(Elenco(f).size(), 4);
    f.close(); // opened, driven and closed without a warning
    EXPECT_TRUE(avvisi.Avvisi.isEmpty()) << avvisi.Avvisi.join(u'\n').toStdString();
}

// The list follows the header clicked and the search text, which stays for later reloads.
TEST_P(Tform_KVTAnagraficheTest, ListSearchAndSort)
{
    Tform_KVTAnagrafiche f;
    f.show();
    emit f.sg_anagrafiche->horizontalHeader()->sectionClicked(2);
    EXPECT_EQ(Elenco(f).first(), QStringLiteral("P2 ROSSINI ANNA"));
    emit f.sg_anagrafiche->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(Elenco(f).first(), QStringLiteral("P1 ROSSI MARIO"));

    f.edit_trova->setText(QStringLiteral("ROSS"));
    f.cmd_Cerca->click(); // the text is taken also when the box keeps the focus
    EXPECT_EQ(Elenco(f), (QStringList{QStringLiteral("P1 ROSSI MARIO"), QStringLiteral("P2 ROSSINI ANNA"),
                                      QStringLiteral("P3 BIANCHI ROSSANA")}));
    Apri(f, QStringLiteral("P1"));
    f.cmd_annulla->click();
    EXPECT_EQ(Elenco(f).size(), 3);
    EXPECT_EQ(f.TipoOrdinamento, 0);
}

// Values stored that are not among the items of their boxes (a place typed by hand, a former
// province, data taken over) are shown and saved back unchanged.
TEST_P(Tform_KVTAnagraficheTest, StoredValuesOutsideTheListsAreKept)
{
    SKVTDatiAnagrafica p = Persona("P9", "NERI", "PIA");
    p.LuogoNascita = QStringLiteral("BORGO SCOMPARSO");
    p.StatoNascita = QStringLiteral("REGNO DI SARDEGNA");
    p.Prov = QStringLiteral("QQ");
    p.ProvCommissariato = QStringLiteral("PL");
    p.TipoDocId = QStringLiteral("LIBRETTO");
    p.Sesso = QStringLiteral("F");
    p.CodFisc = QStringLiteral("NREPIA00A41Z999X");
    ASSERT_TRUE(TKVTAnagrafiche().Salva(p));
    Tform_KVTAnagrafiche f;
    f.show();
    Apri(f, QStringLiteral("P9"));
    EXPECT_EQ(f.combo_statonascita->currentText(), QStringLiteral("REGNO DI SARDEGNA"));
    f.pc_anagrafica->setCurrentWidget(f.ts_permesso_di_soggiorno);
    KVTSalvaSchermata(&f, QStringLiteral("Tform_KVTAnagrafiche-EntiPubblici-") +
                              QString::fromStdString(KVTNomeBackend({GetParam(), 0})));
    EXPECT_EQ(f.LeggiAnagrafica(), TKVTAnagrafiche().Carica(QStringLiteral("P9")));
    f.cmd_salva->click();
    EXPECT_EQ(TKVTAnagrafiche().Carica(QStringLiteral("P9")), p);
}

// A person changed in the editor: Esc asks before the changes are lost, No keeps what was typed;
// once saved (the questions of the save answer Yes to Enter) the window closes at once.
TEST_P(Tform_KVTAnagraficheTest, ClosingWithAChangedPersonAsksFirst)
{
    QPointer<Tform_KVTAnagrafiche> f = new Tform_KVTAnagrafiche;
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->show();
    Apri(*f, QStringLiteral("P1"));
    interazione.Domande.clear();
    f->edit_cognome->setText(QStringLiteral("ROSSI BIANCHI"));
    interazione.Risposte = {false};
    KVTPremiTasto(f->edit_cognome, Qt::Key_Escape);
    EXPECT_EQ(interazione.Domande, QStringList{QStringLiteral("Le modifiche non sono state salvate e andranno "
                                                              "perse.\r\n\r\nChiudere comunque la finestra?")});
    ASSERT_FALSE(f.isNull());
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->edit_cognome->text(), QStringLiteral("ROSSI BIANCHI"));

    interazione.Domande.clear();
    interazione.DomandeSi.clear();
    f->cmd_salva->click();
    EXPECT_EQ(TKVTAnagrafiche().Carica(QStringLiteral("P1")).Cognome, QStringLiteral("ROSSI BIANCHI"));
    // P1 has optional fields left empty: that question is the save's only one.
    ASSERT_EQ(interazione.Domande.size(), 1);
    EXPECT_TRUE(interazione.Domande.first().startsWith(QStringLiteral("I seguenti campi facoltativi")));
    EXPECT_EQ(interazione.DomandeSi, interazione.Domande);

    interazione.Domande.clear();
    KVTPremiTasto(f->edit_trova, Qt::Key_Escape);
    KVTAttendi(20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull());
    EXPECT_TRUE(interazione.Domande.isEmpty());
}

// Saving a changed person asks one question: the one on the optional fields left empty when there
// are any (its Yes saves), otherwise "Procedere con il salvataggio …". Either telephone number is
// enough.
TEST_P(Tform_KVTAnagraficheTest, SavingAChangedPersonAsksOnce)
{
    SKVTDatiAnagrafica completa = Persona("P5", "NERI", "ELENA");
    completa.Sesso = QStringLiteral("F");
    completa.DataNascita = QDate(1990, 4, 1);
    completa.StatoNascita = QStringLiteral("ROMANIA");
    completa.CodFisc = CalcolaCodiceFiscale(QStringLiteral("NERI"), QStringLiteral("ELENA"), QStringLiteral("F"),
                                            QStringLiteral("ROMANIA"), QDate(1990, 4, 1));
    completa.Indirizzo = QStringLiteral("VIA ROMA 1");
    completa.Citta = QStringLiteral("MILANO");
    completa.Cap = QStringLiteral("20100");
    completa.Prov = QStringLiteral("MI");
    completa.Cell = QStringLiteral("333 1234567"); // the mobile only
    ASSERT_TRUE(TKVTAnagrafiche().Salva(completa));

    struct Caso
    {
        const char* codice;
        const char* cognome;
        bool risposta;
        const char* domanda; // the beginning of the one question
        const char* salvato;
    };
    const Caso casi[] = {
        {"P5", "NERI ROSSI", true, "Procedere con il salvataggio", "NERI ROSSI"},
        {"P5", "NERI BIANCHI", false, "Procedere con il salvataggio", "NERI ROSSI"},
        {"P2", "ROSSINI VERDI", true, "I seguenti campi facoltativi", "ROSSINI VERDI"},
        {"P2", "ROSSINI NERI", false, "I seguenti campi facoltativi", "ROSSINI VERDI"},
    };
    Tform_KVTAnagrafiche f;
    f.show();
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(std::string(c.codice) + " " + c.cognome);
        Apri(f, QString::fromLatin1(c.codice));
        f.edit_cognome->setText(QString::fromLatin1(c.cognome));
        interazione.Domande.clear();
        interazione.DomandeSi.clear();
        interazione.Risposte = {c.risposta};
        f.cmd_salva->click();
        ASSERT_EQ(interazione.Domande.size(), 1) << interazione.Domande.join(u'|').toStdString();
        EXPECT_TRUE(interazione.Domande.first().startsWith(QString::fromLatin1(c.domanda)));
        // P5 has the mobile only: no telephone is missing.
        EXPECT_EQ(interazione.Domande.first().contains(QStringLiteral("Telefono")), QLatin1String(c.codice) == "P2");
        EXPECT_EQ(interazione.DomandeSi, interazione.Domande); // Enter saves
        EXPECT_EQ(TKVTAnagrafiche().Carica(QString::fromLatin1(c.codice)).Cognome, QString::fromLatin1(c.salvato));
        if (!c.risposta)
            f.cmd_annulla->click();
    }
    interazione.Risposte.clear();
    f.close();
}

// Missing mandatory fields: the message, and the editor keeps what was typed.
TEST_P(Tform_KVTAnagraficheTest, MissingMandatoryFieldsKeepTheEditor)
{
    Tform_KVTAnagrafiche f;
    f.show();
    f.cmd_nuovo->click();
    f.edit_nome->setText(QStringLiteral("SOLO NOME"));
    f.cmd_salva->click();
    EXPECT_EQ(interazione.Messaggi,
              QStringList{QStringLiteral("I seguenti campi obbligatori non sono stati compilati:\r\n\r\nCognome\r\n"
                                         "Tipologia anagrafica\r\n")});
    EXPECT_EQ(f.edit_nome->text(), QStringLiteral("SOLO NOME"));
    EXPECT_TRUE(f.cmd_salva->isEnabled());
    EXPECT_EQ(Elenco(f).size(), 4);
}

// A surname in Chinese characters, or an address with an emoji the font lacks, would print as empty
// boxes on every paper: the save is refused naming the field and the character, and the editor
// keeps what was typed so that it can be written in Latin letters, which is saved.
TEST_P(Tform_KVTAnagraficheTest, ATextThePapersCannotPrintIsRefusedWhereItIsTyped)
{
    Tform_KVTAnagrafiche f;
    f.show();
    Apri(f, QStringLiteral("P1"));
    struct Caso
    {
        QLineEdit* campo;
        QString testo;
        QString motivo;
    };
    const Caso casi[] = {
        {f.edit_cognome, QString::fromUtf16(u"王"),
         QString::fromUtf16(u"Il campo \"Cognome\" contiene il carattere \"王\" (codice U+738B)")},
        {f.edit_indirizzo, QString::fromUtf16(u"VIA ROMA 1 🏠"),
         QString::fromUtf16(u"Il campo \"Indirizzo\" contiene il carattere \"🏠\" (codice U+1F3E0)")},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.testo.toStdString());
        interazione.Messaggi.clear();
        const QString prima = c.campo->text();
        c.campo->setText(c.testo);
        f.cmd_salva->click();
        // The logic's box names the field and the character; the window's own follows, as for
        // every save the logic refuses.
        EXPECT_EQ(
            interazione.Messaggi,
            (QStringList{QStringLiteral("ERRORE: ") + c.motivo +
                             QStringLiteral(", che i documenti stampati non possono riportare.\r\n\r\nL'anagrafica "
                                            "non è stata salvata."),
                         QStringLiteral("ERRORE durante l'inserimento o la modifica dell'anagrafica")}));
        EXPECT_EQ(c.campo->text(), c.testo);
        EXPECT_TRUE(f.cmd_salva->isEnabled());
        if (c.campo == f.edit_cognome)
            KVTSalvaSchermata(&f, QStringLiteral("Tform_KVTAnagrafiche-CarattereNonStampabile-") +
                                      QString::fromStdString(KVTNomeBackend({GetParam(), 0})));
        c.campo->setText(prima);
    }
    EXPECT_EQ(TKVTAnagrafiche().Carica(QStringLiteral("P1")).Cognome, QStringLiteral("ROSSI"));
    // Written in Latin letters, with the accents of any alphabet: saved.
    interazione.Messaggi.clear();
    f.edit_cognome->setText(QString::fromUtf16(u"WANG ȘTEFĂNESCU"));
    f.cmd_salva->click();
    EXPECT_EQ(TKVTAnagrafiche().Carica(QStringLiteral("P1")).Cognome, QString::fromUtf16(u"WANG ȘTEFĂNESCU"));
}

// A read-only viewer looks at a person but changes nothing, also when a save reaches the logic.
TEST_P(Tform_KVTAnagraficheTest, AViewerOnlyLooks)
{
    KVTAccedi(20);
    Tform_KVTAnagrafiche f;
    f.show();
    EXPECT_FALSE(f.cmd_nuovo->isEnabled());
    Apri(f, QStringLiteral("P1"));
    EXPECT_TRUE(f.pc_anagrafica->isEnabled());
    for (const QPushButton* p : {f.cmd_salva, f.cmd_cancella, f.cmd_annulla, f.cmd_nuovo})
        EXPECT_FALSE(p->isEnabled()) << p->objectName().toStdString();
    f.edit_nome->setText(QStringLiteral("LUIGI"));
    f.check_datore->setChecked(true);
    f.aSalvaExecute();
    EXPECT_EQ(TKVTAnagrafiche().Carica(QStringLiteral("P1")).Nome, QStringLiteral("MARIO"));
    EXPECT_EQ(interazione.Messaggi.last(),
              QStringLiteral("ERRORE durante l'inserimento o la modifica dell'anagrafica"));
    EXPECT_EQ(KVTRigheLog(QStringLiteral("TKVTAnagrafiche"), 99),
              QStringList{QStringLiteral("ERRORE - ANAGRAFICHE PERSONE: Operazione non consentita all'utente TEST20")});
}

// Dates typed as a clerk types them, after a click or a Tab, with or without separators: the
// date typed is the one kept and the one of the tax code; a date that does not exist is refused
// at once. Enter in the editor does not search (nothing typed is lost); in the search box it
// does, a leading "%" looking anywhere in the names.
TEST_P(Tform_KVTAnagraficheTest, DatesTypedAndEnterAsAClerkMeetsThem)
{
    Tform_KVTAnagrafiche f;
    f.show();
    f.cmd_nuovo->click();
    KVTDigitaCampo(f.edit_nome, QStringLiteral("mario"));
    KVTDigitaCampo(f.edit_cognome, QStringLiteral("esposito"));
    KVTScegliVoce(f.combo_sesso, QStringLiteral("M"));
    KVTScegliVoce(f.combo_statonascita, QStringLiteral("ITALIA"));
    KVTScegliVoce(f.combo_luogonascita, QStringLiteral("NAPOLI"));
    const auto codice = [](const QDate& nascita)
    {
        return CalcolaCodiceFiscale(QStringLiteral("ESPOSITO"), QStringLiteral("MARIO"), QStringLiteral("M"),
                                    QStringLiteral("NAPOLI"), nascita);
    };

    KVTDigitaCampo(f.dtp_datanascita, QStringLiteral("11111988"));
    EXPECT_EQ(f.dtp_datanascita->date(), QDate(1988, 11, 11));
    EXPECT_EQ(f.edit_codfisc->text(), codice(QDate(1988, 11, 11)));
    KVTDigitaCampo(f.dtp_datanascita, QStringLiteral("15/03/1958"), KVTIngresso::Tab);
    EXPECT_EQ(f.dtp_datanascita->date(), QDate(1958, 3, 15));
    EXPECT_EQ(f.edit_codfisc->text(), codice(QDate(1958, 3, 15)));
    EXPECT_TRUE(f.edit_codfisc->text().contains(QStringLiteral("58C15"))) << f.edit_codfisc->text().toStdString();
    KVTDigitaCampo(f.dtp_datanascita, QStringLiteral("31/02/1958"), KVTIngresso::Clic, false);
    KVTSalvaSchermata(&f, QStringLiteral("Tform_KVTAnagrafiche-DataInDigitazione-") +
                              QString::fromStdString(KVTNomeBackend({GetParam(), 0})));
    QTest::keyClick(f.dtp_datanascita, Qt::Key_Tab);
    ASSERT_EQ(interazione.Messaggi.size(), 1);
    EXPECT_TRUE(interazione.Messaggi[0].startsWith(QStringLiteral("Data non valida: \"31/02/1958\".")));
    EXPECT_EQ(f.dtp_datanascita->date(), QDate(1958, 3, 15));
    EXPECT_EQ(f.edit_codfisc->text(), codice(QDate(1958, 3, 15)));

    // Enter in the editor: what was typed stays, the editor stays open.
    for (QWidget* campo : {static_cast<QWidget*>(f.edit_nome), static_cast<QWidget*>(f.dtp_datanascita)})
    {
        campo->setFocus();
        QTest::keyClick(campo, Qt::Key_Return);
        EXPECT_TRUE(f.pc_anagrafica->isEnabled()) << campo->objectName().toStdString();
        EXPECT_EQ(f.edit_nome->text(), QStringLiteral("MARIO"));
        EXPECT_EQ(f.dtp_datanascita->date(), QDate(1958, 3, 15));
        EXPECT_EQ(Elenco(f).size(), 4);
    }
    KVTSalvaSchermata(&f, QStringLiteral("Tform_KVTAnagrafiche-Digitazione-") +
                              QString::fromStdString(KVTNomeBackend({GetParam(), 0})));

    // Enter in the search box searches, "%" first looking anywhere in the names.
    KVTDigitaCampo(f.edit_trova, QStringLiteral("%ossin"), KVTIngresso::Clic, false);
    QTest::keyClick(f.edit_trova, Qt::Key_Return);
    EXPECT_EQ(Elenco(f), (QStringList{QStringLiteral("P2 ROSSINI ANNA")}));
    f.edit_trova->clear();
    KVTDigitaCampo(f.edit_trova, QStringLiteral("%SSAN"), KVTIngresso::Clic, false);
    QTest::keyClick(f.edit_trova, Qt::Key_Return);
    EXPECT_EQ(Elenco(f), (QStringList{QStringLiteral("P3 BIANCHI ROSSANA")}));
}

// A worker born abroad: the state is the place of the tax code, the town of birth is optional
// and not chosen among the Italian municipalities.
TEST_P(Tform_KVTAnagraficheTest, AWorkerBornAbroad)
{
    Tform_KVTAnagrafiche f;
    f.show();
    const int comuni = f.combo_luogonascita->count();
    f.cmd_nuovo->click();
    KVTDigitaCampo(f.edit_nome, QStringLiteral("IONITA"));
    KVTDigitaCampo(f.edit_cognome, QStringLiteral("POPESCU"));
    f.check_dipendente->setChecked(true);
    KVTDigitaCampo(f.dtp_datanascita, QStringLiteral("11111988"));
    KVTScegliVoce(f.combo_sesso, QStringLiteral("F"));
    KVTScegliVoce(f.combo_statonascita, QStringLiteral("ROMANIA"));
    EXPECT_EQ(f.combo_luogonascita->count(), 0);
    EXPECT_EQ(f.combo_luogonascita->currentText(), QString());
    EXPECT_EQ(f.edit_codfisc->text(), CalcolaCodiceFiscale(QStringLiteral("POPESCU"), QStringLiteral("IONITA"),
                                                           QStringLiteral("F"), QStringLiteral("ROMANIA"),
                                                           QDate(1988, 11, 11)));
    EXPECT_TRUE(f.edit_codfisc->text().startsWith(QStringLiteral("PPSNTI88S51Z129")))
        << f.edit_codfisc->text().toStdString();
    KVTSalvaSchermata(&f, QStringLiteral("Tform_KVTAnagrafiche-NataAllEstero-") +
                              QString::fromStdString(KVTNomeBackend({GetParam(), 0})));
    const QString codiceFiscale = f.edit_codfisc->text();
    f.cmd_salva->click();
    ASSERT_EQ(interazione.Domande.size(), 1);
    EXPECT_FALSE(interazione.Domande[0].contains(QStringLiteral("Luogo di nascita"))) << interazione.Domande[0].toStdString();
    const SKVTDatiAnagrafica salvata = TKVTAnagrafiche().Carica(QStringLiteral("00001"));
    EXPECT_EQ(salvata.StatoNascita, QStringLiteral("ROMANIA"));
    EXPECT_EQ(salvata.LuogoNascita, QString());
    EXPECT_EQ(salvata.CodFisc, codiceFiscale);

    // Opened again and moved to Italy, the municipalities come back.
    Apri(f, QStringLiteral("00001"));
    EXPECT_EQ(f.combo_luogonascita->count(), 0);
    KVTScegliVoce(f.combo_statonascita, QStringLiteral("ITALIA"));
    EXPECT_EQ(f.combo_luogonascita->count(), comuni);
}

// A tax code whose check letter is wrong is saved only when the user confirms it, told the
// letter expected; the editor keeps everything otherwise.
TEST_P(Tform_KVTAnagraficheTest, AWrongCheckLetterIsAskedAbout)
{
    Tform_KVTAnagrafiche f;
    f.show();
    f.cmd_nuovo->click();
    KVTDigitaCampo(f.edit_nome, QStringLiteral("IONITA"));
    KVTDigitaCampo(f.edit_cognome, QStringLiteral("POPESCU"));
    f.check_dipendente->setChecked(true);
    KVTDigitaCampo(f.edit_codfisc, QStringLiteral("ppsnti88s11z129a"));
    interazione.Risposte = {true, false}; // the optional fields, then No to the tax code
    f.cmd_salva->click();
    ASSERT_EQ(interazione.Domande.size(), 2);
    EXPECT_EQ(interazione.Domande[1],
              QStringLiteral("Il codice fiscale PPSNTI88S11Z129A non è corretto: il carattere di controllo (l'ultimo) "
                             "dovrebbe essere X, cioè PPSNTI88S11Z129X.\r\n\r\nSalvare comunque il codice fiscale "
                             "così come è scritto?"));
    EXPECT_TRUE(TKVTAnagrafiche().Carica(QStringLiteral("00001")).Codice.isEmpty());
    EXPECT_TRUE(f.pc_anagrafica->isEnabled());
    EXPECT_EQ(f.edit_codfisc->text(), QStringLiteral("PPSNTI88S11Z129A"));
    EXPECT_TRUE(f.edit_codfisc->hasFocus());

    // Confirmed, it is saved as written; a right one is not asked about.
    interazione.Risposte = {true, true};
    f.cmd_salva->click();
    EXPECT_EQ(TKVTAnagrafiche().Carica(QStringLiteral("00001")).CodFisc, QStringLiteral("PPSNTI88S11Z129A"));
    interazione.Domande.clear();
    f.cmd_nuovo->click();
    KVTDigitaCampo(f.edit_nome, QStringLiteral("ANA"));
    KVTDigitaCampo(f.edit_cognome, QStringLiteral("POPESCU"));
    f.check_dipendente->setChecked(true);
    KVTDigitaCampo(f.edit_codfisc, QStringLiteral("PPSNTI88S11Z129X"));
    interazione.Risposte = {true};
    f.cmd_salva->click();
    EXPECT_EQ(interazione.Domande.size(), 1);
    EXPECT_EQ(TKVTAnagrafiche().Carica(QStringLiteral("00002")).CodFisc, QStringLiteral("PPSNTI88S11Z129X"));
}

KVT_SU_ENTRAMBI(Tform_KVTAnagraficheTest);
