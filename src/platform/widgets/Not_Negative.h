#pragma once

#include <algorithm>

// A size computed from a space that has run out (a window smaller than what it holds) is
// empty, never negative.
constexpr int Not_Negative(int size) {
    return std::max(0, size);
}
