// auto_aim_bench.cpp -- the release frame's auto-aim: every aim of the last 1.55 s traced and its landing
// simulated, over a board of about a hundred balls.
#include <benchmark/benchmark.h>

#include "board/lattice.hpp"
#include "board/model_fixture.hpp"
#include "play/auto_aimer.hpp"
#include "play/game_play_utils.hpp"
#include "play/shot_fixture.hpp"

namespace {

using namespace bg;

// A drag sweeping across the board, one recorded aim per frame, then the release: the game's own auto-aim
// (a snapshot of the live board, each aim traced and its landing tried on a copy).
void releaseOver(benchmark::State& st, test::ShotFixture& f) {
    GamePlayUtils::initialiseAllCache();
    f.launcher("ball2");
    AutoAimer aimer(f.game);
    const int aims = int(st.range(0));
    for (auto _ : st) {
        st.PauseTiming();
        aimer.items.clear();
        for (int i = 0; i < aims; ++i)
            aimer.doProjection(80.0f + 600.0f * float(i) / float(aims), 700.0f);
        st.ResumeTiming();
        benchmark::DoNotOptimize(aimer.getAimedResult());
    }
    st.counters["balls"] = double(f.game.balls.size());
    st.counters["aims"] = aims;
}

void BM_getAimedResult(benchmark::State& st) {
    test::ShotFixture f(1400);
    // Twelve rows of plain colours in small groups: 102 balls.
    for (int y = 1; y <= 12; ++y)
        for (int x = 1; x <= lattice::rowCells(y); ++x)
            f.cell("ball" + std::to_string(1 + ((x + 1) / 2 + y) % 5), x, y);
    releaseOver(st, f);
}
BENCHMARK(BM_getAimedResult)->Arg(46)->Unit(benchmark::kMillisecond);

// The same on the board of the model's benchmarks: 102 balls with specials among them.
void BM_getAimedResultWithSpecials(benchmark::State& st) {
    test::ShotFixture f(1400);
    int n = 0;
    for (int y = 1; y <= 12; ++y)
        for (int x = 1; x <= lattice::rowCells(y); ++x, ++n)
            f.cell(test::hundredBallKind(n, x, y), x, y);
    releaseOver(st, f);
}
BENCHMARK(BM_getAimedResultWithSpecials)->Arg(46)->Unit(benchmark::kMillisecond);

} // namespace
