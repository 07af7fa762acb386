// The bars' positions become the view state the sky view reads; each handler shows its value
// and redraws. Arithmetic runs in extended precision and is narrowed where a field is stored;
// every later step reads the stored field back.

#include "TForm_Main.h"
#include "platform/system/FloatToStrF.h"
#include "platform/widgets/TLabel.h"
#include "platform/widgets/TScrollBar.h"
#include "platform/widgets/TTrackBar.h"
#include "state/View_State.h"
#include "view/Draw_View.h"
#include "view/Rotate_Lines.h"
#include "view/Rotate_Stars.h"

#include <cmath>

namespace {

constexpr int Incl_Centre = 900;
constexpr int Azim_Centre = 1800;
constexpr int Angle_Centre = 31416;
constexpr long double Angle_Units_Per_Radian = 20000;

std::string Fixed(long double value, int decimals) {
    return FloatToStrF(value, TFloatFormat::ffFixed, 16, decimals);
}

} // namespace

void TForm_Main::TrackBar_InclChange(TObject*) {
    const int d = Incl_Centre - TrackBar_Incl->Position();
    Incl_Deg = static_cast<double>(static_cast<long double>(d) / 10);
    Label_Incl->SetCaption(Fixed(Incl_Deg, 1));
    Incl_Rad = static_cast<double>(static_cast<long double>(Incl_Deg) * Deg_To_Rad);
    Cos_Incl = static_cast<double>(std::cos(static_cast<long double>(Incl_Rad)));
    Sin_Incl = static_cast<double>(std::sin(static_cast<long double>(Incl_Rad)));
    Rotate_Stars();
    Rotate_Lines();
    Draw_View();
}

void TForm_Main::TrackBar_AzimChange(TObject*) {
    const int d = Azim_Centre - TrackBar_Azim->Position();
    Azim_Deg = static_cast<double>(static_cast<long double>(d) / 10);
    Label_Azim->SetCaption(Fixed(Azim_Deg, 1));
    Azim_Rad = static_cast<double>(static_cast<long double>(Azim_Deg) * Deg_To_Rad);
    Cos_Azim = static_cast<double>(std::cos(static_cast<long double>(Azim_Rad)));
    Sin_Azim = static_cast<double>(std::sin(static_cast<long double>(Azim_Rad)));
    Rotate_Stars();
    Rotate_Lines();
    Draw_View();
}

void TForm_Main::ScrollBar_ZoomChange(TObject*) {
    // The turned positions do not depend on the zoom: no turning.
    Zoom_Factor = static_cast<float>(ScrollBar_Zoom->Position());
    Label_zoom->SetCaption(Fixed(Zoom_Factor, 0));
    Draw_View();
}

void TForm_Main::ScrollBar_AngleChange(TObject*) {
    // Both bars run this, and both values are taken again whichever of them moved.
    Dist_Pivot = ScrollBar_Dist->Position();
    Label_Dist->SetCaption(Fixed(Dist_Pivot, 0));
    const int a = ScrollBar_Angle->Position() - Angle_Centre;
    Rot_Angle = static_cast<double>(a / Angle_Units_Per_Radian);
    Label_Angle->SetCaption(Fixed(Rot_Angle, 5));
    Sin_Rot = static_cast<double>(std::sin(static_cast<long double>(Rot_Angle)));
    Cos_Rot = static_cast<double>(std::cos(static_cast<long double>(Rot_Angle)));
    Draw_View();
}

void TForm_Main::Button_HeliozentrischClick(TObject*) {
    // Moving the bar runs ScrollBar_AngleChange, which redraws; the second redraw comes anyway.
    ScrollBar_Angle->SetPosition(Angle_Centre);
    Draw_View();
}
