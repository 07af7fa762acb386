#pragma once

#include <bit>
#include <cstdint>
#include <vector>

// Which 16-pixel pieces of each row of a bitmap may hold something other than the colour of
// its last whole fill (Base). Every write through the canvas marks the pieces it touches, so a
// later whole fill, or a whole copy into another bitmap, need only visit the marked pieces: a
// sky of scattered stars and lines marks a fraction of the frame. The pixels in memory are
// always exact; the map only tells which writes would change nothing. While Known is false
// nothing can be assumed and every piece counts as marked.
struct Damage_Map {
    static constexpr int Piece_Shift = 4; // 16 pixels, one 64-byte cache line of RGB32
    static constexpr int Piece_Width = 1 << Piece_Shift;

    bool Known{false};
    std::uint32_t Base{0};
    int Words_Per_Row{0};
    int Rows{0};
    std::vector<std::uint64_t> Words;

    void Resize(int width, int height) {
        const int pieces = (width + Piece_Width - 1) >> Piece_Shift;
        Words_Per_Row = (pieces + 63) >> 6;
        Rows = height;
        Words.assign(std::size_t(Words_Per_Row) * std::size_t(height), 0);
    }
    void Clear() { Words.assign(Words.size(), 0); }
    std::uint64_t* Row(int y) { return Words.data() + std::ptrdiff_t(y) * Words_Per_Row; }

    void Mark(int y, int x) {
        const unsigned piece = unsigned(x) >> Piece_Shift;
        Row(y)[piece >> 6] |= std::uint64_t(1) << (piece & 63);
    }
    // The bits of word w that stand for pieces first..last (inclusive) of a row.
    static std::uint64_t Pieces_In_Word(unsigned w, unsigned first, unsigned last) {
        const unsigned lo = w == first >> 6 ? first & 63 : 0;
        const unsigned hi = w == last >> 6 ? last & 63 : 63;
        const std::uint64_t upto_hi = hi == 63 ? ~std::uint64_t(0) : (std::uint64_t(2) << hi) - 1;
        return upto_hi & ~((std::uint64_t(1) << lo) - 1);
    }
    // Columns [x_begin, x_end) of row y, already clipped to the bitmap and not empty.
    void Mark_Span(int y, int x_begin, int x_end) {
        const unsigned first = unsigned(x_begin) >> Piece_Shift;
        const unsigned last = unsigned(x_end - 1) >> Piece_Shift;
        std::uint64_t* row = Row(y);
        for (unsigned w = first >> 6; w <= last >> 6; ++w)
            row[w] |= Pieces_In_Word(w, first, last);
    }
    // Pieces [first, end) of row y, which hold Base again.
    void Unmark_Pieces(int y, unsigned first, unsigned end) {
        if (first >= end)
            return;
        const unsigned last = end - 1;
        std::uint64_t* row = Row(y);
        for (unsigned w = first >> 6; w <= last >> 6; ++w)
            row[w] &= ~Pieces_In_Word(w, first, last);
    }
    void Mark_Rect(int left, int top, int right, int bottom) {
        for (int y = top; y < bottom; ++y)
            Mark_Span(y, left, right);
    }
};

// Calls visit(x_begin, x_end) for each run of marked pieces in one row's words, in pixels,
// clipped to width.
template <typename Visit>
void For_Each_Marked_Run(const std::uint64_t* words, int word_count, int width, Visit visit) {
    auto report_run = [&](int first_piece, int end_piece) {
        const int x_begin = first_piece << Damage_Map::Piece_Shift;
        const int x_end = end_piece << Damage_Map::Piece_Shift;
        if (x_begin < width)
            visit(x_begin, x_end < width ? x_end : width);
    };
    int run_start = -1; // a run carried over from the previous word
    for (int w = 0; w < word_count; ++w) {
        std::uint64_t bits = words[w];
        const int base = w * 64;
        if (run_start >= 0) {
            if (bits == ~std::uint64_t(0))
                continue;
            const int ones = std::countr_one(bits);
            report_run(run_start, base + ones);
            run_start = -1;
            bits &= ~((std::uint64_t(1) << ones) - 1);
        }
        while (bits) {
            const int s = std::countr_zero(bits);
            const std::uint64_t from_s = bits >> s;
            if (from_s == ~std::uint64_t(0) >> s) { // runs on to the end of the word
                run_start = base + s;
                break;
            }
            const int len = std::countr_one(from_s);
            report_run(base + s, base + s + len);
            bits &= ~(((std::uint64_t(1) << len) - 1) << s);
        }
    }
    if (run_start >= 0)
        report_run(run_start, word_count * 64);
}
