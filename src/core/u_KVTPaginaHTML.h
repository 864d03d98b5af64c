#pragma once

#include <QString>
#include <QUrl>

// The HTML pages the program generates for its browser views (the payslip month, contract
// summaries, messages): the page template, the page files under the program folder's "Temp"
// and the reading of the parameters of in-page links. Showing a page is AnteprimaHTML
// (u_KVTAnteprimaHTML, in the windows library).
//
// The builders of a page put every text that comes from data through EscapeHTML, so a name
// such as "D'Angelo & <figli>" shows as written and cannot add markup or links to the page.

/// The text with the HTML special characters written as entities (& < > " ').
QString EscapeHTML(const QString& testo);

/// The template "Data/ModelloHTML.html" of the program folder (UTF-8) with every "#BODY#"
/// replaced by the body; the body alone when the template is missing.
QString ComponiPaginaHTML(const QString& corpo);

/// The folder of the page files: "Temp" under the program folder, ending with "/".
QString CartellaPagineHTML();

/// The file of a page: "Temp/wb_file_" + name + "_" + n + ".html" under the program folder,
/// where n is the remainder of the system's millisecond clock (as a signed 32-bit count)
/// divided by 60, so successive pages of one name rotate over sixty files; when that is the
/// number the previous page of the name got, the next number of the rotation is used, so two
/// successive pages of one name never share a file.
QString FilePaginaHTML(const QString& nome);

/// Writes the page into FilePaginaHTML(nome), replacing a file of that name, and returns the
/// path. The pages hold names and pay: the file, and the folder "Temp", are readable by their
/// owner only. Throws std::runtime_error when the file cannot be written (folder "Temp" missing,
/// disk full).
QString ScriviPaginaHTML(const QString& pagina, const QString& nome);

/// True when the address is one of the page files the program writes (a local file
/// "wb_file_*.html" in the page folder), whatever its query or fragment.
bool PaginaGenerata(const QUrl& indirizzo);

/// The parameters of an address: the text after its first "?" (up to a second "?", if any),
/// cut at every "&", one pair per line, each line ended by CR LF; empty when the address has
/// no "?". Nothing is decoded: "+" and "%2C" stay as written. For an address ending in
/// "#?action=elimina&mese=3" the lines are "action=elimina" and "mese=3".
QString ParametriURL(const QString& indirizzo);
