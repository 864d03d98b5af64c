#include "u_KVTPreparatori.h"

#include "u_KVTFormati.h"

#include <QDateTime>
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
    double somma = 0;
    for (int r = 0; r < dataset.NumeroRighe(); ++r)
        somma += KVTArrotonda(KVTComeNumero(dataset.Valore(r, c)).value_or(0), 2);
    return KVTArrotonda(somma, 2);
}

void KVTCalcoliRapporto(TKVTInsiemeDati& dati)
{
    const TKVTDataset* rapporto = dati.Trova(QStringLiteral("Rapporto"));
    const auto metodo = NumeroRapporto(rapporto, QStringLiteral("Contratti_MetodoRetribuzione"));
    const auto convivenza = NumeroRapporto(rapporto, QStringLiteral("Contratti_Convivenza"));
    const bool licenziato = rapporto && KVTValoreVero(rapporto->Primo(QStringLiteral("Contratti_DataLic")));
    TKVTDataset& calcoli = KVTCalcoli(dati);
    calcoli.Imposta(0, QStringLiteral("PagaMensile"), Flag(metodo == 0.0));
    calcoli.Imposta(0, QStringLiteral("PagaOraria"), Flag(metodo == 1.0));
    calcoli.Imposta(0, QStringLiteral("Convivente"), Flag(convivenza == 1.0));
    calcoli.Imposta(0, QStringLiteral("NonConvivente"), Flag(convivenza == 0.0));
    calcoli.Imposta(0, QStringLiteral("Licenziato"), Flag(licenziato));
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
    if (filtro.Livello == 99)
        tipologia = QStringLiteral("Solo Errori");
    else if (filtro.Livello == 1)
        tipologia = QStringLiteral("Azioni Utenti");
    else if (filtro.Livello == 2)
        tipologia = QStringLiteral("Elaborazioni massive");

    TKVTDataset& calcoli = KVTCalcoli(dati);
    calcoli.Imposta(0, QStringLiteral("Dal"), dal ? QVariant(*dal) : QVariant());
    calcoli.Imposta(0, QStringLiteral("Al"), al ? QVariant(*al) : QVariant());
    calcoli.Imposta(0, QStringLiteral("Righe"), righe);
    calcoli.Imposta(0, QStringLiteral("Errori"), errori);
    calcoli.Imposta(0, QStringLiteral("RicercaDal"), filtro.Dal);
    calcoli.Imposta(0, QStringLiteral("RicercaAl"), filtro.Al);
    calcoli.Imposta(0, QStringLiteral("RicercaTipologia"), tipologia);
    calcoli.Imposta(0, QStringLiteral("RicercaUtente"), filtro.Utente.trimmed().toUpper());
}
