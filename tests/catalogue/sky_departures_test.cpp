// The built-in sky against its target ranges, relations and figures. Each rule and figure is
// measured here on the compiled tables and compared with the list that the generator wrote into
// SKY_PROVENANCE.md: a rule holds for every row or is listed with the number of rows that break
// it, and a figure's value is the one the report gives. The report and the tables cannot drift
// apart without one of these tests failing.
#include "catalogue/Builtin_Content.h"
#include "catalogue/Uxmar_Unit_Variables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <numbers>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#ifndef UXMAR_SKY_PROVENANCE
#error "UXMAR_SKY_PROVENANCE must name src/catalogue/SKY_PROVENANCE.md"
#endif

namespace {

// A stored value as the short decimal it stands for: its steps of 10^-places, with the sign bit
// kept apart so that a negative zero stays one.
struct Decimal {
    // The rounded count of 10^-places steps with its sign, e.g. 2.05f at two places gives 205 and
    // 2500.0f at one place gives 25000; for -0.0f it is 0, so only the flag below keeps the sign.
    long long units = 0; // signed
    // The float's sign bit as read by std::signbit, so -0.0 and 0.0 give equal units but different
    // Decimals under the defaulted comparisons.
    bool negative = false;
    bool operator==(const Decimal&) const = default;
    // Ordering compares units first and the sign flag second, which lets Decimals, and the End and
    // pair keys built from them, sit in std::map and std::set below.
    auto operator<=>(const Decimal&) const = default;
};

// Scales in double and rounds half away from zero, so a float that only lies near its decimal
// still lands on it: 0.508f at three places gives 508, 97.5f at one place gives 975.
Decimal Units(float v, int places) {
    return {std::llround(static_cast<double>(v) * std::pow(10.0, places)), std::signbit(v)};
}

// The shortest spelling with at least one digit after the point: 2.05, 97.5, 2500.0, -0.0.
std::string Text(Decimal d, int places) {
    // An integer power of ten, so that / and % split the units exactly into whole and fractional
    // parts.
    long long scale = 1;
    for (int i = 0; i < places; ++i)
        scale *= 10;
    // The sign is written from the flag alone, so units 0 with the flag set prints as -0.0.
    const long long a = std::llabs(d.units);
    std::string frac = std::to_string(a % scale);
    // Pads the fraction to places digits before trailing zeros are trimmed: units 205 at two
    // places gives 205 % 100 = 5, padded to "05", so "2.05"; units 25000 at one place gives "0",
    // trimmed to empty, printed as "2500.0".
    frac.insert(0, static_cast<std::size_t>(places) - frac.size(), '0');
    while (!frac.empty() && frac.back() == '0')
        frac.pop_back();
    return (d.negative ? "-" : "") + std::to_string(a / scale) + "." + (frac.empty() ? "0" : frac);
}

// True only when v is the float nearest to its own rounded decimal, so converting units /
// 10^places back to float reproduces v bit for bit, and v is zero or a normal number; subnormals,
// infinities and NaN fail.
bool Nearest_Float(float v, int places) {
    const Decimal d = Units(v, places);
    const float back = static_cast<float>(static_cast<double>(d.units) / std::pow(10.0, places));
    // The sign bit is put back because units 0 converts to +0.0, which would make a stored -0.0
    // fail the bit comparison.
    return std::bit_cast<std::uint32_t>(d.negative ? -std::fabs(back) : back) ==
               std::bit_cast<std::uint32_t>(v) &&
           (v == 0.0f || std::isnormal(v));
}

// One built-in star row at its block k and 1-based row j; raw_mag keeps the stored float for the
// drawing-radius figures, while the decimals hold Mag and AbsMag at two places, RA and Dec at
// three and Dist at one.
struct Star {
    int k, j;
    float raw_mag;
    Decimal mag;
    int hip;
    Decimal absm, ra, dec, dist;
    // The place name used in rule and figure output, the block's abbreviation and the row number.
    std::string name() const {
        return std::string(Constellation_Table[k].Abbrev) + " " + std::to_string(j);
    }
};

// One end of a line with RA and Dec at four places and the distance at two; the ordering makes
// ends usable as set keys, map keys and arguments to std::minmax.
struct End {
    Decimal ra, dec, dist;
    bool operator==(const End&) const = default;
    auto operator<=>(const End&) const = default;
};

// One line of figure k; n is its 1-based row in that figure.
struct Line {
    int k, n;
    End e1, e2;
    std::string name() const {
        return std::string(Constellation_Table[k].Abbrev) + " " + std::to_string(n);
    }
};

// One end of one line as matched by the Sky constructor; which is 1 or 2.
struct Line_End {
    const Line* line;
    int which;
    End e;
    const Star* star; // the star it stands on, or null
};

constexpr long long Cap_Star = 25000; // 2500.0 in 0.1 ly
// Line distances carry one more decimal place than star distances, so the same cap is ten times
// Cap_Star, and the rules compare an end's distance with ten times its star's distance.
constexpr long long Cap_End = 250000; // 2500 in 0.01 ly

// Turns units back into a double; scale must be 10^places of the field, e.g. Value(st->dist, 10);
// the sign flag is dropped, so -0.0 gives 0.0.
double Value(Decimal d, double scale) {
    return static_cast<double>(d.units) / scale;
}

// The tables, read once, with every line end placed on the star it stands on.
struct Sky {
    // Sized Max_Const + 1 and filled from index 1, so index 0 stays empty and k indexes directly.
    std::vector<std::vector<Star>> blocks; // index k, 1..88
    std::vector<std::vector<Line>> figures;
    // Two entries per line, end 1 then end 2, in the order of lines; the orientation figures pair
    // entries i and i + 1 on this order.
    std::vector<Line_End> ends;

    // The built-in arrays are read in one pass with running indices s and l, taking Star_Count and
    // Line_Count rows per block from Constellation_Table in table order, so the rows must be
    // stored block after block in that order.
    Sky() : blocks(Max_Const + 1), figures(Max_Const + 1) {
        int s = 0, l = 0;
        for (int k = 1; k <= Max_Const; ++k) {
            for (int j = 1; j <= Constellation_Table[k].Star_Count; ++j, ++s) {
                const Builtin_Star_Row& r = Builtin_Stars[s];
                blocks[k].push_back({k, j, r.Mag, Units(r.Mag, 2), r.HIP, Units(r.AbsMag, 2),
                                     Units(r.RA, 3), Units(r.Dec, 3), Units(r.Dist, 1)});
            }
            for (int n = 1; n <= Constellation_Table[k].Line_Count; ++n, ++l) {
                const Builtin_Line_Row& r = Builtin_Lines[l];
                figures[k].push_back({k,
                                      n,
                                      {Units(r.RA1, 4), Units(r.Dec1, 4), Units(r.Dist1, 2)},
                                      {Units(r.RA2, 4), Units(r.Dec2, 4), Units(r.Dist2, 2)}});
            }
        }
        // Stars keyed by Dec units, so that each end scans only a few neighbouring keys instead of
        // every star.
        std::map<long long, std::vector<const Star*>> by_dec;
        for (const Star* st : stars())
            by_dec[st->dec.units].push_back(st);
        // Each end is matched to a star at its position: star RA and Dec have three places and
        // ends four, so a star's units times 10 are compared with the end's, allowing up to 5 end
        // units, half a star step, on each axis.
        for (const Line* line : lines()) {
            for (int which : {1, 2}) {
                const End e = which == 1 ? line->e1 : line->e2;
                const Star* best = nullptr;
                double best_miss = 0;
                // The end's Dec window of ±5 units converted to star keys: an end at 5086 gives
                // floor(5081 / 10.0) = 508 and ceil(5091 / 10.0) = 510, so keys 508 to 510 are
                // scanned.
                const long long low = static_cast<long long>(std::floor((e.dec.units - 5) / 10.0));
                const long long high = static_cast<long long>(std::ceil((e.dec.units + 5) / 10.0));
                for (long long key = low; key <= high; ++key) {
                    for (const Star* st : by_dec[key]) {
                        double d_ra =
                            static_cast<double>(std::llabs(st->ra.units * 10 - e.ra.units));
                        // RA wraps at 2π, about 62832 units: a star at 6.283 against an end at 0
                        // differs by 62830, which is within 1.85 of 2π and so still matches.
                        d_ra = std::min(d_ra, std::fabs(d_ra - 2 * std::numbers::pi * 10000));
                        if (d_ra > 5 || std::llabs(st->dec.units * 10 - e.dec.units) > 5)
                            continue;
                        // Among the stars inside the window the one whose distance, scaled by
                        // 3.261563777 / 3.26, lies closest to the end's distance wins; the strict
                        // < keeps the first star found on equal misses.
                        const double expected = Value(st->dist, 10) * 3.261563777 / 3.26;
                        const double miss = std::fabs(Value(e.dist, 100) - expected);
                        if (!best || miss < best_miss) {
                            best = st;
                            best_miss = miss;
                        }
                    }
                }
                // best stays null when no star lies inside the window; end-on-star counts those
                // ends.
                ends.push_back({line, which, e, best});
            }
        }
    }
    // Pointers into blocks in k then j order; they stay valid because the only Sky used lives in
    // The_Sky's static.
    std::vector<const Star*> stars() const {
        std::vector<const Star*> out;
        for (const auto& b : blocks)
            for (const Star& st : b)
                out.push_back(&st);
        return out;
    }
    std::vector<const Line*> lines() const {
        std::vector<const Line*> out;
        for (const auto& f : figures)
            for (const Line& ln : f)
                out.push_back(&ln);
        return out;
    }
};

// Built on first use and kept for the run; every rule and figure reads this one instance.
const Sky& The_Sky() {
    static const Sky sky;
    return sky;
}

using Places = std::vector<std::string>;

// Names every star for which keeps is false, in table order; the length of this list is what the
// report's break count is compared with.
Places Stars_Breaking(const std::function<bool(const Star&)>& keeps) {
    Places out;
    for (const Star* st : The_Sky().stars())
        if (!keeps(*st))
            out.push_back(st->name());
    return out;
}

// A line is named once when either end breaks the rule, even if both do.
Places Lines_Breaking(const std::function<bool(const End&)>& keeps) {
    Places out;
    for (const Line* ln : The_Sky().lines())
        if (!keeps(ln->e1) || !keeps(ln->e2))
            out.push_back(ln->name());
    return out;
}

// Unlike Lines_Breaking, each end is named on its own, as "Abbrev n end which".
Places Ends_Breaking(const std::function<bool(const Line_End&)>& keeps) {
    Places out;
    for (const Line_End& e : The_Sky().ends)
        if (!keeps(e))
            out.push_back(e.line->name() + " end " + std::to_string(e.which));
    return out;
}

// Both bounds are inclusive and the sign flag is ignored, so -0.0 lies inside a range starting at
// 0.
bool Between(Decimal d, long long low, long long high) {
    return low <= d.units && d.units <= high;
}

// The parallaxes p (0.01 mas) whose 3260 / p, rounded half up to 0.1 ly, is d below the cap.
std::vector<long long> Parallaxes(Decimal d) {
    // The window brackets every p whose result can round to d, widened by one on each side;
    // std::max keeps p at least 1 so the division below never sees zero. For 97.5 it tries 3340 to
    // 3347.
    const double dist = Value(d, 10);
    std::vector<long long> out;
    const long long low =
        std::max(1LL, static_cast<long long>(std::floor(326000 / (dist + 0.05))) - 1);
    const long long high = static_cast<long long>(std::ceil(326000 / (dist - 0.05))) + 1;
    for (long long p = low; p <= high; ++p)
        if ((2 * 3260000 + p) / (2 * p) == d.units && 326000 < 2500 * p)
            out.push_back(p);
    return out;
}

// Each HIP number that stands more than once in a block: (row numbers, rows).
std::vector<std::vector<const Star*>> Hip_Groups() {
    // Groups are formed per block, so a HIP number repeated in two different blocks forms no
    // group; groups come in HIP order and rows keep table order inside each group.
    std::vector<std::vector<const Star*>> out;
    for (const auto& b : The_Sky().blocks) {
        std::map<int, std::vector<const Star*>> by_hip;
        for (const Star& st : b)
            by_hip[st.hip].push_back(&st);
        for (auto& [hip, g] : by_hip)
            if (g.size() > 1)
                out.push_back(g);
    }
    return out;
}

// True when any member's field compares unequal to the first member's, so a sign-bit difference on
// a zero counts as a difference.
template <typename F> bool Differs(const std::vector<const Star*>& g, F field) {
    for (const Star* st : g)
        if (!(field(*st) == field(*g.front())))
            return true;
    return false;
}

const std::map<std::string, std::function<Places()>>& Rules() {
    // Rule ids as the report names them; each lambda returns the places that break its rule, and
    // the map is built on first call and kept.
    static const std::map<std::string, std::function<Places()>> rules = {
        {"block-size",
         [] {
             Places out;
             for (int k = 1; k <= Max_Const; ++k) {
                 const auto n = static_cast<int>(The_Sky().blocks[k].size());
                 // A block must hold between 23 and 374 rows inclusive.
                 if (n < 23 || n > 374)
                     out.push_back(std::string(Constellation_Table[k].Abbrev));
             }
             return out;
         }},
        {"line-count",
         [] {
             Places out;
             for (int k = 1; k <= Max_Const; ++k) {
                 const auto n = static_cast<int>(The_Sky().figures[k].size());
                 if (n < 1 || n > 27)
                     out.push_back(std::string(Constellation_Table[k].Abbrev));
             }
             return out;
         }},
        {"mag-range",
         [] { return Stars_Breaking([](const Star& s) { return Between(s.mag, -112, 674); }); }},
        {"hip-range",
         [] {
             // The magnitude range above is -1.12 to 6.74 in hundredths; here HIP numbers must lie
             // between 3 and 118322.
             return Stars_Breaking([](const Star& s) { return 3 <= s.hip && s.hip <= 118322; });
         }},
        {"absmag-range",
         [] { return Stars_Breaking([](const Star& s) { return Between(s.absm, -869, 871); }); }},
        {"ra-range",
         [] {
             // RA must lie in 0 to 6.283 and also carry no sign bit, so a stored -0.0 breaks this
             // rule although Between alone accepts it.
             return Stars_Breaking(
                 [](const Star& s) { return Between(s.ra, 0, 6283) && !s.ra.negative; });
         }},
        {"dec-range",
         [] { return Stars_Breaking([](const Star& s) { return Between(s.dec, -1553, 1558); }); }},
        {"dist-range",
         [] {
             // Star distances from 4.4 up to the cap of 2500.0, both included.
             return Stars_Breaking([](const Star& s) { return Between(s.dist, 44, Cap_Star); });
         }},
        {"star-values",
         [] {
             // Reads the raw rows rather than the Sky, so places are zero-based row indices;
             // besides exact decimals it requires Mag, HIP and Dist to be nonzero.
             Places out;
             for (int i = 0; i < Builtin_Star_Total; ++i) {
                 const Builtin_Star_Row& r = Builtin_Stars[i];
                 if (!(Nearest_Float(r.Mag, 2) && Nearest_Float(r.AbsMag, 2) &&
                       Nearest_Float(r.RA, 3) && Nearest_Float(r.Dec, 3) &&
                       Nearest_Float(r.Dist, 1) && r.Mag != 0 && r.HIP != 0 && r.Dist != 0))
                     out.push_back("row " + std::to_string(i));
             }
             return out;
         }},
        {"mag-order",
         [] {
             // Within a block magnitudes must not fall from one row to the next; equal neighbours
             // pass.
             Places out;
             for (const auto& b : The_Sky().blocks)
                 for (std::size_t j = 1; j < b.size(); ++j)
                     if (b[j].mag.units < b[j - 1].mag.units)
                         out.push_back(b[j].name());
             return out;
         }},
        {"first-star-mag",
         [] {
             // The first row of each block must have a magnitude from -1.12 to 5.07.
             Places out;
             for (int k = 1; k <= Max_Const; ++k)
                 if (!Between(The_Sky().blocks[k].front().mag, -112, 507))
                     out.push_back(The_Sky().blocks[k].front().name());
             return out;
         }},
        {"last-star-mag",
         [] {
             // The last row of each block must have a magnitude from 6.67 to 6.74.
             Places out;
             for (int k = 1; k <= Max_Const; ++k)
                 if (!Between(The_Sky().blocks[k].back().mag, 667, 674))
                     out.push_back(The_Sky().blocks[k].back().name());
             return out;
         }},
        {"dist-gap",
         [] {
             // Breaks at stars strictly between 2469.7 and 2500.0, so a star is either at the cap
             // or clearly below it.
             return Stars_Breaking(
                 [](const Star& s) { return !(24697 < s.dist.units && s.dist.units < Cap_Star); });
         }},
        {"mag-dist-relation",
         [] {
             // Stars at the cap are exempt; for the rest Mag - AbsMag must match 5 log10(d /
             // 32.6), with d the distance as stored, within 0.012 plus a small slack for double
             // rounding.
             return Stars_Breaking([](const Star& s) {
                 if (s.dist.units >= Cap_Star)
                     return true;
                 const double diff = static_cast<double>(s.mag.units - s.absm.units) / 100;
                 return std::fabs(diff - 5 * std::log10(Value(s.dist, 10) / 32.6)) <= 0.012 + 1e-9;
             });
         }},
        {"dist-parallax",
         [] {
             return Stars_Breaking([](const Star& s) {
                 // Every star below the cap needs at least one integer p that rounds to its
                 // distance.
                 return s.dist.units >= Cap_Star || !Parallaxes(s.dist).empty();
             });
         }},
        {"absmag-parallax",
         [] {
             return Stars_Breaking([](const Star& s) {
                 // Only stars from 300.0 up to below the cap are checked, and the distance must
                 // come from exactly one p; a distance reached by several p, like 97.5 above,
                 // would break it.
                 if (s.dist.units >= Cap_Star || s.dist.units < 3000)
                     return true;
                 const std::vector<long long> p = Parallaxes(s.dist);
                 if (p.size() != 1)
                     return false;
                 // AbsMag recomputed from Mag and that single p must match the stored one within
                 // 0.01.
                 const double abs_mag = Value(s.mag, 100) +
                                        5 * std::log10(static_cast<double>(p[0]) / 100) - 10 -
                                        Value(s.absm, 100);
                 return std::fabs(abs_mag) <= 0.01 + 1e-9;
             });
         }},
        {"cap-mag-absmag",
         [] {
             // Only stars at the cap are checked: Mag - AbsMag must lie from 9.43 to 10.93.
             return Stars_Breaking([](const Star& s) {
                 const long long diff = s.mag.units - s.absm.units;
                 return s.dist.units != Cap_Star || (943 <= diff && diff <= 1093);
             });
         }},
        {"hip-one-block",
         [] {
             // emplace keeps the block of the first row seen for each HIP, so later rows of that
             // HIP in another block are named while repeats inside one block pass.
             Places out;
             std::map<int, int> block_of;
             for (const Star* st : The_Sky().stars())
                 if (block_of.emplace(st->hip, st->k).first->second != st->k)
                     out.push_back(st->name());
             return out;
         }},
        {"hip-group-dec",
         [] {
             // All rows sharing a HIP number in a block must share Dec, exactly.
             Places out;
             for (const auto& g : Hip_Groups())
                 if (Differs(g, [](const Star& s) { return s.dec; }))
                     out.push_back(g.front()->name());
             return out;
         }},
        {"hip-group-ra",
         [] {
             Places out;
             // RA may differ by at most one step of 0.001 within a group.
             for (const auto& g : Hip_Groups()) {
                 const auto [lo, hi] =
                     std::minmax_element(g.begin(), g.end(), [](const Star* a, const Star* b) {
                         return a->ra.units < b->ra.units;
                     });
                 if ((*hi)->ra.units - (*lo)->ra.units > 1)
                     out.push_back(g.front()->name());
             }
             return out;
         }},
        {"line-ra-range",
         [] { return Lines_Breaking([](const End& e) { return Between(e.ra, 366, 62802); }); }},
        {"line-dec-range",
         [] { return Lines_Breaking([](const End& e) { return Between(e.dec, -14603, 15580); }); }},
        {"line-dist-range",
         [] { return Lines_Breaking([](const End& e) { return Between(e.dist, 440, Cap_End); }); }},
        {"line-values",
         [] {
             // Angles must be exact at four places and distances at two, and none of the six
             // values may be zero.
             Places out;
             for (int i = 0; i < Builtin_Line_Total; ++i) {
                 const Builtin_Line_Row& r = Builtin_Lines[i];
                 bool ok = true;
                 for (float v : {r.RA1, r.Dec1, r.RA2, r.Dec2})
                     ok = ok && Nearest_Float(v, 4) && v != 0;
                 for (float v : {r.Dist1, r.Dist2})
                     ok = ok && Nearest_Float(v, 2) && v != 0;
                 if (!ok)
                     out.push_back("line row " + std::to_string(i));
             }
             return out;
         }},
        {"end-on-star",
         [] { return Ends_Breaking([](const Line_End& e) { return e.star != nullptr; }); }},
        {"end-dist-star",
         [] {
             // The end's distance must lie within 1.21 of its star's, compared at two places;
             // unmatched ends pass here and are counted only by end-on-star.
             return Ends_Breaking([](const Line_End& e) {
                 return !e.star || std::llabs(e.e.dist.units - 10 * e.star->dist.units) <= 121;
             });
         }},
        {"end-cap-star",
         [] {
             // An end sits at the cap exactly when its star does.
             return Ends_Breaking([](const Line_End& e) {
                 return !e.star || (e.e.dist.units == Cap_End) == (e.star->dist.units == Cap_Star);
             });
         }},
        {"end-one-value",
         [] {
             // The first end seen at a position fixes its distance; any later end at the same RA
             // and Dec with another distance breaks the rule. The map is created anew on each
             // call.
             std::map<std::pair<Decimal, Decimal>, Decimal> seen;
             return Ends_Breaking([&seen](const Line_End& e) {
                 return seen.emplace(std::pair{e.e.ra, e.e.dec}, e.e.dist).first->second ==
                        e.e.dist;
             });
         }},
        {"line-two-stars",
         [] {
             // A line whose two ends share RA and Dec, whatever their distances.
             Places out;
             for (const Line* ln : The_Sky().lines())
                 if (ln->e1.ra == ln->e2.ra && ln->e1.dec == ln->e2.dec)
                     out.push_back(ln->name());
             return out;
         }},
        {"one-double-segment",
         [] {
             // std::minmax orders the two ends, so one segment drawn in either direction lands on
             // one key; the only repeat accepted is exactly Her 15 with Her 17, and any other is
             // named by its first line.
             std::map<std::pair<End, End>, Places> pairs;
             for (const Line* ln : The_Sky().lines())
                 pairs[std::minmax(ln->e1, ln->e2)].push_back(ln->name());
             Places out;
             for (const auto& [ends, names] : pairs)
                 if (names.size() > 1 && names != Places{"Her 15", "Her 17"})
                     out.push_back(names.front());
             return out;
         }},
    };
    return rules;
}

std::string Count(long long n) {
    return std::to_string(n);
}

// Comma-separated in the order given, empty when there are none; figure values are compared as
// text, so this spelling must match the report.
std::string Join(const Places& places) {
    std::string out;
    for (const std::string& p : places)
        out += (out.empty() ? "" : ", ") + p;
    return out;
}

// keep may return bool or int and its value is added, so the zero-counting figure adds up to five
// per star.
template <typename F> std::string Count_Stars(F keep) {
    long long n = 0;
    for (const Star* st : The_Sky().stars())
        n += keep(*st);
    return Count(n);
}

template <typename F> std::string Count_Ends(F keep) {
    long long n = 0;
    for (const Line_End& e : The_Sky().ends)
        n += keep(e);
    return Count(n);
}

// The stars that hold the largest (smallest) value of a field, and the value.
std::string Extreme(Decimal Star::*field, int places, bool largest) {
    const std::vector<const Star*> stars = The_Sky().stars();
    const Star* best = stars.front();
    for (const Star* st : stars)
        if (largest ? (st->*field).units > (best->*field).units
                    : (st->*field).units < (best->*field).units)
            best = st;
    Places holders;
    for (const Star* st : stars)
        if ((st->*field).units == (best->*field).units)
            holders.push_back(st->name());
    return Join(holders) + " (" + Text(best->*field, places) + ")";
}

// Cartesian coordinates from RA and Dec in radians; unit gives the direction on the unit sphere,
// otherwise it is scaled by the end's distance.
std::array<double, 3> Xyz(const End& e, bool unit) {
    const double ra = Value(e.ra, 10000), dec = Value(e.dec, 10000),
                 d = unit ? 1.0 : Value(e.dist, 100);
    return {d * std::cos(dec) * std::cos(ra), d * std::cos(dec) * std::sin(ra), d * std::sin(dec)};
}

double Length(const Line& l) {
    const auto a = Xyz(l.e1, false), b = Xyz(l.e2, false);
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

// The dot product is clamped to [-1, 1] because rounding can push it just past 1 for nearly equal
// directions, where acos would give NaN.
double Sky_Angle(const Line& l) {
    const auto a = Xyz(l.e1, true), b = Xyz(l.e2, true);
    const double dot = 0.0 + a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    return std::acos(std::max(-1.0, std::min(1.0, dot)));
}

std::string Line_Extreme(const std::function<double(const Line&)>& measure, bool largest,
                         const char* format) {
    // Values are compared as (measure, name) pairs, so equal measures are settled by name: the
    // greatest name for largest, the least for smallest.
    std::pair<double, std::string> best{};
    bool first = true;
    for (const Line* ln : The_Sky().lines()) {
        std::pair<double, std::string> v{measure(*ln), ln->name()};
        if (first || (largest ? v > best : v < best))
            best = v;
        first = false;
    }
    // Without a format only the line's name is returned.
    if (!format)
        return best.second;
    char buf[64];
    std::snprintf(buf, sizeof buf, format, best.first);
    return best.second + " (" + buf + ")";
}

// Gives "none" both when the end has no matched star and when no such end exists.
std::string Star_At(const char* abbrev, int n, int which) {
    for (const Line_End& e : The_Sky().ends)
        if (Constellation_Table[e.line->k].Abbrev == abbrev && e.line->n == n && e.which == which)
            return e.star ? e.star->name() : "none";
    return "none";
}

// Rebuilt on every call, unlike Rules; each entry returns the exact text that the report's here
// column must hold.
std::map<std::string, std::function<std::string()>> Figures() {
    const Sky& sky = The_Sky();
    std::map<std::string, std::function<std::string()>> f;
    f["cap-stars"] = [] {
        return Count_Stars([](const Star& s) { return s.dist.units == Cap_Star; });
    };
    // The largest star distance below the cap, in units, or 0 when every star is at the cap.
    const auto below = [] {
        long long best = 0;
        for (const Star* st : The_Sky().stars())
            if (st->dist.units < Cap_Star)
                best = std::max(best, st->dist.units);
        return best;
    };
    f["largest-below-cap"] = [below] { return Text({below(), false}, 1); };
    f["largest-below-cap-stars"] = [below] {
        const long long b = below();
        return Count_Stars([b](const Star& s) { return s.dist.units == b; });
    };
    f["nearest-stars"] = [] { return Extreme(&Star::dist, 1, false); };
    // Half-open bins in units of 0.1: dist-10-100 counts 10.0 up to 99.9.
    const auto dist_bin = [](long long low, long long high) {
        return [low, high] {
            return Count_Stars(
                [=](const Star& s) { return low <= s.dist.units && s.dist.units < high; });
        };
    };
    f["dist-below-10"] = dist_bin(0, 100);
    f["dist-10-100"] = dist_bin(100, 1000);
    f["dist-100-1000"] = dist_bin(1000, 10000);
    f["dist-1000-2500"] = dist_bin(10000, 25000);
    f["dist-whole"] = [] {
        // Distances with a zero in the single decimal place, such as 97.0.
        return Count_Stars([](const Star& s) { return s.dist.units % 10 == 0; });
    };
    f["mag-negative"] = [] {
        Places out;
        for (const Star* st : The_Sky().stars())
            if (st->mag.units < 0)
                out.push_back(st->name());
        return Join(out);
    };
    // Whole magnitudes, in 0.01: from low to below high.
    const std::tuple<const char*, long long, long long> mag_bins[] = {
        {"-2", -200, -100}, {"-1", -100, 0}, {"0", 0, 100},   {"1", 100, 200}, {"2", 200, 300},
        {"3", 300, 400},    {"4", 400, 500}, {"5", 500, 600}, {"6", 600, 675}};
    // Each bin becomes the figure mag-from- plus its label; mag-from-6 covers 6.00 to 6.74.
    for (const auto& bin : mag_bins) {
        const long long low = std::get<1>(bin), high = std::get<2>(bin);
        f[std::string("mag-from-") + std::get<0>(bin)] = [low, high] {
            return Count_Stars(
                [=](const Star& s) { return low <= s.mag.units && s.mag.units < high; });
        };
    }
    f["mag-faintest"] = [] {
        return Count_Stars([](const Star& s) { return s.mag.units == 674; });
    };
    // A run is a stretch of rows with equal magnitude inside one block; pairs counts each adjacent
    // equal pair, so a run of three adds two, and longest starts at 1 for a sky with no repeats.
    const auto runs = [] {
        long long pairs = 0, longest = 1;
        for (const auto& b : The_Sky().blocks) {
            long long run = 1;
            for (std::size_t j = 1; j < b.size(); ++j) {
                run = b[j].mag == b[j - 1].mag ? run + 1 : 1;
                pairs += run > 1;
                longest = std::max(longest, run);
            }
        }
        return std::pair{pairs, longest};
    };
    f["mag-equal-pairs"] = [runs] { return Count(runs().first); };
    f["mag-equal-longest"] = [runs] { return Count(runs().second); };
    f["absmag-largest"] = [] { return Extreme(&Star::absm, 2, true); };
    f["absmag-smallest"] = [] { return Extreme(&Star::absm, 2, false); };
    f["dec-smallest"] = [] { return Extreme(&Star::dec, 3, false); };
    f["dec-largest"] = [] { return Extreme(&Star::dec, 3, true); };
    f["hip-different"] = [] {
        // Distinct HIP numbers across all blocks together.
        std::set<int> hips;
        for (const Star* st : The_Sky().stars())
            hips.insert(st->hip);
        return Count(static_cast<long long>(hips.size()));
    };
    // Turns a test on one HIP group into a figure counting the groups that pass it.
    const auto groups = [](std::function<bool(const std::vector<const Star*>&)> counts) {
        return [counts] {
            long long n = 0;
            for (const auto& g : Hip_Groups())
                n += counts(g);
            return Count(n);
        };
    };
    f["hip-rows-repeating"] = [] {
        // Rows beyond the first of each group, i.e. the repeated rows.
        long long n = 0;
        for (const auto& g : Hip_Groups())
            n += static_cast<long long>(g.size()) - 1;
        return Count(n);
    };
    f["hip-groups-two"] = groups([](const auto& g) { return g.size() == 2; });
    f["hip-groups-three"] = groups([](const auto& g) { return g.size() == 3; });
    f["hip-blocks-repeating"] = [] {
        std::set<int> blocks;
        for (const auto& g : Hip_Groups())
            blocks.insert(g.front()->k);
        return Count(static_cast<long long>(blocks.size()));
    };
    f["hip-groups-ra-differs"] =
        groups([](const auto& g) { return Differs(g, [](const Star& s) { return s.ra; }); });
    f["hip-groups-mag-differs"] =
        groups([](const auto& g) { return Differs(g, [](const Star& s) { return s.mag; }); });
    f["hip-groups-absmag-differs"] =
        groups([](const auto& g) { return Differs(g, [](const Star& s) { return s.absm; }); });
    f["hip-groups-dist-differs"] =
        groups([](const auto& g) { return Differs(g, [](const Star& s) { return s.dist; }); });
    // Groups of exactly two rows, one directly after the other, whose six stored values are all
    // equal.
    f["hip-groups-equal-neighbours"] = groups([](const auto& g) {
        const auto six = [](const Star& s) {
            return std::tuple{s.mag, s.hip, s.absm, s.ra, s.dec, s.dist};
        };
        return g.size() == 2 && g[1]->j == g[0]->j + 1 && six(*g[0]) == six(*g[1]);
    });
    // Groups whose rows follow one another without a gap.
    f["hip-groups-neighbours"] = groups([](const auto& g) {
        for (std::size_t i = 1; i < g.size(); ++i)
            if (g[i]->j != g[i - 1]->j + 1)
                return false;
        return true;
    });
    // Positions, per block, at which rows of more than one distinct HIP number lie.
    f["same-position"] = [] {
        long long n = 0;
        for (const auto& b : The_Sky().blocks) {
            std::map<std::pair<Decimal, Decimal>, std::set<int>> at;
            for (const Star& st : b)
                at[{st.ra, st.dec}].insert(st.hip);
            for (const auto& [where, hips] : at)
                n += hips.size() > 1;
        }
        return Count(n);
    };
    // Counts the stored zeros of the five fields with the given sign bit, summed over all stars; a
    // -0.0 counts only towards zeros-negative.
    const auto zeros = [](bool negative) {
        return [negative] {
            return Count_Stars([negative](const Star& s) {
                int n = 0;
                for (Decimal d : {s.mag, s.absm, s.ra, s.dec, s.dist})
                    n += d.units == 0 && d.negative == negative;
                return n;
            });
        };
    };
    f["zeros-negative"] = zeros(true);
    f["zeros-positive"] = zeros(false);
    for (int r = 0; r <= 7; ++r)
        f["radius-" + std::to_string(r)] = [r] {
            // The disc radius as the star drawing takes it: 6.75 - Mag, at least 0.5, truncated.
            return Count_Stars([r](const Star& s) {
                // Uses the stored float, not the decimal, so the truncation matches the drawing:
                // Mag 2.05 gives 4.7, hence 4; Mag 6.74 gives 0.01, raised to 0.5, hence 0; Mag
                // -1.12 gives 7.87, hence 7.
                return static_cast<int>(std::max(6.75f - s.raw_mag, 0.5f)) == r;
            });
        };
    f["mag-5.75"] = [] { return Count_Stars([](const Star& s) { return s.mag.units == 575; }); };
    f["end-positions"] = [] {
        // Distinct end positions, distance included.
        std::set<End> at;
        for (const Line_End& e : The_Sky().ends)
            at.insert(e.e);
        return Count(static_cast<long long>(at.size()));
    };
    f["ends-at-cap"] = [] {
        return Count_Ends([](const Line_End& e) { return e.e.dist.units == Cap_End; });
    };
    f["ends-own-block"] = [] {
        // Ends whose matched star lies in the line's own block.
        return Count_Ends([](const Line_End& e) { return e.star && e.star->k == e.line->k; });
    };
    f["ends-close"] = [] {
        return Count_Ends([](const Line_End& e) {
            // Ends within 0.05 of their star's distance.
            return e.star && std::llabs(e.e.dist.units - 10 * e.star->dist.units) <= 5;
        });
    };
    // ends holds end 1 and end 2 of each line at i and i + 1; the sign of mag(end 1) - mag(end 2)
    // is compared, so -1 means end 1 is the brighter star. Lines with an unmatched end are not
    // counted.
    const auto orientation = [&sky](int sign) {
        return [&sky, sign] {
            long long n = 0;
            for (std::size_t i = 0; i + 1 < sky.ends.size(); i += 2) {
                const Star* a = sky.ends[i].star;
                const Star* b = sky.ends[i + 1].star;
                if (a && b)
                    n += (a->mag.units > b->mag.units) - (a->mag.units < b->mag.units) == sign;
            }
            return Count(n);
        };
    };
    f["end1-brighter"] = orientation(-1);
    f["end1-fainter"] = orientation(1);
    f["end1-equal"] = orientation(0);
    // Counts for each matched end how many of RA and Dec sit exactly half a star step away, star
    // minus end being +5 or -5 units, so one end adds up to two.
    const auto half_steps = [](int sign) {
        return [sign] {
            return Count_Ends([sign](const Line_End& e) {
                if (!e.star)
                    return 0;
                return int(e.star->ra.units * 10 - e.e.ra.units == 5 * sign) +
                       int(e.star->dec.units * 10 - e.e.dec.units == 5 * sign);
            });
        };
    };
    f["half-step-star-larger"] = half_steps(1);
    f["half-step-star-smaller"] = half_steps(-1);
    f["largest-end-excess"] = [] {
        // Starts at -1 so the first matched end replaces it; on equal excess the pair comparison
        // keeps the greater name.
        std::pair<long long, std::string> best{-1, ""};
        for (const Line_End& e : The_Sky().ends)
            if (e.star)
                best =
                    std::max(best, std::pair{std::llabs(e.e.dist.units - 10 * e.star->dist.units),
                                             e.line->name() + " end " + std::to_string(e.which)});
        return best.second + " (" + Text({best.first, false}, 2) + ")";
    };
    f["stars-of-two-figures"] = [] {
        // Stars keyed by (k, j); j is 1-based, hence the - 1 when indexing the block vector below.
        std::map<std::pair<int, int>, std::set<int>> figures_of;
        for (const Line_End& e : The_Sky().ends)
            if (e.star)
                figures_of[{e.star->k, e.star->j}].insert(e.line->k);
        Places out;
        for (const auto& [star, figures] : figures_of)
            if (figures.size() > 1)
                out.push_back(The_Sky().blocks[star.first][star.second - 1].name());
        return Join(out);
    };
    f["figures-apart"] = [] {
        Places out;
        // Union-find over the end positions of each figure: every line joins the roots of its two
        // ends, and more than one root left means the figure falls into that many separate pieces.
        for (int k = 1; k <= Max_Const; ++k) {
            std::map<End, End> parent;
            const std::function<End(End)> find = [&](End x) {
                // emplace adds an unseen end as its own root; the loop then follows parent links
                // until it reaches one.
                while (parent.emplace(x, x).first->second != x)
                    x = parent[x];
                return x;
            };
            for (const Line& ln : The_Sky().figures[k])
                parent[find(ln.e1)] = find(ln.e2);
            std::set<End> roots;
            // Walks a copy of parent, so that the calls to find never change the map being walked.
            for (const auto& [x, p] : std::map<End, End>(parent))
                roots.insert(find(x));
            if (roots.size() > 1)
                out.push_back(std::string(Constellation_Table[k].Abbrev) + " (" +
                              std::to_string(roots.size()) + ")");
        }
        return Join(out);
    };
    const auto strokes = [](const char* kind) {
        return [kind] {
            long long n = 0;
            for (const auto& fig : The_Sky().figures) {
                std::set<End> earlier;
                // Each line after the first is classed by tests in this order: continues when its
                // end 1 is the previous line's end 2, else branches when end 1 appeared on any
                // earlier line, else closes when end 2 did, else apart; a line matching several
                // counts only under the first.
                for (std::size_t i = 0; i < fig.size(); ++i) {
                    if (i > 0) {
                        const std::string k = fig[i].e1 == fig[i - 1].e2 ? "continues"
                                              : earlier.count(fig[i].e1) ? "branches"
                                              : earlier.count(fig[i].e2) ? "closes"
                                                                         : "apart";
                        n += k == kind;
                    }
                    earlier.insert(fig[i].e1);
                    earlier.insert(fig[i].e2);
                }
            }
            return Count(n);
        };
    };
    f["strokes-continue"] = strokes("continues");
    f["strokes-branch"] = strokes("branches");
    f["strokes-close"] = strokes("closes");
    f["strokes-apart"] = strokes("apart");
    f["one-stroke-figures"] = [] {
        long long n = 0;
        for (const auto& fig : The_Sky().figures) {
            // A figure of two or more lines in which every line starts where the one before it
            // ended.
            bool stroke = fig.size() > 1;
            for (std::size_t i = 1; i < fig.size(); ++i)
                stroke = stroke && fig[i].e1 == fig[i - 1].e2;
            n += stroke;
        }
        return Count(n);
    };
    f["lines-across-ra-0"] = [] {
        Places out;
        // An RA difference over π, about 31416 units, is taken as a line crossing RA 0.
        for (const Line* ln : The_Sky().lines())
            if (static_cast<double>(std::llabs(ln->e1.ra.units - ln->e2.ra.units)) >
                std::numbers::pi * 10000)
                out.push_back(ln->name());
        return Join(out);
    };
    f["nearest-end"] = [] {
        // The nearer of a line's two end distances, smallest first; only the line's name is
        // returned.
        return Line_Extreme(
            [](const Line& l) { return Value(std::min(l.e1.dist, l.e2.dist), 100); }, false,
            nullptr);
    };
    f["longest-line"] = [] { return Line_Extreme(Length, true, "%.1f"); };
    f["shortest-line"] = [] { return Line_Extreme(Length, false, "%.2f"); };
    f["shortest-on-sky"] = [] { return Line_Extreme(Sky_Angle, false, "%.4f"); };
    f["aps-2-ends"] = [] {
        int k = 1;
        while (Constellation_Table[k].Abbrev != "Aps")
            ++k;
        // The vector is zero-based, so index 1 is the figure's second line.
        const Line& l = The_Sky().figures[k][1];
        return Text(l.e1.dist, 2) + ", " + Text(l.e2.dist, 2);
    };
    f["cma-10-end-2"] = [] { return Star_At("CMa", 10, 2); };
    f["cet-12-end-1"] = [] { return Star_At("Cet", 12, 1); };
    f["mon-4-end-2"] = [] { return Star_At("Mon", 4, 2); };
    return f;
}

// The two tables of the report: rule -> (breaks, why) and figure -> (target, here, why).
struct Report {
    // Rule id to the break count given and the reason.
    std::map<std::string, std::pair<long long, std::string>> rules;
    // Figure id to the target, the value here and the reason.
    std::map<std::string, std::tuple<std::string, std::string, std::string>> figures;
};

// Splits a table row on '|' and trims spaces only; a row like "| a | b |" gives "", "a", "b", with
// nothing after the last bar.
std::vector<std::string> Cells(const std::string& row) {
    std::vector<std::string> out;
    std::stringstream in(row);
    std::string cell;
    while (std::getline(in, cell, '|')) {
        const auto a = cell.find_first_not_of(' ');
        const auto b = cell.find_last_not_of(' ');
        out.push_back(a == std::string::npos ? "" : cell.substr(a, b - a + 1));
    }
    return out; // out[0] is the empty text before the first bar
}

Report Read_Report(const std::string& text) {
    Report r;
    std::istringstream in(text);
    std::string line, section;
    // Remembers the last heading; only rows that start with "| `" count, so table headers and
    // separator rows are skipped.
    while (std::getline(in, line)) {
        if (line.rfind("#", 0) == 0)
            section = line;
        if (line.rfind("| `", 0) != 0)
            continue;
        const std::vector<std::string> c = Cells(line);
        // The id cell without its enclosing backticks.
        const std::string id = c[1].substr(1, c[1].size() - 2);
        // Rule rows need at least five cells, taking the count from the second column and the
        // reason from the fourth; std::stoll throws when the count is not a number.
        if (section == "### Rules" && c.size() >= 5)
            r.rules[id] = {std::stoll(c[2]), c[4]};
        else if (section == "### Figures" && c.size() >= 6)
            r.figures[id] = {c[2], c[3], c[5]};
    }
    return r;
}

std::string Report_Text() {
    // A file that cannot be opened yields empty text and empty tables, which the first test's
    // assertions report.
    std::ifstream in(UXMAR_SKY_PROVENANCE);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(SkyDepartures, ReportListsEveryRuleAndFigure) {
    const Report report = Read_Report(Report_Text());
    ASSERT_FALSE(report.rules.empty()) << "no rules table in " << UXMAR_SKY_PROVENANCE;
    ASSERT_FALSE(report.figures.empty()) << "no figures table in " << UXMAR_SKY_PROVENANCE;
    // Checked both ways: each measured id must be in the report, and each reported id must be
    // measured here.
    for (const auto& [id, measure] : Rules())
        EXPECT_TRUE(report.rules.count(id)) << "rule " << id << " missing from the report";
    for (const auto& [id, row] : report.rules)
        EXPECT_TRUE(Rules().count(id))
            << "the report lists rule " << id << ", which is not measured here";
    const auto figures = Figures();
    for (const auto& [id, measure] : figures)
        EXPECT_TRUE(report.figures.count(id)) << "figure " << id << " missing from the report";
    for (const auto& [id, row] : report.figures)
        EXPECT_TRUE(figures.count(id))
            << "the report lists figure " << id << ", which is not measured here";
}

// A rule holds for every row, or it is a departure that the report names with the same count.
TEST(SkyDepartures, EveryRuleHoldsOrBreaksAsOftenAsTheReportSays) {
    const Report report = Read_Report(Report_Text());
    for (const auto& [id, measure] : Rules()) {
        const auto it = report.rules.find(id);
        if (it == report.rules.end())
            continue; // reported by ReportListsEveryRuleAndFigure
        // The break count must equal the report's exactly, and the places are joined into the
        // message so a mismatch shows where the rule breaks.
        const Places places = measure();
        EXPECT_EQ(static_cast<long long>(places.size()), it->second.first)
            << "rule " << id << " breaks at: " << Join(places);
        // A reason is required only for rules that break at least once.
        if (!places.empty()) {
            EXPECT_FALSE(it->second.second.empty()) << "departure " << id << " carries no reason";
        }
    }
}

// A figure has the value the report gives; where that differs from its target, the report says
// why.
TEST(SkyDepartures, EveryFigureHasTheValueTheReportGives) {
    const Report report = Read_Report(Report_Text());
    for (const auto& [id, measure] : Figures()) {
        const auto it = report.figures.find(id);
        if (it == report.figures.end())
            continue;
        const auto& [target, here, why] = it->second;
        // The measured text must equal the report's value exactly, spelling included; only where
        // that value differs from the target must a reason be given.
        EXPECT_EQ(measure(), here) << "figure " << id;
        if (target != here) {
            EXPECT_FALSE(why.empty())
                << "figure " << id << " differs from its target " << target << " without a reason";
        }
    }
}

} // namespace
