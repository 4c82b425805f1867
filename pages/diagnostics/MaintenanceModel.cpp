/*
 * Lays out every control of the Maintenance page as a named ViewLabelState computed from a
 * MaintenanceView, and runs the page. RefreshMaintenance gathers what the view depends on and
 * rebuilds the labels only when that, or the watched image, has changed; it then hands the whole
 * map to the page's ViewLabels. Each click handler names a button for press, which asks
 * MaintenancePress for either a message or a single write. Resets are confirmed first, and a write
 * that succeeds triggers a refresh.
 */
#include "pages/diagnostics/MaintenanceModel.h"

namespace {

constexpr int ButtonWidth = 120, ButtonHeight = 40;
constexpr int TitleFont = 17;

// Sets only geometry, text and visibility; every other field keeps the ViewLabelState default.
ViewLabelState place(int x, int y, int width, int height, const QString &text, bool visible = true)
{
    ViewLabelState s;
    s.x = x;
    s.y = y;
    s.width = width;
    s.height = height;
    s.text = text;
    s.visible = visible;
    return s;
}

ViewLabelState button(int x, int y, const QString &text, bool visible, IndicatorColour background, bool stale)
{
    ViewLabelState s = place(x, y, ButtonWidth, ButtonHeight, text, visible);
    s.align = ViewAlign::Center;
    s.color = ColourName(background);
    s.stale = stale;
    return s;
}

// A 25 by 10 swatch with no text; its colour is the fill.
ViewLabelState indicator(int x, int y, bool visible, IndicatorColour fill, bool stale)
{
    ViewLabelState s = place(x, y, 25, 10, QString(), visible);
    s.color = ColourName(fill);
    s.stale = stale;
    return s;
}

} // namespace

QMap<QString, ViewLabelState> MaintenanceLabels(const MaintenanceView &v)
{
    QMap<QString, ViewLabelState> m;
    ViewLabelState title = place(10, 10, 340, 30, v.title);
    title.color = ColourName(IndicatorColour::Red);
    title.fontSize = TitleFont;
    title.bold = true;
    m.insert(QStringLiteral("LabelMaintenanceTitre"), title);
    m.insert(QStringLiteral("Label350"), place(15, 45, 330, 30, v.periodicCaption));

    // Three controls share each reminder row: the button from x 15 to 135, the days label from 135
    // to 225 and the reset from 225 to 345. The reset's name is the button's name plus "Reset",
    // matching its click handler, and the reset is never marked stale.
    const auto reminder = [&](int y, const QString &name, const QString &days, const MaintenanceReminder &r) {
        m.insert(name, button(15, y, r.buttonText, true, r.background, r.stale));
        ViewLabelState d = place(135, y, 90, ButtonHeight, r.daysText);
        d.align = ViewAlign::Center;
        d.stale = r.stale;
        m.insert(days, d);
        m.insert(name + QStringLiteral("Reset"),
                 button(225, y, v.resetText, v.reminderResetsVisible, IndicatorColour::Silver, false));
    };
    // The rows are 50 apart, which leaves a gap of 10 between the 40-high buttons.
    reminder(80, QStringLiteral("ButtonMaintenance3Mois"), QStringLiteral("Label351"), v.threeMonths);
    reminder(130, QStringLiteral("ButtonMaintenance12Mois"), QStringLiteral("Label353"), v.twelveMonths);

    // The pressure section hides as one, except its reset, which has its own visibility.
    const bool p = v.pressureVisible;
    m.insert(QStringLiteral("Label352"), place(15, 200, 330, 30, v.pressureCaption, p));
    m.insert(QStringLiteral("ButtonMaintenancePression"),
             button(15, 235, v.pressureButtonText, p, v.pressureButtonColour, v.pressureStale));
    m.insert(QStringLiteral("ButtonMaintenancePressionReset"),
             button(225, 235, v.resetText, v.pressureResetVisible, IndicatorColour::Silver, false));
    // Each indicator sits level with the middle of its caption.
    m.insert(QStringLiteral("Label354"), place(15, 300, 295, 30, v.supplyCaption, p));
    // The caption from y 300 to 330 has its middle at 315, and so does the 10-high indicator
    // starting at 310.
    m.insert(QStringLiteral("RoundRectFilterCloggingSupply"), indicator(320, 310, p, v.supplyIndicator, v.pressureStale));
    m.insert(QStringLiteral("Label359"), place(15, 335, 295, 30, v.exhaustCaption, p));
    m.insert(QStringLiteral("RoundRectFilterCloggingExhaust"), indicator(320, 345, p, v.exhaustIndicator, v.pressureStale));
    return m;
}

// Built from a default view so that every name is present from the start, since labelNames is a
// constant property.
MaintenanceModel::MaintenanceModel(const PageContext &context)
    : t(context), m_labels(MaintenanceLabels(MaintenanceView()), this)
{
}

void MaintenanceModel::RefreshMaintenance()
{
    // Everything the view reads besides the image, the catalogue's openness included, so the texts
    // are rebuilt once the catalogue opens.
    const Inputs inputs{t.state(), t.view(), t.language.index(), t.language.catalogue().isOpen()};
    if (inputs == m_inputs && m_watch.unchanged(t.image))
        return;
    m_inputs = inputs;
    m_watch.record(t.image, [&] {
        const MaintenanceView view =
            ComputeMaintenanceView(t.image, t.state(), inputs.level, [this](int n) { return t.GetTrad(n); });
        m_labels.show(MaintenanceLabels(view));
    });
}

void MaintenanceModel::ButtonMaintenance3MoisClick()
{
    press(MaintenanceButton::ThreeMonths);
}

void MaintenanceModel::ButtonMaintenance12MoisClick()
{
    press(MaintenanceButton::TwelveMonths);
}

void MaintenanceModel::ButtonMaintenancePressionClick()
{
    press(MaintenanceButton::Pressure);
}

void MaintenanceModel::ButtonMaintenance3MoisResetClick()
{
    press(MaintenanceButton::ThreeMonthsReset);
}

void MaintenanceModel::ButtonMaintenance12MoisResetClick()
{
    press(MaintenanceButton::TwelveMonthsReset);
}

void MaintenanceModel::ButtonMaintenancePressionResetClick()
{
    press(MaintenanceButton::PressureReset);
}

void MaintenanceModel::press(MaintenanceButton b)
{
    const MaintenanceAction a = MaintenancePress(b, t.image, t.view(), [this](int n) { return t.GetTrad(n); });
    if (!a.write) {
        if (!a.message.isEmpty())
            t.ShowPopupMsg(a.message);
        return;
    }
    // A reset starts a counter again; the operator says Yes to it first ("Reset 3 months ?").
    QString subject;
    // Only the resets build a question; the switches write at once through the default case.
    switch (b) {
    case MaintenanceButton::ThreeMonthsReset:
        subject = QStringLiteral("3 ") + t.GetTrad(409);
        break;
    case MaintenanceButton::TwelveMonthsReset:
        subject = QStringLiteral("12 ") + t.GetTrad(409);
        break;
    case MaintenanceButton::PressureReset:
        subject = t.GetTrad(413);
        break;
    default:
        write(a.reg, a.value);
        return;
    }
    // Register and value are captured by copy because the callback runs after this call has
    // returned, when `a` is gone.
    t.messageBox.Confirm(t.GetTrad(53) + QLatin1Char(' ') + subject + QStringLiteral(" ?"),
                         [this, reg = a.reg, value = a.value] { write(reg, value); });
}

void MaintenanceModel::write(int reg, quint16 value)
{
    // The quint16 becomes a qint16 with the same 16 bits, so 40000 would go as -25536; a write
    // that succeeded asks for a refresh.
    t.unit.write(reg, qint16(value), [this, reg](const ModbusResult &r) {
        // A write that could not be made is said; a refusal is silent (the next poll shows what
        // the unit holds), and so is a connection the operator closed meanwhile.
        if (r.unreachable() && r.status != ModbusResult::Dropped)
            t.ShowRegisterProblem(QStringLiteral(" [%1]").arg(reg));
        else if (r.ok())
            RefreshMaintenance();
    });
}
