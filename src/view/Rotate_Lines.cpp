/*
 * Turns every stored line point by the current azimuth and inclination through Turn_Point, writing
 * both stages back into the line records that Draw_Lines later projects.
 */
#include "Rotate_Lines.h"

#include "Turn_Point.h"
#include "catalogue/Catalogue_Tables.h"
#include "state/View_State.h"

#include <algorithm>

void Rotate_Lines() {
    // The sines and cosines are read once, so every point of this pass uses the same angles.
    const Turn_Angles a{Cos_Azim, Sin_Azim, Cos_Incl, Sin_Incl};
    for (int k = 1; k <= Max_Const; ++k) {
        ConstLine_Type& figure = Const_Lines[k];
        // A count beyond the figure's capacity would run into the next record; stop at the end.
        const int count = std::min(figure.LineCount, Max_Lines);
        for (int j = 1; j <= count; ++j) {
            Line_Type& l = figure.Lines[j];
            Turn_Point(a, l.X1, l.Y1, l.Z1, {l.AzX1, l.AzY1, l.AzZ1, l.ViewX1, l.ViewY1, l.ViewZ1});
            Turn_Point(a, l.X2, l.Y2, l.Z2, {l.AzX2, l.AzY2, l.AzZ2, l.ViewX2, l.ViewY2, l.ViewZ2});
            // The sphere points get the same turn, so the red pass lines up with the blue one.
            Turn_Point(a, l.SphX1, l.SphY1, l.SphZ1,
                       {l.SphAzX1, l.SphAzY1, l.SphAzZ1, l.SphViewX1, l.SphViewY1, l.SphViewZ1});
            Turn_Point(a, l.SphX2, l.SphY2, l.SphZ2,
                       {l.SphAzX2, l.SphAzY2, l.SphAzZ2, l.SphViewX2, l.SphViewY2, l.SphViewZ2});
        }
    }
}
