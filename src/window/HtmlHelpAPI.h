#pragma once

#include "platform/system/Html_Help.h"

#include <cstdint>

// Opens the application's current help file (Application->HelpFile(), passed as it is) at its
// table of contents, with no owner window. Returns what the viewer call gave: nonzero when a
// viewer was started, 0 when none was.
std::uintptr_t HtmlHelp_ShowContents();
