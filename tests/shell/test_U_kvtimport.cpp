#include "U_kvtimport.h"

#include "kvt_test_support.h"
#include "u_KVTDatabase.h"
#include "u_KVTDatiStorici.h"
#include "u_KVTLettoreAccess.h"
#include "u_KVTMinimiRetributivi.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMap>

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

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

/// The Jet types a copy declares: the whole-number columns, the number columns and the worker's
/// code.
struct TipiJet
{
    const char* nome;
    TKVTTipoJet intero;
    TKVTTipoJet numero;
    TKVTTipoJet codice;
};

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
    const Colonne persona = Definizione({{"Nome", T},     {"Cognome", T},  {"CodFisc", T},   {"Sesso", T},
                                         {"DataNa", D},   {"LuogoNa", T},  {"StatoNa", T},   {"Indirizzo", T},
                                         {"Cap", T},      {"Citta", T},    {"Prov", T},      {"TipoDoc", T},
                                         {"NumDoc", T},   {"LuogoDoc", T}, {"ScadDoc", D}});
    Colonne anaDat = Definizione({{"CodDat", T}, {"TipoDat", I}, {"PartIva", T}, {"Tel", T}, {"Email", T}, {"Cell", T}});
    anaDat += persona;
    anaDat += Definizione({{"NomePAss", T},      {"CognomePAss", T},   {"CodFiscPAss", T},   {"SessoPAss", T},
                           {"DataNascPAss", D},  {"LuogoNascPAss", T}, {"StatoNaPAss", T},   {"IndPAss", T},
                           {"CapPAss", T},       {"CittaPAss", T},     {"ProvPAss", T},      {"IndLuogoLav", T},
                           {"CapLuogoLav", T},   {"CittaLuogoLav", T}, {"ProvLuogoLav", T},  {"ServContratto", I},
                           {"ServBusta", I},     {"ServBollettino", I}, {"ServCUD", I}});
    Colonne anaDip = Definizione({{"CodDip", C}, {"CodDat", T}});
    anaDip += persona;
    anaDip += Definizione({{"PermNumero", T},    {"PermLuogo", T},     {"PermScad", D},      {"DataAss", D},
                           {"DataFineContratto", D}, {"DataIni", D},   {"Qualifica", T},     {"CUAF", I},
                           {"TipoAssunzione", T}, {"Patrono", T},      {"Livello", T},       {"SedeInps", T},
                           {"CodInps", T},       {"GiornoRip", I},     {"Pernot", I},        {"Pasti", I},
                           {"TipoPaga", I},      {"TfrCompreso", I},   {"FerieCompreso", I}, {"VittoAll", I},
                           {"TipoPagamento", I}, {"OreSett", N},       {"OreGiorn", N},      {"Superminimo", N},
                           {"PagaMen", N},       {"PagaOra", N},       {"ValoreScatti", N}});
    return {
        {QStringLiteral("AnaAzienda"), Definizione({{"RagioneSociale", T}})},
        {QStringLiteral("AnaDat"), anaDat},
        {QStringLiteral("AnaDip"), anaDip},
        {QStringLiteral("AntTFR"),
         Definizione({{"CodDip", C}, {"Licenziato", I}, {"DataLic", D}, {"Quota", N}, {"AnnoLiq", I}})},
        {QStringLiteral("Cedolini"),
         Definizione({{"CodDip", C},      {"Mese", I},          {"Anno", I},        {"ChiusuraMese", T},
                      {"QuotaTFR", N},    {"QuotaTred", N},     {"Netto", N},       {"ValContrDip", N},
                      {"GgMalCert", N},   {"OreFeriePrec", N},  {"OreFerieMat", N}, {"OreFerieGod", N},
                      {"GgMalDisp", N}})},
        {QStringLiteral("OrariLavoroDip"),
         Definizione({{"AnaDip_CodDip", C}, {"Giorno", T}, {"OraDa", T}, {"OraA", T}, {"NumOre", N}})},
        {QStringLiteral("RigheContrattoDip"), Definizione({{"AnaDip_CodDip", C}, {"Descrizione", T}})},
        {QStringLiteral("SettCed"),
         Definizione({{"CodDip", C},    {"Mese", I},      {"Anno", I},           {"Sett", I},     {"Completa", I},
                      {"OreLav", N},    {"OreAss", N},    {"OreStr60", N},       {"OreStr25", N}, {"OreOrd20", N},
                      {"OreOrd40", N},  {"OreStr10", N},  {"OreStr50", N},       {"VarOre", N},   {"Ferie", N},
                      {"FerieNonGodute", N}, {"FesteAgg", N}, {"Mal50", N},      {"Mal100", N}})},
        {QStringLiteral("StoricoDip"),
         Definizione({{"CodDip", C},  {"TFRMat", N},    {"AntTFR", N},     {"FerieMat", N},
                      {"TredMat", N}, {"RetrNetto", N}, {"ValContrDip", N}})},
    };
}

using Riga = QMap<QString, QVariant>;
using Dati = QMap<QString, QList<Riga>>;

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

/// The copy of the earlier database with these rows; `senza` leaves a column out ("Tabella.Colonna").
std::unique_ptr<TKVTCopiaAccess> Copia(const Dati& dati, const TipiJet& tipi, const QString& senza = QString())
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

QVariant Dt(int anno, int mese, int giorno)
{
    return QDate(anno, mese, giorno);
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
        {{"CodDat", "D1"},           {"TipoDat", 0},           {"Nome", "Mario"},          {"Cognome", "Rossi"},
         {"CodFisc", "RSSMRA60A01H501U "}, {"DataNa", Dt(1960, 1, 1)}, {"Email", "mario.rossi@example.it"},
         {"NomePAss", "Lucia"},       {"CognomePAss", "Bianchi"}, {"CodFiscPAss", "BNCLCU30A41H501X"},
         {"DataNascPAss", Dt(1930, 1, 1)}, {"IndLuogoLav", "Via Roma 1"}, {"CapLuogoLav", "00100"},
         {"CittaLuogoLav", "Roma"},   {"ProvLuogoLav", "RM"},   {"ServContratto", 1},       {"ServBusta", 0},
         {"ServBollettino", 1},       {"ServCUD", 0}},
        {{"CodDat", "D2"}, {"TipoDat", 0}, {"Nome", "Anna"}, {"Cognome", "Verdi"}, {"CodFisc", ""},
         {"IndLuogoLav", "Via Po 2"}, {"CapLuogoLav", "10100"}, {"CittaLuogoLav", "Torino"}, {"ProvLuogoLav", "TO"}},
    };
    auto lavoratore = [](const char* cod, const char* dat, const char* cognome, const char* cf) {
        return Riga{{"CodDip", cod},          {"CodDat", dat},        {"Nome", "Nome"},       {"Cognome", cognome},
                    {"CodFisc", cf},          {"DataNa", Dt(1980, 1, 1)}, {"DataAss", Dt(2009, 9, 1)},
                    {"DataIni", Dt(2009, 9, 1)}, {"Qualifica", "Badante convivente"}, {"CUAF", 1},
                    {"TipoAssunzione", "TEMPO INDETERMINATO"}, {"Patrono", "29/06"}, {"Livello", "ZM"},
                    {"GiornoRip", 7},         {"Pernot", 0},          {"Pasti", 0},           {"TipoPaga", 0},
                    {"TfrCompreso", 0},       {"FerieCompreso", 0},   {"VittoAll", 1},        {"TipoPagamento", 0},
                    {"OreSett", 25},          {"OreGiorn", 5},        {"Superminimo", 0},     {"PagaMen", 850},
                    {"PagaOra", 0},           {"ValoreScatti", 0}};
    };
    Riga w1 = lavoratore("0001", "D1", "Kowalska", "KWLMRA80A41Z127X");
    w1.insert({{"Nome", "Maria"},       {"PermNumero", "P123"},    {"DataAss", Dt(2005, 3, 17)}, {"DataIni", Dt(2008, 1, 1)},
               {"CUAF", 0},             {"GiornoRip", 0},          {"Pernot", 30},               {"Pasti", 60},
               {"TipoPaga", 1},         {"VittoAll", 0},           {"OreSett", 54},              {"OreGiorn", 9},
               {"Superminimo", 25},     {"PagaMen", 900},          {"ValoreScatti", 12.5},       {"SedeInps", "Roma"},
               {"CodInps", "123"}});
    Riga w2 = lavoratore("0002", "D1", "Popescu", "PPSNMO80A41Z129A");
    w2.insert({{"Patrono", ""}, {"TipoPagamento", 1}, {"PagaOra", 7}, {"OreSett", 24.9}, {"PagaMen", 0}});
    Riga w3 = lavoratore("0003", "D1", "Senzadata", "SNZDTA80A41Z129B");
    w3.insert("DataAss", QVariant());
    Riga w4 = lavoratore("0004", "D9", "Senzadatore", "SNZDTR80A41Z129C");
    Riga w5 = lavoratore("0005", "D2", "Licenziata", "LCNZTA80A41Z129D");
    Riga w6 = lavoratore("0006", "D2", "Garcia", "");
    w6.insert({{"Patrono", "ab"}, {"DataAss", Dt(2012, 7, 10)}, {"Livello", "ZX"}, {"PagaMen", 1000},
               {"Qualifica", "Colf"}});
    Riga w7 = lavoratore("0007", "D2", "Orario", "RRAORA80A41Z129E");
    d[QStringLiteral("AnaDip")] = {w1, w2, w3, w4, w5, w6, w7};
    d[QStringLiteral("AntTFR")] = {
        {{"CodDip", "0001"}, {"Licenziato", 0}, {"Quota", 50}, {"AnnoLiq", 2009}},
        {{"CodDip", "0001"}, {"Licenziato", 0}, {"Quota", 30}, {"AnnoLiq", 2010}},
        {{"CodDip", "0005"}, {"Licenziato", 1}, {"DataLic", Dt(2011, 5, 31)}, {"Quota", 0}, {"AnnoLiq", 2011}},
    };
    QList<Riga> cedolini;
    for (int mese : {11, 12})
        cedolini.append({{"CodDip", "0001"}, {"Mese", mese}, {"Anno", 2009}, {"ChiusuraMese", "CONSOLIDATO"},
                         {"QuotaTFR", 100}});
    for (int mese = 1; mese <= 4; ++mese)
        cedolini.append({{"CodDip", "0001"}, {"Mese", mese}, {"Anno", 2010}, {"ChiusuraMese", "CONSOLIDATO"},
                         {"QuotaTFR", 70}, {"QuotaTred", 60}, {"Netto", 800}, {"ValContrDip", 20},
                         {"GgMalCert", mese == 2 ? 1 : 0}});
    cedolini.append({{"CodDip", "0001"}, {"Mese", 5}, {"Anno", 2010}, {"ChiusuraMese", "in lavorazione"},
                     {"OreFeriePrec", 18}, {"OreFerieMat", 18}, {"OreFerieGod", 9}});
    cedolini.append({{"CodDip", "0006"}, {"Mese", 12}, {"Anno", 2012}, {"ChiusuraMese", "IN LAVORAZIONE"}});
    d[QStringLiteral("Cedolini")] = cedolini;
    d[QStringLiteral("SettCed")] = {
        {{"CodDip", "0001"}, {"Mese", 5}, {"Anno", 2010}, {"Sett", 4}, {"Completa", 0}, {"OreLav", 20}, {"OreAss", 2},
         {"FesteAgg", 1}},
        {{"CodDip", "0001"}, {"Mese", 5}, {"Anno", 2010}, {"Sett", 5}, {"Completa", 1}, {"OreLav", 40}},
    };
    d[QStringLiteral("StoricoDip")] = {
        {{"CodDip", "0001"}, {"TFRMat", 500}, {"AntTFR", 100}, {"FerieMat", 18}, {"TredMat", 0}, {"RetrNetto", 0},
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

const QString kInizio = QStringLiteral("2011-01-01");

// ---------------------------------------------------------------------------------------------
// Reading the result

int Conta(const QString& sql, const QVariantList& parametri = {})
{
    TKVTDatabase db;
    db.Apri(sql, parametri);
    db.First();
    return db.Fields(0).AsInteger();
}

QString CodicePersona(const QString& cognome)
{
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT Codice FROM tb_Anagrafiche WHERE Cognome = ?"), {cognome});
    EXPECT_EQ(db.RecordCount(), 1) << cognome.toStdString();
    db.First();
    return db.FieldByName(QStringLiteral("Codice")).AsString();
}

/// The contract of a worker (by surname): its row.
struct Contratto
{
    QString numero;
    QVariantMap campi;
};

Contratto ContrattoDi(const QString& cognome)
{
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT * FROM tb_Contratti WHERE Anagrafiche_Dip_Codice = ?"), {CodicePersona(cognome)});
    EXPECT_EQ(db.RecordCount(), 1) << cognome.toStdString();
    Contratto c;
    if (db.RecordCount() == 0)
        return c;
    db.First();
    for (int i = 0; i < db.FieldCount(); ++i)
        c.campi.insert(db.FieldName(i).toLower(), db.Fields(i).Valore());
    c.numero = c.campi.value(QStringLiteral("numcontratto")).toString();
    return c;
}

QDate DataCampo(const Contratto& c, const char* colonna)
{
    return TKVTCampo(c.campi.value(QString::fromLatin1(colonna).toLower())).AsDate();
}

double NumeroCampo(const Contratto& c, const char* colonna)
{
    return c.campi.value(QString::fromLatin1(colonna).toLower()).toDouble();
}

class TKVTImportTest : public KVTTestAmministratore
{
protected:
    void SetUp() override
    {
        KVTTestAmministratore::SetUp();
        // The minimum of level "ZM", valid today: 850 euro a month (a table of its own, which no
        // later revision ends).
        SKVTMinimoRetributivo m = InizializzaMinimoRetributivo();
        m.Codice = QStringLiteral("ZM");
        m.DataInizioVal = QDate(2000, 1, 1);
        m.Tabella = QStringLiteral("Z");
        m.Livello = QStringLiteral("ZM");
        m.Valore = 850;
        m.Tipologia = 0;
        m.Convivenza = 1;
        ASSERT_TRUE(TKVTMinimiRetributivi().Salva(m));
    }

    /// A run over the copy, as the window starts it; its progress lines in `righe`.
    bool Importa(std::unique_ptr<TKVTCopiaAccess> copia, int modalita = 0, const QString& primo = QString())
    {
        TKVTImport import;
        import.ConnettiCopia(std::move(copia));
        EXPECT_TRUE(import.VerificaTabelle()) << import.ProblemiTabelle().join(u'\n').toStdString();
        import.DataInizioElaborazione = QDate::fromString(kInizio, Qt::ISODate);
        const int totale = import.ContaDipendenti(primo);
        interazione.RigheProgresso.clear();
        interazione.PassiProgresso.clear();
        const std::unique_ptr<IKVTProgresso> progresso = interazione.NuovoProgresso();
        const bool esito = import.ImportaArchivio(primo, *progresso, totale, modalita);
        righe = interazione.RigheProgresso;
        return esito;
    }

    QStringList righe;
};

const QStringList kRighePrimaImportazione = {
    QStringLiteral("Backup del database avvenuto con successo"),
    QStringLiteral("COD.DIP: 0001 - COD.DAT: D1 - Paga maggiore del minimo retributivo. Attivata opzione Superminimo "
                   "automatico"),
    QStringLiteral("COD.DIP: 0001 - COD.DAT: D1 - importato con successo"),
    QStringLiteral("COD.DIP: 0002 - COD.DAT: D1 - Giorno del patrono mancante: data del patrono non impostata"),
    QStringLiteral("COD.DIP: 0002 - COD.DAT: D1 - Paga inferiore al minimo retributivo. Adeguata ai minimi di legge"),
    QStringLiteral("COD.DIP: 0002 - COD.DAT: D1 - importato con successo"),
    QStringLiteral("COD.DIP: 0003 - COD.DAT: D1 - NON importato: data di assunzione mancante"),
    QStringLiteral("COD.DIP: 0004 - COD.DAT: D9 - NON importato: datore di lavoro non presente nel database di origine"),
    QStringLiteral("COD.DIP: 0005 - COD.DAT: D2 - dipendente licenziato: importate le sole anagrafiche"),
    QStringLiteral("COD.DIP: 0005 - COD.DAT: D2 - importato con successo"),
    QStringLiteral("COD.DIP: 0006 - COD.DAT: D2 - Giorno del patrono \"ab\" non valido: data del patrono non impostata"),
    QStringLiteral("COD.DIP: 0006 - COD.DAT: D2 - importato con successo"),
    QStringLiteral("COD.DIP: 0007 - COD.DAT: D2 - NON importato: orario di lavoro non valido o sovrapposto (giorno non "
                   "riconosciuto, dalle 09:00 alle 13:00)"),
};

/// The whole run: persons found or inserted, their roles, the contracts linked to the persons and
/// to the qualification by the keys their inserts returned, the opening balances, and a line for
/// every worker saying what was imported or why not.
TEST_P(TKVTImportTest, ImportOfWorkersOfEveryKind)
{
    // A qualification with a higher key than any the import inserts: "the newest row" would be it.
    {
        TKVTDatabase db;
        db.Query(QStringLiteral("INSERT INTO tb_Qualifiche (ID_Qualifiche, Testo) VALUES (9999, 'Altro')"), 1);
    }
    ASSERT_TRUE(Importa(Copia(DatiDiProva(), kTipiBase)));
    EXPECT_EQ(righe, kRighePrimaImportazione);
    EXPECT_EQ(interazione.PassiProgresso, (QStringList{QStringLiteral("1 di 7"), QStringLiteral("2 di 7"),
                                                      QStringLiteral("3 di 7"), QStringLiteral("4 di 7"),
                                                      QStringLiteral("5 di 7"), QStringLiteral("6 di 7"),
                                                      QStringLiteral("7 di 7")}));
    EXPECT_TRUE(interazione.Messaggi.isEmpty()) << interazione.Messaggi.join(u'\n').toStdString();

    // Persons: workers 0001, 0002, 0005, 0006; the employers once each (D2 without tax code
    // found again by name); the assisted person. Nothing of 0003, 0004, 0007.
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM tb_Anagrafiche")), 7);
    for (const char* assente : {"Senzadata", "Senzadatore", "Orario"})
        EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM tb_Anagrafiche WHERE Cognome = ?"),
                        {QString::fromLatin1(assente)}),
                  0)
            << assente;
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM tb_Anagrafiche WHERE FlgDatore = 1")), 2);
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM tb_Anagrafiche WHERE FlgDipendente = 1")), 4);
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM tb_Anagrafiche WHERE FlgPersAssistita = 1")), 1);
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM tb_Anagrafiche WHERE CodFisc = 'RSSMRA60A01H501U'")), 1);
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM tb_Anagrafiche WHERE PermSoggScad = ?"), {DataNulla()}), 4);

    // Contracts: one each for 0001, 0002, 0006; none for the dismissed worker.
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM tb_Contratti")), 3);
    const Contratto c1 = ContrattoDi(QStringLiteral("Kowalska"));
    EXPECT_EQ(c1.campi.value(QStringLiteral("anagrafiche_dat_codice")).toString(), CodicePersona(QStringLiteral("Rossi")));
    EXPECT_EQ(c1.campi.value(QStringLiteral("anagrafiche_pass_codice")).toString(),
              CodicePersona(QStringLiteral("Bianchi")));
    EXPECT_EQ(DataCampo(c1, "DataIni"), QDate(2010, 6, 1));
    EXPECT_EQ(DataCampo(c1, "DataInizioVal"), QDate(2005, 3, 1));
    EXPECT_EQ(DataCampo(c1, "DataAss"), QDate(2005, 3, 17));
    EXPECT_EQ(DataCampo(c1, "DataFineContratto"), DataNulla());
    EXPECT_EQ(DataCampo(c1, "DataPatrono"), QDate(1900, 6, 29));
    {
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT ID_Qualifiche FROM tb_Qualifiche WHERE Testo = 'Badante convivente'"));
        ASSERT_EQ(db.RecordCount(), 1);
        db.First();
        EXPECT_EQ(c1.campi.value(QStringLiteral("qualifiche_id")).toInt(), db.Fields(0).AsInteger());
        EXPECT_NE(c1.campi.value(QStringLiteral("qualifiche_id")).toInt(), 9999);
    }
    struct Campo
    {
        const char* nome;
        double atteso;
    };
    for (const Campo& f : {Campo{"Cuaf", 1}, {"GiornoRip", 7}, {"Convivenza", 1}, {"Pernott", 30}, {"Pasti", 60},
                           {"TredicesimaCompreso", 1}, {"MetodoRetribuzione", 0}, {"PagaCollegataMinimo", 1},
                           {"SuperminimoAutomatico", 1}, {"RetribuzioneLorda", 900}, {"Superminimo", 0},
                           {"ValoreScatti", 12.5}, {"ServContratto", 1}, {"ServBusta", 0}, {"ServBollettino", 1},
                           {"ScattiAutomatici", 1}})
        EXPECT_DOUBLE_EQ(NumeroCampo(c1, f.nome), f.atteso) << f.nome;
    EXPECT_EQ(c1.campi.value(QStringLiteral("note")).toString(), QStringLiteral("Prima riga\r\nSeconda riga\r\n"));
    EXPECT_EQ(c1.campi.value(QStringLiteral("livello_cod")).toString(), QStringLiteral("ZM"));
    {
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT NumGiornoSet, OraDa, OraA FROM tb_OrariLavoroDip WHERE Contratti_NumContratto = ? "
                               "ORDER BY NumGiornoSet"),
                {c1.numero});
        QStringList fasce;
        for (db.First(); !db.Eof(); db.Next())
            fasce.append(QStringLiteral("%1 %2-%3").arg(db.Fields(0).AsInteger()).arg(db.Fields(1).AsInteger()).arg(
                db.Fields(2).AsInteger()));
        EXPECT_EQ(fasce, (QStringList{QStringLiteral("1 480-720"), QStringLiteral("2 840-990"),
                                      QStringLiteral("3 1200-1440")}));
    }

    // The opening balances of 0001, take-over June 2010.
    TKVTDatiStorici storici;
    storici.Dati.Contratto.NumContratto = c1.numero;
    storici.Dati.DataInizioVal = QDate(2005, 3, 1);
    storici.Dati.DataIni = QDate(2010, 6, 1);
    ASSERT_TRUE(storici.Carica());
    EXPECT_DOUBLE_EQ(storici.Dati.TFRMaturatoAnnoPrecedente, 500 - 100 + 200 - 50);
    EXPECT_DOUBLE_EQ(storici.Dati.TFRMaturatoAnnoCorrente, 4 * 70);
    EXPECT_DOUBLE_EQ(storici.Dati.TFRAnticipato, 30);
    EXPECT_DOUBLE_EQ(storici.Dati.TredicesimaMaturata, 4 * 60);
    EXPECT_DOUBLE_EQ(storici.Dati.FerieAccantonate, (18 + 18 - 9) / 9.0);
    EXPECT_DOUBLE_EQ(storici.Dati.TotRetribNetta, 4 * 800);
    EXPECT_DOUBLE_EQ(storici.Dati.TotRetribLorda, 4 * 820);
    EXPECT_DOUBLE_EQ(storici.Dati.MalattiaGoduta, 1);
    EXPECT_DOUBLE_EQ(storici.Dati.LavoratoUltimaSett, 20 - 2 + 1 * 9);

    const Contratto c2 = ContrattoDi(QStringLiteral("Popescu"));
    EXPECT_EQ(c2.campi.value(QStringLiteral("anagrafiche_dat_codice")).toString(), CodicePersona(QStringLiteral("Rossi")));
    EXPECT_EQ(c2.campi.value(QStringLiteral("qualifiche_id")), c1.campi.value(QStringLiteral("qualifiche_id")));
    EXPECT_EQ(DataCampo(c2, "DataIni"), QDate(2011, 1, 1));
    EXPECT_EQ(DataCampo(c2, "DataPatrono"), DataNulla());
    EXPECT_DOUBLE_EQ(NumeroCampo(c2, "SuperminimoAutomatico"), 0);
    const Contratto c6 = ContrattoDi(QStringLiteral("Garcia"));
    EXPECT_EQ(c6.campi.value(QStringLiteral("anagrafiche_dat_codice")).toString(), CodicePersona(QStringLiteral("Verdi")));
    EXPECT_EQ(c6.campi.value(QStringLiteral("anagrafiche_pass_codice")).toString(), QString());
    EXPECT_EQ(DataCampo(c6, "DataIni"), QDate(2013, 1, 1));
    EXPECT_EQ(DataCampo(c6, "DataPatrono"), DataNulla());
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM tb_Qualifiche WHERE Testo IN ('Badante convivente', 'Colf')")),
              2);

    // A second import of the same file finds everything and writes nothing new.
    ASSERT_TRUE(Importa(Copia(DatiDiProva(), kTipiBase)));
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM tb_Anagrafiche")), 7);
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM tb_Contratti")), 3);
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM tb_Qualifiche WHERE Testo IN ('Badante convivente', 'Colf')")),
              2);
    EXPECT_TRUE(righe.contains(QStringLiteral("COD.DIP: 0001 - COD.DAT: D1 - già importato: contratto NUM ") + c1.numero +
                               QStringLiteral(" presente, non importato di nuovo")))
        << righe.join(u'\n').toStdString();
    EXPECT_TRUE(righe.contains(QStringLiteral("COD.DIP: 0006 - COD.DAT: D2 - già importato: contratto NUM ") + c6.numero +
                               QStringLiteral(" presente, non importato di nuovo")));
}

/// The integer and number columns of the earlier database may be of any Jet type that holds
/// their values, and the worker's code a text or a number: the import reads the same data.
TEST_P(TKVTImportTest, ColumnTypesOfTheEarlierDatabase)
{
    const TipiJet varianti[] = {
        {"Byte, Single", TKVTTipoJet::Byte, TKVTTipoJet::Singolo, TKVTTipoJet::Testo},
        {"Integer, Currency", TKVTTipoJet::Intero, TKVTTipoJet::Valuta, TKVTTipoJet::Testo},
        {"Boolean, Numeric, code as Long", TKVTTipoJet::Booleano, TKVTTipoJet::Numerico, TKVTTipoJet::Lungo},
    };
    for (const TipiJet& tipi : varianti)
    {
        SCOPED_TRACE(tipi.nome);
        // A fresh database for each kind of copy.
        TearDown();
        SetUp();
        ASSERT_TRUE(Importa(Copia(DatiDiProva(), tipi)));
        EXPECT_EQ(righe.size(), kRighePrimaImportazione.size()) << righe.join(u'\n').toStdString();
        EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM tb_Anagrafiche")), 7);
        EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM tb_Contratti")), 3);
        const Contratto c1 = ContrattoDi(QStringLiteral("Kowalska"));
        EXPECT_EQ(DataCampo(c1, "DataIni"), QDate(2010, 6, 1));
        EXPECT_DOUBLE_EQ(NumeroCampo(c1, "RetribuzioneLorda"), 900);
        EXPECT_DOUBLE_EQ(NumeroCampo(c1, "ValoreScatti"), 12.5);
        EXPECT_DOUBLE_EQ(NumeroCampo(c1, "Cuaf"), 1);
        EXPECT_DOUBLE_EQ(NumeroCampo(c1, "TredicesimaCompreso"), 1);
        TKVTDatiStorici storici;
        storici.Dati.Contratto.NumContratto = c1.numero;
        storici.Dati.DataInizioVal = QDate(2005, 3, 1);
        storici.Dati.DataIni = QDate(2010, 6, 1);
        ASSERT_TRUE(storici.Carica());
        EXPECT_DOUBLE_EQ(storici.Dati.TFRMaturatoAnnoPrecedente, 550);
        EXPECT_DOUBLE_EQ(storici.Dati.FerieAccantonate, 3);
        EXPECT_DOUBLE_EQ(storici.Dati.LavoratoUltimaSett, 27);
        const Contratto c2 = ContrattoDi(QStringLiteral("Popescu"));
        EXPECT_EQ(c2.campi.value(QStringLiteral("metodoretribuzione")).toInt(), 1);
    }
}

/// The first worker code: blanks mean every worker; "0005" the workers from that code on; a code
/// that is no number against numeric codes is an error, not an empty run.
TEST_P(TKVTImportTest, FirstWorkerCode)
{
    TKVTImport testo;
    testo.ConnettiCopia(Copia(DatiDiProva(), kTipiBase));
    EXPECT_EQ(testo.ContaDipendenti(QStringLiteral("   ")), 7);
    EXPECT_EQ(testo.ContaDipendenti(QStringLiteral("0005")), 3);
    EXPECT_EQ(testo.ContaDipendenti(QStringLiteral("abc")), 0);
    TKVTImport numeri;
    numeri.ConnettiCopia(Copia(DatiDiProva(), {"", TKVTTipoJet::Lungo, TKVTTipoJet::Doppio, TKVTTipoJet::Lungo}));
    EXPECT_EQ(numeri.ContaDipendenti(QStringLiteral("0005")), 3);
    EXPECT_EQ(numeri.ContaDipendenti(QString()), 7);
    EXPECT_THROW(numeri.ContaDipendenti(QStringLiteral("abc")), EKVTDatabase);

    ASSERT_TRUE(Importa(Copia(DatiDiProva(), kTipiBase), 0, QStringLiteral("0005")));
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM tb_Contratti")), 1);
    EXPECT_EQ(righe.first(), QStringLiteral("Backup del database avvenuto con successo"));
    EXPECT_TRUE(righe.at(1).startsWith(QStringLiteral("COD.DIP: 0005 ")));
}

/// A worker whose contract or opening balances cannot be stored is reported and nothing of him
/// is written; the run goes on with the next worker.
TEST_P(TKVTImportTest, AWorkerWhoseContractOrBalancesFailLeavesNothing)
{
    Dati d = DatiDiProva();
    d[QStringLiteral("AnaDip")][1].insert(QStringLiteral("TipoAssunzione"), QString(101, u'X')); // too long
    ASSERT_TRUE(Importa(Copia(d, kTipiBase, QStringLiteral("StoricoDip.FerieMat"))));
    EXPECT_TRUE(righe.contains(QStringLiteral("COD.DIP: 0001 - COD.DAT: D1 - NON importato: importazione dei dati "
                                              "storici non riuscita")))
        << righe.join(u'\n').toStdString();
    EXPECT_TRUE(righe.contains(
        QStringLiteral("COD.DIP: 0002 - COD.DAT: D1 - NON importato: salvataggio del contratto non riuscito")));
    EXPECT_TRUE(righe.contains(QStringLiteral("COD.DIP: 0006 - COD.DAT: D2 - importato con successo")));
    for (const char* assente : {"Kowalska", "Popescu", "Rossi", "Bianchi"})
        EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM tb_Anagrafiche WHERE Cognome = ?"),
                        {QString::fromLatin1(assente)}),
                  0)
            << assente;
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM tb_Contratti")), 1);
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM tb_Movimenti WHERE Deposito = 1")), 0);
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM tb_Qualifiche WHERE Testo = 'Badante convivente'")), 0);
}

/// Mode 1 keeps the old pay as fixed values, with no notice.
TEST_P(TKVTImportTest, FixedPayValues)
{
    ASSERT_TRUE(Importa(Copia(DatiDiProva(), kTipiBase), 1, QStringLiteral("0001")));
    EXPECT_FALSE(righe.join(u'\n').contains(QStringLiteral("minimo retributivo")));
    const Contratto c1 = ContrattoDi(QStringLiteral("Kowalska"));
    EXPECT_DOUBLE_EQ(NumeroCampo(c1, "PagaCollegataMinimo"), 0);
    EXPECT_DOUBLE_EQ(NumeroCampo(c1, "PagaMen"), 900);
    EXPECT_DOUBLE_EQ(NumeroCampo(c1, "Superminimo"), 25);
    EXPECT_DOUBLE_EQ(NumeroCampo(c1, "SuperminimoAutomatico"), 0);
}

/// The pay check against the minimum valid today, monthly and hourly.
TEST_P(TKVTImportTest, PayAgainstTheMinimumWage)
{
    SKVTMinimoRetributivo orario = InizializzaMinimoRetributivo();
    orario.Codice = QStringLiteral("ZO");
    orario.DataInizioVal = QDate(2000, 1, 1);
    orario.Tabella = QStringLiteral("Y");
    orario.Livello = QStringLiteral("ZO");
    orario.Valore = 7;
    orario.Tipologia = 1;
    orario.Convivenza = 0;
    ASSERT_TRUE(TKVTMinimiRetributivi().Salva(orario));
    TKVTImport import;
    struct Caso
    {
        const char* livello;
        int tipo;
        int ore;
        double mensile, oraria, atteso;
    };
    const Caso casi[] = {
        {"ZM", 0, 40, 900, 0, 50},          {"ZM", 0, 40, 800, 0, -1},   {"ZM", 0, 40, 850, 0, 0},
        {"ZM", 1, 25, 0, 8, 25 * 8 * 4.3333333 - 850},                   {"ZO", 1, 25, 0, 7.5, 0.5},
        {"ZO", 0, 20, 650, 0, 650 / (20 * 4.3333333) - 7},               {"ZO", 0, 0, 650, 0, 0},
        {"NESSUNO", 0, 40, 900, 0, 0},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(std::string(c.livello) + " " + std::to_string(c.tipo) + " " + std::to_string(c.mensile));
        EXPECT_NEAR(import.VerificaMinimo(QString::fromLatin1(c.livello), c.tipo, c.ore, c.mensile, c.oraria), c.atteso,
                    1e-9);
    }
}

/// Cancel, a failed backup answered No, and a user who is not the administrator.
TEST_P(TKVTImportTest, CancelBackupAndRights)
{
    interazione.AnnullaAlPasso = 2;
    ASSERT_TRUE(Importa(Copia(DatiDiProva(), kTipiBase)));
    EXPECT_EQ(righe.last(), QStringLiteral("IMPORTAZIONE ANNULLATA DALL'UTENTE"));
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM tb_Contratti")), 2);
    interazione.AnnullaAlPasso = -1;

    // The backup folder cannot be made: the question, and No imports nothing.
    KVTAccedi(0);
    QFile ostacolo(ambiente->Cartella() + QStringLiteral("Backup"));
    if (QFile::exists(ostacolo.fileName()))
        QDir(ostacolo.fileName()).removeRecursively();
    ASSERT_TRUE(ostacolo.open(QIODevice::WriteOnly));
    ostacolo.close();
    interazione.Risposte = {false};
    ASSERT_TRUE(Importa(Copia(DatiDiProva(), kTipiBase)));
    EXPECT_EQ(righe, QStringList{QStringLiteral("Backup del database NON RIUSCITO")});
    EXPECT_EQ(interazione.Domande.last(),
              QStringLiteral("ATTENZIONE: Backup del database NON RIUSCITO!\r\n\r\nProcedere comunque con l'importazione?"));
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM tb_Contratti")), 2);

    KVTAccedi(10);
    interazione.Messaggi.clear();
    EXPECT_FALSE(Importa(Copia(DatiDiProva(), kTipiBase)));
    EXPECT_EQ(interazione.Messaggi, QStringList{QStringLiteral("Operazione riservata all'amministratore di sistema")});
    EXPECT_EQ(KVTRigheLog(QStringLiteral("TKVTImport"), 99),
              QStringList{QStringLiteral("ERRORE - IMPORTAZIONE DATABASE: Operazione non consentita all'utente TEST10")});
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM tb_Contratti")), 2);
}

/// A table missing from the file, and a column missing from a table the run reads: the table
/// check refuses the first; the second ends the run with the worker's code and the cause, and
/// what earlier workers imported stays whole.
TEST_P(TKVTImportTest, MissingTableOrColumn)
{
    {
        Dati d = DatiDiProva();
        auto copia = std::make_unique<TKVTCopiaAccess>();
        copia->CreaTabella(QStringLiteral("AnaDip"), {{QStringLiteral("CodDip"), 10}});
        TKVTImport import;
        import.ConnettiCopia(std::move(copia));
        EXPECT_FALSE(import.VerificaTabelle());
        EXPECT_EQ(import.ProblemiTabelle().size(), 8);
        EXPECT_EQ(import.ProblemiTabelle().first(), QStringLiteral("Tabella AnaAzienda mancante"));
    }
    Dati d = DatiDiProva();
    TKVTImport import;
    import.ConnettiCopia(Copia(d, kTipiBase, QStringLiteral("AnaDip.Pasti")));
    ASSERT_TRUE(import.VerificaTabelle());
    const std::unique_ptr<IKVTProgresso> progresso = interazione.NuovoProgresso();
    EXPECT_FALSE(import.ImportaArchivio(QString(), *progresso, 7, 0));
    EXPECT_EQ(interazione.RigheProgresso.mid(1),
              (QStringList{QStringLiteral("ERRORE importazione codice dipendente 0001"),
                           QStringLiteral("Colonna Pasti mancante nel database di origine")}));
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM tb_Anagrafiche")), 0);
}

KVT_SU_ENTRAMBI(TKVTImportTest);
} // namespace
