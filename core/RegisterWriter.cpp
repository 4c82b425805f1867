#include "core/RegisterWriter.h"

#include "core/RegisterImage.h"
#include "link/IdModBusClient.h"

bool WriteRegisterToUnit(TIdModBusClient &client, RegisterImage &image, int reg, qint16 value)
{
    if (!client.WriteRegister(reg, value))
        return false;
    image.setWord(reg, quint16(value));
    return true;
}
