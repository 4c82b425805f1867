/*
 * Pure functions that turn the register image into what the Maintenance and Version pages show,
 * and a maintenance press into an action. Each value read is first checked with known(): an unread
 * register gives a dash, a silver background or a white indicator rather than a guessed state. The
 * stale() of every register read marks its controls stale. MaintenancePress refuses levels below
 * installer, needs the current value of a switch before writing its opposite, and writes 1 to a
 * reset register unconditionally.
 */
#include "pages/diagnostics/MaintenanceView.h"

namespace {

const QString Unknown = QStringLiteral("–");

constexpr int ModeCa = 1, ModeLs = 2;

bool installer(UserView view)
{
    // Factory counts as installer for every check here.
    return view == UserView::Installer || view == UserView::Factory;
}

MaintenanceReminder reminder(const RegisterImage &im, int interval, int counter, const QString &months,
                             const std::function<QString(int)> &tr)
{
    MaintenanceReminder r;
    r.buttonText = months + QLatin1Char(' ') + tr(409);
    // Stale when any of the three registers it reads is stale: the interval or either counter
    // word.
    r.stale = im.stale(interval) || im.stale(counter) || im.stale(counter + 1);
    if (!im.known(interval)) {
        // Whether the reminder is on is not known yet: neither colour would be true.
        r.daysText = Unknown;
        return r;
    }
    r.on = im.word(interval) != 0;
    r.background = r.on ? IndicatorColour::Green : IndicatorColour::Silver;
    // Off: the background is silver and the days text stays empty.
    if (!r.on)
        return r;
    // The counter needs both of its words; otherwise the dash stands inside the sentence in place
    // of the number.
    const QString days = im.known(counter) && im.known(counter + 1)
                             ? QString::number(MaintenanceDaysLeft(im.word(interval), im.word(counter), im.word(counter + 1)))
                             : Unknown;
    r.daysText = tr(408) + QLatin1Char(' ') + days + QLatin1Char(' ') + tr(410);
    return r;
}

IndicatorColour indicator(const RegisterImage &im, int reg)
{
    // An unread clogging register gives a white indicator.
    return im.known(reg) ? FilterCloggingColour(im.word(reg)) : IndicatorColour::White;
}

// The caption a message names the button by: "3 months [40457]".
QString subject(const QString &caption, int reg)
{
    return caption + QStringLiteral(" [%1]").arg(reg);
}

} // namespace

QString ColourName(IndicatorColour colour)
{
    switch (colour) {
    case IndicatorColour::Green:
        return QStringLiteral("#008000");
    case IndicatorColour::Orange:
        return QStringLiteral("#FFA500");
    case IndicatorColour::Red:
        return QStringLiteral("#FF0000");
    case IndicatorColour::White:
        return QStringLiteral("#FFFFFF");
    case IndicatorColour::Silver:
        return QStringLiteral("#C0C0C0");
    }
    // Reached only for a value outside the five enumerators.
    return QString();
}

qint64 MaintenanceDaysLeft(quint16 interval, quint16 counterLow, quint16 counterHigh)
{
    // A counter past 2^31 hours would wrap in 32 bits; C++ division truncates towards zero.
    const qint64 counter = qint64(counterLow) + qint64(counterHigh) * 65536;
    // Interval 2190 with counter 100 gives 2090 / 24 = 87 days; counter 2300 gives -110 / 24 = -4,
    // not -5.
    return (qint64(interval) - counter) / 24;
}

IndicatorColour FilterCloggingColour(quint16 percent)
{
    // The bounds are inclusive: 33 is green, 34 and 66 are orange, 67 is red.
    if (percent <= 33)
        return IndicatorColour::Green;
    if (percent <= 66)
        return IndicatorColour::Orange;
    return IndicatorColour::Red;
}

MaintenanceView ComputeMaintenanceView(const RegisterImage &im, const DerivedState &s, UserView view,
                                       const std::function<QString(int)> &tr)
{
    using namespace Maintenance;
    MaintenanceView v;
    v.title = tr(406);
    v.periodicCaption = tr(407);
    v.resetText = tr(53);
    v.threeMonths = reminder(im, Interval3, Counter3, QStringLiteral("3"), tr);
    v.twelveMonths = reminder(im, Interval12, Counter12, QStringLiteral("12"), tr);
    v.reminderResetsVisible = installer(view);

    // The filters are supervised by pressure only where the fans measure their airflow and the
    // unit regulates it (CA, LS).
    const int mode = im.word(OperatingMode);
    // A set BW_NO_SENSOR hides the section whatever the mode.
    v.pressureVisible = !s.BW_NO_SENSOR && (mode == ModeCa || mode == ModeLs);
    v.pressureResetVisible = v.pressureVisible && installer(view);
    v.pressureCaption = tr(413);
    v.supplyCaption = tr(414);
    v.exhaustCaption = tr(415);
    // Unread: the button shows the dash and keeps the default silver.
    if (im.known(PressureSupervision)) {
        const bool on = im.word(PressureSupervision) != 0;
        v.pressureButtonText = tr(on ? 411 : 412);
        v.pressureButtonColour = on ? IndicatorColour::Green : IndicatorColour::Silver;
    } else {
        v.pressureButtonText = Unknown;
    }
    v.supplyIndicator = indicator(im, CloggingSupply);
    v.exhaustIndicator = indicator(im, CloggingExhaust);
    // One flag covers the button and both indicators.
    v.pressureStale = im.stale(PressureSupervision) || im.stale(CloggingSupply) || im.stale(CloggingExhaust);
    return v;
}

MaintenanceAction MaintenancePress(MaintenanceButton button, const RegisterImage &im, UserView view,
                                   const std::function<QString(int)> &tr)
{
    using namespace Maintenance;
    MaintenanceAction a;
    // The level is checked before any register, so lower levels get the tr(416) text even when
    // nothing has been read.
    if (!installer(view)) {
        a.message = tr(416);
        return a;
    }
    // A switch writes the opposite of what the unit holds: that must have been read.
    auto toggle = [&](int reg, const QString &caption, quint16 fromOff, quint16 fromOn) {
        if (!im.known(reg)) {
            // The message names the button by caption and register, for example the 3-month
            // caption followed by " [40457]".
            a.message = tr(1014).arg(subject(caption, reg));
            return;
        }
        a.write = true;
        a.reg = reg;
        // Zero held writes fromOff and anything else writes fromOn: a 3-month reminder that is off
        // is switched on with Hours3, 2190 hours, and one that is on is switched off with 0.
        a.value = im.word(reg) != 0 ? fromOn : fromOff;
    };
    // A reset always writes 1 and reads nothing, so it works before the image has its value.
    auto command = [&](int reg) {
        a.write = true;
        a.reg = reg;
        a.value = 1;
    };
    switch (button) {
    case MaintenanceButton::ThreeMonths:
        toggle(Interval3, QStringLiteral("3 ") + tr(409), Hours3, 0);
        break;
    case MaintenanceButton::TwelveMonths:
        toggle(Interval12, QStringLiteral("12 ") + tr(409), Hours12, 0);
        break;
    case MaintenanceButton::Pressure:
        toggle(PressureSupervision, tr(413), 1, 0);
        break;
    case MaintenanceButton::ThreeMonthsReset:
        command(Reset3);
        break;
    case MaintenanceButton::TwelveMonthsReset:
        command(Reset12);
        break;
    case MaintenanceButton::PressureReset:
        command(PressureReset);
        break;
    }
    return a;
}

VersionView ComputeVersionView(const RegisterImage &im, bool connected, const std::optional<ModuleVersion> &module,
                               const std::function<QString(int)> &tr)
{
    VersionView v;
    v.title = tr(301);
    v.applicationCaption = tr(298);
    v.applicationVersion = QLatin1String(ApplicationVersion);
    v.moduleCaption = tr(299);
    v.controllerCaption = tr(300);
    // Disconnected: only the captions and the application version, with both other versions blank.
    if (!connected)
        return v;
    if (module)
        v.moduleVersion = QStringLiteral("%1.%2.%3").arg(module->major).arg(module->minor).arg(module->patch);
    // All four registers are needed or nothing is shown: Model 26002 with firmware 4, 1, 3 gives
    // "(cid.26002) 4.1.3".
    if (im.allKnown({Registers::Model, Registers::FirmwareMajor, Registers::FirmwareMinor, Registers::FirmwarePatch}))
        v.controllerVersion = QStringLiteral("(cid.%1) %2.%3.%4")
                                  .arg(im.word(Registers::Model))
                                  .arg(im.word(Registers::FirmwareMajor))
                                  .arg(im.word(Registers::FirmwareMinor))
                                  .arg(im.word(Registers::FirmwarePatch));
    return v;
}
