#pragma once
// The terminal as main starts it, once the application object exists: the Terminal, its wiring
// to the application's life cycle, and the screens loaded into their window. main and the
// end-to-end tests start the terminal through this one class, so the tests run what users run.
#include "frame/Terminal.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <memory>

class TerminalProgram {
public:
    // argv0: how the program was started (selects the edition); virtualKeyboard: whether the
    // on-screen keyboard module was chosen before the application object existed.
    TerminalProgram(QGuiApplication &app, const QString &argv0, bool virtualKeyboard);
    ~TerminalProgram();
    TerminalProgram(const TerminalProgram &) = delete;
    TerminalProgram &operator=(const TerminalProgram &) = delete;

    // Loads the screens; false when the window could not be made.
    bool load();

    Terminal &terminal() { return *m_terminal; }
    QQuickWindow *window() const;

    // Chooses the controls' style; must run before the application object exists.
    static void chooseStyle();

private:
    std::unique_ptr<Terminal> m_terminal;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QMetaObject::Connection m_lifeCycle;
};
