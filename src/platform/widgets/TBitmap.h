#pragma once

#include "TCanvas.h"
#include "TComponent.h"
#include "TTypes.h"
#include "platform/raster/Damage_Map.h"
#include "platform/raster/Raster_Surface.h"

#include <QImage>
#include <optional>
#include <string>
#include <vector>

// An off-screen picture: Width x Height opaque pixels in a QImage (Format_RGB32), drawn on
// through its Canvas. A new bitmap is 0 x 0. Changing the size keeps the pixels of the top-left
// part that both sizes share and makes new pixels black; a negative size is taken as 0.
//
// What it keeps hidden, and the promises that hold through it:
// - Where the damage map is Known, every pixel outside a marked piece equals its Base; the map
//   of a size change's pending copy holds the same of the image it keeps. Every pixel is opaque
//   (alpha 0xFF), and lives in a store of Pixel_Store.h (rows on 64-byte boundaries).
// - Pixels are shared with another bitmap after a whole copy between two of one size, and with
//   every copy of Image() a caller holds. A bitmap takes a store of its own before it is drawn
//   on, so a copy of Image() never changes afterwards, and drawing on one bitmap never changes
//   another, nor does destroying it.
// - Without memory for a store (a size, or a store of its own while the pixels are shared) the
//   drawing is dropped: a size then leaves the bitmap with its width and height but without
//   pixels, as if 0 x 0 (Has_Pixels false); a drawing on shared pixels leaves them as they were.
//   No write ever reaches pixels that are not the bitmap's own. A bitmap left without pixels
//   tries again when it is next sized, to the size it has as well: then black, as a new size.
class TBitmap : public TObject {
public:
    TBitmap() = default;
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    void SetWidth(int width) { SetSize(width, m_height); }
    void SetHeight(int height) { SetSize(m_width, height); }
    void SetSize(int width, int height);
    // Takes the size and pixels of a picture file (Qt resources included). A picture with
    // transparency is composited over black: a fully transparent pixel becomes black. False, and
    // the bitmap unchanged, when the file cannot be read; false also when the memory for the
    // pixels cannot be had (see above).
    bool LoadFromFile(const std::string& file);

    TCanvas* Canvas() { return &m_canvas; }

    // The pixels as Qt shows them; a null image while either size is 0. Read only: all drawing
    // goes through the canvas.
    const QImage& Image() const {
        Copy_Kept();
        m_image_handed_out = true;
        return m_image;
    }
    // Whether the bitmap has pixels at all: false while either size is 0 or after a size whose
    // memory could not be had. Looks at no pixel.
    bool Has_Pixels() const { return !m_image.isNull(); }

    // Called after the size or any pixel changed (the picture that shows the bitmap repaints).
    TNotifyEvent OnChange;

    // For tests, which call them after every step; nothing in the viewer does. The first broken
    // promise of the map found (above), or empty; looks at every pixel.
    std::string Check_Invariant() const;
    // The pixels as the next look will find them, row after row, without making the pending
    // copy of a size change: a test that compares after every step still lets it be left out.
    std::vector<std::uint32_t> Pixels_Without_Looking() const;

private:
    friend class TCanvas;

    // What the canvas draws on: unshared from any copy of the image taken meanwhile, and with
    // the damage map that every write marks. Empty when there are no pixels of its own.
    Raster_Surface Surface();
    void Changed() {
        if (OnChange)
            OnChange(this);
    }
    // Every pixel set to color; only the marked pieces are written when the rest has it already.
    void Fill_Whole(std::uint32_t color);
    // The rectangle, already clipped and not empty, set to color; false, and nothing done,
    // unless the bitmap has pixels of its own to write and color is the one it has around its
    // marks. Then only the marked pieces inside are written, and those it covers whole are
    // unmarked.
    bool Fill_Rect_Of_Base(int left, int top, int right, int bottom, std::uint32_t color);
    // This bitmap's whole area from the same area of source, which is at least as large. Of a
    // source of the same size the pixels are shared, not copied, until either bitmap is next
    // drawn on: the frame's copy into the picture shown then writes no pixel at all, and the
    // back buffer it came from is drawn on again only after the picture has moved on to the
    // other one.
    void Copy_Whole_From(TBitmap& source);

    // A size change keeps the top-left pixels that both sizes share. Their copy into the new
    // image waits until a pixel is next read or drawn, and is left out when a whole fill or a
    // whole copy paints over them first, as every frame does: so the pages it would have
    // written are never touched.
    struct Kept_Pixels {
        QImage Image;
        Damage_Map Damage;
        int Width{0};
        int Height{0};
    };
    // Of a bitmap sized but without pixels: a black store for its size, if one can be had now.
    void Make_Store_For_Size();
    // Makes the pending copy, if any.
    void Copy_Kept() const;
    // Before a write: pixels shared with another bitmap, or with a copy of the image handed
    // out, are first given a store of this bitmap's own. With keep_pixels they are copied into
    // it (of a bitmap black around its marks only the marked pieces) and the map stays as it
    // is; without, the new store is left black and unmarked, for a caller that writes over
    // every pixel. False, and nothing changed, when the store cannot be had: the caller then
    // must not write.
    bool Unshare(bool keep_pixels);
    // The pixels to read from, without unsharing them.
    Raster_Surface Read_Surface() const;

    // Looking at the pixels makes the pending copy first, even through a const bitmap.
    mutable std::optional<Kept_Pixels> m_kept;
    mutable QImage m_image;
    int m_width{0};
    int m_height{0};
    mutable bool m_image_handed_out{false};
    Raster_Surface m_surface;
    mutable Damage_Map m_damage;
    TCanvas m_canvas{*this};
};
