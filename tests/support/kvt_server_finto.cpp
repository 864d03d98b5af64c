#include "kvt_server_finto.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace
{
/// The codes of the first messages of the protocol, which carry no type byte.
constexpr quint32 kRichiestaSSL = 80877103;
constexpr quint32 kRichiestaGSS = 80877104;
constexpr quint32 kProtocollo3 = 196608;

quint32 Intero(const char* dati)
{
    quint32 valore = 0;
    std::memcpy(&valore, dati, 4);
    return ntohl(valore);
}

QByteArray Intero(quint32 valore)
{
    const quint32 rete = htonl(valore);
    return QByteArray(reinterpret_cast<const char*>(&rete), 4);
}
} // namespace

KVTServerFinto::KVTServerFinto()
{
    m_ascolto = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_ascolto < 0)
        return;
    sockaddr_in indirizzo{};
    indirizzo.sin_family = AF_INET;
    indirizzo.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    indirizzo.sin_port = 0;
    socklen_t lunghezza = sizeof(indirizzo);
    if (::bind(m_ascolto, reinterpret_cast<sockaddr*>(&indirizzo), sizeof(indirizzo)) != 0 ||
        ::listen(m_ascolto, 8) != 0 ||
        ::getsockname(m_ascolto, reinterpret_cast<sockaddr*>(&indirizzo), &lunghezza) != 0)
    {
        ::close(m_ascolto);
        m_ascolto = -1;
        return;
    }
    m_porta = ntohs(indirizzo.sin_port);
    m_thread = std::thread([this] { Ascolta(); });
}

KVTServerFinto::~KVTServerFinto()
{
    m_fine = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_ascolto >= 0)
        ::close(m_ascolto);
}

QList<KVTServerFinto::Accesso> KVTServerFinto::Accessi() const
{
    std::lock_guard blocco(m_mutex);
    return m_accessi;
}

QByteArray KVTServerFinto::Ricevuto() const
{
    std::lock_guard blocco(m_mutex);
    return m_ricevuto;
}

void KVTServerFinto::Azzera()
{
    std::lock_guard blocco(m_mutex);
    m_accessi.clear();
    m_ricevuto.clear();
}

void KVTServerFinto::Ascolta()
{
    while (!m_fine)
    {
        pollfd attesa{m_ascolto, POLLIN, 0};
        if (::poll(&attesa, 1, 50) <= 0)
            continue;
        const int presa = ::accept(m_ascolto, nullptr, nullptr);
        if (presa < 0)
            continue;
        timeval limite{5, 0};
        ::setsockopt(presa, SOL_SOCKET, SO_RCVTIMEO, &limite, sizeof(limite));
        Servi(presa);
        ::close(presa);
    }
}

void KVTServerFinto::Servi(int presa)
{
    QByteArray letti;
    // Reads until `quanti` bytes are there; false when the client closed or went silent.
    const auto leggi = [&](qsizetype quanti)
    {
        while (letti.size() < quanti)
        {
            char blocco[4096];
            const ssize_t n = ::recv(presa, blocco, sizeof(blocco), 0);
            if (n <= 0)
                return false;
            letti.append(blocco, n);
            std::lock_guard blocco2(m_mutex);
            m_ricevuto.append(blocco, n);
        }
        return true;
    };
    const auto invia = [&](const QByteArray& dati) { return ::send(presa, dati.constData(), dati.size(), MSG_NOSIGNAL); };

    Accesso accesso;
    // The start: requests of an encrypted channel, refused, then the startup message.
    for (;;)
    {
        if (!leggi(8))
            return;
        const quint32 lunghezza = Intero(letti.constData());
        const quint32 codice = Intero(letti.constData() + 4);
        if (lunghezza < 8 || lunghezza > 10000 || !leggi(lunghezza))
            return;
        const QByteArray corpo = letti.mid(8, lunghezza - 8);
        letti.remove(0, lunghezza);
        if (codice == kRichiestaSSL || codice == kRichiestaGSS)
        {
            invia("N");
            continue;
        }
        if (codice != kProtocollo3)
            return;
        const QList<QByteArray> parti = corpo.split('\0');
        for (qsizetype i = 0; i + 1 < parti.size(); i += 2)
        {
            if (parti[i] == "user")
                accesso.Utente = QString::fromUtf8(parti[i + 1]);
            else if (parti[i] == "database")
                accesso.Database = QString::fromUtf8(parti[i + 1]);
        }
        break;
    }
    {
        std::lock_guard blocco(m_mutex);
        m_accessi.append(accesso);
    }
    // The password asked in clear text.
    invia(QByteArray("R") + Intero(8) + Intero(3));
    if (leggi(5) && letti.at(0) == 'p')
    {
        const quint32 lunghezza = Intero(letti.constData() + 1);
        if (lunghezza >= 4 && lunghezza < 10000 && leggi(1 + lunghezza))
        {
            std::lock_guard blocco(m_mutex);
            m_accessi.last().Password = QString::fromUtf8(letti.mid(5, lunghezza - 4).chopped(1));
            m_accessi.last().ConPassword = true;
        }
    }
    QByteArray errore;
    errore += "SFATAL";
    errore += '\0';
    errore += "VFATAL";
    errore += '\0';
    errore += "C28P01";
    errore += '\0';
    errore += "Mpassword authentication failed for user \"" + accesso.Utente.toUtf8() + "\"";
    errore += '\0';
    errore += '\0';
    invia(QByteArray("E") + Intero(static_cast<quint32>(errore.size() + 4)) + errore);
}
