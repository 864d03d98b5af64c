#pragma once

#include "U_kvtdatatypes.h"
#include "u_KVTPreavviso.h"
#include "u_KVTRegoleCessazione.h"

#include <QDate>
#include <QString>

/// The record of the end of a relationship: what the dismissal command reads to decide an end,
/// what it writes once the end is decided (TKVTRegoleCessazione), and how its undo takes that back.
/// The record (tb_CessazioniContratti with the notice's hours tb_CessazioniOre and the rows kept
/// aside tb_MovimentiLicenziamento) says what the end wrote and where; the undo reads it and takes
/// each thing back there. Every operation runs inside the caller's unit of work (the command holds
/// the months' locks); database errors travel as EKVTDatabase.
class TKVTRegistroCessazione
{
  public:
    /// Thrown by Registra when the user cancels the removal of the rest of the end's month: the
    /// caller's unit is spoiled and the cancel told once it has ended.
    struct Annullato
    {
    };

    /// Whether the contract's worker is a woman: the worker's record's sex, read from the archive
    /// when the contract was loaded without its persons.
    static bool Lavoratrice(const SKVTDatiContratto& contratto);

    /// What the decision of an end of `contratto` on `data` is given: the contract, the day, the
    /// shown month `meseMostrato`, the trial and notice of the worker's level, the worker's sex,
    /// the maternity days around the end and the timetables of the days after it (the revision in
    /// force on the end's day and those starting after it).
    static SKVTFineLetta Leggi(const SKVTDatiContratto& contratto, const QDate& meseMostrato, const QDate& data);

    /// Carries out the end `fine` of the contract `licenziato` (its DataLic the end's day), its line
    /// in the note of fine.MeseNota's month (`meseMostrato`'s when none), and records it with where
    /// that went; throws Annullato when the user cancels the removal of the rest of the month.
    static void Registra(const SKVTDatiContratto& licenziato, const SKVTCessazione& fine, const QDate& meseMostrato);

    /// Takes back, from the month `mese` the undo is made from, what the end `fine` of the
    /// contract (`contratto` as dismissed, `riassunto` as going on) wrote where its record says
    /// (its line leaves the note of the month it was recorded from and that of the end's month,
    /// which issuing that month gave it: NotaDelMese), and what the computation of the end's month
    /// booked for the end (TKVTLiquidazioneCessazione); the rows the end kept aside come back up to
    /// the relationship's last day as it now stands (a fixed term's term), into a month still issued
    /// only, and when the end's month was issued after the end (RestoTolto false) its monthly values go
    /// back to their usual day; the months it changed and every later one open again (MeseRiaperto).
    /// The days after the former end that still hold no row get those of the issue from the command's
    /// TKVTUltimoGiorno, as the last day moves later.
    static void Annulla(const SKVTDatiContratto& contratto, const SKVTDatiContratto& riassunto,
                        const SKVTCessazioneRegistrata& fine, const QDate& mese);

    /// The note of the month `mese` of `contratto` as issuing it writes it, `nota` the liquidation
    /// note: in the month of the end recorded for the contract (its DataLic) the end's line (the
    /// record's Nota) goes in front of it, as recording the end puts it in front of the note of the
    /// month it is recorded from, so that the month that carries the settlement says the end also
    /// when the end was recorded from an earlier month; `nota` as it is in any other month, and for
    /// an end recorded without its line. Reads the record.
    static QString NotaDelMese(const SKVTDatiContratto& contratto, const QDate& mese, const QString& nota);

    /// The 1st of the first month the undo of the end `fine` of the contract, made from the month
    /// `mese`, opens again (with every later one): the month the undo is made from, the end's month,
    /// or the month whose note got the end's line, whichever comes first.
    static QDate MeseRiaperto(const QString& numContratto, const SKVTCessazioneRegistrata& fine, const QDate& mese);

    /// Before the month `mese` of `anno` of `contratto` is computed: when it is the month of an end
    /// paid in lieu whose record holds no hours of the notice (an end recorded before they were
    /// recorded), they are decided as for a new end (the timetables in force on the notice's days)
    /// and recorded, so that the month bears them.
    static void CompletaOre(const SKVTDatiContratto& contratto, int mese, int anno);

  private:
    /// The header of the month whose note got the line of the end `fine` when it was recorded (its
    /// Data the month's 1st): the month the record keeps or, for an end recorded before it was kept,
    /// the newest month before the end's whose note holds the line, else the end's own month (which
    /// also gets the line when it is issued after the end: NotaDelMese), else the newest month up to
    /// the end's; Data null when the contract has no such month.
    static SKVTCedolino NotaDellaCessazione(const QString& numContratto, const SKVTCessazioneRegistrata& fine);
};
