#pragma once

#include <cstdint>

// Milliseconds since an arbitrary start, as an unsigned 32-bit count that wraps to 0 after
// 4294967295. Monotonic: it never runs backwards, whatever the wall clock does.
std::uint32_t GetTickCount();

// Replaces the millisecond source, for tests that must run the clock themselves; nullptr
// restores the system's monotonic clock.
using Tick_Source = std::uint32_t (*)();
void Set_Tick_Source(Tick_Source source);
