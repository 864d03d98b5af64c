#pragma once

#include <QStringList>

/// The place names the windows offer in their lists: the Italian municipalities and the
/// foreign states of birth (the table of places of the tax code, tb_CodiciCF) and the province
/// codes (tb_Provincie). Each list has every name once, in alphabetical order.
class TKVTLuoghi
{
  public:
    /// The municipalities: the places whose Regione is not "STATO", former ones included (a
    /// person born there keeps that place).
    static QStringList Comuni();
    /// The states of birth: "ITALIA" and the places whose Regione is "STATO".
    static QStringList Stati();
    /// The province codes (Sigla), former provinces included, so that stored addresses show.
    static QStringList Province();

  private:
    static QStringList Valori(const QString& sql, const QString& colonna);
};
