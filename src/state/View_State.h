#pragma once

#include <cstdint>

// How the catalogue is turned, turned about the pivot and placed on the picture. The main
// window is the only writer; the sky view only reads (the sines and cosines, the pivot
// distance, the zoom and the centre). All zero at load, like any static.

extern double Azim_Deg;       // degrees, -180.0 .. +180.0 in steps of 0.1
extern double Incl_Deg;       // degrees, -90.0 .. +90.0 in steps of 0.1
extern double Dist_Pivot;     // light years from the Sun to the pivot on the line of sight
extern double Rot_Angle;      // radians, the turn about the vertical axis through the pivot
extern double Sin_Rot;        // sine of the stored Rot_Angle
extern double Cos_Rot;        // cosine of the stored Rot_Angle
extern double Azim_Rad;       // Azim_Deg * Deg_To_Rad
extern double Incl_Rad;       // Incl_Deg * Deg_To_Rad
extern double Cos_Azim;       // cosine of the stored Azim_Rad
extern double Cos_Incl;       // cosine of the stored Incl_Rad
extern double Sin_Azim;       // sine of the stored Azim_Rad
extern double Sin_Incl;       // sine of the stored Incl_Rad
extern float Zoom_Factor;     // pixels per unit of (sideways or vertical coordinate / distance)
extern std::int32_t Center_X; // picture column of the line of sight
extern std::int32_t Center_Y; // picture row of the line of sight

// The double nearest to pi/180.
inline constexpr double Deg_To_Rad = 0.017453292519943295;
