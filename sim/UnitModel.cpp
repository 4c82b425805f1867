/*
 * Holds one simulated unit and changes it: the constructor writes the identity registers, applies
 * the model's preset, seeds the service counters and runs a minute of behaviour before it sets the
 * clock. Reads and writes coming from Modbus pass through inMap, so a request that leaves unit 1's
 * register range or the module's version words does nothing and returns empty or false. An
 * accepted write is logged first, then stored either in the module array or in the registers,
 * where Behaviour may react to it. Writing the on-command to the factory-reset register restores
 * the preset instead.
 */
#include "sim/UnitModel.h"

#include "sim/Clock.h"
#include "sim/Presets.h"

#include <cmath>

namespace sim {

namespace {

// Any code without a preset gets the 26000 preset, while writeIdentity still puts the caller's own
// code into the model register.
const Preset &presetFor(quint16 model)
{
    const Preset *p = findPreset(model);
    return p ? *p : *findPreset(26000);
}

constexpr int WarmUpSeconds = 60;

} // namespace

UnitModel::UnitModel(quint16 modelCode, FirmwareVersion fw, quint32 seed)
    : m_model(modelCode), m_fw(fw), m_behaviour(seed)
{
    writeIdentity();
    const Preset &p = presetFor(m_model);
    // The preset is applied after the identity registers are written, and Behaviour is configured
    // from the same preset, so the registers and the behaviour start from one build.
    applyPreset(m_regs, p);
    m_behaviour.configure(p);

    // A unit in service for a while: run time, and the filters some weeks into their interval.
    m_regs.set32(40081, 12000 + m_model % 1000);
    // These counters, like the run time just above (12000 for a 26000, 12014 for a 25014), are
    // written after the preset, so the warm-up ticks below start from them.
    m_regs.set32(40096, 300);
    m_regs.set32(40109, 3000);

    // Found running steadily: let a minute pass, then set the clock to the wall clock's.
    const QDateTime now = QDateTime::currentDateTime();
    // The clock is set before the warm-up so that the 60 one-second ticks run from the present.
    // The clock is then set again because those ticks have moved it on.
    ControllerClock::set(m_regs, now);
    for (int i = 0; i < WarmUpSeconds; ++i)
        m_behaviour.tick(m_regs, 1000);
    setClock(QDateTime::currentDateTime());
}

void UnitModel::writeIdentity()
{
    // With the signature switched off, both words read 0, and the model and firmware words are
    // still written.
    m_regs.set(Device::Signature1, m_signatureValid ? Signature1 : 0);
    m_regs.set(Device::Signature2, m_signatureValid ? Signature2 : 0);
    m_regs.set(Device::Model, m_model);
    m_regs.set(Device::FirmwareMajor, quint16(m_fw.major));
    m_regs.set(Device::FirmwareMinor, quint16(m_fw.minor));
    m_regs.set(Device::FirmwarePatch, quint16(m_fw.patch));
}

quint16 UnitModel::moduleReg(int reg) const
{
    constexpr int first = Device::ModuleVersionFirst;
    // Reads outside the module's words give 0. With three words starting at 40001, reg 40004 is
    // one past the end and returns 0.
    return reg >= first && reg < first + ModuleRegisters ? m_module[size_t(reg - first)] : 0;
}

void UnitModel::setModuleVersion(int major, int minor, int patch)
{
    m_module = {{quint16(major), quint16(minor), quint16(patch)}};
}

void UnitModel::setFirmware(FirmwareVersion fw)
{
    m_fw = fw;
    // Only the identity registers are rewritten. Behaviour and the other registers keep their
    // state.
    writeIdentity();
}

void UnitModel::setSignatureValid(bool valid)
{
    m_signatureValid = valid;
    writeIdentity();
}

void UnitModel::raiseAlarm(int reg, int bit)
{
    // A register outside 40300..40304 or a bit outside 0..15 is ignored without any report.
    if (reg >= 40300 && reg <= 40304 && bit >= 0 && bit <= 15)
        m_regs.setBit(reg, bit, true);
}

void UnitModel::setClock(const QDateTime &when)
{
    // The date and time fields are kept as given and only marked UTC, so 08:30 local time becomes
    // 08:30 on the controller with no offset applied.
    ControllerClock::set(m_regs, QDateTime(when.date(), when.time(), Qt::UTC));
}

void UnitModel::setOutdoorTemperature(double celsius)
{
    // Behaviour takes tenths of a degree, and lround rounds half away from zero: 8.25 gives 83 and
    // -3.25 gives -33.
    m_behaviour.setOutdoorMean(int(std::lround(celsius * 10)));
}

bool UnitModel::inMap(quint8 unitId, int firstReg, int count) const
{
    // An empty or negative count is outside the map, so read returns no words for it.
    if (count < 1)
        return false;
    // Inclusive last register: 40001 with count 3 gives 40003.
    const int last = firstReg + count - 1;
    if (unitId == ControllerUnit)
        return firstReg >= Registers::First && last <= Registers::Last;
    if (unitId == ModuleUnit)
        return firstReg >= Device::ModuleVersionFirst && last < Device::ModuleVersionFirst + ModuleRegisters;
    return false;
}

QVector<quint16> UnitModel::read(quint8 unitId, int firstReg, int count) const
{
    QVector<quint16> words;
    if (!inMap(unitId, firstReg, count))
        return words;
    words.reserve(count);
    for (int i = 0; i < count; ++i)
        words.append(unitId == ModuleUnit ? moduleReg(firstReg + i) : m_regs.get(firstReg + i));
    return words;
}

bool UnitModel::write(quint8 unitId, int reg, quint16 value)
{
    if (!inMap(unitId, reg, 1))
        return false;
    // Once MaxLogged entries are held, the oldest is dropped so the newest write always gets in.
    if (m_log.size() >= MaxLogged)
        m_log.removeFirst();
    m_log.append(WriteRecord{unitId, reg, value});
    // Module writes change only the version array. Behaviour never sees them.
    if (unitId == ModuleUnit) {
        m_module[size_t(reg - Device::ModuleVersionFirst)] = value;
        return true;
    }
    m_regs.set(reg, value);
    // The factory-reset register is stored, acted on only for CommandOn, and then set back to 0,
    // so it always reads 0 afterwards. Behaviour is not told about this write.
    if (reg == Device::FactoryReset) {
        if (value == Device::CommandOn)
            factoryReset();
        m_regs.set(Device::FactoryReset, 0);
        return true;
    }
    m_behaviour.written(m_regs, reg, value, m_running);
    return true;
}

void UnitModel::tick(int elapsedMs)
{
    // Nothing advances while behaviour is off or the elapsed time is 0 or negative, so the clock
    // stands still too.
    if (m_running && elapsedMs > 0)
        m_behaviour.tick(m_regs, elapsedMs);
}

void UnitModel::factoryReset()
{
    const Preset &p = presetFor(m_model);
    applyPreset(m_regs, p);
    // Raised alarms are cleared along with the settings.
    for (int a = 40300; a <= 40304; ++a)
        m_regs.set(a, 0);
    // The identity is written again after the preset, so signature, model and firmware keep their
    // current settings and do not take the preset's values.
    writeIdentity();
    if (m_running)
        m_behaviour.written(m_regs, 40426, m_regs.get(40426), true);
}

} // namespace sim
