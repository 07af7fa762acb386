#include "Draw_Lines.h"

#include "Project_Point.h"
#include "Truncate_To_Pixel.h"
#include "catalogue/Catalogue_Tables.h"
#include "platform/widgets/TCheckBox.h"
#include "platform/widgets/TImage.h"
#include "state/Main_Window_Globals.h"

#include <algorithm>

namespace {

// One end of a line as one pass sees it: turned position and the divisor of its projection.
struct Line_End {
    float X, Y, Z, Q;
};

struct Sphere_Ends {
    static Line_End First(const Line_Type& l) {
        return {l.SphViewX1, l.SphViewY1, l.SphViewZ1, Sphere_Radius};
    }
    static Line_End Second(const Line_Type& l) {
        return {l.SphViewX2, l.SphViewY2, l.SphViewZ2, Sphere_Radius};
    }
};

struct True_Ends {
    static Line_End First(const Line_Type& l) { return {l.ViewX1, l.ViewY1, l.ViewZ1, l.Dist1}; }
    static Line_End Second(const Line_Type& l) { return {l.ViewX2, l.ViewY2, l.ViewZ2, l.Dist2}; }
};

template <typename Ends> void Draw_Pass(TCanvas& canvas) {
    for (int k = 1; k <= Max_Const; ++k) {
        if (!CheckBox_Const[k]->Checked())
            continue;
        const ConstLine_Type& figure = Const_Lines[k];
        const int count = std::min(figure.LineCount, Max_Lines);
        for (int j = 1; j <= count; ++j) {
            const Line_Type& line = figure.Lines[j];
            const Line_End e1 = Ends::First(line);
            const Projected_Point p1 = Project_Point(e1.X, e1.Y, e1.Z, e1.Q);
            if (!p1.In_Front)
                continue; // end 2 is not even looked at, and the pen stays where it was
            canvas.MoveTo(Truncate_To_Pixel(p1.U), Truncate_To_Pixel(p1.V));
            const Line_End e2 = Ends::Second(line);
            const Projected_Point p2 = Project_Point(e2.X, e2.Y, e2.Z, e2.Q);
            if (!p2.In_Front)
                continue;
            canvas.LineTo(Truncate_To_Pixel(p2.U), Truncate_To_Pixel(p2.V));
        }
    }
}

} // namespace

void Draw_Lines(TImage* image) {
    TCanvas& canvas = *image->Canvas();
    canvas.Brush.Color = clBlack;
    // The clear covers the picture of any window up to 4000 x 2000; a larger picture is cleared
    // whole, so that no earlier frame shows through below or right of that.
    canvas.FillRect(Rect(0, 0, std::max(4000, canvas.Bitmap().Width()),
                         std::max(2000, canvas.Bitmap().Height())));
    // All red lines before the first blue one, so blue lies on top where they cross.
    canvas.Pen.Color = clRed;
    Draw_Pass<Sphere_Ends>(canvas);
    canvas.Pen.Color = clBlue;
    Draw_Pass<True_Ends>(canvas);
}
