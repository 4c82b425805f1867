// The unit probe as an installer runs it, against the simulated unit.
#include "sim/SimulatedUnit.h"

#include <QtTest>

namespace {
// exitCode stays -1 when the probe does not finish in time.
struct Run {
    int exitCode = -1;
    QString out, err;
};

// Runs the UNIT_PROBE program and waits up to 15 seconds. On a timeout it returns the default Run
// with empty output; otherwise it returns the exit code and both streams.
Run probe(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(UNIT_PROBE), args);
    Run r;
    if (!p.waitForFinished(15000))
        return r;
    r.exitCode = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}
} // namespace

class TestProbe : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the model number, the expected identity line, and a flag that must appear as
    // a whole word on the model flags line.
    void reportsAUnitAndWritesNothing_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("identity");
        QTest::addColumn<QString>("flags");
        QTest::newRow("plate unit") << 26000 << "model: 26000 WX4 RVX5 DG" << "DG";
        QTest::newRow("single flow") << 26003 << "model: 26003 WX2 RVX5 F" << "SF";
    }
    void reportsAUnitAndWritesNothing()
    {
        QFETCH(int, model);
        QFETCH(QString, identity);
        QFETCH(QString, flags);
        // The firmware parts 4, 1 and 3 must come out as "firmware: 4.1.3".
        sim::SimulatedUnit unit(quint16(model), {4, 1, 3});
        const quint16 port = unit.start(QHostAddress(QStringLiteral("127.0.0.2")));
        QVERIFY(port);
        // Alarm register 40301 with value 4 must be printed as "40301.4" followed by its text.
        unit.raiseAlarm(40301, 4);
        const Run r = probe({"127.0.0.2", QString::number(port)});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.contains(identity), qPrintable(r.out));
        QVERIFY2(r.out.contains("firmware: 4.1.3"), qPrintable(r.out));
        QVERIFY2(r.out.contains(QRegularExpression("model flags:.*\\b" + flags + "\\b")), qPrintable(r.out));
        QVERIFY2(r.out.contains(QRegularExpression("working mode: \\d+ \\w+")), qPrintable(r.out));
        QVERIFY2(r.out.contains("40301.4 Alarm T° sensor 7: Sensor open or not connected."), qPrintable(r.out));
        // The unit's write log stays empty, because probing only reads.
        QVERIFY(unit.writeLog().isEmpty());
    }

    // A block the unit leaves unanswered is not reported as the unit's state: the alarms are
    // "unknown", not "none", and the probe fails naming the block.
    void blocksNotReadAreNamed()
    {
        sim::SimulatedUnit unit(26000);
        const quint16 port = unit.start();
        unit.raiseAlarm(40300, 2);
        sim::Faults f;
        // The silent register lies in block 3, which the error names with its range 40300-40406;
        // the run exits with 5.
        f.silentAt = 40300;
        unit.setFaults(f);
        const Run r = probe({"127.0.0.1", QString::number(port)});
        QCOMPARE(r.exitCode, 5);
        QVERIFY2(r.out.contains("alarms: unknown (not read)"), qPrintable(r.out));
        QVERIFY2(!r.out.contains("alarms: none"), qPrintable(r.out));
        QVERIFY2(r.err.contains("not read: block 3 (40300-40406)"), qPrintable(r.err));
    }

    void refusesAForeignDevice()
    {
        sim::SimulatedUnit unit(26000);
        // A device failing the signature check gives exit code 4, nothing on standard output and a
        // single error line.
        unit.setSignatureValid(false);
        const quint16 port = unit.start();
        const Run r = probe({"127.0.0.1", QString::number(port)});
        QCOMPARE(r.exitCode, 4);
        QVERIFY(r.out.isEmpty());
        QCOMPARE(r.err.count('\n'), 1);
        QVERIFY(r.err.contains("not a unit controller"));
    }

    void unreachableUnit()
    {
        quint16 port;
        {
            // The unit is destroyed at the end of this block, so its port is closed when the probe
            // connects.
            sim::SimulatedUnit unit(26000);
            port = unit.start();
        }
        const Run r = probe({"127.0.0.1", QString::number(port)});
        QCOMPARE(r.exitCode, 3);
        QCOMPARE(r.err.count('\n'), 1);
        QVERIFY(r.err.contains("unreachable"));
    }

    void badArguments()
    {
        QCOMPARE(probe({}).exitCode, 2);
        // A port that is not a number is refused like missing arguments, with code 2.
        QCOMPARE(probe({"127.0.0.1", "port"}).exitCode, 2);
    }
};

QTEST_GUILESS_MAIN(TestProbe)
#include "tst_probe.moc"
