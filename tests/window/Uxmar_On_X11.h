#pragma once

#include "Hang_Guard.h"
#include "X11_Session.h"

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <iomanip>
#include <sstream>
#include <string>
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
// guard against a hang. For what no program has to bring about (else the wait below).
template <typename Condition> bool Wait_For(Condition holds, int seconds = Hang_Guard_s) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (holds())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// How a process ended, as a failure tells it ("the program ended with exit code 1", "openbox
// crashed (signal 11)"); empty while it runs. Without an event loop a QProcess notices its end
// only inside a wait: this waits no time for it.
std::string How_It_Ended(QProcess& process, const std::string& name = "the program");

// A process whose end a wait watches for besides its condition, and the name it goes by.
struct Watched_Process {
    // A QProcess, as a QProcess& converts.
    Watched_Process(QProcess& process, std::string name = "the program")
        : How_It_Ended([&process, name] { return ::How_It_Ended(process, name); }),
          Name(std::move(name)) {}
    // Any other: `how_it_ended` tells how it ended, empty while it runs.
    Watched_Process(std::function<std::string()> how_it_ended, std::string name)
        : How_It_Ended(std::move(how_it_ended)), Name(std::move(name)) {}
    std::function<std::string()> How_It_Ended;
    std::string Name;
};

// Polls until the condition holds, and gives up at once when the process (the program that
// should bring it about) has ended first: the failure says how it ended. Only a process that
// still runs meets the guard against a hang.
template <typename Condition>
::testing::AssertionResult Wait_For(const Watched_Process& process, Condition holds,
                                    int seconds = Hang_Guard_s) {
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + std::chrono::seconds(seconds);
    const auto taken = [&] {
        std::ostringstream text;
        text << std::fixed << std::setprecision(1)
             << std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()
             << " s";
        return text.str();
    };
    for (;;) {
        if (holds())
            return ::testing::AssertionSuccess();
        const std::string ended = process.How_It_Ended();
        if (!ended.empty()) {
            // What it did before it ended may have come about meanwhile.
            if (holds())
                return ::testing::AssertionSuccess();
            return ::testing::AssertionFailure() << ended << ", " << taken() << " into the wait";
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return ::testing::AssertionFailure()
                   << "not within " << seconds << " s, and " << process.Name << " still runs";
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}
