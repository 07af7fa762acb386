#pragma once

#include <string>

// Qt ends the process with abort() when its platform cannot reach the display. The program asks
// first, where it can, and says so itself.

// Whether Qt, given these environment variables (null where one is unset), tries its X11 platform
// alone: QT_QPA_PLATFORM naming xcb alone, with or without options, or unset or empty outside a
// Wayland session (there Qt tries its Wayland platform first). A list of platforms lets Qt fall
// back, and any other platform is Qt's to report.
bool Qt_Tries_X11_Alone(const char* qpa_platform, const char* wayland_display,
                        const char* session_type);

// The reason, as one line for the user, why Qt's platform could not open its display; empty when
// it opens, or when Qt would try something else than X11 alone (see above).
std::string Display_Failure();
