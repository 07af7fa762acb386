#pragma once

#include "Raster_Surface.h"

#include <cstdint>

// A one-pixel line from (x0, y0) toward (x1, y1), the end pixel left out. The pixels are those
// of the plain Bresenham walk over the whole segment, but only the part inside the surface is
// walked: the first and last visible steps are found by integer arithmetic first, so an end a
// million pixels away costs no more than one on the surface.
void Raster_Line(const Raster_Surface& surface, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                 std::int32_t y1, std::uint32_t color);
