#pragma once

#include <QString>
#include <QStringList>

/// Splits the text of an SQL script into its statements, so that every statement runs:
/// a statement ends at a ";" outside quotes, comments and dollar-quoted bodies, or at a line
/// that reads "GO" (the batch separator of the upgrade scripts). A trigger body ends only at
/// "END;". Statements holding nothing but blanks and comments are left out.
QStringList KVTDividiScriptSQL(const QString& testo);
