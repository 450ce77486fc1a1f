// game_session.cpp -- the headless game driven action by action, as the scenario runner drives it.
#include "game_session.hpp"

#include <algorithm>
#include <cmath>

#include "base/log.hpp"
#include "engine/random.hpp"
#include "scenes/scene_table.hpp"

namespace bg::levels {

GameSession::GameSession(float stageHeight)
    : platform_(768, int(std::lround(stageHeight))), engine_(platform_) {
    engine_.stageHeightOverride = stageHeight;
    registerScenes(engine_);
}

void GameSession::start(int level, const std::string& levelFile, unsigned seed, bool replay) {
    clearLog();
    seedRandom(seed);
    SelectLevelStatics::levelSelected = level;
    MainProject::setLevelFileOverride(levelFile);
    engine_.loadScene(scenes::Game);
    engine_.applyPendingLoad();
    // A replay as the scenario runner makes one: every hint page taken as dismissed, the book at hand.
    if (replay)
        if (auto* mp = MainProject::find(engine_.scene())) mp->treatHintsAsDismissed();
    frame();
}

MainProject* GameSession::game() {
    return MainProject::find(engine_.scene());
}

bool GameSession::won() {
    auto* mp = game();
    return mp && mp->levelWon;
}

bool GameSession::lost() {
    auto* mp = game();
    return mp && mp->gameLost;
}

float GameSession::elapsed() {
    auto* mp = game();
    return mp ? engine_.time() - mp->startsCurrentTiming : 0;
}

void GameSession::frame() {
    platform_.nextInput = input_;
    platform_.waitFrame(engine_.targetFrameRate);
    InputFrame in;
    platform_.pollInput(in);
    engine_.frame(1.0 / engine_.targetFrameRate, in);
    input_.backDown = false;
}

void GameSession::frames(long long n) {
    for (long long i = 0; i < n && !engine_.quitRequested(); ++i)
        frame();
}

void GameSession::pointer(float x, float y, int what) {
    input_.mouseX = x;
    input_.mouseY = y;
    if (what == 0) input_.mouseDown = true;
    if (what == 2) input_.mouseDown = false;
    frame();
}

void GameSession::settle(double timeout) {
    const long long limit = std::llround(timeout * engine_.targetFrameRate);
    for (long long i = 0; i < limit && !engine_.quitRequested(); ++i) {
        MainProject* mp = game();
        if (!mp || mp->readyToAim() || mp->levelWon || mp->gameLost) return;
        frame();
    }
}

bool GameSession::apply(const nlohmann::json& a) {
    if (a.contains("down")) {
        pointer(a["down"][0].get<float>(), a["down"][1].get<float>(), 0);
    } else if (a.contains("move")) {
        pointer(a["move"][0].get<float>(), a["move"][1].get<float>(), 1);
    } else if (a.contains("up")) {
        pointer(input_.mouseX, input_.mouseY, 2);
    } else if (a.contains("wait")) {
        frames(std::llround(a["wait"].get<double>() * engine_.targetFrameRate));
    } else if (a.contains("frames")) {
        frames(a["frames"].get<long long>());
    } else if (a.contains("call")) {
        MainProject* mp = game();
        if (!mp || !mp->callHandler(a["call"].get<std::string>(), a.value("arg", std::string())))
            return false;
        frame();
    } else if (a.contains("until")) {
        const std::string what = a["until"].get<std::string>();
        const long long limit = std::llround(a.value("timeout", 30.0) * engine_.targetFrameRate);
        for (long long i = 0; i < limit && !engine_.quitRequested(); ++i) {
            MainProject* mp = game();
            bool done = false;
            if (what == "ready")
                done = mp && mp->readyToAim();
            else if (what == "won")
                done = mp && mp->levelWon;
            else if (what == "lost")
                done = mp && mp->gameLost;
            else
                return false;
            if (done) break;
            frame();
        }
    } else if (a.contains("shoot")) {
        const float x = a["shoot"][0].get<float>(), y = a["shoot"][1].get<float>();
        pointer(x, y, 0);
        pointer(x, y, 2);
        settle(a.value("timeout", 30.0));
    } else {
        return false;
    }
    return true;
}

bool GameSession::applyAll(const nlohmann::json& actions) {
    for (const auto& a : actions)
        if (!apply(a)) return false;
    return true;
}

} // namespace bg::levels
