/*
 * GetTickCount calls a replaceable function pointer that starts as the steady clock cut to 32
 * bits; Set_Tick_Source swaps it, and null puts the clock back.
 */
#include "Tick_Count.h"

#include <chrono>

namespace {
std::uint32_t System_Ticks() {
    const auto since_start = std::chrono::steady_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since_start).count();
    // Keeping the low 32 bits is the wrap at 2^32 milliseconds.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms));
}

Tick_Source current_source = &System_Ticks;
} // namespace

std::uint32_t GetTickCount() {
    return current_source();
}

void Set_Tick_Source(Tick_Source source) {
    current_source = source ? source : &System_Ticks;
}
