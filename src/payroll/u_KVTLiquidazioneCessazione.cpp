/*
 * Builds each settlement item once, as a function-local static returned by reference, so every
 * call yields the same value; Voci gathers copies of them, and Codice resolves the allowance's
 * empty code for each contract.
 */
#include "u_KVTLiquidazioneCessazione.h"

namespace
{
using Dove = TKVTDoveLiquidazione;
} // namespace

const SKVTVoceLiquidazione& TKVTLiquidazioneCessazione::TFR()
{
    static const SKVTVoceLiquidazione voce{QStringLiteral("TFR"), Dove::Forzatura};
    return voce;
}

const SKVTVoceLiquidazione& TKVTLiquidazioneCessazione::Tredicesima()
{
    static const SKVTVoceLiquidazione voce{QStringLiteral("TREDICESIMA"), Dove::Forzatura};
    return voce;
}

const SKVTVoceLiquidazione& TKVTLiquidazioneCessazione::Ferie()
{
    static const SKVTVoceLiquidazione voce{QStringLiteral("FER"), Dove::Forzatura};
    return voce;
}

// Same code as Ferie(): only Dove tells the two apart, and operator== compares both fields.
const SKVTVoceLiquidazione& TKVTLiquidazioneCessazione::RigaFerie()
{
    static const SKVTVoceLiquidazione voce{QStringLiteral("FER"), Dove::GiornoSpostato};
    return voce;
}

const SKVTVoceLiquidazione& TKVTLiquidazioneCessazione::Indennita()
{
    static const SKVTVoceLiquidazione voce{QString(), Dove::GiornoSpostato};
    return voce;
}

const SKVTVoceLiquidazione& TKVTLiquidazioneCessazione::FerieLiquidate()
{
    static const SKVTVoceLiquidazione voce{QStringLiteral("FERLIC"), Dove::GiornoLiquidazione};
    return voce;
}

const SKVTVoceLiquidazione& TKVTLiquidazioneCessazione::RivalutazioneTFR()
{
    static const SKVTVoceLiquidazione voce{QStringLiteral("RIVTFR"), Dove::Quindici};
    return voce;
}

const SKVTVoceLiquidazione& TKVTLiquidazioneCessazione::TFRProvvisorio()
{
    // Shares RIVTFR with RivalutazioneTFR(); only Dove distinguishes them.
    static const SKVTVoceLiquidazione voce{QStringLiteral("RIVTFR"), Dove::CoefficientiProvvisori};
    return voce;
}

const QList<SKVTVoceLiquidazione>& TKVTLiquidazioneCessazione::Voci()
{
    // Holds copies built on first call, in the order the undo takes them back.
    static const QList<SKVTVoceLiquidazione> voci{TFR(),       Tredicesima(), Ferie(),
                                                  FerieLiquidate(), RigaFerie(), Indennita(),
                                                  RivalutazioneTFR(), TFRProvvisorio()};
    return voci;
}

QString TKVTLiquidazioneCessazione::Codice(const SKVTVoceLiquidazione& voce, const SKVTDatiContratto& contratto)
{
    // An empty code stands for the contract's allowance: IndennitaCodice " ind " gives "IND"; any
    // other item's code is returned unchanged.
    return voce.Codice.isEmpty() ? contratto.IndennitaCodice.trimmed().toUpper() : voce.Codice;
}
