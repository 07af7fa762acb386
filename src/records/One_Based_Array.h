#pragma once

#include <array>
#include <cassert>
#include <cstddef>

// A fixed-capacity array numbered 1..N, as the catalogue and the window number everything.
// Storage is a plain std::array, so the layout is that of N consecutive elements; callers
// never do the k-1 arithmetic themselves.
template <typename T, int N> struct One_Based_Array {
    static_assert(N > 0);
    std::array<T, N> Items{};

    static constexpr int Low = 1;
    static constexpr int High = N;

    constexpr T& operator[](int k) {
        assert(k >= Low && k <= High);
        return Items[static_cast<std::size_t>(k - 1)];
    }
    constexpr const T& operator[](int k) const {
        assert(k >= Low && k <= High);
        return Items[static_cast<std::size_t>(k - 1)];
    }
};
