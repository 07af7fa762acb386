#pragma once

#include <cstdint>
#include <string>

// Globals of the main window that the catalogue's start-up and release touch as well.

// Frame counter of the swing animation; never reset by the swing, so a later swing goes on
// where the last one stopped. The catalogue's start-up sets it to 0.
extern std::int32_t Swing_Counter;

// Text of the window caption, set at every activation; emptied at program end.
extern std::string Caption_Text;
