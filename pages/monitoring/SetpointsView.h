#pragma once
// What the Setpoints page shows: the setpoints the controller works to in its current operating
// mode, as a grid of labels. Pure: computed from the register image, the derived flags, the
// comfort mode of the action bar and the catalogue; the page model turns it into properties.
// Nothing here writes: the values are edited on the configuration pages.
#include "core/DerivedState.h"
#include "core/RegisterImage.h"

#include <QLocale>
#include <QMap>
#include <QString>
#include <functional>

enum class SetpointsAlign { Leading, Center, Trailing };

struct SetpointsLabel {
    QString text;
    bool visible = true;
    int x = 0, y = 0, width = 0, height = 0;
    SetpointsAlign align = SetpointsAlign::Leading;
    bool bold = false;
    bool operator==(const SetpointsLabel &) const = default;
};

struct SetpointsTexts {
    std::function<QString(int)> GetTrad;            // catalogue text in the operator's language
    std::function<QString(int, int)> GetTradCATQ;   // airflow or torque wording, flow unit
    QLocale locale;                                 // decimal separator of the numbers
};

struct SetpointsView {
    QMap<QString, SetpointsLabel> labels;   // every label of the page by name
};

// Every label of the page as designed: placed, no text; the time-table message hidden.
QMap<QString, SetpointsLabel> SetpointsInitialLabels();

// One refresh of the page. comfortTag: the comfort mode of the action bar (0 off, 1 heating,
// 2 cooling, 3 automatic).
SetpointsView ComputeSetpointsView(const RegisterImage &image, const DerivedState &state, int comfortTag,
                                   const SetpointsTexts &texts);
