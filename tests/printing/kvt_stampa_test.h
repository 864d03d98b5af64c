#pragma once

#include "kvt_test_support.h"
#include "u_KVTStampanteQt.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

// Support of the printing tests: the shipped templates in a test's program folder, the PDF
// tools of poppler, the folder of the pictures a person looks at, and a printer that prints
// into PDF files.

/// The build's folder of test pictures ("test-artifacts"), created, ending with "/".
QString KVTCartellaArtefatti();

/// Copies the shipped templates (runtime/Reports) into the program folder's Reports/.
void KVTInstallaModelli(const QString& cartellaProgramma);

/// Base of the printing tests on both backends: a program folder with the shipped templates;
/// printers a test installs are removed at its end.
class KVTTestStampa : public KVTTestDatabase
{
  protected:
    void SetUp() override;
    void TearDown() override;
};

/// Writes a text file, creating its folder.
void KVTScriviFile(const QString& percorso, const QString& testo);
/// Appends a row to tb_Log.
void KVTScriviRigaLog(const QDateTime& data, const QString& utente, const QString& descrizione, int livello,
                      const QString& sorgente = QStringLiteral("TKVTProva"));

/// The output of a poppler tool (pdftotext, pdfinfo, pdffonts …) run on the arguments; the
/// test fails when it cannot run.
QString KVTPoppler(const QString& programma, const QStringList& argomenti);
/// The text of a PDF in reading order, as "pdftotext -layout" gives it.
QString KVTTestoPdf(const QString& pdf);
/// The number of pages (pdfinfo).
int KVTPaginePdf(const QString& pdf);
/// The text of one page of a PDF (from 1), laid out as "pdftotext -layout" gives it.
QString KVTTestoPaginaPdf(const QString& pdf, int pagina);
/// Writes the first page of a PDF as a PNG picture (pdftoppm); true when written.
bool KVTPrimaPaginaPng(const QString& pdf, const QString& png);

/// The position of each text in `testo`, searching each after the previous one; -1 from the
/// first one missing on (for "in reading order" checks).
QStringList KVTMancantiInOrdine(const QString& testo, const QStringList& attesi);

/// Runs `azione` on the first visible modal window of class T once it shows, while the caller's
/// modal loop runs (bounded as KVTQuandoPronto is).
void KVTQuandoModale(const char* classe, std::function<void(QWidget*)> azione);

/// The printers of the tests: one printer "PDF di prova" (the default) that writes each job
/// into the next file of a folder, or none at all. The printer dialog answers as told, and
/// every dialog and job is recorded.
class TKVTStampanteTest : public TKVTStampanteQt
{
  public:
    explicit TKVTStampanteTest(QString cartella);

    bool ConStampante = true;
    /// Answers of the printer dialogs in order; once used up, Annulla.
    QList<bool> RisposteDialogo;
    /// Copies chosen in a dialog answered OK.
    int CopieScelte = 1;

    // Recorded.
    QStringList DialoghiMostrati; // the printer shown first in each dialog
    QStringList Lavori;           // "printer|copies" of each job
    QStringList FilePdf;          // the files written, in order

    QStringList Stampanti() override;
    QString StampantePredefinita() override;
    bool ScegliStampante(QString& nome, int& copie) override;

  protected:
    void PreparaStampante(QPrinter& stampante, const QString& nome, int copie, const QString& titolo) override;

  private:
    QString m_cartella;
};
