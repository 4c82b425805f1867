// The screens' controllers without a window, against a simulated unit on loopback: connecting
// and refusing, the life cycle, the factory reset question, the Communication page, languages.
#include "frame/Terminal.h"
#include "link/SocketError.h"
#include "sim/SimulatedUnit.h"

#include "support/LoopbackUnit.h"
#include "support/Wait.h"

#include <QtTest>

#include <memory>

// Each test builds a fresh simulated unit and Terminal through make, drives the controllers
// directly and waits with settle; cleanup destroys both so no connection outlives its test.
class TestScreens : public QObject {
    Q_OBJECT

    QTemporaryDir m_config;
    // The simulated unit on loopback that the terminal talks to; tests read its write log and
    // inject faults through it.
    std::unique_ptr<sim::SimulatedUnit> unit;
    std::unique_ptr<Terminal> t;
    // The unit's listening port, copied in make and passed to every connect call.
    quint16 port = 0;

    // The replies of what was started have come back.
    void settle() { QVERIFY(Wait::idle(t->client, &t->poller)); }

    // signature false makes the unit present an invalid signature, which the refusal test expects
    // to be rejected after the TCP connection itself succeeds.
    void make(bool signature = true)
    {
        LoopbackUnit::start(m_config.path(), unit, t);
        // LoopbackUnit::start reports trouble through the test's failure state, so make stops
        // before touching unit.
        if (QTest::currentTestFailed())
            return;
        unit->setSignatureValid(signature);
        port = unit->port();
        t->form1()->Traduire();
    }

private slots:
    // XDG_CONFIG_HOME points at the temporary directory for the whole run; the directory is shared
    // by every test and removed when the fixture is destroyed.
    void initTestCase() { qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8()); }
    void cleanup()
    {
        // The terminal is destroyed before the unit it may still be connected to.
        t.reset();
        unit.reset();
    }

    void connectingAcceptsTheUnit()
    {
        make();
        t->form1()->TryConnect1(QStringLiteral("127.0.0.1"), port);
        settle();
        QVERIFY(t->client.Connected());
        QCOMPARE(t->form2()->navigationIndex(), int(Navigation::Visualisation));
        QVERIFY(t->form2()->navigationEnabled());
        QVERIFY(t->poller.Timer1().isActive());
        // 40003 holding 26000 shows the first poll replies have filled the image from the unit.
        QCOMPARE(t->image.word(40003), quint16(26000));
        QVERIFY(!t->messageBox.visible());
        // The address that worked is remembered.
        QCOMPARE(t->settings.deviceIp(), QString("127.0.0.1"));
        QCOMPARE(t->settings.devicePort(), int(port));
        // An empty write log shows that connecting only reads from the unit.
        QVERIFY(unit->writeLog().isEmpty());
    }

    void aForeignDeviceIsRefused()
    {
        make(false);
        t->form1()->TryConnect1(QStringLiteral("127.0.0.1"), port);
        settle();
        // The TCP connection succeeds; the refusal comes afterwards from the signature, leaving
        // the terminal on the Communication page with navigation and the side menu disabled.
        QVERIFY(t->client.Connected());
        QCOMPARE(t->messageBox.text(), QString("No valid Halvic device detected!"));
        QCOMPARE(t->form2()->navigationIndex(), int(Navigation::Communication));
        QVERIFY(!t->form2()->navigationEnabled());
        QVERIFY(!t->form2()->property("sideMenuEnabled").toBool());
    }

    void aFailedConnectionSaysSo()
    {
        make();
        // The unit stops listening before the attempt, so the connection fails and the failure
        // message appears.
        unit->stop();
        t->form1()->TryConnect1(QStringLiteral("127.0.0.1"), port);
        settle();
        QVERIFY(!t->client.Connected());
        QCOMPARE(t->messageBox.text(), QString("KEP/Wifi-Ethernet connection failure!"));
        QCOMPARE(t->form2()->navigationIndex(), int(Navigation::Communication));
    }

    void disconnectButtonClosesAndEmptiesTheImage()
    {
        make();
        t->form1()->TryConnect1(QStringLiteral("127.0.0.1"), port);
        settle();
        // The same button toggles: while connected it disconnects, stops the poll timer and
        // empties the image, so 40003 reads 0 again.
        t->form2()->ButtonConnectDisconnectClick(QStringLiteral("127.0.0.1"), QString::number(port));
        settle();
        QVERIFY(!t->client.Connected());
        QVERIFY(!t->poller.Timer1().isActive());
        QCOMPARE(t->image.word(40003), quint16(0));
        QCOMPARE(t->form2()->navigationIndex(), int(Navigation::Communication));
        // And connects again from the same button.
        t->form2()->ButtonConnectDisconnectClick(QStringLiteral("127.0.0.1"), QString::number(port));
        settle();
        QVERIFY(t->client.Connected());
        QCOMPARE(t->form2()->navigationIndex(), int(Navigation::Visualisation));
    }

    void lifeCycle()
    {
        make();
        // In the background while disconnected: nothing to resume.
        t->EnteredBackground();
        QVERIFY(!t->ReconnectOnResume);
        // With ReconnectOnResume false, the return to the foreground opens no connection.
        t->WillBecomeForeground();
        settle();
        QVERIFY(!t->client.Connected());

        t->form1()->TryConnect1(QStringLiteral("127.0.0.1"), port);
        settle();
        QVERIFY(t->client.Connected());
        // Going to the background while connected closes the connection, stops the poll and sets
        // ReconnectOnResume; the return to the foreground then reconnects and shows Visualisation
        // without any write.
        t->EnteredBackground();
        QVERIFY(!t->client.Connected());
        QVERIFY(t->ReconnectOnResume);
        QVERIFY(!t->poller.Timer1().isActive());
        t->WillBecomeForeground();
        settle();
        QVERIFY(t->client.Connected());
        QCOMPARE(t->form2()->navigationIndex(), int(Navigation::Visualisation));
        QVERIFY(unit->writeLog().isEmpty());
    }

    // The platform's application states: only a return from the background is "will become
    // foreground". A window that becomes active at start (desktop, offscreen) leaves the main
    // screen pending, so that the automatic start can still run.
    void applicationStates_data()
    {
        QTest::addColumn<QList<int>>("states");
        QTest::addColumn<bool>("mainScreenPending");
        QTest::addColumn<bool>("reconnected");
        using S = Qt::ApplicationState;
        // Hidden or suspended anywhere in the sequence means the application went to the
        // background; an inactive state alone, as when focus is lost, does not.
        QTest::newRow("active at start") << QList<int>{S::ApplicationActive} << true << false;
        QTest::newRow("focus lost and back") << QList<int>{S::ApplicationActive, S::ApplicationInactive, S::ApplicationActive}
                                             << true << false;
        QTest::newRow("hidden and back") << QList<int>{S::ApplicationActive, S::ApplicationHidden, S::ApplicationActive}
                                         << false << true;
        QTest::newRow("suspended, hidden, inactive, back")
            << QList<int>{S::ApplicationSuspended, S::ApplicationHidden, S::ApplicationInactive, S::ApplicationActive}
            << false << true;
    }
    void applicationStates()
    {
        QFETCH(QList<int>, states);
        make();
        // Only the background rows connect first, so "reconnected" can only be true where there
        // was a connection to resume.
        const bool goesToBackground = states.contains(Qt::ApplicationHidden) || states.contains(Qt::ApplicationSuspended);
        if (goesToBackground) {
            t->form1()->TryConnect1(QStringLiteral("127.0.0.1"), port);
            settle();
            QVERIFY(t->client.Connected());
        }
        // settle runs once, after the whole sequence, since the loop's body is the single call
        // above it.
        for (int s : states)
            t->ApplicationStateChanged(Qt::ApplicationState(s));
            settle();
        // QTEST compares against the current row's column of that name.
        QTEST(t->MainScreenPending, "mainScreenPending");
        QTEST(goesToBackground && t->client.Connected(), "reconnected");
        QCOMPARE(t->ReconnectOnResume, goesToBackground);
    }

    void factoryResetAsksFirst()
    {
        make();
        t->form1()->TryConnect1(QStringLiteral("127.0.0.1"), port);
        settle();
        t->form2()->ButtonFactoryResetClick();
        settle();
        // The button only raises the question; nothing reaches the unit until it is answered.
        QVERIFY(t->messageBox.question());
        QCOMPARE(t->messageBox.text(), QString("Reset to factory settings ?"));
        t->messageBox.dismiss();   // No
        QVERIFY(unit->writeLog().isEmpty());
        t->form2()->ButtonFactoryResetClick();
        settle();
        t->messageBox.accept();    // Yes
        settle();
        // Yes writes one record, register 40251 with value 1, and after settle the image holds the
        // written value.
        QCOMPARE(unit->writeLog(), (QList<sim::WriteRecord>{{1, 40251, 1}}));
        QCOMPARE(t->image.word(40251), quint16(1));
    }

    void factoryResetWithoutConnectionNamesTheRegister()
    {
        make();
        // Without a connection, the Yes answer ends in a message naming register 40251.
        t->form2()->ButtonFactoryResetClick();
        settle();
        t->messageBox.accept();
        settle();
        QCOMPARE(t->messageBox.text(), QString("Problem with register [40251]"));
    }

    void deviceListEntries_data()
    {
        QTest::addColumn<bool>("withName");
        QTest::newRow("address and name") << true;
        QTest::newRow("address only") << false;
    }
    void deviceListEntries()
    {
        QFETCH(bool, withName);
        make();
        t->settings.SaveIPandDeviceName(QStringLiteral("127.0.0.1"), QStringLiteral("Roof"));
        // The entry text carries no port, so the port comes from DevicePort.
        t->DevicePort = port;
        // With a name, the entry's text holds more words after the address; both rows connect to
        // the address alone.
        t->form1()->setDeviceList({withName ? QStringLiteral("127.0.0.1  WX4 RVX5 DG Other") : QStringLiteral("127.0.0.1")});
        t->UnitName = QStringLiteral("old");
        // The click connects before returning, as the check right after it runs without settle.
        t->form1()->ListBox1ItemClick(0);
        QVERIFY(t->client.Connected());
        QCOMPARE(t->DeviceIp, QString("127.0.0.1"));
        // The name comes from the settings, never from the entry's text.
        QCOMPARE(t->UnitName, QString("Roof"));
    }

    void autoConnectBoxStoresTheTap()
    {
        make();
        // The argument is the box's state before the tap: false stores the automatic start on,
        // true stores it off.
        t->form2()->CheckBoxAutoClick(false);
        QVERIFY(t->settings.autoStart());
        t->form2()->CheckBoxAutoClick(true);
        QVERIFY(!t->settings.autoStart());
    }

    void languageChangeRelabelsAtOnce()
    {
        make();
        QCOMPARE(t->form1()->texts().value("LabelUser").toString(), QString("User"));
        // Index 1 switches form1's labels to French at once and saves the index in the settings.
        t->form1()->ComboBox1Change(1);
        QCOMPARE(t->form1()->texts().value("LabelUser").toString(), QString("Utilisateur"));
        QCOMPARE(t->settings.language(), 1);
        t->CreateMainScreen();
        // After CreateMainScreen, a change also relabels form2's menu: entry 6 takes translation 7
        // and entry 8 reads "Maintenance".
        t->form1()->ComboBox1Change(2);
        QCOMPARE(t->form2()->menu().at(6).toMap().value("text").toString(), t->GetTrad(7));
        QCOMPARE(t->form2()->menu().at(8).toMap().value("text").toString(), QString("Maintenance"));
    }

    void exceptionRepliesAreCounted()
    {
        make();
        t->form1()->TryConnect1(QStringLiteral("127.0.0.1"), port);
        settle();
        sim::Faults f;
        // The next two requests get exception replies; both are counted, and none counts as a
        // mismatched reply.
        f.exceptionReplies = 2;
        unit->setFaults(f);
        QCOMPARE(Wait::read(t->client, 40001, 1).status, ModbusResult::Exception);
        QCOMPARE(Wait::write(t->client, 40200, 0).status, ModbusResult::Exception);
        QCOMPARE(t->exceptionReplies(), 2);
        QCOMPARE(t->mismatchedReplies(), 0);
    }

    void pinUnlocksLevels()
    {
        make();
        t->form1()->TryConnect1(QStringLiteral("127.0.0.1"), port);
        settle();
        // "2468" is accepted and unlocks level 2 only; a two-digit entry is rejected and leaves
        // even level 1 locked.
        QVERIFY(t->form1()->EditPINChangeTracking(QStringLiteral("2468")));
        QVERIFY(t->form1()->levelEnabled(2));
        QVERIFY(!t->form1()->levelEnabled(3));
        QVERIFY(!t->form1()->EditPINChangeTracking(QStringLiteral("24")));
        QVERIFY(!t->form1()->levelEnabled(1));
        t->form1()->EditPINChangeTracking(QStringLiteral("8642"));
        // "8642" signs in at level 3 and opens the main screen in the Factory view.
        t->form1()->UserLevelClick(3, QStringLiteral("8642"));
        QVERIFY(t->mainScreenShown());
        QCOMPARE(t->form2()->view(), UserView::Factory);
        // A PIN above 9999 signs nobody in.
        t->ShowSignInScreen();
        t->form1()->UserLevelClick(3, QStringLiteral("12345"));
        QVERIFY(!t->mainScreenShown());
    }

    // The automatic start shows the last unit's values first and searches afterwards, while the
    // poll runs; the list it finds reaches both screens. A search that fails leaves the unit
    // connected and switches the automatic start off, as before.
    void autoStartConnectsBeforeSearching_data()
    {
        QTest::addColumn<bool>("networkFails");
        QTest::newRow("search finds the units") << false;
        QTest::newRow("no network for the search") << true;
    }
    void autoStartConnectsBeforeSearching()
    {
        QFETCH(bool, networkFails);
        make();
        t->DeviceIp = QStringLiteral("127.0.0.1");
        t->DevicePort = port;
        t->UserWantAutoStartCom = true;
        t->settings.setAutoStart(true);
        const QStringList units{QStringLiteral("127.0.0.1  WX4 RVX4 DG "), QStringLiteral("127.0.0.2  WX2 RVX4 F ")};
        bool liveWhenSearching = false, searched = false, pollRanAlongside = false;
        t->searchDevices = [&]() -> QStringList {
            // Records whether, when the search began, the main screen already showed values from a
            // connected unit on the Visualisation page.
            liveWhenSearching = t->mainScreenShown() && t->unitSession().connected() && t->image.known(40001)
                && t->form2()->navigationIndex() == Navigation::Visualisation;
            searched = true;
            // The poll goes on while the search waits for replies.
            const quint32 cycle = t->image.cycle();
            // Waits up to 3 s for the cycle counter to pass cycle + 1; two more completed cycles
            // prove the poll ran during the search, since the first may already have been under
            // way.
            QTest::qWaitFor([&] { return t->image.cycle() > cycle + 1; }, 3000);
            pollRanAlongside = t->image.cycle() > cycle + 1;
            // An exception out of the search stands for the network failure; the expected outcome
            // is message 314, the automatic start switched off in memory, settings and form2, and
            // the unit still connected.
            if (networkFails)
                throw SocketError(ENETUNREACH, "send the search request: network is unreachable");
            return units;
        };
        t->form1()->TryAutoStart();
        // TryAutoStart may return before the search runs; QTRY_VERIFY processes events until the
        // condition holds or its default timeout passes.
        QTRY_VERIFY(searched);
        QTRY_VERIFY(!t->searching());
        QVERIFY(liveWhenSearching);
        QVERIFY(pollRanAlongside);
        QVERIFY(t->unitSession().connected());
        if (networkFails) {
            QCOMPARE(t->messageBox.text(), t->GetTrad(314));
            QVERIFY(!t->UserWantAutoStartCom);
            QVERIFY(!t->settings.autoStart());
            QVERIFY(!t->form2()->property("comAutoConnect").toBool());
        } else {
            // On success the found list reaches form1's list and form2's comDevices, and automatic
            // connection stays on.
            QCOMPARE(t->form1()->deviceList(), units);
            QCOMPARE(t->form2()->property("comDevices").toStringList(), units);
            QVERIFY(t->form2()->property("comAutoConnect").toBool());
        }
    }

    // A tap on either search button while a search runs is ignored: no "no network" message,
    // the automatic start stays on, the running search's result fills the list.
    void aSecondSearchTapIsIgnored()
    {
        make();
        t->UserWantAutoStartCom = true;
        t->settings.setAutoStart(true);
        int searches = 0;
        bool searchingSeen = false;
        t->searchDevices = [&] {
            ++searches;
            searchingSeen = t->searching();
            // Both search buttons are tapped while the first search is still inside this callback;
            // neither starts another search, so searches stays 1.
            t->form1()->ButtonSelectRECClick();
            t->form2()->ButtonDetectClick();
            return QStringList{QStringLiteral("127.0.0.1  WX4 RVX4 DG ")};
        };
        // This tap runs the whole search before returning, so the counts are checked without
        // waiting.
        t->form1()->ButtonSelectRECClick();
        QCOMPARE(searches, 1);
        QVERIFY(searchingSeen);
        QVERIFY(!t->searching());
        QVERIFY(!t->messageBox.visible());
        QVERIFY(t->UserWantAutoStartCom);
        QVERIFY(t->settings.autoStart());
        QCOMPARE(t->form1()->deviceList(), QStringList{QStringLiteral("127.0.0.1  WX4 RVX4 DG ")});
    }

    // The network goes away in the middle of the main screen's search: both screens list what
    // was heard before, not what an earlier search had found.
    void searchFailingMidwayListsWhatWasFound()
    {
        make();
        const QHostAddress at(QStringLiteral("127.0.0.2"));
        sim::SimulatedUnit found(25000);
        QVERIFY(found.startDiscovery(at, 0, at));
        t->discovery.Targets = {at};
        t->discovery.Port = found.discoveryPort();
        t->discovery.Limits.windowMs = 200;
        t->discovery.Limits.waitMs = 50;
        // ProcessEvents throws as soon as one reply has been heard, so the failure strikes in the
        // middle of the search.
        t->discovery.ProcessEvents = [this] {
            if (!t->discovery.entries().isEmpty())
                throw SocketError(ENETUNREACH, "send the search request: network is unreachable");
        };
        t->searchDevices = [this] { return t->discovery.DoSearchKEPLANwithMAC(); };
        // This older entry must be replaced by what the new search heard.
        t->form1()->setDeviceList({QStringLiteral("10.0.0.9  WX4 RVX4 DG old")});
        t->UserWantAutoStartCom = true;

        t->form2()->ButtonDetectClick();
        const QStringList heard{QStringLiteral("127.0.0.2  WX4 RVX4 DG ")};
        QCOMPARE(t->form1()->deviceList(), heard);
        QCOMPARE(t->form2()->property("comDevices").toStringList(), heard);
        // The failure shows message 314, switches the automatic start off and clears the searching
        // flag.
        QCOMPARE(t->messageBox.text(), t->GetTrad(314));
        QVERIFY(!t->UserWantAutoStartCom);
        QVERIFY(!t->searching());
    }

    // A reset in the middle of the cycle or of a write closes the connection through the one
    // path: image emptied, Communication page, the read-failure message; and the operator can
    // connect again at once.
    void aResetClosesThroughOnePath_data()
    {
        QTest::addColumn<int>("resetAt");
        QTest::addColumn<bool>("write");
        // The reset addresses fall in blocks 3 and 5 of the poll cycle, or on the quick command
        // write that the third row expects.
        QTest::newRow("during block 3") << 40300 << false;
        QTest::newRow("during block 5") << 40506 << false;
        QTest::newRow("during a quick command") << 40228 << true;
    }
    void aResetClosesThroughOnePath()
    {
        QFETCH(int, resetAt);
        QFETCH(bool, write);
        make();
        t->form1()->TryConnect1(QStringLiteral("127.0.0.1"), port);
        settle();
        QCOMPARE(t->form2()->navigationIndex(), int(Navigation::Visualisation));
        sim::Faults f;
        f.resetAt = resetAt;
        unit->setFaults(f);
        if (write) {
            // The write path goes through the action bar: it is refreshed first, then button 7 is
            // pressed.
            t->bars()->RefreshActionBar();
            t->bars()->SpeedButtonClick(7);
            settle();
        } else {
            // Without a write, one poll cycle runs into the reset address.
            QVERIFY(Wait::cycle(t->poller));
        }
        QVERIFY(!t->client.Connected());
        QCOMPARE(t->form2()->navigationIndex(), int(Navigation::Communication));
        QVERIFY(!t->image.known(40003));
        QVERIFY(t->messageBox.visible());
        QStringList messages;
        // Several messages may be queued; each is read and dismissed until the box hides, and the
        // read-failure text 154 must be among them, with all texts printed if it is not.
        for (; t->messageBox.visible(); t->messageBox.dismiss())
            messages << t->messageBox.text();
        QVERIFY2(messages.contains(t->GetTrad(154)), qPrintable(messages.join(" | ")));
        // With the faults cleared, the same button connects again straight away.
        unit->setFaults({});
        t->form2()->ButtonConnectDisconnectClick(QStringLiteral("127.0.0.1"), QString::number(port));
        settle();
        QVERIFY(t->client.Connected());
        QCOMPARE(t->form2()->navigationIndex(), int(Navigation::Visualisation));
    }

    // "Reset alarms" with "Reconnect automatically" on. The unit drops the connection itself as
    // it resets: no loss, so no message and no reconnection schedule; the reset's own attempts
    // bring the unit back, on the page the reset was made from, with the settings beyond the
    // poll blocks read again.
    void alarmResetComesBackToItsPage_data()
    {
        QTest::addColumn<int>("downtimeMs");
        QTest::newRow("unit back at once") << 0;
        QTest::newRow("unit link down for a while") << 300;
    }
    void alarmResetComesBackToItsPage()
    {
        QFETCH(int, downtimeMs);
        make();
        // Automatic reconnection is switched on before connecting.
        t->form2()->SwitchReconnectClick(true);
        unit->setReg(40611, 1);
        unit->raiseAlarm(40303, 7);
        unit->setAlarmResetDowntime(downtimeMs);
        t->form1()->TryConnect1(QStringLiteral("127.0.0.1"), port);
        settle();
        QCOMPARE(t->image.word(40611), quint16(1));   // read once after connecting
        t->form2()->selectNavigation(Navigation::Diagnostics);
        settle();
        // raiseAlarm(40303, 7) appears in the image as bit 7 set: 1 << 7 = 0x0080.
        QCOMPARE(t->image.word(40303), quint16(0x0080));
        AlarmReset &reset = t->session.alarmReset();
        reset.retryIntervalMs = 200;
        // The spy is attached before start, so the finished signal cannot be missed.
        QSignalSpy finished(&reset, &AlarmReset::finished);

        reset.start();
        QVERIFY(reset.running());
        QVERIFY(finished.wait(10000));

        // The first argument of the first finished emission is the outcome.
        QCOMPARE(finished.first().first().value<AlarmReset::Outcome>(), AlarmReset::Outcome::Reconnected);
        // The reset writes exactly one record: value 1 to register 40250.
        QCOMPARE(unit->writeLog(), (QList<sim::WriteRecord>{{1, 40250, 1}}));
        QVERIFY(t->client.Connected());
        QVERIFY(!t->messageBox.visible());
        // The unit dropped the link itself, so no loss is reported and the reconnector stays idle.
        QVERIFY(!t->reconnector.active());
        QCOMPARE(t->form2()->navigationIndex(), int(Navigation::Diagnostics));
        QVERIFY(t->form2()->navigationEnabled());
        QVERIFY(t->poller.Timer1().isActive());
        // A further full cycle must read 40303 again, now cleared, while 40611 still holds 1.
        QVERIFY(Wait::cycle(t->poller));
        settle();
        QVERIFY(t->image.known(40303));
        QCOMPARE(t->image.word(40303), quint16(0));
        QCOMPARE(t->image.word(40611), quint16(1));
    }

    // A reset the unit refused names the register and leaves the connection and the page alone.
    void alarmResetRefusedSaysSo()
    {
        make();
        t->form1()->TryConnect1(QStringLiteral("127.0.0.1"), port);
        settle();
        t->form2()->selectNavigation(Navigation::Diagnostics);
        settle();
        // The connection number taken here shows afterwards that the refusal did not reopen the
        // connection.
        const quint64 connection = t->client.connectionNumber();
        sim::Faults f;
        // One exception reply makes the unit refuse the reset write.
        f.exceptionReplies = 1;
        unit->setFaults(f);
        QSignalSpy finished(&t->session.alarmReset(), &AlarmReset::finished);
        t->session.alarmReset().start();
        QVERIFY(finished.wait(10000));
        QCOMPARE(t->messageBox.text(), QString("Problem with register [40250]"));
        QCOMPARE(t->client.connectionNumber(), connection);
        QVERIFY(t->client.Connected());
        QCOMPARE(t->form2()->navigationIndex(), int(Navigation::Diagnostics));
        QVERIFY(t->poller.Timer1().isActive());
    }

    void reconnectionDelays_data()
    {
        QTest::addColumn<int>("attempt");
        QTest::addColumn<int>("seconds");
        // Delays double from 1 s per attempt and stop at 30 s: attempt 4 waits 16 s, attempt 5
        // would double to 32 and is capped at 30, as is every later attempt such as 40.
        for (const auto &row : {std::pair{0, 1}, {1, 2}, {2, 4}, {3, 8}, {4, 16}, {5, 30}, {6, 30}, {40, 30}})
            QTest::newRow(qPrintable(QString("attempt %1").arg(row.first))) << row.first << row.second;
    }
    void reconnectionDelays()
    {
        QFETCH(int, attempt);
        QTEST(Reconnector::DelayBeforeAttempt(attempt), "seconds");
    }

    // With "Reconnect automatically" on, a lost connection comes back by itself, to the page and
    // level the operator had; the operator's Disconnect stops it; off (the default), nothing
    // happens on its own.
    void reconnectsWhenAskedTo_data()
    {
        QTest::addColumn<bool>("on");
        QTest::newRow("on") << true;
        QTest::newRow("off by default") << false;
    }
    void reconnectsWhenAskedTo()
    {
        QFETCH(bool, on);
        make();
        // Automatic reconnection is off after make, which the "off by default" row relies on.
        QVERIFY(!t->settings.autoReconnect());
        if (on)
            t->form2()->SwitchReconnectClick(true);
        QCOMPARE(t->settings.autoReconnect(), on);
        t->form1()->TryConnect1(QStringLiteral("127.0.0.1"), port);
        settle();
        // Signs in at installer level 2 and moves to Setpoints, the state the reconnection must
        // restore.
        t->form1()->EditPINChangeTracking(QStringLiteral("2468"));
        t->form1()->UserLevelClick(2, QStringLiteral("2468"));
        t->form2()->selectNavigation(Navigation::Setpoints);
        settle();

        // The unit drops every connection; the terminal falls back to Communication, and the
        // reconnector starts only when the switch is on.
        unit->resetConnections();
        QTRY_VERIFY(!t->client.Connected());
        QCOMPARE(t->form2()->navigationIndex(), int(Navigation::Communication));
        QCOMPARE(t->reconnector.active(), on);
        if (!on) {
            // With the switch off, after 1.5 s, longer than the first 1 s delay, there is still no
            // connection and no reconnect text.
            QTest::qWait(1500);
            QVERIFY(!t->client.Connected());
            QCOMPARE(t->form2()->reconnectText(), QString());
            return;
        }
        QCOMPARE(t->reconnector.attempts(), 0);
        // Attempt 0 waits 1 s, matching DelayBeforeAttempt(0).
        QCOMPARE(t->form2()->reconnectText(), QString("Reconnecting in 1 s"));
        QTRY_VERIFY_WITH_TIMEOUT(t->client.Connected(), 5000);
        settle();
        QCOMPARE(t->form2()->navigationIndex(), int(Navigation::Setpoints));
        // The page and the installer view come back with the connection, without any write to the
        // unit.
        QCOMPARE(t->form2()->userView(), int(UserView::Installer));
        QVERIFY(!t->reconnector.active());
        QVERIFY(unit->writeLog().isEmpty());

        // Lost again, then the operator disconnects: no attempt follows.
        unit->resetConnections();
        QTRY_VERIFY(t->reconnector.active());
        // The operator's Disconnect during the pending reconnection stops the reconnector.
        t->form2()->ButtonConnectDisconnectClick(QStringLiteral("127.0.0.1"), QString::number(port));
        settle();
        QVERIFY(!t->reconnector.active());
        QTest::qWait(1500);
        // The check accepts either a connection or an idle reconnector after the wait.
        QVERIFY(t->client.Connected() || !t->reconnector.active());
    }

    // The level is judged against PINs read from the unit, never against the zeros of an image
    // emptied by a lost connection; once the unit is back the level still holds.
    void levelOutlivesALostConnection_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("pin");
        QTest::newRow("factory") << 3 << "8642";
        QTest::newRow("installer") << 2 << "2468";
        // The normal user row signs in at level 0 with an empty PIN.
        QTest::newRow("normal user") << 0 << "";
    }
    void levelOutlivesALostConnection()
    {
        QFETCH(int, level);
        QFETCH(QString, pin);
        make();
        t->form1()->TryConnect1(QStringLiteral("127.0.0.1"), port);
        settle();
        t->form1()->EditPINChangeTracking(pin);
        t->form1()->UserLevelClick(level, pin);
        QCOMPARE(t->form2()->userView(), level);
        // After a full poll cycle the view is still the signed-in level.
        QVERIFY(Wait::cycle(t->poller));
        QCOMPARE(t->form2()->userView(), level);

        t->form2()->ButtonConnectDisconnectClick(QStringLiteral("127.0.0.1"), QString::number(port));
        settle();
        QVERIFY(!t->client.Connected());
        // RefreshUser while disconnected, with the image emptied, keeps the level, and UserFactory
        // is set only for level 3.
        t->form2()->RefreshUser();
        QCOMPARE(t->form2()->userView(), level);
        QCOMPARE(t->User.UserFactory, level == 3);

        t->form2()->ButtonConnectDisconnectClick(QStringLiteral("127.0.0.1"), QString::number(port));
        settle();
        QVERIFY(t->client.Connected());
        // After reconnecting and a full cycle the level still holds.
        QVERIFY(Wait::cycle(t->poller));
        QCOMPARE(t->form2()->userView(), level);
    }
};

// QTEST_GUILESS_MAIN creates a QCoreApplication, whose event loop runs the sockets, timers and
// waits of these tests.
QTEST_GUILESS_MAIN(TestScreens)
#include "tst_screens.moc"
