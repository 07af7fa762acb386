// The swing's frame cadence on the real main window: the time from the start of one frame's
// wait to the next, which is the frame's redraw, its painting inside the wait and the 15 ms wait
// itself. Each run swings for a number of frames on the system's millisecond clock and reports
// the median period as its time, with the spread beside it (percentiles, standard deviation),
// for the start-up selection (Orion) and for all 88 constellations, at the stored form's client
// area and at a full-HD one.

#include "catalogue/Uxmar_Unit_Variables.h"
#include "platform/system/Tick_Count.h"
#include "platform/widgets/TApplication.h"
#include "platform/widgets/TCheckBox.h"
#include "state/Main_Window_Globals.h"
#include "window/TForm_Main.h"

#include <QApplication>
#include <QMainWindow>
#include <QTest>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <memory>
#include <numeric>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The system's clock, watched: the first reading after the frame counter moved is the start of
// that frame's wait. After the wanted number of frames the swing is asked to stop, as the exit
// command does, so it ends after that frame's wait.
std::vector<Clock::time_point> frame_starts;
std::int32_t last_counter = 0;
std::size_t frames_wanted = 0;

std::uint32_t Watched_Ticks() {
    const Clock::time_point now = Clock::now();
    if (Swing_Counter != last_counter) {
        last_counter = Swing_Counter;
        frame_starts.push_back(now);
        if (frame_starts.size() >= frames_wanted)
            Stop_Swing = true;
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch());
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms.count()));
}

struct Swinging_Window {
    Swinging_Window(int client_w, int client_h, bool all) {
        Fill_Catalogue();
        Stop_Swing = false;
        int argc = 0;
        app = std::make_unique<TApplication>(argc, nullptr);
        app->CreateForm(Form_Main);
        form = Form_Main;
        if (all)
            for (int k = 1; k <= 88; ++k)
                CheckBox_Const[k]->SetChecked(true);
        form->SetWindowState(TWindowState::wsNormal);
        form->Window()->show();
        (void)QTest::qWaitForWindowExposed(form->Window());
        const int extra_h = form->Window()->height() - form->ClientHeight();
        form->Window()->resize(client_w, client_h + extra_h);
        QApplication::processEvents();
    }
    ~Swinging_Window() {
        app.reset();
        Free_Globals();
    }
    // A left click on the box as the user makes it; returns when the swing has ended.
    void Swing(std::size_t frames) {
        frame_starts.clear();
        last_counter = Swing_Counter;
        frames_wanted = frames;
        Set_Tick_Source(&Watched_Ticks);
        QWidget* box = form->CheckBox_Swing1->Widget();
        QTest::mouseClick(box->window()->windowHandle(), Qt::LeftButton, {},
                          box->mapTo(box->window(), QPoint(8, 10)));
        Set_Tick_Source(nullptr);
        // Uncheck it again for the next run, without a stop.
        form->CheckBox_Swing1->SetChecked(false);
    }
    std::unique_ptr<TApplication> app;
    TForm_Main* form{nullptr};
};

double Percentile(std::vector<double> sorted, double p) {
    const double at = p * static_cast<double>(sorted.size() - 1);
    const std::size_t lo = static_cast<std::size_t>(at);
    const std::size_t hi = std::min(lo + 1, sorted.size() - 1);
    return sorted[lo] + (sorted[hi] - sorted[lo]) * (at - static_cast<double>(lo));
}

void BM_SwingFramePeriod(benchmark::State& state) {
    const int client_w = static_cast<int>(state.range(0));
    const int client_h = static_cast<int>(state.range(1));
    const bool all = state.range(2) != 0;
    Swinging_Window window(client_w, client_h, all);
    std::vector<double> periods_ms;
    for (auto _ : state) {
        window.Swing(300);
        std::vector<double> run;
        for (std::size_t i = 1; i < frame_starts.size(); ++i)
            run.push_back(
                std::chrono::duration<double, std::milli>(frame_starts[i] - frame_starts[i - 1])
                    .count());
        std::sort(run.begin(), run.end());
        state.SetIterationTime(Percentile(run, 0.5) / 1000.0);
        periods_ms.insert(periods_ms.end(), run.begin(), run.end());
    }
    std::sort(periods_ms.begin(), periods_ms.end());
    const double mean =
        std::accumulate(periods_ms.begin(), periods_ms.end(), 0.0) / periods_ms.size();
    double square_sum = 0;
    for (double p : periods_ms)
        square_sum += (p - mean) * (p - mean);
    state.counters["frames"] = static_cast<double>(periods_ms.size());
    state.counters["median_ms"] = Percentile(periods_ms, 0.5);
    state.counters["p05_ms"] = Percentile(periods_ms, 0.05);
    state.counters["p95_ms"] = Percentile(periods_ms, 0.95);
    state.counters["max_ms"] = periods_ms.back();
    state.counters["stddev_ms"] = std::sqrt(square_sum / periods_ms.size());
    state.counters["fps"] = 1000.0 / Percentile(periods_ms, 0.5);
}
BENCHMARK(BM_SwingFramePeriod)
    ->ArgNames({"client_w", "client_h", "all88"})
    ->Args({1016, 749, 0})
    ->Args({1016, 749, 1})
    ->Args({1920, 1046, 0})
    ->Args({1920, 1046, 1})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
