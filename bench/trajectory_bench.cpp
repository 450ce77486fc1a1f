// trajectory_bench.cpp -- one traced segment over a full board, and the whole path of a shot that rebounds
// off a wall before it lands.
#include <benchmark/benchmark.h>

#include "board/lattice.hpp"
#include "geometry/projection_path.hpp"
#include "geometry/ray_reach.hpp"
#include "geometry/trajectory.hpp"
#include "play/live_trace.hpp"
#include "play/shot_fixture.hpp"

namespace {

using namespace bg;

// Rows 1..rows of cells filled with plain colours, and the launcher ball of `shot` kind.
void fillBoard(test::ShotFixture& f, int rows, const char* shot) {
    for (int y = 1; y <= rows; ++y)
        for (int x = 1; x <= lattice::rowCells(y); ++x)
            f.cell("ball" + std::to_string(1 + (x + 2 * y) % 5), x, y);
    f.launcher(shot);
}

void BM_getNextPoint(benchmark::State& st, const char* shot, bool forDrawingLines) {
    test::ShotFixture f(1024);
    fillBoard(f, int(st.range(0)), shot);
    const Vec3 s{384, 91, 0}, aim{300, 700, 0};
    for (auto _ : st) {
        GamePlayUtils::LiveTrace trace;
        const GamePlayUtils::LogicPoint q =
            GamePlayUtils::getNextPoint(f.game, s, aim, forDrawingLines, trace);
        benchmark::DoNotOptimize(q);
    }
    st.counters["balls"] = double(f.game.balls.size());
}
// 12 rows and the launcher are 103 balls, 20 rows 171.
BENCHMARK_CAPTURE(BM_getNextPoint, shot, "ball1", false)->Arg(12)->Arg(20);
BENCHMARK_CAPTURE(BM_getNextPoint, aimLine, "ball1", true)->Arg(12)->Arg(20);
BENCHMARK_CAPTURE(BM_getNextPoint, laser, "ball14", false)->Arg(12)->Arg(20);

void BM_getProjecPath(benchmark::State& st) {
    test::ShotFixture f(1024);
    fillBoard(f, int(st.range(0)), "ball1");
    std::size_t points = 0;
    for (auto _ : st) {
        const std::vector<Vec3> path = GamePlayUtils::traceLive(f.game, {484, 191, 0}, false).points;
        points = path.size();
        benchmark::DoNotOptimize(path.data());
    }
    st.counters["balls"] = double(f.game.balls.size());
    st.counters["points"] = double(points);
}
BENCHMARK(BM_getProjecPath)->Arg(6)->Arg(8)->Arg(12)->Arg(20)->Unit(benchmark::kMicrosecond);

// A shot that rebounds off both walls before it lands: 12 rows (103 balls) on the 3:4 stage, 20 rows (171
// balls) on the tallest phone stage, where they hang as high above the launcher.
// The second argument 1 has every ball get the exact contact test, as before the far balls were skipped.
void BM_getProjecPathRebounds(benchmark::State& st, bool forDrawingLines) {
    const int rows = int(st.range(0));
    GamePlayUtils::traceSkipsFarBalls = st.range(1) == 0;
    test::ShotFixture f(rows > 12 ? 1708.0f : 1024.0f);
    fillBoard(f, rows, "ball1");
    std::size_t points = 0;
    for (auto _ : st) {
        const std::vector<Vec3> path =
            GamePlayUtils::traceLive(f.game, {484, 120, 0}, forDrawingLines).points;
        points = path.size();
        benchmark::DoNotOptimize(path.data());
    }
    GamePlayUtils::traceSkipsFarBalls = true;
    st.counters["balls"] = double(f.game.balls.size());
    st.counters["points"] = double(points);
}
BENCHMARK_CAPTURE(BM_getProjecPathRebounds, shot, false)
    ->ArgsProduct({{12, 20}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_getProjecPathRebounds, aimLine, true)
    ->ArgsProduct({{12, 20}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

} // namespace
