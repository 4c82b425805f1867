#pragma once
// Model and option flags derived from the register image in every poll cycle.
#include "core/Device.h"
#include "core/RegisterImage.h"

#include <QtGlobal>

// The register names of the identity, the modes and the alarms are the device's.
namespace Registers = Device;

// Firmware version as one number: major * 100 + minor * 10 + patch (2.5.0 is 250).
quint32 FirmwareVersionNumber(const RegisterImage &image);

struct DerivedState {
    // option flags
    bool ECO = false, BW_NO_SENSOR = false, FANS_2 = false, RO = false;
    qint16 BYPASSSTATUS = 0;
    bool BYPASSMOD = false, POST_HEAT = false, POST_HEAT_BA = false, POST_HEAT_BA_INT = false,
         POST_HEAT_BA_EXT = false, POST_COOL = false, FREE_COOL = false, PRE_HEAT = false,
         PRE_HEAT_BA = false, COIL_POST_HEAT = false, COIL_POST_COOL = false, COMFORT = false;
    qint32 RECTYPE = 0, FANTYPE = 0;
    // model families
    bool HRMURAL = false, L_S = false, SF = false, SF1 = false, SF2D = false, SF2I = false, SF2 = false,
         REC_HR = true, SC = false, DG = false, DT = false, DM = false, F = false, DL = false, CPT = false,
         DR = false;
    bool COMPATIBLE_24 = false;
    bool DeviceSignatureOk = false;

    bool operator==(const DerivedState &) const = default;
};

// Evaluates the flags top to bottom (later ones use earlier ones), then the signature check.
// Pure; never fails.
DerivedState RefreshVariables(const RegisterImage &image);
