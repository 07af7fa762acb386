#pragma once

#include <string>
#include <vector>

// The platforms Qt's application tries in turn, as Qt 6.4 reads them from these environment
// variables (null where one is unset), so that the program can ask about them first.
// QT_QPA_PLATFORM, when not empty, is a list split at ';' with its empty entries skipped, each
// entry split at ':' with its empty pieces skipped: the first piece is the name, compared in lower
// case, and the rest are its options (":xcb:nograb" names "xcb"; an entry of colons alone names
// nothing).
// Otherwise Qt tries "wayland" and then "xcb" where WAYLAND_DISPLAY is set (even empty) or
// XDG_SESSION_TYPE is exactly "wayland", and "xcb" alone elsewhere. The names come in lower case,
// without their options, in Qt's order.
std::vector<std::string> Qt_Platforms_Tried(const char* qpa_platform, const char* wayland_display,
                                            const char* session_type);
