// Lookups, fallbacks and the defensive reading of the catalogue source, on a small fixture;
// then the shipped catalogue itself.
#include "core/DerivedState.h"
#include "core/Settings.h"
#include "i18n/Catalogue.h"
#include "i18n/Language.h"

#include <QtTest>

namespace {
// The header comes first, then rows in source order rather than number order (28 follows 32). Row
// 32 lacks Danish, 382 lacks Danish and Hungarian, 387 is empty in every column, 400 holds
// escapes, 401 has English only, and 1999 is the top of the range. The last line is the end
// marker.
const QByteArray Fixture =
    "# a small catalogue\n"
    "num\ten\tfr\tnl\tde\tsv\tda\thu\n"
    "1\tEnglish\tAnglais\tEngels\tEnglisch\tEngelska\tEngelsk\tAngol\n"
    "30\t%\t%\t%\t%\t%\t%\t%\n"
    "31\tm³/h\tm³/h\tm³/h\tm³/h\tm³/h\tm³/h\tm³/h\n"
    "32\tSupply airflow\tDébit soufflage\tToevoerdebiet\tZuluftmenge\tTilluftsflöde\t\tBefújt légmennyiség\n"
    "28\tSupply torque\tCouple soufflage\tToevoerkoppel\tZuluftmoment\tTilluftsmoment\tTilluftsmoment\tBefúvó nyomaték\n"
    "337\tl/s\tl/s\tl/s\tl/s\tl/s\tl/s\tl/s\n"
    "382\tFilter\tFiltre\tFilter\tFilter\tFilter\t\t\n"
    "387\t\t\t\t\t\t\t\n"
    "400\tTwo\\nlines \\\\ here\tDeux\\nlignes\t\t\t\t\t\n"
    "401\tEnglish only\t\t\t\t\t\t\n"
    "1999\tLast\tDernier\tLaatste\tLetzter\tSista\tSidste\tUtolsó\n"
    "# end of catalogue\n";

// Each call loads a fresh copy. qFatal stops the whole run, because every lookup test relies on
// the fixture loading.
Catalogue loaded()
{
    Catalogue c;
    QString error;
    if (!c.load(Fixture, &error))
        qFatal("fixture: %s", qPrintable(error));
    return c;
}
} // namespace

class TestCatalogue : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    // Points XDG_CONFIG_HOME at the temporary directory, so settings that follow it are written
    // there during the language test.
    void initTestCase() { qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8()); }

    // Language index 0 is English, then the header's columns in order up to 6 for Hungarian. The
    // rows show the fallbacks: an empty text in column 5 gives French, an empty French text stays
    // empty, indexes 7 to 9 give French, and 10 or a negative index gives English.
    void lookups_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("text");
        QTest::newRow("English") << 32 << 0 << "Supply airflow";
        QTest::newRow("Hungarian keeps ő and ú") << 32 << 6 << "Befújt légmennyiség";
        QTest::newRow("Danish empty gives French") << 382 << 5 << "Filtre";
        QTest::newRow("Danish empty gives French, not English") << 32 << 5 << "Débit soufflage";
        QTest::newRow("387 is empty everywhere") << 387 << 3 << "";
        QTest::newRow("French empty stays empty") << 401 << 2 << "";
        QTest::newRow("unknown number") << 55 << 0 << "";
        QTest::newRow("number 0") << 0 << 0 << "";
        QTest::newRow("index 7 gives French") << 1 << 7 << "Anglais";
        QTest::newRow("index 9 gives French") << 1 << 9 << "Anglais";
        QTest::newRow("index 10 gives English") << 1 << 10 << "English";
        QTest::newRow("negative index gives English") << 1 << -1 << "English";
        QTest::newRow("line breaks and backslash") << 400 << 0 << "Two\nlines \\ here";
        QTest::newRow("highest number") << 1999 << 3 << "Letzter";
        QTest::newRow("above the highest number") << 2000 << 0 << "";
    }
    void lookups()
    {
        QFETCH(int, number);
        QFETCH(int, language);
        QFETCH(QString, text);
        QCOMPARE(loaded().text(number, language), text);
    }

    // A catalogue that never loaded answers text() with the fixed word "Texte", textQ with an
    // empty string, and contains with false.
    void closedCatalogue()
    {
        Catalogue c;
        QCOMPARE(c.text(1, 0), QString("Texte"));
        QCOMPARE(c.textQ(31, 30, false, false, 0), QString());
        QVERIFY(!c.contains(1));
    }

    // textQ takes the airflow number, the torque number, and the no-sensor and litres flags. No
    // sensor selects the torque text; otherwise litres replaces only number 31, with the "l/s"
    // text the fixture holds at 337.
    void airflowTorquePairs_data()
    {
        QTest::addColumn<int>("ca");
        QTest::addColumn<int>("tq");
        QTest::addColumn<bool>("noSensor");
        QTest::addColumn<bool>("litres");
        QTest::addColumn<QString>("text");
        QTest::newRow("m³/h") << 31 << 30 << false << false << "m³/h";
        QTest::newRow("l/s unit") << 31 << 30 << false << true << "l/s";
        QTest::newRow("no sensor wins over l/s") << 31 << 30 << true << true << "%";
        QTest::newRow("torque text") << 32 << 28 << true << false << "Supply torque";
        QTest::newRow("only 31 becomes l/s") << 32 << 28 << false << true << "Supply airflow";
        // An unknown torque number gives an empty text rather than the airflow text.
        QTest::newRow("unknown torque number") << 32 << 99 << true << false << "";
    }
    void airflowTorquePairs()
    {
        QFETCH(int, ca);
        QFETCH(int, tq);
        QFETCH(bool, noSensor);
        QFETCH(bool, litres);
        QFETCH(QString, text);
        QCOMPARE(loaded().textQ(ca, tq, noSensor, litres, 0), text);
    }

    void damagedSources_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QString>("error");
        const QByteArray header = "num\ten\tfr\tnl\tde\tsv\tda\thu\n";
        const QByteArray end = "# end of catalogue\n";
        QTest::newRow("empty") << QByteArray() << "no header";
        // Cut just before the 387 row: every row is whole, but the end marker is gone.
        QTest::newRow("truncated at a row") << Fixture.left(Fixture.indexOf("387")) << "truncated";
        QTest::newRow("truncated mid-row") << Fixture.left(Fixture.indexOf("Filtre")) << "line 9: 3 fields";
        QTest::newRow("wrong header") << QByteArray("num\ten\tfr\n" + end) << "line 1: the header";
        QTest::newRow("missing field") << QByteArray(header + "5\ta\tb\tc\td\te\tf\n" + end) << "line 2: 7 fields";
        QTest::newRow("extra field") << QByteArray(header + "5\ta\tb\tc\td\te\tf\tg\th\n" + end) << "line 2: 9 fields";
        QTest::newRow("number 0") << QByteArray(header + "0\ta\tb\tc\td\te\tf\tg\n" + end) << "line 2: \"0\" is not";
        QTest::newRow("number 2000") << QByteArray(header + "2000\ta\tb\tc\td\te\tf\tg\n" + end)
                                     << "line 2: \"2000\" is not a text number from 1 to 1999";
        QTest::newRow("not a number") << QByteArray(header + "x1\ta\tb\tc\td\te\tf\tg\n" + end) << "line 2: \"x1\"";
        QTest::newRow("twice") << QByteArray(header + "5\ta\tb\tc\td\te\tf\tg\n5\ta\tb\tc\td\te\tf\tg\n" + end)
                               << "line 3: text 5 appears twice";
        // 251 characters is over the length limit for one text.
        QTest::newRow("too long") << QByteArray(header + "5\t" + QByteArray(251, 'x') + "\tb\tc\td\te\tf\tg\n" + end)
                                  << "line 2: text 5 is longer";
        // 0xC3 starts a two-byte UTF-8 sequence, but 0x28 is not a continuation byte.
        QTest::newRow("bad UTF-8") << QByteArray(header + "5\t\xC3\x28\tb\tc\td\te\tf\tg\n" + end) << "not valid UTF-8";
        QTest::newRow("text after the end") << QByteArray(header + end + "5\ta\tb\tc\td\te\tf\tg\n") << "line 3: text after";
    }
    void damagedSources()
    {
        QFETCH(QByteArray, source);
        QFETCH(QString, error);
        Catalogue c;
        QString message;
        QVERIFY(!c.load(source, &message));
        QVERIFY2(message.contains(error), qPrintable(message));
        QVERIFY(!c.isOpen());
        // A failed load leaves the catalogue closed, answering like one that never loaded.
        QCOMPARE(c.text(1, 0), QString("Texte"));
        // A damaged source never replaces a catalogue that was open.
        Catalogue open = loaded();
        // The error argument may be left out.
        QVERIFY(!open.load(source));
        QCOMPARE(open.text(1, 0), QString("English"));
    }

    // Choosing index 6 stores 6 in the settings, emits languageChanged once and switches lookups
    // to Hungarian. Index -1, an empty selection, stores 0 and still emits.
    void languageChoiceIsStoredAndAnnounced()
    {
        Catalogue c = loaded();
        Language language(c);
        Settings settings("Vantor4HR.ini", "Vantor4HR");
        QSignalSpy changed(&language, &Language::languageChanged);
        language.ComboBox1Change(6, settings);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(language.GetTrad(1), QString("Angol"));
        QCOMPARE(Settings("Vantor4HR.ini", "Vantor4HR").language(), 6);
        language.ComboBox1Change(-1, settings);   // nothing selected
        QCOMPARE(Settings("Vantor4HR.ini", "Vantor4HR").language(), 0);
        QCOMPARE(changed.size(), 2);

        // A second Language reads index 3 back from the settings, so its list of language names
        // starts with text 1 in German.
        Language again(c);
        settings.setLanguage(3);
        again.readFrom(settings);
        QCOMPARE(again.index(), 3);
        QCOMPARE(again.languageList().first(), QString("Englisch"));

        // With L_S set, the airflow/torque lookup gives the l/s text, as textQ does with its
        // litres flag.
        DerivedState ls;
        ls.L_S = true;
        QCOMPARE(again.GetTradCATQ(31, 30, ls), QString("l/s"));
    }

    // --- the shipped catalogue ------------------------------------------------------------
    void shippedCatalogueOpens()
    {
        // open() without a source loads the shipped catalogue; every number used for a language
        // name must have a text in every column.
        Catalogue c;
        QString error;
        QVERIFY2(c.open(&error), qPrintable(error));
        for (int n : Language::LanguageListNumbers())
            for (int l = 0; l < Catalogue::Languages; ++l)
                QVERIFY2(!c.raw(n, l).isEmpty(), qPrintable(QString("language name %1 in column %2").arg(n).arg(l)));
    }

    // Text 387 must stay empty in every column; every other text needs English and French, and
    // French is the fallback for some empty columns.
    void shippedCatalogueIsComplete()
    {
        Catalogue c;
        QVERIFY(c.open());
        QStringList missing;
        for (int n : c.numbers()) {
            if (n == 387) {
                for (int l = 0; l < Catalogue::Languages; ++l)
                    if (!c.raw(n, l).isEmpty())
                        missing << QString("387 not empty in column %1").arg(l);
                continue;
            }
            if (c.raw(n, 0).isEmpty())
                missing << QString("%1 has no English").arg(n);
            if (c.raw(n, Catalogue::French).isEmpty())
                missing << QString("%1 has no French").arg(n);
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join("; ")));
    }

    // The terminal's own texts (1001 and above) exist in every language, and no translation
    // loses or invents a placeholder: QString::arg would leave "%2" on the screen or put a value
    // in the wrong place.
    void shippedPlaceholdersMatchEnglish()
    {
        Catalogue c;
        QVERIFY(c.open());
        static const QRegularExpression placeholder(QStringLiteral("%[1-9]"));
        // Placeholders are compared as sorted sets without duplicates, so a translation may
        // reorder or repeat them: "%2 then %1" matches "%1 then %2".
        const auto placeholders = [](const QString &text) {
            QStringList found;
            for (auto m = placeholder.globalMatch(text); m.hasNext();)
                found << m.next().captured();
            found.sort();
            found.removeDuplicates();
            return found;
        };
        QStringList wrong;
        int own = 0;
        for (int n : c.numbers()) {
            const QStringList english = placeholders(c.raw(n, 0));
            for (int l = 1; l < Catalogue::Languages; ++l) {
                const QString text = c.raw(n, l);
                // For numbers up to 1000 an empty translation is allowed; only non-empty texts are
                // compared with the English placeholders.
                if (text.isEmpty() && n > 1000)
                    wrong << QString("%1 has no text in column %2").arg(n).arg(l);
                else if (!text.isEmpty() && placeholders(text) != english)
                    wrong << QString("%1 column %2: %3 instead of %4").arg(n).arg(l)
                                 .arg(placeholders(text).join(' '), english.join(' '));
            }
            own += n > 1000;
        }
        // At least 12 texts numbered above 1000 must be present.
        QVERIFY(own >= 12);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("; ")));
    }

    // Every text number the program's code asks for, by any of the lookup forms, is in the
    // shipped catalogue with an English text.
    void textsTheCodeAsksForExist()
    {
        Catalogue c;
        QVERIFY(c.open());
        // The last form captures one or two numbers; the others capture as many as their call
        // takes.
        const QList<QRegularExpression> forms = {
            QRegularExpression(R"(\bGetTrad\(\s*(\d+)\s*\))"),
            QRegularExpression(R"(\bGetTradCATQ\(\s*(\d+)\s*,\s*(\d+))"),
            QRegularExpression(R"(\btextQ\(\s*(\d+)\s*,\s*(\d+))"),
            QRegularExpression(R"(\btext\(\s*(\d+)\s*\))"),
            QRegularExpression(R"(\bTextNumber\{\s*(\d+)\s*\})"),
            // screen-text tables: {"Control", text} or {"Control", airflow text, torque text}
            QRegularExpression(R"(\{"[A-Za-z0-9_]+",\s*(\d+)(?:,\s*(\d+))?)"),
        };
        QStringList missing;
        int asked = 0;
        // Only these folders under SOURCE_DIR are scanned, together with their subfolders.
        for (const char *folder : {"core", "link", "access", "frame", "pages", "schedule", "i18n", "probe"}) {
            QDirIterator it(QStringLiteral(SOURCE_DIR "/") + folder, {"*.cpp", "*.h", "*.qml"}, QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                QFile f(path);
                QVERIFY(f.open(QIODevice::ReadOnly));
                const QString source = QString::fromUtf8(f.readAll());
                for (const QRegularExpression &form : forms) {
                    for (auto m = form.globalMatch(source); m.hasNext();) {
                        const QRegularExpressionMatch hit = m.next();
                        // lastCapturedIndex stops at the last group that matched, so a table entry
                        // with one number adds only one number.
                        for (int g = 1; g <= hit.lastCapturedIndex(); ++g) {
                            const int n = hit.captured(g).toInt();
                            ++asked;
                            // 387 is exempt because the completeness test requires it to be empty.
                            if (n != 387 && c.raw(n, 0).isEmpty())
                                missing << QString("%1 (%2)").arg(n).arg(QFileInfo(path).fileName());
                        }
                    }
                }
            }
        }
        // A wrong SOURCE_DIR would find nothing and let the test pass; requiring at least one hit
        // catches that.
        QVERIFY(asked > 0);
        QVERIFY2(missing.isEmpty(), qPrintable("not in the catalogue: " + missing.join(", ")));
    }
};

QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
