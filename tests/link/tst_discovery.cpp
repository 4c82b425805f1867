// The search on loopback: simulated units and small hand-made modules on their own 127.0.0.x
// addresses, the search aimed at them instead of the broadcast addresses.
#include "link/Discovery.h"
#include "link/SocketError.h"
#include "sim/SimulatedUnit.h"

#include <QUdpSocket>
#include <QtTest>

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

const QHostAddress Loop2(QStringLiteral("127.0.0.2"));

QByteArray replyFrom(const QByteArray &mac, const char *ip, quint16 modelCode)
{
    const quint32 v4 = QHostAddress(QString::fromLatin1(ip)).toIPv4Address();
    QByteArray d = QByteArray::fromHex("00000000" "80" "10") + char(modelCode & 0xFF) + char(modelCode >> 8)
        + QByteArray(2, '\0') + mac;
    for (int i = 0; i < 4; ++i)
        d += char((v4 >> (8 * i)) & 0xFF);
    return d;
}

// A module made by hand, in a thread of its own: records every datagram it receives and answers
// each with fixed bytes (none: it only listens). With ownMac set it stays silent when a request
// lists that MAC, as a sound module does; without, it answers every time.
class HandMadeModule {
public:
    HandMadeModule(const QHostAddress &address, quint16 port, QByteArray answer, QByteArray ownMac = {})
        : m_answer(std::move(answer)), m_ownMac(std::move(ownMac))
    {
        m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        const int on = 1;   // shares the port with units bound to any address, as they share it
        ::setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_port = htons(port);
        at.sin_addr.s_addr = htonl(address.toIPv4Address());
        if (::bind(m_fd, reinterpret_cast<sockaddr *>(&at), sizeof at) != 0) {
            ::close(m_fd);
            m_fd = -1;
            return;
        }
        socklen_t len = sizeof at;
        ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&at), &len);
        m_port = ntohs(at.sin_port);
        m_thread = std::thread([this] { run(); });
    }
    ~HandMadeModule()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_fd >= 0)
            ::close(m_fd);
    }
    quint16 port() const { return m_port; }
    QList<QByteArray> received() const
    {
        std::lock_guard lock(m_mutex);
        return m_received;
    }

private:
    void run()
    {
        while (!m_stop) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            char buffer[2048];
            sockaddr_in from{};
            socklen_t len = sizeof from;
            const ssize_t n = ::recvfrom(m_fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr *>(&from), &len);
            if (n < 0)
                continue;
            const QByteArray request(buffer, int(n));
            {
                std::lock_guard lock(m_mutex);
                m_received.append(request);
            }
            if (m_answer.isEmpty() || (!m_ownMac.isEmpty() && listed(request)))
                continue;
            ::sendto(m_fd, m_answer.constData(), size_t(m_answer.size()), 0, reinterpret_cast<sockaddr *>(&from), len);
        }
    }
    bool listed(const QByteArray &request) const
    {
        for (int at = 10; at + 6 <= request.size(); at += 6)
            if (request.mid(at, 6) == m_ownMac)
                return true;
        return false;
    }

    QByteArray m_answer, m_ownMac;
    int m_fd = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    mutable std::mutex m_mutex;
    QList<QByteArray> m_received;
};

quint16 freeUdpPort()
{
    QUdpSocket probe;
    return probe.bind(QHostAddress::LocalHost, 0) ? probe.localPort() : 0;
}

// A search aimed at loopback, with windows shorter than on a network but still long enough for
// a busy machine to answer within the pass that asked.
constexpr int WindowMs = 300;
void aim(Discovery &d, const QList<QHostAddress> &targets, quint16 port)
{
    d.Targets = targets;
    d.Port = port;
    d.Limits.windowMs = WindowMs;
    d.Limits.waitMs = 100;
}

} // namespace

class TestDiscovery : public QObject {
    Q_OBJECT
private slots:
    void findsUnitsAndNamesThemInTheNextPass()
    {
        const QHostAddress at20(QStringLiteral("127.0.0.20")), at100(QStringLiteral("127.0.0.100"));
        const QHostAddress listenerAt(QStringLiteral("127.0.0.4"));
        sim::SimulatedUnit a(25019), b(26000);
        QVERIFY(a.startDiscovery(at20, 0, at20));
        const quint16 port = a.discoveryPort();
        QVERIFY(b.startDiscovery(at100, port, at100));
        HandMadeModule listener(listenerAt, port, {});   // only watches the requests
        QCOMPARE(listener.port(), port);

        Discovery d;
        aim(d, {at20, at100, listenerAt}, port);
        QStringList asked;
        d.RememberedName = [&](const QString &ip) {
            asked.append(ip);
            return ip == QLatin1String("127.0.0.100") ? QStringLiteral("Office") : QString();
        };
        QStringList added;
        d.OnEntry = [&](const QString &e) { added.append(e); };

        const QStringList found = d.DoSearchKEPLANwithMAC();

        // Sorted as text: .100 before .20.
        QCOMPARE(found, QStringList({"127.0.0.100  WX4 RVX5 DG Office", "127.0.0.20  WX2 RVX4 DM "}));
        asked.sort();
        QCOMPARE(asked, QStringList({"127.0.0.100", "127.0.0.20"}));
        QCOMPARE(added, d.entries());
        QCOMPARE(d.passes(), 2);

        // First pass lists nobody; the second lists both MACs in the order heard, and nobody
        // answers it.
        const QList<QByteArray> requests = listener.received();
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests[0].toHex(), QByteArray("00000000" "00" "10" "00" "000000"));
        QCOMPARE(requests[1].size(), 22);
        QCOMPARE(requests[1].left(10).toHex(), QByteArray("00000000" "00" "10" "02" "000000"));
        const QList<QByteArray> heard = d.macsHeard();
        QCOMPARE(heard.size(), 2);
        QCOMPARE(requests[1].mid(10).toHex(), (heard[0] + heard[1]).toHex());
        QVERIFY(heard.contains(a.mac()) && heard.contains(b.mac()));
    }

    // One module reached through two targets (as through two interfaces) answers both copies of
    // the request; it is still one module.
    void moduleReachedTwiceCountsOnce()
    {
        const quint16 port = freeUdpPort();
        QVERIFY(port);
        sim::SimulatedUnit unit(25000);
        QVERIFY(unit.startDiscovery(Loop2, port, QHostAddress::AnyIPv4));
        HandMadeModule listener(QHostAddress(QStringLiteral("127.0.0.4")), port, {});

        Discovery d;
        aim(d, {QHostAddress(QStringLiteral("127.0.0.2")), QHostAddress(QStringLiteral("127.0.0.3")),
                QHostAddress(QStringLiteral("127.0.0.4"))}, port);
        QCOMPARE(d.DoSearchKEPLANwithMAC(), QStringList({"127.0.0.2  WX4 RVX4 DG "}));
        QCOMPARE(d.passes(), 2);
        QCOMPARE(listener.received().value(1).toHex(), QByteArray("00000000" "00" "10" "01" "000000") + unit.mac().toHex());
    }

    // A module that answers although its MAC is listed must not keep the search going.
    void moduleIgnoringTheListStopsAtThePassBound()
    {
        const QByteArray mac = QByteArray::fromHex("024b00beef01");
        HandMadeModule rogue(QHostAddress(QStringLiteral("127.0.0.5")), 0, replyFrom(mac, "127.0.0.5", 25000));
        QVERIFY(rogue.port());

        Discovery d;
        aim(d, {QHostAddress(QStringLiteral("127.0.0.5"))}, rogue.port());
        d.Limits.windowMs = 60;
        d.Limits.waitMs = 30;
        const QStringList found = d.DoSearchKEPLANwithMAC();

        QCOMPARE(d.passes(), 16);
        const QList<QByteArray> requests = rogue.received();
        QCOMPARE(requests.size(), 16);
        // Heard again and again, it is still listed once.
        QCOMPARE(requests.last().toHex(), QByteArray("00000000" "00" "10" "01" "000000" "024b00beef01"));
        QCOMPARE(d.macsHeard(), QList<QByteArray>{mac});
        QCOMPARE(found, QStringList{QStringLiteral("127.0.0.5  WX4 RVX4 DG ")});
    }

    void datagramsThatAreNoReply_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QStringList>("found");
        const QByteArray mac = QByteArray::fromHex("024b00beef02");
        const QByteArray valid = replyFrom(mac, "127.0.0.6", 26005);
        QByteArray echo = valid;
        echo[4] = 0x00;
        QTest::newRow("byte 4 = 0x00") << echo << QStringList();
        QTest::newRow("our own request") << QByteArray::fromHex("00000000" "00" "10" "00" "000000") << QStringList();
        QTest::newRow("19 bytes") << valid.left(19) << QStringList();
        QTest::newRow("24 bytes: the first 20 count") << valid + QByteArray::fromHex("01020304")
                                                      << QStringList({"127.0.0.6  WX2 RVX5 DR "});
    }
    void datagramsThatAreNoReply()
    {
        QFETCH(QByteArray, answer);
        HandMadeModule module(QHostAddress(QStringLiteral("127.0.0.6")), 0, answer, QByteArray::fromHex("024b00beef02"));
        QVERIFY(module.port());
        Discovery d;
        aim(d, {QHostAddress(QStringLiteral("127.0.0.6"))}, module.port());
        QTEST(d.DoSearchKEPLANwithMAC(), "found");
        // An ignored datagram does not count as an answer: the second pass is the last.
        QCOMPARE(d.passes(), 2);
        QCOMPARE(module.received().size(), 2);
    }

    void nobodyAnswers()
    {
        const quint16 port = freeUdpPort();
        QVERIFY(port);
        Discovery d;
        aim(d, {QHostAddress(QStringLiteral("127.0.0.7"))}, port);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(d.DoSearchKEPLANwithMAC(), QStringList());
        QCOMPARE(d.passes(), 2);
        QVERIFY(clock.elapsed() >= 2 * WindowMs);   // two full windows, never cut short
    }

    // The user interface keeps running between datagrams; a second search started from it
    // is refused without disturbing the first.
    void eventsRunDuringTheSearch()
    {
        sim::SimulatedUnit unit(25009);
        QVERIFY(unit.startDiscovery(Loop2, 0, Loop2));
        Discovery d;
        aim(d, {Loop2}, unit.discoveryPort());
        bool ranDuringSearch = false, nestedRefused = false;
        QTimer::singleShot(20, [&] {
            ranDuringSearch = d.running();
            try {
                d.DoSearchKEPLANwithMAC();
            } catch (const std::logic_error &) {
                nestedRefused = true;
            }
        });
        QCOMPARE(d.DoSearchKEPLANwithMAC(), QStringList({"127.0.0.2  WX4 RVX4 DT "}));
        QVERIFY(ranDuringSearch);
        QVERIFY(nestedRefused);
        QVERIFY(!d.running());
    }

    // The list stops at the bound; modules beyond it are not listed.
    void theListIsBounded()
    {
        sim::SimulatedUnit a(25000), b(25009), c(26005);
        const QHostAddress at[] = {Loop2, QHostAddress(QStringLiteral("127.0.0.3")), QHostAddress(QStringLiteral("127.0.0.4"))};
        QVERIFY(a.startDiscovery(at[0], 0, at[0]));
        const quint16 port = a.discoveryPort();
        QVERIFY(b.startDiscovery(at[1], port, at[1]));
        QVERIFY(c.startDiscovery(at[2], port, at[2]));
        Discovery d;
        aim(d, {at[0], at[1], at[2]}, port);
        d.Limits.maxEntries = 2;
        QCOMPARE(d.DoSearchKEPLANwithMAC().size(), 2);
        QCOMPARE(d.entries().size(), 2);
    }

    void announcedLoopback_data()
    {
        QTest::addColumn<QString>("announced");
        QTest::addColumn<QStringList>("targets");
        QTest::addColumn<bool>("usable");
        QTest::newRow("unit on the network") << "10.99.0.2" << QStringList{"255.255.255.255"} << true;
        QTest::newRow("loopback heard by a broadcast") << "127.0.0.1" << QStringList{"255.255.255.255", "10.99.0.255"} << false;
        QTest::newRow("loopback, search aimed at loopback") << "127.0.0.2" << QStringList{"127.0.0.2"} << true;
    }
    void announcedLoopback()
    {
        QFETCH(QString, announced);
        QFETCH(QStringList, targets);
        QList<QHostAddress> list;
        for (const QString &t : targets)
            list << QHostAddress(t);
        QTEST(Discovery::announcedAddressUsable(announced, list), "usable");
    }

    // A target the socket refuses does not stop the search while another takes the request;
    // when none does, the search fails with the socket's error.
    void refusedTargets()
    {
        sim::SimulatedUnit unit(25014);
        QVERIFY(unit.startDiscovery(Loop2, 0, Loop2));
        const QHostAddress v6(QStringLiteral("::1"));   // an IPv4 socket cannot send there
        Discovery d;
        aim(d, {v6, Loop2}, unit.discoveryPort());
        QCOMPARE(d.DoSearchKEPLANwithMAC(), QStringList({"127.0.0.2  WX2 RVX4 SC "}));

        d.Targets = {v6};
        try {
            d.DoSearchKEPLANwithMAC();
            QFAIL("the search did not fail");
        } catch (const SocketError &e) {
            QCOMPARE(e.errorNumber(), EAFNOSUPPORT);
        }
        QVERIFY(!d.running());
    }
};

QTEST_GUILESS_MAIN(TestDiscovery)
#include "tst_discovery.moc"
