#include "kvt_test_support.h"
#include "u_KVTDatabase.h"
#include "u_KVTIni.h"
#include "u_KVTUtilsQt.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QUrl>

namespace
{
class ImpostazioniRegionali
{
public:
    explicit ImpostazioniRegionali(const QLocale& locale) : m_prima(QLocale()) { QLocale::setDefault(locale); }
    ~ImpostazioniRegionali() { QLocale::setDefault(m_prima); }

private:
    QLocale m_prima;
};

/// Types the characters into the field as key presses ("\b" is backspace).
void Digita(QLineEdit& edit, const QString& tasti)
{
    for (const QChar c : tasti)
    {
        const int tasto = c == u'\b' ? int(Qt::Key_Backspace) : int(c.toUpper().unicode());
        QKeyEvent premuto(QEvent::KeyPress, tasto, Qt::NoModifier, c == u'\b' ? QString() : QString(c));
        QCoreApplication::sendEvent(&edit, &premuto);
        QKeyEvent rilasciato(QEvent::KeyRelease, tasto, Qt::NoModifier, c == u'\b' ? QString() : QString(c));
        QCoreApplication::sendEvent(&edit, &rilasciato);
    }
}

/// Catches the documents handed to the desktop.
class Desktop : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> aperti;
public slots:
    void Apri(const QUrl& url) { aperti.append(url); }
};

bool AttendiFile(const QString& percorso)
{
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(percorso) && t.elapsed() < 5000)
        KVTAttendi(20);
    return QFile::exists(percorso);
}
} // namespace

TEST(FiltroTasti, NumericFieldsUnderItalianSettings)
{
    ImpostazioniRegionali it(QLocale(QLocale::Italian, QLocale::Italy));
    struct Caso
    {
        bool soloInteri;
        const char* testo;
        int cursore;
        const char* tasti;
        const char* atteso;
        int cursoreAtteso;
    };
    const Caso casi[] = {
        {false, "25", 2, ".", "25,", 3},        // "." becomes the decimal separator
        {false, "25,", 3, ",", "25,", 3},       // a second separator is ignored
        {false, "25,5", 4, "|", "25,5", 4},
        {false, "", 0, ",", "0,", 2},           // a separator at the start gets its 0
        {false, "25", 0, "|", "0,25", 2},
        {false, "2,5", 0, ",", "2,5", 0},
        {false, "", 0, "1234.56", "1234,56", 7},
        {false, "", 0, "-.5", "-0,5", 4},
        {false, "0,5", 1, "\b", "0,5", 0},      // the leading 0 cannot be removed alone
        {false, "12", 2, "a é+", "12", 2},      // letters, blanks and other signs are discarded
        {false, "12", 2, "\b", "1", 1},
        {true, "25", 2, ",", "25", 2},          // whole numbers: no separator
        {true, "25", 2, ".|", "25", 2},
        {true, "", 0, "-", "-", 1},             // minus only first, only once
        {true, "-5", 2, "-", "-5", 2},
        {true, "5", 1, "-", "5", 1},
        {true, "5", 0, "-", "-5", 1},
        {true, "", 0, "007", "007", 3},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(std::string(c.soloInteri ? "integer " : "decimal ") + c.testo + " + " + c.tasti);
        QLineEdit edit;
        FiltroTastiNumerici(&edit, c.soloInteri);
        edit.setText(QString::fromUtf8(c.testo));
        edit.setCursorPosition(c.cursore);
        Digita(edit, QString::fromUtf8(c.tasti));
        EXPECT_EQ(edit.text(), QString::fromUtf8(c.atteso));
        EXPECT_EQ(edit.cursorPosition(), c.cursoreAtteso);
    }
}

TEST(FiltroTasti, NumericFieldsFollowTheRegionalSeparator)
{
    ImpostazioniRegionali c(QLocale::c());
    QLineEdit edit;
    FiltroTastiNumerici(&edit, false);
    Digita(edit, QStringLiteral("3,5,"));
    EXPECT_EQ(edit.text(), QStringLiteral("3.5"));
    // a pasted text is held to the same rules
    edit.clear();
    edit.insert(QStringLiteral("1.234,5"));
    EXPECT_EQ(edit.text(), QString());
}

TEST(FiltroTasti, NameFieldsTakeLettersAndDigitsOnly)
{
    QLineEdit edit;
    FiltroTastiNome(&edit);
    Digita(edit, QStringLiteral("Ma rio_è-Z9.\b"));
    EXPECT_EQ(edit.text(), QStringLiteral("MarioZ"));
    TKVTValidatoreNome v;
    int pos = 0;
    QString t = QStringLiteral("ADMIN01");
    EXPECT_EQ(v.validate(t, pos), QValidator::Acceptable);
    t = QStringLiteral("ADMIN 01");
    EXPECT_EQ(v.validate(t, pos), QValidator::Invalid);
}

TEST(Griglie, ColumnWidthsInPercent)
{
    QTableWidget g(2, 4);
    g.setColumnWidth(3, 77);
    struct Caso
    {
        const char* larghezze;
        int totale;
        std::vector<int> attese; // -1: hidden
    };
    const Caso casi[] = {
        {"50,50", 430, {200, 200}},
        {"30,x,70", 330, {90, 100, 210}},
        {"0,100", 130, {-1, 100}},          // 0 hides the column (a key column)
        {"25,25,25", 30, {-1, -1, -1}},
        {"10,20,30", 1030, {100, 200, 300}},  // a hidden column shows again
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.larghezze);
        ImpostaLarghezzeColonne(&g, QString::fromUtf8(c.larghezze), c.totale);
        for (size_t i = 0; i < c.attese.size(); ++i)
        {
            if (c.attese[i] < 0)
                EXPECT_TRUE(g.isColumnHidden(int(i))) << i;
            else
            {
                EXPECT_FALSE(g.isColumnHidden(int(i))) << i;
                EXPECT_EQ(g.columnWidth(int(i)), c.attese[i]) << i;
            }
        }
        EXPECT_EQ(g.columnWidth(3), 77); // beyond the list
    }
}

using Griglie = KVTTestDatabase;

TEST_P(Griglie, FillFromRowsWithCaptions)
{
    ImpostazioniRegionali c(QLocale::c());
    TKVTDatabase db;
    db.Query(QStringLiteral("CREATE TABLE t_prova (Codice TEXT, Descrizione TEXT, Importo DOUBLE PRECISION, "
                            "Data DATE, Momento TIMESTAMP, Livello INTEGER)"),
             1);
    db.Query(QStringLiteral("INSERT INTO t_prova VALUES (?, ?, ?, ?, ?, ?)"), 1,
             {QStringLiteral("00001"), QStringLiteral("Rossi"), 1234.5, QDate(2024, 3, 15),
              QStringLiteral("2024-03-15 10:30:00"), 1});
    db.Query(QStringLiteral("INSERT INTO t_prova VALUES (?, NULL, ?, ?, ?, ?)"), 1,
             {QStringLiteral("00002"), 0.1, QDate(1900, 1, 1), QStringLiteral("2024-03-16 00:00:00"), 99});
    QTableWidget g;
    ASSERT_TRUE(db.Apri(QStringLiteral("SELECT Codice, Descrizione, Importo, Data, Momento, Livello FROM t_prova ORDER BY Codice")));
    RiempiGriglia(db, &g, QStringLiteral("Codice,, Importo ,Data"));
    ASSERT_EQ(g.rowCount(), 2);
    ASSERT_EQ(g.columnCount(), 6);
    const auto titolo = [&](int i) { return g.horizontalHeaderItem(i)->text(); };
    EXPECT_EQ(titolo(0), QStringLiteral("Codice"));
    EXPECT_EQ(titolo(1).toLower(), QStringLiteral("descrizione")); // the field's name
    EXPECT_EQ(titolo(2), QStringLiteral("Importo"));
    EXPECT_EQ(titolo(3), QStringLiteral("Data"));
    EXPECT_EQ(titolo(5).toLower(), QStringLiteral("livello"));
    const auto cella = [&](int r, int c) { return g.item(r, c)->text(); };
    EXPECT_EQ(cella(0, 0), QStringLiteral("00001"));
    EXPECT_EQ(cella(0, 1), QStringLiteral("Rossi"));
    EXPECT_EQ(cella(0, 2), QStringLiteral("1234.5"));
    EXPECT_EQ(cella(0, 3), QStringLiteral("15/03/2024"));
    EXPECT_EQ(cella(0, 4), QStringLiteral("15/03/2024 10:30:00"));
    EXPECT_EQ(cella(0, 5), QStringLiteral("1"));
    EXPECT_EQ(cella(1, 1), QString());
    EXPECT_EQ(cella(1, 2), QStringLiteral("0.1"));
    EXPECT_EQ(cella(1, 3), QStringLiteral("01/01/1900"));
    EXPECT_EQ(cella(1, 4), QStringLiteral("16/03/2024"));

    // amounts are shown with the regional decimal separator, as every window shows them
    {
        ImpostazioniRegionali it(QLocale(QLocale::Italian, QLocale::Italy));
        ASSERT_TRUE(db.Apri(QStringLiteral("SELECT Codice, Importo, Data, Livello FROM t_prova ORDER BY Codice")));
        RiempiGriglia(db, &g, QString());
        EXPECT_EQ(cella(0, 1), QStringLiteral("1234,5"));
        EXPECT_EQ(cella(1, 1), QStringLiteral("0,1"));
        EXPECT_EQ(cella(0, 2), QStringLiteral("15/03/2024"));
        EXPECT_EQ(cella(1, 3), QStringLiteral("99"));
        db.Query(QStringLiteral("UPDATE t_prova SET Importo = ? WHERE Codice = ?"), 1,
                 {1234567.25, QStringLiteral("00002")});
        ASSERT_TRUE(db.Apri(QStringLiteral("SELECT Importo FROM t_prova WHERE Codice = ?"), {QStringLiteral("00002")}));
        RiempiGriglia(db, &g, QString());
        EXPECT_EQ(cella(0, 0), QStringLiteral("1234567,25")); // no thousands separator
    }

    // a query without rows leaves an empty grid with its captions
    ASSERT_TRUE(db.Apri(QStringLiteral("SELECT Codice, Descrizione FROM t_prova WHERE 1 = 0")));
    RiempiGriglia(db, &g, QStringLiteral("Codice,Nome"));
    EXPECT_EQ(g.rowCount(), 0);
    ASSERT_EQ(g.columnCount(), 2);
    EXPECT_EQ(titolo(1), QStringLiteral("Nome"));
}

KVT_SU_ENTRAMBI(Griglie);

class ComandoShell : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_cartella = m_dir.path() + QStringLiteral("/cartella con spazi/");
        ASSERT_TRUE(QDir().mkpath(m_cartella));
        ImpostaPercorsoEseguibile(m_cartella + QStringLiteral("gruv"));
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_desktop, "Apri");
    }
    void TearDown() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        ImpostaPercorsoEseguibile(QString());
    }

    QTemporaryDir m_dir;
    QString m_cartella;
    Desktop m_desktop;
};

TEST_F(ComandoShell, ExistingDocumentOrFolderOpensOnTheDesktop)
{
    const QString documento = m_cartella + QStringLiteral("Manuale utente.pdf");
    QFile f(documento);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_TRUE(EseguiComandoShell(documento, 0));
    EXPECT_TRUE(EseguiComandoShell(m_cartella, 1));
    ASSERT_EQ(m_desktop.aperti.size(), 2);
    EXPECT_EQ(m_desktop.aperti[0], QUrl::fromLocalFile(documento));
    EXPECT_EQ(QDir(m_desktop.aperti[1].toLocalFile()).absolutePath(), QDir(m_cartella).absolutePath());
    EXPECT_FALSE(EseguiComandoShell(documento, 2)); // any other mode does nothing
    EXPECT_EQ(m_desktop.aperti.size(), 2);
    EXPECT_EQ(QDir(m_cartella).entryList({QStringLiteral("*.bat")}, QDir::Files).size(), 0);
}

TEST_F(ComandoShell, ProgramRunsWithItsArgumentsAndNoShell)
{
    EXPECT_TRUE(EseguiComandoShell(QStringLiteral("touch \"#APPPATH#creato.txt\""), 0));
    EXPECT_TRUE(AttendiFile(m_cartella + QStringLiteral("creato.txt")));

    // shell signs stay text: a shell would make "uno" and "due", here touch gets two names
    const QString semplice = m_dir.path() + QStringLiteral("/semplice/");
    ASSERT_TRUE(QDir().mkpath(semplice));
    ImpostaPercorsoEseguibile(semplice + QStringLiteral("gruv"));
    EXPECT_TRUE(EseguiComandoShell(QStringLiteral("touch #APPPATH#uno;touch #APPPATH#due"), 1));
    EXPECT_TRUE(AttendiFile(semplice + QStringLiteral("due")));
    EXPECT_TRUE(AttendiFile(semplice + QStringLiteral("uno;touch")));
    EXPECT_FALSE(QFile::exists(semplice + QStringLiteral("uno")));
    EXPECT_EQ(QDir(semplice).entryList({QStringLiteral("*.bat")}, QDir::Files).size(), 0);
    EXPECT_EQ(QDir(m_cartella).entryList({QStringLiteral("*.bat")}, QDir::Files).size(), 0);

    EXPECT_FALSE(EseguiComandoShell(QStringLiteral("programma_che_non_esiste_kvt --prova"), 0));
    EXPECT_FALSE(EseguiComandoShell(QString(), 0));
    EXPECT_TRUE(m_desktop.aperti.isEmpty());
}

#include "test_u_KVTUtilsQt.moc"
