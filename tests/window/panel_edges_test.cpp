// The bevels of the main window's panels, on the screen: the picture panel's lowered edge and
// the about panel's raised one, all four sides, the last row and column included.

#include "Main_Window_Fixture.h"
#include "platform/widgets/TPanel.h"

#include <QImage>
#include <QPalette>
#include <string>

namespace {

struct Edge_Count {
    int Top{0}, Left{0}, Bottom{0}, Right{0};
};

// How many pixels of each edge (corners left out) have the colour.
Edge_Count Count_Edges(const QImage& shot, QRgb top_left, QRgb bottom_right) {
    Edge_Count n;
    const int w = shot.width(), h = shot.height();
    for (int x = 1; x < w - 1; ++x) {
        n.Top += shot.pixel(x, 0) == top_left;
        n.Bottom += shot.pixel(x, h - 1) == bottom_right;
    }
    for (int y = 1; y < h - 1; ++y) {
        n.Left += shot.pixel(0, y) == top_left;
        n.Right += shot.pixel(w - 1, y) == bottom_right;
    }
    return n;
}

void Expect_Bevel(const TPanel* panel, bool lowered) {
    QWidget* widget = panel->Widget();
    const QImage shot = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), QSize(panel->Width(), panel->Height()));
    const QRgb light = widget->palette().color(QPalette::Light).rgb();
    const QRgb dark = widget->palette().color(QPalette::Dark).rgb();
    ASSERT_NE(light, dark);
    const QRgb top_left = lowered ? dark : light;
    const QRgb bottom_right = lowered ? light : dark;
    const int w = shot.width(), h = shot.height();
    const Edge_Count n = Count_Edges(shot, top_left, bottom_right);
    const std::string name = panel->Name();
    EXPECT_EQ(n.Top, w - 2) << name;
    EXPECT_EQ(n.Left, h - 2) << name;
    EXPECT_EQ(n.Bottom, w - 2) << name;
    EXPECT_EQ(n.Right, h - 2) << name;
    // The top-left corner belongs to the top and left edges, the other three to the bottom and
    // right ones.
    EXPECT_EQ(shot.pixel(0, 0), top_left) << name;
    EXPECT_EQ(shot.pixel(w - 1, 0), bottom_right) << name;
    EXPECT_EQ(shot.pixel(0, h - 1), bottom_right) << name;
    EXPECT_EQ(shot.pixel(w - 1, h - 1), bottom_right) << name;
    // One pixel wide: the row and column inside the edges are not bevel.
    EXPECT_NE(shot.pixel(w / 2, h - 2), bottom_right) << name;
    EXPECT_NE(shot.pixel(w - 2, h / 2), bottom_right) << name;
}

TEST_F(Main_Window, BevelledPanelsShowAllFourEdgesOnePixelWide) {
    Show_With_Client(1016, 749);
    form->Panel_About->Show();
    QApplication::processEvents();
    // The picture fills the lowered panel inside its edges and covers none of them.
    Expect_Bevel(form->Panel_Bild, true);
    Expect_Bevel(form->Panel_About, false);
}

} // namespace
