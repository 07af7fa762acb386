#pragma once

// Every release on the swing box while a swing or a stop runs nests one more call of its
// handler, inside the innermost frame's wait. Each level holds the handler, the wait and one
// dispatch of Qt's event delivery on the one user-interface thread's stack (about 4 KiB, under
// 7 KiB with AddressSanitizer), so the depth is bounded: 64 levels take less than half a MiB of
// the usual 8 MiB main stack, and are far beyond what a user does on purpose (a double click
// during a swing nests three).
//
// A release beyond the bound starts nothing. Only its request to stop is kept, so that the user
// can always stop a swing: if it leaves the box unchecked, it ends the running swing loops as a
// stop would (they return after their current wait) and puts the view back to angle 0 at once,
// without damped frames of its own; the stops beneath still play theirs.
inline constexpr int Swing_Nesting_Limit = 64;

// How many calls of the swing box's handler are on the stack now.
int Swing_Nesting();
