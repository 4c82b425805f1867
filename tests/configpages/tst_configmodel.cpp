// The Base tab's model against a simulated unit on loopback: the refresh selects the unit's mode
// and shows its page without writing; the operator's choices, the linked exhaust values, the
// temperature rows, the LS page and the pressure alarm, read back from the unit's write log.
#include "frame/Terminal.h"
#include "pages/config/ConfigModel.h"
#include "sim/SimulatedUnit.h"

#include "support/LoopbackUnit.h"

#include "support/Wait.h"
#include <QtTest>

#include <memory>

using namespace BaseMode;
using Writes = QList<sim::WriteRecord>;
using Regs = QList<QPair<int, int>>;
// Registering both list types lets addColumn and QFETCH carry them through QVariant; without it
// the data-driven tests below would not compile.
Q_DECLARE_METATYPE(Writes)
Q_DECLARE_METATYPE(Regs)

namespace {
// Shorthand for an expected write-log entry with the first field fixed at 1, so each expected list
// reads as register/value pairs.
sim::WriteRecord W(int reg, quint16 value)
{
    return {1, reg, value};
}
// Units by their registers: model code, fans (40423), second-fan sensor (40443), torque (40028).
const Regs DoubleFlow{{40003, 26000}};
// Torque comes from 40028 set to 1; caPageRows picks mode 6 rather than 1 when the state reports
// BW_NO_SENSOR, and this unit is expected to show the Torque row.
const Regs TorqueUnit{{40003, 25003}, {40028, 1}};
const Regs SingleFlow{{40003, 25002}, {40423, 1}};
// SF2I and SF2D differ only in 40443 (2 against 0), which decides whether the exhaust boxes read
// their own registers or follow the ratio.
const Regs SingleFlowSF2I{{40003, 26003}, {40423, 2}, {40443, 2}};
const Regs SingleFlowSF2D{{40003, 26003}, {40423, 2}, {40443, 0}};
} // namespace

// Each test gets a fresh simulated unit and terminal from init, connected over loopback, with a
// zeroed register image and an Installer user. What the model shows is read through ConfigModel
// and SettingEditors, and what it sent is read from the unit's write log.
class TestConfigModel : public QObject {
    Q_OBJECT

    QTemporaryDir m_config;
    // Owned here and released in cleanup, terminal first, so the client goes down before the unit
    // it talks to.
    std::unique_ptr<sim::SimulatedUnit> unit;
    std::unique_ptr<Terminal> t;
    // Borrowed from the terminal in init; valid only while t lives.
    ConfigModel *cfg = nullptr;
    SettingEditors *ed = nullptr;

    // The writes started have been answered.
    void settle() { QVERIFY(Wait::idle(t->client, &t->poller)); }

    // Only the terminal's register image changes, never the simulated unit, so the unit's write
    // log stays empty unless the model itself writes. RefreshVariables recomputes the derived
    // state from the new words.
    void set(const Regs &regs)
    {
        for (const auto &r : regs)
            t->image.setWord(r.first, quint16(r.second));
        t->poller.RefreshVariables();
    }
    // The user form is refreshed before the config model, so the model sees the current level and
    // the current image.
    void refresh()
    {
        t->form2()->RefreshUser();
        cfg->RefreshConfig();
    }
    // Mimics an operator editing a box: entering with the shown text, committing the typed text,
    // then leaving with whatever the box shows after the commit, which may differ from what was
    // typed.
    void typeAndCommit(const QString &name, const QString &text)
    {
        ed->enter(name, ed->text(name));
        ed->commit(name, text);
        ed->exit(name, ed->text(name));
    }
    // The mode list depends on the unit's state, so a tag's combo index varies from unit to unit;
    // -1 when the unit offers no item with that tag.
    int itemOfTag(int tag)
    {
        const QList<ModeItem> items = ModeList(t->state());
        for (int i = 0; i < items.size(); ++i)
            if (items[i].tag == tag)
                return i;
        return -1;
    }

private slots:
    // Settings go to the temporary directory. The French locale makes numbers use a decimal comma,
    // which the temperature rows ("20,0", "23,0") depend on.
    void initTestCase()
    {
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    }

    void init()
    {
        LoopbackUnit::start(m_config.path(), unit, t);
        // LoopbackUnit::start reports its own failure; without this return, the steps below would
        // dereference a unit or terminal that was never made.
        if (QTest::currentTestFailed())
            return;
        const quint16 port = unit->port();
        t->client.Host = QStringLiteral("127.0.0.1");
        t->client.Port = port;
        t->client.Connect();
        QVERIFY(t->client.Connected());
        // An installer on a unit without PIN protection (the image is ours, not polled: all of
        // it zero, as a unit would have answered).
        t->image.store(RegisterImage::FirstRegister, QVector<quint16>(RegisterImage::Size, 0));
        t->User = UserFlags::forLevel(UserView::Installer);
        cfg = t->config();
        ed = cfg->editors();
    }

    void cleanup()
    {
        t.reset();
        unit.reset();
    }

    // mode is the value put in 40426; tag is the combo item expected to be selected, and page the
    // mode page expected in front.
    void refreshSelectsWithoutWriting_data()
    {
        QTest::addColumn<Regs>("unitRegs");
        QTest::addColumn<int>("mode");       // 40426
        QTest::addColumn<int>("tag");        // selected, -1 none
        QTest::addColumn<int>("page");
        QTest::newRow("OFF") << DoubleFlow << 0 << 0 << int(OffPage);
        QTest::newRow("CA") << DoubleFlow << 1 << 1 << int(CaPage);
        QTest::newRow("LS") << DoubleFlow << 2 << 2 << int(LsPage);
        QTest::newRow("CP") << DoubleFlow << 4 << 4 << int(CPsPage);
        QTest::newRow("TQ") << TorqueUnit << 6 << 6 << int(CaPage);
        QTest::newRow("CPf") << SingleFlow << 3 << 3 << int(CPfPage);
        // No item: no selection, the last page stays in front.
        QTest::newRow("CA on a torque unit") << TorqueUnit << 1 << -1 << int(LsPage);
        // Mode 5 has no item on a double-flow unit, so the LS page shown beforehand stays.
        QTest::newRow("CAs") << DoubleFlow << 5 << -1 << int(LsPage);
    }
    // Mode 2 is shown first so that LsPage is in front; for rows with no item, the expected LsPage
    // then proves the page was kept rather than reset. A further RefreshConfig checks that
    // repeated refreshes neither write nor raise a message box.
    void refreshSelectsWithoutWriting()
    {
        QFETCH(Regs, unitRegs);
        QFETCH(int, mode);
        set(unitRegs);
        set({{40426, 2}});
        refresh();
        QCOMPARE(cfg->modePage(), int(LsPage));
        set({{40426, mode}});
        refresh();
        QTEST(ed->currentTag("ComboBoxMode"), "tag");
        QTEST(cfg->modePage(), "page");
        cfg->RefreshConfig();
        QVERIFY(unit->writeLog().isEmpty());
        QVERIFY(!t->messageBox.visible());
    }

    void operatorChoiceWrites_data()
    {
        QTest::addColumn<Regs>("unitRegs");
        QTest::addColumn<int>("tag");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("page");
        QTest::newRow("OFF") << DoubleFlow << 0 << 0 << int(OffPage);
        QTest::newRow("CA") << DoubleFlow << 1 << 1 << int(CaPage);
        QTest::newRow("LS") << DoubleFlow << 2 << 2 << int(LsPage);
        QTest::newRow("CP") << DoubleFlow << 4 << 4 << int(CPsPage);
        QTest::newRow("TQ") << TorqueUnit << 6 << 6 << int(CaPage);
        QTest::newRow("CPf on single-flow") << SingleFlow << 3 << 3 << int(CPfPage);
    }
    // Starting from mode 5, which selects nothing, every activation is a change and must produce
    // exactly one write of the tag's value to 40426. Focus is set first, as an operator's click
    // would set it. After settle the image holds the new mode and the page follows it.
    void operatorChoiceWrites()
    {
        QFETCH(Regs, unitRegs);
        QFETCH(int, tag);
        QFETCH(int, value);
        set(unitRegs);
        set({{40426, 5}});   // no item selected, so every choice is a change
        refresh();
        QCOMPARE(ed->currentIndex("ComboBoxMode"), -1);
        ed->setFocused("ComboBoxMode", true);
        ed->activated("ComboBoxMode", itemOfTag(tag));
        settle();
        QCOMPARE(unit->writeLog(), (Writes{W(40426, quint16(value))}));
        QCOMPARE(t->image.word(40426), quint16(value));
        QTEST(cfg->modePage(), "page");
        // The refreshes that follow, with the list still open or closed, write nothing more.
        cfg->RefreshConfig();
        ed->setFocused("ComboBoxMode", false);
        cfg->RefreshConfig();
        QCOMPARE(unit->writeLog().size(), 1);
        QCOMPARE(ed->currentTag("ComboBoxMode"), tag);
    }

    // ratio is whether the ratio box and CA1.Ratio are shown, exhaust the same for the exhaust
    // box, exhaustEditable whether that box takes input; row1 and unitText are the first row's
    // label and its unit.
    void caPageRows_data()
    {
        QTest::addColumn<Regs>("unitRegs");
        QTest::addColumn<bool>("ratio");
        QTest::addColumn<bool>("exhaust");
        QTest::addColumn<bool>("exhaustEditable");
        QTest::addColumn<QString>("row1");
        QTest::addColumn<QString>("unitText");
        QTest::newRow("double-flow") << DoubleFlow << true << true << false << "Airflow I" << "m³/h";
        QTest::newRow("torque") << TorqueUnit << true << true << false << "Torque I" << "%";
        QTest::newRow("SF1") << SingleFlow << false << false << false << "Airflow I" << "m³/h";
        QTest::newRow("SF2D") << SingleFlowSF2D << true << true << false << "Airflow I" << "m³/h";
        // Only SF2I makes the exhaust box editable; there it shows its own register 40451 instead
        // of a derived value.
        QTest::newRow("SF2I") << SingleFlowSF2I << false << true << true << "Airflow I" << "m³/h";
    }
    // Mode 6 for units without a sensor and 1 otherwise both bring up the CA page. The exhaust box
    // is derived as supply times ratio in percent: 15000 × 90 / 100 = 13500; on SF2I it shows
    // 40451, 777.
    void caPageRows()
    {
        QFETCH(Regs, unitRegs);
        QFETCH(bool, exhaust);
        set(unitRegs);
        set({{40426, t->state().BW_NO_SENSOR ? 6 : 1}, {40427, 90}, {40428, 15000}, {40451, 777}});
        refresh();
        QCOMPARE(cfg->modePage(), int(CaPage));
        QTEST(ed->visible("NumberBox1"), "ratio");
        QTEST(cfg->shown().value("CA1.Ratio").toBool(), "ratio");
        QCOMPARE(cfg->shown().value("CA1.Exhaust").toBool(), exhaust);
        QCOMPARE(ed->visible("NumberBox85"), exhaust);
        QTEST(!ed->readOnly("NumberBox85"), "exhaustEditable");
        // Derived: supply times the ratio; own register with SF2I.
        QCOMPARE(ed->text("NumberBox85"), QString(t->state().SF2I ? "777" : "13500"));
        QTEST(cfg->texts().value("CA1.Row1").toString(), "row1");
        QTEST(cfg->texts().value("CA1.Unit").toString(), "unitText");
        QVERIFY(unit->writeLog().isEmpty());
    }

    // With ratio 95, each exhaust box is its supply times 0.95: 10000 → 9500, 12000 → 11400, 14000
    // → 13300. The boxes update as soon as the ratio is written, without a refresh.
    void linkedExhaustFollowsAtOnce()
    {
        set(DoubleFlow);
        set({{40426, 1}, {40427, 100}, {40428, 10000}, {40429, 12000}, {40430, 14000}});
        refresh();
        typeAndCommit("NumberBox1", "95");
        settle();
        QCOMPARE(unit->writeLog(), (Writes{W(40427, 95)}));
        QCOMPARE(ed->text("NumberBox85"), QString("9500"));
        QCOMPARE(ed->text("NumberBox86"), QString("11400"));
        QCOMPARE(ed->text("NumberBox87"), QString("13300"));
        // NumberBox3 writes 40429, and its exhaust box follows: 13000 × 0.95 = 12350.
        typeAndCommit("NumberBox3", "13000");
        settle();
        QCOMPARE(ed->text("NumberBox86"), QString("12350"));
        // Read-only while derived: nothing typed there reaches the unit.
        typeAndCommit("NumberBox85", "5000");
        settle();
        QCOMPARE(unit->writeLog(), (Writes{W(40427, 95), W(40429, 13000)}));
    }

    // On SF2I, changing supply (NumberBox2 → 40428) leaves NumberBox85 at its own register, still
    // 0. Each exhaust box then writes its own register: NumberBox85 → 40451, NumberBox87 → 40453.
    void sf2iExhaustBoxesWriteTheirOwn()
    {
        set(SingleFlowSF2I);
        set({{40426, 1}, {40427, 90}, {40428, 1000}});
        refresh();
        typeAndCommit("NumberBox2", "1200");
        settle();
        QCOMPARE(ed->text("NumberBox85"), QString("0"));   // not recomputed: its own register
        typeAndCommit("NumberBox85", "800");
        settle();
        typeAndCommit("NumberBox87", "900");
        settle();
        QCOMPARE(unit->writeLog(), (Writes{W(40428, 1200), W(40451, 800), W(40453, 900)}));
    }

    // labels holds the three LS3 row labels, shown one digit per row for visibility, and texts
    // their values; row2Writes is the register the first write goes to after NumberBox29 is
    // committed.
    void temperatureRowsFollowComfortAndNeutralBand_data()
    {
        QTest::addColumn<Regs>("regs");
        QTest::addColumn<bool>("subPage");
        QTest::addColumn<QString>("labels");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("texts");
        QTest::addColumn<int>("row2Writes");
        const Regs fw272{{40005, 2}, {40006, 7}, {40007, 2}};
        QTest::newRow("no comfort") << Regs{} << false << "Heating|Cooling|Freecooling" << "000" << "20,0|24,0|18,0" << 40447;
        QTest::newRow("heater") << Regs{{40550, 1}} << true << "Heating|Cooling|Freecooling" << "100" << "20,0|24,0|18,0" << 40447;
        QTest::newRow("heater and cooler") << Regs{{40550, 3}} << true << "Heating|Cooling|Freecooling" << "110" << "20,0|24,0|18,0" << 40447;
        QTest::newRow("neutral band") << fw272 + Regs{{40550, 1}, {40589, 1}} << true
                                      << "Comfort|Neutral band high|Neutral band low" << "111" << "20,0|26,0|19,5" << 40590;
        // Same band flag as the neutral-band row, but 40006 is 6 instead of 7, and the rows stay
        // heating/cooling/freecooling.
        QTest::newRow("band flag, old firmware") << Regs{{40005, 2}, {40006, 6}, {40550, 1}, {40589, 1}} << true
                                                 << "Heating|Cooling|Freecooling" << "100" << "20,0|24,0|18,0" << 40447;
    }
    // Register values are in tenths: 200 → "20,0", 240 → "24,0", 180 → "18,0", and in band mode
    // 260 → "26,0" and 195 → "19,5". Committing "23,0" must write 230 to 40447 normally or to
    // 40590 in band mode.
    void temperatureRowsFollowComfortAndNeutralBand()
    {
        QFETCH(Regs, regs);
        QFETCH(QString, labels);
        QFETCH(QString, shown);
        QFETCH(QString, texts);
        set(DoubleFlow);
        set({{40426, 2}, {40425, 200}, {40447, 240}, {40454, 180}, {40590, 260}, {40591, 195}});
        set(regs);
        refresh();
        QTEST(cfg->modeSubPages().value(2).toBool(), "subPage");
        QStringList gotLabels, gotShown, gotTexts;
        for (int i = 0; i < 3; ++i) {
            const QString box = BaseFields::LsTemperatures.rows[i];
            gotLabels << cfg->texts().value(QStringLiteral("LS3.Row%1").arg(i + 1)).toString();
            gotShown << QString::number(int(ed->visible(box)));
            gotTexts << ed->text(box);
        }
        QCOMPARE(gotLabels.join('|'), labels);
        QCOMPARE(gotShown.join(QString()), shown);
        QCOMPARE(gotTexts.join('|'), texts);
        typeAndCommit("NumberBox29", "23,0");
        settle();
        QTEST(unit->writeLog().value(0).reg, "row2Writes");
        QCOMPARE(unit->writeLog().value(0).value, quint16(230));
    }

    // On a double-flow unit in LS mode with 40501, 40505 and 40584 at zero, NumberBox9 starts
    // hidden and the K3 combo sits on its first item with both fan rows shown.
    void lsPage()
    {
        set(DoubleFlow);
        set({{40426, 2}, {40501, 0}, {40505, 0}, {40584, 0}});
        refresh();
        QCOMPARE(cfg->modePage(), int(LsPage));
        QVERIFY(!ed->visible("NumberBox9"));
        QCOMPARE(ed->currentIndex("ComboBoxConfigLS010VK3"), 0);
        QVERIFY(ed->visible("NumberBox11") && ed->visible("NumberBox12"));
        // The stop switch shows its voltage box with the operator's toggle.
        ed->setFocused("Switch3", true);
        // Switching on writes 40501 = 1 and shows NumberBox9.
        ed->switched("Switch3", true);
        settle();
        QVERIFY(ed->visible("NumberBox9"));
        ed->setFocused("Switch3", false);
        // K3 on the exhaust fan: two writes, and both rows go.
        ed->setFocused("ComboBoxConfigLS010VK3", true);
        // Item 1 writes 40505 = 1 and 40584 = 0 and hides both rows; item 2 writes 40505 = 1 and
        // 40584 = 1 and brings back NumberBox11 only.
        ed->activated("ComboBoxConfigLS010VK3", 1);
        settle();
        QVERIFY(!ed->visible("NumberBox11") && !ed->visible("NumberBox12"));
        ed->activated("ComboBoxConfigLS010VK3", 2);
        settle();
        QVERIFY(ed->visible("NumberBox11") && !ed->visible("NumberBox12"));
        ed->setFocused("ComboBoxConfigLS010VK3", false);
        QCOMPARE(unit->writeLog(),
                 (Writes{W(40501, 1), W(40505, 1), W(40584, 0), W(40505, 1), W(40584, 1)}));
        // A K3 value without an item keeps the rows as they were.
        set({{40505, 3}});
        refresh();
        QCOMPARE(ed->currentIndex("ComboBoxConfigLS010VK3"), -1);
        QVERIFY(ed->visible("NumberBox11") && !ed->visible("NumberBox12"));
        // Single-flow units have no K3 choice; SF1 has no ratio.
        set(SingleFlow);
        refresh();
        QVERIFY(!ed->visible("ComboBoxConfigLS010VK3"));
        QVERIFY(!ed->visible("NumberBox11") && ed->visible("NumberBox12"));
        QCOMPARE(unit->writeLog().size(), 5);
    }

    // notice is whether the page shows its notice instead of the alarm fields; secondFan is
    // whether the exhaust reference is shown.
    void pressureAlarm_data()
    {
        QTest::addColumn<Regs>("unitRegs");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("notice");
        QTest::addColumn<bool>("secondFan");
        QTest::newRow("CA, double-flow") << DoubleFlow << 1 << "CA2" << false << true;
        QTest::newRow("TQ") << TorqueUnit << 6 << "CA2" << true << false;
        QTest::newRow("LS, torque") << TorqueUnit << 2 << "LS2" << true << false;
        QTest::newRow("LS, SF1") << SingleFlow << 2 << "LS2" << false << false;
        QTest::newRow("LS, SF2I") << SingleFlowSF2I << 2 << "LS2" << false << true;
    }
    void pressureAlarm()
    {
        QFETCH(Regs, unitRegs);
        QFETCH(int, mode);
        QFETCH(QString, page);
        QFETCH(bool, notice);
        QFETCH(bool, secondFan);
        set(unitRegs);
        set({{40426, mode}});
        refresh();
        // CA2 and LS2 use separate editor names for the same alarm fields.
        const BaseFields::AlarmNames &n = page == "CA2" ? BaseFields::CaAlarm : BaseFields::LsAlarm;
        QCOMPARE(cfg->shown().value(page + ".Notice").toBool(), notice);
        QCOMPARE(cfg->shown().value(page + ".Fields").toBool(), !notice);
        QCOMPARE(ed->visible(n.initialise), !notice);
        QCOMPARE(ed->visible(n.referenceExhaust), secondFan);
        QCOMPARE(cfg->shown().value(page + ".SecondFan").toBool(), secondFan);
        if (notice)
            QVERIFY(cfg->texts().value(page + ".Notice").toString().contains(page == "CA2" ? "TQ mode" : "LS/TQ mode"));
        QVERIFY(unit->writeLog().isEmpty());
    }

    // With status 40052 at 1, the button is enabled and the supply flow comes from 40061. A click
    // writes the reference from 40434 to 40254, then 1 to 40253, in that order, and disables the
    // button before any status change. Status 9 shows the waiting text and switches the flow and
    // pressure to 40065/40066. Going back to 1 enables the button again, with no further writes.
    void initialisationStatusAndButton()
    {
        set(DoubleFlow);
        set({{40426, 1}, {40052, 1}, {40434, 2500}, {40061, 2400}, {40062, 150}, {40065, 2600}, {40066, 160}});
        refresh();
        QVERIFY(ed->enabled("Button1"));
        QVERIFY(!cfg->shown().value("CA2.Waiting").toBool());
        QCOMPARE(cfg->texts().value("CA2.SupplyFlow").toString(), QString("2400"));
        ed->setFocused("Button1", true);
        ed->clicked("Button1");
        settle();
        QCOMPARE(unit->writeLog(), (Writes{W(40254, 2500), W(40253, 1)}));
        QVERIFY(!ed->enabled("Button1"));
        set({{40052, 9}});
        refresh();
        QVERIFY(!ed->enabled("Button1"));
        QVERIFY(cfg->shown().value("CA2.Waiting").toBool());
        QCOMPARE(cfg->texts().value("CA2.Waiting").toString(), QString("Initializing please wait"));
        QCOMPARE(cfg->texts().value("CA2.SupplyFlow").toString(), QString("2600"));
        QCOMPARE(cfg->texts().value("CA2.SupplyPressure").toString(), QString("160"));
        set({{40052, 1}});
        refresh();
        QVERIFY(ed->enabled("Button1"));
        QCOMPARE(unit->writeLog().size(), 2);
    }

    void tabsAndSubPagesFollowTheLevel_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QVariantList>("tabs");
        QTest::addColumn<QVariantList>("subPages");
        QTest::addColumn<bool>("dots");
        QTest::newRow("advanced") << 1 << QVariantList{true, false, false} << QVariantList{true, false, true} << false;
        QTest::newRow("installer") << 2 << QVariantList{true, true, false} << QVariantList{true, true, true} << true;
        QTest::newRow("factory") << 3 << QVariantList{true, true, true} << QVariantList{true, true, true} << true;
    }
    // The tabs column is read by name by QTEST below; the QFETCH copy goes unused. The pin entered
    // and the zeroed protection registers give each level its unprotected view.
    void tabsAndSubPagesFollowTheLevel()
    {
        QFETCH(int, level);
        QFETCH(QVariantList, tabs);
        Q_UNUSED(tabs);
        set(DoubleFlow);
        // Unprotected installer and advanced levels; the factory PIN is the default one.
        set({{40426, 1}, {40550, 1}, {40574, 0}, {40546, 0}});
        t->User = UserFlags::forLevel(UserView(level));
        t->EnteredPin = 4719;
        refresh();
        QTEST(cfg->tabsVisible(), "tabs");
        QTEST(cfg->modeSubPages(), "subPages");
        QTEST(cfg->subPageDots(), "dots");
        // Switching tabs re-applies the level and keeps the mode selection; nothing is written.
        // A tab the level does not show falls back to Base.
        cfg->TabControlConfigChange(1);
        QCOMPARE(cfg->tabIndex(), level >= 2 ? 1 : 0);
        set({{40426, 2}});
        cfg->TabControlConfigChange(0);
        QCOMPARE(ed->currentTag("ComboBoxMode"), 2);
        QCOMPARE(cfg->modePage(), int(LsPage));
        QVERIFY(unit->writeLog().isEmpty());
    }
};

// Builds the application object the model needs and runs every private slot, each data row
// separately, with init before and cleanup after.
QTEST_MAIN(TestConfigModel)
#include "tst_configmodel.moc"
