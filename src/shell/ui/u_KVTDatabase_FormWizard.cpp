#include "u_KVTDatabase_FormWizard.h"

#include "u_KVTGlobali.h"
#include "u_KVTIni.h"
#include "u_KVTUtilsQt.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
const QString kSQLite = QStringLiteral("QSQLITE");
const QString kPostgreSQL = QStringLiteral("QPSQL");
const QString kPortaPredefinita = QStringLiteral("5432");
/// The program's own SQLite file, in the program folder.
const QString kFileSQLite = QStringLiteral("KVT_GRUV");
/// The hints of the empty password field: with the values shown at the start it keeps the
/// stored password; with others the password must be typed.
const QString kPasswordInvariata = QStringLiteral("invariata se lasciata vuota");
const QString kPasswordDaScrivere = QStringLiteral("da scrivere: i dati del server sono cambiati");

QPixmap Pallino(const QColor& colore)
{
    QPixmap p(24, 24);
    p.fill(Qt::transparent);
    QPainter pittore(&p);
    pittore.setRenderHint(QPainter::Antialiasing);
    pittore.setBrush(colore);
    pittore.setPen(colore.darker());
    pittore.drawEllipse(2, 2, 20, 20);
    return p;
}
} // namespace

Tform_KVTDatabaseParametri::Tform_KVTDatabaseParametri(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("form_KVTDatabaseParametri"));
    setWindowTitle(KVTNomeProgramma());
    setFixedWidth(440);

    auto* principale = new QVBoxLayout(this);
    principale->setContentsMargins(0, 0, 0, 10);
    principale->setSizeConstraint(QLayout::SetFixedSize);

    principale->addWidget(KVTTestataFinestra(this, QStringLiteral("Connessione Database"), &label_title));
    QFont grassetto = label_title->font();

    auto* stato = new QHBoxLayout();
    stato->setContentsMargins(12, 4, 12, 4);
    auto* etichettaStato = new QLabel(QStringLiteral("STATO DATABASE :"), this);
    etichettaStato->setFont(grassetto);
    image_state_db = new QLabel(this);
    image_state_db->setObjectName(QStringLiteral("image_state_db"));
    label_state_db = new QLabel(QStringLiteral("CONNESSO"), this);
    label_state_db->setObjectName(QStringLiteral("label_state_db"));
    label_state_db->setFont(grassetto);
    stato->addWidget(etichettaStato);
    stato->addWidget(image_state_db);
    stato->addWidget(label_state_db);
    stato->addStretch();
    principale->addLayout(stato);

    m_campi = new QFormLayout();
    m_campi->setContentsMargins(12, 4, 12, 4);
    m_campi->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    cb_TipoDatabase = new QComboBox(this);
    cb_TipoDatabase->setObjectName(QStringLiteral("cb_TipoDatabase"));
    cb_TipoDatabase->addItem(QStringLiteral("File SQLite nella cartella del programma"), kSQLite);
    cb_TipoDatabase->addItem(QStringLiteral("Server PostgreSQL"), kPostgreSQL);
    edit_Server = new QLineEdit(this);
    edit_Server->setObjectName(QStringLiteral("edit_Server"));
    edit_Server->setPlaceholderText(QStringLiteral("nome o indirizzo del server, o cartella del socket"));
    edit_Porta = new QLineEdit(this);
    edit_Porta->setObjectName(QStringLiteral("edit_Porta"));
    edit_Porta->setValidator(new QIntValidator(1, 65535, edit_Porta));
    edit_Porta->setMaxLength(5);
    edit_UserName = new QLineEdit(this);
    edit_UserName->setObjectName(QStringLiteral("edit_UserName"));
    edit_Password = new QLineEdit(this);
    edit_Password->setObjectName(QStringLiteral("edit_Password"));
    // The password is never shown, not even as dots: the field starts empty and an empty field
    // keeps the stored password, for the server, port, database and user shown at the start only.
    edit_Password->setEchoMode(QLineEdit::Password);
    edit_Password->setPlaceholderText(kPasswordInvariata);
    edit_DBName = new QLineEdit(this);
    edit_DBName->setObjectName(QStringLiteral("edit_DBName"));
    label_nota = new QLabel(this);
    label_nota->setObjectName(QStringLiteral("label_nota"));
    label_nota->setWordWrap(true);
    QPalette grigio = label_nota->palette();
    grigio.setColor(QPalette::WindowText, QColor(90, 90, 90));
    label_nota->setPalette(grigio);
    m_campi->addRow(QStringLiteral("Database"), cb_TipoDatabase);
    m_campi->addRow(QStringLiteral("Server"), edit_Server);
    m_campi->addRow(QStringLiteral("Porta"), edit_Porta);
    m_campi->addRow(QStringLiteral("Nome utente"), edit_UserName);
    m_campi->addRow(QStringLiteral("Password"), edit_Password);
    m_campi->addRow(QStringLiteral("Nome database"), edit_DBName);
    m_campi->addRow(QString(), label_nota);
    principale->addLayout(m_campi);

    // The result of a test of the values typed, apart from the state of the program's own
    // connection shown above.
    label_errore = new QLabel(this);
    label_errore->setObjectName(QStringLiteral("label_errore"));
    label_errore->setWordWrap(true);
    label_errore->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label_errore->setStyleSheet(QStringLiteral("color: #b00000;"));
    label_errore->setContentsMargins(12, 4, 12, 4);
    label_errore->hide();
    principale->addWidget(label_errore);

    auto* pulsanti = new QHBoxLayout();
    pulsanti->setContentsMargins(12, 6, 12, 0);
    pulsanti->addStretch();
    cmd_annulla = new QPushButton(QStringLiteral("&Annulla"), this);
    cmd_annulla->setObjectName(QStringLiteral("cmd_annulla"));
    cmd_annulla->setAutoDefault(false);
    cmd_ok = new QPushButton(QStringLiteral("&OK"), this);
    cmd_ok->setObjectName(QStringLiteral("cmd_ok"));
    cmd_ok->setDefault(true);
    pulsanti->addWidget(cmd_annulla);
    pulsanti->addWidget(cmd_ok);
    principale->addLayout(pulsanti);
    connect(cmd_ok, &QPushButton::clicked, this, &Tform_KVTDatabaseParametri::cmd_okClick);
    connect(cmd_annulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(cb_TipoDatabase, &QComboBox::currentIndexChanged, this, [this] { AggiornaCampi(); });
    for (QLineEdit* campo : {edit_Server, edit_Porta, edit_UserName, edit_DBName})
        connect(campo, &QLineEdit::textChanged, this, [this] { AggiornaSuggerimentoPassword(); });

    ImpostaDatabase(kSQLite, QString());
}

QString Tform_KVTDatabaseParametri::DatiServer() const
{
    return QStringList{LeggiDriver(), edit_Server->text().trimmed().toLower(), edit_Porta->text().trimmed(),
                       edit_UserName->text().trimmed(), edit_DBName->text().trimmed()}
        .join(u'\n');
}

void Tform_KVTDatabaseParametri::AggiornaSuggerimentoPassword()
{
    edit_Password->setPlaceholderText(DatiServer() == m_datiIniziali ? kPasswordInvariata : kPasswordDaScrivere);
}

void Tform_KVTDatabaseParametri::AggiornaCampi()
{
    const QString driver = LeggiDriver();
    const bool server = driver == kPostgreSQL;
    // Each kind keeps its own database name: the SQLite file's name is no server database's.
    if (driver != m_tipoMostrato)
    {
        if (!m_tipoMostrato.isEmpty())
            m_nomi.insert(m_tipoMostrato, edit_DBName->text());
        edit_DBName->setText(m_nomi.value(driver, server ? QString() : kFileSQLite));
        m_tipoMostrato = driver;
    }
    edit_DBName->setPlaceholderText(server ? QStringLiteral("come sul server, es. kvt_gruv")
                                           : QString());
    for (QWidget* campo : {static_cast<QWidget*>(edit_Server), static_cast<QWidget*>(edit_Porta),
                           static_cast<QWidget*>(edit_UserName), static_cast<QWidget*>(edit_Password)})
        m_campi->setRowVisible(campo, server);
    if (auto* etichetta = qobject_cast<QLabel*>(m_campi->labelForField(edit_DBName)))
        etichetta->setText(server ? QStringLiteral("Nome database") : QStringLiteral("Nome del file"));
    label_nota->setText(server ? QStringLiteral("Il database deve esistere sul server e l'utente deve poter creare "
                                                "tabelle; lo schema viene creato al primo avvio. Il nome va scritto "
                                                "come sul server: maiuscole e minuscole contano.")
                               : QStringLiteral("Il file (con estensione .sqlite) è nella cartella del programma e "
                                                "viene creato al primo avvio."));
    if (server && edit_Porta->text().isEmpty())
        edit_Porta->setText(kPortaPredefinita);
    AggiornaSuggerimentoPassword();
}

void Tform_KVTDatabaseParametri::ImpostaParametri(const QString& server, const QString& utente,
                                                  const QString& password, const QString& istanza,
                                                  const QString& nomeDB, const QString& modoAutenticazione,
                                                  const QString& versione)
{
    // The password given is not shown: the field stays empty, and so keeps it.
    (void)password;
    edit_Server->setText(server);
    edit_UserName->setText(utente);
    edit_Password->clear();
    edit_DBName->setText(nomeDB);
    m_istanza = istanza;
    m_modo = modoAutenticazione;
    m_versione = versione;
    m_datiIniziali = DatiServer();
    AggiornaSuggerimentoPassword();
}

void Tform_KVTDatabaseParametri::ImpostaDatabase(const QString& driver, const QString& porta)
{
    edit_Porta->setText(porta);
    const QString scelto = driver.trimmed().toUpper() == kPostgreSQL ? kPostgreSQL : kSQLite;
    // The name shown is the stored one, of the kind in use; the other kind starts from its own.
    m_nomi.clear();
    m_nomi.insert(scelto, edit_DBName->text());
    m_tipoMostrato = scelto;
    const int indice = cb_TipoDatabase->findData(scelto);
    if (cb_TipoDatabase->currentIndex() == indice)
        AggiornaCampi();
    else
        cb_TipoDatabase->setCurrentIndex(indice);
    m_datiIniziali = DatiServer();
    AggiornaSuggerimentoPassword();
}

void Tform_KVTDatabaseParametri::MostraStatoConnessione(bool connesso)
{
    m_connesso = connesso;
    const QString immagine = CartellaApplicazione() +
                             (connesso ? QStringLiteral("Immagini/connect.png") : QStringLiteral("Immagini/disconnect.png"));
    QPixmap figura(immagine);
    if (figura.isNull())
        figura = Pallino(connesso ? QColor(0, 160, 0) : QColor(200, 0, 0));
    image_state_db->setPixmap(figura);
    label_state_db->setText(connesso ? QStringLiteral("CONNESSO") : QStringLiteral("DISCONNESSO"));
    QPalette p = label_state_db->palette();
    p.setColor(QPalette::WindowText, connesso ? QColor(0, 128, 0) : QColor(Qt::red));
    label_state_db->setPalette(p);
}

void Tform_KVTDatabaseParametri::ImpostaVerifica(std::function<QString()> verifica)
{
    m_verifica = std::move(verifica);
}

void Tform_KVTDatabaseParametri::cmd_okClick()
{
    if (!m_verifica)
    {
        accept();
        return;
    }
    label_errore->setStyleSheet(QStringLiteral("color: #404040;"));
    label_errore->setText(QStringLiteral("Verifica della connessione in corso..."));
    label_errore->show();
    setEnabled(false);
    QApplication::processEvents();
    const QString causa = m_verifica();
    setEnabled(true);
    if (causa.isEmpty())
    {
        label_errore->hide();
        accept();
        return;
    }
    // The program's own connection is what it was: only the test failed.
    label_errore->setStyleSheet(QStringLiteral("color: #b00000;"));
    label_errore->setText(QStringLiteral("Prova di connessione con i dati inseriti non riuscita: controllare i dati "
                                         "e riprovare, oppure premere Annulla.") +
                          (m_connesso ? QStringLiteral("\nIl programma resta connesso al database in uso.")
                                      : QString()) +
                          QStringLiteral("\n\nCausa: ") + causa.trimmed());
}

int Tform_KVTDatabaseParametri::Esegui()
{
    return exec() == QDialog::Accepted ? KVT_MR_OK : KVT_MR_ANNULLA;
}

QString Tform_KVTDatabaseParametri::LeggiServer() const
{
    return edit_Server->text();
}

QString Tform_KVTDatabaseParametri::LeggiUtente() const
{
    return edit_UserName->text();
}

QString Tform_KVTDatabaseParametri::LeggiPassword() const
{
    return edit_Password->text();
}

QString Tform_KVTDatabaseParametri::LeggiNomeIstanza() const
{
    return m_istanza;
}

QString Tform_KVTDatabaseParametri::LeggiNomeDB() const
{
    return edit_DBName->text();
}

QString Tform_KVTDatabaseParametri::LeggiModoAutenticazione() const
{
    return m_modo;
}

QString Tform_KVTDatabaseParametri::LeggiVersioneSQLServer() const
{
    return m_versione;
}

QString Tform_KVTDatabaseParametri::LeggiDriver() const
{
    return cb_TipoDatabase->currentData().toString();
}

QString Tform_KVTDatabaseParametri::LeggiPorta() const
{
    return edit_Porta->text();
}
