#pragma once

#include "u_KVTModello.h"

#include <QString>
#include <memory>

/// The template files of the printed documents. Shipped templates ("rep_<name>.html") and
/// shared parts ("_<part>.html") live in the folder "Reports" of the program folder; an office
/// adapts them as installation copies in "ReportsPersonalizzati" of the program folder, or in
/// the folder named by [STAMPE] CartellaModelli of the settings file (absolute, or relative to
/// the program folder). Each file, template or part, is looked up among the copies first. The
/// build and the upgrades never write there; only an administrator does, from the designer.
/// The first line of every shipped file is "{{! versione N }}".
class TKVTModelli
{
  public:
    /// The folder of the installation copies, ending with "/" (it may not exist).
    static QString CartellaPersonalizzati();
    /// The folder of the shipped templates, ending with "/".
    static QString CartellaOriginali();

    /// True for a name a template file may have: "rep_log.html", "_stile.html" (lower-case
    /// letters, digits and "_", extension ".html").
    static bool NomeValido(const QString& file);
    /// The path of the file as the lookup finds it: the installation copy when there is one,
    /// else the shipped file; empty when neither exists or the name is not valid.
    static QString Trova(const QString& file);
    static bool EsisteCopia(const QString& file);
    static bool EsisteOriginale(const QString& file);

    /// The text of the file as the lookup finds it (UTF-8); empty when it is missing.
    static QString Leggi(const QString& file);
    /// The text of the shipped file, ignoring any copy.
    static QString LeggiOriginale(const QString& file);

    /// The compiled template with its parts, as the lookup finds them. Compiled templates are
    /// kept while none of their files changes (path, time and size). Throws EKVTModello, also
    /// for a missing template (line 0).
    static std::shared_ptr<const TKVTModello> Compila(const QString& file);
    /// Compiles a text being edited under the name of its file; its parts are looked up as
    /// usual. Throws EKVTModello.
    static std::shared_ptr<const TKVTModello> CompilaTesto(const QString& testo, const QString& file);

    /// The version number in the first line of a text ("{{! versione N }}"); 0 without one.
    static int Versione(const QString& testo);
    /// When the file used is an installation copy older than the shipped file: "Il modello
    /// personalizzato … è più vecchio di quello fornito …"; empty otherwise.
    static QString AvvisoVersione(const QString& file);

    /// Stores the text as the installation copy of the file (the folder is created when
    /// missing). Only the administrator (level 0) may: anyone else is told "Solo un
    /// amministratore può modificare i modelli di stampa" and nothing is written. A text past a
    /// limit of the templates (SKVTErroreModello::Limite: size, nesting, layout) is not written
    /// either: the error box "ERRORE: il modello … non è stato salvato perché supera un limite dei
    /// modelli di stampa:" with the error's file, line, column and limit, and the log line
    /// "ERRORE - STAMPE: Modello personalizzato non salvato, oltre i limiti: …" (99). Logs
    /// "STAMPE: Salvato modello personalizzato <file>" (level 1); a failure to write shows and
    /// logs "ERRORE - STAMPE: Impossibile salvare il modello personalizzato <file>" (99).
    /// True when written.
    static bool SalvaCopia(const QString& file, const QString& testo);
    /// Deletes the installation copy, so the shipped file is used again. Level 0 only, as
    /// SalvaCopia; logs "STAMPE: Ripristinato modello originale <file>". True when no copy is
    /// left.
    static bool RipristinaOriginale(const QString& file);
};
