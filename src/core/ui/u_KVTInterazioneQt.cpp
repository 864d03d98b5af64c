#include "u_KVTInterazioneQt.h"

#include "u_KVTDataPicker_Form.h"
#include "u_KVTPleaseWait_Form.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QInputDialog>
#include <QMessageBox>
#include <QThread>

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
/// "Annulla" between its own steps, so this one only lets pending window messages run.
class TKVTProgressoInterno : public IKVTProgresso
{
  public:
    void Avvia(const QString&, int) override {}
    bool Avanza(const QString&) override
    {
        QApplication::processEvents();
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
    return QStringLiteral("Mirtane & GRUV");
}

void TKVTInterazioneQt::Messaggio(const QString& testo, TKVTTipoMessaggio tipo)
{
    QMessageBox box(Icona(tipo, QMessageBox::Information), KVTTitoloApplicazione(), TestoSchermo(testo),
                    QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

namespace
{
bool ChiediSiNo(const QString& testo, TKVTTipoMessaggio tipo, QMessageBox::StandardButton predefinito)
{
    QMessageBox box(Icona(tipo, QMessageBox::Question), KVTTitoloApplicazione(), TestoSchermo(testo),
                    QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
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

bool TKVTInterazioneQt::InputBox(const QString& titolo, const QString& richiesta, QString& valore)
{
    bool ok = false;
    const QString testo = QInputDialog::getText(QApplication::activeWindow(), titolo,
                                                TestoSchermo(richiesta), QLineEdit::Normal, valore, &ok);
    if (ok)
        valore = testo;
    return ok;
}

QString TKVTInterazioneQt::Seleziona(const SKVTIstruzioneSQL& select, const QString& modello,
                                     const QString& intestazioni, const QString& larghezze, int larghezza)
{
    Tform_DataPicker picker(QApplication::activeWindow());
    if (larghezza > 0)
        picker.ImpostaLarghezza(larghezza);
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

void TKVTInterazioneQt::ElaboraMessaggi()
{
    QApplication::processEvents();
}

void TKVTInterazioneQt::Pausa(int millisecondi)
{
    const QDeadlineTimer scadenza(millisecondi);
    while (!scadenza.hasExpired())
    {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}
