#pragma once
// The unit's Modbus TCP server. Frames requests by the MBAP length (a request may arrive in
// pieces, or several in one segment), answers them from the unit's model and misbehaves on
// purpose as the unit's Faults say: late, lost, split, stale or garbled replies, exception
// replies, and connections reset. Lives in the unit's own thread.
#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>

class QTcpServer;
class QTcpSocket;

namespace sim {

struct UnitState;
class ModbusConnection;

class ModbusServer : public QObject {
public:
    explicit ModbusServer(UnitState *state, QObject *parent = nullptr);
    ~ModbusServer() override;

    // Port 0 picks a free port. Returns the port listened on, 0 when the listen failed.
    quint16 listen(const QHostAddress &address, quint16 port);
    void close();                   // stops listening and closes every connection
    quint16 port() const;
    bool isListening() const;
    int connectionCount() const;
    void resetConnections();        // every open connection ends with a reset (RST)
    // An alarm reset was carried out on `origin`: it closes once its reply is out, and for the
    // unit's downtime the server takes no connection and the others close.
    void restartAfterAlarmReset(ModbusConnection *origin);

private:
    void accept();

    UnitState *m_state;
    QTcpServer *m_server;
    QElapsedTimer m_clock;
    QList<QPointer<ModbusConnection>> m_connections;
    quint64 m_listenGeneration = 0;
};

} // namespace sim
