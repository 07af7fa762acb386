// The two track bars as the stored form places them: what of the thumbs and of the azimuth
// bar's tick marks the panels leave on the screen.

#include "Main_Window_Fixture.h"
#include "platform/widgets/TPanel.h"
#include "platform/widgets/TTrackBar.h"

#include <QImage>
#include <QStyle>
#include <vector>

namespace {

QImage Shot_Of(const TPanel* panel) {
    return panel->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

bool Is_Ink(QRgb p) {
    return qGray(p) < 40;
}

TEST_F(Main_Window, AzimuthTicksShowTheirLastRowAtTheTopOfTheBottomPanel) {
    Show_With_Client(1016, 749);
    const TTrackBar* bar = form->TrackBar_Azim;
    ASSERT_EQ(bar->Top(), -9);
    EXPECT_EQ(bar->ThumbLength(), 30);
    const QImage shot = Shot_Of(form->Panel_Bttm);
    // The bar's rows 7 to 9 carry the ticks, 9 is the panel's first row: there each tick shows
    // as one pixel, at the thumb's centre line for every 100 positions, and nowhere else.
    const int left = bar->Left(), span = bar->Width() - 20 - 15;
    std::vector<int> want, seen;
    for (int v = 0; v <= 3600; v += 100)
        want.push_back(left + 10 + 7 + QStyle::sliderPositionFromValue(0, 3600, v, span));
    for (int x = 0; x < shot.width(); ++x)
        if (Is_Ink(shot.pixel(x, 0)))
            seen.push_back(x);
    EXPECT_EQ(seen, want);
    for (int x : want)
        EXPECT_FALSE(Is_Ink(shot.pixel(x, 1))) << x; // the gap above the thumb

    // The thumb's point at the panel's row 2 (the bar's 11), its body down to the bar's
    // bottom edge at the panel's row 26; the bar clips the rest of its 30 rows.
    const int centre = left + 10 + QStyle::sliderPositionFromValue(0, 3600, 1800, span) + 7;
    const QRgb ground = shot.pixel(2, 30);
    EXPECT_EQ(shot.pixel(centre, 1), ground);
    EXPECT_NE(shot.pixel(centre, 2), ground);
    EXPECT_NE(shot.pixel(centre - 7, 26), ground);
    EXPECT_EQ(shot.pixel(centre - 7, 27), ground);
}

TEST_F(Main_Window, InclinationThumbIsThirtyPixelsAcrossNextToTheConstellationBoxes) {
    Show_With_Client(1016, 749);
    const TTrackBar* bar = form->TrackBar_Incl;
    EXPECT_EQ(bar->ThumbLength(), 30);
    ASSERT_EQ(bar->Left(), -4);
    // The bar by itself: the constellation boxes, stacked above it, cover the thumb's last
    // columns (the panel's 28 to 31) where their rows cross it.
    const QImage shot = bar->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Through the thumb's point: the bar's columns 6 to 35, the panel's 2 to 31.
    const int span = bar->Height() - 20 - 15;
    const int middle = 10 + QStyle::sliderPositionFromValue(0, 1800, 900, span) + 7;
    const QRgb ground = shot.pixel(1, middle);
    std::vector<int> cols;
    for (int x = 0; x < shot.width(); ++x)
        if (shot.pixel(x, middle) != ground)
            cols.push_back(x);
    ASSERT_FALSE(cols.empty());
    EXPECT_EQ(cols.front(), 6);
    EXPECT_EQ(cols.back(), 35);
    EXPECT_EQ(cols.front() + bar->Left(), 2);
}

} // namespace
