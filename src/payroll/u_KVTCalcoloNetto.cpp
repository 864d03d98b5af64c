/*
 * Settles a computed month's net: it turns what the previous payslip carried or left owed into a
 * deduction line, then books as an earnings line whatever still drives the printed net below zero.
 * Outside a whole run (no active line collection) it writes nothing.
 */
#include "u_KVTCalcoloNetto.h"

#include "u_KVTDatabase.h"
#include "u_KVTImporti.h"
#include "u_KVTMovimentiElenco.h"
#include "u_KVTVociNetto.h"

#include <QDate>

double TKVTCalcoloNetto::DaRiportare(double netto)
{
    const double mostrato = KVTImportoMostrato(netto);
    // A printed net of -12.50 gives 12.50; a net of 0 or above gives 0.
    return mostrato < 0 ? -mostrato : 0.0;
}

void TKVTCalcoloNetto::Esegui(const TKVTMovimentiElenco& elenco)
{
    TKVTRaccoltaRighe* raccolta = TKVTRaccoltaRighe::Attiva();
    if (!raccolta || elenco.NumContratto().isEmpty() || elenco.Mese() < 1 || elenco.Mese() > 12)
        return;
    // What the previous payslip could not withhold: carried, or owed at an end the relationship
    // went on past (a fixed term's month, the contract going on after its term).
    const QDate prima = QDate(elenco.Anno(), elenco.Mese(), 1).addMonths(-1);
    TKVTDatabase db;
    // Deposito 0 leaves out the opening-balance lines, and the SUM covers both carried codes of
    // the previous month.
    db.Apri(QStringLiteral("SELECT SUM(Competenze) FROM tb_Elaborato WHERE Contratto_Num = ? AND Anno = ? AND "
                           "Mese = ? AND Voce IN (?, ?) AND COALESCE(Deposito, 0) = 0"),
            {elenco.NumContratto(), prima.year(), prima.month(), KVTVoceTrattenuteNonRecuperate(),
             KVTVoceTrattenuteDovute()});
    const double recupero = db.Eof() ? 0.0 : KVTImportoMostrato(db.Fields(0).AsFloat());
    if (recupero > 0)
    {
        SKVTRigaElaborato riga = TKVTCalcoloPasso::RigaImporto(KVTVoceRecuperoTrattenute(), QString(), recupero);
        riga.Trattenuta = true;
        TKVTCalcoloPasso::ScriviRiga(elenco, riga);
    }
    // What this month's pay cannot bear.
    const double riporto = DaRiportare(raccolta->Netto(elenco.NumContratto(), elenco.Mese(), elenco.Anno()));
    if (riporto > 0)
        TKVTCalcoloPasso::ScriviRiga(elenco, TKVTCalcoloPasso::RigaImporto(UltimoMese(elenco)
                                                                               ? KVTVoceTrattenuteDovute()
                                                                               : KVTVoceTrattenuteNonRecuperate(),
                                                                           QString(), riporto));
}

bool TKVTCalcoloNetto::UltimoMese(const TKVTMovimentiElenco& elenco)
{
    // The last month has no next payslip, so the shortfall is owed instead of carried.
    return TKVTCalcoloPasso::MeseLicenziamento(elenco) ||
           TKVTCalcoloPasso::MeseDelTermine(elenco.Contratto, elenco.Mese(), elenco.Anno());
}
