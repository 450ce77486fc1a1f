// auto_aim_bench.cpp -- the release frame's auto-aim: every aim of the last 1.55 s traced and its landing
// simulated, over a board of about a hundred balls.
#include <benchmark/benchmark.h>

#include "play/auto_aimer.hpp"
#include "play/game_play_utils.hpp"
#include "play/shot_fixture.hpp"

namespace {

using namespace bg;

void BM_getAimedResult(benchmark::State& st) {
    test::ShotFixture f(1400);
    // Twelve rows of plain colours in small groups: 102 balls.
    for (int y = 1; y <= 12; ++y)
        for (int x = 1; x <= (y % 2 ? 9 : 8); ++x)
            f.cell("ball" + std::to_string(1 + ((x + 1) / 2 + y) % 5), x, y);
    GamePlayUtils::initialiseAllCache();
    f.launcher("ball2");
    AutoAimer aimer(f.game);
    const int aims = int(st.range(0));
    for (auto _ : st) {
        st.PauseTiming();
        aimer.items.clear();
        // A drag sweeping across the board: one recorded aim per frame.
        for (int i = 0; i < aims; ++i)
            aimer.doProjection(80.0f + 600.0f * float(i) / float(aims), 700.0f);
        st.ResumeTiming();
        benchmark::DoNotOptimize(aimer.getAimedResult());
    }
    st.counters["balls"] = double(f.game.balls.size());
    st.counters["aims"] = aims;
}
BENCHMARK(BM_getAimedResult)->Arg(46)->Unit(benchmark::kMillisecond);

} // namespace
