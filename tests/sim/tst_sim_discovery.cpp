// The add-on module's discovery answer: the datagrams byte for byte, and the responder on
// loopback answering a search and keeping silent when its MAC is listed.
#include "sim/DiscoveryResponder.h"
#include "sim/SimulatedUnit.h"

#include <QNetworkDatagram>
#include <QUdpSocket>
#include <QtTest>

using namespace sim;

namespace {

// First octet 0x02: locally administered and unicast, as everyUnitHasItsOwnMac expects of
// generated MACs.
const QByteArray Mac = QByteArray::fromHex("024b00a1b2c3");

QByteArray request(const QList<QByteArray> &macs)
{
    // Request layout: four zero bytes, 0x00, protocol byte 0x10, a count byte taken modulo 256,
    // three zero bytes, then six bytes for each listed MAC from offset 10.
    QByteArray d = QByteArray::fromHex("00000000" "00" "10") + char(macs.size() % 256) + QByteArray(3, '\0');
    for (const QByteArray &m : macs)
        d += m;
    return d;
}

} // namespace

class TestDiscovery : public QObject {
    Q_OBJECT
private slots:
    void replyBytes()
    {
        const QByteArray r = discovery::reply(26000, Mac, QHostAddress(QStringLiteral("192.168.1.20")));
        QCOMPARE(r.toHex(), QByteArray("00000000" "80" "10" "9065" "0000" "024b00a1b2c3" "1401a8c0"));
        // 25019 = 0x61BB, so the model field at bytes 6 and 7 reads bb 61.
        QCOMPARE(discovery::reply(25019, Mac, QHostAddress(QStringLiteral("10.99.0.2"))).mid(6, 2).toHex(),
                 QByteArray("bb61"));
    }

    void requests_data()
    {
        QTest::addColumn<QByteArray>("datagram");
        QTest::addColumn<bool>("isRequest");
        QTest::addColumn<bool>("listsOwnMac");
        const QByteArray other = QByteArray::fromHex("024b00000001");
        QTest::newRow("first pass") << request({}) << true << false;
        QTest::newRow("others heard") << request({other}) << true << false;
        QTest::newRow("own MAC second") << request({other, Mac}) << true << true;
        // The count byte wraps at 256; the list itself decides.
        QByteArray wrapped = request({other, Mac});
        // Byte 6 is the count. Zeroing it shows that the MACs are still found by scanning the
        // list.
        wrapped[6] = 0;
        QTest::newRow("count byte wrapped") << wrapped << true << true;
        // A reply has 0x80 at byte 4, so it is no request. Its MAC sits at offset 10, where a
        // request's list starts, so listsMac finds it.
        QTest::newRow("a reply, not a request") << discovery::reply(26000, Mac, QHostAddress::LocalHost) << false << true;
        QTest::newRow("too short") << QByteArray::fromHex("000000000010") << false << false;
        QTest::newRow("other protocol byte") << QByteArray::fromHex("00000000001100000000") << false << false;
        // Five bytes of a MAC do not count as a listed MAC, and the request itself stays valid.
        QTest::newRow("MAC cut short") << request({}) + Mac.left(5) << true << false;
    }
    void requests()
    {
        QFETCH(QByteArray, datagram);
        QTEST(discovery::isRequest(datagram), "isRequest");
        QTEST(discovery::listsMac(datagram, Mac), "listsOwnMac");
    }

    void answersOnLoopback()
    {
        SimulatedUnit unit(25019);
        unit.setMac(Mac);
        QVERIFY(unit.startDiscovery(QHostAddress(QStringLiteral("127.0.0.7")), 0, QHostAddress::LocalHost));
        const quint16 port = unit.discoveryPort();
        QVERIFY(port != 0);

        QUdpSocket terminal;
        QVERIFY(terminal.bind(QHostAddress::LocalHost, 0));
        // Each ask waits at most 2 s and yields an empty datagram if nothing arrives.
        auto ask = [&](const QByteArray &d) {
            terminal.writeDatagram(d, QHostAddress::LocalHost, port);
            return terminal.waitForReadyRead(2000) ? terminal.receiveDatagram() : QNetworkDatagram();
        };

        const QNetworkDatagram first = ask(request({}));
        QCOMPARE(first.data().toHex(),
                 QByteArray("00000000" "80" "10" "bb61" "0000" "024b00a1b2c3" "0700007f"));
        // The reply is sent from the responder's own port, the one the request went to.
        QCOMPARE(first.senderPort(), int(port));

        const QByteArray stranger = QByteArray::fromHex("024b0000beef");
        QCOMPARE(ask(request({stranger})).data().size(), discovery::ReplySize);

        // A search that already lists this unit's MAC gets no answer within 300 ms.
        terminal.writeDatagram(request({stranger, Mac}), QHostAddress::LocalHost, port);
        QVERIFY(!terminal.waitForReadyRead(300));

        // Datagrams that are no request get no answer either.
        terminal.writeDatagram(QByteArray::fromHex("0000000080100000"), QHostAddress::LocalHost, port);
        QVERIFY(!terminal.waitForReadyRead(300));
    }

    void everyUnitHasItsOwnMac()
    {
        SimulatedUnit a, b;
        QCOMPARE(a.mac().size(), 6);
        QVERIFY(a.mac() != b.mac());
        // In the first octet, bit 1 set means locally administered and bit 0 clear means unicast.
        QCOMPARE(quint8(a.mac()[0]) & 0x03, 0x02);   // locally administered, unicast
    }

    void stopClosesTheResponder()
    {
        SimulatedUnit unit;
        QVERIFY(unit.startDiscovery(QHostAddress::LocalHost, 0, QHostAddress::LocalHost));
        QVERIFY(unit.discoveryPort() != 0);
        // stop() closes the responder, and the port reads 0 again.
        unit.stop();
        QCOMPARE(unit.discoveryPort(), quint16(0));
    }
};

QTEST_GUILESS_MAIN(TestDiscovery)
#include "tst_sim_discovery.moc"
