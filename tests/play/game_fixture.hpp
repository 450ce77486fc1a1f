// game_fixture.hpp -- the real game scene on the headless driver, over a level file written by the test.
#pragma once
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "base/log.hpp"
#include "engine/random.hpp"
#include "platform/headless/headless_driver.hpp"
#include "play/main_project.hpp"
#include "prefs/secured_player_prefs.hpp"
#include "scenes/scene_table.hpp"

namespace bg::test {

struct GameFixture : HeadlessDriver {
    std::filesystem::path dir;

    explicit GameFixture(float H = 1024) : HeadlessDriver(H) {
        registerScenes(engine);
        clearLog();
        dir = std::filesystem::temp_directory_path() /
              ("bg_game_" + std::to_string(::getpid()) + "_" + std::to_string(counter()++));
        std::filesystem::create_directories(dir);
        // What the game saves (a leaving scene's progress, the device id) goes to the test's own folder.
        previousDataFolder_ = SecuredPlayerPrefs::dataFolder();
        SecuredPlayerPrefs::setDataFolder(dir.string());
    }
    ~GameFixture() {
        SecuredPlayerPrefs::setDataFolder(previousDataFolder_);
        MainProject::setLevelFileOverride("");
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string previousDataFolder_;
    static int& counter() {
        static int n = 0;
        return n;
    }

    // Starts the game scene on `xml` as level `level`; `before` runs on the controller before its set-up.
    MainProject* start(const std::string& xml, int level = 7, std::function<void(MainProject&)> before = {},
                       bool replay = false) {
        const auto file = dir / "level.xml";
        std::ofstream(file) << xml;
        MainProject::setLevelFileOverride(file.string());
        return startLevel(level, before, replay);
    }
    MainProject* startLevel(int level, std::function<void(MainProject&)> before = {}, bool replay = false) {
        SelectLevelStatics::levelSelected = level;
        engine.loadScene(1);
        engine.applyPendingLoad();
        MainProject* mp = MainProject::find(engine.scene());
        if (mp && replay) mp->treatHintsAsDismissed();
        if (mp && before) before(*mp);
        frames(1);
        return MainProject::find(engine.scene());
    }
    bool logHas(const std::string& part) const {
        for (auto& l : logLines())
            if (l.text.find(part) != std::string::npos) return true;
        return false;
    }
};

} // namespace bg::test
