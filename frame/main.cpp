// The terminal: picks its edition from its own file name, opens the sign-in screen and runs.
#include "frame/Terminal.h"
#include "frame/TouchScreen.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QScreen>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(TerminalAppPlugin)

int main(int argc, char *argv[])
{
    // The on-screen keyboard is chosen before the application object exists.
    const bool touch = MachineHasTouchScreen();
    if (touch)
        qputenv("QT_IM_MODULE", QByteArrayLiteral("qtvirtualkeyboard"));
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QGuiApplication app(argc, argv);
    const QString argv0 = argc > 0 ? QString::fromLocal8Bit(argv[0]) : QString();

    const QScreen *screen = QGuiApplication::primaryScreen();
    Terminal terminal(argv0, screen ? screen->size().height() : 0);
    Terminal::setInstance(&terminal);
    terminal.setVirtualKeyboard(touch);

    // The application's life cycle: a suspended or hidden application closes its connection
    // and reconnects when active again; a desktop window merely losing focus does neither.
    QObject::connect(&app, &QGuiApplication::applicationStateChanged, &terminal, [&terminal](Qt::ApplicationState s) {
        if (s == Qt::ApplicationSuspended || s == Qt::ApplicationHidden)
            terminal.EnteredBackground();
        else if (s == Qt::ApplicationActive)
            terminal.WillBecomeForeground();
    });

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.load(QUrl(QStringLiteral("qrc:/TerminalApp/frame/qml/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    return app.exec();
}
