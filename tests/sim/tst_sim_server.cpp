// The simulated unit as a Modbus TCP server: against libmodbus as an independent client, and
// frame by frame with a raw socket (framing, header echo, exception replies).
#include "RawClient.h"
#include "sim/SimulatedUnit.h"

#include <QtTest>
#include <cerrno>
#include <modbus.h>

using namespace sim;

namespace {

// A libmodbus client on the unit's port, talking to unit id 1.
struct Libmodbus {
    // ok records whether the TCP connect succeeded, and tests check it before using ctx; the 3 s
    // response timeout bounds how long a missing reply can stall a call.
    explicit Libmodbus(quint16 port) : ctx(modbus_new_tcp("127.0.0.1", port))
    {
        modbus_set_slave(ctx, 1);
        modbus_set_response_timeout(ctx, 3, 0);
        ok = modbus_connect(ctx) == 0;
    }
    // The connection is closed before the context is freed.
    ~Libmodbus()
    {
        modbus_close(ctx);
        modbus_free(ctx);
    }
    modbus_t *ctx;
    bool ok = false;
};

} // namespace

class TestServer : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // QtTest calls init and cleanup around each test function, so each test gets a fresh unit
        // of model 26000 on its own port.
        unit = std::make_unique<SimulatedUnit>(26000);
        unit->setBehaviourRunning(false);   // registers stay as the test reads them
        // start returns the listening port, and 0 when the unit could not listen.
        port = unit->start();
        QVERIFY(port != 0);
    }
    void cleanup() { unit.reset(); }

    void libmodbusReadsAndWrites()
    {
        Libmodbus c(port);
        QVERIFY(c.ok);
        uint16_t words[125];
        // Wire address 0 is register 40001, so these three words are 40001..40003, the last of
        // which is the model code.
        QCOMPARE(modbus_read_registers(c.ctx, 0, 3, words), 3);
        QCOMPARE(words[0], quint16(19533));
        QCOMPARE(words[1], quint16(20051));
        QCOMPARE(words[2], quint16(26000));

        // 125 is the most registers one Modbus read may request; starting at 1875, the read ends
        // exactly at 42000, the last register served.
        QCOMPARE(modbus_read_registers(c.ctx, 1875, 125, words), 125);   // 41876..42000
        for (int i = 0; i < 125; ++i)
            QCOMPARE(words[i], unit->reg(41876 + i));
        QCOMPARE(modbus_read_registers(c.ctx, 0, 125, words), 125);
        for (int i = 0; i < 125; ++i)
            QCOMPARE(words[i], unit->reg(40001 + i));

        unit->clearWriteLog();
        QCOMPARE(modbus_write_register(c.ctx, 427, 1800), 1);   // 40428
        QCOMPARE(unit->reg(40428), quint16(1800));
        QCOMPARE(unit->writeLog(), (QList<WriteRecord>{{1, 40428, 1800}}));
    }

    void libmodbusExceptions()
    {
        Libmodbus c(port);
        QVERIFY(c.ok);
        uint16_t words[3];
        unit->clearWriteLog();
        // Starting at 1998, three registers run to 42001, one past the end, so the whole read is
        // refused with an illegal data address.
        QCOMPARE(modbus_read_registers(c.ctx, 1998, 3, words), -1);   // 41999..42001
        QCOMPARE(errno, int(EMBXILADD));
        QCOMPARE(modbus_write_register(c.ctx, 2000, 1), -1);          // 42001
        QCOMPARE(errno, int(EMBXILADD));
        // Function 4, read input registers, is not served, and libmodbus reports this as an
        // illegal function.
        QCOMPARE(modbus_read_input_registers(c.ctx, 0, 1, words), -1);
        QCOMPARE(errno, int(EMBXILFUN));
        // None of the refused requests leaves an entry in the write log.
        QVERIFY(unit->writeLog().isEmpty());
        // The connection stays usable after exceptions.
        QCOMPARE(modbus_read_registers(c.ctx, 0, 1, words), 1);
    }

    // Requests libmodbus would refuse to build, sent raw through it.
    void libmodbusRawExceptions_data()
    {
        // pdu holds a function code, start address and quantity, and code is the expected
        // exception code.
        QTest::addColumn<QByteArray>("pdu");
        QTest::addColumn<int>("code");
        // 0x7e is 126, one above the Modbus limit, so it is an illegal data value, as is a
        // quantity of 0; ranges starting at 0x07cf (register 42000) or at 0xffff are illegal
        // addresses; functions 16 and 1 are not served.
        QTest::newRow("126 registers") << QByteArray::fromHex("030000007e") << 3;
        QTest::newRow("0 registers") << QByteArray::fromHex("0300000000") << 3;
        QTest::newRow("last register and one more") << QByteArray::fromHex("0307cf0002") << 2;
        QTest::newRow("address 65535") << QByteArray::fromHex("03ffff0001") << 2;
        QTest::newRow("write multiple") << QByteArray::fromHex("1001ab0001020005") << 1;
        QTest::newRow("read coils") << QByteArray::fromHex("0100000001") << 1;
    }
    void libmodbusRawExceptions()
    {
        QFETCH(QByteArray, pdu);
        QFETCH(int, code);
        Libmodbus c(port);
        QVERIFY(c.ok);
        // Unit id 1 goes before the PDU, and modbus_send_raw_request adds the TCP header.
        const QByteArray request = QByteArray(1, char(1)) + pdu;
        QVERIFY(modbus_send_raw_request(c.ctx, reinterpret_cast<const uint8_t *>(request.constData()),
                                        int(request.size())) > 0);
        uint8_t reply[MODBUS_TCP_MAX_ADU_LENGTH];
        // The reply has nine bytes: the 7-byte MBAP header, the function code with bit 0x80 set,
        // and the exception code.
        QCOMPARE(modbus_receive_confirmation(c.ctx, reply), 9);
        QCOMPARE(int(reply[7]), quint8(pdu[0]) | 0x80);
        QCOMPARE(int(reply[8]), code);
    }

    // Exact frames: the reply echoes transaction id and unit id, protocol id 0, right length.
    void frames_data()
    {
        // Each frame is complete: transaction id, protocol id, length, unit id, then the PDU; the
        // length counts the unit id and PDU bytes, e.g. 0006 for a unit id plus a 5-byte read
        // request.
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("reply");
        auto row = [](const char *name, const char *req, const char *rep) {
            QTest::newRow(name) << QByteArray::fromHex(req) << QByteArray::fromHex(rep);
        };
        row("signature", "123400000006010300000002", "12a67e8e50125022e0d2207172");
        row("module version on unit 250", "beef00000006fa0300000003", "beef00000009fa0306000200010005");
        // Unit 250 has only 40001..40003, so three registers starting at 40002 are out of range.
        row("module has 3 registers", "000100000006fa0300010003", "000100000003fa8302");
        row("write echoed", "fffe00000006010601ab0578", "fffe00000006010601ab0578");
        // A unit id with no registers gets exception 0x0b instead of silence.
        row("unit id without registers", "000200000006070300000001", "00020000000307830b");
        row("quantity 0", "000300000006010300000000", "000300000003018303");
        // Its length field 0004 covers only three PDU bytes, so the read lacks its quantity and is
        // answered with an illegal data value.
        row("request too short", "0004000000040103000a", "000400000003018303");
        row("unknown function", "000500000003012b0e", "00050000000301ab01");
        // This row reads 42000, which frames sets to 0 first so the expected data is fixed.
        row("last register", "000600000006010307cf0001", "0006000000050103020000");
    }
    void frames()
    {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, reply);
        unit->setReg(42000, 0);
        RawClient c(port);
        QVERIFY(c.connected());
        c.send(request);
        QCOMPARE(c.read(reply.size()).toHex(), reply.toHex());
        // silentFor(50) must also hold after the reply, so a second reply to the same frame fails
        // the row.
        QVERIFY(c.silentFor(50));
    }

    void requestInPieces()
    {
        RawClient c(port);
        const QByteArray request = QByteArray::fromHex("00aa00000006010300020001");
        // Sending one byte at a time with 2 ms pauses forces the server to keep a partial frame
        // across several reads before it answers.
        for (char b : request) {
            c.send(QByteArray(1, b));
            QTest::qWait(2);
        }
        // Start address 2 is 40003, so the data is the model code written as four lowercase hex
        // digits, matching what toHex produces.
        QCOMPARE(c.read(11).toHex(), QByteArray("00aa00000005010302") + QByteArray::number(unit->reg(40003), 16).rightJustified(4, '0'));
    }

    void twoRequestsInOneSegment()
    {
        RawClient c(port);
        // Two frames arrive in one write and must both be answered in order; 22 bytes are two
        // 11-byte replies.
        c.sendHex("000100000006010300000001" "000200000006010300010001");
        QCOMPARE(c.read(22).toHex(), QByteArray("0001000000050103024c4d" "0002000000050103024e53"));
    }

    // Protocol id other than 0: not Modbus, no answer; the stream goes on.
    void foreignProtocolIgnored()
    {
        RawClient c(port);
        // The first frame carries protocol id 1; requestCount still counts it, but only the second
        // frame gets a reply.
        c.sendHex("000100010006010300000001" "000200000006010300000001");
        QCOMPARE(c.read(11).toHex(), QByteArray("0002000000050103024c4d"));
        QCOMPARE(unit->requestCount(), 2);
    }

    void impossibleLengthClosesTheConnection()
    {
        RawClient c(port);
        // A length of 0xffff cannot fit a Modbus TCP frame, so the server closes the connection
        // instead of waiting for that many bytes.
        c.sendHex("00010000ffff0103");
        QVERIFY(c.socket.waitForDisconnected(3000));
    }

    void severalClients()
    {
        RawClient a(port), b(port);
        Libmodbus lm(port);
        QVERIFY(a.connected() && b.connected() && lm.ok);
        // Connections are accepted asynchronously, so the count is polled until all three clients
        // are in.
        QTRY_COMPARE(unit->connectionCount(), 3);
        a.sendHex("000100000006010300020001");
        b.sendHex("000200000006010300020001");
        uint16_t w;
        // This libmodbus read blocks until it is answered, while the requests from a and b are
        // already sent, so all three are in flight together.
        QCOMPARE(modbus_read_registers(lm.ctx, 2, 1, &w), 1);
        // 0x6590 is 26000, the model code at 40003; b's reply starts with its own transaction id.
        QCOMPARE(a.read(11).right(2).toHex(), QByteArray("6590"));
        QCOMPARE(b.read(11).left(2).toHex(), QByteArray("0002"));
        QCOMPARE(w, quint16(26000));
        QCOMPARE(unit->requestCount(), 3);
        b.socket.disconnectFromHost();
        // The count drops once the server notices that b has disconnected.
        QTRY_COMPARE(unit->connectionCount(), 2);
    }

    // What a test sets through the facade is what a client reads.
    void facadeChangesShowOnTheWire()
    {
        // Each setter below shows up in the reads that follow: firmware 2.4.9 in 40005..40007, the
        // invalid signature as zeros in 40001..40002, the alarm in 40302, and the module version
        // on unit 250.
        unit->setFirmware({2, 4, 9});
        unit->setModuleVersion(3, 0, 1);
        unit->raiseAlarm(40302, 4);
        unit->setSignatureValid(false);
        RawClient c(port);
        c.sendHex("000100000006010300000007");
        // Length 0x11 is 17: unit id, function code, byte count 0x0e and 14 data bytes for seven
        // registers.
        QCOMPARE(c.read(23).toHex(), QByteArray("00010000001101030e" "0000" "0000" "6590" "0000" "0002" "0004" "0009"));
        c.sendHex("0002000000060103012d0001");   // 40302
        // 0x012d is address 301, that is register 40302; raising 4 there reads back as 0x0010, the
        // value with only bit 4 set.
        QCOMPARE(c.read(11).toHex(), QByteArray("0002000000050103020010"));
        c.sendHex("000300000006fa0300000003");
        QCOMPARE(c.read(15).toHex(), QByteArray("000300000009fa0306000300000001"));
    }

    // 40250 := 1 clears the alarms; the unit echoes the write, then drops the connection as it
    // restarts its link, and takes no connection during its downtime.
    void alarmResetDropsTheConnection_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("downtimeMs");
        QTest::addColumn<bool>("drops");
        QTest::newRow("back at once") << 1 << 0 << true;
        QTest::newRow("link down for a while") << 1 << 400 << true;
        QTest::newRow("0 is no reset") << 0 << 400 << false;
    }
    void alarmResetDropsTheConnection()
    {
        QFETCH(int, value);
        QFETCH(int, downtimeMs);
        QFETCH(bool, drops);
        // downtimeMs is how long the unit refuses connections after a reset; 0 means it is back at
        // once.
        unit->setAlarmResetDowntime(downtimeMs);
        unit->raiseAlarm(40300, 2);
        unit->raiseAlarm(40303, 7);
        RawClient other(port);
        RawClient c(port);
        // other is a second connection that is closed only when the whole link restarts.
        QTRY_COMPARE(unit->connectionCount(), 2);
        // This is function 6 at address 0x00f9, register 40250, and the reply echoes the request
        // byte for byte.
        c.send(QByteArray::fromHex("000100000006010600f9") + QByteArray::fromHex(value ? "0001" : "0000"));
        QCOMPARE(c.read(12).toHex(), QByteArray("000100000006010600f9").append(value ? "0001" : "0000"));
        // The write is logged even when the value is 0 and nothing is reset.
        QCOMPARE(unit->writeLog(), (QList<WriteRecord>{{1, 40250, quint16(value)}}));
        // The alarms are cleared in exactly the rows where the connection drops, that is, when 1
        // is written.
        QCOMPARE(unit->reg(40300) == 0 && unit->reg(40303) == 0, drops);
        if (!drops) {
            QVERIFY(!c.socket.waitForDisconnected(300));
            QVERIFY(RawClient(port).connected());
            return;
        }
        // The socket may already be closed by the time this runs, so its state is checked before
        // waiting.
        QVERIFY(c.socket.state() == QAbstractSocket::UnconnectedState || c.socket.waitForDisconnected(3000));
        if (downtimeMs > 0) {
            // The whole link restarts: the other client is closed too, and nobody gets in for now.
            QVERIFY(other.socket.state() == QAbstractSocket::UnconnectedState || other.socket.waitForDisconnected(3000));
            // During the downtime a fresh connection is refused.
            QVERIFY(!RawClient(port).connected());
        } else {
            // With no downtime only the writing connection drops, and other stays open.
            QVERIFY(!other.socket.waitForDisconnected(200));
        }
        const auto readsSignature = [this] {
            RawClient d(port);
            d.sendHex("000900000006010300000001");
            return d.read(11).toHex() == QByteArray("0009000000050103024c4d");
        };
        // Retried for up to 5 s until the unit answers again on a new connection.
        QTRY_VERIFY_WITH_TIMEOUT(readsSignature(), 5000);
    }

    // Unit id 250 alone falls silent: the controller answers on the same connection.
    void silentModule()
    {
        // Only unit 250 goes silent; unit 1 must still answer on the same connection afterwards.
        unit->setModuleSilent(true);
        RawClient c(port);
        c.sendHex("000100000006fa0300000003");
        QVERIFY(c.silentFor(300));
        c.sendHex("000200000006010300000001");
        QCOMPARE(c.read(11).toHex(), QByteArray("0002000000050103024c4d"));
        unit->setModuleSilent(false);
        c.sendHex("000300000006fa0300000003");
        // Once unsilenced, the module answers with its default version 2, 1, 5.
        QCOMPARE(c.read(15).toHex(), QByteArray("000300000009fa0306000200010005"));
    }

    void behaviourRunsInTheUnitsThread()
    {
        // init stopped the behaviour; once it is turned back on, 40400 must change within 3 s
        // while the test only reads.
        unit->setBehaviourRunning(true);
        const quint16 second = unit->reg(40400);
        QTRY_VERIFY_WITH_TIMEOUT(unit->reg(40400) != second, 3000);
    }

    void stopClosesAndRestartListens()
    {
        RawClient c(port);
        QVERIFY(c.connected());
        // stop closes client connections and reports port 0.
        unit->stop();
        QCOMPARE(unit->port(), quint16(0));
        QVERIFY(c.socket.state() == QAbstractSocket::UnconnectedState || c.socket.waitForDisconnected(3000));
        // The unit listens again on another address, with port 0 passed in; the port it returns is
        // the one the new client uses.
        const quint16 again = unit->start(QHostAddress(QStringLiteral("127.0.0.2")), 0);
        QVERIFY(again != 0);
        RawClient d(again, QHostAddress(QStringLiteral("127.0.0.2")));
        d.sendHex("000100000006010300000001");
        QCOMPARE(d.read(11).toHex(), QByteArray("0001000000050103024c4d"));
    }

private:
    // Created by init and destroyed by cleanup for each test function.
    std::unique_ptr<SimulatedUnit> unit;
    quint16 port = 0;
};

QTEST_GUILESS_MAIN(TestServer)
#include "tst_sim_server.moc"
