#pragma once
// The unit as the pages see it: the register image with what of it was read and when, the
// derived state, the connection, writes queued behind the exchange in flight, and the poll's
// rhythm. Page models and editors depend on this, never on the terminal that assembles it.
#include "core/AlarmReset.h"
#include "core/DerivedState.h"
#include "core/ModuleVersion.h"
#include "core/RegisterImage.h"
#include "core/RegisterWriter.h"

#include <QObject>
#include <functional>

class TIdModBusClient;
class Poller;

class UnitSession : public QObject {
    Q_OBJECT
public:
    UnitSession(TIdModBusClient &client, RegisterImage &image, Poller &poller, QObject *parent = nullptr);

    RegisterImage &image;
    const DerivedState &state() const;
    void RefreshVariables();

    bool connected() const;
    // A reply has been awaited for more than half a second.
    bool waiting() const;
    // Exchanges in flight or waiting for their turn.
    int pending() const;

    // One register, queued behind the exchange in flight; the image takes the value when the
    // unit accepts, before `done` runs.
    void write(int reg, qint16 value, WriteDone done = {});
    // Runs `step` between two poll cycles (at once when none runs).
    void betweenCycles(std::function<void()> step);
    // The poll timer held while a sequence of writes goes out, and let go again.
    void holdPoll();
    void resumePoll();

    // The registers no poll block reads but the pages show (the sensor settings 40610..40612),
    // read once into the image; the terminal asks for them when a connection opens. `done(ok)`
    // runs when the reply is in.
    void readOutsidePolls(std::function<void(bool ok)> done = {});
    // The register inspector's own requests: any block read, any register written, and the image
    // left as it is (the next poll shows a written register when it is polled). `done` gets
    // the client's result (its words for a read).
    void inspect(int reg, int count, std::function<void(const ModbusResult &)> done);
    void inspectWrite(int reg, quint16 value, std::function<void(const ModbusResult &)> done);

    // "Reset alarms": the reset, its reconnection, whether it runs and how it ended.
    AlarmReset &alarmReset() { return m_alarmReset; }
    // The module's version, read when the version page opens.
    ModuleVersionReader &moduleVersion() { return m_moduleVersion; }

    // Sent by the terminal when the connection closed, before the screens react.
    void announceConnectionLost() { emit connectionLost(); }

signals:
    void connectionLost();

private:
    TIdModBusClient &m_client;
    Poller &m_poller;
    AlarmReset m_alarmReset;
    ModuleVersionReader m_moduleVersion;
};
