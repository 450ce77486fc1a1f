// board_bench.cpp -- the neighbour cache built over a full board, and a landing that cuts off a large
// cluster.
#include <benchmark/benchmark.h>

#include "board/lattice.hpp"
#include "engine/engine_fixture.hpp"
#include "engine/scene.hpp"
#include "engine/sprite_collection.hpp"
#include "play/game_play_utils.hpp"
#include "play/landing.hpp"

namespace {

using namespace bg;

float cellX(int xPos, int yPos) {
    return lattice::fileX(xPos, yPos);
}
float cellY(int yPos) {
    return lattice::fileRowY(yPos, 1024.0f);
}

struct Host : LandingHost {
    void inventarBallSelectEx(const std::string&) override {}
    void scoreTargetReached() override {}
    void ballsBurst(int) override {}
    void addGotScores(int) override {}
    SceneObject* instantiateTemplate(const std::string&) override { return nullptr; }
    void removeShakingComponent(Sprite&) override {}
};

struct Board {
    test::EngineFixture engine;
    SpriteCollection atlas;
    Stage stage{engine.scene().camera()};
    BoardState state;
    int made = 0;
    Board() {
        for (int i = 1; i <= 18; ++i)
            atlas.add({"ball" + std::to_string(i), 79, 79});
        GamePlayUtils::stage = &stage;
        GamePlayUtils::setGamePlayReference(&state);
    }
    ~Board() {
        GamePlayUtils::clearCache();
        GamePlayUtils::setGamePlayReference(nullptr);
        GamePlayUtils::stage = nullptr;
    }
    SpriteRef put(const std::string& kind, int x, int y) {
        std::string name = "b"; // built in two steps: GCC 12 warns falsely on "b" + to_string() here
        name += std::to_string(++made);
        SpriteRef s = Sprite::make(engine.scene(), name, kind, &atlas);
        s->setPosition({cellX(x, y), cellY(y), 9.9f});
        state.balls.push_back(s);
        return s;
    }
    // Rows 1..rows filled; kinds cycle so colour groups stay small.
    void fill(int rows) {
        for (int y = 1; y <= rows; ++y)
            for (int x = 1; x <= lattice::rowCells(y); ++x)
                put("ball" + std::to_string(1 + (x + 2 * y) % 5), x, y);
    }
};

void BM_initialiseAllCache(benchmark::State& st) {
    Board b;
    b.fill(int(st.range(0)));
    for (auto _ : st) {
        GamePlayUtils::initialiseAllCache();
        benchmark::DoNotOptimize(GamePlayUtils::_cacheData.size());
    }
    st.counters["balls"] = double(b.state.balls.size());
}
// A level's build: the scene before it cleared the cache when it ended, so nothing old is torn down.
void BM_initialiseAllCacheAfterClear(benchmark::State& st) {
    Board b;
    b.fill(int(st.range(0)));
    for (auto _ : st) {
        st.PauseTiming();
        GamePlayUtils::clearCache();
        st.ResumeTiming();
        GamePlayUtils::initialiseAllCache();
        benchmark::DoNotOptimize(GamePlayUtils::_cacheData.size());
    }
    st.counters["balls"] = double(b.state.balls.size());
}
BENCHMARK(BM_initialiseAllCacheAfterClear)->Arg(12)->Arg(20)->Arg(24)->Unit(benchmark::kMicrosecond);

// 12, 20 and 24 rows: 102, 170 and 204 balls.
BENCHMARK(BM_initialiseAllCache)->Arg(12)->Arg(20)->Arg(24)->Unit(benchmark::kMicrosecond);

// Row 1 is one ball6 and eight solid blocks, row 2 is ball6 with the shot landing at its left end: the burst
// takes row 2 and the ball6 of row 1, and everything below row 2 is cut off and falls.
void BM_landingCutsOffCluster(benchmark::State& st) {
    const int rows = int(st.range(0));
    std::size_t destroyed = 0, balls = 0;
    for (auto _ : st) {
        st.PauseTiming();
        auto b = std::make_unique<Board>();
        Host host;
        for (int x = 1; x <= 9; ++x)
            b->put(x == 1 ? "ball6" : "ball12", x, 1);
        for (int x = 2; x <= 8; ++x)
            b->put("ball6", x, 2);
        for (int y = 3; y <= rows; ++y)
            for (int x = 1; x <= lattice::rowCells(y); ++x)
                b->put("ball" + std::to_string(1 + (x + 2 * y) % 5), x, y);
        GamePlayUtils::initialiseAllCache();
        b->state.ballShoot = b->put("ball6", 1, 2);
        balls = b->state.balls.size();
        st.ResumeTiming();
        const LandingResult r = resolveLanding(b->state, host, nullptr);
        destroyed = r.destroyed.size();
        st.PauseTiming();
        b.reset();
        st.ResumeTiming();
    }
    st.counters["balls"] = double(balls);
    st.counters["removed"] = double(destroyed);
}
BENCHMARK(BM_landingCutsOffCluster)->Arg(12)->Arg(24)->Unit(benchmark::kMicrosecond);

} // namespace
