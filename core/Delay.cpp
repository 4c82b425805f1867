/*
 * Waits without freezing the interface by running a nested event loop that a precise single-shot
 * timer quits.
 */
#include "core/Delay.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

void Delay(qint64 ms)
{
    if (ms <= 0) {
        QCoreApplication::processEvents();
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(int(ms), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}
