#include "kvt_test_support.h"
#include "u_KVTCodiceFiscale.h"
#include "u_KVTDatabase.h"

// Checked against tax codes worked out by hand from the standard's tables (the first two are
// the examples published for the standard).
TEST(CarattereControlloCodiceFiscale, StandardTables)
{
    EXPECT_EQ(CarattereControlloCodiceFiscale(QStringLiteral("MRTMTT25D09F205")), QChar(u'Z'));
    EXPECT_EQ(CarattereControlloCodiceFiscale(QStringLiteral("RSSMRA85T10A562")), QChar(u'S'));
    EXPECT_EQ(CarattereControlloCodiceFiscale(QStringLiteral("BNCNNA90L47L219")), QChar(u'F'));
    // Characters outside 0-9 and A-Z add nothing.
    EXPECT_EQ(CarattereControlloCodiceFiscale(QStringLiteral("A")),
              CarattereControlloCodiceFiscale(QStringLiteral("A*")));
}

// A wrong check letter names the right one; anything that is no tax code of sixteen letters
// and digits is not judged.
TEST(CarattereControlloAtteso, WrongCheckLetterNamesTheExpectedOne)
{
    struct Caso
    {
        const char* codice;
        QChar atteso;
    };
    const Caso casi[] = {
        {"PPSNTI88S11Z129A", u'X'},
        {"PPSNTI88S11Z129X", QChar()},
        {" ppsnti88s11z129a ", u'X'},
        {"MRTMTT25D09F205Z", QChar()},
        {"MRTMTT25D09F205A", u'Z'},
        {"", QChar()},
        {"12345678901", QChar()},          // a provisional code or a VAT number
        {"MRTMTT25D09F205", QChar()},      // fifteen characters
        {"MRTMTT25D09F205ZZ", QChar()},    // seventeen
        {"MRTMTT25D09F2*5Z", QChar()},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.codice);
        EXPECT_EQ(CarattereControlloAtteso(QString::fromLatin1(c.codice)), c.atteso);
    }
}

using CalcolaCodiceFiscaleTest = KVTTestDatabase;

TEST_P(CalcolaCodiceFiscaleTest, RealCombinations)
{
    struct Caso
    {
        const char* cognome;
        const char* nome;
        const char* sesso;
        const char* luogo;
        QDate nascita;
        const char* atteso;
    };
    const Caso casi[] = {
        {"MORETTI", "MATTEO", "M", "MILANO", QDate(1925, 4, 9), "MRTMTT25D09F205Z"},
        {"ROSSI", "MARIO", "M", "SAN GIULIANO TERME", QDate(1985, 12, 10), "RSSMRA85T10A562S"},
        {"ROSSI", "MARIO", "M", "roma", QDate(1985, 1, 1), "RSSMRA85A01H501Z"}, // place in any case
        {"BIANCHI", "ANNA", "F", "TORINO", QDate(1990, 7, 7),
         "BNCNNA90L47L219F"}, // woman: day + 40; TO before former CH
        {"LI", "WEI", "M", "CINA REPUBBLICA POPOLARE", QDate(1980, 3, 15),
         "LIXWEI80C15Z210Q"},                                                     // foreign-born, short surname
        {"MENDEZ", "PAZ", "", "ROMANIA", QDate(1975, 6, 22), "MNDPZA75H62Z129S"}, // sex not "M": woman's form
        {"D'ANGELO", "GIANFRANCO", "M", "NAPOLI", QDate(1972, 8, 10),
         "DNGGFR72M10F839C"},                                                     // apostrophe; 1st, 3rd, 4th consonant
        {"ORIA", "IVO", "M", "PALERMO", QDate(2001, 2, 28), "ROIVIO01B28G273N"},  // vowels fill up
        {"FO", "EA", "M", "GERMANIA", QDate(1999, 12, 31), "FOXEAX99T31Z112C"},   // X fills up
        {"DE LUCA", "ZOÈ", "F", "CASTRO", QDate(2005, 5, 1), "DLCZOE05E41C337H"}, // accent folded; CASTRO BG first
        {"KAMARA", "FATIMA", "F", "ARMENIA", QDate(1988, 11, 12), "KMRFTM88S52Z252M"}, // the state's current code
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.atteso);
        EXPECT_EQ(CalcolaCodiceFiscale(QString::fromUtf8(c.cognome), QString::fromUtf8(c.nome),
                                       QString::fromUtf8(c.sesso), QString::fromUtf8(c.luogo), c.nascita),
                  QString::fromUtf8(c.atteso));
    }
}

TEST_P(CalcolaCodiceFiscaleTest, UnknownPlaceGivesNoCode)
{
    EXPECT_THROW(CalcolaCodiceFiscale(QStringLiteral("ROSSI"), QStringLiteral("MARIO"), QStringLiteral("M"),
                                      QStringLiteral("ATLANTIDE"), QDate(1985, 1, 1)),
                 EKVTCodiceFiscale);
}

// The places of birth and the provinces are loaded with the database.
TEST_P(CalcolaCodiceFiscaleTest, PlacesAndProvincesAreLoaded)
{
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT COUNT(*) AS n FROM tb_CodiciCF WHERE Regione = 'STATO'"));
    EXPECT_EQ(db.FieldByName(QStringLiteral("n")).AsInteger(), 335);
    db.Apri(QStringLiteral("SELECT COUNT(*) AS n FROM tb_CodiciCF WHERE Regione <> 'STATO'"));
    EXPECT_EQ(db.FieldByName(QStringLiteral("n")).AsInteger(), 13092);
    db.Apri(QStringLiteral("SELECT COUNT(*) AS n FROM tb_CodiciCF WHERE Regione <> 'STATO' AND Attivo = 1"));
    EXPECT_EQ(db.FieldByName(QStringLiteral("n")).AsInteger(), 7896);
    db.Apri(QStringLiteral("SELECT Sigla FROM tb_Provincie ORDER BY Sigla"));
    EXPECT_EQ(db.RecordCount(), 113);
}

KVT_SU_ENTRAMBI(CalcolaCodiceFiscaleTest);
