/*
 * Imports the database of the earlier program from an Access file. The browse command creates a
 * TKVTImport when there is none, lets the user pick a file and connects it while the bar follows
 * the tables read. The import command checks the tables and the mode, counts the workers from the
 * starting code and runs ImportaArchivio with a Progresso feeding the bar, counter and log box. It
 * then writes the outcome to the program log and to LogImport.txt and shows a summary. Occupata
 * marks the busy state shared by both commands, so that a close or Esc becomes a cancel request.
 * Rilascia drops the import object after every import, so the next run needs a new file choice.
 */
#include "U_kvtimportdbaccess_form.h"

#include "U_kvtimport.h"
#include "u_KVTApplicazione.h"
#include "u_KVTCampiDataOra.h"
#include "u_KVTIni.h"
#include "u_KVTInterazione.h"
#include "u_KVTLog.h"
#include "u_KVTUtilsQt.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDateEdit>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace
{
// The source name under which the outcome of an import goes to the program log; it equals the
// class name.
const QString kNome = QStringLiteral("Tform_KVTImportDBAccess");

// Keeps year and month and sets the day to 1: the 17th of a month becomes the 1st of the same
// month and year.
QDate PrimoDelMese(const QDate& data)
{
    return QDate(data.year(), data.month(), 1);
}
} // namespace

/// While the file is read or the import runs: the busy cursor, and the window does not close.
class Tform_KVTImportDBAccess::Occupata
{
  public:
    // Sets the busy flag and the override cursor; the destructor undoes both even when an
    // exception leaves the scope, so neither stays set after a throw.
    explicit Occupata(Tform_KVTImportDBAccess& finestra) : m_f(finestra)
    {
        m_f.m_occupata = true;
        QApplication::setOverrideCursor(Qt::BusyCursor);
    }
    ~Occupata()
    {
        QApplication::restoreOverrideCursor();
        m_f.m_occupata = false;
    }
    // A copy would restore the cursor a second time and clear the flag while the original is still
    // alive.
    Occupata(const Occupata&) = delete;
    Occupata& operator=(const Occupata&) = delete;

  private:
    Tform_KVTImportDBAccess& m_f;
};

/// The window's bar, counter and log box as the run's progress; the cancel command stops the
/// run between two workers.
class Tform_KVTImportDBAccess::Progresso final : public IKVTProgresso
{
  public:
    explicit Progresso(Tform_KVTImportDBAccess& finestra) : m_f(finestra) {}
    // Does nothing, because aImportaExecute has already set the bar's maximum from ContaDipendenti
    // before the run starts.
    void Avvia(const QString&, int) override {}
    // Counts one step per worker. processEvents is what lets a click on Annulla reach
    // aAnnullaImportExecute during the run; after that click this returns false.
    bool Avanza(const QString& testo) override
    {
        m_f.pg_import->setValue(m_f.pg_import->value() + 1);
        m_f.label_num_anagrafiche->setText(testo);
        QApplication::processEvents();
        return !(m_f.m_import && m_f.m_import->Annullato);
    }
    void Registra(const QString& riga) override { m_f.Registra(riga); }

  private:
    Tform_KVTImportDBAccess& m_f;
};

// No import object exists until a file is chosen or ImpostaImport is called; the window is built
// by code, without a designer file.
Tform_KVTImportDBAccess::Tform_KVTImportDBAccess(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("form_KVTImportDBAccess"));
    setWindowTitle(QStringLiteral("Importazione DB ACCESS"));
    setMinimumSize(574, 521);
    resize(640, 600);
    // The default choice opens in the user's home folder; an empty result means the dialog was
    // cancelled.
    SceltaFile = [](QWidget* genitore)
    {
        return QFileDialog::getOpenFileName(genitore, QStringLiteral("Apri Database"), QDir::homePath(),
                                            QStringLiteral("Microsoft Data Access (*.mdb)"));
    };

    auto* principale = new QVBoxLayout(this);
    principale->setContentsMargins(0, 0, 0, 8);
    principale->addWidget(
        KVTTestataFinestra(this, QStringLiteral("Importazione Database Versione 3.4.15.52"), &label_title));
    // The section headings reuse the font of the header label.
    QFont grassetto = label_title->font();

    auto* corpo = new QVBoxLayout();
    corpo->setContentsMargins(8, 4, 8, 4);
    principale->addLayout(corpo, 1);

    aSfoglia = new QAction(QStringLiteral("&Sfoglia"), this);
    aSfoglia->setObjectName(QStringLiteral("aSfoglia"));
    connect(aSfoglia, &QAction::triggered, this, &Tform_KVTImportDBAccess::aSfogliaExecute);
    aImporta = new QAction(QStringLiteral("&Importa"), this);
    aImporta->setObjectName(QStringLiteral("aImporta"));
    connect(aImporta, &QAction::triggered, this, &Tform_KVTImportDBAccess::aImportaExecute);
    aAnnullaImport = new QAction(QStringLiteral("&Annulla"), this);
    aAnnullaImport->setObjectName(QStringLiteral("aAnnullaImport"));
    connect(aAnnullaImport, &QAction::triggered, this, &Tform_KVTImportDBAccess::aAnnullaImportExecute);
    aEsci = new QAction(QStringLiteral("&Esci"), this);
    aEsci->setObjectName(QStringLiteral("aEsci"));
    connect(aEsci, &QAction::triggered, this, &Tform_KVTImportDBAccess::aEsciExecute);
    // Each button follows its action's enabled state through the changed signal, so enabling the
    // action is the only switch needed. autoDefault is off so that Enter does not press a button
    // of the dialog.
    auto pulsante = [this](QAction* azione, const char* nome)
    {
        auto* b = new QPushButton(azione->text(), this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setAutoDefault(false);
        b->setEnabled(azione->isEnabled());
        connect(b, &QPushButton::clicked, azione, &QAction::trigger);
        connect(azione, &QAction::changed, b, [b, azione] { b->setEnabled(azione->isEnabled()); });
        return b;
    };

    auto* etichettaPercorso = new QLabel(QStringLiteral("Percorso Database"), this);
    etichettaPercorso->setFont(grassetto);
    corpo->addWidget(etichettaPercorso);
    auto* rigaPercorso = new QHBoxLayout();
    edit_path_db = new QLineEdit(this);
    edit_path_db->setObjectName(QStringLiteral("edit_path_db"));
    edit_path_db->setReadOnly(true);
    rigaPercorso->addWidget(edit_path_db, 1);
    rigaPercorso->addWidget(pulsante(aSfoglia, "cmd_sfoglia"));
    corpo->addLayout(rigaPercorso);

    auto* griglia = new QGridLayout();
    auto* etichettaData = new QLabel(QStringLiteral("Data inizio elaborazione"), this);
    etichettaData->setFont(grassetto);
    griglia->addWidget(etichettaData, 0, 0);
    dtp_data_inizio_elaborazione = new TKVTCampoData(this);
    dtp_data_inizio_elaborazione->setObjectName(QStringLiteral("dtp_data_inizio_elaborazione"));
    dtp_data_inizio_elaborazione->setCalendarPopup(true);
    dtp_data_inizio_elaborazione->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    connect(dtp_data_inizio_elaborazione, &QDateEdit::editingFinished, this,
            &Tform_KVTImportDBAccess::dtp_data_inizio_elaborazioneExit);
    griglia->addWidget(dtp_data_inizio_elaborazione, 1, 0, Qt::AlignTop);
    auto* nota =
        new QLabel(QStringLiteral("La data di inizio elaborazione sarà comune a tutti quei contratti importati "
                                  "nel nuovo software che non avevano associato alcun cedolino"),
                   this);
    nota->setWordWrap(true);
    griglia->addWidget(nota, 0, 1, 2, 1);
    griglia->setColumnStretch(1, 1);
    corpo->addLayout(griglia);

    auto* modo = new QGroupBox(QStringLiteral("Modalità di importazione"), this);
    modo->setObjectName(QStringLiteral("radio_modo_import"));
    auto* voci = new QVBoxLayout(modo);
    radio_modo_import = new QButtonGroup(this);
    const QStringList testi = {
        QStringLiteral("Collega contratto alla tabella dei minimi retributivi e utilizza l'adeguamento automatico "
                       "del superminimo"),
        QStringLiteral("Inserisci valori retributivi fissi senza aggiornamento automatico dei minimi retributivi")};
    // The button id equals its index and is the mode passed to ImportaArchivio (0 linked to the
    // minimum tables, 1 fixed values). Neither button starts checked, so checkedId stays -1 until
    // the user chooses.
    for (int i = 0; i < testi.size(); ++i)
    {
        auto* voce = new QRadioButton(modo);
        voce->setObjectName(QStringLiteral("radio_modo_%1").arg(i));
        // A radio button's own text does not wrap: the text is a label beside it.
        auto* riga = new QHBoxLayout();
        auto* testo = new QLabel(testi[i], modo);
        testo->setWordWrap(true);
        testo->setBuddy(voce);
        riga->addWidget(voce, 0, Qt::AlignTop);
        riga->addWidget(testo, 1);
        voci->addLayout(riga);
        radio_modo_import->addButton(voce, i);
        (i == 0 ? radio_modo_0 : radio_modo_1) = voce;
    }
    corpo->addWidget(modo);

    auto* righe = new QGridLayout();
    righe->addWidget(new QLabel(QStringLiteral("Codice dipendente di partenza :"), this), 0, 0);
    edit_cod_dip_start = new QLineEdit(this);
    edit_cod_dip_start->setObjectName(QStringLiteral("edit_cod_dip_start"));
    // Worker codes have at most six characters.
    edit_cod_dip_start->setMaxLength(6);
    edit_cod_dip_start->setMaximumWidth(90);
    righe->addWidget(edit_cod_dip_start, 0, 1);
    righe->addWidget(new QLabel(QStringLiteral("Anagrafiche da importare :"), this), 1, 0);
    label_num_anagrafiche = new QLabel(QStringLiteral("0 di 0"), this);
    label_num_anagrafiche->setObjectName(QStringLiteral("label_num_anagrafiche"));
    label_num_anagrafiche->setFont(grassetto);
    righe->addWidget(label_num_anagrafiche, 1, 1);
    righe->setColumnStretch(2, 1);
    corpo->addLayout(righe);
    pg_import = new QProgressBar(this);
    pg_import->setObjectName(QStringLiteral("pg_import"));
    // After these three calls the range is 0..1 with value 0: an empty bar rather than the busy
    // indicator that a 0..0 range shows.
    pg_import->setRange(0, 0);
    pg_import->setValue(0);
    pg_import->setMaximum(1);
    corpo->addWidget(pg_import);

    auto* etichettaLog = new QLabel(QStringLiteral("Log importazione"), this);
    etichettaLog->setFont(grassetto);
    corpo->addWidget(etichettaLog);
    memo_log = new QPlainTextEdit(this);
    memo_log->setObjectName(QStringLiteral("memo_log"));
    memo_log->setReadOnly(true);
    memo_log->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo_log->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    corpo->addWidget(memo_log, 1);

    // Importa needs a file, Annulla a run in progress.
    aImporta->setEnabled(false);
    aAnnullaImport->setEnabled(false);
    auto* pulsanti = new QHBoxLayout();
    pulsanti->setContentsMargins(8, 0, 8, 0);
    pulsanti->addStretch(1);
    pulsanti->addWidget(pulsante(aImporta, "cmd_importa"));
    pulsanti->addWidget(pulsante(aAnnullaImport, "cmd_annulla"));
    pulsanti->addWidget(pulsante(aEsci, "cmd_esci"));
    principale->addLayout(pulsanti);

    // The start date defaults to the first of the current month; showEvent repeats this each time
    // the window appears.
    dtp_data_inizio_elaborazione->setDate(PrimoDelMese(QDate::currentDate()));
}

Tform_KVTImportDBAccess::~Tform_KVTImportDBAccess() = default;

void Tform_KVTImportDBAccess::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Every showing resets the date, so a value left by an earlier showing does not carry over.
    dtp_data_inizio_elaborazione->setDate(PrimoDelMese(QDate::currentDate()));
}

void Tform_KVTImportDBAccess::dtp_data_inizio_elaborazioneExit()
{
    // Any day the user types is moved to the first of its month when editing ends.
    dtp_data_inizio_elaborazione->setDate(PrimoDelMese(dtp_data_inizio_elaborazione->date()));
}

// Importa is enabled only for a non-null object that reports a connection; passing null disables
// it.
void Tform_KVTImportDBAccess::ImpostaImport(std::unique_ptr<TKVTImport> import)
{
    m_import = std::move(import);
    aImporta->setEnabled(m_import && m_import->Connesso());
}

QStringList Tform_KVTImportDBAccess::RigheLog() const
{
    const QString testo = memo_log->toPlainText();
    // An empty box gives an empty list, not a list with one empty line.
    return testo.isEmpty() ? QStringList() : testo.split(u'\n');
}

void Tform_KVTImportDBAccess::Registra(const QString& riga)
{
    memo_log->appendPlainText(riga);
    // Scrolls to the bottom so that the newest line is always visible.
    memo_log->verticalScrollBar()->setValue(memo_log->verticalScrollBar()->maximum());
}

// Disconnects and destroys the import object. It is called on every path that ends an import,
// including the exception path.
void Tform_KVTImportDBAccess::Rilascia()
{
    if (m_import)
        m_import->Disconnetti();
    m_import.reset();
    // A new import needs a new choice of file.
    aImporta->setEnabled(false);
    aAnnullaImport->setEnabled(false);
}

void Tform_KVTImportDBAccess::aSfogliaExecute()
{
    // During a run aSfoglia stays enabled, and processEvents in the callbacks could deliver its
    // click; this guard refuses it.
    if (m_occupata)
        return;
    try
    {
        // The first browse creates the import object; later ones reuse it.
        if (!m_import)
            m_import = std::make_unique<TKVTImport>();
        const QString percorso = SceltaFile ? SceltaFile(this) : QString();
        // A cancelled dialog changes nothing: the earlier path and connection stay.
        if (percorso.isEmpty())
            return;
        edit_path_db->setText(percorso);
        // The earlier file is released first; Importa stays off until the new connection succeeds.
        m_import->Disconnetti();
        aImporta->setEnabled(false);

        // The file is read by the program's helper: the bar shows its tables, "Annulla" ends it.
        const Occupata occupata(*this);
        // Clears a cancel left from before, which would otherwise stop this reading at once.
        m_import->Annullato = false;
        aSfoglia->setEnabled(false);
        aAnnullaImport->setEnabled(true);
        pg_import->setFormat(QStringLiteral("Lettura tabelle: %v di %m"));
        // A 0..0 range shows the busy indicator until the helper reports how many tables there
        // are.
        pg_import->setRange(0, 0);
        // For example, 5 of 12 tables read sets the range to 0..12 and the value to 5, shown as
        // "Lettura tabelle: 5 di 12". A count of 0 keeps the busy display. The callback returns
        // false once Annulla has been pressed.
        m_import->AvanzamentoLettura = [this](int lette, int tabelle, const QString&)
        {
            if (tabelle > 0 && pg_import->maximum() != tabelle)
                pg_import->setRange(0, tabelle);
            if (tabelle > 0)
                pg_import->setValue(lette);
            QApplication::processEvents();
            return !(m_import && m_import->Annullato);
        };
        const bool connesso = m_import->Connetti(percorso);
        // The callback captures this window, so it is removed before the object outlives the
        // reading; the cancel flag is cleared for the next command.
        m_import->AvanzamentoLettura = nullptr;
        m_import->Annullato = false;
        aSfoglia->setEnabled(true);
        aAnnullaImport->setEnabled(false);
        pg_import->setFormat(QStringLiteral("%p%"));
        // The bar goes back to empty with a percentage text.
        pg_import->setRange(0, 1);
        pg_import->setValue(0);
        if (connesso)
        {
            Registra(QStringLiteral("Connessione al database ") + percorso + QStringLiteral(" avvenuta con successo"));
            aImporta->setEnabled(true);
            return;
        }
        // A reading stopped by the user is only logged; a failure is logged and also shown in an
        // error box.
        if (m_import->LetturaAnnullata())
        {
            Registra(QStringLiteral("Lettura del database ") + percorso + QStringLiteral(" annullata dall'utente"));
            return;
        }
        Registra(QStringLiteral("Impossibile connettersi al database ") + percorso);
        Registra(m_import->ErroreConnessione());
        KVTInterazione().Messaggio(m_import->ErroreConnessione(), TKVTTipoMessaggio::Errore);
    }
    catch (...)
    {
        // Occupata is already destroyed here, so the cursor and the busy flag are restored before
        // the box appears.
        KVTMostraEccezione(std::current_exception());
    }
}

void Tform_KVTImportDBAccess::aImportaExecute()
{
    // Without an import object Importa is disabled anyway; the guard covers a direct call and a
    // call during a run.
    if (!m_import || m_occupata)
        return;
    try
    {
        // When the table check fails, every problem is logged and the object is released, so the
        // file must be chosen again.
        if (!m_import->VerificaTabelle())
        {
            for (const QString& problema : m_import->ProblemiTabelle())
                Registra(problema);
            Registra(QStringLiteral("Database NON corretto - La procedura non può essere avviata"));
            Rilascia();
            return;
        }
        Registra(QStringLiteral("Database corretto - La procedura può essere avviata"));
        // checkedId is -1 when no mode is checked; the object is released in this case too.
        if (radio_modo_import->checkedId() < 0)
        {
            Registra(QStringLiteral("Selezionare la modalità di importazione"));
            KVTInterazione().Messaggio(QStringLiteral("Selezionare la modalità di importazione"),
                                       TKVTTipoMessaggio::Informazione);
            Rilascia();
            return;
        }
        // Normalised again because the picker may hold a day other than the 1st if editing never
        // finished.
        m_import->DataInizioElaborazione = PrimoDelMese(dtp_data_inizio_elaborazione->date());
        pg_import->setValue(0);
        // The count starts from the given worker code, and the counter shows "0 di N" before the
        // first worker.
        const int totale = m_import->ContaDipendenti(edit_cod_dip_start->text());
        pg_import->setMaximum(totale);
        pg_import->setValue(0);
        label_num_anagrafiche->setText(QStringLiteral("0 di %1").arg(totale));
        m_import->Annullato = false;
        aAnnullaImport->setEnabled(true);
        aImporta->setEnabled(false);
        // The busy state covers only ImportaArchivio: it ends before the log file and the message,
        // so the window can be closed again from then on.
        Progresso progresso(*this);
        {
            const Occupata occupata(*this);
            m_import->ImportaArchivio(edit_cod_dip_start->text(), progresso, totale, radio_modo_import->checkedId());
        }
        // Successo and Annullata are logged as normal entries; any other outcome is logged as an
        // error.
        const TKVTEsitoImportazione esito = m_import->Esito();
        if (esito == TKVTEsitoImportazione::Successo)
            KVTScriviLog(kNome, QStringLiteral("IMPORTAZIONE DATABASE: Importazione DB eseguita con successo"), 1);
        else if (esito == TKVTEsitoImportazione::Annullata)
            KVTScriviLog(kNome, QStringLiteral("IMPORTAZIONE DATABASE: Importazione DB annullata dall'utente"), 1);
        else
            KVTScriviLog(kNome, QStringLiteral("ERRORE - IMPORTAZIONE DATABASE: Errore nell'importazione del DB"), 99);
        // An empty log folder means no file is written and the message reports it. The lines are
        // joined with CRLF plus a final one, so "a","b" becomes "a\r\nb\r\n", written as UTF-8.
        const QString cartella = CartellaLog();
        const QString file = cartella + QStringLiteral("LogImport.txt");
        const bool salvato =
            !cartella.isEmpty() &&
            ScriviFileRiservato(file, RigheLog().join(QStringLiteral("\r\n")).append(QStringLiteral("\r\n")).toUtf8());
        label_num_anagrafiche->setText(QStringLiteral("TERMINATA"));
        // The outcome, what was imported and what not (a few codes: the log file has them all).
        const QString messaggio = m_import->TestoEsito() + QStringLiteral("\r\n\r\n") +
                                  m_import->Riepilogo(10).join(QStringLiteral("\r\n")).trimmed() +
                                  QStringLiteral("\r\n\r\n") +
                                  (salvato ? QStringLiteral("File di log salvato nella cartella ") + file
                                           : QStringLiteral("Impossibile salvare il file di log ") + file);
        // The object is released before the message, leaving Importa and Annulla disabled. The box
        // is a warning only when the outcome is Errori.
        Rilascia();
        KVTInterazione().Messaggio(messaggio, esito == TKVTEsitoImportazione::Errori ? TKVTTipoMessaggio::Avviso
                                                                                     : TKVTTipoMessaggio::Informazione);
    }
    catch (...)
    {
        // Releasing also switches Annulla off; Occupata has already restored the cursor and the
        // flag.
        Rilascia();
        KVTMostraEccezione(std::current_exception());
    }
}

void Tform_KVTImportDBAccess::aAnnullaImportExecute()
{
    // Only sets the flag, which the next progress callback reads; with no import object it does
    // nothing.
    if (m_import)
        m_import->Annullato = true;
}

void Tform_KVTImportDBAccess::aEsciExecute()
{
    // close goes through closeEvent, so during a run this becomes a cancel request.
    close();
}

void Tform_KVTImportDBAccess::closeEvent(QCloseEvent* evento)
{
    // The window stays while the file is read or the import runs: closing it asks them to stop.
    if (m_occupata)
    {
        aAnnullaImportExecute();
        // A close can arrive while busy only through processEvents inside a callback; ignoring it
        // keeps the window and the running import alive.
        evento->ignore();
        return;
    }
    QDialog::closeEvent(evento);
}

void Tform_KVTImportDBAccess::reject()
{
    if (m_occupata)
    {
        // Esc reaches reject rather than closeEvent, so it gets the same treatment here.
        aAnnullaImportExecute();
        return;
    }
    QDialog::reject();
}
