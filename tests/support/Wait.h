#pragma once
// Waiting for the terminal's asynchronous steps in tests: exchanges complete by signal, so a test
// runs the event loop until what it started is over.
#include "core/Poller.h"
#include "link/IdModBusClient.h"

#include <QtTest>

namespace Wait {

// Until the client has nothing in flight or waiting, and no poll or cycle runs.
inline bool idle(TIdModBusClient &client, Poller *poller = nullptr, int timeoutMs = 10000)
{
    return QTest::qWaitFor([&] { return client.pending() == 0 && (!poller || !poller->busy()); }, timeoutMs);
}

// Runs the normal (or full) poll and returns whether it was good; -1 when it never ended.
inline int poll(Poller &poller, bool full = false, int timeoutMs = 20000)
{
    bool done = false, good = false;
    const auto finished = [&](bool g) {
        good = g;
        done = true;
    };
    if (full)
        poller.GetModBusTS(finished);
    else
        poller.GetModBus(finished);
    if (!QTest::qWaitFor([&] { return done; }, timeoutMs))
        return -1;
    return good ? 1 : 0;
}

// One tick of the poll timer, waited for to its end.
inline bool cycle(Poller &poller, int timeoutMs = 20000)
{
    poller.Timer1Timer();
    return QTest::qWaitFor([&] { return !poller.cycleRunning(); }, timeoutMs);
}

// One exchange, waited for.
inline ModbusResult read(TIdModBusClient &client, int reg, int count, int timeoutMs = 20000)
{
    ModbusResult result;
    bool done = false;
    client.ReadHoldingRegisters(reg, count, [&](const ModbusResult &r) {
        result = r;
        done = true;
    });
    QTest::qWaitFor([&] { return done; }, timeoutMs);
    return result;
}

inline ModbusResult write(TIdModBusClient &client, int reg, qint16 value, int timeoutMs = 20000)
{
    ModbusResult result;
    bool done = false;
    client.WriteRegister(reg, value, [&](const ModbusResult &r) {
        result = r;
        done = true;
    });
    QTest::qWaitFor([&] { return done; }, timeoutMs);
    return result;
}

} // namespace Wait
