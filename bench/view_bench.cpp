// Frames of the sky view at full-screen size, each measured against the bare cost of moving the
// frame's pixels: clearing it and copying it into the visible picture (BM_FrameFloor).
// Every benchmark reports its time as a multiple of that floor (counter x_floor).

#include "catalogue/Uxmar_Unit_Variables.h"
#include "platform/TCheckBox.h"
#include "platform/TImage.h"
#include "platform/TPanel.h"
#include "state/Main_Window_Globals.h"
#include "state/View_State.h"
#include "view/Draw_View.h"
#include "view/Rotate_Lines.h"
#include "view/Rotate_Stars.h"
#include "window/TForm_Main.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// A maximised window on a 1920 x 1080 screen leaves the picture panel 1920 x 1046.
constexpr int Panel_Width = 1920;
constexpr int Panel_Height = 1046;
constexpr int Frame_Width = Panel_Width - 2;
constexpr int Frame_Height = Panel_Height - 2;

void Set_Azimuth(double deg) {
    Azim_Deg = deg;
    Azim_Rad = Azim_Deg * Deg_To_Rad;
    Cos_Azim = std::cos(Azim_Rad);
    Sin_Azim = std::sin(Azim_Rad);
}

void Set_Inclination(double deg) {
    Incl_Deg = deg;
    Incl_Rad = Incl_Deg * Deg_To_Rad;
    Cos_Incl = std::cos(Incl_Rad);
    Sin_Incl = std::sin(Incl_Rad);
}

void Set_Pivot(double dist, double angle, float zoom) {
    Dist_Pivot = dist;
    Rot_Angle = angle;
    Sin_Rot = std::sin(Rot_Angle);
    Cos_Rot = std::cos(Rot_Angle);
    Zoom_Factor = zoom;
}

// The start view with all 88 constellations checked, as after start-up and "Alle".
void Start_View() {
    Set_Inclination(0.0);
    Set_Azimuth(0.0);
    Set_Pivot(500.0, 0.0, 800.0f);
    Rotate_Stars();
    Rotate_Lines();
}

void Build_Window() {
    Fill_Catalogue();
    Form_Main = new TForm_Main();
    Form_Main->Panel_Bild = new TPanel(Form_Main);
    Form_Main->Panel_Bild->SetParent(Form_Main);
    Form_Main->Panel_Bild->SetBevelOuter(TBevelCut::bvLowered);
    Form_Main->Panel_Bild->SetBounds(0, 0, Panel_Width, Panel_Height);
    auto new_picture = [] {
        auto* image = new TImage(Form_Main);
        image->SetParent(Form_Main->Panel_Bild);
        image->SetBounds(1, 1, Frame_Width, Frame_Height);
        image->SetStretch(true);
        image->Picture()->Bitmap()->SetSize(Frame_Width, Frame_Height);
        return image;
    };
    Form_Main->Image1 = new_picture();
    Buffer_Index = 0;
    Image_Buffer[0] = new_picture();
    Image_Buffer[1] = new_picture();
    for (int k = 1; k <= Max_Const; ++k) {
        CheckBox_Const[k] = new TCheckBox(Form_Main);
        CheckBox_Const[k]->SetChecked(true);
    }
    Center_X = Panel_Width / 2;
    Center_Y = Panel_Height / 2;
    Start_View();
    Draw_View();
    Draw_View();
}

// The floor: memset of one frame and memcpy of it into another, both the size of the picture.
void Frame_Floor() {
    static std::vector<std::uint32_t> frame(std::size_t(Frame_Width) * Frame_Height);
    static std::vector<std::uint32_t> shown(frame.size());
    const std::size_t bytes = frame.size() * sizeof(std::uint32_t);
    std::memset(frame.data(), 0, bytes);
    benchmark::ClobberMemory();
    std::memcpy(shown.data(), frame.data(), bytes);
    benchmark::ClobberMemory();
}

using Clock = std::chrono::steady_clock;

// The floor's time per frame now: the median of a short run after a warm-up, taken right before
// each measurement so that both see the machine in the same state.
double Floor_Seconds() {
    std::vector<double> runs;
    for (int i = 0; i < 40; ++i) {
        const auto t0 = Clock::now();
        Frame_Floor();
        if (i >= 9)
            runs.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
    }
    std::nth_element(runs.begin(), runs.begin() + runs.size() / 2, runs.end());
    return runs[runs.size() / 2];
}

std::map<std::string, double>& Ratios() {
    static std::map<std::string, double> ratios;
    return ratios;
}

template <typename Frame> void Run_Frames(benchmark::State& state, const char* name, Frame frame) {
    const double floor = Floor_Seconds();
    const auto t0 = Clock::now();
    std::int64_t frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    const double per_frame =
        std::chrono::duration<double>(Clock::now() - t0).count() / double(frames);
    state.counters["x_floor"] = per_frame / floor;
    state.counters["floor_us"] = floor * 1e6;
    Ratios()[name] = per_frame / floor;
}

void BM_FrameFloor(benchmark::State& state) {
    Run_Frames(state, "BM_FrameFloor", Frame_Floor);
}

void BM_DrawView_All88(benchmark::State& state) {
    Start_View();
    Run_Frames(state, "BM_DrawView_All88", Draw_View);
}

// One step of the azimuth track bar: a tenth of a degree, turn everything, redraw.
void BM_TrackBarStep_All88(benchmark::State& state) {
    Start_View();
    int position = 1800;
    Run_Frames(state, "BM_TrackBarStep_All88", [&] {
        position = position >= 3600 ? 0 : position + 1;
        Set_Azimuth((1800 - position) / 10.0);
        Rotate_Stars();
        Rotate_Lines();
        Draw_View();
    });
    Start_View();
}

// Pivot at 2500 light years, turned by nearly a right angle, full zoom: near stars land up to
// some 854,000 pixels off the centre, and many figure lines run far outside the picture.
void BM_DrawView_All88_ExtremeParallax(benchmark::State& state) {
    Start_View();
    Set_Pivot(2500.0, 1.5708, 1500.0f);
    Run_Frames(state, "BM_DrawView_All88_ExtremeParallax", Draw_View);
    Start_View();
}

BENCHMARK(BM_FrameFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawView_All88)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrackBarStep_All88)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawView_All88_ExtremeParallax)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Build_Window();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nTime per frame as a multiple of the bare clear-and-copy measured beside it:\n");
    for (const auto& [name, ratio] : Ratios())
        std::printf("  %-40s %5.2fx\n", name.c_str(), ratio);
    delete Form_Main;
    Form_Main = nullptr;
    Free_Globals();
    return 0;
}
