// Pictures larger than 4000 x 2000 pixels, as on very large screens: a turn leaves nothing of
// the earlier frames behind.

#include "Main_Window_Fixture.h"
#include "platform/widgets/TButton.h"
#include "platform/widgets/TImage.h"
#include "platform/widgets/TScrollBar.h"
#include "platform/widgets/TTrackBar.h"
#include "view/Draw_Lines.h"
#include "view/Draw_Stars.h"

namespace {

// Pixels of a and b, two pictures of the same size, that differ in area.
int Differing(const QImage& a, const QImage& b, const QRect& area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

// The view as it stands, drawn into a fresh black picture of the given size.
QImage Drawn_From_Scratch(int width, int height) {
    TImage fresh(nullptr);
    fresh.Picture()->Bitmap()->SetSize(width, height);
    Draw_Lines(&fresh);
    Draw_Stars(&fresh);
    return fresh.Picture()->Bitmap()->Image().copy();
}

TEST_F(Main_Window, TurningALargerPictureThan4000By2000LeavesNoTrails) {
    constexpr int W = 4100, H = 2100;
    Show_With_Client(W + 246, H + 36);
    ASSERT_EQ(form->Image1->Picture()->Bitmap()->Width(), W);
    ASSERT_EQ(form->Image1->Picture()->Bitmap()->Height(), H);
    // Every figure, at the largest zoom and turned about the pivot, so that lines and stars
    // reach the picture's lower and right edges.
    form->Button_Alle->Click();
    form->ScrollBar_Zoom->SetPosition(form->ScrollBar_Zoom->Max());
    form->ScrollBar_Angle->SetPosition(form->ScrollBar_Angle->Position() + 8000);
    const QImage before = form->Image1->Picture()->Bitmap()->Image().copy();

    // Two turns, so that both buffers have drawn the turned view over an earlier one.
    for (int turn = 1; turn <= 2; ++turn)
        form->TrackBar_Azim->SetPosition(form->TrackBar_Azim->Position() + 250);
    const QImage after = form->Image1->Picture()->Bitmap()->Image().copy();
    const QImage scratch = Drawn_From_Scratch(W, H);

    // Below row 2000 and right of column 4000 the earlier view was drawn and differs from the
    // turned one, so a trail would show there.
    const QRect below(0, 2000, W, H - 2000), right(4000, 0, W - 4000, H);
    ASSERT_GT(Differing(before, scratch, below), 1000);
    ASSERT_GT(Differing(before, scratch, right), 100);
    EXPECT_EQ(Differing(after, scratch, below), 0);
    EXPECT_EQ(Differing(after, scratch, right), 0);
    EXPECT_EQ(Differing(after, scratch, QRect(0, 0, W, H)), 0);
}

} // namespace
