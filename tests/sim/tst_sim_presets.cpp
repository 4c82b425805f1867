// The factory builds of the thirteen models: identity, and the model and option flags that the
// terminal derives from the configuration registers, computed here on our own from the rules.
#include "sim/Presets.h"
#include "sim/UnitModel.h"

#include <QSet>
#include <QtTest>

using namespace sim;

namespace {

// The model and option flags of a register set, by the rules the terminal applies.
QSet<QString> flagsOf(const UnitModel &m)
{
    // r reads a register of m widened to int, so comparisons with literal codes stay in int; in
    // tells whether a value is one of a listed set.
    auto r = [&](int reg) { return int(m.reg(reg)); };
    auto in = [](int v, std::initializer_list<int> s) { return std::find(s.begin(), s.end(), v) != s.end(); };
    const int model = r(40003);
    QSet<QString> f;
    auto put = [&](const char *name, bool on) {
        if (on)
            f.insert(QString::fromLatin1(name));
    };
    // The booleans below feed several flags each; for example 9 in 40550 makes coilHeat, coilCool
    // and postHeatBa all true, giving COIL_POST_HEAT, COIL_POST_COOL, POST_HEAT_BA, PRE_HEAT_BA
    // and COMFORT, plus POST_HEAT_BA_EXT unless 40023 is 2.
    const bool eco = r(40026) == 1;
    const bool bypassMod = r(40025) == 1;
    const bool ro = r(40027) == 1;
    const bool postHeat = r(40089) != 0;
    // Only these four model codes count as single flow; every other code, an unknown one included,
    // gets REC_HR at the end.
    const bool sf = in(model, {25002, 25014, 26003, 26004});
    // Free cooling comes either from a bypass module with 40562 at 1 or 2, or from RO on its own.
    const bool freeCool = (bypassMod && in(r(40562), {1, 2})) || ro;
    const bool coilHeat = r(40023) != 0 || in(r(40550), {1, 3, 4, 5, 6, 8, 9, 10, 11});
    const bool coilCool = in(r(40550), {2, 3, 4, 6, 9, 11});
    // 40023 at 2 also sets POST_HEAT_BA_INT, so POST_HEAT_BA_EXT is left for the cases where the
    // battery comes from 40550 alone.
    const bool postHeatBa = (postHeat && r(40023) == 2) || in(r(40550), {1, 3, 4, 8, 9});
    put("ECO", eco);
    // BW_NO_SENSOR has two sources, ECO with 40031 at 0, or 40028 at 1 by itself; everyFlagShown
    // checks that presets cover both.
    put("BW_NO_SENSOR", (r(40031) == 0 && eco) || r(40028) == 1);
    put("FANS_2", r(40423) == 2);
    put("RO", ro);
    put("BYPASSMOD", bypassMod);
    put("POST_HEAT", postHeat);
    put("POST_HEAT_BA", postHeatBa);
    put("POST_HEAT_BA_INT", r(40023) == 2);
    put("POST_HEAT_BA_EXT", postHeatBa && r(40023) != 2);
    put("POST_COOL", r(40090) != 0);
    put("FREE_COOL", freeCool);
    put("PRE_HEAT", r(40022) != 0);
    put("PRE_HEAT_BA", in(r(40550), {7, 8, 9}));
    put("COIL_POST_HEAT", coilHeat);
    put("COIL_POST_COOL", coilCool);
    put("COMFORT", coilHeat || coilCool || freeCool);
    put("HRMURAL", in(model, {25019, 26002, 26005}));
    put("L_S", r(40585) == 1);
    put("SF", sf);
    // Single-flow units split by the fan count in 40423; with two fans, 40443 at 0 gives SF2D and
    // at 2 gives SF2I, while any other value gives neither.
    put("SF1", sf && r(40423) == 1);
    put("SF2D", sf && r(40423) == 2 && r(40443) == 0);
    put("SF2I", sf && r(40423) == 2 && r(40443) == 2);
    put("REC_HR", !sf);
    return f;
}

QSet<QString> set(const QString &names)
{
    // Splitting on single spaces with empty parts skipped means an empty string gives an empty
    // set, and repeated names collapse into one.
    const QStringList l = names.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return QSet<QString>(l.begin(), l.end());
}

} // namespace

class TestPresets : public QObject {
    Q_OBJECT
private slots:
    void flags_data()
    {
        // mode is the factory value expected in 40426, checked alongside the flags.
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("mode");
        // clang-format off
        QTest::newRow("25000 DG, water pre-heater and heating battery")
            << 25000 << "REC_HR POST_HEAT POST_HEAT_BA POST_HEAT_BA_EXT PRE_HEAT_BA COIL_POST_HEAT COMFORT" << 1;
        QTest::newRow("25001 DL, electric pre- and post-heater")
            << 25001 << "REC_HR POST_HEAT PRE_HEAT COIL_POST_HEAT COMFORT" << 1;
        QTest::newRow("25002 F, one fan")
            << 25002 << "SF SF1 POST_HEAT COIL_POST_HEAT COMFORT" << 1;
        QTest::newRow("25003 CPT, backward fans without sensor")
            << 25003 << "REC_HR ECO BW_NO_SENSOR BYPASSMOD PRE_HEAT_BA" << 6;
        QTest::newRow("25009 DT, rotary wheel, reversible battery")
            << 25009 << "REC_HR RO FREE_COOL POST_HEAT POST_HEAT_BA POST_HEAT_BA_EXT POST_COOL COIL_POST_HEAT COIL_POST_COOL COMFORT" << 2;
        QTest::newRow("25014 SC, one fan, electric heater")
            << 25014 << "SF SF1 POST_HEAT COIL_POST_HEAT COMFORT" << 1;
        QTest::newRow("25019 DM, wall-mounted, l/s")
            << 25019 << "REC_HR HRMURAL PRE_HEAT L_S" << 1;
        QTest::newRow("26000 DG, two fans per stream, everything")
            << 26000 << "REC_HR ECO FANS_2 BYPASSMOD FREE_COOL PRE_HEAT POST_HEAT POST_HEAT_BA POST_HEAT_BA_EXT POST_COOL COIL_POST_HEAT COIL_POST_COOL COMFORT" << 1;
        QTest::newRow("26001 DT, rotary, internal water post-heater")
            << 26001 << "REC_HR ECO RO FREE_COOL POST_HEAT POST_HEAT_BA POST_HEAT_BA_INT POST_COOL COIL_POST_HEAT COIL_POST_COOL COMFORT" << 4;
        QTest::newRow("26002 DM, wall-mounted, free-cooling bypass")
            << 26002 << "REC_HR HRMURAL BYPASSMOD FREE_COOL POST_HEAT POST_COOL COIL_POST_HEAT COIL_POST_COOL COMFORT" << 1;
        QTest::newRow("26003 F, two independent fans")
            << 26003 << "SF SF2I ECO FANS_2 POST_HEAT POST_HEAT_BA POST_HEAT_BA_EXT COIL_POST_HEAT COMFORT" << 3;
        QTest::newRow("26004 SC, two fans with ratio, torque forced")
            << 26004 << "SF SF2D ECO BW_NO_SENSOR FANS_2 POST_HEAT POST_COOL COIL_POST_HEAT COIL_POST_COOL COMFORT" << 6;
        QTest::newRow("26005 DR, wall-mounted, water pre-heater and reversible battery")
            << 26005 << "REC_HR HRMURAL POST_HEAT POST_HEAT_BA POST_HEAT_BA_EXT POST_COOL PRE_HEAT_BA COIL_POST_HEAT COIL_POST_COOL COMFORT" << 1;
        // clang-format on
    }

    void flags()
    {
        QFETCH(int, model);
        QFETCH(QString, expected);
        QFETCH(int, mode);
        // The flags come from the registers through flagsOf, not from anything UnitModel reports,
        // so a change to a preset's configuration registers shows here as a flag difference.
        UnitModel m{quint16(model)};
        QCOMPARE(flagsOf(m), set(expected));
        QCOMPARE(int(m.reg(40426)), mode);
    }

    // Every flag a page reacts to, and the pairs that change a page's layout, exist in a preset.
    void everyFlagShown()
    {
        // seen collects the union of all presets' flags; the four booleans track combinations that
        // no single flag reveals.
        QSet<QString> seen;
        bool fans2WithSensor = false, bwByTorque = false, bwBySensor = false, muralPreHeat = false;
        for (const Preset &p : presets()) {
            UnitModel m(p.model);
            const QSet<QString> f = flagsOf(m);
            seen += f;
            // This requires FANS_2 on a double-flow unit that has a sensor, that is, one without
            // BW_NO_SENSOR.
            fans2WithSensor |= f.contains(QStringLiteral("FANS_2")) && f.contains(QStringLiteral("REC_HR"))
                && !f.contains(QStringLiteral("BW_NO_SENSOR"));
            bwByTorque |= m.reg(40028) == 1;
            bwBySensor |= m.reg(40026) == 1 && m.reg(40031) == 0;
            muralPreHeat |= f.contains(QStringLiteral("HRMURAL")) && f.contains(QStringLiteral("PRE_HEAT"));
        }
        const QSet<QString> all = set(QStringLiteral(
            "ECO BW_NO_SENSOR FANS_2 RO BYPASSMOD POST_HEAT POST_HEAT_BA POST_HEAT_BA_INT POST_HEAT_BA_EXT "
            "POST_COOL FREE_COOL PRE_HEAT PRE_HEAT_BA COIL_POST_HEAT COIL_POST_COOL COMFORT HRMURAL L_S SF SF1 "
            "SF2D SF2I REC_HR"));
        // Only missing flags fail this check; a preset producing a name outside the list passes
        // unnoticed.
        QCOMPARE(all - seen, QSet<QString>());
        QVERIFY(fans2WithSensor);
        QVERIFY(bwByTorque);
        QVERIFY(bwBySensor);
        QVERIFY(muralPreHeat);
        // Every battery module code appears on some unit.
        QSet<int> codes;
        for (const Preset &p : presets())
            codes.insert(p.batteryModule);
        // Each of the codes 0 through 11 must be used by at least one preset.
        for (int code = 0; code <= 11; ++code)
            QVERIFY2(codes.contains(code), qPrintable(QStringLiteral("module code %1").arg(code)));
    }

    void identity_data()
    {
        QTest::addColumn<int>("model");
        // One row per preset, named by its model name, so every preset goes through identity.
        for (const Preset &p : presets())
            QTest::newRow(p.modelName) << int(p.model);
    }

    void identity()
    {
        QFETCH(int, model);
        // Registers 40005..40007 must then hold the firmware version given here, part by part.
        UnitModel m(quint16(model), FirmwareVersion{2, 4, 9});
        QCOMPARE(m.reg(40001), quint16(19533));
        QCOMPARE(m.reg(40002), quint16(20051));
        QCOMPARE(int(m.reg(40003)), model);
        QCOMPARE(m.reg(40005), quint16(2));
        QCOMPARE(m.reg(40006), quint16(4));
        QCOMPARE(m.reg(40007), quint16(9));
        QCOMPARE(m.reg(40000), quint16(0));
        // The unit keeps its factory PIN whatever its firmware; PINs fit four digits.
        for (int pin : {40547, 40575, 40576}) {
            // Each PIN lies in 1..9999; the next check compares 40547 with 40575 and 40575 with
            // 40576 only, so 40547 and 40576 may be equal.
            QVERIFY(m.reg(pin) >= 1 && m.reg(pin) <= 9999);
        }
        QVERIFY(m.reg(40547) != m.reg(40575) && m.reg(40575) != m.reg(40576));
        // A name of printable characters without blanks, then zeros.
        QByteArray name;
        // Eight registers give 16 bytes, with each register's high byte first.
        for (int r = 40010; r <= 40017; ++r) {
            name.append(char(m.reg(r) >> 8));
            name.append(char(m.reg(r) & 0xFF));
        }
        // text runs to the first zero byte; if there is none, indexOf returns -1 and left(-1)
        // keeps all 16 bytes, leaving nothing after it.
        const QByteArray text = name.left(name.indexOf('\0'));
        QVERIFY(!text.isEmpty());
        for (char c : text)
            QVERIFY(c > 32 && c < 127);
        // Every byte after the name must be zero, so a 10-byte name needs 6 zero bytes.
        QCOMPARE(name.mid(text.size()), QByteArray(16 - text.size(), '\0'));
        QCOMPARE(QByteArray(findPreset(quint16(model))->unitName), text);
        // The controller reports its build as the factory page set it.
        QCOMPARE(m.reg(40020), m.reg(40600));
        QCOMPARE(m.reg(40021), m.reg(40601));
        QCOMPARE(m.reg(40050), m.reg(40421));
        QCOMPARE(m.reg(40051), m.reg(40422));
        QCOMPARE(m.reg(40022), m.reg(40602));
        QCOMPARE(m.reg(40023), m.reg(40603));
        // Module registers on unit id 250.
        QCOMPARE(m.read(UnitModel::ModuleUnit, 40001, 3), (QVector<quint16>{2, 1, 5}));
    }

    // Single-flow units report a fan type, double-flow units a REC type, some above 16 bits.
    void typeCodes()
    {
        bool wide = false;
        for (const Preset &p : presets()) {
            UnitModel m(p.model);
            // get32 reads a 32-bit value from the register pair starting at 40020 and from the
            // pair starting at 40050.
            const quint32 rec = m.registers().get32(40020), fan = m.registers().get32(40050);
            // A single-flow preset keeps its type code in the fan pair and a double-flow one in
            // the REC pair, while the other pair reads 0.
            QCOMPARE(p.singleFlow ? fan : rec, p.typeCode);
            QCOMPARE(p.singleFlow ? rec : fan, 0u);
            wide |= p.typeCode > 65535;
        }
        // At least one type code must exceed 65535, so both words of a pair get exercised.
        QVERIFY(wide);
    }

    void unknownModelKeepsItsCode()
    {
        // 12345 matches no preset: the code is stored as given, its name is empty, and flagsOf
        // gives it REC_HR but not HRMURAL.
        UnitModel m(12345);
        QCOMPARE(m.reg(40003), quint16(12345));
        QVERIFY(modelName(12345).isEmpty());
        QCOMPARE(modelName(25019), QStringLiteral("WX2 RVX4 DM"));
        QVERIFY(flagsOf(m).contains(QStringLiteral("REC_HR")));
        QVERIFY(!flagsOf(m).contains(QStringLiteral("HRMURAL")));
    }
};

QTEST_GUILESS_MAIN(TestPresets)
#include "tst_sim_presets.moc"
