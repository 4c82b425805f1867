// The alarm reset against the simulated unit: the write goes out once, the connection closes and
// comes back at the pace asked for, the poll is held meanwhile and runs again after; a write the
// unit did not take keeps the connection and says so; a unit that stays away ends at the deadline.
#include "core/AlarmReset.h"
#include "core/Poller.h"
#include "link/IdModBusClient.h"
#include "link/SocketError.h"
#include "sim/SimulatedUnit.h"
#include "support/LoopbackClient.h"
#include "support/Wait.h"

#include <QElapsedTimer>
#include <QtTest>

#include <cerrno>
#include <memory>

class TestAlarmReset : public QObject {
    Q_OBJECT

    static constexpr int Interval = 150;

    std::unique_ptr<sim::SimulatedUnit> unit;
    std::unique_ptr<TIdModBusClient> client;
    RegisterImage image;
    std::unique_ptr<Poller> poller;
    std::unique_ptr<AlarmReset> reset;
    QList<int> problems;             // registers the failure message named
    QList<qint64> attemptsAt;        // ms since the start, one per connection attempt
    QElapsedTimer clock;
    int refuseAttempts = 0;          // the first attempts fail as a unit still restarting would
    int cyclesWhileRunning = 0;

    void startUnit()
    {
        LoopbackClient::connect(unit, *client);
        poller = std::make_unique<Poller>(*client, image);
        // What the main screen does when a connection closes: the image empties and the
        // Communication page is selected, which starts the poll timer again.
        client->OnDisconnected = [this] {
            image.clear();
            poller->Timer1().start();
        };
        connect(poller.get(), &Poller::cycleFinished, this, [this] {
            if (reset && reset->running())
                ++cyclesWhileRunning;
        });
        reset = std::make_unique<AlarmReset>(*client, image, *poller);
        reset->retryIntervalMs = Interval;
        reset->deadlineMs = 3000;
        reset->reportWriteProblem = [this](int reg) { problems << reg; };
        reset->openConnection = [this] {
            attemptsAt << clock.elapsed();
            if (attemptsAt.size() <= refuseAttempts)
                throw SocketError::fromErrno(ECONNREFUSED, "connect to the unit");
            client->Connect();
        };
        unit->raiseAlarm(40300, 6);
        unit->raiseAlarm(40304, 13);
        QCOMPARE(Wait::poll(*poller), 1);
        QCOMPARE(image.word(40300), quint16(0x0040));
        poller->Timer1().start();
        unit->clearWriteLog();
    }

    // Starts the reset and waits for its end.
    AlarmReset::Outcome run()
    {
        QSignalSpy finished(reset.get(), &AlarmReset::finished);
        clock.start();
        reset->start();
        reset->start();   // a second press while it runs changes nothing
        if (!finished.wait(15000))
            return AlarmReset::Outcome::None;
        return finished.first().first().value<AlarmReset::Outcome>();
    }

private slots:
    void init()
    {
        image.clear();
        problems.clear();
        attemptsAt.clear();
        refuseAttempts = 0;
        cyclesWhileRunning = 0;
        client = std::make_unique<TIdModBusClient>();
    }
    void cleanup()
    {
        reset.reset();
        poller.reset();
        client.reset();
        unit.reset();
    }

    void resetReconnects_data()
    {
        QTest::addColumn<int>("refused");
        QTest::addColumn<int>("downtimeMs");
        QTest::newRow("unit back at once") << 0 << 0;
        QTest::newRow("unit back at the third attempt") << 2 << 0;
        QTest::newRow("unit restarting its link for a while") << 0 << 2 * Interval + Interval / 2;
    }
    void resetReconnects()
    {
        QFETCH(int, refused);
        QFETCH(int, downtimeMs);
        startUnit();
        refuseAttempts = refused;
        unit->setAlarmResetDowntime(downtimeMs);
        const quint64 before = client->connectionNumber();
        QSignalSpy running(reset.get(), &AlarmReset::runningChanged);

        QCOMPARE(run(), AlarmReset::Outcome::Reconnected);

        QCOMPARE(running.size(), 2);
        QCOMPARE(running.at(0).first().toBool(), true);
        QCOMPARE(running.at(1).first().toBool(), false);
        QVERIFY(!reset->running());
        QCOMPARE(unit->writeLog(), (QList<sim::WriteRecord>{{1, 40250, 1}}));
        for (int r = 40300; r <= 40304; ++r)
            QCOMPARE(unit->reg(r), quint16(0));
        QVERIFY(problems.isEmpty());
        // A new connection, made by the reset at its pace.
        QVERIFY(client->Connected());
        QVERIFY(client->connectionNumber() > before);
        QVERIFY(attemptsAt.size() > refused);
        if (downtimeMs == 0)
            QCOMPARE(attemptsAt.size(), refused + 1);
        for (int i = 0; i < attemptsAt.size(); ++i) {
            const qint64 gap = attemptsAt[i] - (i ? attemptsAt[i - 1] : 0);
            QVERIFY2(gap >= Interval - 10, qPrintable(QStringLiteral("attempt %1 after %2 ms").arg(i).arg(gap)));
        }
        // The poll stood still throughout, although the screen restarted its timer, and runs again.
        QCOMPARE(cyclesWhileRunning, 0);
        QVERIFY(!poller->held());
        QVERIFY(poller->Timer1().isActive());
        QVERIFY(Wait::cycle(*poller));
        QCOMPARE(image.word(40300), quint16(0));
        QVERIFY(image.known(40300));
    }

    // The write the unit did not take: the unit says so and the connection stays; a connection
    // lost under the write is not waited for either.
    void aWriteNotTakenSaysSo_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("connectionKept");
        QTest::newRow("refused") << "exception" << true;
        QTest::newRow("no echo") << "lost" << true;
        QTest::newRow("connection reset under the write") << "reset" << false;
    }
    void aWriteNotTakenSaysSo()
    {
        QFETCH(QString, fault);
        QFETCH(bool, connectionKept);
        startUnit();
        const quint64 connection = client->connectionNumber();
        sim::Faults f;
        if (fault == "exception")
            f.exceptionReplies = 1;
        else if (fault == "lost")
            f.lostAt = 40250;
        else
            f.resetAt = 40250;
        unit->setFaults(f);

        QCOMPARE(run(), AlarmReset::Outcome::WriteFailed);

        QCOMPARE(problems, QList<int>{40250});
        QVERIFY(attemptsAt.isEmpty());
        QCOMPARE(unit->reg(40300), quint16(0x0040));
        QVERIFY(unit->writeLog().isEmpty());
        QCOMPARE(client->Connected(), connectionKept);
        if (connectionKept) {
            QCOMPARE(client->connectionNumber(), connection);
            QCOMPARE(image.word(40300), quint16(0x0040));   // nothing cleared what the unit still has
        }
        QVERIFY(!poller->held());
        QVERIFY(poller->Timer1().isActive());
        QVERIFY(!reset->running());
        QCOMPARE(reset->outcome(), AlarmReset::Outcome::WriteFailed);
    }

    // A unit that does not come back: the attempts go on at their pace until the deadline has
    // passed, then the poll runs again without a connection.
    void theDeadlineEndsTheAttempts()
    {
        startUnit();
        refuseAttempts = 1000;
        reset->deadlineMs = 4 * Interval + Interval / 2;

        QCOMPARE(run(), AlarmReset::Outcome::GaveUp);

        const qint64 took = clock.elapsed();
        QVERIFY(!client->Connected());
        QVERIFY2(attemptsAt.size() >= 3, qPrintable(QString::number(attemptsAt.size())));
        QVERIFY(attemptsAt.last() >= reset->deadlineMs);
        // Not a pause more than needed: the last attempt is the first one after the deadline.
        QVERIFY(attemptsAt[attemptsAt.size() - 2] < reset->deadlineMs + 20);
        QVERIFY(took < reset->deadlineMs + 2 * Interval + 200);
        QCOMPARE(reset->attempts(), attemptsAt.size());
        QVERIFY(problems.isEmpty());
        QVERIFY(poller->Timer1().isActive());
        QVERIFY(!poller->held());
    }

    // Pressed while a cycle reads its blocks: the cycle ends first, then the write goes out.
    void aCycleUnderWayEndsFirst()
    {
        startUnit();
        poller->Timer1().stop();
        unit->clearRequestLog();
        poller->Timer1Timer();
        QVERIFY(poller->cycleRunning());
        QCOMPARE(run(), AlarmReset::Outcome::Reconnected);
        const QList<sim::RequestRecord> log = unit->requestLog();
        QVERIFY(log.size() >= 6);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(int(log[i].function), 3);
        QCOMPARE(log[5], (sim::RequestRecord{1, 6, 40250, 1}));
    }
};

QTEST_GUILESS_MAIN(TestAlarmReset)
#include "tst_alarmreset.moc"
