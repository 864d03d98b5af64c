#include "u_KVTPreparatori.h"

#include "U_kvtcalcolo_liquidazione_tfr.h"
#include "U_kvtdatatypes.h"
#include "U_kvtoraridilavoro.h"
#include "u_KVTDatabase.h"
#include "u_KVTDate.h"
#include "u_KVTFormati.h"
#include "u_KVTFrazioneMese.h"
#include "u_KVTPreavviso.h"
#include "u_KVTPresaInCarico.h"
#include "u_KVTRigheConQuantita.h"
#include "u_KVTUtils.h"
#include "u_KVTVociNetto.h"

#include <QDateTime>
#include <QMap>
#include <QPair>
#include <algorithm>
#include <functional>
#include <optional>

namespace
{
int Flag(bool valore)
{
    return valore ? 1 : 0;
}

std::optional<double> NumeroRapporto(const TKVTDataset* rapporto, const QString& colonna)
{
    return rapporto ? KVTComeNumero(rapporto->Primo(colonna)) : std::nullopt;
}

/// A number of the first row of a dataset; 0 for none.
double Primo(const TKVTInsiemeDati& dati, const QString& dataset, const QString& colonna)
{
    const TKVTDataset* ds = dati.Trova(dataset);
    return ds ? KVTComeNumero(ds->Primo(colonna)).value_or(0) : 0;
}

/// A date of a value; invalid for NULL, anything that is not a date and the no-date.
QDate Data(const QVariant& valore)
{
    const auto dt = KVTComeDataOra(valore);
    if (!dt || !dt->isValid() || KVTDataNulla(dt->date()))
        return QDate();
    return dt->date();
}

QDate DataPrimo(const TKVTInsiemeDati& dati, const QString& dataset, const QString& colonna)
{
    const TKVTDataset* ds = dati.Trova(dataset);
    return ds ? Data(ds->Primo(colonna)) : QDate();
}

/// The amount as printed: rounded to the cent.
double Cent(double valore)
{
    return KVTImportoMostrato(valore);
}

/// The cent sum of a column of a dataset, 0 when the dataset is missing.
double Somma(const TKVTInsiemeDati& dati, const QString& dataset, const QString& colonna)
{
    const TKVTDataset* ds = dati.Trova(dataset);
    return ds ? KVTSommaCentesimi(*ds, colonna) : 0;
}

/// A date as a value of "Calcoli": NULL when invalid.
QVariant ValoreData(const QDate& data)
{
    return data.isValid() ? QVariant(data) : QVariant();
}

const QString kRapporto = QStringLiteral("Rapporto");
const QString kDatiStampa = QStringLiteral("Dati_Stampa");

/// The week across the take-over of a contract taken over ("Presa_In_Carico": DataIni, DataAss,
/// GiorniPresaDenunciati; "Presa_Ore": the opening-balance "ORD" rows, Data, Quantita in minutes,
/// Automatico): in "Calcoli" SettimanaPresaInCarico, the line that says which days of it were
/// counted, when the week's month (that of its Saturday) is one the paper lists (`delDocumento`
/// of year and month); blank otherwise.
void SettimanaPresaInCarico(TKVTInsiemeDati& dati, const std::function<bool(int, int)>& delDocumento)
{
    QString testo;
    if (const TKVTDataset* presa = dati.Trova(QStringLiteral("Presa_In_Carico")); presa && !presa->Vuoto())
    {
        SKVTSettimanaPresaInCarico s = KVTSettimanaPresaInCarico(Data(presa->Primo(QStringLiteral("DataIni"))),
                                                                 Data(presa->Primo(QStringLiteral("DataAss"))));
        if (s.Presente() && delDocumento(s.Sabato.year(), s.Sabato.month()))
        {
            s.GiaDenunciati = KVTComeNumero(presa->Primo(QStringLiteral("GiorniPresaDenunciati"))).value_or(0) != 0;
            if (const TKVTDataset* ore = dati.Trova(QStringLiteral("Presa_Ore")))
                for (int r = 0; r < ore->NumeroRighe(); ++r)
                {
                    const double minuti = KVTComeNumero(ore->Valore(r, QStringLiteral("Quantita"))).value_or(0);
                    if (Data(ore->Valore(r, QStringLiteral("Data"))) != s.PrimaAl)
                        continue;
                    s.OreRegistrate = true;
                    s.OrePrima = minuti / 60.0;
                    s.OreDalloStorico = KVTComeNumero(ore->Valore(r, QStringLiteral("Automatico"))).value_or(0) != 1;
                    break;
                }
            testo = KVTTestoSettimanaPresaInCarico(s);
        }
    }
    KVTCalcoli(dati).Imposta(0, QStringLiteral("SettimanaPresaInCarico"), testo);
}

/// The items taxed apart from the month's pay: the TFR, its revaluation and the notice indemnity.
bool VoceTassazioneSeparata(const QString& voce)
{
    return voce == QLatin1String("TFR") || voce == QLatin1String("RIVTFR") || voce == QLatin1String("INDPRE");
}

/// The items of a payslip line that make the month's gross: every item but the worker's INPS and
/// sickness-fund shares, the items taxed apart, the deductions a month's pay could not bear
/// (carried to the next payslip, withheld from the previous one's) and the indemnity of a notice a
/// resigning worker did not work, withheld (no pay). An unpaid absence is among them, as a
/// deduction: the gross is the pay due after it (the figure of the yearly statement and of the
/// contributions).
bool VoceDelLordo(const QString& voce)
{
    return voce != QLatin1String("_CONTRIBUTI") && voce != QLatin1String("_CASSAMAL") &&
           !VoceTassazioneSeparata(voce) && !KVTVoceNetto(voce) && voce != KVTVocePreavvisoTrattenuto();
}
} // namespace

TKVTDataset& KVTCalcoli(TKVTInsiemeDati& dati)
{
    TKVTDataset& calcoli = dati.Dataset(QStringLiteral("Calcoli"));
    if (calcoli.Vuoto())
        calcoli.AggiungiRiga({});
    return calcoli;
}

double KVTSommaCentesimi(const TKVTDataset& dataset, const QString& colonna)
{
    const int c = dataset.Colonna(colonna);
    if (c < 0)
        return 0;
    TKVTTotaleMostrato totale;
    for (int r = 0; r < dataset.NumeroRighe(); ++r)
        totale.Aggiungi(KVTComeNumero(dataset.Valore(r, c)).value_or(0));
    return totale.Totale();
}

SKVTArrotondamentoPaga KVTImportiRigheMostrati(TKVTDataset& righe, const QList<int>& indici)
{
    const int um = righe.Colonna(QStringLiteral("Elaborato_UM"));
    const int base = righe.Colonna(QStringLiteral("Elaborato_ImportoBase"));
    const int competenze = righe.Colonna(QStringLiteral("Elaborato_Competenze"));
    const int trattenute = righe.Colonna(QStringLiteral("Elaborato_Trattenute"));
    const int voce = righe.Colonna(QStringLiteral("Elaborato_Voce"));
    // The day lines of the month's pay: the same day rate, one whole between them (not the days
    // paid apart, KVTGiornoFuoriPaga, as the computation leaves them out).
    QList<SKVTRigaGiorni> importi;
    for (int r : indici)
    {
        const QVariant importo = righe.Valore(r, competenze);
        const bool arrotondamento =
            voce >= 0 && righe.Valore(r, voce).toString().trimmed().toUpper() == KVTVoceArrotondamentoPaga();
        importi.append({!importo.isNull() && righe.Valore(r, um).toString().trimmed() == QLatin1String("GG") &&
                            !(voce >= 0 && KVTGiornoFuoriPaga(righe.Valore(r, voce).toString())),
                        KVTComeNumero(righe.Valore(r, base)).value_or(0), KVTComeNumero(importo).value_or(0),
                        std::nullopt, arrotondamento});
        if (arrotondamento)
        {
            // Shown once, where the rounding of the month's pay stands.
            for (const int colonna : {competenze, trattenute})
                if (colonna >= 0)
                    righe.Imposta(r, colonna, 0.0);
            continue;
        }
        for (const int colonna : {competenze, trattenute})
        {
            const QVariant v = righe.Valore(r, colonna);
            if (colonna >= 0 && !v.isNull())
                righe.Imposta(r, colonna, Cent(KVTComeNumero(v).value_or(0)));
        }
    }
    SKVTArrotondamentoPaga arrotondamento = KVTArrotondamentoPagaMensile(importi);
    if (arrotondamento.Dopo >= 0)
        arrotondamento.Dopo = indici[arrotondamento.Dopo];
    return arrotondamento;
}

namespace
{
/// The sex of a person of "Rapporto" ("Dip", "Dat"): 'F', 'M' or 0 when not known.
char Sesso(const TKVTDataset* rapporto, const char* ruolo)
{
    if (!rapporto)
        return 0;
    const QString s =
        rapporto->Primo(QStringLiteral("Anagrafiche_%1_Sesso").arg(QLatin1String(ruolo))).toString().trimmed().toUpper();
    return s == QLatin1String("F") ? 'F' : s == QLatin1String("M") ? 'M' : 0;
}

/// The words of a paper that follow a person's sex: the man's, the woman's, or both when the
/// sex is not known (as a blank form writes them).
QString Parola(char sesso, const char* uomo, const char* donna, const char* entrambi)
{
    return QString::fromUtf8(sesso == 'F' ? donna : sesso == 'M' ? uomo : entrambi);
}

/// Where a person of "Rapporto" was born, as written on a paper: the town of birth (with the
/// state when born abroad), or the state alone when the town is not known ("ROMANIA"); the
/// place as the registry writes it with its accent restored (KVTNomeLuogo).
QString LuogoNascita(const TKVTDataset* rapporto, const char* ruolo, bool& estero)
{
    estero = false;
    if (!rapporto)
        return QString();
    const auto colonna = [&](const char* nome)
    { return rapporto->Primo(QStringLiteral("Anagrafiche_%1_%2").arg(QLatin1String(ruolo), QLatin1String(nome))).toString().trimmed(); };
    const QString luogo = KVTNomeLuogo(colonna("LuogoNascita"));
    const QString stato = KVTNomeLuogo(colonna("StatoNascita"));
    estero = !stato.isEmpty() && stato.compare(QLatin1String("ITALIA"), Qt::CaseInsensitive) != 0;
    if (!estero)
        return luogo;
    if (luogo.isEmpty() || luogo.compare(stato, Qt::CaseInsensitive) == 0)
        return stato;
    return luogo + QStringLiteral(" (") + stato + u')';
}

/// "Nata a Milano il 01/01/1960", "Nato in ROMANIA l'11/11/1988", "Nato/a il …" (no place
/// known); empty when neither the place nor the day is known.
QString Nascita(const TKVTDataset* rapporto, const char* ruolo, char sesso)
{
    bool estero = false;
    const QString luogo = LuogoNascita(rapporto, ruolo, estero);
    const QDate giorno =
        Data(rapporto ? rapporto->Primo(QStringLiteral("Anagrafiche_%1_DataNascita").arg(QLatin1String(ruolo))) : QVariant());
    if (luogo.isEmpty() && !giorno.isValid())
        return QString();
    QString testo = Parola(sesso, "Nato", "Nata", "Nato/a");
    if (!luogo.isEmpty())
    {
        // A state alone takes "in" ("in ROMANIA"), a town "a" ("a Chișinău (MOLDAVIA)").
        const bool soloStato = estero && !luogo.endsWith(u')');
        testo += (soloStato ? QStringLiteral(" in ") : QStringLiteral(" a ")) + luogo;
    }
    if (giorno.isValid())
        testo += u' ' + KVTDataConArticolo(QStringLiteral("il"), giorno);
    return testo;
}

/// The contract as the document's "Rapporto" reads it: its number, hiring, kind of hiring, term,
/// end (DataLic, the no-date when none) and rest day.
SKVTDatiContratto ContrattoDelRapporto(const TKVTInsiemeDati& dati)
{
    SKVTDatiContratto c = InizializzaDatiContratto();
    const TKVTDataset* rapporto = dati.Trova(kRapporto);
    if (!rapporto)
        return c;
    c.NumContratto = rapporto->Primo(QStringLiteral("Contratti_NumContratto")).toString();
    c.DataAss = DataPrimo(dati, kRapporto, QStringLiteral("Contratti_DataAss"));
    c.DataFineContratto = DataPrimo(dati, kRapporto, QStringLiteral("Contratti_DataFineContratto"));
    if (const QDate fine = DataPrimo(dati, kRapporto, QStringLiteral("Contratti_DataLic")); fine.isValid())
        c.DataLic = fine;
    c.TipoAssunzione = rapporto->Primo(QStringLiteral("Contratti_TipoAssunzione")).toString();
    c.GiornoRip = static_cast<int>(Primo(dati, kRapporto, QStringLiteral("Contratti_GiornoRip")));
    return c;
}

/// Whether the relationship ending on `fine` carries notice (KVTSenzaPreavviso): the contract's
/// hiring, kind of hiring, term and rest day and the level's trial days as the document reads
/// them, with the timetable in force on `fine`.
TKVTSenzaPreavviso SenzaPreavviso(const TKVTInsiemeDati& dati, const QDate& fine)
{
    if (!dati.Trova(kRapporto) || !fine.isValid())
        return TKVTSenzaPreavviso::Dovuto;
    SKVTDatiContratto c = ContrattoDelRapporto(dati);
    if (!c.NumContratto.isEmpty())
        c.OrariDiLavoro = TKVTOrariDiLavoro().CaricaOrario(fine, c.NumContratto, c.OrariDiLavoroCount);
    return KVTSenzaPreavviso(c, fine,
                             static_cast<int>(Primo(dati, kRapporto, QStringLiteral("MinimiRetributivi_GiorniDiProva"))));
}

/// The end of the relationship of "Rapporto" on `fine` (its DataLic, or the day of the paper while
/// the relationship goes on) as the papers read it.
struct SKVTFineDelRapporto
{
    /// The end recorded on `fine` (Presente false: none).
    SKVTCessazioneRegistrata Registrata;
    /// Why the end owes no notice: as the end recorded it, else by the trial and the term
    /// (KVTSenzaPreavviso); Dovuto when it owes one.
    TKVTSenzaPreavviso Senza = TKVTSenzaPreavviso::Dovuto;
    /// The cause of an ended relationship: the recorded one, else a fixed term at its term or a
    /// dismissal (as KVTCausaCessazioneRegistrata reads it); none while the relationship goes on.
    std::optional<TKVTCausaCessazione> Causa;
};

SKVTFineDelRapporto FineDelRapporto(const TKVTInsiemeDati& dati, const QDate& fine)
{
    SKVTFineDelRapporto f;
    const SKVTDatiContratto c = ContrattoDelRapporto(dati);
    f.Registrata = KVTCessazioneRegistrata(c.NumContratto, fine);
    f.Senza = f.Registrata.SenzaPreavviso != TKVTSenzaPreavviso::Dovuto ? f.Registrata.SenzaPreavviso
                                                                        : SenzaPreavviso(dati, fine);
    if (c.DataLic.isValid() && c.DataLic != DataNulla())
        f.Causa = f.Registrata.Presente
                      ? f.Registrata.Causa
                      : KVTCausaCessazione(c, c.DataLic, TKVTCausaCessazione::Licenziamento);
    return f;
}

/// The last day of compulsory maternity (MAT) of the contract `numContratto` before `fine`; a null
/// date when none. Database errors travel as EKVTDatabase.
QDate UltimaMaternita(const QString& numContratto, const QDate& fine)
{
    TKVTDatabase db;
    if (!db.Apri(QStringLiteral("SELECT MAX(Data) FROM tb_Movimenti WHERE Contratto_Num = ? AND MovimentiTipi_Codice = "
                                "'MAT' AND Speciale = 0 AND (Deposito = 0 OR Deposito IS NULL) AND Data < ?"),
                 {numContratto, fine}))
        throw EKVTDatabase(QStringLiteral("Impossibile connettersi al database"));
    return db.Eof() || db.Fields(0).IsNull() ? QDate() : db.Fields(0).AsDate();
}

/// Why the recorded notice of a dismissal is double the contract's (CCNL lavoro domestico, art. 40:
/// a dismissal before the 31st day after the end of the maternity leave doubles the notice): "Il
/// preavviso di licenziamento è di 30 giorni di calendario, il doppio di 15: il licenziamento cade
/// entro 30 giorni dalla fine del congedo di maternità, il 14/11/2025 (CCNL lavoro domestico, art.
/// 40)."; empty for any other end.
QString PreavvisoRaddoppiato(const SKVTFineDelRapporto& f, const QString& numContratto)
{
    const SKVTCessazioneRegistrata& r = f.Registrata;
    if (!r.Presente || f.Causa != TKVTCausaCessazione::Licenziamento || f.Senza != TKVTSenzaPreavviso::Dovuto ||
        r.GiorniPreavviso <= 0)
        return QString();
    const QDate maternita = UltimaMaternita(numContratto, r.Data);
    if (!maternita.isValid() || r.Data > maternita.addDays(30))
        return QString();
    return QStringLiteral("Il preavviso di licenziamento è di %1 giorni di calendario, il doppio di %2: il "
                          "licenziamento cade entro 30 giorni dalla fine del congedo di maternità, %3 (CCNL lavoro "
                          "domestico, art. 40).")
        .arg(KVTNumeroItaliano(r.GiorniPreavviso, 2, true, true), KVTNumeroItaliano(r.GiorniPreavviso / 2, 2, true, true),
             KVTDataConArticolo(QStringLiteral("il"), maternita));
}
} // namespace

void KVTCalcoliRapporto(TKVTInsiemeDati& dati)
{
    const TKVTDataset* rapporto = dati.Trova(QStringLiteral("Rapporto"));
    const auto metodo = NumeroRapporto(rapporto, QStringLiteral("Contratti_MetodoRetribuzione"));
    const auto convivenza = NumeroRapporto(rapporto, QStringLiteral("Contratti_Convivenza"));
    const bool licenziato = rapporto && KVTValoreVero(rapporto->Primo(QStringLiteral("Contratti_DataLic")));
    // The end of the contribution obligation, where it is not the end of the relationship: the last
    // day of a notice paid in lieu.
    QString fineObbligo;
    if (licenziato)
    {
        const QDate fine = Data(rapporto->Primo(QStringLiteral("Contratti_DataLic")));
        const QDate obbligo = KVTFineObbligoContributivo(
            KVTCessazioneRegistrata(rapporto->Primo(QStringLiteral("Contratti_NumContratto")).toString(), fine));
        if (obbligo.isValid() && obbligo > fine)
            fineObbligo = obbligo.toString(QStringLiteral("dd/MM/yyyy"));
    }
    TKVTDataset& calcoli = KVTCalcoli(dati);
    calcoli.Imposta(0, QStringLiteral("PagaMensile"), Flag(metodo == 0.0));
    calcoli.Imposta(0, QStringLiteral("PagaOraria"), Flag(metodo == 1.0));
    calcoli.Imposta(0, QStringLiteral("Convivente"), Flag(convivenza == 1.0));
    calcoli.Imposta(0, QStringLiteral("NonConvivente"), Flag(convivenza == 0.0));
    calcoli.Imposta(0, QStringLiteral("Licenziato"), Flag(licenziato));
    calcoli.Imposta(0, QStringLiteral("FineObbligoContributivo"), fineObbligo);

    // The words that name the two persons of the contract, by their sex. ("Calcoli" may have just
    // been added: the contract is looked up again.)
    rapporto = dati.Trova(QStringLiteral("Rapporto"));
    const char dip = Sesso(rapporto, "Dip");
    const char dat = Sesso(rapporto, "Dat");
    const QList<QPair<const char*, QString>> parole = {
        {"Lavoratore", Parola(dip, "lavoratore", "lavoratrice", "lavoratore")},
        {"IlLavoratore", Parola(dip, "Il lavoratore", "La lavoratrice", "Il lavoratore")},
        {"LavoratoreArt", Parola(dip, "il lavoratore", "la lavoratrice", "il lavoratore")},
        {"AlLavoratore", Parola(dip, "al lavoratore", "alla lavoratrice", "al lavoratore")},
        {"DelLavoratore", Parola(dip, "del lavoratore", "della lavoratrice", "del lavoratore")},
        {"Assunto", Parola(dip, "assunto", "assunta", "assunto/a")},
        {"SottoscrittoDip", Parola(dip, "Il sottoscritto", "La sottoscritta", "Il/La sottoscritto/a")},
        {"Datore", Parola(dat, "datore di lavoro", "datrice di lavoro", "datore di lavoro")},
        // The headings that name the two persons: the running header, the boxes of their data.
        {"TitoloDatore", Parola(dat, "Datore di lavoro", "Datrice di lavoro", "Datore di lavoro")},
        {"TitoloLavoratore", Parola(dip, "Lavoratore", "Lavoratrice", "Lavoratore")},
        {"RiquadroDatore", Parola(dat, "DATORE DI LAVORO", "DATRICE DI LAVORO", "DATORE DI LAVORO")},
        {"RiquadroLavoratore", Parola(dip, "LAVORATORE", "LAVORATRICE", "LAVORATORE")},
        {"IlDatore", Parola(dat, "Il datore di lavoro", "La datrice di lavoro", "Il datore di lavoro")},
        {"DatoreArt", Parola(dat, "il datore di lavoro", "la datrice di lavoro", "il datore di lavoro")},
        {"AlDatore", Parola(dat, "al datore di lavoro", "alla datrice di lavoro", "al datore di lavoro")},
        {"DalDatore", Parola(dat, "dal datore di lavoro", "dalla datrice di lavoro", "dal datore di lavoro")},
        {"DelDatore", Parola(dat, "del datore di lavoro", "della datrice di lavoro", "del datore di lavoro")},
        {"SottoscrittoDat", Parola(dat, "Il sottoscritto", "La sottoscritta", "Il/La sottoscritto/a")},
        {"IlCommittente", Parola(dat, "Il committente", "La committente", "Il committente")},
        {"CommittenteArt", Parola(dat, "il committente", "la committente", "il committente")},
        {"AlCommittente", Parola(dat, "al committente", "alla committente", "al committente")},
        {"DelCommittente", Parola(dat, "del committente", "della committente", "del committente")},
        {"NascitaDip", Nascita(rapporto, "Dip", dip)},
        {"NascitaDat", Nascita(rapporto, "Dat", dat)},
    };
    for (const auto& p : parole)
        calcoli.Imposta(0, QString::fromLatin1(p.first), p.second);
    calcoli.Imposta(0, QStringLiteral("Lavoratrice"), Flag(dip == 'F'));
    calcoli.Imposta(0, QStringLiteral("Datrice"), Flag(dat == 'F'));
    // The phone numbers side by side, each named: "Telefono 02 555 1234 – cellulare 333 1234567".
    for (const char* ruolo : {"Dat", "Dip"})
    {
        QStringList numeri;
        const auto numero = [&](const char* colonna, const char* nome)
        {
            const QString n = rapporto ? rapporto->Primo(QStringLiteral("Anagrafiche_%1_%2").arg(QLatin1String(ruolo), QLatin1String(colonna)))
                                             .toString()
                                             .trimmed()
                                       : QString();
            if (!n.isEmpty())
                numeri.append(QString::fromLatin1(nome) + u' ' + n);
        };
        numero("Tel", "telefono");
        numero("Cell", "cellulare");
        QString testo = numeri.join(QStringLiteral(" – "));
        if (!testo.isEmpty())
            testo[0] = testo.at(0).toUpper();
        calcoli.Imposta(0, QStringLiteral("Telefoni") + QLatin1String(ruolo), testo);
    }
    bool estero = false;
    calcoli.Imposta(0, QStringLiteral("LuogoNascitaDip"), LuogoNascita(rapporto, "Dip", estero));
    calcoli.Imposta(0, QStringLiteral("LuogoNascitaDat"), LuogoNascita(rapporto, "Dat", estero));
}

void KVTPreparaLog(TKVTInsiemeDati& dati, const SKVTRichiestaStampa& richiesta)
{
    TKVTDataset* log = dati.Trova(QStringLiteral("Log"));
    std::optional<QDateTime> dal, al;
    int errori = 0;
    int righe = 0;
    if (log)
    {
        const int evento = log->AggiungiColonna(QStringLiteral("Evento"));
        const int errore = log->AggiungiColonna(QStringLiteral("Errore"));
        const int livello = log->Colonna(QStringLiteral("Livello"));
        const int data = log->Colonna(QStringLiteral("Data"));
        const int utente = log->Colonna(QStringLiteral("Utente"));
        righe = log->NumeroRighe();
        for (int r = 0; r < righe; ++r)
        {
            const int l = log->Valore(r, livello).toInt();
            log->Imposta(r, evento,
                         l == 99  ? QStringLiteral("ERRORE")
                         : l == 2 ? QStringLiteral("ELAB. MASSIVE")
                                  : QStringLiteral("AZIONE UTENTE"));
            log->Imposta(r, errore, Flag(l == 99));
            errori += l == 99 ? 1 : 0;
            if (utente >= 0)
                log->Imposta(r, utente, log->Valore(r, utente).toString().toUpper());
            if (const auto momento = KVTComeDataOra(log->Valore(r, data)))
            {
                if (!dal || *momento < *dal)
                    dal = momento;
                if (!al || *momento > *al)
                    al = momento;
            }
        }
    }

    const SKVTFiltroLog& filtro = richiesta.FiltroLog;
    QString tipologia = QStringLiteral("Qualsiasi");
    if (filtro.Tipologia == TKVTTipologiaLog::SoloErrori)
        tipologia = QStringLiteral("Solo Errori");
    else if (filtro.Tipologia == TKVTTipologiaLog::AzioniUtenti)
        tipologia = QStringLiteral("Azioni Utenti");
    else if (filtro.Tipologia == TKVTTipologiaLog::ElaborazioniMassive)
        tipologia = QStringLiteral("Elaborazioni massive");

    TKVTDataset& calcoli = KVTCalcoli(dati);
    calcoli.Imposta(0, QStringLiteral("Dal"), dal ? QVariant(*dal) : QVariant());
    calcoli.Imposta(0, QStringLiteral("Al"), al ? QVariant(*al) : QVariant());
    calcoli.Imposta(0, QStringLiteral("Righe"), righe);
    calcoli.Imposta(0, QStringLiteral("Errori"), errori);
    calcoli.Imposta(0, QStringLiteral("RicercaDal"), filtro.DataDa);
    calcoli.Imposta(0, QStringLiteral("RicercaAl"), filtro.DataA);
    calcoli.Imposta(0, QStringLiteral("RicercaTipologia"), tipologia);
    calcoli.Imposta(0, QStringLiteral("RicercaUtente"), filtro.Utente.trimmed().toUpper());
}

QDate KVTScadenzaContributi(int anno, int trimestre, const QDate& cessazione)
{
    if (trimestre < 1 || trimestre > 4)
        return QDate();
    const QDate inizio(anno, trimestre * 3 - 2, 1);
    const QDate dopo = inizio.addMonths(3);
    QDate scadenza(dopo.year(), dopo.month(), 10);
    if (cessazione.isValid() && !KVTDataNulla(cessazione) && cessazione >= inizio && cessazione < dopo)
        scadenza = std::min(scadenza, cessazione.addDays(10));
    // A payment due on a Sunday or a public holiday is due the next day that is neither; a
    // Saturday stays. The holidays are the program's (with Easter Monday); no patron saint.
    TKVTDate date;
    SKVTDatiContratto domenica;
    domenica.GiornoRip = 7;
    domenica.DataPatrono = QDate();
    QString descrizione;
    while (date.GiornoFestivo(scadenza, descrizione, domenica) != 0)
        scadenza = scadenza.addDays(1);
    return scadenza;
}

QDate KVTCessazioneRapporto(const TKVTInsiemeDati& dati)
{
    for (const char* nome : {"Rapporto", "Contratto", "Contributi_Datore", "Contributi"})
    {
        const QDate d = DataPrimo(dati, QString::fromLatin1(nome), QStringLiteral("Contratti_DataLic"));
        if (d.isValid())
            return d;
    }
    return QDate();
}

namespace
{
/// The quarters (year, quarter) of the rows of "Contributi_Datore" and "Cassa_Malattia" whose
/// payment falls due in `anno`, each with its deadline (KVTScadenzaContributi with the contract's
/// dismissal).
QMap<QPair<int, int>, QDate> ScadenzeNellAnno(const TKVTInsiemeDati& dati, int anno)
{
    const QDate cessazione = KVTCessazioneRapporto(dati);
    QMap<QPair<int, int>, QDate> scadenze;
    QList<QPair<int, int>> visti;
    for (const char* nome : {"Contributi_Datore", "Cassa_Malattia"})
    {
        const TKVTDataset* ds = dati.Trova(QString::fromLatin1(nome));
        for (int r = 0; ds && r < ds->NumeroRighe(); ++r)
        {
            const QPair<int, int> t(
                static_cast<int>(KVTComeNumero(ds->Valore(r, QStringLiteral("Contributi_Anno"))).value_or(0)),
                static_cast<int>(KVTComeNumero(ds->Valore(r, QStringLiteral("Contributi_Trimestre"))).value_or(0)));
            if (visti.contains(t))
                continue;
            visti.append(t);
            const QDate scadenza = KVTScadenzaContributi(t.first, t.second, cessazione);
            if (scadenza.isValid() && scadenza.year() == anno)
                scadenze.insert(t, scadenza);
        }
    }
    return scadenze;
}
} // namespace

namespace
{
/// The amounts of the contribution rows as paid: the total and the worker's share each to the
/// cent, the employer's share the difference.
void QuoteContributi(TKVTInsiemeDati& dati)
{
    // A contribution is paid whole and the worker's share is what the payslips withheld, each to
    // the cent: the employer bears the rest, so the three columns add up in every row and total.
    for (const char* nome : {"Contributi", "Contributi_Datore", "Cassa_Malattia"})
    {
        TKVTDataset* ds = dati.Trova(QString::fromLatin1(nome));
        if (!ds || ds->Colonna(QStringLiteral("TotContr")) < 0 || ds->Colonna(QStringLiteral("TotContrDip")) < 0)
            continue;
        const int totale = ds->Colonna(QStringLiteral("TotContr"));
        const int lavoratore = ds->Colonna(QStringLiteral("TotContrDip"));
        const int datore = ds->AggiungiColonna(QStringLiteral("TotContrDat"));
        for (int r = 0; r < ds->NumeroRighe(); ++r)
        {
            const double t = Cent(KVTComeNumero(ds->Valore(r, totale)).value_or(0));
            const double l = Cent(KVTComeNumero(ds->Valore(r, lavoratore)).value_or(0));
            ds->Imposta(r, totale, t);
            ds->Imposta(r, lavoratore, l);
            ds->Imposta(r, datore, Cent(t - l));
        }
    }
}
} // namespace

QList<QPair<int, int>> KVTTrimestriVersatiNellAnno(const TKVTInsiemeDati& dati, int anno)
{
    return ScadenzeNellAnno(dati, anno).keys();
}

void KVTPreparaRapporto(TKVTInsiemeDati& dati, const SKVTRichiestaStampa&)
{
    KVTCalcoliRapporto(dati);
}

namespace
{
/// A paper of a month tells the relationship as it stood at that month's end. The dismissal day is
/// written into every revision of the contract, so a reprint of a month before the dismissal would
/// announce an end that had not yet come: there the day is taken out of "Rapporto", and the paper
/// reads as it did when it was issued. The dismissal month and the later ones keep it.
void RapportoAlMese(TKVTInsiemeDati& dati, int mese, int anno)
{
    TKVTDataset* rapporto = dati.Trova(kRapporto);
    if (!rapporto || rapporto->Vuoto() || mese < 1 || mese > 12 || anno < 1)
        return;
    const QString colonna = QStringLiteral("Contratti_DataLic");
    const QDate cessazione = Data(rapporto->Primo(colonna));
    if (cessazione.isValid() && cessazione > QDate(anno, mese, 1).addMonths(1).addDays(-1))
        rapporto->Imposta(0, colonna, QVariant());
}

/// The month of the payslip lines "Rapporto" was read from (its first row).
void RapportoAlMeseDelleRighe(TKVTInsiemeDati& dati)
{
    RapportoAlMese(dati, static_cast<int>(Primo(dati, kRapporto, QStringLiteral("Elaborato_Mese"))),
                   static_cast<int>(Primo(dati, kRapporto, QStringLiteral("Elaborato_Anno"))));
}
} // namespace

namespace
{
/// The quantity and unit of the payslip lines `righe` (Elaborato_Voce, Elaborato_UM,
/// Elaborato_Riferimento), as the payroll's table says which lines print them (KVTUnitaRiga):
/// Elaborato_UMStampa the unit printed beside the quantity ("ore", "gg", "scatto", "scatti"; empty
/// for a line that is an amount alone) and Elaborato_Quantita the line's quantity (none for such
/// a line).
void UnitaRighe(TKVTDataset& righe)
{
    const int voce = righe.Colonna(QStringLiteral("Elaborato_Voce"));
    const int um = righe.Colonna(QStringLiteral("Elaborato_UM"));
    const int riferimento = righe.Colonna(QStringLiteral("Elaborato_Riferimento"));
    const int quantita = righe.AggiungiColonna(QStringLiteral("Elaborato_Quantita"));
    const int umStampa = righe.AggiungiColonna(QStringLiteral("Elaborato_UMStampa"));
    for (int r = 0; r < righe.NumeroRighe(); ++r)
    {
        const TKVTUnitaRiga unita = KVTUnitaRiga(righe.Valore(r, voce).toString(), righe.Valore(r, um).toString());
        const QVariant n = righe.Valore(r, riferimento);
        righe.Imposta(r, umStampa, KVTTestoUnitaRiga(unita, KVTComeNumero(n).value_or(0)));
        righe.Imposta(r, quantita, unita == TKVTUnitaRiga::Nessuna ? QVariant() : n);
    }
}

/// The unit amounts of the payslip lines (Elaborato_ImportoUnitario), each written as a rate is on
/// every paper and on the page, with the decimals it has, two to four (KVTTestoTariffa): 38,615 /
/// 6,68 / 13,3497, the same text in every month whatever the other lines need; the quantity and
/// the unit of the lines that print them (UnitaRighe), and the quantity printed beside the unit
/// (Elaborato_QuantitaStampata), with the decimals it has up to four (KVTQuantitaMostrata: 19 /
/// 2,5 / 86,6667), the quantity the amount was worked out from.
void ImportiUnitari(TKVTInsiemeDati& dati)
{
    TKVTDataset* righe = dati.Trova(QStringLiteral("Cedolino"));
    if (!righe)
        return;
    UnitaRighe(*righe);
    const int base = righe->Colonna(QStringLiteral("Elaborato_ImportoBase"));
    const int quantita = righe->Colonna(QStringLiteral("Elaborato_Quantita"));
    const int unitario = righe->AggiungiColonna(QStringLiteral("Elaborato_ImportoUnitario"));
    const int stampata = righe->AggiungiColonna(QStringLiteral("Elaborato_QuantitaStampata"));
    for (int r = 0; r < righe->NumeroRighe(); ++r)
    {
        const auto v = KVTComeNumero(righe->Valore(r, base));
        righe->Imposta(r, unitario, v ? QVariant(KVTTestoTariffa(*v)) : QVariant());
        const auto q = KVTComeNumero(righe->Valore(r, quantita));
        righe->Imposta(r, stampata,
                       q ? QVariant(KVTNumeroItaliano(KVTQuantitaMostrata(*q), 4, true, true)) : QVariant());
    }
}
} // namespace

namespace
{
/// Keeps the rows of a dataset of the year's months up to `mese` (Elaborato_Mese); nothing for a
/// missing dataset.
void FinoAlMese(TKVTDataset* ds, int mese)
{
    if (ds)
        ds->FiltraRighe([&](int r)
                        { return KVTComeNumero(ds->Valore(r, QStringLiteral("Elaborato_Mese"))).value_or(13) <= mese; });
}

/// The thirteenth month accrued and not paid at the end of the month `mese` of the payslip: what
/// the year accrued up to the month as the papers print it (the running total to the cent, from
/// what was brought in before a take-over: KVTProspettoTredicesima of "Tredicesima_Ratei") less
/// what the year's payslips paid of it up to the month, each payment as paid
/// ("Tredicesima_Liquidata"). 0,00 once it is paid whole. Both datasets keep the months up to
/// `mese` only.
double TredicesimaNonCorrisposta(TKVTInsiemeDati& dati, int mese)
{
    TKVTDataset* ratei = dati.Trova(QStringLiteral("Tredicesima_Ratei"));
    TKVTDataset* pagata = dati.Trova(QStringLiteral("Tredicesima_Liquidata"));
    FinoAlMese(ratei, mese);
    FinoAlMese(pagata, mese);
    return KVTProspettoTredicesima(ratei, pagata).DaCorrispondere;
}
} // namespace

namespace
{
/// The month of a payslip as its lines tell it (Cedolini_Stato, Contratti_DataAss,
/// Contratti_DataLic, Elaborato_Mese, Elaborato_Anno of the first line).
struct MeseCedolino
{
    QString Stato;                    ///< the month's state ("CONSOLIDATO" once closed)
    bool Cessazione = false;          ///< the relationship ends in the month
    bool FrazioneSenzaRatei = false;  ///< KVTFrazioneMeseSenzaRatei: a fraction that accrues nothing
};

MeseCedolino MeseDelleRighe(const TKVTDataset& righe)
{
    MeseCedolino m;
    m.Stato = righe.Primo(QStringLiteral("Cedolini_Stato")).toString().trimmed();
    const QDate cessazione = Data(righe.Primo(QStringLiteral("Contratti_DataLic")));
    const int mese = static_cast<int>(KVTComeNumero(righe.Primo(QStringLiteral("Elaborato_Mese"))).value_or(0));
    const int anno = static_cast<int>(KVTComeNumero(righe.Primo(QStringLiteral("Elaborato_Anno"))).value_or(0));
    m.Cessazione = cessazione.isValid() && cessazione.month() == mese && cessazione.year() == anno;
    m.FrazioneSenzaRatei = mese >= 1 && mese <= 12 &&
                           KVTFrazioneMeseSenzaRatei(Data(righe.Primo(QStringLiteral("Contratti_DataAss"))),
                                                     cessazione, mese, anno);
    return m;
}

/// The lines a payslip prints: their amounts as shown (KVTImportiRigheMostrati), the rounding of
/// the month's pay a line of its own after the day lines (its amount alone, neither quantity nor
/// unit price), no line that is an amount, or has no quantity, with neither earnings nor
/// deductions to the cent; Elaborato_Codice the item as printed, without its leading underscores;
/// the descriptions in the worker's sex (`donna`, KVTDescrizioneVoce).
void RigheStampate(TKVTDataset& righe, bool donna)
{
    const int um = righe.Colonna(QStringLiteral("Elaborato_UM"));
    const int quantita = righe.Colonna(QStringLiteral("Elaborato_Riferimento"));
    const int competenze = righe.Colonna(QStringLiteral("Elaborato_Competenze"));
    const int trattenute = righe.Colonna(QStringLiteral("Elaborato_Trattenute"));
    QList<int> tutte;
    for (int r = 0; r < righe.NumeroRighe(); ++r)
        tutte.append(r);
    const SKVTArrotondamentoPaga arrotondamento = KVTImportiRigheMostrati(righe, tutte);
    if (const int r = righe.DuplicaRiga(static_cast<int>(arrotondamento.Dopo)); r >= 0)
    {
        righe.Imposta(r, QStringLiteral("Elaborato_Voce"), KVTVoceArrotondamentoPaga());
        righe.Imposta(r, QStringLiteral("MovimentiTipi_Descrizione"), KVTDescrizioneArrotondamentoPaga());
        righe.Imposta(r, QStringLiteral("Elaborato_UM"), QStringLiteral("VALUTA"));
        for (const char* colonna : {"Elaborato_Riferimento", "Elaborato_ImportoBase", "Elaborato_Trattenute"})
            righe.Imposta(r, QString::fromLatin1(colonna), QVariant());
        righe.Imposta(r, QStringLiteral("Elaborato_Competenze"), arrotondamento.Importo);
    }
    righe.FiltraRighe(
        [&](int r)
        {
            const bool valuta = righe.Valore(r, um).toString().trimmed() == QLatin1String("VALUTA");
            const bool senzaQuantita = KVTArrotonda(KVTComeNumero(righe.Valore(r, quantita)).value_or(0), 2) == 0;
            const double c = Cent(KVTComeNumero(righe.Valore(r, competenze)).value_or(0));
            const double t = Cent(KVTComeNumero(righe.Valore(r, trattenute)).value_or(0));
            return !((valuta || senzaQuantita) && c == 0 && t == 0);
        });
    const int codice = righe.AggiungiColonna(QStringLiteral("Elaborato_Codice"));
    const int descrizione = righe.Colonna(QStringLiteral("MovimentiTipi_Descrizione"));
    for (int r = 0; r < righe.NumeroRighe(); ++r)
    {
        QString stampato = righe.Valore(r, QStringLiteral("Elaborato_Voce")).toString().trimmed().toUpper();
        if (descrizione >= 0)
            righe.Imposta(r, descrizione, KVTDescrizioneVoce(stampato, righe.Valore(r, descrizione).toString(), donna));
        while (stampato.startsWith(u'_'))
            stampato.remove(0, 1);
        righe.Imposta(r, codice, stampato);
    }
}

/// The boxes of a payslip summed from its printed lines, each amount as shown.
struct BoxCedolino
{
    TKVTTotaleMostrato Lordo;     ///< the month's gross (VoceDelLordo): earnings less deductions
    TKVTTotaleMostrato Assenze;   ///< the deductions among the gross's items: unpaid absences
    TKVTTotaleMostrato Separata;  ///< the items taxed apart (VoceTassazioneSeparata)
    bool ConTfr = false;          ///< a TFR or revaluation line with an amount
    bool ConPreavviso = false;    ///< a notice-indemnity line with an amount
    TKVTTotaleMostrato NonRecuperate;  ///< deductions carried to the next payslip
    TKVTTotaleMostrato Dovute;         ///< deductions owed by the worker at the end
    TKVTTotaleMostrato Recupero;       ///< deductions withheld from the previous payslip
    TKVTTotaleMostrato Inps;           ///< the worker's INPS share
    double OreInps = 0;                ///< its hours
    TKVTTotaleMostrato Cassa;          ///< the worker's sickness-fund share
    double OreCassa = 0;               ///< its hours
    double FerieLiquidate = 0;         ///< holidays settled in the dismissal month, in days
    TKVTTotaleMostrato TfrLiquidato;   ///< TFR settled in the dismissal month
    TKVTTotaleMostrato Rivalutazione;  ///< its revaluation
    bool Maternita = false;            ///< days of compulsory maternity
};

/// The boxes of the printed lines (RigheStampate); the settlements only in the dismissal month.
BoxCedolino BoxDelleRighe(const TKVTDataset& righe, bool meseCessazione)
{
    const int quantita = righe.Colonna(QStringLiteral("Elaborato_Riferimento"));
    const int competenze = righe.Colonna(QStringLiteral("Elaborato_Competenze"));
    const int trattenute = righe.Colonna(QStringLiteral("Elaborato_Trattenute"));
    BoxCedolino b;
    for (int r = 0; r < righe.NumeroRighe(); ++r)
    {
        const QString voce = righe.Valore(r, QStringLiteral("Elaborato_Voce")).toString().trimmed().toUpper();
        const double riferimento = KVTComeNumero(righe.Valore(r, quantita)).value_or(0);
        const double trattenuta = KVTComeNumero(righe.Valore(r, trattenute)).value_or(0);
        const double competenza = KVTComeNumero(righe.Valore(r, competenze)).value_or(0);
        if (VoceDelLordo(voce))
        {
            b.Lordo.Aggiungi(competenza - trattenuta);
            b.Assenze.Aggiungi(trattenuta);
        }
        else if (VoceTassazioneSeparata(voce) && (competenza != 0 || trattenuta != 0))
        {
            b.Separata.Aggiungi(competenza - trattenuta);
            (voce == QLatin1String("INDPRE") ? b.ConPreavviso : b.ConTfr) = true;
        }
        if (voce == KVTVoceTrattenuteNonRecuperate())
            b.NonRecuperate.Aggiungi(competenza);
        else if (voce == KVTVoceTrattenuteDovute())
            b.Dovute.Aggiungi(competenza);
        else if (voce == KVTVoceRecuperoTrattenute())
            b.Recupero.Aggiungi(trattenuta);
        if (voce == QLatin1String("_CONTRIBUTI"))
        {
            b.Inps.Aggiungi(trattenuta);
            b.OreInps += riferimento;
        }
        else if (voce == QLatin1String("_CASSAMAL"))
        {
            b.Cassa.Aggiungi(trattenuta);
            b.OreCassa += riferimento;
        }
        else if (meseCessazione && voce == QLatin1String("FERLIC"))
            b.FerieLiquidate += KVTArrotonda(riferimento, 2);
        else if (meseCessazione && voce == QLatin1String("TFR"))
            b.TfrLiquidato.Aggiungi(competenza);
        else if (meseCessazione && voce == QLatin1String("RIVTFR"))
            b.Rivalutazione.Aggiungi(competenza);
        else if (voce == QLatin1String("MAT") && KVTArrotonda(riferimento, 2) > 0)
            b.Maternita = true;
    }
    return b;
}

/// The words of a provisional TFR settlement (TKVTLiquidazioneTFRProvvisoria::Testo) of the months
/// `mesi` of "TFR_Provvisorio", the months whose lines pay a revaluation; empty when none was
/// provisional.
QString TFRProvvisorio(const TKVTInsiemeDati& dati, const QList<int>& mesi)
{
    const TKVTDataset* righe = dati.Trova(QStringLiteral("TFR_Provvisorio"));
    if (!righe)
        return QString();
    const auto intero = [&](int r, const char* colonna)
    { return static_cast<int>(KVTComeNumero(righe->Valore(r, QString::fromLatin1(colonna))).value_or(0)); };
    QList<SKVTCoefficienteProvvisorio> provvisori;
    for (int r = 0; r < righe->NumeroRighe(); ++r)
        if (mesi.contains(intero(r, "Mese")))
            provvisori.append({intero(r, "AnnoCoefficiente"), intero(r, "MeseCoefficiente"), intero(r, "AnnoUsato"),
                               intero(r, "MeseUsato"),
                               KVTComeNumero(righe->Valore(r, QStringLiteral("CoefficienteUsato"))).value_or(0)});
    return TKVTLiquidazioneTFRProvvisoria::Testo(provvisori);
}

/// Why the month's gross is lower than the earnings: "totale competenze € … meno …" with the
/// unpaid absences, the items taxed apart and the deductions the month could not bear (which
/// stand among the earnings and are no pay); empty when nothing is less.
QString SpiegazioneLordo(double totaleCompetenze, const BoxCedolino& b)
{
    QStringList meno;
    if (b.Assenze.Totale() != 0)
        meno.append(QStringLiteral("assenze non retribuite € ") + KVTTestoImporto(b.Assenze.Totale()));
    if (b.ConTfr || b.ConPreavviso)
        meno.append((b.ConTfr && b.ConPreavviso ? QStringLiteral("TFR e indennità di preavviso")
                     : b.ConTfr                ? QStringLiteral("TFR")
                                               : QStringLiteral("indennità sostitutiva del preavviso")) +
                    QStringLiteral(", a tassazione separata, € ") + KVTTestoImporto(b.Separata.Totale()));
    if (b.NonRecuperate.Totale() != 0)
        meno.append(QStringLiteral("trattenute non recuperate nel mese € ") + KVTTestoImporto(b.NonRecuperate.Totale()));
    if (b.Dovute.Totale() != 0)
        meno.append(QStringLiteral("trattenute non recuperate a fine rapporto € ") + KVTTestoImporto(b.Dovute.Totale()));
    return meno.isEmpty() ? QString()
                          : QStringLiteral("totale competenze € ") + KVTTestoImporto(totaleCompetenze) +
                                QStringLiteral(" meno ") + meno.join(QStringLiteral(" e "));
}

/// The end's settlements in "Calcoli". In the month of the dismissal the payslip settles what is
/// left: the holidays not taken (FERLIC, in days) and the TFR fund (the month's TFR line), which
/// the print data ("Dati_Stampa") count as taken and as paid out. The boxes show them as settled,
/// apart from the year's advances, and what is left after the settlement; the revaluation is paid
/// with the fund but is not part of it: its own line, and the settlement the sum of the two, as
/// the yearly statement shows it.
void Liquidazioni(TKVTDataset& calcoli, const TKVTInsiemeDati& dati, const BoxCedolino& b)
{
    const auto stampa = [&](const char* colonna) { return Primo(dati, kDatiStampa, QString::fromLatin1(colonna)); };
    const double ferieResiduo = KVTArrotonda(KVTArrotonda(stampa("FER_Precedenti"), 2) +
                                                 KVTArrotonda(stampa("FER_Maturate"), 2) -
                                                 KVTArrotonda(stampa("FER_Godute"), 2) - b.FerieLiquidate,
                                             2);
    const double liquidato = b.TfrLiquidato.Totale();
    const double anticipi = Cent(Cent(stampa("TFR_AnticipiAnnoCorrente")) - liquidato);
    calcoli.Imposta(0, QStringLiteral("FerieLiquidate"), KVTArrotonda(b.FerieLiquidate, 2));
    calcoli.Imposta(0, QStringLiteral("FerieResiduo"), ferieResiduo);
    calcoli.Imposta(0, QStringLiteral("AnticipiTFR"), anticipi);
    calcoli.Imposta(0, QStringLiteral("TFRLiquidato"), liquidato);
    calcoli.Imposta(0, QStringLiteral("RivalutazioneTFR"), b.Rivalutazione.Totale());
    calcoli.Imposta(0, QStringLiteral("TFRProvvisorio"),
                    b.Rivalutazione.Totale() != 0
                        ? TFRProvvisorio(dati, {static_cast<int>(Primo(dati, QStringLiteral("Cedolino"),
                                                                       QStringLiteral("Elaborato_Mese")))})
                        : QString());
    calcoli.Imposta(0, QStringLiteral("TFRLiquidatoTotale"), Cent(liquidato + b.Rivalutazione.Totale()));
    calcoli.Imposta(0, QStringLiteral("FondoTFR"),
                    Cent(Cent(stampa("TFR_AnnoPrecedente")) + Cent(stampa("TFR_AnnoCorrente")) +
                         Cent(stampa("TFR_MeseCorrente")) - anticipi - liquidato));
}
} // namespace

void KVTPreparaCedolino(TKVTInsiemeDati& dati, const SKVTRichiestaStampa& richiesta)
{
    RapportoAlMeseDelleRighe(dati);
    KVTCalcoliRapporto(dati);
    MeseCedolino delMese;
    BoxCedolino box;
    if (TKVTDataset* righe = dati.Trova(QStringLiteral("Cedolino")))
    {
        delMese = MeseDelleRighe(*righe);
        RigheStampate(*righe, Sesso(dati.Trova(kRapporto), "Dip") == 'F');
        box = BoxDelleRighe(*righe, delMese.Cessazione);
    }
    const double totaleCompetenze = Somma(dati, QStringLiteral("Cedolino"), QStringLiteral("Elaborato_Competenze"));
    const double totaleTrattenute = Somma(dati, QStringLiteral("Cedolino"), QStringLiteral("Elaborato_Trattenute"));

    TKVTDataset& calcoli = KVTCalcoli(dati);
    calcoli.Imposta(0, QStringLiteral("TotaleCompetenze"), totaleCompetenze);
    calcoli.Imposta(0, QStringLiteral("TotaleTrattenute"), totaleTrattenute);
    calcoli.Imposta(0, QStringLiteral("Netto"), Cent(totaleCompetenze - totaleTrattenute));
    // The month's gross as the yearly statement and the contributions count it, and why it is
    // lower than the earnings.
    calcoli.Imposta(0, QStringLiteral("RetribuzioneLorda"), box.Lordo.Totale());
    calcoli.Imposta(0, QStringLiteral("AssenzeNonRetribuite"), box.Assenze.Totale());
    calcoli.Imposta(0, QStringLiteral("TassazioneSeparata"), box.Separata.Totale());
    calcoli.Imposta(0, QStringLiteral("SpiegazioneLordo"), SpiegazioneLordo(totaleCompetenze, box));
    // A net that would fall below 0,00: 0,00, and the amount carried to the next payslip or, in
    // the month the relationship ends, owed by the worker; the amount withheld from the previous
    // payslip.
    calcoli.Imposta(0, QStringLiteral("TrattenuteNonRecuperate"), box.NonRecuperate.Totale());
    calcoli.Imposta(0, QStringLiteral("TrattenuteDovute"), box.Dovute.Totale());
    calcoli.Imposta(0, QStringLiteral("RecuperoTrattenute"), box.Recupero.Totale());
    calcoli.Imposta(0, QStringLiteral("ContributiINPS"), box.Inps.Totale());
    calcoli.Imposta(0, QStringLiteral("OreContributiINPS"), KVTArrotonda(box.OreInps, 2));
    calcoli.Imposta(0, QStringLiteral("CassaColf"), box.Cassa.Totale());
    calcoli.Imposta(0, QStringLiteral("OreCassaColf"), KVTArrotonda(box.OreCassa, 2));
    calcoli.Imposta(0, QStringLiteral("MeseCessazione"), Flag(delMese.Cessazione));
    calcoli.Imposta(0, QStringLiteral("FrazioneMeseSenzaRatei"), Flag(delMese.FrazioneSenzaRatei));
    Liquidazioni(calcoli, dati, box);
    calcoli.Imposta(0, QStringLiteral("Provvisorio"),
                    Flag(delMese.Stato.compare(QLatin1String("CONSOLIDATO"), Qt::CaseInsensitive) != 0));
    // A month with days of compulsory maternity: the thirteenth month of those days is four
    // fifths INPS's, which the paper reminds of (no other month does).
    calcoli.Imposta(0, QStringLiteral("Maternita"), Flag(box.Maternita));
    calcoli.Imposta(0, QStringLiteral("TredicesimaNonCorrisposta"),
                    TredicesimaNonCorrisposta(dati, static_cast<int>(Primo(dati, QStringLiteral("Cedolino"),
                                                                           QStringLiteral("Elaborato_Mese")))));
    ImportiUnitari(dati);
    SettimanaPresaInCarico(dati, [&](int anno, int mese) { return anno == richiesta.Anno && mese == richiesta.Mese; });
}

void KVTPreparaContratto(TKVTInsiemeDati& dati, const SKVTRichiestaStampa&)
{
    KVTCalcoliRapporto(dati);
    double minuti = 0;
    if (const TKVTDataset* orario = dati.Trova(QStringLiteral("Orari_Lavoro")))
    {
        const int ore = orario->Colonna(QStringLiteral("NumOre"));
        for (int r = 0; r < orario->NumeroRighe(); ++r)
            minuti += KVTComeNumero(orario->Valore(r, ore)).value_or(0);
    }
    const auto tipologia = KVTComeNumero(dati.Trova(kRapporto) ? dati.Trova(kRapporto)->Primo(
                                                                   QStringLiteral("MinimiRetributivi_Tipologia"))
                                                             : QVariant());
    const QDate patrono = DataPrimo(dati, kRapporto, QStringLiteral("Contratti_DataPatrono"));
    TKVTDataset& calcoli = KVTCalcoli(dati);
    calcoli.Imposta(0, QStringLiteral("MinutiOrario"), minuti);
    calcoli.Imposta(0, QStringLiteral("MinimoMensile"), Flag(tipologia == 0.0));
    calcoli.Imposta(0, QStringLiteral("MinimoOrario"), Flag(tipologia == 1.0));
    calcoli.Imposta(0, QStringLiteral("Patrono"),
                    patrono.isValid() ? QString::number(patrono.day()) + u' ' + KVTNomeMese(patrono.month()).toLower()
                                      : QString());
}

namespace
{
/// The yearly statement's months as the payslips printed them: each amount of "CUD_Retribuzione"
/// and "CUD_TFR" the sum of the month's lines of "Righe_Anno" as printed (KVTImportiRigheMostrati),
/// by the same choice of lines as the statement's views.
void MesiComeCedolini(TKVTInsiemeDati& dati)
{
    TKVTDataset* righe = dati.Trova(QStringLiteral("Righe_Anno"));
    if (!righe)
        return;
    QMap<int, QList<int>> mesi;
    for (int r = 0; r < righe->NumeroRighe(); ++r)
        mesi[static_cast<int>(KVTComeNumero(righe->Valore(r, QStringLiteral("Elaborato_Mese"))).value_or(0))].append(r);
    struct Mese
    {
        TKVTTotaleMostrato Lordo, Tredicesima, Straordinari, Premi, FerieNonGodute, IndennitaPreavviso, ContributiINPS,
            CassaColf, PreavvisoTrattenuto, Netto, TFR, Rivalutazione;
    };
    static const QStringList straordinari = {QStringLiteral("STR10"), QStringLiteral("STR25"), QStringLiteral("STR50"),
                                             QStringLiteral("STR60"), QStringLiteral("STR60GG"), QStringLiteral("ORD20"),
                                             QStringLiteral("ORD40")};
    QMap<int, Mese> importi;
    for (auto it = mesi.cbegin(); it != mesi.cend(); ++it)
    {
        const SKVTArrotondamentoPaga arrotondamento = KVTImportiRigheMostrati(*righe, it.value());
        Mese& m = importi[it.key()];
        // The rounding of the month's pay is pay, as the payslip prints it.
        m.Lordo.Aggiungi(arrotondamento.Importo);
        m.Netto.Aggiungi(arrotondamento.Importo);
        for (int r : it.value())
        {
            const QString voce = righe->Valore(r, QStringLiteral("Elaborato_Voce")).toString().trimmed().toUpper();
            const double competenze = KVTComeNumero(righe->Valore(r, QStringLiteral("Elaborato_Competenze"))).value_or(0);
            const double trattenute = KVTComeNumero(righe->Valore(r, QStringLiteral("Elaborato_Trattenute"))).value_or(0);
            const double netto = competenze - trattenute; // both already to the cent
            const bool tfr = voce == QLatin1String("TFR") || voce == QLatin1String("RIVTFR");
            const bool deposito = KVTComeNumero(righe->Valore(r, QStringLiteral("Deposito"))).value_or(0) != 0;
            if (voce == QLatin1String("_CONTRIBUTI"))
                m.ContributiINPS.Aggiungi(trattenute);
            else if (voce == QLatin1String("_CASSAMAL"))
                m.CassaColf.Aggiungi(trattenute);
            else if (voce == KVTVocePreavvisoTrattenuto())
                m.PreavvisoTrattenuto.Aggiungi(trattenute);
            if (VoceDelLordo(voce))
                m.Lordo.Aggiungi(netto);
            if (voce == QLatin1String("TREDICESIMA"))
                m.Tredicesima.Aggiungi(netto);
            else if (straordinari.contains(voce))
                m.Straordinari.Aggiungi(netto);
            else if (voce == QLatin1String("_PREMIOUT"))
                m.Premi.Aggiungi(netto);
            else if (voce == QLatin1String("FERLIC"))
                m.FerieNonGodute.Aggiungi(netto);
            else if (voce == QLatin1String("INDPRE"))
                m.IndennitaPreavviso.Aggiungi(netto);
            // The net is the month's pay after its deductions: the items taxed apart (the TFR
            // and the notice indemnity) are paid beside it, each with its own figures.
            if (!VoceTassazioneSeparata(voce))
                m.Netto.Aggiungi(netto);
            else if (tfr && !deposito)
            {
                m.TFR.Aggiungi(netto);
                if (voce == QLatin1String("RIVTFR"))
                    m.Rivalutazione.Aggiungi(netto);
            }
        }
    }
    const auto mese = [](const TKVTDataset& ds, int r)
    { return static_cast<int>(KVTComeNumero(ds.Valore(r, QStringLiteral("Elaborato_Mese"))).value_or(0)); };
    if (TKVTDataset* retribuzione = dati.Trova(QStringLiteral("CUD_Retribuzione")))
    {
        for (int r = 0; r < retribuzione->NumeroRighe(); ++r)
        {
            const auto m = importi.constFind(mese(*retribuzione, r));
            if (m == importi.cend())
                continue;
            const auto imposta = [&](const char* colonna, const TKVTTotaleMostrato& t)
            { retribuzione->Imposta(r, QString::fromLatin1(colonna), t.Totale()); };
            imposta("Lordo", m->Lordo);
            imposta("Tredicesima", m->Tredicesima);
            imposta("Straordinari", m->Straordinari);
            imposta("Premi", m->Premi);
            imposta("FerieNonGodute", m->FerieNonGodute);
            imposta("IndennitaPreavviso", m->IndennitaPreavviso);
            imposta("ContributiINPS", m->ContributiINPS);
            imposta("CassaColf", m->CassaColf);
            imposta("PreavvisoTrattenuto", m->PreavvisoTrattenuto);
            imposta("Netto", m->Netto);
        }
    }
    if (TKVTDataset* tfr = dati.Trova(QStringLiteral("CUD_TFR")))
    {
        for (int r = 0; r < tfr->NumeroRighe(); ++r)
        {
            const auto m = importi.constFind(mese(*tfr, r));
            if (m == importi.cend())
                continue;
            tfr->Imposta(r, QStringLiteral("TFR_Corrisposto"), m->TFR.Totale());
            tfr->Imposta(r, QStringLiteral("TFR_Rivalutazione"), m->Rivalutazione.Totale());
        }
    }
}
} // namespace

namespace
{
/// The thirteenth month the year's statement pays (KVTProspettoTredicesima), as a row of
/// "CUD_Retribuzione" (ProspettoTredicesima 1) after the month it falls due in: the month of the
/// dismissal when the contract ended in the year, else December. It is paid when the payslip of
/// that month is there and the contract does not pay it with December's payslip
/// (Contratti_TredDicAuto of that month); gross, thirteenth month and net alike (its
/// contributions went with the months' pay, which includes the rate).
void TredicesimaDelProspetto(TKVTInsiemeDati& dati, int anno, const QDate& cessazione)
{
    TKVTDataset* retribuzione = dati.Trova(QStringLiteral("CUD_Retribuzione"));
    if (!retribuzione)
        return;
    retribuzione->AggiungiColonna(QStringLiteral("ProspettoTredicesima"));
    const TKVTDataset* ratei = dati.Trova(QStringLiteral("Tredicesima_Ratei"));
    if (!ratei)
        return;
    const int mese = cessazione.isValid() && cessazione.year() == anno ? cessazione.month() : 12;
    int riga = -1;
    for (int r = 0; r < retribuzione->NumeroRighe(); ++r)
        if (KVTComeNumero(retribuzione->Valore(r, QStringLiteral("Elaborato_Mese"))).value_or(0) == mese &&
            !KVTValoreVero(retribuzione->Valore(r, QStringLiteral("Deposito"))))
            riga = r;
    if (riga < 0 || KVTValoreVero(retribuzione->Valore(riga, QStringLiteral("Contratti_TredDicAuto"))))
        return;
    const double importo = KVTProspettoTredicesima(ratei, dati.Trova(QStringLiteral("Tredicesima_Liquidata"))).DaCorrispondere;
    if (importo <= 0)
        return;
    TKVTDataset nuovo(retribuzione->Nome(), retribuzione->Colonne());
    for (int r = 0; r < retribuzione->NumeroRighe(); ++r)
    {
        QVariantList valori;
        for (int c = 0; c < retribuzione->Colonne().size(); ++c)
            valori.append(retribuzione->Valore(r, c));
        nuovo.AggiungiRiga(valori);
        if (r != riga)
            continue;
        nuovo.AggiungiRiga(valori);
        const int n = nuovo.NumeroRighe() - 1;
        for (const char* colonna : {"Straordinari", "Premi", "FerieNonGodute", "IndennitaPreavviso", "ContributiINPS",
                                    "CassaColf"})
            nuovo.Imposta(n, QString::fromLatin1(colonna), 0.0);
        for (const char* colonna : {"Lordo", "Tredicesima", "Netto"})
            nuovo.Imposta(n, QString::fromLatin1(colonna), importo);
        nuovo.Imposta(n, QStringLiteral("ProspettoTredicesima"), 1);
    }
    dati.Aggiungi(nuovo);
}
} // namespace

void KVTPreparaCud(TKVTInsiemeDati& dati, const SKVTRichiestaStampa& richiesta)
{
    KVTCalcoliRapporto(dati);
    MesiComeCedolini(dati);
    int anno = richiesta.AnnoCud;
    if (anno <= 0)
        anno = static_cast<int>(Primo(dati, QStringLiteral("CUD_Retribuzione"), QStringLiteral("Elaborato_Anno")));
    // Hiring and dismissal: of the revision asked for, else of the year's months.
    QDate assunzione = DataPrimo(dati, kRapporto, QStringLiteral("Contratti_DataAss"));
    if (!assunzione.isValid())
        assunzione = DataPrimo(dati, QStringLiteral("CUD_Retribuzione"), QStringLiteral("Contratti_DataAss"));
    QDate cessazione = DataPrimo(dati, kRapporto, QStringLiteral("Contratti_DataLic"));
    if (!cessazione.isValid())
        cessazione = DataPrimo(dati, QStringLiteral("CUD_TFR"), QStringLiteral("Contratti_DataLic"));
    const QString retribuzione = QStringLiteral("CUD_Retribuzione");
    // A line brought in from before the take-over with no amount at all says nothing (earlier
    // releases wrote one for every contract saved): it is not printed.
    if (TKVTDataset* righe = dati.Trova(retribuzione))
        righe->FiltraRighe(
            [righe](int r)
            {
                if (!KVTValoreVero(righe->Valore(r, QStringLiteral("Deposito"))))
                    return true;
                for (const char* colonna : {"Lordo", "Tredicesima", "Straordinari", "Premi", "ContributiINPS",
                                            "CassaColf", "Netto"})
                    if (KVTArrotonda(KVTComeNumero(righe->Valore(r, QString::fromLatin1(colonna))).value_or(0), 2) != 0)
                        return true;
                return false;
            });
    // The months the statement lists (those brought in from before are not months of the year).
    QList<int> mesi;
    if (const TKVTDataset* righe = dati.Trova(retribuzione))
        for (int r = 0; r < righe->NumeroRighe(); ++r)
        {
            const int mese = static_cast<int>(KVTComeNumero(righe->Valore(r, QStringLiteral("Elaborato_Mese"))).value_or(0));
            if (!KVTValoreVero(righe->Valore(r, QStringLiteral("Deposito"))) && mese >= 1 && mese <= 12 &&
                !mesi.contains(mese))
                mesi.append(mese);
        }
    std::sort(mesi.begin(), mesi.end());
    // A statement of the year still running (the worker not dismissed in it) covers the months
    // paid so far, and says so.
    const bool inCorso = anno == DataOggi().year() && !mesi.isEmpty() &&
                         !(cessazione.isValid() && cessazione > DataNulla() && cessazione.year() <= anno);
    QDate dal, al;
    if (anno > 0)
    {
        dal = QDate(anno, 1, 1);
        al = inCorso ? QDate(anno, mesi.last(), 1).addMonths(1).addDays(-1) : QDate(anno, 12, 31);
        if (assunzione.isValid() && assunzione > dal)
            dal = assunzione;
        if (cessazione.isValid() && cessazione < al)
            al = cessazione;
    }
    const int giorni = dal.isValid() && al >= dal ? static_cast<int>(dal.daysTo(al)) + 1 : 0;
    TredicesimaDelProspetto(dati, anno, cessazione);

    const auto tot = [&](const char* colonna) { return Somma(dati, retribuzione, QString::fromLatin1(colonna)); };
    TKVTDataset& calcoli = KVTCalcoli(dati);
    calcoli.Imposta(0, QStringLiteral("Anno"), anno);
    calcoli.Imposta(0, QStringLiteral("PeriodoDal"), ValoreData(dal));
    calcoli.Imposta(0, QStringLiteral("PeriodoAl"), ValoreData(al));
    calcoli.Imposta(0, QStringLiteral("GiorniLavoroAnno"), giorni);
    calcoli.Imposta(0, QStringLiteral("MesiAnnoInCorso"),
                    !inCorso ? QString()
                    : mesi.size() == 1
                        ? QStringLiteral("1 mese, ") + KVTNomeMese(mesi.first()) + u' ' + QString::number(anno)
                        : QString::number(mesi.size()) + QStringLiteral(" mesi, da ") + KVTNomeMese(mesi.first()) +
                              QStringLiteral(" a ") + KVTNomeMese(mesi.last()) + u' ' + QString::number(anno));
    for (const char* colonna : {"Lordo", "Tredicesima", "Straordinari", "Premi", "FerieNonGodute", "ContributiINPS",
                                "CassaColf", "PreavvisoTrattenuto", "Netto", "IndennitaPreavviso"})
        calcoli.Imposta(0, QStringLiteral("Tot") + QString::fromLatin1(colonna), tot(colonna));
    calcoli.Imposta(0, QStringLiteral("TotStraordinariPremi"), Cent(tot("Straordinari") + tot("Premi")));
    calcoli.Imposta(0, QStringLiteral("LordoNettoINPS"), Cent(tot("Lordo") - tot("ContributiINPS")));
    calcoli.Imposta(0, QStringLiteral("TotTFR"), Somma(dati, QStringLiteral("CUD_TFR"), QStringLiteral("TFR_Corrisposto")));
    calcoli.Imposta(0, QStringLiteral("TotRivalutazione"),
                    Somma(dati, QStringLiteral("CUD_TFR"), QStringLiteral("TFR_Rivalutazione")));
    // A revaluation settled provisionally says so, for the months that paid one.
    QList<int> conRivalutazione;
    if (const TKVTDataset* tfr = dati.Trova(QStringLiteral("CUD_TFR")))
        for (int r = 0; r < tfr->NumeroRighe(); ++r)
            if (KVTComeNumero(tfr->Valore(r, QStringLiteral("TFR_Rivalutazione"))).value_or(0) != 0)
                conRivalutazione.append(
                    static_cast<int>(KVTComeNumero(tfr->Valore(r, QStringLiteral("Elaborato_Mese"))).value_or(0)));
    calcoli.Imposta(0, QStringLiteral("TFRProvvisorio"), TFRProvvisorio(dati, conRivalutazione));
    calcoli.Imposta(0, QStringLiteral("AnticipiPrecedenti"),
                    Cent(Primo(dati, QStringLiteral("CUD_TFR"), QStringLiteral("TFR_AnticipiAnniPrecedenti"))));
}

void KVTPreparaAgevolazioni(TKVTInsiemeDati& dati, const SKVTRichiestaStampa& richiesta)
{
    KVTCalcoliRapporto(dati);
    QuoteContributi(dati);
    struct Trimestre
    {
        double Ore = 0, TotContr = 0, TotContrDip = 0, TotContrDat = 0, CassaColf = 0;
    };
    // The quarters whose payment falls due in the year, with their deadlines: the cash basis of
    // the deduction.
    const QMap<QPair<int, int>, QDate> versati = ScadenzeNellAnno(dati, richiesta.AnnoCud);
    QMap<QPair<int, int>, Trimestre> trimestri; // (year, quarter), in payment order
    bool soloDatore = false;
    const auto chiave = [](const TKVTDataset& ds, int r)
    {
        return qMakePair(static_cast<int>(KVTComeNumero(ds.Valore(r, QStringLiteral("Contributi_Anno"))).value_or(0)),
                         static_cast<int>(KVTComeNumero(ds.Valore(r, QStringLiteral("Contributi_Trimestre"))).value_or(0)));
    };
    const auto numero = [](const TKVTDataset& ds, int r, const char* colonna)
    { return KVTComeNumero(ds.Valore(r, QString::fromLatin1(colonna))).value_or(0); };
    if (const TKVTDataset* inps = dati.Trova(QStringLiteral("Contributi_Datore")))
    {
        for (int r = 0; r < inps->NumeroRighe(); ++r)
        {
            const auto k = chiave(*inps, r);
            if (!versati.contains(k))
                continue;
            Trimestre& t = trimestri[k];
            t.Ore += numero(*inps, r, "Quantita");
            t.TotContr += Cent(numero(*inps, r, "TotContr"));
            t.TotContrDip += Cent(numero(*inps, r, "TotContrDip"));
            t.TotContrDat += Cent(numero(*inps, r, "TotContrDat"));
            soloDatore = soloDatore || numero(*inps, r, "ContrSoloDatore") == 1;
        }
    }
    if (const TKVTDataset* cassa = dati.Trova(QStringLiteral("Cassa_Malattia")))
    {
        for (int r = 0; r < cassa->NumeroRighe(); ++r)
        {
            const auto k = chiave(*cassa, r);
            if (!versati.contains(k))
                continue;
            trimestri[k].CassaColf += Cent(numero(*cassa, r, "TotContr"));
        }
    }

    const QStringList colonne = {QStringLiteral("Anno"),        QStringLiteral("Trimestre"),   QStringLiteral("Ore"),
                                 QStringLiteral("TotContr"),    QStringLiteral("TotContrDip"), QStringLiteral("TotContrDat"),
                                 QStringLiteral("CassaColf"),   QStringLiteral("Scadenza")};
    TKVTDataset elenco(QStringLiteral("Trimestri"), colonne);
    // A quarter whose payment falls due after the day of the paper (the year's statement printed
    // while the year runs) is not yet paid: it is listed apart and not counted.
    TKVTDataset nonScaduti(QStringLiteral("Trimestri_Non_Scaduti"), colonne);
    QDate giornoStampa = DataPrimo(dati, kDatiStampa, QStringLiteral("Data"));
    if (!giornoStampa.isValid())
        giornoStampa = DataOggi();
    Trimestre totale;
    for (auto it = trimestri.cbegin(); it != trimestri.cend(); ++it)
    {
        const Trimestre& t = it.value();
        const QDate scadenza = versati.value(it.key());
        const bool dovuto = !scadenza.isValid() || scadenza <= giornoStampa;
        (dovuto ? elenco : nonScaduti)
            .AggiungiRiga({it.key().first, it.key().second, KVTArrotonda(t.Ore, 2), Cent(t.TotContr),
                           Cent(t.TotContrDip), Cent(t.TotContrDat), Cent(t.CassaColf), ValoreData(scadenza)});
        if (!dovuto)
            continue;
        totale.Ore += t.Ore;
        totale.TotContr += Cent(t.TotContr);
        totale.TotContrDip += Cent(t.TotContrDip);
        totale.TotContrDat += Cent(t.TotContrDat);
        totale.CassaColf += Cent(t.CassaColf);
    }
    const bool conNonScaduti = !nonScaduti.Vuoto();
    dati.Aggiungi(elenco);
    dati.Aggiungi(nonScaduti);

    const TKVTDataset* deduzione = dati.Trova(QStringLiteral("Deduzione"));
    const std::optional<double> valoreLimite =
        deduzione ? KVTComeNumero(deduzione->Primo(QStringLiteral("ValoreNum"))) : std::nullopt;
    const bool conLimite = valoreLimite.has_value();
    const double limite = Cent(valoreLimite.value_or(0));
    const double datore = Cent(totale.TotContrDat);
    TKVTDataset& calcoli = KVTCalcoli(dati);
    calcoli.Imposta(0, QStringLiteral("Anno"), richiesta.AnnoCud);
    calcoli.Imposta(0, QStringLiteral("TotOre"), KVTArrotonda(totale.Ore, 2));
    calcoli.Imposta(0, QStringLiteral("TotContr"), Cent(totale.TotContr));
    calcoli.Imposta(0, QStringLiteral("TotContrDip"), Cent(totale.TotContrDip));
    calcoli.Imposta(0, QStringLiteral("TotaleDatore"), datore);
    calcoli.Imposta(0, QStringLiteral("TotCassaColf"), Cent(totale.CassaColf));
    calcoli.Imposta(0, QStringLiteral("LimiteDeduzione"), conLimite ? QVariant(limite) : QVariant());
    calcoli.Imposta(0, QStringLiteral("LimiteMancante"), Flag(!conLimite));
    calcoli.Imposta(0, QStringLiteral("ImportoDeducibile"), conLimite ? QVariant(std::min(datore, limite)) : QVariant());
    calcoli.Imposta(0, QStringLiteral("QuotaLavoratoreDalDatore"), Flag(soloDatore));
    calcoli.Imposta(0, QStringLiteral("NonScaduti"), Flag(conNonScaduti));
    calcoli.Imposta(0, QStringLiteral("GiornoStampa"), ValoreData(giornoStampa));
    // The statement is the office's, signed by it: the office's town beside the date.
    const TKVTDataset* azienda = dati.Trova(QStringLiteral("Azienda"));
    calcoli.Imposta(0, QStringLiteral("LuogoFirma"),
                    KVTNomeLuogo(azienda ? azienda->Primo(QStringLiteral("Citta")).toString().trimmed() : QString()));
    SettimanaPresaInCarico(dati,
                           [&](int anno, int mese) { return trimestri.contains(qMakePair(anno, (mese + 2) / 3)); });
}

void KVTPreparaAssunzioneIncarico(TKVTInsiemeDati& dati, const SKVTRichiestaStampa&)
{
    KVTCalcoliRapporto(dati);
    const auto comunicazioni = NumeroRapporto(dati.Trova(kRapporto), QStringLiteral("Contratti_TipoComunicazioni"));
    TKVTDataset& calcoli = KVTCalcoli(dati);
    calcoli.Imposta(0, QStringLiteral("ViaEmail"), Flag(comunicazioni == 0.0));
    calcoli.Imposta(0, QStringLiteral("SuCarta"), Flag(comunicazioni == 1.0));
}

void KVTPreparaAnticipoTfr(TKVTInsiemeDati& dati, const SKVTRichiestaStampa& richiesta)
{
    const TKVTDataset* ultimo = dati.Trova(QStringLiteral("Ultimo_TFR"));
    const bool richiesto = ultimo && !ultimo->Vuoto();
    const double percentuale = Primo(dati, QStringLiteral("Ultimo_TFR"), QStringLiteral("QuantitaForzataPercentuale"));
    const int mese = static_cast<int>(Primo(dati, QStringLiteral("Ultimo_TFR"), QStringLiteral("Mese")));
    const QDate cessazione = DataPrimo(dati, kRapporto, QStringLiteral("Contratti_DataLic"));
    // The receipt of an advance is a paper of the month it was paid in (without one, of the month
    // asked for).
    if (richiesto)
        RapportoAlMese(dati, mese, richiesta.AnnoCud);
    else
        RapportoAlMese(dati, richiesta.Mese, richiesta.Anno);
    KVTCalcoliRapporto(dati);

    // The fund as it stood when the advance asked for was paid: what accrued up to its month
    // (that month included, as the advance is a share of it), less the payouts of the year before
    // that month. The advance itself and what came after it are not counted. Without a request,
    // the figures of the month printed.
    // Shown as every payslip shows the fund: the accrual by cumulative rounding (the balance
    // before the year and after the month each to the cent, the year's accrual the step between
    // them), each month's payouts to the cent.
    double precedente = 0;
    double maturato = 0;
    double anticipi = 0;
    const TKVTDataset* movimenti = dati.Trova(QStringLiteral("Movimenti_TFR"));
    if (richiesto && movimenti)
    {
        double maturatoPrima = 0;
        double maturatoAnno = 0;
        QMap<int, double> pagatiPrima, pagatiAnno;
        for (int r = 0; r < movimenti->NumeroRighe(); ++r)
        {
            const QVariant forzata = movimenti->Valore(r, QStringLiteral("QuantitaForzata"));
            const double quantita =
                KVTComeNumero(forzata).value_or(KVTComeNumero(movimenti->Valore(r, QStringLiteral("Quantita"))).value_or(0));
            const bool pagamento =
                movimenti->Valore(r, QStringLiteral("MovimentiTipi_Codice")).toString().trimmed().compare(
                    QLatin1String("TFR"), Qt::CaseInsensitive) == 0;
            const int anno = static_cast<int>(KVTComeNumero(movimenti->Valore(r, QStringLiteral("Anno"))).value_or(0));
            const int m = static_cast<int>(KVTComeNumero(movimenti->Valore(r, QStringLiteral("Mese"))).value_or(0));
            if (anno < richiesta.AnnoCud)
            {
                if (pagamento)
                    pagatiPrima[anno * 100 + m] += quantita;
                else
                    maturatoPrima += quantita;
            }
            else if (anno == richiesta.AnnoCud && pagamento && m < mese)
                pagatiAnno[m] += quantita;
            else if (anno == richiesta.AnnoCud && !pagamento && m <= mese)
                maturatoAnno += quantita;
        }
        const auto mostrati = [](const QMap<int, double>& pagati)
        {
            TKVTTotaleMostrato totale;
            for (double p : pagati)
                totale.Aggiungi(p);
            return totale.Totale();
        };
        precedente = Cent(maturatoPrima) - mostrati(pagatiPrima);
        maturato = KVTQuotaCumulata(maturatoPrima, maturatoPrima + maturatoAnno);
        anticipi = mostrati(pagatiAnno);
    }
    else
    {
        const auto stampa = [&](const char* colonna) { return Primo(dati, kDatiStampa, QString::fromLatin1(colonna)); };
        precedente = stampa("TFR_AnnoPrecedente");
        maturato = Cent(stampa("TFR_AnnoCorrente")) + Cent(stampa("TFR_MeseCorrente"));
        anticipi = stampa("TFR_AnticipiAnnoCorrente");
    }
    const double disponibile = Cent(Cent(precedente) + Cent(maturato) - Cent(anticipi));
    TKVTDataset& calcoli = KVTCalcoli(dati);
    calcoli.Imposta(0, QStringLiteral("Anno"), richiesta.AnnoCud);
    calcoli.Imposta(0, QStringLiteral("TFRAnnoPrecedente"), Cent(precedente));
    calcoli.Imposta(0, QStringLiteral("TFRMaturatoAnno"), Cent(maturato));
    calcoli.Imposta(0, QStringLiteral("AnticipiAnno"), Cent(anticipi));
    calcoli.Imposta(0, QStringLiteral("TFRDisponibile"), disponibile);
    calcoli.Imposta(0, QStringLiteral("LimiteAnticipo"), Cent(std::max(0.0, disponibile) * 0.7));
    calcoli.Imposta(0, QStringLiteral("OltreLimite"), Flag(richiesto && percentuale > 70));
    calcoli.Imposta(0, QStringLiteral("LiquidazioneFinale"),
                    Flag(richiesto && cessazione.isValid() && cessazione.year() == richiesta.AnnoCud &&
                         cessazione.month() == mese));
}

void KVTPreparaPrivacy(TKVTInsiemeDati& dati, const SKVTRichiestaStampa&)
{
    QStringList ruoli;
    if (const TKVTDataset* persona = dati.Trova(QStringLiteral("Anagrafica")))
    {
        const bool donna =
            persona->Primo(QStringLiteral("Anagrafiche_Sesso")).toString().trimmed().compare(QLatin1String("F"), Qt::CaseInsensitive) == 0;
        if (KVTValoreVero(persona->Primo(QStringLiteral("Anagrafiche_FlgDatore"))))
            ruoli.append(donna ? QStringLiteral("datrice di lavoro") : QStringLiteral("datore di lavoro"));
        if (KVTValoreVero(persona->Primo(QStringLiteral("Anagrafiche_FlgDipendente"))))
            ruoli.append(donna ? QStringLiteral("lavoratrice") : QStringLiteral("lavoratore"));
        if (KVTValoreVero(persona->Primo(QStringLiteral("Anagrafiche_FlgPersAssistita"))))
            ruoli.append(QStringLiteral("persona assistita"));
    }
    KVTCalcoli(dati).Imposta(0, QStringLiteral("Ruoli"), ruoli.join(QStringLiteral(", ")));
}

void KVTPreparaContributi(TKVTInsiemeDati& dati, const SKVTRichiestaStampa& richiesta)
{
    KVTCalcoliRapporto(dati);
    QuoteContributi(dati);
    bool cassaGestita = false;
    for (const char* nome : {"Contributi", "Cassa_Malattia"})
    {
        TKVTDataset* ds = dati.Trova(QString::fromLatin1(nome));
        if (!ds)
            continue;
        const int orario = ds->AggiungiColonna(QStringLiteral("ContrOrario"));
        for (int r = 0; r < ds->NumeroRighe(); ++r)
        {
            ds->Imposta(r, orario,
                        KVTComeNumero(ds->Valore(r, QStringLiteral("ContrDip"))).value_or(0) +
                            KVTComeNumero(ds->Valore(r, QStringLiteral("ContrDat"))).value_or(0));
            if (ds->Nome() == QLatin1String("Cassa_Malattia") &&
                KVTComeNumero(ds->Valore(r, QStringLiteral("CassaMalattia"))).value_or(0) == 1)
                cassaGestita = true;
        }
    }
    const QString inps = QStringLiteral("Contributi");
    const QString cassa = QStringLiteral("Cassa_Malattia");
    const double totInps = Somma(dati, inps, QStringLiteral("TotContr"));
    const double totInpsDip = Somma(dati, inps, QStringLiteral("TotContrDip"));
    const double totCassa = cassaGestita ? Somma(dati, cassa, QStringLiteral("TotContr")) : 0;
    const double totCassaDip = cassaGestita ? Somma(dati, cassa, QStringLiteral("TotContrDip")) : 0;
    const double totale = Cent(totInps + totCassa);
    const double lavoratore = Cent(totInpsDip + totCassaDip);
    double ore = 0;
    if (const TKVTDataset* ds = dati.Trova(inps))
    {
        for (int r = 0; r < ds->NumeroRighe(); ++r)
            ore += KVTArrotonda(KVTComeNumero(ds->Valore(r, QStringLiteral("Quantita"))).value_or(0), 2);
    }
    int trimestre = richiesta.Trimestre;
    int anno = richiesta.Anno;
    if (trimestre <= 0)
        trimestre = static_cast<int>(Primo(dati, inps, QStringLiteral("Contributi_Trimestre")));
    if (anno <= 0)
        anno = static_cast<int>(Primo(dati, inps, QStringLiteral("Contributi_Anno")));

    TKVTDataset& calcoli = KVTCalcoli(dati);
    calcoli.Imposta(0, QStringLiteral("Trimestre"), trimestre);
    calcoli.Imposta(0, QStringLiteral("Anno"), anno);
    calcoli.Imposta(0, QStringLiteral("TotOre"), KVTArrotonda(ore, 2));
    calcoli.Imposta(0, QStringLiteral("TotSettimane"), Somma(dati, inps, QStringLiteral("NumeroSettimane")));
    calcoli.Imposta(0, QStringLiteral("TotINPS"), totInps);
    calcoli.Imposta(0, QStringLiteral("TotINPSDip"), totInpsDip);
    calcoli.Imposta(0, QStringLiteral("TotINPSDat"), Cent(totInps - totInpsDip));
    calcoli.Imposta(0, QStringLiteral("TotCassa"), totCassa);
    calcoli.Imposta(0, QStringLiteral("TotCassaDip"), totCassaDip);
    calcoli.Imposta(0, QStringLiteral("TotCassaDat"), Cent(totCassa - totCassaDip));
    calcoli.Imposta(0, QStringLiteral("TotaleDaVersare"), totale);
    calcoli.Imposta(0, QStringLiteral("TotQuotaLavoratore"), lavoratore);
    calcoli.Imposta(0, QStringLiteral("TotQuotaDatore"), Cent(totale - lavoratore));
    calcoli.Imposta(0, QStringLiteral("CalcoloFisso"), Flag(richiesta.ModContr == 0));
    calcoli.Imposta(0, QStringLiteral("CassaGestita"), Flag(cassaGestita));
    calcoli.Imposta(0, QStringLiteral("Scadenza"),
                    ValoreData(KVTScadenzaContributi(anno, trimestre, KVTCessazioneRapporto(dati))));
    SettimanaPresaInCarico(dati, [&](int a, int mese) { return a == anno && (mese + 2) / 3 == trimestre; });
}

SKVTProspettoTredicesima KVTProspettoTredicesima(const TKVTDataset* ratei, const TKVTDataset* liquidata)
{
    // The thirteenth month accrues month by month and is shown by cumulative rounding from what
    // was accrued before the take-over: each month's rate shown is the step of the running total
    // to the cent, so the column adds up to what is due, the year's accrual to the cent, which is
    // what the December payslip and the payslip window show. What was paid, the months'
    // payments as printed.
    SKVTProspettoTredicesima p;
    const double depositoMaturato =
        ratei ? KVTComeNumero(ratei->Primo(QStringLiteral("Tredicesima_Deposito"))).value_or(0) : 0;
    p.Deposito = Cent(depositoMaturato);
    p.Spettante = p.Deposito;
    if (ratei)
    {
        QList<double> quote;
        for (int r = 0; r < ratei->NumeroRighe(); ++r)
            quote.append(KVTComeNumero(ratei->Valore(r, QStringLiteral("Rateo"))).value_or(0));
        p.Mesi = KVTImportiCumulatiDaQuote(quote, depositoMaturato);
        if (!p.Mesi.isEmpty())
            p.Spettante = p.Mesi.last().saldo;
    }
    p.GiaCorrisposta = liquidata ? KVTSommaCentesimi(*liquidata, QStringLiteral("Importo")) : 0;
    p.DaCorrispondere = Cent(p.Spettante - p.GiaCorrisposta);
    return p;
}

void KVTPreparaTredicesima(TKVTInsiemeDati& dati, const SKVTRichiestaStampa& richiesta)
{
    // The statement speaks of the year up to the newest month it lists.
    RapportoAlMeseDelleRighe(dati);
    KVTCalcoliRapporto(dati);
    const SKVTProspettoTredicesima p =
        KVTProspettoTredicesima(dati.Trova(QStringLiteral("Tredicesima")), dati.Trova(QStringLiteral("Tredicesima_Liquidata")));
    if (TKVTDataset* righe = dati.Trova(QStringLiteral("Cedolino")))
        UnitaRighe(*righe);
    if (TKVTDataset* ratei = dati.Trova(QStringLiteral("Tredicesima")))
    {
        const int rateo = ratei->AggiungiColonna(QStringLiteral("Rateo"));
        for (int r = 0; r < ratei->NumeroRighe() && r < p.Mesi.size(); ++r)
            ratei->Imposta(r, rateo, p.Mesi[r].quota);
    }
    TKVTDataset& calcoli = KVTCalcoli(dati);
    calcoli.Imposta(0, QStringLiteral("Anno"), richiesta.Anno);
    calcoli.Imposta(0, QStringLiteral("Spettante"), p.Spettante);
    calcoli.Imposta(0, QStringLiteral("GiaCorrisposta"), p.GiaCorrisposta);
    calcoli.Imposta(0, QStringLiteral("DaCorrispondere"), p.DaCorrispondere);
    calcoli.Imposta(0, QStringLiteral("TotRatei"), Cent(p.Spettante - p.Deposito));
    calcoli.Imposta(0, QStringLiteral("Deposito"), p.Deposito);
}


void KVTPreparaCessazione(TKVTInsiemeDati& dati, const SKVTRichiestaStampa&)
{
    KVTCalcoliRapporto(dati);
    QDate fine = DataPrimo(dati, kRapporto, QStringLiteral("Contratti_DataLic"));
    if (!fine.isValid())
        fine = DataPrimo(dati, kDatiStampa, QStringLiteral("Data"));
    const SKVTPreavviso p =
        KVTPreavviso(Primo(dati, kRapporto, QStringLiteral("Contratti_OreSett")),
                     DataPrimo(dati, kRapporto, QStringLiteral("Contratti_DataAss")), fine,
                     static_cast<int>(Primo(dati, kRapporto, QStringLiteral("MinimiRetributivi_GiorniDiPreavviso"))));
    // The end as recorded: why it owes no notice (a dismissal for just cause, a resignation in the
    // maternity protection are known by the record alone), the notice it owes and how it went.
    const TKVTDataset* rapporto = dati.Trova(kRapporto);
    const SKVTFineDelRapporto f = FineDelRapporto(dati, fine);
    const SKVTCessazioneRegistrata& registrata = f.Registrata;
    const bool dovuto = f.Senza == TKVTSenzaPreavviso::Dovuto;
    double licenziamento = p.Licenziamento;
    double dimissioni = p.Dimissioni;
    if (registrata.Presente && registrata.GiorniPreavviso > 0)
        (f.Causa == TKVTCausaCessazione::Dimissioni ? dimissioni : licenziamento) = registrata.GiorniPreavviso;
    TKVTDataset& calcoli = KVTCalcoli(dati);
    calcoli.Imposta(0, QStringLiteral("EsitoPreavviso"),
                    dovuto ? KVTTestoEsitoPreavviso(registrata, Sesso(rapporto, "Dip") == 'F') : QString());
    calcoli.Imposta(0, QStringLiteral("PreavvisoRaddoppiato"),
                    dovuto ? PreavvisoRaddoppiato(f, ContrattoDelRapporto(dati).NumContratto) : QString());
    // The indemnity of a notice not given is paid by the employer where the end paid it, and may be
    // where the letter does not know how the notice went (a relationship going on, an end recorded
    // before its notice was); a notice worked, withheld or waived pays none.
    calcoli.Imposta(0, QStringLiteral("IndennitaSostitutiva"),
                    Flag(dovuto && (registrata.Preavviso == TKVTEsitoPreavviso::Pagato ||
                                    registrata.Preavviso == TKVTEsitoPreavviso::NonDovuto)));
    calcoli.Imposta(0, QStringLiteral("AnniAnzianita"), p.AnniAnzianita);
    calcoli.Imposta(0, QStringLiteral("Anzianita"),
                    p.AnniAnzianita == 1 ? QStringLiteral("1 anno compiuto")
                                         : QString::number(p.AnniAnzianita) + QStringLiteral(" anni compiuti"));
    calcoli.Imposta(0, QStringLiteral("PreavvisoLicenziamento"), dovuto ? licenziamento : 0.0);
    calcoli.Imposta(0, QStringLiteral("PreavvisoDimissioni"), dovuto ? dimissioni : 0.0);
    calcoli.Imposta(0, QStringLiteral("SenzaPreavviso"), KVTTestoSenzaPreavviso(f.Senza));
    // The days of the notice indemnity paid in the month of the end: empty (a blank to fill by
    // hand) when none is paid.
    double giorniIndennita = 0;
    if (const TKVTDataset* indennita = dati.Trova(QStringLiteral("Indennita_Preavviso")); indennita && fine.isValid())
        for (int r = 0; r < indennita->NumeroRighe(); ++r)
            if (KVTComeNumero(indennita->Valore(r, QStringLiteral("Elaborato_Mese"))).value_or(0) == fine.month() &&
                KVTComeNumero(indennita->Valore(r, QStringLiteral("Elaborato_Anno"))).value_or(0) == fine.year())
                giorniIndennita +=
                    KVTComeNumero(indennita->Valore(r, QStringLiteral("Elaborato_Riferimento"))).value_or(0);
    calcoli.Imposta(0, QStringLiteral("GiorniIndennitaPreavviso"),
                    dovuto && giorniIndennita > 0 ? KVTNumeroItaliano(giorniIndennita, 2, true, true) : QString());
    // The cause recorded with the end, ticked; none while the relationship goes on (the letter is
    // then a form filled by hand, which may be a resignation's).
    calcoli.Imposta(0, QStringLiteral("CausaLicenziamento"), Flag(f.Causa == TKVTCausaCessazione::Licenziamento));
    calcoli.Imposta(0, QStringLiteral("CausaDimissioni"), Flag(f.Causa == TKVTCausaCessazione::Dimissioni));
    calcoli.Imposta(0, QStringLiteral("CausaTermine"), Flag(f.Causa == TKVTCausaCessazione::Termine));
    calcoli.Imposta(0, QStringLiteral("ConfermaDimissioni"),
                    Flag(!f.Causa || f.Causa == TKVTCausaCessazione::Dimissioni));
}

void KVTPreparaInps(TKVTInsiemeDati& dati, const SKVTRichiestaStampa&)
{
    KVTCalcoliRapporto(dati);
    const QDate fine = DataPrimo(dati, kRapporto, QStringLiteral("Contratti_DataLic"));
    QString causa;
    if (fine.isValid())
    {
        const SKVTFineDelRapporto f = FineDelRapporto(dati, fine);
        const bool dimissioni = f.Causa == TKVTCausaCessazione::Dimissioni;
        if (f.Causa == TKVTCausaCessazione::Termine)
            causa = QStringLiteral("Scadenza del termine (contratto a tempo determinato)");
        else if (f.Senza == TKVTSenzaPreavviso::PeriodoDiProva)
            causa = (dimissioni ? QStringLiteral("Dimissioni") : QStringLiteral("Licenziamento")) +
                    QStringLiteral(" durante il periodo di prova");
        else if (dimissioni)
            causa = QStringLiteral("Dimissioni");
        else
            causa = f.Senza == TKVTSenzaPreavviso::GiustaCausa ? QStringLiteral("Licenziamento per giusta causa")
                                                               : QStringLiteral("Licenziamento");
    }
    KVTCalcoli(dati).Imposta(0, QStringLiteral("CausaCessazione"), causa);
}

void KVTPreparaDocumentiScaduti(TKVTInsiemeDati& dati, const SKVTRichiestaStampa&)
{
    const QDate oggi = QDate::currentDate();
    const auto prepara = [&](const QString& nome, const QString& scadenza)
    {
        TKVTDataset* ds = dati.Trova(nome);
        if (!ds)
            return 0;
        const int ruolo = ds->AggiungiColonna(QStringLiteral("Ruolo"));
        const int scaduto = ds->AggiungiColonna(QStringLiteral("Scaduto"));
        const int altri = ds->AggiungiColonna(QStringLiteral("AltriContratti"));
        for (int r = 0; r < ds->NumeroRighe(); ++r)
        {
            // The roles of the person of the row, in her or his sex.
            const char sesso =
                ds->Valore(r, QStringLiteral("Anagrafiche_Sesso")).toString().trimmed().toUpper() == QLatin1String("F")
                    ? 'F'
                    : 'M';
            QStringList ruoli;
            if (KVTValoreVero(ds->Valore(r, QStringLiteral("Anagrafiche_FlgDatore"))))
                ruoli.append(Parola(sesso, "Datore", "Datrice", "Datore"));
            if (KVTValoreVero(ds->Valore(r, QStringLiteral("Anagrafiche_FlgDipendente"))))
                ruoli.append(Parola(sesso, "Lavoratore", "Lavoratrice", "Lavoratore"));
            if (KVTValoreVero(ds->Valore(r, QStringLiteral("Anagrafiche_FlgPersAssistita"))))
                ruoli.append(Parola(sesso, "Assistito", "Assistita", "Assistito"));
            ds->Imposta(r, ruolo, ruoli.join(QStringLiteral(" / ")));
            const QDate data = Data(ds->Valore(r, scadenza));
            ds->Imposta(r, scaduto, Flag(data.isValid() && data < oggi));
            ds->Imposta(r, altri,
                        Flag(KVTComeNumero(ds->Valore(r, QStringLiteral("NumContrattiAttivi"))).value_or(0) > 1));
        }
        return ds->NumeroRighe();
    };
    const int documenti = prepara(QStringLiteral("Documenti_Identita"), QStringLiteral("Anagrafiche_ScadDocId"));
    const int permessi = prepara(QStringLiteral("Permessi_Soggiorno"), QStringLiteral("Anagrafiche_PermSoggScad"));
    TKVTDataset& calcoli = KVTCalcoli(dati);
    calcoli.Imposta(0, QStringLiteral("NumDocumenti"), documenti);
    calcoli.Imposta(0, QStringLiteral("NumPermessi"), permessi);
}
