// The Diagnostics page as data: fill the register image, compute the view, read the tabs, the
// alarm list and the grids in English.
#include "pages/diagnostics/DiagnosticsView.h"

#include "i18n/Catalogue.h"
#include "support/ImageWords.h"

#include <QtTest>

namespace {
// Register images are written as "reg=value ..." (value decimal or 0x hex).
const QString Plate = QStringLiteral("40003=26000 ");
// Besides the family code, this image sets 40027 to 1; with it the IN12 row of the I/O grid shows
// T6 (the "IN12 is T6 on a rotary unit" case), while the plate image needs 40025=1 for the same
// row.
const QString Rotary = QStringLiteral("40003=26001 40027=1 ");
const QString Mural = QStringLiteral("40003=26002 ");   // DM
// The tab, I/O and bypass cases use this family where something disappears: no T° tab, IN5 and the
// bypass "Not applicable".
const QString SingleF = QStringLiteral("40003=26003 ");
// This family keeps the T° tab but shows OUT1 as "Not applicable" and, with 40423=1, only the
// first fan row of the flows grid.
const QString SingleSC = QStringLiteral("40003=26004 ");
// A plate unit whose firmware speaks to CP sensors on the COM bus, in mode CP with such a sensor.
const QString CpCom = QStringLiteral("40003=26000 40005=2 40006=7 40007=2 40611=1 40426=4 40190=120 40191=95 ");
} // namespace

// Each case fills the register image from a word list, derives the state from it and computes the
// whole view with the catalogue texts in the chosen locale; no unit and no page model take part,
// so the view is checked as plain data.
class TestDiagnosticsView : public QObject {
    Q_OBJECT
    Catalogue m_catalogue;
    // One image shared by all cases; the cases that need unread or stale words shape it by hand
    // with clear, store, setWord and beginCycle instead of filling it.
    RegisterImage m_image;
    // The temperatures case switches this to another language for one computation and restores
    // English right after, so every other case formats numbers with a decimal point.
    QLocale m_locale{QLocale::English, QLocale::UnitedKingdom};

    // Expected strings are built from the same catalogue lookup (column 0) the view uses, so the
    // cases follow the catalogue's wording instead of fixing it here.
    QString GetTrad(int n) const { return m_catalogue.text(n, 0); }

    DiagnosticsTexts texts(const DerivedState &s) const
    {
        // The second lookup also takes the derived state's BW_NO_SENSOR and L_S; s is captured by
        // copy, so the returned texts do not refer to the caller's local state, while this is
        // captured for the catalogue.
        return DiagnosticsTexts{[this](int n) { return GetTrad(n); },
                                [this, s](int ca, int tq) { return m_catalogue.textQ(ca, tq, s.BW_NO_SENSOR, s.L_S, 0); },
                                m_locale};
    }

    // previous hands an earlier view to the computation; cells whose new value the controller does
    // not define then keep that view's text (see undefinedDamperStatesKeepTheCell).
    DiagnosticsView compute(const QString &words, UserView view = UserView::Normal,
                            const DiagnosticsView *previous = nullptr)
    {
        ImageWords::fill(m_image, words);
        return computeOnImage(view, previous);
    }
    // Used when a case has already shaped the image and must not refill it, so the words' read and
    // stale marks stay as set.
    DiagnosticsView computeOnImage(UserView view = UserView::Normal, const DiagnosticsView *previous = nullptr)
    {
        // The derived state comes first because both the computation and the text lookups read it.
        const DerivedState s = RefreshVariables(m_image);
        return ComputeDiagnosticsView(m_image, s, view, texts(s), previous);
    }

    // The rows that hold any text: "n: a|b|c".
    static QStringList shown(const DiagnosticsGrid &g)
    {
        QStringList out;
        for (int r = 0; r < g.rows.size(); ++r) {
            QStringList cells;
            bool any = false;
            for (const GridCell &c : g.rows[r]) {
                cells << c.text;
                any = any || !c.text.isEmpty();
            }
            // Rows with only empty cells are dropped but the row index is kept, so with one fan
            // per stream the result reads "0: ..." and "2: ..." with no row 1; the double space
            // after the colon is one from the format and one leading the label cell.
            if (any)
                out << QStringLiteral("%1: %2").arg(r).arg(cells.join('|'));
        }
        return out;
    }
    static QString row(const DiagnosticsGrid &g, int r)
    {
        QStringList cells;
        // value() gives an empty row for an index past the grid, so an out-of-range row compares
        // as an empty string instead of failing inside the helper.
        for (const GridCell &c : g.rows.value(r))
            cells << c.text;
        return cells.join('|');
    }
    // Only the entry texts; heights and stale marks are checked by the cases that need them.
    static QStringList entryTexts(const AlarmList &list)
    {
        QStringList out;
        for (const AlarmEntry &e : list.entries)
            out << e.text;
        return out;
    }

private slots:
    // Opened once for the whole run; every GetTrad and text lookup relies on it.
    void initTestCase() { QVERIFY(m_catalogue.open()); }

    void tabs_data()
    {
        QTest::addColumn<QString>("words");
        QTest::addColumn<UserView>("view");
        QTest::addColumn<QStringList>("visible");
        const QStringList all = {"Alarms", "Flows", "T°", "I/O"};
        QTest::newRow("normal user") << Plate << UserView::Normal << all;
        QTest::newRow("advanced user") << Plate << UserView::Advanced << all;
        QTest::newRow("installer") << Plate << UserView::Installer << all;
        // Only the factory level adds the register tab, after the four others.
        QTest::newRow("factory sees the registers") << Plate << UserView::Factory << all + QStringList{"Register"};
        QTest::newRow("family F has no T° tab") << SingleF << UserView::Normal << QStringList{"Alarms", "Flows", "I/O"};
        QTest::newRow("family F at factory level")
            << SingleF << UserView::Factory << QStringList{"Alarms", "Flows", "I/O", "Register"};
        QTest::newRow("the other single-flow family keeps it") << SingleSC << UserView::Normal << all;
    }
    void tabs()
    {
        QFETCH(QString, words);
        QFETCH(UserView, view);
        QFETCH(QStringList, visible);
        const DiagnosticsView v = compute(words, view);
        // Hidden tabs stay in the list with visible false, so the count is the same at every level
        // and family and a tab keeps its index.
        QCOMPARE(v.tabs.size(), DiagnosticsTabCount);
        QStringList captions;
        for (const DiagnosticsTabView &t : v.tabs)
            if (t.visible)
                captions << t.caption;
        QCOMPARE(captions, visible);
    }

    // Alarm n = 16 x (word - 40300) + bit has the text 200 + n; the list runs word by word, bit
    // by bit. Expected entries: "prefix=text number".
    void alarmList_data()
    {
        QTest::addColumn<QString>("words");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("bits 0 and 6 of the first word") << "40300=0x0041" << QStringList{"40300-0=200", "40300-6=206"};
        // Word 40304 bit 15 is alarm 16 × 4 + 15 = 79, hence text 279.
        QTest::newRow("last bit of the last word has the text -") << "40304=0x8000" << QStringList{"40304-15=279"};
        // Word order wins over the order of the input: 40303 bit 4 is 16 × 3 + 4 = 52 (text 252),
        // and 40304 bit 0, written first, still comes last as 64.
        QTest::newRow("across the words, in word order")
            << "40304=0x0001 40300=0x8000 40301=0x0001 40303=0x0010"
            << QStringList{"40300-15=215", "40301-0=216", "40303-4=252", "40304-0=264"};
        // 40302 bit 12 gives 16 × 2 + 12 = 44, text 244.
        QTest::newRow("third word") << "40302=0x1001" << QStringList{"40302-0=232", "40302-12=244"};
        QTest::newRow("the unnamed bits of the second word") << "40301=0x000C" << QStringList{"40301-2=218", "40301-3=219"};
        QTest::newRow("every bit of a word")
            << "40303=0xFFFF"
            << QStringList{"40303-0=248",  "40303-1=249",  "40303-2=250",  "40303-3=251", "40303-4=252",  "40303-5=253",
                           "40303-6=254",  "40303-7=255",  "40303-8=256",  "40303-9=257", "40303-10=258", "40303-11=259",
                           "40303-12=260", "40303-13=261", "40303-14=262", "40303-15=263"};
        // Words 40299 and 40305 lie outside the five alarm words, so the list is read but holds
        // only the no-alarm text.
        QTest::newRow("a word past the alarms is no alarm") << "40305=0xFFFF 40299=0xFFFF" << QStringList{};
    }
    void alarmList()
    {
        QFETCH(QString, words);
        QFETCH(QStringList, expected);
        const AlarmList list = compute(words).alarms;
        QCOMPARE(list.state, AlarmListState::Read);
        QStringList want;
        for (const QString &e : expected) {
            const QStringList parts = e.split('=');
            // An entry is the register and bit, a carriage return (character 13), then the alarm
            // text.
            want << parts[0] + QChar(13) + GetTrad(parts[1].toInt());
        }
        // An empty expectation means the one entry with text 304 that a read list with no bit set
        // holds.
        if (want.isEmpty())
            want << GetTrad(304);
        QCOMPARE(entryTexts(list), want);
        for (const AlarmEntry &e : list.entries)
            QVERIFY(!e.stale);
    }

    // The words were never read, or their block keeps failing: the list never claims "no alarm".
    void alarmsNotRead()
    {
        // Nothing read at all: the state is Unknown and the single entry is the fixed English
        // notice.
        m_image.clear();
        AlarmList list = computeOnImage().alarms;
        QCOMPARE(list.state, AlarmListState::Unknown);
        QCOMPARE(entryTexts(list), QStringList{"Alarms unknown: not read from the unit"});

        // One word short of the five: still unknown, whatever the others hold.
        m_image.store(40300, {0x0041, 0, 0, 0});
        list = computeOnImage().alarms;
        QCOMPARE(list.state, AlarmListState::Unknown);
        QCOMPARE(entryTexts(list), QStringList{GetTrad(1008)});

        // Reading the fifth word completes the block and the list becomes Read.
        m_image.setWord(40304, 0);
        QCOMPARE(computeOnImage().alarms.state, AlarmListState::Read);
    }

    void staleAlarms_data()
    {
        QTest::addColumn<QString>("words");
        QTest::addColumn<QStringList>("expected");
        // Stale with no bit set: the notice alone, never the no-alarm text.
        QTest::newRow("none set: unknown, not no alarm") << "" << QStringList{GetTrad(1008)};
        QTest::newRow("the last alarms read follow the notice")
            << "40300=0x0040" << QStringList{GetTrad(1008), "40300-6" + QString(QChar(13)) + GetTrad(206)};
    }
    void staleAlarms()
    {
        QFETCH(QString, words);
        QFETCH(QStringList, expected);
        ImageWords::fill(m_image, words);
        // Three failed cycles are tolerated; the fourth makes the words stale.
        for (quint32 i = 0; i < RegisterImage::StaleAfterCycles; ++i)
            m_image.beginCycle();
        // After exactly StaleAfterCycles cycles without the words being refreshed the list is
        // still Read; the next cycle turns it Stale.
        QCOMPARE(computeOnImage().alarms.state, AlarmListState::Read);
        m_image.beginCycle();
        const AlarmList list = computeOnImage().alarms;
        QCOMPARE(list.state, AlarmListState::Stale);
        QCOMPARE(entryTexts(list), expected);
        // In a stale list every entry, the notice included, carries the stale mark.
        for (const AlarmEntry &e : list.entries)
            QVERIFY(e.stale);
    }

    void entryHeight_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("height");
        // The cases fit 50 + 25 × (length / 40) with integer division: 39 gives 50, 40 gives 75,
        // 120 and 159 both give 50 + 25 × 3 = 125.
        QTest::newRow("empty") << 0 << 50;
        QTest::newRow("39 characters") << 39 << 50;
        QTest::newRow("40 characters") << 40 << 75;
        QTest::newRow("120 characters") << 120 << 125;
        QTest::newRow("159 characters") << 159 << 125;
    }
    void entryHeight()
    {
        QFETCH(int, length);
        QFETCH(int, height);
        QCOMPARE(AlarmEntryHeight(QString(length, QLatin1Char('x'))), height);
    }

    // The height counts the register and bit in front of the text: 33 characters of text and
    // "40304-4" with its line break make 41.
    void entryHeightCountsThePrefix()
    {
        const AlarmList list = compute("40304=0x0010").alarms;
        QCOMPARE(list.entries.size(), 1);
        QCOMPARE(GetTrad(268).size(), 33);
        QCOMPARE(list.entries[0].height, 75);
        // An empty image gives the single no-alarm entry, short enough to stay at the base height
        // of 50.
        QCOMPARE(compute("").alarms.entries[0].height, 50);   // "No alarm activated"
    }

    void flows_data()
    {
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("airflowHeader");
        QTest::addColumn<QStringList>("expected");
        // From the expected rows: fan 1 reads flow and pressure from 40065/40066, fan 2 from
        // 40069/40070, fan 3 from 40073/40074, fan 4 from 40077/40078.
        const QString fans = "40065=400 40066=50 40069=410 40070=51 40073=300 40074=40 40077=310 40078=41 ";
        QTest::newRow("one fan per stream") << Plate + fans << "Airflow"
            << QStringList{"0:  Fan 1| 400 m³/h| 50 Pa", "2:  Fan 3| 300 m³/h| 40 Pa"};
        // 40423=2 adds the second fan of each stream as rows 1 and 3; the code 4 case below adds
        // neither.
        QTest::newRow("two fans per stream") << Plate + fans + "40423=2" << "Airflow"
            << QStringList{"0:  Fan 1| 400 m³/h| 50 Pa", "1:  Fan 2| 410 m³/h| 51 Pa",
                           "2:  Fan 3| 300 m³/h| 40 Pa", "3:  Fan 4| 310 m³/h| 41 Pa"};
        QTest::newRow("two fans on another family") << Mural + fans + "40423=2" << "Airflow"
            << QStringList{"0:  Fan 1| 400 m³/h| 50 Pa", "1:  Fan 2| 410 m³/h| 51 Pa",
                           "2:  Fan 3| 300 m³/h| 40 Pa", "3:  Fan 4| 310 m³/h| 41 Pa"};
        QTest::newRow("an arrangement code of 4 is no second fan") << Plate + fans + "40423=4" << "Airflow"
            << QStringList{"0:  Fan 1| 400 m³/h| 50 Pa", "2:  Fan 3| 300 m³/h| 40 Pa"};
        QTest::newRow("single flow, one fan") << SingleSC + fans + "40423=1" << "Airflow"
            << QStringList{"0:  Fan 1| 400 m³/h| 50 Pa"};
        // 40028=1 changes both the header and the flow unit to torque in %, while the pressure
        // column keeps Pa.
        QTest::newRow("without airflow sensor: torque in %") << Plate + fans + "40028=1" << "Torque"
            << QStringList{"0:  Fan 1| 400 %| 50 Pa", "2:  Fan 3| 300 %| 40 Pa"};
        QTest::newRow("litres per second") << Plate + fans + "40585=1" << "Airflow"
            << QStringList{"0:  Fan 1| 400 l/s| 50 Pa", "2:  Fan 3| 300 l/s| 40 Pa"};
        // The CP image sets no fan words, so both fan rows read 0.
        const QStringList fanRows = {"0:  Fan 1| 0 m³/h| 0 Pa", "2:  Fan 3| 0 m³/h| 0 Pa"};
        // The CP rows take their pressure from 40190 (supply, row 4) and 40191 (exhaust, row 5);
        // 40443 picks supply (0), exhaust (1) or both (2).
        QTest::newRow("CP sensor on supply") << CpCom + "40443=0" << "Airflow"
            << fanRows + QStringList{"4:  CP supply|| 120 Pa"};
        QTest::newRow("CP sensor on exhaust") << CpCom + "40443=1" << "Airflow"
            << fanRows + QStringList{"5:  CP exhaust|| 95 Pa"};
        QTest::newRow("CP sensors on both") << CpCom + "40443=2" << "Airflow"
            << fanRows + QStringList{"4:  CP supply|| 120 Pa", "5:  CP exhaust|| 95 Pa"};
        // Each of these cases changes one condition of the CP image (40611, 40426, 40007 or 40443)
        // and both CP rows go empty.
        QTest::newRow("CP rows empty with a 0-10 V sensor") << CpCom + "40443=2 40611=0" << "Airflow" << fanRows;
        QTest::newRow("CP rows empty outside mode CP") << CpCom + "40443=2 40426=1" << "Airflow" << fanRows;
        QTest::newRow("CP rows empty on older firmware") << CpCom + "40443=2 40007=1" << "Airflow" << fanRows;
        QTest::newRow("CP rows empty for another arrangement") << CpCom + "40443=3" << "Airflow" << fanRows;
    }
    void flows()
    {
        QFETCH(QString, words);
        QFETCH(QString, airflowHeader);
        QFETCH(QStringList, expected);
        const DiagnosticsGrid g = compute(words).flows;
        // The first column header is empty; the second names torque or airflow depending on the
        // image.
        QCOMPARE(g.headers, QStringList({QString(), airflowHeader, "Pressure"}));
        // The grid always has DiagnosticsRows::Flows rows, empty ones included; shown() drops
        // those.
        QCOMPARE(g.rows.size(), DiagnosticsRows::Flows);
        QCOMPARE(shown(g), expected);
    }

    // Values never read show as unknown; a block that keeps failing marks its cells stale.
    void unknownAndStaleValues()
    {
        m_image.clear();
        DiagnosticsView v = computeOnImage();
        // Unread values show a dash with their unit kept, and the temperatures and I/O rows a bare
        // dash.
        QCOMPARE(shown(v.flows), QStringList({"0:  Fan 1| – m³/h| – Pa", "2:  Fan 3| – m³/h| – Pa"}));
        QCOMPARE(row(v.temperatures, 0), "T1 - From outdoor|–");
        QCOMPARE(row(v.temperatures, 3), "T4|–");
        QCOMPARE(row(v.inOut, 0), " K1|–");
        QCOMPARE(row(v.inOut, 17), " Bypass|–");

        ImageWords::fill(m_image, Plate + "40065=400 40155=215");
        // One cycle past the limit makes every word stale; then only 40155 is written again, so
        // its block is fresh while the flow words stay stale.
        for (quint32 i = 0; i <= RegisterImage::StaleAfterCycles; ++i)
            m_image.beginCycle();
        m_image.setWord(40155, 215);   // the temperatures' block answered this cycle
        v = computeOnImage();
        // The flow value cell is marked stale, while the label cell next to it never is.
        QCOMPARE(v.flows.rows[0][1], GridCell({" 400 m³/h", true}));
        QCOMPARE(v.flows.rows[0][0].stale, false);
        QCOMPARE(v.temperatures.rows[0][1], GridCell({"21.5°C", false}));
    }

    void temperatures_data()
    {
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("expected");
        QTest::newRow("T1") << "40155=215" << "en" << 0 << "T1 - From outdoor|21.5°C";
        // Temperatures are signed 16-bit tenths: 65531 is -5, shown as -0.5; 65486 is -50, shown
        // as -5.0.
        QTest::newRow("T2 negative below one degree") << "40156=65531" << "en" << 1 << "T2 - From indoor|-0.5°C";
        QTest::newRow("T3") << "40157=0" << "en" << 2 << "T3 - To outdoor|0.0°C";
        QTest::newRow("T4 at -5.0 is the frost sensor") << "40158=65486" << "en" << 3 << "T4 - Antifrost NV|-5.0°C";
        QTest::newRow("T4 at 59.9") << "40158=599" << "en" << 3 << "T4 - Antifrost NV|59.9°C";
        // The T4 label names the frost sensor only from -49.9 to 59.9; 600 (60.0) and 65036
        // (-50.0) fall outside and show plain T4.
        QTest::newRow("T4 at 60.0 is just T4") << "40158=600" << "en" << 3 << "T4|60.0°C";
        QTest::newRow("T4 at -50.0 is just T4") << "40158=65036" << "en" << 3 << "T4|-50.0°C";
        QTest::newRow("T4 at -49.9") << "40158=65037" << "en" << 3 << "T4 - Antifrost NV|-49.9°C";
        QTest::newRow("T5") << "40159=180" << "en" << 4 << "T5 - To indoor|18.0°C";
        // 40160 holds T6, which has no row here, so row 5 is T7 from 40161 and the 999 in 40160 is
        // ignored.
        QTest::newRow("T7 skips T6") << "40160=999 40161=305" << "en" << 5 << "T7 - Antifrost BA+|30.5°C";
        // 32768 is the lowest signed word, -32768, shown as -3276.8.
        QTest::newRow("T8, lowest word") << "40162=32768" << "en" << 6 << "T8 - Antifrost BA-|-3276.8°C";
        // Only the locale changes here; the labels still come from catalogue column 0, in English.
        QTest::newRow("decimal comma") << "40155=215" << "de" << 0 << "T1 - From outdoor|21,5°C";
    }
    void temperatures()
    {
        QFETCH(QString, words);
        QFETCH(QString, language);
        QFETCH(int, row);
        QFETCH(QString, expected);
        m_locale = QLocale(language);
        const DiagnosticsGrid g = compute(Plate + words).temperatures;
        // Restored at once so the next data row starts from English again.
        m_locale = QLocale(QLocale::English, QLocale::UnitedKingdom);
        QCOMPARE(g.headers, QStringList({"Sensors", "Temperatur"}));
        QCOMPARE(g.rows.size(), DiagnosticsRows::Temperatures);
        QCOMPARE(this->row(g, row), expected);
    }

    void inOut_data()
    {
        QTest::addColumn<QString>("words");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("expected");
        // K1 reads 40152 in tenths of a volt; below 1 (0.1 V) and from 100 (10.0 V) it shows the
        // contact from bit 0 of 40150 instead, Closed when set and Open when clear.
        QTest::newRow("K1 below 0.1 V is a contact") << Plate + "40152=0 40150=0x0001" << 0 << " K1|Closed";
        QTest::newRow("K1 with a voltage") << Plate + "40152=55" << 0 << " K1|5.5 V";
        QTest::newRow("K1 at 9.9 V") << Plate + "40152=99 40150=0x0001" << 0 << " K1|9.9 V";
        QTest::newRow("K1 from 10.0 V is a contact") << Plate + "40152=100" << 0 << " K1|Open";
        // K2 is analog for 40052 equal to 2 or 4 and a contact (bit 1 of 40150) for 3.
        QTest::newRow("K2 analog (2)") << Plate + "40052=2 40153=73" << 1 << " K2|7.3 V";
        QTest::newRow("K2 analog (4)") << Plate + "40052=4 40153=100" << 1 << " K2|10.0 V";
        QTest::newRow("K2 contact") << Plate + "40052=3 40153=73 40150=0x0002" << 1 << " K2|Closed";
        // K3 shows volts with 40052=2 and 40505=1, or with 40052=4 and 40443=2; otherwise it is
        // the contact in bit 2.
        QTest::newRow("K3 second 0-10 V input") << Plate + "40052=2 40505=1 40154=12" << 2 << " K3|1.2 V";
        QTest::newRow("K3 without it") << Plate + "40052=2 40505=0 40154=12 40150=0x0004" << 2 << " K3|Closed";
        QTest::newRow("K3 analog with arrangement 2") << Plate + "40052=4 40443=2 40154=80" << 2 << " K3|8.0 V";
        QTest::newRow("K3 contact with arrangement 0") << Plate + "40052=4 40443=0 40154=80" << 2 << " K3|Open";
        // INn is bit n + 2 of 40150: IN1 is bit 3, IN5 bit 7 (0x0080) and IN10 bit 12 (0x1000).
        QTest::newRow("IN1 is bit 3") << Plate + "40150=0x0008" << 3 << " IN1|Closed";
        // 0x0020 sets bit 5, which is IN3, so IN4 reads Open.
        QTest::newRow("IN4 is bit 6") << Plate + "40150=0x0020" << 6 << " IN4|Open";
        QTest::newRow("IN5") << Plate + "40150=0x0080" << 7 << " IN5|Closed";
        QTest::newRow("IN9 on a DM unit") << Mural + "40150=0x0800" << 11 << " IN9|Not applicable";
        QTest::newRow("IN5 on family F") << SingleF << 7 << " IN5|Not applicable";
        // IN10 and IN11 need a module value in 40550; without one IN10 is "Not applicable" even
        // with its bit set.
        QTest::newRow("IN10 without module") << Plate + "40150=0x1000" << 12 << " IN10|Not applicable";
        QTest::newRow("IN10 with a module") << Plate + "40550=1 40150=0x1000" << 12 << " IN10|Closed";
        QTest::newRow("IN11 with a module") << Plate + "40550=7" << 13 << " IN11|Open";
        // IN12 shows T6 from 40160 in signed tenths (65526 is -10, -1.0 °C) only with 40025=1 or
        // on the rotary image.
        QTest::newRow("IN12 is T6 with a modulating bypass") << Plate + "40025=1 40160=65526" << 14 << " IN12|-1.0 °C";
        QTest::newRow("IN12 is T6 on a rotary unit") << Rotary + "40160=215" << 14 << " IN12|21.5 °C";
        QTest::newRow("IN12 otherwise") << Plate + "40160=215" << 14 << " IN12|Not applicable";
        QTest::newRow("OUT1") << Plate + "40170=100" << 15 << " OUT1|10.0 V";
        QTest::newRow("OUT2") << Plate + "40171=5" << 16 << " OUT2|0.5 V";
        QTest::newRow("OUT1 on SC") << SingleSC + "40170=100" << 15 << " OUT1|Not applicable";
        QTest::newRow("bypass closed") << Plate + "40084=0" << 17 << " Bypass|Closed";
        QTest::newRow("bypass open") << Plate + "40084=1" << 17 << " Bypass|Open";
        QTest::newRow("bypass partially open") << Plate + "40084=2" << 17 << " Bypass|Partially open";
        QTest::newRow("bypass on family F") << SingleF + "40084=1" << 17 << " Bypass|Not applicable";
        QTest::newRow("bypass on a DM unit") << Mural + "40084=1" << 17 << " Bypass|Open";
        // The CTin damper maps 0, 1 and 2 to Closed, Opening and Open.
        QTest::newRow("CTin closed") << Plate + "40085=0" << 18 << " CTin|Closed";
        QTest::newRow("CTin opening") << Plate + "40085=1" << 18 << " CTin|CTin Opening";
        QTest::newRow("CTin open") << Plate + "40085=2" << 18 << " CTin|Open";
        // NV reads 40172 in tenths of a volt only when 40023 is 2.
        QTest::newRow("NV hot water") << Plate + "40023=2 40172=45" << 19 << " NV|4.5 V";
        QTest::newRow("NV electric") << Plate + "40023=1 40172=45" << 19 << " NV|Not applicable";
        QTest::newRow("KWin") << Plate + "40022=1 40182=40" << 20 << " KWin|40 %";
        QTest::newRow("KWin none") << Plate + "40022=0 40182=40" << 20 << " KWin|Not applicable";
        QTest::newRow("KWout") << Plate + "40023=1 40187=60" << 21 << " KWout|60 %";
        // KWext shows 40188 in % for 40550 equal to 5 or 6, but not for 10.
        QTest::newRow("KWext (5)") << Plate + "40550=5 40188=30" << 22 << " KWext|30 %";
        QTest::newRow("KWext (6)") << Plate + "40550=6 40188=30" << 22 << " KWext|30 %";
        QTest::newRow("KWext 0-10 V module") << Plate + "40550=10 40188=30" << 22 << " KWext|Not applicable";
        // BA+ (40174) needs 40550=8; BA- (40175) shows for 3 and 6, and BAin reads the same word
        // for 9.
        QTest::newRow("BA+ (8)") << Plate + "40550=8 40174=55" << 23 << " BA+|5.5 V";
        QTest::newRow("BA+ without heating battery") << Plate + "40550=2 40174=55" << 23 << " BA+|Not applicable";
        QTest::newRow("BA- (3)") << Plate + "40550=3 40175=20" << 24 << " BA-|2.0 V";
        QTest::newRow("BA- (6)") << Plate + "40550=6 40175=20" << 24 << " BA-|2.0 V";
        QTest::newRow("BAin (9)") << Plate + "40550=9 40175=21" << 25 << " BAin|2.1 V";
        QTest::newRow("BAin (1)") << Plate + "40550=1 40175=21" << 25 << " BAin|Not applicable";
    }
    void inOut()
    {
        QFETCH(QString, words);
        QFETCH(int, row);
        QFETCH(QString, expected);
        const DiagnosticsGrid g = compute(words).inOut;
        QCOMPARE(g.headers, QStringList({"I/O", "Status"}));
        QCOMPARE(g.rows.size(), DiagnosticsRows::InOut);
        QCOMPARE(this->row(g, row), expected);
    }

    // A damper state the controller does not define keeps what the cell showed.
    void undefinedDamperStatesKeepTheCell()
    {
        const DiagnosticsView before = compute(Plate + "40084=1 40085=1");
        QCOMPARE(row(before.inOut, 17), " Bypass|Open");
        // The earlier view is passed in: the undefined states 3 and 7 keep that view's "Open" and
        // "CTin Opening".
        const DiagnosticsView after = compute(Plate + "40084=3 40085=7", UserView::Normal, &before);
        QCOMPARE(row(after.inOut, 17), " Bypass|Open");
        QCOMPARE(row(after.inOut, 18), " CTin|CTin Opening");
        // Without an earlier view there is nothing to keep, and the value cells stay empty.
        const DiagnosticsView first = compute(Plate + "40084=3 40085=7");
        QCOMPARE(row(first.inOut, 17), " Bypass|");
        QCOMPARE(row(first.inOut, 18), " CTin|");
    }
};

// The view is pure data, so the cases run under a core application with no GUI.
QTEST_GUILESS_MAIN(TestDiagnosticsView)
#include "tst_diagnosticsview.moc"
