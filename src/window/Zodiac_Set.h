#pragma once

#include "records/Catalogue_Records.h"

#include <array>

// The twelve zodiac constellations, by constellation number: Aqr, Ari, Cap, Cnc, Gem, Leo, Lib,
// Psc, Sco, Sgr, Tau, Vir. Ophiuchus crosses the ecliptic too but is not one of the twelve.
inline constexpr std::array<bool, Max_Const + 1> Zodiac_Set = [] {
    std::array<bool, Max_Const + 1> members{};
    for (int k : {5, 7, 12, 22, 38, 46, 48, 67, 72, 77, 78, 86})
        members[k] = true;
    return members;
}();
