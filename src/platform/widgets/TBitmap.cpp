#include "TBitmap.h"

#include "Pixel_Store.h"
#include "platform/raster/Pixel_Runs.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr std::uint32_t Opaque_Black = 0xFF000000u;

// The marked pieces of a frame are scattered cache lines; asking for a row's lines a few rows
// ahead keeps several misses in flight instead of waiting for each in turn.
constexpr int Prefetch_Rows = 6;

void Prefetch_Marked(const Damage_Map& map, const std::uint64_t* marks, int width,
                     const std::uint32_t* row, bool for_writing) {
    For_Each_Marked_Run(marks, map.Words_Per_Row, width, [&](int b, int e) {
        for (int x = b; x < e; x += Damage_Map::Piece_Width) {
            if (for_writing)
                __builtin_prefetch(row + x, 1);
            else
                __builtin_prefetch(row + x, 0);
        }
    });
}

std::uint32_t* Row_Of(const Raster_Surface& s, int y) {
    return s.Pixels + std::ptrdiff_t(y) * s.Stride;
}

// The damage map of a new store, which is black and has no marks.
Damage_Map Black_Damage(int width, int height) {
    Damage_Map damage;
    damage.Resize(width, height);
    damage.Known = true;
    damage.Base = Opaque_Black;
    return damage;
}
} // namespace

void TBitmap::SetSize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == m_width && height == m_height) {
        // A size whose memory could not be had is tried again: the view sets the same size
        // every frame, and so gets its pixels back once there is memory.
        if (m_image.isNull() && width > 0 && height > 0)
            Make_Store_For_Size();
        return;
    }
    // What the new size keeps: of a copy still pending, only what every size since shares.
    std::optional<Kept_Pixels> kept = std::move(m_kept);
    if (!kept && !m_image.isNull()) {
        const int old_width = m_image.width();
        const int old_height = m_image.height();
        kept = Kept_Pixels{std::move(m_image), std::move(m_damage), old_width, old_height};
    }
    QImage resized;
    Damage_Map damage;
    if (width > 0 && height > 0) {
        resized = Make_Pixel_Image(width, height);
        // A size that cannot be allocated leaves a null image: the bitmap then shows and draws
        // nothing.
        if (!resized.isNull())
            damage = Black_Damage(width, height);
    }
    if (kept) {
        kept->Width = std::min(kept->Width, width);
        kept->Height = std::min(kept->Height, height);
        if (resized.isNull() || kept->Width == 0 || kept->Height == 0)
            kept.reset();
    }
    m_kept = std::move(kept);
    m_image = std::move(resized);
    m_damage = std::move(damage);
    m_width = width;
    m_height = height;
    m_surface = {};
    m_image_handed_out = true; // take the surface afresh
    Changed();
}

void TBitmap::Make_Store_For_Size() {
    m_image = Make_Pixel_Image(m_width, m_height);
    if (m_image.isNull())
        return; // still none: nothing changed
    m_damage = Black_Damage(m_width, m_height);
    m_surface = {};
    m_image_handed_out = true;
    Changed();
}

void TBitmap::Copy_Kept() const {
    if (!m_kept)
        return;
    Kept_Pixels kept = std::move(*m_kept);
    m_kept.reset();
    // The new image is black already: of a bitmap known to be black around its marks only the
    // marked pieces are copied (and marked), so that pages no drawing touched stay untouched;
    // of any other bitmap the whole kept part.
    const bool old_black = kept.Damage.Known && kept.Damage.Base == Opaque_Black;
    for (int y = 0; y < kept.Height; ++y) {
        auto* to = reinterpret_cast<std::uint32_t*>(m_image.scanLine(y));
        const auto* from = reinterpret_cast<const std::uint32_t*>(kept.Image.constScanLine(y));
        if (old_black) {
            For_Each_Marked_Run(kept.Damage.Row(y), kept.Damage.Words_Per_Row, kept.Width,
                                [&](int b, int e) {
                                    Copy_Run(to + b, from + b, e - b);
                                    m_damage.Mark_Span(y, b, e);
                                });
        } else {
            std::memcpy(to, from, std::size_t(kept.Width) * sizeof(std::uint32_t));
            m_damage.Mark_Span(y, 0, kept.Width);
        }
    }
}

bool TBitmap::Unshare(bool keep_pixels) {
    if (m_image.isNull() || m_image.isDetached())
        return true;
    QImage own = Make_Pixel_Image(m_width, m_height);
    // Without memory for a store of its own the write is dropped: Qt's copy of the image would
    // need as much, and a failed one would leave no pixels at all.
    if (own.isNull())
        return false;
    if (keep_pixels) {
        // The pixels stay what they were, so the map stays true. The new store is black: of a
        // bitmap black around its marks only the marked pieces need copying.
        const bool black = m_damage.Known && m_damage.Base == Opaque_Black;
        for (int y = 0; y < m_height; ++y) {
            auto* to = reinterpret_cast<std::uint32_t*>(own.scanLine(y));
            const auto* from = reinterpret_cast<const std::uint32_t*>(m_image.constScanLine(y));
            if (black)
                For_Each_Marked_Run(m_damage.Row(y), m_damage.Words_Per_Row, m_width,
                                    [&](int b, int e) { Copy_Run(to + b, from + b, e - b); });
            else
                std::memcpy(to, from, std::size_t(m_width) * sizeof(std::uint32_t));
        }
    } else {
        m_damage = Black_Damage(m_width, m_height);
    }
    m_image = std::move(own);
    m_surface = {};
    m_image_handed_out = true;
    return true;
}

Raster_Surface TBitmap::Read_Surface() const {
    Copy_Kept();
    if (m_image.isNull())
        return {};
    // constBits() leaves the image shared; the surface is only read from.
    return {const_cast<std::uint32_t*>(reinterpret_cast<const std::uint32_t*>(m_image.constBits())),
            m_image.width(), m_image.height(),
            static_cast<std::ptrdiff_t>(m_image.bytesPerLine() / 4), &m_damage};
}

Raster_Surface TBitmap::Surface() {
    Copy_Kept();
    if (m_image.isNull() || !Unshare(true))
        return {};
    // The image is this bitmap's own now, so bits() copies nothing; the pixels stay the same,
    // so the damage map stays true.
    if (m_image_handed_out || !m_surface.Pixels) {
        m_surface = {reinterpret_cast<std::uint32_t*>(m_image.bits()), m_image.width(),
                     m_image.height(), static_cast<std::ptrdiff_t>(m_image.bytesPerLine() / 4),
                     &m_damage};
        m_image_handed_out = false;
    }
    return m_surface;
}

void TBitmap::Fill_Whole(std::uint32_t color) {
    // Every pixel is written over: what a size change kept, or pixels shared with another
    // bitmap, need not be copied first. The new image is black and unmarked without them.
    m_kept.reset();
    if (!Unshare(false))
        return;
    const Raster_Surface s = Surface();
    if (s.Empty())
        return;
    if (m_damage.Known && m_damage.Base == color) {
        for (int y = 0; y < s.Height; ++y) {
            if (y + Prefetch_Rows < s.Height)
                Prefetch_Marked(m_damage, m_damage.Row(y + Prefetch_Rows), s.Width,
                                Row_Of(s, y + Prefetch_Rows), true);
            std::uint64_t* marks = m_damage.Row(y);
            std::uint32_t* row = Row_Of(s, y);
            For_Each_Marked_Run(marks, m_damage.Words_Per_Row, s.Width,
                                [&](int b, int e) { Fill_Run(row + b, e - b, color); });
        }
    } else {
        for (int y = 0; y < s.Height; ++y)
            Fill_Run(Row_Of(s, y), s.Width, color);
    }
    m_damage.Clear();
    m_damage.Known = true;
    m_damage.Base = color;
}

bool TBitmap::Fill_Rect_Of_Base(int left, int top, int right, int bottom, std::uint32_t color) {
    // The map is asked about the pixels that will be written: those of the store of its own.
    const Raster_Surface s = Surface();
    if (s.Empty() || !m_damage.Known || m_damage.Base != color)
        return false;
    // The pieces that lie wholly inside; the last piece of a row may be cut short by the width.
    const unsigned first_whole =
        unsigned(left + Damage_Map::Piece_Width - 1) >> Damage_Map::Piece_Shift;
    const unsigned end_whole =
        right == s.Width ? unsigned(right + Damage_Map::Piece_Width - 1) >> Damage_Map::Piece_Shift
                         : unsigned(right) >> Damage_Map::Piece_Shift;
    for (int y = top; y < bottom; ++y) {
        std::uint32_t* row = Row_Of(s, y);
        For_Each_Marked_Run(m_damage.Row(y), m_damage.Words_Per_Row, s.Width, [&](int b, int e) {
            b = std::max(b, left);
            e = std::min(e, right);
            if (b < e)
                Fill_Run(row + b, e - b, color);
        });
        m_damage.Unmark_Pieces(y, first_whole, end_whole);
    }
    return true;
}

void TBitmap::Copy_Whole_From(TBitmap& source) {
    const Raster_Surface from = source.Read_Surface();
    if (m_image.isNull() || from.Empty() || from.Width < m_width || from.Height < m_height)
        return;
    // Every pixel is written over: what a size change kept need not be copied first.
    m_kept.reset();
    if (from.Width == m_width && from.Height == m_height) {
        m_image = source.m_image;
        m_damage = source.m_damage;
        m_surface = {};
        m_image_handed_out = true;
        return;
    }
    if (!Unshare(false))
        return;
    const Raster_Surface to = Surface();
    if (to.Empty())
        return;
    const Damage_Map& theirs = source.m_damage;
    const int words = m_damage.Words_Per_Row; // never more than the source's: it is as wide
    const bool sparse = m_damage.Known && theirs.Known && m_damage.Base == theirs.Base;
    std::uint64_t merged[64];
    std::uint64_t ahead[64];
    auto merge_row = [&](int y, std::uint64_t* out) {
        const std::uint64_t* mine = m_damage.Row(y);
        const std::uint64_t* their_row = source.m_damage.Row(y);
        for (int w = 0; w < words; ++w)
            out[w] = mine[w] | their_row[w];
    };
    for (int y = 0; y < to.Height; ++y) {
        std::uint32_t* to_row = Row_Of(to, y);
        const std::uint32_t* from_row = Row_Of(from, y);
        std::uint64_t* mine = m_damage.Row(y);
        const std::uint64_t* their_row = source.m_damage.Row(y);
        if (sparse && words <= 64) {
            if (y + Prefetch_Rows < to.Height) {
                const int y_ahead = y + Prefetch_Rows;
                merge_row(y_ahead, ahead);
                const std::uint32_t* from_ahead = Row_Of(from, y_ahead);
                const std::uint32_t* to_ahead = Row_Of(to, y_ahead);
                For_Each_Marked_Run(ahead, words, to.Width, [&](int b, int e) {
                    for (int x = b; x < e; x += Damage_Map::Piece_Width) {
                        __builtin_prefetch(from_ahead + x, 0);
                        __builtin_prefetch(to_ahead + x, 1);
                    }
                });
            }
            // Where neither bitmap is marked both hold the base colour already.
            merge_row(y, merged);
            For_Each_Marked_Run(merged, words, to.Width,
                                [&](int b, int e) { Copy_Run(to_row + b, from_row + b, e - b); });
        } else {
            std::memcpy(to_row, from_row, std::size_t(to.Width) * sizeof(std::uint32_t));
        }
        // Our pieces now hold what the source's hold, as far as our width reaches.
        for (int w = 0; w < words; ++w)
            mine[w] = their_row[w];
    }
    m_damage.Known = theirs.Known;
    m_damage.Base = theirs.Base;
}

bool TBitmap::LoadFromFile(const std::string& file) {
    // Premultiplied, a pixel's colour bytes are the picture composited over black; the alpha
    // byte is then made opaque, as every pixel of a bitmap is.
    const QImage picture =
        QImage(QString::fromStdString(file)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return false;
    // Of the size it has already but without pixels, SetSize makes another try.
    SetSize(picture.width(), picture.height());
    // Every pixel is written over: what the size change kept need not be copied first.
    m_kept.reset();
    if (!Unshare(false))
        return false;
    const Raster_Surface s = Surface();
    if (s.Empty())
        return false;
    for (int y = 0; y < s.Height; ++y) {
        std::uint32_t* to = Row_Of(s, y);
        const auto* from = reinterpret_cast<const std::uint32_t*>(picture.constScanLine(y));
        for (int x = 0; x < s.Width; ++x)
            to[x] = from[x] | Opaque_Black;
        m_damage.Mark_Span(y, 0, s.Width);
    }
    Changed();
    return true;
}

namespace {
// The first pixel of the top-left width x height of image that is not opaque or, where the map
// is known, lies outside its marked pieces and differs from its base; empty if there is none.
std::string First_Broken_Pixel(const QImage& image, const Damage_Map& map, int width, int height,
                               const char* which) {
    const int pieces = (image.width() + Damage_Map::Piece_Width - 1) >> Damage_Map::Piece_Shift;
    if (map.Rows != image.height() || map.Words_Per_Row != (pieces + 63) >> 6)
        return std::string(which) + ": the map does not fit the image";
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        const std::uint64_t* marks = map.Words.data() + std::ptrdiff_t(y) * map.Words_Per_Row;
        for (int x = 0; x < width; ++x) {
            const unsigned piece = unsigned(x) >> Damage_Map::Piece_Shift;
            const bool marked = marks[piece >> 6] >> (piece & 63) & 1;
            if ((row[x] >> 24) != 0xFFu || (map.Known && !marked && row[x] != map.Base))
                return std::string(which) + ": pixel " + std::to_string(x) + "," +
                       std::to_string(y) + " is " + QString::number(row[x], 16).toStdString() +
                       (marked ? ""
                               : ", unmarked, base " + QString::number(map.Base, 16).toStdString());
        }
    }
    return {};
}
} // namespace

std::string TBitmap::Check_Invariant() const {
    if (m_image.isNull())
        return m_kept ? "a pending copy without an image to copy into" : "";
    if (m_image.width() != m_width || m_image.height() != m_height ||
        m_image.format() != QImage::Format_RGB32)
        return "the image does not have the bitmap's size and format";
    if (m_image.bytesPerLine() % 64 != 0 ||
        reinterpret_cast<std::uintptr_t>(m_image.constBits()) % 64 != 0)
        return "the pixels are not a store of pixels: rows off 64-byte boundaries";
    if (!m_image_handed_out && m_surface.Pixels &&
        m_surface.Pixels != reinterpret_cast<const std::uint32_t*>(m_image.constBits()))
        return "the surface kept for drawing is not the image's";
    if (m_kept) {
        if (!m_image.isDetached())
            return "a pending copy into shared pixels";
        if (m_kept->Width > m_width || m_kept->Height > m_height ||
            m_kept->Width > m_kept->Image.width() || m_kept->Height > m_kept->Image.height())
            return "a pending copy larger than its images";
        const std::string kept = First_Broken_Pixel(m_kept->Image, m_kept->Damage, m_kept->Width,
                                                    m_kept->Height, "kept");
        if (!kept.empty())
            return kept;
    }
    return First_Broken_Pixel(m_image, m_damage, m_width, m_height, "image");
}

std::vector<std::uint32_t> TBitmap::Pixels_Without_Looking() const {
    std::vector<std::uint32_t> pixels;
    if (m_image.isNull())
        return pixels;
    pixels.reserve(std::size_t(m_width) * std::size_t(m_height));
    for (int y = 0; y < m_height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(m_image.constScanLine(y));
        const std::uint32_t* kept =
            m_kept && y < m_kept->Height
                ? reinterpret_cast<const std::uint32_t*>(m_kept->Image.constScanLine(y))
                : nullptr;
        for (int x = 0; x < m_width; ++x)
            pixels.push_back(kept && x < m_kept->Width ? kept[x] : row[x]);
    }
    return pixels;
}
