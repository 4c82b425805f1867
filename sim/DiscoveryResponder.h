#pragma once
// The add-on module's answer to the terminal's search: a UDP socket on the discovery port that
// answers every search request with the module's model code, MAC and IP address, unless the
// request lists the module's MAC among those already heard. Lives in the unit's own thread.
#include <QByteArray>
#include <QHostAddress>
#include <QObject>

class QUdpSocket;

namespace sim {

struct UnitState;

namespace discovery {

constexpr int RequestHeaderSize = 10;   // then 6 bytes per MAC already heard
constexpr int ReplySize = 20;
constexpr quint8 Request = 0x00, Reply = 0x80, Protocol = 0x10;

bool isRequest(const QByteArray &datagram);
// Whether the request's list holds mac. Every complete 6-byte entry counts, whatever the count
// byte says (it only carries the count modulo 256).
bool listsMac(const QByteArray &request, const QByteArray &mac);
// 0,0,0,0, 0x80, 0x10, model code (low byte first), 2 unused bytes, MAC, IPv4 address with its
// least significant octet first.
QByteArray reply(quint16 modelCode, const QByteArray &mac, const QHostAddress &ip);

} // namespace discovery

class DiscoveryResponder : public QObject {
public:
    explicit DiscoveryResponder(UnitState *state, QObject *parent = nullptr);

    // Binds with address sharing, so that several units (and the terminal) may use the port.
    bool bind(const QHostAddress &bindAddress, quint16 port, const QHostAddress &announced);
    void close();
    quint16 port() const;
    int answered() const { return m_answered; }

private:
    void receive();

    UnitState *m_state;
    QUdpSocket *m_socket;
    QHostAddress m_announced;
    int m_answered = 0;
};

} // namespace sim
