#pragma once
// What the Maintenance and Version pages show, and what a press of a maintenance button writes.
// Pure: computed from the register image, the derived flags, the level and the catalogue; the
// page models turn it into properties and send the writes.
#include "access/UserLevel.h"
#include "core/DerivedState.h"
#include "core/RegisterImage.h"

#include <QString>
#include <functional>
#include <optional>

namespace Maintenance {
constexpr int Counter3 = 40096;          // hours towards the 3-month maintenance, low word first
constexpr int Counter12 = 40109;         // hours towards the 12-month maintenance, low word first
constexpr int CloggingSupply = 40104;    // %
constexpr int CloggingExhaust = 40105;   // %
constexpr int PressureReset = 40253;
constexpr int OperatingMode = 40426;     // 1 CA, 2 LS
constexpr int PressureSupervision = 40431;
constexpr int Interval3 = 40457;         // hours, 0: off
constexpr int Interval12 = 40458;        // hours, 0: off
constexpr int Reset3 = 40460;
constexpr int Reset12 = 40461;
constexpr quint16 Hours3 = 2190;
constexpr quint16 Hours12 = 8760;
} // namespace Maintenance

// The colours of buttons and indicators (the theme holds the same values).
enum class IndicatorColour { Green, Orange, Red, White, Silver };
QString ColourName(IndicatorColour colour);   // "#008000", ...

// Days left of a reminder: (interval - counter) / 24, truncated towards zero, negative when the
// maintenance is overdue. The counter is the unsigned 32-bit value of its two words.
qint64 MaintenanceDaysLeft(quint16 interval, quint16 counterLow, quint16 counterHigh);
// Filter clogging: green up to 33 %, orange up to 66 %, red above.
IndicatorColour FilterCloggingColour(quint16 percent);

struct MaintenanceReminder {
    QString buttonText;                                   // "3 months"
    bool on = false;
    IndicatorColour background = IndicatorColour::Silver; // green when on
    QString daysText;                                     // "Next maintenance in 91 days"; empty when off
    bool stale = false;
    bool operator==(const MaintenanceReminder &) const = default;
};

struct MaintenanceView {
    QString title;              // "Maintenance"
    QString periodicCaption;    // "Periodic maintenance"
    QString resetText;          // the three reset buttons
    MaintenanceReminder threeMonths, twelveMonths;
    bool reminderResetsVisible = false;
    // The filter-clogging supervision: its caption, button, the two indicators and their captions.
    bool pressureVisible = false;
    bool pressureResetVisible = false;
    QString pressureCaption;    // "Pressure maintenance"
    QString pressureButtonText; // "ON" / "OFF"
    IndicatorColour pressureButtonColour = IndicatorColour::Silver;
    QString supplyCaption, exhaustCaption;
    IndicatorColour supplyIndicator = IndicatorColour::White, exhaustIndicator = IndicatorColour::White;
    bool pressureStale = false;
    bool operator==(const MaintenanceView &) const = default;
};

MaintenanceView ComputeMaintenanceView(const RegisterImage &image, const DerivedState &state, UserView view,
                                       const std::function<QString(int)> &GetTrad);

enum class MaintenanceButton { ThreeMonths, TwelveMonths, Pressure, ThreeMonthsReset, TwelveMonthsReset, PressureReset };

// What a press does: one register write, or a message and nothing written.
struct MaintenanceAction {
    bool write = false;
    int reg = 0;
    quint16 value = 0;
    QString message;
    bool operator==(const MaintenanceAction &) const = default;
};
MaintenanceAction MaintenancePress(MaintenanceButton button, const RegisterImage &image, UserView view,
                                   const std::function<QString(int)> &GetTrad);

// ---- Version page ----
constexpr const char *ApplicationVersion = "1.0.29";

// The add-on module's own version (its registers 40001..40003 on unit id 250).
struct ModuleVersion {
    quint16 major = 0, minor = 0, patch = 0;
    bool operator==(const ModuleVersion &) const = default;
};

struct VersionView {
    QString title;               // "Version info"
    QString applicationCaption, applicationVersion;
    QString moduleCaption, moduleVersion;           // "2.1.5"; blank when not read from this unit
    QString controllerCaption, controllerVersion;   // "(cid.26002) 4.1.3"; blank when unknown
    bool operator==(const VersionView &) const = default;
};

// `module`: the module's version as read from the unit now connected; nullopt when the read
// failed or has not been made (the holder forgets it whenever the connection changes).
VersionView ComputeVersionView(const RegisterImage &image, bool connected, const std::optional<ModuleVersion> &module,
                               const std::function<QString(int)> &GetTrad);
