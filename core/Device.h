#pragma once
// What the terminal relies on the unit for, in one place: how it is addressed, how it proves it
// is a unit controller, how much one read may carry, and the registers that are commands or that
// no poll block reads. The meaning of the other registers stays with the code that shows them.
// The simulator includes this too, so that it and the terminal cannot drift apart.
#include <QtGlobal>

namespace Device {

// Modbus TCP at the module's address. Unit identifier 1 is the controller; 250 is the LAN/Wifi
// module itself, which answers for its own version registers only.
constexpr quint16 DefaultPort = 502;
constexpr quint8 ControllerUnit = 1;
constexpr quint8 ModuleUnit = 250;
// Function 3 carries at most this many registers per request.
constexpr int MaxReadRegisters = 125;
// Register R travels as wire address R - BaseRegister.
constexpr int BaseRegister = 40001;

// Identity: a device that does not hold the signature in 40001/40002 is no unit controller.
constexpr int Signature1 = 40001;
constexpr int Signature2 = 40002;
constexpr quint16 SignatureWord1 = 19533;   // 0x4C4D
constexpr quint16 SignatureWord2 = 20051;   // 0x4E53
constexpr int Model = 40003;
constexpr int FirmwareMajor = 40005;
constexpr int FirmwareMinor = 40006;
constexpr int FirmwarePatch = 40007;

constexpr int CurrentMode = 40052;
constexpr int OperatingMode = 40426;
constexpr int FactoryPin = 40576;

// Alarm words: 16 alarm bits each, alarm n = 16 * (register - FirstAlarm) + bit.
constexpr int FirstAlarm = 40300;
constexpr int AlarmWords = 5;

// Command registers: the controller acts when CommandOn is written, then reads 0 again. No poll
// block reads 40250..40257, so the image holds only what was written on this connection.
constexpr quint16 CommandOn = 1;
constexpr int AlarmReset = 40250;
constexpr int FactoryReset = 40251;
constexpr int FanRunTimeReset = 40252;
// The pressure-reference initialisation, also the pressure-maintenance reset.
constexpr int PressureReferenceInit = 40253;
// Airflow of an initialisation, first side (supply / fan 1) and second side (exhaust / fan 2).
constexpr int InitAirflowFirstSide = 40254;
constexpr int InitAirflowSecondSide = 40257;
constexpr int CPfInit = 40255;
constexpr int CPsInit = 40256;
constexpr int FirstCommand = 40250;
constexpr int LastCommand = 40257;

// Maintenance reminders: the counters start again from 0 when CommandOn is written.
constexpr int Maintenance3MonthReset = 40460;
constexpr int Maintenance12MonthReset = 40461;

// The module's own version (major, minor, patch), on ModuleUnit.
constexpr int ModuleVersionFirst = 40001;
constexpr int ModuleVersionCount = 3;

// Sensor settings beyond the last poll block: "AF dPA" (0 off, 1 on), then the CP and the CA
// sensor (0 "0 - 10 V", 1 "COM"). Read once after each connection.
constexpr int AntiFrostDpa = 40610;
constexpr int CpSensor = 40611;
constexpr int CaSensor = 40612;
constexpr int SensorSettingsFirst = AntiFrostDpa;
constexpr int SensorSettingsCount = 3;

} // namespace Device
