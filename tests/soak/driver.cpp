// driver.cpp -- the headless game for the soak: levels started, handlers called.
#include "soak/driver.hpp"

#include "engine/scene.hpp"
#include "play/main_project.hpp"
#include "play/statics.hpp"
#include "scenes/scene_table.hpp"

namespace bg::soak {

Driver::Driver(float stageHeight) : HeadlessDriver(stageHeight), height_(stageHeight) {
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

// The first behaviour found gives the answer, even a refusal; later ones are not tried.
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
