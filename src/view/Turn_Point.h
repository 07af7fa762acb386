#pragma once

// The turn of one catalogue point by azimuth (about the polar axis) and then by inclination
// (about the sideways axis). Every product and every sum is carried in extended precision and
// rounded to 32 bits once, where it is stored; the inclination turn reads the azimuth result
// back from its 32-bit field, so results never depend on what the compiler keeps in registers.

struct Turn_Angles {
    long double Cos_Azim, Sin_Azim, Cos_Incl, Sin_Incl;
};

struct Turned_Fields {
    float &Az_X, &Az_Y, &Az_Z;
    float &View_X, &View_Y, &View_Z;
};

inline void Turn_Point(const Turn_Angles& a, float x, float y, float z, const Turned_Fields& out) {
    const long double lx = x;
    const long double ly = y;
    out.Az_X = static_cast<float>(lx * a.Cos_Azim - ly * a.Sin_Azim);
    out.Az_Y = static_cast<float>(lx * a.Sin_Azim + ly * a.Cos_Azim);
    out.Az_Z = z;
    out.View_X = out.Az_X;
    const long double az_y = out.Az_Y;
    const long double az_z = out.Az_Z;
    out.View_Y = static_cast<float>(az_y * a.Cos_Incl - az_z * a.Sin_Incl);
    out.View_Z = static_cast<float>(az_y * a.Sin_Incl + az_z * a.Cos_Incl);
}
