// Misbehaviour on purpose, seen from the wire: each fault shows as a client would meet it, and
// the counted faults wear off after their N requests.
#include "RawClient.h"
#include "sim/SimulatedUnit.h"

#include <QtTest>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

using namespace sim;

namespace {

// A read of two registers from address 0 on unit 1 with transaction id 7. Signature is its full
// 13-byte answer with the same id.
const QByteArray ReadSignature = QByteArray::fromHex("000700000006010300000002");
const QByteArray Signature = QByteArray::fromHex("0007000000070103044c4d4e53");

QByteArray readRequest(quint16 tid)
{
    // The same read with the given transaction id as four hex digits, so 0x10 becomes 0010.
    return QByteArray::fromHex(QByteArray::number(tid, 16).rightJustified(4, '0') + "00000006010300000002");
}

} // namespace

class TestFaults : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Each test gets a fresh 25000 unit with behaviour stopped, so register values do not move
        // between requests. A port of 0 fails the test.
        unit = std::make_unique<SimulatedUnit>(25000);
        unit->setBehaviourRunning(false);
        port = unit->start();
        QVERIFY(port != 0);
    }
    // Destroying the unit ends its server before the next test's init.
    void cleanup() { unit.reset(); }

    void splitReplyArrivesInPieces()
    {
        Faults f;
        // Pieces of three bytes with 20 ms pauses split the 13-byte reply over several reads.
        // Nothing extra may follow it.
        f.splitBytes = 3;
        f.splitPauseMs = 20;
        unit->setFaults(f);
        RawClient c(port);
        c.send(ReadSignature);
        QCOMPARE(c.read(Signature.size()), Signature);
        QVERIFY2(c.reads >= 2, qPrintable(QString::number(c.reads)));
        QVERIFY(c.silentFor(50));
    }

    // A late answer to an earlier request arrives first; the right reply follows.
    void staleCopyPrecedesTheReply()
    {
        RawClient c(port);
        c.send(readRequest(0x0010));
        QCOMPARE(c.read(13).left(2).toHex(), QByteArray("0010"));
        Faults f;
        f.staleReplies = 1;
        unit->setFaults(f);
        // Reads one register at address 2. Its value 0x61a8 is 25000, the model number.
        c.sendHex("001100000006010300020001");
        const QByteArray stale = c.read(13);
        // The stale copy repeats the previous reply, id 0x0010, ahead of the answer to 0x0011.
        QCOMPARE(stale.toHex(), QByteArray("0010000000070103044c4d4e53"));
        QCOMPARE(c.read(11).toHex(), QByteArray("00110000000501030261a8"));   // 25000
        // The counted fault wears off after its one request, so the next reply comes alone.
        QCOMPARE(unit->faults().staleReplies, 0);
        c.send(readRequest(0x0012));
        QCOMPARE(c.read(13).left(2).toHex(), QByteArray("0012"));
        QVERIFY(c.silentFor(50));
    }

    void staleCopyOfTheFirstReplyHasAnEarlierId()
    {
        Faults f;
        f.staleReplies = 1;
        unit->setFaults(f);
        RawClient c(port);
        c.send(readRequest(0x0100));
        // With no earlier reply, the stale copy is this reply under an id one lower: 0x0100 gives
        // 0x00ff.
        QCOMPARE(c.read(26).toHex(), QByteArray("00ff0000000701030" "44c4d4e53" "0100000000070103044c4d4e53"));
    }

    // A lost answer: the request took effect, nothing comes back, the next one is answered.
    void droppedReplyIsNeverSent()
    {
        Faults f;
        f.dropReplies = 1;
        unit->setFaults(f);
        RawClient c(port);
        c.sendHex("002000000006010601ab0064");   // 40428 := 100
        QVERIFY(c.silentFor(300));
        QCOMPARE(unit->reg(40428), quint16(100));
        c.send(ReadSignature);
        QCOMPARE(c.read(Signature.size()), Signature);
        // Both requests are counted, including the one whose reply was dropped.
        QCOMPARE(unit->requestCount(), 2);
        QCOMPARE(unit->faults().dropReplies, 0);
    }

    // A request lost on its way: nothing done, nothing answered, the connection goes on.
    void lostRequestHasNoEffect()
    {
        Faults f;
        // Any request touching 40428 is dropped before it is handled: no write, no log entry, no
        // reply.
        f.lostAt = 40428;
        unit->setFaults(f);
        const quint16 before = unit->reg(40428);
        RawClient c(port);
        c.sendHex("002000000006010601ab0064");   // 40428 := 100
        QVERIFY(c.silentFor(300));
        QCOMPARE(unit->reg(40428), before);
        QVERIFY(unit->writeLog().isEmpty());
        c.send(ReadSignature);
        QCOMPARE(c.read(Signature.size()), Signature);
    }

    void exceptionReplies()
    {
        Faults f;
        f.exceptionReplies = 2;
        f.exceptionCode = 6;
        unit->setFaults(f);
        RawClient c(port);
        c.send(ReadSignature);
        // Each exception reply sets 0x80 on the function code (03 becomes 83, 06 becomes 86) and
        // carries code 6. After two such replies the third request is answered normally.
        QCOMPARE(c.read(9).toHex(), QByteArray("000700000003018306"));
        c.sendHex("000800000006010601ab0064");
        QCOMPARE(c.read(9).toHex(), QByteArray("000800000003018606"));
        QVERIFY(unit->writeLog().isEmpty());   // refused, not done
        c.send(ReadSignature);
        QCOMPARE(c.read(Signature.size()), Signature);
    }

    void garbageInsteadOfTheReply()
    {
        Faults f;
        f.garbageReplies = 1;
        unit->setFaults(f);
        RawClient c(port);
        c.send(ReadSignature);
        const QByteArray junk = c.read(7, 1000);
        QCOMPARE(junk.size(), 7);
        // Bytes 2 and 3 hold a Modbus TCP frame's protocol id. Here they are nonzero, so the junk
        // cannot pass as a frame.
        QVERIFY(junk.mid(2, 2) != QByteArray(2, '\0'));   // no protocol id 0
        // Drains whatever garbage remains, so the next read sees only the clean reply.
        c.read(64, 100);
        c.send(ReadSignature);
        QCOMPARE(c.read(Signature.size()), Signature);
    }

    void delayedReply()
    {
        Faults f;
        f.replyDelayMs = 400;
        unit->setFaults(f);
        RawClient c(port);
        c.send(ReadSignature);
        // The 400 ms delay keeps the line silent at 100 ms; read's 3 s default then catches the
        // reply.
        QVERIFY(c.silentFor(100));
        QCOMPARE(c.read(Signature.size()), Signature);
    }

    // The reset comes as RST, not as an orderly close: a plain socket reads ECONNRESET.
    void resetAfterRequests()
    {
        Faults f;
        f.resetAfterRequests = 2;
        unit->setFaults(f);
        // A plain POSIX socket, so that recv's errno shows how the connection ended.
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        QCOMPARE(::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a), 0);
        // A 3 s receive timeout keeps recv from blocking indefinitely if no reset comes.
        timeval tv{3, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        char buf[64];
        QCOMPARE(::send(fd, ReadSignature.constData(), size_t(ReadSignature.size()), 0), ssize_t(12));
        // The first request is answered in full. The second reaches the count of 2, and the server
        // resets the connection instead of replying.
        QCOMPARE(::recv(fd, buf, sizeof buf, 0), ssize_t(Signature.size()));
        QCOMPARE(::send(fd, ReadSignature.constData(), size_t(ReadSignature.size()), 0), ssize_t(12));
        errno = 0;
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        const int err = errno;
        ::close(fd);
        QCOMPARE(n, ssize_t(-1));
        QCOMPARE(err, ECONNRESET);
        // Once the reset has fired, the fault reads -1.
        QCOMPARE(unit->faults().resetAfterRequests, -1);
        RawClient again(port);   // the server itself goes on
        again.send(ReadSignature);
        QCOMPARE(again.read(Signature.size()), Signature);
    }

    void resetNowEndsOpenConnections()
    {
        RawClient c(port);
        // Waits until the server has accepted the connection, so the reset has a connection to
        // end.
        QTRY_COMPARE(unit->connectionCount(), 1);
        Faults f;
        // A count of 0 resets the open connections at once, without waiting for requests.
        f.resetAfterRequests = 0;
        unit->setFaults(f);
        // The client is either already disconnected or sees the close within 3 s, and the server's
        // connection count drops to 0.
        QVERIFY(c.socket.state() == QAbstractSocket::UnconnectedState || c.socket.waitForDisconnected(3000));
        QCOMPARE(unit->connectionCount(), 0);
    }

private:
    std::unique_ptr<SimulatedUnit> unit;
    quint16 port = 0;
};

QTEST_GUILESS_MAIN(TestFaults)
#include "tst_sim_faults.moc"
