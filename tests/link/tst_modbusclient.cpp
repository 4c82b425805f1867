// The client against a scripted peer (exact bytes), a libmodbus server (an independent
// implementation) and the unit simulator (its fault injection).
#include "LibmodbusServer.h"
#include "ScriptedPeer.h"
#include "link/IdModBusClient.h"
#include "link/SocketError.h"
#include "sim/SimulatedUnit.h"

#include <QtTest>

#include <cerrno>

namespace {
struct Callbacks {
    int connected = 0, disconnected = 0;
    QList<QList<int>> errors, mismatches;   // (request function, code)
    void attach(TIdModBusClient &c)
    {
        c.OnConnected = [this] { ++connected; };
        c.OnDisconnected = [this] { ++disconnected; };
        c.OnResponseError = [this](quint8 f, quint8 code, const QByteArray &) { errors.append({f, code}); };
        c.OnResponseMismatch = [this](quint8 f, quint8 g, const QByteArray &) { mismatches.append({f, g}); };
    }
};

void connectTo(TIdModBusClient &c, quint16 port)
{
    c.Host = QStringLiteral("127.0.0.1");
    c.Port = port;
    c.TimeOut = 1000;
    c.Connect();
}

ScriptedPeer::Answer answerWith(const QByteArray &bytes)
{
    ScriptedPeer::Answer a;
    a.bytes = bytes;
    return a;
}
} // namespace

class TestModbusClient : public QObject {
    Q_OBJECT
private slots:
    // --- exact bytes on the wire -------------------------------------------------------
    void requestsCarryAddressesAndTransactionIds()
    {
        ScriptedPeer peer;
        peer.setResponder([](const QByteArray &req) {
            return answerWith(req.at(7) == 3 ? ScriptedPeer::readReply(req, {1}) : req);
        });
        TIdModBusClient c;
        connectTo(c, peer.port());
        QVector<quint16> w;
        QVERIFY(c.ReadHoldingRegisters(40001, 110, w));
        QVERIFY(c.WriteRegister(40546, 215));
        c.LastTransactionID = 65535;
        QVERIFY(c.ReadHoldingRegisters(40150, 130, w));
        c.Disconnect();
        connectTo(c, peer.port());
        QVERIFY(c.WriteRegister(40001, -5));
        QTRY_COMPARE(peer.requests().size(), 4);
        const QList<QByteArray> r = peer.requests();
        QCOMPARE(r[0].toHex(), QByteArray("00010000000601030000006e"));
        QCOMPARE(r[1].toHex(), QByteArray("000200000006010602210" "0d7"));
        QCOMPARE(r[2].toHex(), QByteArray("00000000000601030095007d"));   // after 65535 comes 0; 130 asks 125
        QCOMPARE(r[3].toHex(), QByteArray("000100000006010600" "00fffb"));  // a new connection starts at 1
    }

    void replyTroubles_data()
    {
        QTest::addColumn<int>("trouble");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("mismatches");
        QTest::newRow("wrong function code") << 0 << false << 1;
        QTest::newRow("protocol id not 0") << 1 << false << 0;
        QTest::newRow("stale reply first") << 2 << true << 0;
        QTest::newRow("split into single bytes") << 3 << true << 0;
        QTest::newRow("byte count past the frame") << 4 << false << 0;
    }
    void replyTroubles()
    {
        QFETCH(int, trouble);
        QFETCH(bool, result);
        QFETCH(int, mismatches);
        ScriptedPeer peer;
        int n = 0;
        peer.setResponder([&n, trouble](const QByteArray &req) {
            const QByteArray good = ScriptedPeer::readReply(req, {0x4C4D, 0x4E53});
            if (n++ > 0)
                return answerWith(good);   // later requests are answered properly
            ScriptedPeer::Answer a;
            switch (trouble) {
            case 0: a.bytes = ScriptedPeer::replyTo(req, "0104020001"); break;
            case 1: a.bytes = good; a.bytes[3] = 1; break;
            case 2: {
                QByteArray stale = ScriptedPeer::readReply(req, {9, 9});
                stale[1] = char(stale[1] - 1);
                a.bytes = stale + good;
                break;
            }
            case 3: a.bytes = good; a.chunkSize = 1; break;
            case 4: a.bytes = ScriptedPeer::replyTo(req, "0103084c4d"); break;
            }
            return a;
        });
        TIdModBusClient c;
        Callbacks cb;
        cb.attach(c);
        connectTo(c, peer.port());
        QVector<quint16> w;
        QCOMPARE(c.ReadHoldingRegisters(40001, 2, w), result);
        QCOMPARE(w, result ? QVector<quint16>({0x4C4D, 0x4E53}) : QVector<quint16>({0, 0}));
        QCOMPARE(cb.mismatches.size(), mismatches);
        QVERIFY(cb.errors.isEmpty());
        // Whatever happened, the next exchange reads cleanly.
        QVERIFY(c.ReadHoldingRegisters(40001, 2, w));
        QCOMPARE(w, QVector<quint16>({0x4C4D, 0x4E53}));
        QCOMPARE(c.bufferedBytes(), 0);
    }

    void lateReplyIsNotTakenForTheNextOne()
    {
        ScriptedPeer peer;
        int n = 0;
        peer.setResponder([&n](const QByteArray &req) {
            ScriptedPeer::Answer a = answerWith(ScriptedPeer::readReply(req, {quint16(100 + n)}));
            if (n++ == 0)
                a.delayMs = 300;
            return a;
        });
        TIdModBusClient c;
        Callbacks cb;
        cb.attach(c);
        connectTo(c, peer.port());
        c.TimeOut = 100;
        QVector<quint16> w;
        QVERIFY(!c.ReadHoldingRegisters(40001, 1, w));   // time-out: false, no callback, still open
        QVERIFY(c.Connected());
        QVERIFY(cb.errors.isEmpty() && cb.mismatches.isEmpty());
        c.TimeOut = 1000;
        QVERIFY(c.ReadHoldingRegisters(40001, 1, w));
        QCOMPARE(w, QVector<quint16>({101}));
    }

    void timeOutZeroDoesNotWait()
    {
        ScriptedPeer peer;
        peer.setResponder([](const QByteArray &req) {
            ScriptedPeer::Answer a = answerWith(ScriptedPeer::readReply(req, {1}));
            a.delayMs = 200;
            return a;
        });
        TIdModBusClient c;
        connectTo(c, peer.port());
        c.TimeOut = 0;
        QVector<quint16> w;
        // Nothing is buffered yet and the client does not wait for the reply on its way.
        QVERIFY(!c.ReadHoldingRegisters(40001, 1, w));
        QCOMPARE(w, QVector<quint16>({0}));
    }

    void resetMidExchangeRaisesAndDisconnects()
    {
        ScriptedPeer peer;
        peer.setResponder([](const QByteArray &) {
            ScriptedPeer::Answer a;
            a.reset = true;
            return a;
        });
        TIdModBusClient c;
        Callbacks cb;
        cb.attach(c);
        connectTo(c, peer.port());
        QCOMPARE(cb.connected, 1);
        QVector<quint16> w;
        try {
            c.ReadHoldingRegisters(40001, 10, w);
            QFAIL("no error raised");
        } catch (const SocketError &e) {
            QCOMPARE(e.errorNumber(), ECONNRESET);
            QVERIFY(IsConnectionLost(e.errorNumber()));
        }
        QVERIFY(!c.Connected());
        c.Disconnect();
        c.Disconnect();
        QCOMPARE(cb.disconnected, 1);
    }

    void notConnectedRaisesAndSendsNothing()
    {
        TIdModBusClient c;
        QVector<quint16> w;
        try {
            c.WriteRegister(40100, 1);
            QFAIL("no error raised");
        } catch (const SocketError &e) {
            QCOMPARE(e.errorNumber(), ENOTCONN);
        }
    }

    void connectFailureRaises()
    {
        quint16 closedPort;
        {
            ScriptedPeer peer;   // a port that was free a moment ago
            closedPort = peer.port();
        }
        TIdModBusClient c;
        Callbacks cb;
        cb.attach(c);
        c.Host = QStringLiteral("127.0.0.1");
        c.Port = closedPort;
        QVERIFY_THROWS_EXCEPTION(SocketError, c.Connect());
        QVERIFY(!c.Connected());
        QCOMPARE(cb.connected, 0);
    }

    // --- an independent peer --------------------------------------------------------------
    void libmodbusReads_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("count");
        QTest::newRow("1 register") << 40001 << 1;
        QTest::newRow("110 registers") << 40001 << 110;
        QTest::newRow("125 registers") << 40050 << 125;
        QTest::newRow("130 asks 125") << 40001 << 130;
    }
    void libmodbusReads()
    {
        QFETCH(int, first);
        QFETCH(int, count);
        LibmodbusServer server;
        TIdModBusClient c;
        connectTo(c, server.port());
        QVector<quint16> w;
        QVERIFY(c.ReadHoldingRegisters(first, count, w));
        QCOMPARE(w.size(), count);
        for (int i = 0; i < count; ++i)
            QCOMPARE(w[i], i < 125 ? server.reg(first + i) : quint16(0));
    }

    void libmodbusWritesAndExceptions()
    {
        LibmodbusServer server;
        TIdModBusClient c;
        Callbacks cb;
        cb.attach(c);
        connectTo(c, server.port());
        QVERIFY(c.WriteRegister(40100, -5));
        QCOMPARE(server.reg(40100), quint16(65531));
        QVector<quint16> w;
        QVERIFY(!c.ReadHoldingRegisters(40190, 20, w));   // past the server's 200 registers
        QVERIFY(!c.WriteRegister(40546, 1));
        QCOMPARE(cb.errors, (QList<QList<int>>{{3, 2}, {6, 2}}));
        QVERIFY(c.Connected());
    }

    // --- the simulator's fault injection ---------------------------------------------------
    void simulatorFaults_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("result");
        QTest::newRow("split") << "split" << true;
        QTest::newRow("stale") << "stale" << true;
        QTest::newRow("delay within time-out") << "delay" << true;
        QTest::newRow("garbage") << "garbage" << false;
        QTest::newRow("dropped") << "drop" << false;
        QTest::newRow("exception") << "exception" << false;
    }
    void simulatorFaults()
    {
        QFETCH(QString, fault);
        QFETCH(bool, result);
        sim::SimulatedUnit unit(26000);
        unit.setBehaviourRunning(false);
        const quint16 port = unit.start();
        QVERIFY(port != 0);
        TIdModBusClient c;
        Callbacks cb;
        cb.attach(c);
        connectTo(c, port);
        c.TimeOut = fault == "drop" ? 300 : 5000;   // a reply in single bytes takes a while
        sim::Faults f;
        if (fault == "split") f.splitBytes = 1;
        if (fault == "stale") f.staleReplies = 1;
        if (fault == "delay") f.replyDelayMs = 100;
        if (fault == "garbage") f.garbageReplies = 1;
        if (fault == "drop") f.dropReplies = 1;
        if (fault == "exception") { f.exceptionReplies = 1; f.exceptionCode = 4; }
        unit.setFaults(f);
        QVector<quint16> w;
        QCOMPARE(c.ReadHoldingRegisters(40001, 110, w), result);
        if (result) {
            QCOMPARE(w[0], quint16(19533));
            QCOMPARE(w[1], quint16(20051));
            QCOMPARE(w[2], quint16(26000));
        }
        QCOMPARE(cb.errors.size(), fault == "exception" ? 1 : 0);
        unit.setFaults({});
        QVERIFY(c.Connected());
        QVERIFY(c.WriteRegister(40426, 1));
        QVERIFY(c.ReadHoldingRegisters(40001, 3, w));
        QCOMPARE(w, QVector<quint16>({19533, 20051, 26000}));
        QCOMPARE(unit.writeLog(), (QList<sim::WriteRecord>{{1, 40426, 1}}));
    }

    void simulatorResetRaises()
    {
        sim::SimulatedUnit unit(25000);
        const quint16 port = unit.start();
        TIdModBusClient c;
        connectTo(c, port);
        sim::Faults f;
        f.resetAfterRequests = 1;
        unit.setFaults(f);
        QVector<quint16> w;
        QVERIFY_THROWS_EXCEPTION(SocketError, c.ReadHoldingRegisters(40001, 10, w));
        QVERIFY(!c.Connected());
    }
};

QTEST_GUILESS_MAIN(TestModbusClient)
#include "tst_modbusclient.moc"
