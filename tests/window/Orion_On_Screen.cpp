/*
 * Works out from the catalogue where the start view puts Orion's stars and line middles, then
 * checks a screen grab for the right colours at those spots. Check_Orion finds the client area's
 * top and derives the picture panel's size from the grab. Orion_At_Start then rewrites the shared
 * view globals to the start view and rotates the catalogue for that panel. Near tests each spot.
 * Calling Check_Orion therefore changes the view state that the view code reads.
 */
#include "Orion_On_Screen.h"

#include "Uxmar_On_X11.h"
#include "catalogue/Catalogue_Tables.h"
#include "state/View_State.h"
#include "view/Project_Point.h"
#include "view/Rotate_Lines.h"
#include "view/Rotate_Stars.h"
#include "view/Star_Disc.h"
#include "view/Truncate_To_Pixel.h"

#include <vector>

namespace {

constexpr int Orion = 60;
// The right-hand panel's width and the bottom panel's height, as the layout sets them.
constexpr int Right_Panel_W = 244;
constexpr int Bottom_Panel_H = 34;

struct Pixel {
    int X, Y;
};

// Where the start view puts Orion, in picture coordinates: the stars' disc centres and the
// middles of the blue lines, for a picture panel of the given outer size.
struct Start_View {
    std::vector<Pixel> Stars;
    std::vector<Pixel> Line_Middles;
};

// Sets the rotation, distance and zoom to the start view's values and puts the centre at half the
// panel's outer size, so the projections below match the program's first frame.
Start_View Orion_At_Start(int panel_w, int panel_h) {
    Azim_Deg = Incl_Deg = 0;
    Cos_Azim = Cos_Incl = 1;
    Sin_Azim = Sin_Incl = 0;
    Dist_Pivot = 500;
    Rot_Angle = Sin_Rot = 0;
    Cos_Rot = 1;
    Zoom_Factor = 800;
    Center_X = panel_w / 2;
    Center_Y = panel_h / 2;
    Rotate_Stars();
    Rotate_Lines();

    // The bevel takes one pixel on each side. A panel 772 wide gives picture columns 0 to 769.
    const int w = panel_w - 2, h = panel_h - 2;
    const auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h; };
    Start_View view;
    const ConstStar_Type& block = Const_Stars[Orion];
    for (int j = 1; j <= block.StarCount; ++j) {
        const Star_Type& s = block.Stars[j];
        // The loop stops at the first star fainter than Magnitude_Cut; no star after it in the
        // block is considered.
        if (s.Mag > Magnitude_Cut)
            break;
        const Projected_Point p = Project_Point(s.ViewX, s.ViewY, s.ViewZ, s.Dist);
        const Pixel c{Truncate_To_Pixel(p.U), Truncate_To_Pixel(p.V)};
        if (p.In_Front && inside(c.X, c.Y))
            view.Stars.push_back(c);
    }
    const ConstLine_Type& figure = Const_Lines[Orion];
    for (int j = 1; j <= figure.LineCount; ++j) {
        const Line_Type& l = figure.Lines[j];
        const Projected_Point a = Project_Point(l.ViewX1, l.ViewY1, l.ViewZ1, l.Dist1);
        const Projected_Point b = Project_Point(l.ViewX2, l.ViewY2, l.ViewZ2, l.Dist2);
        // A line with either end behind the viewer is left out, because its middle could not be
        // placed.
        if (!a.In_Front || !b.In_Front)
            continue;
        // Integer division truncates, so ends at U 100 and 105 give a middle at 102.
        const Pixel m{(Truncate_To_Pixel(a.U) + Truncate_To_Pixel(b.U)) / 2,
                      (Truncate_To_Pixel(a.V) + Truncate_To_Pixel(b.V)) / 2};
        if (inside(m.X, m.Y))
            view.Line_Middles.push_back(m);
    }
    return view;
}

// Whether some pixel within one of (x, y) has the colour.
bool Near(const QImage& image, int x, int y, int r, int g, int b) {
    // The 3×3 block absorbs a pixel of rounding. Pixels outside the image are passed over, so
    // spots on the edge can still match.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (image.valid(x + dx, y + dy) && Is(image.pixel(x + dx, y + dy), r, g, b))
                return true;
    return false;
}

} // namespace

Frame_Check Check_Orion(const QImage& shot) {
    Frame_Check check;
    check.Client_Top = Client_Top(shot);
    if (check.Client_Top <= 0)
        return check;
    const int client_h = shot.height() - check.Client_Top;
    // A grab 1016×769 with its client top at row 20 gives client_h 749 and a panel of 772×715.
    const Start_View view = Orion_At_Start(shot.width() - Right_Panel_W, client_h - Bottom_Panel_H);
    const int x0 = 1, y0 = check.Client_Top + 1; // the picture inside the bevel
    check.Stars = static_cast<int>(view.Stars.size());
    for (const Pixel& s : view.Stars)
        check.Stars_Found += Near(shot, x0 + s.X, y0 + s.Y, 255, 255, 255);
    check.Lines = static_cast<int>(view.Line_Middles.size());
    for (const Pixel& m : view.Line_Middles)
        check.Lines_Found += Near(shot, x0 + m.X, y0 + m.Y, 0, 0, 255) ||
                             Near(shot, x0 + m.X, y0 + m.Y, 255, 255, 255);
    return check;
}
