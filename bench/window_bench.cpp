// The main window's work at a change of size, with all 88 constellations shown: the layout
// handler alone (two turns of the whole catalogue, three redraws), and a resize of the real
// window including Qt's own layout and painting. Start-up of the form is measured too.

#include "catalogue/Uxmar_Unit_Variables.h"
#include "platform/widgets/TApplication.h"
#include "platform/widgets/TCheckBox.h"
#include "state/Main_Window_Globals.h"
#include "window/TForm_Main.h"

#include <QApplication>
#include <QMainWindow>
#include <QTest>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

struct Window_Under_Test {
    Window_Under_Test() {
        int argc = 0;
        app = std::make_unique<TApplication>(argc, nullptr);
        app->CreateForm(Form_Main);
        form = Form_Main;
        for (int k = 1; k <= 88; ++k)
            CheckBox_Const[k]->SetChecked(true);
        form->SetWindowState(TWindowState::wsNormal);
        form->Window()->show();
        (void)QTest::qWaitForWindowExposed(form->Window());
        Resize(1016, 749);
    }
    void Resize(int client_w, int client_h) {
        const int extra_h = form->Window()->height() - form->ClientHeight();
        form->Window()->resize(client_w, client_h + extra_h);
        QApplication::processEvents();
    }
    std::unique_ptr<TApplication> app;
    TForm_Main* form{nullptr};
};

void BM_FormResize_All88(benchmark::State& state) {
    Window_Under_Test w;
    for (auto _ : state)
        w.form->FormResize(w.form);
}
BENCHMARK(BM_FormResize_All88)->Unit(benchmark::kMillisecond);

// One step of dragging the window's border: the new size, the layout, the repaint.
void BM_WindowResizeStep_All88(benchmark::State& state) {
    Window_Under_Test w;
    int step = 0;
    for (auto _ : state) {
        ++step;
        w.Resize(1016 + (step % 2) * 7, 749 + (step % 2) * 5);
        w.form->Window()->repaint();
    }
}
BENCHMARK(BM_WindowResizeStep_All88)->Unit(benchmark::kMillisecond);

// Creating the main form as the program does: the stored form, the boxes, buffers, first view.
void BM_CreateMainForm(benchmark::State& state) {
    int argc = 0;
    TApplication app(argc, nullptr);
    for (auto _ : state) {
        app.CreateForm(Form_Main); // the sky view draws through Form_Main
        state.PauseTiming();
        delete Form_Main;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateMainForm)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Fill_Catalogue();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Free_Globals();
    return 0;
}
