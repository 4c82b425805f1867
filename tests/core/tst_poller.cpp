// The normal and full polls and the poll cycle against the simulated unit, including a unit
// that misbehaves on purpose block by block: what the image then knows, and that the UI thread
// is never held while a reply is awaited.
#include "core/Poller.h"
#include "link/IdModBusClient.h"
#include "sim/SimulatedUnit.h"
#include "support/LoopbackClient.h"
#include "support/Wait.h"

#include <QtTest>

#include <memory>

namespace {
// Values at the edges of every normal-poll block, and just outside them.
const QList<int> InsideNormal = {40001 + 9, 40110, 40150, 40230, 40300, 40406, 40421, 40504, 40505, 40506, 40608};
// Addresses just past a block's end or just before a block's start, plus 41000 from the time
// tables; after a normal poll each must still read zero and be unknown.
const QList<int> OutsideNormal = {40111, 40149, 40231, 40407, 40609, 41000};
} // namespace

// A fresh client is made in init(), and startUnit() joins it to a simulated unit and builds the
// Poller on that client and the shared image. cleanup() destroys these in reverse order, the
// poller first, because it was built on the client.
class TestPoller : public QObject {
    Q_OBJECT

    std::unique_ptr<sim::SimulatedUnit> unit;
    std::unique_ptr<TIdModBusClient> client;
    // One image serves every test and is cleared in init(); the poller writes what it reads into
    // it.
    RegisterImage image;
    std::unique_ptr<Poller> poller;
    // Counts OnDisconnected calls and is reset in init(), so each test counts only its own
    // disconnects.
    int disconnects = 0;

    // Defaults to model 26000 with firmware 4.1.3; versionRule passes other firmware to reach its
    // version boundary.
    void startUnit(quint16 model = 26000, sim::FirmwareVersion fw = {4, 1, 3})
    {
        LoopbackClient::connect(unit, *client, model, fw);
        poller = std::make_unique<Poller>(*client, image);
    }
    void fault(const sim::Faults &f) { unit->setFaults(f); }

private slots:
    // QtTest runs init() before every test function and every data row, so each row gets a cleared
    // image, a zero counter and a new client.
    void init()
    {
        image.clear();
        disconnects = 0;
        client = std::make_unique<TIdModBusClient>();
        client->OnDisconnected = [this] { ++disconnects; };
    }
    void cleanup()
    {
        poller.reset();
        client.reset();
        unit.reset();
    }

    void normalPollReadsItsFiveBlocks()
    {
        startUnit();
        // Each register holds its own offset from 40000, so a value stored at the wrong address
        // shows up as a mismatch.
        for (int r : InsideNormal + OutsideNormal)
            unit->setReg(r, quint16(r - 40000));
        unit->clearRequestLog();
        QCOMPARE(Wait::poll(*poller), 1);
        // Five function-3 reads to unit 1 covering 40001..40110, 40150..40230, 40300..40406,
        // 40421..40505 and 40506..40608. Their ends are exactly the addresses in InsideNormal; for
        // example, 40300 + 107 - 1 = 40406.
        const QList<sim::RequestRecord> expected{
            {1, 3, 40001, 110}, {1, 3, 40150, 81}, {1, 3, 40300, 107}, {1, 3, 40421, 85}, {1, 3, 40506, 103}};
        QCOMPARE(unit->requestLog(), expected);
        for (int r : InsideNormal) {
            QCOMPARE(image.word(r), quint16(r - 40000));
            QVERIFY(image.known(r));
        }
        for (int r : OutsideNormal) {
            QCOMPARE(image.word(r), quint16(0));
            QVERIFY(!image.known(r));
        }
        // The flags in state() are computed only by RefreshVariables. The simulated unit's
        // signature words make DeviceSignatureOk true, and the empty write log shows that a poll
        // writes nothing.
        poller->RefreshVariables();
        QVERIFY(poller->state().DeviceSignatureOk);
        QVERIFY(unit->writeLog().isEmpty());
    }

    // The two rows sit on either side of firmware 2.5.0: below it, the normal poll must leave
    // 40576 at zero.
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
        QCOMPARE(Wait::poll(*poller), 1);
        // The normal poll zeroes the register on the older firmware; the full poll that follows
        // stores it as read in both rows.
        QCOMPARE(image.word(40576), pinKept ? quint16(4321) : quint16(0));
        // The full poll leaves the register as read.
        QCOMPARE(Wait::poll(*poller, true), 1);
        QCOMPARE(image.word(40576), quint16(4321));
    }

    void blockOneFailureClosesStopsAndZeroes_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("time-out") << "silent";
        QTest::newRow("connection reset") << "reset";
        QTest::newRow("exception") << "exception";
        QTest::newRow("short reply") << "short";
    }
    // Every failure mode on the first block (40001) must end the cycle after that one request,
    // close the link exactly once, stop Timer1 and leave the whole image zero and unknown.
    void blockOneFailureClosesStopsAndZeroes()
    {
        QFETCH(QString, how);
        startUnit();
        QCOMPARE(Wait::poll(*poller), 1);
        QVERIFY(image.word(40003) != 0);
        // Timer1 is started by hand so that the later check that it stopped means something.
        poller->Timer1().start();
        sim::Faults f;
        if (how == "silent")
            f.silentAt = 40001;
        else if (how == "reset")
            f.resetAt = 40001;
        else if (how == "exception")
            f.exceptionReplies = 1;
        else
            f.shortReplyAt = 40001;
        fault(f);
        unit->clearRequestLog();
        QCOMPARE(Wait::poll(*poller), 0);
        QCOMPARE(unit->requestLog().size(), 1);   // no further block in that cycle
        QVERIFY(!client->Connected());
        QCOMPARE(disconnects, 1);
        QVERIFY(!poller->Timer1().isActive());
        // Covers 40000..42000, which spans the normal blocks and the time tables from 41000 up.
        for (int r = 40000; r <= 42000; ++r) {
            QCOMPARE(image.word(r), quint16(0));
            QVERIFY(!image.known(r));
        }
    }

    // A block that fails alone keeps its last values, known and marked stale after three
    // cycles; a block never read since the connection is unknown, not zero.
    void failedBlocksKeepOldValuesAndGrowStale_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("silent") << "silent";
        QTest::newRow("short reply") << "short";
    }
    void failedBlocksKeepOldValuesAndGrowStale()
    {
        QFETCH(QString, how);
        startUnit();
        unit->setReg(40300, 22);
        unit->setReg(40421, 33);
        QCOMPARE(Wait::poll(*poller), 1);
        unit->setReg(40300, 222);
        unit->setReg(40421, 333);
        sim::Faults f;
        if (how == "silent")
            f.silentAt = 40300;
        else
            f.shortReplyAt = 40300;
        fault(f);
        // In four failing cycles, 40300 keeps 22 and stays known; it is not stale through the
        // third failure and is stale from the fourth. The block after it is read fresh each time.
        for (int cycle = 1; cycle <= 4; ++cycle) {
            QVERIFY(Wait::cycle(*poller));
            QVERIFY(client->Connected());
            QCOMPARE(image.word(40300), quint16(22));    // block 3 failed: the old value
            QCOMPARE(image.word(40421), quint16(333));   // block 4 read after it
            QVERIFY(image.known(40300));
            QCOMPARE(image.stale(40300), cycle > 3);
            QVERIFY(!image.stale(40421));
        }
        // The unit answers again: fresh at once.
        fault(sim::Faults{});
        // One good cycle after the faults are cleared brings the new value and clears staleness at
        // once.
        QVERIFY(Wait::cycle(*poller));
        QCOMPARE(image.word(40300), quint16(222));
        QVERIFY(!image.stale(40300));
    }

    // Block 3 is silent from the start, so both its ends stay unknown, while the poll still
    // reports success and the blocks before and after it are known.
    void aBlockNeverReadIsUnknown()
    {
        startUnit();
        sim::Faults f;
        f.silentAt = 40300;
        fault(f);
        QCOMPARE(Wait::poll(*poller), 1);
        QVERIFY(!image.known(40300));
        QVERIFY(!image.known(40406));
        QVERIFY(image.known(40003) && image.known(40421));
    }

    // While block 3 goes unanswered the UI thread runs: a timer set during the exchange fires
    // long before the exchange times out, and a write made meanwhile goes out right after it,
    // before block 4, exactly once.
    void theThreadIsNeverHeld()
    {
        startUnit();
        // The 1500 ms time-out keeps block 3 pending long enough for the 10 ms timer to fire
        // before the time-out.
        client->TimeOut = 1500;
        sim::Faults f;
        f.silentAt = 40300;
        fault(f);
        unit->clearRequestLog();
        bool pollDone = false, timerRan = false, writeDone = false;
        bool timerBeforeTimeOut = false;
        // GetModBus returns at once and reports through the callback, which lets the event loop
        // keep running while the silent block is awaited.
        poller->GetModBus([&](bool) { pollDone = true; });
        // Wait until the silent block 3 is actually on the wire before arming the timer.
        QTRY_VERIFY(!unit->requestLog().isEmpty() && unit->requestLog().last().reg == 40300);
        QTimer::singleShot(10, [&] {
            timerRan = true;
            timerBeforeTimeOut = client->pending() > 0 && unit->requestLog().last().reg == 40300;
            client->WriteRegister(40228, 1, [&](const ModbusResult &r) { writeDone = r.ok(); });
        });
        QTRY_VERIFY(timerRan);
        QVERIFY(timerBeforeTimeOut);
        QVERIFY(!pollDone);
        // Five seconds leaves room for the 1500 ms time-out and the two blocks still to come.
        QTRY_VERIFY_WITH_TIMEOUT(pollDone, 5000);
        QVERIFY(writeDone);
        const QList<sim::RequestRecord> log = unit->requestLog();
        // Six records: blocks 1 and 2, the silent block 3, the function-6 write queued behind it,
        // then blocks 4 and 5. The single write-log entry shows the write went out once.
        QCOMPARE(log.size(), 6);
        QCOMPARE(log[2], (sim::RequestRecord{1, 3, 40300, 107}));
        QCOMPARE(log[3], (sim::RequestRecord{1, 6, 40228, 1}));
        QCOMPARE(log[4], (sim::RequestRecord{1, 3, 40421, 85}));
        QCOMPARE(unit->writeLog().size(), 1);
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
        // Replacing pause makes the waits between requests immediate; each wait must ask for
        // PollDelay, and ten requests take four of them.
        poller->pause = [&](int ms, std::function<void()> then) {
            QCOMPARE(ms, Poller::PollDelay);
            ++pauses;
            then();
        };
        const int before = unit->requestCount();
        QCOMPARE(Wait::poll(*poller, true), 1);
        QCOMPARE(unit->requestCount() - before, 10);
        QCOMPARE(pauses, 4);
        for (int r : {41000, 41119, 41120, 41419, 41800, 41811, 40090, 40400, 40505})
            QCOMPARE(image.word(r), quint16(r - 41000 + 5000));
        // 40091, 41420 and 41812 lie just beyond the edges checked above and must stay zero.
        for (int r : {40091, 41420, 41812})
            QCOMPARE(image.word(r), quint16(0));
    }

    // Each navigation index gives the number of requests in a cycle and the order of screen steps.
    // Indexes 0 and 7 poll nothing, and only indexes 1, 2 and 8 refresh a page.
    void cyclePollsByNavigation_data()
    {
        QTest::addColumn<int>("navigation");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QString>("steps");
        // The trailing space lets rows append a page step; rows without one trim it.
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
        // Every screen hook is replaced by one that records its step, so the joined list shows
        // both which hooks ran and their order.
        s.showNetworkLayout = [&](bool net) { seen << QString("net:%1").arg(net); };
        s.showAddressLabel = [&](bool c) { seen << QString("addr:%1").arg(c); };
        s.refreshQuickCommandLook = [&] { seen << "qc"; };
        s.refreshUser = [&] { seen << "user"; };
        s.refreshUnitName = [&] { seen << "unit"; };
        s.refreshActionBar = [&] { seen << "action"; };
        s.refreshStatusBar = [&] { seen << "status"; };
        s.refreshPage = [&](int p) { seen << QString("page:%1").arg(p); };
        const int before = unit->requestCount();
        QVERIFY(Wait::cycle(*poller));
        QCOMPARE(unit->requestCount() - before, requests);
        QCOMPARE(seen.join(' '), steps);
        QVERIFY(poller->Timer1().isActive());
        // The flags are computed only in cycles that polled, so DeviceSignatureOk stays false on
        // the pages that send no request.
        QCOMPARE(poller->state().DeviceSignatureOk, requests > 0);
    }

    void cycleSurvivesRefreshErrors()
    {
        startUnit();
        int statusCalls = 0;
        // refreshUser runs before refreshStatusBar in the step order, so its throw keeps the
        // status hook from being called; the cycle must still finish and keep Timer1 running.
        poller->screen.refreshUser = [] { throw std::runtime_error("user"); };
        poller->screen.refreshStatusBar = [&] { ++statusCalls; };
        poller->screen.refreshPage = [](int) { throw std::runtime_error("page"); };
        QVERIFY(Wait::cycle(*poller));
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
        QVERIFY(Wait::cycle(*poller));
        QCOMPARE(popups, QStringList{"KEP/Wifi-Ethernet read operation failed!"});
        QCOMPARE(selected, QList<int>{Navigation::Communication});
        QVERIFY(!client->Connected());
        QVERIFY(poller->Timer1().isActive());   // a refused connection is not a lost one
    }

    void lostConnectionErrorStopsTheTimer()
    {
        startUnit();
        QCOMPARE(Wait::poll(*poller), 1);
        poller->screen.showPopup = [](const QString &) {};
        // An address that cannot be used: the socket layer reports "address not available".
        poller->screen.deviceIp = [] { return QString(); };
        poller->Timer1().start();
        QVERIFY(Wait::cycle(*poller));
        // Unlike a refused connection, this error stops Timer1, drops the link, zeroes the image
        // and leaves the client with no buffered bytes.
        QVERIFY(!poller->Timer1().isActive());
        QVERIFY(!client->Connected());
        QCOMPARE(image.word(40003), quint16(0));
        QCOMPARE(client->bufferedBytes(), 0);
    }

    void manualRefreshUsesTheFullPollOnTimeTables()
    {
        startUnit();
        int nav = 4;
        bool busyShown = false, busyHidden = false;
        int pages = 0;
        // On navigation 4, a manual refresh runs the full poll (ten requests, reaching 41811),
        // wraps it in showBusy(true) and showBusy(false), and refreshes all pages once.
        poller->screen.navigationIndex = [&] { return nav; };
        poller->screen.showBusy = [&](bool b) { (b ? busyShown : busyHidden) = true; };
        poller->screen.refreshAllPages = [&] { ++pages; };
        unit->setReg(41811, 77);
        int before = unit->requestCount();
        poller->ManualRefresh();
        QTRY_VERIFY(busyHidden);
        QCOMPARE(unit->requestCount() - before, 10);
        QCOMPARE(image.word(41811), quint16(77));
        QVERIFY(busyShown);
        QCOMPARE(pages, 1);
        QVERIFY(poller->Timer1().isActive());
        nav = 7;   // ignored on the Network page
        before = unit->requestCount();
        poller->ManualRefresh();
        // A fixed wait, because nothing should happen and there is no condition to wait for.
        QTest::qWait(50);
        QCOMPARE(unit->requestCount(), before);
    }

    // A step asked for while a cycle runs waits for its end; one asked for between cycles runs
    // at once.
    void stepsBetweenCycles()
    {
        startUnit();
        QStringList order;
        poller->screen.refreshStatusBar = [&] { order << "cycle"; };
        // Timer1Timer starts a cycle by hand, and the cycle is still running on return, so the
        // step asked for next must be queued.
        poller->Timer1Timer();
        QVERIFY(poller->cycleRunning());
        poller->BetweenCycles([&] { order << "step"; });
        QVERIFY(order.isEmpty());
        QTRY_COMPARE(order, (QStringList{"cycle", "step"}));
        // With no cycle running, the step runs before BetweenCycles returns.
        poller->BetweenCycles([&] { order << "now"; });
        QCOMPARE(order.last(), QString("now"));
    }
};

// QCoreApplication supplies the event loop that the asynchronous exchanges need, without any GUI.
QTEST_GUILESS_MAIN(TestPoller)
#include "tst_poller.moc"
