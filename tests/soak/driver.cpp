// driver.cpp -- frames and input of the headless game for the soak.
#include "soak/driver.hpp"

#include <algorithm>
#include <cmath>

#include "engine/scene.hpp"
#include "play/main_project.hpp"
#include "play/statics.hpp"
#include "scenes/scene_table.hpp"

namespace bg::soak {

Driver::Driver(float stageHeight)
    : platform(768, int(std::lround(stageHeight))), engine(platform), height_(stageHeight) {
    engine.stageHeightOverride = stageHeight;
    registerScenes(engine);
}

void Driver::startLevel(int level, bool asReplay) {
    SelectLevelStatics::levelSelected = level;
    engine.loadScene(1);
    engine.applyPendingLoad();
    // A replay as the scenario runner makes one: every hint page taken as dismissed, the level playable at
    // once.
    if (asReplay)
        if (MainProject* mp = game()) mp->treatHintsAsDismissed();
}

void Driver::frame() {
    platform.nextInput = input;
    platform.waitFrame(engine.targetFrameRate);
    InputFrame in;
    platform.pollInput(in);
    engine.frame(1.0 / engine.targetFrameRate, in);
    for (auto& t : input.touches) {
        if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved) t.phase = TouchPhase::Stationary;
        t.deltaX = t.deltaY = 0;
    }
    input.touches.erase(std::remove_if(input.touches.begin(), input.touches.end(),
                                       [](const Touch& t) { return t.phase == TouchPhase::Ended; }),
                        input.touches.end());
    input.backDown = false;
}

void Driver::down(float x, float y, bool touch) {
    if (touch) {
        input.touches.clear();
        input.touches.push_back({1, TouchPhase::Began, x, y, 0, 0});
    } else {
        input.mouseX = x;
        input.mouseY = y;
        input.mouseDown = true;
    }
}

void Driver::move(float x, float y, bool touch) {
    if (touch) {
        if (input.touches.empty()) return;
        Touch& t = input.touches.front();
        t.deltaX = x - t.x;
        t.deltaY = y - t.y;
        t.x = x;
        t.y = y;
        t.phase = TouchPhase::Moved;
    } else {
        input.mouseX = x;
        input.mouseY = y;
    }
}

void Driver::up(bool touch) {
    if (touch) {
        if (!input.touches.empty()) input.touches.front().phase = TouchPhase::Ended;
    } else {
        input.mouseDown = false;
    }
}

bool Driver::call(const std::string& name, const std::string& arg) {
    for (const char* objectName : {MainProject::kObjectName, "@SceneController"})
        if (SceneObject* o = engine.scene().find(objectName))
            for (auto& c : o->components())
                if (c->isBehaviour()) return c->callHandler(name, arg);
    return false;
}

MainProject* Driver::game() {
    return MainProject::find(engine.scene());
}

} // namespace bg::soak
