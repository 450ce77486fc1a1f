// engine_fixture.hpp -- an engine on the headless platform, run frame by frame at 30 Hz.
#pragma once
#include <functional>

#include "engine/engine.hpp"
#include "platform/headless/headless_platform.hpp"

namespace bg::test {

struct EngineFixture {
    HeadlessPlatform platform;
    Engine engine{platform};
    EngineFixture() {
        engine.setFallbackBuilder([](Scene&, int) {});
        engine.loadScene(1);
        engine.applyPendingLoad();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            platform.waitFrame(30);
            InputFrame in;
            platform.pollInput(in);
            engine.frame(1.0 / 30.0, in);
        }
    }
    Scene& scene() { return engine.scene(); }
};

// A behaviour whose callbacks are given as functions.
struct Probe : Component {
    std::function<void()> onStart, onUpdate, onFixed;
    int starts = 0, updates = 0, fixeds = 0;
    void start() override {
        ++starts;
        if (onStart) onStart();
    }
    void update() override {
        ++updates;
        if (onUpdate) onUpdate();
    }
    void fixedUpdate() override {
        ++fixeds;
        if (onFixed) onFixed();
    }
};

} // namespace bg::test
