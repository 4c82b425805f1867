#pragma once
// How one Modbus exchange ended, as the client reports it to whoever asked.
#include <QString>
#include <QVector>
#include <QtGlobal>

// How one exchange ended.
struct ModbusResult {
    enum Status {
        Ok,            // the matching reply: words for a read, the echo for a write
        TimedOut,      // no matching reply before the deadline
        Exception,     // the device answered with an exception (exceptionCode)
        Mismatch,      // a reply with another function code
        Malformed,     // a reply that is no answer to the request (framing, byte count)
        SocketFailed,  // the connection failed under the exchange (it is closed now)
        NotConnected,  // nothing was sent: no connection
        Dropped,       // nothing was sent, or the reply no longer counts: the connection was closed
    };
    Status status = NotConnected;
    QVector<quint16> words;
    quint8 exceptionCode = 0;
    QString error;     // what happened, for messages and logs

    bool ok() const { return status == Ok; }
    // The device could not be reached at all (the "raised" outcome of a blocking call).
    bool unreachable() const { return status == SocketFailed || status == NotConnected || status == Dropped; }
};
