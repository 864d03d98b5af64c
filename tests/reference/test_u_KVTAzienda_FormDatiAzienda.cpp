#include "kvt_test_support.h"
#include "u_KVTAzienda.h"
#include "u_KVTAzienda_FormDatiAzienda.h"
#include "u_KVTDatabase.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

namespace
{
/// A picture file of that size and format, drawn like a logo.
QString Immagine(const QTemporaryDir& cartella, const QString& nome, int larghezza, int altezza, const char* formato)
{
    QImage immagine(larghezza, altezza, QImage::Format_RGB32);
    immagine.fill(QColor(0x1f, 0x4e, 0x79));
    QPainter pittore(&immagine);
    pittore.fillRect(0, 0, larghezza / 3, altezza, QColor(0xf2, 0xa9, 0x00));
    pittore.setPen(Qt::white);
    pittore.drawText(immagine.rect(), Qt::AlignCenter, QStringLiteral("STUDIO ROSSI"));
    pittore.end();
    const QString file = cartella.filePath(nome);
    immagine.save(file, formato);
    return file;
}

QSize Dimensioni(const QByteArray& png)
{
    return QImage::fromData(png, "PNG").size();
}

int Righe()
{
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT COUNT(*) AS N FROM tb_AnagraficaAzienda"));
    return db.FieldByName(QStringLiteral("N")).AsInteger();
}
} // namespace

using Tform_Azienda_DatiAziendaTest = KVTTestFinestre;

// The office's data with a logo larger than its frame: the picture is scaled down keeping its
// proportions, stored with the row, and shown again when the file is gone.
TEST_P(Tform_Azienda_DatiAziendaTest, OfficeDataWithALogoRoundTrip)
{
    QTemporaryDir cartella;
    const QString file = Immagine(cartella, QStringLiteral("logo.png"), 800, 200, "PNG");
    ASSERT_EQ(Righe(), 0);
    {
        KVTAvvisiQt avvisi;
        Tform_Azienda_DatiAzienda f;
        f.show();
        EXPECT_EQ(Righe(), 1);
        // "Ragione sociale" is the hint of the empty box, not a name to save.
        EXPECT_EQ(f.edit_RagioneSociale->text(), QString());
        EXPECT_EQ(f.edit_RagioneSociale->placeholderText(), QStringLiteral("Ragione sociale"));
        KVTAttendi(50);
        KVTSalvaSchermata(&f, QStringLiteral("Tform_Azienda_DatiAzienda-vuota-") +
                                  QString::fromStdString(KVTNomeBackend({GetParam(), 0})));
        EXPECT_TRUE(f.edit_Logo->text().isEmpty());
        EXPECT_FALSE(f.imLogo->isVisible());
        // The provinces of the table, former and new ones included.
        EXPECT_EQ(f.combo_Provincia->count(), 113);
        EXPECT_GE(f.combo_Provincia->findText(QStringLiteral("SU")), 0);

        f.edit_RagioneSociale->setText(QStringLiteral("STUDIO D'ANGELO & C."));
        f.edit_Convenzionata->setText(QStringLiteral("Associazione datori di lavoro"));
        f.edit_Indirizzo->setText(QStringLiteral("Via dell'Orto 3"));
        f.edit_Citta->setText(QStringLiteral("Roma"));
        f.edit_Cap->setText(QStringLiteral("00184"));
        KVTScegliVoce(f.combo_Provincia, QStringLiteral("RM"));
        f.edit_Telefono->setText(QStringLiteral("06 1234567"));
        f.edit_Email->setText(QStringLiteral("studio@example.it"));
        ASSERT_TRUE(f.ImpostaLogoDaFile(file));
        EXPECT_EQ(f.edit_Logo->text(), file);
        EXPECT_EQ(f.imLogo->pixmap().size(), QSize(400, 100));
        f.Button2->click();
        EXPECT_FALSE(f.isVisible()) << "a saved window closes";
        EXPECT_TRUE(interazione.Messaggi.isEmpty());
        EXPECT_TRUE(avvisi.Avvisi.isEmpty()) << avvisi.Avvisi.join(u'\n').toStdString();
    }
    const SKVTDatiAzienda salvata = TKVTAzienda().Carica();
    EXPECT_EQ(salvata.RagioneSociale, QStringLiteral("STUDIO D'ANGELO & C."));
    EXPECT_EQ(salvata.Prov, QStringLiteral("RM"));
    EXPECT_EQ(salvata.Logo, file);
    EXPECT_EQ(Dimensioni(salvata.LogoImmagine), QSize(400, 100));

    // The file gone, the stored picture still shows.
    QFile::remove(file);
    Tform_Azienda_DatiAzienda f;
    f.show();
    EXPECT_EQ(f.edit_RagioneSociale->text(), salvata.RagioneSociale);
    EXPECT_EQ(f.combo_Provincia->currentText(), QStringLiteral("RM"));
    EXPECT_TRUE(f.imLogo->isVisible());
    EXPECT_EQ(f.imLogo->pixmap().size(), QSize(400, 100));
    EXPECT_EQ(f.LeggiAzienda(), salvata);
    KVTSalvaSchermata(&f, QStringLiteral("Tform_Azienda_DatiAzienda-") +
                              QString::fromStdString(KVTNomeBackend({GetParam(), 0})));

    // An emptied logo box takes the logo away.
    f.edit_Logo->clear();
    emit f.edit_Logo->editingFinished();
    f.Button2->click();
    EXPECT_TRUE(TKVTAzienda().Carica().LogoImmagine.isEmpty());
}

// Which pictures the logo takes, and at what size.
TEST_P(Tform_Azienda_DatiAziendaTest, LogoFilesAndTheirSize)
{
    QTemporaryDir cartella;
    QFile testo(cartella.filePath(QStringLiteral("finto.png")));
    testo.open(QIODevice::WriteOnly);
    testo.write("non sono un'immagine");
    testo.close();
    struct Caso
    {
        QString file;
        QSize dimensioni; // empty: refused
    };
    const Caso casi[] = {
        {Immagine(cartella, QStringLiteral("esatto.png"), 550, 100, "PNG"), QSize(550, 100)},
        {Immagine(cartella, QStringLiteral("largo.png"), 551, 100, "PNG"), QSize(550, 99)},
        {Immagine(cartella, QStringLiteral("alto.jpg"), 300, 400, "JPEG"), QSize(75, 100)},
        {Immagine(cartella, QStringLiteral("piccolo.jpeg"), 120, 40, "JPEG"), QSize(120, 40)},
        {Immagine(cartella, QStringLiteral("bitmap.bmp"), 120, 40, "BMP"), QSize()},
        {testo.fileName(), QSize()},
        {cartella.filePath(QStringLiteral("mancante.png")), QSize()},
    };
    Tform_Azienda_DatiAzienda f;
    f.show();
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.file.toStdString());
        interazione.Messaggi.clear();
        const QString prima = f.edit_Logo->text();
        const QSize dimensioniPrima = Dimensioni(f.LeggiAzienda().LogoImmagine);
        const bool presa = f.ImpostaLogoDaFile(c.file);
        EXPECT_EQ(presa, c.dimensioni.isValid());
        if (presa)
        {
            EXPECT_EQ(Dimensioni(f.LeggiAzienda().LogoImmagine), c.dimensioni);
            EXPECT_EQ(f.edit_Logo->text(), c.file);
            EXPECT_TRUE(interazione.Messaggi.isEmpty());
        }
        else
        {
            EXPECT_EQ(interazione.Messaggi,
                      QStringList{QStringLiteral("Impossibile leggere l'immagine del logo: scegliere un file PNG o "
                                                 "JPEG")});
            EXPECT_EQ(f.edit_Logo->text(), prima);
            EXPECT_EQ(Dimensioni(f.LeggiAzienda().LogoImmagine), dimensioniPrima);
        }
    }
}

// A row saved with only the path of its logo shows that file's picture; a path whose file is
// gone shows none, without a message.
TEST_P(Tform_Azienda_DatiAziendaTest, ARowWithOnlyAPath)
{
    QTemporaryDir cartella;
    const QString file = Immagine(cartella, QStringLiteral("vecchio.png"), 200, 50, "PNG");
    TKVTAzienda();
    TKVTDatabase db;
    db.Query(QStringLiteral("UPDATE tb_AnagraficaAzienda SET Logo = ?"), 1, {file});
    {
        Tform_Azienda_DatiAzienda f;
        f.show();
        EXPECT_EQ(f.imLogo->pixmap().size(), QSize(200, 50));
    }
    QFile::remove(file);
    Tform_Azienda_DatiAzienda f;
    f.show();
    EXPECT_FALSE(f.imLogo->isVisible());
    EXPECT_EQ(f.edit_Logo->text(), file);
    EXPECT_TRUE(interazione.Messaggi.isEmpty());
}

// Only an administrator changes the office's data: an operator finds Salva disabled, and a save
// that reaches the logic is refused, shown, and leaves the window open.
TEST_P(Tform_Azienda_DatiAziendaTest, AnOperatorCannotChangeIt)
{
    TKVTAzienda(); // the office's row, which only an administrator's use creates
    KVTAccedi(10);
    Tform_Azienda_DatiAzienda f;
    f.show();
    EXPECT_FALSE(f.Button2->isEnabled());
    EXPECT_FALSE(f.Button3->isEnabled());
    f.edit_RagioneSociale->setText(QStringLiteral("ALTRO"));
    f.aSalvaExecute();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(interazione.Messaggi, QStringList{QStringLiteral("ERRORE durante il salvataggio dei dati dell'azienda")});
    EXPECT_EQ(TKVTAzienda().Carica().RagioneSociale, QString());
    // Nothing of it can be saved: closing asks nothing.
    interazione.Domande.clear();
    f.close();
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(interazione.Domande.isEmpty());
}

// Enter in a box saves nothing; Esc closes the window, asking first when something typed was not
// saved: No keeps the window with what was typed, Yes closes it and stores nothing. "Annulla"
// leaves the changes without a question.
TEST_P(Tform_Azienda_DatiAziendaTest, EnterSavesNothingAndClosingWithChangesAsksFirst)
{
    const QString domanda =
        QStringLiteral("Le modifiche non sono state salvate e andranno perse.\r\n\r\nChiudere comunque la finestra?");
    struct Caso
    {
        const char* nome;
        bool modifica;
        bool annulla; // "Annulla" instead of Esc
        QList<bool> risposte;
        bool aperta;
        int domande;
    };
    const Caso casi[] = {
        {"untouched", false, false, {}, false, 0},
        {"changed, No", true, false, {false}, true, 1},
        {"changed, Yes", true, false, {true}, false, 1},
        {"changed, Annulla", true, true, {}, false, 0},
    };
    for (const Caso& c : casi)
    {
        SCOPED_TRACE(c.nome);
        QPointer<Tform_Azienda_DatiAzienda> f = new Tform_Azienda_DatiAzienda;
        f->setAttribute(Qt::WA_DeleteOnClose);
        f->show();
        interazione.Domande.clear();
        interazione.Risposte = c.risposte;
        if (c.modifica)
        {
            f->edit_RagioneSociale->setText(QStringLiteral("STUDIO ROSSI"));
            KVTPremiTasto(f->edit_RagioneSociale, Qt::Key_Return);
            EXPECT_TRUE(f->isVisible());
        }
        if (c.annulla)
            f->Button1->click();
        else
            KVTPremiTasto(f->edit_RagioneSociale, Qt::Key_Escape);
        KVTAttendi(20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(interazione.Domande, QStringList(c.domande, domanda));
        EXPECT_EQ(!f.isNull() && f->isVisible(), c.aperta);
        if (c.aperta)
        {
            EXPECT_EQ(f->edit_RagioneSociale->text(), QStringLiteral("STUDIO ROSSI"));
            f->aAnnullaExecute();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        EXPECT_TRUE(f.isNull()) << "a closed window is freed";
        EXPECT_EQ(TKVTAzienda().Carica().RagioneSociale, QString());
    }
}

KVT_SU_ENTRAMBI(Tform_Azienda_DatiAziendaTest);
