// Playing with keys and a pad through the scenario runner: the aim the arrows turn, its shot against a
// drag's, a level won from the menu with keys alone, the focus ring's order, and Escape's answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "app/scenario.hpp"
#include "play/main_project.hpp"
#include "scenario_run.hpp"
#include "tree_paths.hpp"

using namespace bg;

namespace {
nlohmann::json run(const std::string& text) {
    return tests::runScenarioText(text);
}

// `actions` follows a comma and so must hold at least one action; `extra` goes in right after the
// seed and needs a leading comma of its own. The fixed seed lets two runs be compared shot for
// shot.
std::string level1(const std::string& actions, const std::string& extra = "") {
    return R"({"level": 1, "replay": true, "seed": 1)" + extra +
           R"(, "actions": [{"until": "ready", "timeout": 10}, )" + actions + "]}";
}

std::string arcade(const std::string& actions) {
    return R"({"level": 7, "level_file": "arcade_rows.xml", "seed": 3, "replay": true, "actions": [{"until": "ready", "timeout": 5}, )" +
           actions + "]}";
}

// The presses that turn the key aim from `angle` to the one nearest `wanted`: whole coarse steps, then fine.
nlohmann::json turnTo(float& angle, float wanted) {
    // The angle grows to the left, so a positive difference is turned with left. Steps are 2.5
    // degrees coarse and 0.25 fine, as the KeyAim cases show. From 90 to 81.4 the difference is
    // -8.6: three coarse steps right make -7.5, the remaining -1.1 rounds to four fine ones, and
    // the aim ends at 81.5.
    nlohmann::json acts = nlohmann::json::array();
    const float d = wanted - angle;
    // The cast cuts toward zero, so the coarse steps stop short of `wanted` and the fine ones go
    // on in the same direction.
    const int coarse = int(d / MainProject::KEY_TURN_STEP);
    const int fine =
        int(std::lround((d - float(coarse) * MainProject::KEY_TURN_STEP) / MainProject::KEY_FINE_TURN_STEP));
    // The key gives the direction, so the hold is a plain count. A count of zero is left out
    // because the parser refuses a hold of 0.
    if (coarse != 0) acts.push_back({{"key", coarse > 0 ? "left" : "right"}, {"hold", std::abs(coarse)}});
    if (fine != 0)
        acts.push_back({{"key", fine > 0 ? "left" : "right"}, {"hold", std::abs(fine)}, {"fine", true}});
    // Keeps the angle really reached, not `wanted`, so rounding does not add up from shot to shot.
    // KEY_AIM_MIN and KEY_AIM_MAX are not looked at here: `wanted` has to lie between them, or
    // `angle` drifts from the game's aim.
    angle += float(coarse) * MainProject::KEY_TURN_STEP + float(fine) * MainProject::KEY_FINE_TURN_STEP;
    return acts;
}

// What a shot leaves behind, to compare two ways of aiming it.
void expectSameShot(const nlohmann::json& a, const nlohmann::json& b, const std::string& what) {
    // Both reports must carry these four fields, since a missing key may not be read with [] from
    // a const json. Equality is exact, with no tolerance on the path.
    EXPECT_EQ(a["gotScores"], b["gotScores"]) << what;
    EXPECT_EQ(a["balls"], b["balls"]) << what;
    EXPECT_EQ(a["lastPath"], b["lastPath"]) << what;
    EXPECT_EQ(a["destroyed"], b["destroyed"]) << what;
}
} // namespace

TEST(KeyAim, StartsStraightUpTurnsAtASteadyRateAndKeepsItsAngleBetweenShots) {
    auto still = run(level1(R"({"frames": 2})"));
    EXPECT_EQ(still["keyAim"]["angle"], 90.0);
    EXPECT_EQ(still["keyAim"]["x"], 384.0) << "straight up from the launcher";
    // Rows start from 90. One count of hold turns 2.5 degrees, or 0.25 when fine: pad left 2, then
    // fine right 3, gives 90 + 5 - 0.75 = 94.25. The stick scales the coarse step by its tilt,
    // positive to the right: 4 x 2.5 x 0.5 = 5 takes the aim to 85. A hold of 60 asks for 150
    // degrees, past either limit.
    struct Case {
        const char* actions;
        float angle;
    } cases[] = {
        {R"({"key": "left", "hold": 4})", 100.0f},
        {R"({"key": "right", "hold": 4})", 80.0f},
        {R"({"key": "right", "hold": 4, "fine": true})", 89.0f},
        {R"({"pad": "left", "hold": 2}, {"pad": "right", "hold": 3, "fine": true})", 94.25f},
        {R"({"pad": "stick", "tilt": 0.5, "hold": 4})", 85.0f},
        {R"({"pad": "stick", "tilt": -1, "hold": 2})", 95.0f},
        // Near flat the aim stops at its limit.
        {R"({"key": "right", "hold": 60})", MainProject::KEY_AIM_MIN},
        {R"({"key": "left", "hold": 60})", MainProject::KEY_AIM_MAX},
    };
    for (const Case& c : cases) {
        auto r = run(level1(c.actions));
        EXPECT_FLOAT_EQ(r["keyAim"]["angle"].get<float>(), c.angle) << c.actions;
        EXPECT_EQ(r["keyAim"]["active"], true) << c.actions;
    }
    // After a shot the next ball waits at the same angle.
    auto after =
        run(level1(R"({"key": "left", "hold": 6}, {"key": "space"}, {"until": "ready", "timeout": 10})"));
    EXPECT_EQ(after["gotScores"].is_number(), true);
    // Six steps of 2.5 from 90 give 105. The script has waited for the next ball, so this is the
    // aim kept after the shot.
    EXPECT_FLOAT_EQ(after["keyAim"]["angle"].get<float>(), 105.0f);
    // The angle would be 105 without a shot too, so the check above needs this one beside it.
    EXPECT_FALSE(after["lastPath"].empty()) << "the key shot flew";
}

TEST(KeyAim, AKeyAimAndADragAtTheSameAngleShootTheSameShot) {
    // Each aim waits out the auto-aim's memory (1.55 s) before the shot, as a drag held there would.
    const char* turns[] = {
        R"({"key": "right", "hold": 11}, {"key": "right", "hold": 3, "fine": true})",
        R"({"key": "left", "hold": 3})",
        R"({"key": "left", "hold": 27}, {"key": "left", "hold": 5, "fine": true})",
        R"({"key": "right", "hold": 32})",
        R"({"pad": "stick", "tilt": -0.37, "hold": 9})",
    };
    for (const char* turn : turns) {
        auto keys = run(level1(std::string(turn) +
                               R"(, {"wait": 1.6}, {"key": "space"}, {"until": "ready", "timeout": 10})"));
        // Two empty paths would compare equal, so a key shot that did not fly must stop the test
        // here.
        ASSERT_FALSE(keys["lastPath"].empty()) << turn;
        // Where the key aim aimed, and the same angle from the level's start again for the drag.
        auto aimed = run(level1(turn));
        const float x = aimed["keyAim"]["x"], y = aimed["keyAim"]["y"];
        auto drag = run(level1(R"({"wait": 1.6}, {"shoot": [)" + std::to_string(x) + ", " +
                               std::to_string(y) + R"(]}, {"until": "ready", "timeout": 10})"));
        expectSameShot(keys, drag, turn);
        // The pad's A shoots the same shot as Space.
        auto pad = run(level1(std::string(turn) +
                              R"(, {"wait": 1.6}, {"pad": "a"}, {"until": "ready", "timeout": 10})"));
        expectSameShot(keys, pad, turn);
    }
    // In an arcade level with new rows too, at the near-flat limit.
    auto keys = run(arcade(
        R"({"key": "left", "hold": 40}, {"wait": 1.6}, {"key": "enter"}, {"until": "ready", "timeout": 10})"));
    auto aimed = run(arcade(R"({"key": "left", "hold": 40})"));
    auto drag = run(arcade(
        R"({"wait": 1.6}, {"shoot": [)" + std::to_string(aimed["keyAim"]["x"].get<float>()) + ", " +
        std::to_string(aimed["keyAim"]["y"].get<float>()) + R"(]}, {"until": "ready", "timeout": 10})"));
    expectSameShot(keys, drag, "arcade, near flat");
}

TEST(KeyAim, TheAutoAimWeighsTheKeysRecentAimsAsADragsMoves) {
    // Shot at once after turning, the aims of the turn are recent: the release takes the best of them, as
    // for a drag that passed the same points.
    auto keys =
        run(level1(R"({"key": "right", "hold": 18}, {"key": "space"}, {"until": "ready", "timeout": 10})"));
    auto late = run(level1(
        R"({"key": "right", "hold": 18}, {"wait": 1.6}, {"key": "space"}, {"until": "ready", "timeout": 10})"));
    // The turn runs from 90 down to 45. The late shot has outwaited the 1.55 s memory and goes
    // where the aim ended, while the quick one may take an earlier angle. The strict comparison
    // needs level 1 with this seed to offer a better target on the way.
    EXPECT_GT(keys["gotScores"].get<int>(), late["gotScores"].get<int>())
        << "an aim of the turn burst more than its end";
    // Rebuilds the turn as a drag: it goes down straight above the launcher, at the starting angle
    // of 90, then passes the aim point of each of the 18 steps. A separate run for each hold
    // length reads that point, from 87.5 degrees at one step to 45 at 18.
    std::string moves = R"({"down": [384, 1023]})";
    for (int i = 1; i <= 18; ++i) {
        const std::string turn = R"({"key": "right", "hold": )" + std::to_string(i) + "}";
        auto at = run(level1(turn));
        moves += R"(, {"move": [)" + std::to_string(at["keyAim"]["x"].get<float>()) + ", " +
                 std::to_string(at["keyAim"]["y"].get<float>()) + "]}";
    }
    // One frame and no wait before the release, so the moves are still within the auto-aim's
    // memory, as they were for the key shot.
    auto drag = run(level1(moves + R"(, {"frames": 1}, {"up": true}, {"until": "ready", "timeout": 10})"));
    expectSameShot(keys, drag, "a turn shot at once");
}

TEST(Keys, ALevelIsWonWithKeysAloneFromTheMenu) {
    std::ifstream in(bg::sourceTree() + "/data/solutions/level1.json");
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    const auto solution = nlohmann::json::parse(text.str());
    // The menu's Enter plays level 1; its title, then one Enter for each hint page.
    nlohmann::json actions = {{{"key", "enter"}}, {{"wait", 3}}};
    // The page count is asked of the game, so a page added to level 1 does not break the script.
    for (std::size_t p = 0; p < MainProject::hintPagesOf(1).size(); ++p) {
        actions.push_back({{"key", "enter"}});
        actions.push_back({{"wait", 1.5}});
    }
    actions.push_back({{"until", "ready"}, {"timeout", 10}});
    // The key aim starts at 90 and stays where a shot left it, so `angle` follows the game's aim
    // from one shot to the next and each turn is relative to it.
    float angle = 90;
    int shots = 0;
    for (const auto& a : solution["actions"]) {
        if (!a.contains("shoot")) continue;
        const float x = a["shoot"][0], y = a["shoot"][1];
        // The angle in degrees from the launcher at (384, 91) to the point aimed at. For (684,
        // 391) both differences are 300, which gives 45, and turnTo from 90 then holds right for
        // 18.
        const float wanted = std::atan2(y - 91.0f, x - 384.0f) * 180.0f / 3.14159265f;
        for (auto& t : turnTo(angle, wanted))
            actions.push_back(t);
        // Lets the auto-aim forget the angles passed on the turn, or the shot could leave at one
        // of those instead.
        actions.push_back({{"wait", 1.6}});
        actions.push_back({{"key", "space"}});
        actions.push_back({{"until", "ready"}, {"timeout", 10}});
        ++shots;
    }
    // Scene 7 is the menu. Level 6 is named here while the score is looked for under LevelScore1,
    // which shows that the menu's button chose the level and not the scenario.
    const nlohmann::json scenario = {{"level", 6}, {"start_scene", 7}, {"seed", 1}, {"actions", actions}};
    auto r = run(scenario.dump());
    EXPECT_EQ(r["scene"], 3) << "the level-complete screen";
    EXPECT_EQ(r["prefs"]["LevelScore1"], r["gotScores"]);
    EXPECT_GT(r["gotScores"].get<int>(), 0);
    EXPECT_EQ(r["prefs"]["levelsLoaded"], 2);
    EXPECT_GT(shots, 5);
    // Looks through the finished script, so that no pointer action or direct call can slip in and
    // win the level in place of the keys.
    for (const auto& a : actions)
        EXPECT_FALSE(a.contains("down") || a.contains("shoot") || a.contains("press") || a.contains("call"));
}

TEST(Focus, TheMenuAndTheLevelCompleteScreenInScreenOrder) {
    auto menu = run(R"({"level": 1, "start_scene": 7, "actions": [{"wait": 1}]})");
    const nlohmann::json menuOrder = {"playBtn", "levelsBtn", "createBtn", "highScoresBtn",
                                      "helpBtn", "soundBtn",  "musicBtn",  "closeBtn"};
    EXPECT_EQ(menu["focus"]["stops"], menuOrder);
    EXPECT_EQ(menu["focus"]["name"], "playBtn") << "play is where the menu's focus starts";
    EXPECT_EQ(menu["focus"]["visible"], false) << "no ring until a key is used";
    // The first press shows the ring where it is, the next ones walk the order and wrap round.
    auto shown = run(R"({"level": 1, "start_scene": 7, "actions": [{"wait": 1}, {"key": "down"}]})");
    EXPECT_EQ(shown["focus"]["name"], "playBtn");
    EXPECT_EQ(shown["focus"]["visible"], true);
    // Tab first brings up the ring on playBtn, then i presses move it on by one each, down and
    // right in turn, as both mean next here. With i = 3 it ends on highScoresBtn; with i = 8 the
    // remainder is 0 and it is back on playBtn.
    for (std::size_t i = 1; i <= menuOrder.size(); ++i) {
        std::string acts = R"({"wait": 1}, {"key": "tab"})";
        for (std::size_t k = 0; k < i; ++k)
            acts += k % 2 ? R"(, {"key": "right"})" : R"(, {"pad": "down"})";
        auto r = run(R"({"level": 1, "start_scene": 7, "actions": [)" + acts + "]}");
        EXPECT_EQ(r["focus"]["name"], menuOrder[i % menuOrder.size()]) << i << " steps";
    }
    auto back = run(
        R"({"level": 1, "start_scene": 7, "actions": [{"wait": 1}, {"key": "up"}, {"key": "shift+tab"}]})");
    EXPECT_EQ(back["focus"]["name"], "closeBtn") << "back from the first wraps to the last";
    // The first of the five downs shows the ring, the other four move it from playBtn to index 4,
    // helpBtn.
    auto help = run(
        R"({"level": 1, "start_scene": 7, "actions": [{"wait": 1}, {"key": "down"}, {"key": "down"}, {"key": "down"}, {"key": "down"}, {"key": "down"}, {"key": "enter"}, {"wait": 1}]})");
    EXPECT_EQ(help["scene"], 6) << "Enter presses the focused button (help)";

    // Level selection: the open levels of the page shown (the locked ones take no press), newest first in
    // focus.
    auto levels =
        run(R"({"level": 1, "start_scene": 2, "prefs": {"levelsLoaded": 5}, "actions": [{"wait": 1}]})");
    const nlohmann::json levelOrder = {"level1",  "level2",  "level3",  "level4",  "level5",
                                       "menuBtn", "prevBtn", "nextBtn", "closeBtn"};
    EXPECT_EQ(levels["focus"]["stops"], levelOrder);
    EXPECT_EQ(levels["focus"]["name"], "level5");
    auto played = run(
        R"({"level": 1, "start_scene": 2, "prefs": {"levelsLoaded": 5}, "actions": [{"wait": 1}, {"key": "enter"}, {"wait": 1}]})");
    EXPECT_EQ(played["scene"], 1);
    EXPECT_EQ(played["levelSelected"], 5);

    const std::string complete =
        R"({"level": 4, "start_scene": 3, "statics": {"gotScores": 900, "gotStars": 2}, "actions": [{"wait": 6})";
    auto lc = run(complete + "]}");
    const nlohmann::json lcOrder = {"closeBtn", "menu", "replay", "next"};
    EXPECT_EQ(lc["focus"]["stops"], lcOrder);
    EXPECT_EQ(lc["focus"]["name"], "next");
    // The first left shows the ring on next, the second moves it to replay, which A presses.
    auto prev = run(complete + R"(, {"key": "left"}, {"key": "left"}, {"pad": "a"}, {"wait": 1}]})");
    EXPECT_EQ(prev["scene"], 1) << "A on replay plays the level again";
    EXPECT_EQ(prev["levelSelected"], 4);
    auto next = run(complete + R"(, {"key": "enter"}, {"wait": 1}]})");
    EXPECT_EQ(next["scene"], 1);
    EXPECT_EQ(next["levelSelected"], 5);
}

TEST(Focus, TheGameScenesButtonsAndTheBoard) {
    // In play the focus rests on the board: the arrows aim. Up moves it to the band's buttons.
    auto play = run(level1(R"({"frames": 1})"));
    EXPECT_EQ(play["focus"]["board"], true);
    // Unlike in the menu, the first press already moves: it leaves the board and shows the ring on
    // closeBtn.
    auto band = run(level1(R"({"key": "up"})"));
    EXPECT_EQ(band["focus"]["name"], "closeBtn");
    EXPECT_EQ(band["focus"]["visible"], true);
    auto pause = run(level1(R"({"key": "up"}, {"key": "left"}, {"key": "enter"})"));
    EXPECT_EQ(pause["flags"]["paused"], true) << "Enter on the pause button pauses";
    EXPECT_EQ(pause["focus"]["name"], "resumeBtn");
    const nlohmann::json panel = {"pauseSoundBtn", "pauseMusicBtn", "resumeBtn", "replayBtn", "menuBtn"};
    EXPECT_EQ(pause["focus"]["stops"], panel);
    auto resumed = run(level1(R"({"key": "back"}, {"pad": "a"})"));
    EXPECT_EQ(resumed["flags"]["paused"], false);
    EXPECT_EQ(resumed["focus"]["board"], true) << "back on the board after the panel";
    // The first up shows the ring on resumeBtn, the next two go back over pauseMusicBtn to
    // pauseSoundBtn.
    auto sound =
        run(level1(R"({"key": "back"}, {"key": "up"}, {"key": "up"}, {"key": "up"}, {"key": "enter"})"));
    EXPECT_EQ(sound["prefs"]["soundOn"], 0) << "the pause panel's sound switch";
    auto music = run(level1(R"({"key": "back"}, {"press": "pauseMusicBtn"})"));
    EXPECT_EQ(music["prefs"]["musicOn"], 0) << "the pause panel's music switch";
    auto lost = run(arcade(R"({"call": "onLevelFailed"}, {"wait": 1.3}, {"key": "enter"}, {"wait": 0.5})"));
    EXPECT_EQ(lost["state"], "playing") << "the lose screen's focus starts on replay";
}

TEST(Focus, APuzzlesBookQueueAndStartByKeys) {
    // Level 11 as a replay: the book first (the stop after the board), then the stock, the queue and start.
    const std::string open =
        R"({"level": 11, "replay": true, "seed": 1, "actions": [{"wait": 3}, {"key": "down"}, {"key": "enter"}, {"wait": 2})";
    auto panel = run(open + "]}");
    EXPECT_EQ(panel["flags"]["inventarMode"], true) << "Enter on the book opened it";
    EXPECT_EQ(panel["focus"]["name"], "btnBall1") << "the panel's focus starts on its first stock";
    // Two of the first kind, then one of the second, then along the row to start.
    auto queued = run(
        open + R"(, {"key": "enter"}, {"key": "enter"}, {"key": "right"}, {"pad": "a"}, {"wait": 0.5}]})");
    const nlohmann::json firstThree = {"ball1", "ball1", "ball2"};
    EXPECT_EQ(
        nlohmann::json(std::vector<nlohmann::json>(queued["queue"].begin(), queued["queue"].begin() + 3)),
        firstThree);
    // Read after the balls are queued, because startBtn is not active before two are in the queue.
    const auto& stops = queued["focus"]["stops"];
    const auto at = std::find(stops.begin(), stops.end(), "startBtn");
    ASSERT_NE(at, stops.end()) << stops;
    // One Tab for each stop from btnBall2, where the ring stands, up to startBtn. Counting on the
    // reported order means a stop added between them needs no change here; btnBall2 must come
    // before startBtn.
    const auto from = std::find(stops.begin(), stops.end(), "btnBall2");
    std::string walk;
    for (auto i = from; i != at; ++i)
        walk += R"(, {"key": "tab"})";
    auto started =
        run(open + R"(, {"key": "enter"}, {"key": "enter"}, {"key": "right"}, {"pad": "a"}, {"wait": 0.5})" +
            walk + R"(, {"key": "enter"}, {"until": "ready", "timeout": 10}, {"wait": 1}]})");
    EXPECT_EQ(started["flags"]["inventarMode"], false) << started["focus"];
    EXPECT_EQ(started["flags"]["levelStarted"], true);
    EXPECT_EQ(started["focus"]["board"], true) << "back on the board to aim";
}

TEST(Escape, ResumesAPauseAnswersADialogAndNeverStacks) {
    // `scene` is where the script must end: 1 is the game, 3 level complete, 7 the menu. `paused`
    // is compared for scene 1 alone, and `dialog` tells whether a yes/no dialog is still up.
    struct Case {
        const char* what;
        std::string scenario;
        int scene;
        bool paused;
        bool dialog;
    } cases[] = {
        {"a paused level resumes", arcade(R"({"key": "back"}, {"key": "back"})"), 1, false, false},
        {"B pauses", arcade(R"({"pad": "b"})"), 1, true, false},
        {"the game's dialog answers no, no pause under it",
         arcade(R"({"press": "closeBtn"}, {"key": "back"}, {"wait": 1})"), 1, false, false},
        {"the dialog stays alone", arcade(R"({"press": "closeBtn"}, {"call": "onPause"})"), 1, false, true},
        {"no dialog over the pause", arcade(R"({"key": "back"}, {"call": "onClose"})"), 1, true, false},
        {"the menu opens its dialog",
         R"({"level": 1, "start_scene": 7, "actions": [{"wait": 1}, {"key": "back"}]})", 7, false, true},
        {"the menu's dialog answers no",
         R"({"level": 1, "start_scene": 7, "actions": [{"wait": 1}, {"key": "back"}, {"key": "back"}]})", 7,
         false, false},
        {"level complete's dialog answers no",
         R"({"level": 4, "start_scene": 3, "actions": [{"wait": 6}, {"press": "closeBtn"}, {"key": "back"}]})",
         3, false, false},
    };
    for (const Case& c : cases) {
        auto r = tests::runScenarioText(c.scenario);
        EXPECT_EQ(r["scene"], c.scene) << c.what;
        EXPECT_EQ(r["quit"], false) << c.what;
        if (c.scene == 1) EXPECT_EQ(r["flags"]["paused"], c.paused) << c.what;
        // A dialog that is up holds the focus on its "no" and takes no other stop.
        const nlohmann::json dialogStops = {"yes", "no"};
        // Compares two truths, so a row fails both when its dialog is missing and when one is up
        // that should not be.
        EXPECT_EQ(r["focus"]["stops"] == dialogStops, c.dialog) << c.what << " " << r["focus"]["stops"];
        if (c.dialog) EXPECT_EQ(r["focus"]["name"], "no") << c.what;
    }
}

TEST(Wheel, ScrollsTheHighScoresAndHelpPagesAndTurnsTheLevelPages) {
    for (int scene : {4, 6}) {
        const std::string start = R"({"level": 1, "start_scene": )" + std::to_string(scene) +
                                  R"(, "inspect": ["Background"], "actions": [{"wait": 0.5})";
        auto still = run(start + "]}");
        auto down = run(start + R"(, {"wheel": -2}]})");
        auto back = run(start + R"(, {"wheel": -2}, {"wheel": 2}]})");
        const float y0 = still["objects"]["Background"]["y"], y1 = down["objects"]["Background"]["y"];
        // Two notches move the page by 120, so one is worth 60, and y grows as the page goes up.
        EXPECT_FLOAT_EQ(y1, y0 + 120) << "scene " << scene << ": scrolling down lifts the page";
        EXPECT_FLOAT_EQ(back["objects"]["Background"]["y"].get<float>(), y0) << scene;
        // At 60 a notch, 500 would be 30000 units. The end is checked by scrolling 3 more and
        // finding the same y, so the test fixes no page length.
        auto far = run(start + R"(, {"wheel": -500}]})");
        auto farther = run(start + R"(, {"wheel": -500}, {"wheel": -3}]})");
        EXPECT_EQ(far["objects"]["Background"]["y"], farther["objects"]["Background"]["y"])
            << "stops at the page's end";
    }
    auto next = run(
        R"({"level": 1, "start_scene": 2, "inspect": ["levelsHolder"], "actions": [{"wait": 0.5}, {"wheel": -1}, {"wait": 1}]})");
    EXPECT_FLOAT_EQ(next["objects"]["levelsHolder"]["x"].get<float>(), -481.2f) << "page 2";
    // Two of 0.4 sum to 0.8, less than the whole notch that turns a page, so the holder stays at
    // the first page's 384.
    auto small = run(
        R"({"level": 1, "start_scene": 2, "inspect": ["levelsHolder"], "actions": [{"wait": 0.5}, {"wheel": 0.4}, {"wheel": 0.4}, {"wait": 1}]})");
    EXPECT_FLOAT_EQ(small["objects"]["levelsHolder"]["x"].get<float>(), 384.0f)
        << "a touchpad's little scroll is not a page yet";
    // The third 0.4 brings the sum to 1.2 and turns one page back.
    auto added = run(
        R"({"level": 1, "start_scene": 2, "inspect": ["levelsHolder"], "actions": [{"wait": 0.5}, {"wheel": 0.4}, {"wheel": 0.4}, {"wheel": 0.4}, {"wait": 1}]})");
    EXPECT_FLOAT_EQ(added["objects"]["levelsHolder"]["x"].get<float>(), -4180.0f)
        << "it adds up: the page before the first is the sixth";
}

TEST(Fullscreen, F11AndAltEnterSwitchItAndTheSaveKeepsIt) {
    auto on = run(R"({"level": 1, "start_scene": 7, "actions": [{"key": "f11"}]})");
    EXPECT_EQ(on["fullscreen"], true);
    EXPECT_EQ(on["prefs"]["fullscreen"], 1);
    auto off = run(R"({"level": 1, "start_scene": 7, "actions": [{"key": "f11"}, {"key": "alt+enter"}]})");
    EXPECT_EQ(off["fullscreen"], false);
    EXPECT_EQ(off["prefs"]["fullscreen"], 0);
    // A plain Enter would press the focused play button and leave scene 7.
    EXPECT_EQ(off["scene"], 7) << "Alt+Enter is no press of the focused button";
}

TEST(ScenarioKeys, MalformedKeyAndPadActionsAreRefused) {
    // Rows break one rule each: an unknown key or pad button, a hold that is not a whole number of
    // at least 1, a stick without a tilt or with one of 2 (the aim cases take -1), a tilt on a
    // key, a hold on a wait, `fine` that is not a boolean, a wheel that is not a number.
    const char* bad[] = {
        R"({"level": 1, "actions": [{"key": "q"}]})",
        R"({"level": 1, "actions": [{"pad": "x"}]})",
        R"({"level": 1, "actions": [{"key": "left", "hold": 0}]})",
        R"({"level": 1, "actions": [{"key": "left", "hold": 1.5}]})",
        R"({"level": 1, "actions": [{"pad": "stick"}]})",
        R"({"level": 1, "actions": [{"pad": "stick", "tilt": 2}]})",
        R"({"level": 1, "actions": [{"key": "left", "tilt": 0.5}]})",
        R"({"level": 1, "actions": [{"wait": 1, "hold": 3}]})",
        R"({"level": 1, "actions": [{"key": "left", "fine": 1}]})",
        R"({"level": 1, "actions": [{"wheel": "up"}]})",
    };
    for (const char* text : bad) {
        // A new string for each row, so that a message from the row before can't pass for this
        // one's. The text is parsed and no scenario is played.
        std::string error;
        EXPECT_FALSE(parseScenario(text, ".", error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}
