#pragma once
// The application-wide state the screens share: the unit in use, the automatic start, the main
// screen's life, the operator's level and PIN, and the one LastEditorText.
#include "access/UserLevel.h"
#include "core/Settings.h"

#include <QString>

struct AppState {
    QString DeviceIp;
    int DevicePort = Settings::DefaultPort;
    QString UnitName;
    bool UserWantAutoStartCom = false;
    bool MainScreenPending = true;
    bool MainScreenActive = false;
    bool ReconnectOnResume = false;
    float ScreenScale = 1.0f;
    UserFlags User;
    qint32 EnteredPin = 0;
    // The text a number box had when the operator entered it (it is emptied for typing).
    QString LastEditorText;
};
