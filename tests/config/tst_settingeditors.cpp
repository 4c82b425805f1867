// The setting editors against a simulated unit on loopback: what reaches the unit (its write
// log) for every kind of control, the failures and refusals, and the refresh that never writes.
// A small page table below declares the controls the way a configuration page does.
#include "frame/Terminal.h"
#include "pages/config/SettingEditors.h"
#include "sim/SimulatedUnit.h"

#include "support/LoopbackUnit.h"

#include "support/Wait.h"
#include <QtTest>

#include <memory>

using namespace Editors;
using Writes = QList<sim::WriteRecord>;
using Regs = QList<RegisterWrite>;
// Registering both list types lets QTest store them in data columns and hand them back through
// QFETCH and QTEST.
Q_DECLARE_METATYPE(Writes)
Q_DECLARE_METATYPE(Regs)

namespace {
// Builds the write-log record that the simulated unit is expected to log for one register write;
// the first field is 1 in every record built here.
sim::WriteRecord W(int reg, quint16 value)
{
    return {1, reg, value};
}

QString problem(int reg)
{
    // The text the message box is expected to show when a write raises, for example after the unit
    // resets the connection.
    return QStringLiteral("Problem with register [%1]").arg(reg);
}
// A write tried without a connection: not attempted, the field named.
QString notConnected(int reg, const QString &label = QStringLiteral("Register"))
{
    // With the default label the text reads "Register [40600]: not connected; …"; a field given a
    // label such as "Airflow I" is named by it instead.
    return QStringLiteral("%1 [%2]: not connected; nothing was written.").arg(label).arg(reg);
}
} // namespace

// Each test slot starts from init(), which brings up a fresh simulated unit, a terminal connected
// to it over loopback, an all-zero register image and the fixture page. Cases then drive the
// editors as an operator would, through enter, commit, exit, switched, activated and clicked. They
// check the unit's write log, the image, the message box and the shared LastEditorText.
class TestSettingEditors : public QObject {
    Q_OBJECT

    QTemporaryDir m_config;
    // Rebuilt by init() for every test and destroyed by cleanup(); faults set on it apply to the
    // requests that follow.
    std::unique_ptr<sim::SimulatedUnit> unit;
    // Supplies the client, poller, image, language and message box that the editors are built
    // around.
    std::unique_ptr<Terminal> t;
    // The page under test, built in init() from context() and filled by declarePage().
    std::unique_ptr<SettingEditors> editors;
    // Passed into every PageContext built here, so all SettingEditors made from context() read and
    // change this one string; lastEditorTextIsShared depends on that.
    QString last;   // the main screen's LastEditorText

    // The page context of the terminal under test, with this test's own LastEditorText.
    PageContext context()
    {
        // The view is fetched by a lambda, so form2() is only reached when the editors ask for it,
        // not when the context is built.
        return PageContext{t->session, t->image, t->language, t->messageBox, [this] { return t->form2()->view(); },
                           {}, last};
    }
    // Incremented by the retranslate hook set at the end of declarePage(); switch cases compare it
    // with their expected count.
    int retranslations = 0;
    // Collects each argument passed to the dependents callback shared by the K3 and mode combos,
    // in call order.
    QList<int> dependentCalls;
    // Read by the week-planner box's computed target each time it is evaluated, so a test can move
    // the target register between two edits.
    int plannerDay = 0, plannerSlot = 0;

    // The fixture page: one or two controls of every kind and rule.
    void declarePage()
    {
        // The number boxes. Fields are given in the order name, register, encoding, minimum,
        // maximum, decimals, arrow step, then an optional target rule and link or gate. NumberBox1
        // (the ratio) and NumberBox2/3 (airflows) feed the derived boxes 85 and 86, which are
        // gated on other registers.
        editors->add({
            NumberField{"NumberBox1", 40427, Encoding::Integer, 5, 999, 0, 5, Target::Fixed,
                        Linked{"NumberBox85", "NumberBox86"}},
            {"NumberBox2", 40428, Encoding::Integer, 0, 99999, 0, 100, Target::Fixed, Linked{"NumberBox85"}},
            {"NumberBox3", 40429, Encoding::Integer, 0, 99999, 0, 100, Target::Fixed, Linked{"NumberBox86"}},
            {"NumberBox85", 40451, Encoding::Integer, 0, 99999, 0, 100, Target::Fixed, Gated{40428}},
            {"NumberBox86", 40452, Encoding::Integer, 0, 99999, 0, 100, Target::Fixed, Gated{40429}},
            {"NumberBox100", 40548, Encoding::Integer, 0, 99999, 0, 100},
            {"NumberBox25", 40425, Encoding::Tenths, 0, 99.9, 1, 0.5},
            {"NumberBox26", 40447, Encoding::Tenths, 0, 99.9, 1, 0.5, Target::ByFirmwareOption{40590}},
            {"NumberBox46", 40518, Encoding::Tenths, -9.9, 9.9, 1, 0.1},
            {"NumberBox76", 40446, Encoding::Tenths, 0, 10, 1, 0.1, Target::ByImage{40449}},
            {"NumberBox90", 40445, Encoding::Rounded, 0, 999, 1, 1},
            {"NumberBox62", 40600, Encoding::Split, 0, 999999, 0, 5},
            {"NumberBoxYearPlanner1", 41801, Encoding::Value, 1, 31, 0, 1},
            {"NumberBoxWeekPlanner1", 41000, Encoding::Integer, 0, 23, 0, 1,
             Target::Computed{[this] { return 41000 + 60 * plannerDay + 10 * plannerSlot + 1; }}},
            {"NumberBox9", 40502, Encoding::Tenths, 0, 10, 1, 0.1},
            {"NumberBox67", 40547, Encoding::Integer, 0, 9999, 0, 1},
        });
        // The switches. One writes plainly; the others add a dependent box shown or hidden before
        // or after the write, a retranslation, or a follow-up write of 0 to 40203.
        editors->add({
            SwitchField{"Switch1", 40431},
            {"Switch3", 40501, Switch::DependentsFirst{"NumberBox9"}},
            {"Switch19", 40546, Switch::DependentsAfter{"NumberBox67"}},
            {"Switch5", 40608, Switch::Retranslate{}},
            {"Switch7", 40509, Switch::FollowUp{40203}},
        });
        // One callback for the dependents of both the K3 combo and the mode combo, so either can
        // be checked through dependentCalls.
        const auto record = [this](int i) { dependentCalls.append(i); };
        // Three code combos: the item index is the value; a code table {5, 10} with its own
        // refresh rule; and a combo with no register of its own whose items each write a list of
        // register/value pairs.
        editors->add({
            CodeCombo{"ComboBoxUnitesDebit", 40585},
            {"ComboBoxVoltageSondePa", 40568, {5, 10}, {}, {},
             [](const RegisterImage &im) { return im.word(40568) == 5 ? 0 : 1; }},
            {"ComboBoxConfigLS010VK3", 0, {}, {{{40505, 0}}, {{40505, 1}, {40584, 0}}, {{40505, 1}, {40584, 1}}}, record},
        });
        // Tag combos write a value derived from the selected item's tag, not its index.
        editors->add({
            TagCombo{"ComboBoxMode", 40426,
                     [this](int tag) {
                         // Read when the mapping runs, so the terminal's state at activation time
                         // decides the value written.
                         const bool noSensor = t->state().BW_NO_SENSOR;
                         // Tags 1 and 6 both become 6 without an airflow sensor and 1 with one;
                         // the "TQ without airflow sensor" case writes 6 for tag 6 when 40028 is
                         // 1.
                         if (tag == 1 || tag == 6)
                             return noSensor ? 6 : 1;
                         // With an all-zero image the "CPf on a double-flow unit" case expects 4
                         // for tag 3, so state().SF is false there.
                         if (tag == 3)
                             return t->state().SF && !noSensor ? 3 : 4;
                         // Any other tag, 0, 2 or 4 for instance, is written unchanged.
                         return tag;
                     },
                     record},
            {"ComboBoxOUT1", 40530, [](int tag) { return tag >= 1 && tag <= 11 ? tag : 0; }},
        });
        // Button1 copies 40434 into 40254 before writing 1 to 40253; Button9's last flag keeps it
        // enabled after a write, as the "reset button stays enabled" case checks.
        editors->add({
            CommandButton{"Button1", 40253, CopyThenStart{40434, 40254}},
            {"Button3", 40256},
            {"Button9", 40252, std::nullopt, true},
        });
        // NumberBox66's flag gives it its old text back when it is left empty; Edit7 does not get
        // it back. Neither writes to the unit.
        editors->add({TextEntry{"NumberBox66", true}, {"Edit7"}});
        // The label replaces "Register" in messages about 40428, as in "Airflow I [40428]: …".
        editors->setLabel(QStringLiteral("NumberBox2"), QStringLiteral("Airflow I"));
        editors->setItems(QStringLiteral("ComboBoxUnitesDebit"), {QStringLiteral("m³/h"), QStringLiteral("l/s")});
        editors->setItems(QStringLiteral("ComboBoxVoltageSondePa"), {QStringLiteral("0,5 - 4,5 V"), QStringLiteral("0 - 10 V")});
        editors->setItems(QStringLiteral("ComboBoxConfigLS010VK3"), {QStringLiteral("No"), QStringLiteral("Exhaust"), QStringLiteral("Supply")});
        // Set after the page is declared, so retranslations counts only the calls made while a
        // test runs.
        editors->retranslate = [this] { ++retranslations; };
    }

    // The writes started have been answered.
    void settle() { QVERIFY(Wait::idle(t->client, &t->poller)); }

    // Writes the values straight into the terminal's image, not to the unit, then runs the
    // poller's refresh so the editors see them; the write log stays empty.
    void set(const Regs &regs)
    {
        for (const RegisterWrite &r : regs)
            t->image.setWord(r.reg, r.value);
        // Without this refresh, values set in the image would not reach what the page derives from
        // it.
        t->poller.RefreshVariables();
    }

    // The operator enters the box, types `text`, presses Return and leaves it.
    void typeAndCommit(const QString &name, const QString &text)
    {
        // Entering with the box's current text stores that text in LastEditorText and empties the
        // box, as oneWritePerChange checks.
        editors->enter(name, editors->text(name));
        editors->commit(name, text);
        // Leaving passes whatever the box shows after the commit. When that matches the committed
        // text, no second write follows, so each case expects a single write.
        editors->exit(name, editors->text(name));
    }

    // The fault names used by the data tables; an empty or unknown name leaves the unit and the
    // connection untouched.
    void fail(const QString &how)
    {
        if (how == QLatin1String("closed")) {
            // The connection is closed before the action, so the editors report "not connected"
            // and send nothing.
            t->client.Disconnect();
        } else if (how == QLatin1String("reset")) {
            sim::Faults f;
            // The unit answers nothing and resets the connection at the next request, so the write
            // raises and the image is cleared.
            f.resetAfterRequests = 1;
            unit->setFaults(f);
        } else if (how == QLatin1String("refused")) {
            sim::Faults f;
            // Only the next request gets an exception reply. In a two-write action the first write
            // is refused and the second goes through, as the K3 "a refusal does not stop the
            // second" case shows.
            f.exceptionReplies = 1;
            unit->setFaults(f);
        }
    }

    // A single-flow unit with a second fan of its own: SF2I.
    static Regs sf2i() { return {{40003, 26003}, {40423, 2}, {40443, 2}}; }

private slots:
    // Runs once before any init(), so the temporary config directory and the French locale are in
    // place before any terminal is built.
    void initTestCase()
    {
        // Any settings the terminal writes go to the temporary directory, which is removed when
        // the test object is destroyed.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        // A locale whose decimal separator is the comma.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    }

    // The order is fixed: connect, wait until the connection's first reads are answered, fill the
    // image with zeros, then build the editors. Requests and faults a test counts therefore begin
    // after that.
    void init()
    {
        LoopbackUnit::start(m_config.path(), unit, t);
        // A failed start leaves nothing to connect, so the rest of init() is skipped and the test
        // reports the failure.
        if (QTest::currentTestFailed())
            return;
        const quint16 port = unit->port();
        t->client.Host = QStringLiteral("127.0.0.1");
        t->client.Port = port;
        t->client.Connect();
        // Every test relies on a live connection at the start; the tests that need none close it
        // themselves.
        QVERIFY(t->client.Connected());
        // What a connection reads first is answered before a test counts requests or sets faults.
        QVERIFY(Wait::idle(t->client));
        // The image as the unit would have answered: all read, zero where a test sets nothing.
        t->image.store(RegisterImage::FirstRegister, QVector<quint16>(RegisterImage::Size, 0));

        // LastEditorText, the retranslation count and the planner position are reset before the
        // editors are built, since the editors and their rules read them.
        last.clear();
        retranslations = 0;
        plannerDay = plannerSlot = 0;
        editors = std::make_unique<SettingEditors>(context());
        declarePage();
        // Cleared after declarePage(), so only dependent calls made by the test itself are
        // counted.
        dependentCalls.clear();
    }

    void cleanup()
    {
        // The editors go first since their context was built from the terminal's members, then the
        // terminal before the unit it is connected to.
        editors.reset();
        t.reset();
        unit.reset();
    }

    // ---- number boxes ----

    void encodings_data()
    {
        // Each row names a box, the text typed into it, and the exact writes the unit must log.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Writes>("writes");
        QTest::newRow("integer airflow") << "NumberBox2" << "16000" << Writes{W(40428, 16000)};
        QTest::newRow("integer with a sign") << "NumberBox2" << "+1200" << Writes{W(40428, 1200)};
        // 65535 is the largest value one 16-bit register holds, and the integer box accepts it
        // although the box's own maximum is 99999.
        QTest::newRow("integer at the register's top") << "NumberBox2" << "65535" << Writes{W(40428, 65535)};
        QTest::newRow("tenths, comma") << "NumberBox25" << "21,5" << Writes{W(40425, 215)};
        // Spaces around the text are trimmed before it is parsed; 21 in tenths is written as 210.
        QTest::newRow("tenths, whole") << "NumberBox25" << " 21 " << Writes{W(40425, 210)};
        // 0,25 × 10 = 2.5, which rounds to the even 2 rather than up to 3.
        QTest::newRow("tenths, tie to even") << "NumberBox25" << "0,25" << Writes{W(40425, 2)};
        // -5,0 is -50 tenths, written as 65536 − 50 = 65486.
        QTest::newRow("tenths, negative in two's complement") << "NumberBox46" << "-5,0" << Writes{W(40518, 65486)};
        // -9,9 is -99 tenths, which gives 65536 − 99 = 65437.
        QTest::newRow("tenths, signed minimum") << "NumberBox46" << "-9,9" << Writes{W(40518, 65437)};
        // The Rounded encoding writes whole units: 2,5 rounds to 2 and 3,5 to 4, each to the even
        // neighbour.
        QTest::newRow("rounded, tie down to even") << "NumberBox90" << "2,5" << Writes{W(40445, 2)};
        QTest::newRow("rounded, tie up to even") << "NumberBox90" << "3,5" << Writes{W(40445, 4)};
        QTest::newRow("rounded, nearest") << "NumberBox90" << "120,4" << Writes{W(40445, 120)};
        QTest::newRow("value") << "NumberBoxYearPlanner1" << "12" << Writes{W(41801, 12)};
        // The low word goes to the box's register and the high word to the next one: 123456 = 1 ×
        // 65536 + 57920.
        QTest::newRow("split over two registers") << "NumberBox62" << "123456" << Writes{W(40600, 57920), W(40601, 1)};
        QTest::newRow("split, high word 0") << "NumberBox62" << "5" << Writes{W(40600, 5), W(40601, 0)};
        // 999999 = 15 × 65536 + 16959.
        QTest::newRow("split, box maximum") << "NumberBox62" << "999999" << Writes{W(40600, 16959), W(40601, 15)};
    }
    // Besides the write log, each written word must already be in the image without a poll, no
    // message may show, and LastEditorText keeps the text exactly as typed, spaces included.
    void encodings()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(Writes, writes);
        typeAndCommit(box, text);
        settle();
        QCOMPARE(unit->writeLog(), writes);
        for (const sim::WriteRecord &w : writes)
            QCOMPARE(t->image.word(w.reg), w.value);
        QVERIFY(!t->messageBox.visible());
        QCOMPARE(last, text);
    }

    // Enter, commit and exit in the orders an operator can produce them.
    void oneWritePerChange_data()
    {
        // Each step is a command followed by the text it carries; section(' ', 1) takes everything
        // after the first space, so "exit " carries an empty text.
        QTest::addColumn<QStringList>("steps");   // "enter", "commit <text>", "exit <text>"
        QTest::addColumn<Writes>("writes");
        QTest::addColumn<QString>("shown");       // the box's text afterwards
        QTest::addColumn<QString>("lastText");
        // The exit repeats the committed text, so it does not write a second time.
        QTest::newRow("commit, then exit") << QStringList{"enter", "commit 16000", "exit 16000"}
                                           << Writes{W(40428, 16000)} << "16000" << "16000";
        // Leaving with a new text and no commit writes that text.
        QTest::newRow("typed and left") << QStringList{"enter", "exit 1200"} << Writes{W(40428, 1200)} << "1200" << "1200";
        // The box is left still empty, as entering made it: nothing is written, it stays empty,
        // and LastEditorText keeps the value the box held on entry.
        QTest::newRow("entered and left") << QStringList{"enter", "exit "} << Writes{} << "" << "800";
        QTest::newRow("left with its old text") << QStringList{"enter", "exit 800"} << Writes{} << "800" << "800";
        // Each commit of a different value writes once, and the exit adds nothing because its text
        // matches the last commit.
        QTest::newRow("committed twice") << QStringList{"enter", "commit 900", "commit 1000", "exit 1000"}
                                         << Writes{W(40428, 900), W(40428, 1000)} << "1000" << "1000";
    }
    void oneWritePerChange()
    {
        QFETCH(QStringList, steps);
        QFETCH(Writes, writes);
        set({{40428, 800}});
        editors->refreshAll();
        const QString box = QStringLiteral("NumberBox2");
        QCOMPARE(editors->text(box), QString("800"));
        for (const QString &step : steps) {
            const QString arg = step.section(' ', 1);
            if (step == QLatin1String("enter")) {
                editors->enter(box, editors->text(box));
                // Entering empties the box, so the operator types a fresh value instead of editing
                // the old one.
                QCOMPARE(editors->text(box), QString());   // shown empty for a fresh value
                QCOMPARE(last, QString("800"));
                QVERIFY(editors->hasFocus(box));
            } else if (step.startsWith(QLatin1String("commit"))) {
                editors->commit(box, arg);
                settle();
            } else {
                editors->exit(box, arg);
                settle();
            }
        }
        QCOMPARE(unit->writeLog(), writes);
        QTEST(editors->text(box), "shown");
        QTEST(last, "lastText");
        QVERIFY(!t->messageBox.visible());
        // The next refresh shows the register, typed or not.
        editors->refreshAll();
        // Whatever the steps left in the box, a refresh outside editing shows the register from
        // the image.
        QCOMPARE(editors->text(box), QString::number(t->image.word(40428)));
    }

    // A write that raises names its register and leaves LastEditorText as it was, so that
    // leaving the box tries once more.
    void raisedWriteTriesOnceMoreOnExit()
    {
        // NumberBox100 has no target rule and no link, so it needs only its own register to write.
        const QString box = QStringLiteral("NumberBox100");
        sim::Faults f;
        f.resetAfterRequests = 1;
        // The write is the first request after init(), so the reset happens on it.
        unit->setFaults(f);
        set({{40548, 800}});
        editors->refreshAll();
        editors->enter(box, editors->text(box));
        editors->commit(box, QStringLiteral("1000"));
        settle();
        QCOMPARE(t->messageBox.text(), problem(40548));
        QCOMPARE(t->messageBox.pending(), 1);
        // The raised write does not update LastEditorText, so the exit still sees a change and
        // would try to write again.
        QCOMPARE(last, QString("800"));   // as it was: the exit tries again
        // The reset closed the connection, through the one path: the image knows nothing now.
        QVERIFY(!t->client.Connected());
        // The reset cleared the image, so the register is unknown and the box has nothing valid to
        // compare the exit against.
        QVERIFY(!t->image.known(40548));
        t->messageBox.dismiss();

        // The reset closed the connection: what the box held was meant for a unit that is gone,
        // so leaving it writes nothing more and shows the old text.
        editors->exit(box, editors->text(box));
        settle();
        QVERIFY(!t->messageBox.visible());
        QCOMPARE(editors->text(box), QString("800"));
        // The raised write never reached the log and the exit added none, so the log is empty.
        QVERIFY(unit->writeLog().isEmpty());
    }

    // A write the unit leaves unanswered counts as refused: silent, sent once although the box
    // was left while it was on its way, and shown as waiting meanwhile.
    void aSilentUnitRefusesTheWrite()
    {
        const QString box = QStringLiteral("NumberBox100");
        sim::Faults f;
        // The unit stays silent only for a request to this register; other traffic is answered as
        // usual.
        f.silentAt = 40548;
        unit->setFaults(f);
        // A short timeout, so settle() does not wait long for the silent write to time out.
        t->client.TimeOut = 300;
        set({{40548, 800}});
        editors->refreshAll();
        editors->enter(box, editors->text(box));
        editors->commit(box, QStringLiteral("1000"));
        // The exit comes while the committed write is still in flight, carrying the same text.
        editors->exit(box, QStringLiteral("1000"));
        // The field marks itself pending until the write is answered or times out.
        QVERIFY(editors->field(box)->pending());   // on its way, shown as such
        settle();
        QVERIFY(!editors->field(box)->pending());
        QVERIFY(!t->messageBox.visible());
        // A timeout counts as a refusal: unlike a reset, the connection stays open and no message
        // is shown.
        QVERIFY(t->client.Connected());
        // Sent once, whatever the exit that followed the commit.
        int writes = 0;
        // Function 6 requests are the single-register writes, so counting them shows whether the
        // exit sent a second copy.
        for (const sim::RequestRecord &r : unit->requestLog())
            writes += r.function == 6 ? 1 : 0;
        QCOMPARE(writes, 1);
    }

    // Without a connection nothing is tried: the message names the field, in the operator's
    // language.
    void writeWithoutConnectionNamesTheField()
    {
        // The rest of the test runs with no connection, so every commit below is refused before
        // anything is sent.
        t->client.Disconnect();
        typeAndCommit(QStringLiteral("NumberBox2"), QStringLiteral("2000"));
        settle();
        QCOMPARE(t->messageBox.text(), notConnected(40428, QStringLiteral("Airflow I")));
        t->messageBox.dismiss();
        // A split value spans two registers, so two messages are queued, one per register, in
        // order 40600 then 40601, each dismissed in turn.
        typeAndCommit(QStringLiteral("NumberBox62"), QStringLiteral("123456"));
        settle();
        QCOMPARE(t->messageBox.text(), notConnected(40600));
        t->messageBox.dismiss();
        QCOMPARE(t->messageBox.text(), notConnected(40601));
        t->messageBox.dismiss();
        // Language index 1 changes the message text, but the label and the register number at its
        // start stay the same.
        t->language.setIndex(1);
        typeAndCommit(QStringLiteral("NumberBox2"), QStringLiteral("2100"));
        settle();
        QVERIFY2(t->messageBox.text().startsWith(QStringLiteral("Airflow I [40428]")), qPrintable(t->messageBox.text()));
        QVERIFY(t->messageBox.text() != notConnected(40428, QStringLiteral("Airflow I")));
        // Nothing is written because nothing was attempted.
        QVERIFY(unit->writeLog().isEmpty());
    }

    // Typing left in a box when the unit goes away is dropped: leaving the box, even after the
    // unit is back, writes nothing and shows the old value.
    void typingDroppedWhenTheConnectionCloses()
    {
        const QString box = QStringLiteral("NumberBox2");
        set({{40428, 1500}});
        editors->refreshAll();
        int leaveRequests = 0;
        // The field signals leaveRequested once when the connection closes, asking the view to
        // move focus out of the box.
        connect(editors->field(box), &EditorField::leaveRequested, this, [&] { ++leaveRequests; });
        editors->enter(box, editors->text(box));
        QCOMPARE(editors->text(box), QString());
        t->client.Disconnect();
        QCOMPARE(leaveRequests, 1);
        // The reconnect does not bring back what was typed before the disconnect; the commit and
        // exit below write nothing.
        t->client.Connect();
        QVERIFY(t->client.Connected());
        editors->commit(box, QStringLiteral("3300"));
        settle();
        editors->exit(box, QStringLiteral("3300"));
        settle();
        // The box falls back to the value read before the disconnect.
        QCOMPARE(editors->text(box), QStringLiteral("1500"));
        QVERIFY(!t->messageBox.visible());
        QVERIFY(unit->writeLog().isEmpty());
        // Once the unit is read again, the next box entered writes as usual.
        QCOMPARE(Wait::poll(t->poller), 1);
        typeAndCommit(box, QStringLiteral("1600"));
        settle();
        QCOMPARE(unit->writeLog(), Writes{W(40428, 1600)});
    }

    // A box whose register was not read from the unit shows "–", not 0; leaving it as it is
    // writes nothing.
    void unreadRegistersShowAsUnknown()
    {
        // Every register becomes unknown, so boxes show an en dash instead of a number.
        t->image.clear();
        editors->refreshAll();
        QCOMPARE(editors->text(QStringLiteral("NumberBox25")), QString::fromUtf8("–"));
        QCOMPARE(editors->text(QStringLiteral("NumberBox62")), QString::fromUtf8("–"));
        editors->enter(QStringLiteral("NumberBox25"), editors->text(QStringLiteral("NumberBox25")));
        // Leaving with the dash still in the box is treated as no change, so nothing is written
        // and no message appears.
        editors->exit(QStringLiteral("NumberBox25"), QString::fromUtf8("–"));
        settle();
        QVERIFY(unit->writeLog().isEmpty());
        QVERIFY(!t->messageBox.visible());
        // Once the register is known again, the refresh shows it in the comma locale: 215 tenths
        // is "21,5".
        t->image.setWord(40425, 215);
        editors->refreshAll();
        QCOMPARE(editors->text(QStringLiteral("NumberBox25")), QString("21,5"));
    }

    // A box whose rule reads registers of the unit (the exhaust ratio and the fan arrangement
    // for a linked airflow) writes nothing while those were not read; a plain box does.
    void rulesNeedTheirRegistersRead()
    {
        // NumberBox2 is linked to NumberBox85, so its write is checked against registers that are
        // now unknown.
        t->image.clear();
        typeAndCommit(QStringLiteral("NumberBox2"), QStringLiteral("1600"));
        settle();
        QCOMPARE(t->messageBox.text(),
                 QStringLiteral("Airflow I [40428]: not read from the unit yet; nothing was written."));
        QVERIFY(unit->writeLog().isEmpty());
        t->messageBox.dismiss();
        typeAndCommit(QStringLiteral("NumberBox25"), QStringLiteral("21,5"));
        settle();
        // NumberBox25 has no link or rule, so it writes even with the image cleared.
        QCOMPARE(unit->writeLog(), Writes{W(40425, 215)});
    }

    void refusedWriteIsSilent()
    {
        set({{40428, 800}, {40427, 90}});
        // Exactly one exception reply is armed, and the first write below consumes it.
        fail(QStringLiteral("refused"));
        const int before = unit->requestCount();
        editors->enter(QStringLiteral("NumberBox2"), QStringLiteral("800"));
        editors->commit(QStringLiteral("NumberBox2"), QStringLiteral("16000"));
        settle();
        QVERIFY(!t->messageBox.visible());
        // A refused write does not patch the image, so it keeps the unit's 800.
        QCOMPARE(t->image.word(40428), quint16(800));   // the next poll shows the unit's value
        // 720 = 800 × 90 / 100: the linked box follows the register, not the refused text.
        QCOMPARE(editors->text(QStringLiteral("NumberBox85")), QString("720"));   // linked all the same
        // After a refusal LastEditorText holds the committed text, unlike a raised write, so the
        // exit finds no change.
        QCOMPARE(last, QString("16000"));
        editors->exit(QStringLiteral("NumberBox2"), QStringLiteral("16000"));
        settle();
        // Only the refused write was sent; the exit did not send a second request.
        QCOMPARE(unit->requestCount() - before, 1);   // no second write on exit
        QVERIFY(unit->writeLog().isEmpty());
    }

    // The two faults of the plain rules, fixed: nothing reaches the unit, the box shows the
    // register again, and the message says why.
    void refusedTexts_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("message");
        // Messages about NumberBox2 use its label; other boxes fall back to "Register".
        const QString airflow = QStringLiteral("Airflow I [40428]: ");
        QTest::newRow("letters in an integer box") << "NumberBox2" << "12a" << "800"
                                                   << airflow + "\"12a\" is not a number; nothing was written.";
        QTest::newRow("decimals in an integer box") << "NumberBox2" << "12,5" << "800"
                                                    << airflow + "\"12,5\" is not a number; nothing was written.";
        // Under the French locale only the comma is a decimal separator, so "21.5" is rejected as
        // text, not as a range error.
        QTest::newRow("a dot in a comma locale") << "NumberBox25" << "21.5" << "21,0"
                                                 << "Register [40425]: \"21.5\" is not a number; nothing was written.";
        QTest::newRow("group separator") << "NumberBox25" << "1 000" << "21,0"
                                         << "Register [40425]: \"1 000\" is not a number; nothing was written.";
        // Integer boxes are checked against the 16-bit register range 0 to 65535, not the box's
        // own 0 to 99999.
        QTest::newRow("airflow above 16 bits") << "NumberBox2" << "70000" << "800"
                                               << airflow + "70000 is outside 0 to 65535; nothing was written.";
        // Text with more digits than a 64-bit integer holds is still reported as out of range, not
        // as a non-number.
        QTest::newRow("more digits than 64 bits") << "NumberBox2" << "99999999999999999999" << "800"
                                                  << airflow + "99999999999999999999 is outside 0 to 65535; nothing was written.";
        QTest::newRow("negative airflow") << "NumberBox2" << "-5" << "800"
                                          << airflow + "-5 is outside 0 to 65535; nothing was written.";
        // Decimal boxes report their bounds in the locale's notation with the box's decimals: "0,0
        // to 99,9".
        QTest::newRow("above the box's range") << "NumberBox25" << "100,0" << "21,0"
                                               << "Register [40425]: 100,0 is outside 0,0 to 99,9; nothing was written.";
        // The image holds quint16(-25) = 65511, shown as "-2,5"; -10 is below the box minimum of
        // -9,9.
        QTest::newRow("below a signed box") << "NumberBox46" << "-10" << "-2,5"
                                            << "Register [40518]: -10 is outside -9,9 to 9,9; nothing was written.";
        QTest::newRow("ratio below its minimum") << "NumberBox1" << "2" << "90"
                                                 << "Register [40427]: 2 is outside 5 to 999; nothing was written.";
        // The split box's range is checked on the whole value, and the message names only its low
        // register. The image's 4464 + 1 × 65536 = 70000 is what it shows.
        QTest::newRow("split above its box") << "NumberBox62" << "1000000" << "70000"
                                             << "Register [40600]: 1000000 is outside 0 to 999999; nothing was written.";
        QTest::newRow("split, negative") << "NumberBox62" << "-1" << "70000"
                                         << "Register [40600]: -1 is outside 0 to 999999; nothing was written.";
    }
    void refusedTexts()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        set({{40428, 800}, {40425, 210}, {40518, quint16(-25)}, {40427, 90}, {40600, 4464}, {40601, 1}});
        editors->refreshAll();
        typeAndCommit(box, text);
        settle();
        QVERIFY(unit->writeLog().isEmpty());
        QCOMPARE(editors->text(box), shown);
        QTEST(t->messageBox.text(), "message");
        // Only the refusal's message is queued; leaving the box queued nothing more.
        QCOMPARE(t->messageBox.pending(), 1);   // the exit found nothing more to do
        // After a refusal LastEditorText is set back to the text the box shows.
        QCOMPARE(last, shown);
    }

    // The same refusals in the operator's language: the message follows the language chosen, the
    // numbers keep the locale's notation.
    void refusedTextsTranslated_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        const QString airflow = QStringLiteral("Airflow I [40428]");
        // French text uses non-breaking spaces before the colon and semicolon and inside the
        // guillemets; the numbers keep the locale's own notation.
        QTest::newRow("French, not a number") << 1 << "NumberBox2" << "12a"
                                              << airflow + "\u00a0: «\u00a012a\u00a0» n'est pas un nombre\u00a0; rien n'a été écrit.";
        QTest::newRow("French, outside the range") << 1 << "NumberBox2" << "70000"
                                                   << airflow + "\u00a0: 70000 n'est pas compris entre 0 et 65535\u00a0; rien n'a été écrit.";
        // Language index 3 is German; "12,5" in an integer box is reported as a non-number.
        QTest::newRow("German, not a number") << 3 << "NumberBox2" << "12,5"
                                              << airflow + ": „12,5“ ist keine Zahl; nichts geschrieben.";
        QTest::newRow("German, outside a decimal range") << 3 << "NumberBox26" << "100,0"
                                                         << "Soll [40447]: 100,0 liegt nicht zwischen 0,0 und 99,9; nichts geschrieben.";
    }
    void refusedTextsTranslated()
    {
        QFETCH(int, language);
        QFETCH(QString, box);
        QFETCH(QString, text);
        t->language.setIndex(language);
        // NumberBox26 gets a label only in this test; the German row expects it in the message.
        editors->setLabel(QStringLiteral("NumberBox26"), QStringLiteral("Soll"));
        set({{40428, 800}, {40447, 230}});
        editors->refreshAll();
        typeAndCommit(box, text);
        settle();
        QVERIFY(unit->writeLog().isEmpty());
        QTEST(t->messageBox.text(), "message");
    }

    void targetRules_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<Regs>("image");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Writes>("writes");
        // The two firmware images differ only in 40007 (2 against 1), and NumberBox26's choice of
        // register depends on that difference together with 40589.
        const Regs fw272{{40003, 26000}, {40005, 2}, {40006, 7}, {40007, 2}};
        const Regs fw271{{40003, 26000}, {40005, 2}, {40006, 7}, {40007, 1}};
        QTest::newRow("40443 = 0: register A") << "NumberBox76" << Regs{{40443, 0}} << "5,0" << Writes{W(40446, 50)};
        // NumberBox76 writes its alternate register 40449 only when 40443 is 1; 0 and 2 both keep
        // 40446.
        QTest::newRow("40443 = 1: register B") << "NumberBox76" << Regs{{40443, 1}} << "5,0" << Writes{W(40449, 50)};
        QTest::newRow("40443 = 2: register A") << "NumberBox76" << Regs{{40443, 2}} << "5,0" << Writes{W(40446, 50)};
        // With the newer image and 40589 = 1, NumberBox26 writes its option register 40590 instead
        // of 40447.
        QTest::newRow("neutral band") << "NumberBox26" << fw272 + Regs{{40589, 1}} << "23,0" << Writes{W(40590, 230)};
        QTest::newRow("cooling, neutral band off") << "NumberBox26" << fw272 + Regs{{40589, 0}} << "23,0"
                                                   << Writes{W(40447, 230)};
        QTest::newRow("cooling, older firmware") << "NumberBox26" << fw271 + Regs{{40589, 1}} << "23,0"
                                                 << Writes{W(40447, 230)};
    }
    void targetRules()
    {
        QFETCH(QString, box);
        QFETCH(Regs, image);
        QFETCH(QString, text);
        QFETCH(Writes, writes);
        set(image);
        // The refresh shows the register that a write would go to.
        t->image.setWord(writes.first().reg, 123);
        editors->refresh(box);
        QCOMPARE(editors->text(box), QString("12,3"));
        typeAndCommit(box, text);
        settle();
        QCOMPARE(unit->writeLog(), writes);
    }

    void selectedRegisterFollowsTheImageBetweenEdits()
    {
        set({{40443, 0}});
        typeAndCommit(QStringLiteral("NumberBox76"), QStringLiteral("4,0"));
        settle();
        set({{40443, 1}});
        typeAndCommit(QStringLiteral("NumberBox76"), QStringLiteral("6,0"));
        settle();
        // 41000 + 60 × 2 + 10 × 3 + 1 = 41151; after moving back to day 0, slot 0 the same box
        // writes 41001.
        plannerDay = 2, plannerSlot = 3;
        typeAndCommit(QStringLiteral("NumberBoxWeekPlanner1"), QStringLiteral("7"));
        settle();
        plannerDay = 0, plannerSlot = 0;
        typeAndCommit(QStringLiteral("NumberBoxWeekPlanner1"), QStringLiteral("8"));
        settle();
        QCOMPARE(unit->writeLog(), (Writes{W(40446, 40), W(40449, 60), W(41151, 7), W(41001, 8)}));
        // The write patches the image too, even for a register whose number is computed at write
        // time.
        QCOMPARE(t->image.word(41151), quint16(7));   // schedule registers are patched too
    }

    void linkedExhaustBoxes_data()
    {
        QTest::addColumn<Regs>("image");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("exhaust1");
        QTest::addColumn<QString>("exhaust2");
        // 15000 × 90 / 100 = 13500 for NumberBox85; NumberBox86 follows NumberBox3, not
        // NumberBox2, so it keeps its dash.
        QTest::newRow("airflow times ratio") << Regs{{40427, 90}} << "NumberBox2" << "15000" << "13500" << "-";
        // A new ratio recomputes both derived boxes: 10000 × 0,95 = 9500 and 12000 × 0,95 = 11400.
        QTest::newRow("ratio recomputes every row") << Regs{{40428, 10000}, {40429, 12000}} << "NumberBox1" << "95"
                                                    << "9500" << "11400";
        // 10050 × 5 / 100 = 502.5 rounds down to 502 and 10150 × 5 / 100 = 507.5 rounds up to 508,
        // each to the even neighbour.
        QTest::newRow("halves to even") << Regs{{40428, 10050}, {40429, 10150}} << "NumberBox1" << "5" << "502" << "508";
        // With the SF2I image the derived boxes are left as they were, since they edit registers
        // of their own.
        QTest::newRow("SF2I: boxes of their own") << sf2i() + Regs{{40427, 90}} << "NumberBox2" << "15000" << "-" << "-";
    }
    void linkedExhaustBoxes()
    {
        QFETCH(Regs, image);
        QFETCH(QString, box);
        QFETCH(QString, text);
        set(image);
        // Both derived boxes start as "-", so a box the edit does not touch is told apart from one
        // recomputed to a number.
        editors->setText(QStringLiteral("NumberBox85"), QStringLiteral("-"));
        editors->setText(QStringLiteral("NumberBox86"), QStringLiteral("-"));
        typeAndCommit(box, text);
        settle();
        QTEST(editors->text(QStringLiteral("NumberBox85")), "exhaust1");
        QTEST(editors->text(QStringLiteral("NumberBox86")), "exhaust2");
        // Only the typed box is written; the derived boxes are display values and send nothing.
        QCOMPARE(unit->writeLog().size(), 1);
    }

    void gatedBox_data()
    {
        QTest::addColumn<bool>("open");
        QTest::addColumn<Writes>("writes");
        QTest::addColumn<QString>("shown");
        // Shut, NumberBox85 shows 15000 × 90 / 100 = 13500, is read-only, and typing into it
        // writes nothing.
        QTest::newRow("shut: derived, read-only, no write") << false << Writes{} << "13500";
        QTest::newRow("SF2I: edits its own register") << true << Writes{W(40451, 9000)} << "9000";
    }
    void gatedBox()
    {
        QFETCH(bool, open);
        set((open ? sf2i() : Regs{}) + Regs{{40428, 15000}, {40427, 90}, {40451, 7000}});
        editors->refreshAll();
        QCOMPARE(editors->readOnly(QStringLiteral("NumberBox85")), !open);
        typeAndCommit(QStringLiteral("NumberBox85"), QStringLiteral("9000"));
        settle();
        QTEST(unit->writeLog(), "writes");
        editors->refreshAll();
        // After the refresh the shut box is derived again, while the open box shows what was
        // written to 40451.
        QTEST(editors->text(QStringLiteral("NumberBox85")), "shown");
    }

    void arrowSteps_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("steps");
        QTest::addColumn<QString>("stepped");
        QTest::addColumn<QString>("enteredWith");   // the box was entered showing this; empty: not entered
        // NumberBox25 steps by 0,5, so one step from 21,0 gives 21,5.
        QTest::newRow("tenths up") << "NumberBox25" << "21,0" << 1 << "21,5" << "";
        // Stepping never goes past the box maximum of 99,9.
        QTest::newRow("held at the maximum") << "NumberBox25" << "99,9" << 1 << "99,9" << "";
        // NumberBox46 steps by 0,1; three steps down from 0,0 reach -0,3.
        QTest::newRow("signed, down") << "NumberBox46" << "0,0" << -3 << "-0,3" << "";
        // An empty box that was not entered counts as standing at the minimum of 0, so one step of
        // 100 gives "100".
        QTest::newRow("empty box not entered starts at the minimum") << "NumberBox2" << "" << 1 << "100" << "";
        // The box maximum of 99999 is above what a register can hold, so stepping stops at 65535
        // instead.
        QTest::newRow("held at what the register holds") << "NumberBox2" << "65500" << 1 << "65535" << "";
        // Entering empties the box; stepping starts from the value it showed.
        QTest::newRow("entered 1500, up") << "NumberBox2" << "" << 1 << "1600" << "1500";
        QTest::newRow("entered 1500, drag down 3") << "NumberBox2" << "" << -3 << "1200" << "1500";
        QTest::newRow("entered 21,5 tenths, up") << "NumberBox25" << "" << 1 << "22,0" << "21,5";
        // Once a value has been typed, stepping goes from the typed 2000, not from the 1500 shown
        // on entry.
        QTest::newRow("entered, then typed: from the typed value") << "NumberBox2" << "2000" << 1 << "2100" << "1500";
    }
    void arrowSteps()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(int, steps);
        QFETCH(QString, enteredWith);
        if (!enteredWith.isEmpty()) {
            editors->enter(box, enteredWith);
            QCOMPARE(editors->text(box), QString());
        }
        // stepped only returns the text the box would show; nothing is written.
        QTEST(editors->stepped(box, text, steps), "stepped");
    }

    // ---- switches ----

    void switches_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("reg");
        QTest::addColumn<bool>("on");
        // "reset" makes the write raise, which closes the connection; "refused" makes the unit
        // reject it without closing.
        QTest::addColumn<QString>("fault");        // "", "refused", "reset" (raises), "closed"
        QTest::addColumn<Writes>("writes");
        QTest::addColumn<QString>("dependent");
        QTest::addColumn<bool>("dependentShown");
        QTest::addColumn<int>("retranslated");
        QTest::addColumn<QString>("message");
        QTest::newRow("on writes 1") << "Switch1" << 40431 << true << "" << Writes{W(40431, 1)} << "" << false << 0 << "";
        QTest::newRow("off writes 0") << "Switch1" << 40431 << false << "" << Writes{W(40431, 0)} << "" << false << 0 << "";
        QTest::newRow("refused: silent") << "Switch1" << 40431 << true << "refused" << Writes{} << "" << false << 0 << "";
        QTest::newRow("raised: named") << "Switch1" << 40431 << true << "reset" << Writes{} << "" << false << 0
                                       << problem(40431);
        QTest::newRow("not connected: not tried, named") << "Switch1" << 40431 << true << "closed" << Writes{} << "" << false
                                                         << 0 << notConnected(40431);
        // The follow-up writes 0 to 40203 right after the switch's own write, and only when the
        // switch is turned on.
        QTest::newRow("follow-up when on") << "Switch7" << 40509 << true << "" << Writes{W(40509, 1), W(40203, 0)} << ""
                                           << false << 0 << "";
        QTest::newRow("no follow-up when off") << "Switch7" << 40509 << false << "" << Writes{W(40509, 0)} << "" << false
                                               << 0 << "";
        // The refused write consumes the only exception reply, so the follow-up write still goes
        // through.
        QTest::newRow("follow-up after a refusal") << "Switch7" << 40509 << true << "refused" << Writes{W(40203, 0)} << ""
                                                   << false << 0 << "";
        // DependentsFirst shows or hides NumberBox9 before writing, so even a raised write leaves
        // the new visibility.
        QTest::newRow("dependents first, on") << "Switch3" << 40501 << true << "" << Writes{W(40501, 1)} << "NumberBox9"
                                              << true << 0 << "";
        QTest::newRow("dependents first, off") << "Switch3" << 40501 << false << "" << Writes{W(40501, 0)} << "NumberBox9"
                                               << false << 0 << "";
        QTest::newRow("dependents first, even when raised") << "Switch3" << 40501 << true << "reset" << Writes{}
                                                            << "NumberBox9" << true << 0 << problem(40501);
        QTest::newRow("dependents after, on") << "Switch19" << 40546 << true << "" << Writes{W(40546, 1)} << "NumberBox67"
                                              << true << 0 << "";
        QTest::newRow("dependents after a refusal") << "Switch19" << 40546 << true << "refused" << Writes{} << "NumberBox67"
                                                    << true << 0 << "";
        // DependentsAfter changes NumberBox67 after the write is answered: a refusal still changes
        // it, a raised write does not.
        QTest::newRow("dependents after: not when raised") << "Switch19" << 40546 << true << "reset" << Writes{}
                                                           << "NumberBox67" << false << 0 << problem(40546);
        QTest::newRow("retranslate") << "Switch5" << 40608 << true << "" << Writes{W(40608, 1)} << "" << false << 1 << "";
        // A refusal still retranslates the page; a raised write does not.
        QTest::newRow("retranslate after a refusal") << "Switch5" << 40608 << false << "refused" << Writes{} << "" << false
                                                     << 1 << "";
        QTest::newRow("no retranslate when raised") << "Switch5" << 40608 << true << "reset" << Writes{} << "" << false
                                                    << 0 << problem(40608);
    }
    void switches()
    {
        QFETCH(QString, name);
        QFETCH(int, reg);
        QFETCH(bool, on);
        QFETCH(QString, fault);
        QFETCH(QString, dependent);
        // The fault is armed before set(), which only writes the image and sends nothing to the
        // unit.
        fail(fault);
        set({{reg, 7}});
        // The switch starts in the opposite state, so switched(name, on) is a real change and not
        // an echo of a refresh.
        editors->setChecked(name, !on);
        if (!dependent.isEmpty())
            editors->setVisible(dependent, !on);
        editors->switched(name, on);
        settle();
        QTEST(unit->writeLog(), "writes");
        // Accepted: the image has the value at once; refused: the next poll tells; a reset
        // closed the connection, and the image knows nothing any more.
        if (fault == "reset")
            QVERIFY(!t->image.known(reg));
        else
            QCOMPARE(t->image.word(reg), fault.isEmpty() ? quint16(on) : quint16(7));
        if (!dependent.isEmpty())
            QTEST(editors->visible(dependent), "dependentShown");
        QTEST(retranslations, "retranslated");
        QTEST(t->messageBox.text(), "message");
        // Whatever became of the write, the switch keeps the state the operator chose.
        QCOMPARE(editors->checked(name), on);
    }

    // ---- combo boxes ----

    void codeCombos_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<Writes>("writes");
        QTest::addColumn<QString>("message");
        QTest::newRow("value = index") << "ComboBoxUnitesDebit" << 1 << "" << Writes{W(40585, 1)} << "";
        QTest::newRow("code table") << "ComboBoxVoltageSondePa" << 1 << "" << Writes{W(40568, 10)} << "";
        QTest::newRow("code table, first item") << "ComboBoxVoltageSondePa" << 0 << "" << Writes{W(40568, 5)} << "";
        // Item 0 of the K3 combo writes only 40505; items 1 and 2 write 40505 and then 40584.
        QTest::newRow("one register") << "ComboBoxConfigLS010VK3" << 0 << "" << Writes{W(40505, 0)} << "";
        QTest::newRow("two registers, exhaust") << "ComboBoxConfigLS010VK3" << 1 << "" << Writes{W(40505, 1), W(40584, 0)} << "";
        QTest::newRow("two registers, supply") << "ComboBoxConfigLS010VK3" << 2 << "" << Writes{W(40505, 1), W(40584, 1)} << "";
        QTest::newRow("a refusal does not stop the second") << "ComboBoxConfigLS010VK3" << 2 << "refused"
                                                            << Writes{W(40584, 1)} << "";
        // A raised first write stops the list; 40584 is never sent.
        QTest::newRow("raised: the second is not tried") << "ComboBoxConfigLS010VK3" << 2 << "reset" << Writes{}
                                                         << problem(40505);
        QTest::newRow("not connected: none tried") << "ComboBoxConfigLS010VK3" << 2 << "closed" << Writes{}
                                                   << notConnected(40505);
        // Index 5 has no item and no code, so nothing is written and no message is shown.
        QTest::newRow("outside the items: nothing") << "ComboBoxUnitesDebit" << 5 << "" << Writes{} << "";
    }
    void codeCombos()
    {
        QFETCH(QString, name);
        QFETCH(int, index);
        QFETCH(QString, fault);
        // With no selection to start with, any index activated is a change.
        editors->setCurrentIndex(name, -1);
        dependentCalls.clear();
        fail(fault);
        editors->activated(name, index);
        settle();
        QTEST(unit->writeLog(), "writes");
        QTEST(t->messageBox.text(), "message");
        QCOMPARE(editors->currentIndex(name), index);
        // The dependents follow every selection, after a failed write too.
        if (name == QLatin1String("ComboBoxConfigLS010VK3"))
            QCOMPARE(dependentCalls, QList<int>{index});
    }

    void comboRefresh_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Regs>("image");
        QTest::addColumn<int>("index");
        // The refresh looks for the item whose register/value pairs all match the image.
        QTest::newRow("K3: no") << "ComboBoxConfigLS010VK3" << Regs{{40505, 0}, {40584, 1}} << 0;
        QTest::newRow("K3: exhaust") << "ComboBoxConfigLS010VK3" << Regs{{40505, 1}, {40584, 0}} << 1;
        QTest::newRow("K3: supply") << "ComboBoxConfigLS010VK3" << Regs{{40505, 1}, {40584, 1}} << 2;
        // No item has 40505 = 1 with 40584 = 5, so nothing is selected.
        QTest::newRow("K3: no such pair") << "ComboBoxConfigLS010VK3" << Regs{{40505, 1}, {40584, 5}} << -1;
        QTest::newRow("value = index") << "ComboBoxUnitesDebit" << Regs{{40585, 1}} << 1;
        QTest::newRow("value = index, no item") << "ComboBoxUnitesDebit" << Regs{{40585, 2}} << -1;
        // The combo's own refresh rule maps every value other than 5 to item 1, so 7 selects "0 -
        // 10 V".
        QTest::newRow("the page's own rule") << "ComboBoxVoltageSondePa" << Regs{{40568, 7}} << 1;
    }
    void comboRefresh()
    {
        QFETCH(QString, name);
        QFETCH(Regs, image);
        QFETCH(int, index);
        // Starting at item 0 means rows that expect 0 see no change; the dependents are checked
        // only where the selection moves to another index.
        editors->setCurrentIndex(name, 0);
        dependentCalls.clear();
        set(image);
        editors->refresh(name);
        QCOMPARE(editors->currentIndex(name), index);
        if (name == QLatin1String("ComboBoxConfigLS010VK3") && index != 0)
            QCOMPARE(dependentCalls, QList<int>{index});
        QVERIFY(unit->writeLog().isEmpty());
    }

    void tagCombos_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Regs>("image");
        QTest::addColumn<QList<int>>("tags");
        QTest::addColumn<int>("index");
        QTest::addColumn<Writes>("writes");
        const Regs noSensor{{40028, 1}};
        // Tag 6 at index 3 is mapped through the mode rule with 40028 = 1 and written as 6.
        QTest::newRow("TQ without airflow sensor") << "ComboBoxMode" << noSensor << QList<int>{0, 2, 4, 6} << 3 << Writes{W(40426, 6)};
        QTest::newRow("CA") << "ComboBoxMode" << Regs{} << QList<int>{0, 1, 2, 4} << 1 << Writes{W(40426, 1)};
        QTest::newRow("CPf on a double-flow unit") << "ComboBoxMode" << Regs{} << QList<int>{0, 1, 3} << 2 << Writes{W(40426, 4)};
        // ComboBoxOUT1 writes tags 1 to 11 unchanged and 0 for any other tag, so 11 writes 11 and
        // 12 writes 0.
        QTest::newRow("OUT: a tag in range") << "ComboBoxOUT1" << Regs{} << QList<int>{0, 11, 12} << 1 << Writes{W(40530, 11)};
        QTest::newRow("OUT: a tag out of range") << "ComboBoxOUT1" << Regs{} << QList<int>{0, 11, 12} << 2 << Writes{W(40530, 0)};
        // Activating index 0 of an empty list writes nothing and calls no dependent.
        QTest::newRow("empty list") << "ComboBoxMode" << Regs{} << QList<int>{} << 0 << Writes{};
    }
    void tagCombos()
    {
        QFETCH(QString, name);
        QFETCH(Regs, image);
        QFETCH(QList<int>, tags);
        QFETCH(int, index);
        set(image + Regs{{40426, 99}, {40530, 99}});
        QStringList texts;
        for (int tag : tags)
            texts << QString::number(tag);
        // Each item's text is its tag number; the tags list holds the values the mode rule maps.
        editors->setItems(name, texts, tags);
        editors->refresh(name);
        QCOMPARE(editors->currentIndex(name), -1);
        editors->activated(name, index);
        settle();
        QTEST(unit->writeLog(), "writes");
        if (name == QLatin1String("ComboBoxMode"))
            QCOMPARE(dependentCalls, tags.isEmpty() ? QList<int>{} : QList<int>{tags.at(index)});
    }

    // The refresh selects by tag and runs the dependents, never writing.
    void tagComboRefresh()
    {
        const QString mode = QStringLiteral("ComboBoxMode");
        // The four items carry tags 0, 1, 2 and 4, so register value 2 selects the third item.
        editors->setItems(mode, {"OFF", "CA", "LS", "CP"}, {0, 1, 2, 4});
        set({{40426, 2}});
        editors->refresh(mode);
        QCOMPARE(editors->currentTag(mode), 2);
        // The refresh runs the dependents with the selected tag, and nothing is written.
        QCOMPARE(dependentCalls, QList<int>{2});
        set({{40426, 5}});   // no item: no selection
        editors->refresh(mode);
        QCOMPARE(editors->currentIndex(mode), -1);
        QVERIFY(unit->writeLog().isEmpty());
    }

    // ---- command buttons ----

    void commandButtons_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<Writes>("writes");
        QTest::addColumn<bool>("enabledAfter");
        QTest::addColumn<QStringList>("messages");
        // The copy is written first, with 40434's 1500 going to 40254, then 1 to the start
        // register; after a write the button is disabled.
        QTest::newRow("copy then start") << "Button1" << "" << Writes{W(40254, 1500), W(40253, 1)} << false << QStringList{};
        // A refused copy does not stop the start write, and the button is disabled as after any
        // write that was answered.
        QTest::newRow("copy refused, start") << "Button1" << "refused" << Writes{W(40253, 1)} << false << QStringList{};
        // Without a connection neither write is tried, both are named in order, and the button
        // stays enabled so it can be pressed again.
        QTest::newRow("copy and start without a connection") << "Button1" << "closed" << Writes{} << true
                                                             << QStringList{notConnected(40254), notConnected(40253)};
        QTest::newRow("plain") << "Button3" << "" << Writes{W(40256, 1)} << false << QStringList{};
        QTest::newRow("refused: disabled all the same") << "Button3" << "refused" << Writes{} << false << QStringList{};
        QTest::newRow("raised: stays enabled") << "Button3" << "reset" << Writes{} << true << QStringList{problem(40256)};
        QTest::newRow("reset button stays enabled") << "Button9" << "" << Writes{W(40252, 1)} << true << QStringList{};
    }
    void commandButtons()
    {
        QFETCH(QString, name);
        QFETCH(QString, fault);
        QFETCH(QStringList, messages);
        fail(fault);
        set({{40434, 1500}});
        editors->clicked(name);
        settle();
        QTEST(unit->writeLog(), "writes");
        QTEST(editors->enabled(name), "enabledAfter");
        QStringList shown;
        // Dismissing each message shows the next one in the queue, so every queued message is
        // collected in order.
        for (; t->messageBox.visible(); t->messageBox.dismiss())
            shown << t->messageBox.text();
        QCOMPARE(shown, messages);
        // A disabled button does nothing until its page enables it.
        if (!editors->enabled(name)) {
            unit->clearWriteLog();
            editors->clicked(name);
            settle();
            QVERIFY(unit->writeLog().isEmpty());
        }
    }

    // ---- the refresh rule ----

    void refreshNeverWritesNorTouchesTheFocusedControl()
    {
        const QString box = QStringLiteral("NumberBox2"), sw = QStringLiteral("Switch1"),
                      combo = QStringLiteral("ComboBoxUnitesDebit");
        set({{40428, 800}, {40431, 0}, {40585, 0}, {40427, 90}});
        editors->refreshAll();
        QCOMPARE(editors->text(box), QString("800"));
        QCOMPARE(editors->text(QStringLiteral("NumberBox85")), QString("720"));
        QCOMPARE(editors->readOnly(QStringLiteral("NumberBox85")), true);
        // The image starts all zero, so the untouched NumberBox25 shows "0,0".
        QCOMPARE(editors->text(QStringLiteral("NumberBox25")), QString("0,0"));
        QVERIFY(!editors->checked(sw));
        QCOMPARE(editors->currentIndex(combo), 0);

        // NumberBox2 is entered and left empty, while the switch and the combo only receive focus;
        // the refresh below must leave all three as they are.
        editors->enter(box, QStringLiteral("800"));
        editors->setFocused(sw, true);
        editors->setFocused(combo, true);
        set({{40428, 1600}, {40431, 1}, {40585, 1}, {40425, 215}});
        editors->refreshAll();
        // The focused box keeps what the operator has; the register's new 1600 is not shown.
        QCOMPARE(editors->text(box), QString());   // still as the operator has it
        QVERIFY(!editors->checked(sw));
        QCOMPARE(editors->currentIndex(combo), 0);
        // setItems refuses to change the items of a focused combo and returns false.
        QVERIFY(!editors->setItems(combo, {"a"}));
        QCOMPARE(editors->text(QStringLiteral("NumberBox25")), QString("21,5"));   // not focused: refreshed
        // NumberBox85 is derived from the register, not from the focused box: 1600 × 90 / 100 =
        // 1440.
        QCOMPARE(editors->text(QStringLiteral("NumberBox85")), QString("1440"));

        // Leaving with the empty text writes nothing, as in "entered and left".
        editors->exit(box, QString());
        settle();
        editors->setFocused(sw, false);
        editors->setFocused(combo, false);
        editors->refreshAll();
        QCOMPARE(editors->text(box), QString("1600"));
        QVERIFY(editors->checked(sw));
        QCOMPARE(editors->currentIndex(combo), 1);
        // A view echoing what the refresh set is no operator's change.
        editors->switched(sw, true);
        settle();
        editors->activated(combo, 1);
        settle();
        QVERIFY(unit->writeLog().isEmpty());
    }

    // ---- boxes that only follow the entry rule ----

    void textEntries_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        // NumberBox66 gets its old text back when left empty; a typed value is kept.
        QTest::newRow("port box left empty gets its text back") << "NumberBox66" << "" << "502";
        QTest::newRow("port box keeps what was typed") << "NumberBox66" << "1502" << "1502";
        // Edit7 has no restore flag, so an empty box stays empty.
        QTest::newRow("unit name left empty stays empty") << "Edit7" << "" << "";
    }
    void textEntries()
    {
        QFETCH(QString, name);
        QFETCH(QString, typed);
        // Edit7 starts from a name-like text and NumberBox66 from a number, so each starts from a
        // text of the kind it holds.
        const QString before = name == QLatin1String("Edit7") ? QStringLiteral("Office") : QStringLiteral("502");
        editors->setText(name, before);
        editors->enter(name, before);
        QCOMPARE(editors->text(name), QString());
        // Entering stores the old text in LastEditorText as for number boxes, although these boxes
        // never write.
        QCOMPARE(last, before);
        editors->exit(name, typed);
        settle();
        QTEST(editors->text(name), "after");
        // These boxes follow only the enter and exit rule; nothing reaches the unit.
        QVERIFY(unit->writeLog().isEmpty());
    }

    // One LastEditorText for the whole main screen: a box of another page sees what this one left.
    void lastEditorTextIsShared()
    {
        // Built from context() as well, so it shares the terminal and the one `last` string with
        // the page under test.
        SettingEditors other(context());
        other.add(NumberField{"NumberBox40", 40513, Encoding::Tenths, 5, 27, 1, 0.1});
        set({{40428, 800}});
        editors->refreshAll();
        editors->enter(QStringLiteral("NumberBox2"), QStringLiteral("800"));
        QCOMPARE(last, QString("800"));
        // Entering the other page's box overwrites what NumberBox2 left in LastEditorText.
        other.enter(QStringLiteral("NumberBox40"), QStringLiteral("21,0"));
        QCOMPARE(last, QString("21,0"));
        // The commit sets LastEditorText to the committed text, and 22,0 in tenths is written as
        // 220.
        other.commit(QStringLiteral("NumberBox40"), QStringLiteral("22,0"));
        QCOMPARE(last, QString("22,0"));
        // Only the client is waited on here, since the other page's write is all the test checks.
        QVERIFY(Wait::idle(t->client));
        QCOMPARE(unit->writeLog(), Writes{W(40513, 220)});
    }
};

// The test runs without creating a GUI application; the editors are driven through their own
// calls, not through widgets.
QTEST_GUILESS_MAIN(TestSettingEditors)
#include "tst_settingeditors.moc"
