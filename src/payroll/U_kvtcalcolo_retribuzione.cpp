#include "U_kvtcalcolo_retribuzione.h"

#include "u_KVTDatabase.h"
#include "u_KVTMemoryArray.h"
#include "u_KVTMovimentiElenco.h"
#include "u_KVTMovimentiTipi.h"
#include "u_KVTPreavviso.h"
#include "u_KVTRegoleGiorno.h"

#include <QMap>
#include <algorithm>
#include <optional>

namespace
{
/// A pay code with its unit mode under monthly and under hourly pay.
struct SKVTVocePaga
{
    const char* Codice;
    int ModoMensile;
    int ModoOrario;
};

/// The pay codes in the order of their lines. The function allowance is a forced amount under
/// both pay methods (priced by the hourly pay it would pay euro times euro per hour), paid as the
/// monthly pay is paid (mode 5). The notice indemnity is the pay of the notice period: a notice
/// day marked on a working day of the notice is worth a holiday day paid out (mode 8); the
/// calendar days of a notice paid in lieu at the end of the relationship are each a calendar day
/// of the month's pay (mode 9). A whole day worked on the rest day or a festivity (STR60GG) is paid
/// on top of the month's days at the global pay of a day, a holiday day's, with its increase (mode
/// 8, K 1.6).
constexpr SKVTVocePaga kVoci[] = {
    {"ORD", 0, 1},
    {"PNR", 0, 0},
    {"PRGG", 0, 0},
    {"PROR", 3, 1},
    {"VISMED", 3, 1},
    {"FORM", 3, 1},
    {"MAT", 0, 0},
    {"FES", 0, 0},
    {"INDPRE", 8, 8},
    {"MAL50", 0, 0},
    {"MAL100", 0, 0},
    {"INF", 0, 0},
    {"INAIL", 2, 2},
    {"ASS", 1, 1},
    {"STR60GG", 8, 8},
    {"STR60", 7, 7},
    {"STR50", 7, 7},
    {"STR25", 7, 7},
    {"STR10", 7, 7},
    {"ORD20", 7, 7},
    {"ORD40", 7, 7},
    {"_PREMIOUT", 4, 4},
    {"INDENNITAFUNZIONE", 5, 5},
};

constexpr double kGiorniMese = 26.0;
constexpr double kSettimaneMese = 4.33;

/// A row present without a quantity: it counts no minutes of paid time.
constexpr double kPresenteSenzaQuantita = 1e-08;

/// A festivity inside unpaid leave is not paid, so its row holds no paid time for the INPS and
/// sickness-fund hours: it is kept present without a quantity, its minutes left in
/// QuantitaOriginale; a festivity paid again gets its minutes back.
void OreFestivita(const TKVTMovimentiElenco& elenco)
{
    std::optional<TKVTDatabase> db;
    for (const SKVTMovimento& r : elenco.Movimenti.Elementi)
    {
        if (r.Speciale != 0 || r.Deposito != 0 || r.MovimentiTipi_Codice != QLatin1String("FES"))
            continue;
        double quantita = r.Quantita;
        if (elenco.FestivitaNonPagate.contains(r.Data))
            quantita = std::min(r.Quantita, kPresenteSenzaQuantita);
        else if (r.Quantita < 0.01 && r.QuantitaOriginale >= 0.01)
            quantita = r.QuantitaOriginale;
        if (quantita == r.Quantita)
            continue;
        if (!db)
            db.emplace();
        TKVTCalcoloPasso::Comando(*db,
                                  QStringLiteral("UPDATE tb_Movimenti SET Quantita = ? WHERE Contratto_Num = ? AND "
                                                 "Data = ? AND MovimentiTipi_Codice = ? AND Speciale = 0 AND "
                                                 "(Deposito = 0 OR Deposito IS NULL)"),
                                  {quantita, elenco.NumContratto(), r.Data, r.MovimentiTipi_Codice});
    }
}
/// A day stored with more than 24 hours (by an earlier version, an import) is not paid: the month
/// is refused, naming the first such day, until its movements are corrected.
void RichiediGiorniEntro24Ore(const TKVTMovimentiElenco& elenco)
{
    QMap<QDate, QList<SKVTRigaGiorno>> giorni;
    for (const SKVTMovimento& r : elenco.Movimenti.Elementi)
        if (r.Speciale == 0 && r.Deposito == 0)
            giorni[r.Data].append({r.MovimentiTipi_Codice, r.Quantita, r.Azzerato});
    const TKVTRegoleGiorno regole(elenco.TipiMovimento,
                                  TKVTMovimentiTipi::CodicePredefinito(QStringLiteral("LAVORATO")),
                                  elenco.Contratto.MetodoRetribuzione == 1);
    for (auto it = giorni.cbegin(); it != giorni.cend(); ++it)
        if (const QString motivo = regole.OltreIlGiorno(it.key(), it.value()); !motivo.isEmpty())
            throw KVT_ERRORE_CALCOLO(motivo);
}

/// A movement typed for a day outside the relationship (stored by an earlier version, an import)
/// is not paid: the month is refused, naming the first such day, until the row is removed.
void RichiediGiorniNelRapporto(const TKVTMovimentiElenco& elenco)
{
    const TKVTRegoleGiorno regole(elenco.TipiMovimento, QString(), elenco.Contratto.MetodoRetribuzione == 1);
    for (const SKVTMovimento& r : elenco.Movimenti.Elementi)
        if (const QString motivo = regole.MeseConGiornoFuori(r, elenco.Contratto); !motivo.isEmpty())
            throw KVT_ERRORE_CALCOLO(motivo);
}

/// Whether the relationship's end carries notice, and so its indemnity: a contract not
/// dismissed yet keeps it.
bool PreavvisoDovuto(const SKVTDatiContratto& c)
{
    if (!c.DataLic.isValid() || c.DataLic == DataNulla() || c.DataLic < c.DataAss)
        return true;
    return KVTSenzaPreavviso(c, c.DataLic, KVTGiorniProva(c)) == TKVTSenzaPreavviso::Dovuto;
}
} // namespace

bool TKVTCalcolo_retribuzione::Esegui(TKVTMovimentiElenco& elenco, TKVTMemoryArray& memoria)
{
    const int metodo = elenco.Contratto.MetodoRetribuzione;
    if (metodo != 0 && metodo != 1)
        throw KVT_ERRORE_CALCOLO(QStringLiteral("metodo di retribuzione del contratto non definito"));
    RichiediGiorniNelRapporto(elenco);
    RichiediGiorniEntro24Ore(elenco);
    OreFestivita(elenco);
    // The notice paid in lieu at the end of the relationship is counted in calendar days.
    const SKVTCessazioneRegistrata fine = CessazioneDelMese(elenco);
    QList<SKVTRigaElaborato> righe;
    for (const SKVTVocePaga& v : kVoci)
    {
        const QString codice = QString::fromLatin1(v.Codice);
        int modo = metodo == 1 ? v.ModoOrario : v.ModoMensile;
        if (codice == QLatin1String("INDPRE"))
        {
            if (Totale(elenco, codice) && !PreavvisoDovuto(elenco.Contratto))
                continue;
            if (fine.Preavviso == TKVTEsitoPreavviso::Pagato)
                modo = 9;
        }
        if (const std::optional<SKVTRigaElaborato> riga =
                ScriviVoce(elenco, codice, modo, codice == QLatin1String("ASS"), memoria))
            righe.append(*riga);
    }
    // The notice a resigning worker did not work: its indemnity, its calendar days at a calendar
    // day of the month's pay, withheld from the final payslip. No pay: nothing reads it but the net.
    if (fine.Preavviso == TKVTEsitoPreavviso::Trattenuto && fine.GiorniIndennita > 0)
    {
        SKVTRigaElaborato riga;
        riga.Voce = KVTVocePreavvisoTrattenuto();
        riga.Categoria = TKVTMovimentiTipi::TrovaInElenco(elenco.TipiMovimento, riga.Voce).Categoria;
        riga.Riferimento = fine.GiorniIndennita;
        riga.UM = QStringLiteral("GG");
        riga.ImportoBase = GiornoDiCalendario(elenco);
        riga.Importo = riga.Riferimento * riga.ImportoBase;
        riga.Trattenuta = true;
        righe.append(riga);
    }
    ScriviRighe(elenco, righe);
    return true;
}

std::optional<SKVTRigaElaborato> TKVTCalcolo_retribuzione::ScriviVoce(const TKVTMovimentiElenco& elenco,
                                                                      const QString& codice, int modo, bool trattenuta,
                                                                      TKVTMemoryArray& memoria)
{
    const SKVTMovimentoTotale* totale = Totale(elenco, codice);
    if (!totale)
        return std::nullopt;
    const SKVTDatiContratto& c = elenco.Contratto;
    const double k = totale->TipoMovimento.Moltiplicatore;
    const double q = totale->QuantitaUtile;

    SKVTRigaElaborato riga;
    riga.Voce = codice;
    riga.Categoria = totale->TipoMovimento.Categoria;
    riga.Trattenuta = trattenuta;
    riga.Riferimento = q;
    switch (modo)
    {
    case 0:
        riga.UM = QStringLiteral("GG");
        riga.ImportoBase = c.PagaMen / kGiorniMese * k;
        break;
    case 1:
        riga.UM = QStringLiteral("ORE");
        riga.ImportoBase = c.PagaOra * k;
        break;
    case 2:
        break;
    case 3:
        riga.UM = QStringLiteral("ORE");
        break;
    case 4:
        riga.UM = QStringLiteral("VALUTA");
        riga.ImportoBase = q;
        riga.Riferimento = 1;
        break;
    case 5:
        riga.UM = QStringLiteral("VALUTA");
        riga.ImportoBase = IndennitaFunzione(elenco, false);
        riga.Riferimento = 1;
        break;
    case 7:
    {
        const double orarioVittoAlloggio =
            Dividi(VittoAlloggio(elenco), c.OreSett * kSettimaneMese, QStringLiteral("ore settimanali"));
        riga.UM = QStringLiteral("ORE");
        riga.ImportoBase = (c.PagaOra + orarioVittoAlloggio) * k;
        break;
    }
    case 8:
        riga.UM = QStringLiteral("GG");
        riga.ImportoBase = GiornataFerie(elenco) * k;
        break;
    case 9:
        riga.UM = QStringLiteral("GG");
        riga.ImportoBase = GiornoDiCalendario(elenco) * k;
        break;
    default:
        throw KVT_ERRORE_CALCOLO(QStringLiteral("modo di calcolo %1 sconosciuto per la voce %2").arg(modo).arg(codice));
    }
    riga.Importo = riga.Riferimento * riga.ImportoBase;
    memoria.Imposta(codice, riga.Importo);
    memoria.Imposta(codice + QStringLiteral("-QTA"), riga.Riferimento);
    return riga;
}
