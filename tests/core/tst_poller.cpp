// The normal and full polls and the poll cycle against the simulated unit.
#include "core/Poller.h"
#include "link/IdModBusClient.h"
#include "sim/SimulatedUnit.h"

#include <QtTest>

#include <memory>

namespace {
// Values at the edges of every normal-poll block, and just outside them.
const QList<int> InsideNormal = {40001 + 9, 40110, 40150, 40230, 40300, 40406, 40421, 40504, 40505, 40506, 40608};
const QList<int> OutsideNormal = {40111, 40149, 40231, 40407, 40609, 41000};
} // namespace

class TestPoller : public QObject {
    Q_OBJECT

    std::unique_ptr<sim::SimulatedUnit> unit;
    TIdModBusClient client;
    RegisterImage image;
    std::unique_ptr<Poller> poller;
    int disconnects = 0;

    void startUnit(quint16 model = 26000, sim::FirmwareVersion fw = {4, 1, 3})
    {
        unit = std::make_unique<sim::SimulatedUnit>(model, fw);
        unit->setBehaviourRunning(false);
        const quint16 port = unit->start();
        QVERIFY(port);
        client.Host = QStringLiteral("127.0.0.1");
        client.Port = port;
        client.TimeOut = 300;
        client.Connect();
        poller = std::make_unique<Poller>(client, image);
    }

private slots:
    void init()
    {
        image.clear();
        disconnects = 0;
        client.OnDisconnected = [this] { ++disconnects; };
    }
    void cleanup()
    {
        poller.reset();
        client.Disconnect();
        unit.reset();
    }

    void normalPollReadsItsFiveBlocks()
    {
        startUnit();
        for (int r : InsideNormal + OutsideNormal)
            unit->setReg(r, quint16(r - 40000));
        const int before = unit->requestCount();
        QVERIFY(poller->GetModBus());
        QCOMPARE(unit->requestCount() - before, 5);
        for (int r : InsideNormal)
            QCOMPARE(image.word(r), quint16(r - 40000));
        for (int r : OutsideNormal)
            QCOMPARE(image.word(r), quint16(0));
        QCOMPARE(image.word(40003), quint16(26000));
        poller->RefreshVariables();
        QVERIFY(poller->state().DeviceSignatureOk);
        QVERIFY(unit->writeLog().isEmpty());
    }

    void versionRule_data()
    {
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("patch");
        QTest::addColumn<bool>("pinKept");
        QTest::newRow("2.4.9 hides the factory PIN") << 4 << 9 << false;
        QTest::newRow("2.5.0 keeps it") << 5 << 0 << true;
    }
    void versionRule()
    {
        QFETCH(int, minor);
        QFETCH(int, patch);
        QFETCH(bool, pinKept);
        startUnit(26000, {2, minor, patch});
        unit->setReg(40576, 4321);
        QVERIFY(poller->GetModBus());
        QCOMPARE(image.word(40576), pinKept ? quint16(4321) : quint16(0));
        // The full poll leaves the register as read.
        QVERIFY(poller->GetModBusTS());
        QCOMPARE(image.word(40576), quint16(4321));
    }

    void blockOneFailureClosesStopsAndZeroes_data()
    {
        QTest::addColumn<bool>("reset");
        QTest::newRow("time-out") << false;
        QTest::newRow("connection reset") << true;
    }
    void blockOneFailureClosesStopsAndZeroes()
    {
        QFETCH(bool, reset);
        startUnit();
        QVERIFY(poller->GetModBus());
        QVERIFY(image.word(40003) != 0);
        poller->Timer1().start();
        sim::Faults f;
        if (reset)
            f.resetAfterRequests = 1;
        else
            f.dropReplies = 1;
        unit->setFaults(f);
        const int before = unit->requestCount();
        QVERIFY(!poller->GetModBus());
        QCOMPARE(unit->requestCount() - before, 1);   // no further block in that cycle
        QVERIFY(!client.Connected());
        QCOMPARE(disconnects, 1);
        QVERIFY(!poller->Timer1().isActive());
        for (int r = 40000; r <= 42000; ++r)
            QCOMPARE(image.word(r), quint16(0));
    }

    void otherBlocksKeepOldValues()
    {
        startUnit();
        unit->setReg(40150, 11);
        unit->setReg(40300, 22);
        QVERIFY(poller->GetModBus());
        unit->setReg(40150, 111);
        unit->setReg(40300, 222);
        unit->setReg(40002, 7);
        int pauses = 0;
        poller->delay = [&](qint64 ms) {
            QCOMPARE(ms, qint64(Poller::PollDelay));
            if (pauses++ == 0) {   // after block 1: the next request (block 2) gets no answer
                sim::Faults f;
                f.dropReplies = 1;
                unit->setFaults(f);
            }
        };
        QVERIFY(poller->GetModBus());
        QCOMPARE(pauses, 4);
        QCOMPARE(image.word(40002), quint16(7));
        QCOMPARE(image.word(40150), quint16(11));    // block 2 failed: old value
        QCOMPARE(image.word(40300), quint16(222));   // block 3 read
        QVERIFY(client.Connected());
    }

    void fullPollReadsTheTimeTables()
    {
        startUnit();
        for (int r : {41000, 41119, 41120, 41419, 41800, 41811, 40090, 40400, 40505})
            unit->setReg(r, quint16(r - 41000 + 5000));
        unit->setReg(40091, 99);   // outside the full poll's first block
        unit->setReg(41420, 99);
        unit->setReg(41812, 99);
        int pauses = 0;
        poller->delay = [&](qint64) { ++pauses; };
        const int before = unit->requestCount();
        QVERIFY(poller->GetModBusTS());
        QCOMPARE(unit->requestCount() - before, 10);
        QCOMPARE(pauses, 4);
        for (int r : {41000, 41119, 41120, 41419, 41800, 41811, 40090, 40400, 40505})
            QCOMPARE(image.word(r), quint16(r - 41000 + 5000));
        for (int r : {40091, 41420, 41812})
            QCOMPARE(image.word(r), quint16(0));
    }

    void cyclePollsByNavigation_data()
    {
        QTest::addColumn<int>("navigation");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QString>("steps");
        const QString common = "net:0 addr:1 qc user unit action status ";
        QTest::newRow("home") << 0 << 0 << common.trimmed();
        QTest::newRow("visualisation") << 1 << 5 << common + "page:1";
        QTest::newRow("setpoints") << 2 << 5 << common + "page:2";
        QTest::newRow("communication") << 6 << 5 << common.trimmed();
        QTest::newRow("network") << 7 << 0 << QString("net:1 addr:1 qc user unit action status");
        QTest::newRow("maintenance") << 8 << 5 << common + "page:8";
        QTest::newRow("version") << 9 << 5 << common.trimmed();
    }
    void cyclePollsByNavigation()
    {
        QFETCH(int, navigation);
        QFETCH(int, requests);
        QFETCH(QString, steps);
        startUnit();
        QStringList seen;
        PollScreen &s = poller->screen;
        s.navigationIndex = [&] { return navigation; };
        s.showNetworkLayout = [&](bool net) { seen << QString("net:%1").arg(net); };
        s.showAddressLabel = [&](bool c) { seen << QString("addr:%1").arg(c); };
        s.refreshQuickCommandLook = [&] { seen << "qc"; };
        s.refreshUser = [&] { seen << "user"; };
        s.refreshUnitName = [&] { seen << "unit"; };
        s.refreshActionBar = [&] { seen << "action"; };
        s.refreshStatusBar = [&] { seen << "status"; };
        s.refreshPage = [&](int p) { seen << QString("page:%1").arg(p); };
        const int before = unit->requestCount();
        poller->Timer1Timer();
        QCOMPARE(unit->requestCount() - before, requests);
        QCOMPARE(seen.join(' '), steps);
        QVERIFY(poller->Timer1().isActive());
        QCOMPARE(poller->state().DeviceSignatureOk, requests > 0);
    }

    void cycleSurvivesRefreshErrors()
    {
        startUnit();
        int statusCalls = 0;
        poller->screen.refreshUser = [] { throw std::runtime_error("user"); };
        poller->screen.refreshStatusBar = [&] { ++statusCalls; };
        poller->screen.refreshPage = [](int) { throw std::runtime_error("page"); };
        poller->Timer1Timer();
        QCOMPARE(statusCalls, 0);                // the rest of that step is abandoned
        QVERIFY(poller->Timer1().isActive());    // but the timer goes on
    }

    void failedPollShowsReadFailureAndGoesToCommunication()
    {
        startUnit();
        QStringList popups;
        QList<int> selected;
        poller->screen.showPopup = [&](const QString &t) { popups << t; };
        poller->screen.selectNavigation = [&](int i) { selected << i; };
        // The address changed to one where nothing listens: the reconnect fails.
        poller->screen.deviceIp = [] { return QStringLiteral("127.0.0.3"); };
        poller->Timer1Timer();
        QCOMPARE(popups, QStringList{"KEP/Wifi-Ethernet read operation failed!"});
        QCOMPARE(selected, QList<int>{Navigation::Communication});
        QVERIFY(!client.Connected());
        QVERIFY(poller->Timer1().isActive());   // a refused connection is not a lost one
    }

    void lostConnectionErrorStopsTheTimer()
    {
        startUnit();
        QVERIFY(poller->GetModBus());
        poller->screen.showPopup = [](const QString &) {};
        // An address that cannot be used: the socket layer reports "address not available".
        poller->screen.deviceIp = [] { return QString(); };
        poller->Timer1().start();
        poller->Timer1Timer();
        QVERIFY(!poller->Timer1().isActive());
        QVERIFY(!client.Connected());
        QCOMPARE(image.word(40003), quint16(0));
        QCOMPARE(client.bufferedBytes(), 0);
    }

    void manualRefreshUsesTheFullPollOnTimeTables()
    {
        startUnit();
        int nav = 4;
        bool busyShown = false, busyHidden = false;
        int pages = 0;
        poller->screen.navigationIndex = [&] { return nav; };
        poller->screen.showBusy = [&](bool b) { (b ? busyShown : busyHidden) = true; };
        poller->screen.refreshAllPages = [&] { ++pages; };
        unit->setReg(41811, 77);
        int before = unit->requestCount();
        poller->ManualRefresh();
        QCOMPARE(unit->requestCount() - before, 10);
        QCOMPARE(image.word(41811), quint16(77));
        QVERIFY(busyShown && busyHidden);
        QCOMPARE(pages, 1);
        QVERIFY(poller->Timer1().isActive());
        nav = 7;   // ignored on the Network page
        before = unit->requestCount();
        poller->ManualRefresh();
        QCOMPARE(unit->requestCount(), before);
    }
};

QTEST_GUILESS_MAIN(TestPoller)
#include "tst_poller.moc"
