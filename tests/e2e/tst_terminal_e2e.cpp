// The terminal as an operator meets it: its real screens (QML, offscreen) against simulated
// units, in the private network made by scripts/isolated.sh --lan, since the terminal
// broadcasts its search and would otherwise try 192.168.1.1. What the units received is read
// back from their write logs.
#include "frame/TerminalProgram.h"
#include "sim/SimulatedUnit.h"
#include "support/PrivateLan.h"

#include <QAccessible>
#include <QRegularExpression>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtTest>

#include <QtQml/qqmlextensionplugin.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(TerminalAppPlugin)

namespace {
constexpr int SearchTimeout = 20000;

struct Site {
    std::vector<std::unique_ptr<sim::SimulatedUnit>> units;
    void add(quint16 model, int host, bool signature = true)
    {
        auto unit = std::make_unique<sim::SimulatedUnit>(model);
        unit->setSignatureValid(signature);
        const QHostAddress at(QStringLiteral("10.99.0.%1").arg(host));
        QVERIFY(unit->start(at, 502));
        QVERIFY(unit->startDiscovery(at, 65000));
        units.push_back(std::move(unit));
    }
    bool nothingWritten() const
    {
        for (const auto &u : units)
            if (!u->writeLog().isEmpty())
                return false;
        return true;
    }
};
} // namespace

class TestTerminalE2E : public QObject {
    Q_OBJECT

    QTemporaryDir m_config;
    std::unique_ptr<TerminalProgram> program;
    Terminal *t = nullptr;
    QQuickWindow *window = nullptr;

    void writeSettings(const QString &ip, bool autoStart)
    {
        const QString folder = m_config.path() + "/Vantor4HR.ini";
        QDir().mkpath(folder);
        QFile f(folder + "/Vantor4HR.ini");
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QStringLiteral("[Com]\nIPCom=%1\nPortCom=502\nUserWantAutoStartCom=%2\n").arg(ip).arg(autoStart ? 1 : 0).toUtf8());
    }

    void startTerminal()
    {
        // Started as main starts it: the application's life cycle is wired, and on the offscreen
        // platform the window becomes active as soon as it shows.
        program = std::make_unique<TerminalProgram>(*qGuiApp, QStringLiteral("/opt/terminal/Vantor4HR"), false);
        t = &program->terminal();
        QVERIFY(program->load());
        window = program->window();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }

    // Walks the visual tree: list delegates live there, not among the QObject children. With
    // visibleOnly, an item of that name on a hidden page is passed over.
    static QQuickItem *findItem(QQuickItem *from, const QString &name, bool visibleOnly = false)
    {
        if (visibleOnly && !from->isVisible())
            return nullptr;
        if (from->objectName() == name)
            return from;
        for (QQuickItem *child : from->childItems())
            if (QQuickItem *found = findItem(child, name, visibleOnly))
                return found;
        return nullptr;
    }
    // The item of that name on screen, or any of that name when none is shown.
    QQuickItem *item(const QString &name)
    {
        QQuickItem *shown = findItem(window->contentItem(), name, true);
        return shown ? shown : findItem(window->contentItem(), name);
    }

    void click(const QString &name)
    {
        QQuickItem *i = item(name);
        QVERIFY2(i, qPrintable("no item " + name));
        QVERIFY2(i->isVisible() && i->isEnabled(), qPrintable(name + " cannot be tapped"));
        // A page still sliding or laying out its rows would take the tap elsewhere.
        QPointF before;
        QVERIFY(QTest::qWaitFor([&] {
            const QPointF now = i->mapToScene(QPointF(0, 0));
            const bool still = now == before;
            before = now;
            return still;
        }, 3000));
        const QPointF centre = i->mapToScene(QPointF(i->width() / 2, i->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
    }

    void type(const QString &name, const QString &text)
    {
        click(name);
        for (const QChar c : text)
            QTest::keyClick(window, c.toLatin1());
    }


    // An item of the given text that can be tapped (the open list of a combo box).
    static QQuickItem *findButton(QQuickItem *from, const QString &text)
    {
        if (from->isVisible() && from->inherits("QQuickAbstractButton") && from->property("text").toString() == text)
            return from;
        for (QQuickItem *child : from->childItems())
            if (QQuickItem *found = findButton(child, text))
                return found;
        return nullptr;
    }
    static QQuickItem *findLabel(QQuickItem *from, const QString &text)
    {
        if (from->inherits("QQuickText") && from->property("text").toString() == text)
            return from;
        for (QQuickItem *child : from->childItems())
            if (QQuickItem *found = findLabel(child, text))
                return found;
        return nullptr;
    }

    void tapAt(QQuickItem *i)
    {
        const QPointF centre = i->mapToScene(QPointF(i->width() / 2, i->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
    }

    // Search, pick the first unit, type the PIN and tap the level's button.
    void signIn(int level, const QString &pin)
    {
        click("ButtonSelectREC");
        QTRY_COMPARE_WITH_TIMEOUT(t->form1()->deviceList().size(), 1, SearchTimeout);
        QTRY_VERIFY(item("Device0"));
        click("Device0");
        QTRY_VERIFY(t->client.Connected());
        if (!pin.isEmpty())
            type("EditPIN", pin);
        const char *buttons[] = {"ImageUser", "ImageUserAdv", "ImageUserAdmin", "ImageUserFactory"};
        QTRY_VERIFY(item(buttons[level])->isEnabled());
        click(buttons[level]);
        QTRY_VERIFY(t->mainScreenShown());
    }

    void openConfiguration()
    {
        click("SideMenuButton");
        QTRY_VERIFY(t->form2()->drawerVisible());
        QTRY_VERIFY(item("MenuItem3") && item("MenuItem3")->isVisible());
        click("MenuItem3");
        QTRY_COMPARE(t->form2()->navigationIndex(), int(Navigation::Configuration));
        QTRY_VERIFY(item("TabItemConfigBase")->isVisible());
        QTRY_VERIFY(!item("PageLayer") || item("PageLayer")->x() == 0);
    }

    void openDiagnostics()
    {
        click("SideMenuButton");
        QTRY_VERIFY(t->form2()->drawerVisible());
        QTRY_VERIFY(item("MenuItem5") && item("MenuItem5")->isVisible());
        click("MenuItem5");
        QTRY_COMPARE(t->form2()->navigationIndex(), int(Navigation::Diagnostics));
        QTRY_VERIFY(item("TabItemAlarm")->isVisible());
        QTRY_VERIFY(!item("PageLayer") || item("PageLayer")->x() == 0);
    }
    QStringList alarmTexts() const
    {
        QStringList texts;
        for (const QVariant &v : t->diagnostics()->alarms())
            texts << v.toMap().value("text").toString();
        return texts;
    }

    // Opens the mode list and taps the item of that text.
    void chooseMode(const QString &text)
    {
        QQuickItem *combo = item("ComboBoxMode");
        QVERIFY(combo);
        click("ComboBoxMode");
        auto *popup = qvariant_cast<QObject *>(combo->property("popup"));
        QVERIFY(popup);
        QTRY_VERIFY(popup->property("opened").toBool());
        QQuickItem *choice = nullptr;
        QTRY_VERIFY((choice = findButton(window->contentItem(), text)));
        tapAt(choice);
        QTRY_VERIFY(!popup->property("visible").toBool());
    }

    void showSubPage(const QString &stack, int index)
    {
        QQuickItem *pages = item(stack);
        QVERIFY(pages);
        pages->setProperty("currentIndex", index);
    }

    // Screenshots of the pages on request (TERMINAL_SHOTS names a folder).
    void shot(const QString &name)
    {
        const QString folder = qEnvironmentVariable("TERMINAL_SHOTS");
        if (folder.isEmpty())
            return;
        QTest::qWait(300);
        window->grabWindow().save(folder + "/" + name + ".png");
    }

private slots:
    void initTestCase()
    {
        if (!PrivateLan::inside()) {
            if (qEnvironmentVariableIsSet("TERMINAL_EXPECT_LAN"))
                QFAIL("started to run in the private network, but 10.99.0.1 is not there");
            QSKIP("runs only in the private network of scripts/isolated.sh --lan (as root)");
        }
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    }
    void cleanup()
    {
        program.reset();
        t = nullptr;
        window = nullptr;
        QDir(m_config.path()).removeRecursively();
        QDir().mkpath(m_config.path());
    }

    void autoStartConnectsAndShowsTheUnit()
    {
        Site site;
        site.add(26000, 2);
        site.add(25002, 3);
        writeSettings("10.99.0.2", true);
        startTerminal();
        // The window became active at once, as on a desktop: that is no return from the
        // background and must not keep the automatic start from running.
        QTRY_COMPARE(qGuiApp->applicationState(), Qt::ApplicationActive);
        QTRY_VERIFY_WITH_TIMEOUT(t->mainScreenShown(), SearchTimeout);
        QTRY_COMPARE(t->form2()->navigationIndex(), int(Navigation::Visualisation));
        QVERIFY(t->client.Connected());
        // The search runs once the unit is on screen and fills both lists alongside.
        QTRY_COMPARE_WITH_TIMEOUT(t->form1()->deviceList().size(), 2, SearchTimeout);
        QTRY_COMPARE(t->form2()->property("comDevices").toStringList().size(), 2);
        QVERIFY(t->form2()->navigationEnabled());
        QCOMPARE(t->form2()->pageTitle(), QString("Visualization"));
        QVERIFY(item("TabItemVisu") && item("TabItemVisu")->isVisible());
        // The unit's own values reach the page.
        QTRY_COMPARE(t->image.word(40003), quint16(26000));
        QTRY_VERIFY(t->visu()->labels().value("Label2").toMap().value("text").toString().contains("m³/h"));
        QVERIFY(!t->visu()->layers().isEmpty());
        // Polling for a while, with no operator action, writes nothing at all.
        QTest::qWait(2000);
        QVERIFY(t->poller.Timer1().isActive() || t->poller.cycleRunning());
        QVERIFY(site.nothingWritten());
        QVERIFY(!t->messageBox.visible());
    }

    void aForeignDeviceIsRefused()
    {
        Site site;
        site.add(26000, 2, false);
        writeSettings("10.99.0.2", true);
        startTerminal();
        QTRY_VERIFY_WITH_TIMEOUT(t->messageBox.visible(), SearchTimeout);
        QCOMPARE(t->messageBox.text(), QString("No valid Halvic device detected!"));
        QCOMPARE(t->form2()->navigationIndex(), int(Navigation::Communication));
        QVERIFY(t->client.Connected());                      // the connection stays open
        QVERIFY(!t->form2()->navigationEnabled());
        QVERIFY(!item("SideMenuButton")->isEnabled());       // only Communication is reachable
        shot("foreign-device-message");
        click("MessageOk");
        QTRY_VERIFY(!t->messageBox.visible());
        QVERIFY(site.nothingWritten());
    }

    void eachLevelSeesItsMenu_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("pin");
        QTest::addColumn<bool>("configVisible");
        QTest::newRow("user") << 0 << "" << false;
        QTest::newRow("advanced user") << 1 << "1357" << true;
        QTest::newRow("installer") << 2 << "2468" << true;
        QTest::newRow("factory") << 3 << "8642" << true;
    }
    void eachLevelSeesItsMenu()
    {
        QFETCH(int, level);
        QFETCH(QString, pin);
        QFETCH(bool, configVisible);
        Site site;
        site.add(26000, 2);
        writeSettings("10.99.0.2", false);
        startTerminal();
        click("ButtonSelectREC");
        QTRY_COMPARE_WITH_TIMEOUT(t->form1()->deviceList().size(), 1, SearchTimeout);
        QTRY_VERIFY(item("Device0"));
        click("Device0");
        QTRY_VERIFY(t->client.Connected());
        if (!pin.isEmpty())
            type("EditPIN", pin);
        const char *buttons[] = {"ImageUser", "ImageUserAdv", "ImageUserAdmin", "ImageUserFactory"};
        QTRY_VERIFY(item(buttons[level])->isEnabled());
        if (level < 3)
            QVERIFY(!item(buttons[level + 1])->isEnabled());
        click(buttons[level]);
        QTRY_VERIFY(t->mainScreenShown());
        QCOMPARE(t->form2()->userView(), level);
        QCOMPARE(t->form2()->navigationIndex(), int(Navigation::Visualisation));
        // Over a few poll cycles the level holds against the unit's PINs.
        QTest::qWait(600);
        QCOMPARE(t->form2()->userView(), level);
        click("SideMenuButton");
        QTRY_VERIFY(t->form2()->drawerVisible());
        QTRY_COMPARE(item("MenuItem3")->isVisible(), configVisible);   // Configuration
        QCOMPARE(item("MenuItem4")->isVisible(), configVisible);       // Timetable
        QVERIFY(item("MenuItem6")->isEnabled());
        QVERIFY(!item("MenuItem7")->isEnabled());                      // Network: one unit only
        QVERIFY(site.nothingWritten());
    }

    void quickCommandWritesItsRegister()
    {
        Site site;
        site.add(26000, 2);
        writeSettings("10.99.0.2", true);
        startTerminal();
        QTRY_COMPARE_WITH_TIMEOUT(t->form2()->navigationIndex(), int(Navigation::Visualisation), SearchTimeout);
        QTRY_VERIFY(item("SpeedButton7") && item("SpeedButton7")->isVisible() && item("SpeedButton7")->isEnabled());
        QCOMPARE(site.units[0]->reg(40228), quint16(0));
        click("SpeedButton7");   // boost
        QTRY_COMPARE(site.units[0]->writeLog(), (QList<sim::WriteRecord>{{1, 40228, 1}}));
        QTest::qWait(600);
        QCOMPARE(site.units[0]->writeLog().size(), 1);
        // The poll goes on: its timer is held while a cycle runs.
        QVERIFY(t->poller.Timer1().isActive() || t->poller.cycleRunning());
    }

    // An installer sets the operating mode and the CA airflows through the Configuration page.
    void configurationModesWriteOnce()
    {
        Site site;
        site.add(26000, 2);
        writeSettings("10.99.0.2", false);
        startTerminal();
        signIn(2, "2468");
        openConfiguration();
        sim::SimulatedUnit &unit = *site.units[0];
        QTRY_COMPARE(item("ComboBoxMode")->property("currentText").toString(), QString("CA"));
        QTRY_VERIFY(item("TabItemConfigCA")->isVisible());
        const struct {
            const char *text;
            quint16 value;
            const char *page;
        } choices[] = {{"LS", 2, "TabItemConfigLS"}, {"CP", 4, "TabItemConfigCPs"},
                       {"OFF", 0, "TabItemConfigOFF"}, {"CA", 1, "TabItemConfigCA"}};
        QList<sim::WriteRecord> expected;
        for (const auto &c : choices) {
            chooseMode(QString::fromLatin1(c.text));
            expected.append({1, 40426, c.value});
            QTRY_COMPARE(unit.writeLog(), expected);
            QTRY_VERIFY2(item(c.page)->isVisible(), c.page);
            // A few poll cycles later: still one write per choice, the unit's mode selected.
            QTest::qWait(500);
            QCOMPARE(unit.writeLog(), expected);
            QCOMPARE(item("ComboBoxMode")->property("currentText").toString(), QString::fromLatin1(c.text));
        }

        // Airflow I: one write, and the derived exhaust box follows before the next poll.
        const quint16 ratio = unit.reg(40427);
        QVERIFY(ratio > 0);
        t->poller.Timer1().stop();
        type("NumberBox2", "1800");
        QTest::keyClick(window, Qt::Key_Return);
        expected.append({1, 40428, 1800});
        QTRY_COMPARE(unit.writeLog(), expected);
        QTRY_COMPARE(item("NumberBox85")->property("text").toString(), QString::number(qRound64(1800.0 * ratio / 100)));
        QVERIFY(item("NumberBox85")->property("readOnly").toBool());
        t->poller.Timer1().start();
        QTest::qWait(500);
        QCOMPARE(unit.writeLog(), expected);
        QCOMPARE(item("NumberBox2")->property("text").toString(), QString("1800"));
        QVERIFY(!t->messageBox.visible());
    }

    // The temperature sub-page follows the unit's comfort equipment and its neutral band.
    void temperatureRowsFollowTheUnit()
    {
        Site site;
        site.add(26000, 2);
        sim::SimulatedUnit &unit = *site.units[0];
        unit.setReg(40550, 0);     // no coil
        unit.setReg(40023, 0);
        unit.setReg(40025, 0);     // no bypass: no free cooling
        unit.setReg(40027, 0);
        unit.setReg(40425, 215);
        unit.setReg(40447, 240);
        unit.setReg(40590, 255);
        unit.setReg(40591, 195);
        writeSettings("10.99.0.2", false);
        startTerminal();
        signIn(2, "2468");
        openConfiguration();
        QTRY_VERIFY(item("TabItemConfigCA")->isVisible());
        QTRY_VERIFY(!t->state().COMFORT);
        QVERIFY(!item("TabItemConfigCA")->property("visibleFlags").toList().value(2).toBool());

        unit.setReg(40550, 3);     // heater and cooler
        QTRY_VERIFY(item("TabItemConfigCA")->property("visibleFlags").toList().value(2).toBool());
        showSubPage("TabItemConfigCA", 2);
        QTRY_VERIFY(item("NumberBox25")->isVisible());
        QTRY_VERIFY(item("NumberBox26")->isVisible());
        QVERIFY(!item("NumberBox27")->isVisible());
        QCOMPARE(item("NumberBox26")->property("text").toString(), QString("24.0"));
        QVERIFY(findLabel(item("TabItemConfigCA3"), "Cooling"));

        unit.setReg(40589, 1);     // neutral-band regulation
        QTRY_VERIFY(item("NumberBox27")->isVisible());
        QTRY_COMPARE(item("NumberBox26")->property("text").toString(), QString("25.5"));
        QCOMPARE(item("NumberBox27")->property("text").toString(), QString("19.5"));
        QVERIFY(findLabel(item("TabItemConfigCA3"), "Neutral band high"));
        QVERIFY(findLabel(item("TabItemConfigCA3"), "Comfort"));
        shot("ca-temperatures");
        t->poller.Timer1().stop();
        type("NumberBox26", "23");
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_COMPARE(unit.writeLog(), (QList<sim::WriteRecord>{{1, 40590, 230}}));
    }

    // The PIN field starts a new PIN at every tap and takes four digits.
    void pinFieldStartsAfresh()
    {
        Site site;
        site.add(26000, 2);
        writeSettings("10.99.0.2", false);
        startTerminal();
        click("ButtonSelectREC");
        QTRY_COMPARE_WITH_TIMEOUT(t->form1()->deviceList().size(), 1, SearchTimeout);
        QTRY_VERIFY(item("Device0"));
        click("Device0");
        QTRY_VERIFY(t->client.Connected());
        type("EditPIN", "1357");
        QCOMPARE(t->EnteredPin, 1357);
        type("EditPIN", "2468");
        QCOMPARE(item("EditPIN")->property("text").toString(), QString("2468"));
        QCOMPARE(t->EnteredPin, 2468);
        QTRY_VERIFY(item("ImageUserAdmin")->isEnabled());
        type("EditPIN", "864213");
        QCOMPARE(item("EditPIN")->property("text").toString(), QString("8642"));
        QCOMPARE(t->EnteredPin, 8642);
    }

    // On the Communication page the address typed is the unit's as it changes: the connection
    // to the old unit closes, and Connect goes to the new one. The sign-in screen follows.
    void typedAddressIsTheUnitsAddress()
    {
        Site site;
        site.add(26000, 2);
        site.add(25002, 3);
        writeSettings("10.99.0.2", true);
        startTerminal();
        QTRY_COMPARE_WITH_TIMEOUT(t->form2()->navigationIndex(), int(Navigation::Visualisation), SearchTimeout);
        QTRY_COMPARE(t->form1()->deviceList().size(), 2);
        t->form2()->selectNavigation(Navigation::Communication);
        QTRY_VERIFY(item("ComboEdit1") && item("ComboEdit1")->isVisible());
        QCOMPARE(t->form2()->comDeviceIndex(), 0);   // the current unit stands out in the list

        auto *edit = qvariant_cast<QQuickItem *>(item("ComboEdit1")->property("contentItem"));
        QVERIFY(edit);
        tapAt(edit);
        QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
        for (const char c : QByteArray("10.99.0.3"))
            QTest::keyClick(window, c);
        QVERIFY(!t->client.Connected());
        QCOMPARE(t->DeviceIp, QString("10.99.0.3"));
        QCOMPARE(t->form1()->property("addressText").toString(), QString("10.99.0.3"));
        QCOMPARE(t->form2()->comDeviceIndex(), 1);
        click("ButtonConnectDisconnect");
        QTRY_VERIFY(t->client.Connected());
        QCOMPARE(t->client.Host, QString("10.99.0.3"));
        QTRY_COMPARE(t->image.word(40003), quint16(25002));
        QVERIFY(site.nothingWritten());
    }

    // The port box follows the entry rule: entered it is empty, left empty it shows its port
    // again; a port typed is the port in use, on both screens.
    void portBoxEntryRule()
    {
        Site site;
        site.add(26000, 2);
        writeSettings("10.99.0.2", true);
        startTerminal();
        QTRY_COMPARE_WITH_TIMEOUT(t->form2()->navigationIndex(), int(Navigation::Visualisation), SearchTimeout);
        t->form2()->selectNavigation(Navigation::Communication);
        QTRY_VERIFY(item("NumberBox66") && item("NumberBox66")->isVisible());
        QCOMPARE(item("NumberBox66")->property("text").toString(), QString("502"));
        click("NumberBox66");
        QCOMPARE(item("NumberBox66")->property("text").toString(), QString());
        // A tap on the empty page below the controls.
        QQuickItem *last = item("CheckBoxAuto");
        QTest::mouseClick(window, Qt::LeftButton, {},
                          last->mapToScene(QPointF(last->width() / 2, last->height() + 40)).toPoint());
        QCOMPARE(item("NumberBox66")->property("text").toString(), QString("502"));
        QVERIFY(t->client.Connected());
        QCOMPARE(t->DevicePort, 502);

        type("NumberBox66", "1502");
        QCOMPARE(t->DevicePort, 1502);
        QVERIFY(!t->client.Connected());
        QCOMPARE(t->form1()->property("portText").toString(), QString("1502"));
        QVERIFY(site.nothingWritten());
    }

    // A read-only box takes no keys: tapped after an editable box, the keys typed and Return go
    // nowhere (they used to write the first box's register).
    void keysNeverReachAnotherBox()
    {
        Site site;
        site.add(26000, 2);
        writeSettings("10.99.0.2", false);
        startTerminal();
        signIn(2, "2468");
        openConfiguration();
        QTRY_VERIFY(item("TabItemConfigCA")->isVisible());
        QTRY_VERIFY(item("NumberBox85")->property("readOnly").toBool());
        const quint16 before = site.units[0]->reg(40428);
        click("NumberBox2");
        QTRY_VERIFY2(item("NumberBox2")->hasActiveFocus(),
                     qPrintable(QString("focus on %1").arg(window->activeFocusItem() ? window->activeFocusItem()->objectName() : "nothing")));
        tapAt(item("NumberBox85"));
        QVERIFY(!item("NumberBox2")->hasActiveFocus());
        QVERIFY(!item("NumberBox85")->hasActiveFocus());
        for (const char c : QByteArray("3300"))
            QTest::keyClick(window, c);
        QTest::keyClick(window, Qt::Key_Return);
        QTest::qWait(500);
        QVERIFY(site.nothingWritten());
        QCOMPARE(site.units[0]->reg(40428), before);
        QTRY_COMPARE(item("NumberBox2")->property("text").toString(), QString::number(before));
    }

    // A screen reader's press goes through the same check as a tap: a hidden or disabled quick
    // command does nothing.
    void accessibilityRespectsTheControlsState()
    {
        Site site;
        site.add(25002, 2);   // single flow: quick command 8 is disabled
        writeSettings("10.99.0.2", true);
        startTerminal();
        QTRY_COMPARE_WITH_TIMEOUT(t->form2()->navigationIndex(), int(Navigation::Visualisation), SearchTimeout);
        QTRY_VERIFY(item("SpeedButton7") && item("SpeedButton7")->isEnabled());
        int tried = 0;
        for (int i = 0; i <= 8; ++i) {
            QQuickItem *b = item(QStringLiteral("SpeedButton%1").arg(i));
            if (!b || (b->isVisible() && b->isEnabled()))
                continue;
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(b);
            QVERIFY(a && a->actionInterface());
            a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            ++tried;
        }
        QVERIFY2(tried > 0, "no hidden or disabled quick command to try");
        QTest::qWait(300);
        QVERIFY(site.nothingWritten());
    }

    // A unit that leaves block 3 unanswered holds nothing up: a tap on the menu opens the drawer
    // while that reply is still awaited, and a quick command tapped meanwhile goes out after it,
    // exactly once. The screen says it is waiting.
    void aSilentBlockHoldsNothingUp()
    {
        Site site;
        site.add(26000, 2);
        writeSettings("10.99.0.2", true);
        startTerminal();
        QTRY_COMPARE_WITH_TIMEOUT(t->form2()->navigationIndex(), int(Navigation::Visualisation), SearchTimeout);
        QTRY_VERIFY(item("SpeedButton7") && item("SpeedButton7")->isEnabled());
        sim::SimulatedUnit &unit = *site.units[0];
        sim::Faults f;
        f.silentAt = 40300;
        unit.setFaults(f);
        const auto awaitingBlock3 = [&] {
            const QList<sim::RequestRecord> log = unit.requestLog();
            return !log.isEmpty() && log.last().reg == 40300 && t->client.pending() > 0;
        };
        QTRY_VERIFY_WITH_TIMEOUT(awaitingBlock3(), 10000);
        click("SpeedButton7");   // boost
        click("SideMenuButton");
        QTRY_VERIFY(t->form2()->drawerVisible());
        QVERIFY2(awaitingBlock3(), "the drawer waited for the exchange");
        QVERIFY(unit.writeLog().isEmpty());
        QTRY_VERIFY(t->waiting());
        QCOMPARE(t->linkNote(), QString::fromUtf8("Waiting for the unit…"));
        shot("visu-waiting");

        QTRY_COMPARE_WITH_TIMEOUT(unit.writeLog(), (QList<sim::WriteRecord>{{1, 40228, 1}}), 10000);
        const QList<sim::RequestRecord> log = unit.requestLog();
        int block3 = -1, write = -1;
        for (int i = 0; i < log.size(); ++i) {
            if (log[i].reg == 40300 && block3 < 0)
                block3 = i;
            if (log[i].function == 6)
                write = i;
        }
        QVERIFY(block3 >= 0 && write > block3);
        QTest::qWait(1000);
        QCOMPARE(unit.writeLog().size(), 1);
        QVERIFY(t->client.Connected());
    }

    // The look on a phone-sized window, as rules: the side menu marks the page on show; a
    // drop-down list is as wide as its box; the page dots never sit on the sub-page's rows;
    // pressing a command button raises no binding warning.
    void layoutRules()
    {
        Site site;
        site.add(26000, 2);
        writeSettings("10.99.0.2", false);
        startTerminal();
        signIn(2, "2468");
        t->form2()->selectNavigation(Navigation::Setpoints);
        click("SideMenuButton");
        QTRY_VERIFY(t->form2()->drawerVisible());
        QTRY_VERIFY(item("MenuItem2") && item("MenuItem2")->property("highlighted").toBool());
        QVERIFY(!item("MenuItem0")->property("highlighted").toBool());
        QVERIFY(!item("MenuItem1")->property("highlighted").toBool());
        click("MenuItem3");
        QTRY_COMPARE(t->form2()->navigationIndex(), int(Navigation::Configuration));
        QTRY_VERIFY(item("TabItemConfigCA") && item("TabItemConfigCA")->isVisible());

        QQuickItem *combo = item("ComboBoxMode");
        click("ComboBoxMode");
        auto *popup = qvariant_cast<QObject *>(combo->property("popup"));
        QVERIFY(popup);
        QTRY_VERIFY(popup->property("opened").toBool());
        QVERIFY2(popup->property("width").toReal() >= combo->width() - 1,
                 qPrintable(QString("list %1, box %2").arg(popup->property("width").toReal()).arg(combo->width())));
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!popup->property("visible").toBool());

        QQuickItem *dots = item("PageDots");
        QQuickItem *scroll = item("SubPageScroll");
        QVERIFY(dots && scroll && dots->isVisible());
        const qreal scrollBottom = scroll->mapToScene(QPointF(0, scroll->height())).y();
        const qreal dotsTop = dots->mapToScene(QPointF(0, 0)).y();
        QVERIFY2(scrollBottom <= dotsTop + 0.5, qPrintable(QString("rows end at %1, dots at %2").arg(scrollBottom).arg(dotsTop)));

        QTest::failOnWarning(QRegularExpression(QStringLiteral("Binding loop")));
        showSubPage("TabItemConfigCA", 1);
        QTRY_VERIFY(item("Button1") && item("Button1")->isVisible());
        if (item("Button1")->isEnabled()) {
            click("Button1");
            QTRY_VERIFY(!site.units[0]->writeLog().isEmpty());
        }
        QTest::qWait(300);
    }

    // Not a check: pictures of the Visualisation page with a block that keeps failing (its
    // values dimmed, their age on the status bar), and after the unit reset the connection.
    // An installer resets an alarm raised in the unit: the list empties at once, the unit takes
    // 40250 := 1 once and drops the connection, the terminal reconnects and the list says there
    // is no alarm. The page is in English and German on the screenshots.
    void installerResetsAnAlarm()
    {
        Site site;
        site.add(26000, 2);
        site.units[0]->raiseAlarm(40300, 6);
        writeSettings("10.99.0.2", false);
        startTerminal();
        t->session.alarmReset().retryIntervalMs = 300;
        signIn(2, "2468");
        openDiagnostics();
        QTRY_VERIFY(alarmTexts().join(' ').contains("40300-6"));
        QVERIFY(alarmTexts().join(' ').contains(t->GetTrad(206)));
        shot("diagnostics-alarms-en");
        click("ButtonResetAlarme");
        QTRY_VERIFY(t->diagnostics()->resetRunning());
        QVERIFY(!item("ButtonResetAlarme")->isEnabled());
        QVERIFY(alarmTexts().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!t->diagnostics()->resetRunning(), 15000);
        QTRY_VERIFY(t->client.Connected());
        QTRY_COMPARE(t->form2()->navigationIndex(), int(Navigation::Diagnostics));
        QTRY_COMPARE(alarmTexts(), QStringList{t->GetTrad(304)});
        int resets = 0;
        for (const auto &w : site.units[0]->writeLog())
            resets += w.reg == 40250 ? 1 : 0;
        QCOMPARE(resets, 1);
        QVERIFY(item("ButtonResetAlarme")->isEnabled());

        // The other tabs, as an installer sees them, in English then in German.
        for (const int language : {0, 3}) {
            t->language.setIndex(language);
            const QString suffix = language ? "-de" : "-en";
            for (const char *tab : {"TabItemAlarm", "TabItemFlows", "TabItemTemp", "TabItemIO"}) {
                click(QString::fromLatin1(tab) + "Button");
                QTRY_VERIFY(item(tab)->isVisible());
                shot(QStringLiteral("diagnostics-%1%2").arg(QString::fromLatin1(tab).mid(7).toLower(), suffix));
            }
        }
        QVERIFY(!item("TabItemRegistersButton")->isVisible());
    }

    // A factory user finds a register in the table, reads a block through the inspector and
    // writes a register after confirming it.
    void factoryUserInspectsRegisters()
    {
        Site site;
        site.add(26000, 2);
        writeSettings("10.99.0.2", false);
        startTerminal();
        signIn(3, "8642");
        openDiagnostics();
        click("TabItemRegistersButton");
        QTRY_VERIFY(item("TabItemRegisters")->isVisible());
        type("EditSearch", "4042");
        QCOMPARE(t->diagnostics()->selectedRow(), -1);
        QTest::keyClick(window, '7');
        QTRY_COMPARE(t->diagnostics()->selectedRow(), 427);
        QVERIFY(!item("EditSearch")->hasActiveFocus());
        shot("diagnostics-registers-en");

        type("EditStart", "40005");
        type("EditCount", "3");
        click("ButtonRead");
        QTRY_VERIFY(t->messageBox.visible());
        QVERIFY(t->messageBox.text().startsWith("Register value(s) read:"));
        QVERIFY(t->messageBox.text().contains("     40005: 0x"));
        QVERIFY(t->messageBox.text().contains("     40007: 0x"));
        shot("diagnostics-read-en");
        t->messageBox.dismiss();
        QVERIFY(site.nothingWritten());

        type("EditRegister", "40457");
        type("EditValue", "0");
        click("ButtonWrite");
        QTRY_VERIFY(t->messageBox.question());
        QVERIFY(t->messageBox.text().contains("40457 := 0 (0x0000)"));
        shot("diagnostics-write-question-en");
        t->messageBox.dismiss();   // No: nothing is written
        QTest::qWait(300);
        QVERIFY(site.nothingWritten());
        click("ButtonWrite");
        QTRY_VERIFY(t->messageBox.question());
        t->messageBox.accept();
        QTRY_COMPARE(t->messageBox.text(), QStringLiteral("PLC register write successful!"));
        QCOMPARE(site.units[0]->writeLog().size(), 1);
        QCOMPARE(site.units[0]->writeLog().first().reg, 40457);
        QCOMPARE(site.units[0]->writeLog().first().value, quint16(0));
        t->messageBox.dismiss();
        t->language.setIndex(3);
        shot("diagnostics-registers-de");
    }

    void linkTroubleLooks()
    {
        if (qEnvironmentVariableIsEmpty("TERMINAL_SHOTS"))
            QSKIP("pictures only with TERMINAL_SHOTS");
        Site site;
        site.add(26000, 2);
        writeSettings("10.99.0.2", true);
        startTerminal();
        QTRY_COMPARE_WITH_TIMEOUT(t->form2()->navigationIndex(), int(Navigation::Visualisation), SearchTimeout);
        t->client.TimeOut = 300;
        QTest::qWait(1000);
        sim::Faults f;
        f.silentAt = 40150;   // the temperatures' block
        site.units[0]->setFaults(f);
        QTRY_VERIFY_WITH_TIMEOUT(t->linkNote().contains("old"), 15000);
        shot("visu-stale-block");
        site.units[0]->setFaults({});
        site.units[0]->resetConnections();
        QTRY_VERIFY(!t->client.Connected());
        shot("after-reset");
        click("MessageOk");
        QTRY_VERIFY(!t->messageBox.visible());
        shot("communication-after-reset");
    }

    // Not a check: pictures of the Base tab for a look, on request.
    void configurationLooks_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("mode");
        QTest::newRow("ca") << 26000 << "";
        QTest::newRow("ls-rotary") << 25009 << "";
        QTest::newRow("ls-single-flow") << 26003 << "LS";
        QTest::newRow("tq") << 26004 << "";
        QTest::newRow("tq-no-sensor") << 25003 << "";
    }
    void configurationLooks()
    {
        if (qEnvironmentVariableIsEmpty("TERMINAL_SHOTS"))
            QSKIP("pictures only with TERMINAL_SHOTS");
        QFETCH(int, model);
        QFETCH(QString, mode);
        Site site;
        site.add(quint16(model), 2);
        writeSettings("10.99.0.2", false);
        startTerminal();
        signIn(2, "2468");
        openConfiguration();
        if (!mode.isEmpty())
            chooseMode(mode);
        const QString stack = t->config()->modePage() == 2 ? "TabItemConfigLS" : "TabItemConfigCA";
        for (int i = 0; i < 3; ++i) {
            showSubPage(stack, i);
            shot(QStringLiteral("%1-%2").arg(QTest::currentDataTag()).arg(i + 1));
        }
    }
};

int main(int argc, char *argv[])
{
    TerminalProgram::chooseStyle();
    QGuiApplication app(argc, argv);
    TestTerminalE2E test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_terminal_e2e.moc"
