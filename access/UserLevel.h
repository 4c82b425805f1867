#pragma once
// The four user levels: which level buttons a typed PIN unlocks on the sign-in screen, and
// which view a signed-in level keeps at every poll, against the PINs the unit holds.
#include "core/RegisterImage.h"

#include <QString>
#include <optional>
#include <QtGlobal>

namespace Pins {
constexpr int InstallerProtected = 40546;
constexpr int InstallerPin = 40547;
constexpr int AdvancedProtected = 40574;
constexpr int AdvancedPin = 40575;
constexpr int FactoryPin = 40576;
constexpr int DefaultFactoryPin = 4719;     // in force while the unit holds no factory PIN
} // namespace Pins

struct PinRegisters {
    quint16 installerProtected = 0, installerPin = 0, advancedProtected = 0, advancedPin = 0, factoryPin = 0;
    static PinRegisters from(const RegisterImage &image);
    // The PINs only when all five were read from the unit since the image was cleared.
    static std::optional<PinRegisters> readFrom(const RegisterImage &image);
};

enum class UserView { Normal = 0, Advanced = 1, Installer = 2, Factory = 3 };

// Cumulative: factory implies installer implies advanced.
struct UserFlags {
    bool UserAdvanced = false, UserInstaller = false, UserFactory = false;
    static UserFlags forLevel(UserView level);
    bool aboveNormal() const { return UserAdvanced || UserInstaller || UserFactory; }
};

struct LevelButtons {
    bool advanced = false, installer = false, factory = false;
    bool operator==(const LevelButtons &) const = default;
};

// The PIN field's text while typing: -1 when it is not a number (empty included).
qint32 PinWhileTyping(const QString &text);
// The PIN field's text when a level button is tapped: 0 when it is not a number.
qint32 PinOnSignIn(const QString &text);
// A level button signs in only with a PIN from 0 to 9999.
bool PinAcceptedForSignIn(qint32 pin);

// Which upper level buttons the typed PIN enables.
LevelButtons CheckUser(bool deviceSignatureOk, const PinRegisters &pins, qint32 enteredPin);

// Re-checks the signed-in level against the unit's PINs; lowers the flags that no longer
// hold (they stay lowered until the next sign-in) and returns the view to show.
UserView RefreshUserView(UserFlags &flags, const PinRegisters &pins, qint32 enteredPin);

// What each view shows.
struct ViewRules {
    bool configBase, configAdvanced, configFactory;
    bool factoryPinEditor;
    int modeSubPages;           // CA, CPs and LS sub-pages shown: 0, 1 (the first only) or 3
    bool modePageDots;
    bool cpsSensorChoice;
    bool diagnosticsRegisters;
};
ViewRules RulesFor(UserView view);
