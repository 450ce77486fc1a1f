#include "screens/line_playback.hpp"

#include <cmath>

#include "base/log.hpp"
#include "engine/engine.hpp"
#include "engine/scene.hpp"
#include "play/main_project.hpp"

namespace bg {

namespace {
// A ball that is not ready after this many frames will not be: the line stops there.
constexpr int kPatienceFrames = 30 * 30;
} // namespace

LinePlayback::LinePlayback(const std::string& actions) {
    actions_ = nlohmann::json::parse(actions, nullptr, false);
    // A whole scenario carries its actions in a list of its own.
    if (actions_.is_object() && actions_.contains("actions")) actions_ = nlohmann::json(actions_["actions"]);
    if (!actions_.is_array()) {
        debugLog("the line to play back is not a list of actions");
        actions_ = nlohmann::json::array();
    }
}

void LinePlayback::update() {
    if (finished_) return;
    MainProject* mp = MainProject::find(scene());
    if (!mp) return;
    if (mp->levelEnded() || next_ >= actions_.size()) {
        finished_ = true;
        return;
    }
    if (waitFrames_ > 0) {
        --waitFrames_;
        return;
    }
    const nlohmann::json& a = actions_[next_];
    const int rate = engine().targetFrameRate;
    if (!a.is_object()) {
        ++next_;
    } else if (a.contains("call") && a["call"].is_string()) {
        const std::string arg = a.contains("arg") && a["arg"].is_string() ? a["arg"].get<std::string>() : "";
        mp->callHandler(a["call"].get<std::string>(), arg);
        ++next_;
    } else if (a.contains("wait") && a["wait"].is_number()) {
        waitFrames_ = int(std::lround(a["wait"].get<double>() * rate));
        ++next_;
    } else if (a.contains("frames") && a["frames"].is_number_integer()) {
        waitFrames_ = int(a["frames"].get<long long>());
        ++next_;
    } else if (a.contains("until") || a.contains("shoot")) {
        // Both wait for a ball in the launcher; a shot then flies where the line aims.
        if (!mp->readyToAim()) {
            if (++patience_ > kPatienceFrames) {
                debugLog("the line's shot " + std::to_string(next_) + " found no ball ready");
                finished_ = true;
            }
            return;
        }
        patience_ = 0;
        if (a.contains("shoot") && a["shoot"].is_array() && a["shoot"].size() == 2 &&
            a["shoot"][0].is_number() && a["shoot"][1].is_number())
            mp->releaseShot({a["shoot"][0].get<float>(), a["shoot"][1].get<float>(), 0});
        ++next_;
    } else {
        ++next_;
    }
}

} // namespace bg
