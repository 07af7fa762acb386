#pragma once

#include <cstdint>

// One row of the built-in star table, in fill order.
struct Builtin_Star_Row {
    float Mag;
    std::int32_t HIP;
    float AbsMag;
    float RA;
    float Dec;
    float Dist;
};

// One row of the built-in figure-line table.
struct Builtin_Line_Row {
    float RA1, Dec1, Dist1, RA2, Dec2, Dist2;
};

inline constexpr int Builtin_Star_Total = 11648;
inline constexpr int Builtin_Line_Total = 673;

// Rows of constellation 1 first, then 2, ... 88; within a block by star (line) number. The block
// sizes are the star and line counts of Constellation_Table.
extern const Builtin_Star_Row Builtin_Stars[Builtin_Star_Total];
extern const Builtin_Line_Row Builtin_Lines[Builtin_Line_Total];
