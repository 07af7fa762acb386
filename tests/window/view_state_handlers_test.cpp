// The bars' positions, the view state and the read-out labels, at the ends of every bar.

#include "Default_Locale_Guard.h"
#include "Main_Window_Fixture.h"
#include "platform/widgets/TButton.h"
#include "platform/widgets/TLabel.h"
#include "platform/widgets/TScrollBar.h"
#include "platform/widgets/TTrackBar.h"
#include "state/View_State.h"

#include <cmath>

namespace {

// One bar case, used for both track bars: the position set, the degrees the handler must store and
// the read-out's caption.
struct Incl_Case {
    int Position;
    double Degrees;
    const char* Shown;
};

TEST_F(Main_Window, InclinationAndAzimuthAtTheirEndsAndCentres) {
    const Incl_Case incl[] = {{0, 90.0, "90.0"},
                              {900, 0.0, "0.0"},
                              {1800, -90.0, "-90.0"},
                              {899, 0.1, "0.1"},
                              {901, -0.1, "-0.1"}};
    for (const Incl_Case& c : incl) {
        // Moves the bar off the target first (901 when the target is 900, else 900), so the next
        // call is a real change and Redraws, reset after it, counts only the target's handler.
        form->TrackBar_Incl->SetPosition(c.Position == 900 ? 901 : 900);
        Redraws = 0;
        form->TrackBar_Incl->SetPosition(c.Position);
        EXPECT_EQ(Incl_Deg, c.Degrees) << c.Position;
        EXPECT_EQ(form->Label_Incl->Caption(), c.Shown);
        // The radians come from the stored degrees times Deg_To_Rad, and sine and cosine from
        // those radians, so all must match exactly, not merely nearly.
        EXPECT_EQ(Incl_Rad, Incl_Deg * Deg_To_Rad);
        EXPECT_EQ(Cos_Incl, std::cos(Incl_Rad));
        EXPECT_EQ(Sin_Incl, std::sin(Incl_Rad));
        EXPECT_EQ(Redraws, 1);
    }
    // The centre gives positive zero: no minus sign, and a sine of +0.
    form->TrackBar_Incl->SetPosition(900);
    EXPECT_EQ(form->Label_Incl->Caption(), "0.0");
    EXPECT_FALSE(std::signbit(Incl_Deg));
    EXPECT_FALSE(std::signbit(Sin_Incl));
    EXPECT_EQ(Cos_Incl, 1.0);

    // The azimuth bar gives (1800 - position) / 10 degrees: 0 gives 180.0, 1801 gives -0.1, 3600
    // gives -180.0; the inclination bar above does the same about 900.
    const Incl_Case azim[] = {
        {0, 180.0, "180.0"}, {1800, 0.0, "0.0"}, {1801, -0.1, "-0.1"}, {3600, -180.0, "-180.0"}};
    for (const Incl_Case& c : azim) {
        form->TrackBar_Azim->SetPosition(c.Position == 1800 ? 1801 : 1800);
        form->TrackBar_Azim->SetPosition(c.Position);
        EXPECT_EQ(Azim_Deg, c.Degrees) << c.Position;
        EXPECT_EQ(form->Label_Azim->Caption(), c.Shown);
        EXPECT_EQ(Cos_Azim, std::cos(Azim_Rad));
        EXPECT_EQ(Sin_Azim, std::sin(Azim_Rad));
    }
    // Every star follows the new angles: turned by -180 degrees, x and y change sign.
    const Star_Type& s = Const_Stars[60].Stars[1];
    // The loop ends at position 3600, -180 degrees; the tolerance is relative to X plus a small
    // absolute part, since the star coordinates are floats.
    EXPECT_NEAR(s.AzX, -s.X, 1e-3f * std::fabs(s.X) + 1e-3f);
}

struct Angle_Case {
    int Position;
    double Radians;
    const char* Shown;
};

TEST_F(Main_Window, RotationAngleZoomAndPivotDistanceAtTheirEnds) {
    // The angle bar gives (position - 31416) / 20000 radians, e.g. 20000 gives -11416 / 20000 =
    // -0.5708, and the caption shows five decimals.
    const Angle_Case angles[] = {{0, -1.5708, "-1.57080"},   {31415, -0.00005, "-0.00005"},
                                 {31416, 0.0, "0.00000"},    {31417, 0.00005, "0.00005"},
                                 {62832, 1.5708, "1.57080"}, {20000, -0.5708, "-0.57080"}};
    for (const Angle_Case& c : angles) {
        // As with the track bars, the bar leaves the target first (1 when the target is the
        // centre), so exactly one redraw follows the real change.
        form->ScrollBar_Angle->SetPosition(c.Position == 31416 ? 1 : 31416);
        Redraws = 0;
        form->ScrollBar_Angle->SetPosition(c.Position);
        EXPECT_EQ(Redraws, 1);
        EXPECT_EQ(Rot_Angle, c.Radians) << c.Position;
        EXPECT_EQ(form->Label_Angle->Caption(), c.Shown);
        EXPECT_EQ(Sin_Rot, std::sin(Rot_Angle));
        EXPECT_EQ(Cos_Rot, std::cos(Rot_Angle));
    }

    form->ScrollBar_Dist->SetPosition(2500);
    EXPECT_EQ(Dist_Pivot, 2500.0);
    EXPECT_EQ(form->Label_Dist->Caption(), "2500"); // no thousands separator
    form->ScrollBar_Zoom->SetPosition(1500);
    EXPECT_EQ(Zoom_Factor, 1500.0f);
    EXPECT_EQ(form->Label_zoom->Caption(), "1500");
    form->ScrollBar_Zoom->SetPosition(0);
    EXPECT_EQ(Zoom_Factor, 0.0f);
    EXPECT_EQ(form->Label_zoom->Caption(), "0");
    form->ScrollBar_Zoom->SetPosition(-5); // clamped: no change, no redraw
    form->ScrollBar_Dist->SetPosition(9999);
    // After the distance set to 9999, the bar still reads the 2500 set before.
    EXPECT_EQ(form->ScrollBar_Dist->Position(), 2500);
}

TEST_F(Main_Window, ReadOutsUseTheUsersDecimalSeparator) {
    // The guard makes German the default locale for this test: the decimal comma shows in both
    // angle read-outs, while the integer distance still has no separator.
    const Default_Locale_Guard locale(QLocale(QLocale::German, QLocale::Germany));
    form->TrackBar_Incl->SetPosition(901);
    EXPECT_EQ(form->Label_Incl->Caption(), "-0,1");
    form->ScrollBar_Angle->SetPosition(0);
    EXPECT_EQ(form->Label_Angle->Caption(), "-1,57080");
    form->ScrollBar_Dist->SetPosition(2500);
    EXPECT_EQ(form->Label_Dist->Caption(), "2500");
}

TEST_F(Main_Window, EitherAngleBarRecomputesBothPivotValues) {
    form->ScrollBar_Angle->SetPosition(20000);
    // Overwrites the rotation as a swing would, so the checks below show that the distance handler
    // also recomputes Rot_Angle and Sin_Rot from the angle bar's 20000.
    Rot_Angle = 0.03; // as a swing frame leaves it
    Sin_Rot = std::sin(0.03);
    Redraws = 0;
    form->ScrollBar_Dist->SetPosition(800);
    EXPECT_EQ(Redraws, 1);
    EXPECT_EQ(Dist_Pivot, 800.0);
    EXPECT_EQ(Rot_Angle, -0.5708);
    EXPECT_EQ(Sin_Rot, std::sin(-0.5708));
}

TEST_F(Main_Window, HeliocentricButtonRedrawsTwiceWhenItMovesTheBarElseOnce) {
    form->ScrollBar_Angle->SetPosition(20000);
    Redraws = 0;
    // The bar stands off the centre: moving it runs the angle handler's redraw, then the button
    // redraws, two in all.
    form->Button_Heliozentrisch->Click();
    EXPECT_EQ(Redraws, 2);
    EXPECT_EQ(form->ScrollBar_Angle->Position(), 31416);
    EXPECT_EQ(Rot_Angle, 0.0);
    EXPECT_EQ(Sin_Rot, 0.0);
    EXPECT_EQ(Cos_Rot, 1.0);
    EXPECT_EQ(form->Label_Angle->Caption(), "0.00000");

    // At the centre already: one redraw, and the angle a swing left stays as it is.
    Rot_Angle = 0.02;
    Redraws = 0;
    form->Button_Heliozentrisch->Click();
    EXPECT_EQ(Redraws, 1);
    EXPECT_EQ(Rot_Angle, 0.02);
}

TEST_F(Main_Window, RunningAHandlerAgainStoresTheSameValues) {
    form->TrackBar_Azim->SetPosition(1234);
    const double azim = Azim_Deg, sin_azim = Sin_Azim;
    const float view_x = Const_Stars[60].Stars[3].ViewX;
    Redraws = 0;
    // Runs the azimuth handler directly with no bar change; it must store the same angle, sine and
    // star view coordinates, and redraw once.
    form->TrackBar_AzimChange(form);
    EXPECT_EQ(Redraws, 1);
    EXPECT_EQ(Azim_Deg, azim);
    EXPECT_EQ(Sin_Azim, sin_azim);
    EXPECT_EQ(Const_Stars[60].Stars[3].ViewX, view_x);
}

} // namespace
