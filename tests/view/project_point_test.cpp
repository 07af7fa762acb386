/*
 * Checks the point projection, pixel truncation and star-disc helpers against values worked out by
 * hand. Set_View writes the shared view globals (pivot distance, rotation sine and cosine, zoom,
 * centre) that Project_Point reads, so each projection test sets them before projecting. From the
 * cases, Project_Point turns (x, y - pivot) by the angle, adds the pivot back to the depth, and
 * rounds both to float. It then places the point at zoom times the offset divided by the point's
 * own distance q, in long double, from the centre. Truncate_To_Pixel and Star_Box turn those long
 * double places into integer pixels and disc boxes.
 */
#include "state/View_State.h"
#include "view/Project_Point.h"
#include "view/Star_Disc.h"
#include "view/Truncate_To_Pixel.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace {

// The values stay in the globals after a test ends, so each test sets all six itself rather than
// relying on an earlier one.
void Set_View(double pivot, double sin_rot, double cos_rot, float zoom, int cx, int cy) {
    Dist_Pivot = pivot;
    Sin_Rot = sin_rot;
    Cos_Rot = cos_rot;
    Zoom_Factor = zoom;
    Center_X = cx;
    Center_Y = cy;
}

TEST(ProjectPoint, DividesByDistanceNotDepth) {
    Set_View(25.0, 0.6, 0.8, 800.0f, 380, 320);
    // Worked through: dy = 40 - 25 = 15, turned x = 30 * 0.8 - 15 * 0.6 = 15, depth = 30 * 0.6 +
    // 15 * 0.8 + 25 = 55; U = 800 * 15 / 50 + 380 = 620 and V = 320 - 800 * 0 / 50 = 320.
    const Projected_Point p = Project_Point(30.0f, 40.0f, 0.0f, 50.0f);
    EXPECT_EQ(p.Turned_X, 15.0f);
    EXPECT_EQ(p.Turned_Depth, 55.0f);
    EXPECT_TRUE(p.In_Front);
    EXPECT_EQ(p.U, 620.0L);
    EXPECT_EQ(p.V, 320.0L);
    EXPECT_EQ(Truncate_To_Pixel(p.U), 620);
    EXPECT_EQ(Truncate_To_Pixel(p.V), 320);
    // Dividing by the depth 55 instead of the distance 50 gives about 598.2, so the truncated
    // pixel separates the two rules.
    EXPECT_NE(Truncate_To_Pixel(p.U), Truncate_To_Pixel(800.0L * 15.0L / 55.0L + 380.0L)); // 598
}

TEST(ProjectPoint, TurnedValuesAreRoundedTo32BitsBeforeTheyAreUsed) {
    // sin and cos of 0.3 rad: the turned coordinates are not 32-bit numbers before rounding.
    Set_View(500.0, std::sin(0.3), std::cos(0.3), 1234.0f, 959, 522);
    const float x = 123.456f, y = 789.012f, z = -45.5f, q = 801.25f;
    // The reference turns in long double and rounds to float only at the end; U and V are then
    // built from those rounded floats, as the projection must do.
    const long double d = Dist_Pivot, s = Sin_Rot, c = Cos_Rot;
    const long double dy = static_cast<long double>(y) - d;
    const float want_x = static_cast<float>(x * c - dy * s);
    const float want_depth = static_cast<float>((x * s + dy * c) + d);
    const Projected_Point p = Project_Point(x, y, z, q);
    EXPECT_EQ(p.Turned_X, want_x);
    EXPECT_EQ(p.Turned_Depth, want_depth);
    EXPECT_EQ(p.U, (1234.0L * static_cast<long double>(want_x)) / q + 959.0L);
    EXPECT_EQ(p.V, 522.0L - (1234.0L * static_cast<long double>(z)) / q);
    // Using the unrounded sideways coordinate lands elsewhere in extended precision.
    EXPECT_NE(p.U, (1234.0L * (x * c - dy * s)) / q + 959.0L);
}

TEST(ProjectPoint, AtAngleZeroThePivotHasNoEffect) {
    const struct {
        float x, y, z, q;
        bool in_front;
    } points[] = {
        {100.0f, 200.0f, -50.0f, 250.0f, true},
        {-3.25f, 7.5f, 1.0f, 8.3f, true},
        {10.0f, -0.5f, 0.0f, 10.0f, false}, // behind the Sun
        {10.0f, 0.0f, 0.0f, 10.0f, false},  // depth exactly 0
    };
    // With sin 0 and cos 1 the depth is (y - pivot) + pivot, which gives back y exactly for these
    // inputs at every pivot, so In_Front reduces to y > 0.
    for (double pivot : {0.0, 500.0, 2500.0}) {
        Set_View(pivot, 0.0, 1.0, 800.0f, 400, 300);
        for (const auto& pt : points) {
            const Projected_Point p = Project_Point(pt.x, pt.y, pt.z, pt.q);
            EXPECT_EQ(p.Turned_X, pt.x);
            EXPECT_EQ(p.Turned_Depth, pt.y);
            EXPECT_EQ(p.In_Front, pt.in_front) << pivot << " " << pt.y;
            if (p.In_Front) {
                EXPECT_EQ(p.U, 800.0L * pt.x / pt.q + 400.0L);
                EXPECT_EQ(p.V, 300.0L - 800.0L * pt.z / pt.q);
            }
        }
    }
}

TEST(ProjectPoint, DepthTestIsStrictlyGreaterThanZero) {
    Set_View(0.0, 0.0, 1.0, 800.0f, 0, 0);
    // -0.0 > 0 is false and the smallest positive denormal passes, so there is no tolerance band
    // around zero.
    EXPECT_FALSE(Project_Point(1.0f, 0.0f, 0.0f, 1.0f).In_Front);
    EXPECT_FALSE(Project_Point(1.0f, -0.0f, 0.0f, 1.0f).In_Front);
    EXPECT_TRUE(Project_Point(1.0f, std::numeric_limits<float>::denorm_min(), 0.0f, 1.0f).In_Front);
    Set_View(25.0, 0.0, 1.0, 800.0f, 0, 0);
    EXPECT_FALSE(Project_Point(0.0f, 0.0f, 0.0f, 1.0f).In_Front); // (0 - 25) + 25
}

TEST(ProjectPoint, PointsOnThePivotAxisDoNotMove) {
    for (double angle : {-1.5708, -0.04, 0.0, 0.3, 1.5708}) {
        Set_View(500.0, std::sin(angle), std::cos(angle), 800.0f, 100, 80);
        // x = 0 and y = pivot make the turned vector (0, 0) at any angle, so the sideways offset
        // is 0 and U stays on the centre column.
        const Projected_Point p = Project_Point(0.0f, 500.0f, 12.0f, 600.0f);
        EXPECT_EQ(p.Turned_X, 0.0f) << angle;
        EXPECT_EQ(p.Turned_Depth, 500.0f) << angle;
        EXPECT_EQ(p.U, 100.0L);
    }
}

TEST(ProjectPoint, ZoomZeroPutsEveryPointOnTheCentre) {
    // Zoom 0 multiplies every offset to 0, so U and V equal the centre whatever the point and
    // angle.
    Set_View(500.0, 0.5, std::sqrt(0.75), 0.0f, 371, 199);
    const Projected_Point p = Project_Point(-900.0f, 1200.0f, 800.0f, 1700.0f);
    ASSERT_TRUE(p.In_Front);
    EXPECT_EQ(p.U, 371.0L);
    EXPECT_EQ(p.V, 199.0L);
}

TEST(ProjectPoint, ExtremeParallaxBringsTheSkyBehindTheSunInFront) {
    Set_View(2500.0, std::sin(1.5708), std::cos(1.5708), 1500.0f, 959, 522);
    // The nearest star, just behind the Sun: depth about x + 2500, far to the side.
    const Projected_Point p = Project_Point(-1.0f, -4.3f, 0.5f, 4.4f);
    // Worked through with sin about 1 and cos about 0: depth is about -1 + 2500 = 2499, so the
    // point is in front; the turned x is about 2504.3, and U - 959 is about 1500 * 2504.3 / 4.4,
    // near 853700.
    EXPECT_TRUE(p.In_Front);
    EXPECT_GT(std::fabs(p.U - 959.0L), 800000.0L);
    EXPECT_LT(std::fabs(p.U - 959.0L), 900000.0L);
}

// Negative values move up toward zero (-0.7 gives 0, -1.2 gives -1); values past the int range,
// infinities included, pin to INT_MAX or INT_MIN; NaN gives 0. The nextafter cases give 799 and 0
// only if the value is truncated at full long double precision.
TEST(TruncateToPixel, TowardZeroAndPinnedToThe32BitRange) {
    const struct {
        long double value;
        int pixel;
    } cases[] = {
        {-0.7L, 0},
        {-1.2L, -1},
        {799.99L, 799},
        {0.0L, 0},
        {620.0L, 620},
        {2147483647.9L, INT_MAX},
        {-2147483648.9L, INT_MIN},
        {1e30L, INT_MAX},
        {-1e30L, INT_MIN},
        {std::numeric_limits<long double>::infinity(), INT_MAX},
        {-std::numeric_limits<long double>::infinity(), INT_MIN},
        {std::numeric_limits<long double>::quiet_NaN(), 0},
        // Just short of a whole number, where the nearest double is the whole number itself.
        {std::nextafter(800.0L, 0.0L), 799},
        {std::nextafter(-1.0L, 0.0L), 0},
        {std::nextafter(2147483648.0L, 0.0L), INT_MAX},
        {std::nextafter(-2147483649.0L, 0.0L), INT_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Truncate_To_Pixel(c.value), c.pixel) << c.value;
}

// The cases pin the edges: 5.75 still gets radius 1 while 5.76 gets 0, and -1.25 reaches 8 while
// -1.12 stays 7; fainter stars, up to 9, stay at 0.
TEST(StarDisc, RadiusByMagnitude) {
    const struct {
        float mag;
        int r;
    } cases[] = {{-1.12f, 7}, {-0.25f, 7}, {0.75f, 6}, {3.0f, 3}, {4.75f, 2}, {5.75f, 1},
                 {5.76f, 0},  {6.74f, 0},  {8.0f, 0},  {9.0f, 0}, {-1.25f, 8}};
    for (const auto& c : cases)
        EXPECT_EQ(Star_Radius(c.mag), c.r) << c.mag;
}

// Each edge is the truncation of u - r, v - r, u + r or v + r on its own. For 0.5 with r 2 that
// gives -1.5 to -1 and 2.5 to 2, a box of width 3, not 4.
TEST(StarDisc, BoxEdgesAreTruncatedEachOnItsOwn) {
    const struct {
        long double u, v;
        int r;
        TRect box;
    } cases[] = {
        {620.0L, 320.0L, 3, {617, 317, 623, 323}},
        {10.5L, 10.5L, 2, {8, 8, 12, 12}},
        {0.5L, 0.5L, 2, {-1, -1, 2, 2}}, // straddles 0: one pixel narrower
        {-10.5L, -10.5L, 2, {-12, -12, -8, -8}},
        {77.9L, 33.2L, 0, {77, 33, 77, 33}}, // radius 0: an empty box, still drawn
    };
    for (const auto& c : cases)
        EXPECT_EQ(Star_Box(c.u, c.v, c.r), c.box) << c.u << "," << c.v << " r " << c.r;
}

} // namespace
