// The terminal as an operator meets it: its real screens (QML, offscreen) against simulated
// units, in the private network made by scripts/isolated.sh --lan, since the terminal
// broadcasts its search and would otherwise try 192.168.1.1. What the units received is read
// back from their write logs.
#include "frame/Terminal.h"
#include "sim/SimulatedUnit.h"
#include "support/PrivateLan.h"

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
    std::unique_ptr<Terminal> t;
    std::unique_ptr<QQmlApplicationEngine> engine;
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
        t = std::make_unique<Terminal>(QStringLiteral("/opt/terminal/Vantor4HR"), 815);
        Terminal::setInstance(t.get());
        engine = std::make_unique<QQmlApplicationEngine>();
        engine->addImportPath(QStringLiteral("qrc:/"));
        engine->load(QUrl(QStringLiteral("qrc:/TerminalApp/frame/qml/Main.qml")));
        QVERIFY(!engine->rootObjects().isEmpty());
        window = qobject_cast<QQuickWindow *>(engine->rootObjects().first());
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }

    // Walks the visual tree: list delegates live there, not among the QObject children.
    static QQuickItem *findItem(QQuickItem *from, const QString &name)
    {
        if (from->objectName() == name)
            return from;
        for (QQuickItem *child : from->childItems())
            if (QQuickItem *found = findItem(child, name))
                return found;
        return nullptr;
    }
    QQuickItem *item(const QString &name) { return findItem(window->contentItem(), name); }

    void click(const QString &name)
    {
        QQuickItem *i = item(name);
        QVERIFY2(i, qPrintable("no item " + name));
        QVERIFY2(i->isVisible() && i->isEnabled(), qPrintable(name + " cannot be tapped"));
        const QPointF centre = i->mapToScene(QPointF(i->width() / 2, i->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
    }

    void type(const QString &name, const QString &text)
    {
        click(name);
        for (const QChar c : text)
            QTest::keyClick(window, c.toLatin1());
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
        QQuickStyle::setStyle(QStringLiteral("Material"));
    }
    void cleanup()
    {
        engine.reset();
        t.reset();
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
        QTRY_VERIFY_WITH_TIMEOUT(t->mainScreenShown(), SearchTimeout);
        QTRY_COMPARE(t->form2()->navigationIndex(), int(Navigation::Visualisation));
        QVERIFY(t->client.Connected());
        QCOMPARE(t->form1()->deviceList().size(), 2);
        QVERIFY(t->form2()->navigationEnabled());
        QCOMPARE(t->form2()->pageTitle(), QString("Visualization"));
        QVERIFY(item("TabItemVisu") && item("TabItemVisu")->isVisible());
        // The unit's own values reach the page.
        QTRY_COMPARE(t->image.word(40003), quint16(26000));
        QTRY_VERIFY(t->visu()->labels().value("Label2").toMap().value("text").toString().contains("m³/h"));
        QVERIFY(!t->visu()->layers().isEmpty());
        // Polling for a while, with no operator action, writes nothing at all.
        QTest::qWait(2000);
        QVERIFY(t->poller.Timer1().isActive());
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
        QVERIFY(t->poller.Timer1().isActive());
    }
};

QTEST_MAIN(TestTerminalE2E)
#include "tst_terminal_e2e.moc"
