// The Base tab's rules as tables: the modes a unit offers and what choosing one writes and
// shows, the LS rows, the temperature rows, the initialisation results and the sub-pages per
// level.
#include "pages/config/BaseModeRules.h"

#include <QtTest>

using namespace BaseMode;

// Lets DerivedState be carried in QVariant and QTest data columns; the tables below pass flag
// strings instead and build the state with unit().
Q_DECLARE_METATYPE(DerivedState)

namespace {
// Builds a unit from space-separated tokens, and unknown tokens are ignored. Any SF token sets SF,
// REC_HR is its inverse, and any of HEAT, COOL or FREE sets COMFORT. For example, "SF2D BW" gives
// BW_NO_SENSOR, SF, SF2D and SF2 true, and REC_HR false.
DerivedState unit(const QString &flags)
{
    DerivedState s;
    // SkipEmptyParts makes "" an empty list, so every flag stays false: a double-flow unit with a
    // sensor.
    const QStringList f = flags.split(' ', Qt::SkipEmptyParts);
    s.BW_NO_SENSOR = f.contains("BW");
    s.SF = f.contains("SF") || f.contains("SF1") || f.contains("SF2D") || f.contains("SF2I");
    s.REC_HR = !s.SF;
    s.SF1 = f.contains("SF1");
    s.SF2D = f.contains("SF2D");
    s.SF2I = f.contains("SF2I");
    s.SF2 = s.SF2D || s.SF2I;
    s.FANS_2 = f.contains("FANS_2");
    s.COIL_POST_HEAT = f.contains("HEAT");
    s.COIL_POST_COOL = f.contains("COOL");
    s.FREE_COOL = f.contains("FREE");
    s.COMFORT = s.COIL_POST_HEAT || s.COIL_POST_COOL || s.FREE_COOL;
    s.COMPATIBLE_24 = f.contains("C24");
    return s;
}
} // namespace

// Each slot pair is a QTest data table plus a test function that runs once per row.
class TestBaseModeRules : public QObject {
    Q_OBJECT
private slots:
    void modeList_data()
    {
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QString>("items");
        // Items are text:tag in list order. With BW, TQ:6 takes the place of CA:1, and CPf:3
        // appears only on a single-flow unit without BW.
        QTest::newRow("double-flow") << "" << "OFF:0 CA:1 LS:2 CP:4";
        QTest::newRow("double-flow, torque") << "BW" << "OFF:0 LS:2 CP:4 TQ:6";
        QTest::newRow("single-flow") << "SF1" << "OFF:0 CA:1 LS:2 CPf:3 CP:4";
        QTest::newRow("single-flow, torque") << "SF1 BW" << "OFF:0 LS:2 CP:4 TQ:6";
    }
    void modeList()
    {
        QFETCH(QString, flags);
        QStringList got;
        // The items are joined into one string, so the comparison checks their order as well as
        // their content.
        for (const ModeItem &i : ModeList(unit(flags)))
            got << QStringLiteral("%1:%2").arg(i.text).arg(i.tag);
        QTEST(got.join(' '), "items");
    }

    void modeChoice_data()
    {
        QTest::addColumn<QString>("flags");
        QTest::addColumn<int>("tag");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("page");
        // The value is what ModeValue writes for the chosen tag, so tags 1 and 6 swap to suit the
        // sensor flag. Tag 3 falls back to 4 and the CPs page unless the unit is single-flow
        // without BW. Tag 5 keeps its value but has no page.
        QTest::newRow("OFF") << "" << 0 << 0 << int(OffPage);
        QTest::newRow("CA") << "" << 1 << 1 << int(CaPage);
        QTest::newRow("CA item on a torque unit") << "BW" << 1 << 6 << int(CaPage);
        QTest::newRow("TQ") << "BW" << 6 << 6 << int(CaPage);
        QTest::newRow("TQ item with a sensor") << "" << 6 << 1 << int(CaPage);
        QTest::newRow("LS") << "" << 2 << 2 << int(LsPage);
        QTest::newRow("CPf, single-flow") << "SF1" << 3 << 3 << int(CPfPage);
        QTest::newRow("CPf item, torque single-flow") << "SF1 BW" << 3 << 4 << int(CPsPage);
        QTest::newRow("CPf item, double-flow") << "" << 3 << 4 << int(CPsPage);
        QTest::newRow("CP") << "SF1" << 4 << 4 << int(CPsPage);
        QTest::newRow("no page for 5") << "" << 5 << 5 << int(NoPage);
    }
    void modeChoice()
    {
        QFETCH(QString, flags);
        QFETCH(int, tag);
        // Each call gets its own freshly built DerivedState from the same flags.
        QTEST(ModeValue(tag, unit(flags)), "value");
        QTEST(int(PageOfTag(tag, unit(flags))), "page");
    }

    void linkedExhaust_data()
    {
        QTest::addColumn<int>("supply");
        QTest::addColumn<int>("ratio");
        QTest::addColumn<qint64>("exhaust");
        // The exhaust is supply × ratio / 100, rounded half to even. For example, 5 × 50 / 100 =
        // 2.5 gives 2, and 15 × 50 / 100 = 7.5 gives 8. The last row gives 654694.65, which rounds
        // to 654695, beyond quint16, so the result column is qint64.
        QTest::newRow("15000 at 90 %") << 15000 << 90 << qint64(13500);
        QTest::newRow("12000 at 95 %") << 12000 << 95 << qint64(11400);
        QTest::newRow("tie to even, down") << 5 << 50 << qint64(2);
        QTest::newRow("tie to even, up") << 15 << 50 << qint64(8);
        QTest::newRow("above the register") << 65535 << 999 << qint64(654695);
    }
    void linkedExhaust()
    {
        QFETCH(int, supply);
        QFETCH(int, ratio);
        QTEST(LinkedExhaust(quint16(supply), quint16(ratio)), "exhaust");
    }

    void lsRows_data()
    {
        QTest::addColumn<QString>("flags");
        // K3Index reads the signal from 40505 and the stream code from 40584. Signal 0 gives 0.
        // Signal 1 gives 1 for code 0 and 2 for code 1. Signal 2, or code 7, gives -1.
        QTest::addColumn<int>("k3Signal");
        QTest::addColumn<int>("k3OnSupply");
        QTest::addColumn<int>("k3Index");
        QTest::addColumn<QString>("rows");   // ratio / sleep shown, or "keep"
        QTest::newRow("double-flow, no K3") << "" << 0 << 1 << 0 << "ratio sleep";
        QTest::newRow("double-flow, K3 exhaust") << "" << 1 << 0 << 1 << "";
        QTest::newRow("double-flow, K3 supply") << "" << 1 << 1 << 2 << "ratio";
        // "keep" means LsRowVisibility reports the rows as unknown, and the test does not check
        // ratio or sleep.
        QTest::newRow("double-flow, no item") << "" << 2 << 0 << -1 << "keep";
        QTest::newRow("double-flow, K3 on another code") << "" << 1 << 7 << -1 << "keep";
        // These rows differ from the double-flow row with the same index, which shows that the
        // single-flow type also decides which rows are shown.
        QTest::newRow("SF2D") << "SF2D" << 1 << 1 << 2 << "ratio sleep";
        QTest::newRow("SF2I") << "SF2I" << 0 << 0 << 0 << "";
        QTest::newRow("SF1") << "SF1" << 0 << 0 << 0 << "sleep";
    }
    void lsRows()
    {
        QFETCH(QString, flags);
        QFETCH(int, k3Signal);
        QFETCH(int, k3OnSupply);
        QFETCH(int, k3Index);
        QFETCH(QString, rows);
        // Only the two K3 words are set, and every other register keeps the image's default.
        RegisterImage image;
        image.setWord(40505, quint16(k3Signal));
        image.setWord(40584, quint16(k3OnSupply));
        QCOMPARE(K3Index(image), k3Index);
        const LsRows r = LsRowVisibility(unit(flags), k3Index);
        if (rows == QLatin1String("keep")) {
            QVERIFY(!r.known);
            return;
        }
        QVERIFY(r.known);
        QCOMPARE(r.ratio, rows.contains("ratio"));
        QCOMPARE(r.sleep, rows.contains("sleep"));
    }

    void temperatureRows_data()
    {
        QTest::addColumn<QString>("flags");
        QTest::addColumn<int>("neutralBand");   // 40589
        QTest::addColumn<QString>("rows");      // text:register:shown per row
        // The neutral-band layout (texts 393–395 on 40425, 40590 and 40591) appears only when
        // 40589 is nonzero and C24 is set. Otherwise the rows follow HEAT, COOL and FREE in turn.
        // In the band layout, the last two rows show regardless of those flags.
        QTest::newRow("heating only") << "HEAT" << 0 << "105:40425:1 106:40447:0 50:40454:0";
        QTest::newRow("cooling and free cooling") << "COOL FREE" << 0 << "105:40425:0 106:40447:1 50:40454:1";
        QTest::newRow("neutral band chosen") << "HEAT C24" << 1 << "393:40425:1 394:40590:1 395:40591:1";
        QTest::newRow("neutral band, no heater") << "FREE C24" << 1 << "393:40425:0 394:40590:1 395:40591:1";
        QTest::newRow("band flag without the firmware") << "HEAT" << 1 << "105:40425:1 106:40447:0 50:40454:0";
        QTest::newRow("firmware without the band") << "HEAT COOL C24" << 0 << "105:40425:1 106:40447:1 50:40454:0";
    }
    void temperatureRows()
    {
        QFETCH(QString, flags);
        QFETCH(int, neutralBand);
        RegisterImage image;
        image.setWord(40589, quint16(neutralBand));
        QStringList got;
        for (const TemperatureRow &r : TemperatureRows(image, unit(flags)))
            got << QStringLiteral("%1:%2:%3").arg(r.text).arg(r.reg).arg(int(r.shown));
        QTEST(got.join(' '), "rows");
    }

    void initialisation_data()
    {
        QTest::addColumn<QString>("flags");
        QTest::addColumn<int>("currentMode");
        QTest::addColumn<QList<quint32>>("shown");   // supply flow, supply Pa, exhaust flow, exhaust Pa
        // Mode 1 shows the reference words 40061–40064. Mode 9 shows 40065/40066 and 40073/40074.
        // With FANS_2 and no BW, 700 and 600 are added to the flows, giving 1500 + 700 = 2200 and
        // 1400 + 600 = 2000, while the pressures are unchanged.
        QTest::newRow("references") << "FANS_2" << 1 << QList<quint32>{1000, 120, 900, 110};
        QTest::newRow("running, one fan per stream") << "" << 9 << QList<quint32>{1500, 130, 1400, 125};
        QTest::newRow("running, two fans per stream") << "FANS_2" << 9 << QList<quint32>{2200, 130, 2000, 125};
        QTest::newRow("running, two fans without sensors") << "FANS_2 BW" << 9 << QList<quint32>{1500, 130, 1400, 125};
    }
    void initialisation()
    {
        QFETCH(QString, flags);
        QFETCH(int, currentMode);
        QFETCH(QList<quint32>, shown);
        RegisterImage image;
        // regs and values pair by index, and the loop bound of 10 matches both arrays.
        const int regs[] = {40061, 40062, 40063, 40064, 40065, 40066, 40069, 40073, 40074, 40077};
        const quint16 values[] = {1000, 120, 900, 110, 1500, 130, 700, 1400, 125, 600};
        for (int i = 0; i < 10; ++i)
            image.setWord(regs[i], values[i]);
        // 40052 holds the current mode, and the test expects running only when it is 9.
        image.setWord(40052, quint16(currentMode));
        const InitialisationStatus st = Initialisation(image, unit(flags));
        QCOMPARE(st.running, currentMode == 9);
        // The extra parentheses keep the commas in the braced list from splitting the QCOMPARE
        // macro arguments.
        QCOMPARE((QList<quint32>{st.supplyFlow, st.supplyPressure, st.exhaustFlow, st.exhaustPressure}), shown);
    }

    void subPages_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QString>("pages");   // main alarm temperature dots
        // The digits are main, alarm, temperature and dots. Main appears from view 1 on,
        // temperature additionally needs COMFORT, and alarm and dots appear from view 2.
        QTest::newRow("normal") << 0 << "HEAT" << "0000";
        QTest::newRow("advanced") << 1 << "" << "1000";
        QTest::newRow("advanced, comfort") << 1 << "HEAT" << "1010";
        QTest::newRow("installer") << 2 << "" << "1101";
        QTest::newRow("installer, comfort") << 2 << "FREE" << "1111";
        QTest::newRow("factory, comfort") << 3 << "COOL" << "1111";
    }
    void subPages()
    {
        QFETCH(int, view);
        QFETCH(QString, flags);
        // The int column is cast to UserView, so the views are numbered 0 to 3.
        const SubPages p = ModeSubPages(UserView(view), unit(flags));
        QTEST(QStringLiteral("%1%2%3%4").arg(int(p.main)).arg(int(p.alarm)).arg(int(p.temperature)).arg(int(p.dots)),
              "pages");
    }
};

// No QApplication is created. The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_APPLESS_MAIN(TestBaseModeRules)
#include "tst_basemoderules.moc"
