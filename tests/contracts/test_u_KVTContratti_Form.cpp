#include "U_kvtcedolino.h"
#include "U_kvtcontratti.h"
#include "U_kvtoraridilavoro.h"
#include "kvt_test_contratti.h"
#include "kvt_test_support.h"
#include "kvt_testi_numeri.h"
#include "u_KVTAnagrafiche.h"
#include "u_KVTAvvisiModifiche.h"
#include "u_KVTCalcolo.h"
#include "u_KVTCedolinoComandi.h"
#include "u_KVTContratti_Form.h"
#include "u_KVTDataPicker_Form.h"
#include "u_KVTDatabase.h"
#include "u_KVTDatiStorici.h"
#include "u_KVTImporti.h"
#include "u_KVTInterazioneQt.h"
#include "u_KVTMinimiRetributivi.h"
#include "u_KVTUltimoGiorno.h"
#include "u_KVTUtilsQt.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <limits>

namespace
{
const QString kAttenzione = QStringLiteral("\r\n\r\nATTENZIONE: questa operazione può comportare variazioni in busta "
                                           "paga.\r\nRielaborare gli eventuali cedolini.");
const QString kConflitto = QStringLiteral("Non tutti gli orari inseriti sono stati salvati correttamente a causa di "
                                          "conflitti con altri orari esistenti");

/// A live-in contract of table A paid by the month, linked to the minimum, six mornings a week
/// and a Monday afternoon, between DAT1 (employer), DIP1 (worker) and PAS1 (assisted person).
SKVTDatiContratto Convivente(const QDate& inizio = QDate(2025, 3, 1))
{
    SKVTDatiContratto c = Contratto(inizio);
    c.PersonaAssistita.Codice = QStringLiteral("PAS1");
    c.IndLuogoLav = QStringLiteral("VIA ROMA 12");
    c.CapLuogoLav = QStringLiteral("20121");
    c.Cuaf = 1;
    c.DataAss = c.DataIni = QDate(2025, 3, 10);
    c.TipoAssunzione = QStringLiteral("TEMPO DETERMINATO");
    c.DataFineContratto = QDate(2026, 3, 10);
    c.Pasti = 52;
    c.Pernott = 26;
    c.CodInps = QStringLiteral("1234567890");
    c.Note = QStringLiteral("Vitto e alloggio presso il datore\r\nRiposo la domenica");
    c.ServContratto = c.ServBusta = true;
    ImpostaOrario(c, Orario({1, 2, 3, 4, 5, 6}, 300) + QList<SKVTOrariDiLavoro>{Fascia(1, 900, 1080)});
    return c;
}

/// Saves through the logic, without questions; the number given.
QString Salva(const SKVTDatiContratto& c)
{
    TKVTContratti contratti;
    EXPECT_TRUE(contratti.SalvaContratto(c, false));
    return contratti.ContrattoSalvato().NumContratto;
}

/// Every stored column of a contract's revisions and every slot of its timetable, as texts.
QStringList Righe(const QString& numero)
{
    QStringList righe;
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT * FROM tb_Contratti WHERE NumContratto = ? ORDER BY DataInizioVal"), {numero});
    for (db.First(); !db.Eof(); db.Next())
        for (int i = 0; i < db.FieldCount(); ++i)
            righe.append(db.FieldName(i).toLower() + u'=' + db.Fields(i).AsString());
    db.Apri(QStringLiteral("SELECT * FROM tb_OrariLavoroDip WHERE Contratti_NumContratto = ? ORDER BY DataInizioVal, "
                           "NumGiornoSet, OraDa"),
            {numero});
    for (db.First(); !db.Eof(); db.Next())
        righe.append(QStringLiteral("%1 %2 %3-%4")
                         .arg(db.FieldByName(QStringLiteral("DataInizioVal")).AsDate().toString(Qt::ISODate))
                         .arg(db.FieldByName(QStringLiteral("NumGiornoSet")).AsInteger())
                         .arg(db.FieldByName(QStringLiteral("OraDa")).AsInteger())
                         .arg(db.FieldByName(QStringLiteral("OraA")).AsInteger()));
    return righe;
}

int RigaPersona(const char* flag, const QString& codice)
{
    return KVTRigaSelezione(QStringLiteral("SELECT Codice FROM vw_Anagrafiche WHERE ") + QString::fromLatin1(flag) +
                                QStringLiteral(" = 1 ORDER BY Cognome"),
                            {}, codice);
}

int RigaLivello(const QString& codice, const QDate& data)
{
    return KVTRigaSelezione(QStringLiteral("SELECT Codice FROM vw_MinimiRetributivi WHERE DataInizioVal <= ? AND "
                                           "(DataFineVal > ? OR DataFineVal IS NULL) ORDER BY Codice"),
                            {data, data}, codice);
}

int RigaQualifica(int id)
{
    return KVTRigaSelezione(QStringLiteral("SELECT ID_Qualifiche FROM vw_Qualifiche ORDER BY Testo"), {},
                            QString::number(id));
}

/// The list as shown: number, state, employer, worker and anomaly of each row.
QStringList Elenco(const Tform_KVTContratti& f)
{
    QStringList righe;
    for (int r = 0; r < f.sg_contratti->rowCount(); ++r)
        righe.append(KVTRigaGriglia(f.sg_contratti, r).join(u'|'));
    return righe;
}

/// Opens the contract of a list row as the user does, with a double click.
void Apri(Tform_KVTContratti& f, const QString& numero)
{
    const QList<QTableWidgetItem*> trovati = f.sg_contratti->findItems(numero, Qt::MatchExactly);
    ASSERT_FALSE(trovati.isEmpty()) << numero.toStdString();
    f.sg_contratti->setCurrentCell(trovati.first()->row(), 2);
    emit f.sg_contratti->cellDoubleClicked(trovati.first()->row(), 2);
}

/// Types a text into an edit and leaves it, as the user does.
void Scrivi(QLineEdit* edit, const QString& testo)
{
    edit->setText(testo);
    emit edit->editingFinished();
}

/// Adds a slot on the tab of the timetable: one weekday ("" for every day) from `da` to `a`.
void AggiungiOrario(Tform_KVTContratti& f, const QString& giorno, const QTime& da, const QTime& a)
{
    f.cb_tutti_i_giorni->setChecked(giorno.isEmpty());
    if (!giorno.isEmpty())
        KVTScegliVoce(f.combo_giorno_settimana, giorno);
    f.dtp_ora_inizio->setTime(da);
    f.dtp_ora_fine->setTime(a);
    f.cmd_inserisci_orario->click();
}

QString Schermata(KVTBackend backend, const QString& nome)
{
    return QStringLiteral("Tform_KVTContratti-") + nome + u'-' + QString::fromStdString(KVTNomeBackend({backend, 0}));
}
/// A night assistance contract of table D (level DCS, paid by the month, not live-in), hired on
/// Monday 3 March 2025, rest day Sunday.
SKVTDatiContratto Notturno()
{
    SKVTDatiContratto c = Contratto(QDate(2025, 3, 1));
    c.Livello_Cod = QStringLiteral("DCS");
    c.Convivenza = 0;
    c.DataAss = c.DataIni = QDate(2025, 3, 3);
    ImpostaOrario(c, {});
    return c;
}

/// The stored slots of a contract's timetable as "weekday:start-end", in order.
QStringList FasceSalvate(const QString& numero)
{
    QStringList fasce;
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT NumGiornoSet, OraDa, OraA, NumOre FROM tb_OrariLavoroDip WHERE "
                           "Contratti_NumContratto = ? ORDER BY NumGiornoSet, OraDa"),
            {numero});
    for (db.First(); !db.Eof(); db.Next())
        fasce.append(QStringLiteral("%1:%2-%3 (%4)")
                         .arg(db.Fields(0).AsInteger())
                         .arg(db.Fields(1).AsInteger())
                         .arg(db.Fields(2).AsInteger())
                         .arg(db.Fields(3).AsInteger()));
    return fasce;
}

/// What a computed month of a contract holds, the contract's number left out: its day rows
/// (day, type, minutes), its INPS rows (weeks, hours, band) and its payslip lines.
QStringList MeseCalcolato(const QString& numero, const QDate& mese)
{
    QStringList righe;
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT Data, MovimentiTipi_Codice, Quantita FROM tb_Movimenti WHERE Contratto_Num = ? AND "
                           "Data >= ? AND Data <= ? AND Speciale = 0 ORDER BY Data, MovimentiTipi_Codice"),
            {numero, mese, mese.addMonths(1).addDays(-1)});
    for (db.First(); !db.Eof(); db.Next())
        righe.append(QStringLiteral("giorno %1 %2 %3")
                         .arg(db.Fields(0).AsDate().toString(QStringLiteral("ddd dd")), db.Fields(1).AsString())
                         .arg(db.Fields(2).AsFloat()));
    db.Apri(QStringLiteral("SELECT Voce, NumeroSettimane, Quantita, ID_Fascia, TotContr FROM tb_ContributiCedolino "
                           "WHERE Contratto_Num = ? AND Anno = ? AND Mese = ? ORDER BY Voce, Quantita"),
            {numero, mese.year(), mese.month()});
    for (db.First(); !db.Eof(); db.Next())
        righe.append(QStringLiteral("contributi %1: %2 settimane, %3 ore, fascia %4, %5 €")
                         .arg(db.Fields(0).AsString())
                         .arg(db.Fields(1).AsInteger())
                         .arg(db.Fields(2).AsFloat())
                         .arg(db.Fields(3).AsInteger())
                         .arg(db.Fields(4).AsFloat()));
    db.Apri(QStringLiteral("SELECT Voce, Riferimento, Competenze, Trattenute FROM tb_Elaborato WHERE Contratto_Num = ? "
                           "AND Anno = ? AND Mese = ? ORDER BY Voce, Riferimento"),
            {numero, mese.year(), mese.month()});
    for (db.First(); !db.Eof(); db.Next())
        righe.append(QStringLiteral("riga %1 %2: +%3 -%4")
                         .arg(db.Fields(0).AsString())
                         .arg(db.Fields(1).AsFloat())
                         .arg(db.Fields(2).AsFloat())
                         .arg(db.Fields(3).AsFloat()));
    return righe;
}
} // namespace

class Tform_KVTContrattiTest : public KVTTestFinestre
{
  protected:
    void SetUp() override
    {
        KVTTestFinestre::SetUp();
        if (HasFatalFailure())
            return;
        // The stock notes of the program folder.
        KVTCopiaCartella(QStringLiteral(KVT_RUNTIME_DIR) + QStringLiteral("/Data"),
                         ambiente->Cartella() + QStringLiteral("Data"));
        const SKVTDatiAnagrafica persone[] = {
            Persona("DAT1", "ROSSI", "MARIO", true, false),        Persona("DAT2", "BIANCHI", "ANNA", true, false),
            Persona("DIP1", "POPESCU", "ANA MARIA", false, true),  Persona("DIP2", "VERDI", "LUCIA", false, true),
            Persona("PAS1", "ROSSI", "ADELE", false, false, true),
        };
        for (SKVTDatiAnagrafica a : persone)
        {
            a.DataNascita = QDate(1950, 4, 2);
            ASSERT_TRUE(TKVTAnagrafiche().Salva(a));
        }
        interazione.RispostaPredefinita = true;
    }
};

// A new live-in contract written in the window: three persons, qualification, level, a six-day
// timetable with an afternoon, notes and opening balances, stored at the first save. Then the
// contract is opened again and every tab is photographed.
TEST_P(Tform_KVTContrattiTest, NewLiveInContractWrittenAndShownOnEveryTab)
{
    KVTAvvisiQt avvisi;
    Tform_KVTContratti f;
    f.show();
    EXPECT_TRUE(Elenco(f).isEmpty());
    EXPECT_FALSE(f.pc_contratto->isEnabled());
    EXPECT_FALSE(f.panel_main_info->isEnabled());
    EXPECT_TRUE(f.cmd_nuovo->isEnabled());
    for (const QPushButton* p : {f.cmd_salva, f.cmd_cancella, f.cmd_annulla})
        EXPECT_FALSE(p->isEnabled()) << p->objectName().toStdString();
    EXPECT_GT(f.combo_descrizione_nota->count(), 5);
    EXPECT_GE(f.combo_provincia->findText(QStringLiteral("MI")), 0);

    f.cmd_nuovo->click();
    EXPECT_TRUE(f.pc_contratto->isEnabled());
    EXPECT_FALSE(f.cmd_nuovo->isEnabled());
    EXPECT_TRUE(f.cmd_salva->isEnabled());
    // No patron day yet: the box shows no day (a day shown is never listed as missing).
    EXPECT_EQ(f.dtp_data_patrono->text().trimmed(), QString());

    interazione.RigheScelte = {RigaPersona("FlgDatore", QStringLiteral("DAT1")),
                               RigaPersona("FlgDipendente", QStringLiteral("DIP1")),
                               RigaPersona("FlgPersAssistita", QStringLiteral("PAS1")), RigaQualifica(19)};
    f.cmd_datore->click();
    f.cmd_dipendente->click();
    f.cmd_persona_assistita->click();
    f.cmd_qualifica->click();
    EXPECT_EQ(f.edit_datore->text(), QStringLiteral("ROSSI MARIO - DAT1"));
    EXPECT_EQ(f.edit_dipendente->text(), QStringLiteral("POPESCU ANA MARIA - DIP1"));
    EXPECT_EQ(f.edit_persona_assistita->text(), QStringLiteral("ROSSI ADELE - PAS1"));
    EXPECT_EQ(f.edit_qualifica->text(), TKVTContratti().DescrizioneQualifica(19));
    EXPECT_EQ(f.ContrattoCorrente.Datore, TKVTAnagrafiche().Carica(QStringLiteral("DAT1")));

    f.edit_indirizzo->setText(QStringLiteral("VIA ROMA 12"));
    f.edit_citta->setText(QStringLiteral("MILANO"));
    f.edit_cap->setText(QStringLiteral("20121"));
    KVTScegliVoce(f.combo_provincia, QStringLiteral("MI"));
    f.dtp_data_inizio_val->setDate(QDate(2025, 3, 17)); // a revision starts on the 1st
    f.dtp_data_assunzione->setDate(QDate(2025, 3, 10));
    f.dtp_data_inizio->setDate(QDate(2025, 3, 20)); // in the hiring month: the hiring day
    KVTScegliVoce(f.combo_tipo_contratto, QStringLiteral("TEMPO DETERMINATO"));
    EXPECT_FALSE(f.dtp_data_contratto->isHidden());
    EXPECT_EQ(f.dtp_data_contratto->date(), QDate(2026, 3, 10));
    f.dtp_data_patrono->setDate(QDate(1900, 12, 7));
    KVTScegliVoce(f.combo_giorno_riposo, QStringLiteral("Domenica"));
    KVTScegliVoce(f.combo_cuaf, QStringLiteral("Sì"));
    f.edit_codice_inps->setText(QStringLiteral("1234567890"));
    f.edit_sede_inps->setText(QStringLiteral("MILANO"));

    // A new contract takes pay method, live-in choice, board and the pay from its level: the
    // levels and pay of its revision's first day, 01/03/2025, not of today.
    const QDate inizio(2025, 3, 1);
    const SKVTMinimoRetributivo livello = TKVTMinimiRetributivi().Trova(QStringLiteral("ABS"), inizio);
    ASSERT_EQ(livello.Tipologia, 0);
    interazione.RigheScelte = {RigaLivello(QStringLiteral("ABS"), inizio)};
    f.pc_contratto->setCurrentWidget(f.ts_Estremi_Contratto);
    f.cmd_livello->click();
    EXPECT_EQ(interazione.SelezioniRichieste.last().Parametri, (QVariantList{inizio, inizio}));
    EXPECT_EQ(f.combo_metodo_retribuzione->currentText(), QStringLiteral("PAGA MENSILE"));
    EXPECT_EQ(f.combo_convivenza->currentText(), QStringLiteral("Sì"));
    EXPECT_EQ(f.edit_pasti->text(), QStringLiteral("52"));
    EXPECT_EQ(f.edit_pernottamenti->text(), QStringLiteral("26"));
    EXPECT_EQ(f.edit_paga_mensile->text(), TestoImporto(livello.Valore));
    EXPECT_TRUE(f.edit_paga_mensile->text().contains(u','));
    EXPECT_FALSE(f.edit_paga_mensile->isEnabled()); // linked to the minimum
    EXPECT_EQ(f.edit_livello->text(), TKVTContratti().DescrizioneLivello(QStringLiteral("ABS")));

    // Six mornings (the rest day is left out without a question) and a Monday afternoon.
    f.pc_contratto->setCurrentWidget(f.ts_Orari_Lavoro);
    AggiungiOrario(f, QString(), QTime(8, 0), QTime(13, 0));
    AggiungiOrario(f, QStringLiteral("LUNEDÌ"), QTime(15, 0), QTime(18, 0));
    EXPECT_TRUE(interazione.Domande.isEmpty());
    EXPECT_TRUE(interazione.Messaggi.isEmpty());
    ASSERT_EQ(f.sg_orari_lavoro->rowCount(), 7);
    EXPECT_EQ(KVTRigaGriglia(f.sg_orari_lavoro, 1), (QStringList{QStringLiteral("Lunedì"), QStringLiteral("15:00"),
                                                                 QStringLiteral("18:00"), QStringLiteral("03:00")}));
    EXPECT_EQ(f.label_ore_settimanali->text(), QStringLiteral("33"));
    EXPECT_EQ(f.label_ore_giornaliere->text(), QStringLiteral("5,5"));

    f.pc_contratto->setCurrentWidget(f.ts_Note_Contratto);
    KVTScegliVoce(f.combo_descrizione_nota, f.combo_descrizione_nota->itemText(0));
    f.cmd_inserisci_nota->click();
    f.combo_descrizione_nota->setEditText(QStringLiteral("Assistenza anche nei giorni festivi su richiesta"));
    f.cmd_inserisci_nota->click();
    EXPECT_EQ(f.sg_note->rowCount(), 2);

    // Opening balances typed with the first save are stored under the new number.
    f.pc_contratto->setCurrentWidget(f.ts_Storico);
    Scrivi(f.edit_storico_tfr_maturato_anno_precedente, QStringLiteral("1234,5"));
    // An amount in euro shows two decimals at least, not the four of a rate: "1234,50".
    EXPECT_EQ(f.edit_storico_tfr_maturato_anno_precedente->text(), QStringLiteral("1234,50"));
    Scrivi(f.edit_storico_ferie_accantonate, QStringLiteral("3,25"));

    f.pc_contratto->setCurrentWidget(f.ts_Varie);
    f.check_contratto->setChecked(true);
    f.check_busta->setChecked(true);
    f.cmd_salva->click();

    EXPECT_TRUE(interazione.Domande.isEmpty()) << interazione.Domande.join(u'\n').toStdString();
    EXPECT_EQ(interazione.CauseProgresso.value(0), QStringLiteral("Esecuzione operazioni in corso. Attendere"));
    EXPECT_FALSE(f.pc_contratto->isEnabled());
    EXPECT_EQ(f.edit_codice->text(), QString());
    EXPECT_EQ(Elenco(f), QStringList{QStringLiteral("00001|Attivo|ROSSI MARIO|POPESCU ANA MARIA| ")});
    EXPECT_EQ(KVTRigheLog(QStringLiteral("TKVTContratti"), 1),
              QStringList{QStringLiteral("CONTRATTI: Inserito nuovo contratto NUM 00001")});

    SKVTDatiContratto atteso = Convivente();
    atteso.Note =
        f.combo_descrizione_nota->itemText(0) + QStringLiteral("\r\nAssistenza anche nei giorni festivi su richiesta");
    atteso.DataPatrono = QDate(1900, 12, 7);
    const QString numero = Salva(atteso);
    EXPECT_EQ(numero, QStringLiteral("00002"));
    // Apart from its number the contract is the one the logic stores from the same record.
    const auto senzaNumero = [](QStringList righe)
    {
        righe.removeIf(
            [](const QString& r)
            { return r.startsWith(QStringLiteral("id_contratti=")) || r.startsWith(QStringLiteral("numcontratto=")); });
        return righe;
    };
    EXPECT_EQ(senzaNumero(Righe(QStringLiteral("00001"))), senzaNumero(Righe(numero)));

    TKVTDatiStorici storici;
    storici.Dati.Contratto.NumContratto = QStringLiteral("00001");
    storici.Dati.DataInizioVal = QDate(2025, 3, 1);
    storici.Dati.DataIni = QDate(2025, 3, 10);
    ASSERT_TRUE(storici.Carica());
    EXPECT_DOUBLE_EQ(storici.Dati.TFRMaturatoAnnoPrecedente, 1234.5);
    EXPECT_DOUBLE_EQ(storici.Dati.FerieAccantonate, 3.25);

    // The contract opened again, every tab in view.
    Apri(f, QStringLiteral("00001"));
    EXPECT_TRUE(f.pc_contratto->isEnabled());
    EXPECT_EQ(KVTVociCombo(f.cb_altre_versioni), QStringList{QStringLiteral("01/03/2025")});
    EXPECT_EQ(f.edit_storico_tfr_maturato_anno_precedente->text(), QStringLiteral("1234,50"));
    const QList<QPair<QWidget*, QString>> schede = {
        {f.ts_Ana_Contratto, QStringLiteral("1-Anagrafica")}, {f.ts_Estremi_Contratto, QStringLiteral("2-Estremi")},
        {f.ts_Note_Contratto, QStringLiteral("3-Note")},      {f.ts_Orari_Lavoro, QStringLiteral("4-Orari")},
        {f.ts_Storico, QStringLiteral("5-Storico")},          {f.ts_Varie, QStringLiteral("6-Varie")}};
    for (const auto& [scheda, nome] : schede)
    {
        f.pc_contratto->setCurrentWidget(scheda);
        EXPECT_FALSE(KVTSalvaSchermata(&f, Schermata(GetParam(), nome)).isEmpty());
    }
    // At its smallest the window still shows its longest tabs whole.
    f.resize(f.minimumSize());
    for (QWidget* scheda : {f.ts_Ana_Contratto, f.ts_Estremi_Contratto})
    {
        f.pc_contratto->setCurrentWidget(scheda);
        EXPECT_FALSE(
            KVTSalvaSchermata(&f, Schermata(GetParam(), QStringLiteral("minima-") + scheda->objectName())).isEmpty());
    }
    // Nothing changed since it was opened: the window closes without a question.
    f.close();
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(interazione.Domande.isEmpty()) << interazione.Domande.join(u'\n').toStdString();
    EXPECT_TRUE(avvisi.Avvisi.isEmpty()) << avvisi.Avvisi.join(u'\n').toStdString();
}

// A contract shown and saved unchanged stores the same row and timetable, every column
// included: what the window reads back is what it showed, decimals beyond those shown too.
TEST_P(Tform_KVTContrattiTest, AContractShownAndSavedUnchangedStoresTheSameRow)
{
    SKVTDatiContratto convivente = Convivente(QDate(2025, 3, 1));
    convivente.PersonaAssistita.Codice.clear();
    convivente.SuperminimoAutomatico = true;
    convivente.RetribuzioneLorda = 1150.55;
    convivente.DataLic = QDate(2025, 12, 31);
    convivente.AddebitoFERNG = convivente.TredDicAuto = true;
    convivente.CassaMalattia = false;
    convivente.TipoComunicazioni = 1;
    convivente.ContrSoloDatore = convivente.CassaSoloDatore = true;
    convivente.ModCalcoloContributi = 1;
    convivente.TredicesimaCompreso = convivente.FerieCompreso = convivente.TfrCompreso = true;
    convivente.ServBollettino = convivente.ServCUD = true;

    SKVTDatiContratto oraria = Convivente(QDate(2024, 6, 1));
    oraria.Livello_Cod = QStringLiteral("CBS");
    oraria.ProvLuogoLav = QStringLiteral("fo");             // no longer among the provinces, in small letters
    oraria.IndLuogoLav = QStringLiteral("Via dell'Orto 3"); // written elsewhere in small letters
    oraria.SedeInps = QStringLiteral("Monza");
    oraria.Qualifiche_ID = -1;
    oraria.Cuaf = 0;
    oraria.DataAss = QDate(2024, 1, 15);
    oraria.DataIni = QDate(2024, 6, 1);
    oraria.TipoAssunzione.clear();
    oraria.DataFineContratto = DataNulla();
    oraria.DataPatrono = DataNulla();
    oraria.GiornoRip = 0;
    oraria.MetodoRetribuzione = 1;
    oraria.Convivenza = 0;
    oraria.Pasti = oraria.Pernott = 0;
    oraria.PagaCollegataMinimo = false;
    oraria.PagaOra = 9.8765;
    oraria.Superminimo = 0.125;
    oraria.ScattiAutomatici = false;
    oraria.ValoreScatti = 12.3456;
    oraria.Note.clear();
    oraria.OrariDiLavoro = {Fascia(1, 540, 750), Fascia(3, 540, 750), Fascia(5, 540, 750)};
    oraria.OrariDiLavoroCount = 3;

    struct Caso
    {
        const char* nome;
        SKVTDatiContratto contratto;
        int domande; // the optional fields left empty are asked about too
    };
    const Caso casi[] = {{"live-in, linked, automatic superminimum, dismissed", convivente, 1},
                         {"hourly, own pay with four decimals, nothing optional", oraria, 2}};
    Tform_KVTContratti f;
    f.show();
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        const QString numero = Salva(c.contratto);
        const QStringList prima = Righe(numero);
        f.cmd_Cerca->click();
        Apri(f, numero);
        // Read back at once, the controls give the record that was shown.
        f.alContrattiUpdate();
        EXPECT_EQ(f.ContrattoCorrente, TKVTContratti().CaricaCompleto(numero, c.contratto.DataInizioVal, 0, false));
        interazione.Domande.clear();
        f.cmd_salva->click();
        EXPECT_EQ(interazione.Domande.size(), c.domande) << interazione.Domande.join(u'\n').toStdString();
        EXPECT_EQ(interazione.Domande.last(),
                  QStringLiteral("Procedere con il salvataggio delle modifiche sul contratto selezionato?") +
                      kAttenzione);
        EXPECT_FALSE(f.pc_contratto->isEnabled());
        EXPECT_EQ(Righe(numero), prima);
    }
    EXPECT_EQ(interazione.Messaggi, QStringList());
}

// A new revision from a date with another level: the question, No keeps the window as typed,
// Yes stores it and closes the older one. Revisions are switched in the list of revisions, and
// an older revision offers the levels of its own period.
TEST_P(Tform_KVTContrattiTest, NewRevisionFromADateWithAnotherLevel)
{
    SKVTDatiContratto base = Convivente(QDate(2025, 1, 1));
    base.Livello_Cod = QStringLiteral("AB");
    base.DataAss = base.DataIni = QDate(2025, 1, 7);
    const QString numero = Salva(base);
    Tform_KVTContratti f;
    f.show();
    Apri(f, numero);
    EXPECT_EQ(KVTVociCombo(f.cb_altre_versioni), QStringList{QStringLiteral("01/01/2025")});

    f.dtp_data_inizio_val->setDate(QDate(2025, 7, 17));
    // The levels offered are those of the new revision's first day.
    interazione.RigheScelte = {RigaLivello(QStringLiteral("ABS"), QDate(2025, 7, 1))};
    f.cmd_livello->click();
    EXPECT_EQ(interazione.SelezioniRichieste.last().Parametri, (QVariantList{QDate(2025, 7, 1), QDate(2025, 7, 1)}));
    const QString livello = f.edit_livello->text();
    EXPECT_EQ(livello, TKVTContratti().DescrizioneLivello(QStringLiteral("ABS")));
    EXPECT_EQ(f.dtp_data_inizio_val->date(), QDate(2025, 7, 1));
    interazione.Risposte = {false};
    f.cmd_salva->click();
    ASSERT_EQ(interazione.Domande.size(), 1);
    EXPECT_EQ(interazione.Domande[0],
              QStringLiteral("Procedere con la creazione di una nuova revisione al contratto selezionato?") +
                  kAttenzione);
    EXPECT_EQ(TKVTContratti().Revisioni(numero), QStringLiteral("01/01/2025\r\n"));
    EXPECT_TRUE(f.cmd_salva->isEnabled()); // still editing what was typed
    EXPECT_EQ(f.edit_livello->text(), livello);
    EXPECT_EQ(f.dtp_data_inizio_val->date(), QDate(2025, 7, 1));

    f.cmd_salva->click();
    EXPECT_EQ(TKVTContratti().Revisioni(numero), QStringLiteral("01/01/2025\r\n01/07/2025\r\n"));
    EXPECT_EQ(TKVTContratti().CaricaCompleto(numero, QDate(2025, 1, 1), 0, false).Livello_Cod, QStringLiteral("AB"));
    EXPECT_EQ(TKVTContratti().CaricaCompleto(numero, QDate(2025, 1, 1), 0, false).DataFineVal, QDate(2025, 7, 1));
    EXPECT_EQ(TKVTContratti().CaricaCompleto(numero, QDate(2025, 7, 1), 0, false).Livello_Cod, QStringLiteral("ABS"));
    EXPECT_EQ(TKVTContratti().CaricaCompleto(numero, QDate(2025, 7, 1), 0, false).OrariDiLavoroCount, 7);

    // Opened again: the newest revision; the oldest chosen from the list.
    Apri(f, numero);
    EXPECT_EQ(KVTVociCombo(f.cb_altre_versioni),
              (QStringList{QStringLiteral("01/01/2025"), QStringLiteral("01/07/2025")}));
    EXPECT_EQ(f.cb_altre_versioni->currentIndex(), 1);
    EXPECT_EQ(f.ContrattoCorrente.Livello_Cod, QStringLiteral("ABS"));
    KVTScegliVoce(f.cb_altre_versioni, QStringLiteral("01/01/2025"));
    EXPECT_EQ(f.ContrattoCorrente.Livello_Cod, QStringLiteral("AB"));
    EXPECT_EQ(f.dtp_data_inizio_val->date(), QDate(2025, 1, 1));
    EXPECT_TRUE(f.pc_contratto->isEnabled());

    // The older revision pays the minimum of its first day, as its payslips and the stored
    // revision read it: its levels and its minimum are of 01/01/2025, not of its last day,
    // 30/06/2025.
    const QDate inizio(2025, 1, 1);
    interazione.RigheScelte.clear();
    const SKVTDatiContratto prima = f.ContrattoCorrente;
    f.cmd_livello->click(); // cancelled: nothing changes
    EXPECT_EQ(interazione.SelezioniRichieste.last().Parametri, (QVariantList{inizio, inizio}));
    EXPECT_EQ(f.ContrattoCorrente, prima);
    f.pc_contratto->setCurrentWidget(f.ts_Estremi_Contratto);
    f.check_paga_minimo->click(); // unticked
    EXPECT_TRUE(f.edit_paga_mensile->isEnabled());
    Scrivi(f.edit_paga_mensile, QStringLiteral("1,5"));
    f.check_paga_minimo->click(); // ticked again: the minimum of 01/01/2025
    EXPECT_DOUBLE_EQ(f.ContrattoCorrente.PagaMen, TKVTMinimiRetributivi().Trova(QStringLiteral("AB"), inizio).Valore);
    EXPECT_FALSE(f.edit_paga_mensile->isEnabled());
}

// The window shows the minimum wage, and for levels D and DS the function allowance, in force on
// the first day of the revision shown, with that day: a live-in CS hired in November 2025 is paid
// the 2025 minimum, 1.137,86 a month, as its 2025 payslips pay it (not the 2026 one, 1.193,84); a
// new revision typed for January 2026 shows the 2026 figure.
TEST_P(Tform_KVTContrattiTest, TheMinimumShownIsTheOneOfTheRevisionsFirstDay)
{
    SKVTDatiContratto cs = Convivente(QDate(2025, 11, 1));
    cs.Livello_Cod = QStringLiteral("ACS");
    cs.DataAss = cs.DataIni = QDate(2025, 11, 10);
    SKVTDatiContratto ds = cs;
    ds.Livello_Cod = QStringLiteral("ADS");
    ds.Dipendente.Codice = QStringLiteral("DIP2");
    const QString numeroCs = Salva(cs);
    const QString numeroDs = Salva(ds);
    Tform_KVTContratti f;
    f.show();
    // Level DS: the minimum and the function allowance of 2025.
    Apri(f, numeroDs);
    const SKVTMinimoRetributivo minimo = TKVTMinimiRetributivi().Trova(QStringLiteral("ADS"), QDate(2025, 11, 1));
    ASSERT_GT(minimo.IndennitaValore, 0);
    EXPECT_NE(minimo.Valore, TKVTMinimiRetributivi().Trova(QStringLiteral("ADS"), QDate(2026, 1, 1)).Valore);
    EXPECT_EQ(f.label_minimo_in_vigore->text(), QStringLiteral("Minimo retributivo in vigore il 01/11/2025: € ") +
                                                    KVTTestoImporto(minimo.Valore) +
                                                    QStringLiteral(" al mese; indennità di funzione € ") +
                                                    KVTTestoImporto(minimo.IndennitaValore) +
                                                    QStringLiteral(" al mese"));

    Apri(f, numeroCs);
    f.pc_contratto->setCurrentWidget(f.ts_Estremi_Contratto);
    EXPECT_EQ(f.label_minimo_in_vigore->text(),
              QStringLiteral("Minimo retributivo in vigore il 01/11/2025: € 1.137,86 al mese"));
    EXPECT_EQ(f.edit_paga_mensile->text(), QStringLiteral("1137,86"));
    if (GetParam() == KVTBackend::SQLite)
        KVTSalvaSchermata(&f, QStringLiteral("Tform_KVTContratti-minimo_in_vigore"));
    f.dtp_data_inizio_val->setDate(QDate(2026, 1, 1));
    EXPECT_EQ(f.label_minimo_in_vigore->text(),
              QStringLiteral("Minimo retributivo in vigore il 01/01/2026: € 1.193,84 al mese"));
}

// The level picker on a contract whose pay method and live-in choice are already set: both
// stay, board follows the contract's own choice and the level's pay lands converted in the
// pay of the contract's method. The person pickers and unlink buttons.
TEST_P(Tform_KVTContrattiTest, LevelPickerKeepsTheChosenPayMethodAndLiveInChoice)
{
    Tform_KVTContratti f;
    f.show();
    f.cmd_nuovo->click();
    f.pc_contratto->setCurrentWidget(f.ts_Estremi_Contratto);
    KVTScegliVoce(f.combo_metodo_retribuzione, QStringLiteral("PAGA ORARIA"));
    KVTScegliVoce(f.combo_convivenza, QStringLiteral("No"));
    f.pc_contratto->setCurrentWidget(f.ts_Orari_Lavoro);
    KVTScegliVoce(f.combo_giorno_riposo, QStringLiteral("Domenica"));
    AggiungiOrario(f, QString(), QTime(9, 0), QTime(13, 0)); // 24 hours, Monday to Saturday
    EXPECT_EQ(f.label_ore_settimanali->text(), QStringLiteral("24"));
    EXPECT_EQ(f.label_ore_giornaliere->text(), QStringLiteral("4"));

    const QDate oggi = QDate::currentDate();
    const SKVTMinimoRetributivo mensile = TKVTMinimiRetributivi().Trova(QStringLiteral("ABS"), oggi);
    const SKVTMinimoRetributivo orario = TKVTMinimiRetributivi().Trova(QStringLiteral("CBS"), oggi);
    ASSERT_EQ(mensile.Tipologia, 0);
    ASSERT_EQ(mensile.Convivenza, 1);
    ASSERT_EQ(orario.Tipologia, 1);
    interazione.RigheScelte = {RigaLivello(QStringLiteral("ABS"), oggi), RigaLivello(QStringLiteral("CBS"), oggi)};
    f.cmd_livello->click();
    EXPECT_EQ(f.ContrattoCorrente.MetodoRetribuzione, 1);
    EXPECT_EQ(f.ContrattoCorrente.Convivenza, 0);
    EXPECT_EQ(f.ContrattoCorrente.Pasti, 0);
    EXPECT_EQ(f.ContrattoCorrente.Pernott, 0);
    EXPECT_DOUBLE_EQ(f.ContrattoCorrente.PagaOra, mensile.Valore / (4.33 * 24));
    // A rate, with the decimals it has (four at most).
    EXPECT_EQ(f.edit_paga_oraria->text(), TestoImportoCampo(mensile.Valore / (4.33 * 24)));
    f.cmd_livello->click();
    EXPECT_EQ(f.ContrattoCorrente.Livello_Cod, QStringLiteral("CBS"));
    EXPECT_DOUBLE_EQ(f.ContrattoCorrente.PagaOra, orario.Valore);
    // A level row is offered while valid: up to the day before its end.
    const SKVTIstruzioneSQL& select = interazione.SelezioniRichieste.last();
    EXPECT_TRUE(select.Testo.contains(QStringLiteral("DataInizioVal <= ? AND (DataFineVal > ?")));

    // Live-in "Sì" gives board again; the level's choice is the contract's.
    KVTScegliVoce(f.combo_convivenza, QStringLiteral("Sì"));
    EXPECT_EQ(f.edit_pasti->text(), QStringLiteral("52"));
    EXPECT_EQ(f.edit_pernottamenti->text(), QStringLiteral("26"));
    KVTScegliVoce(f.combo_convivenza, QStringLiteral("No"));
    EXPECT_EQ(f.edit_pasti->text(), QStringLiteral("0"));

    // Persons: the lists are limited by role; unlinking empties one role only.
    interazione.RigheScelte = {RigaPersona("FlgDatore", QStringLiteral("DAT2")),
                               RigaPersona("FlgDipendente", QStringLiteral("DIP2")),
                               RigaPersona("FlgPersAssistita", QStringLiteral("PAS1"))};
    f.cmd_datore->click();
    f.cmd_dipendente->click();
    f.cmd_persona_assistita->click();
    EXPECT_TRUE(interazione.SelezioniRichieste.last().Testo.contains(QStringLiteral("FlgPersAssistita = ?")));
    EXPECT_EQ(f.edit_datore->text(), QStringLiteral("BIANCHI ANNA - DAT2"));
    f.cmd_delete_pass->click();
    EXPECT_EQ(f.edit_persona_assistita->text(), QString());
    EXPECT_EQ(f.ContrattoCorrente.PersonaAssistita, InizializzaDatiAnagrafica());
    EXPECT_EQ(f.ContrattoCorrente.Datore.Codice, QStringLiteral("DAT2"));
    EXPECT_EQ(f.ContrattoCorrente.Dipendente.Codice, QStringLiteral("DIP2"));
    const SKVTDatiContratto prima = f.ContrattoCorrente;
    f.cmd_datore->click(); // cancelled
    EXPECT_EQ(f.ContrattoCorrente, prima);
}

// The timetable editor: one day or all days, the rest day, slots that conflict, midnight as an
// end, removal, and the hours recomputed each time.
// The level picker of the window shows the wages with their cents ("908,10") and its last visible
// header whole; the two delete buttons say what each deletes.
TEST_P(Tform_KVTContrattiTest, TheLevelPickerShowsCentsAndWholeHeaders)
{
    Tform_KVTContratti f;
    f.show();
    EXPECT_EQ(f.cmd_cancella_orario->text(), QStringLiteral("Ca&ncella fascia"));
    EXPECT_EQ(f.cmd_cancella->text(), QStringLiteral("&Cancella"));
    f.cmd_nuovo->click();

    // The window's own picker, as the clerk meets it.
    TKVTInterazioneQt qt;
    KVTImpostaInterazione(&qt);
    QStringList valori;
    int intestazioneTroppoStretta = -1;
    QTimer attesa;
    attesa.setInterval(100);
    QObject::connect(&attesa, &QTimer::timeout,
                     [&]
                     {
                         auto* p = qobject_cast<Tform_DataPicker*>(QApplication::activeModalWidget());
                         if (!p || !p->isVisible())
                             return;
                         attesa.stop();
                         KVTAttendi(100);
                         intestazioneTroppoStretta = 0;
                         const QHeaderView* testata = p->sg_Dati->horizontalHeader();
                         for (int c = 0; c < p->sg_Dati->columnCount(); ++c)
                         {
                             if (p->sg_Dati->isColumnHidden(c))
                                 continue;
                             const QString titolo = p->sg_Dati->horizontalHeaderItem(c)->text();
                             if (testata->sectionSize(c) < testata->fontMetrics().horizontalAdvance(titolo) + 12)
                                 ++intestazioneTroppoStretta;
                             if (titolo == QLatin1String("Valore"))
                                 for (int r = 0; r < p->sg_Dati->rowCount(); ++r)
                                     valori.append(p->sg_Dati->item(r, c)->text());
                         }
                         if (GetParam() == KVTBackend::SQLite)
                             KVTSalvaSchermata(p, QStringLiteral("Tform_DataPicker-livelli"));
                         p->done(KVT_MR_ANNULLA);
                     });
    attesa.start();
    f.cmd_livello->click();
    attesa.stop();
    KVTImpostaInterazione(&interazione);
    EXPECT_EQ(intestazioneTroppoStretta, 0);
    ASSERT_FALSE(valori.isEmpty());
    const QRegularExpression centesimi(QStringLiteral("^\\d+,\\d\\d$"));
    for (const QString& v : valori)
        EXPECT_TRUE(centesimi.match(v).hasMatch()) << v.toStdString();

    // Chosen through the interaction of the logic: the wage reaches the contract to the cent.
    const QDate oggi = QDate::currentDate();
    const SKVTMinimoRetributivo livello = TKVTMinimiRetributivi().Trova(QStringLiteral("ABS"), oggi);
    interazione.RigheScelte = {RigaLivello(QStringLiteral("ABS"), oggi)};
    f.cmd_livello->click();
    EXPECT_DOUBLE_EQ(f.ContrattoCorrente.PagaMen, livello.Valore);
}

TEST_P(Tform_KVTContrattiTest, TimetableEditorRefusesConflictingSlots)
{
    Tform_KVTContratti f;
    f.show();
    f.cmd_nuovo->click();
    f.pc_contratto->setCurrentWidget(f.ts_Orari_Lavoro);
    ASSERT_EQ(f.combo_giorno_riposo->currentText(), QStringLiteral("Domenica"));

    // No day chosen: the message says that the day is missing and where it is chosen.
    f.cmd_inserisci_orario->click();
    EXPECT_EQ(interazione.Messaggi,
              QStringList{QStringLiteral("Inserire un orario valido: manca il giorno della settimana.\r\n\r\n"
                                         "Scegliere il giorno in \"Giorno della settimana\", oppure spuntare \"Tutti "
                                         "i giorni\" per lo stesso orario in ogni giorno.")});
    EXPECT_EQ(f.sg_orari_lavoro->rowCount(), 0);

    AggiungiOrario(f, QStringLiteral("LUNEDÌ"), QTime(8, 0), QTime(12, 0));
    // Every day: Monday touches its morning, and the warning names both; Sunday is the rest day.
    // "Tutti i giorni" stays ticked for the next slot of the week.
    interazione.Messaggi.clear();
    f.cb_tutti_i_giorni->setChecked(true);
    EXPECT_FALSE(f.combo_giorno_settimana->isEnabled());
    AggiungiOrario(f, QString(), QTime(12, 0), QTime(14, 0));
    EXPECT_TRUE(f.cb_tutti_i_giorni->isChecked());
    EXPECT_FALSE(f.combo_giorno_settimana->isEnabled());
    EXPECT_EQ(f.dtp_ora_inizio->time(), QTime(12, 0));
    EXPECT_EQ(interazione.Messaggi,
              QStringList{kConflitto + QStringLiteral(":\r\n\r\n- lunedì dalle 12:00 alle 14:00: tocca l'orario "
                                                      "lunedì dalle 08:00 alle 12:00")});
    EXPECT_TRUE(interazione.Domande.isEmpty());
    EXPECT_EQ(f.sg_orari_lavoro->rowCount(), 6);
    EXPECT_EQ(f.label_ore_settimanali->text(), QStringLiteral("14"));

    struct Caso
    {
        const char* nome;
        const char* giorno;
        QTime da, a;
        QList<bool> risposte;
        const char* domanda; // besides the rest day's
        const char* avviso;
        int righe;
    };
    const char* notte = "L'orario dalle 22:00 alle 06:00 passa la mezzanotte: un orario di lavoro finisce nel giorno "
                        "in cui comincia, quindi la notte si inserisce in due orari, martedì dalle 22:00 alle 24:00 e "
                        "mercoledì dalle 00:00 alle 06:00.\r\n\r\nInserire la notte così?";
    const Caso casi[] = {
        {"a night, No", "MARTEDÌ", QTime(22, 0), QTime(6, 0), {false}, notte,
         "Orario non inserito: la fine 06:00 viene prima dell'inizio 22:00 e un orario di lavoro non può passare la "
         "mezzanotte.\r\n\r\nPer una notte inserire la sera fino alle 24:00 (fine 00:00) e la mattina dalle 00:00 "
         "nel giorno dopo, oppure rispondere Sì alla domanda.",
         6},
        {"a night, Yes", "MARTEDÌ", QTime(22, 0), QTime(6, 0), {true}, notte, "", 8},
        {"contains a slot", "MERCOLEDÌ", QTime(11, 0), QTime(15, 0), {}, "",
         ":\r\n\r\n- mercoledì dalle 11:00 alle 15:00: si sovrappone all'orario mercoledì dalle 12:00 alle 14:00", 8},
        // Both halves lie on the night already there: neither goes in, and both are named.
        {"a night on a morning", "MARTEDÌ", QTime(23, 0), QTime(0, 30), {true},
         "L'orario dalle 23:00 alle 00:30 passa la mezzanotte: un orario di lavoro finisce nel giorno in cui "
         "comincia, quindi la notte si inserisce in due orari, martedì dalle 23:00 alle 24:00 e mercoledì dalle "
         "00:00 alle 00:30.\r\n\r\nInserire la notte così?",
         ":\r\n\r\n- martedì dalle 23:00 alle 24:00: si sovrappone all'orario martedì dalle 22:00 alle 24:00\r\n"
         "- mercoledì dalle 00:00 alle 00:30: si sovrappone all'orario mercoledì dalle 00:00 alle 06:00",
         8},
        {"rest day, No", "DOMENICA", QTime(9, 0), QTime(10, 0), {false}, "", "", 8},
        {"rest day, Yes", "DOMENICA", QTime(9, 0), QTime(10, 0), {true}, "", "", 9},
        {"until midnight", "GIOVEDÌ", QTime(20, 0), QTime(0, 0), {}, "", "", 10},
    };
    const QString riposo = QStringLiteral("Il giorno selezionato per l'inserimento corrisponde al giorno di "
                                          "riposo\r\n\r\nContinuare l'inserimento?");
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        interazione.Messaggi.clear();
        interazione.Domande.clear();
        interazione.Risposte = c.risposte;
        AggiungiOrario(f, QString::fromUtf8(c.giorno), c.da, c.a);
        const QString avviso = QString::fromUtf8(c.avviso);
        EXPECT_EQ(interazione.Messaggi, avviso.isEmpty()        ? QStringList()
                                        : avviso.startsWith(u':') ? QStringList{kConflitto + avviso}
                                                                  : QStringList{avviso});
        const QString domanda = QString::fromUtf8(c.domanda);
        EXPECT_EQ(interazione.Domande, !domanda.isEmpty()       ? QStringList{domanda}
                                       : c.risposte.isEmpty() ? QStringList()
                                                              : QStringList{riposo});
        EXPECT_EQ(f.sg_orari_lavoro->rowCount(), c.righe);
    }
    EXPECT_EQ(KVTRigaGriglia(f.sg_orari_lavoro, 2), (QStringList{QStringLiteral("Martedì"), QStringLiteral("22:00"),
                                                                 QStringLiteral("24:00"), QStringLiteral("02:00")}));
    EXPECT_EQ(KVTRigaGriglia(f.sg_orari_lavoro, 3), (QStringList{QStringLiteral("Mercoledì"), QStringLiteral("00:00"),
                                                                 QStringLiteral("06:00"), QStringLiteral("06:00")}));
    EXPECT_EQ(KVTRigaGriglia(f.sg_orari_lavoro, 6), (QStringList{QStringLiteral("Giovedì"), QStringLiteral("20:00"),
                                                                 QStringLiteral("24:00"), QStringLiteral("04:00")}));
    // 6 x 2 h at noon, the night's 2 + 6 h, Sunday's hour and Thursday's evening of 4 h.
    EXPECT_EQ(f.label_ore_settimanali->text(), QStringLiteral("27"));

    // The Monday morning removed: the hours follow.
    f.sg_orari_lavoro->setCurrentCell(0, 0);
    f.cmd_cancella_orario->click();
    EXPECT_EQ(f.sg_orari_lavoro->rowCount(), 9);
    EXPECT_EQ(KVTRigaGriglia(f.sg_orari_lavoro, 0).mid(0, 2),
              (QStringList{QStringLiteral("Martedì"), QStringLiteral("12:00")}));
    EXPECT_EQ(f.label_ore_settimanali->text(), QStringLiteral("23"));
    EXPECT_EQ(f.ContrattoCorrente.OrariDiLavoroCount, 9);
}

// A night assistance contract, Monday to Saturday from 21:00 to 07:00, typed as a clerk does:
// "Tutti i giorni", 21:00 to 07:00, "Inserisci", Yes. Each night is 3 hours in the evening of its
// day and 7 the next morning; Sunday is the rest day, so no night starts on it and Monday has no
// morning, while Saturday's night ends on Sunday morning: 12 slots, 6 x (3 + 7) = 60 hours a
// week, and six working days, the morning of a night being that night's work. Saved and computed,
// the contract has the weekly hours, the INPS weeks and the rest day of the same slots typed one
// by one.
TEST_P(Tform_KVTContrattiTest, ANightTimetableComesOutAsTypedByHand)
{
    QList<SKVTOrariDiLavoro> aMano;
    for (int g = 1; g <= 6; ++g)
        aMano.append(Fascia(g, 1260, 1440));
    for (int g = 2; g <= 7; ++g)
        aMano.append(Fascia(g, 0, 420));
    SKVTDatiContratto contratto = Notturno();
    ImpostaOrario(contratto, aMano);
    const QString mano = Salva(contratto);
    const QString notte = Salva(Notturno());

    Tform_KVTContratti f;
    f.show();
    f.cmd_Cerca->click();
    Apri(f, notte);
    f.pc_contratto->setCurrentWidget(f.ts_Orari_Lavoro);
    ASSERT_EQ(f.sg_orari_lavoro->rowCount(), 0);
    f.cb_tutti_i_giorni->setChecked(true);
    KVTDigitaCampo(f.dtp_ora_inizio, QStringLiteral("2100"));
    KVTDigitaCampo(f.dtp_ora_fine, QStringLiteral("07:00"));
    interazione.Risposte = {true};
    f.cmd_inserisci_orario->click();
    EXPECT_EQ(interazione.Domande,
              QStringList{QStringLiteral("L'orario dalle 21:00 alle 07:00 passa la mezzanotte: un orario di lavoro "
                                         "finisce nel giorno in cui comincia, quindi la notte si inserisce in due "
                                         "orari, dalle 21:00 alle 24:00 di ogni giorno tranne il giorno di riposo "
                                         "(domenica) e dalle 00:00 alle 07:00 del giorno dopo.\r\n\r\nInserire la "
                                         "notte così?")});
    EXPECT_TRUE(interazione.Messaggi.isEmpty()) << interazione.Messaggi.join(u'\n').toStdString();
    EXPECT_TRUE(f.cb_tutti_i_giorni->isChecked());
    EXPECT_EQ(f.sg_orari_lavoro->rowCount(), 12);
    EXPECT_EQ(KVTRigaGriglia(f.sg_orari_lavoro, 0), (QStringList{QStringLiteral("Lunedì"), QStringLiteral("21:00"),
                                                                 QStringLiteral("24:00"), QStringLiteral("03:00")}));
    EXPECT_EQ(KVTRigaGriglia(f.sg_orari_lavoro, 11), (QStringList{QStringLiteral("Domenica"), QStringLiteral("00:00"),
                                                                  QStringLiteral("07:00"), QStringLiteral("07:00")}));
    EXPECT_EQ(f.label_ore_settimanali->text(), QStringLiteral("60"));
    KVTSalvaSchermata(&f, Schermata(GetParam(), QStringLiteral("OrarioNotturno")));
    // Saved with Yes to the change. Night assistance lies between 20:00 and 08:00 and has no weekly
    // maximum: its 60 hours are not asked about.
    interazione.Domande.clear();
    f.cmd_salva->click();
    EXPECT_EQ(interazione.Domande.size(), 1) << interazione.Domande.join(u'\n').toStdString();
    EXPECT_FALSE(interazione.Domande.join(u'\n').contains(QStringLiteral("ore settimanali")));
    ASSERT_EQ(FasceSalvate(notte), FasceSalvate(mano));
    EXPECT_EQ(FasceSalvate(notte).size(), 12);

    // March 2025 of both, issued and computed as the payslip window does.
    const QDate marzo(2025, 3, 1);
    QStringList calcolati[2];
    int i = 0;
    for (const QString& numero : {mano, notte})
    {
        SCOPED_TRACE(numero.toStdString());
        const SKVTDatiContratto revisione = TKVTContratti().CaricaContratto(numero, marzo, 0, false, false, marzo, true);
        EXPECT_DOUBLE_EQ(revisione.OreSett, 60);
        EXPECT_EQ(revisione.GiorniLavorativiSettimana, 6);
        EXPECT_EQ(revisione.GiornoRip, 7);
        ASSERT_TRUE(TKVTCedolino().CreaNuovoCedolino(revisione, CalcolaInfoData(marzo)));
        QString errore;
        ASSERT_TRUE(TKVTCalcolo::ElaboraMese(revisione, 3, 2025, &errore)) << errore.toStdString();
        calcolati[i++] = MeseCalcolato(numero, marzo);
    }
    EXPECT_EQ(calcolati[1], calcolati[0]);
    // Worked days: each night on the day it starts, its evening and the next morning, 180 + 420 =
    // 600 minutes, Saturday's included although its morning falls on Sunday; Sunday, the rest day,
    // none, by hand as from the window. The INPS weeks of March are those of its Saturdays 8, 15,
    // 22 and 29 (the week of Saturday 1 ends before the hiring on Monday 3; Monday 31 belongs to
    // April's first week): 4 weeks of 6 x 10 = 60 hours, 240 hours, the weekly hours of the
    // contract.
    const QStringList giorni = calcolati[1].filter(QRegularExpression(QStringLiteral("^giorno ")));
    EXPECT_EQ(giorni.filter(QStringLiteral(" ORD 600")).size(), 25);
    EXPECT_EQ(giorni.filter(QRegularExpression(QStringLiteral("^giorno Sun "))).size(), 0);
    EXPECT_EQ(giorni.size(), 25);
    EXPECT_TRUE(
        calcolati[1].contains(QStringLiteral("contributi _CONTRIBUTI: 4 settimane, 240 ore, fascia 24, 295.2 €")))
        << calcolati[1].join(u'\n').toStdString();
    EXPECT_TRUE(calcolati[1].contains(QStringLiteral("riga ORD 25: +1258.2 -0"))) << calcolati[1].join(u'\n').toStdString();
}

// With the rest day on Saturday the nights of "Tutti i giorni" start on the other six days, and
// Sunday's ends on Monday morning: Monday has its morning from Sunday and its own evening. An end
// typed as 24:00 is the midnight that ends the day.
TEST_P(Tform_KVTContrattiTest, SundaysNightEndsOnMondayMorning)
{
    Tform_KVTContratti f;
    f.show();
    f.cmd_nuovo->click();
    KVTScegliVoce(f.combo_giorno_riposo, QStringLiteral("Sabato"));
    f.pc_contratto->setCurrentWidget(f.ts_Orari_Lavoro);
    interazione.Risposte = {true};
    AggiungiOrario(f, QString(), QTime(22, 0), QTime(6, 0));
    EXPECT_EQ(interazione.Domande,
              QStringList{QStringLiteral("L'orario dalle 22:00 alle 06:00 passa la mezzanotte: un orario di lavoro "
                                         "finisce nel giorno in cui comincia, quindi la notte si inserisce in due "
                                         "orari, dalle 22:00 alle 24:00 di ogni giorno tranne il giorno di riposo "
                                         "(sabato) e dalle 00:00 alle 06:00 del giorno dopo (la notte della domenica "
                                         "finisce il lunedì).\r\n\r\nInserire la notte così?")});
    EXPECT_TRUE(interazione.Messaggi.isEmpty()) << interazione.Messaggi.join(u'\n').toStdString();
    QStringList righe;
    for (int r = 0; r < f.sg_orari_lavoro->rowCount(); ++r)
        righe << KVTRigaGriglia(f.sg_orari_lavoro, r).mid(0, 3).join(u' ');
    // Six nights of 2 + 6 hours: Monday to Friday and Sunday; Saturday's morning is Friday's.
    EXPECT_EQ(righe, (QStringList{"Lunedì 00:00 06:00", "Lunedì 22:00 24:00", "Martedì 00:00 06:00",
                                  "Martedì 22:00 24:00", "Mercoledì 00:00 06:00", "Mercoledì 22:00 24:00",
                                  "Giovedì 00:00 06:00", "Giovedì 22:00 24:00", "Venerdì 00:00 06:00",
                                  "Venerdì 22:00 24:00", "Sabato 00:00 06:00", "Domenica 22:00 24:00"}));
    EXPECT_EQ(f.label_ore_settimanali->text(), QStringLiteral("48"));

    // 24:00 typed as the end of Saturday's evening: 20:00 to midnight, 4 hours more.
    interazione.Domande.clear();
    f.cb_tutti_i_giorni->setChecked(false);
    KVTScegliVoce(f.combo_giorno_settimana, QStringLiteral("SABATO"));
    KVTDigitaCampo(f.dtp_ora_inizio, QStringLiteral("20:00"));
    KVTDigitaCampo(f.dtp_ora_fine, QStringLiteral("24:00"));
    EXPECT_EQ(f.dtp_ora_fine->time(), QTime(0, 0));
    EXPECT_TRUE(interazione.Messaggi.isEmpty()) << interazione.Messaggi.join(u'\n').toStdString();
    interazione.Risposte = {true}; // Saturday is the rest day: inserted all the same
    f.cmd_inserisci_orario->click();
    EXPECT_TRUE(interazione.Messaggi.isEmpty()) << interazione.Messaggi.join(u'\n').toStdString();
    EXPECT_EQ(KVTRigaGriglia(f.sg_orari_lavoro, 11), (QStringList{QStringLiteral("Sabato"), QStringLiteral("20:00"),
                                                                  QStringLiteral("24:00"), QStringLiteral("04:00")}));
    EXPECT_EQ(f.label_ore_settimanali->text(), QStringLiteral("52"));
    KVTSalvaSchermata(&f, Schermata(GetParam(), QStringLiteral("NotteDomenica")));
}

// The timetable as a clerk fills it: times typed after a click or a Tab, with or without the
// colon; an interval that starts where it ends (the 00:00 to 00:00 the fields show at first) is
// refused; "Cancella" with "Tutti i giorni" takes the interval away from every day.
TEST_P(Tform_KVTContrattiTest, TimetableTypedAsAClerkAndTheWholeWeek)
{
    Tform_KVTContratti f;
    f.show();
    f.cmd_nuovo->click();
    f.pc_contratto->setCurrentWidget(f.ts_Orari_Lavoro);
    ASSERT_EQ(f.combo_giorno_riposo->currentText(), QStringLiteral("Domenica"));
    KVTScegliVoce(f.combo_giorno_settimana, QStringLiteral("LUNEDÌ"));
    KVTDigitaCampo(f.dtp_ora_inizio, QStringLiteral("0800"));
    KVTDigitaCampo(f.dtp_ora_fine, QStringLiteral("13:00"), KVTIngresso::Tab);
    EXPECT_EQ(f.dtp_ora_inizio->time(), QTime(8, 0));
    EXPECT_EQ(f.dtp_ora_fine->time(), QTime(13, 0));
    f.cmd_inserisci_orario->click();
    ASSERT_EQ(f.sg_orari_lavoro->rowCount(), 1);
    EXPECT_EQ(KVTRigaGriglia(f.sg_orari_lavoro, 0), (QStringList{QStringLiteral("Lunedì"), QStringLiteral("08:00"),
                                                                 QStringLiteral("13:00"), QStringLiteral("05:00")}));
    EXPECT_TRUE(interazione.Messaggi.isEmpty()) << interazione.Messaggi.join(u'\n').toStdString();

    // Nothing filled in: no day of 24 hours, on one day or on all of them.
    const QString vuoto = QStringLiteral("Inserire un orario valido: l'inizio e la fine dell'orario lavorativo "
                                         "coincidono (00:00).\r\n\r\nScrivere l'ora di inizio e l'ora di fine, per "
                                         "esempio dalle 08:00 alle 13:00.");
    for (const bool tutti : {false, true})
    {
        SCOPED_TRACE(tutti);
        interazione.Messaggi.clear();
        AggiungiOrario(f, tutti ? QString() : QStringLiteral("MARTEDÌ"), QTime(0, 0), QTime(0, 0));
        EXPECT_EQ(interazione.Messaggi, QStringList{vuoto});
        EXPECT_EQ(f.sg_orari_lavoro->rowCount(), 1);
        EXPECT_EQ(f.label_ore_settimanali->text(), QStringLiteral("5"));
    }

    // The same morning on every day (Monday has it, Sunday is the rest day).
    interazione.Messaggi.clear();
    f.cb_tutti_i_giorni->setChecked(true);
    KVTDigitaCampo(f.dtp_ora_inizio, QStringLiteral("800"));
    KVTDigitaCampo(f.dtp_ora_fine, QStringLiteral("1300"));
    f.cmd_inserisci_orario->click();
    EXPECT_EQ(interazione.Messaggi,
              QStringList{kConflitto + QStringLiteral(":\r\n\r\n- lunedì dalle 08:00 alle 13:00: si sovrappone "
                                                      "all'orario lunedì dalle 08:00 alle 13:00")});
    EXPECT_EQ(f.sg_orari_lavoro->rowCount(), 6);
    EXPECT_EQ(f.label_ore_settimanali->text(), QStringLiteral("30"));
    AggiungiOrario(f, QStringLiteral("MERCOLEDÌ"), QTime(15, 0), QTime(18, 0));
    EXPECT_EQ(f.sg_orari_lavoro->rowCount(), 7);
    KVTSalvaSchermata(&f, Schermata(GetParam(), QStringLiteral("OrariDigitati")));

    // "Cancella" with every day: the morning of the row chosen goes from all days, the
    // afternoon stays; with no row chosen, the interval of the two time fields.
    f.cb_tutti_i_giorni->setChecked(true);
    f.sg_orari_lavoro->setCurrentCell(1, 0);
    ASSERT_EQ(KVTRigaGriglia(f.sg_orari_lavoro, 1).value(1), QStringLiteral("08:00"));
    f.cmd_cancella_orario->click();
    ASSERT_EQ(f.sg_orari_lavoro->rowCount(), 1);
    EXPECT_EQ(KVTRigaGriglia(f.sg_orari_lavoro, 0), (QStringList{QStringLiteral("Mercoledì"), QStringLiteral("15:00"),
                                                                 QStringLiteral("18:00"), QStringLiteral("03:00")}));
    EXPECT_EQ(f.label_ore_settimanali->text(), QStringLiteral("3"));
    AggiungiOrario(f, QString(), QTime(8, 0), QTime(12, 0));
    EXPECT_EQ(f.sg_orari_lavoro->rowCount(), 7);
    interazione.Messaggi.clear();
    for (const int righe : {1, 1})
    {
        f.cb_tutti_i_giorni->setChecked(true);
        KVTDigitaCampo(f.dtp_ora_inizio, QStringLiteral("08:00"));
        KVTDigitaCampo(f.dtp_ora_fine, QStringLiteral("12:00"));
        f.sg_orari_lavoro->setCurrentCell(-1, -1);
        f.cmd_cancella_orario->click();
        EXPECT_EQ(f.sg_orari_lavoro->rowCount(), righe);
        EXPECT_EQ(f.ContrattoCorrente.OrariDiLavoroCount, righe);
    }
    // The second time nothing of 08:00 to 12:00 was left.
    EXPECT_EQ(interazione.Messaggi,
              QStringList{QStringLiteral("Nessun orario dalle 08:00 alle 12:00 da cancellare: selezionare "
                                         "nell'elenco l'orario da togliere da tutti i giorni.")});
    EXPECT_EQ(f.sg_orari_lavoro->rowCount(), 1);
}

// Weekly hours keep their part hour on the window: an hourly contract at 9.00 on Monday, Wednesday
// and Friday 08:00-11:30 shows 10,5 weekly hours, 3,5 a day and the monthly pay 9 x 4.33 x 10.5 =
// 409.185, with the decimals it has: 409,185; a Tuesday of 14 hours more makes 24,5, and 9 x 4.33
// x 24.5 = 954.765.
TEST_P(Tform_KVTContrattiTest, WeeklyHoursShowTheirPartHour)
{
    SKVTDatiContratto contratto = Contratto();
    contratto.Convivenza = 0;
    contratto.MetodoRetribuzione = 1;
    contratto.PagaCollegataMinimo = false;
    contratto.PagaOra = 9;
    ImpostaOrario(contratto, Orario({1, 3, 5}, 210));
    const QString numero = Salva(contratto);
    Tform_KVTContratti f;
    f.show();
    f.cmd_Cerca->click();
    Apri(f, numero);
    EXPECT_DOUBLE_EQ(f.ContrattoCorrente.OreSett, 10.5);
    EXPECT_EQ(f.label_ore_settimanali->text(), QStringLiteral("10,5"));
    EXPECT_EQ(f.label_ore_giornaliere->text(), QStringLiteral("3,5"));
    EXPECT_EQ(f.edit_paga_mensile->text(), QStringLiteral("409,185"));

    f.pc_contratto->setCurrentWidget(f.ts_Orari_Lavoro);
    AggiungiOrario(f, QStringLiteral("MARTEDÌ"), QTime(8, 0), QTime(22, 0));
    EXPECT_TRUE(interazione.Messaggi.isEmpty()) << interazione.Messaggi.join(u'\n').toStdString();
    EXPECT_EQ(f.label_ore_settimanali->text(), QStringLiteral("24,5"));
    EXPECT_DOUBLE_EQ(f.ContrattoCorrente.PagaMen, 954.765);
    KVTSalvaSchermata(&f, Schermata(GetParam(), QStringLiteral("OreConFrazione")));
    f.pc_contratto->setCurrentWidget(f.ts_Estremi_Contratto);
    KVTSalvaSchermata(&f, Schermata(GetParam(), QStringLiteral("PagaOreConFrazione")));
}

// Weekly hours above the collective contract's maximum (54 live-in, 40 otherwise) are asked
// about before the save: No keeps the window as it is, on the timetable; Yes saves.
TEST_P(Tform_KVTContrattiTest, WeeklyHoursAboveTheMaximumAreAskedBeforeSaving)
{
    struct Caso
    {
        const char* nome;
        int convivenza;
        int minutiAlGiorno; // on six days
        const char* domanda; // "" for none
    };
    const Caso casi[] = {
        {"live-in, 54 hours", 1, 540, ""},
        {"live-in, 54 and a half", 1, 545,
         "L'orario di lavoro conta 54,5 ore settimanali: il CCNL ne prevede al massimo 54 per un lavoratore "
         "convivente.\r\n\r\nControllare l'orario nella scheda \"Orari di Lavoro\". Salvare comunque il contratto?"},
        {"not live-in, 40 hours", 0, 400, ""},
        {"not live-in, 41", 0, 410,
         "L'orario di lavoro conta 41 ore settimanali: il CCNL ne prevede al massimo 40 per un lavoratore non "
         "convivente.\r\n\r\nControllare l'orario nella scheda \"Orari di Lavoro\". Salvare comunque il contratto?"},
    };
    Tform_KVTContratti f;
    f.show();
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        SKVTDatiContratto contratto = Contratto();
        contratto.Convivenza = c.convivenza;
        ImpostaOrario(contratto, Orario({1, 2, 3, 4, 5, 6}, c.minutiAlGiorno));
        const QString numero = Salva(contratto);
        f.cmd_Cerca->click(); // the list read again
        Apri(f, numero);
        const QString domanda = QString::fromUtf8(c.domanda);
        // Any question of the missing optional fields first, then the one of the hours.
        const bool facoltativi = TKVTContratti().CampiMancanti(f.ContrattoCorrente) != QStringLiteral("§");
        interazione.Domande.clear();
        interazione.Risposte = facoltativi ? QList<bool>{true, false} : QList<bool>{false};
        f.cmd_salva->click();
        if (domanda.isEmpty())
        {
            EXPECT_FALSE(interazione.Domande.join(u'\n').contains(QStringLiteral("ore settimanali")));
            continue;
        }
        EXPECT_EQ(interazione.Domande.value(facoltativi ? 1 : 0), domanda);
        EXPECT_EQ(interazione.Domande.size(), facoltativi ? 2 : 1); // the save asked nothing further
        EXPECT_TRUE(f.cmd_salva->isEnabled());
        EXPECT_EQ(f.pc_contratto->currentWidget(), f.ts_Orari_Lavoro);
        EXPECT_EQ(f.edit_codice->text(), numero);
        interazione.Risposte.clear(); // Yes to everything: saved
        f.cmd_salva->click();
        EXPECT_FALSE(f.cmd_salva->isEnabled());
        EXPECT_TRUE(interazione.Domande.contains(domanda));
    }
}

// A night-assistance contract (level CS of table D, not live-in, CCNL art. 10) works six nights
// from 20:00 to 08:00, 72 hours a week: the contract places it between 20:00 and 08:00 and sets no
// weekly maximum, so the save asks nothing of the hours (the 40 hours of a worker not living in do
// not bind it). A night that starts at 18:00 is asked about, naming it.
TEST_P(Tform_KVTContrattiTest, NightAssistanceIsAskedAboutOnlyOutsideTheNight)
{
    TKVTOrariDiLavoro orari;
    const auto notti = [&](int inizioMartedi)
    {
        QList<SKVTOrariDiLavoro> fasce;
        for (int g = 1; g <= 6; ++g)
            for (const SKVTParteFascia& p : orari.DividiNotte(Fascia(g, g == 2 ? inizioMartedi : 1200, 480)))
                fasce.append(p.Fascia);
        return fasce;
    };
    const QString domanda = QStringLiteral(
        "L'orario di lavoro comprende martedì dalle 18:00 alle 24:00, fuori dalla fascia notturna: il CCNL (art. 10) "
        "prevede per l'assistenza notturna una prestazione interamente compresa tra le 20:00 e le 08:00.\r\n\r\n"
        "Controllare l'orario nella scheda \"Orari di Lavoro\". Salvare comunque il contratto?");
    Tform_KVTContratti f;
    f.show();
    for (const int inizio : {1200, 1080})
    {
        SCOPED_TRACE(inizio);
        SKVTDatiContratto contratto = Contratto(QDate(2026, 1, 1));
        contratto.Livello_Cod = QStringLiteral("DCS");
        contratto.Convivenza = 0;
        contratto.Pasti = contratto.Pernott = 0;
        contratto.DataAss = contratto.DataIni = QDate(2026, 1, 12);
        ImpostaOrario(contratto, notti(inizio));
        const QString numero = Salva(contratto);
        f.cmd_Cerca->click();
        Apri(f, numero);
        EXPECT_EQ(TKVTMinimiRetributivi().Trova(QStringLiteral("DCS"), QDate(2026, 1, 1)).Tabella, QStringLiteral("D"));
        EXPECT_EQ(f.label_ore_settimanali->text(), inizio == 1200 ? QStringLiteral("72") : QStringLiteral("74"));
        const bool facoltativi = TKVTContratti().CampiMancanti(f.ContrattoCorrente) != QStringLiteral("§");
        interazione.Domande.clear();
        if (inizio == 1200)
        {
            // Yes to every question: saved, never asked about the hours.
            interazione.Risposte.clear();
            f.cmd_salva->click();
            EXPECT_FALSE(interazione.Domande.join(u'\n').contains(QStringLiteral("L'orario di lavoro")))
                << interazione.Domande.join(u'\n').toStdString();
            EXPECT_FALSE(f.cmd_salva->isEnabled());
            continue;
        }
        interazione.Risposte = facoltativi ? QList<bool>{true, false} : QList<bool>{false};
        f.cmd_salva->click();
        EXPECT_EQ(interazione.Domande.value(facoltativi ? 1 : 0), domanda);
        EXPECT_EQ(f.pc_contratto->currentWidget(), f.ts_Orari_Lavoro);
        KVTSalvaSchermata(&f, Schermata(GetParam(), QStringLiteral("AssistenzaNotturnaFuoriFascia")));
    }
}

// While a contract is new its processing starts in the hiring month: the start follows the
// hiring date typed, until the user types a start of its own. A stored contract's start does
// not follow.
TEST_P(Tform_KVTContrattiTest, TheStartFollowsTheHiringMonthWhileTheContractIsNew)
{
    Tform_KVTContratti f;
    f.show();
    f.cmd_nuovo->click();
    KVTDigitaCampo(f.dtp_data_assunzione, QStringLiteral("01112026"));
    EXPECT_EQ(f.dtp_data_assunzione->date(), QDate(2026, 11, 1));
    EXPECT_EQ(f.dtp_data_inizio->date(), QDate(2026, 11, 1));
    EXPECT_EQ(f.dtp_data_inizio->text(), QStringLiteral("11/2026"));
    KVTDigitaCampo(f.dtp_data_assunzione, QStringLiteral("15/10/2026"), KVTIngresso::Tab);
    EXPECT_EQ(f.dtp_data_inizio->date(), QDate(2026, 10, 15));
    KVTAttendi(20);
    EXPECT_EQ(f.ContrattoCorrente.DataIni, QDate(2026, 10, 15));
    KVTSalvaSchermata(&f, Schermata(GetParam(), QStringLiteral("InizioElaborazione")));
    // A command given from the keyboard, the field not left, takes the date being typed.
    KVTDigitaCampo(f.dtp_data_assunzione, QStringLiteral("01122026"), KVTIngresso::Clic, false);
    f.aUpNota->trigger();
    EXPECT_EQ(f.dtp_data_assunzione->date(), QDate(2026, 12, 1));
    EXPECT_EQ(f.ContrattoCorrente.DataAss, QDate(2026, 12, 1));
    EXPECT_EQ(f.dtp_data_inizio->date(), QDate(2026, 12, 1));

    // A start typed by the user stays.
    KVTDigitaCampo(f.dtp_data_inizio, QStringLiteral("012027"));
    EXPECT_EQ(f.dtp_data_inizio->date(), QDate(2027, 1, 1));
    KVTDigitaCampo(f.dtp_data_assunzione, QStringLiteral("01112026"));
    KVTAttendi(20);
    EXPECT_EQ(f.dtp_data_inizio->date(), QDate(2027, 1, 1));
    EXPECT_EQ(f.ContrattoCorrente.DataIni, QDate(2027, 1, 1));

    // A stored contract keeps its start month.
    const QString numero = Salva(Contratto());
    f.cmd_Cerca->click(); // the list read again
    Apri(f, numero);
    ASSERT_EQ(f.dtp_data_inizio->date(), QDate(2025, 1, 10));
    KVTDigitaCampo(f.dtp_data_assunzione, QStringLiteral("05012024"));
    KVTAttendi(20);
    EXPECT_EQ(f.dtp_data_inizio->text(), QStringLiteral("01/2025"));
}

// A worker hired in November of last year, the contract typed in the window with its defaults:
// its one revision is in force from the hiring month (not from January of this year, which would
// leave November and December without a revision), so the payslip months issue from November on,
// as the payslip window issues them. "Last year" is the year before today's, the one the window's
// defaults speak of.
TEST_P(Tform_KVTContrattiTest, ANewContractIsInForceFromItsHiringMonth)
{
    const int anno = DataOggi().year();
    const QDate assunzione(anno - 1, 11, 1);
    Tform_KVTContratti f;
    f.show();
    f.cmd_nuovo->click();
    // A new contract's version follows the start of processing, and is not typed.
    EXPECT_FALSE(f.dtp_data_inizio_val->isEnabled());
    EXPECT_EQ(f.dtp_data_inizio_val->date(), QDate(anno, DataOggi().month(), 1));
    interazione.RigheScelte = {RigaPersona("FlgDatore", QStringLiteral("DAT1")),
                               RigaPersona("FlgDipendente", QStringLiteral("DIP1")),
                               RigaLivello(QStringLiteral("ABS"), DataOggi())};
    f.cmd_datore->click();
    f.cmd_dipendente->click();
    f.edit_indirizzo->setText(QStringLiteral("VIA ROMA 12"));
    f.edit_citta->setText(QStringLiteral("MILANO"));
    f.edit_cap->setText(QStringLiteral("20121"));
    KVTScegliVoce(f.combo_provincia, QStringLiteral("MI"));
    KVTDigitaCampo(f.dtp_data_assunzione, assunzione.toString(QStringLiteral("ddMMyyyy")));
    KVTScegliVoce(f.combo_cuaf, QStringLiteral("Sì"));
    f.pc_contratto->setCurrentWidget(f.ts_Estremi_Contratto);
    f.cmd_livello->click();
    f.pc_contratto->setCurrentWidget(f.ts_Orari_Lavoro);
    AggiungiOrario(f, QString(), QTime(8, 0), QTime(13, 0));
    f.pc_contratto->setCurrentWidget(f.ts_Ana_Contratto);
    KVTAttendi(20);
    EXPECT_EQ(f.dtp_data_inizio->date(), assunzione);
    EXPECT_EQ(f.dtp_data_inizio_val->text(), assunzione.toString(QStringLiteral("MM/yyyy")));
    KVTSalvaSchermata(&f, Schermata(GetParam(), QStringLiteral("nuovo-assunto-anno-precedente")));
    f.cmd_salva->click();
    const QString numero = QStringLiteral("00001");
    ASSERT_EQ(TKVTContratti().Revisioni(numero), assunzione.toString(QStringLiteral("dd/MM/yyyy\r\n")));

    // November and December of last year and January of this year, one after the other, each with
    // the revision in force on its 1st.
    TKVTCedolino cedolino;
    for (const QDate& atteso : {assunzione, assunzione.addMonths(1), QDate(anno, 1, 1)})
    {
        SCOPED_TRACE(atteso.toString(Qt::ISODate).toStdString());
        const QDate mese = cedolino.ProssimoMese(
            TKVTContratti().CaricaContratto(numero, DataNulla(), 0, false, false, DataNulla(), false));
        EXPECT_EQ(mese, atteso);
        EXPECT_EQ(cedolino.RevisioneMancante(numero, mese), QString());
        const SKVTDatiContratto revisione = TKVTContratti().CaricaContratto(numero, mese, 0, false, false, mese, true);
        ASSERT_EQ(revisione.NumContratto, numero);
        EXPECT_TRUE(cedolino.CreaNuovoCedolino(revisione, CalcolaInfoData(mese)));
    }
    int n = 0;
    EXPECT_EQ(cedolino.ElencoCedolini(numero, DataNulla(), n).size(), 3);

    // A stored contract keeps its version typeable: a later change makes a new revision.
    Apri(f, numero);
    EXPECT_TRUE(f.dtp_data_inizio_val->isEnabled());
    EXPECT_EQ(f.dtp_data_inizio_val->date(), assunzione);
}

// The notes list: stock and typed notes added, moved and removed (letter case not counting).
TEST_P(Tform_KVTContrattiTest, NotesAreAddedMovedAndRemoved)
{
    Tform_KVTContratti f;
    f.show();
    f.cmd_nuovo->click();
    f.pc_contratto->setCurrentWidget(f.ts_Note_Contratto);
    for (const char* nota : {"PRIMA", "seconda", "TERZA"})
    {
        f.combo_descrizione_nota->setEditText(QString::fromLatin1(nota));
        f.cmd_inserisci_nota->click();
    }
    EXPECT_EQ(f.ContrattoCorrente.Note, QStringLiteral("PRIMA\r\nseconda\r\nTERZA"));
    KVTScegliVoce(f.combo_descrizione_nota, f.combo_descrizione_nota->itemText(1));
    EXPECT_EQ(f.combo_descrizione_nota->toolTip(), f.combo_descrizione_nota->itemText(1));

    f.sg_note->setCurrentCell(0, 0);
    f.cmd_Up_Nota->click(); // already first
    f.sg_note->setCurrentCell(1, 0);
    f.cmd_Up_Nota->click();
    EXPECT_EQ(f.sg_note->currentRow(), 1);
    f.sg_note->setCurrentCell(2, 0);
    f.cmd_Down_Nota->click(); // already last
    EXPECT_EQ(f.ContrattoCorrente.Note, QStringLiteral("seconda\r\nPRIMA\r\nTERZA\r\n"));
    f.sg_note->item(1, 0)->setText(QStringLiteral("prima"));
    f.sg_note->setCurrentCell(1, 0);
    f.cmd_cancella_nota->click();
    EXPECT_EQ(f.ContrattoCorrente.Note, QStringLiteral("seconda\r\nTERZA\r\n"));
    EXPECT_EQ(f.sg_note->rowCount(), 2);
    // Doubled line breaks are shown, and kept, as one.
    f.ContrattoCorrente.Note = QStringLiteral("A\r\n\r\nB");
    f.MostraNote(f.ContrattoCorrente);
    EXPECT_EQ(f.sg_note->rowCount(), 2);
    EXPECT_EQ(f.ContrattoCorrente.Note, QStringLiteral("A\r\nB"));
}

// Opening balances typed in the tab "Storico" are saved with the contract and shown again; a
// change of the pay terms meanwhile keeps what was typed. Each field shows its number with the
// decimals it has (amounts in euro with two at least), and a field left empty stays empty (not
// "0,0000": the note says what an empty field means): for the hours a typed 0 is stored as 0, and
// an empty field as nothing.
TEST_P(Tform_KVTContrattiTest, OpeningBalancesRoundTrip)
{
    const QString numero = Salva(Convivente());
    Tform_KVTContratti f;
    f.show();
    Apri(f, numero);
    f.pc_contratto->setCurrentWidget(f.ts_Storico);
    // Nothing typed yet: every field empty.
    for (QLineEdit* edit : f.ts_Storico->findChildren<QLineEdit*>())
        EXPECT_EQ(edit->text(), QString()) << edit->objectName().toStdString();
    struct Campo
    {
        QLineEdit* edit;
        QString scritto;
        QString mostrato;
        double valore;
    };
    const QList<Campo> campi = {
        {f.edit_storico_tfr_maturato_anno_precedente, QStringLiteral("1500,25"), QStringLiteral("1500,25"), 1500.25},
        {f.edit_storico_tfr_maturato_anno_corrente, QStringLiteral("210,5"), QStringLiteral("210,50"), 210.5},
        {f.edit_storico_tfr_anticipato, QStringLiteral("50"), QStringLiteral("50,00"), 50},
        {f.edit_storico_tredicesima_maturata, QStringLiteral("180,1234"), QStringLiteral("180,1234"), 180.1234},
        {f.edit_storico_ferie_accantonate, QStringLiteral("-2,50"), QStringLiteral("-2,5"), -2.5},
        {f.edit_storico_tot_retrib_netta, QStringLiteral("2000"), QStringLiteral("2000,00"), 2000},
        {f.edit_storico_tot_contributi_versati, QStringLiteral("120,4"), QStringLiteral("120,40"), 120.4},
        {f.edit_storico_lavorato_trimestre, QStringLiteral("96,5"), QStringLiteral("96,5"), 96.5},
        {f.edit_storico_lavorato_ultima_sett, QStringLiteral("30,0"), QStringLiteral("30"), 30},
        {f.edit_storico_malattia_goduta, QStringLiteral("12"), QStringLiteral("12"), 12},
    };
    for (const Campo& c : campi)
    {
        Scrivi(c.edit, c.scritto);
        EXPECT_EQ(c.edit->text(), c.mostrato) << c.edit->objectName().toStdString();
    }
    KVTScegliVoce(f.combo_convivenza, QStringLiteral("No")); // shows the contract again
    EXPECT_EQ(f.edit_storico_tfr_maturato_anno_corrente->text(), QStringLiteral("210,50"));
    KVTScegliVoce(f.combo_convivenza, QStringLiteral("Sì"));
    EXPECT_FALSE(KVTSalvaSchermata(&f, Schermata(GetParam(), QStringLiteral("5-Storico-saldi"))).isEmpty());
    f.cmd_salva->click();
    EXPECT_FALSE(f.pc_contratto->isEnabled());

    const auto carica = [&]
    {
        TKVTDatiStorici storici;
        storici.Dati.Contratto = TKVTContratti().CaricaCompleto(numero, QDate(2025, 3, 1), 0, false);
        storici.Dati.DataInizioVal = QDate(2025, 3, 1);
        storici.Dati.DataIni = QDate(2025, 3, 10);
        EXPECT_TRUE(storici.Carica());
        return storici.Dati;
    };
    const SKVTDatiStorici d = carica();
    const double nessuno = std::numeric_limits<double>::quiet_NaN();
    const double letti[] = {d.TFRMaturatoAnnoPrecedente,
                            d.TFRMaturatoAnnoCorrente,
                            d.TFRAnticipato,
                            d.TredicesimaMaturata,
                            d.FerieAccantonate,
                            d.TotRetribNetta,
                            d.TotContributiVersati,
                            d.LavoratoTrimestre.value_or(nessuno),
                            d.LavoratoUltimaSett.value_or(nessuno),
                            d.MalattiaGoduta};
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR(letti[i], campi[i].valore, 1e-9) << i;
    EXPECT_NEAR(d.TotRetribLorda, 2120.4, 1e-9);

    Apri(f, numero);
    for (const Campo& c : campi)
        EXPECT_EQ(c.edit->text(), c.mostrato) << c.edit->objectName().toStdString();
    // The hours of the last week given as 0 (none worked), the other balances emptied and saved:
    // the balances go, the 0 stays a 0.
    for (const Campo& c : campi)
        Scrivi(c.edit, c.edit == f.edit_storico_lavorato_ultima_sett ? QStringLiteral("0") : QString());
    EXPECT_EQ(f.edit_storico_tfr_anticipato->text(), QString());
    EXPECT_EQ(f.edit_storico_lavorato_ultima_sett->text(), QStringLiteral("0"));
    f.cmd_salva->click();
    Apri(f, numero);
    for (const Campo& c : campi)
        EXPECT_EQ(c.edit->text(), c.edit == f.edit_storico_lavorato_ultima_sett ? QStringLiteral("0") : QString())
            << c.edit->objectName().toStdString();
    f.pc_contratto->setCurrentWidget(f.ts_Storico);
    EXPECT_FALSE(KVTSalvaSchermata(&f, Schermata(GetParam(), QStringLiteral("5-Storico-zero_ore"))).isEmpty());
    const SKVTDatiStorici vuoti = carica();
    EXPECT_FALSE(vuoti.LavoratoTrimestre.has_value());
    ASSERT_TRUE(vuoti.LavoratoUltimaSett.has_value());
    EXPECT_EQ(*vuoti.LavoratoUltimaSett, 0);
    EXPECT_EQ(vuoti.TFRAnticipato, 0);
}

// "Salva" of a contract with opening balances the database refuses (a trigger on the balances'
// payslip lines stands in for any refusal, a busy month included): the revision and its balances
// are stored together or not at all; refused, neither is stored, the message says so and why, and
// the window keeps what was typed, still open for a further save, which then stores both.
TEST_P(Tform_KVTContrattiTest, ASaveWithOpeningBalancesKeepsBothOrNeither)
{
    const QString numero = Salva(Convivente());
    const QString notaPrima = TKVTContratti().CaricaCompleto(numero, QDate(2025, 3, 1), 0, false).Note;
    Tform_KVTContratti f;
    f.show();
    Apri(f, numero);
    f.pc_contratto->setCurrentWidget(f.ts_Storico);
    Scrivi(f.edit_storico_tfr_maturato_anno_precedente, QStringLiteral("1500,25"));
    Scrivi(f.edit_storico_tot_retrib_netta, QStringLiteral("2000"));
    f.pc_contratto->setCurrentWidget(f.ts_Note_Contratto);
    f.combo_descrizione_nota->setEditText(QStringLiteral("Nota aggiunta prima del salvataggio"));
    f.cmd_inserisci_nota->click();

    const bool pg = GetParam() == KVTBackend::PostgreSQL;
    TKVTDatabase db;
    if (pg)
    {
        ASSERT_TRUE(db.EseguiComando(QStringLiteral("CREATE FUNCTION kvt_rifiuta() RETURNS trigger AS $$ BEGIN RAISE "
                                                    "EXCEPTION 'riga rifiutata'; END $$ LANGUAGE plpgsql")));
    }
    ASSERT_TRUE(db.EseguiComando(
        pg ? QStringLiteral("CREATE TRIGGER kvt_rifiuto BEFORE INSERT ON tb_Elaborato FOR EACH ROW WHEN (NEW.Deposito "
                            "= 1) EXECUTE FUNCTION kvt_rifiuta()")
           : QStringLiteral("CREATE TRIGGER kvt_rifiuto BEFORE INSERT ON tb_Elaborato WHEN NEW.Deposito = 1 BEGIN "
                            "SELECT RAISE(ABORT, 'riga rifiutata'); END")));
    interazione.Messaggi.clear();
    f.cmd_salva->click();
    ASSERT_EQ(interazione.Messaggi.size(), 1);
    EXPECT_TRUE(interazione.Messaggi.first().startsWith(
        QStringLiteral("ERRORE: Il contratto e i suoi movimenti storici non sono stati salvati: i dati scritti restano "
                       "nella finestra.\r\n\r\nCausa: ")))
        << interazione.Messaggi.first().toStdString();
    EXPECT_TRUE(f.pc_contratto->isEnabled());
    // What was typed stays, as the field writes an amount once left (two decimals at least).
    EXPECT_EQ(f.edit_storico_tfr_maturato_anno_precedente->text(), QStringLiteral("1500,25"));
    EXPECT_EQ(TKVTContratti().CaricaCompleto(numero, QDate(2025, 3, 1), 0, false).Note, notaPrima);
    TKVTDatiStorici storici;
    storici.Dati.Contratto = TKVTContratti().CaricaCompleto(numero, QDate(2025, 3, 1), 0, false);
    storici.Dati.DataInizioVal = QDate(2025, 3, 1);
    storici.Dati.DataIni = QDate(2025, 3, 10);
    ASSERT_TRUE(storici.Carica());
    EXPECT_EQ(storici.Dati.TFRMaturatoAnnoPrecedente, 0);
    KVTSalvaSchermata(&f, Schermata(GetParam(), QStringLiteral("salvataggio_rifiutato")));

    // Saved again once the database takes the rows: both.
    ASSERT_TRUE(db.EseguiComando(pg ? QStringLiteral("DROP TRIGGER kvt_rifiuto ON tb_Elaborato")
                                    : QStringLiteral("DROP TRIGGER kvt_rifiuto")));
    interazione.Messaggi.clear();
    f.cmd_salva->click();
    EXPECT_TRUE(interazione.Messaggi.isEmpty()) << interazione.Messaggi.join(u'\n').toStdString();
    EXPECT_FALSE(f.pc_contratto->isEnabled());
    EXPECT_TRUE(TKVTContratti()
                    .CaricaCompleto(numero, QDate(2025, 3, 1), 0, false)
                    .Note.contains(QStringLiteral("Nota aggiunta prima del salvataggio")));
    storici.Dati.Contratto = TKVTContratti().CaricaCompleto(numero, QDate(2025, 3, 1), 0, false);
    ASSERT_TRUE(storici.Carica());
    EXPECT_NEAR(storici.Dati.TFRMaturatoAnnoPrecedente, 1500.25, 1e-9);
}

// Opening balances no contract can bring in are refused at "Salva" before anything is asked or
// stored, with the field named as the tab names it, and the clerk lands on that field of the tab
// "Storico" with what was typed selected; the window keeps everything typed. A TFR of 99.999.999
// euro, -40 days of holidays, 400 days of sickness, 200 hours in a week. Once corrected, the
// contract and its balances are saved, under a progress window that offers no "Annulla" (the save
// is stored whole or not at all).
TEST_P(Tform_KVTContrattiTest, OpeningBalancesOutOfRangeAreRefusedWithTheFieldNamed)
{
    const QString numero = Salva(Convivente());
    const QStringList prima = Righe(numero);
    Tform_KVTContratti f;
    f.show();
    Apri(f, numero);
    struct Caso
    {
        QLineEdit* edit;
        QString scritto;
        QString motivo;
    };
    const Caso casi[] = {
        {f.edit_storico_tfr_maturato_anno_precedente, QStringLiteral("99999999"),
         QStringLiteral("Il campo \"TFR maturato fino all'anno preced.\" può valere da 0 a 1.000.000 (euro): il valore "
                        "99.999.999 non è ammesso.")},
        {f.edit_storico_ferie_accantonate, QStringLiteral("-40"),
         QStringLiteral("Il campo \"Ferie accantonate\" può valere da -26 a 366 (dalle ferie di un anno godute in "
                        "anticipo ai giorni di un anno): il valore -40 non è ammesso.")},
        {f.edit_storico_malattia_goduta, QStringLiteral("400"),
         QStringLiteral("Il campo \"Malattia goduta nell'anno\" può valere da 0 a 366 (i giorni di un anno): il valore "
                        "400 non è ammesso.")},
        {f.edit_storico_lavorato_ultima_sett, QStringLiteral("200"),
         QStringLiteral("Il campo \"Lavorato nell'ultima settimana\" può valere da 0 a 168 (le ore di una settimana): "
                        "il valore 200 non è ammesso.")},
    };
    const QString nonSalvati =
        QStringLiteral("\r\n\r\nIl contratto e i suoi movimenti storici non sono stati salvati.");
    f.pc_contratto->setCurrentWidget(f.ts_Storico);
    Scrivi(f.edit_storico_tot_retrib_netta, QStringLiteral("2000"));
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.scritto.toStdString());
        f.pc_contratto->setCurrentWidget(f.ts_Storico);
        Scrivi(c.edit, c.scritto);
        f.pc_contratto->setCurrentWidget(f.ts_Ana_Contratto);
        interazione.Messaggi.clear();
        interazione.Domande.clear();
        f.cmd_salva->click();
        EXPECT_EQ(interazione.Messaggi, QStringList{c.motivo + nonSalvati});
        EXPECT_TRUE(interazione.Domande.isEmpty()) << interazione.Domande.join(u'\n').toStdString();
        EXPECT_TRUE(interazione.ProgressiSenzaAnnulla.isEmpty());
        EXPECT_EQ(f.pc_contratto->currentWidget(), f.ts_Storico);
        EXPECT_EQ(f.focusWidget(), c.edit);
        EXPECT_EQ(c.edit->selectedText(), c.edit->text());
        EXPECT_TRUE(f.pc_contratto->isEnabled());
        EXPECT_EQ(Righe(numero), prima);
        Scrivi(c.edit, QString());
    }

    // Shown as the clerk sees it: the message box, then the window on the field.
    TKVTInterazioneQt qt;
    KVTImpostaInterazione(&qt);
    Scrivi(f.edit_storico_malattia_goduta, QStringLiteral("400"));
    f.pc_contratto->setCurrentWidget(f.ts_Ana_Contratto);
    QString mostrato;
    const auto letto = KVTQuandoPronto(
        [] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; },
        [&]
        {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            mostrato = box->text();
            KVTSalvaSchermata(box, Schermata(GetParam(), QStringLiteral("5-Storico-rifiutato-messaggio")));
            box->button(QMessageBox::Ok)->click();
        });
    f.cmd_salva->click();
    KVTImpostaInterazione(&interazione);
    EXPECT_TRUE(*letto);
    EXPECT_EQ(mostrato, casi[2].motivo + QStringLiteral("\n\nIl contratto e i suoi movimenti storici non sono stati "
                                                        "salvati."));
    EXPECT_EQ(f.focusWidget(), f.edit_storico_malattia_goduta);
    EXPECT_FALSE(KVTSalvaSchermata(&f, Schermata(GetParam(), QStringLiteral("5-Storico-rifiutato"))).isEmpty());

    // Corrected: saved, without "Annulla" on the way.
    Scrivi(f.edit_storico_malattia_goduta, QStringLiteral("12"));
    interazione.Messaggi.clear();
    f.cmd_salva->click();
    EXPECT_TRUE(interazione.Messaggi.isEmpty()) << interazione.Messaggi.join(u'\n').toStdString();
    EXPECT_EQ(interazione.ProgressiSenzaAnnulla,
              QStringList{QStringLiteral("Esecuzione operazioni in corso. Attendere")});
    EXPECT_FALSE(f.pc_contratto->isEnabled());
    TKVTDatiStorici storici;
    storici.Dati.Contratto = TKVTContratti().CaricaCompleto(numero, QDate(2025, 3, 1), 0, false);
    storici.Dati.DataInizioVal = QDate(2025, 3, 1);
    storici.Dati.DataIni = QDate(2025, 3, 10);
    ASSERT_TRUE(storici.Carica());
    EXPECT_EQ(storici.Dati.MalattiaGoduta, 12);
    EXPECT_EQ(storici.Dati.TotRetribNetta, 2000);
}

// The days of the week across the take-over already declared by the earlier payroll: the box on
// the tab "Storico" is saved with the balances on every revision of the contract and shown again;
// ticked, it leaves the hours of the last week out (the field is disabled and they are not stored).
TEST_P(Tform_KVTContrattiTest, DaysBeforeTheTakeOverDeclaredElsewhere)
{
    const QString numero = Salva(Convivente());
    Tform_KVTContratti f;
    f.show();
    Apri(f, numero);
    f.pc_contratto->setCurrentWidget(f.ts_Storico);
    EXPECT_FALSE(f.check_storico_giorni_denunciati->isChecked());
    EXPECT_TRUE(f.edit_storico_lavorato_ultima_sett->isEnabled());
    Scrivi(f.edit_storico_lavorato_ultima_sett, QStringLiteral("12"));
    f.check_storico_giorni_denunciati->click();
    EXPECT_FALSE(f.edit_storico_lavorato_ultima_sett->isEnabled());
    EXPECT_FALSE(KVTSalvaSchermata(&f, Schermata(GetParam(), QStringLiteral("5-Storico-giorni_denunciati"))).isEmpty());
    f.cmd_salva->click();
    EXPECT_FALSE(f.pc_contratto->isEnabled());

    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT MIN(GiorniPresaDenunciati), COUNT(*) FROM tb_Contratti WHERE NumContratto = ?"),
            {numero});
    db.First();
    EXPECT_EQ(db.Fields(0).AsInteger(), 1);
    TKVTDatiStorici storici;
    storici.Dati.Contratto = TKVTContratti().CaricaCompleto(numero, QDate(2025, 3, 1), 0, false);
    storici.Dati.DataInizioVal = QDate(2025, 3, 1);
    storici.Dati.DataIni = storici.Dati.Contratto.DataIni;
    ASSERT_TRUE(storici.Carica());
    EXPECT_TRUE(storici.Dati.GiorniPresaDenunciati);
    // Not stored: none, not 0.
    EXPECT_FALSE(storici.Dati.LavoratoUltimaSett.has_value());

    Apri(f, numero);
    EXPECT_TRUE(f.check_storico_giorni_denunciati->isChecked());
    EXPECT_FALSE(f.edit_storico_lavorato_ultima_sett->isEnabled());
    // Unticked and saved: the whole week counts again.
    f.check_storico_giorni_denunciati->click();
    EXPECT_TRUE(f.edit_storico_lavorato_ultima_sett->isEnabled());
    f.cmd_salva->click();
    Apri(f, numero);
    EXPECT_FALSE(f.check_storico_giorni_denunciati->isChecked());
}

// Deleting: one revision of three (the chain closes over it), then the only revision of
// another contract, which takes every row of that contract with it.
TEST_P(Tform_KVTContrattiTest, DeleteOneRevisionAndAWholeContract)
{
    const QString primo = Salva(Convivente(QDate(2025, 1, 1)));
    for (const QDate& d : {QDate(2025, 4, 1), QDate(2025, 9, 1)})
    {
        SKVTDatiContratto r = Convivente(d);
        r.NumContratto = primo;
        Salva(r);
    }
    SKVTDatiContratto altro = Convivente();
    altro.Datore.Codice = QStringLiteral("DAT2");
    const QString secondo = Salva(altro);
    TKVTDatabase().Query(QStringLiteral("INSERT INTO tb_Movimenti (Contratto_Num, Data, MovimentiTipi_Codice, "
                                        "Quantita) VALUES (?, ?, 'ORD', 240)"),
                         1, {secondo, QDate(2025, 3, 17)});

    Tform_KVTContratti f;
    f.show();
    f.cmd_nuovo->click();
    f.cmd_cancella->click();
    EXPECT_EQ(interazione.Messaggi, QStringList{QStringLiteral("Nessun contratto selezionato")});
    EXPECT_TRUE(interazione.Domande.isEmpty());

    Apri(f, primo);
    KVTScegliVoce(f.cb_altre_versioni, QStringLiteral("01/04/2025"));
    interazione.Risposte = {false, true};
    f.cmd_cancella->click(); // No: nothing
    EXPECT_EQ(
        interazione.Domande.last(),
        QStringLiteral("Procedere con la cancellazione del contratto?\r\n\r\nATTENZIONE: questa operazione è "
                       "irreversibile, tutti i dati annessi verranno cancellati (elaborazioni e stampe comprese)."));
    EXPECT_TRUE(f.cmd_cancella->isEnabled());
    EXPECT_EQ(TKVTContratti().Revisioni(primo).count(u'/'), 6);
    f.cmd_cancella->click();
    EXPECT_EQ(TKVTContratti().Revisioni(primo), QStringLiteral("01/01/2025\r\n01/09/2025\r\n"));
    EXPECT_EQ(TKVTContratti().CaricaCompleto(primo, QDate(2025, 1, 1), 0, false).DataFineVal, QDate(2025, 9, 1));
    EXPECT_FALSE(f.pc_contratto->isEnabled());
    EXPECT_EQ(f.sg_contratti->rowCount(), 2);

    Apri(f, secondo);
    f.cmd_cancella->click();
    EXPECT_TRUE(TKVTContratti().Revisioni(secondo).isEmpty());
    EXPECT_TRUE(Righe(secondo).isEmpty());
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT COUNT(*) AS N FROM tb_Movimenti WHERE Contratto_Num = ?"), {secondo});
    db.First();
    EXPECT_EQ(db.FieldByName(QStringLiteral("N")).AsInteger(), 0);
    EXPECT_EQ(Elenco(f).size(), 1);
}

// A read-only viewer browses contracts and revisions, but every command that changes them is
// disabled and the logic refuses it too; the window keeps what was typed.
TEST_P(Tform_KVTContrattiTest, AViewerOnlyLooks)
{
    const QString numero = Salva(Convivente());
    const QStringList prima = Righe(numero);
    KVTAccedi(20);
    Tform_KVTContratti f;
    f.show();
    EXPECT_FALSE(f.cmd_nuovo->isEnabled());
    Apri(f, numero);
    EXPECT_TRUE(f.pc_contratto->isEnabled());
    EXPECT_TRUE(f.cb_altre_versioni->isEnabled());
    for (const QPushButton* p : {f.cmd_salva, f.cmd_cancella, f.cmd_annulla, f.cmd_nuovo})
        EXPECT_FALSE(p->isEnabled()) << p->objectName().toStdString();

    f.edit_indirizzo->setText(QStringLiteral("VIA NUOVA 1"));
    f.alContrattiUpdate();
    f.aSalvaExecute();
    f.aCancellaExecute();
    EXPECT_EQ(Righe(numero), prima);
    EXPECT_EQ(f.edit_indirizzo->text(), QStringLiteral("VIA NUOVA 1"));
    EXPECT_TRUE(f.pc_contratto->isEnabled());
    EXPECT_EQ(interazione.Messaggi,
              (QStringList{QStringLiteral("ERRORE: l'utente collegato può solo consultare i dati: il contratto non è "
                                          "stato salvato."),
                           QStringLiteral("ERRORE: l'utente collegato può solo consultare i dati: il contratto non è "
                                          "stato cancellato.")}));
    EXPECT_EQ(KVTRigheLog(QStringLiteral("TKVTContratti"), 99),
              (QStringList{QStringLiteral("ERRORE - CONTRATTI: Operazione non consentita all'utente TEST20"),
                           QStringLiteral("ERRORE - CONTRATTI: Operazione non consentita all'utente TEST20")}));
}

// A save that does not happen leaves the window in the edit state with what the user typed:
// mandatory fields missing, a database that refuses the write.
TEST_P(Tform_KVTContrattiTest, AFailedSaveKeepsWhatWasTyped)
{
    const QString numero = Salva(Convivente());
    Tform_KVTContratti f;
    f.show();
    f.cmd_nuovo->click();
    f.edit_indirizzo->setText(QStringLiteral("VIA SOLA 2"));
    f.cmd_salva->click();
    // Each field as the window labels it, with its tab; the focus on the first one.
    EXPECT_EQ(interazione.Messaggi,
              QStringList{QStringLiteral(
                  "I seguenti campi obbligatori non sono stati compilati:\r\n\r\nDatore\r\nDipendente\r\n"
                  "C.A.P. (scheda \"Anagrafica Contratto\")\r\nCittà (scheda \"Anagrafica Contratto\")\r\n"
                  "Prov (scheda \"Anagrafica Contratto\")\r\nLivello (scheda \"Estremi Contratto\")\r\n"
                  "Contr. CUAF (scheda \"Anagrafica Contratto\")\r\nOrari di lavoro: nessuna fascia oraria (scheda "
                  "\"Orari di Lavoro\")\r\nMetodo di retribuzione (scheda \"Estremi Contratto\")\r\nConvivenza "
                  "(scheda \"Estremi Contratto\")\r\n")});
    EXPECT_EQ(f.edit_indirizzo->text(), QStringLiteral("VIA SOLA 2"));
    EXPECT_TRUE(f.cmd_salva->isEnabled());
    EXPECT_EQ(f.focusWidget(), f.cmd_datore);

    Apri(f, numero);
    f.edit_citta->setText(QStringLiteral("MONZA"));
    f.pc_contratto->setCurrentWidget(f.ts_Storico);
    Scrivi(f.edit_storico_tfr_anticipato, QStringLiteral("77"));
    interazione.Messaggi.clear();
    TKVTDatabase().Query(QStringLiteral("ALTER TABLE tb_OrariLavoroDip RENAME TO tb_OrariLavoroDip_sospesa"), 1);
    f.cmd_salva->click();
    TKVTDatabase().Query(QStringLiteral("ALTER TABLE tb_OrariLavoroDip_sospesa RENAME TO tb_OrariLavoroDip"), 1);
    ASSERT_EQ(interazione.Messaggi.size(), 1);
    // The window says what it did not save (the revision and its balances, saved together or not at
    // all) before the database's cause, not only that the database did not run the operation.
    EXPECT_TRUE(interazione.Messaggi[0].startsWith(
        QStringLiteral("ERRORE: Il contratto e i suoi movimenti storici non sono stati salvati: i dati scritti restano "
                       "nella finestra.\r\n\r\nCausa: ")))
        << interazione.Messaggi[0].toStdString();
    EXPECT_EQ(TKVTContratti().CaricaCompleto(numero, QDate(2025, 3, 1), 0, false).CittaLuogoLav,
              QStringLiteral("MILANO"));
    EXPECT_EQ(f.edit_citta->text(), QStringLiteral("MONZA"));
    EXPECT_EQ(f.edit_storico_tfr_anticipato->text(), QStringLiteral("77,00")); // an amount: two decimals
    EXPECT_TRUE(f.cmd_salva->isEnabled());
    f.cmd_salva->click(); // the same again, the database back
    EXPECT_EQ(TKVTContratti().CaricaCompleto(numero, QDate(2025, 3, 1), 0, false).CittaLuogoLav,
              QStringLiteral("MONZA"));
    EXPECT_FALSE(f.pc_contratto->isEnabled());
}

// A missing field is named as the window labels it, with its tab, and the clerk lands on it:
// "Contr. CUAF" on "Anagrafica Contratto", the label and the tab the clerk sees; an optional field
// left empty and the save declined, the same.
TEST_P(Tform_KVTContrattiTest, AMissingFieldIsNamedAsLabelledAndGetsTheFocus)
{
    const QString numero = Salva(Convivente());
    Tform_KVTContratti f;
    f.show();
    Apri(f, numero);
    f.combo_cuaf->setCurrentIndex(-1);
    f.pc_contratto->setCurrentWidget(f.ts_Orari_Lavoro);
    f.cmd_salva->click();
    EXPECT_EQ(interazione.Messaggi,
              QStringList{QStringLiteral("I seguenti campi obbligatori non sono stati compilati:\r\n\r\nContr. CUAF "
                                         "(scheda \"Anagrafica Contratto\")\r\n")});
    EXPECT_EQ(f.pc_contratto->currentWidget(), f.ts_Ana_Contratto);
    EXPECT_EQ(f.focusWidget(), f.combo_cuaf);

    KVTScegliVoce(f.combo_cuaf, QStringLiteral("Sì"));
    f.edit_sede_inps->clear();
    f.pc_contratto->setCurrentWidget(f.ts_Estremi_Contratto);
    interazione.Risposte = {false};
    f.cmd_salva->click();
    ASSERT_EQ(interazione.Domande.size(), 1);
    EXPECT_TRUE(interazione.Domande[0].contains(QStringLiteral("\r\n\r\nSede di (scheda \"Anagrafica Contratto\")\r\n")))
        << interazione.Domande[0].toStdString();
    EXPECT_EQ(f.pc_contratto->currentWidget(), f.ts_Ana_Contratto);
    EXPECT_EQ(f.focusWidget(), f.edit_sede_inps);
    EXPECT_TRUE(f.cmd_salva->isEnabled());
}

// The list: its four orders chosen by a header click, the search (a leading "%" looks
// anywhere), the anomalies filter; a contract with anomalies shows them.
TEST_P(Tform_KVTContrattiTest, ListOrdersSearchAndAnomalies)
{
    const QString n1 = Salva(Convivente()); // ROSSI MARIO / POPESCU ANA MARIA
    SKVTDatiContratto licenziato = Convivente();
    licenziato.Datore.Codice = QStringLiteral("DAT2");
    licenziato.Dipendente.Codice = QStringLiteral("DIP2");
    licenziato.DataLic = QDate(2025, 10, 31);
    const QString n2 = Salva(licenziato); // BIANCHI ANNA / VERDI LUCIA, dismissed
    SKVTDatiContratto anomalo = Convivente();
    anomalo.Dipendente.Codice = QStringLiteral("DIP2");
    anomalo.CapLuogoLav.clear();
    const QString n3 = Salva(anomalo); // ROSSI MARIO / VERDI LUCIA, without postcode

    Tform_KVTContratti f;
    f.show();
    const auto numeri = [&f]
    {
        QStringList n;
        for (int r = 0; r < f.sg_contratti->rowCount(); ++r)
            n.append(f.sg_contratti->item(r, 0)->text());
        return n;
    };
    // The state in words: every row has one.
    EXPECT_EQ(Elenco(f), (QStringList{n2 + QStringLiteral("|Licenziato|BIANCHI ANNA|VERDI LUCIA| "),
                                      n1 + QStringLiteral("|Attivo|ROSSI MARIO|POPESCU ANA MARIA| "),
                                      n3 + QStringLiteral("|Attivo|ROSSI MARIO|VERDI LUCIA|X")}));
    struct Caso
    {
        int colonna;
        QStringList attesi;
    };
    const Caso casi[] = {{0, {n1, n2, n3}}, {1, {n1, n3, n2}}, {3, {n1, n2, n3}}, {4, {n1, n2, n3}}, {2, {n2, n1, n3}}};
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.colonna);
        emit f.sg_contratti->horizontalHeader()->sectionClicked(c.colonna);
        EXPECT_EQ(numeri(), c.attesi);
    }
    EXPECT_EQ(f.TipoOrdinamento, 2);

    f.cb_anomali->click();
    EXPECT_EQ(numeri(), QStringList{n3});
    f.edit_trova->setText(QStringLiteral("  %verdi ")); // found in the worker's name, kept on Cerca
    f.cmd_Cerca->click();
    EXPECT_EQ(f.TestoRicerca, QStringLiteral("%VERDI"));
    EXPECT_EQ(numeri(), QStringList{n3});
    f.cb_anomali->click();
    EXPECT_EQ(numeri(), (QStringList{n2, n3}));
    f.edit_trova->setText(QStringLiteral("ROSSI M"));
    emit f.edit_trova->editingFinished();
    emit f.sg_contratti->horizontalHeader()->sectionClicked(3);
    EXPECT_EQ(numeri(), (QStringList{n1, n3}));

    // A double click that is not on a contract's row opens nothing.
    f.RigaSelezionata = -1;
    f.sg_contrattiDblClick();
    EXPECT_FALSE(f.pc_contratto->isEnabled());

    Apri(f, n3);
    EXPECT_FALSE(f.label_trovate_anomalie->isHidden());
    EXPECT_EQ(f.memo_anomalie->toPlainText(), QStringLiteral("- CAP del luogo di lavoro non definito"));
    KVTSalvaSchermata(&f, Schermata(GetParam(), QStringLiteral("anomalie-1")));
    f.pc_contratto->setCurrentWidget(f.ts_Varie);
    KVTSalvaSchermata(&f, Schermata(GetParam(), QStringLiteral("anomalie-2")));
    // Enter in a field of the contract keeps it; Enter in the search box searches again, which
    // drops the contract shown without a question.
    const auto invio = [](QWidget* w)
    {
        QKeyEvent premuto(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(w, &premuto);
    };
    f.pc_contratto->setCurrentWidget(f.ts_Ana_Contratto);
    f.edit_citta->setText(QStringLiteral("MONZA"));
    invio(f.edit_citta);
    EXPECT_EQ(f.edit_codice->text(), n3);
    EXPECT_TRUE(f.isVisible());
    invio(f.edit_trova);
    EXPECT_FALSE(f.pc_contratto->isEnabled());
    EXPECT_EQ(f.edit_codice->text(), QString());
    EXPECT_TRUE(f.label_trovate_anomalie->isHidden());
    EXPECT_EQ(f.pc_contratto->currentWidget(), f.ts_Ana_Contratto);
}

// The list says each end by its cause and in the worker's sex, as the payslip window's label does:
// ROSSI MARIO's worker POPESCU ANA MARIA (a woman) resigned, BIANCHI ANNA's VERDI LUCIA (a woman)
// ended at her fixed term's term, and a man dismissed by ROSSI MARIO; the contract going on, of a
// woman, is "Attiva".
TEST_P(Tform_KVTContrattiTest, TheListSaysTheEndByItsCauseInTheWorkersSex)
{
    ASSERT_TRUE(TKVTDatabase().Query(
        QStringLiteral("UPDATE tb_Anagrafiche SET Sesso = 'F' WHERE Codice IN ('DIP1', 'DIP2')"), 1));
    SKVTDatiAnagrafica uomo = Persona("DIP3", "ROSSI", "LUCA", false, true);
    uomo.Sesso = QStringLiteral("M");
    ASSERT_TRUE(TKVTAnagrafiche().Salva(uomo));

    const QDate maggio(2025, 5, 15), termine(2025, 6, 30);
    SKVTDatiContratto dimessa = Convivente();
    dimessa.DataLic = maggio;
    const QString n1 = Salva(dimessa);
    SKVTDatiContratto cessata = Convivente();
    cessata.Datore.Codice = QStringLiteral("DAT2");
    cessata.Dipendente.Codice = QStringLiteral("DIP2");
    cessata.TipoAssunzione = QStringLiteral("TEMPO DETERMINATO");
    cessata.DataFineContratto = termine;
    cessata.DataLic = termine;
    const QString n2 = Salva(cessata);
    SKVTDatiContratto licenziato = Convivente();
    licenziato.Dipendente.Codice = QStringLiteral("DIP3");
    licenziato.DataLic = maggio;
    const QString n3 = Salva(licenziato);
    const QString n4 = Salva(Convivente());
    for (const auto& [numero, fine, causa] :
         {std::tuple{n1, maggio, 1}, std::tuple{n2, termine, 2}, std::tuple{n3, maggio, 0}})
        ASSERT_TRUE(TKVTDatabase().Query(QStringLiteral("INSERT INTO tb_CessazioniContratti (Contratto_Num, DataLic, "
                                                        "Causa) VALUES (?, ?, ?)"),
                                         1, {numero, fine, causa}));

    Tform_KVTContratti f;
    f.resize(1024, 600);
    f.show();
    emit f.sg_contratti->horizontalHeader()->sectionClicked(0); // by number
    QStringList stati;
    for (int r = 0; r < f.sg_contratti->rowCount(); ++r)
        stati << f.sg_contratti->item(r, 0)->text() + u'|' + f.sg_contratti->item(r, 1)->text();
    EXPECT_EQ(stati, (QStringList{n1 + QStringLiteral("|Dimessa"), n2 + QStringLiteral("|Cessata"),
                                  n3 + QStringLiteral("|Licenziato"), n4 + QStringLiteral("|Attiva")}));
    // The state column holds its longest word whole.
    for (const QString& stato : KVTStatiContratto())
        EXPECT_GE(f.sg_contratti->columnWidth(1), f.sg_contratti->fontMetrics().horizontalAdvance(stato))
            << stato.toStdString();
    KVTSalvaSchermata(&f, Schermata(GetParam(), QStringLiteral("stati-cessazione")));

    // The day of every end is the relationship's last, a dismissal's as a resignation's or a term's:
    // "Anagrafica Contratto" names it "Data cessazione", whatever the cause.
    for (const auto& [numero, fine] : {std::pair{n1, maggio}, std::pair{n2, termine}, std::pair{n3, maggio}})
    {
        SCOPED_TRACE(numero.toStdString());
        Apri(f, numero);
        f.pc_contratto->setCurrentWidget(f.ts_Ana_Contratto);
        EXPECT_TRUE(f.label_data_licenziamento->isVisible());
        EXPECT_EQ(f.label_data_licenziamento->text(), QStringLiteral("Data cessazione"));
        EXPECT_EQ(f.dtp_data_licenziamento->date(), fine);
        KVTSalvaSchermata(&f, Schermata(GetParam(), QStringLiteral("data-cessazione-") + numero));
    }
}

// "Valore superminimo" takes nothing below zero: "-5" typed on a stored contract is refused at
// "Salva" before anything is asked, naming the field, and the clerk lands on it, on the tab
// "Estremi Contratto", with what was typed selected; nothing is stored and the window keeps what
// was typed. Corrected to 5, the contract is saved with it.
TEST_P(Tform_KVTContrattiTest, ANegativeSuperminimumIsRefusedOnItsField)
{
    const QString numero = Salva(Convivente());
    const QStringList prima = Righe(numero);
    Tform_KVTContratti f;
    f.show();
    Apri(f, numero);
    const QString motivo = QStringLiteral("Il campo \"Valore superminimo\" non può essere negativo: il valore -5 non è "
                                          "ammesso (0 se non c'è superminimo).");
    const QString nonSalvati = QStringLiteral("Il contratto e i suoi movimenti storici non sono stati salvati.");
    f.pc_contratto->setCurrentWidget(f.ts_Estremi_Contratto);
    Scrivi(f.edit_valore_superminimo, QStringLiteral("-5"));
    f.pc_contratto->setCurrentWidget(f.ts_Ana_Contratto);
    interazione.Messaggi.clear();
    interazione.Domande.clear();
    f.cmd_salva->click();
    EXPECT_EQ(interazione.Messaggi, QStringList{motivo + QStringLiteral("\r\n\r\n") + nonSalvati});
    EXPECT_TRUE(interazione.Domande.isEmpty()) << interazione.Domande.join(u'\n').toStdString();
    EXPECT_EQ(f.pc_contratto->currentWidget(), f.ts_Estremi_Contratto);
    EXPECT_EQ(f.focusWidget(), f.edit_valore_superminimo);
    EXPECT_EQ(f.edit_valore_superminimo->selectedText(), QStringLiteral("-5,00"));
    EXPECT_TRUE(f.pc_contratto->isEnabled());
    EXPECT_EQ(Righe(numero), prima);

    // Shown as the clerk sees it: the message box, then the window on the field.
    TKVTInterazioneQt qt;
    KVTImpostaInterazione(&qt);
    f.pc_contratto->setCurrentWidget(f.ts_Ana_Contratto);
    QString mostrato;
    const auto letto = KVTQuandoPronto(
        [] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; },
        [&]
        {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            mostrato = box->text();
            KVTSalvaSchermata(box, Schermata(GetParam(), QStringLiteral("superminimo-negativo-messaggio")));
            box->button(QMessageBox::Ok)->click();
        });
    f.cmd_salva->click();
    KVTImpostaInterazione(&interazione);
    EXPECT_TRUE(*letto);
    EXPECT_EQ(mostrato, motivo + QStringLiteral("\n\n") + nonSalvati);
    EXPECT_EQ(f.focusWidget(), f.edit_valore_superminimo);
    EXPECT_FALSE(KVTSalvaSchermata(&f, Schermata(GetParam(), QStringLiteral("superminimo-negativo"))).isEmpty());
    EXPECT_EQ(Righe(numero), prima);

    // Corrected: saved.
    Scrivi(f.edit_valore_superminimo, QStringLiteral("5"));
    interazione.Messaggi.clear();
    f.cmd_salva->click();
    EXPECT_TRUE(interazione.Messaggi.isEmpty()) << interazione.Messaggi.join(u'\n').toStdString();
    EXPECT_DOUBLE_EQ(TKVTContratti().CaricaCompleto(numero, QDate(2025, 3, 1), 0, false).Superminimo, 5);
}

// "TEMPO INDETERMINATO" takes the term away: the hidden "Fine contratto" is emptied and the contract
// is stored without a term (the missing date), so no paper can print one; "TEMPO DETERMINATO" again
// proposes the hiring day a year on. A contract stored open-ended with a term by an earlier release
// loses it at its next save.
TEST_P(Tform_KVTContrattiTest, AnOpenEndedContractIsStoredWithoutATerm)
{
    const QString numero = Salva(Convivente()); // fixed-term, hired 10/03/2025, term 10/03/2026
    const auto termine = [&numero]
    { return TKVTContratti().CaricaCompleto(numero, QDate(2025, 3, 1), 0, false).DataFineContratto; };
    ASSERT_EQ(termine(), QDate(2026, 3, 10));
    Tform_KVTContratti f;
    f.show();
    Apri(f, numero);
    KVTScegliVoce(f.combo_tipo_contratto, QStringLiteral("TEMPO INDETERMINATO"));
    EXPECT_TRUE(f.dtp_data_contratto->isHidden());
    EXPECT_TRUE(f.label_data_contratto->isHidden());
    EXPECT_EQ(f.dtp_data_contratto->date(), DataNulla());
    EXPECT_FALSE(KVTSalvaSchermata(&f, Schermata(GetParam(), QStringLiteral("tempo-indeterminato"))).isEmpty());
    f.cmd_salva->click();
    EXPECT_TRUE(interazione.Messaggi.isEmpty()) << interazione.Messaggi.join(u'\n').toStdString();
    EXPECT_EQ(TKVTContratti().CaricaCompleto(numero, QDate(2025, 3, 1), 0, false).TipoAssunzione,
              QStringLiteral("TEMPO INDETERMINATO"));
    EXPECT_EQ(termine(), DataNulla());

    // Fixed-term again: the term proposed a year after the hiring, shown.
    Apri(f, numero);
    KVTScegliVoce(f.combo_tipo_contratto, QStringLiteral("TEMPO DETERMINATO"));
    EXPECT_FALSE(f.dtp_data_contratto->isHidden());
    EXPECT_EQ(f.dtp_data_contratto->date(), QDate(2026, 3, 10));
    EXPECT_FALSE(KVTSalvaSchermata(&f, Schermata(GetParam(), QStringLiteral("tempo-determinato"))).isEmpty());
    f.cmd_annulla->click();

    // Open-ended with a term, as an earlier release stored it: saved as shown, without the term.
    ASSERT_TRUE(TKVTDatabase().Query(QStringLiteral("UPDATE tb_Contratti SET TipoAssunzione = ?, DataFineContratto = ? "
                                                    "WHERE NumContratto = ?"),
                                     1, {QStringLiteral("TEMPO INDETERMINATO"), QDate(2026, 3, 10), numero}));
    ASSERT_EQ(termine(), QDate(2026, 3, 10));
    Apri(f, numero);
    EXPECT_TRUE(f.dtp_data_contratto->isHidden());
    f.cmd_salva->click();
    EXPECT_TRUE(interazione.Messaggi.isEmpty()) << interazione.Messaggi.join(u'\n').toStdString();
    EXPECT_EQ(termine(), DataNulla());
}

// A fixed term extended in the window after its term's month was issued: the save gives that month
// the days after the old term as issuing it gives them, opens it again and says so. The live-in
// hired on Monday 10/03/2025 with the term on Thursday 20/03/2025, March issued with its days to the
// 20th; the term moved to Wednesday 30/04/2025: March has its days from the 21st on.
TEST_P(Tform_KVTContrattiTest, ATermExtendedAfterItsMonthWasIssuedGivesThatMonthItsDays)
{
    SKVTDatiContratto breve = Convivente();
    breve.DataFineContratto = QDate(2025, 3, 20);
    const QString numero = Salva(breve);
    const QDate marzo(2025, 3, 1);
    ASSERT_TRUE(TKVTCedolino().CreaCedolino(TKVTContratti().CaricaContratto(numero, marzo, 0, false, false, marzo, false),
                                            CalcolaInfoData(marzo)));
    const auto dopoIl20 = [&]
    {
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT COUNT(*) FROM tb_Movimenti WHERE Contratto_Num = ? AND Data > ? AND Speciale = 0 "
                               "AND Nascosto = 0"),
                {numero, QDate(2025, 3, 20)});
        db.First();
        return db.Eof() ? 0 : db.Fields(0).AsInteger();
    };
    ASSERT_EQ(dopoIl20(), 0);

    Tform_KVTContratti f;
    f.show();
    Apri(f, numero);
    f.dtp_data_contratto->setDate(QDate(2025, 4, 30));
    interazione.Messaggi.clear();
    f.cmd_salva->click();
    EXPECT_EQ(interazione.Messaggi,
              QStringList{QStringLiteral("Il rapporto di lavoro prosegue ora dopo il 20/03/2025: nel cedolino di Marzo "
                                         "2025, già emesso, sono state scritte le righe dei giorni successivi, come "
                                         "all'emissione del mese; il cedolino e i successivi vanno elaborati di nuovo.")});
    EXPECT_EQ(dopoIl20(), 9); // Friday 21 to Monday 31, Sundays aside
}

// A contracts window that read the contract before an end was recorded elsewhere (the payslip window
// of the same workstation, both open at once) and saves a change of "Sede INPS": the end is the end's
// store's, and stays on every revision; nothing says that the relationship goes on, and no day row is
// written after the end. Live-in, taken over in October 2025, October and November issued, the end
// on Friday 21 November 2025 paid in lieu.
TEST_P(Tform_KVTContrattiTest, AWindowThatReadTheContractBeforeAnEndKeepsTheEndWhenItSaves)
{
    SKVTDatiContratto c = Convivente();
    c.DataIni = QDate(2025, 10, 1);
    const QString numero = Salva(c);
    for (const QDate& mese : {QDate(2025, 10, 1), QDate(2025, 11, 1)})
        ASSERT_TRUE(TKVTCedolino().CreaCedolino(TKVTContratti().CaricaContratto(numero, mese, 0, false, false, mese, false),
                                                CalcolaInfoData(mese)));
    const QDate fine(2025, 11, 21);
    const auto righeDopo = [&]
    {
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT COUNT(*) FROM tb_Movimenti WHERE Contratto_Num = ? AND Data > ? AND Speciale = 0"),
                {numero, fine});
        db.First();
        return db.Eof() ? -1 : db.Fields(0).AsInteger();
    };

    Tform_KVTContratti f;
    f.show();
    Apri(f, numero);
    SKVTDatiContratto altrove = TKVTContratti().CaricaContratto(numero, fine, 0, false, false, fine, true);
    ASSERT_TRUE(TKVTCedolinoComandi().RegistraLicenziamento(altrove, TKVTCedolino().CaricaCedolino(numero, QDate(2025, 11, 1)),
                                                            fine, TKVTCausaCessazione::Licenziamento,
                                                            TKVTEsitoPreavviso::Pagato));
    ASSERT_EQ(righeDopo(), 0);
    Scrivi(f.edit_sede_inps, QStringLiteral("ROMA EUR"));
    interazione.Messaggi.clear();
    f.cmd_salva->click();
    EXPECT_EQ(interazione.Messaggi, QStringList());
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT DISTINCT DataLic, SedeInps FROM tb_Contratti WHERE NumContratto = ?"), {numero});
    db.First();
    ASSERT_FALSE(db.Eof());
    EXPECT_EQ(db.Fields(0).AsDate(), fine);
    EXPECT_EQ(db.Fields(1).AsString(), QStringLiteral("ROMA EUR"));
    db.Next();
    EXPECT_TRUE(db.Eof());
    EXPECT_EQ(righeDopo(), 0);
    EXPECT_EQ(TKVTUltimoGiorno::Leggi(numero), fine);
}

// Two windows read the same revision; the first saves a new note, the second a new "Sede INPS": the
// second save is refused in words that name what changed, writes nothing over the first, and the
// window shows the contract as it now is.
TEST_P(Tform_KVTContrattiTest, ASaveOverAChangeMadeSinceTheWindowReadItIsRefused)
{
    const QString numero = Salva(Convivente());
    Tform_KVTContratti prima;
    prima.show();
    Apri(prima, numero);
    Tform_KVTContratti seconda;
    seconda.show();
    Apri(seconda, numero);

    SKVTDatiContratto cambiato = TKVTContratti().CaricaCompleto(numero, QDate(2025, 3, 1), 0, false);
    cambiato.Note = QStringLiteral("Riposo il sabato");
    Salva(cambiato);
    Scrivi(seconda.edit_sede_inps, QStringLiteral("ROMA EUR"));
    interazione.Messaggi.clear();
    seconda.cmd_salva->click();
    ASSERT_EQ(interazione.Messaggi.size(), 1);
    EXPECT_TRUE(interazione.Messaggi.first().startsWith(
        QStringLiteral("ERRORE: il contratto ") + numero +
        QStringLiteral(" è stato modificato in un'altra finestra o da un'altra postazione dopo che questa finestra lo ha "
                       "letto: è cambiato il campo \"Note\".")))
        << interazione.Messaggi.first().toStdString();
    const SKVTDatiContratto ora = TKVTContratti().CaricaCompleto(numero, QDate(2025, 3, 1), 0, false);
    EXPECT_EQ(ora.Note, QStringLiteral("Riposo il sabato"));
    EXPECT_EQ(ora.SedeInps, Convivente().SedeInps);
    // The window shows what the archive holds, ready for the change to be made again.
    EXPECT_EQ(seconda.edit_sede_inps->text(), Convivente().SedeInps);
    EXPECT_EQ(seconda.ContrattoCorrente.Note, QStringLiteral("Riposo il sabato"));
    EXPECT_TRUE(seconda.cmd_salva->isEnabled());
    EXPECT_FALSE(KVTSalvaSchermata(&seconda, Schermata(GetParam(), QStringLiteral("riletto"))).isEmpty());
    // Saved again, the change goes in.
    Scrivi(seconda.edit_sede_inps, QStringLiteral("ROMA EUR"));
    interazione.Messaggi.clear();
    seconda.cmd_salva->click();
    EXPECT_EQ(interazione.Messaggi, QStringList());
    EXPECT_EQ(TKVTContratti().CaricaCompleto(numero, QDate(2025, 3, 1), 0, false).SedeInps, QStringLiteral("ROMA EUR"));
}

// The window shows the contracts as the program's other windows leave them. In its read state a
// revision saved elsewhere with another worker is in the list at once, the row chosen kept chosen.
// While a contract is being edited nothing it shows changes: the list, the worker and the address
// the clerk typed stay as they are.
TEST_P(Tform_KVTContrattiTest, AChangeSavedElsewhereIsShownUnlessAContractIsBeingEdited)
{
    const QString numero = Salva(Convivente());
    const QString altro = Salva(Convivente());
    Tform_KVTContratti f;
    f.show();
    const auto dipendente = [&](const QString& n)
    {
        for (int r = 0; r < f.sg_contratti->rowCount(); ++r)
            if (f.sg_contratti->item(r, 0)->text() == n)
                return f.sg_contratti->item(r, 3)->text();
        return QString();
    };
    // Another window saves the revision with another worker.
    const auto salvaAltrove = [&](const char* codice)
    {
        SKVTDatiContratto c = TKVTContratti().CaricaCompleto(numero, QDate(2025, 3, 1), 0, false);
        c.Dipendente.Codice = QString::fromLatin1(codice);
        Salva(c);
    };
    ASSERT_EQ(dipendente(numero), QStringLiteral("POPESCU ANA MARIA"));
    const QList<QTableWidgetItem*> scelto = f.sg_contratti->findItems(altro, Qt::MatchExactly);
    ASSERT_FALSE(scelto.isEmpty());
    f.sg_contratti->setCurrentCell(scelto.first()->row(), 0);

    salvaAltrove("DIP2");
    EXPECT_TRUE(KVTAttendiFinche([&] { return dipendente(numero) == QStringLiteral("VERDI LUCIA"); }, 10000))
        << dipendente(numero).toStdString();
    ASSERT_GE(f.RigaSelezionata, 0);
    EXPECT_EQ(f.sg_contratti->item(f.RigaSelezionata, 0)->text(), altro);

    Apri(f, numero);
    ASSERT_TRUE(f.pc_contratto->isEnabled());
    Scrivi(f.edit_indirizzo, QStringLiteral("VIA VERDI 3"));
    int avvisi = 0;
    const QMetaObject::Connection conta = QObject::connect(
        &TKVTAvvisiModifiche::Istanza(), &TKVTAvvisiModifiche::ContrattoModificato, [&avvisi] { ++avvisi; });
    salvaAltrove("DIP1");
    EXPECT_TRUE(KVTAttendiFinche([&] { return avvisi > 0; }, 10000));
    QObject::disconnect(conta);
    EXPECT_EQ(f.edit_indirizzo->text(), QStringLiteral("VIA VERDI 3"));
    EXPECT_EQ(f.edit_dipendente->text(), QStringLiteral("VERDI LUCIA - DIP2"));
    EXPECT_EQ(dipendente(numero), QStringLiteral("VERDI LUCIA"));
    KVTSalvaSchermata(&f, Schermata(GetParam(), QStringLiteral("modificato-altrove-in-modifica")));
}

// The pay terms: fixed-term end date, amounts with the decimal comma, the pay linked to the
// minimum, the automatic superminimum with its clause in the notes, seniority increments and
// the date rules of hiring, processing start and revision.
TEST_P(Tform_KVTContrattiTest, PayTermsFollowTheirRules)
{
    const QString numero = Salva(Convivente());
    Tform_KVTContratti f;
    f.show();
    Apri(f, numero);

    struct Fine
    {
        QDate assunzione, fine;
    };
    for (const Fine& c : {Fine{QDate(2024, 12, 31), QDate(2025, 12, 31)}, Fine{QDate(2024, 2, 29), QDate(2025, 2, 28)}})
    {
        f.dtp_data_assunzione->setDate(c.assunzione);
        KVTScegliVoce(f.combo_tipo_contratto, QStringLiteral("TEMPO DETERMINATO"));
        EXPECT_EQ(f.dtp_data_contratto->date(), c.fine);
        EXPECT_FALSE(f.label_data_contratto->isHidden());
    }
    KVTScegliVoce(f.combo_tipo_contratto, QStringLiteral("TEMPO INDETERMINATO"));
    EXPECT_TRUE(f.dtp_data_contratto->isHidden());

    // Processing starts on the hiring day within the hiring month, on the 1st later on; a
    // revision starts on the 1st.
    struct Date
    {
        QDate assunzione, inizio, attesa;
    };
    const Date date[] = {{QDate(2012, 3, 15), QDate(2012, 2, 2), QDate(2012, 3, 15)},
                         {QDate(2012, 3, 15), QDate(2012, 3, 20), QDate(2012, 3, 15)},
                         {QDate(2012, 3, 15), QDate(2012, 5, 20), QDate(2012, 5, 1)},
                         {QDate(2012, 3, 15), QDate(2012, 3, 15), QDate(2012, 3, 15)},
                         {QDate(2012, 3, 1), QDate(2012, 3, 20), QDate(2012, 3, 1)}};
    for (const Date& d : date)
    {
        f.dtp_data_assunzione->setDate(d.assunzione);
        f.dtp_data_inizio->setDate(d.inizio);
        f.alContrattiUpdate();
        EXPECT_EQ(f.ContrattoCorrente.DataIni, d.attesa) << d.inizio.toString(Qt::ISODate).toStdString();
    }
    f.dtp_data_inizio_val->setDate(QDate(2012, 6, 17));
    KVTAttendiFinche([&f] { return f.ContrattoCorrente.DataInizioVal == QDate(2012, 6, 1); });
    EXPECT_EQ(f.ContrattoCorrente.DataInizioVal, QDate(2012, 6, 1)); // once the window is idle

    // The pay linked to the minimum: unticked, it is typed (and the superminimum goes to 0). The
    // minimum is the one of the revision's first day, back on the contract's own 01/03/2025, not
    // today's.
    f.dtp_data_inizio_val->setDate(QDate(2025, 3, 1));
    KVTAttendiFinche([&f] { return f.ContrattoCorrente.DataInizioVal == QDate(2025, 3, 1); });
    f.pc_contratto->setCurrentWidget(f.ts_Estremi_Contratto);
    const double minimo = TKVTMinimiRetributivi().Trova(QStringLiteral("ABS"), QDate(2025, 3, 1)).Valore;
    ASSERT_GT(minimo, 0);
    Scrivi(f.edit_valore_superminimo, QStringLiteral("15"));
    f.check_paga_minimo->click();
    EXPECT_DOUBLE_EQ(f.ContrattoCorrente.Superminimo, 0);
    EXPECT_FALSE(f.check_superminimo_auto->isEnabled());
    EXPECT_TRUE(f.edit_paga_mensile->isEnabled());
    EXPECT_FALSE(f.edit_paga_oraria->isEnabled());
    Scrivi(f.edit_paga_mensile, QStringLiteral("1234,5"));
    EXPECT_EQ(f.edit_paga_mensile->text(), QStringLiteral("1234,50"));
    Scrivi(f.edit_paga_mensile, QString());
    EXPECT_EQ(f.edit_paga_mensile->text(), QStringLiteral("0,00"));
    f.check_paga_minimo->click();
    EXPECT_DOUBLE_EQ(f.ContrattoCorrente.PagaMen, minimo);
    EXPECT_TRUE(f.check_superminimo_auto->isEnabled());

    // The automatic superminimum: the gross pay starts at the base pay, the clause joins the
    // notes; unticked, both go.
    const QString note = f.ContrattoCorrente.Note;
    f.check_superminimo_auto->click();
    EXPECT_DOUBLE_EQ(f.ContrattoCorrente.RetribuzioneLorda, minimo);
    EXPECT_TRUE(f.edit_retribuzione_lorda->isEnabled());
    EXPECT_FALSE(f.edit_valore_superminimo->isEnabled());
    EXPECT_TRUE(f.ContrattoCorrente.Note.startsWith(note + QStringLiteral("\r\n- Con riferimento alla retribuzione")));
    EXPECT_TRUE(f.ContrattoCorrente.Note.endsWith(QStringLiteral("espressamente concordati;")));
    EXPECT_EQ(f.sg_note->rowCount(), 3);
    Scrivi(f.edit_retribuzione_lorda, QStringLiteral("1500"));
    EXPECT_EQ(f.edit_valore_superminimo->text(), TestoImporto(1500 - minimo));
    f.check_superminimo_auto->click();
    EXPECT_EQ(f.ContrattoCorrente.Note, note);
    EXPECT_DOUBLE_EQ(f.ContrattoCorrente.RetribuzioneLorda, 0);
    EXPECT_FALSE(f.ContrattoCorrente.SuperminimoAutomatico);
    // Ticked again, then the pay unlinked: the automatic superminimum goes with its clause.
    f.check_superminimo_auto->click();
    f.check_paga_minimo->click();
    EXPECT_FALSE(f.check_superminimo_auto->isChecked());
    EXPECT_FALSE(f.ContrattoCorrente.SuperminimoAutomatico);
    EXPECT_EQ(f.ContrattoCorrente.Note, note);

    // Seniority increments typed by hand only when not automatic.
    EXPECT_FALSE(f.edit_valore_scatti->isEnabled());
    f.cb_scatti_automatici->click();
    EXPECT_TRUE(f.edit_valore_scatti->isEnabled());
    Scrivi(f.edit_valore_scatti, QStringLiteral("12,5"));
    EXPECT_EQ(f.edit_valore_scatti->text(), QStringLiteral("12,50"));
    EXPECT_DOUBLE_EQ(f.ContrattoCorrente.ValoreScatti, 12.5);
    EXPECT_FALSE(f.ContrattoCorrente.ScattiAutomatici);
}

// What the clerk types in an amount, hour or day field stays as typed: a text that is no number
// ("1e308" in the opening TFR, "1.2.3", "12,345,6", a letter in the hours of the last week or in
// the meals) is never read as another number ("1e308" is not 1.308,00 €): it shows in red and
// "Salva" refuses it, naming the field, on its tab, saving nothing. A number typed keeps its value
// and its digits: "99999999999" shows "99999999999,00" (not "…,0001") and is refused as out of
// range; "1500,125" keeps its three decimals.
TEST_P(Tform_KVTContrattiTest, TextsThatAreNoNumberAreKeptAndRefusedAtSave)
{
    const QString numero = Salva(Convivente());
    const QStringList prima = Righe(numero);
    Tform_KVTContratti f;
    f.show();
    Apri(f, numero);
    struct Caso
    {
        QWidget* scheda;
        QLineEdit* edit;
        QString scritto;
        QString campo;
        QString regola;
    };
    const QString decimali = KVTRegolaNumeroAtteso();
    const Caso casi[] = {
        {f.ts_Storico, f.edit_storico_tfr_maturato_anno_precedente, QStringLiteral("1e308"),
         QStringLiteral("TFR maturato fino all'anno preced."), decimali},
        {f.ts_Storico, f.edit_storico_tfr_maturato_anno_corrente, QStringLiteral("1.2.3"),
         QStringLiteral("TFR maturato anno corrente"), decimali},
        {f.ts_Storico, f.edit_storico_tredicesima_maturata, QStringLiteral("12,345,6"),
         QStringLiteral("Importo tredicesima maturato"), decimali},
        {f.ts_Storico, f.edit_storico_lavorato_ultima_sett, QStringLiteral("12h"),
         QStringLiteral("Lavorato nell'ultima settimana"), decimali},
        {f.ts_Estremi_Contratto, f.edit_pasti, QStringLiteral("5a"), QStringLiteral("Numero Pasti"),
         QStringLiteral("Scrivere solo cifre, senza segni né spazi (per esempio 30).")},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.scritto.toStdString());
        const QString primaDelCampo = c.edit->text();
        f.pc_contratto->setCurrentWidget(c.scheda);
        c.edit->clear();
        KVTDigitaCampo(c.edit, c.scritto);
        EXPECT_EQ(c.edit->text(), c.scritto);
        EXPECT_TRUE(c.edit->toolTip().startsWith(QStringLiteral("Non è un numero"))) << c.edit->toolTip().toStdString();
        if (c.edit == f.edit_storico_tfr_maturato_anno_precedente)
        {
            EXPECT_FALSE(KVTSalvaSchermata(&f, Schermata(GetParam(), QStringLiteral("5-Storico-non-un-numero"))).isEmpty());
        }
        f.pc_contratto->setCurrentWidget(f.ts_Ana_Contratto);
        interazione.Messaggi.clear();
        interazione.Domande.clear();
        f.cmd_salva->click();
        EXPECT_EQ(interazione.Messaggi,
                  QStringList{QStringLiteral("Il campo \"") + c.campo + QStringLiteral("\" non contiene un numero: \"") +
                              c.scritto + QStringLiteral("\".\r\n\r\n") + c.regola +
                              QStringLiteral("\r\n\r\nNulla è stato salvato: correggere il campo.")});
        EXPECT_TRUE(interazione.Domande.isEmpty());
        EXPECT_EQ(f.pc_contratto->currentWidget(), c.scheda);
        EXPECT_EQ(f.focusWidget(), c.edit);
        EXPECT_EQ(c.edit->text(), c.scritto);
        EXPECT_TRUE(f.pc_contratto->isEnabled());
        EXPECT_EQ(Righe(numero), prima);
        c.edit->setText(primaDelCampo);
    }

    // Numbers keep their value and their digits.
    f.pc_contratto->setCurrentWidget(f.ts_Storico);
    f.edit_storico_tfr_maturato_anno_precedente->clear();
    KVTDigitaCampo(f.edit_storico_tfr_maturato_anno_precedente, QStringLiteral("99999999999"));
    EXPECT_EQ(f.edit_storico_tfr_maturato_anno_precedente->text(), QStringLiteral("99999999999,00"));
    interazione.Messaggi.clear();
    f.cmd_salva->click();
    EXPECT_EQ(interazione.Messaggi.value(0),
              QStringLiteral("Il campo \"TFR maturato fino all'anno preced.\" può valere da 0 a 1.000.000 (euro): il "
                             "valore 99.999.999.999 non è ammesso.\r\n\r\nIl contratto e i suoi movimenti storici non "
                             "sono stati salvati."));
    EXPECT_EQ(Righe(numero), prima);
    f.edit_storico_tfr_maturato_anno_precedente->clear();
    KVTDigitaCampo(f.edit_storico_tfr_maturato_anno_precedente, QStringLiteral("1500.125"));
    EXPECT_EQ(f.edit_storico_tfr_maturato_anno_precedente->text(), QStringLiteral("1500,125"));
    EXPECT_NEAR(f.LeggiStorico().TFRMaturatoAnnoPrecedente, 1500.125, 1e-9);
}

// An amount field of the window reads each text of the table as the page's boxes read it: the
// number, written again on leaving the field as the window shows amounts ("1.234,56" becomes
// "1234,56"), or, for a text that is no number or is read two ways ("1.500"), the field in red and
// "Salva" refused, naming the field, saving nothing. The window keeps every decimal typed: "409,185"
// is 409,185 (an opening balance of TFR counts fractions of a cent).
TEST_P(Tform_KVTContrattiTest, AnAmountFieldReadsEveryTextAsThePageDoes)
{
    const QString numero = Salva(Convivente());
    const QStringList prima = Righe(numero);
    Tform_KVTContratti f;
    f.show();
    Apri(f, numero);
    f.pc_contratto->setCurrentWidget(f.ts_Storico);
    QLineEdit* tfr = f.edit_storico_tfr_maturato_anno_corrente;
    for (const SKVTTestoImporto& t : KVTTestiImporti())
    {
        SCOPED_TRACE(t.Testo);
        tfr->clear();
        KVTDigitaCampo(tfr, QString::fromUtf8(t.Testo));
        if (t.Valore)
        {
            EXPECT_TRUE(tfr->hasAcceptableInput());
            EXPECT_DOUBLE_EQ(f.LeggiStorico().TFRMaturatoAnnoCorrente, *t.Valore);
            EXPECT_EQ(tfr->text(), QString::fromUtf8(t.Finestra));
            continue;
        }
        EXPECT_EQ(tfr->text(), QString::fromUtf8(t.Testo));
        EXPECT_FALSE(tfr->hasAcceptableInput());
        if (QString::fromUtf8(t.Testo) == QLatin1String("1.500"))
        {
            EXPECT_FALSE(
                KVTSalvaSchermata(&f, Schermata(GetParam(), QStringLiteral("5-Storico-due-letture"))).isEmpty());
        }
        interazione.Messaggi.clear();
        f.cmd_salva->click();
        EXPECT_EQ(interazione.Messaggi,
                  QStringList{QStringLiteral("Il campo \"TFR maturato anno corrente\" ") + t.Motivo +
                              QStringLiteral("\r\n\r\nNulla è stato salvato: correggere il campo.")});
        EXPECT_EQ(f.focusWidget(), tfr);
        EXPECT_EQ(Righe(numero), prima);
    }
}

KVT_SU_ENTRAMBI(Tform_KVTContrattiTest);
