#pragma once

#include "Damage_Map.h"

#include <cstddef>
#include <cstdint>

// The pixels a canvas draws on: Width x Height opaque 0xFFRRGGBB values, row y starting at
// Pixels + y * Stride. Empty when Pixels is null or either size is 0. Every pixel written is
// also marked in Damage, when there is one.
struct Raster_Surface {
    std::uint32_t* Pixels{nullptr};
    int Width{0};
    int Height{0};
    std::ptrdiff_t Stride{0};
    Damage_Map* Damage{nullptr};

    bool Empty() const { return Pixels == nullptr || Width <= 0 || Height <= 0; }
    void Mark(int y, int x) const {
        if (Damage)
            Damage->Mark(y, x);
    }
    void Mark_Span(int y, int x_begin, int x_end) const {
        if (Damage)
            Damage->Mark_Span(y, x_begin, x_end);
    }
};
