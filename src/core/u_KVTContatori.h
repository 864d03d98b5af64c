#pragma once

#include <QString>

/// The named counters of tb_Contatori: each hands out the next code of a series (contract
/// numbers "tb_Contratto", person codes "tb_Anagrafiche", print-data keys "tb_DatiStampa"),
/// written with the counter's prefix and zero-padded to its width.
class TKVTContatori
{
public:
    /// The next code of the counter. A counter that does not exist yet is created with width
    /// 5 and no prefix, so its first code is "00001". The increment and its read-back are one
    /// statement, so two workstations sharing the database never receive the same code; a
    /// counter created here and its first step are one unit of work.
    /// Empty when the database cannot be reached. Refused (empty, nothing written, "ERRORE -
    /// CONTATORI: Operazione non consentita all'utente …", level 99) to a user who may not store
    /// persons and contracts (a viewer, nobody logged in); the counter "tb_DatiStampa" of the
    /// print data is open to anyone logged in, a viewer too, since a viewer prints.
    QString Prossimo(const QString& nome);

    /// Creates the counter anew (an existing one is reset to 0), in one unit of work. True when
    /// the row was written. Only an administrator resets a counter: anyone else gets false and
    /// "ERRORE - CONTATORI: Operazione non consentita all'utente …" (level 99, "TKVTContatori").
    bool Crea(const QString& nome, int lunghezza, const QString& prefisso);
};

/// The prefix followed by the number zero-padded to `lunghezza` digits; a longer number is
/// never cut (42, 5, "C" gives "C00042").
QString CodiceConZeri(qint64 numero, int lunghezza, const QString& prefisso);
