/*
 * Builds the terminal, makes it the QML singleton, ties it to the application's state changes and
 * loads the QML screens. Destruction runs in reverse: the life-cycle connection, then the engine,
 * then the singleton pointer, then the terminal.
 */
#include "frame/TerminalProgram.h"

#include "frame/FocusGuard.h"

#include <QQuickStyle>
#include <QScreen>

void TerminalProgram::chooseStyle()
{
    QQuickStyle::setStyle(QStringLiteral("Material"));
}

TerminalProgram::TerminalProgram(QGuiApplication &app, const QString &argv0, bool virtualKeyboard)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // A missing primary screen passes height 0.
    m_terminal = std::make_unique<Terminal>(argv0, screen ? screen->size().height() : 0);
    Terminal::setInstance(m_terminal.get());
    m_terminal->setVirtualKeyboard(virtualKeyboard);
    // The terminal is the context object, so the connection also ends if the terminal is destroyed
    // first.
    m_lifeCycle = QObject::connect(&app, &QGuiApplication::applicationStateChanged, m_terminal.get(),
                                   [t = m_terminal.get()](Qt::ApplicationState s) { t->ApplicationStateChanged(s); });
}

TerminalProgram::~TerminalProgram()
{
    QObject::disconnect(m_lifeCycle);
    // The screens go first: their bindings still read the terminal while they are torn down.
    m_engine.reset();
    // Cleared before the terminal goes, so create never returns a destroyed object.
    Terminal::setInstance(nullptr);
    m_terminal.reset();
}

bool TerminalProgram::load()
{
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    m_engine->load(QUrl(QStringLiteral("qrc:/TerminalApp/frame/qml/Main.qml")));
    QQuickWindow *w = window();
    if (!w)
        return false;
    new FocusGuard(w);
    return true;
}

QQuickWindow *TerminalProgram::window() const
{
    // Null before load or when Main.qml produced no root object.
    if (!m_engine || m_engine->rootObjects().isEmpty())
        return nullptr;
    return qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
}
