/*
 * Checks how a TImage inside a TPanel creates, shows and stretches its bitmap, by grabbing the
 * rendered widgets and reading their pixels. The bitmap is made on the first request for the
 * canvas, at the control's size at that moment. Painting must leave the panel's colour visible
 * wherever the bitmap does not cover the image.
 */
#include "platform/widgets/TImage.h"
#include "platform/widgets/TPanel.h"

#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Renders the widget as it stands now and converts it to RGB32, so pixel() yields 0xAARRGGBB
// values comparable with the red constant 0xFFFF0000.
QImage Shown(TImage& image) {
    return image.Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(Image, CanvasMakesABitmapOfTheControlsSize) {
    TPanel panel(nullptr);
    auto* image = new TImage(&panel);
    image->SetParent(&panel);
    image->SetBounds(0, 0, 8, 6);
    EXPECT_EQ(image->Picture()->Graphic(), nullptr);
    // Asking for the canvas is what creates the bitmap; before this call the picture holds no
    // graphic.
    TCanvas* canvas = image->Canvas();
    ASSERT_NE(image->Picture()->Graphic(), nullptr);
    EXPECT_EQ(image->Picture()->Bitmap()->Width(), 8);
    EXPECT_EQ(image->Picture()->Bitmap()->Height(), 6);
    EXPECT_EQ(image->Canvas(), canvas);
    image->SetWidth(20); // the bitmap keeps its size
    EXPECT_EQ(image->Picture()->Bitmap()->Width(), 8);
}

TEST(Image, ShowsItsBitmapStretchedOrAtTheTopLeft) {
    TPanel panel(nullptr);
    panel.SetBounds(0, 0, 10, 10);
    auto* image = new TImage(&panel);
    image->SetParent(&panel);
    image->SetBounds(1, 1, 8, 6);
    TBitmap* bitmap = image->Picture()->Bitmap();
    bitmap->SetSize(4, 3);
    bitmap->Canvas()->Brush.Color = clRed;
    bitmap->Canvas()->FillRect(Rect(0, 0, 4, 3));
    panel.Widget()->show();

    // Stretched, the 4x3 bitmap is scaled over all 8x6 pixels, so even the far corner (7, 5) is
    // red.
    image->SetStretch(true);
    QImage shown = Shown(*image);
    ASSERT_EQ(shown.size(), QSize(8, 6));
    EXPECT_EQ(shown.pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(shown.pixel(7, 5), 0xFFFF0000u);

    // Unstretched, the bitmap covers only x 0..3 and y 0..2 from the top-left, so (3, 2) is red
    // and (7, 5) is not.
    image->SetStretch(false);
    shown = Shown(*image);
    EXPECT_EQ(shown.pixel(3, 2), 0xFFFF0000u);
    EXPECT_NE(shown.pixel(7, 5), 0xFFFF0000u);

    image->Hide();
    EXPECT_FALSE(image->Widget()->isVisible());
    image->Show();
    EXPECT_TRUE(image->Widget()->isVisible());
}

// Where the bitmap covers the whole image Qt is told not to paint beneath it; where it does not,
// the panel's colour must still show around it, also after the bitmap has shrunk again.
TEST(Image, ThePanelShowsWhereverTheBitmapLeavesTheImageUncovered) {
    TPanel panel(nullptr);
    panel.SetBounds(0, 0, 12, 10);
    panel.SetColor(QColor(0, 255, 0));
    auto* image = new TImage(&panel);
    image->SetParent(&panel);
    image->SetBounds(1, 1, 8, 6);
    TBitmap* bitmap = image->Picture()->Bitmap();
    auto fill_red = [&](int w, int h) {
        bitmap->SetSize(w, h);
        bitmap->Canvas()->Brush.Color = clRed;
        bitmap->Canvas()->FillRect(Rect(0, 0, w, h));
    };
    auto shown_at = [&](int x, int y) {
        // In the panel's coordinates: the image's last pixel is at (8, 6).
        return panel.Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32).pixel(x, y);
    };
    panel.Widget()->show();
    constexpr QRgb green = 0xFF00FF00u, red = 0xFFFF0000u;

    fill_red(4, 3);
    EXPECT_EQ(shown_at(1, 1), red);
    // A 4x3 bitmap placed at (1, 1) ends at panel pixel (4, 3), leaving (8, 6) uncovered.
    EXPECT_EQ(shown_at(8, 6), green);
    fill_red(8, 6); // covers the image
    EXPECT_EQ(shown_at(8, 6), red);
    // (9, 7) lies just outside the 8x6 image, so the panel shows there even while the bitmap
    // covers the image.
    EXPECT_EQ(shown_at(9, 7), green);
    fill_red(4, 3); // uncovers it again
    EXPECT_EQ(shown_at(8, 6), green);
    image->SetStretch(true);
    // Stretching scales the 4x3 bitmap over the whole image, covering (8, 6) again.
    EXPECT_EQ(shown_at(8, 6), red);
    image->SetStretch(false);
    EXPECT_EQ(shown_at(8, 6), green);
}

} // namespace
