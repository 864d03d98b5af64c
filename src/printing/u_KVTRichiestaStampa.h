#pragma once

#include "u_KVTLog.h"

#include <QDate>
#include <QString>

// A print request as typed data: what a caller asks of the printing subsystem. It names the
// document by its print key and carries only values (contract number, person code, month,
// year, dates, the log filter); the SQL that reads the document's data is fixed in the code,
// and every value is bound.

/// Output modes of the report runner.
inline const QString KVT_MODO_ANTEPRIMA = QStringLiteral("print_preview");
inline const QString KVT_MODO_STAMPA_RAPIDA = QStringLiteral("fast_print");
inline const QString KVT_MODO_STAMPA_DIALOGO = QStringLiteral("print_dialog");
inline const QString KVT_MODO_STAMPA_SENZA_DIALOGO = QStringLiteral("print_no_dialog");
inline const QString KVT_MODO_PDF_APRI = QStringLiteral("pdf_open");
inline const QString KVT_MODO_PDF = QStringLiteral("pdf_no_open");
inline const QString KVT_MODO_DESIGNER = QStringLiteral("designer");

/// Result codes of a print request.
inline constexpr int KVT_STAMPA_ESEGUITA = 0;
inline constexpr int KVT_STAMPA_VUOTA = 1;
inline constexpr int KVT_STAMPA_ANNULLATA = 2;
inline constexpr int KVT_STAMPA_TREDICESIMA_INCLUSA = 3;
/// The TFR payout asked for is the one of the month of the dismissal: the final settlement,
/// paid and receipted with that month's payslip, not an advance to request.
inline constexpr int KVT_STAMPA_LIQUIDAZIONE_TFR = 4;
/// The print preview was shown and closed (Esc, its close button) without its print command:
/// nothing was printed.
inline constexpr int KVT_STAMPA_NON_STAMPATA = 5;
inline constexpr int KVT_STAMPA_ERRORE = -1;

/// The text with which a window reports a result code: 0 "Stampa del report effettuata",
/// 1 "REPORT VUOTO", 2 "OPERAZIONE ANNULLATA DALL'UTENTE", 3 "TREDICESIMA GIÀ INCLUSA NELLA
/// BUSTA DI DICEMBRE", 4 "TFR LIQUIDATO ALLA CESSAZIONE: IL DOCUMENTO DELLA LIQUIDAZIONE È IL CEDOLINO
/// DEL MESE DI CESSAZIONE", 5 "Modulo non stampato: anteprima chiusa senza stampare", -1 (and any
/// other) "ERRORE DURANTE LA GENERAZIONE DEL REPORT".
QString TestoEsitoStampa(int esito);

/// One print order. `Stampa` is the print key ("log", "cedolino" …), compared exactly;
/// `Modo` one of the KVT_MODO_… texts; `Percorso` and `FilePdf` the folder and the file name
/// without extension of the PDF modes. The selection values each key reads:
///   contratto, assunzione_incarico, autocertificazione, inps, sportello_immigrazione,
///   cessazione: `NumContratto` and `DataValidita` (the revision in force on that day);
///   anticipazione_tfr: the same, and `AnnoCud` (the year of the latest TFR payout forced; when
///   `Anno` is that year, the latest up to the month `Mese`);
///   cedolino: `NumContratto`, `Mese`, `Anno`;
///   cud: `NumContratto`, `AnnoCud` (the year of the statement), `DataValidita`;
///   agevolazioni: `NumContratto`, `AnnoCud` (the contributions paid in that year: its first
///   three quarters and the last quarter of the year before); `ModContr`;
///   contributi: `NumContratto`, `Trimestre` (1 to 4), `Anno`; `ModContr`;
///   tredicesima: `NumContratto`, `Anno`;
///   privacy: `CodiceAnagrafica` (a person code, letter case ignored);
///   documenti_scaduti: `DataScadenza` (documents expiring on that day or before);
///   log: `FiltroLog`.
/// `ModContr` 0 chooses the views of contributions computed on the contract's weekly hours
/// ("FISSO"), any other value those computed week by week ("VARIABILE"): the caller passes the
/// contract's ModCalcoloContributi.
struct SKVTRichiestaStampa
{
    QString Modo = KVT_MODO_ANTEPRIMA;
    QString Percorso;
    QString FilePdf;
    QString Stampa;
    int ModContr = 0;
    QString NumContratto;
    QString CodiceAnagrafica;
    int Mese = 0;
    int Anno = 0;
    int AnnoCud = 0;
    int Trimestre = 0;
    QDate DataValidita;
    QDate DataScadenza;
    SKVTFiltroLog FiltroLog;

    bool operator==(const SKVTRichiestaStampa&) const = default;
};
