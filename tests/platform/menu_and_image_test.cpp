// Separator lines of drop-down menus, and pictures scaled in proportion.

#include "platform/widgets/TBitmap.h"
#include "platform/widgets/TImage.h"
#include "platform/widgets/TMainMenu.h"
#include "platform/widgets/TMenuItem.h"

#include <QMenu>
#include <gtest/gtest.h>

namespace {

TEST(MenuLines, EachDropDownFollowsItsOwnChoiceOrItsParents) {
    TMainMenu menu(nullptr);
    auto* plain = new TMenuItem(&menu);
    auto* own = new TMenuItem(&menu);
    menu.Items()->Add(plain);
    menu.Items()->Add(own);
    plain->Add(new TMenuItem(&menu));
    own->Add(new TMenuItem(&menu));
    // By default the menu hides separators at the ends of a drop-down.
    EXPECT_TRUE(plain->Menu()->separatorsCollapsible());
    menu.SetAutoLineReduction(TMenuAutoFlag::maManual);
    own->SetAutoLineReduction(TMenuAutoFlag::maAutomatic);
    EXPECT_FALSE(plain->Menu()->separatorsCollapsible());
    EXPECT_TRUE(own->Menu()->separatorsCollapsible());
    // An entry added later takes its place in the rule at once.
    auto* late = new TMenuItem(&menu);
    late->Add(new TMenuItem(&menu));
    menu.Items()->Add(late);
    EXPECT_FALSE(late->Menu()->separatorsCollapsible());
}

struct Fit_Case {
    int Picture_W, Picture_H, Control_W, Control_H;
    bool Stretch;
    TRect Shown;
};

TEST(ImageProportional, LargePicturesShrinkInProportionAtTheTopLeft) {
    const Fit_Case cases[] = {
        {60, 80, 26, 33, false, Rect(0, 0, 24, 33)}, // the about box's logo
        {80, 60, 33, 26, false, Rect(0, 0, 33, 24)}, // wider than high
        {10, 10, 26, 33, false, Rect(0, 0, 10, 10)}, // fits: shown as it is
        {10, 20, 30, 30, true, Rect(0, 0, 15, 30)},  // stretched, in proportion
        {60, 20, 30, 30, false, Rect(0, 0, 30, 10)},
    };
    for (const Fit_Case& c : cases) {
        TImage image(nullptr);
        image.SetBounds(0, 0, c.Control_W, c.Control_H);
        image.Picture()->Bitmap()->SetSize(c.Picture_W, c.Picture_H);
        image.SetStretch(c.Stretch);
        image.SetProportional(true);
        EXPECT_EQ(image.Dest_Rect(), c.Shown) << c.Picture_W << "x" << c.Picture_H;
    }
    TImage plain(nullptr);
    plain.SetBounds(0, 0, 26, 33);
    plain.Picture()->Bitmap()->SetSize(60, 80);
    EXPECT_EQ(plain.Dest_Rect(), Rect(0, 0, 60, 80)); // neither: unscaled, clipped
}

TEST(BitmapFile, LoadsAPictureFileAndLeavesTheBitmapAloneOnAMissingOne) {
    TBitmap bitmap;
    bitmap.SetSize(3, 4);
    EXPECT_FALSE(bitmap.LoadFromFile("/nonexistent/picture.png"));
    EXPECT_EQ(bitmap.Width(), 3);
    QImage picture(5, 2, QImage::Format_RGB32);
    picture.fill(QColor(0, 0, 255));
    const std::string file = ::testing::TempDir() + "uxmar_bitmap_file_test.png";
    ASSERT_TRUE(picture.save(QString::fromStdString(file)));
    ASSERT_TRUE(bitmap.LoadFromFile(file));
    EXPECT_EQ(bitmap.Width(), 5);
    EXPECT_EQ(bitmap.Height(), 2);
    EXPECT_EQ(bitmap.Canvas()->Pixels(4, 1), clBlue);
}

} // namespace
