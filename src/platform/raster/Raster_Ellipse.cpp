#include "Raster_Ellipse.h"

#include "Pixel_Runs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace {

__extension__ typedef unsigned __int128 Wide;

// floor(sqrt(q)) exactly.
std::uint64_t Integer_Sqrt(std::uint64_t q) {
    auto s = static_cast<std::uint64_t>(std::sqrt(static_cast<long double>(q)));
    while (Wide(s) * s > q)
        --s;
    while (Wide(s + 1) * (s + 1) <= q)
        ++s;
    return s;
}

// Row j (0 <= j < h) of a w x h ellipse covers columns [inset, w - inset); inset > w / 2 means
// the row is empty. With pixel centres at 2i + 1 - w and 2j + 1 - h on a doubled grid, column i
// is inside when (2i + 1 - w)^2 * h^2 + (2j + 1 - h)^2 * w^2 <= w^2 * h^2.
std::int64_t Row_Inset(std::int64_t w, std::int64_t h, std::int64_t j) {
    const std::int64_t y = 2 * j + 1 - h;
    std::uint64_t reach; // the largest |2i + 1 - w| still inside
    if (w <= (1 << 15) && h <= (1 << 15)) {
        const auto r =
            static_cast<std::uint64_t>(w * w) * static_cast<std::uint64_t>(h * h - y * y);
        reach = Integer_Sqrt(r / static_cast<std::uint64_t>(h * h));
    } else {
        const Wide ay = static_cast<Wide>(y < 0 ? -y : y);
        const Wide r = Wide(w) * Wide(w) * (Wide(h) * Wide(h) - ay * ay);
        reach = Integer_Sqrt(static_cast<std::uint64_t>(r / (Wide(h) * Wide(h))));
    }
    // Smallest i with 2i + 1 - w >= -reach.
    const std::int64_t gap = w - 1 - static_cast<std::int64_t>(reach);
    return gap <= 0 ? 0 : (gap + 1) / 2;
}

// Star discs are small and many: their row insets come from a table built once.
constexpr int Table_Size = 32;
struct Inset_Table {
    // insets[w][h][j], for 1 <= w, h <= Table_Size
    std::array<std::array<std::array<std::uint8_t, Table_Size>, Table_Size + 1>, Table_Size + 1>
        insets{};
    Inset_Table() {
        for (int w = 1; w <= Table_Size; ++w)
            for (int h = 1; h <= Table_Size; ++h)
                for (int j = 0; j < h; ++j)
                    insets[w][h][j] = static_cast<std::uint8_t>(Row_Inset(w, h, j));
    }
};

struct Ellipse_Rows {
    std::int64_t w, h;
    const Inset_Table* table; // null for a box beyond the table

    // Columns [begin, end) of row j, relative to the box; empty for rows outside it.
    void Span(std::int64_t j, std::int64_t& begin, std::int64_t& end) const {
        if (j < 0 || j >= h) {
            begin = end = 0;
            return;
        }
        const std::int64_t inset = table ? table->insets[w][h][j] : Row_Inset(w, h, j);
        begin = inset;
        end = std::max(inset, w - inset);
    }
};

void Fill_Span(const Raster_Surface& s, std::int64_t y, std::int64_t x_begin, std::int64_t x_end,
               std::uint32_t color) {
    x_begin = std::max<std::int64_t>(x_begin, 0);
    x_end = std::min<std::int64_t>(x_end, s.Width);
    if (x_begin >= x_end)
        return;
    std::uint32_t* row = s.Pixels + y * s.Stride;
    Fill_Run(row + x_begin, x_end - x_begin, color);
    s.Mark_Span(int(y), int(x_begin), int(x_end));
}

} // namespace

void Raster_Ellipse(const Raster_Surface& surface, std::int32_t left, std::int32_t top,
                    std::int32_t right, std::int32_t bottom, std::uint32_t pen, std::uint32_t brush,
                    bool fill) {
    if (surface.Empty())
        return;
    std::int64_t x0 = std::min(left, right);
    std::int64_t y0 = std::min(top, bottom);
    const std::int64_t w = std::max<std::int64_t>(std::int64_t(std::max(left, right)) - x0, 1);
    const std::int64_t h = std::max<std::int64_t>(std::int64_t(std::max(top, bottom)) - y0, 1);

    // The common case of the star field: a single pixel.
    if (w == 1 && h == 1) {
        if (x0 >= 0 && x0 < surface.Width && y0 >= 0 && y0 < surface.Height) {
            surface.Pixels[y0 * surface.Stride + x0] = pen;
            surface.Mark(int(y0), int(x0));
        }
        return;
    }

    static const Inset_Table table;
    const Ellipse_Rows rows{w, h, w <= Table_Size && h <= Table_Size ? &table : nullptr};
    const std::int64_t j_begin = std::max<std::int64_t>(0, -y0);
    const std::int64_t j_end = std::min<std::int64_t>(h, surface.Height - y0);
    const bool rim_only_differs = !fill || pen != brush;
    for (std::int64_t j = j_begin; j < j_end; ++j) {
        std::int64_t b = 0, e = 0;
        rows.Span(j, b, e);
        if (b >= e)
            continue;
        const std::int64_t y = y0 + j;
        if (!rim_only_differs) {
            Fill_Span(surface, y, x0 + b, x0 + e, pen);
            continue;
        }
        // Inner pixels have all four neighbours inside: within the row's own ends and within the
        // spans of the rows above and below.
        std::int64_t b_up = 0, e_up = 0, b_down = 0, e_down = 0;
        rows.Span(j - 1, b_up, e_up);
        rows.Span(j + 1, b_down, e_down);
        const std::int64_t inner_b = std::max({b + 1, b_up, b_down});
        const std::int64_t inner_e = std::min({e - 1, e_up, e_down});
        if (inner_b >= inner_e) {
            Fill_Span(surface, y, x0 + b, x0 + e, pen);
            continue;
        }
        Fill_Span(surface, y, x0 + b, x0 + inner_b, pen);
        if (fill)
            Fill_Span(surface, y, x0 + inner_b, x0 + inner_e, brush);
        Fill_Span(surface, y, x0 + inner_e, x0 + e, pen);
    }
}
