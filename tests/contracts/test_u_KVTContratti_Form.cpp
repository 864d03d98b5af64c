#include "U_kvtcontratti.h"
#include "kvt_test_support.h"
#include "u_KVTAnagrafiche.h"
#include "u_KVTContratti_Form.h"
#include "u_KVTDatabase.h"
#include "u_KVTDatiStorici.h"
#include "u_KVTMinimiRetributivi.h"
#include "u_KVTUtilsQt.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimeEdit>
#include <QToolButton>

namespace
{
const QString kAttenzione = QStringLiteral("\r\n\r\nATTENZIONE: questa operazione può comportare variazioni in busta "
                                           "paga.\r\nRielaborare gli eventuali cedolini.");
const QString kConflitto = QStringLiteral("Non tutti gli orari inseriti sono stati salvati correttamente a causa di "
                                          "conflitti con altri orari esistenti");

SKVTOrariDiLavoro Fascia(int giorno, int da, int a)
{
    SKVTOrariDiLavoro f = InizializzaOrariDiLavoro();
    f.NumGiornoSet = giorno;
    f.OraDa = da;
    f.OraA = a;
    f.NumOre = a - da;
    return f;
}

/// A live-in contract of table A paid by the month, linked to the minimum, six mornings a week,
/// between the persons DAT1 (employer), DIP1 (worker) and PAS1 (assisted person).
SKVTDatiContratto Convivente(const QDate& inizio = QDate(2025, 3, 1))
{
    SKVTDatiContratto c = InizializzaDatiContratto();
    c.DataInizioVal = inizio;
    c.Datore.Codice = QStringLiteral("DAT1");
    c.Dipendente.Codice = QStringLiteral("DIP1");
    c.PersonaAssistita.Codice = QStringLiteral("PAS1");
    c.IndLuogoLav = QStringLiteral("VIA ROMA 12");
    c.CapLuogoLav = QStringLiteral("20121");
    c.CittaLuogoLav = QStringLiteral("MILANO");
    c.ProvLuogoLav = QStringLiteral("MI");
    c.Qualifiche_ID = 19;
    c.Livello_Cod = QStringLiteral("ABS");
    c.Cuaf = 1;
    c.DataAss = QDate(2025, 3, 10);
    c.DataIni = QDate(2025, 3, 10);
    c.TipoAssunzione = QStringLiteral("TEMPO DETERMINATO");
    c.DataFineContratto = QDate(2026, 3, 10);
    c.DataPatrono = QDate(2000, 12, 7);
    c.GiornoRip = 7;
    c.MetodoRetribuzione = 0;
    c.Convivenza = 1;
    c.Pasti = 52;
    c.Pernott = 26;
    c.SedeInps = QStringLiteral("MILANO");
    c.CodInps = QStringLiteral("1234567890");
    c.Note = QStringLiteral("Vitto e alloggio presso il datore\r\nRiposo la domenica");
    c.ServContratto = c.ServBusta = true;
    for (int g = 1; g <= 6; ++g)
        c.OrariDiLavoro.append(Fascia(g, 480, 780));
    c.OrariDiLavoro.append(Fascia(1, 900, 1080));
    c.OrariDiLavoroCount = static_cast<int>(c.OrariDiLavoro.size());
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

/// The row (0-based) of a value in the first column of a SELECT: what a picker row is chosen by.
int Riga(const QString& sql, const QVariantList& parametri, const QString& valore)
{
    TKVTDatabase db;
    db.Apri(sql, parametri);
    int r = 0;
    for (db.First(); !db.Eof(); db.Next(), ++r)
        if (db.Fields(0).AsString() == valore)
            return r;
    ADD_FAILURE() << "no row " << valore.toStdString();
    return -1;
}

int RigaPersona(const char* flag, const QString& codice)
{
    return Riga(QStringLiteral("SELECT Codice FROM vw_Anagrafiche WHERE ") + QString::fromLatin1(flag) +
                    QStringLiteral(" = 1 ORDER BY Cognome"),
                {}, codice);
}

int RigaLivello(const QString& codice, const QDate& data)
{
    return Riga(QStringLiteral("SELECT Codice FROM vw_MinimiRetributivi WHERE DataInizioVal <= ? AND (DataFineVal > ? "
                               "OR DataFineVal IS NULL) ORDER BY Codice"),
                {data, data}, codice);
}

int RigaQualifica(int id)
{
    return Riga(QStringLiteral("SELECT ID_Qualifiche FROM vw_Qualifiche ORDER BY Testo"), {}, QString::number(id));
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
        struct P
        {
            const char *codice, *cognome, *nome;
            bool datore, dipendente, assistita;
        };
        const P persone[] = {
            {"DAT1", "ROSSI", "MARIO", true, false, false},    {"DAT2", "BIANCHI", "ANNA", true, false, false},
            {"DIP1", "POPESCU", "ANA MARIA", false, true, false}, {"DIP2", "VERDI", "LUCIA", false, true, false},
            {"PAS1", "ROSSI", "ADELE", false, false, true},
        };
        for (const P& p : persone)
        {
            SKVTDatiAnagrafica a = InizializzaDatiAnagrafica();
            a.Codice = QString::fromLatin1(p.codice);
            a.Cognome = QString::fromLatin1(p.cognome);
            a.Nome = QString::fromLatin1(p.nome);
            a.FlgDatore = p.datore;
            a.FlgDipendente = p.dipendente;
            a.FlgPersAssistita = p.assistita;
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
    KVTScegliVoce(f.combo_cuaf, QStringLiteral("SI"));
    f.edit_codice_inps->setText(QStringLiteral("1234567890"));
    f.edit_sede_inps->setText(QStringLiteral("MILANO"));

    // A new contract takes pay method, live-in choice, board and the pay from its level.
    const QDate oggi = QDate::currentDate();
    const SKVTMinimoRetributivo livello = TKVTMinimiRetributivi().Trova(QStringLiteral("ABS"), oggi);
    ASSERT_EQ(livello.Tipologia, 0);
    interazione.RigheScelte = {RigaLivello(QStringLiteral("ABS"), oggi)};
    f.pc_contratto->setCurrentWidget(f.ts_Estremi_Contratto);
    f.cmd_livello->click();
    EXPECT_EQ(interazione.SelezioniRichieste.last().Parametri, (QVariantList{oggi, oggi}));
    EXPECT_EQ(f.combo_metodo_retribuzione->currentText(), QStringLiteral("PAGA MENSILE"));
    EXPECT_EQ(f.combo_convivenza->currentText(), QStringLiteral("SI"));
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
    EXPECT_EQ(KVTRigaGriglia(f.sg_orari_lavoro, 1),
              (QStringList{QStringLiteral("Lunedì"), QStringLiteral("15:00"), QStringLiteral("18:00"),
                           QStringLiteral("03:00")}));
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
    EXPECT_EQ(f.edit_storico_tfr_maturato_anno_precedente->text(), QStringLiteral("1234,5000"));
    Scrivi(f.edit_storico_ferie_accantonate, QStringLiteral("3,25"));

    f.pc_contratto->setCurrentWidget(f.ts_Varie);
    f.check_contratto->setChecked(true);
    f.check_busta->setChecked(true);
    f.cmd_salva->click();

    EXPECT_TRUE(interazione.Domande.isEmpty()) << interazione.Domande.join(u'\n').toStdString();
    EXPECT_EQ(interazione.CauseProgresso.value(0), QStringLiteral("Esecuzione operazioni in corso. Attendere"));
    EXPECT_FALSE(f.pc_contratto->isEnabled());
    EXPECT_EQ(f.edit_codice->text(), QString());
    EXPECT_EQ(Elenco(f), QStringList{QStringLiteral("00001| |ROSSI MARIO|POPESCU ANA MARIA| ")});
    EXPECT_EQ(KVTRigheLog(QStringLiteral("TKVTContratti"), 1),
              QStringList{QStringLiteral("CONTRATTI: Inserito nuovo contratto NUM 00001")});

    SKVTDatiContratto atteso = Convivente();
    atteso.Note = f.combo_descrizione_nota->itemText(0) +
                  QStringLiteral("\r\nAssistenza anche nei giorni festivi su richiesta");
    atteso.DataPatrono = QDate(1900, 12, 7);
    atteso.OrariDiLavoro.clear();
    for (int g = 1; g <= 6; ++g)
        atteso.OrariDiLavoro.append(Fascia(g, 480, 780));
    atteso.OrariDiLavoro.insert(1, Fascia(1, 900, 1080));
    const QString numero = Salva(atteso);
    EXPECT_EQ(numero, QStringLiteral("00002"));
    // Apart from its number the contract is the one the logic stores from the same record.
    const auto senzaNumero = [](QStringList righe)
    {
        righe.removeIf([](const QString& r)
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
    EXPECT_EQ(f.edit_storico_tfr_maturato_anno_precedente->text(), QStringLiteral("1234,5000"));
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
        EXPECT_FALSE(KVTSalvaSchermata(&f, Schermata(GetParam(), QStringLiteral("minima-") + scheda->objectName())).isEmpty());
    }
    f.close();
    EXPECT_TRUE(avvisi.Avvisi.isEmpty()) << avvisi.Avvisi.join(u'\n').toStdString();
}

KVT_SU_ENTRAMBI(Tform_KVTContrattiTest);
