#pragma once
// A frozen simulated unit on loopback and a terminal whose settings point at it, so that the
// terminal never aims at its default address; the catalogue is open and the device search off.
#include "frame/Terminal.h"
#include "sim/SimulatedUnit.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <memory>

namespace LoopbackUnit {

inline void start(const QString &configRoot, std::unique_ptr<sim::SimulatedUnit> &unit, std::unique_ptr<Terminal> &t,
                  quint16 model = 26000)
{
    unit = std::make_unique<sim::SimulatedUnit>(model);
    unit->setBehaviourRunning(false);
    const quint16 port = unit->start();
    QVERIFY(port);
    QDir().mkpath(configRoot + "/Vantor4HR.ini");
    QFile f(configRoot + "/Vantor4HR.ini/Vantor4HR.ini");
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QStringLiteral("[Com]\nIPCom=127.0.0.1\nPortCom=%1\n").arg(port).toUtf8());
    f.close();
    t = std::make_unique<Terminal>(QStringLiteral("Vantor4HR"));
    t->searchDevices = [] { return QStringList(); };
    QVERIFY(t->catalogue.open());
}

} // namespace LoopbackUnit
