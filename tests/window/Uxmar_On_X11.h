#pragma once

#include "Hang_Guard.h"
#include "X11_Session.h"

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <chrono>
#include <thread>

// The real program on a private X display: how to start it there and how to read its window
// from the screen.

// The environment the program runs with on the session's display, through Qt's X11 platform.
QProcessEnvironment Program_Environment(const X11_Session& x11);
// The same without a display and without a platform chosen for Qt.
QProcessEnvironment Program_Environment_Without_Display();

bool Is(QRgb p, int r, int g, int b);

// The window's client area starts below the menu bar; the picture panel's bevel is its first
// row, and the black picture begins right under it. -1 while no picture is on the screen.
int Client_Top(const QImage& shot);

// Starts a program on the session's display, its error output passed through; false when it
// did not start (or hung).
bool Start_On(const X11_Session& x11, QProcess& program, const QString& exe,
              const QStringList& arguments = {});

// Runs an X client tool on the session's display and returns what it printed; empty when it
// did not finish (or hung).
QString Run_Tool(const X11_Session& x11, const QString& tool, const QStringList& arguments);

// Polls until the condition holds; false when it has not held for `seconds`, by default only a
// guard against a hang.
template <typename Condition> bool Wait_For(Condition holds, int seconds = Hang_Guard_s) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (holds())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}
