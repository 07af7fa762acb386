#pragma once

#include "records/Catalogue_Records.h"

#include <string_view>

// The 88 constellations in the one numbering of the program: IAU abbreviations sorted
// alphabetically without regard to letter case, with the sizes of their built-in blocks.
struct Constellation_Entry {
    std::string_view Abbrev;
    int Star_Count;
    int Line_Count;
};

extern const One_Based_Array<Constellation_Entry, Max_Const> Constellation_Table;
