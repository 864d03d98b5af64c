/*
 * Edits two kinds of system values in two tabs. On the first, the dated versions of the PASTO and
 * PERNOTTAMENTO parameters are read and written through TKVTParametri: choosing a parameter lists
 * its revisions and shows the version valid today, choosing a revision shows that one, and Salva
 * or Cancella write and then reset the form with AzzeraCampi. The second tab lists the TFR
 * revaluation coefficients of TKVTRivalutazioneTFR and adds one at a time, reloading the whole
 * grid after each addition. m_modifiche watches the date and value fields, and Segna is called
 * after every fill of those fields.
 */
#include "u_KVTIndennita_Form.h"

#include "U_kvtdatatypes.h"
#include "u_KVTApplicazione.h"
#include "u_KVTCampiDataOra.h"
#include "u_KVTDatabase.h"
#include "u_KVTInterazione.h"
#include "u_KVTModificheFinestra.h"
#include "u_KVTParametri.h"
#include "u_KVTPermessi.h"
#include "u_KVTRivalutazioneTFR.h"
#include "u_KVTUtilsQt.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{
// Month names in calendar order. Index 0 is Gennaio, so a month number m maps to kMesi[m - 1]. The
// list fills the month combo and names the months in the grid.
const QStringList kMesi = {QStringLiteral("Gennaio"), QStringLiteral("Febbraio"), QStringLiteral("Marzo"),
                           QStringLiteral("Aprile"),  QStringLiteral("Maggio"),   QStringLiteral("Giugno"),
                           QStringLiteral("Luglio"),  QStringLiteral("Agosto"),   QStringLiteral("Settembre"),
                           QStringLiteral("Ottobre"), QStringLiteral("Novembre"), QStringLiteral("Dicembre")};

// Formats with Italian separators whatever the system locale is. For example, 1234.5 with 2
// decimals gives "1.234,50".
QString Numero(double valore, int decimali)
{
    return QLocale(QLocale::Italian, QLocale::Italy).toString(valore, 'f', decimali);
}

/// The state of a coefficient in the office's words.
QString DescrizioneStato(const QString& stato)
{
    if (stato == QLatin1String("letto"))
        return QStringLiteral("Pubblicato");
    if (stato == QLatin1String("calcolato"))
        return QStringLiteral("Calcolato dagli indici");
    if (stato == QLatin1String("ufficio"))
        return QStringLiteral("Inserito dall'ufficio");
    // Any other state is shown exactly as stored.
    return stato;
}
} // namespace

Tform_KVTIndennita::Tform_KVTIndennita(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("form_KVTIndennita"));
    setWindowTitle(QStringLiteral("Mirtane & GRUV  "));
    setMinimumSize(720, 480);

    auto* finestra = new QVBoxLayout(this);
    finestra->setContentsMargins(0, 0, 0, 8);
    finestra->addWidget(KVTTestataFinestra(this, QStringLiteral("Tabelle di sistema - Indennità"), &label_title));
    tab_schede = new QTabWidget(this);
    tab_schede->setObjectName(QStringLiteral("tab_schede"));
    auto* contenitore = new QHBoxLayout();
    contenitore->setContentsMargins(8, 8, 8, 0);
    contenitore->addWidget(tab_schede);
    finestra->addLayout(contenitore, 1);
    auto* schedaVitto = new QWidget(tab_schede);
    tab_schede->addTab(schedaVitto, QStringLiteral("Vitto e alloggio"));
    auto* principale = new QVBoxLayout(schedaVitto);
    principale->setContentsMargins(0, 0, 0, 8);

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
    // Starts with no parameter chosen, so the first user choice triggers cb_nome_parametroChange.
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

    // activated is emitted only on a user choice. The clear() and setCurrentIndex(-1) calls made
    // by the code therefore do not re-enter these handlers.
    connect(cb_nome_parametro, &QComboBox::activated, this, &Tform_KVTIndennita::cb_nome_parametroChange);
    connect(cb_altre_versioni, &QComboBox::activated, this, &Tform_KVTIndennita::cb_altre_versioniChange);

    // The date and value of the version shown: changed and not saved, closing asks first.
    m_modifiche = new TKVTModificheFinestra(this, {dtp_data_inizio_val, edit_valore});
    // The TFR tab is built after the parameter tab, so it appears second.
    tab_schede->addTab(SchedaRivalutazioneTFR(), QStringLiteral("Rivalutazione TFR"));

    // Must come after m_modifiche, aSalva and aCancella exist, because AzzeraCampi uses all three.
    // An exception while loading the coefficients is shown, and the window still opens with the
    // grid as far as it was filled.
    AzzeraCampi();
    try
    {
        CaricaCoefficienti();
    }
    catch (...)
    {
        KVTMostraEccezione(std::current_exception());
    }
}

// Builds the TFR tab: a read-only grid of the coefficients and a group of inputs with the button
// that adds one. It is called once, from the constructor, before the first CaricaCoefficienti.
QWidget* Tform_KVTIndennita::SchedaRivalutazioneTFR()
{
    auto* scheda = new QWidget(tab_schede);
    scheda->setObjectName(QStringLiteral("scheda_rivalutazione_tfr"));
    auto* colonna = new QVBoxLayout(scheda);
    colonna->setContentsMargins(8, 8, 8, 8);

    sg_rivalutazione_tfr = KVTNuovaGriglia(scheda, QStringLiteral("sg_rivalutazione_tfr"));
    sg_rivalutazione_tfr->setColumnCount(7);
    sg_rivalutazione_tfr->setHorizontalHeaderLabels({QStringLiteral("Anno"), QStringLiteral("Mese"),
                                                     QStringLiteral("Indice FOI"), QStringLiteral("Base"),
                                                     QStringLiteral("Coefficiente %"), QStringLiteral("Stato"),
                                                     QStringLiteral("Fonte")});
    QHeaderView* intestazione = sg_rivalutazione_tfr->horizontalHeader();
    // The first six columns fit their content. Fonte, the last column, takes the remaining width.
    for (int c = 0; c < 6; ++c)
        intestazione->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    intestazione->setSectionResizeMode(6, QHeaderView::Stretch);
    colonna->addWidget(sg_rivalutazione_tfr, 1);

    aAggiungiCoefficiente = new QAction(QStringLiteral("&Aggiungi coefficiente"), this);
    aAggiungiCoefficiente->setObjectName(QStringLiteral("aAggiungiCoefficiente"));
    connect(aAggiungiCoefficiente, &QAction::triggered, this, &Tform_KVTIndennita::aAggiungiCoefficienteExecute);

    auto* nuovo = new QGroupBox(QStringLiteral("Coefficiente pubblicato dall'ISTAT"), scheda);
    auto* campi = new QGridLayout(nuovo);
    cb_mese_tfr = KVTNuovaCombo(nuovo, QStringLiteral("cb_mese_tfr"), false);
    cb_mese_tfr->addItems(kMesi);
    cb_mese_tfr->setCurrentIndex(-1);
    edit_anno_tfr = KVTNuovoCampo(nuovo, QStringLiteral("edit_anno_tfr"));
    FiltroTastiNumerici(edit_anno_tfr, true);
    edit_anno_tfr->setMaxLength(4);
    edit_coefficiente_tfr = KVTNuovoCampo(nuovo, QStringLiteral("edit_coefficiente_tfr"));
    edit_coefficiente_tfr->setAlignment(Qt::AlignRight);
    FiltroTastiNumerici(edit_coefficiente_tfr, false);
    edit_indice_tfr = KVTNuovoCampo(nuovo, QStringLiteral("edit_indice_tfr"));
    edit_indice_tfr->setAlignment(Qt::AlignRight);
    FiltroTastiNumerici(edit_indice_tfr, false);
    campi->addWidget(new QLabel(QStringLiteral("Mese"), nuovo), 0, 0);
    campi->addWidget(cb_mese_tfr, 0, 1);
    campi->addWidget(new QLabel(QStringLiteral("Anno"), nuovo), 0, 2);
    campi->addWidget(edit_anno_tfr, 0, 3);
    campi->addWidget(new QLabel(QStringLiteral("Coefficiente"), nuovo), 1, 0);
    campi->addWidget(edit_coefficiente_tfr, 1, 1);
    campi->addWidget(new QLabel(QStringLiteral("%"), nuovo), 1, 2);
    campi->addWidget(new QLabel(QStringLiteral("Indice FOI (facoltativo)"), nuovo), 2, 0);
    campi->addWidget(edit_indice_tfr, 2, 1);
    auto* nota = new QLabel(QStringLiteral("dal 2026 in base 2025 = 100: è controllato con il coefficiente"), nuovo);
    nota->setWordWrap(true);
    campi->addWidget(nota, 2, 2, 1, 3);
    cmd_aggiungi_tfr = KVTPulsanteAzione(aAggiungiCoefficiente, nuovo, QStringLiteral("cmd_aggiungi_tfr"));
    campi->addWidget(cmd_aggiungi_tfr, 1, 4);
    campi->setColumnStretch(1, 1);
    campi->setColumnStretch(3, 1);
    colonna->addWidget(nuovo);

    // The permission is checked only here, when the window is built. Without the TabelleSistema
    // level the coefficients can be viewed but not added.
    aAggiungiCoefficiente->setEnabled(KVTLivelloConsente(TKVTAmbito::TabelleSistema));
    return scheda;
}

// Rebuilds the whole grid from Elenco. The row count is set first, then every cell is replaced, so
// rows from an earlier load never remain.
void Tform_KVTIndennita::CaricaCoefficienti()
{
    const QList<SKVTCoefficienteTFR> righe = TKVTRivalutazioneTFR().Elenco();
    sg_rivalutazione_tfr->setRowCount(static_cast<int>(righe.size()));
    for (int i = 0; i < righe.size(); ++i)
    {
        const SKVTCoefficienteTFR& r = righe[i];
        // One text per column, in header order. A month outside 1..12 is shown as its number, e.g.
        // 13 gives "13". A missing index or coefficient leaves an empty cell. The base is shown
        // only with an index and only when it is not 0. A coefficient of 1.5 is shown as
        // "1,500000".
        const QStringList testi = {
            QString::number(r.Anno),
            r.Mese >= 1 && r.Mese <= 12 ? kMesi[r.Mese - 1] : QString::number(r.Mese),
            r.IndiceFOI ? Numero(*r.IndiceFOI, 1) : QString(),
            r.IndiceFOI && r.BaseFOI != 0 ? QString::number(r.BaseFOI) : QString(),
            r.Coefficiente ? Numero(*r.Coefficiente, 6) : QString(),
            DescrizioneStato(r.Stato),
            r.Fonte,
        };
        for (int c = 0; c < testi.size(); ++c)
        {
            auto* cella = new QTableWidgetItem(testi[c]);
            // The numeric columns Anno, Indice FOI, Base and Coefficiente are right-aligned.
            if (c == 0 || c == 2 || c == 3 || c == 4)
                cella->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The tooltip shows the whole source text when the stretched column cuts it.
            if (c == 6)
                cella->setToolTip(r.Fonte);
            sg_rivalutazione_tfr->setItem(i, c, cella);
        }
    }
}

// Reads and checks the inputs, asks for confirmation, then calls Aggiungi. The inputs are cleared
// only when Aggiungi succeeds.
void Tform_KVTIndennita::aAggiungiCoefficienteExecute()
{
    // With no month chosen the index is -1, so mese is 0, and the first check below rejects it.
    const int mese = cb_mese_tfr->currentIndex() + 1;
    bool annoNumero = false;
    const int anno = edit_anno_tfr->text().trimmed().toInt(&annoNumero);
    bool coefficienteNumero = false;
    const double coefficiente = ImportoDaTesto(edit_coefficiente_tfr->text(), &coefficienteNumero);
    std::optional<double> indice;
    // The index is optional. When its field is empty, indice stays empty and indiceNumero stays
    // true, so it passes the check.
    bool indiceNumero = true;
    if (!edit_indice_tfr->text().trimmed().isEmpty())
        indice = ImportoDaTesto(edit_indice_tfr->text(), &indiceNumero);
    QString errore;
    // Only the first failing check is reported. The order is month, year, coefficient, index.
    if (mese < 1)
        errore = QStringLiteral("Scegliere il mese del coefficiente");
    else if (!annoNumero)
        errore = QStringLiteral("L'anno inserito non è un numero valido");
    else if (!coefficienteNumero)
        errore = QStringLiteral("Il coefficiente inserito non è un numero valido");
    else if (!indiceNumero)
        errore = QStringLiteral("L'indice FOI inserito non è un numero valido");
    if (!errore.isEmpty())
    {
        KVTInterazione().Messaggio(errore, TKVTTipoMessaggio::Errore);
        return;
    }
    try
    {
        // The period is the lower-case month name followed by the year, and it is used in the
        // question.
        const QString periodo = QStringLiteral("%1 %2").arg(kMesi[mese - 1].toLower()).arg(anno);
        const std::optional<SKVTCoefficienteTFR> esistente = TKVTRivalutazioneTFR().Trova(anno, mese);
        // The question mentions a replacement only when the stored row has a coefficient entered
        // by the office. Only in that case is the old coefficient read, to show it next to the new
        // one.
        const bool sostituisce = esistente && esistente->Coefficiente && esistente->Stato == QLatin1String("ufficio");
        const QString domanda =
            sostituisce ? QStringLiteral("Sostituire il coefficiente di rivalutazione del TFR di %1 inserito "
                                         "dall'ufficio (%2 %) con %3 %?")
                              .arg(periodo, Numero(*esistente->Coefficiente, 6), Numero(coefficiente, 6))
                        : QStringLiteral("Procedere con l'inserimento del coefficiente di rivalutazione del TFR di %1 "
                                         "(%2 %)?")
                              .arg(periodo, Numero(coefficiente, 6));
        // If the user declines, nothing is written and the inputs are kept.
        if (!KVTConfermaVariazioniBusta(domanda))
            return;
        // On refusal, Aggiungi fills errore, which is shown, and the inputs stay so that they can
        // be corrected.
        if (!TKVTRivalutazioneTFR().Aggiungi(anno, mese, coefficiente, indice, &errore))
        {
            KVTInterazione().Messaggio(errore, TKVTTipoMessaggio::Errore);
            return;
        }
        // After a successful addition the inputs are emptied and the grid is reloaded, so the new
        // row appears with its stored state.
        cb_mese_tfr->setCurrentIndex(-1);
        edit_anno_tfr->clear();
        edit_coefficiente_tfr->clear();
        edit_indice_tfr->clear();
        CaricaCoefficienti();
    }
    catch (...)
    {
        KVTMostraEccezione(std::current_exception());
    }
}

// Returns the parameter tab to its starting state: no parameter, today's date, no versions and an
// empty value.
void Tform_KVTIndennita::AzzeraCampi()
{
    cb_nome_parametro->setCurrentIndex(-1);
    // Today's date is only a placeholder until a parameter is chosen.
    dtp_data_inizio_val->setDate(DataOggi());
    cb_altre_versioni->clear();
    edit_valore->clear();
    // Without a parameter there is nothing to save or delete.
    aSalva->setEnabled(false);
    aCancella->setEnabled(false);
    // Called after the fields have been reset, so the cleared values are what m_modifiche records.
    m_modifiche->Segna();
}

// Shows the version valid at data. The date field receives that version's start of validity, not
// data itself, so a later Salva or Cancella targets that version.
void Tform_KVTIndennita::MostraVersione(const QDate& data)
{
    TKVTParametri parametri;
    const QString nome = cb_nome_parametro->currentText();
    edit_valore->setText(TestoCampoGriglia(TKVTCampo(parametri.Valore(nome, data))));
    dtp_data_inizio_val->setDate(parametri.DataValidita(nome, data));
    m_modifiche->Segna();
}

// When a parameter is chosen, its revisions are listed and the version valid today is shown.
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
        // No revision is preselected, even though the version valid today is the one shown.
        cb_altre_versioni->setCurrentIndex(-1);
        MostraVersione(DataOggi());
        // Salva and Cancella need both a chosen parameter and the TabelleSistema level. Choosing a
        // parameter never enables them for a user without that level.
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
        // Text that is not a valid date falls back to the version valid today.
        const QDate data = KVTDataDaTesto(cb_altre_versioni->currentText());
        MostraVersione(data.isValid() ? data : DataOggi());
    }
    catch (...)
    {
        KVTMostraEccezione(std::current_exception());
    }
}

// Writes the typed value for the chosen parameter from the date in the date field. The question
// names both modifying and inserting a version.
void Tform_KVTIndennita::aSalvaExecute()
{
    const QString nome = cb_nome_parametro->currentText();
    // Without a chosen parameter the action does nothing and shows no message.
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
        // After saving, the whole tab is reset, including the choice of parameter.
        AzzeraCampi();
    }
    catch (...)
    {
        KVTMostraEccezione(std::current_exception());
    }
}

// Removes the version whose start is in the date field, after checking that it is not the
// parameter's only revision.
void Tform_KVTIndennita::aCancellaExecute()
{
    const QString nome = cb_nome_parametro->currentText();
    if (nome.isEmpty())
        return;
    try
    {
        const QStringList versioni = TKVTParametri().Revisioni(nome).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // With fewer than two revisions the parameter would be left with no value, so the removal
        // is refused with a warning.
        if (versioni.size() < 2)
        {
            KVTInterazione().Messaggio(QStringLiteral("Impossibile cancellare il parametro selezionato in quanto è "
                                                      "presente una sola revisione."),
                                       TKVTTipoMessaggio::Avviso);
            return;
        }
        if (!KVTConfermaVariazioniBusta(QStringLiteral("Procedere con la cancellazione del parametro?")))
            return;
        // The date field holds the start of the version shown by MostraVersione.
        TKVTParametri().RimuoviValore(nome, dtp_data_inizio_val->date());
        // Like Salva, it resets the tab, so the revision list is read again on the next choice.
        AzzeraCampi();
    }
    catch (...)
    {
        KVTMostraEccezione(std::current_exception());
    }
}
