// The derived flags from register contents: each row sets a few registers and names every
// Boolean flag that must come out true (all others must be false).
#include "core/DerivedState.h"

#include <QtTest>

using Regs = QList<QPair<int, int>>;
// Registers the list of (address, value) pairs with Qt's meta-type system so that
// QTest::addColumn<Regs> and QFETCH can carry it as a data column.
Q_DECLARE_METATYPE(Regs)

namespace {
// Turns a DerivedState into the sorted names of its true Boolean flags, so that one QCOMPARE
// checks a whole set and a failure prints the names that differ. A flag left out of the table
// below is never checked by any row.
QStringList trueFlags(const DerivedState &s)
{
    // Each pair holds the printable name that rows use in their expected lists and the flag's
    // value, so renaming an entry here means renaming it in every row.
    const QList<QPair<const char *, bool>> all = {
        {"ECO", s.ECO}, {"BW_NO_SENSOR", s.BW_NO_SENSOR}, {"FANS_2", s.FANS_2}, {"RO", s.RO},
        {"BYPASSMOD", s.BYPASSMOD}, {"POST_HEAT", s.POST_HEAT}, {"POST_HEAT_BA", s.POST_HEAT_BA},
        {"POST_HEAT_BA_INT", s.POST_HEAT_BA_INT}, {"POST_HEAT_BA_EXT", s.POST_HEAT_BA_EXT},
        {"POST_COOL", s.POST_COOL}, {"FREE_COOL", s.FREE_COOL}, {"PRE_HEAT", s.PRE_HEAT},
        {"PRE_HEAT_BA", s.PRE_HEAT_BA}, {"COIL_POST_HEAT", s.COIL_POST_HEAT},
        {"COIL_POST_COOL", s.COIL_POST_COOL}, {"COMFORT", s.COMFORT}, {"HRMURAL", s.HRMURAL},
        {"L_S", s.L_S}, {"SF", s.SF}, {"SF1", s.SF1}, {"SF2D", s.SF2D}, {"SF2I", s.SF2I}, {"SF2", s.SF2},
        {"REC_HR", s.REC_HR}, {"SC", s.SC}, {"DG", s.DG}, {"DT", s.DT}, {"DM", s.DM}, {"F", s.F},
        {"DL", s.DL}, {"CPT", s.CPT}, {"DR", s.DR}, {"COMPATIBLE_24", s.COMPATIBLE_24},
        {"DeviceSignatureOk", s.DeviceSignatureOk}};
    QStringList on;
    for (const auto &f : all)
        if (f.second)
            on << QLatin1String(f.first);
    // Sorted so the result does not depend on the table's order; flags() sorts the expected list
    // the same way before comparing.
    on.sort();
    return on;
}

// Builds the registers a firmware row needs: the model in 40003 and the version's major, minor and
// patch in 40005, 40006 and 40007, with 40004 left unwritten.
Regs firmware(int model, int major, int minor, int patch)
{
    return {{40003, model}, {40005, major}, {40006, minor}, {40007, patch}};
}
} // namespace

class TestDerivedState : public QObject {
    Q_OBJECT
private slots:
    // Each row gives register writes and the complete set of flags that must be true. The rows
    // with models 25002, 26004, 25014 and 26003 do not list REC_HR, while every other row, the
    // empty image included, expects it.
    void flags_data()
    {
        QTest::addColumn<Regs>("regs");
        QTest::addColumn<QStringList>("flags");
        // An image with nothing written still yields REC_HR, so that flag is the baseline the
        // non-SF rows carry.
        QTest::newRow("empty image") << Regs{} << QStringList{"REC_HR"};
        QTest::newRow("unknown model") << Regs{{40003, 12345}} << QStringList{"REC_HR"};
        // Both signature words must match: the next row changes only the second word by one, and
        // DeviceSignatureOk drops out.
        QTest::newRow("signature") << Regs{{40001, 19533}, {40002, 20051}} << QStringList{"DeviceSignatureOk", "REC_HR"};
        QTest::newRow("half a signature") << Regs{{40001, 19533}, {40002, 20052}} << QStringList{"REC_HR"};
        // Config 9 brings the external post-heat, coil and comfort flags together with
        // PRE_HEAT_BA, while config 7 in the next row gives PRE_HEAT_BA alone.
        QTest::newRow("heater config 9") << Regs{{40550, 9}}
            << QStringList{"COIL_POST_COOL", "COIL_POST_HEAT", "COMFORT", "POST_HEAT_BA", "POST_HEAT_BA_EXT", "PRE_HEAT_BA", "REC_HR"};
        QTest::newRow("heater config 7") << Regs{{40550, 7}} << QStringList{"PRE_HEAT_BA", "REC_HR"};
        // POST_HEAT itself needs 40089 set. With 40023 = 2 alone, as in the row after the external
        // one, only POST_HEAT_BA_INT, the coil flag and COMFORT come on.
        QTest::newRow("internal post heater") << Regs{{40089, 1}, {40023, 2}}
            << QStringList{"COIL_POST_HEAT", "COMFORT", "POST_HEAT", "POST_HEAT_BA", "POST_HEAT_BA_INT", "REC_HR"};
        QTest::newRow("external post heater") << Regs{{40550, 1}}
            << QStringList{"COIL_POST_HEAT", "COMFORT", "POST_HEAT_BA", "POST_HEAT_BA_EXT", "REC_HR"};
        QTest::newRow("internal type without post heat") << Regs{{40023, 2}}
            << QStringList{"COIL_POST_HEAT", "COMFORT", "POST_HEAT_BA_INT", "REC_HR"};
        // ECO without 40031 raises BW_NO_SENSOR and ECO with 40031 = 1 drops it, yet 40028 = 1
        // forces BW_NO_SENSOR even while 40031 is set.
        QTest::newRow("ECO without sensor") << Regs{{40026, 1}} << QStringList{"BW_NO_SENSOR", "ECO", "REC_HR"};
        QTest::newRow("ECO with sensor") << Regs{{40026, 1}, {40031, 1}} << QStringList{"ECO", "REC_HR"};
        QTest::newRow("no sensor forced") << Regs{{40028, 1}, {40031, 1}} << QStringList{"BW_NO_SENSOR", "REC_HR"};
        QTest::newRow("rotary") << Regs{{40027, 1}} << QStringList{"COMFORT", "FREE_COOL", "REC_HR", "RO"};
        // With the modulating bypass, free-cooling value 2 adds FREE_COOL and COMFORT, while value
        // 3 in the next row leaves BYPASSMOD only.
        QTest::newRow("modulating bypass, free cooling 2") << Regs{{40025, 1}, {40562, 2}}
            << QStringList{"BYPASSMOD", "COMFORT", "FREE_COOL", "REC_HR"};
        QTest::newRow("modulating bypass, free cooling 3") << Regs{{40025, 1}, {40562, 3}}
            << QStringList{"BYPASSMOD", "REC_HR"};
        QTest::newRow("pre heat, post cool, LS, 2 fans") << Regs{{40022, 1}, {40090, 1}, {40585, 1}, {40423, 2}}
            << QStringList{"FANS_2", "L_S", "POST_COOL", "PRE_HEAT", "REC_HR"};
        // Model 25002 with one fan gives SF, SF1 and F. The two-fan rows pick SF2D or SF2I by
        // model and by 40443 = 2. Model 26003 with 40443 = 1 gets neither and shows only SF, F and
        // FANS_2.
        QTest::newRow("SF one fan") << Regs{{40003, 25002}, {40423, 1}} << QStringList{"F", "SF", "SF1"};
        QTest::newRow("SF two direct") << Regs{{40003, 26004}, {40423, 2}}
            << QStringList{"FANS_2", "SC", "SF", "SF2", "SF2D"};
        QTest::newRow("SF two indirect") << Regs{{40003, 25014}, {40423, 2}, {40443, 2}}
            << QStringList{"FANS_2", "SC", "SF", "SF2", "SF2I"};
        QTest::newRow("SF two, other 40443") << Regs{{40003, 26003}, {40423, 2}, {40443, 1}}
            << QStringList{"F", "FANS_2", "SF"};
        QTest::newRow("25019 DM") << Regs{{40003, 25019}} << QStringList{"DM", "HRMURAL", "REC_HR"};
        QTest::newRow("26005 DR") << Regs{{40003, 26005}} << QStringList{"DR", "HRMURAL", "REC_HR"};
        QTest::newRow("25001 DL") << Regs{{40003, 25001}} << QStringList{"DL", "REC_HR"};
        QTest::newRow("25003 CPT") << Regs{{40003, 25003}} << QStringList{"CPT", "REC_HR"};
        // COMPATIBLE_24 turns on at a threshold that differs by model: 26000 needs 2.7.2 and 26001
        // needs 2.6.2, while 26005 at 4.0.0 and 25000 at 9.9.9 stay without it.
        QTest::newRow("26000 2.7.1") << firmware(26000, 2, 7, 1) << QStringList{"DG", "REC_HR"};
        QTest::newRow("26000 2.7.2") << firmware(26000, 2, 7, 2) << QStringList{"COMPATIBLE_24", "DG", "REC_HR"};
        QTest::newRow("26001 2.6.1") << firmware(26001, 2, 6, 1) << QStringList{"DT", "REC_HR"};
        QTest::newRow("26001 2.6.2") << firmware(26001, 2, 6, 2) << QStringList{"COMPATIBLE_24", "DT", "REC_HR"};
        QTest::newRow("26002 4.1.3") << firmware(26002, 4, 1, 3) << QStringList{"COMPATIBLE_24", "DM", "HRMURAL", "REC_HR"};
        QTest::newRow("26005 4.0.0") << firmware(26005, 4, 0, 0) << QStringList{"DR", "HRMURAL", "REC_HR"};
        QTest::newRow("25000 9.9.9 never") << firmware(25000, 9, 9, 9) << QStringList{"DG", "REC_HR"};
        QTest::newRow("25009 DT") << firmware(25009, 4, 1, 3) << QStringList{"DT", "REC_HR"};
    }
    // Writes each row's pairs into a fresh image, with each value cut to 16 bits by the quint16
    // cast, sorts the expected names and compares them with the true flags from RefreshVariables.
    void flags()
    {
        QFETCH(Regs, regs);
        QFETCH(QStringList, flags);
        RegisterImage image;
        for (const auto &r : regs)
            image.setWord(r.first, quint16(r.second));
        flags.sort();
        QCOMPARE(trueFlags(RefreshVariables(image)), flags);
    }

    void wideValues()
    {
        RegisterImage image;
        // The lower address holds the low word: 40021's 0x0012 shifted up 16 bits and joined to
        // 40020's 0x5678 gives the expected RECTYPE 0x125678.
        image.setWord(40020, 0x5678);
        image.setWord(40021, 0x0012);
        // Two all-ones words make 0xFFFFFFFF, which the check expects as qint32 -1 in FANTYPE; the
        // single 65535 word is expected as qint16 -1 in BYPASSSTATUS.
        image.setWord(40050, 0xFFFF);
        image.setWord(40051, 0xFFFF);
        image.setWord(40084, 65535);
        const DerivedState s = RefreshVariables(image);
        QCOMPARE(s.RECTYPE, qint32(0x125678));
        QCOMPARE(s.FANTYPE, qint32(-1));
        QCOMPARE(s.BYPASSSTATUS, qint16(-1));
    }

    // The version number is major*100 + minor*10 + patch: 2, 5 and 0 give 250, and major 65535
    // with minor 5 gives 6553550, compared as an unsigned value.
    void versionNumberIsUnsigned()
    {
        RegisterImage image;
        image.setWord(40005, 2);
        image.setWord(40006, 5);
        image.setWord(40007, 0);
        QCOMPARE(FirmwareVersionNumber(image), 250u);
        image.setWord(40005, 65535);
        QCOMPARE(FirmwareVersionNumber(image), 6553500u + 50u);
    }
};

QTEST_APPLESS_MAIN(TestDerivedState)
#include "tst_derivedstate.moc"
