// screens_fixture.hpp -- the game's scenes on the headless driver, with a save folder of the test's own;
// and the scenario runner with an optional shared save folder.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "app/scenario.hpp"
#include "base/log.hpp"
#include "engine/sound_gain.hpp"
#include "platform/headless/headless_driver.hpp"
#include "play/main_project.hpp"
#include "prefs/secured_player_prefs.hpp"
#include "presentation/input_util.hpp"
#include "scenes/scene_table.hpp"
#include "screens/screen_controller.hpp"
#include "tree_paths.hpp"

namespace bg::test {

inline const std::string kScreensData = bg::testDataFolder() + "/screens";

// A folder of its own for each user, removed at the end.
struct TempFolder {
    std::filesystem::path path;
    explicit TempFolder(const std::string& tag) {
        static int n = 0;
        path = std::filesystem::temp_directory_path() /
               ("bg-screens-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// Runs a scenario (JSON text); `dataDir` shares a save between runs, as two starts of the game would.
inline nlohmann::json runScenarioText(const std::string& text,
                                      std::optional<std::string> dataDir = std::nullopt) {
    std::string error;
    auto s = parseScenario(text, kScreensData, error);
    EXPECT_TRUE(s) << error << "\n" << text;
    if (!s) return {};
    s->dataDir = std::move(dataDir);
    InputUtil::resetForTests();
    SoundGain::set(1, 1);
    auto r = runScenario(*s, error);
    EXPECT_EQ(error, "") << text;
    return r;
}

inline bool logHas(const nlohmann::json& r, const std::string& part) {
    for (auto& l : r["log"])
        if (l.get<std::string>().find(part) != std::string::npos) return true;
    return false;
}

// The save folder of a test's engine: made before the engine, removed after it.
struct EngineSaveFolder {
    TempFolder data{"engine"};
};

// The scenes on an engine driven frame by frame, with the back key and the mouse under the test's control.
struct ScreensEngine : EngineSaveFolder, HeadlessDriver {
    // A stage of height H: the screen is the stage at one pixel a unit.
    explicit ScreensEngine(float H = 1024) : HeadlessDriver(H) {
        clearLog();
        InputUtil::resetForTests();
        SoundGain::set(1, 1);
        MainProject::setLevelFileOverride("");
        SecuredPlayerPrefs::resetInstance();
        SecuredPlayerPrefs::setDataFolder(data.path.string());
        SecuredPlayerPrefs::SetSecretKey(SecuredPlayerPrefs::gameKeyPhrase());
        registerScenes(engine);
    }
    ~ScreensEngine() {
        SecuredPlayerPrefs::resetInstance();
        SoundGain::set(1, 1);
    }
    void load(int scene) {
        engine.loadScene(scene);
        engine.applyPendingLoad();
        frame(); // the scene starts
    }
    int scene() { return engine.scene().buildIndex(); }
    SceneObject* find(const std::string& name) { return engine.scene().find(name); }
    template <class T> T* controller() {
        auto* o = engine.scene().find(ScreenController::kObjectName);
        return o ? o->getComponent<T>() : nullptr;
    }
    bool call(const std::string& handler, const std::string& arg = {}) {
        ScreenController* c = ScreenController::find(engine.scene());
        return c && c->callHandler(handler, arg);
    }
    // A tap at the centre of the named object (the headless screen is the stage at one pixel a unit).
    void tapObject(const std::string& name) {
        SceneObject* o = find(name);
        ASSERT_NE(o, nullptr) << name;
        tap(o->position().x, o->position().y);
    }
};

} // namespace bg::test
