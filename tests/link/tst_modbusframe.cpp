// Requests and reply checks as bytes, compared with hex strings.
#include "link/ModbusFrame.h"

#include <QtTest>

using namespace ModbusFrame;

// Qt Test runs each private slot as a test; a slot ending in _data fills a table of rows, and the
// slot of the same name without it runs once per row.
class TestModbusFrame : public QObject {
    Q_OBJECT
private slots:
    void requests_data()
    {
        // Expected frames are lowercase hex, the form QByteArray::toHex yields.
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QByteArray>("hex");
        // Address 0 stands for register 40001: every address passed is the register number less
        // 40001.
        QTest::newRow("read 110 from 40001") << buildReadRequest(1, 1, 0, 110) << QByteArray("00010000000601030000006e");
        // A count above 125 is sent as 125. The read of 130 at the end of the file depends on this
        // cap.
        QTest::newRow("read 130 asks 125") << buildReadRequest(7, 1, 149, 130) << QByteArray("000700000006010300950" "07d");
        QTest::newRow("read 0") << buildReadRequest(2, 1, 0, 0) << QByteArray("000200000006010300000000");
        // The highest transaction id, 0xFFFF, goes out unchanged; 545 is register 40546 less
        // 40001.
        QTest::newRow("write 40546 = 215") << buildWriteRequest(0xFFFF, 1, 545, 215) << QByteArray("ffff0000000601060221" "00d7");
        // Casting through qint16 and then quint16 hands the builder a negative value as its 16-bit
        // two's complement.
        QTest::newRow("write -5 two's complement") << buildWriteRequest(3, 250, 0, quint16(qint16(-50))) << QByteArray("0003000000 06fa060000ffce").replace(" ", "");
    }
    void requests()
    {
        QFETCH(QByteArray, frame);
        QFETCH(QByteArray, hex);
        QCOMPARE(frame.toHex(), hex);
    }

    void scan_data()
    {
        QTest::addColumn<QByteArray>("hex");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("size");
        // Size stays 0 unless the status is Complete. Incomplete means more bytes are needed;
        // Malformed means the start of the buffer is refused.
        QTest::newRow("empty") << QByteArray("") << int(Scan::Incomplete) << 0;
        QTest::newRow("half a header") << QByteArray("000100") << int(Scan::Incomplete) << 0;
        QTest::newRow("header only") << QByteArray("00010000000501") << int(Scan::Incomplete) << 0;
        // A frame's size is the six-byte prefix plus its length field: 6 + 6 = 12.
        QTest::newRow("write echo") << QByteArray("000100000006010600000001") << int(Scan::Complete) << 12;
        // Here 6 + 3 = 9 of the eleven bytes make the frame; the last two are left for the next
        // scan.
        QTest::newRow("frame then more") << QByteArray("00010000000301830200aa") << int(Scan::Complete) << 9;
        QTest::newRow("protocol id 1") << QByteArray("000100010006010600000001") << int(Scan::Malformed) << 0;
        // Lengths 0, 1 and 255 are refused from the header alone, while 254 is accepted and only
        // waits for its body.
        QTest::newRow("length 0") << QByteArray("00010000000001") << int(Scan::Malformed) << 0;
        QTest::newRow("length 1") << QByteArray("00010000000101") << int(Scan::Malformed) << 0;
        QTest::newRow("length 255") << QByteArray("000100000" "0ff01") << int(Scan::Malformed) << 0;
        QTest::newRow("length 254, short") << QByteArray("000100000" "0fe0103fa") << int(Scan::Incomplete) << 0;
    }
    void scan()
    {
        QFETCH(QByteArray, hex);
        QFETCH(int, status);
        QFETCH(int, size);
        const Scan s = scanFrame(QByteArray::fromHex(hex));
        QCOMPARE(int(s.status), status);
        QCOMPARE(s.size, size);
    }

    void replies_data()
    {
        // The function column holds the request's code: 3 for a read, or 6 for a single-register
        // write, which is checked with a count of 0.
        QTest::addColumn<QByteArray>("hex");
        QTest::addColumn<int>("function");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("code");
        QTest::addColumn<QVector<quint16>>("words");
        using V = QVector<quint16>;
        // Registers are read high byte first: bytes 12 34 give 0x1234.
        QTest::newRow("two registers") << QByteArray("00010000000701030412344e53") << 3 << 2 << int(Reply::Ok) << 0 << V{0x1234, 0x4E53};
        // A reply with another number of registers than asked for answers nothing: no zeros
        // stand in for what it lacks.
        QTest::newRow("byte count 0") << QByteArray("000100000003010300") << 3 << 3 << int(Reply::Malformed) << 0 << V{0, 0, 0};
        // In every row that is not Ok, words must be as many zeros as the count, and empty for a
        // write.
        QTest::newRow("fewer than asked") << QByteArray("0001000000050103020007") << 3 << 3 << int(Reply::Malformed) << 0 << V{0, 0, 0};
        QTest::newRow("more than asked") << QByteArray("00010000000701030400010002") << 3 << 1 << int(Reply::Malformed) << 0 << V{0};
        QTest::newRow("odd byte count") << QByteArray("000100000006010303000100") << 3 << 2 << int(Reply::Malformed) << 0 << V{0, 0};
        QTest::newRow("byte count past frame") << QByteArray("000100000005010304000100") << 3 << 2 << int(Reply::Malformed) << 0 << V{0, 0};
        QTest::newRow("no byte count") << QByteArray("0001000000020103") << 3 << 1 << int(Reply::Malformed) << 0 << V{0};
        // The exception reply carries the request's code with the high bit set (0x83 for 3),
        // followed by the exception code.
        QTest::newRow("exception to read") << QByteArray("000100000003018302") << 3 << 2 << int(Reply::Exception) << 2 << V{0, 0};
        QTest::newRow("exception to write") << QByteArray("000100000003018602") << 6 << 0 << int(Reply::Exception) << 2 << V{};
        QTest::newRow("exception without code") << QByteArray("0001000000020186") << 6 << 0 << int(Reply::Malformed) << 0 << V{};
        QTest::newRow("write echo") << QByteArray("000100000006010602210" "0d7") << 6 << 0 << int(Reply::Ok) << 0 << V{};
        // A reply for another function than the one asked, and not its exception form, is a
        // Mismatch.
        QTest::newRow("mismatch") << QByteArray("000100000006010302000a") << 6 << 0 << int(Reply::Mismatch) << 0 << V{};
    }
    void replies()
    {
        QFETCH(QByteArray, hex);
        QFETCH(int, function);
        QFETCH(int, count);
        QFETCH(int, kind);
        QFETCH(int, code);
        QFETCH(QVector<quint16>, words);
        const Reply r = checkReply(QByteArray::fromHex(hex), quint8(function), count);
        QCOMPARE(int(r.kind), kind);
        // Only Exception rows check the code column; elsewhere its 0 is unused.
        if (kind == Reply::Exception)
            QCOMPARE(int(r.exceptionCode), code);
        QCOMPARE(r.words, words);
    }

    void readOf130GivesThe125Asked()
    {
        // Nine bytes: the six-byte prefix announcing 253 more, then unit, function 3 and byte
        // count 250, room for 125 registers.
        QByteArray frame = QByteArray::fromHex("0001000000fd0103fa");
        for (int i = 0; i < 125; ++i) {
            frame.append(char(0));
            frame.append(char(i));
        }
        // 6 + 253 = 259 bytes, the whole buffer, so the largest length is scanned as Complete.
        QCOMPARE(scanFrame(frame).size, int(frame.size()));
        // Asked for 130, the 125-register reply is Ok: the count is held to the 125 a read request
        // carries.
        const Reply r = checkReply(frame, 3, 130);
        QCOMPARE(r.kind, Reply::Ok);
        QCOMPARE(r.words.size(), 125);   // the five beyond were not asked for: nothing stands in
        QCOMPARE(r.words[124], quint16(124));
    }
};

QTEST_APPLESS_MAIN(TestModbusFrame)
#include "tst_modbusframe.moc"
