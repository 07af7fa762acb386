// The bitmaps' public operations against the plainest model of their pixels (Bitmap_Model.h):
// sequences of calls on three bitmaps, random and fixed. After every step each bitmap must
// have its model's size and pixels, its hidden state must keep its promises
// (TBitmap::Check_Invariant), and every copy of Image() a caller holds must be what it was when
// it was taken. The random sequences make same-size pairs that share their pixels in both
// directions, hold copies of Image(), fill partly in a bitmap's own ground colour, resize in
// chains to 0 and back and to heights of up to 130 rows, copy whole between different sizes,
// stretch past every edge, destroy bitmaps whose pixels another shares, load a picture with
// transparency, and take away the black block or all memory where stores are made. Three in
// four are short and crowded where shared pixels, a shortage and marks meet (see Step_Maker).
//
// CTest runs 60,000 operations. A longer run by hand, e.g. ten million from seed 1:
//
//   UXMAR_BITMAP_MODEL_OPS=10000000 UXMAR_BITMAP_MODEL_SEED=1 build/tests/bitmap_model_tests
//
// Sequence n of a run starts from seed SEED + n. A failure prints that seed and the sequence
// shortened to the calls that still fail; UXMAR_BITMAP_MODEL_OPS=1 and that seed run it alone.
// Both settings take plain digits only; any other value fails the run, saying what is taken.

#include "Bitmap_Model.h"
#include "platform/widgets/Pixel_Store.h"
#include "platform/widgets/TBitmap.h"
#include "platform/widgets/TCanvas.h"
#include "platform/widgets/TPicture.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int Bitmap_Count = 3;
constexpr int Most_Held = 4;

// ---- the pictures a sequence loads ----

struct Picture {
    std::string Path;
    int W{0};
    int H{0};
    std::vector<std::uint32_t> Argb; // not premultiplied
    bool Opaque{false};
};

// A picture with transparency (every alpha from clear to opaque, and the words of a
// half-transparent red), one of a size the sequences use, an opaque one, and a missing file.
const std::vector<Picture>& Pictures() {
    static QTemporaryDir dir;
    static const std::vector<Picture> pictures = [] {
        std::vector<Picture> made;
        std::mt19937 rng(5);
        auto make = [&](int w, int h, bool opaque, std::vector<std::uint32_t> argb) {
            Picture p{QDir(dir.path()).filePath(QString("p%1.png").arg(made.size())).toStdString(),
                      w,
                      h,
                      {},
                      opaque};
            for (int i = int(argb.size()); i < w * h; ++i)
                argb.push_back(opaque ? 0xFF000000u | (rng() & 0xFFFFFFu) : std::uint32_t(rng()));
            QImage image(w, h, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    image.setPixel(x, y, argb[std::size_t(y * w + x)]);
            EXPECT_TRUE(image.save(QString::fromStdString(p.Path), "PNG"));
            p.Argb = std::move(argb);
            made.push_back(std::move(p));
        };
        make(7, 3, false,
             {0x80FF0000u, 0x00000000u, 0x00FFFFFFu, 0xFFFFFFFFu, 0x01FFFFFFu, 0x7F00FF00u});
        make(40, 3, false, {});
        make(17, 2, true, {});
        made.push_back({QDir(dir.path()).filePath("missing.png").toStdString(), 0, 0, {}, false});
        return made;
    }();
    return pictures;
}

// ---- the calls ----

enum class Call {
    Set_Size,
    Set_Width,
    Set_Height,
    Fill,
    Line,
    Ellipse,
    Copy,
    Hold_Image,
    Drop_Image,
    Renew,
    Load,
    Look,
    Shortage
};

// One public call on bitmap On. Fill: rectangle A; Line: from (A.Left, A.Top) to (A.Right,
// A.Bottom); Ellipse: box A; Copy: A of bitmap On from B of bitmap From; sizes: A.Right x
// A.Bottom; Look: the pixel at (A.Left, A.Top); Which: the picture loaded, the held copy
// dropped, the shortage.
struct Step {
    Call What{Call::Look};
    int On{0};
    int From{0};
    TRect A{};
    TRect B{};
    TColor Pen{clBlack};
    TColor Brush{clBlack};
    bool Clear{false};
    int Which{0};
};

Step Size(int on, int w, int h) {
    return {Call::Set_Size, on, 0, Rect(0, 0, w, h)};
}
Step Width(int on, int w) {
    return {Call::Set_Width, on, 0, Rect(0, 0, w, 0)};
}
Step Height(int on, int h) {
    return {Call::Set_Height, on, 0, Rect(0, 0, 0, h)};
}
Step Fill(int on, TRect r, TColor c) {
    return {Call::Fill, on, 0, r, {}, clBlack, c};
}
Step Line(int on, int x0, int y0, int x1, int y1, TColor c) {
    return {Call::Line, on, 0, Rect(x0, y0, x1, y1), {}, c};
}
Step Ellipse(int on, TRect box, TColor pen, TColor brush, bool clear = false) {
    return {Call::Ellipse, on, 0, box, {}, pen, brush, clear};
}
Step Copy(int on, TRect dest, int from, TRect src) {
    return {Call::Copy, on, from, dest, src};
}
Step Hold(int on) {
    return {Call::Hold_Image, on};
}
Step Drop(int which) {
    return {Call::Drop_Image, 0, 0, {}, {}, clBlack, clBlack, false, which};
}
Step Renew(int on) {
    return {Call::Renew, on};
}
Step Load(int on, int picture) {
    return {Call::Load, on, 0, {}, {}, clBlack, clBlack, false, picture};
}
Step Look(int on, int x, int y) {
    return {Call::Look, on, 0, Rect(x, y, 0, 0)};
}
Step Shortage(Pixel_Store_Shortage s) {
    return {Call::Shortage, 0, 0, {}, {}, clBlack, clBlack, false, int(s)};
}

std::string Text(TRect r) {
    std::ostringstream out;
    out << "Rect(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
    return out.str();
}

std::string Text(TColor c) {
    std::ostringstream out;
    out << "0x" << std::hex << std::uppercase << c;
    return out.str();
}

std::string Describe(const Step& s) {
    std::ostringstream out;
    const std::string b = "b" + std::to_string(s.On);
    switch (s.What) {
    case Call::Set_Size:
        out << b << ".SetSize(" << s.A.Right << ", " << s.A.Bottom << ")";
        break;
    case Call::Set_Width:
        out << b << ".SetWidth(" << s.A.Right << ")";
        break;
    case Call::Set_Height:
        out << b << ".SetHeight(" << s.A.Bottom << ")";
        break;
    case Call::Fill:
        out << b << ".Canvas()->FillRect(" << Text(s.A) << ") brush " << Text(s.Brush)
            << (s.Clear ? " clear" : "");
        break;
    case Call::Line:
        out << b << ".Canvas(): MoveTo(" << s.A.Left << ", " << s.A.Top << "), LineTo(" << s.A.Right
            << ", " << s.A.Bottom << ") pen " << Text(s.Pen);
        break;
    case Call::Ellipse:
        out << b << ".Canvas()->Ellipse(" << Text(s.A) << ") pen " << Text(s.Pen) << " brush "
            << Text(s.Brush) << (s.Clear ? " clear" : "");
        break;
    case Call::Copy:
        out << b << ".Canvas()->CopyRect(" << Text(s.A) << ", b" << s.From << ".Canvas(), "
            << Text(s.B) << ")";
        break;
    case Call::Hold_Image:
        out << "hold a copy of " << b << ".Image()";
        break;
    case Call::Drop_Image:
        out << "drop held copy " << s.Which;
        break;
    case Call::Renew:
        out << "destroy " << b << " and make a new one";
        break;
    case Call::Load: {
        const Picture& p = Pictures()[std::size_t(s.Which)];
        out << b << ".LoadFromFile(picture " << s.Which << ": "
            << (p.W ? std::to_string(p.W) + " x " + std::to_string(p.H) : "missing")
            << (p.Opaque ? ", opaque"
                : p.W    ? ", with transparency"
                         : "")
            << ")";
        break;
    }
    case Call::Look:
        out << b << ".Canvas()->Pixels(" << s.A.Left << ", " << s.A.Top << ")";
        break;
    case Call::Shortage:
        out << "from now on stores are made "
            << (s.Which == int(Pixel_Store_Shortage::No_Black_Block) ? "without the black block"
                : s.Which == int(Pixel_Store_Shortage::No_Memory)    ? "without memory"
                                                                     : "as usual");
        break;
    }
    return out.str();
}

// ---- the bitmaps beside their models ----

struct World {
    std::array<std::unique_ptr<TBitmap>, Bitmap_Count> Bitmaps;
    std::array<Bitmap_Model, Bitmap_Count> Models;
    // The colour around a bitmap's marks as far as the calls tell, for the random steps to fill
    // in: of the last whole fill, black after a new store for a size, the source's after a
    // whole copy.
    std::array<TColor, Bitmap_Count> Ground{};
    // Which store of pixels each bitmap draws on (0: none; a bitmap has one exactly when it has
    // pixels), and the store a pending copy of a size change still reads from (0: none). Two
    // holders of one number share the pixels: a bitmap then needs a store of its own before it
    // is drawn on. Told from the calls alone, and on the safe side: a store is known to be
    // given up only where the bitmap must have let go of it (a pixel written, a pixel looked at),
    // so a bitmap may be counted as sharing when it no longer does, never the other way round.
    std::array<int, Bitmap_Count> Store{};
    std::array<int, Bitmap_Count> Kept{};
    int Stores_Made{0};
    struct Held_Copy {
        QImage Image;
        Bitmap_Model Pixels;
        int Store{0};
    };
    std::vector<Held_Copy> Held;
    Pixel_Store_Shortage Shortage{Pixel_Store_Shortage::None};

    int New_Store() { return ++Stores_Made; }
    // Whether bitmap i's pixels are shared with another bitmap, a pending copy or a held image.
    bool Shared(std::size_t i) const {
        if (Store[i] == 0)
            return false;
        for (std::size_t j = 0; j < Store.size(); ++j)
            if ((j != i && Store[j] == Store[i]) || Kept[j] == Store[i])
                return true;
        for (const Held_Copy& h : Held)
            if (h.Store == Store[i])
                return true;
        return false;
    }

    // Stores are made as usual at the start, whatever a world before left behind (the one whose
    // failure is being shortened is still there).
    World() {
        Set_Pixel_Store_Shortage(Pixel_Store_Shortage::None);
        for (auto& b : Bitmaps)
            b = std::make_unique<TBitmap>();
    }
    ~World() { Set_Pixel_Store_Shortage(Pixel_Store_Shortage::None); }
    World(const World&) = delete;
    World& operator=(const World&) = delete;
};

// The first place where image differs from model, or empty.
std::string Compare(const std::vector<std::uint32_t>& pixels, const Bitmap_Model& model) {
    if (!model.Has_Pixels)
        return pixels.empty() ? "" : "has pixels, the model none";
    if (pixels.size() != model.Px.size())
        return "has " + std::to_string(pixels.size()) + " pixels, the model " +
               std::to_string(model.Px.size());
    for (std::size_t i = 0; i < pixels.size(); ++i)
        if (pixels[i] != model.Px[i]) {
            std::ostringstream out;
            out << "pixel " << i % std::size_t(model.W) << "," << i / std::size_t(model.W) << " is "
                << std::hex << pixels[i] << ", the model's " << model.Px[i];
            return out.str();
        }
    return {};
}

std::vector<std::uint32_t> Words_Of(const QImage& image) {
    std::vector<std::uint32_t> words;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        words.insert(words.end(), row, row + image.width());
    }
    return words;
}

// Everything that must hold after a step; empty if it does.
std::string Check(const World& w) {
    for (int i = 0; i < Bitmap_Count; ++i) {
        const TBitmap& b = *w.Bitmaps[std::size_t(i)];
        const Bitmap_Model& m = w.Models[std::size_t(i)];
        const std::string which = "b" + std::to_string(i) + ": ";
        if (b.Width() != m.W || b.Height() != m.H)
            return which + "size " + std::to_string(b.Width()) + " x " +
                   std::to_string(b.Height()) + ", the model's " + std::to_string(m.W) + " x " +
                   std::to_string(m.H);
        if (b.Has_Pixels() != m.Has_Pixels)
            return which + (m.Has_Pixels ? "no pixels" : "pixels the model has not");
        if ((w.Store[std::size_t(i)] != 0) != m.Has_Pixels)
            return which + "the test's own count of stores went wrong";
        if (const std::string broken = b.Check_Invariant(); !broken.empty())
            return which + "invariant: " + broken;
        if (const std::string wrong = Compare(b.Pixels_Without_Looking(), m); !wrong.empty())
            return which + wrong;
    }
    for (std::size_t h = 0; h < w.Held.size(); ++h)
        if (const std::string wrong = Compare(Words_Of(w.Held[h].Image), w.Held[h].Pixels);
            !wrong.empty())
            return "held copy " + std::to_string(h) + " changed: " + wrong;
    return {};
}

// What a size change does to the stores: a new one for a size with pixels, and what the old
// pixels the new size keeps are copied from, until that copy is made.
void Sized(World& w, std::size_t i, const Bitmap_Model& before) {
    const Bitmap_Model& m = w.Models[i];
    if (m.W == before.W && m.H == before.H) {
        if (m.Has_Pixels && !before.Has_Pixels) // pixels for the size that had none
            w.Store[i] = w.New_Store();
        return;
    }
    w.Kept[i] = m.Has_Pixels ? (w.Kept[i] ? w.Kept[i] : w.Store[i]) : 0;
    w.Store[i] = m.Has_Pixels ? w.New_Store() : 0;
}

// Does the step on both the bitmaps and the models; a failure it sees itself, or empty.
std::string Apply(World& w, const Step& s) {
    const std::size_t i = std::size_t(s.On);
    TBitmap& b = *w.Bitmaps[i];
    TCanvas& c = *b.Canvas();
    Bitmap_Model& m = w.Models[i];
    const Bitmap_Model before = m;
    const TColor ground_before = w.Ground[i];
    const bool no_memory = w.Shortage == Pixel_Store_Shortage::No_Memory;
    // A drawing that needs a store of its own, because the pixels were shared before it, is
    // left out without memory; every other drawing must be there.
    const bool shared = w.Shared(i);
    bool drawing = false;
    bool needs_own_store = false;
    m.Writes = 0;
    switch (s.What) {
    case Call::Set_Size:
    case Call::Set_Width:
    case Call::Set_Height: {
        const int nw = s.What == Call::Set_Height ? m.W : s.A.Right;
        const int nh = s.What == Call::Set_Width ? m.H : s.A.Bottom;
        if (s.What == Call::Set_Size)
            b.SetSize(nw, nh);
        else if (s.What == Call::Set_Width)
            b.SetWidth(nw);
        else
            b.SetHeight(nh);
        m.Resize(nw, nh, !no_memory);
        Sized(w, i, before);
        if (m.Has_Pixels && (m.W != before.W || m.H != before.H || !before.Has_Pixels))
            w.Ground[i] = clBlack;
        break;
    }
    case Call::Fill: {
        c.Brush.Color = s.Brush;
        c.Brush.Style = s.Clear ? TBrushStyle::bsClear : TBrushStyle::bsSolid;
        c.FillRect(s.A);
        if (!s.Clear) {
            m.Fill(s.A, To_Qt_Rgb(s.Brush));
            if (s.A.Left <= 0 && s.A.Top <= 0 && s.A.Right >= m.W && s.A.Bottom >= m.H)
                w.Ground[i] = s.Brush;
        }
        drawing = true;
        needs_own_store = shared;
        break;
    }
    case Call::Line:
        c.Pen.Color = s.Pen;
        c.MoveTo(s.A.Left, s.A.Top);
        c.LineTo(s.A.Right, s.A.Bottom);
        m.Line(s.A.Left, s.A.Top, s.A.Right, s.A.Bottom, To_Qt_Rgb(s.Pen));
        if (c.PenPos().X != s.A.Right || c.PenPos().Y != s.A.Bottom)
            return "the pen did not move to the line's end";
        w.Kept[i] = 0; // the line is drawn on the pixels as they are, whatever it reaches
        drawing = true;
        needs_own_store = shared;
        break;
    case Call::Ellipse:
        c.Pen.Color = s.Pen;
        c.Brush.Color = s.Brush;
        c.Brush.Style = s.Clear ? TBrushStyle::bsClear : TBrushStyle::bsSolid;
        c.Ellipse(s.A);
        m.Ellipse(s.A, To_Qt_Rgb(s.Pen), To_Qt_Rgb(s.Brush), !s.Clear);
        w.Kept[i] = 0;
        drawing = true;
        needs_own_store = shared;
        break;
    case Call::Copy: {
        const std::size_t from = std::size_t(s.From);
        const Bitmap_Model& source = w.Models[from];
        // The frame's copy between two bitmaps of one size shares the pixels, taking no store.
        const bool shares = from != i && m.Has_Pixels && source.Has_Pixels &&
                            s.A == Rect(0, 0, m.W, m.H) && s.B == s.A && source.W == m.W &&
                            source.H == m.H;
        const bool copies = m.Has_Pixels && source.Has_Pixels && s.A.Right > s.A.Left &&
                            s.A.Bottom > s.A.Top && s.B.Right > s.B.Left && s.B.Bottom > s.B.Top;
        c.CopyRect(s.A, w.Bitmaps[from]->Canvas(), s.B);
        m.Copy_From(source, s.A, s.B);
        if (copies) // both are looked at, pending copies made
            w.Kept[i] = w.Kept[from] = 0;
        if (copies && from != i && s.A == Rect(0, 0, m.W, m.H) && s.B == s.A && source.W >= m.W &&
            source.H >= m.H)
            w.Ground[i] = w.Ground[from];
        if (shares) {
            w.Store[i] = w.Store[from];
        } else {
            drawing = true;
            needs_own_store = shared;
        }
        break;
    }
    case Call::Hold_Image: {
        if (w.Held.size() == Most_Held)
            w.Held.erase(w.Held.begin());
        const QImage image = b.Image();
        if (image.isNull() != !m.Has_Pixels)
            return "Image() is null while the bitmap has pixels, or the other way round";
        w.Kept[i] = 0;
        w.Held.push_back({image, m, w.Store[i]});
        break;
    }
    case Call::Drop_Image:
        if (!w.Held.empty())
            w.Held.erase(w.Held.begin() + std::ptrdiff_t(std::size_t(s.Which) % w.Held.size()));
        break;
    case Call::Renew:
        w.Bitmaps[i] = std::make_unique<TBitmap>();
        m = Bitmap_Model{};
        w.Ground[i] = clBlack;
        w.Store[i] = w.Kept[i] = 0;
        break;
    case Call::Load: {
        const Picture& p = Pictures()[std::size_t(s.Which)];
        const bool loaded = b.LoadFromFile(p.Path);
        if (p.W == 0) {
            if (loaded)
                return "a missing file was loaded";
        } else if (loaded) {
            m.Load(p.W, p.H, p.Argb);
            w.Store[i] = w.New_Store();
            w.Kept[i] = 0;
        } else if (!no_memory) {
            return "the picture was not loaded";
        } else if (m.W == p.W && m.H == p.H && m.Has_Pixels && !shared) {
            return "the picture was not loaded over pixels of the bitmap's own";
        } else {
            // Without memory: a new size leaves no pixels, shared pixels stay as they were.
            m.Resize(p.W, p.H, false);
            Sized(w, i, before);
            w.Kept[i] = 0;
        }
        break;
    }
    case Call::Look: {
        const TColor got = c.Pixels(s.A.Left, s.A.Top);
        const TColor want =
            m.Inside(s.A.Left, s.A.Top) ? From_Qt_Rgb(m.At(s.A.Left, s.A.Top)) : TColor(-1);
        if (got != want)
            return "Pixels() gave " + Text(got) + ", the model " + Text(want);
        w.Kept[i] = 0;
        break;
    }
    case Call::Shortage:
        w.Shortage = Pixel_Store_Shortage(s.Which);
        Set_Pixel_Store_Shortage(w.Shortage);
        break;
    }
    if (drawing && m.Writes > 0) {
        w.Kept[i] = 0; // written over, or copied in before the first write
        if (no_memory && needs_own_store) {
            // Left out, or drawn after all where the pixels were no longer shared: either way
            // the bitmap keeps the store it had.
            if (!Compare(b.Pixels_Without_Looking(), m).empty() &&
                Compare(b.Pixels_Without_Looking(), before).empty()) {
                m = before;
                w.Ground[i] = ground_before;
            }
        } else if (!no_memory) {
            w.Store[i] = w.New_Store();
        }
    }
    return {};
}

// Runs the steps on new bitmaps; the first failure, with the number of its step, or empty.
struct Failure {
    std::size_t Step{0};
    std::string What;
};

std::optional<Failure> Run_Steps(const std::vector<Step>& steps) {
    World w;
    for (std::size_t n = 0; n < steps.size(); ++n) {
        std::string wrong = Apply(w, steps[n]);
        if (wrong.empty())
            wrong = Check(w);
        if (!wrong.empty())
            return Failure{n, wrong};
    }
    return std::nullopt;
}

// The failing steps shortened: runs of steps, then single steps, left out as long as the rest
// still fails.
std::vector<Step> Shorten(std::vector<Step> steps) {
    auto fails = [](const std::vector<Step>& candidate) -> std::optional<std::size_t> {
        const auto f = Run_Steps(candidate);
        return f ? std::optional<std::size_t>(f->Step) : std::nullopt;
    };
    if (const auto at = fails(steps))
        steps.resize(*at + 1);
    for (std::size_t chunk = std::max<std::size_t>(steps.size() / 2, 1);; chunk /= 2) {
        for (std::size_t at = 0; at < steps.size();) {
            std::vector<Step> candidate(steps.begin(), steps.begin() + std::ptrdiff_t(at));
            candidate.insert(candidate.end(),
                             steps.begin() + std::ptrdiff_t(std::min(at + chunk, steps.size())),
                             steps.end());
            if (const auto f = fails(candidate)) {
                candidate.resize(*f + 1);
                steps = std::move(candidate);
            } else {
                at += chunk;
            }
        }
        if (chunk == 1)
            break;
    }
    return steps;
}

std::string Listing(const std::vector<Step>& steps) {
    std::string out;
    for (std::size_t n = 0; n < steps.size(); ++n)
        out += "  " + std::to_string(n + 1) + ". " + Describe(steps[n]) + "\n";
    return out;
}

// ---- random steps ----

// Two kinds of sequence, told apart by the first pick of the seed. A wandering one makes every
// kind of call at the weights below for 400 steps. A crowded one keeps to where shared pixels,
// a shortage and marks meet, which the wandering ones of CTest's run seldom reach all at once:
// its three bitmaps start at one size, wide enough for whole pieces; it holds copies of
// Image(), switches the shortage of memory on and off, and draws marks more often; and most of
// its partial fills are in a bitmap's ground colour over one of its marks. It is short, so that
// CTest's run makes many of them: three in four sequences are crowded, about a third of the
// operations.
enum class Kind {
    Size,
    Whole_Fill,
    Partial_Fill,
    Line,
    Ellipse,
    Whole_Copy,
    One_To_One,
    Stretch,
    Hold,
    Drop,
    Renew,
    Load,
    Look,
    Shortage
};

struct Sequence_Shape {
    int Steps;
    std::array<int, 14> Weights; // of 100 steps, how many make each kind of call, as in Kind
    int Sized_As_Another;        // of 3 sizes, how many take another bitmap's size
    int Aimed_At_Marks;          // of 4 partial fills, how many in the ground colour over a mark
    int Partial_In_Ground;       // of 4 other partial fills, how many in the ground colour
    int Without_Memory;          // of 10 shortages, how many without memory,
    int Without_Block;           // and how many without the black block; the rest as usual
};

constexpr Sequence_Shape Wandering{.Steps = 400,
                                   .Weights = {12, 10, 14, 8, 6, 10, 7, 7, 5, 3, 2, 3, 6, 7},
                                   .Sized_As_Another = 1,
                                   .Aimed_At_Marks = 0,
                                   .Partial_In_Ground = 2,
                                   .Without_Memory = 2,
                                   .Without_Block = 2};
constexpr Sequence_Shape Crowded{.Steps = 60,
                                 .Weights = {4, 4, 20, 14, 7, 10, 4, 4, 12, 3, 1, 4, 3, 10},
                                 .Sized_As_Another = 2,
                                 .Aimed_At_Marks = 3,
                                 .Partial_In_Ground = 2,
                                 .Without_Memory = 5,
                                 .Without_Block = 1};
constexpr int Crowded_Of_4 = 3; // of 4 sequences

constexpr bool Weighs_100(const Sequence_Shape& shape) {
    int sum = 0;
    for (const int weight : shape.Weights)
        sum += weight;
    return sum == 100;
}
static_assert(Weighs_100(Wandering) && Weighs_100(Crowded));

// The most pixels a random size gives a bitmap more than 8 rows high: the test looks at every
// pixel after every step, so taller bitmaps are narrower.
constexpr int Tall_Pixels = 1024;
int Rows_For(int width, int rows) {
    return rows <= 8 ? rows : std::min(rows, std::max(8, Tall_Pixels / std::max(width, 1)));
}
int Columns_For(int rows, int width) {
    return rows <= 8 ? width : std::min(width, Tall_Pixels / rows);
}

class Step_Maker {
public:
    explicit Step_Maker(std::uint64_t seed)
        : m_rng(seed), m_shape(Pick(0, 3) < Crowded_Of_4 ? Crowded : Wandering) {
        if (!Crowded_Sequence())
            return;
        // All three of one size at first, wide enough for whole pieces.
        static constexpr int widths[] = {16, 17, 33, 40, 70, 129};
        const int w = widths[Pick(0, 5)];
        const int h = std::max(1, Rows_For(w, Any_Height()));
        for (int b = 0; b < Bitmap_Count; ++b)
            m_first.push_back(Size(b, w, h));
    }

    bool Crowded_Sequence() const { return &m_shape == &Crowded; }
    int Steps() const { return m_shape.Steps; }

    Step Next(const World& w) {
        if (m_made < m_first.size())
            return m_first[m_made++];
        const int on = Pick(0, Bitmap_Count - 1);
        const Bitmap_Model& m = w.Models[std::size_t(on)];
        const int W = m.W, H = m.H;
        const int other = Pick(0, Bitmap_Count - 1);
        const Bitmap_Model& o = w.Models[std::size_t(other)];
        const TColor ground = w.Ground[std::size_t(on)];
        switch (Pick_Kind()) {
        case Kind::Size: { // sizes from a few, often another bitmap's, to make same-size pairs
            int nw = Any_Width(), nh = Any_Height();
            if (Pick(0, 2) < m_shape.Sized_As_Another)
                nw = o.W, nh = o.H;
            switch (Pick(0, 2)) {
            case 0:
                return Size(on, nw, Rows_For(nw, nh));
            case 1:
                return Width(on, Columns_For(H, nw));
            default:
                return Height(on, Rows_For(W, nh));
            }
        }
        case Kind::Whole_Fill: { // whole, and beyond, as every frame begins
            Step s = Fill(on, Rect(-Pick(0, 3), -Pick(0, 3), W + Pick(0, 3), H + Pick(0, 3)),
                          Pick(0, 2) ? Color() : ground);
            s.Clear = Pick(0, 30) == 0;
            return s;
        }
        case Kind::Partial_Fill: {
            if (m_shape.Aimed_At_Marks && Pick(0, 3) < m_shape.Aimed_At_Marks) {
                // Around a pixel that is not the ground colour, where there is one.
                if (const auto at = Off_Ground(m, ground)) {
                    const auto [x, y] = *at;
                    return Fill(on,
                                Rect(x - Pick(0, 24), y - Pick(0, 3), x + 1 + Pick(0, 24),
                                     y + 1 + Pick(0, 3)),
                                ground);
                }
            }
            Step s =
                Fill(on, Rect(Pick(-5, W + 2), Pick(-3, H + 1), Pick(-5, W + 5), Pick(-3, H + 3)),
                     Pick(0, 3) < m_shape.Partial_In_Ground ? ground : Color());
            s.Clear = Pick(0, 30) == 0;
            return s;
        }
        case Kind::Line: {
            const int reach = Pick(0, 9) ? 40 : 3000;
            return Line(on, Pick(-reach, W + reach), Pick(-5, H + 5), Pick(-reach, W + reach),
                        Pick(-5, H + 5), Color());
        }
        case Kind::Ellipse: {
            const int x = Pick(-10, W + 10), y = Pick(-6, H + 6);
            return Ellipse(on, Rect(x, y, x + Pick(-3, 24), y + Pick(-3, std::max(9, H / 2))),
                           Color(), Color(), Pick(0, 4) == 0);
        }
        case Kind::Whole_Copy: // the frame's copy: the whole from the top left of another
            return Copy(on, Rect(0, 0, W, H), other, Rect(0, 0, W, H));
        case Kind::One_To_One: { // the two maybe one, past the edges
            const TRect src =
                Rect(Pick(-20, o.W), Pick(-3, o.H), Pick(-20, o.W + 20), Pick(-3, o.H + 3));
            const int reach_y = std::max(3, o.H / 4);
            const int dx = Pick(-25, 25), dy = Pick(-reach_y, reach_y);
            return Copy(on, Rect(src.Left + dx, src.Top + dy, src.Right + dx, src.Bottom + dy),
                        other, src);
        }
        case Kind::Stretch: {
            if (Pick(0, 9) == 0) { // from and to the ends of the range
                const TRect dest = Rect(Far(-20, W), Far(-4, H), Far(-20, W + 40), Far(-4, H + 6));
                const TRect src =
                    Rect(Far(-60, o.W), Far(-4, o.H), Far(-60, o.W + 80), Far(-4, o.H + 6));
                return Copy(on, dest, other, src);
            }
            // past every edge
            const TRect dest = Rect(Pick(-20, W), Pick(-4, H), Pick(-20, W + 40), Pick(-4, H + 6));
            const TRect src =
                Rect(Pick(-60, o.W), Pick(-4, o.H), Pick(-60, o.W + 80), Pick(-4, o.H + 6));
            return Copy(on, dest, other, src);
        }
        case Kind::Hold:
            return Hold(on);
        case Kind::Drop:
            return Drop(Pick(0, Most_Held - 1));
        case Kind::Renew:
            return Renew(on);
        case Kind::Load:
            return Load(on, Pick(0, int(Pictures().size()) - 1));
        case Kind::Look:
            return Look(on, Pick(-2, W + 1), Pick(-2, H + 1));
        case Kind::Shortage:
            break;
        }
        const int shortage = Pick(0, 9);
        const int memory = m_shape.Without_Memory, block = memory + m_shape.Without_Block;
        return Shortage(shortage < memory  ? Pixel_Store_Shortage::No_Memory
                        : shortage < block ? Pixel_Store_Shortage::No_Black_Block
                                           : Pixel_Store_Shortage::None);
    }

private:
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    Kind Pick_Kind() {
        int roll = Pick(0, 99);
        for (std::size_t k = 0; k < m_shape.Weights.size(); ++k) {
            roll -= m_shape.Weights[k];
            if (roll < 0)
                return Kind(k);
        }
        return Kind::Shortage;
    }
    // A pixel of m that is not ground, found from a random place on; none if there is none.
    std::optional<std::pair<int, int>> Off_Ground(const Bitmap_Model& m, TColor ground) {
        if (!m.Has_Pixels)
            return std::nullopt;
        const std::uint32_t word = To_Qt_Rgb(ground);
        const std::size_t count = m.Px.size();
        const std::size_t from = std::size_t(Pick(0, int(count) - 1));
        for (std::size_t n = 0; n < count; ++n) {
            const std::size_t at = (from + n) % count;
            if (m.Px[at] != word)
                return std::pair{int(at % std::size_t(m.W)), int(at / std::size_t(m.W))};
        }
        return std::nullopt;
    }
    // Either side of a piece's and a damage word's edge, one of each in a row.
    int Any_Width() {
        static constexpr int widths[] = {0, 1, 2, 7, 15, 16, 17, 33, 40, 70, 129, 1040, 1100};
        const int n = Pick(0, 12);
        return widths[n >= 11 && Pick(0, 3) ? Pick(1, 10) : n];
    }
    // Mostly a few rows; now and then more than the rows a whole fill looks ahead (6), up to
    // rows of 64 and more, as far as Tall_Pixels lets.
    int Any_Height() {
        static constexpr int rows[] = {0, 1, 2, 3, 5, 8};
        static constexpr int tall[] = {7, 13, 17, 33, 64, 65, 130};
        return Pick(0, 15) ? rows[Pick(0, 5)] : tall[Pick(0, 6)];
    }
    // Near either end of the 32-bit range, or in [lo, hi].
    int Far(int lo, int hi) {
        switch (Pick(0, 2)) {
        case 0:
            return INT_MIN + Pick(0, 3);
        case 1:
            return INT_MAX - Pick(0, 3);
        default:
            return Pick(lo, hi);
        }
    }
    TColor Color() {
        static constexpr TColor colors[] = {clBlack, clWhite, clRed, clBlue, clGray};
        return colors[Pick(0, 4)];
    }
    std::mt19937_64 m_rng;
    const Sequence_Shape& m_shape;
    std::vector<Step> m_first; // the steps a sequence begins with
    std::size_t m_made{0};
};

// A setting from the environment: the whole number it gives in plain digits, at least least,
// or otherwise when it is unset or empty. Anything else is refused, with the reason, rather
// than read in part: 1e7 or 10,000,000 would be read as 1 or 10.
struct Setting {
    std::uint64_t Value{0};
    std::string Refused;
};

Setting Read_Setting(const char* name, std::uint64_t otherwise, std::uint64_t least,
                     const char* what, const char* example) {
    const char* text = std::getenv(name);
    if (!text || !*text)
        return {otherwise, {}};
    const char* end = text + std::strlen(text);
    std::uint64_t value = 0;
    const auto [stop, error] = std::from_chars(text, end, value);
    if (error != std::errc{} || stop != end || value < least)
        return {0, std::string(name) + "=\"" + text + "\" is refused: it must be " + what +
                       ", in plain digits from " + std::to_string(least) + " to " +
                       std::to_string(std::numeric_limits<std::uint64_t>::max()) +
                       " (no sign, exponent, separators or spaces), e.g. " + name + "=" + example};
    return {value, {}};
}

TEST(BitmapModel, RandomSequencesMatchThePlainModel) {
    const Setting ops = Read_Setting("UXMAR_BITMAP_MODEL_OPS", 60000, 1,
                                     "the number of operations to run", "10000000");
    const Setting seed =
        Read_Setting("UXMAR_BITMAP_MODEL_SEED", 1, 0, "the seed of the first sequence", "434");
    for (const Setting* setting : {&ops, &seed})
        if (!setting->Refused.empty())
            ADD_FAILURE() << setting->Refused;
    if (!ops.Refused.empty() || !seed.Refused.empty())
        return;
    std::uint64_t done = 0, sequences = 0, crowded = 0;
    while (done < ops.Value) {
        const std::uint64_t sequence_seed = seed.Value + sequences++;
        Step_Maker maker(sequence_seed);
        crowded += maker.Crowded_Sequence();
        World w;
        std::vector<Step> steps;
        for (int k = 0; k < maker.Steps(); ++k) {
            steps.push_back(maker.Next(w));
            std::string wrong = Apply(w, steps.back());
            if (wrong.empty())
                wrong = Check(w);
            if (wrong.empty())
                continue;
            const std::vector<Step> shortened = Shorten(steps);
            const auto again = Run_Steps(shortened);
            FAIL() << "seed " << sequence_seed << ", step " << k + 1 << ": " << wrong
                   << "\nshortened to " << shortened.size() << " steps, failing with: "
                   << (again ? again->What : std::string("(passes alone)")) << "\n"
                   << Listing(shortened);
        }
        done += std::uint64_t(maker.Steps());
    }
    std::printf("%llu operations in %llu sequences (%llu of them crowded) from seed %llu\n",
                static_cast<unsigned long long>(done), static_cast<unsigned long long>(sequences),
                static_cast<unsigned long long>(crowded),
                static_cast<unsigned long long>(seed.Value));
}

// ---- fixed sequences: what went wrong once ----

const TColor White = clWhite;
const TColor Black = clBlack;

struct Fixed_Case {
    const char* Name;
    std::vector<Step> Steps;
};

const Fixed_Case Fixed_Cases[] = {
    {"a partial fill in the ground colour while a copy of the image is held",
     {Size(0, 40, 3), Fill(0, Rect(0, 0, 40, 3), White), Hold(0), Fill(0, Rect(0, 0, 20, 2), White),
      Fill(0, Rect(0, 0, 40, 3), Black)}},
    {"the same in the bitmap that a whole copy shared its pixels from",
     {Size(0, 40, 3), Size(1, 40, 3), Fill(0, Rect(0, 0, 40, 3), White),
      Copy(1, Rect(0, 0, 40, 3), 0, Rect(0, 0, 40, 3)), Fill(0, Rect(0, 0, 20, 2), White),
      Fill(0, Rect(0, 0, 40, 3), Black)}},
    {"the same in the bitmap that a whole copy shared its pixels into, then resized",
     {Size(0, 40, 3), Size(1, 40, 3), Fill(0, Rect(0, 0, 40, 3), White),
      Copy(1, Rect(0, 0, 40, 3), 0, Rect(0, 0, 40, 3)), Fill(1, Rect(0, 0, 20, 2), White),
      Width(1, 70), Look(1, 3, 1)}},
    {"no memory for a store of its own while a whole copy shares the pixels",
     {Size(0, 40, 3), Size(1, 40, 3), Line(0, 0, 0, 39, 2, Black),
      Copy(1, Rect(0, 0, 40, 3), 0, Rect(0, 0, 40, 3)), Shortage(Pixel_Store_Shortage::No_Memory),
      Fill(0, Rect(5, 1, 6, 2), clRed)}},
    {"no memory for a store of its own while a copy of the image is held",
     {Size(0, 40, 3), Line(0, 0, 0, 39, 2, White), Hold(0),
      Shortage(Pixel_Store_Shortage::No_Memory), Fill(0, Rect(5, 1, 6, 2), clRed),
      Fill(0, Rect(0, 0, 7, 3), White), Ellipse(0, Rect(1, 0, 5, 3), clRed, clBlue),
      Shortage(Pixel_Store_Shortage::None), Fill(0, Rect(5, 1, 6, 2), clRed)}},
    {"no black block: stores of plain memory, black by hand",
     {Shortage(Pixel_Store_Shortage::No_Black_Block), Size(0, 1100, 2), Size(1, 1100, 2),
      Line(0, 0, 0, 1099, 1, clRed), Copy(1, Rect(0, 0, 1100, 2), 0, Rect(0, 0, 1100, 2)),
      Fill(1, Rect(0, 0, 1100, 1), Black), Width(0, 17)}},
    {"a stretched copy whose source runs past the source's right edge",
     {Size(0, 40, 1), Fill(0, Rect(0, 0, 40, 1), White), Size(1, 129, 1),
      Fill(1, Rect(0, 0, 129, 1), clRed), Copy(0, Rect(2, 0, 32, 1), 1, Rect(-50, 0, 179, 1))}},
    {"a stretched copy past every edge, within one bitmap",
     {Size(0, 33, 5), Line(0, 0, 0, 33, 5, clRed), Ellipse(0, Rect(20, 0, 33, 5), clBlue, White),
      Copy(0, Rect(-7, -2, 40, 9), 0, Rect(-3, -1, 37, 6))}},
    {"a partial fill in the ground colour over marks shared with a held copy, without memory",
     {Load(1, 1), Fill(1, Rect(0, 0, 41, 6), clBlue), Load(1, 1),
      Shortage(Pixel_Store_Shortage::No_Memory), Hold(1), Fill(1, Rect(-4, -2, 36, 5), clBlue)}},
    {"a picture with transparency", {Size(0, 7, 3), Load(0, 0), Hold(0)}},
    {"a picture with transparency over a bitmap of its size whose image is held",
     {Size(0, 40, 3), Fill(0, Rect(0, 0, 40, 3), White), Hold(0), Load(0, 1),
      Fill(0, Rect(0, 0, 40, 3), White)}},
};

TEST(BitmapModel, SequencesThatOnceFailedMatchThePlainModel) {
    for (const Fixed_Case& c : Fixed_Cases) {
        const auto f = Run_Steps(c.Steps);
        EXPECT_FALSE(f) << c.Name << ": step " << (f ? f->Step + 1 : 0) << ": "
                        << (f ? f->What : "") << "\n"
                        << Listing(c.Steps);
    }
}

// ---- the ends of the coordinate range ----

// Stretches whose rectangles run to either end of the 32-bit range, between two bitmaps and
// within one, against the model's sampling (exact in unsigned 128 bits, and written apart
// from the bitmaps' own). Each axis takes one of a few shapes that still draw, most of them:
// the range onto itself at a scale near 1, the range onto a few pixels, half the range onto
// half the range from either end, a few pixels onto the whole range.
TEST(BitmapModel, StretchesAtTheEndsOfTheRangeMatchThePlainModel) {
    constexpr int Cases = 400;
    constexpr std::uint64_t Seed = 7;
    std::mt19937_64 rng(Seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    struct Span {
        int Begin;
        int End;
    };
    // The destination's and the source's span along an axis of size pixels; one pick after
    // another, so that a seed gives the same rectangles with any compiler.
    auto axis = [&](int size) -> std::pair<Span, Span> {
        auto low = [&] { return INT_MIN + pick(0, 3); };
        auto high = [&] { return INT_MAX - pick(0, 3); };
        auto near = [&] {
            const int begin = pick(-2, size - 1);
            return Span{begin, pick(begin + 1, size + 2)};
        };
        switch (pick(0, 5)) {
        case 0: {
            const Span dest{low(), high()};
            return {dest, Span{low(), high()}};
        }
        case 1: {
            const Span dest{low(), high()};
            return {dest, near()};
        }
        case 2: {
            const Span dest{low(), pick(1, size + 2)};
            return {dest, Span{low(), pick(1, size + 2)}};
        }
        case 3: {
            const Span dest{pick(-2, size - 1), high()};
            return {dest, Span{pick(-2, size - 1), high()}};
        }
        case 4: {
            const Span dest = near();
            return {dest, Span{low(), high()}};
        }
        default: {
            const Span dest{low(), pick(1, size + 2)};
            return {dest, near()};
        }
        }
    };
    const Picture& picture = Pictures()[1]; // 40 x 3 of random colours
    Bitmap_Model loaded;
    loaded.Load(picture.W, picture.H, picture.Argb);
    int drawing = 0;
    for (int n = 0; n < Cases; ++n) {
        const auto [dest_x, src_x] = axis(picture.W);
        const auto [dest_y, src_y] = axis(picture.H);
        const TRect dest = Rect(dest_x.Begin, dest_y.Begin, dest_x.End, dest_y.End);
        const TRect src = Rect(src_x.Begin, src_y.Begin, src_x.End, src_y.End);
        Bitmap_Model target;
        target.Resize(40, 3);
        target.Copy_From(loaded, dest, src);
        drawing += target.Writes > 0;
        const std::vector<Step> steps = {Load(1, 1), Size(0, 40, 3), Copy(0, dest, 1, src),
                                         Copy(1, dest, 1, src)};
        const auto f = Run_Steps(steps);
        ASSERT_FALSE(f) << "seed " << Seed << ", case " << n + 1 << ": step " << f->Step + 1 << ": "
                        << f->What << "\n"
                        << Listing(steps);
    }
    // The cases are worth their number only if many of them draw (half of them, seed 7).
    EXPECT_GT(drawing, Cases / 3);
    std::printf("%d of %d stretches drew\n", drawing, Cases);
}

// ---- a real shortage ----
//
// Run in a child process under a limit of the address space; AddressSanitizer skips them (its
// own memory does not live under such a limit), so their helpers may go unused.

#include "Address_Sanitizer.h"

// The address space the process has mapped (VmSize), in bytes.
long Address_Space_Bytes() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmSize:", 0) == 0)
            return std::stol(line.substr(7)) * 1024;
    return -1;
}

// Limits the address space to the process's own and the slack given; false if it cannot.
bool Limit_Address_Space(long slack) {
    rlimit limit{};
    getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = rlim_t(Address_Space_Bytes() + slack);
    return setrlimit(RLIMIT_AS, &limit) == 0;
}

std::uint32_t Pixel_Of(const QImage& image, int x, int y) {
    return reinterpret_cast<const std::uint32_t*>(image.constScanLine(y))[x];
}

// As a user would meet it: the address space limited to just above what the process has, and
// then a fill, a line and a stretch within the bitmap drawn on each of three bitmaps: two whose
// pixels are shared, the one by a whole copy, the other with a held copy of its image, and one
// whose pixels are its own. No store of its own can be had, nor a copy of a whole bitmap: the
// drawing on shared pixels is dropped, the one on the bitmap's own is done, and nothing else
// changes. The text of what went wrong, or empty.
[[maybe_unused]] std::string Draws_Nothing_Else_Without_Memory() {
    TBitmap a, b, c, own;
    for (TBitmap* m : {&a, &b, &c, &own}) {
        m->SetSize(1000, 1000);
        m->Canvas()->Pen.Color = clWhite;
        m->Canvas()->MoveTo(0, 0);
        m->Canvas()->LineTo(999, 999);
    }
    b.Canvas()->CopyRect(Rect(0, 0, 1000, 1000), a.Canvas(), Rect(0, 0, 1000, 1000));
    const QImage held = c.Image();
    if (!Limit_Address_Space(1 << 20))
        return "the address space could not be limited";
    for (TBitmap* m : {&a, &c, &own}) {
        TCanvas& canvas = *m->Canvas();
        canvas.Brush.Color = clRed;
        canvas.FillRect(Rect(5, 6, 6, 7));
        canvas.Brush.Color = clBlack; // the ground colour, along the line
        canvas.FillRect(Rect(0, 0, 20, 20));
        canvas.Pen.Color = clBlue;
        canvas.LineTo(0, 999); // along the bottom row, from the end of the first line
        // Two by two pixels of the first line's, stretched to two by three.
        canvas.CopyRect(Rect(60, 30, 62, 33), &canvas, Rect(101, 101, 103, 103));
    }
    std::string wrong;
    auto expect = [&](const char* what, TColor got, TColor want) {
        if (got != want && wrong.empty())
            wrong = std::string(what) + " is " + Text(got) + ", not " + Text(want);
    };
    // The shared pixels, and their other holders, as they were.
    for (TBitmap* m : {&a, &b, &c}) {
        TCanvas& canvas = *m->Canvas();
        expect("a shared bitmap's (5, 6)", canvas.Pixels(5, 6), clBlack);
        expect("a shared bitmap's (5, 5)", canvas.Pixels(5, 5), clWhite);
        expect("a shared bitmap's (500, 999)", canvas.Pixels(500, 999), clBlack);
        expect("a shared bitmap's (60, 30)", canvas.Pixels(60, 30), clBlack);
    }
    expect("the held copy's (5, 6)", From_Qt_Rgb(Pixel_Of(held, 5, 6)), clBlack);
    expect("the held copy's (5, 5)", From_Qt_Rgb(Pixel_Of(held, 5, 5)), clWhite);
    expect("the held copy's (500, 999)", From_Qt_Rgb(Pixel_Of(held, 500, 999)), clBlack);
    // The bitmap of its own: all of it drawn, and nothing beside it.
    TCanvas& canvas = *own.Canvas();
    expect("its own bitmap's (5, 6)", canvas.Pixels(5, 6), clBlack); // filled red, then black
    expect("its own bitmap's (5, 5)", canvas.Pixels(5, 5), clBlack);
    expect("its own bitmap's (25, 25)", canvas.Pixels(25, 25), clWhite);
    expect("its own bitmap's (500, 999)", canvas.Pixels(500, 999), clBlue);
    expect("its own bitmap's (1, 999)", canvas.Pixels(1, 999), clBlue);
    expect("its own bitmap's (0, 999)", canvas.Pixels(0, 999), clBlack); // the end left out
    expect("its own bitmap's (999, 998)", canvas.Pixels(999, 998), clBlack);
    for (int y = 29; y <= 33; ++y)
        for (int x = 59; x <= 62; ++x) {
            // Rows 30 and 31 take source row 101, row 32 row 102 (the centre of row 31 lies on
            // the border of the two); columns 60 and 61 take 101 and 102. Of the source only the
            // diagonal is white.
            const int from_x = x == 60 ? 101 : 102;
            const int from_y = y == 32 ? 102 : 101;
            const bool white = x >= 60 && x < 62 && y >= 30 && y < 33 && from_x == from_y;
            expect(
                ("its own bitmap's (" + std::to_string(x) + ", " + std::to_string(y) + ")").c_str(),
                canvas.Pixels(x, y), white ? clWhite : clBlack);
        }
    return wrong;
}

TEST(BitmapModel, ARealShortageDropsTheDrawingAndWritesNothingElse) {
#ifdef UXMAR_ADDRESS_SANITIZER
    GTEST_SKIP() << "the sanitizer's own memory does not live under a limit of the address space";
#else
    EXPECT_EXIT(
        {
            const std::string wrong = Draws_Nothing_Else_Without_Memory();
            std::fprintf(stderr, "%s\n", wrong.c_str());
            std::_Exit(wrong.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
#endif
}

// Stretches within one 5000 x 3000 bitmap with the address space limited to a small part of a
// copy of the whole (57 MB): each reads a few pixels and must cost no more than those. Checked
// against the model, which draws them before the limit. The text of what went wrong, or empty.
[[maybe_unused]] std::string Stretches_Within_A_Large_Bitmap_In_Little_Memory() {
    constexpr int W = 5000, H = 3000;
    TBitmap bitmap;
    bitmap.SetSize(W, H);
    Bitmap_Model model;
    model.Resize(W, H);
    // Pixels of colours of their own at the corners, where the stretches read.
    const std::pair<TRect, TColor> marks[] = {
        {Rect(0, 0, 1, 1), 0x0000FF},           {Rect(1, 0, 2, 1), 0x00FF00},
        {Rect(0, 1, 1, 2), 0xFF0000},           {Rect(1, 1, 2, 2), 0x808080},
        {Rect(4998, 2998, 4999, 2999), 0x1234}, {Rect(4999, 2998, 5000, 2999), 0x5678},
        {Rect(4998, 2999, 5000, 3000), 0x9ABC},
    };
    for (const auto& [r, color] : marks) {
        bitmap.Canvas()->Brush.Color = color;
        bitmap.Canvas()->FillRect(r);
        model.Fill(r, To_Qt_Rgb(color));
    }
    const std::pair<TRect, TRect> stretches[] = {
        {Rect(100, 100, 104, 104), Rect(0, 0, 2, 2)},                 // 2 x 2 to 4 x 4
        {Rect(1, 1, 5, 4), Rect(0, 0, 2, 2)},                         // onto what it reads
        {Rect(0, 0, 3, 3), Rect(4998, 2998, 5003, 3004)},             // read past the bottom right
        {Rect(4990, 2990, 5020, 3020), Rect(4996, 2996, 5000, 3000)}, // written past it
        {Rect(-4, 2000, 3, 2001), Rect(1, 0, 2, 2)}, // one pixel wide, from off the left
    };
    for (const auto& [dest, src] : stretches)
        model.Copy_From(model, dest, src);
    if (!Limit_Address_Space(16 << 20))
        return "the address space could not be limited";
    for (const auto& [dest, src] : stretches)
        bitmap.Canvas()->CopyRect(dest, bitmap.Canvas(), src);
    const QImage& image = bitmap.Image();
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (Pixel_Of(image, x, y) != model.At(x, y))
                return "pixel " + std::to_string(x) + "," + std::to_string(y) + " is " +
                       Text(TColor(Pixel_Of(image, x, y))) + ", the model's " +
                       Text(TColor(model.At(x, y)));
    return {};
}

// As the picture panel meets a real shortage: it repaints when its picture reports a change,
// and a stretch into the picture that is dropped for want of memory changes nothing, so must
// report nothing. Dropped for either want, in two 5000 x 3000 pictures (57 MB each): a stretch
// within one that reads most of it (no memory for the copy of what it reads), and a stretch
// onto pixels shared with a held copy of the image (no memory for a store of its own). A small
// stretch within a picture of its own is drawn, and reported, under the same limit. The text
// of what went wrong, or empty.
[[maybe_unused]] std::string Dropped_Stretches_Report_No_Change() {
    TPicture large, shared, small;
    large.Bitmap()->SetSize(5000, 3000);
    large.Bitmap()->Canvas()->Brush.Color = clRed;
    large.Bitmap()->Canvas()->FillRect(Rect(0, 0, 2, 2));
    shared.Bitmap()->SetSize(5000, 3000);
    small.Bitmap()->SetSize(40, 3);
    for (TPicture* p : {&shared, &small}) {
        TCanvas& canvas = *p->Bitmap()->Canvas();
        canvas.Pen.Color = clWhite;
        canvas.MoveTo(0, 0);
        canvas.LineTo(p->Bitmap()->Width() - 1, p->Bitmap()->Height() - 1);
    }
    const QImage held = shared.Bitmap()->Image();
    TBitmap paint;
    paint.SetSize(40, 3);
    paint.Canvas()->Brush.Color = clBlue;
    paint.Canvas()->FillRect(Rect(0, 0, 40, 3));
    int changes[3] = {};
    large.OnChange = [&](TObject*) { ++changes[0]; };
    shared.OnChange = [&](TObject*) { ++changes[1]; };
    small.OnChange = [&](TObject*) { ++changes[2]; };
    if (!Limit_Address_Space(16 << 20))
        return "the address space could not be limited";
    TCanvas& on_large = *large.Bitmap()->Canvas();
    on_large.CopyRect(Rect(0, 0, 2500, 1500), &on_large, Rect(0, 0, 5000, 3000));
    shared.Bitmap()->Canvas()->CopyRect(Rect(0, 0, 20, 20), paint.Canvas(), Rect(0, 0, 40, 3));
    TCanvas& on_small = *small.Bitmap()->Canvas();
    on_small.CopyRect(Rect(0, 0, 20, 3), &on_small, Rect(0, 0, 40, 3));
    std::string wrong;
    auto expect = [&](const std::string& what, long got, long want) {
        if (got != want && wrong.empty())
            wrong = what + " is " + std::to_string(got) + ", not " + std::to_string(want);
    };
    expect("the changes the large picture reported", changes[0], 0);
    expect("the changes the shared picture reported", changes[1], 0);
    expect("the changes the small picture reported", changes[2], 1);
    // Drawn, (1, 0) would take the black of (2, 0), and (5, 0) the paint's blue; (15, 2) takes
    // the white of the line's (30, 2).
    expect("the large picture's (1, 0)", on_large.Pixels(1, 0), clRed);
    expect("the shared picture's (5, 0)", shared.Bitmap()->Canvas()->Pixels(5, 0), clBlack);
    expect("the held copy's (5, 0)", From_Qt_Rgb(Pixel_Of(held, 5, 0)), clBlack);
    expect("the small picture's (15, 2)", on_small.Pixels(15, 2), clWhite);
    return wrong;
}

TEST(BitmapModel, AStretchDroppedInARealShortageReportsNoChange) {
#ifdef UXMAR_ADDRESS_SANITIZER
    GTEST_SKIP() << "the sanitizer's own memory does not live under a limit of the address space";
#else
    EXPECT_EXIT(
        {
            const std::string wrong = Dropped_Stretches_Report_No_Change();
            std::fprintf(stderr, "%s\n", wrong.c_str());
            std::_Exit(wrong.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
#endif
}

TEST(BitmapModel, AStretchWithinOneBitmapNeedsMemoryOnlyForWhatItReads) {
#ifdef UXMAR_ADDRESS_SANITIZER
    GTEST_SKIP() << "the sanitizer's own memory does not live under a limit of the address space";
#else
    EXPECT_EXIT(
        {
            const std::string wrong = Stretches_Within_A_Large_Bitmap_In_Little_Memory();
            std::fprintf(stderr, "%s\n", wrong.c_str());
            std::_Exit(wrong.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
#endif
}

} // namespace
