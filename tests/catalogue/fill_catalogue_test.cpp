#include "catalogue/Builtin_Content.h"
#include "catalogue/Catalogue_Derivation.h"
#include "catalogue/Uxmar_Unit_Variables.h"
#include "state/Main_Window_Globals.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Bit-for-bit equality, so that -0.0 and 0.0 are told apart.
::testing::AssertionResult Same_Bits(float actual, float expected) {
    if (std::bit_cast<std::uint32_t>(actual) == std::bit_cast<std::uint32_t>(expected))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got " << actual << " (0x" << std::hex << std::bit_cast<std::uint32_t>(actual)
           << "), want " << expected;
}

bool All_Zero(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i)
        if (b[i] != 0)
            return false;
    return true;
}

// The derivation worked out again in double precision, apart from the code under test: every
// built-in record gives the same 32-bit values this way as at extended precision.
struct Derived_End {
    float sin_ra, cos_ra, sin_dec, cos_dec, x, y, z, sph_x, sph_y, sph_z;
};

// Rounds to 32 bits behind a call: at -O2, GCC 12's SLP vectorizer drops the round trip of a
// sine or cosine through float when it feeds a product, which would multiply unrounded values.
[[gnu::noinline]] float To_Float(double value) {
    return static_cast<float>(value);
}

Derived_End Derive_In_Double(float ra, float dec, float dist) {
    Derived_End e{};
    e.sin_ra = To_Float(std::sin(double{ra}));
    e.cos_ra = To_Float(std::cos(double{ra}));
    e.sin_dec = To_Float(std::sin(double{dec}));
    e.cos_dec = To_Float(std::cos(double{dec}));
    e.x = To_Float(double{dist} * e.cos_ra * e.cos_dec);
    e.y = To_Float(double{dist} * e.sin_ra * e.cos_dec);
    e.z = To_Float(double{dist} * e.sin_dec);
    e.sph_x = To_Float(2500.0 * e.cos_ra * e.cos_dec);
    e.sph_y = To_Float(2500.0 * e.sin_ra * e.cos_dec);
    e.sph_z = To_Float(2500.0 * e.sin_dec);
    return e;
}

// The ten derived fields of one line end against their own derivation.
::testing::AssertionResult End_Derived_From(float sin_ra, float cos_ra, float sin_dec,
                                            float cos_dec, float x, float y, float z, float sph_x,
                                            float sph_y, float sph_z, const Derived_End& want) {
    const float got[] = {sin_ra, cos_ra, sin_dec, cos_dec, x, y, z, sph_x, sph_y, sph_z};
    const float expected[] = {want.sin_ra, want.cos_ra, want.sin_dec, want.cos_dec, want.x,
                              want.y,      want.z,      want.sph_x,   want.sph_y,   want.sph_z};
    const char* names[] = {"SinRA", "CosRA", "SinDec", "CosDec", "X",
                           "Y",     "Z",     "SphX",   "SphY",   "SphZ"};
    for (int i = 0; i < 10; ++i) {
        const ::testing::AssertionResult same = Same_Bits(got[i], expected[i]);
        if (!same)
            return ::testing::AssertionFailure() << names[i] << ": " << same.message();
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult End1_Derived(const Line_Type& l) {
    return End_Derived_From(l.SinRA1, l.CosRA1, l.SinDec1, l.CosDec1, l.X1, l.Y1, l.Z1, l.SphX1,
                            l.SphY1, l.SphZ1, Derive_In_Double(l.RA1, l.Dec1, l.Dist1));
}

::testing::AssertionResult End2_Derived(const Line_Type& l) {
    return End_Derived_From(l.SinRA2, l.CosRA2, l.SinDec2, l.CosDec2, l.X2, l.Y2, l.Z2, l.SphX2,
                            l.SphY2, l.SphZ2, Derive_In_Double(l.RA2, l.Dec2, l.Dist2));
}

// Puts fixture rows straight into the tables, the way the built-in fill would.
class FixtureCatalogue : public ::testing::Test {
protected:
    void SetUp() override {
        for (int k = 1; k <= Max_Const; ++k) {
            Const_Stars[k] = ConstStar_Type{};
            Const_Lines[k] = ConstLine_Type{};
        }
    }
    void TearDown() override { SetUp(); }

    static Star_Type& Put_Star(int k, int j, float ra, float dec, float dist) {
        Star_Type& s = Const_Stars[k].Stars[j];
        s.Mag = 2.05f;
        s.RA = ra;
        s.Dec = dec;
        s.Dist = dist;
        if (Const_Stars[k].StarCount < j)
            Const_Stars[k].StarCount = j;
        return s;
    }
};

TEST_F(FixtureCatalogue, StarAnd1GetsTheValuesEveryBuildMustReproduce) {
    const Star_Type& s = Put_Star(1, 1, 0.037f, 0.508f, 97.5f);
    Derive_Positions();
    EXPECT_TRUE(Same_Bits(s.SinRA, 0.03699156f));
    EXPECT_TRUE(Same_Bits(s.CosRA, 0.99931556f));
    EXPECT_TRUE(Same_Bits(s.SinDec, 0.4864308f));
    EXPECT_TRUE(Same_Bits(s.CosDec, 0.8737191f));
    EXPECT_TRUE(Same_Bits(s.X, 85.1293f));
    EXPECT_TRUE(Same_Bits(s.Y, 3.1512225f));
    EXPECT_TRUE(Same_Bits(s.Z, 47.427002f));
}

TEST_F(FixtureCatalogue, LineAnd1GetsBothEndsAndSpherePointsEveryBuildMustReproduce) {
    Const_Lines[1].LineCount = 1;
    Line_Type& l = Const_Lines[1].Lines[1];
    l.RA1 = 0.0366f, l.Dec1 = 0.5077f, l.Dist1 = 97.56f;
    l.RA2 = 0.1716f, l.Dec2 = 0.5386f, l.Dist2 = 101.57f;
    const Star_Type& star = Put_Star(1, 1, 0.037f, 0.508f, 97.5f);
    Derive_Positions();
    EXPECT_TRUE(Same_Bits(l.SinRA1, 0.03659183f));
    EXPECT_TRUE(Same_Bits(l.CosRA1, 0.9993303f));
    EXPECT_TRUE(Same_Bits(l.SinDec1, 0.48616868f));
    EXPECT_TRUE(Same_Bits(l.CosDec1, 0.873865f));
    EXPECT_TRUE(Same_Bits(l.X1, 85.197174f));
    EXPECT_TRUE(Same_Bits(l.Y1, 3.1196098f));
    EXPECT_TRUE(Same_Bits(l.Z1, 47.430614f));
    EXPECT_TRUE(Same_Bits(l.SphX1, 2183.1995f));
    EXPECT_TRUE(Same_Bits(l.SphY1, 79.9408f));
    EXPECT_TRUE(Same_Bits(l.SphZ1, 1215.4218f));
    // The end points at the star but keeps its own distance and position.
    EXPECT_NE(l.X1, star.X);
    // End 2 is derived from its own values, its point on the sphere included.
    EXPECT_TRUE(Same_Bits(l.SinRA2, Sin_Of_Stored(0.1716f)));
    EXPECT_TRUE(Same_Bits(l.Z2, Product_Of_Stored(101.57f, Sin_Of_Stored(0.5386f))));
    EXPECT_TRUE(End1_Derived(l));
    EXPECT_TRUE(End2_Derived(l));
    const double r2 = std::sqrt(double(l.SphX2) * l.SphX2 + double(l.SphY2) * l.SphY2 +
                                double(l.SphZ2) * l.SphZ2);
    EXPECT_NEAR(r2, 2500.0, 0.001);
}

TEST_F(FixtureCatalogue, NegativeZeroDeclinationAqr10) {
    const Star_Type& s = Put_Star(5, 10, 5.885f, -0.0f, 103.4f);
    Derive_Positions();
    EXPECT_TRUE(Same_Bits(s.SinRA, -0.38774604f));
    EXPECT_TRUE(Same_Bits(s.CosRA, 0.9217662f));
    EXPECT_TRUE(Same_Bits(s.SinDec, -0.0f));
    EXPECT_TRUE(Same_Bits(s.CosDec, 1.0f));
    EXPECT_TRUE(Same_Bits(s.X, 95.31063f));
    EXPECT_TRUE(Same_Bits(s.Y, -40.09294f));
    EXPECT_TRUE(Same_Bits(s.Z, -0.0f));
}

TEST_F(FixtureCatalogue, RightAscensionZeroAnd185) {
    const Star_Type& s = Put_Star(1, 185, 0.0f, 0.678f, 1139.9f);
    Derive_Positions();
    EXPECT_TRUE(Same_Bits(s.SinRA, 0.0f));
    EXPECT_TRUE(Same_Bits(s.CosRA, 1.0f));
    EXPECT_TRUE(Same_Bits(s.Y, 0.0f));
    EXPECT_TRUE(Same_Bits(s.SinDec, 0.6272366f));
    EXPECT_TRUE(Same_Bits(s.CosDec, 0.77882874f));
    EXPECT_TRUE(Same_Bits(s.X, 887.7869f));
    EXPECT_TRUE(Same_Bits(s.Z, 714.987f));
}

// Rows chosen so that the two tempting shortcuts give a different last bit: rounding the first
// product to 32 bits, and multiplying the unrounded sines and cosines.
TEST_F(FixtureCatalogue, ProductsKeepExtendedIntermediateAndUseStoredFactors) {
    struct Case {
        float ra, dec, dist, want_x;
    };
    const Case cases[] = {{0.001f, 0.3f, 100.1f, 95.6291351f}, {0.001f, 0.3f, 100.0f, 95.5336075f}};
    for (int i = 0; i < 2; ++i)
        Put_Star(7, i + 1, cases[i].ra, cases[i].dec, cases[i].dist);
    Derive_Positions();
    for (int i = 0; i < 2; ++i) {
        const Case& c = cases[i];
        const Star_Type& s = Const_Stars[7].Stars[i + 1];
        EXPECT_TRUE(Same_Bits(s.X, c.want_x)) << i;
        const float rounded_first = static_cast<float>(c.dist * s.CosRA) * s.CosDec;
        const float unrounded_trig =
            static_cast<float>(static_cast<long double>(c.dist) * cosl(c.ra) * cosl(c.dec));
        // At least one of the shortcuts misses on each row, so the test tells them apart.
        EXPECT_TRUE(rounded_first != c.want_x || unrounded_trig != c.want_x) << i;
    }
    const Star_Type& first = Const_Stars[7].Stars[1];
    EXPECT_NE(static_cast<float>(100.1f * first.CosRA) * first.CosDec, first.X);
}

TEST_F(FixtureCatalogue, CountsOfZeroOrLessAreSkippedAndSlotsBehindStayZero) {
    Put_Star(2, 1, 1.0f, 0.5f, 10.0f);
    Const_Stars[2].Stars[2].RA = 1.0f; // behind the count: must not be derived
    Const_Stars[3].StarCount = -1;
    Const_Stars[3].Stars[1].RA = 1.0f;
    Const_Stars[3].Stars[1].Dist = 10.0f;
    Put_Star(4, 1, 1.0f, 0.5f, 10.0f);
    Const_Lines[5].LineCount = 0;
    Const_Lines[5].Lines[1].RA1 = 1.0f;
    Derive_Positions();
    EXPECT_NE(Const_Stars[2].Stars[1].X, 0.0f);
    EXPECT_EQ(Const_Stars[2].Stars[2].SinRA, 0.0f);
    EXPECT_EQ(Const_Stars[3].Stars[1].SinRA, 0.0f);
    EXPECT_NE(Const_Stars[4].Stars[1].X, 0.0f); // the block after a skipped one is derived
    EXPECT_EQ(Const_Lines[5].Lines[1].SinRA1, 0.0f);
}

TEST(FillCatalogue, FillsEveryBlockDerivesAndResetsTheSwingCounter) {
    Swing_Counter = 12345;
    Fill_Catalogue();
    EXPECT_EQ(Swing_Counter, 0);
    int stars = 0, lines = 0;
    for (int k = 1; k <= Max_Const; ++k) {
        SCOPED_TRACE(k);
        const ConstStar_Type& block = Const_Stars[k];
        const ConstLine_Type& figure = Const_Lines[k];
        EXPECT_EQ(block.Abbrev.View(), Constellation_Table[k].Abbrev);
        EXPECT_EQ(figure.Name, Constellation_Table[k].Abbrev);
        EXPECT_EQ(block.StarCount, Constellation_Table[k].Star_Count);
        EXPECT_EQ(figure.LineCount, Constellation_Table[k].Line_Count);
        stars += block.StarCount;
        lines += figure.LineCount;
        for (int j = 1; j <= block.StarCount; ++j) {
            const Star_Type& s = block.Stars[j];
            // Every position lies at its stored distance; the turned fields stay zero.
            const double r = std::sqrt(double(s.X) * s.X + double(s.Y) * s.Y + double(s.Z) * s.Z);
            EXPECT_NEAR(r, s.Dist, s.Dist * 2e-7);
            EXPECT_TRUE(All_Zero(&s.AzX, 6 * sizeof(float)));
        }
        if (block.StarCount < Max_Stars) {
            EXPECT_TRUE(All_Zero(&block.Stars[block.StarCount + 1], sizeof(Star_Type)));
        }
        for (int j = 1; j <= figure.LineCount; ++j) {
            const Line_Type& l = figure.Lines[j];
            const double r1 = std::sqrt(double(l.SphX1) * l.SphX1 + double(l.SphY1) * l.SphY1 +
                                        double(l.SphZ1) * l.SphZ1);
            EXPECT_NEAR(r1, 2500.0, 0.001);
            EXPECT_TRUE(All_Zero(&l.AzX1, 12 * sizeof(float)));
            EXPECT_TRUE(All_Zero(&l.SphAzX1, 12 * sizeof(float)));
        }
        if (figure.LineCount < Max_Lines) {
            EXPECT_TRUE(All_Zero(&figure.Lines[figure.LineCount + 1], sizeof(Line_Type)));
        }
    }
    EXPECT_EQ(stars, 11648);
    EXPECT_EQ(lines, 673);
}

// The tables themselves after the program's start-up fill, field by field against the built-in
// rows: a value stored in the wrong field or taken from the wrong row shows here.
TEST(FillCatalogue, StoresEveryBuiltInValueInItsOwnField) {
    Fill_Catalogue();
    const Builtin_Star_Row* star_row = Builtin_Stars;
    const Builtin_Line_Row* line_row = Builtin_Lines;
    int wrong = 0;
    for (int k = 1; k <= Max_Const; ++k) {
        for (int j = 1; j <= Const_Stars[k].StarCount; ++j, ++star_row) {
            SCOPED_TRACE(testing::Message() << "star " << k << "/" << j);
            const Star_Type& s = Const_Stars[k].Stars[j];
            const bool same = Same_Bits(s.Mag, star_row->Mag) &&
                              Same_Bits(s.AbsMag, star_row->AbsMag) && s.HIP == star_row->HIP &&
                              Same_Bits(s.RA, star_row->RA) && Same_Bits(s.Dec, star_row->Dec) &&
                              Same_Bits(s.Dist, star_row->Dist);
            if (!same && ++wrong <= 5) {
                EXPECT_TRUE(Same_Bits(s.Mag, star_row->Mag)) << "Mag";
                EXPECT_TRUE(Same_Bits(s.AbsMag, star_row->AbsMag)) << "AbsMag";
                EXPECT_EQ(s.HIP, star_row->HIP);
                EXPECT_TRUE(Same_Bits(s.RA, star_row->RA)) << "RA";
                EXPECT_TRUE(Same_Bits(s.Dec, star_row->Dec)) << "Dec";
                EXPECT_TRUE(Same_Bits(s.Dist, star_row->Dist)) << "Dist";
            }
        }
        for (int j = 1; j <= Const_Lines[k].LineCount; ++j, ++line_row) {
            SCOPED_TRACE(testing::Message() << "line " << k << "/" << j);
            const Line_Type& l = Const_Lines[k].Lines[j];
            const float got[] = {l.RA1, l.Dec1, l.Dist1, l.RA2, l.Dec2, l.Dist2};
            const float want[] = {line_row->RA1, line_row->Dec1, line_row->Dist1,
                                  line_row->RA2, line_row->Dec2, line_row->Dist2};
            for (int f = 0; f < 6; ++f)
                if (!Same_Bits(got[f], want[f]) && ++wrong <= 5)
                    ADD_FAILURE() << "field " << f << " (RA1, Dec1, Dist1, RA2, Dec2, Dist2): "
                                  << Same_Bits(got[f], want[f]).message();
        }
    }
    EXPECT_EQ(wrong, 0) << "stored values that differ from the built-in rows";
    EXPECT_EQ(star_row, Builtin_Stars + Builtin_Star_Total);
    EXPECT_EQ(line_row, Builtin_Lines + Builtin_Line_Total);
}

// Every derived field of every star and of both ends of every line, each end from its own values.
TEST(FillCatalogue, DerivesEveryStarAndBothEndsOfEveryLineFromTheirOwnValues) {
    Fill_Catalogue();
    int wrong = 0;
    for (int k = 1; k <= Max_Const; ++k) {
        for (int j = 1; j <= Const_Stars[k].StarCount; ++j) {
            const Star_Type& s = Const_Stars[k].Stars[j];
            const Derived_End want = Derive_In_Double(s.RA, s.Dec, s.Dist);
            const ::testing::AssertionResult same =
                End_Derived_From(s.SinRA, s.CosRA, s.SinDec, s.CosDec, s.X, s.Y, s.Z, want.sph_x,
                                 want.sph_y, want.sph_z, want);
            if (!same && ++wrong <= 5)
                ADD_FAILURE() << "star " << k << "/" << j << ": " << same.message();
        }
        for (int j = 1; j <= Const_Lines[k].LineCount; ++j) {
            const Line_Type& l = Const_Lines[k].Lines[j];
            const ::testing::AssertionResult end1 = End1_Derived(l);
            const ::testing::AssertionResult end2 = End2_Derived(l);
            if (!end1 && ++wrong <= 5)
                ADD_FAILURE() << "line " << k << "/" << j << " end 1: " << end1.message();
            if (!end2 && ++wrong <= 5)
                ADD_FAILURE() << "line " << k << "/" << j << " end 2: " << end2.message();
        }
    }
    EXPECT_EQ(wrong, 0) << "derived values that differ from their own derivation";
}

// A child process (Qt forks one to launch the session bus) inherits the tables like any other
// memory: it can read and write them and end normally, running the static destructors, while
// the parent's tables stay as they were.
TEST(FillCatalogue, AForkedChildReadsAndWritesTheTablesAndExitsNormally) {
    Fill_Catalogue();
    // The bits of one field of every record and the names' lengths, added up.
    auto sum = [] {
        std::uint64_t total = 0;
        for (int k = 1; k <= Max_Const; ++k) {
            for (int j = 1; j <= Max_Stars; ++j)
                total += std::bit_cast<std::uint32_t>(Const_Stars[k].Stars[j].ViewX);
            for (int j = 1; j <= Max_Lines; ++j)
                total += std::bit_cast<std::uint32_t>(Const_Lines[k].Lines[j].ViewX1);
            total += Const_Lines[k].Name.size();
        }
        return total;
    };
    const std::uint64_t before = sum();
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const bool read_alike = sum() == before;
        for (int k = 1; k <= Max_Const; ++k) {
            for (int j = 1; j <= Max_Stars; ++j)
                Const_Stars[k].Stars[j].ViewX += 1.0f;
            for (int j = 1; j <= Max_Lines; ++j)
                Const_Lines[k].Lines[j].ViewX1 += 1.0f;
            Const_Lines[k].Name += " (child)";
        }
        std::exit(read_alike ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child read other tables than its parent";
    EXPECT_EQ(sum(), before) << "the child's writes reached its parent";
}

TEST(FreeGlobals, EmptiesTheStringsAndLeavesEveryNumber) {
    Fill_Catalogue();
    Caption_Text = "Uxmar 1.8.0.0";
    const Star_Type before = Const_Stars[60].Stars[1];
    const Line_Type line_before = Const_Lines[60].Lines[21];
    Free_Globals();
    EXPECT_TRUE(Caption_Text.empty());
    for (int k = 1; k <= Max_Const; ++k) {
        EXPECT_TRUE(Const_Lines[k].Name.empty());
        EXPECT_EQ(Const_Lines[k].LineCount, Constellation_Table[k].Line_Count);
        EXPECT_EQ(Const_Stars[k].Abbrev.View(), Constellation_Table[k].Abbrev);
    }
    EXPECT_EQ(std::memcmp(&before, &Const_Stars[60].Stars[1], sizeof before), 0);
    EXPECT_EQ(std::memcmp(&line_before, &Const_Lines[60].Lines[21], sizeof line_before), 0);
}

// The release gives the storage back: an emptied string that kept its heap buffer would still
// hold the capacity of the longest text it ever had.
TEST(FreeGlobals, ReleasesTheStorageOfTheCaptionAndOfEveryName) {
    Fill_Catalogue();
    const std::size_t bare = std::string().capacity();
    Caption_Text = "Uxmar 1.8.0.0 and a caption long enough for heap";
    ASSERT_EQ(Caption_Text.size(), 48u);
    ASSERT_GT(Caption_Text.capacity(), bare);
    // The built-in names fit the string's inner buffer; long ones show whether the heap is freed.
    Const_Lines[1].Name = std::string(100, 'A');
    Const_Lines[88].Name = std::string(60, 'V');
    ASSERT_GT(Const_Lines[1].Name.capacity(), bare);
    Free_Globals();
    EXPECT_TRUE(Caption_Text.empty());
    EXPECT_EQ(Caption_Text.capacity(), bare);
    for (int k = 1; k <= Max_Const; ++k) {
        EXPECT_TRUE(Const_Lines[k].Name.empty()) << k;
        EXPECT_EQ(Const_Lines[k].Name.capacity(), bare) << k;
    }
    Fill_Catalogue();
}

} // namespace
