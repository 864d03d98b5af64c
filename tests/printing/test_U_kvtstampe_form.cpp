#include "U_kvtcedolino.h"
#include "U_kvtcontratti.h"
#include "U_kvtemail.h"
#include "U_kvtstampe_form.h"
#include "kvt_moduli_test.h"
#include "kvt_stampa_test.h"
#include "u_KVTApplicazione.h"
#include "u_KVTCedolinoComandi.h"
#include "u_KVTDatabase.h"
#include "u_KVTIni.h"
#include "u_KVTInterazioneQt.h"
#include "u_KVTStampaModuli.h"
#include "u_KVTUtils.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace
{
const QString kSegno = QStringLiteral("  X");

/// A new print window in a mode, as the main window opens it.
QPointer<Tform_KVTStampe> Apri(const QString& modalita)
{
    auto* f = new Tform_KVTStampe();
    f->resize(1000, 720);
    f->ApriModalita(modalita);
    return f;
}

/// A column of a grid, row by row.
QStringList Colonna(const QTableWidget* g, int colonna)
{
    QStringList valori;
    for (int r = 0; r < g->rowCount(); ++r)
        valori.append(g->item(r, colonna) ? g->item(r, colonna)->text() : QString());
    return valori;
}

/// Clicks a cell of a grid with the mouse, as a user does; with `doppio` a double click as the
/// desktop delivers it: a press and its release, then the second press as a double click, and its
/// release.
void Clicca(QTableWidget* g, int riga, int colonna, bool doppio = false)
{
    g->scrollToItem(g->item(riga, colonna));
    const QPoint punto = g->visualItemRect(g->item(riga, colonna)).center();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, punto);
    if (doppio)
    {
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, punto);
        QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, punto);
    }
}

/// Marks the row of a key with a click on its "SEL." cell, as a user does.
void Segna(QTableWidget* g, const QString& chiave, int colonna = 0)
{
    for (int r = 0; r < g->rowCount(); ++r)
        if (g->item(r, 1)->text() == chiave)
        {
            Clicca(g, r, colonna);
            return;
        }
    ADD_FAILURE() << "nessuna riga " << chiave.toStdString();
}

/// The payslip period of one month.
void Periodo(Tform_KVTStampe* f, const QString& mese, const QString& anno)
{
    KVTScegliVoce(f->combo_mese_cedolino_da, mese);
    KVTScegliVoce(f->combo_mese_cedolino_a, mese);
    f->edit_anno_cedolino_da->setText(anno);
    f->edit_anno_cedolino_a->setText(anno);
}

/// The text of a PDF attachment, as pdftotext reads it.
QString TestoAllegato(const QByteArray& pdf, const QString& cartella)
{
    const QString file = cartella + QStringLiteral("/allegato.pdf");
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    f.write(pdf);
    f.close();
    return KVTTestoPdf(file);
}
} // namespace

class StampeFormTest : public KVTTestModuli
{
  protected:
    void SetUp() override
    {
        KVTTestModuli::SetUp();
        if (HasFatalFailure())
            return;
        rossi = NuovoContratto(QStringLiteral("Rossi"), QStringLiteral("Mario"), Indirizzo(QStringLiteral("rossi")),
                               QStringLiteral("Bianchi"), QStringLiteral("Anna"));
        verdi = NuovoContratto(QStringLiteral("Verdi"), QStringLiteral("Luca"), Indirizzo(QStringLiteral("verdi")),
                               QStringLiteral("Neri"), QStringLiteral("Sara"));
        // A surname with a comma and an apostrophe reaches the subject whole.
        amico = NuovoContratto(QStringLiteral("D'Amico, Ferri"), QStringLiteral("Elena"),
                               Indirizzo(QStringLiteral("damico")), QStringLiteral("Russo"), QStringLiteral("Ivan"));
        cessato = NuovoContratto(QStringLiteral("Bruno"), QStringLiteral("Carla"), Indirizzo(QStringLiteral("bruno")),
                                 QStringLiteral("Gallo"), QStringLiteral("Piero"), 0, true);
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<Tform_KVTStampe*>(w))
                w->close();
        KVTTestModuli::TearDown();
    }

    KVTContrattoProva rossi, verdi, amico, cessato;
};

/// Each mode: its titles, command, lists (dismissed contracts only where they can be printed)
/// and panels. Pictures of each.
TEST_P(StampeFormTest, EachModeShowsItsTitlesListsAndPanels)
{
    struct Caso
    {
        const char* modalita;
        const char* titolo;
        const char* caption;
        const char* comando;
        int contratti;
        bool moduli, cedolino, invio, tipoStampa, dataStampa, attivi, schermata;
        const char* nota;
        const char* schermataFile;
    };
    const Caso casi[] = {
        {"", "Stampa Modulistica", "Stampa Modulistica", "Stampa", 4, true, false, false, true, true, true, true, "",
         "print_window_modules"},
        {"cedolino", "Stampa dei Cedolini", "Stampa dei Cedolini", "Stampa", 4, false, true, false, true, false, true,
         true, "Selezionare i contratti per i quali si desidera stampare i cedolini dei mesi sopra indicati",
         "print_window_payslips"},
        {"elaborazione_cedolini", "Elaborazione massiva dei cedolini", "Elaborazione Cedolini", "Elabora", 3, false,
         true, false, false, false, false, false,
         "Selezionare i contratti per i quali si desidera elaborare i cedolini dei mesi sopra indicati",
         "print_window_batch"},
        {"invio_comunicazioni", "Invio comunicazioni al datore di lavoro", "Invio comunicazioni", "Invia", 3, false,
         false, true, false, false, false, false, "", "print_window_mass_email"},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.modalita);
        QPointer<Tform_KVTStampe> f = Apri(QString::fromLatin1(c.modalita));
        EXPECT_EQ(f->label_title->text(), QString::fromUtf8(c.titolo));
        EXPECT_EQ(f->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(f->cmd_Stampa->text(), QString::fromUtf8(c.comando));
        EXPECT_EQ(f->sg_contratti->rowCount(), c.contratti);
        EXPECT_EQ(f->panel_moduli->isVisible(), c.moduli);
        EXPECT_TRUE(f->panel_contratti->isVisible());
        EXPECT_FALSE(f->panel_anagrafiche->isVisible());
        EXPECT_EQ(f->panel_cedolino->isVisible(), c.cedolino);
        EXPECT_EQ(f->panel_invio_comunicazione->isVisible(), c.invio);
        EXPECT_EQ(f->panel_tipo_stampa->isVisible(), c.tipoStampa);
        EXPECT_EQ(f->panel_data_stampa->isVisible(), c.dataStampa);
        EXPECT_EQ(f->cmd_SelAttivi->isVisible(), c.attivi);
        EXPECT_EQ(f->img_schermata->isVisible(), c.schermata);
        EXPECT_FALSE(f->panel_cud->isVisible() || f->panel_contributi->isVisible() ||
                     f->panel_tredicesima->isVisible() || f->panel_data_validita->isVisible());
        if (c.cedolino)
        {
            EXPECT_EQ(f->label_periodo_cedolini->text(), QString::fromUtf8(c.nota));
        }
        // The employer's order at first; the dismissed contract says so.
        EXPECT_EQ(Colonna(f->sg_contratti, 2).first(),
                  c.contratti == 4 ? QStringLiteral("Bruno Carla") : QStringLiteral("D'Amico, Ferri Elena"));
        EXPECT_EQ(Colonna(f->sg_contratti, 4).count(QStringLiteral("Licenziato")), c.contratti == 4 ? 1 : 0);
        EXPECT_EQ(Colonna(f->sg_contratti, 4).count(QStringLiteral("Attivo")), c.contratti - (c.contratti == 4 ? 1 : 0));
        if (c.invio)
        {
            f->edit_oggetto_messaggio->setText(QStringLiteral("Chiusura estiva dello studio"));
            f->memo_testo_messaggio->setPlainText(QStringLiteral("Gentili clienti,\nlo studio resterà chiuso dal 10 al "
                                                                 "24 agosto.\n\nCordiali saluti"));
        }
        if (c.cedolino || c.moduli)
            Segna(f->sg_contratti, rossi.Numero);
        KVTSalvaSchermata(f, QString::fromLatin1(c.schermataFile));
        f->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(f.isNull()); // the window frees itself
    }
}

/// Both windows that list ended contracts (the papers' and the payslips') say each state in the
/// worker's sex and each end by its cause: Gallo Piero dismissed, Moraru Ana resigned, Lupu Elena
/// at her fixed term's term, Bianchi Anna's relationship going on "Attiva"; "Seleziona Attivi"
/// marks only the contracts going on, a woman's too.
TEST_P(StampeFormTest, TheStateColumnSaysTheEndByItsCause)
{
    const KVTContrattoProva dimessa =
        NuovoContratto(QStringLiteral("Conti"), QStringLiteral("Laura"), Indirizzo(QStringLiteral("conti")),
                       QStringLiteral("Moraru"), QStringLiteral("Ana"), 0, true);
    const KVTContrattoProva cessata =
        NuovoContratto(QStringLiteral("Greco"), QStringLiteral("Paola"), Indirizzo(QStringLiteral("greco")),
                       QStringLiteral("Lupu"), QStringLiteral("Elena"), 0, true);
    const QDate fine(2025, 6, 30); // the day NuovoContratto ends them
    ASSERT_TRUE(TKVTDatabase().Query(QStringLiteral("UPDATE tb_Anagrafiche SET Sesso = 'F' WHERE Codice IN (SELECT "
                                                    "Anagrafiche_Dip_Codice FROM tb_Contratti WHERE NumContratto IN "
                                                    "(?, ?, ?))"),
                                     1, {dimessa.Numero, cessata.Numero, rossi.Numero}));
    ASSERT_TRUE(TKVTDatabase().Query(QStringLiteral("UPDATE tb_Contratti SET TipoAssunzione = 'TEMPO DETERMINATO', "
                                                    "DataFineContratto = ? WHERE NumContratto = ?"),
                                     1, {fine, cessata.Numero}));
    for (const auto& [numero, causa] :
         {std::pair{cessato.Numero, 0}, std::pair{dimessa.Numero, 1}, std::pair{cessata.Numero, 2}})
        ASSERT_TRUE(TKVTDatabase().Query(QStringLiteral("INSERT INTO tb_CessazioniContratti (Contratto_Num, DataLic, "
                                                        "Causa) VALUES (?, ?, ?)"),
                                         1, {numero, fine, causa}));
    const QMap<QString, QString> attesi = {
        {rossi.Numero, QStringLiteral("Attiva")},    {verdi.Numero, QStringLiteral("Attivo")},
        {amico.Numero, QStringLiteral("Attivo")},    {cessato.Numero, QStringLiteral("Licenziato")},
        {dimessa.Numero, QStringLiteral("Dimessa")}, {cessata.Numero, QStringLiteral("Cessata")},
    };
    for (const char* modalita : {"", "cedolino"})
    {
        SCOPED_TRACE(modalita);
        QPointer<Tform_KVTStampe> f = Apri(QString::fromLatin1(modalita));
        QMap<QString, QString> stati;
        for (int r = 0; r < f->sg_contratti->rowCount(); ++r)
            stati.insert(f->sg_contratti->item(r, 1)->text(), f->sg_contratti->item(r, 4)->text());
        EXPECT_EQ(stati, attesi);
        f->cmd_SelAttivi->click();
        QStringList segnati = f->ContrattiSelezionati().split(u'|', Qt::SkipEmptyParts);
        segnati.sort();
        QStringList attivi = {rossi.Numero, verdi.Numero, amico.Numero};
        attivi.sort();
        EXPECT_EQ(segnati, attivi);
        KVTSalvaSchermata(f, QStringLiteral("Tform_KVTStampe-stati-%1-%2")
                                 .arg(*modalita ? QString::fromLatin1(modalita) : QStringLiteral("modulistica"),
                                      QString::fromStdString(KVTNomeBackend({GetParam(), 0}))));
        f->close();
    }
}

/// The list of a print window left open shows the state each contract now has: the worker of a
/// contract dismissed on 30 June in the payslip window reads "Licenziata"; the end undone and
/// recorded again as her resignation, "Dimessa". The marks stay on their contracts.
TEST_P(StampeFormTest, TheStateColumnFollowsAnEndRecordedOrChangedInTheProgram)
{
    ASSERT_TRUE(TKVTDatabase().Query(QStringLiteral("UPDATE tb_Anagrafiche SET Sesso = 'F' WHERE Codice IN (SELECT "
                                                    "Anagrafiche_Dip_Codice FROM tb_Contratti WHERE NumContratto = ?)"),
                                     1, {rossi.Numero}));
    const QDate giugno(2025, 6, 1), fine(2025, 6, 30);
    ASSERT_TRUE(TKVTCedolino().CreaCedolino(
        TKVTContratti().CaricaContratto(rossi.Numero, giugno, 0, false, false, giugno, true), CalcolaInfoData(giugno)));
    // The payslip window's commands on June, the month shown.
    const auto cessazione = [&](TKVTCausaCessazione causa)
    {
        SKVTDatiContratto c = TKVTContratti().CaricaContratto(rossi.Numero, giugno, 0, false, false, giugno, true);
        ASSERT_TRUE(TKVTCedolinoComandi().RegistraLicenziamento(c, TKVTCedolino().CaricaCedolino(rossi.Numero, giugno),
                                                                fine, causa));
    };
    const auto annulla = [&]
    {
        SKVTDatiContratto c = TKVTContratti().CaricaContratto(rossi.Numero, giugno, 0, false, false, giugno, true);
        ASSERT_TRUE(TKVTCedolinoComandi().AnnullaLicenziamento(c, TKVTCedolino().CaricaCedolino(rossi.Numero, giugno)));
    };
    QPointer<Tform_KVTStampe> f = Apri(QString());
    const auto stato = [&]
    {
        for (int r = 0; r < f->sg_contratti->rowCount(); ++r)
            if (f->sg_contratti->item(r, 1)->text() == rossi.Numero)
                return f->sg_contratti->item(r, 4)->text();
        return QString();
    };
    Segna(f->sg_contratti, rossi.Numero);
    Segna(f->sg_contratti, verdi.Numero);
    ASSERT_EQ(stato(), QStringLiteral("Attiva"));
    QStringList segnati = {rossi.Numero, verdi.Numero};
    segnati.sort();
    const auto marcati = [&]
    {
        QStringList marcati = f->ContrattiSelezionati().split(u'|', Qt::SkipEmptyParts);
        marcati.sort();
        return marcati;
    };

    cessazione(TKVTCausaCessazione::Licenziamento);
    EXPECT_TRUE(KVTAttendiFinche([&] { return stato() == QStringLiteral("Licenziata"); }, 30000)) << stato().toStdString();
    EXPECT_EQ(marcati(), segnati);
    annulla();
    cessazione(TKVTCausaCessazione::Dimissioni);
    EXPECT_TRUE(KVTAttendiFinche([&] { return stato() == QStringLiteral("Dimessa"); }, 30000)) << stato().toStdString();
    EXPECT_EQ(marcati(), segnati);
    KVTSalvaSchermata(f, QStringLiteral("Tform_KVTStampe-stato-aggiornato-%1")
                             .arg(QString::fromStdString(KVTNomeBackend({GetParam(), 0}))));
    f->close();
}

/// The lists: header clicks reorder (the mark column changes nothing, any other reload clears
/// the marks); a click toggles a mark; the selection commands; the marked keys in grid order.
TEST_P(StampeFormTest, ListsSortMarkAndSelect)
{
    QPointer<Tform_KVTStampe> f = Apri(QString());
    EXPECT_EQ(Colonna(f->sg_contratti, 2),
              (QStringList{QStringLiteral("Bruno Carla"), QStringLiteral("D'Amico, Ferri Elena"),
                           QStringLiteral("Rossi Mario"), QStringLiteral("Verdi Luca")}));
    Segna(f->sg_contratti, verdi.Numero);
    Segna(f->sg_contratti, rossi.Numero);
    EXPECT_EQ(f->ContrattiSelezionati(), rossi.Numero + u'|' + verdi.Numero + u'|');
    Segna(f->sg_contratti, rossi.Numero); // toggled off
    EXPECT_EQ(f->ContrattiSelezionati(), verdi.Numero + u'|');

    // One click marks a row, on any of its cells, as in every mode of the window; a double click is
    // one click.
    Segna(f->sg_contratti, rossi.Numero, 2);
    EXPECT_EQ(f->ContrattiSelezionati(), rossi.Numero + u'|' + verdi.Numero + u'|');
    for (int r = 0; r < f->sg_contratti->rowCount(); ++r)
        if (f->sg_contratti->item(r, 1)->text() == rossi.Numero)
            Clicca(f->sg_contratti, r, 3, true);
    EXPECT_EQ(f->ContrattiSelezionati(), verdi.Numero + u'|');
    EXPECT_EQ(f->findChild<QLabel*>(QStringLiteral("sg_contratti_nota"))->text(),
              QStringLiteral("Un clic su una riga la seleziona (X nella colonna SEL.) o la deseleziona"));
    EXPECT_TRUE(f->findChild<QLabel*>(QStringLiteral("sg_contratti_nota"))->isVisible());
    Segna(f->sg_contratti, amico.Numero, 1);
    KVTSalvaSchermata(f, QStringLiteral("Tform_KVTStampe-modulistica-un-clic-") +
                             QString::fromStdString(KVTNomeBackend({GetParam(), 0})));
    Segna(f->sg_contratti, amico.Numero);
    EXPECT_EQ(f->ContrattiSelezionati(), verdi.Numero + u'|');

    emit f->sg_contratti->horizontalHeader()->sectionClicked(0); // "SEL.": nothing changes
    EXPECT_EQ(f->ContrattiSelezionati(), verdi.Numero + u'|');
    emit f->sg_contratti->horizontalHeader()->sectionClicked(3); // by worker
    EXPECT_EQ(Colonna(f->sg_contratti, 3), (QStringList{QStringLiteral("Bianchi Anna"), QStringLiteral("Gallo Piero"),
                                                        QStringLiteral("Neri Sara"), QStringLiteral("Russo Ivan")}));
    EXPECT_EQ(f->ContrattiSelezionati(), QString());
    EXPECT_EQ(f->ColonnaOrdinamentoContratti, 3);
    emit f->sg_contratti->horizontalHeader()->sectionClicked(1); // by number
    QStringList numeri = {rossi.Numero, verdi.Numero, amico.Numero, cessato.Numero};
    numeri.sort();
    EXPECT_EQ(Colonna(f->sg_contratti, 1), numeri);

    f->cmd_SelAttivi->click();
    EXPECT_EQ(Colonna(f->sg_contratti, 0).count(kSegno), 3);
    EXPECT_EQ(f->ContrattiSelezionati().split(u'|').contains(cessato.Numero), false);
    f->cmd_SelAllContratti->click();
    EXPECT_EQ(Colonna(f->sg_contratti, 0).count(kSegno), 4);
    f->cmd_SelNothingContratti->click();
    EXPECT_EQ(f->ContrattiSelezionati(), QString());

    // Persons (for the privacy notice): by surname, by code, by name.
    f->check_privacy->setChecked(true);
    ASSERT_TRUE(f->panel_anagrafiche->isVisible());
    EXPECT_EQ(Colonna(f->sg_anagrafiche, 2).first(), QStringLiteral("Bianchi"));
    emit f->sg_anagrafiche->horizontalHeader()->sectionClicked(3);
    EXPECT_EQ(Colonna(f->sg_anagrafiche, 3).first(), QStringLiteral("Anna"));
    f->cmd_SelAllAnagrafiche->click();
    EXPECT_EQ(f->AnagraficheSelezionate().count(u'|'), 8);
    f->cmd_SelNothingAnagrafiche->click();
    EXPECT_EQ(f->AnagraficheSelezionate(), QString());
}

/// The module boxes: the panels each needs; Privacy runs alone, on persons, without the e-mail
/// output; a box clicked resets the period and dates; the period never ends before it starts.
TEST_P(StampeFormTest, ModuleBoxesPanelsPrivacyAndFieldRules)
{
    QPointer<Tform_KVTStampe> f = Apri(QString());
    const QString anno = QString::number(QDate::currentDate().year());
    // The day of validity only for the papers about the contract on a day (not for the CUD and the
    // TFR advance, which go by their year).
    const std::pair<QCheckBox*, bool> validita[] = {
        {f->check_contratto, true},   {f->check_ass_incarico, true}, {f->check_autocertificazione, true},
        {f->check_inps, true},        {f->check_sport_imm, true},    {f->check_cessazione, true},
        {f->check_cud, false},        {f->check_antTFR, false},      {f->check_agev_fiscali, false},
        {f->check_contributi, false}, {f->check_tredicesima, false},
    };
    for (const auto& [casella, mostrato] : validita)
    {
        SCOPED_TRACE(casella->text().toStdString());
        casella->setChecked(true);
        EXPECT_EQ(f->panel_data_validita->isVisible(), mostrato);
        casella->setChecked(false);
        EXPECT_FALSE(f->panel_data_validita->isVisible());
    }
    f->check_cud->setChecked(true);
    EXPECT_TRUE(f->panel_cud->isVisible());
    f->check_contributi->setChecked(true);
    f->check_tredicesima->setChecked(true);
    EXPECT_TRUE(f->panel_contributi->isVisible() && f->panel_tredicesima->isVisible());
    EXPECT_EQ(f->ListaModuli,
              (QStringList{QStringLiteral("check_cud=cud"), QStringLiteral("check_contributi=contributi"),
                           QStringLiteral("check_tredicesima=tredicesima")}));
    EXPECT_EQ(f->combo_trimestre_contributi->currentIndex(), (QDate::currentDate().month() - 1) / 3);
    KVTSalvaSchermata(f, QStringLiteral("print_window_modules_options"));

    // A module box clicked after an edit puts the values of today back.
    f->edit_anno_cud->setText(QStringLiteral("2019"));
    f->dp_data_validita->setDate(QDate(2020, 1, 1));
    f->check_inps->setChecked(true);
    EXPECT_EQ(f->edit_anno_cud->text(), anno);
    EXPECT_EQ(f->dp_data_validita->date(), QDate::currentDate());

    // Privacy alone, on persons, without the e-mail output.
    KVTScegliVoce(f->combo_tipo_stampa, QStringLiteral("File PDF e invio e-mail"));
    EXPECT_TRUE(f->combo_tipo_email->isEnabled());
    f->check_privacy->setChecked(true);
    for (QCheckBox* c : {f->check_cud, f->check_contributi, f->check_tredicesima, f->check_inps})
        EXPECT_FALSE(c->isChecked());
    EXPECT_EQ(f->ListaModuli, QStringList{QStringLiteral("check_privacy=privacy")});
    EXPECT_TRUE(f->panel_anagrafiche->isVisible());
    EXPECT_FALSE(f->panel_contratti->isVisible() || f->panel_cud->isVisible());
    EXPECT_EQ(
        KVTVociCombo(f->combo_tipo_stampa),
        (QStringList{QStringLiteral("In base al contratto"), QStringLiteral("Su carta"), QStringLiteral("File PDF")}));
    EXPECT_EQ(f->combo_tipo_stampa->currentIndex(), -1); // the chosen output has gone
    KVTSalvaSchermata(f, QStringLiteral("print_window_privacy"));

    // No person marked; then marked but no output chosen: said, nothing done.
    f->cmd_Stampa->click();
    Segna(f->sg_anagrafiche, TKVTContratti().CaricaCompleto(rossi.Numero, QDate(2026, 1, 1), -1, false).Datore.Codice);
    f->cmd_Stampa->click();
    EXPECT_EQ(interazione.Messaggi,
              (QStringList{QStringLiteral("Selezionare i campi di ricerca per effettuare la stampa"),
                           QStringLiteral("Selezionare la tipologia di comunicazione (su carta, file PDF o invio "
                                          "e-mail) per effettuare la stampa")}));
    EXPECT_EQ(KVTContaRighe(QStringLiteral("tb_DatiStampa")), 0);

    // "File PDF": the notice of the marked person into PDF/Privacy, named by its code.
    KVTScegliVoce(f->combo_tipo_stampa, QStringLiteral("File PDF"));
    f->cmd_Stampa->click();
    const QString codice = TKVTContratti().CaricaCompleto(rossi.Numero, QDate(2026, 1, 1), -1, false).Datore.Codice;
    const QString pdf = cartellaPdf + QStringLiteral("/Privacy/") + codice + QStringLiteral("_privacy_") +
                        QDate::currentDate().toString(Qt::ISODate) + QStringLiteral(".pdf");
    EXPECT_TRUE(KVTTestoPdf(pdf).contains(QStringLiteral("Codice: ") + codice));
    // One job: opened; then its folder, which the end message offers.
    EXPECT_EQ(desktop->Aperti, (QList<QUrl>{QUrl::fromLocalFile(pdf), QUrl::fromLocalFile(QFileInfo(pdf).path())}));

    // A module ticked clears Privacy and brings the contracts and the e-mail output back.
    f->check_contratto->setChecked(true);
    EXPECT_FALSE(f->check_privacy->isChecked());
    EXPECT_TRUE(f->panel_contratti->isVisible() && !f->panel_anagrafiche->isVisible());
    EXPECT_TRUE(KVTVociCombo(f->combo_tipo_stampa).contains(QStringLiteral("File PDF e invio e-mail")));

    // The hiring letter speaks of each contract's hiring day unless the user asks for the day of
    // validity, and the panel says which.
    EXPECT_TRUE(f->panel_data_validita->isVisible());
    EXPECT_TRUE(f->check_data_assunzione->isVisible());
    EXPECT_TRUE(f->check_data_assunzione->isChecked());
    EXPECT_EQ(f->label_data_lettera->text(), QStringLiteral("La lettera di assunzione riporta il contratto e la "
                                                            "retribuzione alla data di assunzione di ciascun contratto."));
    EXPECT_TRUE(f->Opzioni().ContrattoAllaDataAssunzione);
    KVTSalvaSchermata(f, QStringLiteral("print_window_contratto"));
    f->check_data_assunzione->setChecked(false);
    f->dp_data_validita->setDate(QDate(2026, 2, 1));
    EXPECT_EQ(f->label_data_lettera->text(), QStringLiteral("La lettera di assunzione riporta il contratto e la "
                                                            "retribuzione in vigore il 01/02/2026."));
    EXPECT_FALSE(f->Opzioni().ContrattoAllaDataAssunzione);
    EXPECT_EQ(f->Opzioni().DataValidita, QDate(2026, 2, 1));
    KVTSalvaSchermata(f, QStringLiteral("print_window_contratto_data"));
    f->check_contratto->setChecked(false);
    f->check_cud->setChecked(true);
    EXPECT_FALSE(f->check_data_assunzione->isVisible()); // the other papers: the day of validity
    EXPECT_FALSE(f->Opzioni().ContrattoAllaDataAssunzione);

    // The period's field rules (the payslip mode): an empty year takes the other one's, nothing
    // chosen is changed behind the user's back, and a period that ends before it starts is
    // refused by "Stampa" with a message.
    QPointer<Tform_KVTStampe> p = Apri(QStringLiteral("cedolino"));
    p->edit_anno_cedolino_da->setText(QStringLiteral("2026"));
    p->edit_anno_cedolino_a->clear();
    p->edit_anno_cedolino_aExit();
    EXPECT_EQ(p->edit_anno_cedolino_a->text(), QStringLiteral("2026"));
    p->edit_anno_cedolino_da->clear();
    p->edit_anno_cedolino_daExit();
    EXPECT_EQ(p->edit_anno_cedolino_da->text(), QStringLiteral("2026"));
    KVTScegliVoce(p->combo_mese_cedolino_a, QStringLiteral("Marzo"));
    KVTScegliVoce(p->combo_mese_cedolino_da, QStringLiteral("Ottobre"));
    p->combo_mese_cedolino_daExit();
    p->combo_mese_cedolino_a->setFocus();
    p->combo_mese_cedolino_da->setFocus();
    EXPECT_EQ(p->combo_mese_cedolino_a->currentText(), QStringLiteral("Marzo"));
    Segna(p->sg_contratti, rossi.Numero);
    interazione.Messaggi.clear();
    const int righe = KVTContaRighe(QStringLiteral("tb_DatiStampa"));
    p->cmd_Stampa->click();
    EXPECT_EQ(interazione.Messaggi, QStringList{QStringLiteral("Il periodo non è valido: \"Al Mese\" (Marzo 2026) "
                                                               "viene prima di \"Dal Mese\" (Ottobre 2026).\r\n\r\n"
                                                               "Correggere il periodo e ripetere.")});
    EXPECT_EQ(KVTContaRighe(QStringLiteral("tb_DatiStampa")), righe);
    EXPECT_EQ(p->combo_mese_cedolino_a->currentText(), QStringLiteral("Marzo"));
}

/// "Stampa" checks what each mode needs, with the mode's message; with contracts marked and no
/// module ticked it does nothing at all. The batch run says what it lacks: no contract marked, and
/// a period without its last month (the box photographed).
TEST_P(StampeFormTest, StampaChecksWhatEachModeNeeds)
{
    QPointer<Tform_KVTStampe> m = Apri(QString());
    m->cmd_Stampa->click(); // nothing marked
    Segna(m->sg_contratti, rossi.Numero);
    m->cmd_Stampa->click(); // no module: nothing
    m->check_cud->setChecked(true);
    m->edit_anno_cud->clear();
    m->cmd_Stampa->click(); // the CUD year missing
    QPointer<Tform_KVTStampe> i = Apri(QStringLiteral("invio_comunicazioni"));
    Segna(i->sg_contratti, rossi.Numero);
    i->edit_oggetto_messaggio->setText(QStringLiteral("Oggetto senza testo"));
    i->cmd_Stampa->click();
    QPointer<Tform_KVTStampe> e = Apri(QStringLiteral("elaborazione_cedolini"));
    e->cmd_Stampa->click();
    const QString nessunContratto = QStringLiteral(
        "Nessun contratto selezionato: selezionare nell'elenco i contratti di cui elaborare i cedolini, con un clic "
        "sulla riga (X nella colonna SEL.) o con \"Seleziona Attivi\".");
    EXPECT_EQ(interazione.Messaggi,
              (QStringList{QStringLiteral("Compilare i campi correttamente per effettuare la stampa"),
                           QStringLiteral("Compilare i campi correttamente per effettuare la stampa"),
                           QStringLiteral("Compilare i campi correttamente per effettuare l'invio della comunicazione"),
                           nessunContratto}));
    EXPECT_TRUE(interazione.CauseProgresso.isEmpty());
    EXPECT_EQ(KVTContaRighe(QStringLiteral("tb_DatiStampa")), 0);

    ASSERT_TRUE(KVTCaricaTraduzioniQt(*QCoreApplication::instance()));
    e->combo_mese_cedolino_a->setCurrentIndex(-1);
    QString mostrato;
    const auto visto = KVTQuandoPronto([] { return KVTMessaggioMostrato() != nullptr; },
                                       [&]
                                       {
                                           QMessageBox* box = KVTMessaggioMostrato();
                                           mostrato = box->text();
                                           KVTSalvaSchermata(box, QStringLiteral("Tform_KVTStampe-elaborazione-senza-"
                                                                                 "contratti-") +
                                                                      QString::fromStdString(
                                                                          KVTNomeBackend({GetParam(), 0})));
                                           box->accept();
                                       });
    TKVTInterazioneQt qt;
    KVTImpostaInterazione(&qt);
    e->cmd_Stampa->click();
    KVTImpostaInterazione(&interazione);
    ASSERT_TRUE(*visto);
    EXPECT_EQ(mostrato, QStringLiteral("Periodo dei cedolini incompleto: scegliere \"Dal Mese\" e \"Al Mese\" e "
                                       "scriverne l'anno.\n\n") +
                            nessunContratto);
    EXPECT_TRUE(interazione.CauseProgresso.isEmpty());
}

/// A month's payslips of three contracts as PDF files mailed to their employers: each message
/// has the subject with the employer's and worker's surnames, the body with the additional text
/// and the PDF attached, which pdftotext reads. The run ends with success.
TEST_P(StampeFormTest, PayslipsOfThreeContractsArePdfFilesMailedToTheEmployers)
{
    TKVTEmail testi;
    ASSERT_GT(testi.NuovaComunicazione(QStringLiteral("Scadenze")), 0);
    ASSERT_TRUE(testi.ModificaTesto(QStringLiteral("Scadenze"), QStringLiteral("Il versamento INPS scade il 10.")));
    QPointer<Tform_KVTStampe> f = Apri(QStringLiteral("cedolino"));
    EXPECT_EQ(KVTVociCombo(f->combo_tipo_email),
              (QStringList{QStringLiteral("- - - - - - - - - - - - - - - - -"), QStringLiteral("Scadenze")}));
    Periodo(f, QStringLiteral("Marzo"), QStringLiteral("2026"));
    for (const KVTContrattoProva* k : {&rossi, &verdi, &amico})
        Segna(f->sg_contratti, k->Numero);
    KVTScegliVoce(f->combo_tipo_stampa, QStringLiteral("File PDF e invio e-mail"));
    KVTScegliVoce(f->combo_tipo_email, QStringLiteral("Scadenze"));
    KVTSalvaSchermata(f, QStringLiteral("print_window_payslips_mail"));
    // While the run goes on (here: while it reads a month's figures) the window keeps its place:
    // its commands are off and it cannot be closed.
    int durante = 0;
    KVTImpostaFonteAccumulatori(
        [&](const QString&, const QString&, const QDate&)
        {
            f->close();
            EXPECT_TRUE(f->isVisible());
            EXPECT_FALSE(f->cmd_Stampa->isEnabled() || f->cmd_Annulla->isEnabled() || f->panel_contratti->isEnabled());
            ++durante;
            return InizializzaDettaglioAccumulatore();
        });
    f->cmd_Stampa->click();
    EXPECT_EQ(durante, 9); // three details for each of the three contracts

    EXPECT_TRUE(interazione.Messaggi.isEmpty()) << interazione.Messaggi.join(u'\n').toStdString();
    // The files of three contracts: the PDF folder is named and offered.
    EXPECT_EQ(interazione.Domande,
              QStringList{QStringLiteral("Operazione TERMINATA CON SUCCESSO.\r\n\r\nI 3 file PDF sono stati salvati "
                                         "nella cartella:\r\n") +
                          QDir::toNativeSeparators(cartellaPdf) + QStringLiteral("\r\n\r\nAprire la cartella?")});
    EXPECT_EQ(interazione.EsitiProgresso, QStringList{QStringLiteral("Operazione TERMINATA CON SUCCESSO")});
    EXPECT_EQ(interazione.RigheProgresso.count(QStringLiteral("E-mail inviata correttamente")), 3);
    for (const KVTContrattoProva* k : {&rossi, &verdi, &amico})
    {
        SCOPED_TRACE(k->CognomeDatore.toStdString());
        const KVTMessaggioRicevuto m = KVTAttendiMessaggio(k->EmailDatore);
        ASSERT_TRUE(m.Trovato);
        EXPECT_EQ(m.Intestazioni.value(QStringLiteral("subject")), QStringLiteral("Contratto: ") + k->CognomeDatore +
                                                                       u'/' + k->CognomeDipendente +
                                                                       QStringLiteral(" - Cedolino: 3/2026"));
        SKVTDatiContratto c = InizializzaDatiContratto();
        c.Datore.Cognome = k->CognomeDatore;
        c.Datore.Nome = k->NomeDatore;
        c.Dipendente.Cognome = k->CognomeDipendente;
        c.Dipendente.Nome = k->NomeDipendente;
        QString corpo = TKVTStampaModuli::CorpoEmail(c, QStringLiteral("il cedolino di Marzo 2026"),
                                                     QStringLiteral("Il versamento INPS scade il 10."),
                                                     QStringLiteral("Studio Paghe Prova"));
        EXPECT_EQ(m.Testo, corpo.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        ASSERT_EQ(m.Allegati.size(), 1);
        EXPECT_EQ(m.Allegati[0].Nome, QStringLiteral("cedolino_2026_3.pdf"));
        EXPECT_EQ(m.Allegati[0].Tipo, QStringLiteral("application/pdf"));
        const QString testo = TestoAllegato(m.Allegati[0].Dati, ambiente->Cartella());
        EXPECT_TRUE(testo.contains(QStringLiteral("DOCUMENTO DI PROVA")));
        EXPECT_TRUE(testo.contains(QStringLiteral("Codice: ") + k->Numero));
        EXPECT_TRUE(QFileInfo::exists(cartellaPdf + u'/' + k->Numero + QStringLiteral("/cedolino_2026_3.pdf")));
    }
    EXPECT_EQ(QDir(CartellaLog()).entryList({QStringLiteral("LogStampa_*.txt")}).size(), 1);
    EXPECT_FALSE(f->InEsecuzione());
    EXPECT_TRUE(f->cmd_Stampa->isEnabled());
}

/// Opened from the payslip window on one month of one contract whose employer gets the documents
/// by e-mail: the output is "Su carta", and "Stampa" shows the print preview of that month; nothing
/// is mailed and no file is written unless the user chooses it.
TEST_P(StampeFormTest, OneMonthFromThePayslipWindowOpensThePreviewAndMailsNothing)
{
    QPointer<Tform_KVTStampe> f = Apri(QStringLiteral("cedolino"));
    f->PreselezionaContratto(rossi.Numero, 3, 2026);
    EXPECT_EQ(f->ContrattiSelezionati(), rossi.Numero + u'|');
    EXPECT_EQ(f->combo_tipo_stampa->currentText(), QStringLiteral("Su carta"));
    EXPECT_FALSE(f->combo_tipo_email->isEnabled());
    KVTSalvaSchermata(f, QStringLiteral("print_window_from_payslip"));

    TKVTStampanteTest stampante(ambiente->Cartella() + QStringLiteral("stampe"));
    KVTImpostaStampante(&stampante);
    QString anteprima;
    KVTQuandoModale("QPrintPreviewDialog",
                    [&](QWidget* w)
                    {
                        anteprima = w->windowTitle();
                        KVTSalvaSchermata(w, QStringLiteral("print_preview_from_payslip"));
                        w->close();
                    });
    f->cmd_Stampa->click();
    EXPECT_EQ(anteprima, QStringLiteral("Anteprima di stampa - cedolino_2026_3"));
    EXPECT_EQ(interazione.EsitiProgresso, QStringList{QStringLiteral("Operazione TERMINATA CON SUCCESSO")});
    EXPECT_FALSE(interazione.RigheProgresso.contains(QStringLiteral("Invio dell'email in corso...")));
    EXPECT_TRUE(stampante.DialoghiMostrati.isEmpty());
    EXPECT_TRUE(QDir(cartellaPdf).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    // A mail is sent before the command ends, and the server files it before it accepts it: none
    // is there now, none was sent.
    EXPECT_EQ(KVTContaMessaggi(segno), 0);
}

/// "Su carta" on this machine, which has no printer (Qt lists none): "Stampa" says so before the run
/// starts and offers the PDF. No leaves everything as it was, the window ready for another choice;
/// Yes saves the month's payslip as a PDF file and opens it, as "File PDF" would, and nothing is
/// told as an error.
TEST_P(StampeFormTest, OnPaperWithNoPrinterStampaOffersThePdfBeforeTheRun)
{
    ASSERT_TRUE(QPrinterInfo::availablePrinterNames().isEmpty())
        << "la macchina di prova non deve avere stampanti installate";
    KVTAttivaStampanteQt();
    QPointer<Tform_KVTStampe> f = Apri(QStringLiteral("cedolino"));
    f->PreselezionaContratto(rossi.Numero, 3, 2026);
    ASSERT_EQ(f->combo_tipo_stampa->currentText(), QStringLiteral("Su carta"));
    const QString pdf = cartellaPdf + u'/' + rossi.Numero + QStringLiteral("/cedolino_2026_3.pdf");

    interazione.Risposte = {false};
    f->cmd_Stampa->click();
    ASSERT_EQ(interazione.Domande.size(), 1);
    EXPECT_TRUE(interazione.Domande.first().startsWith(
        QStringLiteral("Nessuna stampante installata: i documenti non possono essere stampati su carta.")))
        << interazione.Domande.first().toStdString();
    EXPECT_TRUE(interazione.CauseProgresso.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_TRUE(interazione.Messaggi.isEmpty()) << interazione.Messaggi.join(u'\n').toStdString();
    EXPECT_TRUE(f->cmd_Stampa->isEnabled());
    EXPECT_EQ(f->combo_tipo_stampa->currentText(), QStringLiteral("Su carta"));
    KVTSalvaSchermata(f, QStringLiteral("print_window_no_printer"));

    interazione.Domande.clear();
    interazione.Risposte = {true, false};
    f->cmd_Stampa->click();
    // The end message offers the folder of the file saved (No).
    ASSERT_EQ(interazione.Domande.size(), 2);
    EXPECT_TRUE(interazione.Domande.last().contains(QStringLiteral("Il file PDF è stato salvato nella cartella")))
        << interazione.Domande.last().toStdString();
    EXPECT_TRUE(QFileInfo::exists(pdf));
    EXPECT_EQ(desktop->Aperti, QList<QUrl>{QUrl::fromLocalFile(pdf)});
    EXPECT_EQ(interazione.EsitiProgresso, QStringList{QStringLiteral("Operazione TERMINATA CON SUCCESSO")});
    EXPECT_EQ(interazione.RigheProgresso.filter(QStringLiteral("ERRORE")), QStringList());
    EXPECT_TRUE(interazione.Messaggi.isEmpty()) << interazione.Messaggi.join(u'\n').toStdString();
    EXPECT_EQ(KVTContaMessaggi(segno), 0);
}

/// "In base al contratto": the contracts by e-mail get their PDF mailed; one whose employer has
/// no address gets its PDF and a warning naming it, and the run goes on; the closing question
/// says what failed and for whom.
TEST_P(StampeFormTest, AnEmployerWithoutAddressIsReportedAndTheRunGoesOn)
{
    KVTContrattoProva senza = NuovoContratto(QStringLiteral("Conti"), QStringLiteral("Paolo"), QString(),
                                             QStringLiteral("Fabbri"), QStringLiteral("Lia"));
    QPointer<Tform_KVTStampe> f = Apri(QStringLiteral("cedolino"));
    Periodo(f, QStringLiteral("Marzo"), QStringLiteral("2026"));
    for (const KVTContrattoProva* k : {&rossi, &senza, &verdi})
        Segna(f->sg_contratti, k->Numero);
    interazione.Risposte = {false};
    f->cmd_Stampa->click();

    EXPECT_TRUE(KVTAttendiMessaggio(rossi.EmailDatore).Trovato);
    EXPECT_TRUE(KVTAttendiMessaggio(verdi.EmailDatore).Trovato);
    EXPECT_TRUE(QFileInfo::exists(cartellaPdf + u'/' + senza.Numero + QStringLiteral("/cedolino_2026_3.pdf")));
    const QString problema =
        QStringLiteral("Codice: ") + senza.Numero +
        QStringLiteral(" (Conti Paolo / Fabbri Lia) - cedolino_2026_3 non inviato: ERRORE: "
                       "l'indirizzo e-mail del datore di lavoro non è presente o non è corretto") +
        // The paper is not lost: its PDF is named where it was saved.
        QStringLiteral(". Il file PDF è stato salvato: ") +
        QDir::toNativeSeparators(cartellaPdf + u'/' + senza.Numero + QStringLiteral("/cedolino_2026_3.pdf"));
    ASSERT_EQ(interazione.Domande.size(), 2);
    EXPECT_EQ(interazione.Domande[0], QStringLiteral("Operazione TERMINATA CON AVVISI.\r\n\r\n") + problema +
                                          QStringLiteral("\r\n\r\nI 3 file PDF sono stati salvati nella cartella:\r\n") +
                                          QDir::toNativeSeparators(cartellaPdf) +
                                          QStringLiteral("\r\n\r\nVisualizzare il file di LOG?"));
    EXPECT_EQ(interazione.Domande[1],
              QStringLiteral("Aprire la cartella dei file PDF salvati?\r\n") + QDir::toNativeSeparators(cartellaPdf));
    EXPECT_EQ(interazione.EsitiProgresso, QStringList{QStringLiteral("Operazione TERMINATA CON AVVISI")});
    EXPECT_TRUE(interazione.RigheProgresso.contains(QStringLiteral("  ") + problema));
}

/// An SMTP server that refuses the login: the first mail fails with the reason, the run stops
/// (every later mail would fail alike) and the log names the contracts left.
TEST_P(StampeFormTest, ARefusedLoginStopsTheRunWithTheReason)
{
    PasswordSMTP(QStringLiteral("sbagliata"));
    QPointer<Tform_KVTStampe> f = Apri(QStringLiteral("cedolino"));
    Periodo(f, QStringLiteral("Marzo"), QStringLiteral("2026"));
    emit f->sg_contratti->horizontalHeader()->sectionClicked(1); // by number
    for (const KVTContrattoProva* k : {&rossi, &verdi, &amico})
        Segna(f->sg_contratti, k->Numero);
    KVTScegliVoce(f->combo_tipo_stampa, QStringLiteral("File PDF e invio e-mail"));
    interazione.Risposte = {false};
    f->cmd_Stampa->click();

    const QString motivo =
        QStringLiteral("ERRORE: Connessione SMTP non riuscita (il server ha rifiutato il nome utente o la password)");
    EXPECT_TRUE(interazione.RigheProgresso.contains(motivo));
    EXPECT_EQ(interazione.PassiProgresso.size(), 1); // the other contracts are not tried
    EXPECT_TRUE(interazione.RigheProgresso.contains(QStringLiteral("OPERAZIONE INTERROTTA: l'invio delle e-mail non è "
                                                                   "possibile")));
    EXPECT_TRUE(interazione.RigheProgresso.contains(QStringLiteral("  cedolino: ") + verdi.Numero +
                                                    QStringLiteral(", ") + amico.Numero));
    ASSERT_EQ(interazione.Domande.size(), 2); // the log, then the folder of the PDF written
    EXPECT_TRUE(interazione.Domande[0].contains(rossi.Numero +
                                                QStringLiteral(" (Rossi Mario / Bianchi Anna) - "
                                                               "cedolino_2026_3 non inviato: ") +
                                                motivo));
    // The contracts the run did not reach are in the box too, not only in the log.
    EXPECT_TRUE(interazione.Domande[0].contains(
        QStringLiteral("La stampa si è interrotta prima di questi codici, per i quali non è stato prodotto né inviato "
                       "nulla:\r\ncedolino: ") +
        verdi.Numero + QStringLiteral(", ") + amico.Numero))
        << interazione.Domande[0].toStdString();
    EXPECT_EQ(KVTContaMessaggi(segno), 0);
}

/// The mass e-mail: the typed message to the employers of the marked contracts, in the order of
/// their numbers, without attachment; an employer without address is reported and the run goes
/// on; the log opens. Then a refused login stops the sending at the first contract, and a cancel
/// before the second.
TEST_P(StampeFormTest, MassEmailToTheEmployersOfTheMarkedContracts)
{
    KVTContrattoProva senza = NuovoContratto(QStringLiteral("Conti"), QStringLiteral("Paolo"), QString(),
                                             QStringLiteral("Fabbri"), QStringLiteral("Lia"));
    QPointer<Tform_KVTStampe> f = Apri(QStringLiteral("invio_comunicazioni"));
    EXPECT_EQ(f->sg_contratti->rowCount(), 4); // the dismissed contract is not offered
    for (const KVTContrattoProva* k : {&verdi, &senza, &rossi})
        Segna(f->sg_contratti, k->Numero);
    const QString oggetto = QStringLiteral("Chiusura estiva, studio chiuso");
    const QString testo = QStringLiteral("Gentili clienti,\nlo studio resterà chiuso dal 10 al 24 agosto.\n\nSaluti");
    f->edit_oggetto_messaggio->setText(oggetto);
    f->memo_testo_messaggio->setPlainText(testo);
    f->cmd_Stampa->click();

    for (const KVTContrattoProva* k : {&rossi, &verdi})
    {
        const KVTMessaggioRicevuto m = KVTAttendiMessaggio(k->EmailDatore);
        ASSERT_TRUE(m.Trovato);
        EXPECT_EQ(m.Intestazioni.value(QStringLiteral("subject")), oggetto);
        EXPECT_EQ(m.Testo, testo);
        EXPECT_TRUE(m.Allegati.isEmpty());
    }
    QStringList numeri = {rossi.Numero, verdi.Numero, senza.Numero};
    numeri.sort();
    QStringList attesi;
    for (const QString& n : numeri)
        attesi.append(QStringLiteral("Contratto: ") + n + QStringLiteral(" - Invio della comunicazione in corso..."));
    EXPECT_EQ(interazione.PassiProgresso, attesi);
    const QString problema = QStringLiteral("Contratto: ") + senza.Numero +
                             QStringLiteral(" (Conti Paolo) - ERRORE: l'indirizzo e-mail del datore di lavoro non è "
                                            "presente o non è corretto");
    EXPECT_EQ(
        interazione.RigheProgresso.mid(interazione.RigheProgresso.size() - 3, 2),
        (QStringList{QStringLiteral("RIEPILOGO - comunicazioni non inviate: 1"), QStringLiteral("  ") + problema}));
    EXPECT_TRUE(interazione.RigheProgresso.last().endsWith(QStringLiteral(" - INVIO TERMINATO CON ERRORI")));
    ASSERT_EQ(desktop->Aperti.size(), 1);
    const QString log = desktop->Aperti[0].toLocalFile();
    EXPECT_TRUE(QFileInfo(log).fileName().startsWith(QStringLiteral("LogInvio_") +
                                                     QDate::currentDate().toString(QStringLiteral("yyyyMMdd-"))));
    EXPECT_EQ(KVTLeggiTesto(log), interazione.RigheProgresso.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));

    // A refused login: the first contract fails with the reason and nobody else is tried.
    PasswordSMTP(QStringLiteral("sbagliata"));
    interazione.RigheProgresso.clear();
    interazione.PassiProgresso.clear();
    f->cmd_Stampa->click();
    EXPECT_EQ(interazione.PassiProgresso.size(), 1);
    EXPECT_TRUE(interazione.RigheProgresso.contains(
        QStringLiteral("Contratto: ") + numeri[0] +
        QStringLiteral(
            " - ERRORE: Connessione SMTP non riuscita (il server ha rifiutato il nome utente o la password)")));
    EXPECT_TRUE(interazione.RigheProgresso.contains(QStringLiteral("INVIO INTERROTTO: comunicazione non inviata ai "
                                                                   "contratti ") +
                                                    numeri.mid(1).join(QStringLiteral(", "))));
    EXPECT_TRUE(interazione.RigheProgresso.last().endsWith(QStringLiteral(" - INVIO TERMINATO CON ERRORI")));
    EXPECT_EQ(desktop->Aperti.size(), 2);

    // "Annulla" before the second contract: the log says which contracts got nothing.
    PasswordSMTP(server.Password);
    interazione.RigheProgresso.clear();
    interazione.AnnullaAlPasso = 2;
    f->cmd_Stampa->click();
    EXPECT_TRUE(interazione.RigheProgresso.contains(QStringLiteral("INVIO ANNULLATO DALL'UTENTE: comunicazione non "
                                                                   "inviata ai contratti ") +
                                                    numeri.mid(1).join(QStringLiteral(", "))));
    EXPECT_TRUE(interazione.RigheProgresso.last().endsWith(QStringLiteral(" - INVIO ANNULLATO DALL'UTENTE")));
    EXPECT_EQ(desktop->Aperti.size(), 3);
}

/// A read-only viewer prints and saves PDF files but sends no mail: the document e-mail and the
/// mass e-mail are refused before anything runs, and logged.
TEST_P(StampeFormTest, AReadOnlyUserCannotSend)
{
    KVTAccedi(20);
    QPointer<Tform_KVTStampe> f = Apri(QStringLiteral("cedolino"));
    Periodo(f, QStringLiteral("Marzo"), QStringLiteral("2026"));
    Segna(f->sg_contratti, rossi.Numero);
    KVTScegliVoce(f->combo_tipo_stampa, QStringLiteral("File PDF e invio e-mail"));
    f->cmd_Stampa->click();
    QPointer<Tform_KVTStampe> i = Apri(QStringLiteral("invio_comunicazioni"));
    Segna(i->sg_contratti, rossi.Numero);
    i->memo_testo_messaggio->setPlainText(QStringLiteral("Messaggio"));
    i->cmd_Stampa->click();
    EXPECT_EQ(interazione.Messaggi,
              (QStringList{QStringLiteral("ERRORE: l'utente collegato non è abilitato all'invio di e-mail: i documenti "
                                          "non sono stati né prodotti né inviati."),
                           QStringLiteral("ERRORE: l'utente collegato non è abilitato all'invio di e-mail: nessuna "
                                          "comunicazione è stata inviata.")}));
    EXPECT_EQ(KVTContaRighe(QStringLiteral("tb_DatiStampa")), 0);
    EXPECT_EQ(KVTRigheLog(QStringLiteral("TKVTStampaModuli"), 99),
              QStringList{QStringLiteral("ERRORE - STAMPE: Operazione non consentita all'utente TEST20")});
    EXPECT_EQ(KVTRigheLog(QStringLiteral("TKVTInvioComunicazioni"), 99),
              QStringList{QStringLiteral("ERRORE - INVIO COMUNICAZIONI: Operazione non consentita all'utente TEST20")});

    // "In base al contratto": the PDF is written, its mail refused and reported.
    interazione.Risposte = {false};
    KVTScegliVoce(f->combo_tipo_stampa, QStringLiteral("In base al contratto"));
    f->cmd_Stampa->click();
    EXPECT_TRUE(QFileInfo::exists(cartellaPdf + u'/' + rossi.Numero + QStringLiteral("/cedolino_2026_3.pdf")));
    EXPECT_TRUE(interazione.RigheProgresso.contains(QStringLiteral("ERRORE: l'utente collegato non è abilitato "
                                                                   "all'invio di e-mail: e-mail non inviata")));
    EXPECT_EQ(KVTContaMessaggi(segno), 0);
}

/// The batch computation from the print window, with the program's own progress window and
/// message boxes: the marked contracts and the period go to the run, the progress window lists the
/// months as they are computed, a message sums the run up and the run log is opened; the window's
/// commands are back once the run has ended. Pictures of the window, the progress and the summary.
TEST_P(StampeFormTest, BatchComputationOfTheMarkedContracts)
{
    QPointer<Tform_KVTStampe> f = Apri(QStringLiteral("elaborazione_cedolini"));
    EXPECT_TRUE(f->aStampa->isEnabled());
    EXPECT_EQ(f->cmd_Stampa->text(), QStringLiteral("Elabora"));
    KVTScegliVoce(f->combo_mese_cedolino_da, QStringLiteral("Gennaio"));
    KVTScegliVoce(f->combo_mese_cedolino_a, QStringLiteral("Marzo"));
    f->edit_anno_cedolino_da->setText(QStringLiteral("2025"));
    f->edit_anno_cedolino_a->setText(QStringLiteral("2025"));
    Segna(f->sg_contratti, rossi.Numero);
    Segna(f->sg_contratti, verdi.Numero);
    KVTSalvaSchermata(f, QStringLiteral("batch_window"));

    // The progress window is pictured once it lists a few months; the summary box when it shows,
    // then it is closed as a user would. The day rows of each month's issue open no window of
    // their own over the run's.
    QStringList righeViste;
    QString riepilogo;
    bool comandiSpenti = false;
    bool altraAttesa = false;
    QTimer pilota;
    pilota.setInterval(5);
    QObject::connect(&pilota, &QTimer::timeout, [&]
    {
        for (QWidget* w : QApplication::topLevelWidgets())
        {
            if (!w->isVisible())
                continue;
            const auto* causa = w->findChild<QLabel*>(QStringLiteral("label_wait_cause"));
            const auto* lista = w->findChild<QListWidget*>(QStringLiteral("lb_log"));
            if (causa && causa->text() != QStringLiteral("Elaborazione cedolini"))
                altraAttesa = true;
            if (righeViste.isEmpty() && causa && lista && causa->text() == QStringLiteral("Elaborazione cedolini") &&
                lista->count() >= 6)
            {
                for (int i = 0; i < lista->count(); ++i)
                    righeViste << lista->item(i)->text();
                comandiSpenti = !f->aStampa->isEnabled() && !f->aChiudi->isEnabled();
                KVTSalvaSchermata(w, QStringLiteral("batch_progress"));
            }
            if (auto* box = qobject_cast<QMessageBox*>(w); box && riepilogo.isEmpty())
            {
                riepilogo = box->text();
                KVTSalvaSchermata(box, QStringLiteral("batch_summary"));
                box->accept();
            }
        }
    });
    TKVTInterazioneQt qt;
    KVTImpostaInterazione(&qt);
    pilota.start();
    f->cmd_Stampa->click();
    pilota.stop();
    KVTImpostaInterazione(&interazione);

    ASSERT_GE(righeViste.size(), 6);
    EXPECT_TRUE(righeViste.first().endsWith(QStringLiteral(" - INIZIO ELABORAZIONE")));
    EXPECT_EQ(righeViste.at(1), QStringLiteral("Contratto: %1 - Avviata l'elaborazione dei cedolini").arg(rossi.Numero));
    EXPECT_EQ(righeViste.at(2), QStringLiteral("Contratto: %1 - Elaborazione cedolino 01/2025").arg(rossi.Numero));
    EXPECT_TRUE(comandiSpenti);
    EXPECT_FALSE(altraAttesa);
    const QString log = CartellaLog() + QStringLiteral("LogElaborato_1-2025_3-2025.txt");
    EXPECT_EQ(riepilogo, QStringLiteral("ELABORAZIONE TERMINATA CON SUCCESSO\n\nCedolini elaborati: 6\n\nIl "
                                        "dettaglio è nel file ") +
                             QDir::toNativeSeparators(log));
    ASSERT_FALSE(desktop->Aperti.isEmpty());
    EXPECT_EQ(QFileInfo(desktop->Aperti.last().toLocalFile()), QFileInfo(log));
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT COUNT(*) FROM tb_Cedolini WHERE Stato = 'CONSOLIDATO' AND Contratti_Num IN (?, ?)"),
            {rossi.Numero, verdi.Numero});
    EXPECT_EQ(db.Fields(0).AsInteger(), 6);
    EXPECT_TRUE(f->aStampa->isEnabled());
    EXPECT_TRUE(f->aChiudi->isEnabled());
}

/// A run that computes the month a fixed term ends the relationship, with no end recorded, closes
/// with a warning box that names what waits, as the log does: Rossi's contract ends at its term on
/// Friday 14 February 2025, and its settlement waits for the end to be recorded.
TEST_P(StampeFormTest, TheBatchsClosingBoxNamesTheSettlementsThatWait)
{
    ASSERT_TRUE(TKVTDatabase().Query(QStringLiteral("UPDATE tb_Contratti SET TipoAssunzione = 'TEMPO DETERMINATO', "
                                                    "DataFineContratto = ? WHERE NumContratto = ?"),
                                     1, {QDate(2025, 2, 14), rossi.Numero}));
    QPointer<Tform_KVTStampe> f = Apri(QStringLiteral("elaborazione_cedolini"));
    KVTScegliVoce(f->combo_mese_cedolino_da, QStringLiteral("Gennaio"));
    KVTScegliVoce(f->combo_mese_cedolino_a, QStringLiteral("Febbraio"));
    f->edit_anno_cedolino_da->setText(QStringLiteral("2025"));
    f->edit_anno_cedolino_a->setText(QStringLiteral("2025"));
    Segna(f->sg_contratti, rossi.Numero);
    Segna(f->sg_contratti, verdi.Numero);

    QString riepilogo;
    QMessageBox::Icon icona = QMessageBox::NoIcon;
    QTimer pilota;
    pilota.setInterval(5);
    QObject::connect(&pilota, &QTimer::timeout, [&]
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible() && riepilogo.isEmpty())
            {
                riepilogo = box->text();
                icona = box->icon();
                KVTSalvaSchermata(box, QStringLiteral("batch_summary_avvisi"));
                box->accept();
            }
    });
    TKVTInterazioneQt qt;
    KVTImpostaInterazione(&qt);
    pilota.start();
    f->cmd_Stampa->click();
    pilota.stop();
    KVTImpostaInterazione(&interazione);

    const QString log = CartellaLog() + QStringLiteral("LogElaborato_1-2025_2-2025.txt");
    EXPECT_EQ(riepilogo,
              QStringLiteral("ELABORAZIONE TERMINATA CON AVVISI\n\nCedolini elaborati: 4\n\nContratti con la cessazione "
                             "da registrare: 1\nContratto: %1 - Cedolino 02/2025: il contratto a tempo determinato "
                             "termina il 14/02/2025: registrare la cessazione per la liquidazione di TFR, ferie e "
                             "tredicesima\n\nIl dettaglio è nel file ")
                      .arg(rossi.Numero) +
                  QDir::toNativeSeparators(log));
    EXPECT_EQ(icona, QMessageBox::Warning);
}

KVT_SU_ENTRAMBI(StampeFormTest);
