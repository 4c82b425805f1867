// The client against a scripted peer (exact bytes, misbehaviour on purpose), a libmodbus server
// (an independent implementation) and the unit simulator (its fault injection). Exchanges are
// asynchronous: each test waits for the result it started.
#include "LibmodbusServer.h"
#include "ScriptedPeer.h"
#include "link/IdModBusClient.h"
#include "link/SocketError.h"
#include "sim/SimulatedUnit.h"
#include "support/Wait.h"

#include <QtTest>

#include <cerrno>

namespace {
// Counts the connects and disconnects, and records each error as (request function, exception
// code) and each mismatch as (request function, function received). The lambdas capture this, so
// the object must stay where it is while the client can still call them.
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

// The 1000 ms time-out is the default here, and tests that need another value change TimeOut after
// connecting. Connect throws SocketError when nothing accepts the connection.
void connectTo(TIdModBusClient &c, quint16 port)
{
    c.Host = QStringLiteral("127.0.0.1");
    c.Port = port;
    c.TimeOut = 1000;
    c.Connect();
}

// Only the bytes are set, so the reply goes out at once, in one write, with no reset.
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
        // A request's bytes 10 and 11 carry the register count, and byte 7 the function. Function
        // 3 gets that many words of 1, and any other request is echoed back, which is what a
        // function 6 reply looks like.
        peer.setResponder([](const QByteArray &req) {
            const int count = (quint8(req.at(10)) << 8) | quint8(req.at(11));
            return answerWith(req.at(7) == 3 ? ScriptedPeer::readReply(req, QList<quint16>(count, 1)) : req);
        });
        TIdModBusClient c;
        connectTo(c, peer.port());
        QVERIFY(Wait::read(c, 40001, 110).ok());
        QVERIFY(Wait::write(c, 40546, 215).ok());
        // The next request takes the following id, which wraps from 65535 to 0.
        c.LastTransactionID = 65535;
        QVERIFY(Wait::read(c, 40150, 130).ok());
        c.Disconnect();
        connectTo(c, peer.port());
        QVERIFY(Wait::write(c, 40001, -5).ok());
        // The requests are recorded by the peer's thread, so the count is polled until all four
        // are in.
        QTRY_COMPARE(peer.requests().size(), 4);
        const QList<QByteArray> r = peer.requests();
        // Transaction id 1, protocol 0, length 6, unit 01, function 03, address 0 for register
        // 40001, and count 0x6e = 110.
        QCOMPARE(r[0].toHex(), QByteArray("00010000000601030000006e"));
        // Register 40546 becomes address 0x0221 = 545, and the value 215 = 0xd7.
        QCOMPARE(r[1].toHex(), QByteArray("000200000006010602210" "0d7"));
        QCOMPARE(r[2].toHex(), QByteArray("00000000000601030095007d"));   // after 65535 comes 0; 130 asks 125
        // The value -5 goes out as its 16-bit form, fffb.
        QCOMPARE(r[3].toHex(), QByteArray("000100000006010600" "00fffb"));  // a new connection starts at 1
    }

    // Each row sets how the first reply goes wrong, and whether the read still succeeds and how
    // many mismatches are reported.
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
        // n counts the requests, so only the first one gets the scripted trouble.
        peer.setResponder([&n, trouble](const QByteArray &req) {
            const QByteArray good = ScriptedPeer::readReply(req, {0x4C4D, 0x4E53});
            if (n++ > 0)
                return answerWith(good);   // later requests are answered properly
            ScriptedPeer::Answer a;
            switch (trouble) {
            // Unit 01, function 04, with a byte count of 2 and one word: a well-formed reply to
            // another function, so it is reported as a mismatch {3, 4} and not as an error.
            case 0: a.bytes = ScriptedPeer::replyTo(req, "0104020001"); break;
            // Byte 3 is the low byte of the protocol id, so the id becomes 1.
            case 1: a.bytes = good; a.bytes[3] = 1; break;
            case 2: {
                // The stale frame's transaction id is one lower than the request's (its low byte
                // minus one). The good reply right behind it must still be found.
                QByteArray stale = ScriptedPeer::readReply(req, {9, 9});
                stale[1] = char(stale[1] - 1);
                a.bytes = stale + good;
                break;
            }
            // One byte per write, with the default 3 ms pause between writes.
            case 3: a.bytes = good; a.chunkSize = 1; break;
            // The byte count says 8, but only 2 data bytes follow, so the count runs past the end
            // of the frame.
            case 4: a.bytes = ScriptedPeer::replyTo(req, "0103084c4d"); break;
            }
            return a;
        });
        TIdModBusClient c;
        Callbacks cb;
        cb.attach(c);
        connectTo(c, peer.port());
        const ModbusResult r = Wait::read(c, 40001, 2);
        QCOMPARE(r.ok(), result);
        if (result)
            QCOMPARE(r.words, QVector<quint16>({0x4C4D, 0x4E53}));
        QCOMPARE(cb.mismatches.size(), mismatches);
        // None of the troubles is an exception reply, so the error callback must never fire.
        QVERIFY(cb.errors.isEmpty());
        // Whatever happened, the next exchange reads cleanly.
        const ModbusResult next = Wait::read(c, 40001, 2);
        QVERIFY(next.ok());
        QCOMPARE(next.words, QVector<quint16>({0x4C4D, 0x4E53}));
        // Nothing of the troubled first reply may be left in the buffer.
        QCOMPARE(c.bufferedBytes(), 0);
    }

    // The first reply is held back 300 ms against a 100 ms time-out. It arrives while the second
    // read waits and carries the first request's id, so the second read must get 101 and not 100.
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
        // The time-out is read when the request is made, so changing it after connecting applies
        // to the next read.
        c.TimeOut = 100;
        QCOMPARE(Wait::read(c, 40001, 1).status, ModbusResult::TimedOut);   // still open
        QVERIFY(c.Connected());
        QVERIFY(cb.errors.isEmpty() && cb.mismatches.isEmpty());
        c.TimeOut = 1000;
        const ModbusResult r = Wait::read(c, 40001, 1);
        QVERIFY(r.ok());
        QCOMPARE(r.words, QVector<quint16>({101}));
    }

    // The peer resets on the first request it gets. The read in flight fails, and the queued write
    // is dropped without being sent, so the peer sees one request. OnDisconnected fires once, and
    // a later Disconnect does not fire it again.
    void resetMidExchangeClosesTheConnection()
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
        // A request waiting behind the one in flight is dropped with it.
        ModbusResult first, second;
        c.ReadHoldingRegisters(40001, 10, [&](const ModbusResult &r) { first = r; });
        c.WriteRegister(40100, 1, [&](const ModbusResult &r) { second = r; });
        QTRY_VERIFY(!c.Connected());
        const ModbusResult r = first;
        QCOMPARE(r.status, ModbusResult::SocketFailed);
        QVERIFY2(r.error.contains("reset") || r.error.contains("closed"), qPrintable(r.error));
        QVERIFY(!c.Connected());
        QCOMPARE(cb.disconnected, 1);   // through the one path
        QTRY_COMPARE(second.status, ModbusResult::Dropped);
        c.Disconnect();
        QCOMPARE(cb.disconnected, 1);
        QCOMPARE(peer.requests().size(), 1);
    }

    // The callback gets NotConnected later, from the event loop, never before WriteRegister
    // returns. The inside flag is cleared right after the call to show this.
    void notConnectedSendsNothing()
    {
        TIdModBusClient c;
        bool inside = true, done = false;
        c.WriteRegister(40100, 1, [&](const ModbusResult &r) {
            QCOMPARE(r.status, ModbusResult::NotConnected);
            QVERIFY(!inside);   // never inside the call
            done = true;
        });
        inside = false;
        QTRY_VERIFY(done);
    }

    void connectFailureRaises()
    {
        // The peer is destroyed at the end of the block, so connecting to its port is expected to
        // fail.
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
        // Connect throws at once, and OnConnected is never called.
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
        const ModbusResult r = Wait::read(c, first, count);
        QVERIFY(r.ok());
        QCOMPARE(r.words.size(), std::min(count, 125));   // what was not asked for is not made up
        for (int i = 0; i < r.words.size(); ++i)
            QCOMPARE(r.words[i], server.reg(first + i));
    }

    // The server is given 200 registers. A read at 40190 for 20 covers addresses 189 to 208, and a
    // write at 40546 uses address 545. Both are refused with exception 2 and recorded as {3, 2}
    // and {6, 2}. The connection stays open after both.
    void libmodbusWritesAndExceptions()
    {
        LibmodbusServer server;
        TIdModBusClient c;
        Callbacks cb;
        cb.attach(c);
        connectTo(c, server.port());
        QVERIFY(Wait::write(c, 40100, -5).ok());
        // -5 is stored as 65536 - 5 = 65531.
        QCOMPARE(server.reg(40100), quint16(65531));
        const ModbusResult read = Wait::read(c, 40190, 20);   // past the server's 200 registers
        QCOMPARE(read.status, ModbusResult::Exception);
        QCOMPARE(read.exceptionCode, quint8(2));
        QVERIFY2(read.error.contains("illegal data address"), qPrintable(read.error));
        QCOMPARE(Wait::write(c, 40546, 1).status, ModbusResult::Exception);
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
    // Each row puts one fault on the simulator for the read of 110 registers. The faults are then
    // cleared, and a write and a read show that the same connection still works.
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
        // The dropped reply only has to run into the time-out, so 300 ms keeps the test short. The
        // other faults get 5 s, because a reply sent one byte at a time is slow.
        c.TimeOut = fault == "drop" ? 300 : 5000;   // a reply in single bytes takes a while
        sim::Faults f;
        if (fault == "split") f.splitBytes = 1;
        if (fault == "stale") f.staleReplies = 1;
        if (fault == "delay") f.replyDelayMs = 100;
        if (fault == "garbage") f.garbageReplies = 1;
        if (fault == "drop") f.dropReplies = 1;
        if (fault == "exception") { f.exceptionReplies = 1; f.exceptionCode = 4; }
        unit.setFaults(f);
        const ModbusResult r = Wait::read(c, 40001, 110);
        QCOMPARE(r.ok(), result);
        if (result) {
            // The first two words are 0x4C4D and 0x4E53, the same pair the scripted tests use. The
            // third word is the model code given to the unit.
            QCOMPARE(r.words[0], quint16(19533));
            QCOMPARE(r.words[1], quint16(20051));
            QCOMPARE(r.words[2], quint16(26000));
        }
        // Only the exception fault reaches OnResponseError. Garbage and a dropped reply fail the
        // read without calling it.
        QCOMPARE(cb.errors.size(), fault == "exception" ? 1 : 0);
        unit.setFaults({});
        QVERIFY(c.Connected());
        QVERIFY(Wait::write(c, 40426, 1).ok());
        const ModbusResult again = Wait::read(c, 40001, 3);
        QCOMPARE(again.words, QVector<quint16>({19533, 20051, 26000}));
        // The log holds exactly one record, for the write made after the faults were cleared.
        QCOMPARE(unit.writeLog(), (QList<sim::WriteRecord>{{1, 40426, 1}}));
    }

    void simulatorResetCloses()
    {
        sim::SimulatedUnit unit(25000);
        const quint16 port = unit.start();
        TIdModBusClient c;
        connectTo(c, port);
        sim::Faults f;
        // The unit resets the connection after one request, so the read fails with SocketFailed
        // and the client ends up disconnected.
        f.resetAfterRequests = 1;
        unit.setFaults(f);
        QCOMPARE(Wait::read(c, 40001, 10).status, ModbusResult::SocketFailed);
        QVERIFY(!c.Connected());
        // And the client connects again, as a new one would.
        c.Connect();
        QVERIFY(Wait::read(c, 40001, 10).ok());
    }

    // --- misbehaving peers: the deadline, memory and what counts as the reply ----------------

    // One byte every 50 ms: the time-out is a deadline for the whole reply.
    void aTrickleRunsIntoTheDeadline()
    {
        ScriptedPeer peer;
        peer.setResponder([](const QByteArray &req) {
            // Ten words of 7 in a frame of 9 + 20 = 29 bytes, sent one byte at a time with 50 ms
            // between bytes.
            ScriptedPeer::Answer a = answerWith(ScriptedPeer::readReply(req, QList<quint16>(10, 7)));
            a.chunkSize = 1;
            a.chunkPauseMs = 50;
            return a;
        });
        TIdModBusClient c;
        connectTo(c, peer.port());
        c.TimeOut = 400;   // the 29 bytes take about 1.4 s
        QCOMPARE(Wait::read(c, 40001, 10).status, ModbusResult::TimedOut);
        // A time-out leaves the connection open.
        QVERIFY(c.Connected());
    }

    // Frames under a transaction id nobody used, thousands of them: dropped as they come, the
    // buffer bounded by one reply, the deadline kept.
    void aFloodOfStrangersIsDropped()
    {
        ScriptedPeer peer;
        peer.setResponder([](const QByteArray &req) {
            // A one-word frame is 11 bytes. Its transaction id is overwritten with 0x7777, and
            // 20000 copies give 220000 bytes, sent in writes of 4096 bytes 1 ms apart.
            QByteArray stranger = ScriptedPeer::readReply(req, {1});
            stranger[0] = char(0x77);
            stranger[1] = char(0x77);
            ScriptedPeer::Answer a;
            for (int i = 0; i < 20000; ++i)
                a.bytes += stranger;
            a.chunkSize = 4096;
            a.chunkPauseMs = 1;
            return a;
        });
        TIdModBusClient c;
        connectTo(c, peer.port());
        c.TimeOut = 400;
        int largest = 0;
        QTimer sample;
        // The buffer is sampled every millisecond, and the largest size seen must never pass one
        // reply's maximum.
        QObject::connect(&sample, &QTimer::timeout, [&] { largest = std::max(largest, c.bufferedBytes()); });
        sample.start(1);
        // No frame carries the request's id, so the read ends at the 400 ms deadline.
        QCOMPARE(Wait::read(c, 40001, 1).status, ModbusResult::TimedOut);
        QVERIFY2(largest <= TIdModBusClient::MaxReplySize, qPrintable(QString::number(largest)));
    }

    // A frame that arrives before the request is sent is no reply to it, even under the
    // transaction id the request will carry.
    void anUnsolicitedFrameIsNotTheReply()
    {
        ScriptedPeer peer;
        int n = 0;
        peer.setResponder([&n](const QByteArray &req) {
            const QByteArray reply = ScriptedPeer::readReply(req, {quint16(100 + n)});
            ScriptedPeer::Answer a = answerWith(reply);
            // The first answer appends a frame whose id is the first request's plus one, which is
            // the id the second request will carry, with the word 999.
            if (n++ == 0) {
                // After the first reply, a frame under the next transaction id, unasked.
                QByteArray early = ScriptedPeer::readReply(req, {999});
                early[1] = char(early[1] + 1);
                a.bytes += early;
            } else {
                // The second reply is held back 50 ms, so the unasked frame is already buffered
                // when the second request goes out.
                a.delayMs = 50;
            }
            return a;
        });
        TIdModBusClient c;
        connectTo(c, peer.port());
        QCOMPARE(Wait::read(c, 40001, 1).words, QVector<quint16>({100}));
        QTest::qWait(50);   // the unasked frame is there before the next request goes out
        const ModbusResult r = Wait::read(c, 40001, 1);
        QVERIFY(r.ok());
        QCOMPARE(r.words, QVector<quint16>({101}));
    }

    // A reply with fewer registers than asked for is a failed read: nothing of it is taken.
    void aShortReplyIsAFailedRead()
    {
        ScriptedPeer peer;
        // Two words come back for a request of three, so the read is Malformed, no words are
        // taken, and the connection stays open.
        peer.setResponder([](const QByteArray &req) { return answerWith(ScriptedPeer::readReply(req, {1, 2})); });
        TIdModBusClient c;
        connectTo(c, peer.port());
        const ModbusResult r = Wait::read(c, 40001, 3);
        QCOMPARE(r.status, ModbusResult::Malformed);
        QVERIFY(r.words.isEmpty());
        QVERIFY(c.Connected());
    }

    // Requests go out one at a time, in the order asked; each completes once.
    void requestsQueueInOrder()
    {
        ScriptedPeer peer;
        peer.setResponder([](const QByteArray &req) {
            // A read is answered with one word equal to byte 9, the low byte of the address, so
            // 40001 gives 0 and 40003 gives 2. A write is echoed, so it succeeds.
            return answerWith(req.at(7) == 3 ? ScriptedPeer::readReply(req, {quint16(req.at(9))}) : req);
        });
        TIdModBusClient c;
        connectTo(c, peer.port());
        QStringList done;
        c.ReadHoldingRegisters(40001, 1, [&](const ModbusResult &r) { done << QString("r%1").arg(r.words.value(0)); });
        c.WriteRegister(40005, 9, [&](const ModbusResult &r) { done << QString("w%1").arg(r.ok()); });
        c.ReadHoldingRegisters(40003, 1, [&](const ModbusResult &r) { done << QString("r%1").arg(r.words.value(0)); });
        // Nothing has completed yet, because results come from the event loop and not from inside
        // the calls.
        QCOMPARE(c.pending(), 3);
        QTRY_COMPARE(done, (QStringList{"r0", "w1", "r2"}));
        QCOMPARE(peer.requests().size(), 3);
        QCOMPARE(c.pending(), 0);
    }

    // A request goes to the unit id in force when it was made, even when it waited behind
    // another; a new connection addresses the controller again.
    void requestsKeepTheirUnitId()
    {
        ScriptedPeer peer;
        // Reads get three words, and the write is echoed.
        peer.setResponder([](const QByteArray &req) {
            return answerWith(req.at(7) == 3 ? ScriptedPeer::readReply(req, {7, 8, 9}) : req);
        });
        TIdModBusClient c;
        connectTo(c, peer.port());
        c.ReadHoldingRegisters(40001, 3, {});
        c.UnitID = 250;
        c.ReadHoldingRegisters(40001, 3, {});
        c.UnitID = 1;
        c.WriteRegister(40431, 1, {});
        QCOMPARE(c.pending(), 3);
        QTRY_COMPARE(peer.requests().size(), 3);
        QCOMPARE(peer.requests()[0].toHex(), QByteArray("000100000006010300000003"));
        // The second read was queued under unit 250 (0xfa) and keeps it, even though UnitID was
        // set back to 1 before it went out.
        QCOMPARE(peer.requests()[1].toHex(), QByteArray("000200000006fa0300000003"));
        // Register 40431 becomes address 0x01ae = 430, and the value is 1.
        QCOMPARE(peer.requests()[2].toHex(), QByteArray("000300000006010601ae0001"));
        // The queue must be empty before UnitID is changed, or a queued request could be affected.
        QVERIFY(Wait::idle(c));
        c.UnitID = 250;
        c.Disconnect();
        connectTo(c, peer.port());
        // A new connection sets UnitID back to 1 and starts the transaction ids at 1 again.
        QCOMPARE(int(c.UnitID), 1);
        QVERIFY(Wait::read(c, 40001, 3).ok());
        QCOMPARE(peer.requests().last().toHex(), QByteArray("000100000006010300000003"));
    }

    // A reply awaited for long is shown as waiting; the state ends with the exchange.
    void waitingIsAnnounced()
    {
        ScriptedPeer peer;
        peer.setResponder([](const QByteArray &req) {
            ScriptedPeer::Answer a = answerWith(ScriptedPeer::readReply(req, {1}));
            // The 800 ms delay stays within the 1000 ms time-out set by connectTo.
            a.delayMs = 800;
            return a;
        });
        TIdModBusClient c;
        connectTo(c, peer.port());
        QSignalSpy spy(&c, &TIdModBusClient::waitingChanged);
        QVERIFY(Wait::read(c, 40001, 1).ok());
        // The signal is emitted exactly twice for the exchange: true while the reply is awaited,
        // then false.
        QCOMPARE(spy.size(), 2);
        QCOMPARE(spy.at(0).at(0).toBool(), true);
        QCOMPARE(spy.at(1).at(0).toBool(), false);
        QVERIFY(!c.waiting());
    }
};

// The client's results come through the event loop, so a core application is needed, though no GUI
// is.
QTEST_GUILESS_MAIN(TestModbusClient)
#include "tst_modbusclient.moc"
