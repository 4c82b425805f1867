// mbpoll, an independent Modbus master, against the simulated unit.
#include "sim/SimulatedUnit.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

using namespace sim;

class TestMbpoll : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Both tests run the mbpoll found on PATH, so skipping here in initTestCase skips the
        // whole class when it is missing.
        mbpoll = QStandardPaths::findExecutable(QStringLiteral("mbpoll"));
        if (mbpoll.isEmpty())
            QSKIP("mbpoll is not installed");
    }

    void readsTheSignature()
    {
        // The constructor argument is the model code, which the unit serves at 40003; that is why
        // 26002 appears as the third expected value.
        SimulatedUnit unit(26002);
        const quint16 port = unit.start();
        QVERIFY(port);
        // mbpoll numbers registers from 1, so -r 1 -c 3 reads wire addresses 0..2, which the
        // simulator serves as 40001..40003.
        const QString out = run({"-m", "tcp", "-a", "1", "-r", "1", "-c", "3", "-t", "4", "-1", "-p",
                                 QString::number(port), "127.0.0.1"});
        QMap<int, int> values;
        // Only result lines of the form "[n]: value" are matched, so mbpoll's banner and any error
        // text never enter the map.
        const QRegularExpression line(QStringLiteral("^\\[(\\d+)\\]:\\s+(\\d+)"), QRegularExpression::MultilineOption);
        for (auto it = line.globalMatch(out); it.hasNext();) {
            const auto m = it.next();
            values[m.captured(1).toInt()] = m.captured(2).toInt();
        }
        QCOMPARE(values, (QMap<int, int>{{1, 19533}, {2, 20051}, {3, 26002}}));
    }

    void writesARegister()
    {
        SimulatedUnit unit(26002);
        const quint16 port = unit.start();
        // Clearing first leaves mbpoll's write as the only entry; -r 426 lands on 40426 by the
        // same 1-based numbering.
        unit.clearWriteLog();
        run({"-m", "tcp", "-a", "1", "-r", "426", "-t", "4", "-1", "-p", QString::number(port), "127.0.0.1", "2"});
        QCOMPARE(unit.writeLog(), (QList<WriteRecord>{{1, 40426, 2}}));
        QCOMPARE(unit.reg(40426), quint16(2));
    }

private:
    QString run(const QStringList &args)
    {
        QProcess p;
        p.start(mbpoll, args);
        // A hung mbpoll is killed after 15 s so the test ends; whatever it printed by then is
        // still returned.
        if (!p.waitForFinished(15000))
            p.kill();
        // Standard error is appended so that a failure message shows up in the compared text.
        return QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
    }

    QString mbpoll;
};

QTEST_GUILESS_MAIN(TestMbpoll)
#include "tst_sim_mbpoll.moc"
