/*
 * Holds the shared default dates and the Inizializza functions. Each Inizializza function returns
 * a value-initialised record, so the record's member initialisers alone decide its defaults.
 * DataOggi keeps a cached copy of today for each thread and reads it again at most once a second.
 * AggiungiAnni moves a date by whole years and keeps the result a valid date.
 */
#include "U_kvtdatatypes.h"

QDate DataNulla()
{
    return QDate(1900, 1, 1);
}

QDate DataOggi()
{
    // Every default record asks for today, and the local date costs a look at the time-zone
    // file: it is read again once a second at most (the clock of milliseconds since 1970 is not
    // local and costs nothing).
    static thread_local QDate oggi;
    // thread_local gives each thread its own cache, so threads never share or lock these two
    // values.
    static thread_local qint64 letto = 0;
    const qint64 adesso = QDateTime::currentMSecsSinceEpoch();
    // The check adesso < letto catches a clock set back. Without it, adesso - letto would stay
    // negative and the old date would be kept until the clock passed the last read again.
    if (!oggi.isValid() || adesso - letto >= 1000 || adesso < letto)
    {
        oggi = QDate::currentDate();
        letto = adesso;
    }
    return oggi;
}

QDate DataInizioAnno(int n)
{
    // The year comes from the cached DataOggi, so around midnight on 31 December it can lag by up
    // to a second.
    return QDate(DataOggi().year() + n, 1, 1);
}

QDate AggiungiAnni(const QDate& data, int n)
{
    // An invalid date is returned unchanged rather than building a date from garbage fields.
    if (!data.isValid())
        return data;
    const int anno = data.year() + n;
    // The day is clamped to the length of the target month, and that length is taken from its 1st,
    // which is always valid. For example, 29/02/2024 plus one year finds 28 days in February 2025
    // and gives 28/02/2025.
    const int giorno = qMin(data.day(), QDate(anno, data.month(), 1).daysInMonth());
    return QDate(anno, data.month(), giorno);
}

QDate DataNullaContratto()
{
    return DataNulla();
}

QDate DataNullaAnagrafica()
{
    return DataNulla();
}

SKVTDatiAnagrafica InizializzaDatiAnagrafica()
{
    return SKVTDatiAnagrafica{};
}

bool KVTDonna(const SKVTDatiAnagrafica& persona)
{
    // " f " and "F" both count as a woman, and an empty Sesso does not.
    return persona.Sesso.trimmed().compare(QLatin1String("F"), Qt::CaseInsensitive) == 0;
}

SKVTDatiAzienda InizializzaDatiAzienda()
{
    return SKVTDatiAzienda{};
}

SKVTUtente InizializzaUtente()
{
    return SKVTUtente{};
}

SKVTLog InizializzaLog()
{
    return SKVTLog{};
}

SKVTParametriEmail InizializzaParametriEmail()
{
    return SKVTParametriEmail{};
}

SKVTOrariDiLavoro InizializzaOrariDiLavoro()
{
    return SKVTOrariDiLavoro{};
}

SKVTDatiContratto InizializzaDatiContratto()
{
    return SKVTDatiContratto{};
}

SKVTDatiStorici InizializzaDatiStorici()
{
    return SKVTDatiStorici{};
}

SKVTMinimoRetributivo InizializzaMinimoRetributivo()
{
    return SKVTMinimoRetributivo{};
}

SKVTFasceContributi InizializzaFasceContributi()
{
    return SKVTFasceContributi{};
}

SKVTFasceOreSett InizializzaFasceOreSett()
{
    return SKVTFasceOreSett{};
}

SKVTTipoMovimento InizializzaTipoMovimento()
{
    return SKVTTipoMovimento{};
}

SKVTMovimentoTipo InizializzaMovimentoTipo()
{
    return SKVTMovimentoTipo{};
}

SKVTMovimento InizializzaMovimento()
{
    return SKVTMovimento{};
}

SKVTMovimentoTotale InizializzaMovimentoTotale()
{
    return SKVTMovimentoTotale{};
}

SKVTWizardMovimenti InizializzaWizardMovimenti()
{
    return SKVTWizardMovimenti{};
}

SKVTDettaglioAccumulatore InizializzaDettaglioAccumulatore()
{
    return SKVTDettaglioAccumulatore{};
}

SKVTMovimentiForzature InizializzaMovimentiForzature()
{
    return SKVTMovimentiForzature{};
}

SKVTMovimentiRivalutazione InizializzaMovimentiRivalutazione()
{
    return SKVTMovimentiRivalutazione{};
}

SKVTCedolino InizializzaCedolino()
{
    return SKVTCedolino{};
}

SKVTDatiPermesso InizializzaDatiPermesso()
{
    return SKVTDatiPermesso{};
}

SKVTDatiStampa InizializzaDatiStampa()
{
    return SKVTDatiStampa{};
}

SKVTInfoData InizializzaInfoData()
{
    return SKVTInfoData{};
}
