/*
 * Serves Modbus TCP for the simulated unit, with injected faults. ModbusServer listens and wraps
 * each accepted socket in a ModbusConnection, which buffers bytes and cuts frames with frameSize.
 * In handle the connection decides, under the UnitState mutex and from the Faults settings,
 * whether to reset, drop, stay silent or answer, and in what altered form. Replies are queued with
 * due times on the server's single elapsed clock and written by pump, which a single-shot timer
 * re-runs. Connections delete themselves once finished, the server holds only QPointers to them,
 * and a write that resets the alarms makes the server stop listening for alarmResetDowntimeMs.
 */
#include "sim/ModbusServer.h"

#include "core/Device.h"
#include "sim/ModbusProtocol.h"
#include "sim/UnitState.h"

#include <QLoggingCategory>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#endif

Q_LOGGING_CATEGORY(lcSimServer, "sim.server", QtInfoMsg)

namespace sim {

// One client's connection: its receive buffer, and its replies waiting for their moment.
class ModbusConnection : public QObject {
public:
    ModbusConnection(QTcpSocket *socket, UnitState *state, const QElapsedTimer *clock, ModbusServer *server)
        : QObject(server), m_server(server), m_socket(socket), m_state(state), m_clock(clock), m_timer(new QTimer(this))
    {
        // The connection owns the socket, so both go when it is deleted.
        m_socket->setParent(this);
        // Turns off Nagle's algorithm, so small replies and split fragments leave as they are
        // written instead of being batched.
        m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        m_timer->setSingleShot(true);
        connect(m_timer, &QTimer::timeout, this, [this] { pump(); });
        connect(m_socket, &QTcpSocket::readyRead, this, [this] { receive(); });
        // Both disconnect and error end the connection, which is why finish tolerates being
        // reached twice.
        connect(m_socket, &QTcpSocket::disconnected, this, [this] { finish(); });
        connect(m_socket, &QTcpSocket::errorOccurred, this, [this] { finish(); });
    }

    // Ends the connection with a reset: linger 0, then close, so the peer sees RST, not FIN.
    void reset()
    {
        // Only the first end counts, and later calls do nothing.
        if (m_done)
            return;
#ifdef Q_OS_UNIX
        if (m_socket->socketDescriptor() != -1) {
            struct linger l;
            l.l_onoff = 1;
            l.l_linger = 0;
            ::setsockopt(int(m_socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &l, sizeof l);
        }
#endif
        // abort drops any queued output at once; finish then marks the connection done and
        // schedules its deletion.
        m_socket->abort();
        finish();
    }

    bool isOpen() const { return !m_done; }

    void closeGracefully()
    {
        if (m_done)
            return;
        // disconnectFromHost waits for written data before closing.
        m_socket->disconnectFromHost();
        finish();
    }

private:
    // One chunk of output, with the elapsed-clock time in milliseconds at which it may be written.
    struct Pending {
        qint64 due;
        QByteArray bytes;
    };

    void finish()
    {
        if (m_done)
            return;
        m_done = true;
        // Clearing the queue and stopping the timer mean nothing more is written after the end.
        // deleteLater defers deletion, so receive and handle, still on the stack, can read m_done.
        m_out.clear();
        m_timer->stop();
        deleteLater();
    }

    void receive()
    {
        m_in.append(m_socket->readAll());
        // One read may hold several frames or part of one, and the remainder waits in m_in for the
        // next readyRead. m_done stops the loop once a frame has ended the connection.
        while (!m_done) {
            const int size = modbus::frameSize(m_in);
            if (size == 0)
                return;
            if (size < 0) {
                qCDebug(lcSimServer) << "not a Modbus TCP stream, closing:" << m_in.left(16).toHex();
                closeGracefully();
                return;
            }
            const QByteArray frame = m_in.left(size);
            m_in.remove(0, size);
            handle(frame);
        }
    }

    void handle(const QByteArray &request)
    {
        qCDebug(lcSimServer) << "request" << request.toHex();
        QList<QByteArray> replies;
        int delay = 0, split = 0, pause = 0;
        bool reset = false;
        bool alarmReset = false;   // carried out: the unit drops the connection once it answered
        {
            // The state is shared with other threads, so only the socket actions wait until the
            // lock is released.
            QMutexLocker lock(&m_state->mutex);
            ++m_state->requestCount;
            const quint8 function = modbus::functionCode(request);
            // reg and field are the address and the count or value of a function 3 or 6 request;
            // shorter frames log 0 for both.
            const int reg = request.size() >= 12 ? 40001 + ((quint8(request[8]) << 8) | quint8(request[9])) : 0;
            const int field = request.size() >= 12 ? ((quint8(request[10]) << 8) | quint8(request[11])) : 0;
            // The log keeps the latest 10000 requests.
            if (m_state->requestLog.size() >= 10000)
                m_state->requestLog.removeFirst();
            m_state->requestLog.append({modbus::unitId(request), function, reg, field});
            Faults &f = m_state->faults;
            const quint8 unit = modbus::unitId(request);
            // Only a well-formed write of CommandOn to AlarmReset on the controller unit counts.
            const bool resetsAlarms = function == 6 && unit == Device::ControllerUnit && reg == Device::AlarmReset
                && field == Device::CommandOn && request.size() == 12;
            const bool silent = (f.silentAt != 0 && reg == f.silentAt)
                || (m_state->moduleSilent && unit == Device::ModuleUnit);
            // The faults are tried in this order, so a reset wins over a lost or silent request.
            // resetAfterRequests counts down once per request, so 3 resets on the third request;
            // it is then set to -1 so that it fires only once.
            if ((f.resetAfterRequests > 0 && --f.resetAfterRequests == 0) || (f.resetAt != 0 && reg == f.resetAt)) {
                if (f.resetAfterRequests == 0)
                    f.resetAfterRequests = -1;
                reset = true;
            } else if (f.lostAt != 0 && reg == f.lostAt) {
                qCDebug(lcSimServer) << "request lost on purpose";
            } else if (silent) {
                modbus::respond(m_state->model, request);   // it takes effect, unanswered
                // A silent alarm reset still closes the connection: no reply is queued, so pump
                // closes at once.
                alarmReset = resetsAlarms;
            } else {
                QByteArray reply;
                // The request is answered as if it asked for one register fewer, so a read of 10
                // gets 9 words, and the reply is kept out of served below.
                if (f.shortReplyAt != 0 && reg == f.shortReplyAt && function == 3 && field > 1) {
                    QByteArray shorter = request;
                    shorter[10] = char((field - 1) >> 8);
                    shorter[11] = char((field - 1) & 0xFF);
                    reply = modbus::withTransactionId(modbus::respond(m_state->model, shorter), modbus::transactionId(request));
                } else if (f.exceptionReplies > 0) {
                    --f.exceptionReplies;
                    reply = modbus::exceptionReply(request, quint8(f.exceptionCode));
                } else {
                    reply = modbus::respond(m_state->model, request);
                    alarmReset = resetsAlarms;
                }
                if (!reply.isEmpty()) {
                    // Each counted fault spends one unit per reply it changes.
                    if (f.dropReplies > 0) {
                        --f.dropReplies;    // the request took effect; its answer is lost
                    } else {
                        // The stale frame is queued ahead of the real reply.
                        if (f.staleReplies > 0) {
                            --f.staleReplies;
                            replies.append(staleCopy(reply));
                        }
                        // The quint16 cast wraps: transaction id 40000 gives 4464 for the first
                        // flood frame.
                        for (int i = 0; i < f.floodFrames; ++i) {
                            // Frames nobody asked for: a transaction id far from the client's.
                            replies.append(modbus::withTransactionId(reply, quint16(modbus::transactionId(reply) + 30000 + i)));
                        }
                        // Garbage takes the real reply's place, so that reply is neither sent nor
                        // recorded in served.
                        if (f.garbageReplies > 0) {
                            --f.garbageReplies;
                            replies.append(modbus::garbage());
                        } else {
                            replies.append(reply);
                            // What a client may now hold as the unit's words for this read.
                            if (function == 3 && modbus::unitId(request) == 1 && reply.size() >= 9
                                && quint8(reply[7]) == 3 && !(f.shortReplyAt != 0 && reg == f.shortReplyAt)) {
                                // For each start register of a unit 1 read, served holds the words
                                // last sent and a serial that counts the sends. An exception reply
                                // has function byte 0x83 and is left out.
                                UnitState::Served &served = m_state->served[reg];
                                served.words.clear();
                                for (int at = 9; at + 1 < reply.size(); at += 2)
                                    served.words.append(quint16((quint8(reply[at]) << 8) | quint8(reply[at + 1])));
                                ++served.serial;
                            }
                        }
                    }
                    // lastReply holds the genuine reply even when it was dropped or replaced by
                    // garbage, and staleCopy falls back on it.
                    m_state->lastReply = reply;
                }
                // The timing settings apply only to requests that reach this branch.
                delay = f.replyDelayMs;
                split = f.splitBytes;
                pause = f.splitPauseMs;
            }
        }
        if (reset) {
            qCDebug(lcSimServer) << "resetting the connection as asked";
            this->reset();
            return;
        }
        // Socket writes happen outside the lock.
        for (const QByteArray &r : replies)
            send(r, delay, split, pause);
        if (alarmReset) {
            qCDebug(lcSimServer) << "alarms reset: the connection drops once the echo is out";
            // The close waits until the queue is empty, and pump checks this flag once nothing is
            // left.
            m_closeWhenSent = true;
            // The server closes the listener and the other connections, while this one closes
            // itself after the echo.
            m_server->restartAfterAlarmReset(this);
            pump();
        }
    }

    // An earlier reply, as it would arrive late: the previous reply when there is one with
    // another transaction id, otherwise this reply under the transaction id before it.
    QByteArray staleCopy(const QByteArray &reply) const
    {
        const QByteArray &last = m_state->lastReply;
        if (!last.isEmpty() && modbus::transactionId(last) != modbus::transactionId(reply))
            return last;
        // Example: a reply with id 5 whose last reply also had id 5 gives a copy with id 4, and id
        // 0 wraps to 65535.
        return modbus::withTransactionId(reply, quint16(modbus::transactionId(reply) - 1));
    }

    void send(const QByteArray &bytes, int delayMs, int split, int pauseMs)
    {
        // A reply is never due before the previous one, so a short delay cannot overtake a long
        // one.
        qint64 due = std::max(m_clock->elapsed() + std::max(0, delayMs), m_lastDue);
        if (split <= 0) {
            m_out.append({due, bytes});
        } else {
            for (int at = 0; at < bytes.size(); at += split) {
                m_out.append({due, bytes.mid(at, split)});
                due += std::max(1, pauseMs);
            }
            // Steps back over the last added pause, so m_lastDue is the last chunk's time: 13
            // bytes split 5 with pause 20 from 100 go out at 100, 120 and 140, and m_lastDue is
            // 140.
            due -= std::max(1, pauseMs);
        }
        m_lastDue = due;
        pump();
    }

    void pump()
    {
        const qint64 now = m_clock->elapsed();
        // Writes every chunk already due, in queue order.
        while (!m_done && !m_out.isEmpty() && m_out.first().due <= now) {
            qCDebug(lcSimServer) << "reply" << m_out.first().bytes.toHex();
            m_socket->write(m_out.takeFirst().bytes);
            m_socket->flush();
        }
        // The timer is re-armed for the next chunk's due time.
        if (!m_done && !m_out.isEmpty())
            m_timer->start(int(std::max<qint64>(0, m_out.first().due - now)));
        else if (!m_done && m_closeWhenSent)
            closeGracefully();   // what was written still goes out before the FIN
    }

    ModbusServer *m_server;
    QTcpSocket *m_socket;
    UnitState *m_state;
    const QElapsedTimer *m_clock;
    QTimer *m_timer;
    QByteArray m_in;
    QList<Pending> m_out;
    // The due time of the latest queued output, which keeps the queue in time order.
    qint64 m_lastDue = 0;
    bool m_done = false;
    // Set by an alarm reset, so the connection closes once m_out drains.
    bool m_closeWhenSent = false;
};

ModbusServer::ModbusServer(UnitState *state, QObject *parent)
    : QObject(parent), m_state(state), m_server(new QTcpServer(this))
{
    // One time base for the due times of all connections.
    m_clock.start();
    connect(m_server, &QTcpServer::newConnection, this, [this] { accept(); });
}

ModbusServer::~ModbusServer() { close(); }

quint16 ModbusServer::listen(const QHostAddress &address, quint16 port)
{
    // Closing first also cancels a pending relisten through m_listenGeneration. The port returned
    // is the one actually bound, so port 0 gets whichever port the system picks.
    close();
    if (!m_server->listen(address, port)) {
        qCWarning(lcSimServer) << "cannot listen on" << address << port << m_server->errorString();
        return 0;
    }
    return m_server->serverPort();
}

void ModbusServer::close()
{
    ++m_listenGeneration;   // a restart under way does not listen again
    m_server->close();
    for (const QPointer<ModbusConnection> &c : std::as_const(m_connections))
        if (c)
            c->closeGracefully();
    // The list is cleared at once, and each connection deletes itself once finished.
    m_connections.clear();
}

quint16 ModbusServer::port() const { return m_server->isListening() ? m_server->serverPort() : 0; }

bool ModbusServer::isListening() const { return m_server->isListening(); }

int ModbusServer::connectionCount() const
{
    int n = 0;
    // A connection counts only while it exists and has not finished.
    for (const QPointer<ModbusConnection> &c : m_connections)
        n += c && c->isOpen() ? 1 : 0;
    return n;
}

void ModbusServer::resetConnections()
{
    // Every live connection ends with a reset.
    for (const QPointer<ModbusConnection> &c : std::as_const(m_connections))
        if (c)
            c->reset();
    m_connections.clear();
}

void ModbusServer::restartAfterAlarmReset(ModbusConnection *origin)
{
    int downtime = 0;
    {
        QMutexLocker lock(&m_state->mutex);
        downtime = m_state->alarmResetDowntimeMs;
    }
    // A downtime of 0 or less, or a server that is not listening, leaves the link as it is.
    if (downtime <= 0 || !m_server->isListening())
        return;
    // The unit restarts its link: no connection is taken, and the others end, until it is back
    // on the same address and port.
    const QHostAddress address = m_server->serverAddress();
    const quint16 port = m_server->serverPort();
    m_server->close();
    // origin is skipped because it closes itself once its echo has been written.
    for (const QPointer<ModbusConnection> &c : std::as_const(m_connections))
        if (c && c != origin)
            c->closeGracefully();
    // Any later close, listen or restart bumps the generation, and this timer then does nothing: a
    // downtime of 3000 brings the listener back after 3 s only if nothing intervened.
    const quint64 generation = ++m_listenGeneration;
    QTimer::singleShot(downtime, this, [this, address, port, generation] {
        if (generation != m_listenGeneration)
            return;
        if (!m_server->listen(address, port))
            qCWarning(lcSimServer) << "cannot listen again on" << address << port << m_server->errorString();
    });
}

void ModbusServer::accept()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        // Pruning deleted connections keeps the list from growing over many clients.
        m_connections.removeAll(nullptr);
        m_connections.append(new ModbusConnection(socket, m_state, &m_clock, this));
    }
}

} // namespace sim
