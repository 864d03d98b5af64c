#include "kvt_import_test.h"

#include <QDate>
#include <cmath>

namespace
{
// ---------------------------------------------------------------------------------------------
// The earlier program's database, built as the reader builds its copy

/// The kind of a source column: text, date, whole number, number, or a worker's code.
enum Genere
{
    T,
    D,
    I,
    N,
    C,
};

using Colonne = QList<QPair<QString, Genere>>;

Colonne Definizione(std::initializer_list<std::pair<const char*, Genere>> voci)
{
    Colonne c;
    for (const auto& v : voci)
        c.append({QString::fromLatin1(v.first), v.second});
    return c;
}

/// The nine tables and the columns the import reads.
QList<QPair<QString, Colonne>> Schema()
{
    const Colonne persona = Definizione({{"Nome", T},
                                         {"Cognome", T},
                                         {"CodFisc", T},
                                         {"Sesso", T},
                                         {"DataNa", D},
                                         {"LuogoNa", T},
                                         {"StatoNa", T},
                                         {"Indirizzo", T},
                                         {"Cap", T},
                                         {"Citta", T},
                                         {"Prov", T},
                                         {"TipoDoc", T},
                                         {"NumDoc", T},
                                         {"LuogoDoc", T},
                                         {"ScadDoc", D}});
    Colonne anaDat =
        Definizione({{"CodDat", T}, {"TipoDat", I}, {"PartIva", T}, {"Tel", T}, {"Email", T}, {"Cell", T}});
    anaDat += persona;
    anaDat += Definizione({{"NomePAss", T},
                           {"CognomePAss", T},
                           {"CodFiscPAss", T},
                           {"SessoPAss", T},
                           {"DataNascPAss", D},
                           {"LuogoNascPAss", T},
                           {"StatoNaPAss", T},
                           {"IndPAss", T},
                           {"CapPAss", T},
                           {"CittaPAss", T},
                           {"ProvPAss", T},
                           {"IndLuogoLav", T},
                           {"CapLuogoLav", T},
                           {"CittaLuogoLav", T},
                           {"ProvLuogoLav", T},
                           {"ServContratto", I},
                           {"ServBusta", I},
                           {"ServBollettino", I},
                           {"ServCUD", I}});
    Colonne anaDip = Definizione({{"CodDip", C}, {"CodDat", T}});
    anaDip += persona;
    anaDip += Definizione({{"PermNumero", T},        {"PermLuogo", T},   {"PermScad", D},      {"DataAss", D},
                           {"DataFineContratto", D}, {"DataIni", D},     {"Qualifica", T},     {"CUAF", I},
                           {"TipoAssunzione", T},    {"Patrono", T},     {"Livello", T},       {"SedeInps", T},
                           {"CodInps", T},           {"GiornoRip", I},   {"Pernot", I},        {"Pasti", I},
                           {"TipoPaga", I},          {"TfrCompreso", I}, {"FerieCompreso", I}, {"VittoAll", I},
                           {"TipoPagamento", I},     {"OreSett", N},     {"OreGiorn", N},      {"Superminimo", N},
                           {"PagaMen", N},           {"PagaOra", N},     {"ValoreScatti", N}});
    return {
        {QStringLiteral("AnaAzienda"), Definizione({{"RagioneSociale", T}})},
        {QStringLiteral("AnaDat"), anaDat},
        {QStringLiteral("AnaDip"), anaDip},
        {QStringLiteral("AntTFR"),
         Definizione({{"CodDip", C}, {"Licenziato", I}, {"DataLic", D}, {"Quota", N}, {"AnnoLiq", I}})},
        {QStringLiteral("Cedolini"), Definizione({{"CodDip", C},
                                                  {"Mese", I},
                                                  {"Anno", I},
                                                  {"ChiusuraMese", T},
                                                  {"QuotaTFR", N},
                                                  {"QuotaTred", N},
                                                  {"Netto", N},
                                                  {"ValContrDip", N},
                                                  {"GgMalCert", N},
                                                  {"OreFeriePrec", N},
                                                  {"OreFerieMat", N},
                                                  {"OreFerieGod", N},
                                                  {"GgMalDisp", N}})},
        {QStringLiteral("OrariLavoroDip"),
         Definizione({{"AnaDip_CodDip", C}, {"Giorno", T}, {"OraDa", T}, {"OraA", T}, {"NumOre", N}})},
        {QStringLiteral("RigheContrattoDip"), Definizione({{"AnaDip_CodDip", C}, {"Descrizione", T}})},
        {QStringLiteral("SettCed"), Definizione({{"CodDip", C},
                                                 {"Mese", I},
                                                 {"Anno", I},
                                                 {"Sett", I},
                                                 {"Completa", I},
                                                 {"OreLav", N},
                                                 {"OreAss", N},
                                                 {"OreStr60", N},
                                                 {"OreStr25", N},
                                                 {"OreOrd20", N},
                                                 {"OreOrd40", N},
                                                 {"OreStr10", N},
                                                 {"OreStr50", N},
                                                 {"VarOre", N},
                                                 {"Ferie", N},
                                                 {"FerieNonGodute", N},
                                                 {"FesteAgg", N},
                                                 {"Mal50", N},
                                                 {"Mal100", N}})},
        {QStringLiteral("StoricoDip"), Definizione({{"CodDip", C},
                                                    {"TFRMat", N},
                                                    {"AntTFR", N},
                                                    {"FerieMat", N},
                                                    {"TredMat", N},
                                                    {"RetrNetto", N},
                                                    {"ValContrDip", N}})},
    };
}

QByteArray Byte(const void* dato, int dimensione)
{
    return QByteArray(static_cast<const char*>(dato), dimensione);
}

/// A value as the reader stores it for a column of that Jet type: through its raw bytes.
QVariant Converti(TKVTTipoJet tipo, const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QVariant();
    switch (tipo)
    {
    case TKVTTipoJet::Testo:
        return v.toString();
    case TKVTTipoJet::DataOra:
    {
        const QDate d = v.toDate();
        return TKVTCopiaAccess::TestoDataOra(static_cast<double>(QDate(1899, 12, 30).daysTo(d)));
    }
    case TKVTTipoJet::Booleano:
        return qlonglong(v.toLongLong() != 0 ? 1 : 0);
    case TKVTTipoJet::Byte:
    {
        const quint8 n = static_cast<quint8>(v.toInt());
        return TKVTCopiaAccess::ValoreIntero(static_cast<int>(tipo), Byte(&n, 1));
    }
    case TKVTTipoJet::Intero:
    {
        const qint16 n = static_cast<qint16>(v.toInt());
        return TKVTCopiaAccess::ValoreIntero(static_cast<int>(tipo), Byte(&n, 2));
    }
    case TKVTTipoJet::Lungo:
    {
        const qint32 n = static_cast<qint32>(v.toLongLong());
        return TKVTCopiaAccess::ValoreIntero(static_cast<int>(tipo), Byte(&n, 4));
    }
    case TKVTTipoJet::Valuta:
    {
        const qint64 n = std::llround(v.toDouble() * 10000.0);
        return TKVTCopiaAccess::ValoreValuta(Byte(&n, 8));
    }
    case TKVTTipoJet::Singolo:
    {
        const float f = static_cast<float>(v.toDouble());
        return TKVTCopiaAccess::ValoreSingolo(Byte(&f, 4));
    }
    case TKVTTipoJet::Doppio:
    {
        const double d = v.toDouble();
        return TKVTCopiaAccess::ValoreDoppio(Byte(&d, 8));
    }
    case TKVTTipoJet::Numerico:
        return TKVTCopiaAccess::ValoreNumerico(QByteArray::number(v.toDouble(), 'f', 4).replace('.', ','));
    default:
        return QVariant();
    }
}

/// True when every value of the column fits the whole-number type.
bool Adatto(TKVTTipoJet tipo, const QList<Riga>& righe, const QString& colonna)
{
    for (const Riga& r : righe)
    {
        if (!r.contains(colonna) || r.value(colonna).isNull())
            continue;
        const qlonglong n = r.value(colonna).toLongLong();
        if ((tipo == TKVTTipoJet::Booleano && n != 0 && n != 1) || (tipo == TKVTTipoJet::Byte && (n < 0 || n > 255)) ||
            (tipo == TKVTTipoJet::Intero && (n < -32768 || n > 32767)))
            return false;
    }
    return true;
}

QVariant Dt(int anno, int mese, int giorno)
{
    return QDate(anno, mese, giorno);
}
} // namespace

std::unique_ptr<TKVTCopiaAccess> Copia(const Dati& dati, const TipiJet& tipi, const QString& senza)
{
    auto copia = std::make_unique<TKVTCopiaAccess>();
    for (const auto& [tabella, colonne] : Schema())
    {
        const QList<Riga> righe = dati.value(tabella);
        QList<SKVTColonnaAccess> definizione;
        QList<TKVTTipoJet> tipiColonne;
        for (const auto& [nome, genere] : colonne)
        {
            if (senza == tabella + u'.' + nome)
                continue;
            TKVTTipoJet tipo = TKVTTipoJet::Testo;
            switch (genere)
            {
            case T:
                tipo = TKVTTipoJet::Testo;
                break;
            case D:
                tipo = TKVTTipoJet::DataOra;
                break;
            case I:
                // A column of a type that cannot hold its values is a Long, as Access would need.
                tipo = Adatto(tipi.intero, righe, nome) ? tipi.intero : TKVTTipoJet::Lungo;
                break;
            case N:
                tipo = tipi.numero;
                break;
            case C:
                tipo = tipi.codice;
                break;
            }
            definizione.append({nome, static_cast<int>(tipo)});
            tipiColonne.append(tipo);
        }
        copia->CreaTabella(tabella, definizione);
        for (const Riga& r : righe)
        {
            QVariantList valori;
            for (qsizetype i = 0; i < definizione.size(); ++i)
                valori.append(Converti(tipiColonne[i], r.value(definizione[i].Nome)));
            copia->Inserisci(tabella, valori);
        }
    }
    return copia;
}

/// Workers of every kind: complete data with a payslip history (0001), a second worker of the
/// same employer paid by the hour with an empty patron day (0002), a missing hiring date (0003),
/// a missing employer (0004), a dismissed worker (0005), an employer without tax code and a
/// patron day that is no date (0006), a timetable with a day that is no day (0007).
Dati DatiDiProva()
{
    Dati d;
    d[QStringLiteral("AnaAzienda")] = {{{QStringLiteral("RagioneSociale"), QStringLiteral("Studio Paghe")}}};
    d[QStringLiteral("AnaDat")] = {
        {{"CodDat", "D1"},
         {"TipoDat", 0},
         {"Nome", "Mario"},
         {"Cognome", "Rossi"},
         {"CodFisc", "RSSMRA60A01H501U "},
         {"DataNa", Dt(1960, 1, 1)},
         {"Email", "mario.rossi@example.it"},
         {"NomePAss", "Lucia"},
         {"CognomePAss", "Bianchi"},
         {"CodFiscPAss", "BNCLCU30A41H501X"},
         {"DataNascPAss", Dt(1930, 1, 1)},
         {"IndLuogoLav", "Via Roma 1"},
         {"CapLuogoLav", "00100"},
         {"CittaLuogoLav", "Roma"},
         {"ProvLuogoLav", "RM"},
         {"ServContratto", 1},
         {"ServBusta", 0},
         {"ServBollettino", 1},
         {"ServCUD", 0}},
        {{"CodDat", "D2"},
         {"TipoDat", 0},
         {"Nome", "Anna"},
         {"Cognome", "Verdi"},
         {"CodFisc", ""},
         {"IndLuogoLav", "Via Po 2"},
         {"CapLuogoLav", "10100"},
         {"CittaLuogoLav", "Torino"},
         {"ProvLuogoLav", "TO"}},
    };
    auto lavoratore = [](const char* cod, const char* dat, const char* cognome, const char* cf)
    {
        return Riga{{"CodDip", cod},
                    {"CodDat", dat},
                    {"Nome", "Nome"},
                    {"Cognome", cognome},
                    {"CodFisc", cf},
                    {"DataNa", Dt(1980, 1, 1)},
                    {"DataAss", Dt(2009, 9, 1)},
                    {"DataIni", Dt(2009, 9, 1)},
                    {"Qualifica", "Badante convivente"},
                    {"CUAF", 1},
                    {"TipoAssunzione", "TEMPO INDETERMINATO"},
                    {"Patrono", "29/06"},
                    {"Livello", "ZM"},
                    {"GiornoRip", 7},
                    {"Pernot", 0},
                    {"Pasti", 0},
                    {"TipoPaga", 0},
                    {"TfrCompreso", 0},
                    {"FerieCompreso", 0},
                    {"VittoAll", 1},
                    {"TipoPagamento", 0},
                    {"OreSett", 25},
                    {"OreGiorn", 5},
                    {"Superminimo", 0},
                    {"PagaMen", 850},
                    {"PagaOra", 0},
                    {"ValoreScatti", 0}};
    };
    Riga w1 = lavoratore("0001", "D1", "Kowalska", "KWLMRA80A41Z127X");
    w1.insert({{"Nome", "Maria"},
               {"PermNumero", "P123"},
               {"DataAss", Dt(2005, 3, 17)},
               {"DataIni", Dt(2008, 1, 1)},
               {"CUAF", 0},
               {"GiornoRip", 0},
               {"Pernot", 30},
               {"Pasti", 60},
               {"TipoPaga", 1},
               {"VittoAll", 0},
               {"OreSett", 54},
               {"OreGiorn", 9},
               {"Superminimo", 25},
               {"PagaMen", 900},
               {"ValoreScatti", 12.5},
               {"SedeInps", "Roma"},
               {"CodInps", "123"}});
    Riga w2 = lavoratore("0002", "D1", "Popescu", "PPSNMO80A41Z129A");
    w2.insert({{"Patrono", ""}, {"TipoPagamento", 1}, {"PagaOra", 7}, {"OreSett", 24.9}, {"PagaMen", 0}});
    Riga w3 = lavoratore("0003", "D1", "Senzadata", "SNZDTA80A41Z129B");
    w3.insert("DataAss", QVariant());
    Riga w4 = lavoratore("0004", "D9", "Senzadatore", "SNZDTR80A41Z129C");
    Riga w5 = lavoratore("0005", "D2", "Licenziata", "LCNZTA80A41Z129D");
    Riga w6 = lavoratore("0006", "D2", "Garcia", "");
    w6.insert(
        {{"Patrono", "ab"}, {"DataAss", Dt(2012, 7, 10)}, {"Livello", "ZX"}, {"PagaMen", 1000}, {"Qualifica", "Colf"}});
    Riga w7 = lavoratore("0007", "D2", "Orario", "RRAORA80A41Z129E");
    d[QStringLiteral("AnaDip")] = {w1, w2, w3, w4, w5, w6, w7};
    d[QStringLiteral("AntTFR")] = {
        {{"CodDip", "0001"}, {"Licenziato", 0}, {"Quota", 50}, {"AnnoLiq", 2009}},
        {{"CodDip", "0001"}, {"Licenziato", 0}, {"Quota", 30}, {"AnnoLiq", 2010}},
        {{"CodDip", "0005"}, {"Licenziato", 1}, {"DataLic", Dt(2011, 5, 31)}, {"Quota", 0}, {"AnnoLiq", 2011}},
    };
    QList<Riga> cedolini;
    for (int mese : {11, 12})
        cedolini.append(
            {{"CodDip", "0001"}, {"Mese", mese}, {"Anno", 2009}, {"ChiusuraMese", "CONSOLIDATO"}, {"QuotaTFR", 100}});
    for (int mese = 1; mese <= 4; ++mese)
        cedolini.append({{"CodDip", "0001"},
                         {"Mese", mese},
                         {"Anno", 2010},
                         {"ChiusuraMese", "CONSOLIDATO"},
                         {"QuotaTFR", 70},
                         {"QuotaTred", 60},
                         {"Netto", 800},
                         {"ValContrDip", 20},
                         {"GgMalCert", mese == 2 ? 1 : 0}});
    cedolini.append({{"CodDip", "0001"},
                     {"Mese", 5},
                     {"Anno", 2010},
                     {"ChiusuraMese", "in lavorazione"},
                     {"OreFeriePrec", 18},
                     {"OreFerieMat", 18},
                     {"OreFerieGod", 9}});
    cedolini.append({{"CodDip", "0006"}, {"Mese", 12}, {"Anno", 2012}, {"ChiusuraMese", "IN LAVORAZIONE"}});
    d[QStringLiteral("Cedolini")] = cedolini;
    d[QStringLiteral("SettCed")] = {
        {{"CodDip", "0001"},
         {"Mese", 5},
         {"Anno", 2010},
         {"Sett", 4},
         {"Completa", 0},
         {"OreLav", 20},
         {"OreAss", 2},
         {"FesteAgg", 1}},
        {{"CodDip", "0001"}, {"Mese", 5}, {"Anno", 2010}, {"Sett", 5}, {"Completa", 1}, {"OreLav", 40}},
    };
    d[QStringLiteral("StoricoDip")] = {
        {{"CodDip", "0001"},
         {"TFRMat", 500},
         {"AntTFR", 100},
         {"FerieMat", 18},
         {"TredMat", 0},
         {"RetrNetto", 0},
         {"ValContrDip", 0}},
    };
    d[QStringLiteral("OrariLavoroDip")] = {
        {{"AnaDip_CodDip", "0001"}, {"Giorno", "Lunedì"}, {"OraDa", "08:00"}, {"OraA", "12:00"}, {"NumOre", 4}},
        {{"AnaDip_CodDip", "0001"}, {"Giorno", "Tuesday"}, {"OraDa", "14:00"}, {"OraA", "16:30"}, {"NumOre", 2.5}},
        {{"AnaDip_CodDip", "0001"}, {"Giorno", "mer"}, {"OraDa", "20:00"}, {"OraA", "00:00"}, {"NumOre", 4}},
        {{"AnaDip_CodDip", "0002"}, {"Giorno", "Sabato"}, {"OraDa", "09:00"}, {"OraA", "13:00"}, {"NumOre", 2.999}},
        {{"AnaDip_CodDip", "0007"}, {"Giorno", "Xyz"}, {"OraDa", "09:00"}, {"OraA", "13:00"}, {"NumOre", 4}},
    };
    d[QStringLiteral("RigheContrattoDip")] = {
        {{"AnaDip_CodDip", "0001"}, {"Descrizione", "Prima riga"}},
        {{"AnaDip_CodDip", "0001"}, {"Descrizione", "Seconda riga"}},
    };
    return d;
}

const TipiJet kTipiBase{"Long, Double, code as Text", TKVTTipoJet::Lungo, TKVTTipoJet::Doppio, TKVTTipoJet::Testo};
