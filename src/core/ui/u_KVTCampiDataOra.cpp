#include "u_KVTCampiDataOra.h"

#include "u_KVTInterazione.h"
#include "u_KVTUtils.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTimer>

namespace
{

/// After a refusal the field takes the focus back, with its value selected for a new one, once
/// the change of focus under way is over.
void RiprendiFuoco(QAbstractSpinBox* campo)
{
    QTimer::singleShot(0, campo,
                       [campo]
                       {
                           campo->setFocus(Qt::OtherFocusReason);
                           campo->selectAll();
                       });
}

/// A field entered by a click or Tab shows its whole value selected: what is typed replaces it.
void SelezionaTutto(QAbstractSpinBox* campo, const QFocusEvent* evento)
{
    if (evento->reason() == Qt::PopupFocusReason || evento->reason() == Qt::ActiveWindowFocusReason)
        return;
    QTimer::singleShot(0, campo,
                       [campo]
                       {
                           if (campo->hasFocus())
                               campo->selectAll();
                       });
}
} // namespace

// ---------------------------------------------------------------------------------------------

TKVTDigitazioneDataOra::Esito TKVTDigitazioneDataOra::Tasto(const QKeyEvent* evento, QLineEdit* riga)
{
    if (evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return Esito::Ignorato;
    switch (evento->key())
    {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return m_attiva ? Esito::Conferma : Esito::Ignorato;
    case Qt::Key_Escape:
        return m_attiva ? Esito::Annulla : Esito::Ignorato;
    case Qt::Key_Backspace:
        if (m_attiva)
            m_testo.chop(1);
        else
            m_testo.clear();
        m_attiva = true;
        Mostra(riga);
        return Esito::Gestito;
    case Qt::Key_Delete:
        m_attiva = true;
        m_testo.clear();
        Mostra(riga);
        return Esito::Gestito;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return Esito::Ignorato;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        // Stepping and moving between the parts of the value, when nothing is being typed.
        return m_attiva ? Esito::Gestito : Esito::Ignorato;
    default:
        break;
    }
    const QString testo = evento->text();
    if (testo.size() != 1 || !testo.at(0).isPrint())
        return Esito::Ignorato;
    // Every character typed is shown as typed, letters and signs too: a value that is no date or
    // time is refused, with its message, when it is confirmed, never read without them.
    if (!m_attiva)
        m_testo.clear();
    m_attiva = true;
    // More characters than any date or time has are not shown: the value is refused all the same.
    if (m_testo.size() < 16)
        m_testo += testo.at(0);
    Mostra(riga);
    return Esito::Gestito;
}

void TKVTDigitazioneDataOra::Chiudi()
{
    m_attiva = false;
    m_testo.clear();
}

bool TKVTDigitazioneDataOra::Premuto(QKeyEvent* evento, QLineEdit* riga, const std::function<bool()>& conferma,
                                     const std::function<void()>& ripristina)
{
    switch (Tasto(evento, riga))
    {
    case Esito::Gestito:
        break;
    case Esito::Annulla:
        Chiudi();
        ripristina();
        break;
    case Esito::Conferma:
        if (conferma())
            return false;
        break;
    case Esito::Ignorato:
        return false;
    }
    evento->accept();
    return true;
}

void TKVTDigitazioneDataOra::Uscita(const QFocusEvent* evento, const std::function<bool()>& conferma,
                                    const std::function<void()>& ripristina)
{
    if (!m_attiva)
        return;
    if (evento->reason() == Qt::PopupFocusReason)
    {
        Chiudi();
        ripristina();
    }
    else
        conferma();
}

void TKVTDigitazioneDataOra::Mostra(QLineEdit* riga) const
{
    // Shown as typed, without the field reading it as a value until it is confirmed.
    const QSignalBlocker blocco(riga);
    riga->setText(m_testo);
    riga->setCursorPosition(static_cast<int>(m_testo.size()));
}

// ---------------------------------------------------------------------------------------------

template <class Base>
bool TKVTCampoDigitato<Base>::ConfermaDigitazione()
{
    if (!m_digitazione.Attiva())
        return true;
    const QString testo = m_digitazione.Testo();
    m_digitazione.Chiudi();
    if (testo.trimmed().isEmpty())
    {
        // Everything typed was taken back: the value stays.
        Ripristina();
        return true;
    }
    const QString messaggio = Accetta(testo);
    if (messaggio.isEmpty())
        return true;
    Ripristina();
    KVTInterazione().Messaggio(messaggio, TKVTTipoMessaggio::Avviso);
    RiprendiFuoco(this);
    return false;
}

template <class Base>
void TKVTCampoDigitato<Base>::Ripristina()
{
    // Setting the value it has shows it again in the field.
    this->setDateTime(this->dateTime());
}

template <class Base>
void TKVTCampoDigitato<Base>::keyPressEvent(QKeyEvent* evento)
{
    if (this->isReadOnly() ||
        !m_digitazione.Premuto(
            evento, this->lineEdit(), [this] { return ConfermaDigitazione(); }, [this] { Ripristina(); }))
        Base::keyPressEvent(evento);
}

template <class Base>
void TKVTCampoDigitato<Base>::focusInEvent(QFocusEvent* evento)
{
    m_digitazione.Chiudi();
    Base::focusInEvent(evento);
    SelezionaTutto(this, evento);
}

template <class Base>
void TKVTCampoDigitato<Base>::focusOutEvent(QFocusEvent* evento)
{
    m_digitazione.Uscita(evento, [this] { return ConfermaDigitazione(); }, [this] { Ripristina(); });
    Base::focusOutEvent(evento);
}

template <class Base>
bool TKVTCampoDigitato<Base>::focusNextPrevChild(bool avanti)
{
    // Tab goes to the next field, not to the next part of the date or time.
    return QWidget::focusNextPrevChild(avanti);
}

template <class Base>
QValidator::State TKVTCampoDigitato<Base>::validate(QString& testo, int& posizione) const
{
    if (m_digitazione.Attiva())
        return QValidator::Intermediate;
    return Base::validate(testo, posizione);
}

template class TKVTCampoDigitato<QDateEdit>;
template class TKVTCampoDigitato<QTimeEdit>;

// ---------------------------------------------------------------------------------------------

TKVTCampoData::TKVTCampoData(QWidget* parent)
    : TKVTCampoDigitato<QDateEdit>(parent)
{
}

TKVTFormaDataOra TKVTCampoData::Forma() const
{
    const QString formato = displayFormat();
    const bool giorno = formato.contains(u'd');
    const bool anno = formato.contains(u'y');
    if (giorno && !anno)
        return TKVTFormaDataOra::GiornoMese;
    if (!giorno && anno)
        return TKVTFormaDataOra::MeseAnno;
    return TKVTFormaDataOra::Giorno;
}

QString TKVTCampoData::Accetta(const QString& testo)
{
    const QDate data = KVTDataDigitata(testo, Forma(), date().year());
    if (data.isValid() && data >= minimumDate() && data <= maximumDate())
    {
        setDate(data);
        return QString();
    }
    if (data.isValid())
        return QStringLiteral("Data fuori dall'intervallo consentito: \"") + testo.trimmed() +
               QStringLiteral("\".\r\n\r\nScrivere una data ") + KVTDataConArticolo(QStringLiteral("dal"), minimumDate()) +
               u' ' + KVTDataConArticolo(QStringLiteral("al"), maximumDate()) + u'.';
    return KVTMessaggioDataOraNonValida(testo, Forma());
}

// ---------------------------------------------------------------------------------------------

TKVTCampoOra::TKVTCampoOra(QWidget* parent)
    : TKVTCampoDigitato<QTimeEdit>(parent)
{
}

QString TKVTCampoOra::Accetta(const QString& testo)
{
    static const QRegularExpression mezzanotte(QStringLiteral("^24(?:[:.]?00)?$"));
    QTime ora = KVTOraDigitata(testo);
    if (m_fineGiornata && mezzanotte.match(testo.trimmed()).hasMatch())
        ora = QTime(0, 0);
    if (ora.isValid() && ora >= minimumTime() && ora <= maximumTime())
    {
        setTime(ora);
        return QString();
    }
    return KVTMessaggioDataOraNonValida(testo, TKVTFormaDataOra::Ora);
}

// ---------------------------------------------------------------------------------------------

bool KVTConfermaDigitazioni(QWidget* finestra)
{
    bool confermate = true;
    for (TKVTCampoData* campo : finestra->findChildren<TKVTCampoData*>())
        if (campo->InDigitazione())
            confermate = campo->ConfermaDigitazione() && confermate;
    for (TKVTCampoOra* campo : finestra->findChildren<TKVTCampoOra*>())
        if (campo->InDigitazione())
            confermate = campo->ConfermaDigitazione() && confermate;
    return confermate;
}
