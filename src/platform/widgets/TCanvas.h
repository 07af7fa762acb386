#pragma once

#include "TComponent.h"
#include "TTypes.h"
#include "platform/raster/TColor.h"
#include "platform/raster/TRect.h"

class TBitmap;

enum class TBrushStyle { bsSolid, bsClear };

// The pen is always one pixel wide, solid, and copies its colour: the only pen drawn with.
struct TPen {
    TColor Color{clBlack};
};

struct TBrush {
    TColor Color{clWhite};
    TBrushStyle Style{TBrushStyle::bsSolid};
};

// Drawing on one bitmap's pixels, rasterised here rather than through QPainter, because the sky
// view draws thousands of small discs and long, often far off-picture lines every frame.
// Coordinates may lie anywhere in the 32-bit range; whatever falls outside the bitmap is
// clipped before any pixel is visited.
class TCanvas : public TObject {
public:
    explicit TCanvas(TBitmap& bitmap) : m_bitmap(bitmap) {}
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TPen Pen;
    TBrush Brush;

    TPoint PenPos() const { return m_pen_pos; }

    // Fills [Left, Right) x [Top, Bottom) with the brush; a clear brush or an inverted
    // rectangle fills nothing.
    void FillRect(const TRect& rect);
    void MoveTo(int x, int y) { m_pen_pos = {x, y}; }
    // Draws from the pen position to (x, y), leaving out the end pixel, and moves the pen there.
    void LineTo(int x, int y);
    // The ellipse inscribed in the box, outlined with the pen and filled with the brush. A box
    // with no width or height still shows one pixel per row or column it spans, so an empty box
    // is a single pen-coloured pixel.
    void Ellipse(int x1, int y1, int x2, int y2);
    void Ellipse(const TRect& box) { Ellipse(box.Left, box.Top, box.Right, box.Bottom); }
    // Copies the source rectangle of source onto dest, stretching when the sizes differ: each
    // pixel takes the source pixel under its centre (nearest pixel; a centre on the border of
    // two takes the one to the left or above). Pixels whose source lies outside the source
    // bitmap, or whose place lies outside this one, are left as they are; a rectangle with no
    // width or height (or an inverted one, which would mirror) copies nothing. A stretch dropped
    // for want of memory (see TBitmap.h) changes nothing and reports no change.
    void CopyRect(const TRect& dest, TCanvas* source, const TRect& src);

    // The colour of one pixel; -1 outside the bitmap.
    TColor Pixels(int x, int y) const;

    TBitmap& Bitmap() const { return m_bitmap; }

private:
    TBitmap& m_bitmap;
    TPoint m_pen_pos{};
};
