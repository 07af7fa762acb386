#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <functional>
#include <memory>

class QWindow;

// Whether a window manager runs that maximises, frames and activates windows. False only on an
// X display without one (a bare Xvfb, say); other platforms place their windows themselves.
bool Window_Manager_Running();

// The frame that the window manager puts around a top-level window, as the window system holds
// it now (not as the toolkit last heard of it); empty while there is none or it is not known.
// On X11 any client may state it: a frame counts as known only if a window on the window's own
// screen could wear it with a client area of at least 1 x 1, so every side fits that screen.
QMargins Window_Frame(const QWindow* window);
// The same, known only if a window of the given outer size (frame included; the size the
// program means the window to have) could wear it with a client area of at least 1 x 1 too:
// placing the window within such a frame never leaves it without a client area.
QMargins Window_Frame(const QWindow* window, QSize outer);

// The frame that a window manager states as left, right, top and bottom, if a window of the
// outer size can wear it with a client area of at least 1 x 1; else none.
QMargins Wearable_Frame(const std::uint32_t (&left_right_top_bottom)[4], QSize outer);

// The client area of a top-level window on its screen, as the window system holds it now; the
// toolkit's geometry where there is no X11.
QRect Window_Client_Area(const QWindow* window);

// Reports, after the toolkit has taken them in, the window system's new geometries and frames of
// a top-level window, also those in which the toolkit sees no change. Events that come while a
// report waits are taken in by it: one report for any number of them, so that another client
// writing the frame nonstop costs no more than one report a turn of the event loop. X11 only;
// elsewhere nothing is reported.
class Frame_Reports {
public:
    Frame_Reports(const QWindow* window, std::function<void()> report);
    ~Frame_Reports();
    Frame_Reports(const Frame_Reports&) = delete;
    Frame_Reports& operator=(const Frame_Reports&) = delete;

private:
    struct Filter;
    std::unique_ptr<Filter> m_filter;
};
