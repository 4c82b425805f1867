#include "link/IdModBusClient.h"

#include "link/ModbusFrame.h"
#include "link/SocketError.h"

#include <QElapsedTimer>
#include <QLoggingCategory>

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcLink, "link", QtWarningMsg)
Q_LOGGING_CATEGORY(lcFrames, "link.frames", QtWarningMsg)

namespace {
std::string endpoint(const QString &host, quint16 port)
{
    return (host + QLatin1Char(':') + QString::number(port)).toStdString();
}

bool resolve(const QString &host, quint16 port, sockaddr_in &addr)
{
    addr = {};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    const QByteArray h = host.trimmed().toLatin1();
    if (inet_pton(AF_INET, h.constData(), &addr.sin_addr) == 1)
        return true;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *res = nullptr;
    if (h.isEmpty() || getaddrinfo(h.constData(), nullptr, &hints, &res) != 0 || !res)
        return false;
    addr.sin_addr = reinterpret_cast<sockaddr_in *>(res->ai_addr)->sin_addr;
    freeaddrinfo(res);
    return true;
}
} // namespace

TIdModBusClient::~TIdModBusClient()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void TIdModBusClient::fail(int errorNumber, const char *context)
{
    m_failed = true;
    throw SocketError::fromErrno(errorNumber, std::string(context) + " " + endpoint(Host, Port));
}

void TIdModBusClient::Connect()
{
    if (m_fd >= 0)
        throw ModbusError("Already connected.");
    sockaddr_in addr;
    if (!resolve(Host, Port, addr))
        throw SocketError::fromErrno(EADDRNOTAVAIL, "connect to " + endpoint(Host, Port));

    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw SocketError::fromErrno(errno, "socket");
    if (ReuseSocketOption != ReuseSocket::OSDependent) {
        const int on = ReuseSocketOption == ReuseSocket::On ? 1 : 0;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    }
    const int noDelay = UseNagle ? 0 : 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);

    int err = 0;
    if (::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
        err = errno;
        if (err == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            int n;
            do {
                n = ::poll(&p, 1, std::max(ConnectTimeout, 0));
            } while (n < 0 && errno == EINTR);
            if (n == 0) {
                err = ETIMEDOUT;
            } else {
                socklen_t len = sizeof err;
                ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
            }
        }
    }
    if (err != 0) {
        ::close(fd);
        throw SocketError::fromErrno(err, "connect to " + endpoint(Host, Port));
    }
    m_fd = fd;
    m_failed = false;
    m_buffer.clear();
    LastTransactionID = 0;
    qCDebug(lcLink) << "connected to" << Host << Port;
    if (OnConnected)
        OnConnected();
}

void TIdModBusClient::Disconnect()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
    m_failed = false;
    qCDebug(lcLink) << "disconnected from" << Host << Port;
    if (OnDisconnected)
        OnDisconnected();
}

bool TIdModBusClient::Connected() const
{
    return m_fd >= 0 && !m_failed;
}

quint16 TIdModBusClient::nextTransactionId()
{
    LastTransactionID = LastTransactionID == 65535 ? 0 : quint16(LastTransactionID + 1);
    return LastTransactionID;
}

quint16 TIdModBusClient::wireAddress(int reg) const
{
    const int address = reg - BaseRegister;
    if (address < 0 || address > 65535)
        throw ModbusError("Register " + std::to_string(reg) + " is outside the Modbus address range.");
    return quint16(address);
}

bool TIdModBusClient::ReadHoldingRegisters(int reg, int count, QVector<quint16> &out)
{
    out = QVector<quint16>(std::max(count, 0), 0);
    return exchange(ModbusFrame::ReadHoldingRegisters, reg, 0, count, &out);
}

bool TIdModBusClient::WriteRegister(int reg, qint16 value)
{
    return exchange(ModbusFrame::WriteSingleRegister, reg, quint16(value), 0, nullptr);
}

void TIdModBusClient::sendAll(const QByteArray &bytes)
{
    int sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(m_fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n > 0) {
            sent += int(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{m_fd, POLLOUT, 0};
            if (::poll(&p, 1, int(std::max<quint32>(TimeOut, 1000))) == 0)
                fail(ETIMEDOUT, "send to");
            continue;
        }
        // A broken pipe is the peer having reset the connection.
        fail(errno == EPIPE ? ECONNRESET : errno, "send to");
    }
}

bool TIdModBusClient::receiveAvailable()
{
    char chunk[512];
    for (;;) {
        const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
        if (n > 0) {
            m_buffer.append(chunk, int(n));
            continue;
        }
        if (n == 0)
            return false;
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return true;
        fail(errno, "receive from");
    }
}

void TIdModBusClient::waitReadable(int ms)
{
    pollfd p{m_fd, POLLIN, 0};
    int n;
    do {
        n = ::poll(&p, 1, std::max(ms, 0));
    } while (n < 0 && errno == EINTR);
    if (n < 0)
        fail(errno, "wait for");
}

bool TIdModBusClient::exchange(quint8 function, int reg, quint16 field, int count, QVector<quint16> *out)
{
    if (!Connected())
        throw SocketError::fromErrno(ENOTCONN, "Modbus exchange with " + endpoint(Host, Port));

    const quint16 address = wireAddress(reg);
    const quint16 tid = nextTransactionId();
    const QByteArray request = function == ModbusFrame::ReadHoldingRegisters
        ? ModbusFrame::buildReadRequest(tid, UnitID, address, count)
        : ModbusFrame::buildWriteRequest(tid, UnitID, address, field);
    qCDebug(lcFrames) << "->" << request.toHex(' ');
    sendAll(request);

    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const bool open = receiveAvailable();
        // Take complete frames off the front of the buffer: a reply to an earlier request (its
        // answer came too late) is dropped; the one for this request decides the result.
        for (;;) {
            const ModbusFrame::Scan scan = ModbusFrame::scanFrame(m_buffer);
            if (scan.status == ModbusFrame::Scan::Incomplete)
                break;
            if (scan.status == ModbusFrame::Scan::Malformed) {
                qCDebug(lcLink) << "malformed reply dropped:" << m_buffer.toHex(' ');
                m_buffer.clear();
                return false;
            }
            const QByteArray frame = m_buffer.left(scan.size);
            m_buffer.remove(0, scan.size);
            qCDebug(lcFrames) << "<-" << frame.toHex(' ');
            if (ModbusFrame::transactionId(frame) != tid)
                continue;

            const ModbusFrame::Reply reply = ModbusFrame::checkReply(frame, function, count);
            switch (reply.kind) {
            case ModbusFrame::Reply::Ok:
                if (out)
                    *out = reply.words;
                return true;
            case ModbusFrame::Reply::Exception:
                if (OnResponseError)
                    OnResponseError(function, reply.exceptionCode, frame);
                return false;
            case ModbusFrame::Reply::Mismatch:
                if (OnResponseMismatch)
                    OnResponseMismatch(function, reply.function, frame);
                return false;
            case ModbusFrame::Reply::Malformed:
                m_buffer.clear();
                return false;
            }
        }
        if (!open)
            fail(ECONNRESET, "connection closed by");
        if (TimeOut == 0)
            return false;
        const qint64 left = qint64(TimeOut) - clock.elapsed();
        if (left <= 0)
            return false;
        waitReadable(int(std::min<qint64>(ReadTimeout > 0 ? ReadTimeout : 1, left)));
    }
}
