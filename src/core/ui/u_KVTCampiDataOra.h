#pragma once

#include "u_KVTUtils.h"

#include <QDateEdit>
#include <QTimeEdit>
#include <functional>

class QFocusEvent;
class QLineEdit;
class QKeyEvent;

/// What is being typed into a date or time field: the characters typed since the field got
/// them, shown in place of its value until they are confirmed.
class TKVTDigitazioneDataOra
{
public:
    /// What the field does with a key.
    enum class Esito
    {
        Ignorato,  ///< the field's usual handling (arrows, page keys, Tab, shortcuts)
        Gestito,   ///< taken by the typing
        Conferma,  ///< Enter: the typed value is to be confirmed
        Annulla,   ///< Esc: the typed value is dropped, the field shows its value again
    };

    /// Reads a key: a character (a digit, a separator "/", "-", ".", ":", but a letter or another
    /// sign too, which makes the value refused when it is confirmed) starts a new value, replacing
    /// the whole value shown, or goes on with the one being typed; Backspace takes back the last
    /// character typed (or starts an empty value); Delete empties what is typed. Nothing typed is
    /// dropped: what is read is what is shown.
    Esito Tasto(const QKeyEvent* evento, QLineEdit* riga);
    bool Attiva() const { return m_attiva; }
    QString Testo() const { return m_testo; }
    /// Ends the typing; the caller shows the field's value again.
    void Chiudi();

    /// A key pressed in a date or time field: true when the typing took it (the field passes it
    /// no further), false when the field's own handling follows. Esc drops what was typed and
    /// shows the value again (`ripristina`); Enter confirms it (`conferma`), and a refused value
    /// keeps Enter from the window's buttons.
    bool Premuto(QKeyEvent* evento, QLineEdit* riga, const std::function<bool()>& conferma,
                 const std::function<void()>& ripristina);
    /// The field loses the focus: the calendar opening drops what was typed, any other way out
    /// confirms it.
    void Uscita(const QFocusEvent* evento, const std::function<bool()>& conferma,
                const std::function<void()>& ripristina);

private:
    void Mostra(QLineEdit* riga) const;

    bool m_attiva = false;
    QString m_testo;
};

/// What the date and the time field share (`Base` QDateEdit or QTimeEdit): a value typed
/// replaces the whole value shown, whatever part of the field was clicked, and is confirmed when
/// the field is left (Tab, a click elsewhere) or with Enter; Esc drops it. A value refused (see
/// `Accetta`) gets its message at once: the field keeps the value it had and takes the focus
/// back. Tab leaves the field; the arrows and the calendar work as in any such field.
template <class Base>
class TKVTCampoDigitato : public Base
{
public:
    explicit TKVTCampoDigitato(QWidget* parent = nullptr) : Base(parent) {}

    /// True while a value is being typed and not yet confirmed.
    bool InDigitazione() const { return m_digitazione.Attiva(); }
    /// Confirms the value being typed: true when it was taken (or nothing was being typed, or
    /// what was typed has been taken back to nothing), false when it was refused with the
    /// message.
    bool ConfermaDigitazione();

protected:
    /// Takes the typed text as the field's value: an empty text when it was taken, else the
    /// message that refuses it (the value is left as it was).
    virtual QString Accetta(const QString& testo) = 0;

    void keyPressEvent(QKeyEvent* evento) override;
    void focusInEvent(QFocusEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;
    bool focusNextPrevChild(bool avanti) override;
    QValidator::State validate(QString& testo, int& posizione) const override;

private:
    /// Shows the field's value again.
    void Ripristina();

    TKVTDigitazioneDataOra m_digitazione;
};

/// The date field of the windows. A value typed into it is written with or without separators
/// ("11/11/1988" or "11111988"; "03/2026" or "032026" when it shows month and year; "29/06" or
/// "2906" when it shows day and month); one that is no date of the calendar, or lies outside the
/// field's range, is refused with a message that says how to write it.
class TKVTCampoData : public TKVTCampoDigitato<QDateEdit>
{
    Q_OBJECT

public:
    explicit TKVTCampoData(QWidget* parent = nullptr);

    /// The form of what the field shows (from its display format).
    TKVTFormaDataOra Forma() const;

protected:
    QString Accetta(const QString& testo) override;
};

/// The time field of the windows (hours and minutes): a value typed is written with or without
/// the colon ("08:00", "0800", "800", or "8" for 08:00), and is confirmed and refused as in
/// TKVTCampoData.
class TKVTCampoOra : public TKVTCampoDigitato<QTimeEdit>
{
    Q_OBJECT

public:
    explicit TKVTCampoOra(QWidget* parent = nullptr);

    /// The field is the end of an interval of the day: "24:00" ("24", "2400") is taken too, as the
    /// midnight that ends the day, and shown as 00:00 (which as an end means that midnight).
    void ImpostaFineGiornata(bool fine) { m_fineGiornata = fine; }

protected:
    QString Accetta(const QString& testo) override;

private:
    bool m_fineGiornata = false;
};

/// Confirms a value being typed into a date or time field of the window, as leaving the field
/// would: a command reached from the keyboard (Alt and a letter) runs with what was typed. False
/// when the value was refused (the message shown, the field keeping its value): the command is
/// then not to go on.
bool KVTConfermaDigitazioni(QWidget* finestra);
