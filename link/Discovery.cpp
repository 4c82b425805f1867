#include "link/Discovery.h"

#include "link/SocketError.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QNetworkInterface>
#include <QSet>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <algorithm>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcDiscovery, "link.discovery", QtWarningMsg)

namespace {

// The search's socket, open for one search: bound to any address and a port of the system's
// choosing, allowed to broadcast; the replies come back to it.
class SearchSocket {
public:
    SearchSocket()
    {
        m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (m_fd < 0)
            throw SocketError::fromErrno(errno, "open the search socket");
        const int on = 1;
        if (::setsockopt(m_fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0)
            fail("allow broadcasts on the search socket");
        sockaddr_in any{};
        any.sin_family = AF_INET;
        any.sin_addr.s_addr = htonl(INADDR_ANY);
        if (::bind(m_fd, reinterpret_cast<sockaddr *>(&any), sizeof any) != 0)
            fail("bind the search socket");
    }
    ~SearchSocket() { ::close(m_fd); }
    SearchSocket(const SearchSocket &) = delete;
    SearchSocket &operator=(const SearchSocket &) = delete;
    int fd() const { return m_fd; }

private:
    [[noreturn]] void fail(const char *what)
    {
        const int err = errno;
        ::close(m_fd);
        throw SocketError::fromErrno(err, what);
    }
    int m_fd;
};

std::string endpoint(const QHostAddress &address, quint16 port)
{
    return (address.toString() + QLatin1Char(':') + QString::number(port)).toStdString();
}

// Sends the request to every target. One target refusing (an interface without a route, say) does
// not stop the search while another one takes it; none taking it is the "no network" failure.
void sendRequest(int fd, const QByteArray &request, const QList<QHostAddress> &targets, quint16 port)
{
    int firstError = 0;
    QHostAddress firstFailed;
    bool sent = false;
    for (const QHostAddress &target : targets) {
        bool isV4 = false;
        const quint32 v4 = target.toIPv4Address(&isV4);
        int err = EAFNOSUPPORT;
        if (isV4) {
            sockaddr_in to{};
            to.sin_family = AF_INET;
            to.sin_port = htons(port);
            to.sin_addr.s_addr = htonl(v4);
            ssize_t n;
            do {
                n = ::sendto(fd, request.constData(), size_t(request.size()), 0,
                             reinterpret_cast<sockaddr *>(&to), sizeof to);
            } while (n < 0 && errno == EINTR);
            err = n < 0 ? errno : 0;
        }
        if (err == 0) {
            sent = true;
            qCDebug(lcDiscovery) << "request of" << request.size() << "bytes to" << target << port;
        } else if (firstError == 0) {
            firstError = err;
            firstFailed = target;
        }
    }
    if (!sent)
        throw SocketError::fromErrno(firstError ? firstError : EDESTADDRREQ,
                                     "send the search request to " + endpoint(firstFailed, port));
}

// Waits up to waitMs for one datagram and takes its first bytes (a longer one is cut, the rest
// dropped with it). Empty after a time-out or an error that only reports an earlier send.
// How often the search runs its ProcessEvents hook while it waits for a datagram.
constexpr int WaitSliceMs = 20;

QByteArray receiveOne(int fd, int waitMs)
{
    pollfd p{fd, POLLIN, 0};
    int n;
    do {
        n = ::poll(&p, 1, std::max(waitMs, 0));
    } while (n < 0 && errno == EINTR);
    if (n < 0)
        throw SocketError::fromErrno(errno, "wait for search replies");
    if (n == 0)
        return {};
    char buffer[DiscoveryDatagram::ReplySize];
    const ssize_t got = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (got >= 0)
        return QByteArray(buffer, int(got));
    switch (errno) {
    case EAGAIN:
    case EINTR:
    case ECONNREFUSED:   // a target without a listener, reported by ICMP
    case EHOSTUNREACH:
    case ENETUNREACH:
    case EHOSTDOWN:
        return {};
    default:
        throw SocketError::fromErrno(errno, "receive search replies");
    }
}

// Waits until the socket holds a datagram or ms pass. In the application's thread its events
// run meanwhile, each as it comes: a poll running alongside gets its replies at once, not at
// the end of the wait.
void awaitReadable(int fd, int ms)
{
    if (ms <= 0)
        return;
    const QCoreApplication *app = QCoreApplication::instance();
    if (!app || app->thread() != QThread::currentThread()) {
        pollfd p{fd, POLLIN, 0};
        while (::poll(&p, 1, ms) < 0 && errno == EINTR) {
        }
        return;
    }
    QEventLoop loop;
    QSocketNotifier readable(qintptr(fd), QSocketNotifier::Read);
    QObject::connect(&readable, &QSocketNotifier::activated, &loop, &QEventLoop::quit);
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

Discovery::Discovery()
    : ProcessEvents([] {
          if (QCoreApplication::instance())
              QCoreApplication::processEvents();
      })
{
}

QList<QHostAddress> Discovery::broadcastTargets()
{
    QList<QHostAddress> targets{QHostAddress(QHostAddress::Broadcast)};
    const auto wanted = QNetworkInterface::IsUp | QNetworkInterface::CanBroadcast;
    for (const QNetworkInterface &nif : QNetworkInterface::allInterfaces()) {
        if ((nif.flags() & wanted) != wanted || nif.flags().testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry &entry : nif.addressEntries()) {
            if (entry.ip().protocol() != QAbstractSocket::IPv4Protocol)
                continue;
            QHostAddress broadcast = entry.broadcast();
            // An address set without a broadcast address still has the subnet's.
            const int prefix = entry.prefixLength();
            if (broadcast.isNull() && prefix >= 0 && prefix < 31) {
                const quint32 mask = prefix == 0 ? 0 : ~quint32(0) << (32 - prefix);
                broadcast = QHostAddress(entry.ip().toIPv4Address() | ~mask);
            }
            if (!broadcast.isNull() && !targets.contains(broadcast))
                targets.append(broadcast);
        }
    }
    return targets;
}

bool Discovery::announcedAddressUsable(const QString &announced, const QList<QHostAddress> &targets)
{
    if (!QHostAddress(announced).isLoopback())
        return true;
    return std::any_of(targets.begin(), targets.end(), [](const QHostAddress &t) { return t.isLoopback(); });
}

QStringList Discovery::DoSearchKEPLANwithMAC()
{
    if (m_running)
        throw std::logic_error("A device search is already running.");
    m_running = true;
    struct Finish {
        bool &running;
        ~Finish() { running = false; }
    } finish{m_running};

    m_entries.clear();
    m_macs.clear();
    m_passes = 0;

    const QList<QHostAddress> targets = Targets.isEmpty() ? broadcastTargets() : Targets;
    const SearchSocket socket;
    const int maxPasses = std::max(Limits.maxPasses, 2);
    runPass(socket.fd(), targets);
    // Every answered pass is followed by one that names all modules heard so far; the first pass
    // nobody answers ends the search.
    while (runPass(socket.fd(), targets) && m_passes < maxPasses) {
    }

    QStringList sorted = m_entries;
    DiscoveryDatagram::sortEntries(sorted);
    return sorted;
}

bool Discovery::runPass(int fd, const QList<QHostAddress> &targets)
{
    ++m_passes;
    sendRequest(fd, DiscoveryDatagram::buildRequest(m_macs, Limits.maxListedMacs), targets, Port);

    // The same request goes out by several interfaces, and a module answers every copy it gets:
    // within a pass each module counts once.
    QSet<QByteArray> heard;
    QElapsedTimer clock;
    clock.start();
    do {
        // The UI's events run while the search waits for a datagram: the screen, and a poll
        // running alongside, never stall for the wait.
        QByteArray datagram;
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            datagram = receiveOne(fd, 0);
            const int left = Limits.waitMs - int(waited.elapsed());
            if (!datagram.isEmpty() || left <= 0)
                break;
            awaitReadable(fd, std::min(left, WaitSliceMs));
            if (ProcessEvents)
                ProcessEvents();
        }
        const auto reply = DiscoveryDatagram::parseReply(datagram);
        if (reply && !heard.contains(reply->mac) && announcedAddressUsable(reply->ip, targets)) {
            heard.insert(reply->mac);
            // A module that answers although its MAC is listed keeps the passes going (up to
            // the bound) but is listed once.
            // The list holds as many modules as a request can name; more are not listed.
            if (!m_macs.contains(reply->mac) && m_entries.size() < Limits.maxEntries) {
                m_macs.append(reply->mac);
                const QString name = RememberedName ? RememberedName(reply->ip) : QString();
                const QString entry = DiscoveryDatagram::entryText(reply->ip, reply->modelCode, name);
                m_entries.append(entry);
                qCDebug(lcDiscovery) << "pass" << m_passes << "heard" << reply->mac.toHex(':') << entry;
                if (OnEntry)
                    OnEntry(entry);
            }
        }
        if (ProcessEvents)
            ProcessEvents();
    } while (clock.elapsed() <= Limits.windowMs);
    return !heard.isEmpty();
}
