// Winning, losing, pausing and leaving through the scenario runner: the real buttons, the back key, calls.
#include <gtest/gtest.h>

#include "app/scenario.hpp"
#include "scenario_run.hpp"

using namespace bg;

namespace {
nlohmann::json run(const std::string& text) {
    return tests::runScenarioText(text);
}

// Both arguments are pasted into the text as they stand: actions is a run of JSON objects parted
// by commas, without the brackets, and inspect is a whole JSON array. The fixed seed gives each
// test the same board, so two runs differ only by what these two say.
std::string arcade(const std::string& actions, const std::string& inspect = "[]") {
    // As a replay: no title or hint pages first, play begins at once.
    return R"({"level": 7, "level_file": "arcade_rows.xml", "seed": 3, "replay": true, "inspect": )" +
           inspect + R"(, "actions": [)" + actions + "]}";
}

// Matches the part anywhere within a line, so a test can name the fixed words of a line and leave
// out whatever follows them.
bool logHas(const nlohmann::json& r, const std::string& part) {
    for (auto& l : r["log"])
        if (l.get<std::string>().find(part) != std::string::npos) return true;
    return false;
}
} // namespace

// A puzzle2 level starts at 2000 points and a shot costs 100, so a win by the first shot leaves
// 1900. gotStars is preset to 0, so the 3 read at the end was earned in this run.
TEST(Outcome, APuzzle2LevelWithoutHoldersIsWonByItsFirstShot) {
    auto r =
        run(R"({"level": 13, "level_file": "puzzle2_no_holders.xml", "statics": {"gotStars": 0}, "actions": [
        {"call": "inventarBallSelectEx", "arg": "ball3"}, {"call": "inventarBallSelectEx", "arg": "ball3"},
        {"call": "startGame"}, {"until": "ready", "timeout": 5}, {"shoot": [384, 700]}]})");
    EXPECT_EQ(r["state"], "won");
    EXPECT_EQ(r["gotScores"], 1900);
    EXPECT_EQ(r["gotStars"], 3) << "level 13 in well under 12 s";
    EXPECT_TRUE(logHas(r, "secondsToFinish ")) << r["log"];
    // Two balls were queued and one was shot. With the other still waiting, an empty launcher
    // comes from the win and not from a queue that ran out.
    EXPECT_TRUE(r["ballShoot"].is_null()) << "a win starts no new ball";
    // Here the queue holds only the ball that is shot, so the win must count although nothing is
    // left to shoot, and scene 3 must follow within 3 s.
    auto later = run(R"({"level": 13, "level_file": "puzzle2_no_holders.xml", "actions": [
        {"call": "inventarBallSelectEx", "arg": "ball3"}, {"call": "startGame"}, {"until": "ready", "timeout": 5},
        {"shoot": [384, 700]}, {"until": "scene:3", "timeout": 3}]})");
    EXPECT_EQ(later["scene"], 3);
}

// Pausing is read from positions as well as from the flag: PauseScreen stands at x 0 while it
// shows and at -10000 when put away, and the fairy is parked at y 10000 during the pause.
TEST(Outcome, PauseAndResumeWithTheRealButtons) {
    const std::string inspect = R"(["PauseScreen", "fairy"])";
    auto paused = run(arcade(R"({"press": "pauseBtn"}, {"wait": 2})", inspect));
    EXPECT_EQ(paused["flags"]["paused"], true);
    EXPECT_EQ(paused["objects"]["PauseScreen"]["x"], 0);
    EXPECT_EQ(paused["objects"]["fairy"]["y"], 10000);
    auto resumed = run(arcade(
        R"({"press": "pauseBtn"}, {"press": "resumeBtn"}, {"until": "ready", "timeout": 1})", inspect));
    EXPECT_EQ(resumed["flags"]["paused"], false);
    EXPECT_EQ(resumed["objects"]["PauseScreen"]["x"], -10000);
    EXPECT_NE(resumed["objects"]["fairy"]["y"], 10000);
    // The back key pauses, and a second press resumes.
    auto back = run(arcade(R"({"key": "back"})"));
    EXPECT_EQ(back["flags"]["paused"], true);
    auto backAgain = run(arcade(R"({"key": "back"}, {"key": "back"})"));
    EXPECT_EQ(backAgain["flags"]["paused"], false);
    auto menu = run(arcade(R"({"key": "back"}, {"press": "menuBtn"})"));
    EXPECT_EQ(menu["scene"], 7);
}

// onLevelFailed is called directly, so the lose screen is tested without playing a level down to
// its loss. At 1.3 s the text is opaque and the button active; at 0.3 s a press on the button
// changes nothing and the state stays lost.
TEST(Outcome, TheLoseScreenReplaysOrLeaves) {
    const std::string inspect = R"(["youLooseText", "youLooseReplay"])";
    auto lost = run(arcade(R"({"call": "onLevelFailed"}, {"wait": 1.3})", inspect));
    EXPECT_EQ(lost["state"], "lost");
    EXPECT_EQ(lost["objects"]["youLooseText"]["alpha"], 1);
    EXPECT_EQ(lost["objects"]["youLooseReplay"]["active"], true);
    auto replayed = run(arcade(
        R"({"call": "onLevelFailed"}, {"wait": 1.3}, {"press": "youLooseReplay"}, {"wait": 0.5})", inspect));
    EXPECT_EQ(replayed["state"], "playing");
    EXPECT_EQ(replayed["objects"]["youLooseText"]["active"], false);
    EXPECT_EQ(replayed["gotScores"], 0);
    auto early = run(arcade(R"({"call": "onLevelFailed"}, {"wait": 0.3}, {"press": "youLooseReplay"})"));
    EXPECT_EQ(early["state"], "lost") << "the replay button answers once it shows";
    auto menu = run(arcade(R"({"call": "onLevelFailed"}, {"wait": 1.3}, {"press": "youLooseMenu"})"));
    EXPECT_EQ(menu["scene"], 7);
}

TEST(Outcome, TheQuitDialogAsksFirst) {
    auto open = run(arcade(
        R"({"press": "closeBtn"}, {"wait": 0.5}, {"press": "pauseBtn"}, {"shoot": [384, 700], "timeout": 1})",
        R"(["AreYouSureBackground"])"));
    EXPECT_EQ(open["objects"]["AreYouSureBackground"]["alpha"], 1);
    EXPECT_EQ(open["flags"]["paused"], false) << "the dialog catches the touches behind it";
    EXPECT_EQ(open["flags"]["shooting"], false);
    auto no = run(arcade(
        R"({"press": "closeBtn"}, {"wait": 0.5}, {"press": "no"}, {"wait": 0.5}, {"press": "pauseBtn"})"));
    EXPECT_EQ(no["flags"]["paused"], true) << "after \"no\" the buttons answer again";
    auto yes = run(arcade(R"({"press": "closeBtn"}, {"wait": 0.5}, {"press": "yes"})"));
    EXPECT_EQ(yes["scene"], 7);
    EXPECT_EQ(yes["quit"], false) << "the game's \"yes\" goes to the menu";
}

// A replay start goes straight into play, so one second is enough for one tick: scoresObtained
// falls from 100 to 99, and the number and the bottle's sprite must have followed.
TEST(Outcome, Level53sBottleRunsOnAReplayStart) {
    auto r =
        run(R"({"level": 53, "level_file": "bottle.xml", "replay": true, "inspect": ["percentNum", "bottle"],
                     "actions": [{"wait": 1.0}]})");
    EXPECT_EQ(r["scoresObtained"], 99);
    EXPECT_EQ(r["objects"]["percentNum"]["text"], "49");
    EXPECT_EQ(r["objects"]["bottle"]["sprite"], "bottle3");
    auto paused = run(R"({"level": 53, "level_file": "bottle.xml", "replay": true,
                          "actions": [{"call": "onPause"}, {"wait": 5.0}]})");
    EXPECT_EQ(paused["scoresObtained"], 100) << "no tick while paused";
    // The 5 s wait and two frames of 1/30 s make 5.067, inside the 0.01 allowed around 5.07. The
    // clock moving proves that the 100 above was held by the pause and not by a run that stood
    // still.
    EXPECT_NEAR(paused["time"]["game"].get<double>(), 5.07, 0.01) << "game time runs on";
}

// The star clock waits with the grove: a pause or the quit dialog held for 30 s on level 3 (three stars up
// to 10 s) still earns three stars; the same 30 s spent at the board does not.
TEST(Outcome, AStoppedGameKeepsItsStars) {
    struct Case {
        const char* what;
        const char* stop;
        int stars;
    };
    // Each case spends 30 s before the shot, but only the last spends it in play, far past the 10
    // s that three stars allow. It alone drops to 1 star, which also proves that the star clock
    // runs at all.
    const Case cases[] = {
        {"a pause", R"({"press": "pauseBtn"}, {"wait": 30}, {"press": "resumeBtn"})", 3},
        {"the quit dialog", R"({"press": "closeBtn"}, {"wait": 30}, {"press": "no"}, {"wait": 0.5})", 3},
        {"the back key's pause", R"({"key": "back"}, {"wait": 30}, {"press": "resumeBtn"})", 3},
        {"play", R"({"wait": 30})", 1},
    };
    for (const Case& c : cases) {
        auto r = run(
            std::string(
                R"({"level": 3, "level_file": "puzzle2_no_holders.xml", "replay": true, "statics": {"gotStars": 0},
            "actions": [{"call": "inventarBallSelectEx", "arg": "ball3"}, {"call": "inventarBallSelectEx", "arg": "ball3"},
                        {"call": "startGame"}, {"until": "ready", "timeout": 5}, )") +
            c.stop + R"(, {"until": "ready", "timeout": 5}, {"shoot": [384, 700]}]})");
        EXPECT_EQ(r["state"], "won") << c.what;
        EXPECT_EQ(r["gotStars"], c.stars) << c.what << "\n" << r["log"];
        // Game time passes 30 s in all four cases, so the stars cannot come from a plain reading
        // of it: the stopped stretches have to be left out.
        EXPECT_GT(r["time"]["game"].get<double>(), 30.0) << c.what;
    }
}
