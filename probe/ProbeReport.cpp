/*
 * Turns a polled register image and its derived flags into the probe's plain-text report: model,
 * firmware, the family and option flags that are set, the working mode and the active alarms.
 * ProbeReport builds the text top to bottom with WorkingModeName and ActiveAlarms, which looks up
 * texts through AlarmTextNumber. UnreadBlocks is separate: it lets the caller name poll blocks
 * that were never read.
 */
#include "probe/ProbeReport.h"

#include "core/ModelNames.h"
#include "i18n/Catalogue.h"

#include <QTextStream>

QString WorkingModeName(quint16 code)
{
    // Codes 7 and 8, like any code not listed, fall to "unknown"; 9 is reported while an
    // initialisation runs.
    switch (code) {
    case 0: return QStringLiteral("OFF");
    case 1: return QStringLiteral("CA");
    case 2: return QStringLiteral("LS");
    case 3: return QStringLiteral("CPf");
    case 4: return QStringLiteral("CP");
    case 5: return QStringLiteral("CAs");
    case 6: return QStringLiteral("TQ");
    case 9: return QStringLiteral("initialisation");
    default: return QStringLiteral("unknown");
    }
}

int AlarmTextNumber(int reg, int bit)
{
    // Sixteen texts per alarm word, counted from the first alarm register: bit 5 of FirstAlarm + 2
    // gives 200 + 32 + 5 = 237.
    return 200 + 16 * (reg - Registers::FirstAlarm) + bit;
}

QStringList ActiveAlarms(const RegisterImage &image, const Catalogue *catalogue)
{
    QStringList alarms;
    for (int r = Registers::FirstAlarm; r < Registers::FirstAlarm + Registers::AlarmWords; ++r) {
        for (int bit = 0; bit < 16; ++bit) {
            // Only set bits give a line, and an unread word is not told apart from a clear one
            // here, so callers must check that the alarm words are known.
            if (!image.bit(r, bit))
                continue;
            QString line = QStringLiteral("%1.%2").arg(r).arg(bit);
            // Without a catalogue, or with one that is not open, the line stays the bare
            // register.bit pair.
            if (catalogue && catalogue->isOpen())
                line += QLatin1Char(' ') + catalogue->text(AlarmTextNumber(r, bit), 0);
            alarms << line;
        }
    }
    return alarms;
}

QStringList UnreadBlocks(const RegisterImage &image, const QList<PollBlock> &blocks)
{
    QStringList unread;
    for (int i = 0; i < blocks.size(); ++i) {
        const PollBlock &b = blocks[i];
        // A block counts as read when its first register is known. Blocks are numbered from 1, and
        // the range ends at first + count - 1: first 40300 with count 107 gives 40300-40406.
        if (!image.known(b.first))
            unread << QStringLiteral("block %1 (%2-%3)").arg(i + 1).arg(b.first).arg(b.first + b.count - 1);
    }
    return unread;
}

QString ProbeReport(const RegisterImage &im, const DerivedState &s, const Catalogue *catalogue)
{
    QString out;
    QTextStream t(&out);
    const quint16 model = im.word(Registers::Model);
    const QString name = ModelName(model);
    t << "model: " << model << (name.isEmpty() ? QStringLiteral(" (unknown)") : QStringLiteral(" ") + name) << '\n';
    t << "firmware: " << im.word(Registers::FirmwareMajor) << '.' << im.word(Registers::FirmwareMinor) << '.'
      << im.word(Registers::FirmwarePatch) << '\n';

    QStringList families, options;
    const auto add = [](QStringList &list, bool on, const char *flag) {
        if (on)
            list << QLatin1String(flag);
    };
    add(families, s.SF, "SF");
    add(families, s.REC_HR, "REC_HR");
    add(families, s.SF1, "SF1");
    add(families, s.SF2, "SF2");
    add(families, s.SF2D, "SF2D");
    add(families, s.SF2I, "SF2I");
    add(families, s.DG, "DG");
    add(families, s.DL, "DL");
    add(families, s.DT, "DT");
    add(families, s.DM, "DM");
    add(families, s.DR, "DR");
    add(families, s.F, "F");
    add(families, s.CPT, "CPT");
    add(families, s.SC, "SC");
    add(families, s.HRMURAL, "HRMURAL");
    add(options, s.ECO, "ECO");
    add(options, s.BW_NO_SENSOR, "BW_NO_SENSOR");
    add(options, s.FANS_2, "FANS_2");
    add(options, s.RO, "RO");
    add(options, s.BYPASSMOD, "BYPASSMOD");
    add(options, s.POST_HEAT, "POST_HEAT");
    add(options, s.POST_HEAT_BA, "POST_HEAT_BA");
    add(options, s.POST_HEAT_BA_INT, "POST_HEAT_BA_INT");
    add(options, s.POST_HEAT_BA_EXT, "POST_HEAT_BA_EXT");
    add(options, s.POST_COOL, "POST_COOL");
    add(options, s.FREE_COOL, "FREE_COOL");
    add(options, s.PRE_HEAT, "PRE_HEAT");
    add(options, s.PRE_HEAT_BA, "PRE_HEAT_BA");
    add(options, s.COIL_POST_HEAT, "COIL_POST_HEAT");
    add(options, s.COIL_POST_COOL, "COIL_POST_COOL");
    add(options, s.COMFORT, "COMFORT");
    add(options, s.L_S, "L_S");
    add(options, s.COMPATIBLE_24, "COMPATIBLE_24");
    // The family line is printed even when no family flag is set, leaving it empty, whereas an
    // empty option list prints "-".
    t << "model flags: " << families.join(QLatin1Char(' ')) << '\n';
    t << "option flags: " << (options.isEmpty() ? QStringLiteral("-") : options.join(QLatin1Char(' '))) << '\n';
    t << "RECTYPE: " << s.RECTYPE << "  FANTYPE: " << s.FANTYPE << "  BYPASSSTATUS: " << s.BYPASSSTATUS << '\n';
    const quint16 mode = im.word(Registers::CurrentMode);
    // Tested with known() so that an unread word is not printed as if the unit had reported that
    // mode.
    if (im.known(Registers::CurrentMode))
        t << "working mode: " << mode << ' ' << WorkingModeName(mode) << '\n';
    else
        t << "working mode: unknown (not read)\n";
    const QStringList alarms = ActiveAlarms(im, catalogue);
    // Alarm words that were not read say nothing about the unit's alarms.
    bool alarmsKnown = true;
    for (int r = Registers::FirstAlarm; r < Registers::FirstAlarm + Registers::AlarmWords; ++r)
        alarmsKnown = alarmsKnown && im.known(r);
    // Unread alarm words take precedence: "none" is printed only when every alarm word was read
    // and no bit is set.
    if (!alarmsKnown)
        t << "alarms: unknown (not read)\n";
    else if (alarms.isEmpty())
        t << "alarms: none\n";
    else
        t << "alarms:\n  " << alarms.join(QStringLiteral("\n  ")) << '\n';
    return out;
}
