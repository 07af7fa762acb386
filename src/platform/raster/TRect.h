#pragma once

#include <cstdint>

// A rectangle in pixels. Right and Bottom lie just outside it, as the canvas counts them.
struct TRect {
    std::int32_t Left{0};
    std::int32_t Top{0};
    std::int32_t Right{0};
    std::int32_t Bottom{0};

    friend bool operator==(const TRect&, const TRect&) = default;
};

inline TRect Rect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    return TRect{left, top, right, bottom};
}
