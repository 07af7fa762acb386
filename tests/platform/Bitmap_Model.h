#pragma once

#include "platform/raster/TColor.h"
#include "platform/raster/TRect.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

// A bitmap as plainly as it can be said: a size and, row after row, its 0xAARRGGBB words, every
// operation done pixel by pixel from its definition. No pixels at all when either size is 0 or
// when the memory for a size could not be had.
struct Bitmap_Model {
    static constexpr std::uint32_t Black = 0xFF000000u;

    int W{0};
    int H{0};
    bool Has_Pixels{false};
    std::vector<std::uint32_t> Px;
    // Pixels the drawings have written since the caller last set it to 0.
    std::size_t Writes{0};

    std::uint32_t& At(int x, int y) { return Px[std::size_t(y) * std::size_t(W) + std::size_t(x)]; }
    std::uint32_t At(int x, int y) const {
        return Px[std::size_t(y) * std::size_t(W) + std::size_t(x)];
    }
    bool Inside(std::int64_t x, std::int64_t y) const {
        return Has_Pixels && x >= 0 && y >= 0 && x < W && y < H;
    }
    void Write(std::int64_t x, std::int64_t y, std::uint32_t c) {
        At(int(x), int(y)) = c;
        ++Writes;
    }

    // The top left that both sizes share is kept, the rest is black; with_memory false: a size
    // whose memory could not be had. The same size again is nothing to do, unless the pixels
    // are missing for want of memory: then they are black, as of a new size.
    void Resize(int nw, int nh, bool with_memory = true) {
        nw = std::max(nw, 0), nh = std::max(nh, 0);
        if (nw == W && nh == H && (Has_Pixels || !with_memory || nw == 0 || nh == 0))
            return;
        std::vector<std::uint32_t> n;
        const bool has = with_memory && nw > 0 && nh > 0;
        if (has) {
            n.assign(std::size_t(nw) * std::size_t(nh), Black);
            if (Has_Pixels)
                for (int y = 0; y < std::min(H, nh); ++y)
                    for (int x = 0; x < std::min(W, nw); ++x)
                        n[std::size_t(y) * std::size_t(nw) + std::size_t(x)] = At(x, y);
        }
        Px = std::move(n), W = nw, H = nh, Has_Pixels = has;
    }
    void Fill(TRect r, std::uint32_t c) {
        for (std::int64_t y = r.Top; y < r.Bottom; ++y)
            for (std::int64_t x = r.Left; x < r.Right; ++x)
                if (Inside(x, y))
                    Write(x, y, c);
    }
    // Bresenham's line, which leaves out the end pixel.
    void Line(int x0, int y0, int x1, int y1, std::uint32_t c) {
        const std::int64_t ax = std::llabs(std::int64_t(x1) - x0),
                           ay = std::llabs(std::int64_t(y1) - y0);
        const int sx = x1 < x0 ? -1 : 1, sy = y1 < y0 ? -1 : 1;
        const bool x_major = ax >= ay;
        const std::int64_t major = x_major ? ax : ay, minor = x_major ? ay : ax;
        std::int64_t x = x0, y = y0, rest = major;
        for (std::int64_t i = 0; i < major; ++i) {
            if (Inside(x, y))
                Write(x, y, c);
            (x_major ? x : y) += x_major ? sx : sy;
            rest += 2 * minor;
            if (rest >= 2 * major) {
                rest -= 2 * major;
                (x_major ? y : x) += x_major ? sy : sx;
            }
        }
    }
    // The ellipse by its definition: pixel centres inside, the rim where a neighbour is outside.
    // A box with no width or height counts as one pixel wide or high.
    void Ellipse(TRect r, std::uint32_t pen, std::uint32_t brush, bool filled) {
        const std::int64_t l = std::min(r.Left, r.Right), t = std::min(r.Top, r.Bottom);
        const std::int64_t ew = std::max<std::int64_t>(std::max(r.Left, r.Right) - l, 1);
        const std::int64_t eh = std::max<std::int64_t>(std::max(r.Top, r.Bottom) - t, 1);
        auto inside = [&](std::int64_t x, std::int64_t y) {
            if (x < l || x >= l + ew || y < t || y >= t + eh)
                return false;
            const std::int64_t X = 2 * (x - l) + 1 - ew, Y = 2 * (y - t) + 1 - eh;
            return X * X * eh * eh + Y * Y * ew * ew <= ew * ew * eh * eh;
        };
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                if (!Has_Pixels || !inside(x, y))
                    continue;
                const bool rim =
                    !(inside(x - 1, y) && inside(x + 1, y) && inside(x, y - 1) && inside(x, y + 1));
                if (rim)
                    Write(x, y, pen);
                else if (filled)
                    Write(x, y, brush);
            }
    }
    // Each pixel of d takes the pixel of from under the same point of s as its centre (nearest
    // pixel; one to one when the sizes agree), a centre on the border of two pixels the one
    // before; a pixel whose source lies outside from is left.
    //
    // Pixel k of the source covers (k, k + 1] of the way along it, measured in source pixels,
    // and pixel t of d has its centre (2t + 1) sw / (2 dw) along: it takes the k with
    // k < (2t + 1) sw / (2 dw) <= k + 1, which is floor(((2t + 1) sw - 1) / (2 dw)). Exact for
    // any rectangles of the 32-bit range: 0 <= t < 2^32 and 0 < sw, dw < 2^32, so every value
    // is below 2^66 and the unsigned 128-bit division is exact.
    void Copy_From(const Bitmap_Model& from, TRect d, TRect s) {
        const std::int64_t dw = std::int64_t(d.Right) - d.Left, dh = std::int64_t(d.Bottom) - d.Top;
        const std::int64_t sw = std::int64_t(s.Right) - s.Left, sh = std::int64_t(s.Bottom) - s.Top;
        if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0 || !from.Has_Pixels)
            return;
        using U128 = unsigned __int128;
        auto under = [](std::int64_t t, std::int64_t source_size, std::int64_t dest_size) {
            const U128 along = (2 * U128(std::uint64_t(t)) + 1) * U128(std::uint64_t(source_size));
            return std::int64_t((along - 1) / (2 * U128(std::uint64_t(dest_size))));
        };
        const Bitmap_Model source = from; // the two may be one
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                if (!Has_Pixels || x < d.Left || x >= d.Right || y < d.Top || y >= d.Bottom)
                    continue;
                const std::int64_t fx = s.Left + under(x - std::int64_t(d.Left), sw, dw);
                const std::int64_t fy = s.Top + under(y - std::int64_t(d.Top), sh, dh);
                if (source.Inside(fx, fy))
                    Write(x, y, source.At(int(fx), int(fy)));
            }
    }
    // A picture of 0xAARRGGBB words (not premultiplied) composited over black.
    void Load(int pw, int ph, const std::vector<std::uint32_t>& argb) {
        W = pw, H = ph, Has_Pixels = true;
        Px.assign(std::size_t(pw) * std::size_t(ph), Black);
        for (int y = 0; y < ph; ++y)
            for (int x = 0; x < pw; ++x) {
                const std::uint32_t p = argb[std::size_t(y) * std::size_t(pw) + std::size_t(x)];
                const std::uint32_t a = p >> 24;
                auto over_black = [&](int shift) {
                    const std::uint32_t c = (p >> shift) & 0xFFu;
                    return ((c * a * 2 + 255) / 510) << shift; // c * a / 255, rounded
                };
                At(x, y) = Black | over_black(16) | over_black(8) | over_black(0);
            }
    }
};
