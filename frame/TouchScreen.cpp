/*
 * Decides whether a touch screen is present from the kernel's input device listing, reading it as
 * blank-line-separated device blocks. A device counts only when its block names a touch screen and
 * reports absolute axes.
 */
#include "frame/TouchScreen.h"

#include <QFile>
#include <QStringList>

bool HasTouchScreen(const QString &inputDevices)
{
    // One block per device; a touch screen names itself so and reports absolute positions.
    const QStringList blocks = inputDevices.split(QStringLiteral("\n\n"), Qt::SkipEmptyParts);
    for (const QString &block : blocks) {
        const bool named = block.contains(QLatin1String("touchscreen"), Qt::CaseInsensitive)
            || block.contains(QLatin1String("touch screen"), Qt::CaseInsensitive);
        // Both tests are required: a block naming a touchscreen without a "B: ABS=" line does not
        // count.
        const bool absolute = block.contains(QLatin1String("B: ABS="));
        if (named && absolute)
            return true;
    }
    return false;
}

bool MachineHasTouchScreen()
{
    QFile f(QStringLiteral("/proc/bus/input/devices"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    return HasTouchScreen(QString::fromLocal8Bit(f.readAll()));
}
