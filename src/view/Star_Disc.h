#pragma once

#include "Truncate_To_Pixel.h"
#include "platform/raster/TRect.h"

#include <cstdint>

// A star fainter than this ends its constellation's stars: the blocks are sorted brightest first.
inline constexpr float Magnitude_Cut = 9.0f;

// Disc radius in pixels: one pixel less per magnitude, 1 at magnitude 5.75, never below 0.
inline std::int32_t Star_Radius(float mag) {
    const long double size = static_cast<long double>(6.75f) - static_cast<long double>(mag);
    return Truncate_To_Pixel(size > 0.5L ? size : 0.5L);
}

// The box of a disc of radius r around the unrounded centre (u, v). Each edge is truncated on
// its own, so a box that straddles column or row 0 comes out one pixel narrower.
inline TRect Star_Box(long double u, long double v, std::int32_t r) {
    const long double radius = r;
    return Rect(Truncate_To_Pixel(u - radius), Truncate_To_Pixel(v - radius),
                Truncate_To_Pixel(u + radius), Truncate_To_Pixel(v + radius));
}
