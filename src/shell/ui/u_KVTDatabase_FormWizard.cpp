#include "u_KVTDatabase_FormWizard.h"

#include "u_KVTIni.h"
#include "u_KVTUtilsQt.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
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
    setWindowTitle(QStringLiteral("KVT Software - Mirtane & GRUV"));
    setFixedSize(382, 365);

    auto* principale = new QVBoxLayout(this);
    principale->setContentsMargins(0, 0, 0, 8);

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

    auto* campi = new QFormLayout();
    campi->setContentsMargins(12, 4, 12, 4);
    edit_Server = new QLineEdit(this);
    edit_Server->setObjectName(QStringLiteral("edit_Server"));
    cb_ModoAutenticazione = new QComboBox(this);
    cb_ModoAutenticazione->setObjectName(QStringLiteral("cb_ModoAutenticazione"));
    cb_ModoAutenticazione->addItems({QStringLiteral("SQL SERVER"), QStringLiteral("INTEGRATA DI WINDOWS")});
    cb_VersioneSQLServer = new QComboBox(this);
    cb_VersioneSQLServer->setObjectName(QStringLiteral("cb_VersioneSQLServer"));
    cb_VersioneSQLServer->addItems({QStringLiteral("SQL Server 2000"), QStringLiteral("SQL Server 2003 o Superiore")});
    edit_UserName = new QLineEdit(this);
    edit_UserName->setObjectName(QStringLiteral("edit_UserName"));
    edit_Password = new QLineEdit(this);
    edit_Password->setObjectName(QStringLiteral("edit_Password"));
    // The password is never shown on screen.
    edit_Password->setEchoMode(QLineEdit::Password);
    edit_NomeIstanza = new QLineEdit(this);
    edit_NomeIstanza->setObjectName(QStringLiteral("edit_NomeIstanza"));
    edit_DBName = new QLineEdit(this);
    edit_DBName->setObjectName(QStringLiteral("edit_DBName"));
    campi->addRow(QStringLiteral("Server"), edit_Server);
    campi->addRow(QStringLiteral("Modo autenticazione"), cb_ModoAutenticazione);
    campi->addRow(QStringLiteral("Versione SQL Server"), cb_VersioneSQLServer);
    campi->addRow(QStringLiteral("Nome utente"), edit_UserName);
    campi->addRow(QStringLiteral("Password"), edit_Password);
    campi->addRow(QStringLiteral("Istanza"), edit_NomeIstanza);
    campi->addRow(QStringLiteral("Nome Database"), edit_DBName);
    principale->addLayout(campi);
    principale->addStretch();

    auto* pulsanti = new QHBoxLayout();
    pulsanti->setContentsMargins(12, 0, 12, 0);
    pulsanti->addStretch();
    cmd_annulla = new QPushButton(QStringLiteral("&Annulla"), this);
    cmd_annulla->setObjectName(QStringLiteral("cmd_annulla"));
    cmd_ok = new QPushButton(QStringLiteral("&OK"), this);
    cmd_ok->setObjectName(QStringLiteral("cmd_ok"));
    cmd_ok->setDefault(true);
    pulsanti->addWidget(cmd_annulla);
    pulsanti->addWidget(cmd_ok);
    principale->addLayout(pulsanti);
    connect(cmd_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmd_annulla, &QPushButton::clicked, this, &QDialog::reject);
}

void Tform_KVTDatabaseParametri::ImpostaParametri(const QString& server, const QString& utente,
                                                  const QString& password, const QString& istanza,
                                                  const QString& nomeDB, const QString& modoAutenticazione,
                                                  const QString& versione)
{
    edit_Server->setText(server);
    edit_UserName->setText(utente);
    edit_Password->setText(password);
    edit_NomeIstanza->setText(istanza);
    edit_DBName->setText(nomeDB);
    if (modoAutenticazione == QLatin1String("WINDOWS"))
        cb_ModoAutenticazione->setCurrentIndex(1);
    else if (modoAutenticazione == QLatin1String("SQLSERVER"))
        cb_ModoAutenticazione->setCurrentIndex(0);
    else
        cb_ModoAutenticazione->setCurrentIndex(-1);
    if (versione == QLatin1String("2000"))
        cb_VersioneSQLServer->setCurrentIndex(0);
    else if (versione == QLatin1String("2003-UP"))
        cb_VersioneSQLServer->setCurrentIndex(1);
    else
        cb_VersioneSQLServer->setCurrentIndex(-1);
}

void Tform_KVTDatabaseParametri::MostraStatoConnessione(bool connesso)
{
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
    return edit_NomeIstanza->text();
}

QString Tform_KVTDatabaseParametri::LeggiNomeDB() const
{
    return edit_DBName->text();
}

QString Tform_KVTDatabaseParametri::LeggiModoAutenticazione() const
{
    switch (cb_ModoAutenticazione->currentIndex())
    {
    case 0:
        return QStringLiteral("SQLSERVER");
    case 1:
        return QStringLiteral("WINDOWS");
    default:
        return QString();
    }
}

QString Tform_KVTDatabaseParametri::LeggiVersioneSQLServer() const
{
    switch (cb_VersioneSQLServer->currentIndex())
    {
    case 0:
        return QStringLiteral("2000");
    case 1:
        return QStringLiteral("2003-UP");
    default:
        return QString();
    }
}
