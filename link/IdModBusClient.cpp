/*
 * Talks Modbus TCP to a unit over a non-blocking socket watched by a QSocketNotifier, so all its
 * work runs in the Qt event loop. Read and write calls become Requests in a queue, and sendNext
 * puts one request in flight at a time: it sends the frame and starts the deadline and the waiting
 * timer. onReadable collects bytes, scans them into frames and decides the in-flight request by
 * the frame with its transaction id; complete then sends the next request. A request's Done
 * callback gets the reply, a time-out, or Dropped/SocketFailed when the connection closes.
 */
#include "link/IdModBusClient.h"

#include "link/ModbusFrame.h"
#include "link/SocketError.h"

#include <QLoggingCategory>
#include <QSocketNotifier>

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
// Fills addr with an IPv4 address and the port. A dotted address is taken as it is; otherwise the
// trimmed name is looked up and its first result is used. Returns false for an empty or
// unresolvable name.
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

// Bytes taken off the socket in one notification: a peer that floods the connection cannot keep
// the UI thread in the receive loop.
constexpr int MaxBytesPerWake = 64 * 1024;

// Every function other than ReadHoldingRegisters is called a write in error texts.
QString functionName(quint8 function)
{
    return function == ModbusFrame::ReadHoldingRegisters ? QStringLiteral("read") : QStringLiteral("write");
}
} // namespace

TIdModBusClient::TIdModBusClient(QObject *parent) : QObject(parent)
{
    // Both timers are single-shot and are restarted for each request by sendNext. The waiting
    // timer raises the waiting flag after WaitingAfterMs without a reply, and the deadline fails
    // the request.
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, &TIdModBusClient::onDeadline);
    m_waitingTimer.setSingleShot(true);
    m_waitingTimer.setInterval(WaitingAfterMs);
    connect(&m_waitingTimer, &QTimer::timeout, this, [this] { setWaiting(true); });
}

TIdModBusClient::~TIdModBusClient()
{
    // Nothing is reported from a client being destroyed.
    OnDisconnected = nullptr;
    // Pending Done callbacks are dropped unheard, and deferred completions posted with singleShot
    // on this object go with it.
    m_queue.clear();
    m_inFlight.reset();
    delete m_readNotifier;
    if (m_fd >= 0)
        ::close(m_fd);
}

std::string TIdModBusClient::endpoint() const
{
    return (Host + QLatin1Char(':') + QString::number(Port)).toStdString();
}

void TIdModBusClient::Connect()
{
    // Connect on an open client throws rather than replacing its socket.
    if (m_fd >= 0)
        throw ModbusError("Already connected.");
    sockaddr_in addr;
    // An unresolvable host is reported as EADDRNOTAVAIL, in the same SocketError form as a failed
    // connect.
    if (!resolve(Host, Port, addr))
        throw SocketError::fromErrno(EADDRNOTAVAIL, "connect to " + endpoint());

    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw SocketError::fromErrno(errno, "socket");
    // OSDependent leaves SO_REUSEADDR at the system default, while On and Off set it explicitly.
    // Failures of this setsockopt call and of the TCP_NODELAY one are ignored.
    if (ReuseSocketOption != ReuseSocket::OSDependent) {
        const int on = ReuseSocketOption == ReuseSocket::On ? 1 : 0;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    }
    const int noDelay = UseNagle ? 0 : 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);

    // The connect itself is bounded by ConnectTimeout (200 ms by default).
    int err = 0;
    if (::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
        err = errno;
        // EINPROGRESS is the usual answer of a non-blocking connect. The code waits for
        // writability up to ConnectTimeout (a negative value counts as 0), then reads SO_ERROR to
        // learn the outcome; no answer in time counts as ETIMEDOUT.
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
    // The socket is closed on failure and m_fd stays -1, so Connect can be tried again.
    if (err != 0) {
        ::close(fd);
        throw SocketError::fromErrno(err, "connect to " + endpoint());
    }
    m_fd = fd;
    ++m_generation;
    // Each connection starts by addressing Device::ControllerUnit, with transaction ids counting
    // from 1 again, because nextTransactionId increments before it returns.
    UnitID = Device::ControllerUnit;
    m_buffer.clear();
    LastTransactionID = 0;
    m_readNotifier = new QSocketNotifier(qintptr(m_fd), QSocketNotifier::Read, this);
    connect(m_readNotifier, &QSocketNotifier::activated, this, &TIdModBusClient::onReadable);
    qCDebug(lcLink) << "connected to" << Host << Port;
    if (OnConnected)
        OnConnected();
    // enqueue refuses requests while there is no socket, so whatever goes out here was queued by
    // OnConnected.
    sendNext();
}

void TIdModBusClient::Disconnect()
{
    ModbusResult dropped;
    dropped.status = ModbusResult::Dropped;
    dropped.error = QStringLiteral("the connection was closed");
    closeConnection(dropped);
}

void TIdModBusClient::closeConnection(const ModbusResult &inFlightResult)
{
    // Closing a client that is already closed does nothing and runs no callback, so Disconnect may
    // be called twice.
    if (m_fd < 0)
        return;
    delete m_readNotifier;
    m_readNotifier = nullptr;
    ::close(m_fd);
    m_fd = -1;
    m_buffer.clear();
    m_deadline.stop();
    m_waitingTimer.stop();
    qCDebug(lcLink) << "disconnected from" << Host << Port;
    // What was asked of the closed connection no longer counts; it hears so after the close
    // is reported.
    std::unique_ptr<Request> inFlight = std::move(m_inFlight);
    std::deque<Request> queued;
    queued.swap(m_queue);
    if (OnDisconnected)
        OnDisconnected();
    setWaiting(false);
    if (inFlight)
        finish(*inFlight, inFlightResult);
    ModbusResult dropped;
    dropped.status = ModbusResult::Dropped;
    dropped.error = QStringLiteral("the connection was closed");
    for (Request &r : queued)
        finish(r, dropped);
}

// The in-flight request gets SocketFailed with the errno text, and queued requests get Dropped.
// m_lastFailure is set only while closeConnection runs.
void TIdModBusClient::failConnection(int errorNumber, const char *context)
{
    ModbusResult r;
    r.status = ModbusResult::SocketFailed;
    r.error = QString::fromLocal8Bit(SocketError::fromErrno(errorNumber, std::string(context) + " " + endpoint()).what());
    qCDebug(lcLink) << "socket failure:" << r.error;
    m_lastFailure = r.error;
    closeConnection(r);
    m_lastFailure.clear();
}

quint16 TIdModBusClient::nextTransactionId()
{
    // After 65535 the next id is 0.
    LastTransactionID = LastTransactionID == 65535 ? 0 : quint16(LastTransactionID + 1);
    return LastTransactionID;
}

void TIdModBusClient::ReadHoldingRegisters(int reg, int count, Done done)
{
    enqueue({ModbusFrame::ReadHoldingRegisters, reg, 0, count, UnitID, std::move(done)});
}

void TIdModBusClient::WriteRegister(int reg, qint16 value, Done done)
{
    enqueue({ModbusFrame::WriteSingleRegister, reg, quint16(value), 0, UnitID, std::move(done)});
}

void TIdModBusClient::enqueue(Request r)
{
    // A reg equal to BaseRegister gives address 0. A reg that maps outside 0..65535 is refused as
    // Malformed, just as any request is refused as NotConnected when there is no socket.
    const int address = r.reg - BaseRegister;
    if (m_fd < 0 || address < 0 || address > 65535) {
        // Completed later, never inside the call, like every other request.
        ModbusResult result;
        result.status = m_fd < 0 ? ModbusResult::NotConnected : ModbusResult::Malformed;
        result.error = m_fd < 0 ? QStringLiteral("not connected to %1").arg(QString::fromStdString(endpoint()))
                                : QStringLiteral("register %1 is outside the Modbus address range").arg(r.reg);
        // Counts the completions still waiting in the event loop; each one lowers the count when
        // it runs.
        ++m_deferred;
        QTimer::singleShot(0, this, [this, done = std::move(r.done), result] {
            --m_deferred;
            if (done)
                done(result);
        });
        return;
    }
    m_queue.push_back(std::move(r));
    sendNext();
}

void TIdModBusClient::discardWaitingBytes()
{
    // Whatever arrived before this request (a late reply, bytes nobody asked for) is not its
    // answer, even if it carries the next transaction id.
    char chunk[512];
    int total = 0;
    for (;;) {
        // The drain stops at about MaxBytesPerWake bytes, or when recv returns 0 or an error; a
        // peer that closed is left for onReadable to notice.
        const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, MSG_DONTWAIT);
        if (n > 0) {
            total += int(n);
            if (total < MaxBytesPerWake)
                continue;
        }
        break;
    }
    if (total)
        qCDebug(lcLink) << total << "bytes waiting before the request were dropped";
    m_buffer.clear();
}

void TIdModBusClient::sendNext()
{
    // Only one request is outstanding at a time; the next one leaves from complete once this one
    // is decided.
    if (m_inFlight || m_queue.empty() || m_fd < 0)
        return;
    // The request moves into m_inFlight before the send can fail, so failConnection reports it as
    // in flight with SocketFailed.
    m_inFlight = std::make_unique<Request>(std::move(m_queue.front()));
    m_queue.pop_front();
    Request &r = *m_inFlight;
    discardWaitingBytes();
    // Ids are given at send time, not at enqueue time, so they run consecutively on the wire.
    r.tid = nextTransactionId();
    const quint16 address = quint16(r.reg - BaseRegister);
    const QByteArray request = r.function == ModbusFrame::ReadHoldingRegisters
        ? ModbusFrame::buildReadRequest(r.tid, r.unitId, address, r.count)
        : ModbusFrame::buildWriteRequest(r.tid, r.unitId, address, r.field);
    qCDebug(lcFrames) << "->" << request.toHex(' ');
    // One request of 12 bytes on a connection with nothing else outstanding: the socket takes
    // it whole or the connection is in trouble.
    ssize_t n;
    do {
        // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE; the failure comes back as EPIPE
        // instead.
        n = ::send(m_fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    if (n != request.size()) {
        // EPIPE is reported as ECONNRESET, and a partial send as EAGAIN.
        const int err = n < 0 ? (errno == EPIPE ? ECONNRESET : errno) : EAGAIN;
        failConnection(err, "send to");
        return;
    }
    // The deadline covers the whole reply: trickling bytes do not extend it.
    m_deadline.start(int(std::min<quint32>(TimeOut, 24u * 3600u * 1000u)));
    m_waitingTimer.start();
}

void TIdModBusClient::onReadable()
{
    if (m_fd < 0)
        return;
    char chunk[512];
    int taken = 0;
    // Bytes left over after the cap make the notifier fire again.
    while (taken < MaxBytesPerWake) {
        const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, MSG_DONTWAIT);
        // recv returning 0 means the peer closed the connection.
        if (n == 0) {
            failConnection(ECONNRESET, "connection closed by");
            return;
        }
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                return;
            failConnection(errno, "receive from");
            return;
        }
        taken += int(n);
        // With nothing in flight, bytes are dropped rather than buffered, so they cannot pass for
        // the next reply.
        if (!m_inFlight) {
            qCDebug(lcLink) << n << "unsolicited bytes dropped";
            continue;
        }
        m_buffer.append(chunk, int(n));
        // Complete frames come off the front: one under another transaction id (a late answer
        // to an earlier request) is dropped; the one for the request in flight decides it.
        while (m_inFlight) {
            const ModbusFrame::Scan scan = ModbusFrame::scanFrame(m_buffer);
            if (scan.status == ModbusFrame::Scan::Incomplete)
                break;
            // A malformed stream cannot be resynchronised: the request fails as Malformed, and
            // complete clears the buffer.
            if (scan.status == ModbusFrame::Scan::Malformed) {
                qCDebug(lcLink) << "malformed reply dropped:" << m_buffer.left(MaxReplySize).toHex(' ');
                ModbusResult r;
                r.status = ModbusResult::Malformed;
                r.error = QStringLiteral("malformed reply to the %1 of %2").arg(functionName(m_inFlight->function)).arg(m_inFlight->reg);
                complete(r);
                break;
            }
            const QByteArray frame = m_buffer.left(scan.size);
            m_buffer.remove(0, scan.size);
            qCDebug(lcFrames) << "<-" << frame.toHex(' ');
            // A frame under another id is removed and skipped, for example a reply that arrives
            // after its request timed out.
            if (ModbusFrame::transactionId(frame) != m_inFlight->tid)
                continue;
            const Request &req = *m_inFlight;
            const ModbusFrame::Reply reply = ModbusFrame::checkReply(frame, req.function, req.count);
            ModbusResult r;
            switch (reply.kind) {
            case ModbusFrame::Reply::Ok:
                r.status = ModbusResult::Ok;
                r.words = reply.words;
                break;
            case ModbusFrame::Reply::Exception:
                r.status = ModbusResult::Exception;
                r.exceptionCode = reply.exceptionCode;
                r.error = QStringLiteral("the unit refused the %1 of %2: %3")
                              .arg(functionName(req.function)).arg(req.reg).arg(ModbusFrame::exceptionName(reply.exceptionCode));
                if (OnResponseError)
                    OnResponseError(req.function, reply.exceptionCode, frame);
                break;
            case ModbusFrame::Reply::Mismatch:
                r.status = ModbusResult::Mismatch;
                r.error = QStringLiteral("the reply to the %1 of %2 had function code %3")
                              .arg(functionName(req.function)).arg(req.reg).arg(reply.function);
                if (OnResponseMismatch)
                    OnResponseMismatch(req.function, reply.function, frame);
                break;
            case ModbusFrame::Reply::Malformed:
                r.status = ModbusResult::Malformed;
                r.error = QStringLiteral("the reply to the %1 of %2 does not match the request")
                              .arg(functionName(req.function)).arg(req.reg);
                break;
            }
            // A handler above may have closed the connection.
            if (m_inFlight)
                complete(r);
        }
        // failConnection or a handler may have closed the socket, and reading on would use a
        // closed descriptor.
        if (m_fd < 0)
            return;
    }
}

void TIdModBusClient::onDeadline()
{
    // A deadline that fires after the request was already completed is ignored.
    if (!m_inFlight)
        return;
    ModbusResult r;
    r.status = ModbusResult::TimedOut;
    r.error = QStringLiteral("no reply from %1 to the %2 of %3 within %4 ms")
                  .arg(QString::fromStdString(endpoint()), functionName(m_inFlight->function))
                  .arg(m_inFlight->reg)
                  .arg(TimeOut);
    complete(r);
}

void TIdModBusClient::complete(ModbusResult result)
{
    m_deadline.stop();
    m_waitingTimer.stop();
    // Bytes beyond the frame that answered are no one's.
    m_buffer.clear();
    // m_inFlight is emptied before Done runs, so a request queued by Done is sent at once. The
    // sendNext below then finds it in flight and does nothing.
    std::unique_ptr<Request> done = std::move(m_inFlight);
    setWaiting(false);
    if (done)
        finish(*done, std::move(result));
    sendNext();
}

void TIdModBusClient::finish(Request &r, ModbusResult result)
{
    Done done = std::move(r.done);
    if (done)
        done(result);
    // Because closeConnection has already emptied the in-flight slot and the queue, idle is
    // emitted after each request it finishes.
    if (!m_inFlight && m_queue.empty())
        emit idle();
}

void TIdModBusClient::setWaiting(bool waiting)
{
    // waitingChanged is emitted only when the flag actually changes.
    if (waiting == m_waiting)
        return;
    m_waiting = waiting;
    emit waitingChanged(waiting);
}
