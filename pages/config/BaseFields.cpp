/*
 * Declares the Base tab's setting editors as rows of a SettingEditors table, each tying a control
 * name to a register and its limits and follow-up behaviour. The CA and LS pages reuse the same
 * pressure-alarm and temperature registers under different control names. One declaration function
 * therefore serves every such sub-page, given that sub-page's names.
 */
#include "pages/config/BaseFields.h"

#include "core/Device.h"

using namespace Editors;

namespace BaseFields {

// Both alarm sub-pages go through DeclarePressureAlarm and write the same registers; only the
// control names, the label prefix and the notice text (305 or 311) differ.
const AlarmNames CaAlarm{"CA2", "Switch1", "NumberBox19", "NumberBox97", "NumberBox20", "NumberBox21", "Button1", 305};
const AlarmNames LsAlarm{"LS2", "Switch2", "NumberBox24", "NumberBox98", "NumberBox23", "NumberBox22", "Button2", 311};

// All four temperature sub-pages go through DeclareTemperatures and so edit the same registers;
// only the control names keep the pages' fields apart.
const TemperatureNames CaTemperatures{"CA3", {"NumberBox25", "NumberBox26", "NumberBox27"}};
const TemperatureNames LsTemperatures{"LS3", {"NumberBox30", "NumberBox29", "NumberBox28"}};
const TemperatureNames CPsTemperatures{"CPs3", {"NumberBox31", "NumberBox32", "NumberBox33"}};
const TemperatureNames CPfTemperatures{"CPf3", {"NumberBox94", "NumberBox95", "NumberBox96"}};

const QStringList CaMainFields{"NumberBox1", "NumberBox2", "NumberBox3", "NumberBox4",
                               "NumberBox85", "NumberBox86", "NumberBox87"};
const QStringList LsMainFields{"NumberBox5", "NumberBox7", "NumberBox6", "NumberBox8", "Switch3", "NumberBox9",
                               "Switch4", "NumberBox10", "ComboBoxConfigLS010VK3", "NumberBox11", "NumberBox12"};

void DeclareModeSelector(SettingEditors &e, std::function<int(int)> value, std::function<void(int)> shown)
{
    // A single combo on register 40426; what an item writes and which page follows are left to the
    // two callbacks.
    e.add(TagCombo{ModeSelector, 40426, std::move(value), std::move(shown)});
}

void DeclareCaMain(SettingEditors &e)
{
    // The ratio row links all three derived exhaust rows, while each supply step links only its
    // own: a write to NumberBox2 refreshes NumberBox85 alone.
    e.add({
        // The ratio and the supply steps recompute the derived exhaust steps after a write.
        NumberField{ "NumberBox1", 40427, Encoding::Integer, 5, 999, 0, 5, Target::Fixed,
                    Linked{ "NumberBox85", "NumberBox86", "NumberBox87"}},
        { "NumberBox2", 40428, Encoding::Integer, 0, 99999, 0, 100, Target::Fixed, Linked{ "NumberBox85"}},
        { "NumberBox3", 40429, Encoding::Integer, 0, 99999, 0, 100, Target::Fixed, Linked{ "NumberBox86"}},
        { "NumberBox4", 40430, Encoding::Integer, 0, 99999, 0, 100, Target::Fixed, Linked{ "NumberBox87"}},
        // A second fan with a sensor of its own (SF2I) has its own steps; otherwise they follow.
        { "NumberBox85", 40451, Encoding::Integer, 0, 99999, 0, 100, Target::Fixed, Gated{40428}},
        { "NumberBox86", 40452, Encoding::Integer, 0, 99999, 0, 100, Target::Fixed, Gated{40429}},
        { "NumberBox87", 40453, Encoding::Integer, 0, 99999, 0, 100, Target::Fixed, Gated{40430}},
    });
}

// k3Changed goes to the K3 combo, whose three items write 40505 = 0; 40505 = 1 with 40584 = 0; and
// 40505 = 1 with 40584 = 1, the same pairs BaseMode::K3Index reads back as items 0, 1 and 2.
void DeclareLsMain(SettingEditors &e, std::function<void(int)> k3Changed)
{
    // NumberBox11 writes the same register 40427 as CA's NumberBox1, with the same limits, but
    // names no linked rows, so its write refreshes no other row.
    e.add({
        NumberField{ "NumberBox5", 40438, Encoding::Tenths, 0, 10, 1, 0.1},
        { "NumberBox7", 40440, Encoding::Integer, 0, 99999, 0, 100},
        { "NumberBox6", 40439, Encoding::Tenths, 0, 10, 1, 0.1},
        { "NumberBox8", 40441, Encoding::Integer, 0, 99999, 0, 100},
        { "NumberBox9", 40502, Encoding::Tenths, 0, 10, 1, 0.1},
        { "NumberBox10", 40504, Encoding::Tenths, 0, 10, 1, 0.1},
        { "NumberBox11", 40427, Encoding::Integer, 5, 999, 0, 5},
        { "NumberBox12", 40442, Encoding::Integer, 1, 100, 0, 5},
    });
    // The voltage box appears as the switch is turned on, before the unit answers.
    e.add({
        SwitchField{ "Switch3", 40501, Switch::DependentsFirst{ "NumberBox9"}},
        { "Switch4", 40503, Switch::DependentsFirst{ "NumberBox10"}},
    });
    // No / exhaust / supply: the signal flag 40505 first, then which fan it drives.
    e.add(CodeCombo{K3Selector, 40505, {}, {{{40505, 0}}, {{40505, 1}, {40584, 0}}, {{40505, 1}, {40584, 1}}},
                    std::move(k3Changed)});
}

void DeclarePressureAlarm(SettingEditors &e, const AlarmNames &n)
{
    e.add(SwitchField{n.alarmSwitch, 40431});
    // The exhaust reference 40436 is linked from the reference 40434 and gated on it, as the CA
    // exhaust steps are on their supply steps.
    e.add({
        NumberField{n.reference, 40434, Encoding::Integer, 0, 99999, 0, 100, Target::Fixed, Linked{n.referenceExhaust}},
        {n.referenceExhaust, 40436, Encoding::Integer, 0, 99999, 0, 100, Target::Fixed, Gated{40434}},
        {n.maxPressure, 40432, Encoding::Integer, 0, 999, 0, 5},
        {n.maxPressureExhaust, 40433, Encoding::Integer, 0, 999, 0, 5},
    });
    // The unit measures the pressures at the reference airflow the operator set.
    e.add(CommandButton{n.initialise, Device::PressureReferenceInit, CopyThenStart{40434, Device::InitAirflowFirstSide}});
}

void DeclareTemperatures(SettingEditors &e, const TemperatureNames &n)
{
    // Row 1 always edits 40425; rows 2 and 3 carry firmware options 40590 and 40591, the same
    // registers TemperatureRows picks under neutral band.
    e.add({
        NumberField{n.rows[0], 40425, Encoding::Tenths, 0, 99.9, 1, 0.5},
        // Under neutral-band regulation rows 2 and 3 hold the band's limits.
        {n.rows[1], 40447, Encoding::Tenths, 0, 99.9, 1, 0.5, Target::ByFirmwareOption{40590}},
        {n.rows[2], 40454, Encoding::Tenths, 0, 99.9, 1, 0.5, Target::ByFirmwareOption{40591}},
    });
}

} // namespace BaseFields
