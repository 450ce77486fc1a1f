// The short notes about the saved progress as the player sees them: a plate that fades in over the menu or
// the game, stays a moment and fades out, and never stops play.
#include <gtest/gtest.h>

#include <fstream>

#include "prefs/secured_player_prefs.hpp"
#include "presentation/notice_toast.hpp"
#include "screens_fixture.hpp"

using namespace bg;
using namespace bg::test;

namespace {

// A data folder whose save is nothing the game can read.
void damageSave(const TempFolder& data) {
    std::ofstream(data.path / "SecuredPlayerPrefs.json", std::ios::binary)
        << "not a save at all, 32 bytes....";
}

std::string inspectAfter(int scene, double seconds) {
    return R"({"level": 2, "replay": true, "start_scene": )" + std::to_string(scene) +
           R"(, "inspect": ["noticeToast", "noticeText"], "actions": [{"wait": )" + std::to_string(seconds) +
           "}]}";
}

} // namespace

TEST(Notice, ProgressThatCannotBeReadIsToldOnTheMenuAndInTheGame) {
    const std::string text(SecuredPlayerPrefs::NOTICE_UNREADABLE);
    for (int scene : {7, 1}) {
        SCOPED_TRACE(scene);
        TempFolder data("unreadable");
        damageSave(data);
        auto shown = runScenarioText(inspectAfter(scene, 1.5), data.path.string());
        ASSERT_EQ(shown["scene"], scene);
        EXPECT_EQ(shown["notices"], nlohmann::json::array({text}));
        EXPECT_EQ(shown["objects"]["noticeText"]["text"], text);
        EXPECT_GT(shown["objects"]["noticeToast"]["alpha"].get<float>(), 0.99f);
        EXPECT_TRUE(shown["objects"]["noticeToast"]["active"].get<bool>());

        // A moment later it has faded away; nothing waited for it.
        damageSave(data);
        auto later = runScenarioText(
            inspectAfter(scene, NoticeToast::FADE_IN + NoticeToast::HOLD + NoticeToast::FADE_OUT + 0.5),
            data.path.string());
        EXPECT_EQ(later["objects"]["noticeToast"]["alpha"], 0.0f);
        EXPECT_EQ(later["objects"]["noticeText"]["text"], "");
    }
}

TEST(Notice, ANoteGoesOnShowingWhenTheScreenChanges) {
    TempFolder data("across");
    damageSave(data);
    // From the menu to level selection half a second after the note began.
    auto r = runScenarioText(R"({"level": 2, "start_scene": 7, "inspect": ["noticeToast", "noticeText"],
        "actions": [{"wait": 0.5}, {"call": "onLoadGame"}, {"wait": 1}]})",
                             data.path.string());
    EXPECT_EQ(r["scene"], 2);
    EXPECT_EQ(r["objects"]["noticeText"]["text"], std::string(SecuredPlayerPrefs::NOTICE_UNREADABLE));
    EXPECT_GT(r["objects"]["noticeToast"]["alpha"].get<float>(), 0.99f);
}

TEST(Notice, AGoodSaveShowsNoNote) {
    TempFolder data("good");
    runScenarioText(R"({"level": 1, "start_scene": 2, "prefs": {"levelsLoaded": 4}})", data.path.string());
    auto r = runScenarioText(inspectAfter(7, 1.5), data.path.string());
    EXPECT_TRUE(r["notices"].empty()) << r["notices"];
    EXPECT_EQ(r["objects"]["noticeToast"]["alpha"], 0.0f);
}
