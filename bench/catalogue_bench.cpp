#include "catalogue/Uxmar_Unit_Variables.h"

#include <benchmark/benchmark.h>

// The whole start-up derivation: 11,648 stars and 673 lines, 51,976 sines and cosines.
static void BM_DerivePositions(benchmark::State& state) {
    Fill_Stored_Values();
    for (auto _ : state) {
        Derive_Positions();
        benchmark::DoNotOptimize(Const_Stars[1].Stars[1].X);
    }
}
BENCHMARK(BM_DerivePositions)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
