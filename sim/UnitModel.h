#pragma once
// One simulated unit as its Modbus clients see it: the controller's holding registers (unit id 1),
// the add-on module's own registers (unit id 250), the controller's behaviour and the log of
// accepted writes. Pure: no sockets, no timers; the caller drives time with tick().
#include "core/Device.h"
#include "sim/Behaviour.h"
#include "sim/Registers.h"
#include "sim/SimulatedUnit.h"

#include <QDateTime>
#include <QList>
#include <QVector>
#include <array>

namespace sim {

class UnitModel {
public:
    static constexpr quint8 ControllerUnit = Device::ControllerUnit;
    static constexpr quint8 ModuleUnit = Device::ModuleUnit;
    static constexpr quint16 Signature1 = Device::SignatureWord1;   // "LM"
    static constexpr quint16 Signature2 = Device::SignatureWord2;   // "NS"
    static constexpr int ModuleRegisters = Device::ModuleVersionCount;   // 40001..40003 on unit id 250
    static constexpr int MaxLogged = 100000;       // the write log keeps the latest writes

    // An unknown model code gets the build of a 26000 but keeps its own code in 40003.
    explicit UnitModel(quint16 modelCode = 26000, FirmwareVersion fw = {}, quint32 seed = 1);

    quint16 modelCode() const { return m_model; }

    // Controller registers 40001..42000; 40000 and anything outside read 0 and ignore writes.
    quint16 reg(int reg) const { return m_regs.get(reg); }
    void setReg(int reg, quint16 value) { m_regs.set(reg, value); }
    const Registers &registers() const { return m_regs; }

    quint16 moduleReg(int reg) const;
    void setModuleVersion(int major, int minor, int patch);
    void setFirmware(FirmwareVersion fw);
    FirmwareVersion firmware() const { return m_fw; }
    void setSignatureValid(bool valid);
    void raiseAlarm(int reg, int bit);
    void setClock(const QDateTime &when);
    void setOutdoorTemperature(double celsius);

    // What a Modbus request may address. Unit ids other than 1 and 250 have no registers.
    static bool knownUnit(quint8 unitId) { return unitId == ControllerUnit || unitId == ModuleUnit; }
    bool inMap(quint8 unitId, int firstReg, int count) const;
    QVector<quint16> read(quint8 unitId, int firstReg, int count) const;   // within the map only
    // Stores the value, logs it and lets the controller react. False (nothing done, nothing
    // logged) when the register lies outside the map.
    bool write(quint8 unitId, int reg, quint16 value);

    QList<WriteRecord> writeLog() const { return m_log; }
    void clearWriteLog() { m_log.clear(); }

    // The unit's life: clock, fans, temperatures, counters. Does nothing while switched off.
    void tick(int elapsedMs);
    void setBehaviourRunning(bool running) { m_running = running; }
    bool behaviourRunning() const { return m_running; }
    void setNoise(bool on) { m_behaviour.setNoise(on); }
    bool initialising() const { return m_behaviour.initialising(); }

    // Settings back to the model's delivery state; identity, clock and counters stay.
    void factoryReset();

private:
    void writeIdentity();

    Registers m_regs;
    std::array<quint16, ModuleRegisters> m_module{{2, 1, 5}};
    quint16 m_model;
    FirmwareVersion m_fw;
    bool m_signatureValid = true;
    bool m_running = true;
    Behaviour m_behaviour;
    QList<WriteRecord> m_log;
};

} // namespace sim
