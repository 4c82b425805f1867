#pragma once
// What the sign-in screen works with and asks of the application that hosts it: the shared
// state, the unit session, the settings, texts and message box, and the main screen's few
// operations it starts (create and show it, accept a connection, select a page). The sign-in
// screen depends on this, not on the terminal.
#include "core/AppState.h"
#include "core/UnitSession.h"
#include "frame/MessageBox.h"
#include "i18n/Catalogue.h"
#include "i18n/Language.h"

#include <QStringList>
#include <functional>
#include <optional>

// Who connected: the sign-in screen, the main screen, the automatic start or the automatic
// reconnection (the last two say nothing when the first poll fails).
enum class AfterConnect { SignIn, MainScreen, AutoStart, Reconnect };

class SignInHost : public AppState {
public:
    virtual ~SignInHost() = default;

    virtual UnitSession &unitSession() = 0;
    virtual Settings &hostSettings() = 0;
    virtual Language &hostLanguage() = 0;
    virtual Catalogue &hostCatalogue() = 0;
    virtual MessageBox &hostMessages() = 0;

    virtual void CreateMainScreen() = 0;
    virtual void ShowMainScreen() = 0;
    virtual void OpenConnection() = 0;
    virtual void CloseConnection() = 0;
    virtual std::optional<QStringList> RunSearch() = 0;
    virtual QStringList devicesFoundSoFar() const = 0;
    virtual bool searching() const = 0;
    // The search of the automatic start ended after the main screen was shown: the main screen
    // lists what it found (and shows the automatic start switched off when the search failed).
    virtual void searchAlongsideEnded() = 0;
    // The first poll of a new connection, then the device accepted or refused; `then` after.
    virtual void acceptConnection(AfterConnect from, std::function<void()> then) = 0;
    virtual void selectMainNavigation(int index) = 0;
    virtual void setMainBusy(bool busy) = 0;
    virtual void signedIn(UserView level) = 0;

    QString GetTrad(int number) { return hostLanguage().GetTrad(number); }
    void ShowPopupMsg(const QString &text) { hostMessages().ShowPopupMsg(text); }
};
