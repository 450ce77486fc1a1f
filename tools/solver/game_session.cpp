// game_session.cpp -- the headless game driven action by action, as the scenario runner drives it.
#include "game_session.hpp"

#include "base/log.hpp"
#include "engine/random.hpp"
#include "scenes/scene_table.hpp"

namespace bg::levels {

// Turns JSON actions into input and frames on a headless driver, and answers questions about the
// game from whatever scene is loaded. The constructor only registers the scenes, so start() has to
// run before actions have a game to act on. After that, apply() feeds the driver one action at a
// time, while won(), lost() and elapsed() read the state through game().
GameSession::GameSession(float stageHeight) : driver_(stageHeight) {
    registerScenes(driver_.engine);
}

void GameSession::start(int level, const std::string& levelFile, unsigned seed, bool replay) {
    clearLog();
    // The seed, level and file override are set before the scene loads, so that its set-up already
    // finds them.
    seedRandom(seed);
    SelectLevelStatics::levelSelected = level;
    MainProject::setLevelFileOverride(levelFile);
    driver_.engine.loadScene(scenes::Game);
    driver_.engine.applyPendingLoad();
    // A replay as the scenario runner makes one: every hint page taken as dismissed, the book at hand.
    if (replay)
        if (auto* mp = game()) mp->treatHintsAsDismissed();
    // Runs after the hints are dismissed, so the first frame already sees them gone.
    driver_.frame();
}

MainProject* GameSession::game() {
    // Looked up on every call and not stored, since a scene load can replace the object; callers
    // must handle null.
    return MainProject::find(driver_.engine.scene());
}

bool GameSession::won() {
    auto* mp = game();
    // With no game in the scene both won() and lost() are false, so a false won() does not mean a
    // loss.
    return mp && mp->levelWon;
}

bool GameSession::lost() {
    auto* mp = game();
    return mp && mp->gameLost;
}

float GameSession::elapsed() {
    auto* mp = game();
    return mp ? driver_.engine.time() - mp->startsCurrentTiming : 0;
}

void GameSession::frames(long long n) {
    driver_.frames(n);
}

void GameSession::settle(double timeout) {
    driver_.runUntil(
        [this] {
            MainProject* mp = game();
            // A vanished game ends the wait too. Running out of time is not reported, so callers
            // have to check the state themselves.
            return !mp || mp->readyToAim() || mp->levelWon || mp->gameLost;
        },
        driver_.framesIn(timeout));
}

// The first key that matches decides, so an action holding both "down" and "up" only presses.
bool GameSession::apply(const nlohmann::json& a) {
    if (a.contains("down")) {
        driver_.down(a["down"][0].get<float>(), a["down"][1].get<float>());
        driver_.frame();
    } else if (a.contains("move")) {
        driver_.move(a["move"][0].get<float>(), a["move"][1].get<float>());
        driver_.frame();
    } else if (a.contains("up")) {
        driver_.up();
        driver_.frame();
    } else if (a.contains("wait")) {
        driver_.seconds(a["wait"].get<double>());
    } else if (a.contains("frames")) {
        frames(a["frames"].get<long long>());
    } else if (a.contains("call")) {
        MainProject* mp = game();
        // A refused call returns before any frame runs.
        if (!mp || !mp->callHandler(a["call"].get<std::string>(), a.value("arg", std::string())))
            return false;
        driver_.frame();
    } else if (a.contains("until")) {
        const std::string what = a["until"].get<std::string>();
        // An unknown target is rejected here, before any time is spent waiting.
        if (what != "ready" && what != "won" && what != "lost") return false;
        driver_.runUntil(
            [this, &what] {
                MainProject* mp = game();
                // Unlike in settle(), a missing game does not end this wait. Reaching the timeout
                // still makes apply() return true.
                return what == "ready" ? mp && mp->readyToAim()
                       : what == "won" ? mp && mp->levelWon
                                       : mp && mp->gameLost;
            },
            driver_.framesIn(a.value("timeout", 30.0)));
    } else if (a.contains("shoot")) {
        driver_.tap(a["shoot"][0].get<float>(), a["shoot"][1].get<float>());
        settle(a.value("timeout", 30.0));
    } else {
        return false;
    }
    return true;
}

bool GameSession::applyAll(const nlohmann::json& actions) {
    // Stops at the first failing action; those before it stay applied.
    for (const auto& a : actions)
        if (!apply(a)) return false;
    return true;
}

} // namespace bg::levels
