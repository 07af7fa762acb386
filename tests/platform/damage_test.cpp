/*
 * Tests a damage map that records which 16-pixel pieces of each row are marked, packed 64 pieces
 * to a 64-bit word. Two tests check For_Each_Marked_Run and Mark_Span against Runs_By_Bits, a
 * reference that reads one bit at a time. Two more tests drive a pair of TBitmaps through random
 * fills, lines, ellipses, copies and size changes. They compare the pixels with Model, a plain
 * pixel array that does each operation over the whole plane. The second of these looks at the
 * pixels only every fifth step, so several size changes and draws pile up between looks.
 */
#include "platform/raster/Damage_Map.h"
#include "platform/widgets/TBitmap.h"
#include "platform/widgets/TCanvas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace {

// The runs of marked pieces, found one bit at a time.
std::vector<std::pair<int, int>> Runs_By_Bits(const std::vector<std::uint64_t>& words, int width) {
    std::vector<std::pair<int, int>> runs;
    // Bit p stands for pixels [p*16, p*16+16), so four words cover 4096 pixels.
    const int pieces = int(words.size()) * 64;
    for (int p = 0; p < pieces;) {
        // Piece p is bit p%64 of word p/64, counting from the lowest bit. Because >> binds tighter
        // than &, this reads (word >> shift) & 1.
        if (!(words[std::size_t(p / 64)] >> (p % 64) & 1)) {
            ++p;
            continue;
        }
        // The inner scan crosses word boundaries, so a run spanning two words comes out as one
        // pair.
        int e = p;
        while (e < pieces && (words[std::size_t(e / 64)] >> (e % 64) & 1))
            ++e;
        // Runs are clipped to the width, and a run starting at or past it is dropped. For example,
        // with pieces 0..3 marked and width 20 the result is (0, 20), and a run at pieces 5..6
        // gives nothing.
        const int b = p * 16, x_end = std::min(e * 16, width);
        if (b < width)
            runs.emplace_back(b, x_end);
        p = e;
    }
    return runs;
}

TEST(DamageMap, RunsAcrossWordBoundariesAndToTheEnd) {
    // The fixed seed keeps every round reproducible; word_count cycles through 1 to 4.
    std::mt19937_64 rng(7);
    for (int round = 0; round < 3000; ++round) {
        const int word_count = 1 + round % 4;
        std::vector<std::uint64_t> words(static_cast<std::size_t>(word_count), 0);
        for (auto& w : words) {
            // Dense, sparse, all ones and empty words, so runs start, end and continue anywhere.
            switch (rng() % 4) {
            case 0:
                w = rng();
                break;
            case 1:
                w = rng() & rng() & rng();
                break;
            case 2:
                w = ~std::uint64_t(0);
                break;
            default:
                w = 0;
                break;
            }
        }
        // The width ranges from 1 to 40 pixels past what the words cover, so it can fall inside a
        // piece, on a word edge, or beyond every bit.
        const int width = 1 + int(rng() % std::uint64_t(word_count * 64 * 16 + 40));
        std::vector<std::pair<int, int>> got;
        For_Each_Marked_Run(words.data(), word_count, width,
                            [&](int b, int e) { got.emplace_back(b, e); });
        // Streaming the round number identifies the failing case.
        ASSERT_EQ(got, Runs_By_Bits(words, width)) << round;
    }
}

TEST(DamageMap, MarkSpanSetsExactlyThePiecesItTouches) {
    Damage_Map map;
    map.Resize(3000, 1);
    map.Mark_Span(0, 15, 16);     // piece 0 only
    // 1000/16 is 62 and 1039/16 is 64, so the expected run starts at 62*16 = 992.
    map.Mark_Span(0, 1000, 1040); // pieces 62 .. 64, across a word
    // Pixel 2999 lies in piece 187, which starts at 2992; the run is clipped to the width of 3000.
    map.Mark_Span(0, 2999, 3000); // the last piece
    // The row's words are copied out so the bit-by-bit reference can read them.
    std::vector<std::uint64_t> words(map.Row(0), map.Row(0) + map.Words_Per_Row);
    const std::vector<std::pair<int, int>> want{{0, 16}, {992, 1040}, {2992, 3000}};
    EXPECT_EQ(Runs_By_Bits(words, 3000), want);
}

// A plain model of the canvas: every operation done pixel by pixel over the whole plane.
struct Model {
    // The pixels are stored row-major, with (x, y) at index y*w + x.
    int w{0}, h{0};
    std::vector<TColor> px;
    // At does no bounds check, so every caller clips first.
    TColor& At(int x, int y) { return px[std::size_t(y * w + x)]; }
    void Resize(int nw, int nh) {
        // The overlap of the old and new sizes keeps its pixels at the top left, and the new area
        // is black. For example, going from 4x2 to 2x3 keeps x<2, y<2 and leaves row 2 black.
        std::vector<TColor> n(std::size_t(nw * nh), clBlack);
        for (int y = 0; y < std::min(h, nh); ++y)
            for (int x = 0; x < std::min(w, nw); ++x)
                n[std::size_t(y * nw + x)] = At(x, y);
        px = std::move(n), w = nw, h = nh;
    }
    void Fill(TRect r, TColor c) {
        // The rectangle is clipped to the plane; an empty or inverted one fills nothing.
        for (int y = std::max(r.Top, 0); y < std::min(r.Bottom, h); ++y)
            for (int x = std::max(r.Left, 0); x < std::min(r.Right, w); ++x)
                At(x, y) = c;
    }
    // The ellipse by its definition: pixel centres inside, rim where a neighbour is outside.
    void Ellipse(TRect r, TColor pen, TColor brush) {
        // Reversed corners are put in order, and each side is at least 1, so a zero-size rectangle
        // still covers one column or row.
        const std::int64_t l = std::min(r.Left, r.Right), t = std::min(r.Top, r.Bottom);
        const std::int64_t ew = std::max<std::int64_t>(std::max(r.Left, r.Right) - l, 1);
        const std::int64_t eh = std::max<std::int64_t>(std::max(r.Top, r.Bottom) - t, 1);
        auto inside = [&](std::int64_t x, std::int64_t y) {
            if (x < l || x >= l + ew || y < t || y >= t + eh)
                return false;
            // X and Y are doubled offsets of the pixel centre from the ellipse centre. The check
            // X²/ew² + Y²/eh² ≤ 1 is multiplied through by ew²·eh² to stay in 64-bit integers.
            // With ew=3, eh=1 and x=l, X=-2 and Y=0, so 4 ≤ 9 and the pixel is inside.
            const std::int64_t X = 2 * (x - l) + 1 - ew, Y = 2 * (y - t) + 1 - eh;
            return X * X * eh * eh + Y * Y * ew * ew <= ew * ew * eh * eh;
        };
        // Every pixel of the plane is tested, and one with all four neighbours inside takes the
        // brush.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (inside(x, y))
                    At(x, y) =
                        inside(x - 1, y) && inside(x + 1, y) && inside(x, y - 1) && inside(x, y + 1)
                            ? brush
                            : pen;
    }
    void Line(int x0, int y0, int x1, int y1, TColor c) {
        const std::int64_t ax = std::llabs(std::int64_t(x1) - x0),
                           ay = std::llabs(std::int64_t(y1) - y0);
        const int sx = x1 < x0 ? -1 : 1, sy = y1 < y0 ? -1 : 1;
        const bool x_major = ax >= ay;
        const std::int64_t major = x_major ? ax : ay, minor = x_major ? ay : ax;
        // Steps are taken along the major axis, drawing the start but never the end, so a
        // zero-length line draws nothing. rest starts at major so the minor step rounds at half.
        // For (0,0)-(4,2) the drawn pixels are (0,0), (1,1), (2,1), (3,2).
        std::int64_t x = x0, y = y0, rest = major;
        for (std::int64_t i = 0; i < major; ++i) {
            // Clipping is done per pixel, so a line mostly off the plane still steps through its
            // whole length.
            if (x >= 0 && x < w && y >= 0 && y < h)
                At(int(x), int(y)) = c;
            (x_major ? x : y) += x_major ? sx : sy;
            rest += 2 * minor;
            if (rest >= 2 * major) {
                rest -= 2 * major;
                (x_major ? y : x) += x_major ? sy : sx;
            }
        }
    }
    void Copy_From(const Model& from, TRect d, TRect s) {
        // Copying the source first means an overlapping copy within one model reads the original
        // pixels rather than ones already overwritten.
        std::vector<TColor> source = from.px; // the two may be one
        for (int y = d.Top; y < d.Bottom; ++y)
            for (int x = d.Left; x < d.Right; ++x) {
                const int fx = s.Left + x - d.Left, fy = s.Top + y - d.Top;
                // Only pixels whose destination and source both lie in bounds are written; the
                // others keep their colour.
                if (x >= 0 && x < w && y >= 0 && y < h && fx >= 0 && fx < from.w && fy >= 0 &&
                    fy < from.h)
                    At(x, y) = source[std::size_t(fy * from.w + fx)];
            }
    }
};

// Random drawing on two bitmaps, with every kind of whole fill and whole copy between them that
// the remembered pieces shortcut, compared pixel for pixel with the model after each step.
TEST(DamageMap, BitmapsDrawnInAnyOrderMatchThePlainModel) {
    std::mt19937 rng(11);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const TColor colors[] = {clBlack, clWhite, clRed, clBlue};
    for (int run = 0; run < 12; ++run) {
        TBitmap bitmaps[2];
        Model models[2];
        // 1100 pixels is 69 pieces, more than one word; 70 pixels is 5.
        const int wide = run % 3 == 0 ? 1100 : 70; // wider than one word of pieces, or not
        for (int i = 0; i < 2; ++i) {
            bitmaps[i].SetSize(wide, 12);
            models[i].Resize(wide, 12);
        }
        for (int step = 0; step < 150; ++step) {
            const int i = pick(0, 1);
            TCanvas& c = *bitmaps[i].Canvas();
            Model& m = models[i];
            const TColor color = colors[pick(0, 3)];
            const int W = bitmaps[i].Width(), H = bitmaps[i].Height();
            switch (pick(0, 7)) {
            case 0: // the whole bitmap and beyond, as every frame begins
            case 1:
                // The brush is black two times in three, the colour a frame usually starts with.
                c.Brush.Color = pick(0, 2) ? clBlack : color;
                c.Brush.Style = TBrushStyle::bsSolid;
                c.FillRect(Rect(pick(-3, 0), pick(-3, 0), W + pick(0, 3), H + pick(0, 3)));
                // The model always fills the widest rectangle, which matches any of the canvas's
                // picks once clipped.
                m.Fill(Rect(-3, -3, W + 3, H + 3), c.Brush.Color);
                break;
            case 2: {
                c.Brush.Color = color;
                // The corners are picked independently, so the rectangle may be inverted or empty.
                const TRect r = Rect(pick(-5, W), pick(-5, H), pick(-5, W + 5), pick(-5, H + 5));
                c.FillRect(r);
                m.Fill(r, color);
                break;
            }
            case 3: {
                c.Pen.Color = color;
                // The x range is far wider than either width, to test clipping of long lines.
                const int x0 = pick(-2000, 2000), y0 = pick(-30, 40), x1 = pick(-2000, 2000),
                          y1 = pick(-30, 40);
                c.MoveTo(x0, y0);
                c.LineTo(x1, y1);
                m.Line(x0, y0, x1, y1, color);
                break;
            }
            case 4: {
                c.Pen.Color = color;
                c.Brush.Color = colors[pick(0, 3)];
                c.Brush.Style = TBrushStyle::bsSolid;
                const int x = pick(-10, W + 10), y = pick(-10, H + 10);
                // Sizes from -3 give reversed and zero-size ellipses.
                const TRect r = Rect(x, y, x + pick(-3, 20), y + pick(-3, 9));
                c.Ellipse(r);
                m.Ellipse(r, c.Pen.Color, c.Brush.Color);
                break;
            }
            case 5: { // the frame's copy: the other bitmap's whole area from its top left
                TBitmap& from = bitmaps[1 - i];
                const int cw = std::min(W, from.Width()), ch = std::min(H, from.Height());
                // A whole copy is only possible when the other bitmap is at least as large;
                // otherwise a random part is copied, shifted by (3, -1).
                if (cw == W && ch == H) {
                    c.CopyRect(Rect(0, 0, W, H), from.Canvas(), Rect(0, 0, W, H));
                    m.Copy_From(models[1 - i], Rect(0, 0, W, H), Rect(0, 0, W, H));
                } else {
                    const TRect part =
                        Rect(pick(-4, 4), pick(-4, 4), pick(0, cw + 4), pick(0, ch + 4));
                    const TRect at =
                        Rect(part.Left + 3, part.Top - 1, part.Right + 3, part.Bottom - 1);
                    c.CopyRect(at, from.Canvas(), part);
                    m.Copy_From(models[1 - i], at, part);
                }
                break;
            }
            case 6: { // resizing keeps the top left
                const int nw = pick(wide - 40, wide + 40), nh = pick(6, 14);
                bitmaps[i].SetSize(nw, nh);
                m.Resize(nw, nh);
                break;
            }
            default: { // a copy within one bitmap
                // The part and its target, shifted by (2, 1), overlap and may run past the right
                // and bottom edges.
                const TRect part =
                    Rect(pick(0, W / 2), pick(0, H / 2), pick(W / 2, W), pick(H / 2, H));
                const TRect at = Rect(part.Left + 2, part.Top + 1, part.Right + 2, part.Bottom + 1);
                c.CopyRect(at, &c, part);
                m.Copy_From(m, at, part);
                break;
            }
            }
            // Only the bitmap just drawn on is checked, over the model's size.
            for (int y = 0; y < m.h; ++y)
                for (int x = 0; x < m.w; ++x)
                    ASSERT_EQ(c.Pixels(x, y), m.At(x, y))
                        << "run " << run << " step " << step << " bitmap " << i << " at " << x
                        << "," << y;
        }
    }
}

// A size change leaves the copy of what it keeps until the pixels are next looked at or drawn
// on, and leaves it out when a whole fill or copy comes first. Chains of size changes, whole and
// partial fills and copies, and lines, looked at only every few steps, must still match the
// model exactly.
TEST(DamageMap, BitmapsResizedBeforeAnyoneLooksMatchThePlainModel) {
    std::mt19937 rng(23);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const TColor colors[] = {clBlack, clWhite, clRed, clBlue};
    for (int run = 0; run < 40; ++run) {
        TBitmap bitmaps[2];
        Model models[2];
        for (int i = 0; i < 2; ++i) {
            bitmaps[i].SetSize(90, 10);
            models[i].Resize(90, 10);
        }
        for (int step = 0; step < 60; ++step) {
            const int i = pick(0, 1);
            TCanvas& c = *bitmaps[i].Canvas();
            Model& m = models[i];
            const int W = bitmaps[i].Width(), H = bitmaps[i].Height();
            c.Brush.Style = TBrushStyle::bsSolid;
            switch (pick(0, 5)) {
            case 0:
            case 1: { // one side or both, to 0 at times; a chain keeps what every size shares
                // Each side is 0 about one time in nine.
                const int nw = pick(0, 8) ? pick(1, 140) : 0, nh = pick(0, 8) ? pick(1, 14) : 0;
                switch (pick(0, 2)) {
                case 0:
                    bitmaps[i].SetWidth(nw);
                    // SetWidth keeps the current height, so the model resizes to the new width and
                    // H.
                    m.Resize(nw, H);
                    break;
                case 1:
                    bitmaps[i].SetHeight(nh);
                    m.Resize(W, nh);
                    break;
                default:
                    bitmaps[i].SetSize(nw, nh);
                    m.Resize(nw, nh);
                    break;
                }
                break;
            }
            case 2: { // whole or partial, black or not
                c.Brush.Color = colors[pick(0, 3)];
                const TRect r =
                    pick(0, 1) ? Rect(0, 0, W + pick(0, 2), H + pick(0, 2))
                               : Rect(pick(-2, W), pick(-2, H), pick(0, W + 2), pick(0, H + 2));
                c.FillRect(r);
                m.Fill(r, c.Brush.Color);
                break;
            }
            case 3: { // the frame's whole copy, or a part when the other is smaller
                TBitmap& from = bitmaps[1 - i];
                // The copy uses this bitmap's size; where the other bitmap is smaller, only what
                // it has is copied and the rest keeps its pixels.
                const TRect whole = Rect(0, 0, W, H);
                c.CopyRect(whole, from.Canvas(), whole);
                m.Copy_From(models[1 - i], whole, whole);
                break;
            }
            default: {
                c.Pen.Color = colors[pick(0, 3)];
                const int x0 = pick(-20, 150), y0 = pick(-3, 16), x1 = pick(-20, 150),
                          y1 = pick(-3, 16);
                c.MoveTo(x0, y0);
                c.LineTo(x1, y1);
                m.Line(x0, y0, x1, y1, c.Pen.Color);
                break;
            }
            }
            // Pixels are looked at only on steps 4, 9, 14 and so on, so size changes and draws
            // accumulate unobserved between looks.
            if (step % 5 != 4)
                continue;
            for (int b = 0; b < 2; ++b) {
                // Sizes are compared before the pixel loops, which use the model's bounds.
                ASSERT_EQ(bitmaps[b].Width(), models[b].w);
                ASSERT_EQ(bitmaps[b].Height(), models[b].h);
                for (int y = 0; y < models[b].h; ++y)
                    for (int x = 0; x < models[b].w; ++x)
                        ASSERT_EQ(bitmaps[b].Canvas()->Pixels(x, y), models[b].At(x, y))
                            << "run " << run << " step " << step << " bitmap " << b << " at " << x
                            << "," << y;
            }
        }
    }
}

} // namespace
