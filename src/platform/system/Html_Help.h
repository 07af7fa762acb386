#pragma once

#include <cstdint>

// Opens a help file in the desktop's viewer for its type.

inline constexpr unsigned int HH_DISPLAY_TOC = 1;

// HH_DISPLAY_TOC: opens file at its contents. A bare or relative name is looked for in the
// program's folder, then in the working folder. Names and folders are taken as bytes, so a file
// in a folder whose name is not in the locale's encoding is found as well. The file goes to the
// desktop's viewer as a file URL of those bytes, never through a shell. Returns nonzero when a
// viewer was started, 0 when the file was not found, no viewer could be started, or the command
// is another one. caller and data are not used.
std::uintptr_t HtmlHelpA(std::uintptr_t caller, const char* file, unsigned int command,
                         std::uintptr_t data);
