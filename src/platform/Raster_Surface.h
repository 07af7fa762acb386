#pragma once

#include <cstddef>
#include <cstdint>

// The pixels a canvas draws on: Width x Height opaque 0xFFRRGGBB values, row y starting at
// Pixels + y * Stride. Empty when Pixels is null or either size is 0.
struct Raster_Surface {
    std::uint32_t* Pixels{nullptr};
    int Width{0};
    int Height{0};
    std::ptrdiff_t Stride{0};

    bool Empty() const { return Pixels == nullptr || Width <= 0 || Height <= 0; }
};
