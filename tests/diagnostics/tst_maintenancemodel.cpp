// The Maintenance and Version page models against a simulated unit on loopback: what each press
// writes (and what it writes nothing for), the resets' Yes/No question, a write that cannot be
// made, what a refresh announces, and the Version page with a module that answers or not.
#include "frame/Terminal.h"
#include "sim/SimulatedUnit.h"

#include "support/ImageWords.h"
#include "support/LoopbackUnit.h"
#include "support/SignalCount.h"
#include "support/Wait.h"

#include <QtTest>

#include <memory>

namespace {
// "40457=2190 40460=1": the writes the unit received, in order.
QString logText(const QList<sim::WriteRecord> &log)
{
    QStringList parts;
    for (const sim::WriteRecord &w : log)
        parts << QStringLiteral("%1=%2").arg(w.reg).arg(w.value);
    return parts.join(QLatin1Char(' '));
}

// Mode CA with the supervision off and both reminders off: every control of the page shows.
const QString CaAllOff = QStringLiteral("40003=26000 40426=1");
} // namespace

class TestMaintenanceModel : public QObject {
    Q_OBJECT
    QTemporaryDir m_config;
    std::unique_ptr<sim::SimulatedUnit> unit;
    std::unique_ptr<Terminal> t;

    MaintenanceModel &model() { return *t->maintenance(); }
    VersionModel &versionPage() { return *t->version(); }
    QVariantMap item(const QString &name) { return model().labels().value(name).toMap(); }
    QString versionText(const QString &name) { return versionPage().labels().value(name).toMap().value("text").toString(); }

    // The image as the page reads it (everything read, zero where not given), at a level.
    void show(const QString &words, UserView level)
    {
        ImageWords::fill(t->image, words);
        t->poller.RefreshVariables();
        t->form2()->SignedIn(level);
        model().RefreshMaintenance();
    }
    void click(const QString &button)
    {
        QVERIFY(QMetaObject::invokeMethod(&model(), qPrintable(button + "Click")));
        QVERIFY(Wait::idle(t->client));
    }
    // The question on screen, answered; then the write (if any) waited for.
    void answer(bool yes)
    {
        QVERIFY(t->messageBox.question());
        if (yes)
            t->messageBox.accept();
        else
            t->messageBox.dismiss();
        QVERIFY(Wait::idle(t->client));
    }
    void waitVersion()
    {
        QVERIFY(QTest::qWaitFor([&] { return !versionPage().reading(); }, 10000));
    }
    QString controllerVersion()
    {
        return QStringLiteral("(cid.%1) %2.%3.%4")
            .arg(unit->reg(40003))
            .arg(unit->reg(40005))
            .arg(unit->reg(40006))
            .arg(unit->reg(40007));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    }

    void init()
    {
        LoopbackUnit::start(m_config.path(), unit, t);
        if (QTest::currentTestFailed())
            return;
        unit->setNoise(false);
        t->client.Host = QStringLiteral("127.0.0.1");
        t->client.Port = unit->port();
        t->client.TimeOut = 500;
        t->client.Connect();
        QVERIFY(t->client.Connected());
        unit->clearWriteLog();
    }

    void cleanup()
    {
        t.reset();
        unit.reset();
    }

    // A press writes the one register the image says, or nothing and a message.
    void presses_data()
    {
        QTest::addColumn<QString>("words");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("message");   // "" none
        const int installer = int(UserView::Installer), factory = int(UserView::Factory);
        const int advanced = int(UserView::Advanced), normal = int(UserView::Normal);
        const QString mustBeInstaller = QStringLiteral("You must be installer to perform this action");
        QTest::newRow("3 months switched on") << CaAllOff << installer << "ButtonMaintenance3Mois" << "40457=2190" << "";
        QTest::newRow("3 months switched off")
            << CaAllOff + " 40457=2190" << factory << "ButtonMaintenance3Mois" << "40457=0" << "";
        QTest::newRow("3 months with another interval switched off")
            << CaAllOff + " 40457=100" << installer << "ButtonMaintenance3Mois" << "40457=0" << "";
        QTest::newRow("12 months switched on") << CaAllOff << installer << "ButtonMaintenance12Mois" << "40458=8760" << "";
        QTest::newRow("12 months switched off")
            << CaAllOff + " 40458=8760" << installer << "ButtonMaintenance12Mois" << "40458=0" << "";
        QTest::newRow("supervision switched on") << CaAllOff << installer << "ButtonMaintenancePression" << "40431=1" << "";
        QTest::newRow("supervision switched off")
            << CaAllOff + " 40431=1" << factory << "ButtonMaintenancePression" << "40431=0" << "";
        QTest::newRow("advanced user, 3 months") << CaAllOff << advanced << "ButtonMaintenance3Mois" << "" << mustBeInstaller;
        QTest::newRow("advanced user, 12 months") << CaAllOff << advanced << "ButtonMaintenance12Mois" << "" << mustBeInstaller;
        QTest::newRow("normal user, supervision") << CaAllOff << normal << "ButtonMaintenancePression" << "" << mustBeInstaller;
        QTest::newRow("advanced user, a reset") << CaAllOff << advanced << "ButtonMaintenancePressionReset" << ""
                                                << mustBeInstaller;
        QTest::newRow("interval not read yet")
            << QString() << installer << "ButtonMaintenance3Mois" << ""
            << "3 months [40457]: not read from the unit yet; nothing was written.";
    }
    void presses()
    {
        QFETCH(QString, words);
        QFETCH(int, level);
        QFETCH(QString, button);
        QFETCH(QString, written);
        QFETCH(QString, message);
        show(words, UserView(level));
        if (words.isEmpty())
            t->image.clear();
        click(button);
        QCOMPARE(logText(unit->writeLog()), written);
        QCOMPARE(t->messageBox.question(), false);
        QCOMPARE(t->messageBox.text(), message);
        if (!written.isEmpty()) {
            // The unit accepted: the image holds the value.
            const QStringList w = written.split('=');
            QCOMPARE(t->image.word(w[0].toInt()), quint16(w[1].toUInt()));
        }
    }

    // The resets ask first: No writes nothing, Yes writes 1 once.
    void resets_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("question");
        QTest::addColumn<int>("reg");
        QTest::newRow("3 months") << "ButtonMaintenance3MoisReset" << "Reset 3 months ?" << 40460;
        QTest::newRow("12 months") << "ButtonMaintenance12MoisReset" << "Reset 12 months ?" << 40461;
        QTest::newRow("pressure") << "ButtonMaintenancePressionReset" << "Reset Pressure maintenance ?" << 40253;
    }
    void resets()
    {
        QFETCH(QString, button);
        QFETCH(int, reg);
        show(CaAllOff, UserView::Installer);
        click(button);
        QTEST(t->messageBox.text(), "question");
        answer(false);
        QCOMPARE(logText(unit->writeLog()), QString());
        QVERIFY(!t->messageBox.visible());

        click(button);
        answer(true);
        QCOMPARE(logText(unit->writeLog()), QStringLiteral("%1=1").arg(reg));
        QVERIFY(!t->messageBox.visible());
    }

    // A write that cannot be made says which register; a refused one is silent.
    void failedWrites()
    {
        show(CaAllOff, UserView::Installer);
        t->client.Disconnect();
        t->image.store(RegisterImage::FirstRegister, QVector<quint16>(RegisterImage::Size, 0));
        click("ButtonMaintenance12MoisReset");
        answer(true);
        QCOMPARE(t->messageBox.text(), QStringLiteral("Problem with register [40461]"));
        t->messageBox.dismiss();

        t->client.Connect();
        QVERIFY(t->client.Connected());
        QVERIFY(Wait::idle(t->client));
        t->image.store(RegisterImage::FirstRegister, QVector<quint16>(RegisterImage::Size, 0));
        sim::Faults refuse;
        refuse.exceptionReplies = 1;
        refuse.exceptionCode = 2;
        unit->setFaults(refuse);
        click("ButtonMaintenance3Mois");
        QVERIFY(!t->messageBox.visible());
        QCOMPARE(t->image.word(40457), quint16(0));
    }

    // Each control gets the colour of its own register.
    void colours()
    {
        show(CaAllOff + " 40457=2190 40431=1 40104=50 40105=80", UserView::Installer);
        QStringList colours;
        for (const char *name : {"ButtonMaintenance3Mois", "ButtonMaintenance12Mois", "ButtonMaintenancePression",
                                 "RoundRectFilterCloggingSupply", "RoundRectFilterCloggingExhaust"})
            colours << item(name).value("color").toString();
        QCOMPARE(colours, QStringList({"#008000", "#C0C0C0", "#008000", "#FFA500", "#FF0000"}));
    }

    // The page hears only what changed: nothing when the inputs are the same; one counter the
    // days of its reminder; an accepted press its button at once; a level its reset buttons.
    void refreshAnnouncesChanges()
    {
        const QString on = CaAllOff + " 40457=2190 40096=24";
        show(on, UserView::Advanced);
        QCOMPARE(item("Label351").value("text").toString(), QStringLiteral("Next maintenance in 90 days"));
        SignalCount signals_(&model());
        model().RefreshMaintenance();
        QCOMPARE(signals_.take(), QStringList());

        t->image.setWord(40096, 48);
        model().RefreshMaintenance();
        QCOMPARE(signals_.take(), QStringList({"textChanged of Label351"}));

        t->form2()->SignedIn(UserView::Installer);
        model().RefreshMaintenance();
        QCOMPARE(signals_.take(), QStringList({"visibleChanged of ButtonMaintenance12MoisReset",
                                               "visibleChanged of ButtonMaintenance3MoisReset",
                                               "visibleChanged of ButtonMaintenancePressionReset"}));

        click("ButtonMaintenance12Mois");
        QCOMPARE(item("ButtonMaintenance12Mois").value("color").toString(), QStringLiteral("#008000"));
        QCOMPARE(item("Label353").value("text").toString(), QStringLiteral("Next maintenance in 365 days"));
    }

    // The Version page: the module's version as read now, blank when the module is silent; the
    // controller's from the image; after the read the controller is addressed again.
    void version_data()
    {
        QTest::addColumn<bool>("silent");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("module");
        QTest::newRow("module answers") << false << true << "2.1.5";
        QTest::newRow("module silent") << true << true << "";
        QTest::newRow("not connected") << false << false << "";
    }
    void version()
    {
        QFETCH(bool, silent);
        QFETCH(bool, connected);
        unit->setModuleVersion(2, 1, 5);
        unit->setModuleSilent(silent);
        QCOMPARE(Wait::poll(t->poller), 1);
        if (!connected)
            t->client.Disconnect();
        versionPage().RefreshVersion();
        waitVersion();
        QCOMPARE(versionText("LabelVersionApp1"), QStringLiteral("Application version"));
        QCOMPARE(versionText("LabelVersionApp2"), QStringLiteral("1.0.29"));
        QTEST(versionText("LabelVersionKEP2"), "module");
        QCOMPARE(versionText("LabelVersionRVX2"), connected ? controllerVersion() : QString());
        if (connected)
            QCOMPARE(Wait::poll(t->poller), 1);
    }

    // Opening the page reads the module: its version shows once the read is over.
    void openingThePageReads()
    {
        unit->setModuleVersion(3, 0, 7);
        QCOMPARE(Wait::poll(t->poller), 1);
        t->form2()->selectNavigation(Navigation::Version);
        QVERIFY(versionPage().reading());
        QCOMPARE(versionText("LabelVersionKEP2"), QString());
        waitVersion();
        QCOMPARE(versionText("LabelVersionKEP2"), QStringLiteral("3.0.7"));
        QCOMPARE(versionText("LabelVersionRVX2"), controllerVersion());
    }
};

QTEST_MAIN(TestMaintenanceModel)
#include "tst_maintenancemodel.moc"
