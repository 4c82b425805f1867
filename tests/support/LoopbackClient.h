#pragma once
// A frozen simulated unit on loopback and a client connected to it, quick to give up (300 ms):
// the start of the tests of the link and the poll.
#include "link/IdModBusClient.h"
#include "sim/SimulatedUnit.h"

#include <QtTest>

#include <memory>

namespace LoopbackClient {

inline void connect(std::unique_ptr<sim::SimulatedUnit> &unit, TIdModBusClient &client, quint16 model = 26000,
                    sim::FirmwareVersion fw = {})
{
    unit = std::make_unique<sim::SimulatedUnit>(model, fw);
    unit->setBehaviourRunning(false);
    const quint16 port = unit->start();
    QVERIFY(port);
    client.Host = QStringLiteral("127.0.0.1");
    client.Port = port;
    client.TimeOut = 300;
    client.Connect();
}

} // namespace LoopbackClient
