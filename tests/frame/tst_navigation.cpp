// Menu states, swipe targets over hidden sub-pages, the keyboard offset and the message queue.
#include "frame/MessageBox.h"
#include "frame/Navigation.h"
#include "frame/TouchScreen.h"

#include <QtTest>

class TestNavigation : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the three flags passed to MenuStates and two ten-character strings, one
    // character per entry in order, so the rows expect exactly ten entries; any other count
    // changes the string length and fails the comparison.
    void menuStates_data()
    {
        QTest::addColumn<bool>("above");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("several");
        QTest::addColumn<QString>("visible");   // one character per entry 0..9
        QTest::addColumn<QString>("usable");
        QTest::newRow("normal, connected") << false << true << true << "1110011111" << "1110011111";
        QTest::newRow("advanced, one device") << true << true << false << "1111111111" << "1111111011";
        QTest::newRow("advanced, several devices") << true << true << true << "1111111111" << "1111111111";
        // With connected false, only entries 0, 6, 8 and 9 stay usable, although all ten are
        // visible.
        QTest::newRow("disconnected") << true << false << true << "1111111111" << "1000001011";
    }
    void menuStates()
    {
        QFETCH(bool, above);
        QFETCH(bool, connected);
        QFETCH(bool, several);
        QFETCH(QString, visible);
        QFETCH(QString, usable);
        const QList<MenuEntryState> s = MenuStates(above, connected, several);
        QString v, u;
        for (const MenuEntryState &e : s) {
            v += e.visible ? '1' : '0';
            // An entry counts as usable only when it is both visible and enabled, so a hidden
            // entry is '0' in both strings whatever its enabled flag.
            u += e.visible && e.enabled ? '1' : '0';
        }
        QCOMPARE(v, visible);
        QCOMPARE(u, usable);
    }

    void swipes_data()
    {
        QTest::addColumn<QList<bool>>("visible");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("next");
        QTest::addColumn<int>("previous");
        // From page 0 the hidden page 1 is passed over to reach 2, and back from 2 the result is
        // 0; when no visible page lies beyond, as from 1 in the third row or on a single page, the
        // current index comes back unchanged.
        QTest::newRow("skips a hidden page") << QList<bool>{true, false, true} << 0 << 2 << 0;
        QTest::newRow("back over a hidden page") << QList<bool>{true, false, true} << 2 << 2 << 0;
        QTest::newRow("nothing visible after") << QList<bool>{true, true, false} << 1 << 1 << 0;
        QTest::newRow("single page") << QList<bool>{true} << 0 << 0 << 0;
    }
    void swipes()
    {
        QFETCH(QList<bool>, visible);
        QFETCH(int, current);
        QFETCH(int, next);
        QFETCH(int, previous);
        QCOMPARE(GetNextVisibleTab(visible, current), next);
        QCOMPARE(GetPrevVisibleTab(visible, current), previous);
    }

    // A keyboard top equal to the 615 window height counts as hidden, and a control without focus
    // never moves; both rows expect an offset of 0.
    void keyboardOffset_data()
    {
        QTest::addColumn<double>("keyboardTop");
        QTest::addColumn<double>("controlTop");
        QTest::addColumn<bool>("focus");
        QTest::addColumn<double>("offset");
        // Window 615 high, controls 40 high.
        QTest::newRow("keyboard hidden") << 615.0 << 500.0 << true << 0.0;
        QTest::newRow("no focus") << 300.0 << 500.0 << false << 0.0;
        QTest::newRow("already visible") << 400.0 << 100.0 << true << 0.0;
        QTest::newRow("just visible") << 400.0 << 292.0 << true << 0.0;
        // The rows expect the control's bottom plus 68 to be brought back up to the keyboard top:
        // 500 + 40 + 68 - 400 = 208 gives -208, while at 292 the sum is exactly 400 and nothing
        // moves.
        QTest::newRow("covered") << 400.0 << 500.0 << true << -208.0;
    }
    void keyboardOffset()
    {
        QFETCH(double, keyboardTop);
        QFETCH(double, controlTop);
        QFETCH(bool, focus);
        QFETCH(double, offset);
        // The control height 40 and window height 615 passed here are the values the rows' numbers
        // are worked against.
        QCOMPARE(KeyboardOffset(keyboardTop, controlTop, 40, 615, focus), offset);
    }

    void touchScreen_data()
    {
        QTest::addColumn<QString>("devices");
        QTest::addColumn<bool>("touch");
        // The strings follow the Linux input device listing, one block per device with a blank
        // line between; the mouse has a REL line and no ABS line, the panel has an ABS line.
        const QString mouse = "I: Bus=0003\nN: Name=\"USB Optical Mouse\"\nB: EV=17\nB: REL=903\n";
        const QString panel = "I: Bus=0018\nN: Name=\"ELAN Touchscreen\"\nB: EV=b\nB: ABS=661800001000003\n";
        QTest::newRow("mouse only") << mouse << false;
        QTest::newRow("touch screen") << mouse + "\n" + panel << true;
        // A touch-like name without any ABS line is expected to count as no touch screen, and an
        // empty listing likewise.
        QTest::newRow("named but no positions") << QString("N: Name=\"Touchscreen button\"\nB: EV=3\n") << false;
        QTest::newRow("nothing") << QString() << false;
    }
    void touchScreen()
    {
        QFETCH(QString, devices);
        QFETCH(bool, touch);
        QCOMPARE(HasTouchScreen(devices), touch);
    }

    void messagesQueueAndNeverPileUp()
    {
        MessageBox box;
        box.ShowPopupMsg("one");
        box.ShowPopupMsg("two");
        // "one" is already queued, so it is not added a second time and only "one" and "two"
        // remain.
        box.ShowPopupMsg("one");   // already waiting
        QCOMPARE(box.pending(), 2);
        QCOMPARE(box.text(), QString("one"));
        box.dismiss();
        QCOMPARE(box.text(), QString("two"));
        bool yes = false;
        // The question queues behind "two", so the first dismiss closes "two" and brings the
        // question up; dismissing the question answers No, its callback does not run and the box
        // ends hidden.
        box.Confirm("sure ?", [&] { yes = true; });
        box.dismiss();
        QVERIFY(box.question());
        box.dismiss();   // No
        QVERIFY(!yes);
        QVERIFY(!box.visible());
        box.Confirm("sure ?", [&] { yes = true; });
        // accept answers Yes and runs the callback.
        box.accept();
        QVERIFY(yes);
    }

    void guardShowsWhatEscapes()
    {
        MessageBox box;
        // The what() text of a std::exception becomes the message.
        Guarded(box, [] { throw std::runtime_error("socket gone"); });
        QCOMPARE(box.text(), QString("socket gone"));
        box.dismiss();
        // A thrown value that is not a std::exception still leaves a message shown, though its
        // text is not checked.
        Guarded(box, [] { throw 42; });
        QVERIFY(box.visible());
    }
};

// QTEST_APPLESS_MAIN creates no application object, so nothing in these tests may depend on an
// event loop.
QTEST_APPLESS_MAIN(TestNavigation)
#include "tst_navigation.moc"
