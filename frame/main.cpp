// The terminal: picks its edition from its own file name, opens the sign-in screen and runs.
#include "frame/TerminalProgram.h"
#include "frame/TouchScreen.h"

#include <QGuiApplication>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(TerminalAppPlugin)

int main(int argc, char *argv[])
{
    // The on-screen keyboard and the style are chosen before the application object exists.
    const bool touch = MachineHasTouchScreen();
    if (touch)
        qputenv("QT_IM_MODULE", QByteArrayLiteral("qtvirtualkeyboard"));
    TerminalProgram::chooseStyle();
    QGuiApplication app(argc, argv);
    TerminalProgram program(app, argc > 0 ? QString::fromLocal8Bit(argv[0]) : QString(), touch);
    if (!program.load())
        return 1;
    return app.exec();
}
