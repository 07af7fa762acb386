// Frames of the sky view at full-screen size on the real main window (offscreen), each measured
// against the bare cost of moving the frame's pixels: clearing it and copying it into the visible
// picture (BM_FrameFloor). The view changes through the window's own handlers, run by moving its
// bars as the user does. Every benchmark reports its time as a multiple of that floor (counter
// x_floor).

#include "catalogue/Uxmar_Unit_Variables.h"
#include "platform/widgets/TApplication.h"
#include "platform/widgets/TButton.h"
#include "platform/widgets/TImage.h"
#include "platform/widgets/TScrollBar.h"
#include "platform/widgets/TTrackBar.h"
#include "state/Main_Window_Globals.h"
#include "view/Draw_View.h"
#include "window/TForm_Main.h"

#include <QApplication>
#include <QMainWindow>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The client area of a window maximised on a 1920 x 1080 screen.
constexpr int Client_Width = 1920;
constexpr int Client_Height = 1046;

// The bars' positions at start-up: inclination and azimuth 0, pivot at 500 light years, angle 0,
// zoom 800.
constexpr int Incl_Start = 900;
constexpr int Azim_Start = 1800;
constexpr int Dist_Start = 500;
constexpr int Angle_Start = 31416;
constexpr int Zoom_Start = 800;

std::unique_ptr<TApplication> App;
int Frame_Width = 0;
int Frame_Height = 0;

// Each bar that moves runs its handler, which turns what it must and redraws.
void Set_Bars(int incl, int azim, int dist, int angle, int zoom) {
    Form_Main->TrackBar_Incl->SetPosition(incl);
    Form_Main->TrackBar_Azim->SetPosition(azim);
    Form_Main->ScrollBar_Dist->SetPosition(dist);
    Form_Main->ScrollBar_Angle->SetPosition(angle);
    Form_Main->ScrollBar_Zoom->SetPosition(zoom);
}

// The start view with all 88 constellations checked, as after start-up and "Alle".
void Start_View() {
    Set_Bars(Incl_Start, Azim_Start, Dist_Start, Angle_Start, Zoom_Start);
    Form_Main->Button_AlleClick(Form_Main->Button_Alle);
}

// The main window as the program makes it, shown and brought to full-screen size.
void Build_Window() {
    Fill_Catalogue();
    int argc = 0;
    App = std::make_unique<TApplication>(argc, nullptr);
    App->CreateForm(Form_Main);
    Form_Main->SetWindowState(TWindowState::wsNormal);
    Form_Main->Window()->show();
    QApplication::processEvents();
    const int extra_h = Form_Main->Window()->height() - Form_Main->ClientHeight();
    const int extra_w = Form_Main->Window()->width() - Form_Main->ClientWidth();
    Form_Main->Window()->resize(Client_Width + extra_w, Client_Height + extra_h);
    QApplication::processEvents();
    Frame_Width = Form_Main->Image1->Width();
    Frame_Height = Form_Main->Image1->Height();
    std::printf("Picture %d x %d pixels\n", Frame_Width, Frame_Height);
    Start_View();
}

// The floor: memset of one frame and memcpy of it into another, both the size of the picture.
void Frame_Floor() {
    static std::vector<std::uint32_t> frame(std::size_t(Frame_Width) * std::size_t(Frame_Height));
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

// One step of the azimuth track bar: a tenth of a degree; its handler turns everything and
// redraws.
void BM_TrackBarStep_All88(benchmark::State& state) {
    Start_View();
    int position = Azim_Start;
    Run_Frames(state, "BM_TrackBarStep_All88", [&] {
        position = position >= 3600 ? 0 : position + 1;
        Form_Main->TrackBar_Azim->SetPosition(position);
    });
    Start_View();
}

// Pivot at 2500 light years, turned by nearly a right angle, full zoom: near stars land up to
// some 854,000 pixels off the centre, and many figure lines run far outside the picture.
void BM_DrawView_All88_ExtremeParallax(benchmark::State& state) {
    Start_View();
    Set_Bars(Incl_Start, Azim_Start, 2500, 62832, 1500);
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
    App.reset(); // and with it the form
    Free_Globals();
    return 0;
}
