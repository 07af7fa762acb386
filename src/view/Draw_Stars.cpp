/*
 * Paints the stars of checked constellations as filled white discs from the view fields that
 * Rotate_Stars stores. Each star goes through Project_Point, and Star_Box builds its disc around
 * the projected position. Draw_View runs this after Draw_Lines, so the discs lie over the lines.
 */
#include "Draw_Stars.h"

#include "Project_Point.h"
#include "Star_Disc.h"
#include "catalogue/Catalogue_Tables.h"
#include "platform/widgets/TCheckBox.h"
#include "platform/widgets/TImage.h"
#include "state/Main_Window_Globals.h"

#include <algorithm>

void Draw_Stars(TImage* image) {
    TCanvas& canvas = *image->Canvas();
    canvas.Pen.Color = clWhite;
    canvas.Brush.Color = clWhite;
    canvas.Brush.Style = TBrushStyle::bsSolid;
    for (int k = 1; k <= Max_Const; ++k) {
        if (!CheckBox_Const[k]->Checked())
            continue;
        const ConstStar_Type& block = Const_Stars[k];
        // Caps the loop at the block's capacity, as the rotation does.
        const int count = std::min(block.StarCount, Max_Stars);
        for (int j = 1; j <= count; ++j) {
            const Star_Type& star = block.Stars[j];
            // Brightest first: the first star past the cut ends the block.
            if (star.Mag > Magnitude_Cut)
                break;
            // Magnitude 2.0 gives 6.75 - 2.0 = 4.75, truncated to radius 4; magnitude 9.0 gives
            // -2.25, lifted to 0.5 and truncated to 0.
            const std::int32_t r = Star_Radius(star.Mag);
            const Projected_Point p = Project_Point(star.ViewX, star.ViewY, star.ViewZ, star.Dist);
            // A star behind the viewer is skipped but the block goes on; only the magnitude cut
            // ends it.
            if (!p.In_Front)
                continue;
            canvas.Ellipse(Star_Box(p.U, p.V, r));
        }
    }
}
