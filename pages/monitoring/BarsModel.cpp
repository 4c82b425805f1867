/*
 * Drives the monitoring page's status bar and its nine quick-command buttons from the register
 * image and the derived state, and turns button presses into register writes. The refresh methods
 * update the internal m_button array and the status content. publish then converts both into
 * StatusBarState and ActionButtonState values for the view objects, which emit signals only for
 * changed fields. A press is serialized: SpeedButtonClick marks m_pressing, holds the poll and
 * runs the press between cycles. press then chains its writes through writeAll, and the final
 * callback clears m_pressing and resumes the poll. m_comfortTag and m_manualAutoTag carry what the
 * last refresh decided into the next press.
 */
#include "pages/monitoring/BarsModel.h"

#include "core/RegisterWriter.h"
#include "pages/monitoring/QuickCommands.h"

#include <QHash>
#include <QTimer>

using namespace QuickCommands;

namespace {
// The buttons from left to right, by SpeedButton number.
constexpr int XOrder[9] = {0, 1, 2, 3, 7, 8, 4, 5, 6};
// Indexed by button number. Buttons 1, 2, 3, 7 and 8 take a pressed tint in RefreshPressedLook.
constexpr bool Sticky[9] = {false, true, true, true, false, false, false, true, true};
const char *const Pictures[9] = {"ImageManu", "ImageFanSpeed1", "ImageFanSpeed2", "ImageFanspeed3",
                                 "ImageOnOff", "ImageUp", "ImageDown", "ImageBoost", "ImageBypass"};

// publish tints a sticky button Black when its tintPressed is set, and Silver otherwise.
const QString Black = QStringLiteral("#000000");
const QString Silver = QStringLiteral("#C0C0C0");

// Indices into m_button and m_buttonItem, not screen positions.
constexpr int ComfortButton = 4, UpButton = 5, DownButton = 6, BoostButton = 7, BypassButton = 8;
} // namespace

BarsModel::BarsModel(const PageContext &context) : t(context)
{
    // Buttons are created by number, but m_buttonItems lists them in XOrder for the screen: the
    // fifth from the left, for example, is SpeedButton7 (Boost). The first publish gives the views
    // the initial state.
    for (int n = 0; n < 9; ++n) {
        m_button[n].number = n;
        m_button[n].sticky = Sticky[n];
        m_button[n].picture = QString::fromLatin1(Pictures[n]);
        m_buttonItem[n] = new ActionButton(n, Sticky[n], this);
    }
    for (int n : XOrder)
        m_buttonItems.append(m_buttonItem[n]);
    publish();
    // "Control" follows the language at once; the rest at the next cycle.
    connect(&t.language, &Language::languageChanged, this, &BarsModel::publish);
}

QVariantList BarsModel::buttons() const
{
    QVariantList list;
    // Same left-to-right order as m_buttonItems.
    for (int n : XOrder)
        list.append(m_buttonItem[n]->toMap());
    return list;
}

// ---- status bar ----

void BarsModel::RefreshStatusBar()
{
    // Five times a second; between two ticks of the controller's clock nothing here changes.
    const StatusInputs inputs{t.state(), t.unit.connected(), t.language.index(), t.language.catalogue().isOpen()};
    // The status content is recomputed only when the inputs or the image changed. publish still
    // runs on every call, but the views emit nothing when their state is equal.
    if (inputs != m_statusInputs || !m_statusWatch.unchanged(t.image)) {
        m_statusInputs = inputs;
        m_statusWatch.record(t.image, [&] { m_status.refresh(t.image, t.state(), inputs.connected, t.language); });
    }
    publish();
}

// ---- action bar ----

void BarsModel::applyMode(quint16 mode)
{
    // Sets buttons 1 to 3 from the operating mode, then makes Boost visible and hides Bypass under
    // SF. Mode 0 hides buttons 1 to 8 and returns before that last step, so Boost and Bypass stay
    // hidden too.
    const RegisterImage &im = t.image;
    Button &b1 = m_button[1], &b2 = m_button[2], &b3 = m_button[3];
    const quint16 run = im.word(RunState);

    switch (mode) {
    case 0:
        for (int n = 1; n <= 8; ++n)
            m_button[n].visible = false;
        return;
    case 1:
    case 6:
        // Speed steps: the step running is pressed.
        b1.visible = b2.visible = b3.visible = true;
        b1.picture = QStringLiteral("ImageFanSpeed1");
        b2.picture = QStringLiteral("ImageFanSpeed2");
        b3.picture = QStringLiteral("ImageFanspeed3");
        b1.pressed = run == 1;
        b2.pressed = run == 2;
        b3.pressed = run == 3;
        b1.text.clear();
        b2.text.clear();
        b3.text.clear();
        break;
    case 2:
    case 3:
    case 4:
        // Start/stop and sleep: 40053 is 0 stopped, 1 running, 3 asleep.
        b1.visible = true;
        b2.visible = false;
        // The sleep button's visibility depends on the mode. In mode 2 it shows when
        // SleepHiddenInLS is 0, in mode 3 it always shows, and in mode 4 it is hidden when
        // FanArrangement is 2.
        if (mode == 2)
            b3.visible = im.word(SleepHiddenInLS) == 0;
        else if (mode == 3)
            b3.visible = true;
        else
            b3.visible = im.word(FanArrangement) != 2;
        b1.picture = (run == 1 || run == 3) ? QStringLiteral("ImageStop") : QStringLiteral("ImageStart");
        b2.picture.clear();
        b3.picture = QStringLiteral("ImageSleep");
        // Button 1 looks pressed for run states 1 to 3, and sleep only for 3.
        b1.pressed = run >= 1 && run <= 3;
        b3.pressed = run == 3;
        b2.text.clear();
        b1.fontSize = b2.fontSize = b3.fontSize = 10;
        break;
    default:
        // Mode 5 and codes no page knows leave the buttons as they were.
        return;
    }
    m_button[BoostButton].visible = true;
    m_button[BypassButton].visible = !t.state().SF;
}

// ComfortTagFor receives the previous tag, so the new tag can depend on the one shown before.
void BarsModel::refreshComfort()
{
    const RegisterImage &im = t.image;
    const DerivedState &s = t.state();
    const Unit unit{s.POST_HEAT, s.POST_COOL, s.COMPATIBLE_24};
    const Batteries b = JudgeBatteries(im.bit(Contacts, 12), im.bit(Contacts, 13), im.word(CoolingOff),
                                       im.word(HeatingOff));
    m_comfortTag = ComfortTagFor(m_comfortTag, unit, b, im.word(AutoChangeover));

    const bool battery = s.POST_HEAT || s.POST_COOL;
    Button &comfort = m_button[ComfortButton];
    // Comfort shows only with a post-heater or post-cooler and a non-zero operating mode.
    comfort.visible = battery && im.word(OperatingMode) != 0;
    comfort.picture.clear();
    comfort.text.clear();
    switch (m_comfortTag) {
    case ComfortOff:
        comfort.picture = QStringLiteral("ImageOnOff");
        break;
    case ComfortHeating:
        comfort.picture = QStringLiteral("ImageHeating");
        break;
    case ComfortCooling:
        comfort.picture = QStringLiteral("ImageCooling");
        break;
    case ComfortAuto:
        // Automatic comfort shows catalogue text 398 instead of a picture.
        comfort.text = t.GetTrad(398);
        break;
    }
    // Up and down also show in automatic, where pressSetpoint writes nothing.
    m_button[UpButton].visible = m_button[DownButton].visible
        = battery && m_comfortTag != ComfortOff && comfort.visible;
}

void BarsModel::RefreshActionBar()
{
    // While disconnected, every button is disabled but keeps its last look.
    if (!t.unit.connected()) {
        for (Button &b : m_button)
            b.enabled = false;
        publish();
        return;
    }
    const RegisterImage &im = t.image;
    for (Button &b : m_button)
        b.enabled = true;

    const quint16 source = im.word(ControlSource);
    Button &manual = m_button[0];
    // With the time table in control, applyMode is skipped, so Boost and Bypass keep the
    // visibility the last applyMode gave them.
    if (source == 5 || source == 6) {
        // The time table is in control: no speed to choose.
        m_manualAutoTag = 1;
        manual.picture = QStringLiteral("ImageAuto");
        m_button[1].visible = m_button[2].visible = m_button[3].visible = false;
    } else {
        m_manualAutoTag = 0;
        manual.picture = QStringLiteral("ImageManu");
        applyMode(im.word(OperatingMode));
    }

    refreshComfort();
    // Pressed states for Boost and Bypass come from the image on every refresh, not from the last
    // tap.
    m_button[BoostButton].pressed = im.word(Boost) == 1;
    m_button[BypassButton].pressed = im.word(BypassForcing) == 1;
    publish();
}

void BarsModel::RefreshPressedLook()
{
    // Only sticky buttons take their tint from pressed; the others keep whatever tintPressed they
    // had.
    for (Button &b : m_button)
        if (b.sticky)
            b.tintPressed = b.pressed;
    // From here on the status bar contents are visible.
    m_statusShown = true;
    publish();
}

void BarsModel::setButtonsEnabled(bool enabled)
{
    for (Button &b : m_button)
        b.enabled = enabled;
    // Under SF, Bypass stays disabled even when the rest are enabled.
    m_button[BypassButton].enabled = enabled && !t.state().SF;
    publish();
}

void BarsModel::ConnectionClosed()
{
    for (Button &b : m_button)
        b.enabled = false;
    m_status.showDisconnected();
    // Forgetting the watch makes the next RefreshStatusBar recompute instead of skipping.
    m_statusWatch.forget();
    publish();
}

// ---- presses ----

void BarsModel::writeAll(const QList<Write> &writes, const QString &suffix, std::function<void(bool ok)> then, int index)
{
    // Writes go out one at a time, each starting from the previous write's answer. Past the end,
    // or at once for an empty list, then receives true.
    if (index >= writes.size()) {
        then(true);
        return;
    }
    const Write w = writes.at(index);
    // The 16-bit pattern is passed on as qint16, so 65535 goes out as -1. writes and suffix are
    // copied into the callback because the chain outlives this call.
    t.unit.write(w.reg, qint16(w.value),
                        [this, writes, suffix, then = std::move(then), index](const ModbusResult &r) {
                            // A refused write leaves the image alone; the press goes on. One that
                            // could not be made ends it (a connection closed by the operator
                            // silently).
                            if (r.unreachable()) {
                                // A Dropped status ends the press without the register-problem
                                // message.
                                if (r.status != ModbusResult::Dropped)
                                    t.ShowRegisterProblem(suffix);
                                then(false);
                                return;
                            }
                            writeAll(writes, suffix, then, index + 1);
                        });
}

void BarsModel::SpeedButtonClick(int n)
{
    // One press at a time: a tap while a press is being written is not a second press.
    if (m_pressing)
        return;
    // Cleared only by finished, which is called by the press's final callback or by the check
    // below.
    m_pressing = true;
    // No poll may come between the writes of one command: they go out between two cycles,
    // with the poll timer held until the last one is answered.
    t.unit.holdPoll();
    t.unit.betweenCycles([this, n] {
        t.unit.holdPoll();
        const auto finished = [this] {
            m_pressing = false;
            t.unit.resumePoll();
            publish();
        };
        Guarded(t.messageBox, [&] { press(n, finished); });
        // If the press has not finished and the unit has nothing pending, no answer will arrive to
        // call finished, so it runs here.
        if (m_pressing && !t.unit.pending())
            finished();
    });
}

void BarsModel::press(int n, std::function<void()> done)
{
    // An out-of-range button number ends the press at once, without writing.
    if (n < 0 || n >= int(m_button.size()))
        return done();
    if (n == UpButton || n == DownButton)
        return pressSetpoint(n == UpButton ? 5 : -5, std::move(done));
    // A sticky button's own toggle does not count: the image decides what it shows.
    RefreshActionBar();
    // Read after the refresh, so a speed, Boost or Bypass press toggles against what the image
    // says.
    const bool pressed = m_button[n].pressed;
    const auto ended = [done](bool) { done(); };
    switch (n) {
    case 0:
        if (m_manualAutoTag == 1) {
            // Both registers are cleared to leave the time table. The picture and tag change only
            // if every write went out.
            writeAll({{ControlRequest, 0}, {LeaveTimeTable, 0}}, QStringLiteral(" [40200]"), [this, done](bool ok) {
                if (ok) {
                    m_button[0].picture = QStringLiteral("ImageManu");
                    m_manualAutoTag = 0;
                }
                done();
            });
        } else {
            writeAll({{ControlRequest, 2}}, QStringLiteral(" [40200]"), [this, done](bool ok) {
                if (ok) {
                    m_button[0].picture = QStringLiteral("ImageAuto");
                    m_manualAutoTag = 1;
                }
                done();
            });
        }
        return;
    case 1:
    case 2:
    case 3:
        // Pressing the step already running writes 0. With run 2, pressing button 2 writes
        // SpeedRequest 0, while pressing button 3 writes 3.
        writeAll({{ControlRequest, 0}, {SpeedRequest, quint16(pressed ? 0 : n)}}, QStringLiteral(" [40200,40203]"), ended);
        return;
    case BoostButton:
        writeAll({{Boost, quint16(pressed ? 0 : 1)}}, QStringLiteral(" [40228]"), ended);
        return;
    case BypassButton:
        writeAll({{BypassForcing, quint16(pressed ? 0 : 1)}}, QStringLiteral(" [40223]"), ended);
        return;
    case ComfortButton:
        // The comfort sequence always starts at step 1.
        pressComfort(1, std::move(done));
        return;
    default:
        done();
        return;
    }
}

void BarsModel::pressSetpoint(int delta, std::function<void()> done)
{
    // Half a degree on the setpoint in force; automatic and off have none to nudge.
    int reg = 0;
    if (m_comfortTag == ComfortHeating)
        reg = HeatingSetpoint;
    else if (m_comfortTag == ComfortCooling)
        reg = CoolingSetpoint;
    else
        return done();
    // The new value is read from the image, so two quick presses both start from the last polled
    // value.
    writeAll({{reg, quint16(t.image.word(reg) + delta)}}, QStringLiteral(" [%1]").arg(reg), [done](bool) { done(); });
}

void BarsModel::pressComfort(int step, std::function<void()> done)
{
    const DerivedState &s = t.state();
    const Unit unit{s.POST_HEAT, s.POST_COOL, s.COMPATIBLE_24};
    // The contacts are read once per press (the image does not change them between steps); the
    // two "off" registers again at each step, so that a step sees what the step before wrote.
    const bool contactCoolingOff = t.image.bit(Contacts, 12);
    const bool contactHeatingOff = t.image.bit(Contacts, 13);
    // Steps with no writes are skipped. A step with writes sends them, continues with the next
    // step only on success and returns. done is called after step 3 or when a step fails.
    for (; step <= 3; ++step) {
        const Batteries b = JudgeBatteries(contactCoolingOff, contactHeatingOff, t.image.word(CoolingOff),
                                           t.image.word(HeatingOff));
        const QList<Write> writes = ComfortStep(step, unit, b, t.image.word(AutoChangeover));
        if (writes.isEmpty())
            continue;
        writeAll(writes, QStringLiteral(" [%1]").arg(writes.first().reg), [this, step, done](bool ok) {
            if (ok)
                pressComfort(step + 1, done);
            else
                done();
        });
        return;
    }
    done();
}

// ---- what the views see ----

QString BarsModel::accessibleName(const Button &b) const
{
    // Automatic comfort has text and no picture, so it gets its own name.
    if (b.number == ComfortButton && m_comfortTag == ComfortAuto)
        return QStringLiteral("Comfort automatic");
    static const QHash<QString, QString> names{
        {QStringLiteral("ImageManu"), QStringLiteral("Manual control")},
        {QStringLiteral("ImageAuto"), QStringLiteral("Time-table control")},
        {QStringLiteral("ImageFanSpeed1"), QStringLiteral("Speed 1")},
        {QStringLiteral("ImageFanSpeed2"), QStringLiteral("Speed 2")},
        {QStringLiteral("ImageFanspeed3"), QStringLiteral("Speed 3")},
        {QStringLiteral("ImageStart"), QStringLiteral("Start")},
        {QStringLiteral("ImageStop"), QStringLiteral("Stop")},
        {QStringLiteral("ImageSleep"), QStringLiteral("Sleep")},
        {QStringLiteral("ImageBoost"), QStringLiteral("Boost")},
        {QStringLiteral("ImageBypass"), QStringLiteral("Bypass")},
        {QStringLiteral("ImageOnOff"), QStringLiteral("Comfort off")},
        {QStringLiteral("ImageHeating"), QStringLiteral("Heating")},
        {QStringLiteral("ImageCooling"), QStringLiteral("Cooling")},
        {QStringLiteral("ImageUp"), QStringLiteral("Setpoint up")},
        {QStringLiteral("ImageDown"), QStringLiteral("Setpoint down")},
    };
    const auto it = names.constFind(b.picture);
    // A picture without a name in the table falls back to the object name, e.g. "SpeedButton4".
    return it != names.cend() ? *it : m_buttonItem[b.number]->name();
}

void BarsModel::publish()
{
    // Plain values compared field by field: an unchanged bar allocates nothing and emits nothing.
    StatusBarState status;
    // The heading is read from the catalogue on every publish, which is why a language change
    // updates it at once through the connection made in the constructor.
    status.Label10 = t.GetTrad(14);
    status.Label11 = m_status.Label11;
    status.Label13 = m_status.Label13;
    status.LabelHeureWX = m_status.LabelHeureWX;
    status.colourAL = m_status.colour[StatusBarContent::AL];
    status.colourPa = m_status.colour[StatusBarContent::Pa];
    status.colourAF = m_status.colour[StatusBarContent::AF];
    status.colourBP = m_status.colour[StatusBarContent::BP];
    status.colourCom = m_status.colour[StatusBarContent::Com];
    status.AFVisible = m_status.AFVisible;
    status.BPVisible = m_status.BPVisible;
    status.visible = m_statusShown;
    m_statusView->show(status);

    for (int n = 0; n < 9; ++n) {
        const Button &b = m_button[n];
        // The tint is derived from tintPressed, not from pressed, so a sticky button changes
        // colour only at RefreshPressedLook.
        m_buttonItem[n]->show(ActionButtonState{b.visible, b.enabled, b.pressed, b.tintPressed ? Black : Silver,
                                                b.picture, b.text, b.fontSize, accessibleName(b)});
    }
}
