#pragma once

#include <cstdint>
#include <limits>

// A picture coordinate, truncated toward zero to a 32-bit pixel position. The built-in
// catalogue stays far inside the 32-bit range; a value beyond it (a zero or tiny divisor)
// is pinned to the nearest end of the range, and a NaN goes to 0, rather than letting the
// conversion run undefined.
inline std::int32_t Truncate_To_Pixel(long double value) {
    if (value < 2147483648.0L && value > -2147483649.0L) {
        // The x87 conversion would switch the rounding mode twice for every value. Truncate in
        // SSE from the nearest double instead and step back where that rounding crossed a
        // whole number; the comparison is exact in extended precision.
        auto whole = static_cast<std::int64_t>(static_cast<double>(value));
        if (value >= 0.0L && static_cast<long double>(whole) > value)
            --whole;
        else if (value < 0.0L && static_cast<long double>(whole) < value)
            ++whole;
        return static_cast<std::int32_t>(whole);
    }
    if (value >= 2147483648.0L)
        return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483649.0L)
        return std::numeric_limits<std::int32_t>::min();
    return 0;
}
