// The status bar and the action bar: what they show for a register image (as data rows), and
// what each quick command writes to a simulated unit, in order, including refused writes and a
// connection that breaks in the middle of a command.
#include "frame/Terminal.h"
#include "sim/SimulatedUnit.h"

#include <QTemporaryDir>
#include "support/SignalCount.h"
#include "support/Wait.h"

#include <QtTest>

#include <memory>

using Regs = QMap<int, int>;

namespace {
// The SpeedButton numbers in the order the bar lays them out, left to right. Loops use it to check
// every button, including hidden ones.
const int ButtonOrder[9] = {0, 1, 2, 3, 7, 8, 4, 5, 6};

// "40200=0 40203=2": the writes the unit received, in order.
QString logText(const QList<sim::WriteRecord> &log)
{
    // An empty log gives an empty string, which is what rows expecting no writes compare against.
    QStringList parts;
    for (const sim::WriteRecord &w : log)
        parts << QStringLiteral("%1=%2").arg(w.reg).arg(w.value);
    return parts.join(QLatin1Char(' '));
}

// Firmware registers that make a 26000 unit run the changeover firmware (2.7.2) or not (2.7.1).
Regs firmware(bool compatible24)
{
    return {{40005, 2}, {40006, 7}, {40007, compatible24 ? 2 : 1}};
}

// Keys on the right win: Running + Regs{{40087, 5}} gives 40087=5 with the rest of Running kept.
// This lets rows build on shared sets.
Regs operator+(Regs a, const Regs &b)
{
    for (auto it = b.begin(); it != b.end(); ++it)
        a.insert(it.key(), it.value());
    return a;
}

// A unit running in CA under manual control with both batteries available.
const Regs Running = {{40426, 1}, {40087, 7}, {40053, 1}, {40150, 0}};
// Both batteries available is what makes the comfort buttons 4, 5 and 6 visible in the rows that
// add it.
const Regs BothBatteries = {{40089, 1}, {40090, 1}};
} // namespace

// Each test function gets a fresh Terminal from init and a unit from connectUnit. Refresh tests
// hand-fill the terminal's image, and press tests let the client read and write a simulated unit
// on localhost.
class TestBarsModel : public QObject {
    Q_OBJECT

    QTemporaryDir config;
    // Reset after the terminal in cleanup, so the client lets go of the connection before the
    // server goes.
    std::unique_ptr<sim::SimulatedUnit> unit;
    std::unique_ptr<Terminal> t;

    BarsModel &bars() { return *t->bars(); }

    // A unit of `model` frozen in time, the terminal connected to it.
    void connectUnit(quint16 model = 26000)
    {
        // connectUnit may be called twice in one test (see disconnected). The client lets go of
        // the old unit before that unit is replaced and destroyed.
        if (t->client.Connected())
            t->client.Disconnect();
        unit = std::make_unique<sim::SimulatedUnit>(model);
        // Behaviour and noise are off so registers keep exactly what setUnit or the client wrote.
        // Comparisons of exact words would fail otherwise.
        unit->setBehaviourRunning(false);
        unit->setNoise(false);
        // Listens on localhost at a free port. A port of 0 means the listen failed, and the test
        // stops here.
        const quint16 port = unit->start();
        QVERIFY(port);
        t->DeviceIp = QStringLiteral("127.0.0.1");
        t->client.Host = t->DeviceIp;
        t->client.Port = port;
        t->client.TimeOut = 1000;
        t->client.Connect();
        QVERIFY(t->client.Connected());
    }

    // Refresh tests: the image as given, nothing else.
    // The image as a unit would have answered: everything read, zero where not given.
    void fillImage(const Regs &regs, quint16 model = 26000)
    {
        // The whole image is stored as read and zero, with only the model and the given registers
        // changed. Every call starts over, so registers from an earlier call do not carry over.
        t->image.clear();
        t->image.store(RegisterImage::FirstRegister, QVector<quint16>(RegisterImage::Size, 0));
        t->image.setWord(40003, model);
        for (auto it = regs.begin(); it != regs.end(); ++it)
            t->image.setWord(it.key(), quint16(it.value()));
        // RefreshVariables turns the image into the terminal's variables, which the bars read on
        // refresh.
        t->poller.RefreshVariables();
    }
    void refreshBoth()
    {
        // The action bar is refreshed before the status bar, the same order every test uses.
        bars().RefreshActionBar();
        bars().RefreshStatusBar();
    }

    // Press tests: the unit takes the registers, the terminal polls them as a cycle would.
    void setUnit(const Regs &regs)
    {
        // setReg writes past the Modbus server, so these values never reach the unit's write log.
        // That log holds the client's writes only.
        for (auto it = regs.begin(); it != regs.end(); ++it)
            unit->setReg(it.key(), quint16(it.value()));
    }
    void poll()
    {
        // The poll must report 1 before the image is turned into variables, as a normal cycle
        // would do.
        QCOMPARE(Wait::poll(t->poller), 1);
        t->poller.RefreshVariables();
    }

    QVariantMap button(int n)
    {
        // Looks a button up by its "number" field. When none matches, the empty map makes every
        // later value() read false or empty.
        for (const QVariant &v : bars().buttons()) {
            const QVariantMap b = v.toMap();
            if (b.value(QStringLiteral("number")).toInt() == n)
                return b;
        }
        return {};
    }
    // The SpeedButton numbers of the visible buttons from left to right, e.g. "0 1 2 3 7 8".
    QString shown()
    {
        // Hidden buttons are left out, so the string gives both the visibility and the
        // left-to-right order.
        QStringList list;
        for (const QVariant &v : bars().buttons())
            if (v.toMap().value(QStringLiteral("visible")).toBool())
                list << v.toMap().value(QStringLiteral("number")).toString();
        return list.join(QLatin1Char(' '));
    }
    // The numbers of the buttons that show as pressed, from left to right.
    QString pressed()
    {
        // A button counts as pressed only while visible. A hidden button's pressed flag is
        // ignored.
        QStringList list;
        for (const QVariant &v : bars().buttons())
            if (v.toMap().value(QStringLiteral("visible")).toBool() && v.toMap().value(QStringLiteral("pressed")).toBool())
                list << v.toMap().value(QStringLiteral("number")).toString();
        return list.join(QLatin1Char(' '));
    }
    // An empty picture means the button shows none (the "-" in actionBar rows).
    QString picture(int n) { return button(n).value(QStringLiteral("picture")).toString(); }
    QString status(const char *key) { return bars().status().value(QLatin1String(key)).toString(); }

private slots:
    void initTestCase()
    {
        // The Terminal's settings go to a temporary directory, which QTemporaryDir removes when
        // the test object goes.
        QVERIFY(config.isValid());
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    }

    void init()
    {
        // A fresh terminal per test function, so no state passes from one row to the next.
        t = std::make_unique<Terminal>(QStringLiteral("Vantor4HR"));
        QVERIFY(t->catalogue.open());
    }

    void cleanup()
    {
        // The poll timer is stopped before the terminal is destroyed, so no cycle fires during
        // teardown. The unit goes last.
        t->poller.Timer1().stop();
        t.reset();
        unit.reset();
    }

    // ---- status bar ----

    void controlSource_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("label");
        // Codes without a text show the code in parentheses twice. Rows 12 and 65535 show the same
        // for unknown codes.
        QTest::newRow("0: no text, the code twice") << 0 << "(0) (0)";
        QTest::newRow("1 alarm") << 1 << "Alarm (1)";
        QTest::newRow("2 fire alarm") << 2 << "Fire alarm (2)";
        QTest::newRow("4 contact") << 4 << "Contact (4)";
        QTest::newRow("5 time table") << 5 << "Timetable (5)";
        QTest::newRow("6 time table too") << 6 << "Timetable (6)";
        QTest::newRow("8 bypass") << 8 << "Bypass (8)";
        QTest::newRow("9 boost") << 9 << "Boost (9)";
        QTest::newRow("11 KNX") << 11 << "KNX (11)";
        QTest::newRow("12 unknown") << 12 << "(12) (12)";
        QTest::newRow("65535 unknown") << 65535 << "(65535) (65535)";
    }
    void controlSource()
    {
        QFETCH(int, source);
        QFETCH(QString, label);
        connectUnit();
        fillImage({{40087, source}});
        bars().RefreshStatusBar();
        QCOMPARE(status("Label11"), label);
        // Label10 keeps its caption whatever the source.
        QCOMPARE(status("Label10"), QStringLiteral("Control"));
    }

    void typeCode_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("code");
        // 40020/40021 hold the heat-recovery type, 40050/40051 the fan type; low word first.
        QTest::newRow("heat recovery: unit type") << 26000 << "70000";
        // 26003 is a single-flow model (see sim::build::singleFlow), so the status bar shows the
        // fan type instead of the heat-recovery type.
        QTest::newRow("single flow: fan type") << 26003 << "65537";
    }
    void typeCode()
    {
        QFETCH(int, model);
        QFETCH(QString, code);
        connectUnit();
        // Low word first: the pair 4464,1 gives 4464 + 65536 = 70000, and the pair 1,1 gives 1 +
        // 65536 = 65537.
        fillImage({{40020, 4464}, {40021, 1}, {40050, 1}, {40051, 1}}, quint16(model));
        bars().RefreshStatusBar();
        QCOMPARE(status("Label13"), code);
    }

    void indicators_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<Regs>("regs");
        QTest::addColumn<QString>("AL");
        QTest::addColumn<QString>("Pa");
        QTest::addColumn<QString>("AF");
        QTest::addColumn<QString>("BP");
        QTest::addColumn<bool>("recoveryLamps");
        // Green, orange, red and white, as the status map reports them.
        const QString g = "#008000", o = "#FFA500", r = "#FF0000", w = "#FFFFFF";
        QTest::newRow("all quiet") << 26000 << Regs{} << g << g << w << w << true;
        // Any bit in 40300..40304 turns AL red. The rows test the top bit of the last word and the
        // bottom bit of the first.
        QTest::newRow("alarm in the last word") << 26000 << Regs{{40304, 0x8000}} << r << g << w << w << true;
        QTest::newRow("alarm in the first word") << 26000 << Regs{{40300, 1}} << r << g << w << w << true;
        // Only bit 6 (0x40) of 40168 turns Pa red. 0xFFBF sets every other bit and stays green.
        QTest::newRow("pressure alarm bit 6") << 26000 << Regs{{40168, 0x40}} << g << r << w << w << true;
        QTest::newRow("other status bits") << 26000 << Regs{{40168, 0xFFBF}} << g << g << w << w << true;
        // Frost code 1 is red, 2 is orange, and 3, like 0, is white.
        QTest::newRow("frost at the limit") << 26000 << Regs{{40083, 1}} << g << g << r << w << true;
        QTest::newRow("frost reducing") << 26000 << Regs{{40083, 2}} << g << g << o << w << true;
        QTest::newRow("frost code 3") << 26000 << Regs{{40083, 3}} << g << g << w << w << true;
        QTest::newRow("bypass open") << 26000 << Regs{{40084, 1}} << g << g << w << g << true;
        QTest::newRow("bypass partly open") << 26000 << Regs{{40084, 2}} << g << g << w << o << true;
        // A single-flow unit hides the AF and BP lamps, but their colours are still computed from
        // 40083 and 40084.
        QTest::newRow("single flow: no AF, no BP") << 26003 << Regs{{40083, 1}, {40084, 1}} << g << g << r << g << false;
    }
    void indicators()
    {
        QFETCH(int, model);
        QFETCH(Regs, regs);
        connectUnit();
        fillImage(regs, quint16(model));
        bars().RefreshStatusBar();
        QTEST(status("colourAL"), "AL");
        QTEST(status("colourPa"), "Pa");
        QTEST(status("colourAF"), "AF");
        QTEST(status("colourBP"), "BP");
        // The communication lamp is green in every row because the client is connected.
        QCOMPARE(status("colourCom"), QStringLiteral("#008000"));
        QTEST(bars().status().value("AFVisible").toBool(), "recoveryLamps");
        QTEST(bars().status().value("BPVisible").toBool(), "recoveryLamps");
    }

    void clock_data()
    {
        QTest::addColumn<Regs>("regs");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("text");
        // Each row starts from Monday 08:30:00 on screen.
        QTest::newRow("Thursday") << Regs{{40406, 3}, {40402, 23}, {40401, 59}, {40400, 59}} << 0 << "Th 23:59:59";
        // fillImage zeroes the unnamed registers, so hour, minute and second read 00. Weekday 6
        // shows as Su, 0 as Mo and 3 as Th.
        QTest::newRow("Sunday midnight") << Regs{{40406, 6}} << 0 << "Su 00:00:00";
        // With language index 1, weekday 2 shows as "Me".
        QTest::newRow("French day") << Regs{{40406, 2}, {40402, 7}, {40401, 5}, {40400, 3}} << 1 << "Me 07:05:03";
        // A weekday outside 0..6 shows "?" but the time is still shown.
        QTest::newRow("weekday 7 is no day") << Regs{{40406, 7}, {40402, 9}} << 0 << "? 09:00:00";
        QTest::newRow("weekday 65535 is no day") << Regs{{40406, 65535}} << 1 << "? 00:00:00";
        // An hour, minute or second out of range keeps the whole previous text, weekday included,
        // from the baseline set at the start of clock().
        QTest::newRow("hour 24 keeps the last time") << Regs{{40402, 24}} << 0 << "Mo 08:30:00";
        QTest::newRow("minute 60 keeps it") << Regs{{40401, 60}} << 0 << "Mo 08:30:00";
        QTest::newRow("second 60 keeps it") << Regs{{40400, 60}} << 0 << "Mo 08:30:00";
        // Both flags 40534 and 40535 at 1 replace the clock with the run time from 40081/40082:
        // 4464 + 1*65536 = 70000.
        QTest::newRow("run time 70000 h") << Regs{{40534, 1}, {40535, 1}, {40081, 4464}, {40082, 1}} << 0
                                          << "Run time 70000 h";
        // With only one flag set the clock is shown. The other registers were zeroed, hence Monday
        // at 00:00:00.
        QTest::newRow("run time needs both flags") << Regs{{40534, 1}, {40081, 4464}} << 0 << "Mo 00:00:00";
        // The run time is shown even with hour 99. 40081/40082 were zeroed, so it reads 0 h.
        QTest::newRow("run time even with a bad clock") << Regs{{40534, 1}, {40535, 1}, {40402, 99}} << 0
                                                        << "Run time 0 h";
    }
    void clock()
    {
        QFETCH(Regs, regs);
        QFETCH(int, language);
        connectUnit();
        // The baseline gives the invalid-time rows a previous text to keep. The language is
        // switched only after the baseline is shown.
        fillImage({{40406, 0}, {40402, 8}, {40401, 30}, {40400, 0}});
        bars().RefreshStatusBar();
        QCOMPARE(status("LabelHeureWX"), QStringLiteral("Mo 08:30:00"));

        t->language.setIndex(language);
        fillImage(regs);
        bars().RefreshStatusBar();
        QTEST(status("LabelHeureWX"), "text");
    }

    // Registers not read from the unit (their block failed since the connection opened) are
    // no facts: indicators grey, texts "–", never green lamps or "Mo 00:00:00".
    void unreadRegistersShowAsUnknown_data()
    {
        QTest::addColumn<QList<int>>("unread");     // first and last register of each range left unread
        QTest::addColumn<QStringList>("expected");  // key=value
        // Only the given range is left unread. Here it covers the alarm words and the clock
        // registers, while 40168 is still read, so Pa stays green.
        QTest::newRow("alarm block") << QList<int>{40300, 40406}
                                     << QStringList{"colourAL=#A0A0A0", "LabelHeureWX=–", "colourPa=#008000"};
        // Leaving 40150..40230 unread greys Pa (40168) while the alarm block, read, stays green.
        QTest::newRow("block 2") << QList<int>{40150, 40230} << QStringList{"colourPa=#A0A0A0", "colourAL=#008000"};
        // This range holds the frost, bypass, control-source and type registers, so all four
        // indicators and labels fall back.
        QTest::newRow("block 1") << QList<int>{40001, 40110}
                                 << QStringList{"colourAF=#A0A0A0", "colourBP=#A0A0A0", "Label11=–", "Label13=–"};
    }
    void unreadRegistersShowAsUnknown()
    {
        QFETCH(QList<int>, unread);
        QFETCH(QStringList, expected);
        connectUnit();
        t->image.clear();
        // Registers inside [unread[0], unread[1]] are never stored, so the image counts them as
        // not read. Only 40003 gets the model, everywhere else 0.
        for (int reg = RegisterImage::FirstRegister + 1; reg <= RegisterImage::LastRegister; ++reg)
            if (reg < unread[0] || reg > unread[1])
                t->image.setWord(reg, reg == 40003 ? 26000 : 0);
        t->poller.RefreshVariables();
        bars().RefreshStatusBar();
        for (const QString &e : expected) {
            const QStringList kv = e.split('=');
            QCOMPARE(status(kv[0].toLatin1().constData()), kv[1]);
        }
    }

    // A cycle that changes nothing announces nothing; the clock's next second re-evaluates the
    // clock alone.
    void changedOnlyOnChange()
    {
        // Because fillImage starts over, after the second call the image holds the clock alone.
        // Running does not carry over.
        connectUnit();
        fillImage(Running);
        fillImage({{40406, 0}, {40402, 8}, {40401, 30}, {40400, 0}});
        bars().RefreshPressedLook();
        refreshBoth();
        // Counting starts after one full round, so the signals of the first refresh are not
        // counted.
        SignalCount signals_(&bars());
        bars().RefreshPressedLook();
        refreshBoth();
        QCOMPARE(signals_.take(), QStringList());
        // This call too zeroes everything else: the clock becomes Mo 00:00:01. Nothing but the
        // label changes, because every other register was already 0.
        fillImage({{40400, 1}});
        bars().RefreshPressedLook();
        refreshBoth();
        QCOMPARE(signals_.take(), QStringList({"LabelHeureWXChanged of StatusBarView"}));
        QVERIFY(status("LabelHeureWX").endsWith(":01"));
    }

    void statusHiddenUntilFirstCycle()
    {
        // RefreshPressedLook is the call made at the start of a cycle. The status stays hidden
        // until it runs once.
        connectUnit();
        fillImage(Running);
        refreshBoth();
        QVERIFY(!bars().status().value("visible").toBool());
        bars().RefreshPressedLook();
        QVERIFY(bars().status().value("visible").toBool());
    }

    void disconnected()
    {
        connectUnit();
        // Alarm, frost, bypass and clock values are set so the checks below show that a disconnect
        // clears them, not that they were never set.
        fillImage(Running + BothBatteries + Regs{{40300, 1}, {40083, 1}, {40084, 1}, {40402, 10}});
        refreshBoth();
        QCOMPARE(shown(), QStringLiteral("0 1 2 3 7 8 4 5 6"));

        // The connection ends; the image is zeroed, the bars keep their buttons but lock them.
        t->client.Disconnect();
        // After the disconnect, refreshing from the zeroed image locks every button but keeps the
        // same set visible.
        t->poller.RefreshVariables();
        refreshBoth();
        QCOMPARE(shown(), QStringLiteral("0 1 2 3 7 8 4 5 6"));
        for (const QVariant &v : bars().buttons())
            QVERIFY2(!v.toMap().value("enabled").toBool(), qPrintable(v.toMap().value("name").toString()));
        QCOMPARE(status("colourAL"), QStringLiteral("#FFFFFF"));
        QCOMPARE(status("colourPa"), QStringLiteral("#FFFFFF"));
        QCOMPARE(status("colourAF"), QStringLiteral("#FFFFFF"));
        QCOMPARE(status("colourBP"), QStringLiteral("#FFFFFF"));
        QCOMPARE(status("colourCom"), QStringLiteral("#FF0000"));
        QCOMPARE(status("Label11"), QString());
        QCOMPARE(status("Label13"), QString());
        QCOMPARE(status("LabelHeureWX"), QString());

        // The disconnect notification does the same without a refresh; the connect one unlocks.
        connectUnit();
        fillImage(Running);
        refreshBoth();
        // ConnectionClosed alone locks buttons and clears labels, without a refresh in between.
        bars().ConnectionClosed();
        QVERIFY(!button(0).value("enabled").toBool());
        QCOMPARE(status("colourCom"), QStringLiteral("#FF0000"));
        QCOMPARE(status("Label11"), QString());
        // setButtonsEnabled(true) unlocks every button, bypass included, on a 26000.
        bars().setButtonsEnabled(true);
        QVERIFY(button(0).value("enabled").toBool());
        QVERIFY(button(8).value("enabled").toBool());
    }

    void connectUnlocksBypassOnlyWithRecovery()
    {
        connectUnit();
        fillImage(Running, 26003);
        bars().setButtonsEnabled(true);
        QVERIFY(button(7).value("enabled").toBool());
        // Single flow (26003): setButtonsEnabled leaves bypass button 8 locked while boost button
        // 7 unlocks.
        QVERIFY(!button(8).value("enabled").toBool());
    }

    // ---- action bar ----

    void actionBar_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<Regs>("regs");
        QTest::addColumn<QString>("visible");
        QTest::addColumn<QString>("pictures");   // of SpeedButton0..3, "-" for none
        QTest::addColumn<QString>("pressedNow");
        QTest::addColumn<int>("fontSize");        // of SpeedButton1..3

        const QString speeds = "ImageManu ImageFanSpeed1 ImageFanSpeed2 ImageFanspeed3";
        // 40426 picks the button set and 40053 the speed step that shows as pressed. Both speed
        // modes show speeds 1..3.
        QTest::newRow("CA speed 2") << 26000 << Regs{{40426, 1}, {40087, 7}, {40053, 2}} << "0 1 2 3 7 8" << speeds << "2" << 0;
        QTest::newRow("TQ speed 3") << 26000 << Regs{{40426, 6}, {40087, 4}, {40053, 3}} << "0 1 2 3 7 8" << speeds << "3" << 0;
        QTest::newRow("CA single flow: no bypass") << 26003 << Regs{{40426, 1}, {40053, 1}} << "0 1 2 3 7" << speeds << "1" << 0;
        // In mode 2, button 2 is hidden and button 1 becomes start/stop. 40053=0 shows ImageStart,
        // and the step buttons use font size 10.
        QTest::newRow("LS stopped") << 26000 << Regs{{40426, 2}, {40053, 0}} << "0 1 3 7 8"
                                    << "ImageManu ImageStart - ImageSleep" << "" << 10;
        QTest::newRow("LS running") << 26000 << Regs{{40426, 2}, {40053, 1}} << "0 1 3 7 8"
                                    << "ImageManu ImageStop - ImageSleep" << "1" << 10;
        // Step 2 shows ImageStart yet button 1 is pressed. Step 3 shows ImageStop with buttons 1
        // and 3 pressed.
        QTest::newRow("LS step 2 counts as running") << 26000 << Regs{{40426, 2}, {40053, 2}} << "0 1 3 7 8"
                                                     << "ImageManu ImageStart - ImageSleep" << "1" << 10;
        QTest::newRow("LS asleep") << 26000 << Regs{{40426, 2}, {40053, 3}} << "0 1 3 7 8"
                                   << "ImageManu ImageStop - ImageSleep" << "1 3" << 10;
        // In mode 2, 40505=1 hides sleep button 3.
        QTest::newRow("LS without sleep") << 26000 << Regs{{40426, 2}, {40505, 1}} << "0 1 7 8"
                                          << "ImageManu ImageStart - ImageSleep" << "" << 10;
        // In mode 3, 40505=1 leaves sleep visible. In mode 4, 40443=2 hides it while 40505 alone
        // does not.
        QTest::newRow("CPf keeps sleep") << 26000 << Regs{{40426, 3}, {40505, 1}, {40443, 2}} << "0 1 3 7 8"
                                         << "ImageManu ImageStart - ImageSleep" << "" << 10;
        QTest::newRow("CP with arrangement 2: no sleep") << 26000 << Regs{{40426, 4}, {40443, 2}} << "0 1 7 8"
                                                         << "ImageManu ImageStart - ImageSleep" << "" << 10;
        QTest::newRow("CP with arrangement 0") << 26000 << Regs{{40426, 4}, {40505, 1}} << "0 1 3 7 8"
                                               << "ImageManu ImageStart - ImageSleep" << "" << 10;
        // Mode 0 leaves only button 0, even with both batteries available.
        QTest::newRow("OFF: the manual/auto button only") << 26000 << (Regs{{40426, 0}, {40053, 1}} + BothBatteries)
                                                          << "0" << speeds << "" << 0;
        // Control source 5 or 6 hides the speed buttons and turns button 0's picture to ImageAuto.
        QTest::newRow("time table: no speeds") << 26000 << Regs{{40426, 1}, {40087, 5}, {40053, 2}} << "0 7 8"
                                               << "ImageAuto ImageFanSpeed1 ImageFanSpeed2 ImageFanspeed3" << "" << 0;
        QTest::newRow("time table 6") << 26000 << Regs{{40426, 2}, {40087, 6}} << "0 7 8"
                                      << "ImageAuto ImageFanSpeed1 ImageFanSpeed2 ImageFanspeed3" << "" << 0;
        // Boost (40228) and forced bypass (40223) show pressed only at exactly 1. The next row
        // checks that 2 does not count.
        QTest::newRow("boost and bypass forced") << 26000 << Regs{{40426, 1}, {40053, 1}, {40228, 1}, {40223, 1}}
                                                 << "0 1 2 3 7 8" << speeds << "1 7 8" << 0;
        QTest::newRow("boost and bypass need exactly 1") << 26000 << Regs{{40426, 1}, {40228, 2}, {40223, 2}}
                                                         << "0 1 2 3 7 8" << speeds << "" << 0;
    }
    void actionBar()
    {
        QFETCH(int, model);
        QFETCH(Regs, regs);
        QFETCH(QString, pictures);
        QFETCH(int, fontSize);
        connectUnit();
        fillImage(regs, quint16(model));
        bars().RefreshActionBar();
        QTEST(shown(), "visible");
        QTEST(pressed(), "pressedNow");
        QStringList got;
        for (int n = 0; n <= 3; ++n)
            got << (picture(n).isEmpty() ? QStringLiteral("-") : picture(n));
        QCOMPARE(got.join(' '), pictures);
        for (int n = 1; n <= 3; ++n)
            QCOMPARE(button(n).value("fontSize").toInt(), fontSize);
        // Every button is enabled, hidden ones too, because the terminal is connected.
        for (int n : ButtonOrder)
            QVERIFY(button(n).value("enabled").toBool());
        // manualAutoTag is 1 exactly when the control source is 5 or 6.
        QCOMPARE(bars().manualAutoTag(), (regs.value(40087) == 5 || regs.value(40087) == 6) ? 1 : 0);
    }

    void modeFiveKeepsTheButtons()
    {
        connectUnit();
        fillImage({{40426, 2}, {40053, 3}});
        bars().RefreshActionBar();
        const QString before = shown() + " / " + pressed() + " / " + picture(1);
        QCOMPARE(before, QStringLiteral("0 1 3 7 8 / 1 3 / ImageStop"));
        // Mode 5 leaves buttons, pressed state and pictures as the previous refresh left them,
        // although the speed step changed from 3 to 1.
        fillImage({{40426, 5}, {40053, 1}});
        bars().RefreshActionBar();
        QCOMPARE(shown() + " / " + pressed() + " / " + picture(1), before);
    }

    void pressedLookFollowsAtCycleStart()
    {
        connectUnit();
        // Speed step 2 and boost are both on, so buttons 2 and 7 show pressed.
        fillImage({{40426, 1}, {40053, 2}, {40228, 1}});
        bars().RefreshActionBar();
        // The tint waits for the next cycle.
        QCOMPARE(button(2).value("tint").toString(), QStringLiteral("#C0C0C0"));
        // Only the cycle-start call gives pressed buttons the dark tint. Until then every button
        // keeps the light one.
        bars().RefreshPressedLook();
        for (int n : ButtonOrder)
            QCOMPARE(button(n).value("tint").toString(), QString((n == 2 || n == 7) ? "#000000" : "#C0C0C0"));
    }

    void comfortTag_data()
    {
        QTest::addColumn<Regs>("regs");
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("look");   // picture or text of SpeedButton4
        QTest::addColumn<bool>("upDown");

        const Regs heatOnly = {{40089, 1}, {40090, 0}};
        const Regs coolOnly = {{40089, 0}, {40090, 1}};
        const Regs both = BothBatteries;
        const Regs c24 = firmware(true), old = firmware(false);
        const Regs heatingOff = {{40230, 1}}, coolingOff = {{40229, 1}};
        // 1 << 12 is 4096 (IN10) and 1 << 13 is 8192 (IN11), bits of 40150.
        const Regs in10 = {{40150, 1 << 12}}, in11 = {{40150, 1 << 13}}, changeover = {{40589, 1}};

        // Tag 1 heating, 2 cooling, 3 changeover, 0 off. 40230=1 turns heating off and 40229=1
        // turns cooling off.
        QTest::newRow("both: heating on") << both + c24 << 1 << "ImageHeating" << true;
        QTest::newRow("both: heating off, cooling on") << both + c24 + heatingOff << 2 << "ImageCooling" << true;
        QTest::newRow("both: IN11 turns heating off") << both + c24 + in11 << 2 << "ImageCooling" << true;
        QTest::newRow("both: IN10 turns cooling off") << both + c24 + in10 << 1 << "ImageHeating" << true;
        QTest::newRow("both: changeover") << both + c24 + changeover << 3 << "Auto" << true;
        // Changeover needs 40007=2 (firmware(true)). With 40007=1 the 40589 flag is ignored.
        QTest::newRow("both: changeover needs the firmware") << both + old + changeover << 1 << "ImageHeating" << true;
        QTest::newRow("both: both off") << both + c24 + heatingOff + coolingOff << 0 << "ImageOnOff" << false;
        // Heating off and IN10 together give off, even with 40589 set.
        QTest::newRow("both: both off beats changeover") << both + c24 + heatingOff + in10 + changeover << 0
                                                         << "ImageOnOff" << false;
        QTest::newRow("heating only: on") << heatOnly + c24 << 1 << "ImageHeating" << true;
        QTest::newRow("heating only: off") << heatOnly + c24 + heatingOff << 0 << "ImageOnOff" << false;
        QTest::newRow("heating only: no changeover") << heatOnly + c24 + changeover << 1 << "ImageHeating" << true;
        QTest::newRow("cooling only: on") << coolOnly + heatingOff << 2 << "ImageCooling" << true;
        // With the cooling battery alone, tag 2 needs 40230 at 1. At 0, the unit counts as off.
        QTest::newRow("cooling only: heating register 0 means off")
            << coolOnly << 0 << "ImageOnOff" << false;
        QTest::newRow("cooling only: off") << coolOnly + heatingOff + coolingOff << 0 << "ImageOnOff" << false;
        QTest::newRow("cooling only: IN10") << coolOnly + heatingOff + in10 << 0 << "ImageOnOff" << false;
    }
    void comfortTag()
    {
        QFETCH(Regs, regs);
        QFETCH(QString, look);
        QFETCH(bool, upDown);
        connectUnit();
        fillImage(Running + regs);
        bars().RefreshActionBar();
        QTEST(bars().comfortTag(), "tag");
        QVERIFY(button(4).value("visible").toBool());
        // Tag 3 shows the text "Auto" and no picture. Every other tag shows a picture and no text.
        const QString seen = picture(4).isEmpty() ? button(4).value("text").toString() : picture(4);
        QCOMPARE(seen, look);
        if (!picture(4).isEmpty())
            QCOMPARE(button(4).value("text").toString(), QString());
        // The setpoint buttons 5 and 6 show for every tag except 0.
        QCOMPARE(button(5).value("visible").toBool(), upDown);
        QCOMPARE(button(6).value("visible").toBool(), upDown);
    }

    // When no rule matches, the bar keeps the tag from its last refresh and does not reset it.
    void comfortTagKeptWhenNoRuleApplies()
    {
        connectUnit();
        fillImage(Running + BothBatteries + firmware(true) + Regs{{40229, 1}});
        bars().RefreshActionBar();
        // With both batteries and cooling off, heating counts as on, hence tag 1 as the starting
        // point.
        QCOMPARE(bars().comfortTag(), 1);

        // Neither battery: the tag stays, the comfort buttons go.
        fillImage(Running + Regs{{40230, 1}});
        bars().RefreshActionBar();
        QCOMPARE(bars().comfortTag(), 1);
        QCOMPARE(shown(), QStringLiteral("0 1 2 3 7 8"));

        // A heating register that is neither 0 nor 1 is neither on nor off.
        fillImage(Running + BothBatteries + Regs{{40230, 2}, {40229, 1}});
        bars().RefreshActionBar();
        QCOMPARE(bars().comfortTag(), 1);
        QCOMPARE(shown(), QStringLiteral("0 1 2 3 7 8 4 5 6"));
    }

    // ---- presses ----

    void press_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<Regs>("regs");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("writes");

        const Regs ls = {{40426, 2}, {40087, 7}};
        const Regs heating = Running + BothBatteries + Regs{{40229, 0}, {40230, 0}, {40589, 0}};
        const Regs cooling = Running + BothBatteries + Regs{{40229, 0}, {40230, 1}, {40589, 0}};
        const Regs automatic = heating + Regs{{40589, 1}};

        // Running sets speed step 1, so the override makes speed 2 the running one. Pressing a
        // running speed writes 0 to stop it.
        QTest::newRow("speed 2 while speed 2 runs: stop") << 26000 << Running + Regs{{40053, 2}} << 2 << "40200=0 40203=0";
        QTest::newRow("speed 3 from speed 1") << 26000 << Running << 3 << "40200=0 40203=3";
        QTest::newRow("speed 1 while it runs") << 26000 << Running << 1 << "40200=0 40203=0";
        QTest::newRow("LS start") << 26000 << ls + Regs{{40053, 0}} << 1 << "40200=0 40203=1";
        QTest::newRow("LS stop") << 26000 << ls + Regs{{40053, 1}} << 1 << "40200=0 40203=0";
        QTest::newRow("LS sleep") << 26000 << ls + Regs{{40053, 1}} << 3 << "40200=0 40203=3";
        QTest::newRow("LS wake up") << 26000 << ls + Regs{{40053, 3}} << 3 << "40200=0 40203=0";
        QTest::newRow("boost on") << 26000 << Running + Regs{{40228, 0}} << 7 << "40228=1";
        QTest::newRow("boost off") << 26000 << Running + Regs{{40228, 1}} << 7 << "40228=0";
        QTest::newRow("bypass forced") << 26000 << Running + Regs{{40223, 0}} << 8 << "40223=1";
        QTest::newRow("bypass released") << 26000 << Running + Regs{{40223, 1}} << 8 << "40223=0";
        // Going to the time table writes 40200=2 only. Going back to manual writes 40200=0 and
        // then clears 40201.
        QTest::newRow("manual to time table") << 26000 << Running + Regs{{40200, 0}} << 0 << "40200=2";
        QTest::newRow("time table to manual") << 26000 << Running + Regs{{40087, 5}, {40200, 2}} << 0
                                              << "40200=0 40201=0";
        // The setpoint moves by 5 on the register the tag names: 40425 for heating, 40447 for
        // cooling.
        QTest::newRow("up on heating") << 26000 << heating + Regs{{40425, 215}} << 5 << "40425=220";
        QTest::newRow("down on heating") << 26000 << heating + Regs{{40425, 215}} << 6 << "40425=210";
        QTest::newRow("up on cooling") << 26000 << cooling + Regs{{40447, 250}} << 5 << "40447=255";
        QTest::newRow("down on cooling") << 26000 << cooling + Regs{{40447, 250}} << 6 << "40447=245";
        // 65533 + 5 = 65538, which wraps to 2. 2 - 5 wraps to 65533.
        QTest::newRow("up wraps at 16 bits") << 26000 << heating + Regs{{40425, 65533}} << 5 << "40425=2";
        QTest::newRow("down wraps at 16 bits") << 26000 << heating + Regs{{40425, 2}} << 6 << "40425=65533";
        // With tag 3 (changeover) the up and down buttons write nothing.
        QTest::newRow("up in automatic: nothing") << 26000 << automatic << 5 << "";
        QTest::newRow("down in automatic: nothing") << 26000 << automatic << 6 << "";
        QTest::newRow("single flow: boost") << 26003 << Running << 7 << "40228=1";
    }
    void press()
    {
        QFETCH(int, model);
        QFETCH(Regs, regs);
        QFETCH(int, n);
        QFETCH(QString, writes);
        connectUnit(quint16(model));
        setUnit(regs);
        poll();
        // Only 5 and 6 need this refresh, because they act on the tag the bar last computed. The
        // other buttons judge the image at the press.
        if (n == 5 || n == 6)
            bars().RefreshActionBar();   // the setpoint buttons use the tag of the last cycle
        // The poll timer runs during the press, so the check at the end shows the press leaves it
        // running.
        t->poller.Timer1().start();

        bars().SpeedButtonClick(n);

        // Waits until the client and the poller have nothing left in flight, so the write log is
        // complete.
        QVERIFY(Wait::idle(t->client, &t->poller));

        // The log holds only the client's writes, because setUnit bypasses Modbus.
        QCOMPARE(logText(unit->writeLog()), writes);
        // Accepted writes are in the image at once.
        for (const sim::WriteRecord &w : unit->writeLog())
            QCOMPARE(t->image.word(w.reg), unit->reg(w.reg));
        // A successful press shows no message box.
        QVERIFY(!t->messageBox.visible());
        QVERIFY(t->poller.Timer1().isActive());
    }

    void manualAutoPictures()
    {
        connectUnit();
        setUnit(Running);
        poll();
        // From manual, button 0 writes 40200=2. The picture and tag change at once, while 40087
        // still reads 7 until the next poll.
        bars().SpeedButtonClick(0);
        QVERIFY(Wait::idle(t->client, &t->poller));
        // The button shows the new control at once; the control source follows at the next poll.
        QCOMPARE(picture(0), QStringLiteral("ImageAuto"));
        QCOMPARE(bars().manualAutoTag(), 1);

        // The log is cleared so the second comparison sees only the second press.
        unit->clearWriteLog();
        // Control source 5 makes the next button-0 press go back to manual.
        setUnit({{40087, 5}});
        poll();
        bars().SpeedButtonClick(0);
        QVERIFY(Wait::idle(t->client, &t->poller));
        QCOMPARE(logText(unit->writeLog()), QStringLiteral("40200=0 40201=0"));
        QCOMPARE(picture(0), QStringLiteral("ImageManu"));
        QCOMPARE(bars().manualAutoTag(), 0);
    }

    void pressJudgesTheImageOfNow_data()
    {
        QTest::addColumn<Regs>("seen");    // what the last cycle showed
        QTest::addColumn<Regs>("now");     // what the image holds at the press
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("writes");
        const Regs comfort = Running + BothBatteries + Regs{{40229, 0}, {40425, 200}, {40447, 250}};
        // A sticky button first refreshes: speed 2 stopped since the last cycle, so it starts it.
        QTest::newRow("speed") << Running + Regs{{40053, 2}} << Regs{{40053, 1}} << 2 << "40200=0 40203=2";
        QTest::newRow("boost") << Running + Regs{{40228, 0}} << Regs{{40228, 1}} << 7 << "40228=0";
        // The setpoint buttons do not: they nudge the setpoint the bar showed.
        QTest::newRow("up") << comfort + Regs{{40230, 0}} << Regs{{40230, 1}} << 5 << "40425=205";
        QTest::newRow("down") << comfort + Regs{{40230, 1}} << Regs{{40230, 0}} << 6 << "40447=245";
    }
    void pressJudgesTheImageOfNow()
    {
        QFETCH(Regs, seen);
        QFETCH(Regs, now);
        QFETCH(int, n);
        connectUnit();
        setUnit(seen);
        poll();
        // The refresh fixes the tag the setpoint rows rely on before the image changes under it.
        refreshBoth();
        setUnit(now);
        poll();
        bars().SpeedButtonClick(n);
        QVERIFY(Wait::idle(t->client, &t->poller));
        QTEST(logText(unit->writeLog()), "writes");
    }

    void comfortCycle_data()
    {
        QTest::addColumn<Regs>("regs");
        // Per press: the tag the bar shows before it, then the writes it makes.
        QTest::addColumn<QStringList>("presses");
        // Each entry is "tag before the press: writes of the press". The rows walk the cycle and
        // end where they started.
        QTest::newRow("both, changeover firmware: heating, cooling, auto, off")
            << BothBatteries + firmware(true) + Regs{{40229, 0}, {40230, 0}, {40589, 0}}
            << QStringList{"1: 40230=1 40589=0", "2: 40589=1 40229=0 40230=0", "3: 40229=1 40230=1 40589=0",
                           "0: 40229=0 40230=0 40589=0", "1: 40230=1 40589=0"};
        QTest::newRow("both, older firmware: heating, cooling, off")
            << BothBatteries + firmware(false) + Regs{{40229, 0}, {40230, 0}}
            << QStringList{"1: 40230=1", "2: 40229=1 40230=1", "0: 40229=0 40230=0", "1: 40230=1"};
        // The contact IN11 holds heating off whatever 40230 says.
        QTest::newRow("both, heating held off by IN11: cooling, auto, off")
            << BothBatteries + firmware(true) + Regs{{40150, 1 << 13}, {40229, 0}, {40230, 0}, {40589, 0}}
            << QStringList{"2: 40589=1 40229=0 40230=0", "3: 40229=1 40230=1 40589=0", "0: 40229=0 40230=0 40589=0",
                           "2: 40589=1 40229=0 40230=0"};
        QTest::newRow("heating only: heating, off")
            << Regs{{40089, 1}, {40090, 0}, {40229, 0}, {40230, 0}}
            << QStringList{"1: 40230=1", "0: 40230=0", "1: 40230=1"};
        // Each step judges the registers the step before wrote: the first step turns both on,
        // so the second sees heating on and turns it off again.
        QTest::newRow("heating only, off with the cooling register set")
            << Regs{{40089, 1}, {40090, 0}, {40229, 1}, {40230, 1}}
            << QStringList{"0: 40229=0 40230=0 40589=0 40230=1", "0: 40230=0", "1: 40230=1"};
        // From off, the first step turns both on and the third step turns heating off again.
        QTest::newRow("cooling only: cooling, off")
            << Regs{{40089, 0}, {40090, 1}, {40229, 0}, {40230, 1}}
            << QStringList{"2: 40229=1", "0: 40229=0 40230=0 40589=0 40229=0 40230=1", "2: 40229=1"};
    }
    void comfortCycle()
    {
        QFETCH(Regs, regs);
        QFETCH(QStringList, presses);
        connectUnit();
        setUnit(Running + regs);
        for (const QString &step : presses) {
            // section splits on the first colon: "1: 40230=1" gives tag 1 and writes "40230=1".
            const int tag = step.section(':', 0, 0).toInt();
            const QString writes = step.section(':', 1).trimmed();
            // Every step polls and refreshes first, so the tag judges the registers the previous
            // step wrote.
            poll();
            refreshBoth();
            QCOMPARE(bars().comfortTag(), tag);
            // The log is cleared per step, so each comparison holds only that press's writes.
            unit->clearWriteLog();
            bars().SpeedButtonClick(4);
            QVERIFY(Wait::idle(t->client, &t->poller));
            QCOMPARE(logText(unit->writeLog()), writes);
        }
        // No step of any cycle raises a message.
        QVERIFY(!t->messageBox.visible());
    }

    void refusedWrite_data()
    {
        QTest::addColumn<Regs>("regs");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("writes");   // accepted ones
        QTest::addColumn<Regs>("image");       // afterwards
        QTest::addColumn<QString>("picture0");
        // The first write is refused: the image keeps its value and the press goes on.
        QTest::newRow("speed: 40200 refused, 40203 written")
            << Running + Regs{{40200, 2}} << 2 << "40203=2" << Regs{{40200, 2}, {40203, 2}} << "ImageManu";
        QTest::newRow("to manual: 40200 refused, 40201 written")
            << Running + Regs{{40087, 5}, {40200, 2}, {40201, 7}} << 0 << "40201=0" << Regs{{40200, 2}, {40201, 0}}
            << "ImageManu";
        // A refusal is not a failure: the button still shows the new control.
        QTest::newRow("to time table refused") << Running + Regs{{40200, 0}} << 0 << "" << Regs{{40200, 0}}
                                               << "ImageAuto";
    }
    void refusedWrite()
    {
        QFETCH(Regs, regs);
        QFETCH(int, n);
        QFETCH(Regs, image);
        connectUnit();
        setUnit(regs);
        poll();
        sim::Faults f;
        // Only the next request gets the exception. The faults are set after the poll, so the
        // poll's reads are not the ones refused.
        f.exceptionReplies = 1;
        unit->setFaults(f);

        bars().SpeedButtonClick(n);

        QVERIFY(Wait::idle(t->client, &t->poller));

        QTEST(logText(unit->writeLog()), "writes");
        // Only the listed registers are checked after the press.
        for (auto it = image.begin(); it != image.end(); ++it)
            QCOMPARE(int(t->image.word(it.key())), it.value());
        QTEST(picture(0), "picture0");
        QVERIFY(!t->messageBox.visible());
        QVERIFY(t->poller.Timer1().isActive());
    }

    void socketFailure_data()
    {
        QTest::addColumn<Regs>("regs");
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("failingRequest");   // the write that meets the reset, from 1
        QTest::addColumn<QString>("writes");       // what got through before
        QTest::addColumn<QString>("message");
        const Regs cooling = Running + BothBatteries + firmware(true) + Regs{{40229, 0}, {40230, 1}, {40589, 0}};
        // The message lists every register of the command, [40200,40203], whichever of its writes
        // met the reset.
        QTest::newRow("speed, first write") << Running << 2 << 1 << "" << "Problem with register [40200,40203]";
        // With the reset on the second request, 40200=0 got through, and the reset write does not
        // appear in the log.
        QTest::newRow("speed, second write") << Running << 2 << 2 << "40200=0" << "Problem with register [40200,40203]";
        QTest::newRow("to time table") << Running << 0 << 1 << "" << "Problem with register [40200]";
        QTest::newRow("boost") << Running << 7 << 1 << "" << "Problem with register [40228]";
        QTest::newRow("bypass") << Running << 8 << 1 << "" << "Problem with register [40223]";
        QTest::newRow("up") << Running + BothBatteries + Regs{{40229, 0}, {40230, 0}} << 5 << 1 << "" << "Problem with register [40425]";
        // The step names its first register, whichever of its writes failed; nothing follows.
        QTest::newRow("comfort, second write of the step") << cooling << 4 << 2 << "40589=1"
                                                           << "Problem with register [40589]";
    }
    void socketFailure()
    {
        QFETCH(Regs, regs);
        QFETCH(int, n);
        QFETCH(int, failingRequest);
        QFETCH(QString, message);
        connectUnit();
        setUnit(regs);
        poll();
        // The comfort row's step acts on the tag from this refresh.
        bars().RefreshActionBar();
        sim::Faults f;
        // Counting starts after the poll: with N=1 the first write of the press is reset instead
        // of answered, and with N=2 the first is answered.
        f.resetAfterRequests = failingRequest;
        unit->setFaults(f);
        const QString pictureBefore = picture(0);

        bars().SpeedButtonClick(n);

        QVERIFY(Wait::idle(t->client, &t->poller));

        QTEST(logText(unit->writeLog()), "writes");
        QCOMPARE(t->messageBox.text(), message);
        // Exactly one message is pending: the command stops at its first failure and does not
        // queue more.
        QCOMPARE(t->messageBox.pending(), 1);
        // The poll timer is still running after the failure.
        QVERIFY(t->poller.Timer1().isActive());
        // A failure leaves the manual/auto button as it was.
        QCOMPARE(picture(0), pictureBefore);
    }
};

// QTEST_MAIN builds the application object the terminal and the simulated units need, then runs
// every private slot in order.
QTEST_MAIN(TestBarsModel)
#include "tst_barsmodel.moc"
