#pragma once

// Every release on the swing box while a swing or a stop runs nests one more call of its
// handler, inside the innermost frame's wait. Each level holds the handler, the wait and one
// dispatch of Qt's event delivery on the one user-interface thread's stack (about 4 KiB, under
// 7 KiB with AddressSanitizer), so the depth is bounded: 64 levels take less than half a MiB of
// the usual 8 MiB main stack, and are far beyond what a user does on purpose (a double click
// during a swing nests three).
//
// A release beyond the bound does nothing, whatever it did to the check mark; the swings and
// stops beneath go on, and closing the window still ends every swing loop.
inline constexpr int Swing_Nesting_Limit = 64;

// How many calls of the swing box's handler are on the stack now.
int Swing_Nesting();
