#pragma once

#include <cstdint>

// Waits at least `milliseconds` while dispatching every pending message again and again, so the
// window stays live. Returns at the first tick reading that lies that far past the one taken at
// entry; a wait of 0 or less returns at once without dispatching.
void Wait_ms(std::int64_t milliseconds);
