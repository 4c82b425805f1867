#pragma once
// The terminal's one Modbus TCP client, functions 3 and 6 only. Exchanges are asynchronous on
// the UI thread: a request goes out, the reply completes it later through the socket's
// notifier, and the UI keeps running meanwhile. One request is on the wire at a time; the
// others wait in order behind it. Any socket failure closes the connection through one path
// (Disconnect and OnDisconnected), so a dead link always shows.
#include "core/Device.h"
#include "link/ModbusResult.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVector>
#include <QtGlobal>
#include <deque>
#include <functional>
#include <memory>

class QSocketNotifier;


class TIdModBusClient : public QObject {
    Q_OBJECT
public:
    enum class ReuseSocket { Off, OSDependent, On };
    using Done = std::function<void(const ModbusResult &)>;

    // A reply is at most this long: the 7-byte header and 253 bytes of PDU.
    static constexpr int MaxReplySize = 260;
    // A reply awaited longer than this is shown as waiting.
    static constexpr int WaitingAfterMs = 500;

    explicit TIdModBusClient(QObject *parent = nullptr);
    ~TIdModBusClient() override;
    TIdModBusClient(const TIdModBusClient &) = delete;
    TIdModBusClient &operator=(const TIdModBusClient &) = delete;

    // Settings; a change applies to the next request or connection.
    QString Host;
    quint16 Port = Device::DefaultPort;
    // The unit identifier a request is made for; each request keeps the one in force when it was
    // made, whenever it goes out. Connect sets it back to the controller.
    quint8 UnitID = Device::ControllerUnit;
    int BaseRegister = Device::BaseRegister;   // register R travels as wire address R - BaseRegister
    quint32 TimeOut = 3000;            // ms from sending a request to the end of its reply
    int ConnectTimeout = 200;          // ms to open the TCP connection
    bool UseNagle = false;
    ReuseSocket ReuseSocketOption = ReuseSocket::Off;
    quint16 LastTransactionID = 0;

    std::function<void()> OnConnected;
    std::function<void()> OnDisconnected;
    // (function code of the request, exception code, reply frame)
    std::function<void(quint8, quint8, const QByteArray &)> OnResponseError;
    // (function code of the request, function code of the reply, reply frame)
    std::function<void(quint8, quint8, const QByteArray &)> OnResponseMismatch;

    // Opens the connection within ConnectTimeout, addressed to the controller (UnitID back to 1),
    // and resets the transaction counter.
    // Raises SocketError when it cannot, ModbusError when already connected.
    void Connect();
    // Closes the connection if it is open and reports it. What is in flight and waiting is
    // dropped: each completes with Dropped, after the close is reported.
    void Disconnect();
    bool Connected() const { return m_fd >= 0; }
    // Why the connection last closed on its own (a socket failure); empty when it was closed by
    // Disconnect or is open. OnDisconnected can tell a lost connection from a closed one.
    QString LastFailure() const { return m_lastFailure; }
    // Counts the connections opened: a step that started on one connection can tell that it is
    // gone, even when another is open now.
    quint64 connectionNumber() const { return m_generation; }

    // Reads `count` holding registers from `reg` (at most 125 travel: the words of an Ok result
    // are min(count, 125)). `done` runs once, later, never inside this call.
    void ReadHoldingRegisters(int reg, int count, Done done);
    // Writes one holding register; Ok when the device echoed function 6.
    void WriteRegister(int reg, qint16 value, Done done);

    // Requests in flight and waiting.
    int pending() const { return int(m_queue.size()) + (m_inFlight ? 1 : 0) + m_deferred; }
    // True while a reply has been awaited longer than WaitingAfterMs.
    bool waiting() const { return m_waiting; }
    int bufferedBytes() const { return int(m_buffer.size()); }

signals:
    void waitingChanged(bool waiting);
    void idle();                       // the last pending request completed

private:
    struct Request {
        quint8 function;
        int reg;
        quint16 field;                 // write: the value
        int count;                     // read: registers
        quint8 unitId;
        Done done;
        quint16 tid = 0;
    };

    void enqueue(Request r);
    void sendNext();
    void onReadable();
    void onDeadline();
    void complete(ModbusResult result);
    void failConnection(int errorNumber, const char *context);
    void closeConnection(const ModbusResult &inFlightResult);
    void setWaiting(bool waiting);
    void discardWaitingBytes();
    void finish(Request &r, ModbusResult result);
    quint16 nextTransactionId();
    std::string endpoint() const;

    int m_fd = -1;
    QSocketNotifier *m_readNotifier = nullptr;
    std::unique_ptr<Request> m_inFlight;
    std::deque<Request> m_queue;
    QByteArray m_buffer;
    QTimer m_deadline;
    QTimer m_waitingTimer;
    bool m_waiting = false;
    int m_deferred = 0;
    QString m_lastFailure;                // results of requests that could not be sent, on their way
    quint64 m_generation = 0;          // the connection a request belongs to
};
