#include "View_State.h"

// Declared together, in this order; zero until the main window first sets them.
double Azim_Deg;
double Incl_Deg;
double Dist_Pivot;
double Rot_Angle;
double Sin_Rot;
double Cos_Rot;
double Azim_Rad;
double Incl_Rad;
double Cos_Azim;
double Cos_Incl;
double Sin_Azim;
double Sin_Incl;
float Zoom_Factor;
std::int32_t Center_X;
std::int32_t Center_Y;
