#include "platform/Pixel_Picture.h"
#include "platform/raster/Raster_Line.h"
#include "platform/widgets/Pixel_Store.h"
#include "platform/widgets/TBitmap.h"
#include "platform/widgets/TCanvas.h"
#include "platform/widgets/TPicture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

// A small bitmap filled black, with helpers to read it back as a picture of characters.
class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override { Resize(12, 8); }
    void Resize(int w, int h) {
        bitmap.SetSize(w, h);
        canvas().Brush.Color = clBlack;
        canvas().Brush.Style = TBrushStyle::bsSolid;
        canvas().FillRect(Rect(0, 0, w, h));
    }
    TCanvas& canvas() { return *bitmap.Canvas(); }

    std::string Picture() { return Pixel_Picture(bitmap); }
    int Count(TColor color) {
        int n = 0;
        for (int y = 0; y < bitmap.Height(); ++y)
            for (int x = 0; x < bitmap.Width(); ++x)
                n += canvas().Pixels(x, y) == color;
        return n;
    }

    TBitmap bitmap;
};

TEST_F(CanvasTest, FillRectLeavesOutRightColumnAndBottomRowAndClips) {
    canvas().Brush.Color = clRed;
    canvas().FillRect(Rect(2, 1, 5, 3));
    canvas().Brush.Color = clBlue;
    canvas().FillRect(Rect(10, 6, 4000, 2000)); // runs off the bitmap
    canvas().FillRect(Rect(-5, -5, 1, 1));
    canvas().FillRect(Rect(8, 4, 6, 2)); // inverted: nothing
    canvas().Brush.Style = TBrushStyle::bsClear;
    canvas().FillRect(Rect(0, 0, 12, 8)); // clear brush: nothing
    EXPECT_EQ(Picture(), "B...........\n"
                         "..RRR.......\n"
                         "..RRR.......\n"
                         "............\n"
                         "............\n"
                         "............\n"
                         "..........BB\n"
                         "..........BB\n");
}

TEST_F(CanvasTest, LineToLeavesOutTheEndPixelAndMovesThePen) {
    canvas().Pen.Color = clRed;
    canvas().MoveTo(1, 1);
    canvas().LineTo(6, 1);
    EXPECT_EQ(canvas().PenPos().X, 6);
    EXPECT_EQ(canvas().PenPos().Y, 1);
    canvas().LineTo(6, 5); // vertical, from the last end, which it now draws
    canvas().Pen.Color = clBlue;
    canvas().MoveTo(0, 7);
    canvas().LineTo(4, 3); // diagonal up
    canvas().MoveTo(9, 4);
    canvas().LineTo(9, 4); // no length: nothing
    EXPECT_EQ(Picture(), "............\n"
                         ".RRRRRR.....\n"
                         "......R.....\n"
                         "......R.....\n"
                         "...B..R.....\n"
                         "..B.........\n"
                         ".B..........\n"
                         "B...........\n");
}

TEST_F(CanvasTest, LineRoundsTheMinorStepToNearest) {
    canvas().Pen.Color = clWhite;
    canvas().MoveTo(0, 0);
    canvas().LineTo(10, 3);
    EXPECT_EQ(Picture(), "WW..........\n"
                         "..WWW.......\n"
                         ".....WWWW...\n"
                         ".........W..\n"
                         "............\n"
                         "............\n"
                         "............\n"
                         "............\n");
}

// The pixels of the whole Bresenham walk, stepped one by one and kept where they land on a
// w x h picture: what the clipped line must give.
std::vector<std::uint8_t> Walked_Line(int w, int h, std::int64_t x0, std::int64_t y0,
                                      std::int64_t x1, std::int64_t y1) {
    std::vector<std::uint8_t> on(std::size_t(w * h), 0);
    const std::int64_t ax = std::llabs(x1 - x0), ay = std::llabs(y1 - y0);
    const int sx = x1 < x0 ? -1 : 1, sy = y1 < y0 ? -1 : 1;
    const bool x_major = ax >= ay;
    const std::int64_t major = x_major ? ax : ay, minor = x_major ? ay : ax;
    std::int64_t x = x0, y = y0, rest = major; // rest = (2 * minor * i + major) mod 2 * major
    for (std::int64_t i = 0; i < major; ++i) {
        if (x >= 0 && x < w && y >= 0 && y < h)
            on[std::size_t(y * w + x)] = 1;
        (x_major ? x : y) += x_major ? sx : sy;
        rest += 2 * minor;
        if (rest >= 2 * major) {
            rest -= 2 * major;
            (x_major ? y : x) += x_major ? sy : sx;
        }
    }
    return on;
}

TEST(RasterLine, ClippedLineHasExactlyThePixelsOfTheWholeWalk) {
    constexpr int w = 37, h = 23;
    std::vector<std::uint32_t> pixels(std::size_t(w * h));
    const Raster_Surface surface{pixels.data(), w, h, w};
    std::mt19937 rng(20260401);
    for (int round = 0; round < 4000; ++round) {
        // Ends near the picture, far off it, and in between.
        const int reach = round % 3 == 0 ? 60 : round % 3 == 1 ? 5000 : 300000;
        std::uniform_int_distribution<int> coord(-reach, reach);
        const int x0 = coord(rng), y0 = coord(rng), x1 = coord(rng), y1 = coord(rng);
        std::fill(pixels.begin(), pixels.end(), 0u);
        Raster_Line(surface, x0, y0, x1, y1, 1u);
        const std::vector<std::uint8_t> want = Walked_Line(w, h, x0, y0, x1, y1);
        for (int i = 0; i < w * h; ++i)
            ASSERT_EQ(pixels[std::size_t(i)], want[std::size_t(i)])
                << "line (" << x0 << "," << y0 << ")-(" << x1 << "," << y1 << ") pixel " << i % w
                << "," << i / w;
    }
}

TEST(RasterLine, EndsAtTheLimitsOfThe32BitRangeAreClippedNotWalked) {
    constexpr int w = 16, h = 9;
    std::vector<std::uint32_t> pixels(std::size_t(w * h), 0u);
    const Raster_Surface surface{pixels.data(), w, h, w};
    Raster_Line(surface, INT_MIN, 4, INT_MAX, 4, 1u);             // the whole row 4
    Raster_Line(surface, 7, INT_MAX, 7, INT_MIN, 2u);             // the whole column 7
    Raster_Line(surface, INT_MIN, INT_MIN, INT_MAX, INT_MAX, 3u); // through the main diagonal
    Raster_Line(surface, INT_MIN, 0, INT_MIN + 1, INT_MAX, 4u);   // never near the picture
    for (int x = 0; x < w; ++x) {
        if (x != 7 && x != 4) {
            EXPECT_EQ(pixels[std::size_t(4 * w + x)], 1u) << x;
        }
    }
    for (int y = 0; y < h; ++y) {
        if (y != 4 && y != 7) {
            EXPECT_EQ(pixels[std::size_t(y * w + 7)], 2u) << y;
        }
    }
    for (int d = 0; d < h; ++d)
        EXPECT_EQ(pixels[std::size_t(d * w + d)], 3u) << d;
    for (std::uint32_t p : pixels)
        EXPECT_NE(p, 4u);
}

TEST_F(CanvasTest, EllipseFillsAndOutlinesInsideItsBox) {
    canvas().Pen.Color = clRed;
    canvas().Brush.Color = clBlue;
    canvas().Ellipse(1, 1, 7, 7);
    // A 6 x 6 disc in columns and rows 1..6, rim red, inside blue.
    EXPECT_EQ(Picture(), "............\n"
                         "..RRRR......\n"
                         ".RBBBBR.....\n"
                         ".RBBBBR.....\n"
                         ".RBBBBR.....\n"
                         ".RBBBBR.....\n"
                         "..RRRR......\n"
                         "............\n");
    canvas().Brush.Style = TBrushStyle::bsClear;
    canvas().Pen.Color = clWhite;
    canvas().Ellipse(Rect(7, 0, 12, 8)); // 5 x 8, outline only over black
    // Its rim is closed and symmetric; inside it the black shows through.
    EXPECT_EQ(Picture(), "........WWW.\n"
                         "..RRRR..W.W.\n"
                         ".RBBBBRW...W\n"
                         ".RBBBBRW...W\n"
                         ".RBBBBRW...W\n"
                         ".RBBBBRW...W\n"
                         "..RRRR..W.W.\n"
                         "........WWW.\n");
}

TEST_F(CanvasTest, SmallAndEmptyEllipseBoxes) {
    canvas().Pen.Color = clWhite;
    canvas().Brush.Color = clWhite;
    canvas().Ellipse(3, 2, 3, 2);   // empty box: one pixel at its corner
    canvas().Ellipse(6, 2, 8, 4);   // 2 x 2: a square
    canvas().Ellipse(9, 7, 9, 7);   // on the last row
    canvas().Ellipse(12, 0, 12, 0); // just outside: nothing
    canvas().Ellipse(5, 6, 2, 5);   // swapped edges: the box 2..5 x 5..6, one row of three
    EXPECT_EQ(Picture(), "............\n"
                         "............\n"
                         "...W..WW....\n"
                         "......WW....\n"
                         "............\n"
                         "..WWW.......\n"
                         "............\n"
                         ".........W..\n");
}

TEST_F(CanvasTest, DiscOfRadiusThreeAndHugeBoxes) {
    Resize(40, 30);
    canvas().Pen.Color = clWhite;
    canvas().Brush.Color = clWhite;
    canvas().Ellipse(Rect(17, 7, 23, 13)); // r = 3 around (20, 10)
    // Rows of 4, 6, 6, 6, 6, 4 pixels, all inside the box.
    EXPECT_EQ(Count(clWhite), 4 + 6 * 4 + 4);
    EXPECT_EQ(canvas().Pixels(17, 7), clBlack);
    EXPECT_EQ(canvas().Pixels(18, 7), clWhite);
    EXPECT_EQ(canvas().Pixels(22, 12), clBlack);
    EXPECT_EQ(canvas().Pixels(23, 10), clBlack);
    // Boxes far larger than the bitmap are clipped row by row.
    canvas().Brush.Color = clBlue;
    canvas().Ellipse(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_EQ(Count(clBlue), 40 * 30);
    canvas().Ellipse(-1000000, 29, 1000000, 2000029); // touches row 29 with its rim only
    EXPECT_EQ(canvas().Pixels(0, 29), clWhite);
    EXPECT_EQ(canvas().Pixels(0, 28), clBlue);
}

TEST_F(CanvasTest, CopyRectOneToOneClipsToBothBitmaps) {
    TBitmap source;
    source.SetSize(6, 4);
    source.Canvas()->Brush.Color = clRed;
    source.Canvas()->FillRect(Rect(0, 0, 6, 4));
    source.Canvas()->Brush.Color = clBlue;
    source.Canvas()->FillRect(Rect(0, 0, 1, 4));
    // Half of the source lies outside it, half of the place outside the target.
    canvas().CopyRect(Rect(9, 1, 13, 4), source.Canvas(), Rect(3, -2, 7, 1));
    canvas().CopyRect(Rect(0, 5, 3, 8), source.Canvas(), Rect(0, 0, 3, 3));
    EXPECT_EQ(Picture(), "............\n"
                         "............\n"
                         "............\n"
                         ".........RRR\n"
                         "............\n"
                         "BRR.........\n"
                         "BRR.........\n"
                         "BRR.........\n");
}

TEST_F(CanvasTest, CopyRectWithinOneBitmapAndStretched) {
    canvas().Brush.Color = clRed;
    canvas().FillRect(Rect(0, 0, 2, 2));
    canvas().Brush.Color = clBlue;
    canvas().FillRect(Rect(0, 1, 1, 2));
    canvas().CopyRect(Rect(1, 1, 4, 4), &canvas(), Rect(0, 0, 3, 3)); // overlapping move down
    TBitmap wide;
    wide.SetSize(1, 1);
    wide.Canvas()->Brush.Color = clWhite;
    wide.Canvas()->FillRect(Rect(0, 0, 1, 1));
    canvas().CopyRect(Rect(6, 5, 10, 7), wide.Canvas(), Rect(0, 0, 1, 1)); // stretched 4 x 2
    canvas().CopyRect(Rect(0, 0, -3, 2), wide.Canvas(), Rect(0, 0, 1, 1)); // inverted: nothing
    EXPECT_EQ(Picture(), "RR..........\n"
                         "BRR.........\n"
                         ".BR.........\n"
                         "............\n"
                         "............\n"
                         "......WWWW..\n"
                         "......WWWW..\n"
                         "............\n");
}

// Stretches whose rectangles reach the ends of the 32-bit range, worked out by hand: where a
// pixel's centre falls exactly on the border of two source pixels it takes the one before, so
// an error of one in 2^32 anywhere in the arithmetic moves a pixel.
TEST(Bitmap, StretchesFromAndToTheEndsOfTheRangeSampleExactly) {
    TBitmap source; // red, blue, white in a row; the same down a column
    source.SetSize(3, 3);
    for (int i = 0; i < 3; ++i) {
        source.Canvas()->Brush.Color = i == 0 ? clRed : i == 1 ? clBlue : clWhite;
        source.Canvas()->FillRect(Rect(i, 0, i + 1, 1));
        source.Canvas()->FillRect(Rect(0, i, 1, i + 1));
    }
    struct Stretch {
        TRect Dest;
        TRect Src;
    };
    struct Case {
        const char* Name;
        int Width;
        int Height;
        std::vector<Stretch> Stretches;
        const char* Picture; // of a target grey before ('?')
    };
    // Pixel x of [INT_MIN + 2, INT_MAX) has its centre 2^31 - 1.5 + x of 2^32 - 3 along, so
    // the centre of x = 0 lies on the middle, the border of two source pixels.
    const Case cases[] = {
        {"the width of the range onto two source columns",
         4,
         1,
         {{Rect(INT_MIN + 2, 0, INT_MAX, 1), Rect(0, 0, 2, 1)}},
         "RBBB\n"},
        {"the height of the range onto two source rows",
         1,
         4,
         {{Rect(0, INT_MIN + 2, 1, INT_MAX), Rect(0, 0, 1, 2)}},
         "R\nB\nB\nB\n"},
        {"one pixel further, past the middle",
         4,
         1,
         {{Rect(INT_MIN + 1, 0, INT_MAX, 1), Rect(0, 0, 2, 1)}},
         "BBBB\n"},
        // One pixel from the middle of [INT_MIN + k, INT_MAX): (2^32 - 1 - k) / 2 along, on a
        // border for odd k: source -1, 0, 0 (on the border), 1, 1 (on the border), 2.
        {"the width of the range onto one pixel",
         6,
         1,
         {{Rect(0, 0, 1, 1), Rect(INT_MIN + 1, 0, INT_MAX, 1)},
          {Rect(1, 0, 2, 1), Rect(INT_MIN + 2, 0, INT_MAX, 1)},
          {Rect(2, 0, 3, 1), Rect(INT_MIN + 3, 0, INT_MAX, 1)},
          {Rect(3, 0, 4, 1), Rect(INT_MIN + 4, 0, INT_MAX, 1)},
          {Rect(4, 0, 5, 1), Rect(INT_MIN + 5, 0, INT_MAX, 1)},
          {Rect(5, 0, 6, 1), Rect(INT_MIN + 6, 0, INT_MAX, 1)}},
         "?RRBBW\n"},
        // 2^32 - 2 source pixels on 2^32 - 1: pixel x's centre falls (2x + 2) / (2^33 - 2) of a
        // pixel short of the source pixel one to the right, and so takes its own column.
        // 2^32 - 1 source pixels on 2^32 - 2: pixel x's centre falls (2x + 3) / (2^33 - 4) of a
        // pixel past the border of source x and x + 1 (a double's 53 bits lose that), and so
        // takes x + 1.
        {"the width of the range onto one pixel more",
         3,
         1,
         {{Rect(INT_MIN, 0, INT_MAX - 1, 1), Rect(INT_MIN, 0, INT_MAX, 1)}},
         "BW?\n"},
        {"the width of the range onto one pixel less",
         3,
         2,
         {{Rect(INT_MIN, 0, INT_MAX, 2), Rect(INT_MIN + 1, 0, INT_MAX, 2)}},
         "RBW\nB..\n"},
    };
    for (const Case& c : cases) {
        TBitmap target;
        target.SetSize(c.Width, c.Height);
        target.Canvas()->Brush.Color = clGray;
        target.Canvas()->FillRect(Rect(0, 0, c.Width, c.Height));
        for (const Stretch& s : c.Stretches)
            target.Canvas()->CopyRect(s.Dest, source.Canvas(), s.Src);
        EXPECT_EQ(Pixel_Picture(target), c.Picture) << c.Name;
    }
}

TEST(Bitmap, ResizeKeepsTheTopLeftAndBlackensTheRest) {
    TBitmap b;
    EXPECT_EQ(b.Width(), 0);
    EXPECT_TRUE(b.Image().isNull());
    int changes = 0;
    b.OnChange = [&](TObject*) { ++changes; };
    b.SetWidth(4);
    b.SetHeight(3);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(b.Image().format(), QImage::Format_RGB32);
    b.Canvas()->Brush.Color = clWhite;
    b.Canvas()->FillRect(Rect(0, 0, 4, 3));
    b.SetSize(4, 3); // same size: nothing happens
    b.SetSize(6, 2);
    EXPECT_EQ(b.Canvas()->Pixels(3, 1), clWhite);
    EXPECT_EQ(b.Canvas()->Pixels(4, 1), clBlack);
    EXPECT_EQ(b.Canvas()->Pixels(0, 2), -1);
    b.SetWidth(-5); // a negative size is an empty bitmap
    EXPECT_EQ(b.Width(), 0);
    EXPECT_TRUE(b.Image().isNull());
    b.Canvas()->FillRect(Rect(0, 0, 10, 10)); // drawing on an empty bitmap is harmless
    b.Canvas()->Ellipse(0, 0, 3, 3);
    b.Canvas()->LineTo(5, 5);
    b.SetWidth(3);
    EXPECT_EQ(b.Canvas()->Pixels(0, 0), clBlack);
}

TEST(Bitmap, DrawingDoesNotReachACopyTakenEarlier) {
    TBitmap b;
    b.SetSize(2, 2);
    const QImage before = b.Image();
    b.Canvas()->Brush.Color = clWhite;
    b.Canvas()->FillRect(Rect(0, 0, 2, 2));
    EXPECT_EQ(before.pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(b.Image().pixel(0, 0), 0xFFFFFFFFu);
}

std::string Black_Rows(int w, int h) {
    std::string rows;
    for (int y = 0; y < h; ++y)
        rows += std::string(std::size_t(w), '.') + "\n";
    return rows;
}

// A passing shortage at a size change: the view sets the same size again every frame, and
// once memory is back that must bring the pixels back, not leave the picture blank for good.
TEST(Bitmap, ASizeWithoutMemoryIsTriedAgainWhenSetOnceMore) {
    struct Again {
        const char* Name;
        void (*Set)(TBitmap&);
    };
    const Again agains[] = {
        {"SetSize", [](TBitmap& b) { b.SetSize(40, 3); }},
        {"SetWidth", [](TBitmap& b) { b.SetWidth(40); }},
        {"SetHeight", [](TBitmap& b) { b.SetHeight(3); }},
    };
    struct Memory_Back_At_The_End {
        ~Memory_Back_At_The_End() { Set_Pixel_Store_Shortage(Pixel_Store_Shortage::None); }
    } memory_back;
    for (const Again& again : agains) {
        TBitmap b;
        b.SetSize(10, 2);
        b.Canvas()->Brush.Color = clWhite;
        b.Canvas()->FillRect(Rect(0, 0, 10, 2));
        int changes = 0;
        b.OnChange = [&](TObject*) { ++changes; };
        Set_Pixel_Store_Shortage(Pixel_Store_Shortage::No_Memory);
        b.SetSize(40, 3);
        ASSERT_FALSE(b.Has_Pixels()) << again.Name;
        again.Set(b); // still short: nothing to be had, nothing changes
        EXPECT_FALSE(b.Has_Pixels()) << again.Name;
        EXPECT_EQ(changes, 1) << again.Name;
        Set_Pixel_Store_Shortage(Pixel_Store_Shortage::None);
        again.Set(b);
        EXPECT_EQ(b.Width(), 40) << again.Name;
        EXPECT_EQ(b.Height(), 3) << again.Name;
        ASSERT_TRUE(b.Has_Pixels()) << again.Name;
        EXPECT_EQ(changes, 2) << again.Name; // the picture that shows it repaints
        // Nothing of the old pixels was kept through the failed size: all of it is black.
        EXPECT_EQ(Pixel_Picture(b), Black_Rows(40, 3)) << again.Name;
        EXPECT_EQ(b.Check_Invariant(), "") << again.Name;
        b.Canvas()->Brush.Color = clRed;
        b.Canvas()->FillRect(Rect(39, 2, 40, 3));
        EXPECT_EQ(b.Canvas()->Pixels(39, 2), clRed) << again.Name;
        // With pixels, the same size again is nothing to do.
        again.Set(b);
        EXPECT_EQ(changes, 3) << again.Name; // the fill's change alone
        EXPECT_EQ(b.Canvas()->Pixels(39, 2), clRed) << again.Name;
    }
    // A size of 0 has no pixels to try for.
    TBitmap empty;
    int changes = 0;
    empty.OnChange = [&](TObject*) { ++changes; };
    empty.SetSize(0, 5);
    empty.SetSize(0, 5);
    EXPECT_FALSE(empty.Has_Pixels());
    EXPECT_EQ(changes, 1);
}

// The picture panel repaints when its picture reports a change. A stretch onto pixels that are
// shared, while no store of its own can be had, is dropped: it changes nothing and must report
// nothing. Once memory is back the same stretch is drawn, and reported.
TEST(Bitmap, AStretchDroppedForWantOfAStoreReportsNoChange) {
    struct Memory_Back_At_The_End {
        ~Memory_Back_At_The_End() { Set_Pixel_Store_Shortage(Pixel_Store_Shortage::None); }
    } memory_back;
    struct Case {
        const char* Name;
        // Makes the pixels of shown shared with partner or with a copy of its image.
        void (*Share)(TBitmap& shown, TBitmap& partner, std::optional<QImage>& held);
        bool Within; // the stretch reads the bitmap it draws on
    };
    const Case cases[] = {
        {"a copy of its image is held",
         [](TBitmap& shown, TBitmap&, std::optional<QImage>& held) { held = shown.Image(); },
         false},
        {"a whole copy shared its pixels into it",
         [](TBitmap& shown, TBitmap& partner, std::optional<QImage>&) {
             shown.Canvas()->CopyRect(Rect(0, 0, 40, 3), partner.Canvas(), Rect(0, 0, 40, 3));
         },
         false},
        {"a whole copy shared its pixels from it",
         [](TBitmap& shown, TBitmap& partner, std::optional<QImage>&) {
             partner.Canvas()->CopyRect(Rect(0, 0, 40, 3), shown.Canvas(), Rect(0, 0, 40, 3));
         },
         false},
        {"within itself, a copy of its image held",
         [](TBitmap& shown, TBitmap&, std::optional<QImage>& held) { held = shown.Image(); }, true},
    };
    for (const Case& c : cases) {
        TPicture picture;
        TBitmap& shown = *picture.Bitmap();
        TBitmap partner, paint;
        for (TBitmap* b : {&shown, &partner, &paint})
            b->SetSize(40, 3);
        for (TBitmap* b : {&shown, &partner}) {
            b->Canvas()->Pen.Color = clWhite;
            b->Canvas()->MoveTo(0, 0);
            b->Canvas()->LineTo(39, 2);
        }
        paint.Canvas()->Brush.Color = clBlue;
        paint.Canvas()->FillRect(Rect(0, 0, 40, 3));
        std::optional<QImage> held;
        c.Share(shown, partner, held);
        int changes = 0;
        picture.OnChange = [&](TObject*) { ++changes; };
        const std::string before = Pixel_Picture(shown);
        // Halved across: every pixel of the left half is written.
        auto stretch = [&] {
            shown.Canvas()->CopyRect(Rect(0, 0, 20, 3), c.Within ? shown.Canvas() : paint.Canvas(),
                                     Rect(0, 0, 40, 3));
        };
        Set_Pixel_Store_Shortage(Pixel_Store_Shortage::No_Memory);
        stretch();
        EXPECT_EQ(changes, 0) << c.Name;
        EXPECT_EQ(Pixel_Picture(shown), before) << c.Name;
        changes = 0;
        Set_Pixel_Store_Shortage(Pixel_Store_Shortage::None);
        stretch();
        EXPECT_EQ(changes, 1) << c.Name;
        EXPECT_NE(Pixel_Picture(shown), before) << c.Name;
    }
}

} // namespace
