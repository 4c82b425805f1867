/*
 * Derives a DerivedState from one RegisterImage. Each flag compares register words with fixed
 * values or model codes. Several flags combine flags set earlier, so the order of the assignments
 * matters. The firmware version number and the two signature words complete the state.
 */
#include "core/DerivedState.h"

#include <initializer_list>

namespace {
// A linear search through a short list; an empty list gives false.
bool oneOf(quint16 v, std::initializer_list<int> set)
{
    for (int s : set)
        if (v == s)
            return true;
    return false;
}
} // namespace

quint32 FirmwareVersionNumber(const RegisterImage &image)
{
    // For example, firmware 4.1.3 gives 4 * 100 + 1 * 10 + 3 = 413.
    return quint32(image.word(Registers::FirmwareMajor)) * 100 + quint32(image.word(Registers::FirmwareMinor)) * 10
        + quint32(image.word(Registers::FirmwarePatch));
}

DerivedState RefreshVariables(const RegisterImage &im)
{
    DerivedState s;
    const quint16 model = im.word(Registers::Model);
    // Read once and shared by the post-heat, pre-heat and coil flags below.
    const quint16 heaterConfig = im.word(40550);

    s.ECO = im.word(40026) == 1;
    // Uses ECO, which must therefore be assigned before this line.
    s.BW_NO_SENSOR = (im.word(40031) == 0 && s.ECO) || im.word(40028) == 1;
    s.FANS_2 = im.word(40423) == 2;
    s.RO = im.word(40027) == 1;
    s.BYPASSSTATUS = im.signedWord(40084);
    s.BYPASSMOD = im.word(40025) == 1;
    s.POST_HEAT = im.word(40089) != 0;
    s.POST_HEAT_BA = (s.POST_HEAT && im.word(40023) == 2) || oneOf(heaterConfig, {1, 3, 4, 8, 9});
    s.POST_HEAT_BA_INT = im.word(40023) == 2;
    // Depends on both POST_HEAT_BA and POST_HEAT_BA_INT, so it must come after them.
    s.POST_HEAT_BA_EXT = s.POST_HEAT_BA && !s.POST_HEAT_BA_INT;
    s.POST_COOL = im.word(40090) != 0;
    s.FREE_COOL = (s.BYPASSMOD && oneOf(im.word(40562), {1, 2})) || s.RO;
    s.PRE_HEAT = im.word(40022) != 0;
    s.PRE_HEAT_BA = oneOf(heaterConfig, {7, 8, 9});
    s.COIL_POST_HEAT = im.word(40023) != 0 || oneOf(heaterConfig, {1, 3, 4, 5, 6, 8, 9, 10, 11});
    s.COIL_POST_COOL = oneOf(heaterConfig, {2, 3, 4, 6, 9, 11});
    // Must follow the three flags it combines.
    s.COMFORT = s.COIL_POST_HEAT || s.COIL_POST_COOL || s.FREE_COOL;
    s.RECTYPE = im.long32(40020);
    s.FANTYPE = im.long32(40050);
    s.HRMURAL = oneOf(model, {25019, 26002, 26005});
    s.L_S = im.word(40585) == 1;
    s.SF = oneOf(model, {25002, 25014, 26003, 26004});
    // The SF1, SF2D and SF2I variants apply only to models in the SF list, so SF is computed
    // first.
    s.SF1 = s.SF && im.word(40423) == 1;
    s.SF2D = s.SF && im.word(40423) == 2 && im.word(40443) == 0;
    s.SF2I = s.SF && im.word(40423) == 2 && im.word(40443) == 2;
    s.SF2 = s.SF2D || s.SF2I;
    // The inverse of SF; it starts true in the struct, and this line sets it false for the SF
    // models.
    s.REC_HR = !s.SF;
    s.SC = oneOf(model, {25014, 26004});
    s.DG = oneOf(model, {25000, 26000});
    s.DT = oneOf(model, {25009, 26001});
    s.DM = oneOf(model, {25019, 26002});
    s.F = oneOf(model, {25002, 26003});
    s.DL = model == 25001;
    s.CPT = model == 25003;
    s.DR = model == 26005;

    const quint32 version = FirmwareVersionNumber(im);
    // For example, model 26002 on firmware 4.1.3 (413) is compatible, while 4.1.2 (412) is not. A
    // model not listed here is never compatible.
    s.COMPATIBLE_24 = (model == 26000 && version >= 272) || (model == 26001 && version >= 262)
        || (model == 26002 && version >= 413) || (model == 26005 && version >= 401);

    // Both words must match; one alone leaves the check false.
    s.DeviceSignatureOk = im.word(Registers::Signature1) == Registers::SignatureWord1
        && im.word(Registers::Signature2) == Registers::SignatureWord2;
    return s;
}
