// Which level buttons a PIN unlocks, and which view a signed-in level keeps.
#include "access/UserLevel.h"

#include <QtTest>

// Registers LevelButtons with the meta-type system, which QTest::addColumn and QFETCH need to
// carry it through the data table.
Q_DECLARE_METATYPE(LevelButtons)

namespace {
// Builds a register image from five values in this order: installer protection, installer PIN,
// advanced protection, advanced PIN, factory PIN. Each value is cut to quint16, so 65535 arrives
// as given.
PinRegisters pins(int A, int a, int V, int v, int F)
{
    PinRegisters p;
    p.installerProtected = quint16(A);
    p.installerPin = quint16(a);
    p.advancedProtected = quint16(V);
    p.advancedPin = quint16(v);
    p.factoryPin = quint16(F);
    return p;
}
} // namespace

class TestUserLevel : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the register image, the typed PIN (-1 for none), whether the device signature
    // is valid, and the expected buttons. Across the rows, the third button opens only at factory
    // level, the second also with the installer PIN, and the first also with the advanced PIN.
    void checkUser_data()
    {
        QTest::addColumn<PinRegisters>("p");
        QTest::addColumn<int>("pin");
        QTest::addColumn<bool>("signature");
        QTest::addColumn<LevelButtons>("buttons");
        // Every protection is on, with three different PINs, so a typed PIN can match at most one
        // of them.
        const PinRegisters all = pins(1, 2468, 1, 1357, 8642);
        QTest::newRow("no protection, no PIN") << pins(0, 0, 0, 0, 0) << -1 << true << LevelButtons{true, true, false};
        QTest::newRow("no factory PIN: default factory PIN") << pins(0, 0, 0, 0, 0) << 4719 << true << LevelButtons{true, true, true};
        QTest::newRow("factory PIN typed") << all << 8642 << true << LevelButtons{true, true, true};
        // With 8642 in the factory register, 4719 opens nothing: the default PIN counts only while
        // the factory register is 0, as in the row above.
        QTest::newRow("default PIN with a factory PIN set") << all << 4719 << true << LevelButtons{false, false, false};
        QTest::newRow("installer PIN") << all << 2468 << true << LevelButtons{true, true, false};
        QTest::newRow("advanced PIN") << all << 1357 << true << LevelButtons{true, false, false};
        QTest::newRow("no PIN of the unit") << all << 1111 << true << LevelButtons{false, false, false};
        // Advanced protection 0 opens the first button to any PIN, here 1111, while installer
        // protection still holds.
        QTest::newRow("advanced unprotected") << pins(1, 2468, 0, 1357, 8642) << 1111 << true << LevelButtons{true, false, false};
        QTest::newRow("no advanced PIN check without factory PIN") << pins(1, 2468, 1, 1357, 0) << 1111 << true
                                                                   << LevelButtons{true, false, false};
        // No PIN is typed, and registers holding 65535 must not count as a match, even though -1
        // cut to 16 bits would also be 65535.
        QTest::newRow("65535 never matches") << pins(1, 65535, 1, 65535, 65535) << -1 << true << LevelButtons{false, false, false};
        // With an invalid signature, even an unprotected image and the default PIN open nothing.
        QTest::newRow("foreign device") << pins(0, 0, 0, 0, 0) << 4719 << false << LevelButtons{false, false, false};
    }
    void checkUser()
    {
        QFETCH(PinRegisters, p);
        QFETCH(int, pin);
        QFETCH(bool, signature);
        QFETCH(LevelButtons, buttons);
        QCOMPARE(CheckUser(signature, p, pin), buttons);
    }

    // Each row starts from a signed-in level (0 normal to 3 factory), gives the registers read now
    // and the PIN used at sign-in, and expects the view RefreshUserView keeps.
    void refreshUser_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<PinRegisters>("p");
        QTest::addColumn<int>("pin");
        QTest::addColumn<int>("view");
        const PinRegisters all = pins(1, 2468, 1, 1357, 8642);
        QTest::newRow("factory keeps factory") << 3 << all << 8642 << int(UserView::Factory);
        // The factory register changed from 8642 to 9999, so the factory level is lost; installer
        // protection is 0, so the view settles on Installer.
        QTest::newRow("factory PIN changed: installer") << 3 << pins(0, 2468, 1, 1357, 9999) << 8642 << int(UserView::Installer);
        QTest::newRow("factory default PIN") << 3 << pins(1, 2468, 1, 1357, 0) << 4719 << int(UserView::Factory);
        QTest::newRow("installer keeps installer") << 2 << all << 2468 << int(UserView::Installer);
        // The installer register no longer holds 2468, so the check moves down a level; advanced
        // protection is 0, so Advanced is kept.
        QTest::newRow("installer PIN changed: advanced check") << 2 << pins(1, 1111, 0, 1357, 8642) << 2468 << int(UserView::Advanced);
        QTest::newRow("advanced keeps advanced") << 1 << all << 1357 << int(UserView::Advanced);
        QTest::newRow("advanced PIN changed: normal") << 1 << pins(1, 2468, 1, 1, 8642) << 1357 << int(UserView::Normal);
        QTest::newRow("normal stays normal") << 0 << all << 0 << int(UserView::Normal);
        // Level 0 rises to Advanced when the factory PIN is 0, matching the CheckUser row where
        // the advanced PIN goes unchecked without a factory PIN.
        QTest::newRow("no factory PIN: advanced view") << 0 << pins(1, 2468, 1, 1357, 0) << 0 << int(UserView::Advanced);
        QTest::newRow("zeroed image keeps installer") << 2 << pins(0, 0, 0, 0, 0) << 2468 << int(UserView::Installer);
    }
    void refreshUser()
    {
        QFETCH(int, level);
        QFETCH(PinRegisters, p);
        QFETCH(int, pin);
        QFETCH(int, view);
        // The flags are checked again after the call, so the test expects RefreshUserView to lower
        // them to match the view it returns.
        UserFlags flags = UserFlags::forLevel(UserView(level));
        QCOMPARE(int(RefreshUserView(flags, p, pin)), view);
        // The flags never claim more than the view.
        QCOMPARE(flags.UserFactory, view == int(UserView::Factory));
        QVERIFY(!flags.UserInstaller || view >= int(UserView::Installer));
    }

    // The same flags go through two refreshes: once lowered to Installer, a matching factory PIN
    // in a later image does not raise them back.
    void aLoweredLevelStaysLowered()
    {
        UserFlags flags = UserFlags::forLevel(UserView::Factory);
        QCOMPARE(RefreshUserView(flags, pins(0, 2468, 1, 1357, 1234), 8642), UserView::Installer);
        // The old factory PIN comes back: the level stays where it dropped.
        QCOMPARE(RefreshUserView(flags, pins(0, 2468, 1, 1357, 8642), 8642), UserView::Installer);
    }

    // Each row gives the text in the PIN field, the value while typing, the value taken at
    // sign-in, and whether that sign-in value is accepted.
    void pinText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("typing");
        QTest::addColumn<int>("signIn");
        QTest::addColumn<bool>("accepted");
        // Empty or non-digit text reads as -1 while typing but as 0 at sign-in, and 0 is accepted.
        QTest::newRow("empty") << "" << -1 << 0 << true;
        QTest::newRow("digits") << "0042" << 42 << 42 << true;
        QTest::newRow("letters") << "12a" << -1 << 0 << true;
        // 12345 parses both ways but is refused at sign-in because it is above 9999.
        QTest::newRow("above 9999") << "12345" << 12345 << 12345 << false;
    }
    void pinText()
    {
        QFETCH(QString, text);
        QFETCH(int, typing);
        QFETCH(int, signIn);
        QFETCH(bool, accepted);
        QCOMPARE(PinWhileTyping(text), typing);
        QCOMPARE(PinOnSignIn(text), signIn);
        QCOMPARE(PinAcceptedForSignIn(PinOnSignIn(text)), accepted);
    }

    // Spot checks of the rule table: Factory shows the diagnostics registers and Installer does
    // not, Advanced has one mode sub-page and no page dots, Normal has no base configuration, and
    // Installer reaches advanced but not factory configuration.
    void viewRules()
    {
        QVERIFY(RulesFor(UserView::Factory).diagnosticsRegisters);
        QVERIFY(!RulesFor(UserView::Installer).diagnosticsRegisters);
        QCOMPARE(RulesFor(UserView::Advanced).modeSubPages, 1);
        QVERIFY(!RulesFor(UserView::Advanced).modePageDots);
        QVERIFY(!RulesFor(UserView::Normal).configBase);
        QVERIFY(RulesFor(UserView::Installer).configAdvanced && !RulesFor(UserView::Installer).configFactory);
    }
};

QTEST_APPLESS_MAIN(TestUserLevel)
#include "tst_userlevel.moc"
