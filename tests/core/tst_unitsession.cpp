// The session's own reads against the simulated unit: the module's version through unit id 250
// (and the controller addressed again on every path, with the poll timer put back), and the
// sensor settings that no poll block covers.
#include "core/Poller.h"
#include "core/UnitSession.h"
#include "link/IdModBusClient.h"
#include "sim/SimulatedUnit.h"
#include "support/LoopbackClient.h"
#include "support/Wait.h"

#include <QtTest>

#include <memory>

class TestUnitSession : public QObject {
    Q_OBJECT

    std::unique_ptr<sim::SimulatedUnit> unit;
    std::unique_ptr<TIdModBusClient> client;
    RegisterImage image;
    std::unique_ptr<Poller> poller;
    std::unique_ptr<UnitSession> session;

    void startUnit()
    {
        LoopbackClient::connect(unit, *client, 26002);
        poller = std::make_unique<Poller>(*client, image);
        session = std::make_unique<UnitSession>(*client, image, *poller);
        QCOMPARE(Wait::poll(*poller), 1);
    }

    ModuleVersionReader &reader() { return session->moduleVersion(); }

    // Runs the version read to its end.
    bool refresh()
    {
        bool done = false;
        reader().RefreshVersion([&] { done = true; });
        return QTest::qWaitFor([&] { return done; }, 10000);
    }

    QList<sim::RequestRecord> requestsTo(quint8 unitId) const
    {
        QList<sim::RequestRecord> found;
        for (const sim::RequestRecord &r : unit->requestLog())
            if (r.unitId == unitId)
                found << r;
        return found;
    }

private slots:
    void init()
    {
        image.clear();
        client = std::make_unique<TIdModBusClient>();
    }
    void cleanup()
    {
        session.reset();
        poller.reset();
        client.reset();
        unit.reset();
    }

    void versionIsReadFromTheModule()
    {
        startUnit();
        unit->setModuleVersion(3, 0, 1);
        poller->Timer1().start();
        unit->clearRequestLog();
        QSignalSpy changed(&reader(), &ModuleVersionReader::versionChanged);
        reader().RefreshVersion();
        // Asked for meanwhile, it goes to the controller: the request keeps the unit it was made for.
        QCOMPARE(Wait::write(*client, 40431, 1).status, ModbusResult::Ok);
        QTRY_VERIFY(!reader().running());
        QCOMPARE(reader().moduleVersionText(), QString("3.0.1"));
        QCOMPARE(reader().ModuleVersion(), (QVector<quint16>{3, 0, 1}));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(requestsTo(250), (QList<sim::RequestRecord>{{250, 3, 40001, 3}}));
        QCOMPARE(unit->writeLog(), (QList<sim::WriteRecord>{{1, 40431, 1}}));
        QCOMPARE(int(client->UnitID), 1);
        QVERIFY(poller->Timer1().isActive());
        QVERIFY(!poller->held());
        QCOMPARE(ControllerVersionText(image), QString("(cid.26002) 4.1.3"));

        // A new connection may be another unit: the version read on the last one is gone.
        client->Disconnect();
        client->Connect();
        QCOMPARE(reader().moduleVersionText(), QString());
    }

    // Whatever keeps the module's version from being read, the version is blank (not the one
    // read before), the controller is addressed again and the poll runs as it did.
    void aVersionNotReadIsBlank_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("connected");
        QTest::newRow("module silent") << "silent" << true;
        QTest::newRow("exception") << "exception" << true;
        QTest::newRow("socket error") << "reset" << false;
    }
    void aVersionNotReadIsBlank()
    {
        QFETCH(QString, fault);
        QFETCH(bool, connected);
        startUnit();
        QVERIFY(refresh());
        QCOMPARE(reader().moduleVersionText(), QString("2.1.5"));
        poller->Timer1().start();
        sim::Faults f;
        if (fault == "silent")
            unit->setModuleSilent(true);
        else if (fault == "exception")
            f.exceptionReplies = 1;
        else
            f.resetAfterRequests = 1;
        unit->setFaults(f);
        unit->clearRequestLog();

        QVERIFY(refresh());

        QCOMPARE(reader().moduleVersionText(), QString());
        QVERIFY(reader().ModuleVersion().isEmpty());
        QCOMPARE(requestsTo(250).size(), 1);
        QCOMPARE(int(client->UnitID), 1);
        QVERIFY(poller->Timer1().isActive());
        QVERIFY(!poller->held());
        QCOMPARE(client->Connected(), connected);
        if (connected) {
            // The controller answers the poll that follows as before.
            unit->clearRequestLog();
            QVERIFY(Wait::cycle(*poller));
            QVERIFY(!unit->requestLog().isEmpty());
            QVERIFY(requestsTo(250).isEmpty());
            QVERIFY(client->Connected());
        }
    }

    // Without a connection nothing is asked; the version is blank and a stopped poll stays
    // stopped.
    void withoutAConnection()
    {
        startUnit();
        client->Disconnect();
        poller->Timer1().stop();
        QVERIFY(refresh());
        QCOMPARE(reader().moduleVersionText(), QString());
        QVERIFY(!poller->Timer1().isActive());
        QVERIFY(requestsTo(250).isEmpty());
    }

    // 40610..40612 lie beyond the last poll block: read once, they are known in the image.
    void sensorSettingsAreReadOnce()
    {
        startUnit();
        unit->setReg(40610, 1);
        unit->setReg(40611, 1);
        unit->setReg(40612, 0);
        QVERIFY(!image.known(40611));
        bool done = false, ok = false;
        session->readOutsidePolls([&](bool good) {
            ok = good;
            done = true;
        });
        QTRY_VERIFY(done);
        QVERIFY(ok);
        QCOMPARE(image.word(40610), quint16(1));
        QCOMPARE(image.word(40611), quint16(1));
        QCOMPARE(image.word(40612), quint16(0));
        QVERIFY(image.allKnown({40610, 40611, 40612}));
        QVERIFY(!image.known(40613));
    }
};

QTEST_GUILESS_MAIN(TestUnitSession)
#include "tst_unitsession.moc"
