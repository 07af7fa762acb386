#pragma once

#include "Raster_Surface.h"

#include <cstdint>

// The ellipse inscribed in the box [left, right) x [top, bottom) (swapped edges are put in order
// first). A pixel belongs to it when its centre lies inside or on the ellipse that touches the
// box's four sides. Its rim, the pixels with a neighbour (left, right, up or down) outside, takes
// the pen colour; the rest takes the brush colour unless fill is false. A box with no width or no
// height is widened to one pixel that way, so an empty box still shows as a single pixel.
void Raster_Ellipse(const Raster_Surface& surface, std::int32_t left, std::int32_t top,
                    std::int32_t right, std::int32_t bottom, std::uint32_t pen, std::uint32_t brush,
                    bool fill);
