/*
 * Holds the pure rules of the quick commands: the catalogue text for a control-source code, the
 * heating and cooling battery states taken from contacts and "off" registers, the comfort tag, and
 * the register writes for each step of a comfort-button press. JudgeBatteries produces the
 * Batteries that both ComfortTagFor and ComfortStep read. In both, the last matching rule wins.
 * Nothing here reads or writes registers: the caller passes in the values it read and carries out
 * the writes that come back.
 */
#include "pages/monitoring/QuickCommands.h"

#include <optional>

namespace QuickCommands {

// A code that is not in the table, 0 included, gives 0. Codes 5 and 6 share the same text.
int ControlSourceText(quint16 source)
{
    struct Row {
        quint16 source;
        int text;
    };
    static constexpr Row Sources[] = {
        {1, 146},  // Alarm
        {2, 255},  // Fire alarm
        {3, 147},  // RC
        {4, 148},  // Contact
        {5, 11},   // Timetable
        {6, 11},
        {7, 149},  // App
        {8, 47},   // Bypass
        {9, 65},   // Boost
        {10, 150}, // Modbus
        {11, 151}, // KNX
    };
    for (const Row &r : Sources)
        if (r.source == source)
            return r.text;
    return 0;
}

Batteries JudgeBatteries(bool contactCoolingOff, bool contactHeatingOff, quint16 coolingOffReg, quint16 heatingOffReg)
{
    Batteries b;
    // On and off are not complements. A contact forces off whatever the register holds. A register
    // value other than 0 or 1 with no contact leaves the battery neither on nor off, and then
    // ComfortTagFor keeps the tag it was given.
    b.heatingOff = contactHeatingOff || heatingOffReg == 1;
    b.heatingOn = !contactHeatingOff && heatingOffReg == 0;
    b.coolingOff = contactCoolingOff || coolingOffReg == 1;
    b.coolingOn = !contactCoolingOff && coolingOffReg == 0;
    return b;
}

int ComfortTagFor(int tag, const Unit &u, const Batteries &b, quint16 autoChangeover)
{
    // Later rules override earlier ones.
    if (u.postHeat && u.postCool) {
        if (b.heatingOn)
            tag = ComfortHeating;
        if (b.heatingOff && b.coolingOn)
            tag = ComfortCooling;
        // On a unit with both batteries and the heating battery on, changeover 1 turns the heating
        // tag set above into automatic.
        if (u.compatible24 && autoChangeover == 1)
            tag = ComfortAuto;
        if (b.heatingOff && b.coolingOff)
            tag = ComfortOff;
    } else if (u.postHeat) {
        if (b.heatingOn)
            tag = ComfortHeating;
        if (b.heatingOff)
            tag = ComfortOff;
    } else if (u.postCool) {
        if (b.coolingOn && b.heatingOff)
            tag = ComfortCooling;
        // On a cooling-only unit, a heating battery that reads on shows as off, because cooling
        // counts only while heating is off.
        if (b.coolingOff || b.heatingOn)
            tag = ComfortOff;
    }
    return tag;
}

namespace {
// Both batteries: heating -> cooling -> automatic (changeover firmware) -> off -> heating.
// The last matching rule chooses the writes; a rule whose condition names the changeover
// register applies to any unit.
QList<Write> step1(const Unit &u, const Batteries &b, quint16 autoChangeover)
{
    // The optional lets a later rule replace the earlier writes as a whole. The last rule, both
    // batteries off, has no both-batteries condition either. If no rule matches, the result is an
    // empty list.
    std::optional<QList<Write>> chosen;
    const bool both = u.postHeat && u.postCool;
    // Example: on a unit with both batteries that is not COMPATIBLE_24, heating on writes only
    // HeatingOff = 1. The next refresh then reads heating off and cooling on, which is the cooling
    // tag.
    if (both && b.heatingOn)
        chosen = u.compatible24 ? QList<Write>{{HeatingOff, 1}, {AutoChangeover, 0}}
                                : QList<Write>{{HeatingOff, 1}};
    if (both && b.heatingOff && b.coolingOn)
        chosen = u.compatible24 ? QList<Write>{{AutoChangeover, 1}, {CoolingOff, 0}, {HeatingOff, 0}}
                                : QList<Write>{{CoolingOff, 1}, {HeatingOff, 1}};
    if (u.compatible24 && autoChangeover == 1)
        chosen = QList<Write>{{CoolingOff, 1}, {HeatingOff, 1}, {AutoChangeover, 0}};
    if (b.heatingOff && b.coolingOff)
        chosen = u.compatible24 ? QList<Write>{{CoolingOff, 0}, {HeatingOff, 0}, {AutoChangeover, 0}}
                                : QList<Write>{{CoolingOff, 0}, {HeatingOff, 0}};
    return chosen.value_or(QList<Write>{});
}

// Heating only: heating <-> off.
QList<Write> step2(const Unit &u, const Batteries &b)
{
    QList<Write> chosen;
    // Only a unit with the heating battery alone gets writes here; any other unit gets an empty
    // list.
    if (!(u.postHeat && !u.postCool))
        return chosen;
    if (b.heatingOn)
        chosen = {{HeatingOff, 1}};
    // heatingOn and heatingOff exclude each other, so at most one write is chosen. A register
    // value that is neither 0 nor 1 gives none.
    if (b.heatingOff)
        chosen = {{HeatingOff, 0}};
    return chosen;
}

// Cooling only: cooling <-> off.
QList<Write> step3(const Unit &u, const Batteries &b)
{
    QList<Write> chosen;
    if (!(u.postCool && !u.postHeat))
        return chosen;
    if (b.coolingOn && b.heatingOff)
        chosen = {{CoolingOff, 1}};
    // Turning cooling on also writes HeatingOff = 1, because ComfortTagFor shows cooling only
    // while heating is off.
    if (b.coolingOff || b.heatingOn)
        chosen = {{CoolingOff, 0}, {HeatingOff, 1}};
    return chosen;
}
} // namespace

QList<Write> ComfortStep(int step, const Unit &unit, const Batteries &b, quint16 autoChangeover)
{
    // A step outside 1..3 gives an empty list.
    switch (step) {
    case 1:
        return step1(unit, b, autoChangeover);
    case 2:
        return step2(unit, b);
    case 3:
        return step3(unit, b);
    default:
        return {};
    }
}

} // namespace QuickCommands
