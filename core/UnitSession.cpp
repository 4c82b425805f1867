/*
 * Gives pages a single object for the unit: reads and writes go through the shared Modbus client,
 * while the derived state, its refresh and the timer controls come from the poller.
 * readOutsidePolls fetches the sensor-settings block into the image on demand. inspect and
 * inspectWrite go straight to the client and leave the image alone.
 */
#include "core/UnitSession.h"

#include "core/Device.h"
#include "core/Poller.h"
#include "link/IdModBusClient.h"

UnitSession::UnitSession(TIdModBusClient &client, RegisterImage &image_, Poller &poller, QObject *parent)
    : QObject(parent), image(image_), m_client(client), m_poller(poller), m_alarmReset(client, image_, poller),
      m_moduleVersion(client, poller)
{
}

void UnitSession::readOutsidePolls(std::function<void(bool)> done)
{
    // Captured before the request so that a reply arriving after a reconnection is dropped and
    // reported as done(false).
    const quint64 connection = m_client.connectionNumber();
    m_client.ReadHoldingRegisters(Device::SensorSettingsFirst, Device::SensorSettingsCount,
                                  [this, connection, done = std::move(done)](const ModbusResult &r) {
                                      // Words of a connection that is gone belong to no image.
                                      const bool ok = r.ok() && m_client.connectionNumber() == connection;
                                      if (ok)
                                          image.store(Device::SensorSettingsFirst, r.words);
                                      if (done)
                                          done(ok);
                                  });
}

void UnitSession::inspect(int reg, int count, std::function<void(const ModbusResult &)> done)
{
    // The raw reply goes to the caller; the image is not updated.
    m_client.ReadHoldingRegisters(reg, count, std::move(done));
}

void UnitSession::inspectWrite(int reg, quint16 value, std::function<void(const ModbusResult &)> done)
{
    // The bit pattern is kept: 0xFFFF goes out as -1. Unlike write(), an accepted value does not
    // patch the image.
    m_client.WriteRegister(reg, qint16(value), std::move(done));
}

const DerivedState &UnitSession::state() const
{
    return m_poller.state();
}

void UnitSession::RefreshVariables()
{
    m_poller.RefreshVariables();
}

bool UnitSession::connected() const
{
    return m_client.Connected();
}

bool UnitSession::waiting() const
{
    return m_client.waiting();
}

int UnitSession::pending() const
{
    return m_client.pending();
}

void UnitSession::write(int reg, qint16 value, WriteDone done)
{
    WriteRegisterToUnit(m_client, image, reg, value, std::move(done));
}

void UnitSession::betweenCycles(std::function<void()> step)
{
    m_poller.BetweenCycles(std::move(step));
}

void UnitSession::holdPoll()
{
    // Stops only the timer; the poller's hold count is untouched, so a tick cannot start a cycle
    // until resumePoll.
    m_poller.Timer1().stop();
}

void UnitSession::resumePoll()
{
    // start() without an argument reuses the interval the timer already has.
    m_poller.Timer1().start();
}
