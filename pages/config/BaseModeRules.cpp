/*
 * Computes the Base tab's rules from the register image, the derived flags and the level view,
 * keeping no state. ModeList offers tags, PageOfTag picks a tag's page and ModeValue the number
 * written. Both fall back when the unit's flags rule out a tag's own page.
 */
#include "pages/config/BaseModeRules.h"

#include "core/Conversions.h"

namespace BaseMode {

namespace {
// Register numbers, plus the mode value that marks a running initialisation.
constexpr int CurrentMode = 40052;
constexpr int InitialisationRunning = 9;
constexpr int NeutralBandChosen = 40589;
constexpr int K3Signal = 40505;
constexpr int K3OnSupply = 40584;
} // namespace

QList<ModeItem> ModeList(const DerivedState &s)
{
    // Mode names are the controller's own abbreviations, the same in every language.
    QList<ModeItem> items{{QStringLiteral("OFF"), 0}};
    // A unit with BW_NO_SENSOR lists OFF, LS, CP, TQ; one with SF and its sensors lists OFF, CA,
    // LS, CPf, CP.
    if (!s.BW_NO_SENSOR)
        items.append({QStringLiteral("CA"), 1});
    items.append({QStringLiteral("LS"), 2});
    if (s.SF && !s.BW_NO_SENSOR)
        items.append({QStringLiteral("CPf"), 3});
    items.append({QStringLiteral("CP"), 4});
    if (s.BW_NO_SENSOR)
        items.append({QStringLiteral("TQ"), 6});
    return items;
}

int ModeValue(int tag, const DerivedState &s)
{
    switch (tag) {
    case 1:
    case 6:
        // Fans without their airflow sensor can only hold a torque.
        return s.BW_NO_SENSOR ? 6 : 1;
    case 3:
        // Tag 3 writes 3 only where the CPf page exists; otherwise it writes CP's 4, matching
        // PageOfTag's fall-back to CPsPage.
        return PageOfTag(3, s) == CPfPage ? 3 : 4;
    default:
        return tag;
    }
}

Page PageOfTag(int tag, const DerivedState &s)
{
    switch (tag) {
    case 0:
        return OffPage;
    case 1:
    case 6:
        return CaPage;
    case 2:
        return LsPage;
    case 3:
        return s.SF && !s.BW_NO_SENSOR ? CPfPage : CPsPage;
    case 4:
        return CPsPage;
    // Any other tag, such as 5, has no page.
    default:
        return NoPage;
    }
}

qint64 LinkedExhaust(quint16 supply, quint16 ratioPercent)
{
    // Supply 1000 at 95 % gives 950.
    return RoundHalfEven(double(supply) * ratioPercent * 0.01);
}

int K3Index(const RegisterImage &image)
{
    const quint16 signal = image.word(K3Signal), onSupply = image.word(K3OnSupply);
    // Any other pair, e.g. 40505 = 2, gives -1, which LsRowVisibility turns into unknown rows on a
    // REC_HR unit.
    if (signal == 0)
        return 0;
    if (signal == 1 && onSupply == 0)
        return 1;
    if (signal == 1 && onSupply == 1)
        return 2;
    return -1;
}

LsRows LsRowVisibility(const DerivedState &s, int k3Index)
{
    // REC_HR is checked before the fan flags, then SF2D, SF2I and SF1 in that order, so the first
    // set flag decides.
    if (s.REC_HR) {
        // The K3 input carries the signal of one fan: its ratio and sleep factor go with it.
        switch (k3Index) {
        case 0:
            return {true, true, true};
        case 1:
            return {true, false, false};
        case 2:
            return {true, true, false};
        default:
            return {};
        }
    }
    if (s.SF2D)
        return {true, true, true};
    if (s.SF2I)
        return {true, false, false};
    if (s.SF1)
        return {true, false, true};
    return {};
}

bool NeutralBand(const RegisterImage &image, const DerivedState &s)
{
    return s.COMPATIBLE_24 && image.word(NeutralBandChosen) == 1;
}

std::array<TemperatureRow, 3> TemperatureRows(const RegisterImage &image, const DerivedState &s)
{
    // Under neutral band both limit rows are always shown; otherwise rows 2 and 3 follow
    // COIL_POST_COOL and FREE_COOL.
    if (NeutralBand(image, s))
        return {{{393, 40425, s.COIL_POST_HEAT}, {394, 40590, true}, {395, 40591, true}}};
    return {{{105, 40425, s.COIL_POST_HEAT}, {106, 40447, s.COIL_POST_COOL}, {50, 40454, s.FREE_COOL}}};
}

InitialisationStatus Initialisation(const RegisterImage &image, const DerivedState &s)
{
    InitialisationStatus st;
    st.running = image.word(CurrentMode) == InitialisationRunning;
    // Outside an initialisation the stored references 40061 to 40064 are returned.
    if (!st.running) {
        st.supplyFlow = image.word(40061);
        st.supplyPressure = image.word(40062);
        st.exhaustFlow = image.word(40063);
        st.exhaustPressure = image.word(40064);
        return st;
    }
    // Two fans per air stream: the stream's airflow is their sum.
    const bool twoFans = s.FANS_2 && !s.BW_NO_SENSOR;
    // Summed as quint32, so 40000 + 40000 gives 80000; each pressure comes from a single register
    // and is not summed.
    st.supplyFlow = quint32(image.word(40065)) + (twoFans ? image.word(40069) : 0);
    st.supplyPressure = image.word(40066);
    st.exhaustFlow = quint32(image.word(40073)) + (twoFans ? image.word(40077) : 0);
    st.exhaustPressure = image.word(40074);
    return st;
}

SubPages ModeSubPages(UserView view, const DerivedState &s)
{
    const ViewRules rules = RulesFor(view);
    SubPages p;
    // A modeSubPages of 2, for example, shows main and, with COMFORT, temperature, but no alarm.
    p.main = rules.modeSubPages >= 1;
    p.alarm = rules.modeSubPages >= 3;
    // The temperature setpoints exist only with something to regulate the supply air with.
    p.temperature = rules.modeSubPages >= 1 && s.COMFORT;
    p.dots = rules.modePageDots;
    return p;
}

} // namespace BaseMode
