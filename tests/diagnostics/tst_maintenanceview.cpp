// The Maintenance and Version pages as data: fill the register image, compute the view, read
// the reminders, the pressure section, what a press writes and the version lines in English.
#include "pages/diagnostics/MaintenanceView.h"

#include "i18n/Catalogue.h"
#include "support/ImageWords.h"

#include <QtTest>

using Colour = IndicatorColour;

// Runs each maintenance and version computation against one shared register image. Every text is
// looked up through a catalogue that is opened once for the whole run, and the expected strings
// are the English texts.
class TestMaintenanceView : public QObject {
    Q_OBJECT
    Catalogue m_catalogue;
    // Shared by every test function, so each row refills or clears it before computing rather than
    // relying on what an earlier row left.
    RegisterImage m_image;
    // Passed as the translation callback to each compute and press function. It asks the catalogue
    // for text number n with second argument 0, and the expected strings show that this yields
    // English.
    std::function<QString(int)> GetTrad = [this](int n) { return m_catalogue.text(n, 0); };

    // Replaces the image contents with the given "register=value" words, then derives the refresh
    // variables from that same image, so both inputs to the view agree.
    MaintenanceView compute(const QString &words, UserView view)
    {
        ImageWords::fill(m_image, words);
        return ComputeMaintenanceView(m_image, RefreshVariables(m_image), view, GetTrad);
    }

private slots:
    // Fails the run early if the catalogue can't be opened, since every expected text below comes
    // from it.
    void initTestCase() { QVERIFY(m_catalogue.open()); }

    void daysLeft_data()
    {
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::addColumn<qint64>("days");
        // The rows fit days = (interval − counter) / 24, truncated towards zero, where counter =
        // high × 65536 + low in hours. Here 2190 / 24 = 91.25 gives 91.
        QTest::newRow("3 months, counter 0") << 2190 << 0 << 0 << qint64(91);
        QTest::newRow("12 months, one day counted") << 8760 << 24 << 0 << qint64(364);
        QTest::newRow("exactly divisible") << 2400 << 0 << 0 << qint64(100);
        QTest::newRow("due now") << 2190 << 2190 << 0 << qint64(0);
        // 2190 − 2191 is −1 hour, and −1 / 24 truncates to 0 rather than −1, so one overdue hour
        // still reads as due now.
        QTest::newRow("an hour overdue rounds towards zero") << 2190 << 2191 << 0 << qint64(0);
        QTest::newRow("a day overdue") << 2190 << 2214 << 0 << qint64(-1);
        QTest::newRow("reminder off, one day counted") << 0 << 24 << 0 << qint64(-1);
        // Counter 65536 hours: (2190 − 65536) / 24 = −2639.4, truncated to −2639.
        QTest::newRow("the high word counts 65536 hours") << 2190 << 0 << 1 << qint64(-2639);
        // Counter 0x8000 × 65536 = 2147483648 does not fit a signed 32-bit int; the qint64 result
        // −89478120 shows the difference is taken in 64 bits.
        QTest::newRow("counter from 2^31 hours") << 8760 << 0 << 0x8000 << qint64(-89478120);
        // Counter 4294967295: (8760 − 4294967295) / 24 = −178956605.6, truncated to −178956605,
        // the most negative result a reminder can give.
        QTest::newRow("largest counter") << 8760 << 0xFFFF << 0xFFFF << qint64(-178956605);
        QTest::newRow("largest interval") << 65535 << 0 << 0 << qint64(2730);
    }
    void daysLeft()
    {
        QFETCH(int, interval);
        QFETCH(int, low);
        QFETCH(int, high);
        QFETCH(qint64, days);
        // The int columns are cast to quint16 to match the three register words the function
        // takes.
        QCOMPARE(MaintenanceDaysLeft(quint16(interval), quint16(low), quint16(high)), days);
    }

    void cloggingColour_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<Colour>("colour");
        // Boundaries: 0–33 is green, 34–66 orange, and 67 and above red, up to the largest word.
        QTest::newRow("0") << 0 << Colour::Green;
        QTest::newRow("33") << 33 << Colour::Green;
        QTest::newRow("34") << 34 << Colour::Orange;
        QTest::newRow("66") << 66 << Colour::Orange;
        QTest::newRow("67") << 67 << Colour::Red;
        QTest::newRow("65535") << 65535 << Colour::Red;
    }
    void cloggingColour()
    {
        QFETCH(int, percent);
        QFETCH(Colour, colour);
        QCOMPARE(FilterCloggingColour(quint16(percent)), colour);
    }

    void reminders_data()
    {
        QTest::addColumn<QString>("words");
        // Each reminder flattens to button text, background colour name and days text joined by
        // '|'; an off reminder has empty days text.
        QTest::addColumn<QString>("three");    // "button|colour|days text"
        QTest::addColumn<QString>("twelve");
        // Empty words expect both reminders off with blank days text, unlike the dash that a
        // cleared image gives in remindersNotRead.
        QTest::newRow("both off") << "" << "3 months|#C0C0C0|" << "12 months|#C0C0C0|";
        QTest::newRow("3 months on")
            << "40457=2190" << "3 months|#008000|Next maintenance in 91 days" << "12 months|#C0C0C0|";
        // 40458 holds the 12-month interval and 40109/40110 its counter. 40096=999 feeds only the
        // 3-month counter, so 8760 − 24 gives 8736 / 24 = 364 days.
        QTest::newRow("12 months on, its own counter")
            << "40458=8760 40109=24 40096=999"
            << "3 months|#C0C0C0|" << "12 months|#008000|Next maintenance in 364 days";
        // Overdue reminders stay green. For 3 months, (2190 − 2214) / 24 = −1. For 12 months with
        // high word 1, (8760 − 65536) / 24 = −2365.67, truncated to −2365.
        QTest::newRow("overdue") << "40457=2190 40096=2214 40458=8760 40109=0 40110=1"
                                 << "3 months|#008000|Next maintenance in -1 days"
                                 << "12 months|#008000|Next maintenance in -2365 days";
    }
    void reminders()
    {
        QFETCH(QString, words);
        QFETCH(QString, three);
        QFETCH(QString, twelve);
        const MaintenanceView v = compute(words, UserView::Normal);
        auto text = [](const MaintenanceReminder &r) {
            // ColourName turns each colour into the #RRGGBB name the rows compare against.
            return QStringList{r.buttonText, ColourName(r.background), r.daysText}.join('|');
        };
        QCOMPARE(text(v.threeMonths), three);
        QCOMPARE(text(v.twelveMonths), twelve);
    }

    // Never read: neither on nor off is known, nor the days left.
    void remindersNotRead()
    {
        // Cleared, so no register counts as read; the view must show dashes rather than values
        // computed from zeros.
        m_image.clear();
        MaintenanceView v = ComputeMaintenanceView(m_image, RefreshVariables(m_image), UserView::Installer, GetTrad);
        QCOMPARE(v.threeMonths.daysText, "–");
        QCOMPARE(v.threeMonths.on, false);
        // An unread clogging percentage leaves the supply indicator white rather than any of the
        // three clogging colours.
        QCOMPARE(v.supplyIndicator, Colour::White);
        QCOMPARE(v.pressureButtonText, "–");

        // With only the interval read, the reminder is on and green. Its counter is still unread,
        // so the days text keeps a dash where the number goes.
        m_image.setWord(Maintenance::Interval3, 2190);
        v = ComputeMaintenanceView(m_image, RefreshVariables(m_image), UserView::Installer, GetTrad);
        QCOMPARE(v.threeMonths.daysText, "Next maintenance in – days");
        QCOMPARE(v.threeMonths.background, Colour::Green);
    }

    void pressureSection_data()
    {
        QTest::addColumn<QString>("words");
        QTest::addColumn<UserView>("view");
        // "reminder resets|section|section reset|button text|button colour|supply|exhaust"
        QTest::addColumn<QString>("expected");
        // Supply 33% is green and exhaust 67% red, so the indicator colours show which word drives
        // which indicator.
        const QString clogged = "40104=33 40105=67 ";
        // 40426 selects the mode named in each row and 40431 the pressure switch; 1 shows ON in
        // green, 0 OFF in grey.
        QTest::newRow("LS, installer") << "40426=2 40431=1 " + clogged << UserView::Installer
                                       << "resets|shown|reset|ON|#008000|#008000|#FF0000";
        QTest::newRow("CA, factory") << "40426=1 40431=0 40104=34 40105=66" << UserView::Factory
                                     << "resets|shown|reset|OFF|#C0C0C0|#FFA500|#FFA500";
        // Advanced and Normal views still see the section but get neither the reminder resets nor
        // the pressure reset, which Installer and Factory do.
        QTest::newRow("CA, advanced user: no reset") << "40426=1 " + clogged << UserView::Advanced
                                                     << "-|shown|-|OFF|#C0C0C0|#008000|#FF0000";
        QTest::newRow("LS, normal user: no reset") << "40426=2 " + clogged << UserView::Normal
                                                   << "-|shown|-|OFF|#C0C0C0|#008000|#FF0000";
        // When the section is hidden only the three visibility fields are compared, since the
        // button and indicators are not appended.
        QTest::newRow("CP hides it") << "40426=4 " + clogged << UserView::Installer << "resets|-|-";
        QTest::newRow("OFF hides it") << "40426=0 " + clogged << UserView::Factory << "resets|-|-";
        QTest::newRow("TQ hides it") << "40426=6 " + clogged << UserView::Factory << "resets|-|-";
        // 40028=1 hides the section in LS mode; in CA, the row named for a missing sensor hides it
        // with 40026=1 and 40031=0.
        QTest::newRow("no airflow sensor hides it in LS") << "40426=2 40028=1 " + clogged << UserView::Factory
                                                          << "resets|-|-";
        QTest::newRow("backward-curved without sensor in CA") << "40426=1 40026=1 40031=0 " + clogged
                                                              << UserView::Factory << "resets|-|-";
    }
    void pressureSection()
    {
        QFETCH(QString, words);
        QFETCH(UserView, view);
        QFETCH(QString, expected);
        const MaintenanceView v = compute(words, view);
        // Flags become words or '-', so a failing row shows which visibility differs.
        QStringList got{v.reminderResetsVisible ? "resets" : "-", v.pressureVisible ? "shown" : "-",
                        v.pressureResetVisible ? "reset" : "-"};
        if (v.pressureVisible)
            got << v.pressureButtonText << ColourName(v.pressureButtonColour) << ColourName(v.supplyIndicator)
                << ColourName(v.exhaustIndicator);
        QCOMPARE(got.join('|'), expected);
    }

    void press_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("words");
        QTest::addColumn<UserView>("view");
        // A write is formatted as register:=value; a refusal is the message itself.
        QTest::addColumn<QString>("expected");   // "R:=V" or the message
        const QString mustBeInstaller = "You must be installer to perform this action";
        auto b = [](MaintenanceButton m) { return int(m); };
        QTest::newRow("3 months on") << b(MaintenanceButton::ThreeMonths) << "40457=0" << UserView::Installer
                                     << "40457:=2190";
        // The switches toggle: 40457 goes from 0 to 2190, and any nonzero value, such as 100
        // below, goes back to 0.
        QTest::newRow("3 months off") << b(MaintenanceButton::ThreeMonths) << "40457=2190" << UserView::Factory
                                      << "40457:=0";
        QTest::newRow("3 months off from any other interval") << b(MaintenanceButton::ThreeMonths) << "40457=100"
                                                              << UserView::Installer << "40457:=0";
        QTest::newRow("12 months on") << b(MaintenanceButton::TwelveMonths) << "40458=0" << UserView::Installer
                                      << "40458:=8760";
        QTest::newRow("12 months off") << b(MaintenanceButton::TwelveMonths) << "40458=8760" << UserView::Installer
                                       << "40458:=0";
        // 40431 goes from 0 to 1, and from a nonzero value such as 2 back to 0.
        QTest::newRow("pressure on") << b(MaintenanceButton::Pressure) << "40431=0" << UserView::Installer
                                     << "40431:=1";
        QTest::newRow("pressure off") << b(MaintenanceButton::Pressure) << "40431=2" << UserView::Factory
                                      << "40431:=0";
        // Resets write 1 to their own register even with empty words, as they depend on no read
        // value.
        QTest::newRow("3-month reset") << b(MaintenanceButton::ThreeMonthsReset) << "" << UserView::Installer
                                       << "40460:=1";
        QTest::newRow("12-month reset") << b(MaintenanceButton::TwelveMonthsReset) << "" << UserView::Factory
                                        << "40461:=1";
        QTest::newRow("pressure reset") << b(MaintenanceButton::PressureReset) << "" << UserView::Installer
                                        << "40253:=1";
        // Advanced and Normal views get the installer message for switches and resets alike, and
        // nothing is written.
        QTest::newRow("advanced user, reminder") << b(MaintenanceButton::ThreeMonths) << "40457=0"
                                                 << UserView::Advanced << mustBeInstaller;
        QTest::newRow("normal user, pressure") << b(MaintenanceButton::Pressure) << "" << UserView::Normal
                                               << mustBeInstaller;
        QTest::newRow("advanced user, a reset") << b(MaintenanceButton::PressureReset) << "" << UserView::Advanced
                                                << mustBeInstaller;
    }
    void press()
    {
        QFETCH(int, button);
        QFETCH(QString, words);
        QFETCH(UserView, view);
        QFETCH(QString, expected);
        // Filled directly, since MaintenancePress takes the image and reads the current switch
        // value from it rather than from a computed view.
        ImageWords::fill(m_image, words);
        const MaintenanceAction a = MaintenancePress(MaintenanceButton(button), m_image, view, GetTrad);
        const QString got = a.write ? QStringLiteral("%1:=%2").arg(a.reg).arg(a.value) : a.message;
        QCOMPARE(got, expected);
        // A write and a message never come together: the action writes exactly when its message is
        // empty.
        QCOMPARE(a.write, a.message.isEmpty());
    }

    // A switch never writes the opposite of a value it has not read.
    void pressWithoutReading()
    {
        // With 40458 unread, flipping it could write the wrong state, so the press is refused with
        // a message naming the register. The reset, which needs no prior value, still writes.
        m_image.clear();
        const MaintenanceAction a = MaintenancePress(MaintenanceButton::TwelveMonths, m_image, UserView::Installer, GetTrad);
        QVERIFY(!a.write);
        QCOMPARE(a.message, "12 months [40458]: not read from the unit yet; nothing was written.");
        QVERIFY(MaintenancePress(MaintenanceButton::TwelveMonthsReset, m_image, UserView::Installer, GetTrad).write);
    }

    void version_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("moduleRead");
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("controller");
        // 40003 is shown as the cid and 40005–40007 as the controller's dotted version.
        const QString unit = "40003=26002 40005=4 40006=1 40007=3";
        QTest::newRow("connected, both read") << true << true << unit << "2.1.5" << "(cid.26002) 4.1.3";
        // An unread module version gives a blank, not 0.0.0.
        QTest::newRow("module not read: blank, not 0.0.0") << true << false << unit << "" << "(cid.26002) 4.1.3";
        // When not connected both versions are blank, even though the words and the module version
        // are present.
        QTest::newRow("not connected") << false << true << unit << "" << "";
        // Empty words clear the image instead of filling it, so the controller version counts as
        // not read yet and stays blank.
        QTest::newRow("controller not read yet") << true << true << QString() << "2.1.5" << "";
    }
    void version()
    {
        QFETCH(bool, connected);
        QFETCH(bool, moduleRead);
        QFETCH(QString, words);
        QFETCH(QString, module);
        QFETCH(QString, controller);
        if (words.isEmpty())
            m_image.clear();
        else
            ImageWords::fill(m_image, words);
        // The module version comes from outside the register image, as an optional that is empty
        // when it was not read.
        const auto read = moduleRead ? std::optional<ModuleVersion>(ModuleVersion{2, 1, 5}) : std::nullopt;
        const VersionView v = ComputeVersionView(m_image, connected, read, GetTrad);
        // The application version and module caption are fixed whatever the connection state.
        QCOMPARE(v.applicationVersion, "1.0.29");
        QCOMPARE(v.moduleCaption, "KEP Wifi/Ethernet version");
        QCOMPARE(v.moduleVersion, module);
        QCOMPARE(v.controllerVersion, controller);
    }
};

QTEST_GUILESS_MAIN(TestMaintenanceView)
#include "tst_maintenanceview.moc"
