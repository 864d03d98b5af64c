#include "u_KVTPreavviso.h"

#include "U_kvtoraridilavoro.h"
#include "u_KVTDatabase.h"
#include "u_KVTMinimiRetributivi.h"

#include <algorithm>

namespace
{
bool DataValida(const QDate& d)
{
    return d.isValid() && d != DataNulla();
}
} // namespace

TKVTSenzaPreavviso KVTSenzaPreavviso(const SKVTDatiContratto& c, const QDate& fine, int giorniProva)
{
    if (!DataValida(fine) || !DataValida(c.DataAss) || fine < c.DataAss)
        return TKVTSenzaPreavviso::Dovuto;
    if (c.TipoAssunzione.trimmed().compare(QLatin1String("TEMPO DETERMINATO"), Qt::CaseInsensitive) == 0 &&
        DataValida(c.DataFineContratto) && fine == c.DataFineContratto)
        return TKVTSenzaPreavviso::Termine;
    if (giorniProva <= 0)
        return TKVTSenzaPreavviso::Dovuto;
    // The days of actual work from the hiring day to the end, up to the trial's length.
    const int fasce = std::clamp(c.OrariDiLavoroCount, 0, static_cast<int>(c.OrariDiLavoro.size()));
    int lavorati = 0;
    for (QDate d = c.DataAss; d <= fine && lavorati <= giorniProva; d = d.addDays(1))
        if (fasce > 0 ? TKVTOrariDiLavoro::GiornoLavorato(c.OrariDiLavoro, fasce, d) : d.dayOfWeek() != c.GiornoRip)
            ++lavorati;
    return lavorati <= giorniProva ? TKVTSenzaPreavviso::PeriodoDiProva : TKVTSenzaPreavviso::Dovuto;
}

QString KVTTestoSenzaPreavviso(TKVTSenzaPreavviso motivo)
{
    switch (motivo)
    {
    case TKVTSenzaPreavviso::PeriodoDiProva:
        return QStringLiteral("il rapporto cessa durante il periodo di prova");
    case TKVTSenzaPreavviso::Termine:
        return QStringLiteral("il contratto a tempo determinato cessa alla scadenza del termine");
    case TKVTSenzaPreavviso::Dovuto:
        break;
    }
    return {};
}

int KVTGiorniProva(const SKVTDatiContratto& c)
{
    const QString livello = c.Livello_Cod.trimmed();
    if (livello.isEmpty() || !DataValida(c.DataAss))
        return 0;
    return std::max(0, TKVTMinimiRetributivi().Trova(livello, c.DataAss).GiorniDiProva);
}

TKVTCausaCessazione KVTCausaCessazione(const SKVTDatiContratto& contratto, const QDate& fine,
                                       TKVTCausaCessazione dichiarata)
{
    if (KVTSenzaPreavviso(contratto, fine, 0) == TKVTSenzaPreavviso::Termine)
        return TKVTCausaCessazione::Termine;
    return dichiarata == TKVTCausaCessazione::Dimissioni ? TKVTCausaCessazione::Dimissioni
                                                         : TKVTCausaCessazione::Licenziamento;
}

QString KVTStatoCessazione(TKVTCausaCessazione causa, bool donna)
{
    switch (causa)
    {
    case TKVTCausaCessazione::Dimissioni:
        return donna ? QStringLiteral("Dimessa") : QStringLiteral("Dimesso");
    case TKVTCausaCessazione::Termine:
        return donna ? QStringLiteral("Cessata") : QStringLiteral("Cessato");
    case TKVTCausaCessazione::Licenziamento:
        break;
    }
    return donna ? QStringLiteral("Licenziata") : QStringLiteral("Licenziato");
}

bool KVTTermineNelMese(const SKVTDatiContratto& contratto, int mese, int anno)
{
    const QDate& termine = contratto.DataFineContratto;
    return !DataValida(contratto.DataLic) && DataValida(termine) && termine.month() == mese && termine.year() == anno &&
           KVTSenzaPreavviso(contratto, termine, 0) == TKVTSenzaPreavviso::Termine;
}

QString KVTNotaCessazione(TKVTCausaCessazione causa, bool donna, const QDate& fine)
{
    const QString giorno = fine.toString(QStringLiteral("dd/MM/yyyy"));
    if (causa == TKVTCausaCessazione::Dimissioni)
        return QStringLiteral("DIMISSIONI DEL ") + giorno;
    const QString nota = KVTStatoCessazione(causa, donna).toUpper() + QStringLiteral(" IL ") + giorno;
    return causa == TKVTCausaCessazione::Termine ? nota + QStringLiteral(" — scadenza del termine") : nota;
}

QStringList KVTNoteCessazione(const QDate& fine)
{
    QStringList note;
    for (TKVTCausaCessazione causa :
         {TKVTCausaCessazione::Licenziamento, TKVTCausaCessazione::Dimissioni, TKVTCausaCessazione::Termine})
        for (bool donna : {false, true})
            if (const QString nota = KVTNotaCessazione(causa, donna, fine); !note.contains(nota))
                note.append(nota);
    return note;
}

QString KVTEtichettaCessazione(TKVTCausaCessazione causa, bool donna, const QDate& fine)
{
    if (causa == TKVTCausaCessazione::Dimissioni)
        return KVTNotaCessazione(causa, donna, fine);
    return QStringLiteral("DIPENDENTE ") + KVTNotaCessazione(causa, donna, fine).toUpper();
}

TKVTCausaCessazione KVTCausaCessazioneRegistrata(const SKVTDatiContratto& contratto)
{
    const TKVTCausaCessazione regola =
        KVTCausaCessazione(contratto, contratto.DataLic, TKVTCausaCessazione::Licenziamento);
    if (contratto.NumContratto.isEmpty() || !DataValida(contratto.DataLic))
        return regola;
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT Causa FROM tb_CessazioniContratti WHERE Contratto_Num = ? AND DataLic = ?"),
            {contratto.NumContratto, contratto.DataLic});
    if (db.Eof())
        return regola;
    switch (db.Fields(0).AsInteger())
    {
    case static_cast<int>(TKVTCausaCessazione::Dimissioni):
        return TKVTCausaCessazione::Dimissioni;
    case static_cast<int>(TKVTCausaCessazione::Termine):
        return TKVTCausaCessazione::Termine;
    default:
        return TKVTCausaCessazione::Licenziamento;
    }
}

SKVTPreavviso KVTPreavviso(double oreSettimanali, const QDate& assunzione, const QDate& fine, int giorniLivello)
{
    SKVTPreavviso p;
    if (assunzione.isValid() && fine.isValid() && fine >= assunzione)
    {
        int anni = fine.year() - assunzione.year();
        if (fine < AggiungiAnni(assunzione, anni))
            --anni;
        p.AnniAnzianita = anni;
    }
    const auto oltre = [&](int anni)
    { return assunzione.isValid() && fine.isValid() && fine > AggiungiAnni(assunzione, anni); };
    if (oreSettimanali >= 25)
        p.Licenziamento = oltre(5) ? 30 : 15;
    else
        p.Licenziamento = oltre(2) ? 15 : 8;
    if (giorniLivello > 0)
        p.Licenziamento = giorniLivello;
    p.Dimissioni = p.Licenziamento / 2;
    return p;
}

int KVTGiorniPreavvisoLivello(const SKVTDatiContratto& c)
{
    const QString livello = c.Livello_Cod.trimmed();
    const QDate giorno = DataValida(c.DataInizioVal) ? c.DataInizioVal : c.DataAss;
    if (livello.isEmpty() || !DataValida(giorno))
        return 0;
    return std::max(0, TKVTMinimiRetributivi().Trova(livello, giorno).GiorniDiPreavviso);
}
