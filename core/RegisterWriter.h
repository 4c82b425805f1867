#pragma once
// The one way the terminal writes to the unit: one holding register per write; when the unit
// accepts, the image takes the value at once so that later steps see it. A refused write
// returns false and leaves the image alone; a socket failure raises to the caller.
#include <QtGlobal>

class TIdModBusClient;
class RegisterImage;

bool WriteRegisterToUnit(TIdModBusClient &client, RegisterImage &image, int reg, qint16 value);
