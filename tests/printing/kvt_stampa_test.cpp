#include "kvt_stampa_test.h"

#include "u_KVTDatabase.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

QString KVTCartellaArtefatti()
{
    const QString cartella = QStringLiteral(KVT_ARTEFATTI_DIR "/");
    QDir().mkpath(cartella);
    return cartella;
}

void KVTInstallaModelli(const QString& cartellaProgramma)
{
    const QString origine = QStringLiteral(KVT_RUNTIME_DIR "/Reports");
    const QString destinazione = cartellaProgramma + QStringLiteral("Reports");
    QDir().mkpath(destinazione);
    QDirIterator it(origine, QDir::Files);
    while (it.hasNext())
    {
        it.next();
        QFile::copy(it.filePath(), destinazione + u'/' + it.fileName());
    }
}

void KVTTestStampa::SetUp()
{
    KVTTestDatabase::SetUp();
    if (!HasFatalFailure())
        KVTInstallaModelli(ambiente->Cartella());
}

void KVTTestStampa::TearDown()
{
    KVTImpostaStampante(nullptr);
    KVTTestDatabase::TearDown();
}

void KVTScriviFile(const QString& percorso, const QString& testo)
{
    QDir().mkpath(QFileInfo(percorso).path());
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << percorso.toStdString();
    f.write(testo.toUtf8());
}

void KVTScriviRigaLog(const QDateTime& data, const QString& utente, const QString& descrizione, int livello,
                      const QString& sorgente)
{
    TKVTDatabase db;
    db.Query(QStringLiteral("INSERT INTO tb_Log (Data, Utente, Sorgente, Descrizione, Livello) VALUES (?, ?, ?, ?, ?)"),
             1, {data, utente, sorgente, descrizione, livello});
}

QString KVTPoppler(const QString& programma, const QStringList& argomenti)
{
    QProcess p;
    p.start(programma, argomenti);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    {
        ADD_FAILURE() << programma.toStdString() << " non riuscito: " << p.readAllStandardError().toStdString();
        return QString();
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString KVTTestoPdf(const QString& pdf)
{
    return KVTPoppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

int KVTPaginePdf(const QString& pdf)
{
    static const QRegularExpression pagine(QStringLiteral("Pages:\\s+(\\d+)"));
    return pagine.match(KVTPoppler(QStringLiteral("pdfinfo"), {pdf})).captured(1).toInt();
}

QString KVTTestoPaginaPdf(const QString& pdf, int pagina)
{
    return KVTPoppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(pagina),
                                                    QStringLiteral("-l"), QString::number(pagina), pdf, QStringLiteral("-")});
}

bool KVTPrimaPaginaPng(const QString& pdf, const QString& png)
{
    QString base = png;
    base.chop(4); // pdftoppm adds ".png"
    KVTPoppler(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                            QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                            QStringLiteral("1"), QStringLiteral("-singlefile"), pdf, base});
    return QFile::exists(png);
}

QStringList KVTMancantiInOrdine(const QString& testo, const QStringList& attesi)
{
    qsizetype pos = 0;
    for (qsizetype i = 0; i < attesi.size(); ++i)
    {
        const qsizetype trovato = testo.indexOf(attesi.at(i), pos);
        if (trovato < 0)
            return attesi.mid(i);
        pos = trovato + attesi.at(i).size();
    }
    return {};
}

void KVTQuandoModale(const char* classe, std::function<void(QWidget*)> azione)
{
    const auto modale = [classe]() -> QWidget*
    {
        QWidget* m = QApplication::activeModalWidget();
        return m && m->isVisible() && m->inherits(classe) ? m : nullptr;
    };
    KVTQuandoPronto([modale] { return modale() != nullptr; }, [modale, azione] { azione(modale()); });
}

TKVTStampanteTest::TKVTStampanteTest(QString cartella) : m_cartella(std::move(cartella))
{
    QDir().mkpath(m_cartella);
}

QStringList TKVTStampanteTest::Stampanti()
{
    return ConStampante ? QStringList{QStringLiteral("PDF di prova")} : QStringList();
}

QString TKVTStampanteTest::StampantePredefinita()
{
    return ConStampante ? QStringLiteral("PDF di prova") : QString();
}

bool TKVTStampanteTest::ScegliStampante(QString& nome, int& copie)
{
    DialoghiMostrati.append(nome);
    if (RisposteDialogo.isEmpty() || !RisposteDialogo.takeFirst())
        return false;
    nome = QStringLiteral("PDF di prova");
    copie = CopieScelte;
    return true;
}

void TKVTStampanteTest::PreparaStampante(QPrinter& stampante, const QString& nome, int copie, const QString& titolo)
{
    Lavori.append(nome + u'|' + QString::number(copie));
    stampante.setOutputFormat(QPrinter::PdfFormat);
    const QString file = m_cartella + QStringLiteral("/lavoro_%1.pdf").arg(FilePdf.size() + 1);
    FilePdf.append(file);
    stampante.setOutputFileName(file);
    stampante.setCopyCount(qMax(1, copie));
    stampante.setDocName(titolo);
}
