#pragma once
// The terminal's one Modbus TCP client: a blocking exchange on the UI thread, one request on
// the wire at a time, functions 3 and 6 only.
#include <QByteArray>
#include <QString>
#include <QVector>
#include <QtGlobal>
#include <functional>

class TIdModBusClient {
public:
    enum class ReuseSocket { Off, OSDependent, On };

    TIdModBusClient() = default;
    ~TIdModBusClient();
    TIdModBusClient(const TIdModBusClient &) = delete;
    TIdModBusClient &operator=(const TIdModBusClient &) = delete;

    // Settings; a change applies to the next operation or connection.
    QString Host;
    quint16 Port = 502;
    quint8 UnitID = 1;
    int BaseRegister = 40001;          // register R travels as wire address R - BaseRegister
    quint32 TimeOut = 3000;            // ms for a whole reply; 0: take what is already there
    int ReadTimeout = 20;              // ms of one wait for bytes inside the reply loop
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

    // Opens the connection within ConnectTimeout and resets the transaction counter.
    // Raises SocketError when it cannot, ModbusError when already connected.
    void Connect();
    // Closes the socket if it is open on this side and reports it; otherwise does nothing.
    void Disconnect();
    // True while the connection is open and has not failed.
    bool Connected() const;

    // Reads `count` holding registers from `reg` (at most 125 travel). `out` always receives
    // `count` words, 0 where the reply carried none. True on a matching reply; false on a
    // time-out, an exception, a mismatched or malformed reply. Raises SocketError when not
    // connected or when the socket fails.
    bool ReadHoldingRegisters(int reg, int count, QVector<quint16> &out);
    // Writes one holding register; true when the device echoed function 6.
    bool WriteRegister(int reg, qint16 value);

    // Forgets whatever bytes were received and not yet taken as a reply.
    void ClearReceiveBuffer() { m_buffer.clear(); }
    int bufferedBytes() const { return int(m_buffer.size()); }

private:
    bool exchange(quint8 function, int reg, quint16 field, int count, QVector<quint16> *out);
    quint16 nextTransactionId();
    quint16 wireAddress(int reg) const;
    void sendAll(const QByteArray &bytes);
    bool receiveAvailable();           // false when the peer closed the connection
    void waitReadable(int ms);
    [[noreturn]] void fail(int errorNumber, const char *context);

    int m_fd = -1;
    bool m_failed = false;             // the peer closed or the socket failed; still open on this side
    QByteArray m_buffer;
};
