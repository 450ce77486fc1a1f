// trajectory_bench.cpp -- one traced segment over a full board, and the whole path of a shot that rebounds
// off a wall before it lands.
#include <benchmark/benchmark.h>

#include "geometry/projection_path.hpp"
#include "geometry/shot_fixture.hpp"
#include "geometry/trajectory.hpp"

namespace {

using namespace bg;

// Rows 1..rows of cells filled with plain colours, and the launcher ball of `shot` kind.
void fillBoard(test::ShotFixture& f, int rows, const char* shot) {
    for (int y = 1; y <= rows; ++y)
        for (int x = 1; x <= (y % 2 ? 9 : 8); ++x) f.cell("ball" + std::to_string(1 + (x + 2 * y) % 5), x, y);
    f.launcher(shot);
}

void BM_getNextPoint(benchmark::State& st, const char* shot, bool forDrawingLines) {
    test::ShotFixture f(1024);
    fillBoard(f, int(st.range(0)), shot);
    const Vec3 s{384, 91, 0}, aim{300, 700, 0};
    for (auto _ : st) {
        const GamePlayUtils::LogicPoint q = GamePlayUtils::getNextPoint(f.game, s, aim, forDrawingLines);
        benchmark::DoNotOptimize(q);
    }
    st.counters["balls"] = double(f.game.balls.size());
}
BENCHMARK_CAPTURE(BM_getNextPoint, shot, "ball1", false)->Arg(12);
BENCHMARK_CAPTURE(BM_getNextPoint, aimLine, "ball1", true)->Arg(12);
BENCHMARK_CAPTURE(BM_getNextPoint, laser, "ball14", false)->Arg(12);

void BM_getProjecPath(benchmark::State& st) {
    test::ShotFixture f(1024);
    fillBoard(f, int(st.range(0)), "ball1");
    std::size_t points = 0;
    for (auto _ : st) {
        const std::vector<Vec3> path = GamePlayUtils::getProjecPath(f.game, {484, 191, 0}, false);
        points = path.size();
        benchmark::DoNotOptimize(path.data());
    }
    st.counters["balls"] = double(f.game.balls.size());
    st.counters["points"] = double(points);
}
BENCHMARK(BM_getProjecPath)->Arg(6)->Arg(8);

} // namespace
