// The Diagnostics page model: what a refresh announces (nothing when nothing changed, only the
// cells and rows that changed otherwise), the tab rules by level, and the manual commands'
// refusals before anything goes to the unit.
#include "frame/Terminal.h"
#include "support/ImageWords.h"
#include "support/SignalCount.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class TestDiagnosticsModel : public QObject {
    Q_OBJECT
    QTemporaryDir m_config;
    std::unique_ptr<Terminal> t;

    DiagnosticsModel &diag() { return *t->diagnostics(); }
    void refresh(const QString &words)
    {
        ImageWords::fill(t->image, words);
        t->poller.RefreshVariables();
        diag().RefreshDiagnostique();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    }
    void init()
    {
        t = std::make_unique<Terminal>(QStringLiteral("Vantor4HR"));
        QVERIFY(t->catalogue.open());
    }
    void cleanup() { t.reset(); }

    // A refresh with the same image announces nothing; a new temperature changes its one cell
    // on the T° tab and nothing else.
    void changedOnlyOnChange()
    {
        const QString unit = QStringLiteral("40003=26000 40155=30 40156=210 40300=0x0040 ");
        refresh(unit);
        diag().selectTab(int(DiagnosticsTab::Temperatures));
        SignalCount signals_(&diag());
        QSignalSpy cells(diag().temperatures(), &QAbstractItemModel::dataChanged);
        refresh(unit);
        QCOMPARE(signals_.take(), QStringList());
        QCOMPARE(cells.count(), 0);

        refresh(unit + "40155=31");
        QCOMPARE(cells.count(), 1);
        QCOMPARE(cells.first().at(0).toModelIndex(), diag().temperatures()->index(0, 1));
        QCOMPARE(diag().temperatures()->text(0, 1), QStringLiteral("3.1°C"));
        // The alarm list did not change: it is not announced again.
        QVERIFY(!signals_.take().contains("alarmsChanged of DiagnosticsModel"));
    }

    // The grids and the register table out of sight are neither computed nor announced while
    // their values change; selecting their tab shows the values of the last poll at once.
    void aTabOutOfSightCatchesUpWhenSelected()
    {
        t->signedIn(UserView::Factory);
        const QString unit = QStringLiteral("40003=26000 40155=30 ");
        refresh(unit);
        QSignalSpy cells(diag().temperatures(), &QAbstractItemModel::dataChanged);
        QSignalSpy rows(diag().registers(), &QAbstractItemModel::dataChanged);
        refresh(unit + "40155=31");
        QCOMPARE(cells.count(), 0);
        QCOMPARE(rows.count(), 0);

        diag().selectTab(int(DiagnosticsTab::Temperatures));
        QCOMPARE(diag().temperatures()->text(0, 1), QStringLiteral("3.1°C"));
        diag().selectTab(int(DiagnosticsTab::Registers));
        QCOMPARE(diag().registers()->text(155, 1), QStringLiteral("31"));
        rows.clear();
        refresh(unit + "40155=32");
        QCOMPARE(rows.count(), 1);
        QCOMPARE(rows.first().at(0).toModelIndex().row(), 155);
        QCOMPARE(rows.first().at(1).toModelIndex().row(), 155);
        QCOMPARE(diag().registers()->text(155, 1), QStringLiteral("32"));
    }

    void alarmsShowTheirNumberAndText()
    {
        refresh(QStringLiteral("40003=26000 40300=0x0041 "));
        const QVariantList alarms = diag().alarms();
        QCOMPARE(alarms.size(), 2);
        QCOMPARE(alarms[0].toMap().value("text").toString(), "40300-0\n" + t->GetTrad(200));
        QCOMPARE(alarms[1].toMap().value("text").toString(), "40300-6\n" + t->GetTrad(206));
        refresh(QStringLiteral("40003=26000 "));
        QCOMPARE(diag().alarms().size(), 1);
        QCOMPARE(diag().alarms()[0].toMap().value("text").toString(), t->GetTrad(304));
    }

    // The tab in front goes back to Alarms when the level no longer sees it.
    void aLostTabGoesBackToAlarms()
    {
        t->signedIn(UserView::Factory);
        refresh(QStringLiteral("40003=26000 "));
        QVERIFY(diag().label("TabItemRegisters")->visible());
        diag().selectTab(4);
        QCOMPARE(diag().tabIndex(), 4);
        t->signedIn(UserView::Normal);
        refresh(QStringLiteral("40003=26000 "));
        QVERIFY(!diag().label("TabItemRegisters")->visible());
        QCOMPARE(diag().tabIndex(), 0);
        diag().selectTab(4);
        QCOMPARE(diag().tabIndex(), 0);
    }

    // What the manual commands refuse never reaches the unit (none is connected here: a request
    // that went out would fail with another message).
    void manualCommandsRefuse_data()
    {
        QTest::addColumn<QString>("reg");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("message");
        QTest::newRow("value above 16 bits") << "40457" << "70000" << 1002;
        QTest::newRow("value below -32768") << "40457" << "-32769" << 1002;
        QTest::newRow("value not a number") << "40457" << "abc" << 1001;
    }
    void manualCommandsRefuse()
    {
        QFETCH(QString, reg);
        QFETCH(QString, value);
        QFETCH(int, message);
        diag().manual()->write(reg, value);
        QVERIFY(t->messageBox.visible());
        QVERIFY(!t->messageBox.question());
        const QString expected = t->GetTrad(message).section(QLatin1Char('%'), 0, 0);
        QVERIFY2(t->messageBox.text().startsWith(expected), qPrintable(t->messageBox.text()));
        QVERIFY(!diag().manual()->busy());
    }
};

QTEST_MAIN(TestDiagnosticsModel)
#include "tst_diagnosticsmodel.moc"
