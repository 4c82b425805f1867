// The Setpoints page as data: fill the register image, refresh, read the grid the view would
// show. One fresh terminal per test function, its settings in a temporary folder. The comfort
// rows need the action bar's comfort mode, which the bars compute only while connected: those
// rows connect to a simulated unit on loopback.
#include "frame/Terminal.h"
#include "sim/SimulatedUnit.h"

#include "support/ImageWords.h"
#include "support/SignalCount.h"

#include <QtTest>

#include <memory>

namespace {
// Register images are written as "reg=value ..." (value decimal or 0x hex).
const QString Plate = QStringLiteral("40003=26000 ");
// With one fan (40423=1) the column headings read Fan 1 and Fan 2, but the exhaust still follows
// the ratio, as on Plate.
const QString SingleFan = QStringLiteral("40003=26004 40423=1 ");
// In mode CP, 40443=2 brings a second reference on Plate as it does here, but not when combined
// with 40423=1, as the one-fan row shows.
const QString Independent = QStringLiteral("40003=26003 40423=2 40443=2 ");   // SF2I
// Mode LS with the characteristic (2.0 V, 100) .. (10.0 V, 500).
const QString Ls = QStringLiteral("40426=2 40438=20 40439=100 40440=100 40441=500 ");
} // namespace

// Each test function, and each row of a data-driven one, gets a new Terminal from init(); the
// temporary folder holding its settings is emptied each time.
class TestSetpointsModel : public QObject {
    Q_OBJECT
    QTemporaryDir m_config;
    // Made only by connectUnit(), for the comfort rows; cleanup() drops it after the terminal.
    std::unique_ptr<sim::SimulatedUnit> m_unit;
    std::unique_ptr<Terminal> t;

    void newTerminal()
    {
        // The old terminal goes before its settings folder is wiped and recreated, so each test
        // starts from an empty folder with no earlier terminal alive.
        t.reset();
        QDir(m_config.path()).removeRecursively();
        QDir().mkpath(m_config.path());
        t = std::make_unique<Terminal>(QStringLiteral("Vantor4HR"));
        QVERIFY(t->catalogue.open());
    }

    void fill(const QString &words)
    {
        // The poller's variables are recomputed from the image after each fill; the page refresh
        // in refresh() comes only after that.
        ImageWords::fill(t->image, words);
        t->poller.RefreshVariables();
    }

    void refresh(const QString &words)
    {
        fill(words);
        t->setpoints()->RefreshConsigne();
    }

    // A label not in the map yields an empty map, so text() gives an empty string rather than
    // failing.
    QVariantMap label(const QString &name) const { return t->setpoints()->labels().value(name).toMap(); }
    QString text(const QString &name) const { return label(name).value("text").toString(); }

    // Working mode line and the two column headings: "0a|0b|P|E".
    QString header() const
    {
        // An empty label still takes its place between bars: OFF gives Working mode|OFF|| and
        // time-table control gives |||.
        return QStringList{text("LabelConsigne0a"), text("LabelConsigne0b"), text("LabelConsigneP"),
                           text("LabelConsigneE")}
            .join('|');
    }
    // The grid rows that hold any text: "n: a|b|c|d|e".
    QStringList grid() const
    {
        QStringList rows;
        // Rows 1 to 6, cells a to e: label, supply value, its unit, exhaust or single value, its
        // unit. For example: 1: Airflow (K1)|1000|m³/h|950|m³/h.
        for (int n = 1; n <= 6; ++n) {
            QStringList cells;
            bool any = false;
            for (const char c : {'a', 'b', 'c', 'd', 'e'}) {
                cells << text(QStringLiteral("LabelConsigne%1%2").arg(n).arg(QLatin1Char(c)));
                any = any || !cells.last().isEmpty();
            }
            // Rows whose five cells are all empty are dropped, so the expected lists name only
            // what is shown, and each row's number tells where it sits.
            if (any)
                rows << QStringLiteral("%1: %2").arg(n).arg(cells.join('|'));
        }
        return rows;
    }

    void connectUnit()
    {
        // The simulator runs with its behaviour stopped and no noise; start() must return a
        // nonzero port for the test to go on.
        m_unit = std::make_unique<sim::SimulatedUnit>(26000);
        m_unit->setBehaviourRunning(false);
        m_unit->setNoise(false);
        const quint16 port = m_unit->start();
        QVERIFY(port);
        t->client.Host = QStringLiteral("127.0.0.1");
        t->client.Port = port;
        t->client.TimeOut = 1000;
        // Connected() is checked right after Connect(), with no wait in between.
        t->client.Connect();
        QVERIFY(t->client.Connected());
    }

private slots:
    // Nothing read from the unit yet: the mode is unknown and no figure is shown as a fact; the
    // figures appear once every register they come from was read.
    void unreadRegistersShowAsUnknown()
    {
        // The image is cleared without a fill, so every register counts as unread, not as zero.
        t->image.clear();
        t->poller.RefreshVariables();
        t->setpoints()->RefreshConsigne();
        // An unread mode shows as a dash, and row 1 stays empty since the mode decides what it
        // holds.
        QCOMPARE(text("LabelConsigne0b"), QString::fromUtf8("–"));
        QCOMPARE(text("LabelConsigne1b"), QString());

        // A block of 85 words from 40421, indexed by register less 40421: 40426 (mode) is index 5
        // and 40428 (K1) is index 7.
        QVector<quint16> block4(85, 0);
        block4[40426 - 40421] = 1;     // CA
        block4[40428 - 40421] = 300;   // K1
        t->image.store(40421, block4);
        t->poller.RefreshVariables();
        t->setpoints()->RefreshConsigne();
        QCOMPARE(text("LabelConsigne0b"), QString("CA"));
        // The model (block 1) is not read: the columns' meaning is not known, the figures "–".
        QCOMPARE(text("LabelConsigne1b"), QString::fromUtf8("–"));
        // 110 words from 40001. Index 2 is 40003, set to 26000 as in Plate, and only then does K1
        // show as 300.
        QVector<quint16> block1(110, 0);
        block1[2] = 26000;
        t->image.store(40001, block1);
        t->poller.RefreshVariables();
        t->setpoints()->RefreshConsigne();
        QCOMPARE(text("LabelConsigne1b"), QString("300"));
    }

    // Qt Test calls initTestCase once before any test function, wherever it stands in the class.
    // The settings folder and locale are therefore set before the first init().
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        // Settings are looked up under XDG_CONFIG_HOME, here the temporary folder, so no user
        // settings enter the tests.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        // The expected texts use British English number forms, with a point as decimal separator.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    }
    void init() { newTerminal(); }
    void cleanup()
    {
        // The terminal, possibly connected to the simulator, goes before it. The locale is reset
        // because numberFormats changes it.
        t.reset();
        m_unit.reset();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    }

    // The view hears only what changed: nothing when the inputs are the same, the two cells of
    // the K1 row when its supply changes (the exhaust follows the ratio).
    void changedOnlyOnChange()
    {
        const QString ca = Plate + "40426=1 40427=95 40428=1000 40429=1500 40430=2000 ";
        refresh(ca);
        // Counting starts after the first refresh, so only the second and third refresh are heard.
        SignalCount signals_(t->setpoints());
        refresh(ca);
        QCOMPARE(signals_.take(), QStringList());
        // Appended after 40428=1000, this word is the one that counts: K1 becomes 1100 and its
        // exhaust 1100 × 95 % = 1045.
        refresh(ca + "40428=1100");
        QCOMPARE(signals_.take(), QStringList({"textChanged of LabelConsigne1b", "textChanged of LabelConsigne1d"}));
        QCOMPARE(text("LabelConsigne1d"), QStringLiteral("1045"));
    }

    // What each working mode shows, by kind of unit.
    void modes_data()
    {
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QStringList>("rows");
        // 40427 is the exhaust ratio in percent; 40428 to 40430 are the K1 to K3 supply setpoints.
        const QString steps = "40427=95 40428=1000 40429=1500 40430=2000 ";

        // OFF keeps the mode name but shows no rows, even with a heating battery (40089) and a
        // comfort setpoint of 21.5 °C (40425=215).
        QTest::newRow("OFF: no rows, no comfort") << Plate + "40426=0 40089=1 40425=215 " + steps
            << "Working mode|OFF||" << QStringList{};
        // Each exhaust is supply × 95 %: 1500 gives 1425.
        QTest::newRow("CA, heat recovery: the exhaust follows the ratio") << Plate + "40426=1 " + steps
            << "Working mode|CA|Supply|Exhaust"
            << QStringList{"1: Airflow (K1)|1000|m³/h|950|m³/h", "2: Airflow (K2)|1500|m³/h|1425|m³/h",
                           "3: Airflow (K3)|2000|m³/h|1900|m³/h"};
        // K2 and K3 are absent from the words and show 0.
        QTest::newRow("CA, single fan: fan wording") << SingleFan + "40426=1 40427=50 40428=300"
            << "Working mode|CA|Fan 1|Fan 2"
            << QStringList{"1: Airflow (K1)|300|m³/h|150|m³/h", "2: Airflow (K2)|0|m³/h|0|m³/h",
                           "3: Airflow (K3)|0|m³/h|0|m³/h"};
        // With independent fans, the Fan 2 column takes 40451 to 40453 instead of the ratio;
        // 40028=1 turns airflow into torque in %.
        QTest::newRow("TQ, independent fans: second fan's own setpoints")
            << Independent + "40028=1 40426=6 " + steps + "40451=45 40452=65 40453=85"
            << "Working mode|TQ|Fan 1|Fan 2"
            << QStringList{"1: Torque (K1)|1000|%|45|%", "2: Torque (K2)|1500|%|65|%", "3: Torque (K3)|2000|%|85|%"};
        // 40445 is the pressure reference in whole pascals, shown with one decimal; row 3 is 100 ×
        // 50 % = 50.0.
        QTest::newRow("CPf, heat recovery: sleep factor") << Plate + "40426=3 40445=100 40442=50 40450=70"
            << "Working mode|CPf||"
            << QStringList{"1: Reference pressure  (PaRef1)|||100.0|Pa", "2: % on K3 (sleep factor)|||50|%",
                           "3: Reference pressure  (PaRef1*%K3)|||50.0|Pa"};
        // Independent fans replace the sleep-factor rows with a second reference from 40450 (70.0
        // Pa).
        QTest::newRow("CPf, independent fans: second reference")
            << Independent + "40426=3 40445=100 40442=50 40450=70" << "Working mode|CPf||"
            << QStringList{"1: Reference pressure  (PaRef1)|||100.0|Pa",
                           "2: Reference pressure  (PaRef2)|||70.0|Pa"};
        // Voltages are in tenths: 55 is 5.5 V, and 5.5 × 50 % = 2.75 shows as 2.8.
        QTest::newRow("CP, heat recovery: sleep factor") << Plate + "40426=4 40446=55 40442=50 40449=80"
            << "Working mode|CP||"
            << QStringList{"1: Voltage  (Vref1)|||5.5|V", "2: % on K3 (sleep factor)|||50|%",
                           "3: Voltage  (Vref1*%K3)|||2.8|V"};
        QTest::newRow("CP, heat recovery, fan arrangement 2: second reference")
            << Plate + "40426=4 40446=55 40442=50 40449=80 40443=2" << "Working mode|CP||"
            << QStringList{"1: Voltage  (Vref1)|||5.5|V", "2: Voltage  (Vref2)|||8.0|V"};
        QTest::newRow("CP, independent fans: second reference")
            << Independent + "40426=4 40446=55 40442=50 40449=80" << "Working mode|CP||"
            << QStringList{"1: Voltage  (Vref1)|||5.5|V", "2: Voltage  (Vref2)|||8.0|V"};
        QTest::newRow("CP, one fan with arrangement 2 is not independent")
            << SingleFan + "40443=2 40426=4 40446=55 40442=50 40449=80" << "Working mode|CP||"
            << QStringList{"1: Voltage  (Vref1)|||5.5|V", "2: % on K3 (sleep factor)|||50|%",
                           "3: Voltage  (Vref1*%K3)|||2.8|V"};
        // Mode 5 and any unknown value, even 0xFFFF, leave the mode name empty and show no rows.
        QTest::newRow("mode 5: working mode only") << Plate + "40426=5 40089=1 " + steps
            << "Working mode|||" << QStringList{};
        QTest::newRow("unknown mode 7") << Plate + "40426=7 40089=1 " + steps << "Working mode|||" << QStringList{};
        QTest::newRow("unknown mode 0xFFFF") << Plate + "40426=0xFFFF " + steps << "Working mode|||" << QStringList{};
    }
    void modes()
    {
        QFETCH(QString, words);
        refresh(words);
        QCOMPARE(text("LabelConsignesTitre"), QStringLiteral("Setpoints"));
        // The time-table message stays hidden in every mode row.
        QVERIFY(!label("LabelConsigneSF").value("visible").toBool());
        // QTEST compares with the data column of the given name.
        QTEST(header(), "header");
        QTEST(grid(), "rows");
    }

    // The 0-10 V characteristic and the stop thresholds: the resulting flow of the K2 input
    // (row 2) on a heat-recovery unit.
    void lsCharacteristic_data()
    {
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("flow");
        // In tenths of volts, the line runs from 2.0 V, 100 to 10.0 V, 500: 6.0 V gives 100 + 4.0
        // / 8.0 × 400 = 300.
        QTest::newRow("inside") << Ls + "40153=60" << "300";
        QTest::newRow("at V1") << Ls + "40153=20" << "100";
        QTest::newRow("at V2") << Ls + "40153=100" << "500";
        // Outside V1 to V2 the flow is held at Q1 or Q2, not extended.
        QTest::newRow("below V1: Q1") << Ls + "40153=10" << "100";
        QTest::newRow("above V2: Q2") << Ls + "40153=110" << "500";
        // Q1 above Q2 works the same way: 3.0 V gives 500 − 1.0 / 8.0 × 400 = 450.
        QTest::newRow("falling characteristic") << "40426=2 40438=20 40439=100 40440=500 40441=100 40153=30" << "450";
        // Exact halves round to the even neighbour: on a 0 to 5 line, 5.0 V gives 2.5 and shows 2,
        // while a 0 to 7 line gives 3.5 and shows 4. 2.55 is above a half and gives 3.
        QTest::newRow("2.5 rounds to 2") << "40426=2 40438=0 40439=100 40440=0 40441=5 40153=50" << "2";
        QTest::newRow("3.5 rounds to 4") << "40426=2 40438=0 40439=100 40440=0 40441=7 40153=50" << "4";
        QTest::newRow("2.55 rounds to 3") << "40426=2 40438=0 40439=100 40440=0 40441=5 40153=51" << "3";
        // With V1 = V2 there is no slope: Q1 is taken at that voltage and Q2 above it.
        QTest::newRow("no slope, at its voltage: Q1") << "40426=2 40438=50 40439=50 40440=100 40441=500 40153=50" << "100";
        QTest::newRow("no slope, above: Q2") << "40426=2 40438=50 40439=50 40440=100 40441=500 40153=51" << "500";
        // The largest words, 6553.5 V and 65535, give 65535 without overflow.
        QTest::newRow("largest words") << "40426=2 40438=0 40439=0xFFFF 40440=0 40441=0xFFFF 40153=0xFFFF" << "65535";
        // Stop below (40501=1, threshold 40502 in tenths) sets the flow to 0 when the voltage is
        // under it. At exactly 6.5 V the unit runs, giving 325.
        QTest::newRow("stop below") << Ls + "40153=60 40501=1 40502=65" << "0";
        QTest::newRow("stop below is strict") << Ls + "40153=65 40501=1 40502=65" << "325";
        // Only the value 1 enables a stop; 2 or 0 leaves the flow as computed.
        QTest::newRow("stop below only when enabled with 1") << Ls + "40153=60 40501=2 40502=65" << "300";
        // Stop above (40503, threshold 40504) acts only when the voltage is strictly over it: 6.0
        // V against 5.5 V stops, but against 6.0 V it does not.
        QTest::newRow("stop above") << Ls + "40153=60 40503=1 40504=55" << "0";
        QTest::newRow("stop above is strict") << Ls + "40153=60 40503=1 40504=60" << "300";
        QTest::newRow("stop above not enabled") << Ls + "40153=60 40503=0 40504=55" << "300";
    }
    void lsCharacteristic()
    {
        QFETCH(QString, words);
        refresh(Plate + words);
        QCOMPARE(text("LabelConsigne2a"), QStringLiteral("Resulting airflow  (K2)"));
        QTEST(text("LabelConsigne2d"), "flow");
    }

    // Mode LS by the use of the K3 input and the kind of unit.
    void lsRows_data()
    {
        QTest::addColumn<QString>("words");
        QTest::addColumn<QStringList>("rows");
        // In these rows the input voltage has no unit. Row 4 is the characteristic read at the
        // input voltage times the sleep factor: 6.0 V × 50 % = 3.0 V gives 150.
        const QStringList sleep{"1: Voltage  (K2)|||6.0|", "2: Resulting airflow  (K2)|||300|m³/h",
                                "3: % on K3 (sleep factor)|||50|%", "4: Resulting airflow  (%K3)|||150|m³/h"};
        QTest::newRow("sleep factor") << Plate + Ls + "40153=60 40442=50" << sleep;
        QTest::newRow("sleep factor on a single fan") << SingleFan + Ls + "40153=60 40442=50" << sleep;
        // 6.0 V × 20 % = 1.2 V lies below V1, and the line is extended past it rather than held at
        // Q1: 100 − 0.8 / 8.0 × 400 = 60.
        QTest::newRow("sleep factor, reduced voltage below V1 extrapolates") << Plate + Ls + "40153=60 40442=20"
            << QStringList{"1: Voltage  (K2)|||6.0|", "2: Resulting airflow  (K2)|||300|m³/h",
                           "3: % on K3 (sleep factor)|||20|%", "4: Resulting airflow  (%K3)|||60|m³/h"};
        // When the input stops, the sleep flow stops with it.
        QTest::newRow("sleep flow stops with the input voltage") << Plate + Ls + "40153=60 40442=50 40501=1 40502=65"
            << QStringList{"1: Voltage  (K2)|||6.0|", "2: Resulting airflow  (K2)|||0|m³/h",
                           "3: % on K3 (sleep factor)|||50|%", "4: Resulting airflow  (%K3)|||0|m³/h"};
        // Without slope the sleep flow is Q1 = 100, not half of the K2 flow: 5.0 V × 50 % = 2.5 V
        // is below the common 5.0 V, so Q1 is taken.
        QTest::newRow("sleep flow without slope: Q1")
            << Plate + "40426=2 40438=50 40439=50 40440=100 40441=500 40153=50 40442=50"
            << QStringList{"1: Voltage  (K2)|||5.0|", "2: Resulting airflow  (K2)|||100|m³/h",
                           "3: % on K3 (sleep factor)|||50|%", "4: Resulting airflow  (%K3)|||100|m³/h"};
        // 40505=1 with 40584=0 gives K3 to the exhaust. 40154 is its voltage, 3.0 V, which the
        // same line turns into 150.
        QTest::newRow("K3 for the exhaust") << Plate + Ls + "40505=1 40584=0 40153=60 40154=30"
            << QStringList{"1: Voltage  (K2)|||6.0|", "2: Resulting airflow  (K2)|||300|m³/h",
                           "3: Voltage  (K3)|||3.0|V", "4: Resulting airflow  (K3)|||150|m³/h"};
        // Stop above 5.0 V stops K2 at 6.0 V, while K3 at 3.0 V runs on.
        QTest::newRow("K3 for the exhaust: each stops by its own voltage")
            << Plate + Ls + "40505=1 40584=0 40153=60 40154=30 40503=1 40504=50"
            << QStringList{"1: Voltage  (K2)|||6.0|", "2: Resulting airflow  (K2)|||0|m³/h",
                           "3: Voltage  (K3)|||3.0|V", "4: Resulting airflow  (K3)|||150|m³/h"};
        // With K3 on the supply (40584=1), only two rows show. They come from the higher of the
        // two voltages and are labelled by its input; a tie goes to K2.
        QTest::newRow("K3 for the supply, K2 higher") << Plate + Ls + "40505=1 40584=1 40153=60 40154=30"
            << QStringList{"1: Voltage  (K2)|||6.0|", "2: Resulting airflow  (K2)|||300|m³/h"};
        QTest::newRow("K3 for the supply, K3 higher") << Plate + Ls + "40505=1 40584=1 40153=30 40154=60"
            << QStringList{"1: Voltage  (K3)|||6.0|", "2: Resulting airflow  (K3)|||300|m³/h"};
        QTest::newRow("K3 for the supply, equal: K2") << Plate + Ls + "40505=1 40584=1 40153=60 40154=60"
            << QStringList{"1: Voltage  (K2)|||6.0|", "2: Resulting airflow  (K2)|||300|m³/h"};
        // Any other use of K3 leaves no LS rows, only the comfort row 6 at 21.5 °C.
        QTest::newRow("unknown use of K3: only the comfort row")
            << Plate + Ls + "40505=1 40584=2 40153=60 40089=1 40425=215"
            << QStringList{"6: Desired comfort air T°|||21.5|°C"};
        // Here K3 has the higher voltage, yet its 6.0 V and 300 sit under the K2 labels. Rows 3
        // and 4 keep their label and unit but show no figure.
        QTest::newRow("independent fans: the higher voltage, K3 rows as headings")
            << Independent + Ls + "40153=30 40154=60"
            << QStringList{"1: Voltage  (K2)|||6.0|", "2: Resulting airflow  (K2)|||300|m³/h",
                           "3: Voltage  (K3)||||V", "4: Resulting airflow  (K3)||||m³/h"};
    }
    void lsRows()
    {
        QFETCH(QString, words);
        refresh(words);
        // LS shows no column headings.
        QCOMPARE(header(), QStringLiteral("Working mode|LS||"));
        QTEST(grid(), "rows");
    }

    // Airflow or torque wording and the flow unit.
    void units_data()
    {
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("stepRow");   // mode CA, row 1
        QTest::addColumn<QString>("lsRow");     // mode LS, row 2
        QTest::newRow("airflow in m³/h") << Plate << "1: Airflow (K1)|1000|m³/h|950|m³/h"
                                         << "2: Resulting airflow  (K2)|||300|m³/h";
        // 40585=1 changes the flow unit to l/s without changing any figure.
        QTest::newRow("litres per second") << Plate + "40585=1" << "1: Airflow (K1)|1000|l/s|950|l/s"
                                           << "2: Resulting airflow  (K2)|||300|l/s";
        // 40028=1 turns airflow into torque in %, and it wins over 40585.
        QTest::newRow("no airflow sensor") << Plate + "40028=1" << "1: Torque (K1)|1000|%|950|%"
                                           << "2: Resulting torque  (K2)|||300|%";
        QTest::newRow("no sensor beats litres per second") << Plate + "40028=1 40585=1"
            << "1: Torque (K1)|1000|%|950|%" << "2: Resulting torque  (K2)|||300|%";
        // 40026=1 with 40031=0 also gives torque wording.
        QTest::newRow("backward-curved without sensor") << Plate + "40026=1 40031=0"
            << "1: Torque (K1)|1000|%|950|%" << "2: Resulting torque  (K2)|||300|%";
    }
    void units()
    {
        QFETCH(QString, words);
        // Both refreshes run on the same terminal, first in CA and then in LS. grid().value gives
        // an empty string when the row is missing, so a missing row shows up in the comparison.
        refresh(words + " 40426=1 40427=95 40428=1000");
        QTEST(grid().value(0), "stepRow");
        refresh(words + " " + Ls + "40153=60");
        QTEST(grid().value(1), "lsRow");
    }

    // Fixed-point formats: one decimal with four significant digits, whole numbers of three;
    // beyond them, scientific notation. The exhaust that follows the ratio is a whole number
    // with every digit, as the Configuration page shows it. The locale gives the decimal
    // separator.
    void numberFormats_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("text");
        // 333 × 95 % = 316.35 shows as 316.
        QTest::newRow("exhaust 333 × 95 %") << "en_GB" << "40426=1 40427=95 40428=333" << "1d" << "316";
        // 30 × 95 % = 28.5 shows as 29: here halves go up, unlike the characteristic's 2.5, which
        // shows as 2.
        QTest::newRow("exhaust 28.5 rounds away from zero") << "en_GB" << "40426=1 40427=95 40428=30" << "1d" << "29";
        // 65535 × 200 % = 131070 keeps all six digits, with no group separator even in German:
        // 65535 × 999 % = 654694.65 shows as 654695.
        QTest::newRow("exhaust of six digits") << "en_GB" << "40426=1 40427=200 40428=0xFFFF" << "1d" << "131070";
        QTest::newRow("exhaust of six digits, German") << "de_DE" << "40426=1 40427=999 40428=0xFFFF" << "1d"
                                                       << "654695";
        QTest::newRow("exhaust at 100000") << "de_DE" << "40426=1 40427=200 40428=50000" << "1d" << "100000";
        // Pressure keeps one decimal up to four digits before the point. 12345 is 1.2345 × 10⁴,
        // rounded to 1.235E4.
        QTest::newRow("pressure of four digits") << "en_GB" << "40426=3 40445=9999" << "1d" << "9999.0";
        QTest::newRow("pressure beyond four digits") << "en_GB" << "40426=3 40445=12345" << "1d" << "1.235E4";
        // 333 × 33 % = 109.89 shows as 109.9; 3333 × 33 % = 1099.89 rounds to 1100.0, still four
        // digits.
        QTest::newRow("share rounds to one decimal") << "en_GB" << "40426=3 40445=333 40442=33" << "3d" << "109.9";
        QTest::newRow("share keeps four significant digits") << "en_GB" << "40426=3 40445=3333 40442=33" << "3d"
                                                             << "1100.0";
        // A sleep factor of 1000 passes three digits and shows as 1E3.
        QTest::newRow("sleep factor beyond three digits") << "en_GB" << "40426=3 40442=1000" << "2d" << "1E3";
        QTest::newRow("decimal comma") << "de_DE" << "40426=4 40446=55" << "1d" << "5,5";
        QTest::newRow("decimal comma in scientific notation") << "de_DE" << "40426=3 40445=12345" << "1d"
                                                              << "1,235E4";
        QTest::newRow("input voltage, decimal comma") << "de_DE" << Ls + "40153=65" << "1d" << "6,5";
        // 0xFFEC read as signed is −20, so the comfort setpoint shows −2.0 °C.
        QTest::newRow("comfort below zero") << "en_GB" << "40426=1 40089=1 40425=0xFFEC" << "5d" << "-2.0";
    }
    void numberFormats()
    {
        QFETCH(QString, locale);
        QFETCH(QString, words);
        QFETCH(QString, cell);
        // Only the default locale changes; cleanup() sets it back to en_GB.
        QLocale::setDefault(QLocale(locale));
        refresh(Plate + words);
        QTEST(text("LabelConsigne" + cell), "text");
    }

    // A heading runs over empty supply columns instead of wrapping.
    void headingWidth_data()
    {
        QTest::addColumn<QString>("words");
        QTest::addColumn<QList<int>>("widths");   // rows 1 to 6
        // In CA, rows 1 to 3 hold supply figures and their headings are 160 wide. Rows without
        // supply figures, and every CPf row, get 250.
        QTest::newRow("CA: supply columns in use") << "40426=1 40089=1"
                                                   << QList<int>{160, 160, 160, 250, 250, 250};
        QTest::newRow("CPf") << "40426=3" << QList<int>{250, 250, 250, 250, 250, 250};
    }
    void headingWidth()
    {
        QFETCH(QString, words);
        refresh(Plate + words);
        QList<int> widths;
        for (int n = 1; n <= 6; ++n)
            widths << label(QStringLiteral("LabelConsigne%1a").arg(n)).value("width").toInt();
        QTEST(widths, "widths");
    }

    // The comfort row: which setpoint, by batteries and the action bar's comfort mode.
    void comfort_data()
    {
        QTest::addColumn<QString>("words");
        QTest::addColumn<QStringList>("rows");   // rows 5 and 6 only
        const QString setpoints = "40425=215 40447=250 ";
        const QString both = "40089=1 40090=1 ";
        const QString heatingOff = "40230=1 ", coolingOff = "40229=1 ";
        // 40425 gives 21.5 °C and 40447 gives 25.0 °C. 40089 and 40090 add the heating and cooling
        // batteries, and 40230 and 40229 are the words named heatingOff and coolingOff.
        const QString heating = "5: Desired comfort air T°|||21.5|°C";
        const QString cooling = "5: Desired comfort air T°|||25.0|°C";
        // With one battery, its setpoint shows even when it is switched off. With both, the mode
        // picks one; with both off, nothing shows.
        QTest::newRow("heating only, even when switched off") << "40426=1 40089=1 " + setpoints + heatingOff
                                                              << QStringList{heating};
        QTest::newRow("cooling only") << "40426=1 40090=1 " + setpoints << QStringList{cooling};
        QTest::newRow("both, heating") << "40426=1 " + both + setpoints << QStringList{heating};
        QTest::newRow("both, cooling") << "40426=1 " + both + setpoints + heatingOff << QStringList{cooling};
        QTest::newRow("both, automatic") << "40426=1 40005=2 40006=7 40007=2 40589=1 " + both + setpoints
                                         << QStringList{heating};
        QTest::newRow("both, comfort off: nothing") << "40426=1 " + both + setpoints + heatingOff + coolingOff
                                                    << QStringList{};
        QTest::newRow("no battery") << "40426=1 " + setpoints << QStringList{};
        // In LS the comfort setpoint moves to row 6, below the four LS rows.
        QTest::newRow("LS: row 6") << Ls + both + setpoints + heatingOff
                                   << QStringList{"6: Desired comfort air T°|||25.0|°C"};
        QTest::newRow("CPf") << "40426=3 40089=1 " + setpoints << QStringList{heating};
        QTest::newRow("CP") << "40426=4 40090=1 " + setpoints << QStringList{cooling};
        QTest::newRow("TQ") << "40426=6 40090=1 " + setpoints << QStringList{cooling};
    }
    void comfort()
    {
        QFETCH(QString, words);
        connectUnit();
        fill(Plate + words);
        // The action bar is refreshed before the page, since the page uses the comfort mode the
        // bar computes.
        t->bars()->RefreshActionBar();
        t->setpoints()->RefreshConsigne();
        QStringList rows;
        // Only rows 5 and 6 are kept, so the mode rows above stay out of the comparison.
        for (const QString &r : grid())
            if (r.startsWith("5:") || r.startsWith("6:"))
                rows << r;
        QTEST(rows, "rows");
    }

    // Under the time table only the title and the message show; back under manual control the
    // grid returns and the message goes.
    void timeTableControl()
    {
        const QString unit = Plate + "40426=1 40428=1000 40089=1 40425=215 ";
        // 40200=2 hands the unit to the time tables, leaving the title and message with an empty
        // header and grid; 40200=1 returns it to manual control.
        refresh(unit + "40200=2");
        QCOMPARE(text("LabelConsignesTitre"), QStringLiteral("Setpoints"));
        QVERIFY(label("LabelConsigneSF").value("visible").toBool());
        QCOMPARE(text("LabelConsigneSF"), QStringLiteral("Unit controled by Time Tables"));
        QCOMPARE(header(), QStringLiteral("|||"));
        QCOMPARE(grid(), QStringList());

        refresh(unit + "40200=1");
        QVERIFY(!label("LabelConsigneSF").value("visible").toBool());
        QCOMPARE(header(), QStringLiteral("Working mode|CA|Supply|Exhaust"));
        QCOMPARE(grid().size(), 4);
    }

    // Nothing of an earlier refresh survives the next one.
    void refreshStartsAfresh()
    {
        refresh(Plate + Ls + "40153=60 40442=50 40089=1");
        // Five rows here; the CPf refresh below must leave exactly its three.
        QCOMPARE(grid().size(), 5);
        refresh(Plate + "40426=3 40445=100 40442=50");
        QCOMPARE(grid(), QStringList({"1: Reference pressure  (PaRef1)|||100.0|Pa", "2: % on K3 (sleep factor)|||50|%",
                                      "3: Reference pressure  (PaRef1*%K3)|||50.0|Pa"}));
        // CA sets the Supply and Exhaust headings, and the LS refresh right after must clear them.
        refresh(Plate + "40426=1 40428=10");
        refresh(Plate + "40426=2");   // headers of CA go with the mode
        QCOMPARE(header(), QStringLiteral("Working mode|LS||"));
    }

    // The texts are applied at every refresh, in the language of the moment; the page refresh
    // of the main screen reaches this page.
    void textsFollowTheLanguage()
    {
        fill(Plate + "40426=1 40428=1000 40427=100");
        // Index 1 selects the texts shown as Consignes and Mode de marche; 40427=100 makes the
        // exhaust equal the supply.
        t->language.setIndex(1);
        // No RefreshConsigne is called here: refreshPage for Navigation::Setpoints reaches the
        // page, and refreshAllPages does the same below.
        t->form2()->refreshPage(Navigation::Setpoints);
        QCOMPARE(text("LabelConsignesTitre"), QStringLiteral("Consignes"));
        QCOMPARE(header(), QStringLiteral("Mode de marche|CA|Soufflage|Extraction"));
        QCOMPARE(grid().value(0), QStringLiteral("1: Débit (K1)|1000|m³/h|1000|m³/h"));
        t->language.setIndex(0);
        t->form2()->refreshAllPages();
        QCOMPARE(header(), QStringLiteral("Working mode|CA|Supply|Exhaust"));
    }
};

// Unlike the frame tests' appless form, QTEST_MAIN builds an application object before the tests
// run.
QTEST_MAIN(TestSetpointsModel)
#include "tst_setpointsmodel.moc"
