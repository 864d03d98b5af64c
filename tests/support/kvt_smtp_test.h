#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

// The local SMTP servers of the test command (scripts/smtp.sh): where they listen, their
// credentials and the maildir they deliver into, and the reading of a delivered message with a
// real mail parser. A missing server is a failure, never a skip.

struct KVTServerSMTPTest
{
    QString Host;
    int Porta = 0;         // plain, no TLS offered
    int PortaStartTLS = 0; // STARTTLS required, AUTH after it
    int PortaSMTPS = 0;    // TLS from the start
    QString FileCA;        // the servers' certificate
    QString Maildir;
    QString Utente;
    QString Password;
};

/// The servers from the environment the test command exports; throws std::runtime_error
/// when they are not there.
KVTServerSMTPTest KVTServerSMTP();

/// A message as a mail reader sees it: headers decoded (RFC 2047), the text part decoded, the
/// attachments with their names, types and bytes.
struct KVTMessaggioRicevuto
{
    QMap<QString, QString> Intestazioni; // header name in lower case -> decoded value
    QString Testo;
    struct Allegato
    {
        QString Nome;
        QString Tipo;
        QByteArray Dati;
    };
    QList<Allegato> Allegati;
    bool Trovato = false;
};

/// Waits up to `millisecondi` for a delivered message whose raw text holds `segno` (put it in an
/// address, which travels unencoded) and returns it parsed; Trovato false when none arrived.
KVTMessaggioRicevuto KVTAttendiMessaggio(const QString& segno, int millisecondi = 5000);

/// The number of delivered messages whose raw text holds `segno`.
int KVTContaMessaggi(const QString& segno);

/// A text unique to the calling test, for addresses and subjects.
QString KVTSegnoUnico();
