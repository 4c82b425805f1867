// The Visualisation page as data: fill the register image, refresh, read the layers and labels
// the view would show. One fresh terminal per test function, its settings in a temporary folder.
#include "frame/Terminal.h"

#include "support/ImageWords.h"
#include "support/SignalCount.h"

#include <QtTest>

namespace {
// Register images are written as "reg=value ..." (value decimal or 0x hex).
const QString Plate = QStringLiteral("40003=26000 ");
// The rotary image also sets 40027=1. Every row built on Rotary carries that word too, including
// the temperature row whose name ties T5 to free cooling.
const QString Rotary = QStringLiteral("40003=26001 40027=1 ");
const QString Mural = QStringLiteral("40003=26002 ");
const QString SingleF = QStringLiteral("40003=26003 ");     // single flow, no sensors beyond T5, T7
const QString SingleSC = QStringLiteral("40003=26004 ");    // single flow, the SC family

// The nine battery and command labels, in the order shownPlaced reports them. The batteries rows
// list their expected labels in this same order.
const QStringList BatteryLabels = {"LabelBApInt1", "LabelKWoutInt1", "LabelBApExt1", "LabelBApmExt1",
                                   "LabelBAmExt1", "LabelKWoutExt1", "LabelKWinInt1", "LabelBAinExt1",
                                   "LabelKWinExt1"};
// The seven sensor labels. There is no T6. This order is the column order of the
// temperaturePlacement places lists.
const QStringList TemperatureLabels = {"LabelVisuT1", "LabelVisuT2", "LabelVisuT3", "LabelVisuT4",
                                       "LabelVisuT5", "LabelVisuT7", "LabelVisuT8"};

// Shortens an alignment to one letter for placement strings: "center" gives C and "trailing" gives
// T. Any other value, including an empty or missing one, gives L.
QString shortAlign(const QString &align)
{
    return align == QLatin1String("center") ? "C" : align == QLatin1String("trailing") ? "T" : "L";
}
} // namespace

// Qt test case for the Visualisation page. It builds a terminal from register words, drives the
// poller and the page, and checks the resulting layer names, label texts, placements, colours and
// change signals against fixed expectations.
class TestVisuModel : public QObject {
    Q_OBJECT
    QTemporaryDir m_config;
    // The terminal under test. It is replaced before every run, so no state carries over between
    // test functions or between data rows.
    std::unique_ptr<Terminal> t;

    // Destroys the previous terminal before wiping the settings folder, so the new terminal starts
    // with an empty configuration. It then recreates the folder so its path stays valid. The
    // QVERIFY aborts the run when the catalogue cannot be opened.
    void newTerminal()
    {
        t.reset();
        QDir(m_config.path()).removeRecursively();
        QDir().mkpath(m_config.path());
        t = std::make_unique<Terminal>(QStringLiteral("Vantor4HR"));
        QVERIFY(t->catalogue.open());
    }

    // Runs one full cycle in the order the page depends on: the words go into the register image,
    // the poller recomputes its variables from it, then the page rebuilds its layers and labels.
    void refresh(const QString &words)
    {
        ImageWords::fill(t->image, words);
        t->poller.RefreshVariables();
        t->visu()->RefreshVisu();
    }

    // Returns one label's property map. A name missing from labels() comes back as an empty map,
    // so its "visible" reads false and shown() skips it.
    QVariantMap label(const QString &name) const { return t->visu()->labels().value(name).toMap(); }

    // "Name=text" for each visible label of `names`, in the order given.
    QStringList shown(const QStringList &names) const
    {
        QStringList out;
        for (const QString &n : names)
            if (label(n).value("visible").toBool())
                out << n + '=' + label(n).value("text").toString();
        return out;
    }
    // "Name=text@x,y" for each visible label of `names`.
    QStringList shownPlaced(const QStringList &names) const
    {
        QStringList out;
        for (const QString &n : names) {
            const QVariantMap l = label(n);
            if (l.value("visible").toBool())
                out << QStringLiteral("%1=%2@%3,%4").arg(n, l.value("text").toString()).arg(l.value("x").toInt()).arg(l.value("y").toInt());
        }
        return out;
    }
    // Reports a label's place whether or not it is visible, e.g. "15,335,L" for x 15, y 335,
    // leading alignment.
    QString placement(const QString &name) const
    {
        const QVariantMap l = label(name);
        return QStringLiteral("%1,%2,%3").arg(l.value("x").toInt()).arg(l.value("y").toInt()).arg(shortAlign(l.value("align").toString()));
    }

private slots:
    // Points XDG_CONFIG_HOME at the temporary folder before any terminal exists, so settings
    // written by the terminal land there. The UK English locale fixes the decimal point that the
    // expected texts use.
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    }
    // QtTest calls init before each run of a test function, once per data row for data-driven
    // tests, so every row gets its own terminal.
    void init() { newTerminal(); }
    void cleanup() { t.reset(); }

    // A unit that has not answered yet: a plate DD unit, no arrows, three sensors at 0.0.
    void allZeroImage()
    {
        // An empty word list gives an image with every register at zero. Zero at 40003 yields the
        // plate picture with no flow arrows.
        refresh(QString());
        QCOMPARE(t->visu()->layers(), QStringList({"ImageCFDD", "ImageCF"}));
        QStringList all = t->visu()->labelNames();
        QCOMPARE(shown(all), QStringList({"Label1=Exhaust", "Label2=0 m³/h", "Label5=Supply", "Label6=0 m³/h",
                                          "LabelComIp=192.168.1.1 ", "LabelVisuT1=T1: 0.0°C",
                                          "LabelVisuT2=T2: 0.0°C", "LabelVisuT3=T3: 0.0°C"}));
        // With no flow words both totals stay 0, matching the "0 m³/h" texts.
        QCOMPARE(t->visu()->DebitPuls, 0);
        QCOMPARE(t->visu()->DebitExtr, 0);
    }

    // Flows, their headings and sides: heat recovery shows exhaust on the left.
    void flows_data()
    {
        QTest::addColumn<QString>("words");
        QTest::addColumn<QStringList>("expected");   // visible Label1, Label2, Label5, Label6
        QTest::addColumn<int>("puls");
        QTest::addColumn<int>("extr");
        // Fan 1 words are 40065 (supply, 400) and 40073 (exhaust, 300). Fan 2 words are 40069 (45)
        // and 40077 (55). The rows below choose which of these the page adds together.
        const QString flows = "40065=400 40069=45 40073=300 40077=55 ";
        // Without 40423=2 only fan 1 counts: supply 400 and exhaust 300. Exhaust is shown first,
        // under Label1/Label2.
        QTest::newRow("recovery, one fan per stream") << Plate + flows
            << QStringList{"Label1=Exhaust", "Label2=300 m³/h", "Label5=Supply", "Label6=400 m³/h"} << 400 << 300;
        // With 40423=2 the fans add up: supply 400+45=445 and exhaust 300+55=355.
        QTest::newRow("two fans per stream add up") << Plate + flows + "40423=2"
            << QStringList{"Label1=Exhaust", "Label2=355 m³/h", "Label5=Supply", "Label6=445 m³/h"} << 445 << 355;
        // Setting 40028=1 on top of two fans drops fan 2 from the sum and switches the unit to %.
        // The totals fall back to 400 and 300.
        QTest::newRow("two fans without sensor: fan 1 only, in %") << Plate + flows + "40423=2 40028=1"
            << QStringList{"Label1=Exhaust", "Label2=300 %", "Label5=Supply", "Label6=400 %"} << 400 << 300;
        // The row name reads 40026=1 with 40031=0 as backward-curved fans lacking a sensor. This
        // gives the same % display as the previous row, with two fans not set.
        QTest::newRow("backward-curved without sensor count as no sensor") << Plate + flows + "40026=1 40031=0"
            << QStringList{"Label1=Exhaust", "Label2=300 %", "Label5=Supply", "Label6=400 %"} << 400 << 300;
        // Only the unit text changes with 40585=1. The numbers stay 400 and 300.
        QTest::newRow("litres per second") << Plate + flows + "40585=1"
            << QStringList{"Label1=Exhaust", "Label2=300 l/s", "Label5=Supply", "Label6=400 l/s"} << 400 << 300;
        // Two fans at 65535 each must total 131070 without being truncated to 16 bits. Exhaust has
        // no words and stays 0.
        QTest::newRow("largest words do not wrap") << Plate + "40423=2 40065=65535 40069=65535"
            << QStringList{"Label1=Exhaust", "Label2=0 m³/h", "Label5=Supply", "Label6=131070 m³/h"} << 131070 << 0;
        // A single-flow unit with one fan shows only Label1/Label2, with fan 1's 400. DebitExtr
        // still holds 300 even though no label shows it.
        QTest::newRow("single flow, one fan") << SingleF + flows + "40423=1"
            << QStringList{"Label1=Fan 1", "Label2=400 m³/h"} << 400 << 300;
        // With two fans the single-flow unit titles its streams Fan 1 and Fan 2 and shows the same
        // sums as the heat-recovery row: 445 and 355.
        QTest::newRow("single flow, two fans") << SingleF + flows + "40423=2"
            << QStringList{"Label1=Fan 1", "Label2=445 m³/h", "Label5=Fan 2", "Label6=355 m³/h"} << 445 << 355;
    }
    void flows()
    {
        QFETCH(QString, words);
        QFETCH(QStringList, expected);
        QFETCH(int, puls);
        QFETCH(int, extr);
        refresh(words);
        // Label3/Label4 are not checked. Only the two heading/value pairs take part.
        QCOMPARE(shown({"Label1", "Label2", "Label5", "Label6"}), expected);
        QCOMPARE(t->visu()->DebitPuls, puls);
        QCOMPARE(t->visu()->DebitExtr, extr);
    }

    // The unit layer and its arrows by exchanger, fan type, bypass state and running streams.
    void arrows_data()
    {
        QTest::addColumn<QString>("words");
        QTest::addColumn<QStringList>("layers");
        // A value of 100 in 40065 or 40073 is enough to count that stream as running. The second
        // layer then carries the arrows.
        const QString supply = "40065=100 ", exhaust = "40073=100 ", both = supply + exhaust;
        // The expected layers pair supply with the B arrow layer, exhaust with R, and both streams
        // with RBM or RB depending on the 40084 value in the row.
        QTest::newRow("closed, supply") << Plate + supply << QStringList{"ImageCFDD", "ImageCFB"};
        QTest::newRow("closed, both") << Plate + both << QStringList{"ImageCFDD", "ImageCFRBM"};
        QTest::newRow("closed, none") << Plate << QStringList{"ImageCFDD", "ImageCF"};
        QTest::newRow("closed, exhaust") << Plate + exhaust << QStringList{"ImageCFDD", "ImageCFR"};
        QTest::newRow("open, supply") << Plate + supply + "40084=1" << QStringList{"ImageCFDD", "ImageCFB"};
        QTest::newRow("open, both") << Plate + both + "40084=1" << QStringList{"ImageCFDD", "ImageCFRB"};
        QTest::newRow("open, exhaust") << Plate + exhaust + "40084=1" << QStringList{"ImageCFDD", "ImageCFR"};
        QTest::newRow("partly open, both") << Plate + both + "40084=2" << QStringList{"ImageCFDD", "ImageCFRBM"};
        // The row names read 40084 as the bypass state. Values 3 and 0xFFFF, named state -1, both
        // drop the arrows even when streams run.
        QTest::newRow("state 3, both: no arrows") << Plate + both + "40084=3" << QStringList{"ImageCFDD", "ImageCF"};
        QTest::newRow("state -1, supply: no arrows") << Plate + supply + "40084=0xFFFF" << QStringList{"ImageCFDD", "ImageCF"};
        QTest::newRow("rotary, open, both") << Rotary + both + "40084=1" << QStringList{"ImageRODD", "ImageRORB"};
        // Setting 40026=1 with 40031=1 swaps the unit picture from the DD variant to the BW
        // variant, and the arrow layer keeps its usual name.
        QTest::newRow("rotary backward-curved") << Rotary + supply + "40026=1 40031=1" << QStringList{"ImageROBW", "ImageROB"};
        QTest::newRow("plate backward-curved, idle") << Plate + "40026=1" << QStringList{"ImageCFBW", "ImageCF"};
        // On the single-flow picture a running exhaust stream gives the same SFB layer as supply
        // would.
        QTest::newRow("single flow, exhaust fan runs") << SingleF + exhaust << QStringList{"ImageSFDD", "ImageSFB"};
        // Unlike the heat-recovery rows, 40084=3 leaves the single-flow arrows in place.
        QTest::newRow("single flow, bypass state ignored") << SingleF + supply + "40084=3" << QStringList{"ImageSFDD", "ImageSFB"};
        // SingleSC with 40026=1 and no running stream shows only the BW picture and the bare SF
        // layer.
        QTest::newRow("single flow, idle") << SingleSC + "40026=1" << QStringList{"ImageSFBW", "ImageSF"};
    }
    void arrows()
    {
        QFETCH(QString, words);
        QFETCH(QStringList, layers);
        refresh(words);
        QCOMPARE(t->visu()->layers(), layers);
    }

    // Which sensors each unit shows.
    void temperatureVisibility_data()
    {
        QTest::addColumn<QString>("words");
        QTest::addColumn<QStringList>("visible");
        // Column values are the two characters "T1", "T2" and so on taken from each visible
        // label's name, in TemperatureLabels order.
        QTest::newRow("plate, no options") << Plate << QStringList{"T1", "T2", "T3"};
        QTest::newRow("rotary: no T3, free cooling shows T5") << Rotary << QStringList{"T1", "T2", "T5"};
        QTest::newRow("internal hot-water post-heater, post-heating") << Plate + "40023=2 40089=1"
            << QStringList{"T1", "T2", "T3", "T4", "T5"};
        QTest::newRow("external heating battery") << Plate + "40550=1 40089=1" << QStringList{"T1", "T2", "T3", "T5", "T7"};
        QTest::newRow("post-cooling") << Plate + "40090=1" << QStringList{"T1", "T2", "T3", "T5", "T8"};
        QTest::newRow("pre-heating battery") << Plate + "40550=7" << QStringList{"T1", "T2", "T3", "T8"};
        // The SC family drops T1, T2 and T3 here. T2 comes back only with 40570=1, as the next row
        // shows.
        QTest::newRow("SC without T2") << SingleSC + "40023=2 40090=1" << QStringList{"T5", "T8"};
        QTest::newRow("SC with T2") << SingleSC + "40570=1" << QStringList{"T2"};
        // Every option word that shows a sensor on other units is set here, and the F family still
        // shows none.
        QTest::newRow("F: none at all") << SingleF + "40023=2 40089=1 40090=1 40550=9 40570=1 40027=1" << QStringList{};
    }
    void temperatureVisibility()
    {
        QFETCH(QString, words);
        QFETCH(QStringList, visible);
        // Writes 215 to every sensor word, 40155 to 40162 without 40160. Every visible sensor
        // should then read 21.5, and the loop can check the text and the name separately.
        refresh(words + " 40155=215 40156=215 40157=215 40158=215 40159=215 40161=215 40162=215");
        QStringList names;
        for (const QString &s : shown(TemperatureLabels)) {
            QVERIFY2(s.endsWith(": 21.5°C"), qPrintable(s));
            // Offset 9 skips "LabelVisu", so "LabelVisuT1=T1: 21.5°C" gives "T1". The name is
            // taken from the label, not from its text.
            names << s.mid(9, 2);
        }
        QCOMPARE(names, visible);
    }

    // The temperature texts: one decimal, the locale's separator, blank outside -99.9 .. 99.9.
    void temperatureTexts_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("word");
        QTest::addColumn<QString>("text");
        QTest::newRow("positive") << "en_GB" << 215 << "T1: 21.5°C";
        // Words are signed tenths: 0xFFF6 is 65526, which is -10 as a signed 16-bit value, giving
        // -1.0.
        QTest::newRow("negative") << "en_GB" << 0xFFF6 << "T1: -1.0°C";
        QTest::newRow("highest shown") << "en_GB" << 999 << "T1: 99.9°C";
        // 0x10000-999 = 64537, which is -999 as a signed value, giving -99.9 (the lowest value
        // shown).
        QTest::newRow("lowest shown") << "en_GB" << (0x10000 - 999) << "T1: -99.9°C";
        // 1000 is 100.0, just outside the range, so the text is blank rather than clipped.
        QTest::newRow("too high") << "en_GB" << 1000 << "";
        QTest::newRow("too low") << "en_GB" << (0x10000 - 1000) << "";
        // 0x8000 counts as no sensor and blanks the text like an out-of-range value.
        QTest::newRow("no sensor 0x8000") << "en_GB" << 0x8000 << "";
        QTest::newRow("decimal comma") << "de_DE" << 215 << "T1: 21,5°C";
    }
    void temperatureTexts()
    {
        QFETCH(QString, locale);
        QFETCH(int, word);
        QFETCH(QString, text);
        // The locale must be set before the refresh, because the text is formatted then. It is
        // restored before the comparisons so that a failing QCOMPARE, which leaves the function,
        // cannot leave de_DE active for later tests.
        QLocale::setDefault(QLocale(locale));
        refresh(Plate + QStringLiteral("40155=%1").arg(word));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        QCOMPARE(label("LabelVisuT1").value("text").toString(), text);
        // Blank texts still report visible, so the label stays shown rather than being hidden.
        QVERIFY(label("LabelVisuT1").value("visible").toBool());   // a blank label keeps its place
    }

    // An absent T4 sensor blanks the label but leaves it shown.
    void missingT4()
    {
        // 40023=2 makes T4 one of the shown sensors, and 0x8000 in 40158 then empties its text. T1
        // gets 200, which is 20.0.
        refresh(Plate + "40023=2 40158=0x8000 40155=200");
        // The entry "LabelVisuT4=" shows that the label stays visible with an empty text.
        QCOMPARE(shown({"LabelVisuT1", "LabelVisuT4"}), QStringList({"LabelVisuT1=T1: 20.0°C", "LabelVisuT4="}));
    }

    // Where each temperature sits on each picture (x, y, alignment).
    void temperaturePlacement_data()
    {
        QTest::addColumn<QString>("words");
        QTest::addColumn<QStringList>("places");   // T1, T2, T3, T4, T5, T7, T8
        // Placement is checked for all seven labels whether or not they are visible. Columns
        // follow TemperatureLabels: T1, T2, T3, T4, T5, T7, T8.
        QTest::newRow("rotary") << Rotary
            << QStringList{"15,335,L", "270,335,T", "15,95,L", "15,360,L", "270,95,T", "100,360,L", "185,360,L"};
        // The rotary picture keeps T8 at 185,360 even with 40550=2, where the plate picture moves
        // it (see t8Placement).
        QTest::newRow("rotary, cooling battery: T8 stays") << Rotary + "40550=2"
            << QStringList{"15,335,L", "270,335,T", "15,95,L", "15,360,L", "270,95,T", "100,360,L", "185,360,L"};
        QTest::newRow("plate") << Plate
            << QStringList{"15,335,L", "270,335,T", "15,95,L", "186,110,C", "270,95,T", "270,110,T", "185,360,L"};
        // On the single-flow picture T1 and T2 share 15,335,L.
        QTest::newRow("single flow") << SingleSC
            << QStringList{"15,335,L", "15,335,L", "15,95,L", "15,360,L", "35,190,L", "210,110,L", "245,335,L"};
    }
    void temperaturePlacement()
    {
        QFETCH(QString, words);
        QFETCH(QStringList, places);
        refresh(words);
        QStringList actual;
        for (const QString &n : TemperatureLabels)
            actual << placement(n);
        QCOMPARE(actual, places);
    }

    // T8 follows the external module's batteries.
    void t8Placement_data()
    {
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("place");
        // Modules 0, 1, 5, 10 and 11 leave T8 at the plate default of 185,360, leading alignment.
        for (int m : {0, 1, 5, 10, 11})
            QTest::addRow("plate, module %d", m) << Plate + QStringLiteral("40550=%1").arg(m) << "185,360,L";
        // Modules 2, 3 and 6 centre T8 at 290,240 on the plate.
        for (int m : {2, 3, 6})
            QTest::addRow("plate, module %d", m) << Plate + QStringLiteral("40550=%1").arg(m) << "290,240,C";
        // Modules 7, 8 and 9 put T8 on the left at 15,320.
        for (int m : {7, 8, 9})
            QTest::addRow("plate, module %d", m) << Plate + QStringLiteral("40550=%1").arg(m) << "15,320,L";
        // Module 4 moves T8 on the plate only. The rotary row keeps the default.
        QTest::newRow("plate, module 4") << Plate + "40550=4" << "270,320,T";
        QTest::newRow("rotary, module 4") << Rotary + "40550=4" << "185,360,L";
        QTest::newRow("single, module 0") << SingleSC << "245,335,L";
        // On the single-flow picture only modules 2, 3 and 6 move T8, to 230,280 centred. Modules
        // 0 and 4 keep 245,335.
        for (int m : {2, 3, 6})
            QTest::addRow("single, module %d", m) << SingleSC + QStringLiteral("40550=%1").arg(m) << "230,280,C";
        QTest::newRow("single, module 4") << SingleSC + "40550=4" << "245,335,L";
    }
    void t8Placement()
    {
        QFETCH(QString, words);
        QFETCH(QString, place);
        refresh(words);
        QCOMPARE(placement("LabelVisuT8"), place);
    }

    // Battery layers and command labels.
    void batteries_data()
    {
        QTest::addColumn<QString>("words");
        QTest::addColumn<QStringList>("layers");
        QTest::addColumn<QStringList>("labels");   // visible battery labels: name=text@x,y
        // Command words, traced through the rows below: 40172=55, 40174=75 and 40175=32 are tenths
        // of a volt (5.5, 7.5, 3.2 V), while 40186=20, 40187=30 and 40188=45 are percentages.
        const QString cmds = "40172=55 40174=75 40175=32 40186=20 40187=30 40188=45 ";
        QTest::newRow("none") << Plate + cmds << QStringList{"ImageCFDD", "ImageCF"} << QStringList{};
        QTest::newRow("internal hot-water post-heater") << Plate + cmds + "40023=2"
            << QStringList{"ImageCFDD", "ImageCF", "ImageCFBApInt"} << QStringList{"LabelBApInt1=5.5 V@198,125"};
        QTest::newRow("internal electric post-heater, rotary") << Rotary + cmds + "40023=1"
            << QStringList{"ImageRODD", "ImageRO", "ImageROKWoutInt"} << QStringList{"LabelKWoutInt1=30 %@198,125"};
        // SingleSC with 40023=2 shows no internal post-heater layer or label, matching the row
        // name.
        QTest::newRow("internal post-heaters need recovery") << SingleSC + cmds + "40023=2"
            << QStringList{"ImageSFDD", "ImageSF"} << QStringList{};
        QTest::newRow("module 1") << Plate + cmds + "40550=1"
            << QStringList{"ImageCFDD", "ImageCF", "ImageBApExt"} << QStringList{"LabelBApExt1=7.5 V@287,125"};
        // On single flow the battery layer sits before ImageSF rather than after it, and the same
        // label moves from 287 to 224.
        QTest::newRow("module 1, single flow") << SingleSC + cmds + "40550=1"
            << QStringList{"ImageSFDD", "ImageSFBAp", "ImageSF"} << QStringList{"LabelBApExt1=7.5 V@224,125"};
        QTest::newRow("module 2, single flow") << SingleSC + cmds + "40550=2"
            << QStringList{"ImageSFDD", "ImageSFBAm", "ImageSF"} << QStringList{"LabelBAmExt1=3.2 V@244,265"};
        // Module 3 shows both the heating (7.5 V from 40174) and cooling (3.2 V from 40175)
        // labels.
        QTest::newRow("module 3: heating and cooling") << Plate + cmds + "40550=3"
            << QStringList{"ImageCFDD", "ImageCF", "ImageBApExt", "ImageBAmExt"}
            << QStringList{"LabelBApExt1=7.5 V@287,125", "LabelBAmExt1=3.2 V@307,225"};
        QTest::newRow("module 4: reversible") << Plate + cmds + "40550=4"
            << QStringList{"ImageCFDD", "ImageCF", "ImageBApmExt"} << QStringList{"LabelBApmExt1=7.5 V@296,125"};
        QTest::newRow("module 9, single flow: no pre-heater") << SingleSC + cmds + "40550=9"
            << QStringList{"ImageSFDD", "ImageSFBApm", "ImageSF"} << QStringList{"LabelBApmExt1=7.5 V@260,125"};
        QTest::newRow("module 5, single flow") << SingleSC + cmds + "40550=5"
            << QStringList{"ImageSFDD", "ImageSFKW", "ImageSF"} << QStringList{"LabelKWoutExt1=45 %@204,125"};
        QTest::newRow("module 6: electric in %, cooling") << Plate + cmds + "40550=6"
            << QStringList{"ImageCFDD", "ImageCF", "ImageBAmExt", "ImageKWoutExt"}
            << QStringList{"LabelBAmExt1=3.2 V@307,225", "LabelKWoutExt1=45 %@287,125"};
        // Module 10 reports 40174 in volts (7.5 V) under the electric label, where module 6 uses
        // 40188 in %.
        QTest::newRow("module 10: electric 0-10 V") << Plate + cmds + "40550=10"
            << QStringList{"ImageCFDD", "ImageCF", "ImageKWoutExt"} << QStringList{"LabelKWoutExt1=7.5 V@287,125"};
        // Module 8 adds a pre-heater layer whose label also shows 40175 (3.2 V), at 23,120 on the
        // plate.
        QTest::newRow("module 8, plate: pre-heater low") << Plate + cmds + "40550=8"
            << QStringList{"ImageCFDD", "ImageCF", "ImageBApExt", "ImageCFBAinExt"}
            << QStringList{"LabelBApExt1=7.5 V@287,125", "LabelBAinExt1=3.2 V@23,120"};
        // On the rotary picture the pre-heater label sits lower, at 23,300.
        QTest::newRow("module 7, rotary: pre-heater high") << Rotary + cmds + "40550=7"
            << QStringList{"ImageRODD", "ImageRO", "ImageROBAinExt"} << QStringList{"LabelBAinExt1=3.2 V@23,300"};
        QTest::newRow("internal electric pre-heater, plate") << Plate + cmds + "40022=1"
            << QStringList{"ImageCFDD", "ImageCF", "ImageCFKWinInt"} << QStringList{"LabelKWinInt1=20 %@87,120"};
        QTest::newRow("internal electric pre-heater, rotary") << Rotary + cmds + "40022=1"
            << QStringList{"ImageRODD", "ImageRO", "ImageROKWinInt"} << QStringList{"LabelKWinInt1=20 %@87,300"};
        // The Mural unit shows its electric pre-heater with the KWinExt layer and label at 23,120
        // instead of KWinInt at 87,120.
        QTest::newRow("wall-mounted: pre-heater outside") << Mural + cmds + "40022=1"
            << QStringList{"ImageCFDD", "ImageCF", "ImageCFKWinExt"} << QStringList{"LabelKWinExt1=20 %@23,120"};
        QTest::newRow("pre-heater 2 is not electric") << Plate + cmds + "40022=2"
            << QStringList{"ImageCFDD", "ImageCF"} << QStringList{};
        // Here 40175=100 is still shown (10.0 V), while 40188=101 blanks the % label. The label
        // stays visible at its place.
        QTest::newRow("command above 100 blanks the label") << Plate + "40550=6 40188=101 40175=100"
            << QStringList{"ImageCFDD", "ImageCF", "ImageBAmExt", "ImageKWoutExt"}
            << QStringList{"LabelBAmExt1=10.0 V@307,225", "LabelKWoutExt1=@287,125"};
    }
    void batteries()
    {
        QFETCH(QString, words);
        QFETCH(QStringList, layers);
        QFETCH(QStringList, labels);
        refresh(words);
        QCOMPARE(t->visu()->layers(), layers);
        QCOMPARE(shownPlaced(BatteryLabels), labels);
    }

    // CTin damper layers and the three red state messages.
    void damperAndMessages_data()
    {
        QTest::addColumn<QString>("words");
        QTest::addColumn<QStringList>("layers");
        QTest::addColumn<QStringList>("messages");
        // 40085=2 and 40519=1 alone say nothing without a damper (40024) or the other flags the
        // later rows set.
        QTest::newRow("no damper, nothing to say") << Plate + "40085=2 40519=1"
            << QStringList{"ImageCFDD", "ImageCF"} << QStringList{};
        QTest::newRow("plate, damper closed") << Plate + "40024=1"
            << QStringList{"ImageCFDD", "ImageCF", "ImageCFCTgClose", "ImageCTdClose"} << QStringList{};
        // 40085=1 gives the Open layers plus the "CTin Opening" message. With 40085=2 the layers
        // are Open and there is no message.
        QTest::newRow("rotary, damper opening") << Rotary + "40024=1 40085=1"
            << QStringList{"ImageRODD", "ImageRO", "ImageROCTgOpen", "ImageCTdOpen"}
            << QStringList{"LabelCTenMouvement=CTin Opening"};
        QTest::newRow("plate, damper open") << Plate + "40024=1 40085=2"
            << QStringList{"ImageCFDD", "ImageCF", "ImageCFCTgOpen", "ImageCTdOpen"} << QStringList{};
        // Single flow has one damper layer, and it is placed before ImageSF.
        QTest::newRow("single flow, damper open") << SingleSC + "40024=1 40085=2"
            << QStringList{"ImageSFDD", "ImageSFCTopen", "ImageSF"} << QStringList{};
        QTest::newRow("single flow, damper closed") << SingleSC + "40024=1"
            << QStringList{"ImageSFDD", "ImageSFCTclose", "ImageSF"} << QStringList{};
        // The frost message needs both 40519=1 and 40083=3. The idle row below, with 40519 alone,
        // shows nothing.
        QTest::newRow("post-ventilation, frost reduction active") << Plate + "40086=1 40519=1 40083=3"
            << QStringList{"ImageCFDD", "ImageCF"}
            << QStringList{"LabelPostVentil=Post-ventilation", "LabelAFactive=AF ON - supply airflow reduced"};
        QTest::newRow("frost reduction enabled but idle") << Plate + "40519=1"
            << QStringList{"ImageCFDD", "ImageCF"} << QStringList{};
    }
    void damperAndMessages()
    {
        QFETCH(QString, words);
        QFETCH(QStringList, layers);
        QFETCH(QStringList, messages);
        refresh(words);
        QCOMPARE(t->visu()->layers(), layers);
        const QStringList names{"LabelPostVentil", "LabelCTenMouvement", "LabelAFactive"};
        QCOMPARE(shown(names), messages);
        // Checks the colour of all three message labels, the hidden ones included.
        for (const QString &n : names)
            QCOMPARE(label(n).value("color").toString(), QStringLiteral("#FF0000"));
    }

    // Nothing of an earlier refresh survives the next one.
    void refreshStartsAfresh()
    {
        // The first refresh turns on module 3, the damper, post-ventilation, a flow, T8 and
        // post-cooling. Module 3 puts T8 at 290,240,C.
        refresh(Plate + "40550=3 40024=1 40086=1 40065=10 40162=50 40090=1");
        QCOMPARE(placement("LabelVisuT8"), QStringLiteral("290,240,C"));
        // A bare rotary image must clear all of that. Layers, battery labels, messages and T8's
        // place all return to their rotary defaults.
        refresh(Rotary);
        QCOMPARE(t->visu()->layers(), QStringList({"ImageRODD", "ImageRO"}));
        QCOMPARE(shownPlaced(BatteryLabels), QStringList());
        QCOMPARE(shown({"LabelPostVentil", "LabelVisuT8"}), QStringList());
        QCOMPARE(placement("LabelVisuT8"), QStringLiteral("185,360,L"));
    }

    // The view hears of a refresh only what changed: nothing when the inputs are the same, the
    // one property of the one label when one value changed.
    void changedOnlyOnChange()
    {
        refresh(Plate);
        // The counter is attached only after a first refresh, so the initial build of every label
        // is not counted.
        SignalCount signals_(t->visu());
        refresh(Plate);
        // An identical second refresh must emit nothing.
        QCOMPARE(signals_.take(), QStringList());
        // Changing only 40155 from 0 to 1 alters only T1's text, so a single textChanged is
        // expected.
        refresh(Plate + "40155=1");
        QCOMPARE(signals_.take(), QStringList({"textChanged of LabelVisuT1"}));
        // A new language is a new input even when no register changed.
        t->language.setIndex(1);
        // Only RefreshVisu is needed here, because no register changed. The headings must still be
        // re-emitted in the new language.
        t->visu()->RefreshVisu();
        QVERIFY(signals_.take().contains("textChanged of Label1"));
    }

    // Unit name: two characters per register, high byte first, ending at the first NUL.
    void unitName_data()
    {
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("name");
        // High byte first: 0x4100 gives "A", then a NUL that ends the name.
        QTest::newRow("A then NUL") << "40010=0x4100" << "A";
        // An empty image gives an empty name. The header then reads the address followed by a
        // space.
        QTest::newRow("empty") << "" << "";
        // Eight registers from 40010 to 40017 carry sixteen characters, the longest name checked.
        QTest::newRow("all sixteen") << "40010=0x4142 40011=0x4344 40012=0x4546 40013=0x4748 40014=0x494A "
                                        "40015=0x4B4C 40016=0x4D4E 40017=0x4F50" << "ABCDEFGHIJKLMNOP";
        // The NUL in the high byte of 40011 ends the name there, so the later 40012 is ignored.
        QTest::newRow("stops at the first NUL") << "40010=0x4142 40011=0x0043 40012=0x4445" << "AB";
        QTest::newRow("NUL in the low byte") << "40010=0x5831 40011=0x3200" << "X12";
        // The row name treats bytes as Latin-1, so 0xE9 becomes "é".
        QTest::newRow("Latin-1 bytes") << "40010=0x43E9 40011=0x6C69" << QString::fromUtf8("Céli");
    }
    void unitName()
    {
        QFETCH(QString, words);
        QFETCH(QString, name);
        refresh(words);
        // RefreshVisu inside refresh() does not read the name. RefreshUnitName must run, and it
        // must run before the second RefreshVisu for the header to include the name.
        t->visu()->RefreshUnitName();
        QCOMPARE(t->UnitName, name);
        // The name is also stored in the settings under the device address.
        QCOMPARE(t->settings.unitName(t->DeviceIp), name);
        t->visu()->RefreshVisu();
        QCOMPARE(label("LabelComIp").value("text").toString(), "192.168.1.1 " + name);
    }

    // The name is remembered for the address at every cycle, but the file is written only when
    // the pair changes.
    void unitNameWrittenOnChange()
    {
        t->DeviceIp = QStringLiteral("10.1.2.3");
        refresh("40010=0x4142");
        t->visu()->RefreshUnitName();
        QCOMPARE(t->settings.unitName("10.1.2.3"), QStringLiteral("AB"));
        // Deleting the settings file makes a later write visible: if the file comes back,
        // something was written.
        QVERIFY(QFile::remove(t->settings.filePath()));
        t->visu()->RefreshUnitName();                 // same name: no write
        QVERIFY(!QFile::exists(t->settings.filePath()));
        refresh("40010=0x4143");
        t->visu()->RefreshUnitName();                 // new name: written
        QCOMPARE(t->settings.unitName("10.1.2.3"), QStringLiteral("AC"));
        // Changing the address alone counts as a new address and name pair, so the same name is
        // written under the new address.
        t->DeviceIp = QStringLiteral("10.1.2.4");     // another unit, same name: written too
        t->visu()->RefreshUnitName();
        QCOMPARE(t->settings.unitName("10.1.2.4"), QStringLiteral("AC"));
    }

    // An image emptied by a lost connection holds no name: the remembered one stays, on
    // screen and in the settings file.
    void unitNameKeptWhenTheImageIsEmptied()
    {
        t->DeviceIp = QStringLiteral("10.1.2.3");
        refresh("40010=0x4142");
        t->visu()->RefreshUnitName();
        // After clear() the image holds no name, and RefreshUnitName must keep both the member and
        // the stored value.
        t->image.clear();
        t->visu()->RefreshUnitName();
        QCOMPARE(t->UnitName, QStringLiteral("AB"));
        QCOMPARE(t->settings.unitName("10.1.2.3"), QStringLiteral("AB"));
        // Half a name read (its first block only) is no name either.
        t->image.store(40010, {0x5859, 0x5A00});
        t->visu()->RefreshUnitName();
        QCOMPARE(t->settings.unitName("10.1.2.3"), QStringLiteral("AB"));
    }

    // Only block 1 read since the connection: the temperatures of block 2 are unknown ("–"), not
    // 0.0 °C; the flows of block 1 are facts. Block 2 failing for long dims what it showed.
    void unreadAndStaleValues()
    {
        t->image.clear();
        // Block 1 is 110 words starting at 40001, so index i is register 40001+i: index 2 is 40003
        // (plate), 64 is 40065 and 72 is 40073.
        QVector<quint16> block1(110, 0);
        block1[2] = 26000;    // 40003
        block1[64] = 1500;    // 40065 supply
        block1[72] = 1400;    // 40073 exhaust
        t->image.store(40001, block1);
        t->poller.RefreshVariables();
        t->visu()->RefreshVisu();
        // The temperatures sit in block 2, which has not been read yet. T2 shows "–", not "0.0°C".
        QCOMPARE(label("LabelVisuT2").value("text").toString(), QString::fromUtf8("T2: –"));
        // Block 1 was read, so exhaust 1400 is shown as a fact.
        QVERIFY(label("Label2").value("text").toString().startsWith("1400 "));
        QVERIFY(!label("LabelVisuT2").value("stale").toBool());

        // Block 2 is stored once as 81 words from 40150, all 215, so T2 reads 21.x from then on.
        t->image.store(40150, QVector<quint16>(81, 215));
        // Four cycles in which only block 1 is stored leave block 2 old enough to be marked stale,
        // while its last values stay shown.
        for (int cycle = 0; cycle < 4; ++cycle) {
            t->image.beginCycle();
            t->image.store(40001, block1);   // block 1 answers, block 2 does not
        }
        t->visu()->RefreshVisu();
        QVERIFY(label("LabelVisuT2").value("text").toString().startsWith("T2: 21"));
        QVERIFY(label("LabelVisuT2").value("stale").toBool());
        // Block 1 was stored every cycle, so its flow labels stay fresh.
        QVERIFY(!label("Label2").value("stale").toBool());
    }

    // After a disconnection the address line is empty until the next refresh.
    void connectionClosedClearsHeader()
    {
        refresh("40010=0x4100");
        t->visu()->RefreshUnitName();
        t->visu()->RefreshVisu();
        QCOMPARE(label("LabelComIp").value("text").toString(), QStringLiteral("192.168.1.1 A"));
        // ConnectionClosed alone must empty the header. No refresh follows.
        t->visu()->ConnectionClosed();
        QCOMPARE(label("LabelComIp").value("text").toString(), QString());
    }

    // Headings follow the language.
    void headingsInFrench()
    {
        // The language must be set before the refresh that builds the headings.
        t->language.setIndex(1);
        refresh(Plate + "40090=1 40162=215");
        QCOMPARE(shown({"Label1", "Label5"}), QStringList({"Label1=Extraction", "Label5=Soufflage"}));
        // Single flow with two fans switches the headings to the per-fan texts in French as well.
        refresh(SingleF + "40423=2");
        QCOMPARE(shown({"Label1", "Label5"}), QStringList({"Label1=Ventilateur 1", "Label5=Ventilateur 2"}));
    }
};

// Creates the application and runs every private slot in declaration order, with initTestCase
// first and init/cleanup around each test.
QTEST_MAIN(TestVisuModel)
#include "tst_visumodel.moc"
