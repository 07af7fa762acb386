#include "Raster_Line.h"

#include <cstdint>

namespace {

// Products of two 33-bit values need more than 64 bits.
__extension__ typedef __int128 Wide;

// ceil(a / b) for a >= 0, b > 0.
Wide Ceil_Div(Wide a, Wide b) {
    return (a + b - 1) / b;
}

// Step i of the walk (0 <= i < major) lies at major coordinate m0 + m_sign * i and minor
// coordinate n0 + n_sign * k(i), k(i) = floor((2 * minor * i + major) / (2 * major)):
// the minor offset rounded to nearest, halves away from the start.
struct Walk {
    std::int64_t m0, n0;
    int m_sign, n_sign;
    std::int64_t major, minor;
    std::int64_t m_limit, n_limit; // the surface's extent along each axis
};

// The steps i in [first, last] whose pixel lies on the surface; false if there are none.
bool Visible_Steps(const Walk& w, std::int64_t& first, std::int64_t& last) {
    Wide lo = 0;
    Wide hi = w.major - 1;

    // Along the major axis the coordinate moves one pixel per step.
    if (w.m_sign > 0) {
        lo = lo > -w.m0 ? lo : Wide(-w.m0);
        hi = hi < w.m_limit - 1 - w.m0 ? hi : Wide(w.m_limit - 1 - w.m0);
    } else {
        lo = lo > w.m0 - (w.m_limit - 1) ? lo : Wide(w.m0 - (w.m_limit - 1));
        hi = hi < w.m0 ? hi : Wide(w.m0);
    }
    if (lo > hi)
        return false;

    // Along the minor axis: the range of k that stays on the surface, then the steps that give it.
    if (w.minor == 0) {
        if (w.n0 < 0 || w.n0 >= w.n_limit)
            return false;
    } else {
        const std::int64_t k_lo = w.n_sign > 0 ? -w.n0 : w.n0 - (w.n_limit - 1);
        const std::int64_t k_hi = w.n_sign > 0 ? w.n_limit - 1 - w.n0 : w.n0;
        if (k_hi < 0)
            return false;
        const Wide two_minor = Wide(2) * w.minor;
        if (k_lo > 0) {
            // k(i) >= k_lo  <=>  2*minor*i >= (2*k_lo - 1) * major
            const Wide i_lo = Ceil_Div(Wide(2 * k_lo - 1) * w.major, two_minor);
            lo = lo > i_lo ? lo : i_lo;
        }
        // k(i) <= k_hi  <=>  2*minor*i < (2*k_hi + 1) * major
        const Wide i_hi = Ceil_Div(Wide(2 * k_hi + 1) * w.major, two_minor) - 1;
        hi = hi < i_hi ? hi : i_hi;
    }
    if (lo > hi)
        return false;
    first = static_cast<std::int64_t>(lo);
    last = static_cast<std::int64_t>(hi);
    return true;
}

} // namespace

void Raster_Line(const Raster_Surface& surface, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                 std::int32_t y1, std::uint32_t color) {
    if (surface.Empty())
        return;
    const std::int64_t dx = std::int64_t(x1) - x0;
    const std::int64_t dy = std::int64_t(y1) - y0;
    const std::int64_t ax = dx < 0 ? -dx : dx;
    const std::int64_t ay = dy < 0 ? -dy : dy;
    if (ax == 0 && ay == 0)
        return; // only the end pixel, which a line leaves out

    const bool x_major = ax >= ay;
    const int sx = dx < 0 ? -1 : 1;
    const int sy = dy < 0 ? -1 : 1;
    Walk w{};
    if (x_major)
        w = {x0, y0, sx, sy, ax, ay, surface.Width, surface.Height};
    else
        w = {y0, x0, sy, sx, ay, ax, surface.Height, surface.Width};

    std::int64_t first = 0;
    std::int64_t last = 0;
    if (!Visible_Steps(w, first, last))
        return;

    // Position of the first visible step; from there on the walk is the usual error stepping.
    const Wide num = Wide(2) * w.minor * first + w.major;
    const std::int64_t two_major = 2 * w.major;
    const std::int64_t two_minor = 2 * w.minor;
    const auto k = static_cast<std::int64_t>(num / two_major);
    std::int64_t rest = static_cast<std::int64_t>(num % two_major);
    const std::int64_t m = w.m0 + w.m_sign * first;
    const std::int64_t n = w.n0 + w.n_sign * k;

    const std::ptrdiff_t x_step = sx;
    const std::ptrdiff_t y_step = sy * surface.Stride;
    const std::ptrdiff_t major_step = x_major ? x_step : y_step;
    const std::ptrdiff_t minor_step = x_major ? y_step : x_step;
    std::ptrdiff_t at = x_major ? n * surface.Stride + m : m * surface.Stride + n;
    std::uint32_t* const pixels = surface.Pixels;
    const std::int64_t count = last - first + 1;
    if (!surface.Damage) {
        for (std::int64_t i = 0; i < count; ++i) {
            pixels[at] = color;
            at += major_step;
            rest += two_minor;
            if (rest >= two_major) {
                rest -= two_major;
                at += minor_step;
            }
        }
        return;
    }
    // The same walk, keeping the coordinates to mark the pieces it passes through.
    int x = static_cast<int>(x_major ? m : n);
    int y = static_cast<int>(x_major ? n : m);
    const int x_move = x_major ? sx : 0, y_move = x_major ? 0 : sy;   // per step
    const int x_minor = x_major ? 0 : sx, y_minor = x_major ? sy : 0; // per minor step
    std::uint64_t* const marks = surface.Damage->Words.data();
    const std::ptrdiff_t words_per_row = surface.Damage->Words_Per_Row;
    for (std::int64_t i = 0; i < count; ++i) {
        pixels[at] = color;
        const unsigned piece = unsigned(x) >> Damage_Map::Piece_Shift;
        marks[y * words_per_row + (piece >> 6)] |= std::uint64_t(1) << (piece & 63);
        at += major_step;
        x += x_move;
        y += y_move;
        rest += two_minor;
        if (rest >= two_major) {
            rest -= two_major;
            at += minor_step;
            x += x_minor;
            y += y_minor;
        }
    }
}
