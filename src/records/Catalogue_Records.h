#pragma once

#include "One_Based_Array.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

inline constexpr int Max_Const = 88;  // constellations; bound of both tables and of the check boxes
inline constexpr int Max_Stars = 400; // star slots of one block
inline constexpr int Max_Lines = 27;  // line slots of one figure
inline constexpr float Sphere_Radius = 2500.0f; // light years; the sphere of the red figure lines

// One star: six stored values, the start-up derivation, and the two turned positions that the
// sky view writes. All 32 bits wide.
struct Star_Type {
    float Mag;
    std::int32_t HIP;
    float AbsMag;
    float RA;
    float Dec;
    float Dist;
    float SinRA;
    float CosRA;
    float SinDec;
    float CosDec;
    float X;
    float Y;
    float Z;
    float AzX;
    float AzY;
    float AzZ;
    float ViewX;
    float ViewY;
    float ViewZ;
};

// A short text of at most three single-byte characters with its length byte in front.
struct Abbrev_Text {
    std::uint8_t Length;
    char Chars[3];

    std::string_view View() const { return {Chars, Length > 3 ? 3u : Length}; }
    void Assign(std::string_view text) {
        Length = static_cast<std::uint8_t>(text.size() > 3 ? 3 : text.size());
        for (std::size_t i = 0; i < 3; ++i)
            Chars[i] = i < Length ? text[i] : '\0';
    }
};

// One constellation's star block, brightest first.
struct ConstStar_Type {
    Abbrev_Text Abbrev;
    std::int32_t StarCount;
    One_Based_Array<Star_Type, Max_Stars> Stars;
};

// One straight figure line from end 1 to end 2; every end carries its own coordinates.
struct Line_Type {
    float RA1, Dec1, Dist1;
    float RA2, Dec2, Dist2;
    float SinRA1, CosRA1, SinDec1, CosDec1;
    float SinRA2, CosRA2, SinDec2, CosDec2;
    float X1, Y1, Z1;
    float X2, Y2, Z2;
    float AzX1, AzY1, AzZ1;
    float AzX2, AzY2, AzZ2;
    float ViewX1, ViewY1, ViewZ1;
    float ViewX2, ViewY2, ViewZ2;
    float SphX1, SphY1, SphZ1;
    float SphX2, SphY2, SphZ2;
    float SphAzX1, SphAzY1, SphAzZ1;
    float SphAzX2, SphAzY2, SphAzZ2;
    float SphViewX1, SphViewY1, SphViewZ1;
    float SphViewX2, SphViewY2, SphViewZ2;
};

// One constellation's figure. Name is the only field of the catalogue that owns storage.
struct ConstLine_Type {
    std::string Name;
    std::int32_t LineCount;
    One_Based_Array<Line_Type, Max_Lines> Lines;
};

// The layout is part of the contract with every reader: fields in order, each 32 bits wide.
static_assert(std::is_standard_layout_v<Star_Type> && sizeof(Star_Type) == 19 * 4);
static_assert(offsetof(Star_Type, Mag) == 0 && offsetof(Star_Type, HIP) == 4 &&
              offsetof(Star_Type, Dist) == 20 && offsetof(Star_Type, SinRA) == 24 &&
              offsetof(Star_Type, X) == 40 && offsetof(Star_Type, AzX) == 52 &&
              offsetof(Star_Type, ViewX) == 64 && offsetof(Star_Type, ViewZ) == 72);
static_assert(sizeof(Abbrev_Text) == 4 && offsetof(Abbrev_Text, Chars) == 1);
static_assert(offsetof(ConstStar_Type, Abbrev) == 0 && offsetof(ConstStar_Type, StarCount) == 4 &&
              offsetof(ConstStar_Type, Stars) == 8 &&
              sizeof(ConstStar_Type) == 8 + Max_Stars * sizeof(Star_Type));
static_assert(std::is_standard_layout_v<Line_Type> && sizeof(Line_Type) == 50 * 4);
static_assert(offsetof(Line_Type, RA1) == 0 && offsetof(Line_Type, Dist2) == 5 * 4 &&
              offsetof(Line_Type, SinRA1) == 6 * 4 && offsetof(Line_Type, SinRA2) == 10 * 4 &&
              offsetof(Line_Type, X1) == 14 * 4 && offsetof(Line_Type, X2) == 17 * 4 &&
              offsetof(Line_Type, AzX1) == 20 * 4 && offsetof(Line_Type, AzX2) == 23 * 4 &&
              offsetof(Line_Type, ViewX1) == 26 * 4 && offsetof(Line_Type, ViewX2) == 29 * 4 &&
              offsetof(Line_Type, SphX1) == 32 * 4 && offsetof(Line_Type, SphX2) == 35 * 4 &&
              offsetof(Line_Type, SphAzX1) == 38 * 4 && offsetof(Line_Type, SphAzX2) == 41 * 4 &&
              offsetof(Line_Type, SphViewX1) == 44 * 4 && offsetof(Line_Type, SphViewZ2) == 49 * 4);
static_assert(offsetof(ConstLine_Type, Name) == 0 &&
              offsetof(ConstLine_Type, LineCount) < offsetof(ConstLine_Type, Lines));
