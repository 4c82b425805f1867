// Editions from the executable's name, and the settings file they name, in a temporary
// XDG configuration folder.
#include "core/Edition.h"
#include "core/Settings.h"

#include <QtTest>

#include <cmath>

// Every settings file lands under the temporary XDG_CONFIG_HOME set in initTestCase, and init()
// empties that folder before each test and each row.
class TestSettings : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // Reads the whole file as UTF-8; a missing file gives an empty string, so text checks on it
    // simply fail to match.
    QString fileText(const Settings &s)
    {
        QFile f(s.filePath());
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromUtf8(f.readAll());
    }
    // Creates the edition folder first, since the file lives inside it. A failing QVERIFY here
    // returns from this helper only and not from the calling test.
    void writeFile(const Settings &s, const QByteArray &text)
    {
        QDir().mkpath(s.folderPath());
        QFile f(s.filePath());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Set before any Settings object exists, so the configuration location resolves into the
        // temporary folder for the whole run.
        qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
    }
    void init()
    {
        // Removing and recreating the folder keeps a file written by one test or row from reaching
        // the next.
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
    }

    // The key is found in the file name only, in any case and anywhere within it. With two keys,
    // the later one decides the settings name, caption and accent, while logos keeps both. With no
    // key, edition 1 is used and fallback is set.
    void editions_data()
    {
        QTest::addColumn<QString>("argv0");
        QTest::addColumn<QList<int>>("logos");
        QTest::addColumn<QString>("settingsName");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("fallback");
        QTest::addColumn<QString>("accent");
        QTest::newRow("edition 1") << "/opt/t/Vantor4HR" << QList<int>{1} << "Vantor4HR.ini" << "Vantor4 PLC" << false
                                   << "#1F5F8B";
        QTest::newRow("edition 3, exe") << "C:/x/MorvelConnectZPH.exe" << QList<int>{3} << "MorvelConnectZPH.ini"
                                        << "MORVEL Connect ZPH" << false << "#6A3FA0";
        QTest::newRow("lower case with text around") << "./my-vantor4pelinor-test" << QList<int>{5} << "Vantor4Pelinor.ini"
                                                     << "Vantor4 Pelinor" << false << "#00838F";
        QTest::newRow("two keys, the later wins") << "Vantor4HR_Vantor4VarnetOstrin" << QList<int>{1, 4}
                                                  << "Vantor4VarnetOstrin.ini" << "Vantor4 Varnet & Ostrin" << false
                                                  << "#C1561A";
        QTest::newRow("link name, not the target") << "/usr/local/bin/Vantor4Dravik" << QList<int>{2} << "Vantor4Dravik.ini"
                                                   << "Vantor4 Dravik" << false << "#2E7D32";
        QTest::newRow("key in the folder only") << "/home/Vantor4Dravik/terminal" << QList<int>{1} << "Vantor4HR.ini"
                                                << "Vantor4 PLC" << true << "#1F5F8B";
        QTest::newRow("no key") << "ahu-terminal" << QList<int>{1} << "Vantor4HR.ini" << "Vantor4 PLC" << true
                                << "#1F5F8B";
    }
    void editions()
    {
        QFETCH(QString, argv0);
        QFETCH(QList<int>, logos);
        QFETCH(QString, settingsName);
        QFETCH(QString, caption);
        QFETCH(bool, fallback);
        QFETCH(QString, accent);
        const EditionChoice e = SelectEdition(ExecutableFileName(argv0));
        QCOMPARE(e.logos, logos);
        // The icon is the last logo, so with two keys it belongs to the later edition.
        QCOMPARE(e.icon, logos.last());
        QCOMPARE(e.settingsName, settingsName);
        QCOMPARE(e.caption, caption);
        QCOMPARE(e.fallback, fallback);
        QCOMPARE(e.accent, accent);
    }

    // Each edition's brand colour is the colour of its own logo and icon (the pictures carry
    // it as a fill), so the bar, the controls and the logo read as one product; and the bar's
    // white text stays readable on it (contrast at least 4.5 : 1).
    void accentColour_data()
    {
        QTest::addColumn<int>("number");
        for (const EditionInfo &e : Editions())
            QTest::newRow(e.key) << e.number;
    }
    void accentColour()
    {
        QFETCH(int, number);
        const EditionInfo &e = Editions().at(number - 1);
        QCOMPARE(e.number, number);
        const QString fill = QStringLiteral("fill=\"%1\"").arg(QLatin1String(e.accent));
        for (const QString &picture : {QStringLiteral("Logo%1.svg"), QStringLiteral("Icon%1.svg")}) {
            QFile f(QStringLiteral(SOURCE_DIR "/resources/editions/") + picture.arg(number));
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
            QVERIFY2(QString::fromUtf8(f.readAll()).contains(fill, Qt::CaseInsensitive), qPrintable(f.fileName()));
        }

        const QString hex = QLatin1String(e.accent);
        // The accent has the form #RRGGBB: seven characters, with the channels at offsets 1, 3 and
        // 5.
        QCOMPARE(hex.size(), 7);
        auto linear = [&hex](int at) {
            bool ok = false;
            const double c = hex.mid(at, 2).toInt(&ok, 16) / 255.0;
            // Converts an sRGB channel to linear light: values at or below 0.03928 divide by
            // 12.92, and the others use the 2.4 power curve. For example, 0x1F gives 31 / 255 =
            // 0.1216, which takes the curve.
            return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        const double luminance = 0.2126 * linear(1) + 0.7152 * linear(3) + 0.0722 * linear(5);
        // Contrast against white is (1 + 0.05) / (L + 0.05), because white's relative luminance is
        // 1.
        const double contrast = 1.05 / (luminance + 0.05);
        QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("%1: %2").arg(hex).arg(contrast)));
    }

    void fileLivesInTheEditionFolder()
    {
        // The settings name serves as both the folder and the file name, so the path repeats it. A
        // second Settings object built from the names alone reads back the language written by the
        // first.
        Settings s(SelectEdition("Vantor4Pelinor.exe").settingsName, ExecutableBaseName("/x/Vantor4Pelinor.exe"));
        QCOMPARE(s.filePath(), m_dir.path() + "/Vantor4Pelinor.ini/Vantor4Pelinor.ini");
        QVERIFY(s.setLanguage(3));
        QVERIFY(QFileInfo(s.filePath()).isFile());
        QCOMPARE(Settings("Vantor4Pelinor.ini", "Vantor4Pelinor").language(), 3);
    }

    void defaults_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("ip");
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("autoStart");
        QTest::addColumn<int>("language");
        QTest::newRow("no file") << QByteArray() << "192.168.1.1" << 502 << false << 0;
        QTest::newRow("empty ip, port 0") << QByteArray("[Com]\nIPCom=\nPortCom=0\n") << "192.168.1.1" << 502 << false << 0;
        QTest::newRow("stored values") << QByteArray("[Com]\nIPCom=10.0.0.7\nPortCom=1502\nUserWantAutoStartCom=1\n[User]\nLanguage=4\n")
                                       << "10.0.0.7" << 1502 << true << 4;
        QTest::newRow("any non-zero is true") << QByteArray("[Com]\nUserWantAutoStartCom=-3\n") << "192.168.1.1" << 502 << true << 0;
        QTest::newRow("junk port") << QByteArray("[Com]\nPortCom=abc\n") << "192.168.1.1" << 502 << false << 0;
        QTest::newRow("port too big") << QByteArray("[Com]\nPortCom=70000\n") << "192.168.1.1" << 502 << false << 0;
        QTest::newRow("high port kept") << QByteArray("[Com]\nPortCom=50200\n[Other]\nx=1\n") << "192.168.1.1" << 50200 << false << 0;
    }
    void defaults()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, ip);
        QFETCH(int, port);
        QFETCH(bool, autoStart);
        QFETCH(int, language);
        Settings s("Vantor4HR.ini", "Vantor4HR");
        // An empty row writes no file, so the no-file row reads everything from defaults.
        if (!file.isEmpty())
            writeFile(s, file);
        QCOMPARE(s.deviceIp(), ip);
        QCOMPARE(s.devicePort(), port);
        QCOMPARE(s.autoStart(), autoStart);
        QCOMPARE(s.language(), language);
        // An address with no stored name gives an empty string.
        QCOMPARE(s.unitName("10.9.9.9"), QString());
    }

    void writesAsTheFileExpects()
    {
        Settings s("Vantor4HR.ini", "Vantor4HR");
        QVERIFY(s.setAutoStart(true));
        QVERIFY(s.setConnection("10.0.0.7", 1502));
        s.SaveIPandDeviceName("10.0.0.7", "Office, floor 2");
        const QString text = fileText(s);
        // Booleans are written as 1 and 0 under the key names checked here, and unit names go into
        // an [IP] section.
        QVERIFY2(text.contains("UserWantAutoStartCom=1"), qPrintable(text));
        QVERIFY2(text.contains("IPCom=10.0.0.7"), qPrintable(text));
        QVERIFY2(text.contains("PortCom=1502"), qPrintable(text));
        QVERIFY2(text.contains("[IP]"), qPrintable(text));
        QCOMPARE(s.unitName("10.0.0.7"), QString("Office, floor 2"));
        QVERIFY(s.setAutoStart(false));
        QVERIFY(fileText(s).contains("UserWantAutoStartCom=0"));
    }

    void unitNameEndsAtNul()
    {
        Settings s("Vantor4HR.ini", "Vantor4HR");
        // The name is cut at the first NUL, so neither the NUL nor the text after it reaches the
        // file.
        s.SaveIPandDeviceName("10.0.0.8", QString("Hall A") + QChar(0) + QString("junk"));
        QVERIFY(!fileText(s).contains(QChar(0)));
        QVERIFY(!fileText(s).contains("junk"));
        QCOMPARE(s.unitName("10.0.0.8"), QString("Hall A"));
    }

    void saveWritesOnlyOnChange()
    {
        Settings s("Vantor4HR.ini", "Vantor4HR");
        s.SaveIPandDeviceName("10.0.0.9", "Roof");
        QVERIFY(QFile::exists(s.filePath()));
        // The same pair again must not touch the file (it comes every cycle).
        QVERIFY(QFile::remove(s.filePath()));
        s.SaveIPandDeviceName("10.0.0.9", "Roof");
        QVERIFY(!QFile::exists(s.filePath()));
        // A stored pair that already matches is not rewritten either.
        Settings other("Vantor4HR.ini", "Vantor4HR");
        writeFile(other, "[IP]\n10.0.0.9=Roof\n");
        const QDateTime before = QFileInfo(other.filePath()).lastModified();
        // The pause makes any rewrite show a later modification time than the one recorded.
        QTest::qWait(20);
        other.SaveIPandDeviceName("10.0.0.9", "Roof");
        QCOMPARE(QFileInfo(other.filePath()).lastModified(), before);
        // A new name is written.
        other.SaveIPandDeviceName("10.0.0.9", "Roof 2");
        QCOMPARE(other.unitName("10.0.0.9"), QString("Roof 2"));
        // Renaming one address leaves other addresses without a name.
        QCOMPARE(other.unitName("10.0.0.1"), QString());
    }
};

// No GUI is needed, because Settings is tested only through its files.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
