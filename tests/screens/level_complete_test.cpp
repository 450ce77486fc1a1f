// The level-complete screen: the best-result rules and what reaches the file, the count-up, the buttons
// and where they lead, level 54's next, and a tap that cannot move two levels.
#include <gtest/gtest.h>

#include <set>

#include "engine/visuals.hpp"
#include "presentation/audio_manager.hpp"
#include "presentation/scene_numbers.hpp"
#include "screens/level_complete.hpp"
#include "screens_fixture.hpp"

using namespace bg;
using namespace bg::test;

namespace {

std::string complete(int level, int stars, int score, const std::string& actions = "",
                     const std::string& inspect = "[]") {
    return R"({"level": )" + std::to_string(level) + R"(, "start_scene": 3, "statics": {"gotStars": )" +
           std::to_string(stars) + R"(, "gotScores": )" + std::to_string(score) + R"(}, "inspect": )" +
           inspect + R"(, "actions": [{"frames": 1})" + (actions.empty() ? "" : ", " + actions) + "]}";
}

} // namespace

// The wins share one save folder, so each row builds on what the earlier ones stored and their
// order matters. The fourth row, for instance, has to beat the 700 points kept from the second.
// The progress stays at 6, the level after 5, in every row.
TEST(LevelComplete, TheBestResultIsKeptByStarsThenScoreAndWritten) {
    TempFolder data("best");
    const struct {
        int stars, score;
        int keptStars, keptScore;
        const char* what;
    } wins[] = {
        {2, 900, 2, 900, "first win"},
        {3, 700, 3, 700, "more stars take the pair, even with fewer points"},
        {3, 650, 3, 700, "as many stars and fewer points change nothing"},
        {3, 800, 3, 800, "as many stars and more points"},
        {1, 5000, 3, 800, "fewer stars store nothing, whatever the score"},
    };
    for (const auto& w : wins) {
        runScenarioText(complete(5, w.stars, w.score), data.path.string());
        // A new start of the game reads what the file holds.
        auto r = runScenarioText(R"({"level": 1, "start_scene": 2})", data.path.string());
        EXPECT_EQ(r["prefs"]["LevelStars5"], w.keptStars) << w.what;
        EXPECT_EQ(r["prefs"]["LevelScore5"], w.keptScore) << w.what;
        EXPECT_EQ(r["prefs"]["levelsLoaded"], 6) << w.what;
    }
}

// recordResult returns true when it stored something. Level 3 has no result yet, so its first win
// is kept although the progress is already at 6. Levels 0 and 55 lie outside the range of 1 to 54
// and leave no keys behind.
TEST(LevelComplete, TheRecordRulesAndWhenTheFileIsWritten) {
    ScreensEngine g;
    using P = SecuredPlayerPrefs;
    EXPECT_TRUE(LevelComplete::recordResult(5, 2, 900));
    EXPECT_EQ(P::GetInt("levelsLoaded", 1), 6);
    EXPECT_EQ(P::GetInt("LevelStars5", 0), 2);
    EXPECT_EQ(P::GetInt("LevelScore5", 0), 900);
    EXPECT_FALSE(LevelComplete::recordResult(5, 2, 899)) << "nothing better, nothing written";
    EXPECT_TRUE(LevelComplete::recordResult(3, 1, 100)) << "a first win of level 3";
    EXPECT_EQ(P::GetInt("levelsLoaded", 1), 6) << "an earlier level does not lower the progress";
    EXPECT_FALSE(LevelComplete::recordResult(0, 3, 100));
    EXPECT_FALSE(LevelComplete::recordResult(55, 3, 100));
    EXPECT_FALSE(P::HasKey("LevelStars55"));
    EXPECT_FALSE(P::HasKey("LevelStars0"));
}

TEST(LevelComplete, AProgressRaisedByAPoorerWinIsSavedToo) {
    TempFolder data("raised");
    // Level 5 was won with three stars once, but the progress stands at 1 (an older save).
    runScenarioText(complete(5, 1, 100), data.path.string());
    auto seed =
        runScenarioText(R"({"level": 1, "start_scene": 2, "prefs": {"levelsLoaded": 1, "LevelStars5": 3,
        "LevelScore5": 900}})",
                        data.path.string());
    ASSERT_EQ(seed["prefs"]["levelsLoaded"], 1);
    // A one-star win opens level 6; the menu's reload of the file must not close it again.
    runScenarioText(complete(5, 1, 100, R"({"wait": 1}, {"call": "onMenuClicked"}, {"frames": 2})"),
                    data.path.string());
    auto r =
        runScenarioText(R"({"level": 1, "start_scene": 7, "actions": [{"frames": 2}]})", data.path.string());
    EXPECT_EQ(r["prefs"]["levelsLoaded"], 6);
    EXPECT_EQ(r["prefs"]["LevelStars5"], 3);
    EXPECT_EQ(r["prefs"]["LevelScore5"], 900);
}

TEST(LevelComplete, TheCountStep) {
    const struct {
        int score, step;
    } cases[] = {{1600, 20}, {50, 1}, {79, 1}, {80, 1}, {160, 2}, {2450, 30}, {0, 1}, {-79, 1}, {-160, -2}};
    for (const auto& c : cases)
        EXPECT_EQ(LevelComplete::countStep(c.score), c.step) << c.score;
}

TEST(LevelComplete, TheScoreCountsUpInItsStepsAndTheTickingStops) {
    for (int score : {1600, 50}) {
        ScreensEngine g;
        SelectLevelStatics::levelSelected = 5;
        LevelCompleteStatics::gotStars = 1;
        LevelCompleteStatics::gotScores = score;
        g.load(scenes::LevelComplete);
        auto* lc = g.controller<LevelComplete>();
        ASSERT_NE(lc, nullptr);
        auto* text = g.find("Score")->getComponent<TextMesh>();
        EXPECT_EQ(text->text, "") << "empty until the count begins";
        // One star: the score slides in at 0.8 s and the count begins 0.7 s later.
        g.seconds(1.4);
        EXPECT_FALSE(lc->startCount);
        std::vector<int> shown;
        long long stepsAtStart = -1, stepsAtEnd = -1;
        for (int i = 0; i < 200; ++i) {
            g.frame();
            if (lc->startCount && stepsAtStart < 0) stepsAtStart = g.engine.fixedStepCount();
            if (!text->text.empty() && (shown.empty() || std::stoi(text->text) != shown.back()))
                shown.push_back(std::stoi(text->text));
            if (!lc->startCount && !shown.empty() && stepsAtEnd < 0) stepsAtEnd = g.engine.fixedStepCount();
        }
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back(), score);
        const int step = LevelComplete::countStep(score);
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i] % step, 0) << score << ": " << shown[i];
            if (i > 0) {
                EXPECT_LE(shown[i] - shown[i - 1], 2 * step) << "at most two steps a frame";
            }
        }
        // score / step steps reach it, one more passes it and is held at it (81 for 1600, 51 for 50); the
        // frame that began the count may already have run two of them.
        EXPECT_NEAR(double(stepsAtEnd - stepsAtStart), double(score / step + 1) - 1.0, 2.0) << score;
        // The ticking played while counting and stopped with the count.
        bool ticked = false;
        for (const auto& s : g.platform.sounds())
            if (s.file == "score_tick.wav") {
                ticked = true;
                EXPECT_FALSE(s.playing) << "the count is over";
            }
        EXPECT_TRUE(ticked);
        EXPECT_TRUE(g.find("next")->activeInHierarchy()) << "the buttons come after the count";
    }
}

TEST(LevelComplete, ANegativeScoreEndsTheCountOnItsFirstStep) {
    ScreensEngine g;
    SelectLevelStatics::levelSelected = 20;
    LevelCompleteStatics::gotStars = 2;
    LevelCompleteStatics::gotScores = -100;
    g.load(scenes::LevelComplete);
    g.seconds(1.2 + 0.7 + 0.1);
    EXPECT_EQ(g.find("Score")->getComponent<TextMesh>()->text, "-100");
    EXPECT_FALSE(g.controller<LevelComplete>()->startCount);
}

TEST(LevelComplete, StarsAppearOneByOne) {
    ScreensEngine g;
    SelectLevelStatics::levelSelected = 5;
    LevelCompleteStatics::gotStars = 2;
    LevelCompleteStatics::gotScores = 500;
    g.load(scenes::LevelComplete);
    EXPECT_TRUE(g.find("star1")->activeInHierarchy());
    EXPECT_FALSE(g.find("star2")->activeInHierarchy());
    g.seconds(0.45);
    EXPECT_TRUE(g.find("star2")->activeInHierarchy());
    g.seconds(1);
    EXPECT_FALSE(g.find("star3")->activeInHierarchy()) << "two stars";
    EXPECT_FALSE(g.find("menu")->activeInHierarchy()) << "the buttons wait for the count";
}

TEST(LevelComplete, TheButtonsAndWhereTheyLead) {
    // Long enough for three stars, the slide and the count of 900, whose step is 11, so that the
    // buttons are shown before one is pressed.
    const std::string wait = R"({"wait": 4.5})";
    auto menu = runScenarioText(complete(7, 3, 900, wait + R"(, {"press": "menu"})"));
    EXPECT_EQ(menu["scene"], 7);
    auto replay = runScenarioText(complete(7, 3, 900, wait + R"(, {"press": "replay"})"));
    EXPECT_EQ(replay["scene"], 1);
    EXPECT_EQ(replay["levelSelected"], 7);
    auto next = runScenarioText(complete(7, 3, 900, wait + R"(, {"press": "next"})"));
    EXPECT_EQ(next["scene"], 1);
    EXPECT_EQ(next["levelSelected"], 8);
    auto early = runScenarioText(complete(7, 3, 900, R"({"wait": 1}, {"press": "next"}, {"frames": 2})"));
    EXPECT_EQ(early["scene"], 3) << "the buttons answer once they are shown";
    auto back = runScenarioText(complete(7, 3, 900, wait + R"(, {"key": "back"}, {"wait": 1})"));
    EXPECT_EQ(back["scene"], 3) << "the back key does nothing here";
}

// Level 54 is the last. From it, or from a number beyond it, "next" leads to scene 5 and leaves
// the selected level alone, so no level 55 is ever chosen.
TEST(LevelComplete, NextOnTheLastLevelShowsTheEnd) {
    for (int level : {54, 60}) {
        auto r = runScenarioText(complete(level, 2, 900, R"({"wait": 4.5}, {"press": "next"})"));
        EXPECT_EQ(r["scene"], 5) << level;
        EXPECT_EQ(r["levelSelected"], level) << level;
    }
}

TEST(LevelComplete, TwoQuickNextTapsMoveOneLevel) {
    for (int level : {7, 53}) {
        ScreensEngine g;
        SelectLevelStatics::levelSelected = level;
        g.load(scenes::LevelComplete);
        g.seconds(4.5);
        EXPECT_TRUE(g.call("onNextClicked"));
        EXPECT_TRUE(g.call("onNextClicked"));
        g.frame();
        EXPECT_EQ(SelectLevelStatics::levelSelected, level + 1);
        EXPECT_EQ(g.scene(), scenes::Game);
    }
}

TEST(LevelComplete, EveryLoadOfTheGameEndsTheCurrentMusic) {
    // Level complete, high scores, help and the end screen play the menu's music; a level has its own.
    const struct {
        int scene;
        const char* call;
    } cases[] = {{3, "onNextClicked"}, {3, "onReplayClicked"}, {3, "onStartGame"},
                 {4, "onStartGame"},   {6, "onStartGame"},     {5, "onStartGame"}};
    for (const auto& c : cases) {
        auto r = runScenarioText(R"({"level": 1, "level_file": "win_pair.xml", "start_scene": )" +
                                 std::to_string(c.scene) + R"(, "actions": [{"wait": 4.5}, {"call": ")" +
                                 c.call + R"("}, {"wait": 3}]})");
        ASSERT_EQ(r["scene"], 1) << c.call;
        ASSERT_FALSE(r["music"].is_null()) << c.call;
        EXPECT_EQ(r["music"]["track"], "music_world1.ogg") << "scene " << c.scene << " " << c.call;
    }
}

// "New best!" when the win takes the saved pair's place, measured against the best the level had before the
// win was recorded; a line that suits the stars won. Played through the game scene (a win of level 13 by its
// first shot, three stars) and on the screen opened on its own.
TEST(LevelComplete, NewBestAndALinePerStarCount) {
    const struct {
        const char* what;
        const char* prefs;
        bool best;
    } played[] = {
        {"a first win", "{}", false},
        {"more stars than saved", R"({"LevelStars13": 2, "LevelScore13": 5000})", true},
        {"as many stars, more points", R"({"LevelStars13": 3, "LevelScore13": 1000})", true},
        {"as many stars, as many points", R"({"LevelStars13": 3, "LevelScore13": 1900})", false},
        {"a better saved result", R"({"LevelStars13": 3, "LevelScore13": 2500})", false},
    };
    for (const auto& c : played) {
        auto r =
            runScenarioText(std::string(R"({"level": 13, "level_file": "../scenarios/puzzle2_no_holders.xml",
            "replay": true, "inspect": ["newBest", "wellDone"], "prefs": )") +
                            c.prefs + R"(, "actions": [
            {"call": "inventarBallSelectEx", "arg": "ball3"}, {"call": "inventarBallSelectEx", "arg": "ball3"},
            {"call": "startGame"}, {"until": "ready", "timeout": 5}, {"shoot": [384, 700]},
            {"until": "scene:3", "timeout": 5}, {"wait": 5}]})");
        ASSERT_EQ(r["scene"], 3) << c.what;
        EXPECT_EQ(r["gotStars"], 3) << c.what;
        EXPECT_EQ(r["gotScores"], 1900) << c.what;
        EXPECT_EQ(r["objects"]["newBest"]["active"], c.best) << c.what;
        EXPECT_EQ(r["objects"]["wellDone"]["text"], "Perfect: three stars!") << c.what;
    }
    // Opened on its own, the screen measures against the store before recording; the line follows the stars.
    const struct {
        int stars, score;
        const char* line;
        bool best;
    } shown[] = {{1, 300, "Cleared! Try it quicker", false},
                 {2, 900, "Well done!", true},
                 {3, 100, "Perfect: three stars!", true}};
    for (const auto& c : shown) {
        auto r = runScenarioText(
            R"({"level": 5, "start_scene": 3, "statics": {"gotStars": )" + std::to_string(c.stars) +
            R"(, "gotScores": )" + std::to_string(c.score) +
            R"(}, "prefs": {"LevelStars5": 1, "LevelScore5": 500}, "inspect": ["newBest", "wellDone"],
                                 "actions": [{"wait": 6}]})");
        EXPECT_EQ(r["objects"]["wellDone"]["text"], c.line) << c.stars;
        EXPECT_EQ(r["objects"]["newBest"]["active"], c.best) << c.stars;
    }
}

namespace {
// Level 13 as a "puzzle2" level without holders: its first settled shot wins it.
std::string winLevel13(const std::string& after) {
    return R"({"level": 13, "level_file": "../scenarios/puzzle2_no_holders.xml", "actions": [
        {"call": "inventarBallSelectEx", "arg": "ball3"}, {"call": "startGame"}, {"until": "ready", "timeout": 5},
        {"shoot": [384, 700]})" +
           after + "]}";
}
} // namespace

TEST(LevelComplete, AWinIsKeptWhenTheGameClosesBeforeTheScreenOpens) {
    // The game ends at the moment of the win, inside the 2.2 s before the level-complete screen.
    const struct {
        const char* after;
        int scene;
    } ends[] = {
        {"", 1}, {R"(, {"wait": 1})", 1}, {R"(, {"until": "scene:3", "timeout": 3}, {"frames": 2})", 3}};
    for (const auto& e : ends) {
        TempFolder data("closed");
        auto won = runScenarioText(winLevel13(e.after), data.path.string());
        ASSERT_EQ(won["state"].is_null() ? "" : won["state"].get<std::string>(), e.scene == 1 ? "won" : "");
        ASSERT_EQ(won["scene"], e.scene);
        auto r = runScenarioText(R"({"level": 1, "start_scene": 2})", data.path.string());
        EXPECT_EQ(r["prefs"]["LevelStars13"], 3) << e.after;
        EXPECT_EQ(r["prefs"]["LevelScore13"], 1900) << e.after;
        EXPECT_EQ(r["prefs"]["levelsLoaded"], 14) << e.after;
    }
}

TEST(LevelComplete, TheScreenShowsTheRecordedWinAndKnowsThePreviousBest) {
    TempFolder data("previous");
    runScenarioText(R"({"level": 1, "start_scene": 2, "prefs": {"LevelStars13": 2, "LevelScore13": 2500}})",
                    data.path.string());
    auto r = runScenarioText(winLevel13(R"(, {"until": "scene:3", "timeout": 3}, {"wait": 6})"),
                             data.path.string());
    EXPECT_EQ(r["scene"], 3);
    EXPECT_EQ(LevelCompleteStatics::previousStars, 2);
    EXPECT_EQ(LevelCompleteStatics::previousScore, 2500);
    EXPECT_FALSE(LevelCompleteStatics::resultRecorded) << "the screen took the recorded result";
    EXPECT_EQ(r["prefs"]["LevelStars13"], 3);
    EXPECT_EQ(r["prefs"]["LevelScore13"], 1900) << "more stars take the pair";
    // The screen itself, opened with a result nobody recorded, records it and tells the previous best too.
    runScenarioText(complete(13, 3, 2000), data.path.string());
    EXPECT_EQ(LevelCompleteStatics::previousStars, 3);
    EXPECT_EQ(LevelCompleteStatics::previousScore, 1900);
}

TEST(LevelComplete, TheCountReachesScoresNearTheLimitsOfItsNumbers) {
    // One more step past the largest score overflowed the count, which then never ended.
    for (int score : {2147483647, 2147483600, 2147483647 - 79, -2147483647 - 1}) {
        ScreensEngine g;
        SelectLevelStatics::levelSelected = 5;
        LevelCompleteStatics::gotStars = 1;
        LevelCompleteStatics::gotScores = score;
        g.load(scenes::LevelComplete);
        g.seconds(6);
        auto* lc = g.controller<LevelComplete>();
        ASSERT_NE(lc, nullptr);
        EXPECT_FALSE(lc->startCount) << score;
        EXPECT_EQ(g.find("Score")->getComponent<TextMesh>()->text, std::to_string(score));
        EXPECT_TRUE(g.find("next")->activeInHierarchy()) << score << ": the buttons come after the count";
    }
}

TEST(LevelComplete, ACountWinIsRecordedWithThePointsOfTheBallsThatWonIt) {
    // The count reaches 200 before the balls that reached it are scored: their points are part of the win.
    TempFolder data("count");
    auto r = runScenarioText(R"({"level": 53, "level_file": "count_win.xml", "replay": true,
        "actions": [{"until": "ready", "timeout": 5}, {"shoot": [384, 900]}]})",
                             data.path.string());
    ASSERT_EQ(r["state"], "won");
    ASSERT_GT(r["gotScores"].get<int>(), 0);
    auto later = runScenarioText(R"({"level": 1, "start_scene": 2})", data.path.string());
    EXPECT_EQ(later["prefs"]["LevelScore53"], r["gotScores"]);
    EXPECT_EQ(later["prefs"]["levelsLoaded"], 54);
}
