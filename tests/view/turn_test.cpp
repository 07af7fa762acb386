/*
 * Checks that Rotate_Stars and Rotate_Lines turn every catalogue point first by the azimuth and
 * then by the inclination, matching a long double reference written out step by step. Set_Angles
 * writes the shared angle globals (degrees, radians, sine, cosine), so it runs before each
 * rotation. The TurnTest suite fills the catalogue once and frees it at the end; the TurnPoint
 * tests write counts and points straight into the star and line blocks. Results are compared bit
 * for bit, except at the start view, where a -0.0 may come back as +0.0.
 */
#include "catalogue/Uxmar_Unit_Variables.h"
#include "state/View_State.h"
#include "view/Rotate_Lines.h"
#include "view/Rotate_Stars.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

namespace {

bool Same_Bits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}
// Equal as numbers: a -0.0 start-up coordinate (a declination of -0.0) comes out of the turn
// as +0.0 (-0.0 * 1 + (+0.0) * 0).
bool Same_Value(float a, float b) {
    return a == b;
}

// Derives the radians, sines and cosines from the degree values through Deg_To_Rad, so the
// reference turn and the rotations read the same doubles.
void Set_Angles(double azim_deg, double incl_deg) {
    Azim_Deg = azim_deg;
    Azim_Rad = Azim_Deg * Deg_To_Rad;
    Cos_Azim = std::cos(Azim_Rad);
    Sin_Azim = std::sin(Azim_Rad);
    Incl_Deg = incl_deg;
    Incl_Rad = Incl_Deg * Deg_To_Rad;
    Cos_Incl = std::cos(Incl_Rad);
    Sin_Incl = std::sin(Incl_Rad);
}

// The turn of one point, written out step by step. With `unrounded` the inclination turn takes
// AzY as computed instead of as stored: the mistake the stored read-back guards against.
struct Turned {
    // view_x and az_z are not kept, because the check compares ViewX with az_x and AzZ with the
    // input z.
    float az_x, az_y, view_y, view_z;
};
Turned Reference_Turn(float x, float y, float z, bool unrounded = false) {
    const long double cos_a = Cos_Azim, sin_a = Sin_Azim, cos_i = Cos_Incl, sin_i = Sin_Incl;
    const long double lx = x, ly = y, lz = z;
    // Each product is formed in long double and summed there; each sum is rounded to float once.
    const long double x_cos = lx * cos_a, y_sin = ly * sin_a;
    const long double x_sin = lx * sin_a, y_cos = ly * cos_a;
    const long double az_y_exact = x_sin + y_cos;
    const float az_y = static_cast<float>(az_y_exact);
    // The inclination turn reads AzY after its rounding to float, as stored, unless unrounded is
    // set.
    const long double a = unrounded ? az_y_exact : static_cast<long double>(az_y);
    const long double a_cos = a * cos_i, z_sin = lz * sin_i;
    const long double a_sin = a * sin_i, z_cos = lz * cos_i;
    return {static_cast<float>(x_cos - y_sin), az_y, static_cast<float>(a_cos - z_sin),
            static_cast<float>(a_sin + z_cos)};
}

// Each test sets its own angles before it rotates, so it does not depend on angles left by another
// test.
class TurnTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Fill_Catalogue(); }
    static void TearDownTestSuite() { Free_Globals(); }
};

// Azimuth 0 and inclination 0 give cosines 1 and sines 0, so each turned coordinate equals its
// input, for example AzX = X * 1 - Y * 0.
TEST_F(TurnTest, StartViewLeavesEveryPointWhereItWas) {
    Set_Angles(0.0, 0.0);
    Rotate_Stars();
    Rotate_Lines();
    for (int k = 1; k <= Max_Const; ++k) {
        for (int j = 1; j <= Const_Stars[k].StarCount; ++j) {
            const Star_Type& s = Const_Stars[k].Stars[j];
            ASSERT_TRUE(Same_Value(s.ViewX, s.X) && Same_Value(s.ViewY, s.Y) &&
                        Same_Value(s.ViewZ, s.Z) && Same_Value(s.AzX, s.X) &&
                        Same_Value(s.AzY, s.Y) && Same_Value(s.AzZ, s.Z))
                << k << "/" << j;
        }
        for (int j = 1; j <= Const_Lines[k].LineCount; ++j) {
            const Line_Type& l = Const_Lines[k].Lines[j];
            ASSERT_TRUE(Same_Value(l.ViewX1, l.X1) && Same_Value(l.ViewY1, l.Y1) &&
                        Same_Value(l.ViewZ1, l.Z1) && Same_Value(l.ViewX2, l.X2) &&
                        Same_Value(l.ViewY2, l.Y2) && Same_Value(l.ViewZ2, l.Z2) &&
                        Same_Value(l.SphViewX1, l.SphX1) && Same_Value(l.SphViewY1, l.SphY1) &&
                        Same_Value(l.SphViewZ1, l.SphZ1) && Same_Value(l.SphViewX2, l.SphX2) &&
                        Same_Value(l.SphViewY2, l.SphY2) && Same_Value(l.SphViewZ2, l.SphZ2))
                << k << "/" << j;
        }
    }
}

// Every star and every line point, at several views, against the step-by-step turn; and proof
// that the check can see the difference the 32-bit read-back of AzY makes.
TEST_F(TurnTest, EveryPointMatchesTheStepByStepTurnWithAzYReadBackAt32Bits) {
    // At right angles the azimuth turn gives AzY without rounding, so the read-back can only
    // show at the other views.
    const struct {
        // read_back_shows marks the views where feeding the unrounded AzY must change more than a
        // tenth of the points, which proves the bit comparison can detect a missing read-back.
        double azim, incl;
        bool read_back_shows;
    } views[] = {{37.5, -12.3, true},
                 {-180.0, 90.0, false},
                 {90.0, 45.0, false},
                 {-0.1, 0.1, true},
                 {123.4, -89.9, true}};
    for (const auto& view : views) {
        Set_Angles(view.azim, view.incl);
        Rotate_Stars();
        Rotate_Lines();
        // points counts every checked point; unrounded_differs counts those whose ViewY or ViewZ
        // changes when AzY is not rounded first.
        int points = 0, unrounded_differs = 0;
        auto check = [&](float x, float y, float z, float az_x, float az_y, float az_z,
                         float view_x, float view_y, float view_z) {
            const Turned want = Reference_Turn(x, y, z);
            const Turned wrong = Reference_Turn(x, y, z, true);
            ++points;
            unrounded_differs +=
                !Same_Bits(wrong.view_y, want.view_y) || !Same_Bits(wrong.view_z, want.view_z);
            // AzZ must equal the input z and ViewX must equal AzX, since each turn leaves one
            // coordinate unchanged.
            return Same_Bits(az_x, want.az_x) && Same_Bits(az_y, want.az_y) && Same_Bits(az_z, z) &&
                   Same_Bits(view_x, want.az_x) && Same_Bits(view_y, want.view_y) &&
                   Same_Bits(view_z, want.view_z);
        };
        for (int k = 1; k <= Max_Const; ++k) {
            for (int j = 1; j <= Const_Stars[k].StarCount; ++j) {
                const Star_Type& s = Const_Stars[k].Stars[j];
                ASSERT_TRUE(check(s.X, s.Y, s.Z, s.AzX, s.AzY, s.AzZ, s.ViewX, s.ViewY, s.ViewZ))
                    << view.azim << "/" << view.incl << " star " << k << "/" << j;
            }
            for (int j = 1; j <= Const_Lines[k].LineCount; ++j) {
                const Line_Type& l = Const_Lines[k].Lines[j];
                ASSERT_TRUE(
                    check(l.X1, l.Y1, l.Z1, l.AzX1, l.AzY1, l.AzZ1, l.ViewX1, l.ViewY1, l.ViewZ1));
                ASSERT_TRUE(
                    check(l.X2, l.Y2, l.Z2, l.AzX2, l.AzY2, l.AzZ2, l.ViewX2, l.ViewY2, l.ViewZ2));
                // The sphere copies of both line ends go through the same two turns as the plain
                // ends.
                ASSERT_TRUE(check(l.SphX1, l.SphY1, l.SphZ1, l.SphAzX1, l.SphAzY1, l.SphAzZ1,
                                  l.SphViewX1, l.SphViewY1, l.SphViewZ1));
                ASSERT_TRUE(check(l.SphX2, l.SphY2, l.SphZ2, l.SphAzX2, l.SphAzY2, l.SphAzZ2,
                                  l.SphViewX2, l.SphViewY2, l.SphViewZ2));
            }
        }
        // Each star adds one point and each line four, so the filled catalogue holds 11648 stars
        // and 673 lines; a point skipped or visited twice changes the total.
        EXPECT_EQ(points, 11648 + 4 * 673);
        if (view.read_back_shows) {
            EXPECT_GT(unrounded_differs, points / 10) << view.azim << "/" << view.incl;
        }
    }
}

// A second rotation at the same angles must give the same bits for this star, so the rotation
// works from X, Y and Z each time rather than turning the previous view further.
TEST_F(TurnTest, TurningTwiceStoresTheSameBits) {
    Set_Angles(-63.7, 21.9);
    Rotate_Stars();
    const Star_Type first = Const_Stars[40].Stars[3];
    Rotate_Stars();
    const Star_Type& again = Const_Stars[40].Stars[3];
    EXPECT_TRUE(Same_Bits(first.ViewX, again.ViewX) && Same_Bits(first.ViewY, again.ViewY) &&
                Same_Bits(first.ViewZ, again.ViewZ));
}

// A point on the X axis at azimuth 90: the cosine of the double nearest pi/2 is not 0.
TEST(TurnPoint, AzimuthNinetyIsNotRoundedToARightAngle) {
    Const_Stars[1].StarCount = 1;
    Star_Type& s = Const_Stars[1].Stars[1];
    s = Star_Type{};
    s.X = 1000.0f;
    Set_Angles(90.0, 0.0);
    for (int k = 2; k <= Max_Const; ++k)
        Const_Stars[k].StarCount = 0;
    Rotate_Stars();
    // The cosine of the double nearest pi/2 is about 6.1e-17, so AzX is about 6.1e-14 and not 0,
    // while the sine rounds to 1 and AzY is exactly 1000.
    EXPECT_TRUE(Same_Bits(s.AzX, static_cast<float>(1000.0L * static_cast<long double>(Cos_Azim))));
    EXPECT_NE(s.AzX, 0.0f);
    EXPECT_EQ(s.AzY, 1000.0f);
    EXPECT_EQ(s.ViewY, 1000.0f);
}

// Counts that do not fit their block: nothing beyond the block is touched, and a count of 0
// leaves the fields as they were.
TEST(TurnPoint, CountsOutsideTheBlockStayInsideIt) {
    // Zeroing every count first leaves block 1 as the only one with an oversized count.
    for (int k = 1; k <= Max_Const; ++k) {
        Const_Stars[k].StarCount = 0;
        Const_Lines[k].LineCount = 0;
    }
    Const_Stars[1].StarCount = 100000;
    Const_Lines[1].LineCount = 100000;
    // Block 2 has count 0, so the rotation must leave this marker at 7.
    Const_Stars[2].Stars[1].ViewX = 7.0f;
    Set_Angles(10.0, 10.0);
    Rotate_Stars();
    Rotate_Lines();
    EXPECT_EQ(Const_Stars[2].StarCount, 0);
    EXPECT_EQ(Const_Stars[2].Stars[1].ViewX, 7.0f);
    EXPECT_EQ(Const_Lines[2].LineCount, 0);
    // Restores block 1's counts to 0 so that later tests do not run over 100000 entries.
    Const_Stars[1].StarCount = 0;
    Const_Lines[1].LineCount = 0;
}

} // namespace
