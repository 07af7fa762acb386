// The committed built-in sky: counts, order, ranges, relations, the fixed rows and the figure
// lines, read straight from the generated tables and, for the derived values, after the fill.
#include "catalogue/Builtin_Content.h"
#include "catalogue/Uxmar_Unit_Variables.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace {

// Compares the stored bits, so 0.0f and -0.0f differ here even though == calls them equal.
bool Same_Bits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// True when v is the float nearest to a decimal with at most `places` digits after the point.
bool Is_Short_Decimal(float v, int places) {
    // Example: v = 0.037f with 3 places scales to 37, and 37 / 1000 rounded to float gives the
    // same bits as v; a value like 0.0371f rounds to 37 too but gives other bits and fails. The
    // sign is taken from v, so the rebuilt value keeps v's sign, -0.0f included.
    const double scale = std::pow(10.0, places);
    const double units = std::nearbyint(static_cast<double>(v) * scale);
    return Same_Bits(v, std::signbit(v) ? -static_cast<float>(std::fabs(units) / scale)
                                        : static_cast<float>(units / scale));
}

// The rows of one constellation, located through the counts of the constellation table.
struct Blocks {
    std::map<std::string, int> number_of;
    int star_first[Max_Const + 2]{};
    int line_first[Max_Const + 2]{};
    Blocks() {
        for (int k = 1; k <= Max_Const; ++k) {
            number_of[std::string(Constellation_Table[k].Abbrev)] = k;
            star_first[k + 1] = star_first[k] + Constellation_Table[k].Star_Count;
            line_first[k + 1] = line_first[k] + Constellation_Table[k].Line_Count;
        }
    }
    // at() throws for an abbreviation not in the table, which fails the test instead of reading a
    // wrong row.
    int k(std::string_view abbrev) const { return number_of.at(std::string(abbrev)); }
    // j counts from 1 within the block, so star("And", 1) is row star_first[1] + 0, the table's
    // first row.
    const Builtin_Star_Row& star(std::string_view abbrev, int j) const {
        return Builtin_Stars[star_first[k(abbrev)] + j - 1];
    }
    const Builtin_Line_Row& line(std::string_view abbrev, int n) const {
        return Builtin_Lines[line_first[k(abbrev)] + n - 1];
    }
    // Walks the blocks until row falls below the next block's start, giving the block whose
    // half-open range holds it; callers pass rows below Builtin_Star_Total.
    int star_block_of(int row) const {
        int k = 1;
        while (star_first[k + 1] <= row)
            ++k;
        return k;
    }
};

// Built once, on first use, and shared by every test of the file.
const Blocks& The_Blocks() {
    static const Blocks b;
    return b;
}

struct End {
    float ra, dec, dist;
};
End End1(const Builtin_Line_Row& l) {
    return {l.RA1, l.Dec1, l.Dist1};
}
End End2(const Builtin_Line_Row& l) {
    return {l.RA2, l.Dec2, l.Dist2};
}
// All three values must match bit for bit.
bool Same_End(End a, End b) {
    return Same_Bits(a.ra, b.ra) && Same_Bits(a.dec, b.dec) && Same_Bits(a.dist, b.dist);
}

// Half a step of the star table's angles, with room for the float rounding of both values.
constexpr double End_Reach = 0.0005 + 1e-6;

// Right ascension wraps at 2 pi: a star at 0.0 and an end at 6.2830 differ by 6.283, and
// subtracting 2 pi leaves about 0.0002, within reach. Declination does not wrap and is compared
// directly.
bool Near(const Builtin_Star_Row& s, End e) {
    double d_ra = std::fabs(static_cast<double>(s.RA) - e.ra);
    d_ra = std::min(d_ra, std::fabs(d_ra - 2 * std::numbers::pi));
    return d_ra <= End_Reach && std::fabs(static_cast<double>(s.Dec) - e.dec) <= End_Reach;
}

// A direction can match several rows, as components at one position share their angles (the HIP
// 40167 rows in Cnc, for example).
std::vector<int> Stars_Near(End e) {
    std::vector<int> found;
    for (int i = 0; i < Builtin_Star_Total; ++i)
        if (Near(Builtin_Stars[i], e))
            found.push_back(i);
    return found;
}

// An end's distance is its star's measured with the exact parsec (0.05 % more), within the
// rounding of both; an end at a capped star stores the cap itself.
bool End_Fits_Star(float end_dist, float star_dist) {
    // The cap is compared exactly, both as stored on the star and on the end.
    if (star_dist == Sphere_Radius)
        return end_dist == Sphere_Radius;
    // Example: a star at 100.0 ly expects about 100.048 at the end, with a tolerance of about 0.05
    // + 0.06 = 0.11.
    const double expected = star_dist * 3.261563777 / 3.26;
    return std::fabs(end_dist - expected) <= 0.0005 * expected + 0.06;
}

TEST(BuiltinStars, CountsFollowTheConstellationTable) {
    int stars = 0, lines = 0;
    for (int k = 1; k <= Max_Const; ++k) {
        stars += Constellation_Table[k].Star_Count;
        lines += Constellation_Table[k].Line_Count;
    }
    EXPECT_EQ(stars, Builtin_Star_Total);
    EXPECT_EQ(lines, Builtin_Line_Total);
    EXPECT_EQ(Builtin_Star_Total, 11648);
    EXPECT_EQ(Builtin_Line_Total, 673);
    const Blocks& b = The_Blocks();
    // Eri's figure fills the whole line capacity.
    EXPECT_EQ(Constellation_Table[b.k("Eri")].Line_Count, Max_Lines);
    EXPECT_EQ(Constellation_Table[b.k("Cyg")].Star_Count, 374);
    EXPECT_EQ(Constellation_Table[b.k("Equ")].Star_Count, 23);
    for (std::string_view single : {"Ant", "CMi", "CVn", "For", "Men", "Sex", "Tel", "Vul"})
        EXPECT_EQ(Constellation_Table[b.k(single)].Line_Count, 1) << single;
}

TEST(BuiltinStars, EveryRowInRangeAndEveryBlockBrightestFirst) {
    const Blocks& b = The_Blocks();
    for (int k = 1; k <= Max_Const; ++k) {
        for (int i = b.star_first[k]; i < b.star_first[k + 1]; ++i) {
            const Builtin_Star_Row& s = Builtin_Stars[i];
            SCOPED_TRACE(std::string(Constellation_Table[k].Abbrev) + " star " +
                         std::to_string(i - b.star_first[k] + 1));
            // Only neighbours within one block are compared, as each block starts again at its
            // brightest star.
            if (i > b.star_first[k]) {
                EXPECT_LE(Builtin_Stars[i - 1].Mag, s.Mag);
            }
            EXPECT_GE(s.Mag, -1.12f);
            EXPECT_LE(s.Mag, 6.74f);
            EXPECT_NE(s.Mag, 0.0f);
            EXPECT_GE(s.HIP, 3);
            EXPECT_LE(s.HIP, 118322);
            EXPECT_GE(s.AbsMag, -8.69f);
            EXPECT_LE(s.AbsMag, 8.71f);
            EXPECT_GE(s.RA, 0.0f);
            // signbit rules out -0.0f, which the comparison with 0.0f above lets through.
            EXPECT_FALSE(std::signbit(s.RA));
            EXPECT_LE(s.RA, 6.283f);
            EXPECT_GE(s.Dec, -1.553f);
            EXPECT_LE(s.Dec, 1.558f);
            EXPECT_GE(s.Dist, 4.4f);
            EXPECT_LE(s.Dist, Sphere_Radius);
            // Magnitudes are held to 0.01, angles to 0.001 radian and distances to 0.1 light year.
            EXPECT_TRUE(Is_Short_Decimal(s.Mag, 2) && Is_Short_Decimal(s.AbsMag, 2));
            EXPECT_TRUE(Is_Short_Decimal(s.RA, 3) && Is_Short_Decimal(s.Dec, 3));
            EXPECT_TRUE(Is_Short_Decimal(s.Dist, 1));
            // Zero is allowed; any other value must be normal, so no subnormal, infinite or NaN
            // value passes.
            for (float v : {s.Mag, s.AbsMag, s.RA, s.Dec, s.Dist})
                EXPECT_TRUE(v == 0.0f || std::isnormal(v));
        }
    }
}

// Dist is 3260/p to 0.1 with p a whole multiple of 0.01 mas, and AbsMag is Mag + 5 log10(p) - 10
// within 0.01; a star at the cap has a parallax that puts it beyond 2500 ly.
TEST(BuiltinStars, DistanceAndAbsoluteMagnitudeComeFromOneParallax) {
    int capped = 0;
    for (int i = 0; i < Builtin_Star_Total; ++i) {
        const Builtin_Star_Row& s = Builtin_Stars[i];
        SCOPED_TRACE("row " + std::to_string(i) + ", HIP " + std::to_string(s.HIP));
        if (s.Dist == Sphere_Radius) {
            ++capped;
            // A capped star's parallax is at most 1.30 mas, so Mag - AbsMag = 10 - 5
            // log10(parallax) is at least 10 - 5 log10(1.30), less the 0.01 rounding of the
            // magnitudes.
            EXPECT_GE(s.Mag - s.AbsMag, 10.0 - 5.0 * std::log10(1.30) - 0.011);
            continue;
        }
        bool found = false;
        // p is the parallax in 0.01 mas, so Dist is about 326000 / p; the search covers every p
        // whose distance rounds into Dist plus or minus 0.05. Example: Dist 97.5 gives p from 3341
        // to 3346.
        const int low = static_cast<int>(std::floor(326000.0 / (s.Dist + 0.05)));
        const int high = static_cast<int>(std::ceil(326000.0 / (s.Dist - 0.05)));
        for (int p = low; p <= high && !found; ++p) {
            // 3260000 / p rounded to a whole number and divided by 10 is the distance rounded to
            // 0.1.
            const bool dist_ok = std::fabs(std::nearbyint(3260000.0 / p) / 10.0 - s.Dist) < 1e-3;
            // p / 100 is the parallax in mas; with it, Mag + 5 log10 of it - 10 is the absolute
            // magnitude.
            const double abs_mag = s.Mag + 5.0 * std::log10(p / 100.0) - 10.0;
            found = dist_ok && std::fabs(abs_mag - s.AbsMag) <= 0.0101;
        }
        EXPECT_TRUE(found) << "Dist " << s.Dist << " Mag " << s.Mag << " AbsMag " << s.AbsMag;
    }
    EXPECT_GT(capped, 0);
}

// Rows whose exact bits and places are fixed: Her 27 and 28 are identical rows, Cnc 13, 34 and 65
// share HIP 40167 at different magnitudes, Aqr 10 and 19 store a Dec of -0.0f that Same_Bits tells
// apart from 0.0f, and Tuc 5 lies at RA 6.283.
TEST(BuiltinStars, HandFixedRowsStandExactlyAtTheirPlaces) {
    struct Fixed {
        const char* abbrev;
        int star;
        Builtin_Star_Row row;
    };
    const Fixed rows[] = {
        {"And", 1, {2.05f, 677, -0.33f, 0.037f, 0.508f, 97.5f}},
        {"And", 185, {6.62f, 3, -1.1f, 0.0f, 0.678f, 1139.9f}},
        {"CMa", 1, {-1.12f, 32349, 1.77f, 1.768f, -0.292f, 8.6f}},
        {"Cen", 1, {-0.01f, 71683, 4.34f, 3.838f, -1.062f, 4.4f}},
        {"Cen", 3, {1.35f, 71681, 5.7f, 3.838f, -1.062f, 4.4f}},
        {"Cyg", 1, {1.31f, 102098, -8.69f, 5.417f, 0.79f, 2500.0f}},
        {"Dra", 25, {4.77f, 90905, -4.75f, 4.855f, 0.996f, 2500.0f}},
        {"Dra", 274, {6.74f, 59658, 0.27f, 3.203f, 1.154f, 640.5f}},
        {"Sco", 133, {6.29f, 85549, -3.1f, 4.577f, -0.767f, 2469.7f}},
        {"Her", 27, {4.62f, 84606, 0.9f, 4.528f, 0.651f, 180.8f}},
        {"Her", 28, {4.62f, 84606, 0.9f, 4.528f, 0.651f, 180.8f}},
        {"Hya", 6, {3.39f, 43109, 0.34f, 2.299f, 0.112f, 133.1f}},
        {"Hya", 300, {6.66f, 43109, 3.57f, 2.298f, 0.112f, 135.2f}},
        {"Cnc", 13, {5.23f, 40167, 3.19f, 2.148f, 0.308f, 83.4f}},
        {"Cnc", 34, {5.79f, 40167, 3.75f, 2.148f, 0.308f, 83.4f}},
        {"Cnc", 65, {6.17f, 40167, 4.13f, 2.148f, 0.308f, 83.4f}},
        {"Aqr", 10, {4.04f, 110960, 1.53f, 5.885f, -0.0f, 103.4f}},
        {"Aqr", 19, {4.45f, 110960, 1.94f, 5.885f, -0.0f, 103.4f}},
        {"Tuc", 5, {4.49f, 118322, -0.83f, 6.283f, -1.145f, 377.8f}},
    };
    const Blocks& b = The_Blocks();
    for (const Fixed& g : rows) {
        const Builtin_Star_Row& s = b.star(g.abbrev, g.star);
        SCOPED_TRACE(std::string(g.abbrev) + " " + std::to_string(g.star));
        EXPECT_TRUE(Same_Bits(s.Mag, g.row.Mag));
        EXPECT_EQ(s.HIP, g.row.HIP);
        EXPECT_TRUE(Same_Bits(s.AbsMag, g.row.AbsMag));
        EXPECT_TRUE(Same_Bits(s.RA, g.row.RA));
        EXPECT_TRUE(Same_Bits(s.Dec, g.row.Dec));
        EXPECT_TRUE(Same_Bits(s.Dist, g.row.Dist));
    }
    // The first row of the table, bit for bit as fixed by hand.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(Builtin_Stars[0].Mag), 0x40033333u);
    EXPECT_EQ(Builtin_Stars[0].HIP, 677);
}

TEST(BuiltinStars, AHipNumberStandsInOneBlockAndItsComponentsStaySeparate) {
    const Blocks& b = The_Blocks();
    std::map<int, int> block_of;
    std::map<int, int> rows_of;
    for (int i = 0; i < Builtin_Star_Total; ++i) {
        const int k = b.star_block_of(i);
        // emplace keeps the block first seen for a HIP number, and each later row of that number
        // is checked against it.
        const auto [it, fresh] = block_of.emplace(Builtin_Stars[i].HIP, k);
        EXPECT_EQ(it->second, k) << "HIP " << Builtin_Stars[i].HIP;
        ++rows_of[Builtin_Stars[i].HIP];
    }
    // No HIP number fills more than three rows, and the three named numbers keep their exact
    // counts.
    for (const auto& [hip, n] : rows_of)
        EXPECT_LE(n, 3) << "HIP " << hip;
    EXPECT_EQ(rows_of[40167], 3);
    EXPECT_EQ(rows_of[84606], 2);
    EXPECT_EQ(rows_of[43109], 2);
}

TEST(BuiltinLines, HandFixedRowsStandExactly) {
    struct Fixed {
        const char* abbrev;
        int line;
        Builtin_Line_Row row;
    };
    const Fixed rows[] = {
        {"Ori", 1, {1.4868f, -0.0339f, 817.44f, 1.467f, -0.021f, 1230.78f}},
        {"Ori", 2, {1.467f, -0.021f, 1230.78f, 1.4487f, -0.0052f, 879.13f}},
        {"Ori", 3, {1.5859f, 0.3437f, 1160.7f, 1.6229f, 0.248f, 673.88f}},
        {"Ori", 4, {1.6229f, 0.248f, 673.88f, 1.6038f, 0.2578f, 564.28f}},
        {"Ori", 5, {1.6038f, 0.2578f, 564.28f, 1.5463f, 0.3539f, 28.18f}},
        {"Ori", 6, {1.6229f, 0.248f, 673.88f, 1.5812f, 0.1684f, 151.91f}},
        {"Ori", 7, {1.5812f, 0.1684f, 151.91f, 1.5497f, 0.1293f, 342.96f}},
        {"Ori", 8, {1.5497f, 0.1293f, 342.96f, 1.4868f, -0.0339f, 817.44f}},
        {"Ori", 9, {1.4868f, -0.0339f, 817.44f, 1.5174f, -0.1688f, 723.19f}},
        {"Ori", 10, {1.5174f, -0.1688f, 723.19f, 1.3724f, -0.1431f, 832.03f}},
        {"Ori", 11, {1.3724f, -0.1431f, 832.03f, 1.4487f, -0.0052f, 879.13f}},
        {"Ori", 12, {1.4487f, -0.0052f, 879.13f, 1.4187f, 0.1108f, 239.12f}},
        {"Ori", 13, {1.4187f, 0.1108f, 239.12f, 1.4623f, 0.1734f, 1062.4f}},
        {"Ori", 14, {1.4623f, 0.1734f, 1062.4f, 1.5497f, 0.1293f, 342.96f}},
        {"Ori", 15, {1.4187f, 0.1108f, 239.12f, 1.2646f, 0.1215f, 26.2f}},
        {"Ori", 16, {1.2646f, 0.1215f, 26.2f, 1.2706f, 0.0978f, 1124.68f}},
        {"Ori", 17, {1.2706f, 0.0978f, 1124.68f, 1.2801f, 0.0438f, 620.07f}},
        {"Ori", 18, {1.2801f, 0.0438f, 620.07f, 1.3027f, 0.0299f, 1003.56f}},
        {"Ori", 19, {1.2646f, 0.1215f, 26.2f, 1.268f, 0.1553f, 194.14f}},
        {"Ori", 20, {1.268f, 0.1553f, 194.14f, 1.2867f, 0.1772f, 119.38f}},
        {"Ori", 21, {1.6038f, 0.2578f, 564.28f, 1.5812f, 0.1684f, 151.91f}},
        {"And", 1, {0.0366f, 0.5077f, 97.56f, 0.1716f, 0.5386f, 101.57f}},
        {"Peg", 12, {0.0366f, 0.5077f, 97.56f, 6.0378f, 0.4901f, 199.0f}},
        {"Car", 14, {2.1926f, -1.0386f, 633.31f, 2.11f, -0.6982f, 1364.67f}},
        {"Her", 15, {4.6533f, 0.4838f, 27.35f, 4.7026f, 0.5105f, 135.28f}},
        {"Her", 17, {4.7026f, 0.5105f, 135.28f, 4.6533f, 0.4838f, 27.35f}},
        {"Cen", 1, {3.8383f, -1.0618f, 4.4f, 3.6819f, -1.0537f, 525.21f}},
        {"CMa", 4, {1.7678f, -0.2917f, 8.6f, 1.8458f, -0.416f, 2500.0f}},
        {"Psc", 13, {0.0899f, 0.1429f, 374.46f, 6.2802f, 0.1198f, 106.52f}},
        {"UMi", 1, {0.6623f, 1.558f, 426.35f, 4.5912f, 1.5112f, 182.31f}},
        {"Eri", 27, {1.3489f, -0.1528f, 1707.63f, 1.2138f, -0.2496f, 108.47f}},
        {"Vul", 1, {5.0994f, 0.4305f, 302.84f, 5.2408f, 0.4844f, 225.4f}},
    };
    const Blocks& b = The_Blocks();
    for (const Fixed& g : rows) {
        const Builtin_Line_Row& l = b.line(g.abbrev, g.line);
        SCOPED_TRACE(std::string(g.abbrev) + " line " + std::to_string(g.line));
        EXPECT_TRUE(Same_End(End1(l), End1(g.row)));
        EXPECT_TRUE(Same_End(End2(l), End2(g.row)));
    }
    EXPECT_TRUE(Same_End(End1(Builtin_Lines[0]), End1(rows[21].row)));
    EXPECT_TRUE(Same_End(End2(Builtin_Lines[Builtin_Line_Total - 1]), End2(rows[31].row)));
}

TEST(BuiltinLines, EveryEndLiesOnAStarAndKeepsOneValueThere) {
    std::map<std::pair<std::uint32_t, std::uint32_t>, float> dist_of_direction;
    int caps = 0;
    for (int i = 0; i < Builtin_Line_Total; ++i) {
        const Builtin_Line_Row& l = Builtin_Lines[i];
        SCOPED_TRACE("line row " + std::to_string(i));
        // Both ends on one direction would make a segment of zero length.
        EXPECT_FALSE(Same_Bits(l.RA1, l.RA2) && Same_Bits(l.Dec1, l.Dec2))
            << "both ends at one star";
        for (End e : {End1(l), End2(l)}) {
            EXPECT_GE(e.ra, 0.0366f);
            EXPECT_LE(e.ra, 6.2802f);
            EXPECT_GE(e.dec, -1.4603f);
            EXPECT_LE(e.dec, 1.558f);
            EXPECT_GE(e.dist, 4.4f);
            EXPECT_LE(e.dist, Sphere_Radius);
            EXPECT_TRUE(Is_Short_Decimal(e.ra, 4) && Is_Short_Decimal(e.dec, 4));
            EXPECT_TRUE(Is_Short_Decimal(e.dist, 2));
            EXPECT_TRUE(std::isnormal(e.ra) && std::isnormal(e.dec) && std::isnormal(e.dist));
            const std::vector<int> stars = Stars_Near(e);
            // ASSERT leaves the test at the first end without a star, as the checks that follow
            // need one.
            ASSERT_FALSE(stars.empty()) << e.ra << " " << e.dec;
            bool fits = false;
            for (int s : stars)
                fits = fits || End_Fits_Star(e.dist, Builtin_Stars[s].Dist);
            EXPECT_TRUE(fits) << "end distance " << e.dist;
            // Keyed by the bits of the two angles, so an end that recurs on other lines must carry
            // the same distance bits each time.
            const auto key = std::make_pair(std::bit_cast<std::uint32_t>(e.ra),
                                            std::bit_cast<std::uint32_t>(e.dec));
            const auto [it, fresh] = dist_of_direction.emplace(key, e.dist);
            EXPECT_TRUE(Same_Bits(it->second, e.dist)) << "one direction, two distances";
            // The comparison counts 1 for each end at the cap.
            caps += e.dist == Sphere_Radius;
        }
    }
    // The 673 rows have 1346 ends, which collapse to 690 distinct directions.
    EXPECT_EQ(dist_of_direction.size(), 690u);
    EXPECT_GT(caps, 0);
}

TEST(BuiltinLines, FiguresKeepTheirTellingEdgeCases) {
    const Blocks& b = The_Blocks();
    // Her 15 and 17: one segment stored twice with the ends swapped, apart from lines 1-14 and 18.
    EXPECT_TRUE(Same_End(End1(b.line("Her", 15)), End2(b.line("Her", 17))));
    EXPECT_TRUE(Same_End(End2(b.line("Her", 15)), End1(b.line("Her", 17))));
    // Peg 12 and 13 begin on And star 1, with the values of And line 1.
    for (int n : {12, 13})
        EXPECT_TRUE(Same_End(End1(b.line("Peg", n)), End1(b.line("And", 1)))) << "Peg " << n;
    EXPECT_TRUE(Near(b.star("And", 1), End1(b.line("Peg", 13))));
    // Eri's 27 lines run end to end as one stroke.
    for (int n = 2; n <= Max_Lines; ++n)
        EXPECT_TRUE(Same_End(End1(b.line("Eri", n)), End2(b.line("Eri", n - 1)))) << "Eri " << n;
    // Ends on both sides of right ascension 0 are stored as they are, the short way round.
    for (auto [abbrev, n] : {std::pair{"Peg", 1}, {"Peg", 12}, {"Psc", 13}, {"UMi", 1}}) {
        const Builtin_Line_Row& l = b.line(abbrev, n);
        // A difference above pi means the segment crosses right ascension 0 and the stored values
        // are left as they are, not shifted by 2 pi.
        EXPECT_GT(std::fabs(l.RA1 - l.RA2), std::numbers::pi) << abbrev << " " << n;
    }
    // Ends on stars of other constellations' blocks, at the star numbers the figures name.
    EXPECT_TRUE(Near(b.star("Pup", 1), End2(b.line("Car", 14))));
    EXPECT_TRUE(Near(b.star("Tau", 2), End1(b.line("Aur", 5))));
    EXPECT_TRUE(Same_End(End1(b.line("Aur", 5)), End1(b.line("Tau", 1))));
    // Cru's two lines do not meet.
    const Builtin_Line_Row& c1 = b.line("Cru", 1);
    const Builtin_Line_Row& c2 = b.line("Cru", 2);
    for (End e : {End1(c1), End2(c1)})
        EXPECT_FALSE(Same_End(e, End1(c2)) || Same_End(e, End2(c2)));
}

// A line end at 2500 ly lies on a capped star, and at start-up its point in space is its point
// on the sphere, bit for bit.
TEST(BuiltinContent, EndsAtTheCapEqualTheirSpherePoints) {
    // Fill_Catalogue fills Const_Stars and Const_Lines from the built-in rows; the test calls
    // Free_Globals at its end.
    Fill_Catalogue();
    int caps = 0;
    for (int k = 1; k <= Max_Const; ++k) {
        // Lines count from 1 up to the constellation's LineCount.
        for (int n = 1; n <= Const_Lines[k].LineCount; ++n) {
            const Line_Type& l = Const_Lines[k].Lines[n];
            if (l.Dist1 == Sphere_Radius) {
                ++caps;
                EXPECT_TRUE(Same_Bits(l.X1, l.SphX1) && Same_Bits(l.Y1, l.SphY1) &&
                            Same_Bits(l.Z1, l.SphZ1));
            }
            if (l.Dist2 == Sphere_Radius) {
                ++caps;
                EXPECT_TRUE(Same_Bits(l.X2, l.SphX2) && Same_Bits(l.Y2, l.SphY2) &&
                            Same_Bits(l.Z2, l.SphZ2));
            }
        }
    }
    EXPECT_GT(caps, 0);
    Free_Globals();
}

// The values of And 1 and And line 1 that every build must reproduce (the fixture tests of
// fill_catalogue_test.cpp), derived here from the real rows of the built-in sky.
TEST(BuiltinContent, And1AndItsFirstLineGetTheSameValuesFromTheBuiltInRows) {
    Fill_Catalogue();
    const Blocks& b = The_Blocks();
    const Star_Type& and1 = Const_Stars[1].Stars[1];
    EXPECT_TRUE(Same_Bits(and1.SinRA, 0.03699156f));
    EXPECT_TRUE(Same_Bits(and1.CosRA, 0.99931556f));
    EXPECT_TRUE(Same_Bits(and1.SinDec, 0.4864308f));
    EXPECT_TRUE(Same_Bits(and1.CosDec, 0.8737191f));
    EXPECT_TRUE(Same_Bits(and1.X, 85.1293f));
    EXPECT_TRUE(Same_Bits(and1.Y, 3.1512225f));
    EXPECT_TRUE(Same_Bits(and1.Z, 47.427002f));

    const Line_Type& line1 = Const_Lines[1].Lines[1];
    EXPECT_TRUE(Same_Bits(line1.SinRA1, 0.03659183f));
    EXPECT_TRUE(Same_Bits(line1.CosRA1, 0.9993303f));
    EXPECT_TRUE(Same_Bits(line1.SinDec1, 0.48616868f));
    EXPECT_TRUE(Same_Bits(line1.CosDec1, 0.873865f));
    EXPECT_TRUE(Same_Bits(line1.X1, 85.197174f));
    EXPECT_TRUE(Same_Bits(line1.Y1, 3.1196098f));
    EXPECT_TRUE(Same_Bits(line1.Z1, 47.430614f));
    EXPECT_TRUE(Same_Bits(line1.SphX1, 2183.1995f));
    EXPECT_TRUE(Same_Bits(line1.SphY1, 79.9408f));
    EXPECT_TRUE(Same_Bits(line1.SphZ1, 1215.4218f));
    // The line end lies at RA 0.0366 and 97.56 ly while And 1 lies at 0.037 and 97.5 ly, so their
    // points in space differ.
    EXPECT_NE(line1.X1, and1.X);

    const Star_Type& aqr10 = Const_Stars[b.k("Aqr")].Stars[10];
    EXPECT_TRUE(Same_Bits(aqr10.SinRA, -0.38774604f));
    EXPECT_TRUE(Same_Bits(aqr10.CosRA, 0.9217662f));
    // Aqr 10's Dec of -0.0f keeps its sign through the fill, giving SinDec and Z of -0.0f, checked
    // bit for bit.
    EXPECT_TRUE(Same_Bits(aqr10.SinDec, -0.0f));
    EXPECT_TRUE(Same_Bits(aqr10.CosDec, 1.0f));
    EXPECT_TRUE(Same_Bits(aqr10.X, 95.31063f));
    EXPECT_TRUE(Same_Bits(aqr10.Y, -40.09294f));
    EXPECT_TRUE(Same_Bits(aqr10.Z, -0.0f));

    const Star_Type& and185 = Const_Stars[1].Stars[185];
    // And 185 lies at RA 0.0, which yields SinRA and Y of exactly 0.0f and CosRA of 1.0f.
    EXPECT_TRUE(Same_Bits(and185.SinRA, 0.0f));
    EXPECT_TRUE(Same_Bits(and185.CosRA, 1.0f));
    EXPECT_TRUE(Same_Bits(and185.Y, 0.0f));
    EXPECT_TRUE(Same_Bits(and185.SinDec, 0.6272366f));
    EXPECT_TRUE(Same_Bits(and185.CosDec, 0.77882874f));
    EXPECT_TRUE(Same_Bits(and185.X, 887.7869f));
    EXPECT_TRUE(Same_Bits(and185.Z, 714.987f));
    Free_Globals();
}

} // namespace
