#pragma once

#include <cmath>

// The start-up arithmetic: sines and cosines of a stored 32-bit angle at extended precision,
// and products of stored 32-bit factors whose intermediate keeps extended precision. Each
// result is rounded to 32 bits once, where it is stored.

inline float Sin_Of_Stored(float angle) {
    return static_cast<float>(sinl(static_cast<long double>(angle)));
}
inline float Cos_Of_Stored(float angle) {
    return static_cast<float>(cosl(static_cast<long double>(angle)));
}

// (a * b) * c, left to right, the intermediate not rounded to 32 bits.
inline float Product_Of_Stored(float a, float b, float c) {
    const long double first = static_cast<long double>(a) * static_cast<long double>(b);
    return static_cast<float>(first * static_cast<long double>(c));
}

inline float Product_Of_Stored(float a, float b) {
    return static_cast<float>(static_cast<long double>(a) * static_cast<long double>(b));
}
