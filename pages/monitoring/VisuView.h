#pragma once
// What the Visualisation page shows, computed from the register image and the derived flags:
// the airflows, the synoptic layers to stack and every label with its text and placement.
// Pure: the page model turns it into properties; the network page reuses the flows.
#include "core/DerivedState.h"
#include "core/RegisterImage.h"

#include <QLocale>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

// The two airflows as the page shows them (in the flow unit of the unit).
struct VisuFlows {
    qint32 DebitPuls = 0;   // supply
    qint32 DebitExtr = 0;   // exhaust
};
// Fan 1 + fan 2 of each stream when there are two fans per stream and the flows are measured;
// fan 1 alone otherwise (without sensors the fans report a percentage, which does not add up).
VisuFlows ComputeFlows(const RegisterImage &image, const DerivedState &state);

// The unit's name as the controller stores it: 16 characters from 40010..40017, high byte first,
// NULs included.
QString UnitNameCharacters(const RegisterImage &image);

enum class VisuAlign { Leading, Center, Trailing };

struct VisuPlace {
    int x = 0, y = 0;
    VisuAlign align = VisuAlign::Leading;
    bool operator==(const VisuPlace &) const = default;
};

struct VisuLabel {
    QString text;
    bool visible = false;
    VisuPlace place;
    int width = 75;
    bool alert = false;    // red state message
    bool small = false;    // header line
    bool stale = false;    // its register's block keeps failing: the value is getting old
    bool operator==(const VisuLabel &) const = default;
};

struct VisuTexts {
    std::function<QString(int)> GetTrad;   // catalogue text in the operator's language
    QString flowUnit;                      // "%", "m³/h" or "l/s" as the unit measures
    QLocale locale;                        // decimal separator of the numbers
};

struct VisuView {
    VisuFlows flows;
    QStringList layers;                    // the visible layers, bottom first
    QMap<QString, VisuLabel> labels;       // every label of the page by name
};

// Every layer of the synoptic picture, bottom first.
const QStringList &VisuLayerNames();
// Every label of the page as designed: initial placement, no text, hidden.
QMap<QString, VisuLabel> VisuInitialLabels();

// One refresh of the page. `header` is the address and name line above the picture.
VisuView ComputeVisuView(const RegisterImage &image, const DerivedState &state, const VisuTexts &texts,
                         const QString &header);
