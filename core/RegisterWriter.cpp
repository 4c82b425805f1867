#include "core/RegisterWriter.h"

#include "core/RegisterImage.h"
#include "link/IdModBusClient.h"

void WriteRegisterToUnit(TIdModBusClient &client, RegisterImage &image, int reg, qint16 value, WriteDone done)
{
    // The image belongs to the connection the write went out on: a reply that comes after a
    // reconnection to another unit must not patch that unit's image.
    const quint64 connection = client.connectionNumber();
    client.WriteRegister(reg, value, [&client, &image, reg, value, connection, done = std::move(done)](const ModbusResult &r) {
        if (r.ok() && client.connectionNumber() == connection)
            image.setWord(reg, quint16(value));
        if (done)
            done(r);
    });
}
