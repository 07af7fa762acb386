#pragma once

// Whether a window manager runs that maximises, frames and activates windows. False only on an
// X display without one (a bare Xvfb, say); other platforms place their windows themselves.
bool Window_Manager_Running();
