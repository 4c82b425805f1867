/*
 * Reads the unit's five PIN registers from a register image, decides which level buttons a typed
 * PIN unlocks, and re-checks a signed-in level at each refresh. A factory PIN register of zero
 * counts as absent: CheckUser and RefreshUserView then use Pins::DefaultFactoryPin, and the
 * advanced level needs no PIN. RulesFor then maps the resulting view to what the pages show.
 */
#include "access/UserLevel.h"

PinRegisters PinRegisters::from(const RegisterImage &im)
{
    PinRegisters p;
    p.installerProtected = im.word(Pins::InstallerProtected);
    p.installerPin = im.word(Pins::InstallerPin);
    p.advancedProtected = im.word(Pins::AdvancedProtected);
    p.advancedPin = im.word(Pins::AdvancedPin);
    p.factoryPin = im.word(Pins::FactoryPin);
    return p;
}

std::optional<PinRegisters> PinRegisters::readFrom(const RegisterImage &im)
{
    // from() copies the words without checking them, so this guard keeps a partly read image from
    // producing PINs.
    if (!im.allKnown({Pins::InstallerProtected, Pins::InstallerPin, Pins::AdvancedProtected, Pins::AdvancedPin,
                      Pins::FactoryPin}))
        return std::nullopt;
    return from(im);
}

UserFlags UserFlags::forLevel(UserView level)
{
    UserFlags f;
    // Relies on the enum order Normal < Advanced < Installer < Factory; for example, Installer
    // sets advanced and installer but not factory.
    f.UserAdvanced = level >= UserView::Advanced;
    f.UserInstaller = level >= UserView::Installer;
    f.UserFactory = level == UserView::Factory;
    return f;
}

qint32 PinWhileTyping(const QString &text)
{
    bool ok = false;
    const qint32 n = text.trimmed().toInt(&ok);
    // -1 keeps a non-number apart from a typed 0, which PinOnSignIn cannot do.
    return ok ? n : -1;
}

qint32 PinOnSignIn(const QString &text)
{
    bool ok = false;
    const qint32 n = text.trimmed().toInt(&ok);
    return ok ? n : 0;
}

bool PinAcceptedForSignIn(qint32 pin)
{
    return pin >= 0 && pin <= 9999;
}

LevelButtons CheckUser(bool deviceSignatureOk, const PinRegisters &p, qint32 pin)
{
    LevelButtons b;
    if (!deviceSignatureOk)
        return b;
    // A protection word other than 0 or 1 always fails here.
    const bool installerOk = (p.installerProtected == 1 && pin == p.installerPin) || p.installerProtected == 0;
    if (p.factoryPin != 0) {
        if (pin == p.factoryPin)
            return {true, true, true};
        if (installerOk)
            return {true, true, false};
        // Reached only when both the factory and installer checks failed.
        b.advanced = (p.advancedProtected == 1 && pin == p.advancedPin) || p.advancedProtected == 0;
        return b;
    }
    if (pin == Pins::DefaultFactoryPin)
        return {true, true, true};
    if (installerOk)
        return {true, true, false};
    // Without a factory PIN the unit has no advanced-user PIN to check.
    b.advanced = true;
    return b;
}

UserView RefreshUserView(UserFlags &f, const PinRegisters &p, qint32 pin)
{
    // With no factory PIN held, for example, only 4719 keeps the factory view.
    const qint32 factoryPin = p.factoryPin != 0 ? p.factoryPin : Pins::DefaultFactoryPin;
    if (f.UserFactory && pin == factoryPin)
        return UserView::Factory;
    // Flags are lowered from the top down, and nothing here raises them again.
    f.UserFactory = false;
    if (f.UserInstaller && (p.installerProtected == 0 || (p.installerProtected == 1 && pin == p.installerPin)))
        return UserView::Installer;
    f.UserInstaller = false;
    if (p.factoryPin != 0) {
        if (f.UserAdvanced && (p.advancedProtected == 0 || (p.advancedProtected == 1 && pin == p.advancedPin)))
            return UserView::Advanced;
        f.UserAdvanced = false;
        return UserView::Normal;
    }
    // This matches CheckUser, which always grants advanced when there is no factory PIN.
    return UserView::Advanced;
}

ViewRules RulesFor(UserView view)
{
    switch (view) {
    case UserView::Factory:
        return {true, true, true, true, 3, true, true, true};
    case UserView::Installer:
        return {true, true, false, false, 3, true, true, false};
    case UserView::Advanced:
        return {true, false, false, false, 1, false, false, false};
    case UserView::Normal:
        break;
    }
    // Normal, and any value outside the enum, shows none of the pages.
    return {false, false, false, false, 0, false, false, false};
}
