#pragma once
// What the Diagnostics page shows: which of its five tabs the operator sees, the alarm list and
// the Flows, T° and I/O grids, computed from the register image and the derived flags. Pure:
// the page model turns it into properties. The Register tab's table is RegisterTools's.
#include "access/UserLevel.h"
#include "core/DerivedState.h"
#include "core/RegisterImage.h"
#include "pages/diagnostics/AlarmList.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

struct DiagnosticsTexts {
    std::function<QString(int)> GetTrad;            // catalogue text in the operator's language
    std::function<QString(int, int)> GetTradCATQ;   // airflow or torque wording, flow unit
    QLocale locale;                                 // decimal separator of the numbers
};

enum class DiagnosticsTab { Alarms = 0, Flows, Temperatures, InOut, Registers };
constexpr int DiagnosticsTabCount = 5;

struct DiagnosticsTabView {
    DiagnosticsTab tab = DiagnosticsTab::Alarms;
    QString caption;
    bool visible = false;
    bool operator==(const DiagnosticsTabView &) const = default;
};

// Alarms, Flows and I/O for every level; T° unless the unit is of the F family; the register
// table at factory level only.
bool DiagnosticsTabVisible(DiagnosticsTab tab, UserView view, const DerivedState &state);

struct GridCell {
    QString text;
    bool stale = false;   // its register's block keeps failing: the value is getting old
    bool operator==(const GridCell &) const = default;
};

// A grid of the page: a header row, then rows of cells (every row has every column).
struct DiagnosticsGrid {
    QStringList headers;
    QList<int> columnWidths;   // 0: the column shares what the others leave
    int rowHeight = 30;
    QList<QList<GridCell>> rows;
    bool operator==(const DiagnosticsGrid &) const = default;
};

struct DiagnosticsView {
    QList<DiagnosticsTabView> tabs;   // in page order, all five
    QString resetButton;              // "Reset alarms"
    AlarmList alarms;
    DiagnosticsGrid flows;            // 3 columns x 6 rows
    DiagnosticsGrid temperatures;     // 2 columns x 7 rows
    DiagnosticsGrid inOut;            // 2 columns x 26 rows
    bool operator==(const DiagnosticsView &) const = default;
};

namespace DiagnosticsRows {
constexpr int Flows = 6, Temperatures = 7, InOut = 26;
constexpr int InOutBypass = 17, InOutCTin = 18;
} // namespace DiagnosticsRows

DiagnosticsGrid ComputeFlowsGrid(const RegisterImage &image, const DerivedState &state, const DiagnosticsTexts &texts);
DiagnosticsGrid ComputeTemperaturesGrid(const RegisterImage &image, const DiagnosticsTexts &texts);
// The bypass and CTin cells keep what they showed (`previous`, the last I/O grid) when their
// register holds a state the controller does not define; empty the first time.
DiagnosticsGrid ComputeInOutGrid(const RegisterImage &image, const DerivedState &state, const DiagnosticsTexts &texts,
                                 const DiagnosticsGrid *previous = nullptr);

// One refresh of the page. `previous`: the view the page shows now (nullptr the first time).
// `shown`: the tab on show; the grids of the other tabs are kept from `previous` (empty the first
// time) and neither read nor computed. Without it every grid is computed.
DiagnosticsView ComputeDiagnosticsView(const RegisterImage &image, const DerivedState &state, UserView view,
                                       const DiagnosticsTexts &texts, const DiagnosticsView *previous = nullptr,
                                       std::optional<DiagnosticsTab> shown = std::nullopt);
