#pragma once
// The rules of the Base tab that depend only on the register image, the derived flags and the
// level view: which modes the unit offers, what choosing one writes and shows, which rows of
// the mode pages are shown. Pure, so the page model and the tests share them.
#include "access/UserLevel.h"
#include "core/DerivedState.h"
#include "core/RegisterImage.h"

#include <QList>
#include <QString>
#include <array>

namespace BaseMode {

// The mode pages of the Base tab, in the order of its page stack.
enum Page { NoPage = -1, OffPage = 0, CaPage = 1, LsPage = 2, CPfPage = 3, CPsPage = 4 };

struct ModeItem {
    QString text;
    int tag;
    bool operator==(const ModeItem &o) const { return text == o.text && tag == o.tag; }
};

// The modes offered by this unit, in list order.
QList<ModeItem> ModeList(const DerivedState &s);
// What an item writes to the operating mode 40426: CA and TQ are one choice whose value
// follows the fans' sensors.
int ModeValue(int tag, const DerivedState &s);
// The page shown for an item's tag; NoPage for a tag without a page.
Page PageOfTag(int tag, const DerivedState &s);

// Supply value times the exhaust/supply ratio in %, to the nearest integer (ties to even).
qint64 LinkedExhaust(quint16 supply, quint16 ratioPercent);

// Ratio and sleep-factor rows of the LS page. `known` false: the rows keep what they show
// (a double-flow unit whose 0-10 V on K3 choice has no item).
struct LsRows {
    bool known = false;
    bool ratio = false;
    bool sleep = false;
    bool operator==(const LsRows &) const = default;
};
LsRows LsRowVisibility(const DerivedState &s, int k3Index);
// The 0-10 V on K3 item the image holds: 0 no, 1 exhaust, 2 supply, -1 none.
int K3Index(const RegisterImage &image);

// One row of the temperature-setpoint sub-page.
struct TemperatureRow {
    int text = 0;       // catalogue text of its label
    int reg = 0;        // the register it shows and writes now
    bool shown = false;
    bool operator==(const TemperatureRow &) const = default;
};
// Neutral-band regulation (firmware with COMPATIBLE_24 and 40589 = 1) turns rows 2 and 3 into
// the band's limits.
bool NeutralBand(const RegisterImage &image, const DerivedState &s);
std::array<TemperatureRow, 3> TemperatureRows(const RegisterImage &image, const DerivedState &s);

// The result of the pressure-alarm initialisation: the stored references, or the live values
// while an initialisation runs (40052 = 9).
struct InitialisationStatus {
    bool running = false;
    quint32 supplyFlow = 0, supplyPressure = 0, exhaustFlow = 0, exhaustPressure = 0;
    bool operator==(const InitialisationStatus &) const = default;
};
InitialisationStatus Initialisation(const RegisterImage &image, const DerivedState &s);

// Sub-pages of the CA and LS pages (main, pressure alarm, temperature setpoints) and their dots.
struct SubPages {
    bool main = false, alarm = false, temperature = false, dots = false;
    bool operator==(const SubPages &) const = default;
};
SubPages ModeSubPages(UserView view, const DerivedState &s);

} // namespace BaseMode
