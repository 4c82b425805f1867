#pragma once
// The one way the terminal writes to the unit: one holding register per write, queued behind
// the exchange in flight. When the unit accepts, the image takes the value before `done` runs,
// so that later steps see it; a refusal (no echo, an exception) leaves the image alone.
#include "link/ModbusResult.h"

#include <functional>
#include <QtGlobal>

class TIdModBusClient;
class RegisterImage;

using WriteDone = std::function<void(const ModbusResult &)>;

void WriteRegisterToUnit(TIdModBusClient &client, RegisterImage &image, int reg, qint16 value, WriteDone done = {});
