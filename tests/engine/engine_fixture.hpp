// engine_fixture.hpp -- an engine on the headless driver with an empty scene, run frame by frame at 30 Hz.
#pragma once
#include <functional>

#include "platform/headless/headless_driver.hpp"

namespace bg::test {

struct EngineFixture : HeadlessDriver {
    EngineFixture() {
        engine.setFallbackBuilder([](Scene&, int) {});
        engine.loadScene(1);
        engine.applyPendingLoad();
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
