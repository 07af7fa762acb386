/*
 * Copies the built-in star and line rows into the two global tables, block by block in
 * constellation order, then works out each star's and each line end's sines, cosines and Cartesian
 * coordinates. Fill_Stored_Values must run before Derive_Positions, because the derivation reads
 * the angles, distances and counts that the copy writes. One row pointer runs through each whole
 * built-in table, so the block sizes in Constellation_Table decide where every block starts.
 */
#include "Builtin_Content.h"
#include "Catalogue_Derivation.h"
#include "Uxmar_Unit_Variables.h"

#include "state/Main_Window_Globals.h"

namespace {

// The row pointer is never reset between constellations: block k starts right after the rows of
// blocks 1..k-1.
void Store_Star_Blocks() {
    const Builtin_Star_Row* row = Builtin_Stars;
    for (int k = 1; k <= Max_Const; ++k) {
        ConstStar_Type& block = Const_Stars[k];
        // Store_Figures reads this abbreviation for the figure's name, so star blocks must be
        // stored first.
        block.Abbrev.Assign(Constellation_Table[k].Abbrev);
        block.StarCount = Constellation_Table[k].Star_Count;
        for (int j = 1; j <= block.StarCount; ++j, ++row) {
            Star_Type& star = block.Stars[j];
            star.Mag = row->Mag;
            star.AbsMag = row->AbsMag;
            star.HIP = row->HIP;
            star.RA = row->RA;
            star.Dec = row->Dec;
            star.Dist = row->Dist;
        }
    }
}

void Store_Figures() {
    const Builtin_Line_Row* row = Builtin_Lines;
    for (int k = 1; k <= Max_Const; ++k) {
        ConstLine_Type& figure = Const_Lines[k];
        figure.Name = Const_Stars[k].Abbrev.View();
        figure.LineCount = Constellation_Table[k].Line_Count;
        for (int j = 1; j <= figure.LineCount; ++j, ++row) {
            Line_Type& line = figure.Lines[j];
            line.RA1 = row->RA1;
            line.Dec1 = row->Dec1;
            line.Dist1 = row->Dist1;
            line.RA2 = row->RA2;
            line.Dec2 = row->Dec2;
            line.Dist2 = row->Dist2;
        }
    }
}

// Converts the angles to a point: X = Dist·cosRA·cosDec, Y = Dist·sinRA·cosDec, Z = Dist·sinDec.
// The products use the sines and cosines as already rounded to 32 bits. For RA 0, Dec 0 and Dist
// d, this gives (d, 0, 0).
void Derive_Star(Star_Type& star) {
    star.SinRA = Sin_Of_Stored(star.RA);
    star.CosRA = Cos_Of_Stored(star.RA);
    star.SinDec = Sin_Of_Stored(star.Dec);
    star.CosDec = Cos_Of_Stored(star.Dec);
    star.X = Product_Of_Stored(star.Dist, star.CosRA, star.CosDec);
    star.Y = Product_Of_Stored(star.Dist, star.SinRA, star.CosDec);
    star.Z = Product_Of_Stored(star.Dist, star.SinDec);
}

// One line end: its angles' sines and cosines, its point in space and its point on the sphere.
struct End_Fields {
    // The references bind to the fields of one end of a line, so one routine serves both ends;
    // each set lives only for the Derive_End call it is built for.
    const float &RA, &Dec, &Dist;
    float &SinRA, &CosRA, &SinDec, &CosDec;
    float &X, &Y, &Z;
    float &SphX, &SphY, &SphZ;
};

void Derive_End(const End_Fields& e) {
    e.SinRA = Sin_Of_Stored(e.RA);
    e.CosRA = Cos_Of_Stored(e.RA);
    e.SinDec = Sin_Of_Stored(e.Dec);
    e.CosDec = Cos_Of_Stored(e.Dec);
    e.X = Product_Of_Stored(e.Dist, e.CosRA, e.CosDec);
    e.Y = Product_Of_Stored(e.Dist, e.SinRA, e.CosDec);
    e.Z = Product_Of_Stored(e.Dist, e.SinDec);
    // Takes the same direction as the point in space, but scaled to Sphere_Radius instead of the
    // end's own distance.
    e.SphX = Product_Of_Stored(Sphere_Radius, e.CosRA, e.CosDec);
    e.SphY = Product_Of_Stored(Sphere_Radius, e.SinRA, e.CosDec);
    e.SphZ = Product_Of_Stored(Sphere_Radius, e.SinDec);
}

void Derive_Line(Line_Type& l) {
    Derive_End({l.RA1, l.Dec1, l.Dist1, l.SinRA1, l.CosRA1, l.SinDec1, l.CosDec1, l.X1, l.Y1, l.Z1,
                l.SphX1, l.SphY1, l.SphZ1});
    Derive_End({l.RA2, l.Dec2, l.Dist2, l.SinRA2, l.CosRA2, l.SinDec2, l.CosDec2, l.X2, l.Y2, l.Z2,
                l.SphX2, l.SphY2, l.SphZ2});
}

} // namespace

void Fill_Stored_Values() {
    Store_Star_Blocks();
    Store_Figures();
}

// Overwrites only derived fields from the stored angles and distances, so it can run again on the
// same tables with the same result.
void Derive_Positions() {
    for (int k = 1; k <= Max_Const; ++k) {
        ConstStar_Type& block = Const_Stars[k];
        const int count = block.StarCount;
        for (int j = 1; j <= count; ++j)
            Derive_Star(block.Stars[j]);
    }
    for (int k = 1; k <= Max_Const; ++k) {
        ConstLine_Type& figure = Const_Lines[k];
        const int count = figure.LineCount;
        for (int j = 1; j <= count; ++j)
            Derive_Line(figure.Lines[j]);
    }
}

void Fill_Catalogue() {
    Fill_Stored_Values();
    Derive_Positions();
    // The counter is reset only after the tables are complete.
    Swing_Counter = 0;
}

void Free_Globals() {
    // Swapping with a fresh empty string hands the old storage to the temporary, which frees it;
    // clear() and even assigning an empty string keep the heap buffer of a long text.
    std::string().swap(Caption_Text);
    // Releases the figure names that Store_Figures copied in, one for each constellation.
    for (int k = 1; k <= Max_Const; ++k)
        std::string().swap(Const_Lines[k].Name);
}
