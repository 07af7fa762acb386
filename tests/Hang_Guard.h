#pragma once

// How long a test waits for what comes unless the code hangs: a window shown, a program started,
// drawn or ended, an answer. It decides nothing but "hung", so it is long: the program lowers
// its process to idle priority, and beside work at normal priority, or built with the
// sanitizers, it may get a small share of one processor for minutes. CTest's own limit per test
// stays the outer bound.
inline constexpr int Hang_Guard_s = 300;
inline constexpr int Hang_Guard_ms = Hang_Guard_s * 1000;
