#pragma once

#include "state/View_State.h"

// One turned point taken through the pivot turn, the depth test and the projection.
struct Projected_Point {
    float Turned_X;     // sideways coordinate after the pivot turn, light years
    float Turned_Depth; // depth after the pivot turn, light years
    bool In_Front;      // Turned_Depth > 0.0; U and V mean nothing otherwise
    long double U;      // picture column, unrounded
    long double V;      // picture row, unrounded
};

// Turns (x, y, z) about the vertical axis through the pivot by the rotation angle and places it
// on the picture, dividing by q, the point's own distance from the Sun (never by its depth).
// Everything is carried in extended precision; only the turned sideways coordinate and depth are
// rounded to 32 bits, and everything after them uses the rounded values. Inline: it runs for every
// star and line end of every frame.
inline Projected_Point Project_Point(float x, float y, float z, float q) {
    const long double d = Dist_Pivot;
    const long double s = Sin_Rot;
    const long double c = Cos_Rot;
    const long double lx = x;
    const long double dy = static_cast<long double>(y) - d;

    const long double x_c = lx * c;
    const long double dy_s = dy * s;
    const float turned_x = static_cast<float>(x_c - dy_s);

    const long double x_s = lx * s;
    const long double dy_c = dy * c;
    const long double sum = x_s + dy_c;
    const float turned_depth = static_cast<float>(sum + d);

    Projected_Point p{turned_x, turned_depth, turned_depth > 0.0f, 0.0L, 0.0L};
    if (p.In_Front) {
        const long double f = Zoom_Factor;
        const long double lq = q;
        p.U = (f * static_cast<long double>(turned_x)) / lq + static_cast<long double>(Center_X);
        p.V = static_cast<long double>(Center_Y) - (f * static_cast<long double>(z)) / lq;
    }
    return p;
}
