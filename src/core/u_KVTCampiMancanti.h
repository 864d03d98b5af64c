#pragma once

#include <QString>

// The missing-field text that every check before a save returns, and the way every window
// reads it. The text holds two lists: the mandatory fields that are missing, then one "§",
// then the optional fields that are missing; each label is followed by "|". A record with
// nothing missing gives exactly "§". Labels are words for the user, in the order of the check.

/// Builds a missing-field text, label by label, in the order the check tests the fields.
class TKVTCampiMancanti
{
  public:
    /// Adds a mandatory field that is missing.
    void Obbligatorio(const QString& etichetta);
    /// Adds an optional field that is missing.
    void Facoltativo(const QString& etichetta);
    /// The missing-field text: mandatory labels, "§", optional labels.
    QString Testo() const;

  private:
    QString m_obbligatori;
    QString m_facoltativi;
};

/// Reads a missing-field text before a save and tells whether to save: true when nothing is
/// missing, or when only optional fields are missing and the user answers Yes (the default
/// answer) to "I seguenti campi facoltativi non sono stati compilati: …". With mandatory fields missing it
/// shows "I seguenti campi obbligatori non sono stati compilati: …" (information, OK) and
/// returns false. Each label stands on a line of its own.
bool KVTConfermaCampiMancanti(const QString& testo);
