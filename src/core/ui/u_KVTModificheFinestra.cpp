#include "u_KVTModificheFinestra.h"

#include "u_KVTInterazione.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTextEdit>
#include <QWidget>

#include <optional>

namespace
{
/// What one editing control shows, as text; nothing for a widget that edits nothing.
std::optional<QString> Valore(const QWidget* w)
{
    if (const auto* data = qobject_cast<const QDateTimeEdit*>(w))
        return data->dateTime().toString(Qt::ISODate) + u'|' + data->text();
    if (const auto* numero = qobject_cast<const QAbstractSpinBox*>(w))
        return numero->text();
    if (const auto* campo = qobject_cast<const QLineEdit*>(w))
    {
        // The field of a list or of a date belongs to that control, which gives its value.
        if (qobject_cast<const QComboBox*>(w->parentWidget()) || qobject_cast<const QAbstractSpinBox*>(w->parentWidget()))
            return std::nullopt;
        return campo->text();
    }
    if (const auto* lista = qobject_cast<const QComboBox*>(w))
        return QString::number(lista->currentIndex()) + u'|' + lista->currentText();
    if (const auto* pulsante = qobject_cast<const QAbstractButton*>(w))
        return pulsante->isCheckable() ? std::optional<QString>(QString::number(pulsante->isChecked())) : std::nullopt;
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(w))
        return memo->toPlainText();
    if (const auto* testo = qobject_cast<const QTextEdit*>(w))
        return testo->toPlainText();
    if (const auto* griglia = qobject_cast<const QTableWidget*>(w))
    {
        QStringList celle{QString::number(griglia->rowCount())};
        for (int r = 0; r < griglia->rowCount(); ++r)
            for (int c = 0; c < griglia->columnCount(); ++c)
                if (const QTableWidgetItem* cella = griglia->item(r, c))
                    celle.append(QString::number(r) + u',' + QString::number(c) + u'=' + cella->text());
        return celle.join(QChar(0x1F));
    }
    return std::nullopt;
}
} // namespace

TKVTModificheFinestra::TKVTModificheFinestra(QWidget* finestra, const QList<QWidget*>& editori)
    : QObject(finestra), m_finestra(finestra)
{
    for (QWidget* e : editori)
        m_editori.append(e);
    finestra->installEventFilter(this);
}

TKVTModificheFinestra::TKVTModificheFinestra(QWidget* finestra, std::function<bool()> modificata)
    : QObject(finestra), m_finestra(finestra), m_modificata(std::move(modificata))
{
    finestra->installEventFilter(this);
}

QList<QPair<QPointer<QWidget>, QString>> TKVTModificheFinestra::Fotografia() const
{
    QList<QPair<QPointer<QWidget>, QString>> valori;
    for (const QPointer<QWidget>& editore : m_editori)
    {
        if (!editore)
            continue;
        QList<QWidget*> controlli{editore.data()};
        controlli.append(editore->findChildren<QWidget*>());
        for (QWidget* w : controlli)
        {
            // The parts of a control shown in windows of their own (a calendar) edit nothing yet.
            if (w->window() != m_finestra)
                continue;
            if (const std::optional<QString> v = Valore(w))
                valori.append({w, *v});
        }
    }
    return valori;
}

void TKVTModificheFinestra::Segna()
{
    m_segnata = Fotografia();
    m_attiva = true;
}

void TKVTModificheFinestra::Termina()
{
    m_attiva = false;
    m_segnata.clear();
}

bool TKVTModificheFinestra::Presenti() const
{
    if (!m_attiva)
        return false;
    if (m_modificata)
        return m_modificata();
    // The controls there at Segna: what one of them shows now, or its going away, is a change.
    // Controls made afterwards by the toolkit for its own use are not the editor's.
    for (const auto& [controllo, valore] : m_segnata)
        if (!controllo || Valore(controllo) != valore)
            return true;
    return false;
}

bool TKVTModificheFinestra::ConfermaChiusura() const
{
    return !Presenti() ||
           KVTInterazione().Domanda(QStringLiteral("Le modifiche non sono state salvate e andranno perse.\r\n\r\n"
                                                   "Chiudere comunque la finestra?"),
                                    TKVTTipoMessaggio::Avviso);
}

bool TKVTModificheFinestra::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (oggetto == m_finestra)
    {
        if (evento->type() == QEvent::KeyPress)
        {
            const auto* tasto = static_cast<QKeyEvent*>(evento);
            if (tasto->key() == Qt::Key_Escape && (tasto->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier)
            {
                // As the close button: the window's closing handler runs and the window is freed.
                m_finestra->close();
                return true;
            }
        }
        else if (evento->type() == QEvent::Close && !ConfermaChiusura())
        {
            evento->ignore();
            return true;
        }
    }
    return QObject::eventFilter(oggetto, evento);
}
