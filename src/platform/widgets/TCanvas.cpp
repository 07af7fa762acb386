#include "TCanvas.h"

#include "TBitmap.h"
#include "platform/raster/Pixel_Runs.h"
#include "platform/raster/Raster_Ellipse.h"
#include "platform/raster/Raster_Line.h"

#include <QImage>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

void TCanvas::FillRect(const TRect& rect) {
    if (Brush.Style == TBrushStyle::bsClear)
        return;
    // The sizes, not the pixels: a whole fill need not look at what a size change kept.
    const int width = m_bitmap.Width();
    const int height = m_bitmap.Height();
    const int left = std::max(rect.Left, 0);
    const int top = std::max(rect.Top, 0);
    const int right = std::min(rect.Right, width);
    const int bottom = std::min(rect.Bottom, height);
    if (!m_bitmap.Has_Pixels() || left >= right || top >= bottom)
        return;
    const std::uint32_t color = To_Qt_Rgb(Brush.Color);
    if (left == 0 && top == 0 && right == width && bottom == height) {
        m_bitmap.Fill_Whole(color);
    } else if (m_bitmap.Fill_Rect_Of_Base(left, top, right, bottom, color)) {
        // Around the marks the bitmap holds the colour already.
    } else {
        const Raster_Surface s = m_bitmap.Surface();
        if (s.Empty())
            return; // no pixels of its own to be had: the fill is dropped
        for (int y = top; y < bottom; ++y) {
            std::uint32_t* row = s.Pixels + std::ptrdiff_t(y) * s.Stride;
            Fill_Run(row + left, right - left, color);
            s.Mark_Span(y, left, right);
        }
    }
    m_bitmap.Changed();
}

void TCanvas::LineTo(int x, int y) {
    Raster_Line(m_bitmap.Surface(), m_pen_pos.X, m_pen_pos.Y, x, y, To_Qt_Rgb(Pen.Color));
    m_pen_pos = {x, y};
    m_bitmap.Changed();
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    Raster_Ellipse(m_bitmap.Surface(), x1, y1, x2, y2, To_Qt_Rgb(Pen.Color), To_Qt_Rgb(Brush.Color),
                   Brush.Style == TBrushStyle::bsSolid);
    m_bitmap.Changed();
}

namespace {

// One-to-one copy of a w x h block, clipped to both surfaces. The surfaces may be the same.
void Copy_Block(const Raster_Surface& to, std::int64_t to_x, std::int64_t to_y,
                const Raster_Surface& from, std::int64_t from_x, std::int64_t from_y,
                std::int64_t w, std::int64_t h) {
    // Trim the block where either end falls off its surface.
    const std::int64_t cut_left = std::max({std::int64_t(0), -to_x, -from_x});
    const std::int64_t cut_top = std::max({std::int64_t(0), -to_y, -from_y});
    to_x += cut_left, from_x += cut_left, w -= cut_left;
    to_y += cut_top, from_y += cut_top, h -= cut_top;
    w = std::min({w, to.Width - to_x, from.Width - from_x});
    h = std::min({h, to.Height - to_y, from.Height - from_y});
    if (w <= 0 || h <= 0)
        return;

    for (std::int64_t r = 0; r < h; ++r)
        to.Mark_Span(int(to_y + r), int(to_x), int(to_x + w));
    std::uint32_t* to_row = to.Pixels + to_y * to.Stride + to_x;
    const std::uint32_t* from_row = from.Pixels + from_y * from.Stride + from_x;
    if (w == to.Width && w == from.Width && to.Stride == w && from.Stride == w) {
        std::memmove(to_row, from_row, std::size_t(w * h) * sizeof(std::uint32_t));
        return;
    }
    // Within one surface a block moved down is copied from its bottom row up.
    const bool bottom_up = to.Pixels == from.Pixels && to_y > from_y;
    for (std::int64_t i = 0; i < h; ++i) {
        const std::int64_t r = bottom_up ? h - 1 - i : i;
        std::memmove(to_row + r * to.Stride, from_row + r * from.Stride,
                     std::size_t(w) * sizeof(std::uint32_t));
    }
}

// Where the target pixels of one axis, clipped to [0, to_size), take their source pixels when
// dest_size pixels at dest_at show source_size pixels at source_at, nearest pixel: each takes
// the source pixel under its centre, and a centre on the border of two the one before, as Qt
// samples. Only the run whose centres fall on the source, [First, End), is kept: the pixels
// beside it are left as they are. Exact in 128 bits, for coordinates anywhere in the 32-bit
// range.
struct Stretch_Axis {
    int First{0};
    int End{0};
    std::vector<int> From;

    Stretch_Axis(std::int64_t dest_at, std::int64_t dest_size, std::int64_t source_at,
                 std::int64_t source_size, int to_size, int from_size) {
        const int begin = int(std::clamp<std::int64_t>(dest_at, 0, to_size));
        const int end = int(std::clamp<std::int64_t>(dest_at + dest_size, 0, to_size));
        First = end;
        End = end;
        for (int t = begin; t < end; ++t) {
            // The centre lies at (2 (t - dest_at) + 1) / (2 dest_size) of the way along.
            const __int128 centre = (__int128(2) * (t - dest_at) + 1) * source_size;
            const __int128 per_pixel = __int128(2) * dest_size;
            const __int128 at = source_at + (centre + per_pixel - 1) / per_pixel - 1;
            if (at < 0)
                continue;
            if (at >= from_size)
                break; // the source positions only grow
            if (From.empty())
                First = t;
            From.push_back(int(at));
            End = t + 1;
        }
    }
};

// Stretches src of from onto dest of to; within one bitmap (to and from the same pixels) the
// block of source pixels that the stretch reads is copied first, so that no pixel is read after
// it was written. False, and nothing written, when the memory for the sampling or that copy
// cannot be had.
bool Stretch_Block(const Raster_Surface& to, const TRect& dest, const Raster_Surface& from,
                   const TRect& src) {
    if (to.Empty() || from.Empty())
        return true;
    try {
        const Stretch_Axis columns(dest.Left, std::int64_t(dest.Right) - dest.Left, src.Left,
                                   std::int64_t(src.Right) - src.Left, to.Width, from.Width);
        const Stretch_Axis rows(dest.Top, std::int64_t(dest.Bottom) - dest.Top, src.Top,
                                std::int64_t(src.Bottom) - src.Top, to.Height, from.Height);
        if (columns.From.empty() || rows.From.empty())
            return true;
        // Where the pixels are read from: the source, or within one bitmap a copy of the block
        // the stretch reads, whose top-left is (left, top) of the source. The source positions
        // only grow, so the first and last of each axis bound that block.
        const std::uint32_t* pixels = from.Pixels;
        std::ptrdiff_t stride = from.Stride;
        int left = 0;
        int top = 0;
        std::vector<std::uint32_t> copy;
        if (to.Pixels == from.Pixels) {
            // Only that block, however large the bitmap: its cost grows with the rectangles.
            left = columns.From.front();
            top = rows.From.front();
            const int width = columns.From.back() - left + 1;
            const int height = rows.From.back() - top + 1;
            copy.resize(std::size_t(width) * std::size_t(height));
            for (int y = 0; y < height; ++y)
                std::memcpy(copy.data() + std::ptrdiff_t(y) * width,
                            from.Pixels + std::ptrdiff_t(top + y) * from.Stride + left,
                            std::size_t(width) * sizeof(std::uint32_t));
            pixels = copy.data();
            stride = width;
        }
        for (int y = rows.First; y < rows.End; ++y) {
            std::uint32_t* to_row = to.Pixels + std::ptrdiff_t(y) * to.Stride;
            const std::uint32_t* from_row =
                pixels + std::ptrdiff_t(rows.From[std::size_t(y - rows.First)] - top) * stride;
            for (int x = columns.First; x < columns.End; ++x)
                to_row[x] = from_row[columns.From[std::size_t(x - columns.First)] - left];
            to.Mark_Span(y, columns.First, columns.End);
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

} // namespace

void TCanvas::CopyRect(const TRect& dest, TCanvas* source, const TRect& src) {
    if (!source)
        return;
    const std::int64_t dw = std::int64_t(dest.Right) - dest.Left;
    const std::int64_t dh = std::int64_t(dest.Bottom) - dest.Top;
    const std::int64_t sw = std::int64_t(src.Right) - src.Left;
    const std::int64_t sh = std::int64_t(src.Bottom) - src.Top;
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0)
        return;
    TBitmap& target = m_bitmap;
    TBitmap& origin = source->m_bitmap;
    if (!target.Has_Pixels() || !origin.Has_Pixels())
        return;
    const bool whole_from_origin = dest == Rect(0, 0, target.Width(), target.Height()) &&
                                   src == dest && origin.Width() >= target.Width() &&
                                   origin.Height() >= target.Height();
    if (whole_from_origin && source != this) {
        // The shape of every frame: the whole picture from the top left of the back buffer.
        target.Copy_Whole_From(origin);
    } else if (dw == sw && dh == sh) {
        // The target first: a bitmap copying within itself reads what it now owns.
        const Raster_Surface to = target.Surface();
        const Raster_Surface from = origin.Read_Surface();
        Copy_Block(to, dest.Left, dest.Top, from, src.Left, src.Top, dw, dh);
    } else {
        // Stretching is rare (never in a frame of the sky view). The target first: a bitmap
        // stretching within itself reads what it now owns.
        const Raster_Surface to = target.Surface();
        if (to.Empty())
            return; // no pixels of its own to be had: the drawing is dropped
        const Raster_Surface from = source == this ? to : origin.Read_Surface();
        if (!Stretch_Block(to, dest, from, src))
            return; // no memory to stretch with: the drawing is dropped
    }
    m_bitmap.Changed();
}

TColor TCanvas::Pixels(int x, int y) const {
    const QImage& image = m_bitmap.Image();
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
        return -1;
    return From_Qt_Rgb(reinterpret_cast<const std::uint32_t*>(image.constScanLine(y))[x]);
}
