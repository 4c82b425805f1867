#pragma once
// A Modbus TCP client at byte level for the simulator's tests: sends exact frames, collects
// exactly what comes back and how it arrived.
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpSocket>

class RawClient {
public:
    explicit RawClient(quint16 port, const QHostAddress &host = QHostAddress::LocalHost)
    {
        socket.connectToHost(host, port);
        socket.waitForConnected(3000);
    }

    bool connected() const { return socket.state() == QAbstractSocket::ConnectedState; }

    void send(const QByteArray &bytes)
    {
        socket.write(bytes);
        socket.flush();
    }
    void sendHex(const char *hex) { send(QByteArray::fromHex(hex)); }

    // Reads until n bytes have come or timeoutMs has passed; counts the reads it took.
    QByteArray read(int n, int timeoutMs = 3000)
    {
        QByteArray got;
        reads = 0;
        QElapsedTimer t;
        t.start();
        while (got.size() < n && t.elapsed() < timeoutMs) {
            if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(int(timeoutMs - t.elapsed())))
                break;
            const QByteArray chunk = socket.read(n - got.size());
            if (!chunk.isEmpty()) {
                ++reads;
                got += chunk;
            }
        }
        return got;
    }

    // Whether anything at all arrives within ms.
    bool silentFor(int ms) { return socket.bytesAvailable() == 0 && !socket.waitForReadyRead(ms); }

    QTcpSocket socket;
    int reads = 0;
};
