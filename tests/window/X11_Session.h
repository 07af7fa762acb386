#pragma once

#include <QImage>
#include <QProcess>
#include <cstdint>
#include <initializer_list>
#include <string>

struct xcb_connection_t;

// A private X display for end-to-end tests: a bare Xvfb server (no window manager) and a
// connection to it, to look at the screen and to talk to windows as a window manager would.
// When the server cannot start under CI, the constructor already fails the running test (see
// End_To_End_Skip.h), so a test cannot skip past it there.
class X11_Session {
public:
    X11_Session(int width, int height);
    // With a second screen of the given size besides the first (display ":N.1").
    X11_Session(int width, int height, int second_width, int second_height);
    ~X11_Session();
    X11_Session(const X11_Session&) = delete;
    X11_Session& operator=(const X11_Session&) = delete;

    const std::string& Display() const { return m_display; }
    // What keeps an end-to-end test from running: why the server did not start, and the given
    // X tools that are not on the PATH; empty when the test can run. For END_TO_END_NEEDS.
    std::string Missing(std::initializer_list<const char*> tools = {}) const;

    // The whole screen as it is now.
    QImage Grab() const;

    // The largest viewable top-level window of the process, or 0.
    std::uint32_t Window_Of(qint64 pid) const;
    // The process's open drop-down menu: a viewable top-level window of it that the window
    // manager is told to leave alone (override-redirect), or 0.
    std::uint32_t Popup_Of(qint64 pid) const;
    // Left, top, width and height of a top-level window.
    bool Geometry(std::uint32_t window, int& left, int& top, int& width, int& height) const;
    // Asks the window to close, as a window manager's close box does (WM_DELETE_WINDOW).
    void Ask_To_Close(std::uint32_t window) const;

private:
    void Start();
    std::uint32_t Atom(const char* name) const;
    bool Is_Window_Of(std::uint32_t window, qint64 pid) const;
    QProcess m_server;
    std::string m_display;
    std::string m_failure;
    xcb_connection_t* m_connection{nullptr};
    std::uint32_t m_root{0};
    int m_width, m_height;
    int m_second_width{0}, m_second_height{0};
};
