#include "kvt_test_support.h"
#include "u_KVTCampiDataOra.h"
#include "u_KVTInterazione.h"

#include <QApplication>
#include <QDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace
{
enum class Campo
{
    Giorno,
    Mese,
    GiornoMese,
    Ora,
    Fine, ///< the end of an interval of the day, which takes 24:00
};
} // namespace

/// A dialog with the four kinds of field between two edits, and a default button that counts
/// how often Enter reaches it.
class CampiDataOraTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KVTImpostaInterazione(&interazione);
        auto* modulo = new QFormLayout(&finestra);
        prima = new QLineEdit(&finestra);
        prima->setObjectName(QStringLiteral("prima"));
        giorno = NuovaData("giorno", QStringLiteral("dd/MM/yyyy"));
        mese = NuovaData("mese", QStringLiteral("MM/yyyy"));
        giornoMese = NuovaData("giornoMese", QStringLiteral("dd/MM"));
        ora = new TKVTCampoOra(&finestra);
        ora->setObjectName(QStringLiteral("ora"));
        ora->setDisplayFormat(QStringLiteral("HH:mm"));
        fine = new TKVTCampoOra(&finestra);
        fine->setObjectName(QStringLiteral("fine"));
        fine->setDisplayFormat(QStringLiteral("HH:mm"));
        fine->ImpostaFineGiornata(true);
        dopo = new QLineEdit(&finestra);
        ok = new QPushButton(QStringLiteral("OK"), &finestra);
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, [this] { ++premuto; });
        modulo->addRow(QStringLiteral("Prima"), prima);
        modulo->addRow(QStringLiteral("Data di nascita"), giorno);
        modulo->addRow(QStringLiteral("Mese"), mese);
        modulo->addRow(QStringLiteral("Giorno e mese"), giornoMese);
        modulo->addRow(QStringLiteral("Ora"), ora);
        modulo->addRow(QStringLiteral("Fine"), fine);
        modulo->addRow(QStringLiteral("Dopo"), dopo);
        modulo->addRow(ok);
        Azzera();
        finestra.show();
    }
    void TearDown() override { KVTImpostaInterazione(nullptr); }

    TKVTCampoData* NuovaData(const char* nome, const QString& formato)
    {
        auto* campo = new TKVTCampoData(&finestra);
        campo->setObjectName(QString::fromLatin1(nome));
        campo->setDisplayFormat(formato);
        campo->setCalendarPopup(true);
        campo->setMinimumDate(QDate(1899, 12, 30));
        return campo;
    }
    void Azzera()
    {
        giorno->setDate(QDate(1900, 1, 1));
        mese->setDate(QDate(2026, 12, 1));
        giornoMese->setDate(QDate(1900, 1, 1));
        ora->setTime(QTime(0, 0));
        fine->setTime(QTime(8, 0));
        interazione.Messaggi.clear();
        interazione.TipiMessaggi.clear();
    }
    QAbstractSpinBox* Di(Campo c) const
    {
        switch (c)
        {
        case Campo::Giorno:
            return giorno;
        case Campo::Mese:
            return mese;
        case Campo::GiornoMese:
            return giornoMese;
        case Campo::Fine:
            return fine;
        case Campo::Ora:
            break;
        }
        return ora;
    }

    TKVTInterazioneScriptata interazione;
    QDialog finestra;
    QLineEdit* prima = nullptr;
    TKVTCampoData* giorno = nullptr;
    TKVTCampoData* mese = nullptr;
    TKVTCampoData* giornoMese = nullptr;
    TKVTCampoOra* ora = nullptr;
    TKVTCampoOra* fine = nullptr;
    QLineEdit* dopo = nullptr;
    QPushButton* ok = nullptr;
    int premuto = 0;
};

// A value typed after a click or a Tab replaces the whole value, with or without separators;
// one that is no date or time of the calendar (a letter in it too) is refused at once with a
// message and the field keeps what it had, taking the focus back.
TEST_F(CampiDataOraTest, TypedValueReplacesTheWholeValueOrIsRefused)
{
    struct Caso
    {
        Campo campo;
        KVTIngresso ingresso;
        const char* tasti;
        const char* mostrato; // the field's text afterwards
        const char* messaggio; // the beginning of the message, "" for none
    };
    const Caso casi[] = {
        {Campo::Giorno, KVTIngresso::Clic, "11111988", "11/11/1988", ""},
        {Campo::Giorno, KVTIngresso::Clic, "11/11/1988", "11/11/1988", ""},
        {Campo::Giorno, KVTIngresso::Tab, "15031958", "15/03/1958", ""},
        {Campo::Giorno, KVTIngresso::Clic, "1/3/1958", "01/03/1958", ""},
        {Campo::Giorno, KVTIngresso::Clic, "29.02.2024", "29/02/2024", ""},
        {Campo::Giorno, KVTIngresso::Clic, "31022024", "01/01/1900", "Data non valida: \"31022024\"."},
        {Campo::Giorno, KVTIngresso::Clic, "111188", "01/01/1900", "Data non valida: \"111188\"."},
        {Campo::Giorno, KVTIngresso::Tab, "32/13/1988", "01/01/1900", "Data non valida: \"32/13/1988\"."},
        {Campo::Giorno, KVTIngresso::Clic, "01011800", "01/01/1900",
         "Data fuori dall'intervallo consentito: \"01011800\".\r\n\r\nScrivere una data dal 30/12/1899"},
        {Campo::Mese, KVTIngresso::Clic, "112026", "11/2026", ""},
        {Campo::Mese, KVTIngresso::Tab, "3/2027", "03/2027", ""},
        {Campo::Mese, KVTIngresso::Clic, "13/2026", "12/2026", "Mese non valido: \"13/2026\"."},
        {Campo::GiornoMese, KVTIngresso::Clic, "2906", "29/06", ""},
        {Campo::GiornoMese, KVTIngresso::Clic, "3102", "01/01", "Giorno non valido: \"3102\"."},
        {Campo::Ora, KVTIngresso::Clic, "0800", "08:00", ""},
        {Campo::Ora, KVTIngresso::Tab, "13:00", "13:00", ""},
        {Campo::Ora, KVTIngresso::Clic, "830", "08:30", ""},
        {Campo::Ora, KVTIngresso::Clic, "8", "08:00", ""},
        {Campo::Ora, KVTIngresso::Clic, "2400", "00:00", "Ora non valida: \"2400\"."},
        {Campo::Ora, KVTIngresso::Clic, "12:60", "00:00", "Ora non valida: \"12:60\"."},
        // The end of an interval takes the midnight that ends the day, shown as 00:00.
        {Campo::Fine, KVTIngresso::Clic, "24:00", "00:00", ""},
        {Campo::Fine, KVTIngresso::Clic, "2400", "00:00", ""},
        {Campo::Fine, KVTIngresso::Tab, "24", "00:00", ""},
        {Campo::Fine, KVTIngresso::Clic, "1730", "17:30", ""},
        {Campo::Fine, KVTIngresso::Clic, "24:30", "08:00", "Ora non valida: \"24:30\"."},
        {Campo::Fine, KVTIngresso::Clic, "25", "08:00", "Ora non valida: \"25\"."},
        // A letter is kept as typed, so the value is refused, never read without it.
        {Campo::Ora, KVTIngresso::Clic, "08a00", "00:00", "Ora non valida: \"08a00\"."},
        {Campo::Ora, KVTIngresso::Tab, "h", "00:00", "Ora non valida: \"h\"."},
        {Campo::Giorno, KVTIngresso::Clic, "11nov1988", "01/01/1900", "Data non valida: \"11nov1988\"."},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.tasti);
        Azzera();
        QAbstractSpinBox* campo = Di(c.campo);
        KVTDigitaCampo(campo, QString::fromLatin1(c.tasti), c.ingresso);
        EXPECT_EQ(campo->text(), QString::fromLatin1(c.mostrato));
        const QString messaggio = QString::fromUtf8(c.messaggio);
        if (messaggio.isEmpty())
        {
            EXPECT_TRUE(interazione.Messaggi.isEmpty()) << interazione.Messaggi.join(u'\n').toStdString();
            continue;
        }
        ASSERT_EQ(interazione.Messaggi.size(), 1);
        EXPECT_TRUE(interazione.Messaggi[0].startsWith(messaggio)) << interazione.Messaggi[0].toStdString();
        EXPECT_EQ(interazione.TipiMessaggi[0], TKVTTipoMessaggio::Avviso);
        // The field takes the focus back, its value selected for the correction.
        KVTAttendiFinche([campo] { return campo->hasFocus(); });
        EXPECT_TRUE(campo->hasFocus());
    }
    EXPECT_EQ(premuto, 0);
}

// The value is read only when it is confirmed: a value is stored once, a Backspace takes back
// the last key, Esc drops what was typed (without closing the dialog) and Enter confirms it;
// a refused value's Enter never reaches the dialog's button.
TEST_F(CampiDataOraTest, EditingKeysAndEnter)
{
    QSignalSpy cambi(giorno, &QDateEdit::dateChanged);
    KVTDigitaCampo(giorno, QStringLiteral("11111989\b8"));
    EXPECT_EQ(giorno->date(), QDate(1988, 11, 11));
    EXPECT_EQ(cambi.size(), 1);

    KVTDigitaCampo(giorno, QStringLiteral("0101"), KVTIngresso::Clic, false);
    EXPECT_EQ(giorno->text(), QStringLiteral("0101")); // shown as typed
    EXPECT_TRUE(giorno->InDigitazione());
    QTest::keyClick(giorno, Qt::Key_Escape);
    EXPECT_EQ(giorno->text(), QStringLiteral("11/11/1988"));
    EXPECT_TRUE(finestra.isVisible());

    KVTDigitaCampo(giorno, QStringLiteral("31/04/2020"), KVTIngresso::Clic, false);
    QTest::keyClick(giorno, Qt::Key_Return);
    EXPECT_EQ(giorno->date(), QDate(1988, 11, 11));
    EXPECT_EQ(interazione.Messaggi.size(), 1);
    EXPECT_EQ(premuto, 0);

    KVTDigitaCampo(giorno, QStringLiteral("30/04/2020"), KVTIngresso::Clic, false);
    QTest::keyClick(giorno, Qt::Key_Return);
    EXPECT_EQ(giorno->date(), QDate(2020, 4, 30));
    EXPECT_EQ(premuto, 1); // a value taken: Enter goes on to the dialog, as in any field
    EXPECT_EQ(interazione.Messaggi.size(), 1);
}

// A command reached from the keyboard takes the value still being typed, or stops.
TEST_F(CampiDataOraTest, CommandsConfirmTheValueBeingTyped)
{
    KVTDigitaCampo(ora, QStringLiteral("0745"), KVTIngresso::Clic, false);
    EXPECT_EQ(ora->time(), QTime(0, 0));
    EXPECT_TRUE(KVTConfermaDigitazioni(&finestra));
    EXPECT_EQ(ora->time(), QTime(7, 45));
    EXPECT_FALSE(ora->InDigitazione());

    KVTDigitaCampo(ora, QStringLiteral("99"), KVTIngresso::Clic, false);
    EXPECT_FALSE(KVTConfermaDigitazioni(&finestra));
    EXPECT_EQ(ora->time(), QTime(7, 45));
    EXPECT_EQ(interazione.Messaggi.size(), 1);
    EXPECT_TRUE(KVTConfermaDigitazioni(&finestra)); // nothing left to confirm
}

TEST(KVTDataDigitata, FormsOfEachField)
{
    struct Caso
    {
        const char* testo;
        TKVTFormaDataOra forma;
        QDate attesa; // invalid: refused
    };
    const Caso casi[] = {
        {"11111988", TKVTFormaDataOra::Giorno, QDate(1988, 11, 11)},
        {" 11/11/1988 ", TKVTFormaDataOra::Giorno, QDate(1988, 11, 11)},
        {"1-3-1958", TKVTFormaDataOra::Giorno, QDate(1958, 3, 1)},
        {"29022023", TKVTFormaDataOra::Giorno, QDate()},
        {"1111988", TKVTFormaDataOra::Giorno, QDate()},
        {"11/11/88", TKVTFormaDataOra::Giorno, QDate()},
        {"11//1988", TKVTFormaDataOra::Giorno, QDate()},
        {"", TKVTFormaDataOra::Giorno, QDate()},
        {"032026", TKVTFormaDataOra::MeseAnno, QDate(2026, 3, 1)},
        {"3/2026", TKVTFormaDataOra::MeseAnno, QDate(2026, 3, 1)},
        {"00/2026", TKVTFormaDataOra::MeseAnno, QDate()},
        {"11111988", TKVTFormaDataOra::MeseAnno, QDate()},
        {"0712", TKVTFormaDataOra::GiornoMese, QDate(1900, 12, 7)},
        {"29/02", TKVTFormaDataOra::GiornoMese, QDate()}, // 1900 had no 29 February
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.testo);
        EXPECT_EQ(KVTDataDigitata(QString::fromLatin1(c.testo), c.forma, 1900), c.attesa);
    }
    EXPECT_EQ(KVTOraDigitata(QStringLiteral("0800")), QTime(8, 0));
    EXPECT_EQ(KVTOraDigitata(QStringLiteral("8.30")), QTime(8, 30));
    EXPECT_EQ(KVTOraDigitata(QStringLiteral("23:59")), QTime(23, 59));
    for (const char* errata : {"24:00", "0860", "08:0", "08:00:00", "ab", ""})
        EXPECT_FALSE(KVTOraDigitata(QString::fromLatin1(errata)).isValid()) << errata;
    // The dates of the input boxes (dismissal, new revision) take the digits alone too.
    EXPECT_EQ(KVTDataDaTesto(QStringLiteral("15032026")), QDate(2026, 3, 15));
}
