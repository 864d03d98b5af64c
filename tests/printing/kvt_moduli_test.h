#pragma once

#include "kvt_smtp_test.h"
#include "kvt_test_support.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

// Support of the tests of module runs, mass e-mail and mail settings: an office with its
// address, the mail settings on the local STARTTLS server with its login, the PDF folder,
// contracts with their persons, and test documents that stand for the printed documents, so
// that the runs are checked on print keys alone.

/// One contract of the tests with the names and address of its employer.
struct KVTContrattoProva
{
    QString Numero;
    QString CognomeDatore;
    QString NomeDatore;
    QString EmailDatore;
    QString CognomeDipendente;
    QString NomeDipendente;
};

/// Records the files handed to the desktop (logs and PDF files opened) instead of opening them.
class KVTDesktopProva : public QObject
{
    Q_OBJECT

  public:
    KVTDesktopProva();
    ~KVTDesktopProva() override;

    QList<QUrl> Aperti;

  public Q_SLOTS:
    void Apri(const QUrl& url) { Aperti.append(url); }
};

/// An administrator logged in (Italian regional settings) on a fresh database of each backend,
/// with the office "Studio Paghe Prova" and its address, the mail settings of the STARTTLS server
/// with login, the PDF folder "PDF" of the program folder, and the test documents "cedolino",
/// "privacy" and "contratto" (template Reports/rep_prova_modulo.html: "DOCUMENTO DI PROVA", the
/// print key, the key, the month and year). The "cedolino" document is empty for a month ending
/// before the contract's first day. Files handed to the desktop are recorded.
class KVTTestModuli : public KVTTestFinestre
{
  protected:
    void SetUp() override;
    void TearDown() override;

    /// Stores a contract from 01/01/2025 with a new employer and worker; an empty address leaves
    /// the employer without one. `tipoComunicazioni` 0 by e-mail, 1 on paper; `licenziato` gives
    /// it a dismissal date.
    KVTContrattoProva NuovoContratto(const QString& cognomeDatore, const QString& nomeDatore,
                                     const QString& emailDatore, const QString& cognomeDipendente,
                                     const QString& nomeDipendente, int tipoComunicazioni = 0, bool licenziato = false);
    /// An address unique to the test: "<nome>.<mark>@example.it".
    QString Indirizzo(const QString& nome) const;
    /// The mail settings with the STARTTLS server's password replaced (a refused login).
    void PasswordSMTP(const QString& password);

    KVTServerSMTPTest server;
    QString segno;
    QString cartellaPdf;
    KVTDesktopProva* desktop = nullptr;
};

/// The rows of a table.
int KVTContaRighe(const QString& tabella);
/// The text of a UTF-8 file; empty when it cannot be read.
QString KVTLeggiTesto(const QString& percorso);
