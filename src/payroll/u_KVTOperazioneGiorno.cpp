#include "u_KVTOperazioneGiorno.h"

#include "U_kvtoraridilavoro.h"
#include "u_KVTMovimentiTipi.h"
#include "u_KVTPreavviso.h"

#include <algorithm>
#include <utility>

namespace
{
/// A day present with no time: not 0, so the clean-up of zero rows keeps it.
constexpr double kPresenteSenzaQuantita = 1e-08;
/// Given as the quantity of an insert: the contract's minutes per working day.
constexpr double kMinutiGiornalieri = -1e-08;

using TKVTEsito = SKVTDecisioneGiorno::TKVTEsito;

SKVTDecisioneGiorno Esito(TKVTEsito esito)
{
    SKVTDecisioneGiorno d;
    d.Esito = esito;
    return d;
}

SKVTDecisioneGiorno Rifiuto(const QString& motivo)
{
    SKVTDecisioneGiorno d = Esito(TKVTEsito::Rifiutato);
    d.Motivo = motivo;
    return d;
}

SKVTWizardMovimenti Normalizzata(SKVTWizardMovimenti w)
{
    w.MovimentiTipi_Codice = w.MovimentiTipi_Codice.trimmed().toUpper();
    w.MovimentiTipi_CodiceNuovo = w.MovimentiTipi_CodiceNuovo.trimmed().toUpper();
    return w;
}
} // namespace

TKVTOperazioneGiorno::TKVTOperazioneGiorno(const SKVTWizardMovimenti& operazione, SKVTElencoTipiMovimento tipi,
                                           QString codiceLavorato, QString codiceFestivo, bool regoleGiorno)
    : m_operazione(Normalizzata(operazione)), m_tipi(std::move(tipi)), m_codiceLavorato(std::move(codiceLavorato)),
      m_codiceFestivo(std::move(codiceFestivo)), m_unGiorno(operazione.Dal == operazione.Al && !operazione.Periodo),
      // The rules of a day hold the ordinary rows only.
      m_regole(regoleGiorno && operazione.Deposito == 0 && operazione.Speciale == 0),
      m_regoleGiorno(m_tipi, m_codiceLavorato, operazione.Contratto.MetodoRetribuzione == 1)
{
}

bool TKVTOperazioneGiorno::LeggeClasse() const
{
    return m_operazione.Operazione == 2 && !m_operazione.MovimentiTipi_Codice.isEmpty();
}

bool TKVTOperazioneGiorno::LeggeRighe() const
{
    if (!m_regole)
        return false;
    const SKVTWizardMovimenti& w = m_operazione;
    switch (w.Operazione)
    {
    case 0:
        // Only the removal of the day's ordinary work asks more of the day.
        return !w.MovimentiTipi_Codice.isEmpty() && w.MovimentiTipi_Codice == m_codiceLavorato;
    case 1:
        return !w.MovimentiTipi_Codice.isEmpty() && !w.MovimentiTipi_CodiceNuovo.isEmpty();
    case 2:
        return !w.MovimentiTipi_Codice.isEmpty();
    default:
        return false;
    }
}

bool TKVTOperazioneGiorno::LeggeQuantitaSostituita() const
{
    const SKVTWizardMovimenti& w = m_operazione;
    // With the rules of a day it also tells whether the day holds the type at all.
    return w.Operazione == 1 && !w.MovimentiTipi_Codice.isEmpty() && !w.MovimentiTipi_CodiceNuovo.isEmpty() &&
           (w.QuantitaNuova == 0 || m_regole);
}

SKVTAnteprimaSostituzione TKVTOperazioneGiorno::Anteprima(const SKVTWizardMovimenti& operazione)
{
    const SKVTWizardMovimenti w = Normalizzata(operazione);
    SKVTAnteprimaSostituzione a;
    if (w.Operazione != 1 || w.MovimentiTipi_Codice.isEmpty() || w.MovimentiTipi_CodiceNuovo.isEmpty())
        return a;
    a.Valida = true;
    a.Periodo = w.Dal != w.Al;
    a.CodiceTolto = w.MovimentiTipi_Codice;
    a.DescrizioneTolta = w.Descrizione.isEmpty() ? w.MovimentiTipi_Codice : w.Descrizione;
    a.QuantitaTolta = a.Periodo ? 0 : w.Quantita;
    a.CodiceMesso = w.MovimentiTipi_CodiceNuovo;
    a.DescrizioneMessa = w.DescrizioneNuova.isEmpty() ? w.MovimentiTipi_CodiceNuovo : w.DescrizioneNuova;
    a.QuantitaMessa = w.QuantitaNuova != 0 ? w.QuantitaNuova : a.QuantitaTolta;
    a.TipoCambiato = a.CodiceMesso != a.CodiceTolto;
    return a;
}

int TKVTOperazioneGiorno::MinutiProgrammati(const QDate& data, const SKVTDatiContratto& contratto)
{
    return TKVTOrariDiLavoro::MinutiDelGiorno(contratto.OrariDiLavoro, contratto.OrariDiLavoroCount, data.dayOfWeek());
}

SKVTMovimento TKVTOperazioneGiorno::Riga(const QDate& giorno) const
{
    SKVTMovimento m = InizializzaMovimento();
    m.Contratto_Num = m_operazione.Contratto.NumContratto;
    m.Data = giorno;
    m.Deposito = m_operazione.Deposito;
    m.Speciale = m_operazione.Speciale;
    return m;
}

SKVTDecisioneGiorno TKVTOperazioneGiorno::Decidi(const SKVTGiornoOperazione& giorno) const
{
    switch (m_operazione.Operazione)
    {
    case 0:
        return Elimina(giorno);
    case 1:
        return Sostituisci(giorno);
    case 2:
        return Inserisci(giorno);
    default:
        return Esito(TKVTEsito::Nulla);
    }
}

SKVTDecisioneGiorno TKVTOperazioneGiorno::Elimina(const SKVTGiornoOperazione& giorno) const
{
    const QString& codice = m_operazione.MovimentiTipi_Codice;
    SKVTDecisioneGiorno d = Esito(TKVTEsito::Eseguito);
    d.Elimina = Riga(giorno.Data);
    d.Elimina->MovimentiTipi_Codice = codice;
    // A day without its ordinary work has no hours to take an absence off.
    if (LeggeRighe())
        d.Seguito = m_regoleGiorno.Rimozione(giorno.Data, giorno.Righe, codice);
    return d;
}

SKVTDecisioneGiorno TKVTOperazioneGiorno::Sostituisci(const SKVTGiornoOperazione& giorno) const
{
    const SKVTWizardMovimenti& w = m_operazione;
    if (w.MovimentiTipi_Codice.isEmpty() || w.MovimentiTipi_CodiceNuovo.isEmpty())
        return Esito(TKVTEsito::Nulla);
    SKVTMovimento nuovo = InizializzaMovimento();
    nuovo.Contratto_Num = w.Contratto.NumContratto;
    nuovo.Data = giorno.Data;
    nuovo.MovimentiTipi_Codice = w.MovimentiTipi_CodiceNuovo;
    nuovo.Azzerato = w.Azzerato;
    // The replaced quantity is that of the rows the replacement removes.
    nuovo.Quantita = w.QuantitaNuova != 0 ? w.QuantitaNuova : giorno.QuantitaSostituita;
    // No row is typed for a day outside the relationship: refused on its own, left over a period.
    if (const QString motivo =
            m_regoleGiorno.RifiutoFuoriDalRapporto(giorno.Data, w.Contratto, nuovo.MovimentiTipi_Codice);
        !motivo.isEmpty())
        return m_unGiorno ? Rifiuto(motivo) : Esito(TKVTEsito::Nulla);
    // What the user asks on the month page replaces only what the day holds: a day without the type
    // keeps what it has.
    if (m_regole && giorno.QuantitaSostituita == 0)
    {
        if (m_unGiorno)
            return Rifiuto(QStringLiteral("Il giorno ") + giorno.Data.toString(QStringLiteral("dd/MM/yyyy")) +
                           QStringLiteral(" non ha ") + m_regoleGiorno.Nome(w.MovimentiTipi_Codice) +
                           QStringLiteral(" da sostituire: per aggiungere ") +
                           m_regoleGiorno.Nome(w.MovimentiTipi_CodiceNuovo) +
                           QStringLiteral(" scegliere \"Inserisci valori\"."));
        // A working day of the timetable that holds a whole-day absence instead is named: the user
        // may have expected it to change. The days without work (the rest day) go unsaid.
        SKVTDecisioneGiorno lasciato = Esito(TKVTEsito::Nulla);
        if (MinutiProgrammati(giorno.Data, w.Contratto) > 0)
            for (const SKVTRigaGiorno& r : giorno.Righe)
                if (m_regoleGiorno.Genere(r.Codice, r.Azzerato) == TKVTRegoleGiorno::TKVTGenere::Intera)
                {
                    lasciato.Lasciato = m_regoleGiorno.Nome(r.Codice).toLower();
                    break;
                }
        return lasciato;
    }
    SKVTDecisioneGiorno d = Esito(TKVTEsito::Eseguito);
    if (m_regole && nuovo.Quantita != 0)
    {
        QList<SKVTRigaGiorno> righe = giorno.Righe;
        righe.removeIf([&](const SKVTRigaGiorno& r) { return r.Codice == w.MovimentiTipi_Codice; });
        const QString motivo =
            m_regoleGiorno.Verifica(giorno.Data, righe, MinutiProgrammati(giorno.Data, w.Contratto),
                                    nuovo.MovimentiTipi_Codice, nuovo.Quantita, nuovo.Azzerato, d.Seguito);
        if (!motivo.isEmpty())
            return Rifiuto(motivo);
    }
    d.Elimina = Riga(giorno.Data);
    d.Elimina->MovimentiTipi_Codice = w.MovimentiTipi_Codice;
    d.Scrivi = nuovo;
    d.Crea = true;
    return d;
}

double TKVTOperazioneGiorno::QuantitaDelPeriodo(const SKVTGiornoOperazione& giorno, double q, int programmati,
                                                QString& codice) const
{
    const SKVTDatiContratto& c = m_operazione.Contratto;
    const bool lavorato = !m_codiceLavorato.isEmpty() && codice == m_codiceLavorato;
    const QDate fine = KVTUltimoGiornoRapporto(c);
    if (giorno.Data < c.DataAss || (giorno.Data > fine && fine > c.DataAss))
        return 0;
    if (giorno.Classe == 0)
        return q;
    if (giorno.Classe == 3 && lavorato)
    {
        codice = m_codiceFestivo;
        return c.AddebitoFERNG ? c.MinutiGiornalieri : kPresenteSenzaQuantita;
    }
    if ((giorno.Classe == 1 || giorno.Classe == 4) && lavorato)
    {
        codice = m_codiceFestivo;
        return programmati == 0 ? kPresenteSenzaQuantita : q;
    }
    return 0;
}

SKVTDecisioneGiorno TKVTOperazioneGiorno::Inserisci(const SKVTGiornoOperazione& giorno) const
{
    const SKVTWizardMovimenti& w = m_operazione;
    if (w.MovimentiTipi_Codice.isEmpty())
        return Esito(TKVTEsito::Fallito);
    SKVTMovimento m = Riga(giorno.Data);
    m.MovimentiTipi_Codice = w.MovimentiTipi_Codice;
    m.Azzerato = w.Azzerato;
    m.Automatico = w.Automatico;
    m.Nascosto = w.Nascosto;
    const int programmati = MinutiProgrammati(giorno.Data, w.Contratto);
    double q = w.Quantita;
    if (q == 0)
        q = programmati == 0 && giorno.Classe >= 1 ? kPresenteSenzaQuantita : programmati;
    else if (q == kMinutiGiornalieri)
        q = w.Contratto.MinutiGiornalieri;
    double quantita = m_unGiorno ? q : QuantitaDelPeriodo(giorno, q, programmati, m.MovimentiTipi_Codice);
    // Without a holiday type in the catalogue a worked holiday cannot be written.
    if (m.MovimentiTipi_Codice.isEmpty())
        return Esito(TKVTEsito::Fallito);
    // No row is typed for a day outside the relationship, whatever its type forces: refused on its
    // own, left over a period.
    if (TKVTRegoleGiorno::RigaDelGiorno(m))
        if (const QString motivo =
                m_regoleGiorno.RifiutoFuoriDalRapporto(giorno.Data, w.Contratto, m.MovimentiTipi_Codice);
            !motivo.isEmpty())
            return m_unGiorno ? Rifiuto(motivo) : Esito(TKVTEsito::Nulla);
    const SKVTTipoMovimento tipo = TKVTMovimentiTipi::TrovaInElenco(m_tipi, m.MovimentiTipi_Codice);
    if (tipo.ForzaQuantita != 0)
        quantita = tipo.ForzaQuantita;
    m.Quantita = quantita;
    SKVTDecisioneGiorno d = Esito(TKVTEsito::Eseguito);
    if (m_regole && quantita != 0)
    {
        const QString motivo = m_regoleGiorno.Verifica(giorno.Data, giorno.Righe, programmati, m.MovimentiTipi_Codice,
                                                       quantita, m.Azzerato, d.Seguito);
        if (!motivo.isEmpty())
            return Rifiuto(motivo);
    }
    d.Scrivi = m;
    // A zero ordinary row would only be removed by the clean-up: an existing row takes the
    // flags, a missing one is not created.
    d.Crea = quantita != 0 || m.Deposito != 0;
    return d;
}
