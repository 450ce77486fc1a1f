// board_model_bench.cpp -- the rules on the board model, over a 100-ball board with specials: a copy of the
// model, one landing decided, and the auto-aim's release work (46 recent aims, each traced and its landing
// tried on a copy).
#include <benchmark/benchmark.h>

#include "board/decide_landing.hpp"
#include "board/model_fixture.hpp"
#include "geometry/projection_path.hpp"

namespace {

using namespace bg;

void BM_modelCopy(benchmark::State& st) {
    const test::ModelBoard b = test::hundredBallBoard();
    for (auto _ : st) {
        BoardModel copy = b.m;
        benchmark::DoNotOptimize(copy.balls.data());
    }
    st.counters["balls"] = b.m.size();
}
BENCHMARK(BM_modelCopy)->Unit(benchmark::kMicrosecond);

// A landing of each kind in turn, in row 13 under the board, next to the ball above it: colour groups, a
// bomb, a sweeper, a chameleon and a fireball.
void BM_decideLanding(benchmark::State& st) {
    const char* shots[] = {"ball1", "ball2", "ball7", "ball8", "ball10", "ball16", "ball3", "ball4"};
    test::ModelBoard b = test::hundredBallBoard();
    const float y = b.cellY(13);
    int i = 0, destroyed = 0, n = 0;
    for (auto _ : st) {
        const int x = 1 + i % 9;
        const std::string kind = shots[i % 8];
        b.m.at(b.m.launcher).kind = kind;
        const LandingOutcome o = decideLanding(b.m, {b.id(b.m.launcher), kind}, b.cellX(x, 13), y,
                                               b.id(b.find(x, 12)), LandingMode::Real);
        destroyed += int(o.destroyed.size());
        ++n;
        ++i;
        benchmark::DoNotOptimize(o.destroyed.data());
    }
    st.counters["balls"] = b.m.size();
    st.counters["destroyed_mean"] = n ? double(destroyed) / n : 0.0;
}
BENCHMARK(BM_decideLanding)->Unit(benchmark::kMicrosecond);

// What the release frame does for the auto-aim: each recent aim traced as a real shot and its landing tried
// on a copy of the model.
void BM_autoAimRelease(benchmark::State& st) {
    const test::ModelBoard b = test::hundredBallBoard();
    const int aims = int(st.range(0));
    const ModelBall& launcher = b.m.at(b.m.launcher);
    const Vec3 home{launcher.x, launcher.y, 0};
    for (auto _ : st) {
        float best = -1;
        for (int i = 0; i < aims; ++i) {
            const Vec3 aim{80.0f + 600.0f * float(i) / float(aims), 700.0f, 0};
            const GamePlayUtils::TraceResult r =
                GamePlayUtils::traceShot(b.m, launcher.kind, home, aim, false);
            const Vec3 land = r.points.empty() ? home : r.points.back();
            const LandingOutcome o = decideLanding(b.m, {launcher.id, launcher.kind}, land.x, land.y,
                                                   r.touched, LandingMode::Trial);
            best = std::max(best, trialCount(b.m, o));
        }
        benchmark::DoNotOptimize(best);
    }
    st.counters["balls"] = b.m.size();
    st.counters["aims"] = aims;
}
BENCHMARK(BM_autoAimRelease)->Arg(46)->Unit(benchmark::kMillisecond);

} // namespace
