// The register tools as data: what the search selects, which reads and writes may go out and
// what they say, the register table's cells and the rows that changed between two refreshes.
#include "pages/diagnostics/RegisterTools.h"

#include "i18n/Catalogue.h"
#include "support/ImageWords.h"

#include <QtTest>

// Registers QList<RowSpan> with Qt's meta-type system so it can serve as a test column and come
// back out through QFETCH.
Q_DECLARE_METATYPE(QList<RowSpan>)

class TestRegisterTools : public QObject {
    Q_OBJECT
    Catalogue m_catalogue;
    // Translation callback for the validators; the messages expected below are the English texts
    // it returns.
    std::function<QString(int)> GetTrad = [this](int n) { return m_catalogue.text(n, 0); };

    // Builds a fresh image from the words, ages it with cyclesLater calls to beginCycle, then
    // freezes it into a table snapshot. A new image each call keeps rows independent.
    static RegisterTableSnapshot snapshot(const QString &words, quint32 cyclesLater = 0)
    {
        RegisterImage image;
        ImageWords::fill(image, words);
        for (quint32 i = 0; i < cyclesLater; ++i)
            image.beginCycle();
        return RegisterTableSnapshot::from(image);
    }

private slots:
    // Every refusal message below comes from the catalogue, so the run stops here if it can't be
    // opened.
    void initTestCase() { QVERIFY(m_catalogue.open()); }

    void search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("row");   // -1: nothing happens
        // A five-digit number from 40000 to 41999 selects row number − 40000. Anything else,
        // including four digits still being typed, finds nothing and leaves row −1.
        QTest::newRow("register 40427") << "40427" << 427;
        QTest::newRow("first row") << "40000" << 0;
        QTest::newRow("last row") << "41999" << 1999;
        QTest::newRow("below the table") << "39999" << -1;
        QTest::newRow("past the table") << "42000" << -1;
        QTest::newRow("four digits: not yet") << "4042" << -1;
        QTest::newRow("six digits") << "404270" << -1;
        QTest::newRow("not a number") << "4O427" << -1;
        QTest::newRow("five characters, negative") << "-4042" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void search()
    {
        QFETCH(QString, text);
        QFETCH(int, row);
        const RegisterSearch s = SearchRegister(text);
        QCOMPARE(s.found, row >= 0);
        QCOMPARE(s.row, row);
        // Column 0 of the found row echoes the typed number with a leading space. It depends on
        // the row alone, so an empty image is enough.
        if (s.found)
            QCOMPARE(RegisterTableCell(RegisterImage(), s.row, 0), " " + text);
    }

    // Entering text in the search field returns an empty string and stores the entry as the last
    // one.
    void searchFieldEntry()
    {
        QString last = "old";
        QCOMPARE(SearchFieldEntered("40427", last), QString());
        QCOMPARE(last, "40427");
    }

    void read_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("expected");   // "read S N", "nothing" or the message
        // Blanks are trimmed, the count must be 1 to 125, and the start must keep the whole block
        // at or below 105536.
        QTest::newRow("three from 40005") << "40005" << "3" << "read 40005 3";
        QTest::newRow("blanks around the numbers") << " 40005 " << " 3" << "read 40005 3";
        QTest::newRow("a full request") << "40001" << "125" << "read 40001 125";
        QTest::newRow("one more than a request carries") << "40001" << "126"
            << "Number of register: 126 is outside 1 to 125; nothing was read.";
        // A count of zero or below ends with no request and no message, and it is checked before
        // the start: "abc" with 0 is silent, while "abc" with 3 is refused.
        QTest::newRow("count 0 does nothing") << "40005" << "0" << "nothing";
        QTest::newRow("a negative count does nothing") << "40005" << "-3" << "nothing";
        QTest::newRow("nothing to count, letters to start") << "abc" << "0" << "nothing";
        QTest::newRow("letters to start") << "abc" << "3" << "Start register: \"abc\" is not a number; nothing was read.";
        QTest::newRow("letters to count") << "40005" << "x" << "Number of register: \"x\" is not a number; nothing was read.";
        QTest::newRow("empty count") << "40005" << "" << "Number of register: \"\" is not a number; nothing was read.";
        // 40000 is the table's first row but not a readable start; reads begin at 40001.
        QTest::newRow("register 40000 has no address") << "40000" << "1"
            << "Start register: 40000 is outside 40001 to 105536; nothing was read.";
        QTest::newRow("last address") << "105536" << "1" << "read 105536 1";
        // With 2 registers the upper bound for the start drops to 105535, so the block's last
        // register is still 105536.
        QTest::newRow("a block past the last address") << "105536" << "2"
            << "Start register: 105536 is outside 40001 to 105535; nothing was read.";
    }
    void read()
    {
        QFETCH(QString, start);
        QFETCH(QString, count);
        QFETCH(QString, expected);
        const ReadRequest r = ValidateRead(start, count, GetTrad);
        QString got;
        switch (r.outcome) {
        case ReadRequest::Read:
            // Each outcome flattens to one comparable string.
            got = QStringLiteral("read %1 %2").arg(r.start).arg(r.count);
            break;
        case ReadRequest::Nothing:
            got = "nothing";
            break;
        case ReadRequest::Refused:
            got = r.message;
            break;
        }
        QCOMPARE(got, expected);
    }

    void readResult_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QVector<quint16>>("words");
        QTest::addColumn<QString>("expected");
        // Each word gets a line indented by five spaces, with four upper-case hex digits and its
        // unsigned decimal.
        QTest::newRow("firmware 2.5.0") << 40005 << QVector<quint16>{2, 5, 0}
            << "Register value(s) read:\n     40005: 0x0002  Dec :2\n     40006: 0x0005  Dec :5\n     40007: 0x0000  Dec :0";
        QTest::newRow("upper-case hex, unsigned decimal") << 40300 << QVector<quint16>{0xABCD, 0xFFFF}
            << "Register value(s) read:\n     40300: 0xABCD  Dec :43981\n     40301: 0xFFFF  Dec :65535";
    }
    void readResult()
    {
        QFETCH(int, start);
        QFETCH(QVector<quint16>, words);
        QFETCH(QString, expected);
        QCOMPARE(ReadResultMessage(start, words), expected);
    }

    void write_data()
    {
        QTest::addColumn<QString>("reg");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");   // the question, or the message
        QTest::addColumn<int>("pattern");        // the word sent; -1: nothing
        // Values from −32768 to 65535 are accepted. Negatives are sent as their 16-bit two's
        // complement, so −1 becomes 0xFFFF and −32768 becomes 0x8000.
        const QString outside = "New register value: %1 is outside -32768 to 65535; nothing was written.";
        QTest::newRow("-32769") << "40427" << "-32769" << outside.arg("-32769") << -1;
        QTest::newRow("-32768") << "40427" << "-32768" << "Write 40427 := -32768 (0x8000)?" << 0x8000;
        QTest::newRow("-1") << "40427" << "-1" << "Write 40427 := -1 (0xFFFF)?" << 0xFFFF;
        QTest::newRow("0") << "40427" << "0" << "Write 40427 := 0 (0x0000)?" << 0;
        QTest::newRow("65535") << "40427" << "65535" << "Write 40427 := 65535 (0xFFFF)?" << 0xFFFF;
        QTest::newRow("65536") << "40427" << "65536" << outside.arg("65536") << -1;
        QTest::newRow("70000") << "40427" << "70000" << outside.arg("70000") << -1;
        // A number too large for 64 bits fails to parse and is reported as not a number, not as
        // out of range.
        QTest::newRow("beyond 64 bits") << "40427" << "99999999999999999999"
            << "New register value: \"99999999999999999999\" is not a number; nothing was written." << -1;
        QTest::newRow("value not a number") << "40427" << "12a"
            << "New register value: \"12a\" is not a number; nothing was written." << -1;
        QTest::newRow("register not a number") << "4O427" << "1"
            << "Register to edit: \"4O427\" is not a number; nothing was written." << -1;
        QTest::newRow("register 40000 has no address") << "40000" << "1"
            << "Register to edit: 40000 is outside 40001 to 105536; nothing was written." << -1;
        QTest::newRow("first address") << "40001" << "1" << "Write 40001 := 1 (0x0001)?" << 1;
        // The register to edit may range from 40001 to 105536 inclusive.
        QTest::newRow("last address") << "105536" << "1" << "Write 105536 := 1 (0x0001)?" << 1;
        QTest::newRow("past the last address") << "105537" << "1"
            << "Register to edit: 105537 is outside 40001 to 105536; nothing was written." << -1;
    }
    void write()
    {
        QFETCH(QString, reg);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        QFETCH(int, pattern);
        const WriteRequest w = ValidateWrite(reg, value, GetTrad);
        QCOMPARE(w.ok, pattern >= 0);
        QCOMPARE(w.ok ? w.question : w.message, expected);
        if (w.ok) {
            // Ties the accepted request's register, the word sent and the assignment text to the
            // question the user confirms.
            QCOMPARE(w.reg, reg.toInt());
            QCOMPARE(int(w.value), pattern);
            QVERIFY(w.question.contains(w.assignment));
        }
    }

    // Both ways to the table's cells say the same; a word never read is unknown, not 0.
    void tableCells()
    {
        RegisterImage image;
        // Stores three words at 40400 to 40402, so row 403 is never read and must show a dash
        // rather than 0.
        image.store(40400, {0, 7, 65535});
        const RegisterTableSnapshot table = RegisterTableSnapshot::from(image);
        QCOMPARE(RegisterTableHeader(0), "Reg");
        QCOMPARE(RegisterTableHeader(1), "Val");
        QCOMPARE(RegisterTableCell(table, 401, 0), " 40401");
        QCOMPARE(RegisterTableCell(table, 400, 1), "0");
        QCOMPARE(RegisterTableCell(table, 401, 1), "7");
        QCOMPARE(RegisterTableCell(table, 402, 1), "65535");
        QCOMPARE(RegisterTableCell(table, 403, 1), "–");
        QCOMPARE(RegisterTableCell(table, 1999, 0), " 41999");
        // Row 2000 is past the table and gives an empty cell.
        QCOMPARE(RegisterTableCell(table, 2000, 0), QString());
        // The live image and its snapshot must give identical cells for every row and both
        // columns.
        for (int row = 0; row < Inspector::TableRows; ++row)
            for (int column = 0; column < 2; ++column)
                QCOMPARE(RegisterTableCell(image, row, column), RegisterTableCell(table, row, column));
    }

    void changedRows_data()
    {
        QTest::addColumn<RegisterTableSnapshot>("before");
        QTest::addColumn<RegisterTableSnapshot>("after");
        QTest::addColumn<QList<RowSpan>>("spans");
        const RegisterTableSnapshot unit = snapshot("40427=7 40428=8");
        QTest::newRow("nothing changed") << unit << snapshot("40427=7 40428=8") << QList<RowSpan>{};
        QTest::newRow("one word") << unit << snapshot("40427=9 40428=8") << QList<RowSpan>{{427, 427}};
        // Changed rows 426 and 427 merge into one span; 428 is unchanged, so 429 starts a new one.
        QTest::newRow("neighbours make one run") << unit << snapshot("40426=1 40427=9 40429=1 40428=8")
                                                 << QList<RowSpan>{{426, 427}, {429, 429}};
        QTest::newRow("first and last rows") << unit << snapshot("40000=1 40427=7 40428=8 41999=1")
                                             << QList<RowSpan>{{0, 0}, {1999, 1999}};
        // 42000 lies beyond the last row, so changing it changes nothing in the table.
        QTest::newRow("register 42000 is not in the table") << unit << snapshot("40427=7 40428=8 42000=1")
                                                            << QList<RowSpan>{};
        // Against an empty snapshot every row of unit counts as changed, including those whose
        // value is 0, since unread and 0 differ.
        QTest::newRow("a zero read for the first time") << RegisterTableSnapshot() << unit
                                                        << QList<RowSpan>{{0, 1999}};
        // Four beginCycle calls leave the values the same but older, and that age alone marks
        // every row as changed.
        QTest::newRow("every value getting old") << unit << snapshot("40427=7 40428=8", 4)
                                                 << QList<RowSpan>{{0, 1999}};
        // An empty snapshot turns every row back to unread, which also counts as a change.
        QTest::newRow("the image cleared") << unit << RegisterTableSnapshot() << QList<RowSpan>{{0, 1999}};
    }
    void changedRows()
    {
        QFETCH(RegisterTableSnapshot, before);
        QFETCH(RegisterTableSnapshot, after);
        QFETCH(QList<RowSpan>, spans);
        QCOMPARE(ChangedRegisterRows(before, after), spans);
    }
};

QTEST_GUILESS_MAIN(TestRegisterTools)
#include "tst_registertools.moc"
