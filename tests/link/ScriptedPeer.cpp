/*
 * A loopback TCP peer driven by a test script. A background thread accepts one client at a time,
 * cuts what arrives into 12-byte requests, records each one and asks the responder for an Answer.
 * It then waits, resets the connection, or sends the answer bytes, in chunks if asked. replyTo and
 * readReply build reply frames that reuse the request's first four bytes, followed by the byte
 * count of the rest. The responder and the request list share one mutex with the thread.
 */
#include "ScriptedPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

ScriptedPeer::ScriptedPeer()
{
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int on = 1;
    ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    // The port is left at 0, so bind takes a free port, which is read back below.
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_listen, reinterpret_cast<sockaddr *>(&a), sizeof a);
    ::listen(m_listen, 4);
    socklen_t len = sizeof a;
    ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&a), &len);
    m_port = ntohs(a.sin_port);
    m_thread = std::thread([this] { run(); });
}

ScriptedPeer::~ScriptedPeer()
{
    // The loop polls with a 20 ms timeout, so the thread sees the stop flag within about that
    // time, unless it is inside a sleep an answer asked for.
    m_stop = true;
    m_thread.join();
    ::close(m_listen);
}

void ScriptedPeer::setResponder(Responder r)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_responder = std::move(r);
}

QList<QByteArray> ScriptedPeer::requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

QByteArray ScriptedPeer::replyTo(const QByteArray &request, const QByteArray &pduHex)
{
    // The two-byte length written next is the size of the decoded PDU, high byte first.
    const QByteArray pdu = QByteArray::fromHex(pduHex);
    QByteArray f = request.left(4);
    f.append(char((pdu.size() >> 8) & 0xFF));
    f.append(char(pdu.size() & 0xFF));
    f.append(pdu);
    return f;
}

QByteArray ScriptedPeer::readReply(const QByteArray &request, const QList<quint16> &words)
{
    QByteArray pdu;
    // Byte 6 of the request goes first, so the length written by replyTo includes it: two words
    // give 1 + 1 + 1 + 4 = 7 bytes and a 13-byte frame.
    pdu.append(request.at(6));
    pdu.append(char(3));
    pdu.append(char(words.size() * 2));
    for (quint16 w : words) {
        pdu.append(char(w >> 8));
        pdu.append(char(w & 0xFF));
    }
    return replyTo(request, pdu.toHex());
}

void ScriptedPeer::run()
{
    using namespace std::chrono_literals;
    QByteArray pending;
    while (!m_stop) {
        int client = m_client;
        // Waits on the client when one is connected, otherwise on the listening socket for a new
        // connection.
        pollfd p{client >= 0 ? client : m_listen, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0)
            continue;
        if (client < 0) {
            m_client = ::accept(m_listen, nullptr, nullptr);
            // Bytes left over from a previous connection are dropped.
            pending.clear();
            continue;
        }
        char buf[512];
        const ssize_t n = ::recv(client, buf, sizeof buf, 0);
        if (n <= 0) {
            ::close(client);
            m_client = -1;
            continue;
        }
        pending.append(buf, int(n));
        // Requests are taken as exactly 12 bytes each; a shorter tail waits in pending for the
        // next recv.
        while (pending.size() >= 12) {
            const QByteArray request = pending.left(12);
            pending.remove(0, 12);
            Answer answer;
            {
                // The lock covers only recording and the responder call; the delay and the sends
                // run unlocked, so requests() can be read in the meantime.
                std::lock_guard<std::mutex> lock(m_mutex);
                m_requests.append(request);
                if (m_responder)
                    answer = m_responder(request);
            }
            if (answer.delayMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(answer.delayMs));
            if (answer.reset) {
                // Linger on with a zero timeout makes close reset the connection instead of ending
                // it normally; the requests still pending are abandoned.
                linger l{1, 0};
                ::setsockopt(client, SOL_SOCKET, SO_LINGER, &l, sizeof l);
                ::close(client);
                m_client = -1;
                break;
            }
            // A chunk size of 0 sends everything at once; 13 bytes in chunks of 5 go out as 5, 5
            // and 3, with a pause after each.
            const int chunk = answer.chunkSize > 0 ? answer.chunkSize : int(answer.bytes.size());
            for (int at = 0; at < answer.bytes.size(); at += chunk) {
                ::send(client, answer.bytes.constData() + at, size_t(std::min<qsizetype>(chunk, answer.bytes.size() - at)),
                       MSG_NOSIGNAL);
                if (answer.chunkSize > 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(answer.chunkPauseMs));
                if (m_stop)
                    break;
            }
        }
    }
    if (m_client >= 0)
        ::close(m_client);
}
