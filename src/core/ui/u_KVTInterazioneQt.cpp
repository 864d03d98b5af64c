#include "u_KVTInterazioneQt.h"

#include "u_KVTCampiDataOra.h"
#include "u_KVTDataPicker_Form.h"
#include "u_KVTDatabase.h"
#include "u_KVTGlobali.h"
#include "u_KVTPleaseWait_Form.h"
#include "u_KVTUtilsQt.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>
#include <algorithm>

namespace
{
QString TestoSchermo(QString testo)
{
    return testo.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

/// Progress windows open now: an operation that runs inside another one's (the day rows of each
/// month of a batch run, of a several-month issue) shows no window of its own.
int g_finestreProgresso = 0;

class TKVTFinestraProgresso : public Tform_please_wait
{
  public:
    TKVTFinestraProgresso() { ++g_finestreProgresso; }
    ~TKVTFinestraProgresso() override { --g_finestreProgresso; }
};

/// The progress of an operation inside another one's: the outer window shows the run and offers
/// "Annulla" between its own steps, so this one only lets pending window messages run, none of a
/// user's input (no command can start inside the outer operation's unit of work).
class TKVTProgressoInterno : public IKVTProgresso
{
  public:
    void Avvia(const QString&, int) override {}
    bool Avanza(const QString&) override
    {
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return true;
    }
    void Registra(const QString&) override {}
};

QMessageBox::Icon Icona(TKVTTipoMessaggio tipo, QMessageBox::Icon informazione)
{
    switch (tipo)
    {
    case TKVTTipoMessaggio::Avviso:
        return QMessageBox::Warning;
    case TKVTTipoMessaggio::Errore:
        return QMessageBox::Critical;
    default:
        return informazione;
    }
}
} // namespace

QString KVTTitoloApplicazione()
{
    return KVTNomeProgramma();
}

namespace
{
/// The windows the user worked in, the last one at the end.
QList<QPointer<QWidget>>& StoriaFinestre()
{
    static QList<QPointer<QWidget>> storia;
    return storia;
}

bool ProgressoMostrato(const QWidget* w)
{
    return w && w->objectName() == QLatin1String("form_please_wait");
}

/// A window a box may open over: a window or dialog of the program, shown and not minimised.
bool PuoOspitare(const QWidget* w)
{
    if (!w || !w->isWindow() || !w->isVisible() || w->isMinimized() || qobject_cast<const QMessageBox*>(w))
        return false;
    const Qt::WindowType tipo = w->windowType();
    return tipo == Qt::Window || tipo == Qt::Dialog;
}

/// The user's input that says which window the user works in.
bool InputDellUtente(QEvent::Type tipo)
{
    switch (tipo)
    {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::TouchBegin:
        return true;
    default:
        return false;
    }
}

/// Follows the window the user works in: the window the user clicks or types in, a window the
/// program shows, one that comes back from minimised. Which window the desktop activates is no
/// sign of it: when a window closes (a progress window, a box, a print window) the desktop gives
/// the activation to a window of its own choice, often the main window, while the user's command
/// goes on in the window it started in.
class TKVTFinestreSeguite : public QObject
{
  public:
    using QObject::QObject;

    bool eventFilter(QObject* oggetto, QEvent* evento) override
    {
        const QEvent::Type tipo = evento->type();
        if (!oggetto->isWidgetType() ||
            (!InputDellUtente(tipo) && tipo != QEvent::Show && tipo != QEvent::WindowStateChange))
            return false;
        auto* widget = static_cast<QWidget*>(oggetto);
        if (tipo == QEvent::Show || tipo == QEvent::WindowStateChange)
        {
            if (!widget->isWindow() ||
                (tipo == QEvent::WindowStateChange &&
                 !(static_cast<QWindowStateChangeEvent*>(evento)->oldState() & Qt::WindowMinimized)))
                return false;
        }
        QWidget* finestra = widget->window();
        if (!PuoOspitare(finestra) || ProgressoMostrato(finestra))
            return false;
        QList<QPointer<QWidget>>& storia = StoriaFinestre();
        if (!storia.isEmpty() && storia.last() == finestra)
            return false;
        storia.removeIf([finestra](const QPointer<QWidget>& p) { return !p || p == finestra; });
        storia.append(finestra);
        return false;
    }
};

void SeguiFinestre()
{
    static const char* const installato = "kvt_finestre_seguite";
    if (!qApp || qApp->property(installato).toBool())
        return;
    qApp->setProperty(installato, true);
    qApp->installEventFilter(new TKVTFinestreSeguite(qApp));
}
} // namespace

QWidget* KVTFinestraDelProgramma()
{
    if (QWidget* modale = QApplication::activeModalWidget(); PuoOspitare(modale))
        return modale;
    QWidget* attiva = QApplication::activeWindow();
    if (attiva && (!attiva->isVisible() || attiva->isMinimized()))
        attiva = nullptr;
    if (ProgressoMostrato(attiva))
        return attiva;
    const QList<QPointer<QWidget>>& storia = StoriaFinestre();
    for (auto it = storia.crbegin(); it != storia.crend(); ++it)
        if (PuoOspitare(*it))
            return *it;
    if (attiva)
        return attiva;
    QWidget* altra = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
    {
        if (!PuoOspitare(w) || ProgressoMostrato(w))
            continue;
        if (qobject_cast<QMainWindow*>(w))
            return w;
        if (!altra)
            altra = w;
    }
    return altra;
}

TKVTInterazioneQt::TKVTInterazioneQt()
{
    SeguiFinestre();
}

namespace
{
/// A box with a short text is at least as wide as the program's name in its title bar with the
/// window's buttons beside it: the desktop never cuts the name ("Mir… RUV").
void LarghezzaMinima(QMessageBox& box)
{
    auto* griglia = qobject_cast<QGridLayout*>(box.layout());
    if (!griglia)
        return;
    const int larghezza = std::max(360, box.fontMetrics().horizontalAdvance(box.windowTitle()) * 2 + 160);
    griglia->addItem(new QSpacerItem(larghezza, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), griglia->rowCount(), 0,
                     1, griglia->columnCount());
}
} // namespace

void TKVTInterazioneQt::Messaggio(const QString& testo, TKVTTipoMessaggio tipo)
{
    QMessageBox box(Icona(tipo, QMessageBox::Information), KVTTitoloApplicazione(), TestoSchermo(testo),
                    QMessageBox::Ok, KVTFinestraDelProgramma());
    LarghezzaMinima(box);
    box.exec();
}

namespace
{
bool ChiediSiNo(const QString& testo, TKVTTipoMessaggio tipo, QMessageBox::StandardButton predefinito)
{
    QMessageBox box(Icona(tipo, QMessageBox::Question), KVTTitoloApplicazione(), TestoSchermo(testo),
                    QMessageBox::Yes | QMessageBox::No, KVTFinestraDelProgramma());
    LarghezzaMinima(box);
    box.setDefaultButton(predefinito);
    return box.exec() == QMessageBox::Yes;
}
} // namespace

bool TKVTInterazioneQt::Domanda(const QString& testo, TKVTTipoMessaggio tipo)
{
    return ChiediSiNo(testo, tipo, QMessageBox::No);
}

bool TKVTInterazioneQt::DomandaPredefinitaSi(const QString& testo, TKVTTipoMessaggio tipo)
{
    return ChiediSiNo(testo, tipo, QMessageBox::Yes);
}

int TKVTInterazioneQt::Scelta(const QString& testo, const QStringList& pulsanti, int predefinito,
                              TKVTTipoMessaggio tipo, const QList<int>& spenti)
{
    QMessageBox box(Icona(tipo, QMessageBox::Question), KVTTitoloApplicazione(), TestoSchermo(testo),
                    QMessageBox::NoButton, KVTFinestraDelProgramma());
    LarghezzaMinima(box);
    QList<QPushButton*> bottoni;
    for (qsizetype i = 0; i < pulsanti.size(); ++i)
        bottoni.append(box.addButton(pulsanti.at(i), i + 1 == pulsanti.size() ? QMessageBox::RejectRole
                                                                              : QMessageBox::AcceptRole));
    if (bottoni.isEmpty())
        return -1;
    box.setEscapeButton(bottoni.last());
    for (const int i : spenti)
        if (i >= 0 && i < bottoni.size())
            bottoni.at(i)->setEnabled(false);
    if (predefinito >= 0 && predefinito < bottoni.size() && !spenti.contains(predefinito))
        box.setDefaultButton(bottoni.at(predefinito));
    box.exec();
    const qsizetype scelto = bottoni.indexOf(qobject_cast<QPushButton*>(box.clickedButton()));
    return static_cast<int>(scelto >= 0 ? scelto : bottoni.size() - 1);
}

bool TKVTInterazioneQt::InputBox(const QString& titolo, const QString& richiesta, QString& valore)
{
    // A long request wraps: the box stays as wide as a message box, whatever the text.
    QDialog dialogo(KVTFinestraDelProgramma());
    dialogo.setObjectName(QStringLiteral("form_InputBox"));
    dialogo.setWindowTitle(titolo);
    auto* colonna = new QVBoxLayout(&dialogo);
    auto* testo = new QLabel(TestoSchermo(richiesta), &dialogo);
    testo->setObjectName(QStringLiteral("label_richiesta"));
    testo->setTextFormat(Qt::PlainText);
    testo->setWordWrap(true);
    testo->setMinimumWidth(360);
    testo->setMaximumWidth(520);
    colonna->addWidget(testo);
    auto* campo = new QLineEdit(valore, &dialogo);
    campo->setObjectName(QStringLiteral("edit_valore"));
    testo->setBuddy(campo);
    colonna->addWidget(campo);
    auto* pulsanti = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialogo);
    pulsanti->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Annulla"));
    colonna->addWidget(pulsanti);
    QObject::connect(pulsanti, &QDialogButtonBox::accepted, &dialogo, &QDialog::accept);
    QObject::connect(pulsanti, &QDialogButtonBox::rejected, &dialogo, &QDialog::reject);
    campo->setFocus();
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    valore = campo->text();
    return true;
}

bool TKVTInterazioneQt::InputData(const QString& titolo, const QString& richiesta, QString& valore)
{
    QDialog dialogo(KVTFinestraDelProgramma());
    dialogo.setObjectName(QStringLiteral("form_InputData"));
    dialogo.setWindowTitle(titolo);
    auto* colonna = new QVBoxLayout(&dialogo);
    auto* testo = new QLabel(TestoSchermo(richiesta), &dialogo);
    testo->setObjectName(QStringLiteral("label_richiesta"));
    testo->setWordWrap(true);
    testo->setMinimumWidth(360);
    colonna->addWidget(testo);
    auto* giorno = new TKVTCampoData(&dialogo);
    giorno->setObjectName(QStringLiteral("dtp_data"));
    giorno->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    giorno->setCalendarPopup(true);
    giorno->setMinimumDate(QDate(1900, 1, 2));
    giorno->setMinimumWidth(120);
    const QDate proposto = KVTDataDaTesto(valore);
    giorno->setDate(proposto.isValid() ? proposto : QDate::currentDate());
    testo->setBuddy(giorno);
    colonna->addWidget(giorno, 0, Qt::AlignLeft);
    auto* pulsanti = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialogo);
    pulsanti->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Annulla"));
    colonna->addWidget(pulsanti);
    // OK takes a day still being typed first; a day the field refuses keeps the box open.
    QObject::connect(pulsanti, &QDialogButtonBox::accepted, &dialogo,
                     [&]
                     {
                         if (KVTConfermaDigitazioni(&dialogo))
                             dialogo.accept();
                     });
    QObject::connect(pulsanti, &QDialogButtonBox::rejected, &dialogo, &QDialog::reject);
    giorno->setFocus();
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    valore = giorno->date().toString(QStringLiteral("dd/MM/yyyy"));
    return true;
}

QString TKVTInterazioneQt::Seleziona(const SKVTIstruzioneSQL& select, const QString& modello,
                                     const QString& intestazioni, const QString& larghezze, int larghezza)
{
    Tform_DataPicker picker(KVTFinestraDelProgramma());
    if (larghezza > 0)
        picker.ImpostaLarghezza(larghezza);
    return picker.Seleziona(select, modello, intestazioni, larghezze);
}

QString TKVTInterazioneQt::SelezionaConDecimali(const SKVTIstruzioneSQL& select, const QString& modello,
                                                const QString& intestazioni, const QString& larghezze,
                                                const QString& decimali, int larghezza)
{
    Tform_DataPicker picker(KVTFinestraDelProgramma());
    if (larghezza > 0)
        picker.ImpostaLarghezza(larghezza);
    picker.Decimali = DecimaliColonne(decimali);
    return picker.Seleziona(select, modello, intestazioni, larghezze);
}

std::unique_ptr<IKVTProgresso> TKVTInterazioneQt::NuovoProgresso()
{
    if (g_finestreProgresso > 0)
        return std::make_unique<TKVTProgressoInterno>();
    return std::make_unique<TKVTFinestraProgresso>();
}

std::unique_ptr<IKVTDialogoConnessione> TKVTInterazioneQt::NuovoDialogoConnessione()
{
    return nullptr;
}

namespace
{
/// The window messages that may run now: inside a unit of work none of the user's input, which
/// waits for the unit's end (no command starts inside another one's unit and its locks).
QEventLoop::ProcessEventsFlags MessaggiAmmessi()
{
    return TKVTTransazione::Attiva() ? QEventLoop::ExcludeUserInputEvents : QEventLoop::AllEvents;
}
} // namespace

void TKVTInterazioneQt::ElaboraMessaggi()
{
    QApplication::processEvents(MessaggiAmmessi());
}

void TKVTInterazioneQt::Pausa(int millisecondi)
{
    const QDeadlineTimer scadenza(millisecondi);
    while (!scadenza.hasExpired())
    {
        QApplication::processEvents(MessaggiAmmessi(), 20);
        QThread::msleep(10);
    }
}
