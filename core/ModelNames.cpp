/*
 * Looks up a controller model code in a fixed switch of thirteen codes, seven in the 25000 series
 * and six in the 26000 series.
 */
#include "core/ModelNames.h"

QString ModelName(quint16 code)
{
    switch (code) {
    case 25000: return QStringLiteral("WX4 RVX4 DG");
    case 25001: return QStringLiteral("WX4 RVX4 DL");
    case 25002: return QStringLiteral("WX2 RVX4 F");
    case 25003: return QStringLiteral("WX4 RVX4 CPT");
    case 25009: return QStringLiteral("WX4 RVX4 DT");
    case 25014: return QStringLiteral("WX2 RVX4 SC");
    case 25019: return QStringLiteral("WX2 RVX4 DM");
    case 26000: return QStringLiteral("WX4 RVX5 DG");
    case 26001: return QStringLiteral("WX4 RVX5 DT");
    case 26002: return QStringLiteral("WX2 RVX5 DM");
    case 26003: return QStringLiteral("WX2 RVX5 F");
    case 26004: return QStringLiteral("WX2 RVX5 SC");
    case 26005: return QStringLiteral("WX2 RVX5 DR");
    // Any other code, such as 25004, has no name.
    default: return QString();
    }
}
