// The QML controls of the setting editors in a window, driven by mouse, keyboard and the
// accessibility actions, against a simulated unit on loopback: the entry rule, Return, leaving,
// and that what the refresh changes never reaches the unit.
#include "frame/FocusGuard.h"
#include "frame/Terminal.h"
#include "pages/config/SettingEditors.h"
#include "sim/SimulatedUnit.h"

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include "support/LoopbackUnit.h"
#include "support/Wait.h"

#include <QtTest>

#include <memory>

// Makes the statically linked TerminalApp QML module available, so the `import TerminalApp` in
// Page resolves without loading a plugin from disk.
Q_IMPORT_QML_PLUGIN(TerminalAppPlugin)

using namespace Editors;
using Writes = QList<sim::WriteRecord>;

namespace {
// Builds the expected write record for one register; the first field is 1 in every write these
// tests expect.
sim::WriteRecord W(int reg, quint16 value)
{
    return {1, reg, value};
}

// Each control's objectName matches a name registered with SettingEditors in init, and host binds
// to the editors property set at creation; the Column stacks them from the top, so the 360 by 400
// window leaves the point (300, 390) used in aTapElsewhereLeavesTheBox outside the column.
const char *const Page = R"(
import QtQuick
import QtQuick.Controls
import TerminalApp

Window {
    width: 360; height: 400
    property var editors
    Column {
        spacing: 4
        NumberBox { objectName: "NumberBox25"; host: editors; width: 120 }
        NumberBox { objectName: "NumberBox2"; host: editors; width: 120 }
        NumberBox { objectName: "NumberBox26"; host: editors; width: 120 }
        SettingSwitch { objectName: "Switch1"; host: editors }
        CodeCombo { objectName: "ComboBoxUnitesDebit"; host: editors }
        CommandButton { objectName: "Button3"; host: editors; text: "Start" }
    }
}
)";
} // namespace

// Each test gets a fresh simulated unit, terminal, editors, QML engine and window from init, torn
// down by cleanup in the reverse order.
class TestEditorControls : public QObject {
    Q_OBJECT

    QTemporaryDir m_config;
    std::unique_ptr<sim::SimulatedUnit> unit;
    std::unique_ptr<Terminal> t;
    std::unique_ptr<SettingEditors> editors;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    // Receives the text a box showed when it was entered, as returnCommitsOnceAndLeaves checks
    // after its click.
    QString last;

    // The page context of the terminal under test, with this test's own LastEditorText.
    PageContext context()
    {
        // The lambda reads form2()->view() each time it is called rather than once here.
        return PageContext{t->session, t->image, t->language, t->messageBox, [this] { return t->form2()->view(); },
                           {}, last};
    }

    // Depth-first search that checks the item itself before its children and returns the first
    // match, or nullptr when nothing in the subtree has that name.
    static QQuickItem *findItem(QQuickItem *from, const QString &name)
    {
        if (from->objectName() == name)
            return from;
        for (QQuickItem *child : from->childItems())
            if (QQuickItem *found = findItem(child, name))
                return found;
        return nullptr;
    }
    QQuickItem *item(const char *name)
    {
        QQuickItem *i = findItem(window->contentItem(), QString::fromLatin1(name));
        // Aborts the whole run rather than failing one test, since a missing item means Page and
        // the names used here disagree.
        if (!i)
            qFatal("no item %s", name);
        return i;
    }

    void click(QQuickItem *i)
    {
        // The centre is in the item's own coordinates; QTest clicks on the window, so it is mapped
        // to scene coordinates first.
        const QPointF centre(i->width() / 2, i->height() / 2);
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, i->mapToScene(centre).toPoint());
    }

    void type(const QString &text)
    {
        // toLatin1 suits the ASCII digits, commas and letters the tests type; a character outside
        // Latin-1 would become 0.
        for (QChar c : text)
            QTest::keyClick(window.get(), c.toLatin1());
    }

    // Writes the word into the image and refreshes the poller's variables; the controls change
    // only after a separate editors->refreshAll, which the tests call after it.
    void set(int reg, quint16 value)
    {
        t->image.setWord(reg, value);
        t->poller.RefreshVariables();
    }

    // Returns false when the item has no accessible interface or no action interface, so the
    // caller's QVERIFY fails instead of dereferencing null; the result of doAction itself is not
    // checked.
    static bool accessibleAction(QQuickItem *i, const QString &action)
    {
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(i);
        if (!a || !a->actionInterface())
            return false;
        a->actionInterface()->doAction(action);
        return true;
    }

private slots:
    void initTestCase()
    {
        // Points the configuration directory at the temporary directory, so settings written
        // during the run stay out of the user's own configuration.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        // French formatting uses a decimal comma: a Tenths register of 210 shows as "21,0", and
        // QLocale() in dragSteps parses the comma back.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        // Set once before any engine is created in init, since the Controls style is chosen when
        // QtQuick.Controls is first loaded.
        QQuickStyle::setStyle(QStringLiteral("Material"));
    }

    void init()
    {
        // On failure start fails the current test, so init returns early; cleanup still runs, and
        // resetting empty pointers there is harmless.
        LoopbackUnit::start(m_config.path(), unit, t);
        if (QTest::currentTestFailed())
            return;
        const quint16 port = unit->port();
        // Cleared again in cleanup before t is destroyed.
        Terminal::setInstance(t.get());
        t->client.Host = QStringLiteral("127.0.0.1");
        t->client.Port = port;
        t->client.Connect();

        // Cleared so each test sees only the entry text of its own clicks.
        last.clear();
        editors = std::make_unique<SettingEditors>(context());
        // The last number is the arrow step: 20 goes to 20,5 in arrowKeysStep and 1500 goes to
        // 1600 in stepsStartFromTheEnteredValue. Tenths stores ten times the shown value, so 21,5
        // is written as 215.
        editors->add({
            NumberField{"NumberBox25", 40425, Encoding::Tenths, 0, 99.9, 1, 0.5},
            {"NumberBox2", 40428, Encoding::Integer, 0, 99999, 0, 100},
            {"NumberBox26", 40590, Encoding::Tenths, 0, 99.9, 1, 0.5},
        });
        // NumberBox26's register is never set below, so it shows the zeroed image as "0,0".
        editors->setReadOnly(QStringLiteral("NumberBox26"), true);
        editors->add(SwitchField{"Switch1", 40431});
        editors->add(CodeCombo{"ComboBoxUnitesDebit", 40585});
        editors->add(CommandButton{"Button3", 40256});
        // The register value is the item index: 40585 set to 1 selects "l/s".
        editors->setItems(QStringLiteral("ComboBoxUnitesDebit"), {QStringLiteral("m³/h"), QStringLiteral("l/s")});
        // The label becomes the control's accessible name, checked as "Heating" in
        // theControlsShowTheRefresh.
        editors->setLabel(QStringLiteral("NumberBox25"), QStringLiteral("Heating"));
        // The image as the unit would have answered: all read, zero where not set here.
        t->image.store(RegisterImage::FirstRegister, QVector<quint16>(RegisterImage::Size, 0));
        set(40425, 210);
        set(40428, 800);
        set(40431, 1);
        set(40585, 1);
        // Pushes the image into the editors before the QML page exists; set only refreshed the
        // poller.
        editors->refreshAll();

        engine = std::make_unique<QQmlEngine>();
        // Lets the engine find the TerminalApp module among the application's resources.
        engine->addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(engine.get());
        // The URL only names the inline data and gives it a base for resolving imports.
        component.setData(Page, QUrl(QStringLiteral("qrc:/tests/EditorPage.qml")));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        // Initial properties are set before bindings are evaluated, so each control's host binding
        // sees the editors on its first evaluation.
        QObject *root = component.createWithInitialProperties({{"editors", QVariant::fromValue(editors.get())}});
        QVERIFY2(root, qPrintable(component.errorString()));
        // The window owns the root object; cleanup destroys it before the engine that created it.
        window.reset(qobject_cast<QQuickWindow *>(root));
        QVERIFY(window);
        // Taps elsewhere leave the box being edited, as in the terminal's window.
        new FocusGuard(window.get());
        // The window must be active for QTest key clicks to reach the focused item.
        window->show();
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    void cleanup()
    {
        // The controls reference the editors through host, so the window and engine go first, the
        // instance is cleared before t is destroyed, and the unit goes last.
        window.reset();
        engine.reset();
        editors.reset();
        Terminal::setInstance(nullptr);
        t.reset();
        unit.reset();
    }

    void theControlsShowTheRefresh()
    {
        QCOMPARE(item("NumberBox25")->property("text").toString(), QString("21,0"));
        QCOMPARE(item("NumberBox25")->height(), 40.0);
        QVERIFY(item("Switch1")->property("checked").toBool());
        QCOMPARE(item("ComboBoxUnitesDebit")->property("currentIndex").toInt(), 1);
        QCOMPARE(item("ComboBoxUnitesDebit")->property("currentText").toString(), QString("l/s"));
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(item("NumberBox25"));
        QVERIFY(a);
        QCOMPARE(a->text(QAccessible::Name), QString("Heating"));
        // Waits for the client to go idle before checking the log, so an empty log means the
        // refresh wrote nothing rather than that a write was still in flight.
        QVERIFY(Wait::idle(t->client));
        QVERIFY(unit->writeLog().isEmpty());
    }

    void returnCommitsOnceAndLeaves()
    {
        QQuickItem *box = item("NumberBox25");
        click(box);
        QVERIFY(box->hasActiveFocus());
        // Entering a box empties it and moves the text it showed into last.
        QCOMPARE(box->property("text").toString(), QString());   // entered: empty
        QCOMPARE(last, QString("21,0"));
        type(QStringLiteral("21,5"));
        QTest::keyClick(window.get(), Qt::Key_Return);
        QVERIFY(!box->hasActiveFocus());
        // QTRY_COMPARE polls, since the write travels over loopback; a single entry shows Return
        // committed once and the loss of focus that followed wrote nothing more.
        QTRY_COMPARE(unit->writeLog(), Writes{W(40425, 215)});
        // After the commit the box shows what was typed without waiting for a refresh.
        QCOMPARE(box->property("text").toString(), QString("21,5"));
    }

    void leavingWritesWhatWasTyped()
    {
        QQuickItem *box = item("NumberBox2");
        click(box);
        type(QStringLiteral("12"));
        // The refresh does not touch the box being edited.
        set(40428, 1600);
        // Refreshing while the box has the focus leaves the typed "12" in place.
        editors->refreshAll();
        QCOMPARE(box->property("text").toString(), QString("12"));
        click(item("NumberBox25"));   // the focus moves on
        QVERIFY(!box->hasActiveFocus());
        // Leaving writes the typed 12, not the 1600 from the refresh.
        QTRY_COMPARE(unit->writeLog(), Writes{W(40428, 12)});
    }

    void enteredAndLeftWritesNothing()
    {
        QQuickItem *box = item("NumberBox25");
        click(box);
        click(item("NumberBox2"));
        // Left without typing, the box stays empty until the next refresh restores "21,0", and
        // nothing is written.
        QCOMPARE(box->property("text").toString(), QString());
        editors->refreshAll();
        QCOMPARE(box->property("text").toString(), QString("21,0"));
        QVERIFY(Wait::idle(t->client));
        QVERIFY(unit->writeLog().isEmpty());
    }

    void aTextThatIsNoNumberIsNotWritten()
    {
        QQuickItem *box = item("NumberBox2");
        click(box);
        // Letter O's instead of zeros: the box falls back to "800", the message box names the
        // register, and nothing is written.
        type(QStringLiteral("8OO"));
        QTest::keyClick(window.get(), Qt::Key_Return);
        QCOMPARE(box->property("text").toString(), QString("800"));
        QCOMPARE(t->messageBox.text(), QString("Register [40428]: \"8OO\" is not a number; nothing was written."));
        QVERIFY(Wait::idle(t->client));
        QVERIFY(unit->writeLog().isEmpty());
    }

    void arrowKeysStep()
    {
        QQuickItem *box = item("NumberBox25");
        click(box);
        type(QStringLiteral("20"));
        QTest::keyClick(window.get(), Qt::Key_Up);
        QCOMPARE(box->property("text").toString(), QString("20,5"));
        QVERIFY(Wait::idle(t->client));
        QVERIFY(unit->writeLog().isEmpty());   // a step is typing, not a commit
    }

    // An entered box is empty: its steps start from the value it showed, not from the minimum.
    void stepsStartFromTheEnteredValue()
    {
        QQuickItem *box = item("NumberBox2");
        set(40428, 1500);
        editors->refreshAll();
        click(box);
        QCOMPARE(box->property("text").toString(), QString());
        // From the empty box, Up steps from the shown 1500 by 100 to 1600, and Return writes that
        // as an Integer.
        QTest::keyClick(window.get(), Qt::Key_Up);
        QCOMPARE(box->property("text").toString(), QString("1600"));
        QTest::keyClick(window.get(), Qt::Key_Return);
        QTRY_COMPARE(unit->writeLog(), Writes{W(40428, 1600)});
    }

    // A vertical drag on a box steps it, upwards increasing, from the value it showed.
    void dragSteps()
    {
        QQuickItem *box = item("NumberBox25");
        const QPoint centre = box->mapToScene(QPointF(box->width() / 2, box->height() / 2)).toPoint();
        QTest::mousePress(window.get(), Qt::LeftButton, {}, centre);
        // Moves 40 pixels upwards in 2-pixel steps with a 5 ms delay each, then releases; the
        // value must rise above 21,0 by at most 2.
        for (int dy = 2; dy <= 40; dy += 2)
            QTest::mouseMove(window.get(), centre - QPoint(0, dy), 5);
        QTest::mouseRelease(window.get(), Qt::LeftButton, {}, centre - QPoint(0, 40));
        QVERIFY(box->hasActiveFocus());
        const double shown = QLocale().toDouble(box->property("text").toString());
        QVERIFY2(shown > 21.0 && shown <= 23.0, qPrintable(box->property("text").toString()));
        QVERIFY(Wait::idle(t->client));
        QVERIFY(unit->writeLog().isEmpty());   // a step is typing, not a commit
    }

    // The fault this guards against: tap a box (it empties), tap a read-only box, type and press
    // Return: the keys went to the first box and wrote its register.
    void aReadOnlyBoxTakesNoKeys()
    {
        QQuickItem *box = item("NumberBox2");
        QQuickItem *readOnly = item("NumberBox26");
        // A read-only box hides its background, the underline of an editable box.
        QVERIFY(!qvariant_cast<QQuickItem *>(readOnly->property("background"))->isVisible());   // no underline
        click(box);
        QVERIFY(box->hasActiveFocus());
        // Tapping the read-only box takes the focus from the first box without taking it itself,
        // so the typed keys and Return reach no box.
        click(readOnly);
        QVERIFY(!box->hasActiveFocus());
        QVERIFY(!readOnly->hasActiveFocus());
        type(QStringLiteral("3300"));
        QTest::keyClick(window.get(), Qt::Key_Return);
        QVERIFY(Wait::idle(t->client));
        QVERIFY(unit->writeLog().isEmpty());
        // Refreshing refills the first box, emptied on entry, with "800".
        editors->refreshAll();
        QCOMPARE(box->property("text").toString(), QString("800"));
        QCOMPARE(readOnly->property("text").toString(), QString("0,0"));
    }

    // A tap on an empty part of the page leaves the box: typed text is written by the exit rule
    // and later keys go nowhere.
    void aTapElsewhereLeavesTheBox()
    {
        QQuickItem *box = item("NumberBox2");
        click(box);
        type(QStringLiteral("12"));
        // A point outside the column; the FocusGuard created in init makes this tap leave the box.
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(300, 390));
        QVERIFY(!box->hasActiveFocus());
        QTRY_COMPARE(unit->writeLog(), Writes{W(40428, 12)});
        type(QStringLiteral("9"));
        QTest::keyClick(window.get(), Qt::Key_Return);
        // The log still holds only the one write: the later "9" and Return went nowhere.
        QTRY_COMPARE(unit->writeLog(), Writes{W(40428, 12)});
    }

    void switchWritesOnTheOperatorsToggleOnly()
    {
        QQuickItem *sw = item("Switch1");
        set(40431, 0);
        editors->refreshAll();
        QVERIFY(!sw->property("checked").toBool());   // the refresh turned it off: no write
        QVERIFY(Wait::idle(t->client));
        QVERIFY(unit->writeLog().isEmpty());
        // The click turns the switch on and writes 1; the accessible toggle then turns it off and
        // writes 0.
        click(sw);
        QTRY_COMPARE(unit->writeLog(), Writes{W(40431, 1)});
        QVERIFY(accessibleAction(sw, QAccessibleActionInterface::toggleAction()));
        QTRY_COMPARE(unit->writeLog(), (Writes{W(40431, 1), W(40431, 0)}));
        QVERIFY(!sw->property("checked").toBool());
    }

    void comboWritesOnTheOperatorsChoiceOnly()
    {
        QQuickItem *combo = item("ComboBoxUnitesDebit");
        set(40585, 0);
        editors->refreshAll();
        QCOMPARE(combo->property("currentIndex").toInt(), 0);
        QVERIFY(Wait::idle(t->client));
        QVERIFY(unit->writeLog().isEmpty());
        // With the focus on the combo, Down moves to index 1 and writes 1.
        combo->forceActiveFocus();
        QTest::keyClick(window.get(), Qt::Key_Down);
        QTRY_COMPARE(unit->writeLog(), Writes{W(40585, 1)});
        // While it has the focus the refresh leaves it alone.
        set(40585, 0);
        // The refresh sets the register back to 0, but the focused combo keeps index 1.
        editors->refreshAll();
        QCOMPARE(combo->property("currentIndex").toInt(), 1);
    }

    void buttonWritesAndDisables()
    {
        QQuickItem *button = item("Button3");
        // The accessible press writes 1 once; after the button disables itself, neither a click
        // nor another press adds a write.
        QVERIFY(accessibleAction(button, QAccessibleActionInterface::pressAction()));
        QTRY_COMPARE(unit->writeLog(), Writes{W(40256, 1)});
        QTRY_VERIFY(!button->isEnabled());
        click(button);
        QVERIFY(accessibleAction(button, QAccessibleActionInterface::pressAction()));
        QVERIFY(Wait::idle(t->client));
        QCOMPARE(unit->writeLog().size(), 1);
    }
};

// Creates the application and runs the private slots: initTestCase once, then init and cleanup
// around each test.
QTEST_MAIN(TestEditorControls)
#include "tst_editorcontrols.moc"
