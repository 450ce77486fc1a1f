// engine.hpp -- the loop: scenes by build index, the 30 Hz frame with its 0.02 s fixed steps, two clocks.
// Time is counted in integer ticks of 1/3000 s so that frames (100 ticks) and steps (60) never drift.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "engine/scene.hpp"
#include "engine/sound_gain.hpp"
#include "platform/platform.hpp"

namespace bg {

class Engine {
  public:
    static constexpr std::int64_t kTicksPerSecond = 3000;
    static constexpr std::int64_t kTicksPerFixedStep = 60; // 0.02 s
    static constexpr int kMaxStepsPerFrame = 10;           // catch-up cap after a stall
    static constexpr float fixedDeltaTime = 0.02f;

    explicit Engine(Platform& platform);
    ~Engine();
    // The engine of the running game; the game's statics reach it through here.
    static Engine* current();

    Platform& platform() { return *platform_; }
    Scene& scene() { return *scene_; }

    using SceneBuilder = std::function<void(Scene&)>;
    void setSceneBuilder(int buildIndex, SceneBuilder build);
    void setFallbackBuilder(std::function<void(Scene&, int)> build) { fallback_ = std::move(build); }
    // Asks for a scene; it replaces the current one at the end of this frame.
    void loadScene(int buildIndex);
    int pendingScene() const { return pending_; }
    // Applies a pending load now (used before the first frame).
    void applyPendingLoad();

    // One frame of `seconds` (capped), with this frame's input.
    void frame(double seconds, const InputFrame& input);

    const InputFrame& input() const { return input_; }
    // The input of the frame before, for presses and releases that happen between two frames.
    const InputFrame& previousInput() const { return previousInput_; }
    // Game time: engine time since start, in seconds; during a fixed step, the time of that step.
    float time() const { return float(timeNow_); }
    double timeExact() const { return timeNow_; }
    float realtimeSinceStartup() const { return float(realNow_); }
    float deltaTime() const { return deltaTime_; }
    std::int64_t frameCount() const { return frames_; }
    std::int64_t fixedStepCount() const { return fixedSteps_; }

    int targetFrameRate = 30;
    // The stage height of scenes loaded from now on; 0 takes it from the screen's aspect.
    float stageHeightOverride = 0;
    float stageHeightFor(int screenW, int screenH) const;

    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    DrawList drawList() const;

  private:
    Platform* platform_;
    // Every sound the game starts passes the player's sound and music switches (sound_gain.hpp).
    std::unique_ptr<GainedPlatform> gained_;
    double timeNow_ = 0, realNow_ = 0;
    std::int64_t ticks_ = 0, fixedTicks_ = 0, frames_ = 0, fixedSteps_ = 0;
    double realStart_ = 0;
    float deltaTime_ = 0;
    std::unique_ptr<Scene> scene_;
    std::map<int, SceneBuilder> builders_;
    std::function<void(Scene&, int)> fallback_;
    int pending_ = -1;
    InputFrame input_, previousInput_;
    bool quitRequested_ = false;
};

} // namespace bg
