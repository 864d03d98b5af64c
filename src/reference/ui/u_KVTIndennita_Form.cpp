#include "u_KVTIndennita_Form.h"

#include "U_kvtdatatypes.h"
#include "u_KVTApplicazione.h"
#include "u_KVTCampiDataOra.h"
#include "u_KVTDatabase.h"
#include "u_KVTInterazione.h"
#include "u_KVTParametri.h"
#include "u_KVTPermessi.h"
#include "u_KVTUtilsQt.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tform_KVTIndennita::Tform_KVTIndennita(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("form_KVTIndennita"));
    setWindowTitle(QStringLiteral("Mirtane & GRUV  "));
    setMinimumSize(340, 246);

    auto* principale = new QVBoxLayout(this);
    principale->setContentsMargins(0, 0, 0, 8);
    principale->addWidget(KVTTestataFinestra(this, QStringLiteral("Tabelle di sistema - Indennità"), &label_title));

    aSalva = new QAction(QStringLiteral("&Salva"), this);
    aSalva->setObjectName(QStringLiteral("aSalva"));
    connect(aSalva, &QAction::triggered, this, &Tform_KVTIndennita::aSalvaExecute);
    aCancella = new QAction(QStringLiteral("&Cancella"), this);
    aCancella->setObjectName(QStringLiteral("aCancella"));
    connect(aCancella, &QAction::triggered, this, &Tform_KVTIndennita::aCancellaExecute);

    auto* campi = new QGridLayout();
    campi->setContentsMargins(12, 8, 12, 0);
    cb_nome_parametro = KVTNuovaCombo(this, QStringLiteral("cb_nome_parametro"), false);
    cb_nome_parametro->addItems({QStringLiteral("PASTO"), QStringLiteral("PERNOTTAMENTO")});
    cb_nome_parametro->setCurrentIndex(-1);
    dtp_data_inizio_val = new TKVTCampoData(this);
    dtp_data_inizio_val->setObjectName(QStringLiteral("dtp_data_inizio_val"));
    dtp_data_inizio_val->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dtp_data_inizio_val->setCalendarPopup(true);
    dtp_data_inizio_val->setMinimumDate(TKVTParametri::DataZero());
    cb_altre_versioni = KVTNuovaCombo(this, QStringLiteral("cb_altre_versioni"), false);
    edit_valore = KVTNuovoCampo(this, QStringLiteral("edit_valore"));
    edit_valore->setAlignment(Qt::AlignRight);
    FiltroTastiNumerici(edit_valore, false);
    campi->addWidget(KVTEtichettaGrassetto(QStringLiteral("Nome Parametro"), this), 0, 0);
    campi->addWidget(cb_nome_parametro, 0, 1, 1, 2);
    campi->addWidget(new QLabel(QStringLiteral("Versione attuale"), this), 1, 0);
    campi->addWidget(dtp_data_inizio_val, 1, 1, 1, 2);
    campi->addWidget(new QLabel(QStringLiteral("Altre versioni"), this), 2, 0);
    campi->addWidget(cb_altre_versioni, 2, 1, 1, 2);
    campi->addWidget(new QLabel(QStringLiteral("Valore"), this), 3, 0);
    campi->addWidget(edit_valore, 3, 1);
    campi->addWidget(new QLabel(QStringLiteral("€"), this), 3, 2);
    campi->setColumnStretch(1, 1);
    principale->addLayout(campi);
    principale->addStretch(1);

    auto* pulsanti = new QHBoxLayout();
    pulsanti->setContentsMargins(12, 0, 12, 0);
    pulsanti->addStretch(1);
    cmd_cancella = KVTPulsanteAzione(aCancella, this, QStringLiteral("cmd_cancella"));
    cmd_salva = KVTPulsanteAzione(aSalva, this, QStringLiteral("cmd_salva"));
    pulsanti->addWidget(cmd_cancella);
    pulsanti->addWidget(cmd_salva);
    principale->addLayout(pulsanti);

    connect(cb_nome_parametro, &QComboBox::activated, this, &Tform_KVTIndennita::cb_nome_parametroChange);
    connect(cb_altre_versioni, &QComboBox::activated, this, &Tform_KVTIndennita::cb_altre_versioniChange);

    AzzeraCampi();
}

void Tform_KVTIndennita::AzzeraCampi()
{
    cb_nome_parametro->setCurrentIndex(-1);
    dtp_data_inizio_val->setDate(DataOggi());
    cb_altre_versioni->clear();
    edit_valore->clear();
    // Without a parameter there is nothing to save or delete.
    aSalva->setEnabled(false);
    aCancella->setEnabled(false);
}

void Tform_KVTIndennita::MostraVersione(const QDate& data)
{
    TKVTParametri parametri;
    const QString nome = cb_nome_parametro->currentText();
    edit_valore->setText(TestoCampoGriglia(TKVTCampo(parametri.Valore(nome, data))));
    dtp_data_inizio_val->setDate(parametri.DataValidita(nome, data));
}

void Tform_KVTIndennita::cb_nome_parametroChange()
{
    try
    {
        const bool scelto = cb_nome_parametro->currentIndex() >= 0;
        cb_altre_versioni->clear();
        if (scelto)
            cb_altre_versioni->addItems(TKVTParametri()
                                            .Revisioni(cb_nome_parametro->currentText())
                                            .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts));
        cb_altre_versioni->setCurrentIndex(-1);
        MostraVersione(DataOggi());
        const bool consentito = scelto && KVTLivelloConsente(TKVTAmbito::TabelleSistema);
        aSalva->setEnabled(consentito);
        aCancella->setEnabled(consentito);
    }
    catch (...)
    {
        KVTMostraEccezione(std::current_exception());
    }
}

void Tform_KVTIndennita::cb_altre_versioniChange()
{
    try
    {
        const QDate data = KVTDataDaTesto(cb_altre_versioni->currentText());
        MostraVersione(data.isValid() ? data : DataOggi());
    }
    catch (...)
    {
        KVTMostraEccezione(std::current_exception());
    }
}

void Tform_KVTIndennita::aSalvaExecute()
{
    const QString nome = cb_nome_parametro->currentText();
    if (nome.isEmpty())
        return;
    bool numero = false;
    const double valore = ImportoDaTesto(edit_valore->text(), &numero);
    if (!numero)
    {
        KVTInterazione().Messaggio(QStringLiteral("Il valore inserito non è un numero valido"),
                                   TKVTTipoMessaggio::Errore);
        return;
    }
    if (!KVTConfermaVariazioniBusta(QStringLiteral("Procedere con la modifica/inserimento del parametro?")))
        return;
    try
    {
        TKVTParametri().ImpostaValore(nome, valore, dtp_data_inizio_val->date());
        AzzeraCampi();
    }
    catch (...)
    {
        KVTMostraEccezione(std::current_exception());
    }
}

void Tform_KVTIndennita::aCancellaExecute()
{
    const QString nome = cb_nome_parametro->currentText();
    if (nome.isEmpty())
        return;
    try
    {
        const QStringList versioni = TKVTParametri().Revisioni(nome).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        if (versioni.size() < 2)
        {
            KVTInterazione().Messaggio(QStringLiteral("Impossibile cancellare il parametro selezionato in quanto è "
                                                      "presente una sola revisione."),
                                       TKVTTipoMessaggio::Avviso);
            return;
        }
        if (!KVTConfermaVariazioniBusta(QStringLiteral("Procedere con la cancellazione del parametro?")))
            return;
        TKVTParametri().RimuoviValore(nome, dtp_data_inizio_val->date());
        AzzeraCampi();
    }
    catch (...)
    {
        KVTMostraEccezione(std::current_exception());
    }
}
