/*
 * Answers discovery datagrams. receive drains the socket, filters each datagram with isRequest and
 * listsMac, and builds the answer with reply. The model code and MAC come from the shared
 * UnitState, read under its mutex, and the address comes from bind. Each answer goes straight back
 * to its sender's address and port.
 */
#include "sim/DiscoveryResponder.h"

#include "sim/UnitState.h"

#include <QLoggingCategory>
#include <QNetworkDatagram>
#include <QUdpSocket>

Q_LOGGING_CATEGORY(lcSimDiscovery, "sim.discovery", QtInfoMsg)

namespace sim {

namespace discovery {

bool isRequest(const QByteArray &d)
{
    // Replies carry 0x80 in byte 4, so the responder's own answers heard on the shared port fail
    // this test.
    return d.size() >= RequestHeaderSize && d[0] == 0 && d[1] == 0 && d[2] == 0 && d[3] == 0
        && quint8(d[4]) == Request && quint8(d[5]) == Protocol;
}

bool listsMac(const QByteArray &request, const QByteArray &mac)
{
    // Entries start after the 10-byte header, and a trailing partial entry is ignored.
    for (int at = RequestHeaderSize; at + 6 <= request.size(); at += 6)
        if (request.mid(at, 6) == mac)
            return true;
    return false;
}

QByteArray reply(quint16 modelCode, const QByteArray &mac, const QHostAddress &ip)
{
    QByteArray d(ReplySize, '\0');
    d[4] = char(Reply);
    d[5] = char(Protocol);
    // The model code goes little-endian into bytes 6 and 7, while bytes 0..3, 8 and 9 stay zero.
    d[6] = char(modelCode & 0xFF);
    d[7] = char(modelCode >> 8);
    for (int i = 0; i < 6 && i < mac.size(); ++i)
        d[10 + i] = mac[i];
    const quint32 v4 = ip.toIPv4Address();
    for (int i = 0; i < 4; ++i)
        d[16 + i] = char((v4 >> (8 * i)) & 0xFF);
    return d;
}

} // namespace discovery

DiscoveryResponder::DiscoveryResponder(UnitState *state, QObject *parent)
    : QObject(parent), m_state(state), m_socket(new QUdpSocket(this))
{
    connect(m_socket, &QUdpSocket::readyRead, this, [this] { receive(); });
}

bool DiscoveryResponder::bind(const QHostAddress &bindAddress, quint16 port, const QHostAddress &announced)
{
    // Closing first lets a later bind replace the earlier one.
    close();
    m_announced = announced;
    if (!m_socket->bind(bindAddress, port, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint)) {
        qCWarning(lcSimDiscovery) << "cannot bind" << bindAddress << port << m_socket->errorString();
        return false;
    }
    return true;
}

void DiscoveryResponder::close()
{
    if (m_socket->state() != QAbstractSocket::UnconnectedState)
        m_socket->close();
}

quint16 DiscoveryResponder::port() const
{
    // 0 when the socket is not bound.
    return m_socket->state() == QAbstractSocket::BoundState ? m_socket->localPort() : 0;
}

void DiscoveryResponder::receive()
{
    // All pending datagrams are read on each readyRead, since one signal may stand for several.
    while (m_socket->hasPendingDatagrams()) {
        const QNetworkDatagram in = m_socket->receiveDatagram();
        const QByteArray data = in.data();
        if (!discovery::isRequest(data))
            continue;   // our own replies, other modules' replies, strangers
        QByteArray answer;
        {
            QMutexLocker lock(&m_state->mutex);
            if (discovery::listsMac(data, m_state->mac))
                continue;   // already heard: stay silent so that the others get through
            answer = discovery::reply(m_state->model.modelCode(), m_state->mac, m_announced);
        }
        qCDebug(lcSimDiscovery) << "answering" << in.senderAddress() << in.senderPort();
        m_socket->writeDatagram(answer, in.senderAddress(), quint16(in.senderPort()));
        ++m_answered;
    }
}

} // namespace sim
