// The simulated controller's own working, driven tick by tick: clock, control source and speed,
// airflows per mode, command registers, counters, temperatures and the write log.
#include "sim/UnitModel.h"

#include <QtTest>

using namespace sim;

namespace {

// A quiet unit: no noise, a fixed clock, time driven by the test.
struct Unit {
    // Model 26000 by default. The quickCommands rows (steps 1500/2500/3500, 95 % ratio, boost
    // 4200) and the battery checks in temperatures() depend on it.
    explicit Unit(quint16 model = 26000) : m(model)
    {
        m.setNoise(false);
        // Noise off and a fixed clock make every reading repeatable. The date matters to the
        // time-table row (Wednesday 10:00) and to the bypass test, where March keeps the bypass
        // shut.
        m.setClock(QDateTime(QDate(2024, 3, 6), QTime(10, 0, 0)));   // a Wednesday morning
    }
    void run(int seconds)
    {
        // Each simulated second is five 200 ms ticks. So run(3600) is 18000 ticks and moves the
        // clock by exactly one hour.
        for (int i = 0; i < seconds * 5; ++i)
            m.tick(200);
    }
    // Writes as a client on the controller's unit id, and fails the test if the model refuses the
    // write.
    void write(int reg, quint16 value) { QVERIFY(m.write(UnitModel::ControllerUnit, reg, value)); }
    // Supply is read as the sum of 40065 and 40069, and exhaust as the sum of 40073 and 40077. A
    // row's expected value covers both registers.
    int supply() const { return m.reg(40065) + m.reg(40069); }
    int exhaust() const { return m.reg(40073) + m.reg(40077); }
    // Reinterprets the raw word as signed, so 0xFFCE reads as -50.
    qint16 temp(int reg) const { return qint16(m.reg(reg)); }
    UnitModel m;
};

QDateTime clockOf(const UnitModel &m)
{
    // Registers 40400 to 40405 hold second, minute, hour, day, month and year, lowest address
    // first.
    return QDateTime(QDate(m.reg(40405), m.reg(40404), m.reg(40403)), QTime(m.reg(40402), m.reg(40401), m.reg(40400)));
}

using Writes = QList<QPair<int, int>>;

} // namespace

// Registered so that a list of (register, value) writes can be a QTest data column.
Q_DECLARE_METATYPE(Writes)

class TestBehaviour : public QObject {
    Q_OBJECT
private slots:
    void clockRuns_data()
    {
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QDateTime>("to");
        QTest::addColumn<int>("dayOfWeek");
        // Register 40406 counts weekdays from Monday = 0. Thursday 29 February gives 3, Monday 1
        // January gives 0 and Sunday 9 June gives 6. Three seconds from 23:59:58 cross midnight
        // into the leap day.
        QTest::newRow("into a leap day") << QDateTime(QDate(2024, 2, 28), QTime(23, 59, 58)) << 3
                                         << QDateTime(QDate(2024, 2, 29), QTime(0, 0, 1)) << 3;
        QTest::newRow("new year, Sunday to Monday") << QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59)) << 1
                                                    << QDateTime(QDate(2024, 1, 1), QTime(0, 0, 0)) << 0;
        QTest::newRow("a minute") << QDateTime(QDate(2024, 6, 9), QTime(14, 2, 11)) << 60
                                  << QDateTime(QDate(2024, 6, 9), QTime(14, 3, 11)) << 6;
    }
    void clockRuns()
    {
        QFETCH(QDateTime, from);
        QFETCH(int, seconds);
        QFETCH(QDateTime, to);
        QFETCH(int, dayOfWeek);
        Unit u;
        u.m.setClock(from);
        u.run(seconds);
        QCOMPARE(clockOf(u.m), to);
        QCOMPARE(int(u.m.reg(40406)), dayOfWeek);
    }

    // A client sets the date one register at a time; halfway the date may not exist.
    void clockWaitsForAValidDate()
    {
        Unit u;
        u.m.setClock(QDateTime(QDate(2024, 1, 31), QTime(12, 0, 0)));
        // Only the month changes, leaving day 31 in February, a date that does not exist.
        u.write(40404, 2);   // 31 February
        u.run(2);
        // The seconds register is still 0 after two seconds of ticks, so the clock holds while the
        // date is invalid.
        QCOMPARE(int(u.m.reg(40400)), 0);
        u.write(40403, 10);
        u.run(1);
        // Once the day makes the date valid, one second of ticks moves 12:00:00 to 12:00:01 on 10
        // February.
        QCOMPARE(clockOf(u.m), QDateTime(QDate(2024, 2, 10), QTime(12, 0, 1)));
        QCOMPARE(int(u.m.reg(40406)), 5);   // Saturday
    }

    void quickCommands_data()
    {
        QTest::addColumn<Writes>("writes");
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("supply");
        QTest::addColumn<int>("exhaust");
        // 26000: steps 1500 / 2500 / 3500, ratio 95 %, boost 4200; contacts K1 and K2 closed.
        QTest::newRow("contacts give step 2") << Writes{} << 4 << 1 << 2 << 2500 << 2375;
        // Exhaust follows supply at the 95 % ratio: 3500 gives 3325, and 2500 gives 2375.
        QTest::newRow("speed 3 from the terminal") << Writes{{40200, 0}, {40203, 3}} << 7 << 1 << 3 << 3500 << 3325;
        QTest::newRow("speed released") << Writes{{40203, 1}, {40203, 0}} << 4 << 1 << 2 << 2500 << 2375;
        // Boost puts both flows at 4200 and does not apply the ratio to exhaust.
        QTest::newRow("boost") << Writes{{40228, 1}} << 9 << 1 << 2 << 4200 << 4200;
        QTest::newRow("bypass forced") << Writes{{40223, 1}} << 8 << 1 << 2 << 2500 << 2375;
        QTest::newRow("time table, Wednesday 10:00 slot") << Writes{{40200, 2}} << 5 << 1 << 1 << 2500 << 2375;
        // Mode 0 gives step 0 and no airflow, while the source stays at 4.
        QTest::newRow("mode OFF") << Writes{{40426, 0}} << 4 << 0 << 0 << 0 << 0;
        QTest::newRow("contacts open") << Writes{{40150, 0}} << 4 << 1 << 0 << 0 << 0;
        // The bit 0x0080 alarm in 40303 overrides mode OFF. Supply runs at 3500 with exhaust at 0,
        // and the source becomes 2.
        QTest::newRow("fire alarm airflow") << Writes{{40426, 0}, {40303, 0x0080}} << 2 << 0 << 0 << 3500 << 0;
        // Bit 0x0004 in 40300 stops both fans even though mode 1 and step 2 are still reported,
        // with source 1.
        QTest::newRow("fan alarm stops") << Writes{{40300, 0x0004}} << 1 << 1 << 2 << 0 << 0;
    }
    void quickCommands()
    {
        QFETCH(Writes, writes);
        Unit u;
        for (const auto &w : writes)
            u.write(w.first, quint16(w.second));
        // Ten seconds of ticks let the flows settle before the row's values are compared.
        u.run(10);
        QTEST(int(u.m.reg(40087)), "source");
        QTEST(int(u.m.reg(40052)), "mode");
        QTEST(int(u.m.reg(40053)), "step");
        QTEST(u.supply(), "supply");
        QTEST(u.exhaust(), "exhaust");
    }

    // The state registers follow a quick command at once, before the next tick.
    void commandAnsweredAtOnce()
    {
        Unit u;
        u.write(40203, 1);
        // No tick has run, so source 7 and step 1 must come straight from the write.
        QCOMPARE(int(u.m.reg(40087)), 7);
        QCOMPARE(int(u.m.reg(40053)), 1);
        u.write(40200, 2);
        QCOMPARE(int(u.m.reg(40087)), 5);
    }

    void bypassForcedOpens()
    {
        Unit u;
        u.write(40223, 1);
        u.run(1);
        // 40084 reads 1 while the bypass is forced open.
        QCOMPARE(int(u.m.reg(40084)), 1);
        u.write(40223, 0);
        u.run(1);
        QCOMPARE(int(u.m.reg(40084)), 0);   // March: the season keeps the bypass shut
    }

    void airflowModes_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<Writes>("writes");
        QTest::addColumn<int>("supply");
        QTest::addColumn<int>("exhaust");
        // 25009 LS: 2.0 V -> 1000, 10.0 V -> 2200, input 6.0 V, sleep factor 50 %.
        QTest::newRow("LS at 6.0 V") << 25009 << Writes{} << 1600 << 1520;
        // The 50 % factor on the 6.0 V input gives 3.0 V. That is 1000 + 1.0 / 8.0 × 1200 = 1150,
        // and 95 % of it rounds to 1093.
        QTest::newRow("LS asleep") << 25009 << Writes{{40203, 3}} << 1150 << 1093;
        // Under 2.0 V the flow stays at the 1000 end of the scale and does not fall lower; exhaust
        // 950 is 95 % of it.
        QTest::newRow("LS below Vmin") << 25009 << Writes{{40153, 10}} << 1000 << 950;
        // Both flows read 0 here, not the 1000 floor of the row above.
        QTest::newRow("LS stopped below Vlow") << 25009 << Writes{{40501, 1}, {40502, 70}} << 0 << 0;
        // Exhaust reaches 2200, the 10.0 V end of the scale, while supply stays at 1600 from the
        // first input.
        QTest::newRow("LS second voltage for the exhaust")
            << 25009 << Writes{{40505, 1}, {40584, 0}, {40154, 100}} << 1600 << 2200;
        // Single-flow: one fan, two fans with a ratio, two fans of their own.
        QTest::newRow("F one fan") << 25002 << Writes{{40203, 3}} << 260 << 0;
        // Fan 2 at 80 % of 45 gives 36.
        QTest::newRow("SC fan 2 follows at 80 %") << 26004 << Writes{{40203, 2}} << 45 << 36;
        QTest::newRow("F independent fans, CA") << 26003 << Writes{{40426, 1}, {40203, 3}} << 700 << 560;
        QTest::newRow("torque mode shows %") << 25003 << Writes{{40203, 1}} << 30 << 29;
    }
    void airflowModes()
    {
        QFETCH(int, model);
        QFETCH(Writes, writes);
        // Builds the quiet unit for the row's model instead of the default 26000.
        Unit u{quint16(model)};
        for (const auto &w : writes)
            u.write(w.first, quint16(w.second));
        u.run(10);
        QTEST(u.supply(), "supply");
        QTEST(u.exhaust(), "exhaust");
    }

    // Constant pressure: the airflow moves with the building's demand, the pressure stays put.
    void constantPressureHoldsPressure()
    {
        Unit u(26003);   // CPf, 150 Pa on fan 1, 120 Pa on fan 2
        u.run(10);
        // Both pressures sit within 2 Pa of their setpoints after ten seconds.
        QVERIFY(qAbs(int(u.m.reg(40066)) - 150) <= 2);
        QVERIFY(qAbs(int(u.m.reg(40074)) - 120) <= 2);
        const int before = u.supply();
        u.run(300);   // half the demand cycle
        QVERIFY(qAbs(int(u.m.reg(40066)) - 150) <= 2);
        // Over 300 s supply must move by more than 20 while the pressure still holds. On failure
        // both flows are printed.
        QVERIFY2(qAbs(u.supply() - before) > 20, qPrintable(QStringLiteral("%1 %2").arg(before).arg(u.supply())));
    }

    void initialisation_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("flowReg");
        QTest::addColumn<int>("resultReg");
        QTest::newRow("pressure alarm reference") << 26000 << 40253 << 40061 << 40062;
        QTest::newRow("CPf reference") << 26003 << 40255 << 40444 << 40445;
        QTest::newRow("CP reference (sensor voltage)") << 26001 << 40256 << 40444 << 40446;
    }
    void initialisation()
    {
        QFETCH(int, model);
        QFETCH(int, command);
        QFETCH(int, flowReg);
        QFETCH(int, resultReg);
        Unit u{quint16(model)};
        // The mode before the command, which the unit must return to when initialisation ends.
        const int mode = u.m.reg(40426);
        // Clearing the result first proves that the positive value checked at the end comes from
        // this initialisation.
        u.m.setReg(resultReg, 0);
        // The airflow the initialisation is checked against: flowReg must end within 40 of this
        // 2000.
        u.write(40254, 2000);
        u.write(command, 1);
        // Mode 9 starts on the command write itself, before any tick.
        QCOMPARE(int(u.m.reg(40052)), 9);
        // One second short of InitDurationMs, the unit is still in mode 9 and the command register
        // still reads 1.
        u.run(Behaviour::InitDurationMs / 1000 - 1);
        QCOMPARE(int(u.m.reg(40052)), 9);
        QCOMPARE(int(u.m.reg(command)), 1);
        // Two more seconds pass the end, which restores the earlier mode and clears the command
        // register.
        u.run(2);
        QCOMPARE(int(u.m.reg(40052)), mode);
        QCOMPARE(int(u.m.reg(command)), 0);
        QVERIFY2(qAbs(int(u.m.reg(flowReg)) - 2000) <= 40, qPrintable(QString::number(u.m.reg(flowReg))));
        QVERIFY(u.m.reg(resultReg) > 0);
    }

    void alarmResetClearsAlarms()
    {
        Unit u;
        // Raises alarms in the first and last alarm registers, 40300 and 40304.
        u.m.raiseAlarm(40300, 6);
        u.m.raiseAlarm(40304, 15);
        u.m.setReg(40168, 0x0040);
        u.write(40250, 1);
        // The reset command clears every alarm register from 40300 to 40304 and also 40168, then
        // clears itself.
        for (int r = 40300; r <= 40304; ++r)
            QCOMPARE(u.m.reg(r), quint16(0));
        QCOMPARE(u.m.reg(40168), quint16(0));
        QCOMPARE(u.m.reg(40250), quint16(0));
        // The write log records the reset as a write of 1 to 40250 from unit 1.
        QCOMPARE(u.m.writeLog().last(), (WriteRecord{1, 40250, 1}));
    }

    void counters()
    {
        Unit u;
        // get32 reads a counter that spans two registers; 40081 holds the run hours.
        const quint32 hours = u.m.registers().get32(40081);
        u.m.setReg(40096, 2189);   // one hour before the 3-month reminder
        // One simulated hour adds 1 to the hour counter and brings 40096 to 2190, which sets bit
        // 10 of 40304.
        u.run(3600);
        QCOMPARE(u.m.registers().get32(40081), hours + 1);
        QCOMPARE(u.m.registers().get32(40096), 2190u);
        QVERIFY(u.m.registers().bit(40304, 10));
        // 40460 zeroes the 3-month counter, clears its alarm bit and clears itself; 40252 then
        // zeroes the hour counter.
        u.write(40460, 1);
        QCOMPARE(u.m.registers().get32(40096), 0u);
        QVERIFY(!u.m.registers().bit(40304, 10));
        QCOMPARE(u.m.reg(40460), quint16(0));
        u.write(40252, 1);
        QCOMPARE(u.m.registers().get32(40081), 0u);
    }

    // Each reminder counts the hours the fans run towards its interval, raises its alarm when it
    // gets there, and starts again from 0 on its reset; the other reminder goes on counting.
    void maintenanceReminders_data()
    {
        QTest::addColumn<int>("counter");
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("alarmBit");
        QTest::addColumn<int>("resetReg");
        QTest::addColumn<int>("otherCounter");
        QTest::newRow("3 months") << 40096 << 40457 << 10 << 40460 << 40109;
        QTest::newRow("12 months") << 40109 << 40458 << 13 << 40461 << 40096;
    }
    void maintenanceReminders()
    {
        QFETCH(int, counter);
        QFETCH(int, interval);
        QFETCH(int, alarmBit);
        QFETCH(int, resetReg);
        QFETCH(int, otherCounter);
        Unit u;
        // Splits a value the way get32 reads it back: low word at the given register, high word in
        // the next one. For example, 70000 becomes 4464 low and 1 high.
        const auto set32 = [&](int low, quint32 v) {
            u.m.setReg(low, quint16(v & 0xFFFF));
            u.m.setReg(low + 1, quint16(v >> 16));
        };
        // The interval register gives the limit. The counter starts one hour short, so one hour of
        // running reaches it exactly.
        const quint32 limit = u.m.reg(interval);
        QVERIFY(limit != 0);
        set32(counter, limit - 1);
        set32(otherCounter, 70000);   // past one 16-bit word
        u.run(3600);
        QCOMPARE(u.m.registers().get32(counter), limit);
        // The other counter carries across the word boundary too: 70000 plus one hour gives 70001.
        QCOMPARE(u.m.registers().get32(otherCounter), 70001u);
        QVERIFY(u.m.registers().bit(40304, alarmBit));
        u.write(resetReg, 1);
        QCOMPARE(u.m.registers().get32(counter), 0u);
        QVERIFY(!u.m.registers().bit(40304, alarmBit));
        QCOMPARE(u.m.reg(resetReg), quint16(0));
        // Resetting one reminder leaves the other reminder's count untouched.
        QCOMPARE(u.m.registers().get32(otherCounter), 70001u);
    }

    // A filter past its interval: the pressure rises above the reference and the clogging shows;
    // a new initialisation takes the dirty filter as the reference.
    void filterClogging()
    {
        Unit u;
        u.run(5);
        // Clogging reading of the clean filter once the unit has settled.
        const int clean = u.m.reg(40104);
        // 2190 is the value that reaches the 3-month reminder in counters().
        u.m.setReg(40096, 2190);
        u.run(5);
        QVERIFY(u.m.reg(40104) > clean);
        QVERIFY(u.m.reg(40104) >= 67);
        u.write(40254, 2500);
        // A new pressure-alarm reference at 2500 takes the clogged filter as the clean state, so
        // clogging falls below 5.
        u.write(40253, 1);
        u.run(Behaviour::InitDurationMs / 1000 + 5);
        QVERIFY(u.m.reg(40104) < 5);
    }

    void temperatures()
    {
        Unit u;   // 26000: plate exchanger, heating and cooling batteries
        u.m.setOutdoorTemperature(-5);
        u.run(600);
        // Read as signed values. The checks below expect 40159 near 210 once heating reaches its
        // setpoint.
        const int t1 = u.temp(40155), t2 = u.temp(40156), t5 = u.temp(40159);
        QVERIFY(t1 < 0 && t1 > -150);
        QVERIFY(t2 > 180 && t2 < 240);
        QVERIFY2(qAbs(t5 - 210) <= 10, qPrintable(QString::number(t5)));   // heating to the setpoint
        QVERIFY(u.m.reg(40174) > 0);                                        // BA+ valve open
        QCOMPARE(u.temp(40158), qint16(NoSensor));                          // no internal water battery
        u.write(40230, 1);   // heating off
        u.run(120);
        // With heating off, the BA+ valve closes to 0 and 40159 drops under 200 within two
        // minutes.
        QCOMPARE(int(u.m.reg(40174)), 0);
        QVERIFY(u.temp(40159) < 200);
        QVERIFY(u.temp(40159) > u.temp(40155));   // the exchanger still recovers heat
    }

    void factoryResetRestoresSettings()
    {
        Unit u;
        u.m.setFirmware({2, 4, 9});
        u.write(40428, 5);
        u.write(40575, 42);
        // The factory reset overwrites the 5 and 42 written just before with 1500 and 1357. 40005
        // still reads 2, the first of the firmware numbers set above.
        u.write(40251, 1);
        QCOMPARE(u.m.reg(40428), quint16(1500));
        QCOMPARE(u.m.reg(40575), quint16(1357));
        QCOMPARE(u.m.reg(40005), quint16(2));
        QCOMPARE(u.m.reg(40251), quint16(0));
    }

    void factoryPageKeepsBuildInStep()
    {
        Unit u(25000);
        // On model 25000, the factory-page registers 40603 and 40601 are copied at once into 40023
        // and 40021.
        u.write(40603, 2);
        QCOMPARE(u.m.reg(40023), quint16(2));
        // Writing 0 to 40550 leaves 40089 at 1 and 40090 at 0.
        u.write(40550, 0);
        QCOMPARE(u.m.reg(40089), quint16(1));   // the internal water battery still heats
        QCOMPARE(u.m.reg(40090), quint16(0));
        u.write(40601, 3);
        QCOMPARE(u.m.reg(40021), quint16(3));
    }

    void writeLogAndMap()
    {
        Unit u;
        // Drops the writes logged while the unit was built, so the log holds only this test's
        // writes.
        u.m.clearWriteLog();
        u.write(40428, 1000);
        u.write(42000, 7);
        // Unit 1 accepts 40001 to 42000, so 42001 and 40000 are refused.
        QVERIFY(!u.m.write(1, 42001, 1));
        QVERIFY(!u.m.write(1, 40000, 1));
        // Unit 250 has its own small map, and its accepted write lands in moduleReg. Unit 2 is
        // refused for every register.
        QVERIFY(u.m.write(250, 40003, 9));
        QVERIFY(!u.m.write(250, 40004, 9));
        QVERIFY(!u.m.write(2, 40428, 9));
        // Only accepted writes are logged, each with its unit id, register and value, in the order
        // they were made.
        const QList<WriteRecord> expected{{1, 40428, 1000}, {1, 42000, 7}, {250, 40003, 9}};
        QCOMPARE(u.m.writeLog(), expected);
        QCOMPARE(u.m.moduleReg(40003), quint16(9));
        QVERIFY(u.m.inMap(1, 40001, 125));
        // 41876 plus 125 registers ends exactly at 42000; starting one register higher would pass
        // it.
        QVERIFY(u.m.inMap(1, 41876, 125));
        QVERIFY(!u.m.inMap(1, 41877, 125));
        // Three registers from 40002 would reach 40004, which is outside unit 250's map.
        QVERIFY(!u.m.inMap(250, 40002, 3));
    }

    void stoppedBehaviourLeavesRegistersAlone()
    {
        Unit u;
        // With behaviour stopped, ticks change neither the flow registers nor the clock.
        u.m.setBehaviourRunning(false);
        u.m.setReg(40065, 1234);
        const QDateTime before = clockOf(u.m);
        u.run(5);
        QCOMPARE(u.m.reg(40065), quint16(1234));
        QCOMPARE(clockOf(u.m), before);
        u.write(40203, 3);   // stored, but nothing else moves
        QCOMPARE(u.m.reg(40203), quint16(3));
        // The source stays at 4 because the write only stores the value and runs no quick-command
        // logic.
        QCOMPARE(u.m.reg(40087), quint16(4));
    }

    void signatureCanBeBroken()
    {
        Unit u;
        u.m.setSignatureValid(false);
        // Breaking the signature changes at least one of the two words, 40001 and 40002. Restoring
        // it brings back 19533 in 40001.
        QVERIFY(u.m.reg(40001) != 19533 || u.m.reg(40002) != 20051);
        u.m.setSignatureValid(true);
        QCOMPARE(u.m.reg(40001), quint16(19533));
    }
};

QTEST_GUILESS_MAIN(TestBehaviour)
#include "tst_sim_behaviour.moc"
