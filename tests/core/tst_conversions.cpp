/*
 * Checks the value conversions and the window sizing. Words become signed 16-bit values and back,
 * values become binary text padded to a length, and BinArray16Swapped turns that text into bits in
 * word order. Rounding sends halves to even, and a screen height gives a scale and window size.
 * Each _data slot feeds rows to the test of the same name.
 */
#include "core/Conversions.h"
#include "core/WindowGeometry.h"

#include <QtTest>

class TestConversions : public QObject {
    Q_OBJECT
private slots:
    void smallInt_data()
    {
        QTest::addColumn<int>("word");
        QTest::addColumn<int>("value");
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("32767") << 32767 << 32767;
        // Words above 32767 map to the word minus 65536, so 65486 − 65536 = −50.
        QTest::newRow("32768") << 32768 << -32768;
        QTest::newRow("65486 is -50") << 65486 << -50;
        QTest::newRow("65535 is -1") << 65535 << -1;
    }
    void smallInt()
    {
        QFETCH(int, word);
        QFETCH(int, value);
        QCOMPARE(int(WordToSmallInt(quint16(word))), value);
        // Checked both ways, so each row is also a round trip.
        QCOMPARE(int(SmallIntToWord(qint16(value))), word);
    }

    void binary_data()
    {
        QTest::addColumn<uint>("value");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("text");
        QTest::newRow("5 in 16") << 5u << 16 << QString("0000000000000101");
        QTest::newRow("0 in 4") << 0u << 4 << QString("0000");
        QTest::newRow("0 in 0") << 0u << 0 << QString();
        // The length only pads and never truncates: 0x1FF needs nine digits and keeps all of them.
        QTest::newRow("longer than length") << 0x1FFu << 4 << QString("111111111");
        QTest::newRow("65535") << 65535u << 16 << QString("1111111111111111");
    }
    void binary()
    {
        QFETCH(uint, value);
        QFETCH(int, length);
        QFETCH(QString, text);
        QCOMPARE(IntToBinary(value, length), text);
    }

    void swappedBitsAreBitsOfTheWord()
    {
        for (quint16 w : {quint16(5), quint16(0x8001), quint16(0xA5C3)}) {
            const QVector<int> bits = BinArray16Swapped(IntToBinary(w, 16));
            // Entry i is bit i of the word, so the swap undoes the most-significant-first order of
            // the text.
            for (int i = 0; i < 16; ++i)
                QCOMPARE(bits[i], (w >> i) & 1);
        }
    }

    void roundHalfEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("rounded");
        // Only exact ties go to even: 2.5 → 2, 3.5 → 4, −2.5 → −2, while 2.51 rounds up.
        QTest::newRow("2.5") << 2.5 << qint64(2);
        QTest::newRow("3.5") << 3.5 << qint64(4);
        QTest::newRow("-2.5") << -2.5 << qint64(-2);
        QTest::newRow("2.51") << 2.51 << qint64(3);
    }
    void roundHalfEven()
    {
        QFETCH(double, value);
        QFETCH(qint64, rounded);
        QCOMPARE(RoundHalfEven(value), rounded);
    }

    void windowGeometry_data()
    {
        QTest::addColumn<int>("screenHeight");
        QTest::addColumn<float>("scale");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("815") << 815 << 1.0f << 360 << 635;
        QTest::newRow("1080") << 1080 << 880.0f / 615.0f << 515 << 900;
        // A height of 0 gives the same result as 815.
        QTest::newRow("unknown") << 0 << 1.0f << 360 << 635;
        QTest::newRow("tiny") << 300 << 0.5f << 180 << 328;
    }
    void windowGeometry()
    {
        QFETCH(int, screenHeight);
        QFETCH(float, scale);
        QFETCH(int, width);
        QFETCH(int, height);
        const WindowGeometry g = ComputeWindowGeometry(screenHeight);
        // QCOMPARE on floats compares fuzzily, so the computed 880/615 ratio need not match bit
        // for bit.
        QCOMPARE(g.scale, scale);
        QCOMPARE(g.width, width);
        QCOMPARE(g.height, height);
    }
};

QTEST_APPLESS_MAIN(TestConversions)
#include "tst_conversions.moc"
