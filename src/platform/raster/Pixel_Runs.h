#pragma once

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

// Filling and copying runs of 32-bit pixels. The runs of a frame are mostly short (a disc's
// row, a few 16-pixel pieces), where a call to memset or memcpy costs more than the pixels;
// these write four pixels per SSE2 store instead.

inline void Fill_Run(std::uint32_t* p, std::ptrdiff_t n, std::uint32_t color) {
    const __m128i four = _mm_set1_epi32(static_cast<int>(color));
    std::ptrdiff_t i = 0;
    for (; i + 8 <= n; i += 8) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), four);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i + 4), four);
    }
    for (; i + 4 <= n; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), four);
    for (; i < n; ++i)
        p[i] = color;
}

// The two runs must not overlap.
inline void Copy_Run(std::uint32_t* to, const std::uint32_t* from, std::ptrdiff_t n) {
    if (n > 256) {
        std::memcpy(to, from, std::size_t(n) * sizeof(std::uint32_t));
        return;
    }
    std::ptrdiff_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i + 4));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), a);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i + 4), b);
    }
    for (; i < n; ++i)
        to[i] = from[i];
}
