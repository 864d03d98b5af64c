#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

/// A stand-in for a PostgreSQL server, listening on 127.0.0.1 at a port of its own: it answers a
/// client as a server that asks for the password in clear text, records what each connection
/// sends (the user, the database, the password) and every byte it receives, then refuses the
/// login as a real server refuses a wrong password. For the tests that check where a password
/// goes: whatever reaches this address is recorded.
class KVTServerFinto
{
  public:
    struct Accesso
    {
        QString Utente;
        QString Database;
        /// What the client sent when asked for its password; ConPassword false when it sent none.
        QString Password;
        bool ConPassword = false;
    };

    KVTServerFinto();
    ~KVTServerFinto();
    KVTServerFinto(const KVTServerFinto&) = delete;
    KVTServerFinto& operator=(const KVTServerFinto&) = delete;

    /// The port it listens at; 0 when it could not listen.
    int Porta() const { return m_porta; }
    /// The connections received so far, in order.
    QList<Accesso> Accessi() const;
    /// Every byte received so far, all connections together.
    QByteArray Ricevuto() const;
    /// Forgets what was received.
    void Azzera();

  private:
    void Ascolta();
    void Servi(int presa);

    int m_ascolto = -1;
    int m_porta = 0;
    std::atomic<bool> m_fine{false};
    mutable std::mutex m_mutex;
    QList<Accesso> m_accessi;
    QByteArray m_ricevuto;
    std::thread m_thread;
};
