#pragma once
// What the facade, the Modbus server, the discovery responder and the behaviour timer share.
// Everything in it is guarded by the one mutex.
#include "sim/SimulatedUnit.h"
#include "sim/UnitModel.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>

namespace sim {

struct UnitState {
    UnitState(quint16 modelCode, FirmwareVersion fw, quint32 seed, QByteArray macAddress)
        : model(modelCode, fw, seed), mac(std::move(macAddress))
    {
    }

    mutable QMutex mutex;
    UnitModel model;
    QByteArray mac;             // 6 bytes
    Faults faults;
    // The module leaves requests to its own unit id unanswered (the controller still answers).
    bool moduleSilent = false;
    // How long the unit takes no connection after an alarm reset (it restarts its link).
    int alarmResetDowntimeMs = 0;
    int requestCount = 0;
    QList<RequestRecord> requestLog;
    struct Served {
        QList<quint16> words;
        quint64 serial = 0;
    };
    QHash<int, Served> served;     // by first register of the read
    QByteArray lastReply;       // the last reply frame sent, for stale copies
};

} // namespace sim
