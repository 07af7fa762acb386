#include "platform/widgets/TImage.h"
#include "platform/widgets/TPanel.h"

#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

QImage Shown(TImage& image) {
    return image.Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(Image, CanvasMakesABitmapOfTheControlsSize) {
    TPanel panel(nullptr);
    auto* image = new TImage(&panel);
    image->SetParent(&panel);
    image->SetBounds(0, 0, 8, 6);
    EXPECT_EQ(image->Picture()->Graphic(), nullptr);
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

    image->SetStretch(true);
    QImage shown = Shown(*image);
    ASSERT_EQ(shown.size(), QSize(8, 6));
    EXPECT_EQ(shown.pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(shown.pixel(7, 5), 0xFFFF0000u);

    image->SetStretch(false);
    shown = Shown(*image);
    EXPECT_EQ(shown.pixel(3, 2), 0xFFFF0000u);
    EXPECT_NE(shown.pixel(7, 5), 0xFFFF0000u);

    image->Hide();
    EXPECT_FALSE(image->Widget()->isVisible());
    image->Show();
    EXPECT_TRUE(image->Widget()->isVisible());
}

} // namespace
