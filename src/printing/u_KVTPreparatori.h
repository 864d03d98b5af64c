#pragma once

#include "u_KVTDatiReport.h"
#include "u_KVTImporti.h"
#include "u_KVTRichiestaStampa.h"

// The preparers of the printed documents and what they share. A preparer is a plain function
// of the datasets read: it appends derived columns and fills the one-row dataset "Calcoli"
// with every total, count, flag and final text the template prints, so that templates hold
// no logic. Money totals are sums of the amounts each rounded to the cent, so the printed
// column adds up.

/// The dataset "Calcoli" with its one row, created when missing.
TKVTDataset& KVTCalcoli(TKVTInsiemeDati& dati);

/// The total printed under a column: the sum of its amounts as printed (TKVTTotaleMostrato: each
/// rounded to the cent, half away from zero); 0 for a missing column.
double KVTSommaCentesimi(const TKVTDataset& dataset, const QString& colonna);

/// The payslip lines `indici` of one month of `righe` (in the order printed) with their amounts as
/// printed: Elaborato_Competenze and Elaborato_Trattenute each to the cent. Returns the rounding
/// of the month's pay (KVTArrotondamentoPagaMensile over the day lines: Elaborato_UM "GG", an
/// amount, the same Elaborato_ImportoBase), its Dopo the row of `righe` it follows: printed as a
/// line of its own, and counted as pay, so the payslip, the yearly statement and every sum of them
/// agree. A rounding line the computation stored (Elaborato_Voce "ARR") is that rounding: its
/// amounts are emptied in `righe` and it is returned here instead, to stand after the day lines.
SKVTArrotondamentoPaga KVTImportiRigheMostrati(TKVTDataset& righe, const QList<int>& indici);

/// The flags every contract document prints from "Rapporto": PagaMensile
/// (Contratti_MetodoRetribuzione 0), PagaOraria (1), Convivente (Contratti_Convivenza 1),
/// NonConvivente (0), Licenziato (Contratti_DataLic set); each 0 or 1, 0 when the column is
/// missing or NULL. The words that follow the persons' sex (Anagrafiche_Dip_Sesso, _Dat_Sesso "F"
/// or "M"; the man's words, or both forms, when not known): Lavoratrice and Datrice (1 for a
/// woman), Lavoratore ("lavoratrice"), IlLavoratore ("La lavoratrice"), LavoratoreArt ("la
/// lavoratrice"), AlLavoratore, DelLavoratore, Assunto ("assunta"), SottoscrittoDip ("La
/// sottoscritta", "Il/La sottoscritto/a" when not known), Datore ("datrice di lavoro"), IlDatore,
/// DatoreArt, AlDatore, DalDatore, DelDatore, SottoscrittoDat, the headings that name the two
/// persons: TitoloDatore ("Datrice di lavoro"), TitoloLavoratore ("Lavoratrice"), RiquadroDatore
/// ("DATRICE DI LAVORO"), RiquadroLavoratore ("LAVORATRICE"), the employer as the office's client:
/// IlCommittente ("La committente"), CommittenteArt, AlCommittente, DelCommittente; NascitaDip / NascitaDat ("Nata a MILANO il 01/01/1960",
/// "Nato in ROMANIA il 11/11/1988": the state stands for a place not known) and LuogoNascitaDip /
/// LuogoNascitaDat (the place alone, with the state when abroad), places as KVTNomeLuogo writes
/// them; TelefoniDip / TelefoniDat ("Telefono 02 555 1234 – cellulare 333 1234567").
void KVTCalcoliRapporto(TKVTInsiemeDati& dati);

/// The log print: the derived columns Evento ("ERRORE" for level 99, "ELAB. MASSIVE" for 2,
/// "AZIONE UTENTE" otherwise) and Errore (1 for level 99) of "Log", whose user names are shown
/// in capitals as in the viewer; in "Calcoli" the earliest and latest moments Dal and Al, the
/// counts Righe and Errori, and the search: RicercaDal, RicercaAl, RicercaTipologia ("Qualsiasi",
/// "Solo Errori", "Azioni Utenti", "Elaborazioni massive") and RicercaUtente.
void KVTPreparaLog(TKVTInsiemeDati& dati, const SKVTRichiestaStampa& richiesta);

// The documents' preparers. Each reads the datasets of its print key (u_KVTStampe) and "Rapporto",
// "Dati_Stampa" where said; a missing dataset or column reads as no row or NULL. Every preparer of
// a contract document first sets the flags of KVTCalcoliRapporto.

/// The deadline of the INPS contributions of a quarter (1 to 4) of a year, the one rule of every
/// paper: the 10th of the month after the quarter (10 January of the next year for the fourth),
/// or, when the relationship ended inside the quarter (`cessazione` valid and not the no-date),
/// 10 days after the end if that comes first; a deadline on a Sunday or a public holiday (the
/// holidays of vw_Festivita and Easter Monday) moves to the next day that is neither, a Saturday
/// stays. An invalid date for a quarter out of range.
QDate KVTScadenzaContributi(int anno, int trimestre, const QDate& cessazione = QDate());

/// The dismissal day of a document's contract: Contratti_DataLic of "Rapporto", else of the first
/// row of "Contratto", "Contributi_Datore" or "Contributi"; invalid when not dismissed.
QDate KVTCessazioneRapporto(const TKVTInsiemeDati& dati);

/// The quarters (year, quarter) of the rows of "Contributi_Datore" and "Cassa_Malattia" whose
/// payment falls due in `anno` (KVTScadenzaContributi with the contract's dismissal): the
/// quarters the employer's tax statement of that year counts, on a cash basis. In order.
QList<QPair<int, int>> KVTTrimestriVersatiNellAnno(const TKVTInsiemeDati& dati, int anno);

/// The payslip ("Cedolino"): drops the lines whose amounts both round to 0 when they are in euro
/// (the one-off bonus line every month carries) or have no quantity (holidays of a month without
/// any); a line with a quantity but no amount (unpaid sickness) stays and adds the column Elaborato_Codice (the item's code without
/// the leading "_" of the computed items), each line's description in the worker's sex
/// (KVTDescrizioneVoce: "… A CARICO DELLA LAVORATRICE"); in "Calcoli" TotaleCompetenze, TotaleTrattenute and Netto
/// (sums of the printed amounts); RetribuzioneLorda, the month's gross as the yearly statement and
/// the contributions count it (every line but the worker's INPS and sickness-fund shares and the
/// items taxed apart, an unpaid absence deducted), with AssenzeNonRetribuite (the deductions among
/// those lines), TassazioneSeparata (TFR, its revaluation and the notice indemnity) and
/// SpiegazioneLordo ("totale competenze € 1.003,99 meno assenze non retribuite € 12,88", "… meno
/// TFR, a tassazione separata, € 260,42", "… meno trattenute non recuperate nel mese € 13,20";
/// blank when the gross is the earnings); TrattenuteNonRecuperate (the deductions the month could
/// not bear, carried to the next payslip: the line "_NONRECUPERATE"), TrattenuteDovute (the same in
/// the month the relationship ends, owed by the worker: "_DOVUTO") and RecuperoTrattenute (what the
/// previous payslip carried, withheld: "_RECUPERO"); ContributiINPS and OreContributiINPS (the
/// worker's INPS line: amounts and hours), CassaColf and OreCassaColf (the sickness-fund line); MeseCessazione 1 in the
/// month of the dismissal (Contratti_DataLic), where the payslip settles the holidays not taken
/// (FerieLiquidate, the days of the FERLIC line) and the TFR fund (TFRLiquidato, the TFR line) with
/// its revaluation (RivalutazioneTFR, the RIVTFR line; TFRLiquidatoTotale the two as printed),
/// and, when that revaluation was settled provisionally ("TFR_Provvisorio"), TFRProvvisorio, the
/// words that say so (TKVTLiquidazioneTFRProvvisoria::Testo; blank otherwise);
/// the amounts of the lines as printed (KVTImportiRigheMostrati);
/// from "Dati_Stampa" FerieResiduo (previous + accrued - taken - settled), AnticipiTFR (the year's
/// payouts but the settlement) and FondoTFR (previous years + months before + month - advances -
/// settlement, each to the cent: what is left); Provvisorio 1 while the month is not consolidated;
/// FrazioneMeseSenzaRatei 1 in a month of hiring or dismissal that the employment covers for
/// fewer than 15 days (Contratti_DataAss, Contratti_DataLic), which accrues nothing; Maternita
/// 1 in a month with days of compulsory maternity (a MAT line with its days);
/// TredicesimaNonCorrisposta, the thirteenth month accrued in the year up to the month as the
/// papers print it less what the year's payslips paid of it up to the month ("Tredicesima_Ratei",
/// "Tredicesima_Liquidata", figured as KVTProspettoTredicesima figures them; both keep the months
/// up to the payslip's only): 0,00 once paid whole;
/// the derived column Elaborato_ImportoUnitario, the unit amount with the decimals it has, two to
/// four (KVTTestoTariffa), as every paper writes a rate; SettimanaPresaInCarico, the days counted
/// of the week across the take-over of a contract taken over ("Presa_In_Carico", "Presa_Ore",
/// KVTTestoSettimanaPresaInCarico) when the month is that week's, blank otherwise.
void KVTPreparaCedolino(TKVTInsiemeDati& dati, const SKVTRichiestaStampa& richiesta);
/// The hiring letter ("Contratto", "Orari_Lavoro"): MinutiOrario (the week's minutes),
/// MinimoMensile / MinimoOrario (the minimum's unit), Patrono ("7 dicembre"; blank without one),
/// Retribuzione13 / TFRMensile / FerieMensili (paid with every month's pay).
void KVTPreparaContratto(TKVTInsiemeDati& dati, const SKVTRichiestaStampa& richiesta);
/// The yearly statement ("CUD_Retribuzione", "CUD_TFR", "Contratto", "Cassa_Malattia",
/// "Righe_Anno", "Tredicesima_Ratei", "Tredicesima_Liquidata", "TFR_Provvisorio") of the year AnnoCud: each month's amounts
/// the sums of its payslip lines ("Righe_Anno") as printed, so a month is what its payslip printed
/// and the year their sum; the month's gross and net are those of its pay, without the items taxed
/// apart (the TFR, its revaluation and the notice indemnity), which have figures of their own, so
/// no net is above its gross for them; the thirteenth month paid by its own statement (what
/// KVTProspettoTredicesima leaves to pay, when the payslip of December, or of the dismissal in
/// the year, is there and that month's revision does not pay it with December's payslip) a row
/// of its own after that month, ProspettoTredicesima 1, in gross, thirteenth month and net;
/// Anno, PeriodoDal and PeriodoAl (the year cut by hiring and dismissal),
/// GiorniLavoroAnno (calendar days between them, both included), the totals of every amount
/// column (TotLordo, TotTredicesima, TotStraordinari, TotPremi, TotStraordinariPremi,
/// TotFerieNonGodute, TotContributiINPS, TotCassaColf, TotPreavvisoTrattenuto, TotNetto,
/// TotIndennitaPreavviso), LordoNettoINPS (gross less the worker's INPS), TotTFR and
/// TotRivalutazione, AnticipiPrecedenti. PreavvisoTrattenuto is the month's indemnity of a notice
/// the resigning worker did not work, withheld (KVTVocePreavvisoTrattenuto): no pay, but a
/// deduction of the net, so that LordoNettoINPS - TotCassaColf - TotPreavvisoTrattenuto = TotNetto;
/// TFRProvvisorio, the words of a revaluation of a month of the year settled provisionally
/// ("TFR_Provvisorio", the months whose "CUD_TFR" row pays a revaluation), blank otherwise.
void KVTPreparaCud(TKVTInsiemeDati& dati, const SKVTRichiestaStampa& richiesta);
/// The employer's tax statement ("Cassa_Malattia", "Contributi_Datore", "Contratto",
/// "Deduzione") of the year AnnoCud: the dataset "Trimestri", one row per quarter that falls due
/// in the year (KVTTrimestriVersatiNellAnno), in payment order (Anno, Trimestre,
/// Ore, TotContr, TotContrDip, TotContrDat, CassaColf, Scadenza); in "Calcoli" Anno, the column totals
/// (TotOre, TotContr, TotContrDip, TotaleDatore, TotCassaColf), LimiteDeduzione (the yearly cap
/// of the parameter in force at the year's end), ImportoDeducibile (TotaleDatore up to the cap;
/// blank and LimiteMancante 1 without the parameter), QuotaLavoratoreDalDatore (the employer pays
/// the worker's share in some month); LuogoFirma, the office's town (the statement is the office's);
/// SettimanaPresaInCarico as for the payslip, when a quarter listed holds that week.
void KVTPreparaAgevolazioni(TKVTInsiemeDati& dati, const SKVTRichiestaStampa& richiesta);
/// The documents that print only the contract ("Contratto"): the flags of KVTCalcoliRapporto.
void KVTPreparaRapporto(TKVTInsiemeDati& dati, const SKVTRichiestaStampa& richiesta);
/// The mandate to the office: ViaEmail / SuCarta (how the family gets its documents).
void KVTPreparaAssunzioneIncarico(TKVTInsiemeDati& dati, const SKVTRichiestaStampa& richiesta);
/// The TFR advance ("Contratto", "Ultimo_TFR", "Movimenti_TFR", "Dati_Stampa"): the fund as it
/// stood before the advance asked for (the latest payout of the year AnnoCud): TFRAnnoPrecedente
/// (accrued less paid out in earlier years), TFRMaturatoAnno (accrued in the year up to the
/// payout's month, that month included), AnticipiAnno (paid out in the year before that month),
/// as the payslips show them (accruals by cumulative rounding, each month's payouts to the cent),
/// TFRDisponibile (the three as printed), LimiteAnticipo (70 % of it); without a payout asked, the
/// same from the print data of the month printed. Anno (AnnoCud), OltreLimite (the percentage
/// forced above 70), LiquidazioneFinale (the payout's month is the dismissal month of the year).
void KVTPreparaAnticipoTfr(TKVTInsiemeDati& dati, const SKVTRichiestaStampa& richiesta);
/// The privacy notice ("Anagrafica"): Ruoli, the person's roles in words ("datrice di lavoro,
/// lavoratrice" for a woman).
void KVTPreparaPrivacy(TKVTInsiemeDati& dati, const SKVTRichiestaStampa& richiesta);
/// The quarter's contributions ("Contributi", "Cassa_Malattia"): the derived column ContrOrario
/// (worker's + employer's rate) on both; TotOre, TotSettimane, TotINPS, TotINPSDip, TotINPSDat,
/// TotCassa, TotCassaDip, TotCassaDat, TotaleDaVersare, Trimestre and Anno (of the request, else of
/// the rows), TotQuotaLavoratore, TotQuotaDatore,
/// CalcoloFisso (ModContr 0), CassaGestita (a month with the sickness fund), Scadenza;
/// SettimanaPresaInCarico as for the payslip, when the quarter holds that week.
void KVTPreparaContributi(TKVTInsiemeDati& dati, const SKVTRichiestaStampa& richiesta);
/// The figures of a year's thirteenth-month statement, from the year's accruals (`ratei`, rows of
/// vw_Stampa_Tredicesima: Rateo of each month, Tredicesima_Deposito) and the payslips'
/// thirteenth-month lines (`liquidata`, rows of vw_Stampa_Tredicesima_Liquidata: Importo of each
/// month; either may be missing and reads as no row): Deposito (accrued before the take-over, to
/// the cent); each month's rate as printed, by cumulative rounding from the deposit
/// (KVTImportiCumulati); Spettante, the year's running total to the cent; GiaCorrisposta, the
/// payslips' payments as printed; DaCorrispondere, Spettante - GiaCorrisposta: what the statement
/// pays. The one record of what the statement pays: the statement prints it, the print run does
/// not print a statement with nothing to pay, and the yearly statement counts it as paid.
struct SKVTProspettoTredicesima
{
    double Deposito = 0;
    QList<TKVTCumulato> Mesi;
    double Spettante = 0;
    double GiaCorrisposta = 0;
    double DaCorrispondere = 0;
};
SKVTProspettoTredicesima KVTProspettoTredicesima(const TKVTDataset* ratei, const TKVTDataset* liquidata);

/// The thirteenth month ("Tredicesima", "Tredicesima_Liquidata", "Cedolino"): Anno; the figures
/// of KVTProspettoTredicesima (Deposito, Spettante, GiaCorrisposta, DaCorrispondere, the column
/// Rateo of each month as printed); TotRatei the rates printed.
void KVTPreparaTredicesima(TKVTInsiemeDati& dati, const SKVTRichiestaStampa& richiesta);
/// The end of the relationship ("Contratto", "Dati_Stampa", "Indennita_Preavviso"): AnniAnzianita,
/// PreavvisoLicenziamento and PreavvisoDimissioni (KVTPreavviso, up to the dismissal day or the
/// print date; the notice the end recorded for its own cause, doubled after a maternity leave; 0
/// when the end carries no notice, in the trial period or at a fixed term's end:
/// KVTSenzaPreavviso) and SenzaPreavviso, the words saying why (empty when notice is due);
/// EsitoPreavviso, how the recorded notice went (KVTTestoEsitoPreavviso), PreavvisoRaddoppiato, the
/// sentence saying why a dismissal's recorded notice is double (within 30 days after the last day
/// of compulsory maternity, CCNL art. 40), and IndennitaSostitutiva, 1 where the letter says the
/// notice not given is paid with an indemnity (a notice paid in lieu, or one whose outcome is not
/// recorded); GiorniIndennitaPreavviso, the days of the indemnity paid in the end's month (INDPRE
/// lines); the cause recorded with the end (KVTCausaCessazioneRegistrata), one flag ticked of
/// CausaLicenziamento, CausaDimissioni and CausaTermine (none while the relationship goes on),
/// and ConfermaDimissioni, 1 where the resignation's confirmation is said: a resignation, or a
/// relationship going on (the letter a form filled by hand).
void KVTPreparaCessazione(TKVTInsiemeDati& dati, const SKVTRichiestaStampa& richiesta);
/// The data for the INPS communication ("Contratto"): the flags of KVTCalcoliRapporto and
/// CausaCessazione, the cause the end of the relationship recorded in the communication's words:
/// "Licenziamento", "Licenziamento per giusta causa", "Dimissioni", "Licenziamento durante il
/// periodo di prova" ("Dimissioni …"), "Scadenza del termine (contratto a tempo determinato)";
/// empty while the relationship goes on.
void KVTPreparaInps(TKVTInsiemeDati& dati, const SKVTRichiestaStampa& richiesta);
/// The expired documents ("Documenti_Identita", "Permessi_Soggiorno"): the derived columns Ruolo
/// ("Datore", "Lavoratore", "Assistito", joined by " / "), Scaduto (expired before today) and
/// AltriContratti (more than one open contract); NumDocumenti and NumPermessi.
void KVTPreparaDocumentiScaduti(TKVTInsiemeDati& dati, const SKVTRichiestaStampa& richiesta);
