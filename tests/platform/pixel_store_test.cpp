// The pixel memory of bitmaps: black from the start without being written, memory only for the
// pages that drawing touches, and all of it back to the system when a bitmap shrinks.

#include "platform/widgets/Pixel_Store.h"
#include "platform/widgets/TBitmap.h"
#include "platform/widgets/TCanvas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr long MB = 1024 * 1024;

// Private memory of the process (RssAnon): the pages a store has written come out of it.
long Anonymous_Bytes() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("RssAnon:", 0) == 0) {
            std::istringstream value(line.substr(8));
            long kb = 0;
            value >> kb;
            return kb * 1024;
        }
    return -1;
}

std::uint32_t Raw(const TBitmap& bitmap, int x, int y) {
    return reinterpret_cast<const std::uint32_t*>(bitmap.Image().constScanLine(y))[x];
}

// Opaque black in every bit, alpha included: what a fill with black writes.
constexpr std::uint32_t Black = 0xFF000000u;

void Fill(TBitmap& bitmap, TColor color) {
    bitmap.Canvas()->Brush.Color = color;
    bitmap.Canvas()->FillRect(Rect(0, 0, bitmap.Width(), bitmap.Height()));
}

TEST(PixelStore, NewImagesAreOpaqueBlackInEveryByte) {
    // Sizes whose stores end inside, and run over, the blocks that black is shared from.
    for (const auto& [w, h] : {std::pair{1, 1}, {17, 3}, {3000, 2000}, {5000, 3000}}) {
        const QImage image = Make_Pixel_Image(w, h);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.format(), QImage::Format_RGB32);
        EXPECT_EQ(image.bytesPerLine() % 64, 0);
        std::size_t wrong = 0;
        for (int y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
            for (int x = 0; x < w; ++x)
                wrong += row[x] != Black;
        }
        EXPECT_EQ(wrong, 0u) << w << "x" << h;
    }
}

TEST(PixelStore, WritingOneImageLeavesOthersBlack) {
    // All stores share the black they start from; a write must stay in its own image.
    QImage a = Make_Pixel_Image(3000, 2000);
    const QImage b = Make_Pixel_Image(3000, 2000);
    for (int y = 0; y < 2000; y += 7)
        reinterpret_cast<std::uint32_t*>(a.scanLine(y))[y % 3000] = 0xFFFFFFFFu;
    const QImage c = Make_Pixel_Image(3000, 2000);
    for (int y = 0; y < 2000; y += 7) {
        ASSERT_EQ(reinterpret_cast<const std::uint32_t*>(b.constScanLine(y))[y % 3000], Black);
        ASSERT_EQ(reinterpret_cast<const std::uint32_t*>(c.constScanLine(y))[y % 3000], Black);
    }
}

TEST(PixelStore, BlackBitmapsTakeMemoryOnlyWhereDrawnOn) {
    const long before = Anonymous_Bytes();
    ASSERT_GT(before, 0);
    // As at start-up: three 3000 x 2000 pictures, each filled black, then a few lines.
    std::unique_ptr<TBitmap> pictures[3];
    for (auto& p : pictures) {
        p = std::make_unique<TBitmap>();
        p->SetSize(3000, 2000);
        Fill(*p, clBlack);
    }
    TCanvas& c = *pictures[0]->Canvas();
    c.Pen.Color = clBlue;
    c.MoveTo(100, 100);
    c.LineTo(900, 700);
    // 72 MB of pixels; the line touches a few hundred pages of one of them.
    EXPECT_LT(Anonymous_Bytes() - before, 8 * MB);
    EXPECT_EQ(Raw(*pictures[0], 500, 400), 0xFF0000FFu);
    EXPECT_EQ(Raw(*pictures[0], 501, 100), Black);

    // The measure itself sees written pages: a white picture takes its 24 MB.
    Fill(*pictures[1], clWhite);
    EXPECT_GT(Anonymous_Bytes() - before, 20 * MB);
}

TEST(PixelStore, ClearingPartOfALargePictureWritesOnlyItsDrawing) {
    // A frame's clear of a picture larger than the cleared area: the pieces outside the drawing
    // are black already and must not be written.
    TBitmap bitmap;
    bitmap.SetSize(5000, 3000);
    TCanvas& c = *bitmap.Canvas();
    c.Pen.Color = clWhite;
    c.MoveTo(10, 10);
    c.LineTo(4500, 2500);
    const long before = Anonymous_Bytes();
    c.Brush.Color = clBlack;
    c.FillRect(Rect(0, 0, 4000, 2000));
    EXPECT_LT(Anonymous_Bytes() - before, 2 * MB);
    std::size_t left_over = 0, outside = 0;
    for (int y = 0; y < 3000; ++y)
        for (int x = 0; x < 5000; ++x)
            (x < 4000 && y < 2000 ? left_over : outside) += Raw(bitmap, x, y) != Black;
    EXPECT_EQ(left_over, 0u);
    EXPECT_GT(outside, 400u); // the line's end, which the clear does not reach
}

TEST(PixelStore, ShrinkingAndGrowingGiveTheMemoryBack) {
    TBitmap bitmap;
    bitmap.SetSize(1920, 1080);
    Fill(bitmap, clWhite);
    const long start = Anonymous_Bytes();
    // Forty times up to 5000 x 3000, all of it written, and back.
    for (int i = 0; i < 40; ++i) {
        bitmap.SetSize(5000 - i * 13, 3000 - i * 7);
        Fill(bitmap, i % 2 ? clRed : clWhite);
        bitmap.SetSize(1920, 1080);
        Fill(bitmap, clWhite);
    }
    // One 5000 x 3000 picture alone is 57 MB, forty of them over 2 GB; what is left is the one
    // at 1920 x 1080 (8 MB, already counted at the start), and some slack for a sanitizer's
    // bookkeeping.
    EXPECT_LT(Anonymous_Bytes() - start, 16 * MB);
}

TEST(PixelStore, ResizedBitmapsKeepTheirPixelsAndAddBlack) {
    for (const TColor ground : {clBlack, clWhite}) {
        TBitmap bitmap;
        bitmap.SetSize(3000, 2000);
        Fill(bitmap, ground);
        TCanvas& c = *bitmap.Canvas();
        c.Pen.Color = clRed;
        c.Brush.Color = clBlue;
        c.Ellipse(2980, 1980, 3010, 2010); // the last pixels, far inside the last block
        c.MoveTo(0, 0);
        c.LineTo(2999, 1999);
        c.Ellipse(690, 490, 710, 510); // across the corner that the shrinking keeps
        const QImage drawn = bitmap.Image().copy();

        auto same_as_drawn = [&](int w, int h) {
            std::size_t wrong = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    wrong += Raw(bitmap, x, y) !=
                             reinterpret_cast<const std::uint32_t*>(drawn.constScanLine(y))[x];
            return wrong;
        };
        auto black_outside = [&](int w, int h) {
            std::size_t wrong = 0;
            for (int y = 0; y < bitmap.Height(); ++y)
                for (int x = y < h ? w : 0; x < bitmap.Width(); ++x)
                    wrong += Raw(bitmap, x, y) != Black;
            return wrong;
        };

        bitmap.SetSize(5000, 3000);
        EXPECT_EQ(same_as_drawn(3000, 2000), 0u) << ground;
        EXPECT_EQ(black_outside(3000, 2000), 0u) << ground;
        bitmap.SetSize(700, 500);
        bitmap.SetSize(3000, 2000);
        EXPECT_EQ(same_as_drawn(700, 500), 0u) << ground;
        EXPECT_EQ(black_outside(700, 500), 0u) << ground;

        // The next frame's clear reaches every piece the kept drawing is in.
        Fill(bitmap, clBlack);
        EXPECT_EQ(black_outside(0, 0), 0u) << ground;
    }
}

TEST(PixelStore, AFrameAfterAResizeWritesNoneOfWhatTheResizeKept) {
    // As when the window grows or shrinks: a back buffer and the picture, both drawn on at the
    // old size, are resized (the picture a side at a time), and the next frame clears the one
    // and copies into the other, whole. What the resize kept is painted over unseen and must not
    // be written first.
    TBitmap buffer, picture, next_frame;
    for (TBitmap* b : {&buffer, &picture}) {
        b->SetSize(3000, 2000);
        TCanvas& c = *b->Canvas();
        c.Pen.Color = clWhite;
        for (int x = 100; x < 3000; x += 300) {
            c.MoveTo(x, 0);
            c.LineTo(x + 40, 1999);
        }
    }
    next_frame.SetSize(2500, 1500);
    // The old pixels stay in memory meanwhile, so that only what is written anew is counted.
    const QImage old_buffer = buffer.Image();
    const QImage old_picture = picture.Image();
    const long before = Anonymous_Bytes();
    ASSERT_GT(before, 0);
    buffer.SetSize(2500, 1500);
    buffer.Canvas()->Brush.Color = clBlack;
    buffer.Canvas()->FillRect(Rect(0, 0, 4000, 2000));
    picture.SetWidth(2500);
    picture.SetHeight(1500);
    picture.Canvas()->CopyRect(Rect(0, 0, 2500, 1500), next_frame.Canvas(), Rect(0, 0, 2500, 1500));
    // Copying the kept lines first would write the pages they lie in again: 15 MB for each.
    EXPECT_LT(Anonymous_Bytes() - before, 4 * MB);
    std::size_t not_black = 0;
    for (const TBitmap* b : {&buffer, &picture})
        for (int y = 0; y < 1500; ++y)
            for (int x = 0; x < 2500; ++x)
                not_black += Raw(*b, x, y) != Black;
    EXPECT_EQ(not_black, 0u);
}

TEST(PixelStore, TheFramesWholeCopyIntoThePictureShownWritesNoPage) {
    // Frames as the sky view draws them: clear and draw one of two back buffers, copy it whole
    // into the picture that is shown, take the other buffer next time. Both buffers have drawn
    // once already, so their pages are written; the copies must add none of the picture's own.
    constexpr int W = 1600, H = 1000;
    TBitmap buffers[2], picture;
    for (TBitmap* b : {&buffers[0], &buffers[1], &picture})
        b->SetSize(W, H);
    auto draw = [&](TBitmap& b, int frame) {
        Fill(b, clBlack);
        TCanvas& c = *b.Canvas();
        c.Pen.Color = frame % 2 ? clBlue : clWhite;
        for (int x = 20; x < W; x += 80) {
            c.MoveTo(x, 0);
            c.LineTo(x + 30, H - 1);
        }
    };
    draw(buffers[0], 0);
    draw(buffers[1], 1);
    const long before = Anonymous_Bytes();
    ASSERT_GT(before, 0);
    for (int frame = 0; frame < 6; ++frame) {
        TBitmap& back = buffers[frame % 2];
        draw(back, frame);
        picture.Canvas()->CopyRect(Rect(0, 0, W, H), back.Canvas(), Rect(0, 0, W, H));
    }
    // A copy of its own would write the pages of all 20 lines: 6 MB.
    EXPECT_LT(Anonymous_Bytes() - before, 1 * MB);
    // The picture shows the last frame, and drawing the next one into the other buffer, and
    // then into the one it came from, leaves it as it was.
    draw(buffers[0], 6);
    Fill(buffers[1], clRed);
    TBitmap expected;
    expected.SetSize(W, H);
    draw(expected, 5);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            ASSERT_EQ(picture.Canvas()->Pixels(x, y), expected.Canvas()->Pixels(x, y))
                << x << "," << y;
}

} // namespace
