#include "Rotate_Stars.h"

#include "Turn_Point.h"
#include "catalogue/Catalogue_Tables.h"
#include "state/View_State.h"

#include <algorithm>

void Rotate_Stars() {
    const Turn_Angles angles{Cos_Azim, Sin_Azim, Cos_Incl, Sin_Incl};
    for (int k = 1; k <= Max_Const; ++k) {
        ConstStar_Type& block = Const_Stars[k];
        // A count beyond the block's capacity would run into the next block; stop at the end.
        const int count = std::min(block.StarCount, Max_Stars);
        for (int j = 1; j <= count; ++j) {
            Star_Type& s = block.Stars[j];
            Turn_Point(angles, s.X, s.Y, s.Z, {s.AzX, s.AzY, s.AzZ, s.ViewX, s.ViewY, s.ViewZ});
        }
    }
}
