/*
 * Runs the game loop: a frame turns elapsed seconds into whole ticks, runs the fixed steps that
 * have come due, updates the scene, and last of all swaps in a scene asked for through
 * loadScene(). The scene holds pointers to the two clocks kept here. Its sounds go out through a
 * gain wrapper around the platform, and a list of live engines answers current().
 */
#include "engine/engine.hpp"

#include <algorithm>
#include <cmath>

#include "base/log.hpp"
#include "engine/visuals.hpp"

namespace bg {
namespace {
// The engines alive, the newest last: an engine made and ended while another runs (a search that plays the
// level on a game of its own) gives "current" back to the one that was running.
std::vector<Engine*>& liveEngines() {
    static std::vector<Engine*> live;
    return live;
}
} // namespace

Engine::Engine(Platform& platform) : platform_(&platform) {
    gained_ = std::make_unique<GainedPlatform>(platform);
    platform_ = gained_.get();
    realStart_ = platform.realSeconds();
    scene_ = std::make_unique<Scene>(*this, &timeNow_, &realNow_);
    liveEngines().push_back(this);
}

Engine::~Engine() {
    // The scene goes first, while the platform wrapper and this engine's place in the list still
    // exist, because components may use them as they end; AudioSource stops its sounds then.
    scene_.reset();
    auto& live = liveEngines();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

Engine* Engine::current() {
    const auto& live = liveEngines();
    return live.empty() ? nullptr : live.back();
}

void Engine::setSceneBuilder(int buildIndex, SceneBuilder build) {
    builders_[buildIndex] = std::move(build);
}

void Engine::loadScene(int buildIndex) {
    // Only the index is kept, so the last of several requests in a frame wins.
    pending_ = buildIndex;
}

float Engine::stageHeightFor(int screenW, int screenH) const {
    if (stageHeightOverride > 0) return stageHeightOverride;
    if (screenW <= 0 || screenH <= 0) return 1024;
    // Portrait phones are taller than 3:4; wider windows are letterboxed at 3:4.
    const float h = 768.0f * float(screenH) / float(screenW);
    // A 1080x1920 screen gives 1365; a 1920x1080 one works out at 432 and is raised to 1024.
    return std::clamp(std::floor(h), 1024.0f, 1708.0f);
}

void Engine::applyPendingLoad() {
    if (pending_ < 0) return;
    const int index = pending_;
    // Cleared before the builder runs, so a loadScene() made by the builder survives and is
    // applied after the next frame.
    pending_ = -1;
    scene_->unload(index);
    // The camera is made before the builder is called, so the builder can already find and change
    // it.
    auto* cameraObject = scene_->create("Main Camera");
    auto* cam = cameraObject->addComponent<Camera>();
    cam->height = stageHeightFor(platform_->screenWidth(), platform_->screenHeight());
    auto it = builders_.find(index);
    if (it != builders_.end())
        it->second(*scene_);
    else if (fallback_)
        fallback_(*scene_, index);
    else
        errorLog("no scene with build index " + std::to_string(index));
}

void Engine::frame(double seconds, const InputFrame& input) {
    previousInput_ = std::move(input_);
    input_ = input;
    const double capped = std::clamp(seconds, 0.0, 1.0 / 3.0);
    const std::int64_t dt = std::int64_t(std::llround(capped * double(kTicksPerSecond)));
    ticks_ += dt;
    ++frames_;
    deltaTime_ = float(double(dt) / double(kTicksPerSecond));
    realNow_ = platform_->realSeconds() - realStart_;

    scene_->startPending();
    // After a stall capped at 1000 ticks with nothing left over, 16 steps are due: 6 are dropped,
    // 10 run, and 40 ticks carry over.
    const std::int64_t due = (ticks_ - fixedTicks_) / kTicksPerFixedStep;
    if (due > kMaxStepsPerFrame)
        fixedTicks_ += (due - kMaxStepsPerFrame) * kTicksPerFixedStep; // drop the backlog
    // Leftover ticks wait for the next frame, so frames of 100 ticks run 1, 2 and 2 steps, then
    // repeat.
    while (fixedTicks_ + kTicksPerFixedStep <= ticks_) {
        fixedTicks_ += kTicksPerFixedStep;
        timeNow_ = double(fixedTicks_) / double(kTicksPerSecond);
        ++fixedSteps_;
        scene_->fixedStep();
    }
    timeNow_ = double(ticks_) / double(kTicksPerSecond);
    scene_->update();
    scene_->lateTick(deltaTime_);
    scene_->endOfFrame(timeNow_);
    // Loading waits until here so that no scene is replaced while its own updates are running.
    if (pending_ >= 0) applyPendingLoad();
}

DrawList Engine::drawList() const {
    DrawList list;
    if (auto* cam = scene_->camera()) {
        list.stageWidth = cam->width;
        list.stageHeight = cam->height;
    }
    scene_->collectDrawList(list);
    return list;
}

} // namespace bg
