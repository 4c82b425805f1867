// The search datagrams byte for byte, and the device-list entries made of the replies. The
// addresses here are only data: nothing is sent.
#include "link/DiscoveryDatagram.h"

#include <QtTest>

using namespace DiscoveryDatagram;

namespace {
// 02:4b:00:00:hi:lo, a locally administered MAC per number.
QByteArray mac(int i)
{
    // Starts from 02:4b:00:00:00:00 and puts the number's high byte in byte 4 and its low byte in
    // byte 5, so i = 1 gives 024b00000001 and i = 254 gives 024b000000fe; every number up to 65535
    // gets its own MAC.
    QByteArray m = QByteArray::fromHex("024b00000000");
    m[4] = char(i >> 8);
    m[5] = char(i & 0xFF);
    return m;
}

// The MACs for 0 to count - 1 in that order, so a list of 255 ends with 024b000000fe and a count
// of 0 gives an empty list.
QList<QByteArray> macs(int count)
{
    QList<QByteArray> list;
    for (int i = 0; i < count; ++i)
        list.append(mac(i));
    return list;
}

// A reply as a module sends it: 192.168.1.20 (bytes 16..19 = 20, 1, 168, 192), model 25019.
const QByteArray ValidReply = QByteArray::fromHex("00000000" "80" "10" "bb61" "0000" "024b00a1b2c3" "1401a8c0");
} // namespace

class TestDiscoveryDatagram : public QObject {
    Q_OBJECT
private slots:
    // A request is a 10-byte header whose byte 6 counts the MACs, followed by 6 bytes per MAC
    // listed. The size is 10 + 6 × listed, capped at 255 MACs. So 2 heard gives 22 bytes with
    // count 02, and 300 heard gives 10 + 1530 = 1540 bytes with count ff. The head is the header
    // plus the first two MACs.
    void request_data()
    {
        QTest::addColumn<int>("listed");
        QTest::addColumn<int>("size");
        QTest::addColumn<QByteArray>("head");   // hex of the first (up to) 22 bytes
        QTest::addColumn<QByteArray>("tail");   // hex of the last MAC listed
        QTest::newRow("first pass") << 0 << 10 << QByteArray("00000000" "00" "10" "00" "000000") << QByteArray();
        QTest::newRow("two heard") << 2 << 22
            << QByteArray("00000000" "00" "10" "02" "000000" "024b00000000" "024b00000001")
            << QByteArray("024b00000001");
        QTest::newRow("255 heard") << 255 << 10 + 6 * 255
            << QByteArray("00000000" "00" "10" "ff" "000000" "024b00000000" "024b00000001")
            << QByteArray("024b000000fe");
        // The count byte cannot say 300: only the first 255 go out, counted exactly.
        QTest::newRow("300 heard, bounded") << 300 << 10 + 6 * 255
            << QByteArray("00000000" "00" "10" "ff" "000000" "024b00000000" "024b00000001")
            << QByteArray("024b000000fe");
        QTest::newRow("256 heard, bounded") << 256 << 10 + 6 * 255
            << QByteArray("00000000" "00" "10" "ff" "000000" "024b00000000" "024b00000001")
            << QByteArray("024b000000fe");
    }
    // When the size is no more than RequestHeaderSize, no MAC is listed, so the expected tail is
    // empty rather than the header's last 6 bytes.
    void request()
    {
        QFETCH(int, listed);
        QFETCH(int, size);
        const QByteArray r = buildRequest(macs(listed));
        QCOMPARE(r.size(), size);
        QTEST(r.left(22).toHex(), "head");
        QTEST(size > RequestHeaderSize ? r.right(6).toHex() : QByteArray(), "tail");
    }

    // With 5 MACs and a bound of 3, only mac(0) to mac(2) go out: count byte 03 and 10 + 18 = 28
    // bytes.
    void requestBoundByCaller()
    {
        // A search may list fewer than the byte could count.
        QCOMPARE(buildRequest(macs(5), 3).toHex(),
                 QByteArray("00000000001003000000" "024b00000000" "024b00000001" "024b00000002"));
    }

    // In ValidReply, bytes 0 to 3 are zero, byte 4 is 0x80 and byte 5 is 0x10. The model code sits
    // in bytes 6 and 7 with the low byte first (bb61 gives 0x61bb = 25019). Bytes 10 to 15 hold
    // the MAC, and bytes 16 to 19 hold the IPv4 address with the low byte first.
    void reply_data()
    {
        QTest::addColumn<QByteArray>("datagram");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("ip");
        QTest::addColumn<int>("modelCode");
        QTest::addColumn<QByteArray>("mac");

        QTest::newRow("valid") << ValidReply << true << "192.168.1.20" << 25019 << QByteArray("024b00a1b2c3");
        QByteArray other = ValidReply;
        other[6] = char(0x90);   // 26000 = 0x6590, low byte first
        other[7] = char(0x65);
        // Bytes 02 00 63 0a, read from the last to the first, give 10.99.0.2.
        other.replace(16, 4, QByteArray::fromHex("0200630a"));
        QTest::newRow("other model and address") << other << true << "10.99.0.2" << 26000 << QByteArray("024b00a1b2c3");
        // Only the first 20 bytes are read, so 4 extra bytes leave every field as it was.
        QTest::newRow("longer than 20 bytes: cut")
            << ValidReply + QByteArray::fromHex("ffffffff") << true << "192.168.1.20" << 25019 << QByteArray("024b00a1b2c3");

        // Each of these rows changes one byte of a valid reply or cuts it short, and the row must
        // be rejected.
        QByteArray echo = ValidReply;
        echo[4] = 0x00;
        QTest::newRow("byte 4 = 0x00: a request echoed") << echo << false << QString() << 0 << QByteArray();
        QByteArray magic = ValidReply;
        magic[2] = 0x01;
        QTest::newRow("byte 2 not 0") << magic << false << QString() << 0 << QByteArray();
        QByteArray protocol = ValidReply;
        protocol[5] = 0x11;
        QTest::newRow("byte 5 not 0x10") << protocol << false << QString() << 0 << QByteArray();
        QTest::newRow("19 bytes") << ValidReply.left(19) << false << QString() << 0 << QByteArray();
        QTest::newRow("empty") << QByteArray() << false << QString() << 0 << QByteArray();

        // Replies that name no reachable module.
        const struct {
            const char *tag, *address, *mac;
        } unusable[] = {
            {"address 0.0.0.0", "00000000", "024b00a1b2c3"},
            {"address 255.255.255.255", "ffffffff", "024b00a1b2c3"},
            {"multicast 224.0.0.1", "010000e0", "024b00a1b2c3"},
            {"multicast 239.255.1.2", "0201ffef", "024b00a1b2c3"},
            {"MAC all zero", "1401a8c0", "000000000000"},
            {"MAC all FF", "1401a8c0", "ffffffffffff"},
        };
        // The address is written into bytes 16 to 19 and the MAC into bytes 10 to 15. Each row
        // keeps one of the two valid, so each rejection is caused by the other field alone.
        for (const auto &u : unusable) {
            QByteArray d = ValidReply;
            d.replace(16, 4, QByteArray::fromHex(u.address));
            d.replace(10, 6, QByteArray::fromHex(u.mac));
            QTest::newRow(u.tag) << d << false << QString() << 0 << QByteArray();
        }
        QByteArray edge = ValidReply;
        edge.replace(16, 4, QByteArray::fromHex("ffffffdf"));   // 223.255.255.255: last unicast block
        QTest::newRow("223.255.255.255 is unicast") << edge << true << "223.255.255.255" << 25019 << QByteArray("024b00a1b2c3");
    }
    void reply()
    {
        QFETCH(QByteArray, datagram);
        QFETCH(bool, valid);
        // parseReply gives an optional value, and the fields are compared only when it holds one.
        const auto r = parseReply(datagram);
        QCOMPARE(r.has_value(), valid);
        if (!valid)
            return;
        QTEST(r->ip, "ip");
        QTEST(int(r->modelCode), "modelCode");
        QTEST(r->mac.toHex(), "mac");
    }

    // An entry is the address, two blanks, and then the model's three words and the name. With an
    // unknown model, the model words are left out but their blanks stay, which gives the address
    // followed by three blanks.
    void entry_data()
    {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<int>("modelCode");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("named") << "192.168.1.20" << 25000 << "Office" << "192.168.1.20  WX4 RVX4 DG Office";
        QTest::newRow("25019, no name") << "192.168.1.21" << 25019 << "" << "192.168.1.21  WX2 RVX4 DM ";
        QTest::newRow("unknown model, no name") << "10.0.0.7" << 12345 << "" << "10.0.0.7   ";
        QTest::newRow("unknown model, named") << "10.0.0.7" << 12345 << "Roof" << "10.0.0.7   Roof";
    }
    void entry()
    {
        QFETCH(QString, ip);
        QFETCH(int, modelCode);
        QFETCH(QString, name);
        const QString text = entryText(ip, quint16(modelCode), name);
        QTEST(text, "text");
        // The address read back out of the text must match the address the entry was built from.
        QCOMPARE(entryAddress(text), ip);
    }

    // The address is the text up to the first blank. Text without a blank is returned whole, and
    // empty text gives an empty address.
    void addressOfEntry_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("address");
        QTest::newRow("entry") << "192.168.1.20  WX4 RVX4 DG Office" << "192.168.1.20";
        QTest::newRow("address only") << "192.168.1.20" << "192.168.1.20";
        QTest::newRow("address and blank") << "10.0.0.7 " << "10.0.0.7";
        QTest::newRow("empty") << "" << "";
    }
    void addressOfEntry()
    {
        QFETCH(QString, text);
        QTEST(DiscoveryDatagram::entryAddress(text), "address");
    }

    // The order is text order, not numeric order, so 10.x comes before 192.x, and .100 comes
    // before .20, which comes before .3.
    void sortedAsText()
    {
        QStringList list{
            "192.168.1.20  WX4 RVX4 DG ",
            "192.168.1.100  WX2 RVX5 DM Roof",
            "10.0.0.7   ",
            "192.168.1.3  WX4 RVX5 DG hall",
            "192.168.1.3  WX4 RVX5 DG Attic",
        };
        sortEntries(list);
        QCOMPARE(list, QStringList({
            "10.0.0.7   ",
            "192.168.1.100  WX2 RVX5 DM Roof",
            "192.168.1.20  WX4 RVX4 DG ",
            "192.168.1.3  WX4 RVX5 DG Attic",
            "192.168.1.3  WX4 RVX5 DG hall",
        }));
    }
};

// No application object is created, because nothing here is sent or waits for events.
QTEST_APPLESS_MAIN(TestDiscoveryDatagram)
#include "tst_discoverydatagram.moc"
