// The search as the terminal runs it: real broadcasts to 255.255.255.255 and to the interfaces'
// broadcast addresses, three simulated units answering on the private network made by
// scripts/isolated.sh --lan (the terminal's side 10.99.0.1, the units on 10.99.0.2..4).
// Anywhere else this test does nothing: a broadcast must never leave this machine.
#include "link/Discovery.h"
#include "link/SocketError.h"
#include "sim/SimulatedUnit.h"
#include "support/PrivateLan.h"

#include <QNetworkInterface>
#include <QProcess>
#include <QtTest>

#include <cerrno>
#include <memory>
#include <unistd.h>

namespace {

bool ip(const QStringList &args)
{
    return QProcess::execute(QStringLiteral("ip"), args) == 0;
}

// Both ends of the pair down: no interface left that can broadcast, and no route out.
bool setLinks(bool up)
{
    const QString state = up ? QStringLiteral("up") : QStringLiteral("down");
    bool ok = ip({"link", "set", "v0", state}) && ip({"link", "set", "v1", state});
    if (up)
        ok = ok && ip({"route", "replace", "default", "via", "10.99.0.2", "dev", "v0"});
    return ok;
}

const QStringList AllThree{
    "10.99.0.2  WX4 RVX4 DG ",
    "10.99.0.3  WX2 RVX4 DM Roof",
    "10.99.0.4  WX2 RVX5 DR ",
};

QString remembered(const QString &ip)
{
    return ip == QLatin1String("10.99.0.3") ? QStringLiteral("Roof") : QString();
}

} // namespace

class TestDiscoveryLan : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!PrivateLan::inside()) {
            if (qEnvironmentVariableIsSet("TERMINAL_EXPECT_LAN"))
                QFAIL("started to run in the private network, but 10.99.0.1 is not there");
            QSKIP("runs only in the private network of scripts/isolated.sh --lan (as root)");
        }
        const quint16 models[] = {25000, 25019, 26005};
        for (int i = 0; i < 3; ++i) {
            const QHostAddress at(QStringLiteral("10.99.0.%1").arg(i + 2));
            m_units[i] = std::make_unique<sim::SimulatedUnit>(models[i]);
            QVERIFY(m_units[i]->start(at, 502));
            // Every unit listens on any address, port 65000, like a module on its own network.
            QVERIFY(m_units[i]->startDiscovery(at, 65000, QHostAddress::AnyIPv4));
        }
    }

    void cleanup()
    {
        QVERIFY(setLinks(true));
    }

    void broadcastTargets()
    {
        QCOMPARE(Discovery::broadcastTargets(),
                 QList<QHostAddress>({QHostAddress(QStringLiteral("255.255.255.255")),
                                      QHostAddress(QStringLiteral("10.99.0.255"))}));
    }

    void findsEveryUnit_data()
    {
        QTest::addColumn<QList<QHostAddress>>("targets");
        QTest::newRow("default: all broadcast addresses") << QList<QHostAddress>();
        QTest::newRow("255.255.255.255") << QList<QHostAddress>{QHostAddress(QStringLiteral("255.255.255.255"))};
        QTest::newRow("subnet broadcast") << QList<QHostAddress>{QHostAddress(QStringLiteral("10.99.0.255"))};
    }
    void findsEveryUnit()
    {
        QFETCH(QList<QHostAddress>, targets);
        Discovery d;
        d.Targets = targets;
        d.RememberedName = remembered;
        // Both ends of the pair are here, so each unit gets every request more than once and
        // answers each copy: still one entry per unit.
        QCOMPARE(d.DoSearchKEPLANwithMAC(), AllThree);
        QCOMPARE(d.passes(), 2);
        QCOMPARE(d.macsHeard().size(), 3);
    }

    // The network goes away in the middle of a search: the next request fails, and what was
    // heard before stays.
    void networkLostDuringTheSearch()
    {
        Discovery d;
        d.RememberedName = remembered;
        d.ProcessEvents = [&] {
            if (!d.entries().isEmpty() && d.passes() == 1)
                setLinks(false);
        };
        try {
            d.DoSearchKEPLANwithMAC();
            QFAIL("the search did not fail");
        } catch (const SocketError &e) {
            QCOMPARE(e.errorNumber(), ENETUNREACH);
        }
        QCOMPARE(d.passes(), 2);
        QVERIFY(!d.entries().isEmpty());
        for (const QString &entry : d.entries())
            QVERIFY2(AllThree.contains(entry), qPrintable(entry));
        QVERIFY(!d.running());
    }

    void noNetwork()
    {
        QVERIFY(setLinks(false));
        QCOMPARE(Discovery::broadcastTargets(), QList<QHostAddress>{QHostAddress(QStringLiteral("255.255.255.255"))});
        Discovery d;
        try {
            d.DoSearchKEPLANwithMAC();
            QFAIL("the search did not fail");
        } catch (const SocketError &e) {
            QCOMPARE(e.errorNumber(), ENETUNREACH);
            QVERIFY2(QByteArray(e.what()).contains("255.255.255.255:65000"), e.what());
        }
        QVERIFY(d.entries().isEmpty());
        QCOMPARE(d.passes(), 1);
    }

private:
    std::unique_ptr<sim::SimulatedUnit> m_units[3];
};

QTEST_GUILESS_MAIN(TestDiscoveryLan)
#include "tst_discovery_lan.moc"
