#pragma once

// The archive the document tests print from: an office, five persons and two contracts built by
// hand and computed month by month by the payroll, then renumbered with numbers and person codes
// that hold quotes, "%" and "_", so a print that matched them as patterns would show the other
// contract's rows.
//
//  A  "O'K%_1": a live-in carer (monthly pay, level BS, Monday to Saturday 9 hours, board),
//     employer "D'1%_" D'Amico Giulia, worker "L'1%_" Popescu Elena (non-EU, residence permit),
//     assisted person "P'1%_" D'Amico Carlo; hired 1 September 2025, INPS by the contract's weekly
//     hours, sickness fund; months September 2025 to March 2026; a TFR advance of 50 % of the fund
//     (February's accrual included) paid in February 2026; the thirteenth month accrues and is never paid.
//  B  "O'KX%A1": an hourly help (Monday, Wednesday, Friday 4 hours), employer "D'1AB" Bianchi
//     Marco, worker "L'1AB" whose surname holds "<script>", "{{x}}" and "&"; hired 2 May 2023, taken
//     over on 1 February 2026 with opening balances, dismissed on Friday 20 March 2026; INPS week
//     by week, no sickness fund, thirteenth month paid in December by the payslip.
//  A person "N'1" with an expired document and no contract.

#include "U_kvtdatatypes.h"

#include <QString>

namespace kvt_documenti
{
inline const QString kContrattoA = QStringLiteral("O'K%_1");
inline const QString kContrattoB = QStringLiteral("O'KX%A1");
inline const QString kDatoreA = QStringLiteral("D'1%_");
inline const QString kDatoreB = QStringLiteral("D'1AB");
inline const QString kLavoratoreB = QStringLiteral("L'1AB");
/// The surname of B's worker.
inline const QString kCognomeOstile = QStringLiteral("Rossi <script>alert('x')</script> {{x}} & figli");

/// Stores the office row (with the sender of the documents) and the archive above. Needs a
/// logged-in administrator (KVTTestAmministratore) and the shipped schema.
void PreparaArchivio();

/// Stores the office's data: "Studio Paghe Bianchi & Figli", Milano.
void PreparaAzienda();

/// Adds one payslip line to a contract's month (for the checks of the thirteenth month).
void AggiungiRiga(const QString& contratto, int mese, int anno, const QString& voce, double competenze);
} // namespace kvt_documenti
