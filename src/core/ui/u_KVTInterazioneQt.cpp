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
    return std::make_unique<Tform_please_wait>();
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
