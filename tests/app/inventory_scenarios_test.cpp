// The book through the scenario runner: real taps on the panel's buttons, and what the result reports of
// the queue and the stock.
#include <gtest/gtest.h>

#include "app/scenario.hpp"
#include "scenario_run.hpp"

using namespace bg;

namespace {
nlohmann::json run(const std::string& text) {
    return tests::runScenarioText(text);
}

// Level 8 on the stock puzzle, as after its opening; `actions` follow the book's opening.
std::string book(const std::string& actions, const std::string& inspect = "[]", bool replay = true) {
    // The comma before `actions` is added only when there are some, so an empty string still gives
    // valid JSON. `inspect` goes in as raw text and must itself be a JSON array of object names.
    return R"({"level": 8, "level_file": "stock_puzzle.xml", "replay": )" +
           std::string(replay ? "true" : "false") + R"(, "inspect": )" + inspect +
           R"(, "actions": [{"press": "bottom_book"}, {"wait": 0.6})" +
           (actions.empty() ? "" : ", " + actions) + "]}";
}

nlohmann::json stock(std::initializer_list<std::pair<const char*, const char*>> entries) {
    // Started as an array so that no entries give [] and not null. The comparison with a result is
    // exact: the order of the slots matters, and counts are strings, which lets "infinite" stand
    // beside numbers.
    nlohmann::json j = nlohmann::json::array();
    for (auto& [k, c] : entries)
        j.push_back({{"kind", k}, {"count", c}});
    return j;
}
} // namespace

TEST(BookScenarios, TheQueueShowsTwentySlotsAndTheStockItsLabels) {
    auto r = run(book(
        R"({"press": "btnBall2"}, {"press": "btnBall2"}, {"press": "btnBall1"}, {"press": "btnBall4"})"));
    // Stops on a wrong size, since indexing a non-const json array past its end would grow it with
    // nulls and blur the failures below.
    ASSERT_EQ(r["queue"].size(), 20u);
    EXPECT_EQ(r["queue"][0], "ball2");
    EXPECT_EQ(r["queue"][1], "ball2");
    EXPECT_EQ(r["queue"][2], "ball1");
    // The fourth press was btnBall4, whose slot holds ball2 as well: the queue names the kind and
    // not the slot.
    EXPECT_EQ(r["queue"][3], "ball2");
    for (int i = 4; i < 20; ++i)
        EXPECT_EQ(r["queue"][i], "empty") << i;
    // The two slots with ball2 are counted apart: two presses of btnBall2 leave 1 in the second
    // slot, while one press of btnBall4 leaves 0 in the fourth.
    EXPECT_EQ(r["stock"], stock({{"ball1", "infinite"}, {"ball2", "1"}, {"ball3", "2"}, {"ball2", "0"}}));
    EXPECT_EQ(r["flags"]["inventarMode"], true);
}

TEST(BookScenarios, StartNeedsTwoBallsThenPlaysThem) {
    auto one = run(book(R"({"press": "btnBall3"}, {"wait": 0.5})", R"(["startBtn", "undoBtn"])"));
    EXPECT_EQ(one["objects"]["startBtn"]["active"], false);
    EXPECT_EQ(one["objects"]["undoBtn"]["active"], true);
    auto two = run(book(R"({"press": "btnBall3"}, {"press": "btnBall3"}, {"wait": 0.5}, {"press": "startBtn"},
                          {"until": "ready", "timeout": 3})"));
    EXPECT_EQ(two["flags"]["levelStarted"], true);
    EXPECT_EQ(two["ballShoot"]["kind"], "ball3");
    EXPECT_EQ(two["nextBall"], "ball3");
    EXPECT_EQ(two["flags"]["inventarMode"], false);
    // Slot three shows 2 while untouched, as in the first test. Two queued balls bring it to 0,
    // and starting the level does not give them back.
    EXPECT_EQ(two["stock"][2]["count"], "0");
}

TEST(BookScenarios, SlotFourComesToTheFrontAndUndoGivesBack) {
    auto r = run(
        book(R"({"press": "btnBall1"}, {"press": "btnBall2"}, {"press": "btnBall3"}, {"press": "btnBall4"},
                        {"press": "useBall4"}, {"press": "undoBtn"})"));
    // b1 b2 b3 b2 -> b2 b1 b2 b3; the undo takes the last (ball3) back.
    EXPECT_EQ(r["queue"][0], "ball2");
    EXPECT_EQ(r["queue"][1], "ball1");
    EXPECT_EQ(r["queue"][2], "ball2");
    EXPECT_EQ(r["queue"][3], "empty");
    // ball3 fell from 2 to 1 when queued and is back at 2 after the undo. The fourth slot stays at
    // 0, so moving its ball to the front returns nothing to the stock.
    EXPECT_EQ(r["stock"], stock({{"ball1", "infinite"}, {"ball2", "2"}, {"ball3", "2"}, {"ball2", "0"}}));
}

TEST(BookScenarios, ArcadeLevelsHaveNoBookAndPagesHoldTheFirstShots) {
    auto r = run(R"({"level": 2, "level_file": "pair.xml", "actions": [{"press": "bottom_book"}, {"wait": 3},
                     {"shoot": [384, 700]}]})");
    EXPECT_EQ(r["flags"]["inventarMode"], false);
    EXPECT_EQ(r["flags"]["levelStarted"], false) << "level 2 shows its pages first";
    // The shot comes 3 s in, while the pages are still up, and leaves no path.
    EXPECT_TRUE(r["lastPath"].empty());
    auto later = run(R"({"level": 2, "level_file": "pair.xml", "actions": [{"wait": 2.2},
                         {"call": "onHintOk"}, {"wait": 1}, {"call": "onHintOk"}, {"wait": 1},
                         {"until": "ready", "timeout": 2}]})");
    EXPECT_EQ(later["flags"]["levelStarted"], true);
    // The second OK comes after 2.2 + 1 = 3.2 s of waiting, so a start above 3.0 can't belong to
    // the first OK at 2.2 s.
    EXPECT_GT(later["time"]["startsCurrentTiming"].get<double>(), 3.0) << "the clock starts at the last OK";
}

// With one ball queued there is no start: a word says that it takes two; it goes with the second ball and
// comes back with an undo, and the closed book shows none.
TEST(BookScenarios, OneQueuedBallSaysThatTwoAreNeeded) {
    const struct {
        const char* what;
        const char* actions;
        bool shown;
    } cases[] = {
        {"the book open, nothing queued", R"({"wait": 0.5})", false},
        {"one ball", R"({"press": "btnBall3"}, {"wait": 0.5})", true},
        {"two balls", R"({"press": "btnBall3"}, {"press": "btnBall1"}, {"wait": 0.5})", false},
        {"two, then an undo",
         R"({"press": "btnBall3"}, {"press": "btnBall1"}, {"wait": 0.5}, {"press": "undoBtn"}, {"wait": 0.5})",
         true},
        {"one, then the book shut",
         R"({"press": "btnBall3"}, {"wait": 0.5}, {"press": "hideBtn"}, {"wait": 1})", false},
    };
    for (const auto& c : cases) {
        auto r = run(book(c.actions, R"(["inventarNeedTwo"])"));
        EXPECT_EQ(r["objects"]["inventarNeedTwo"]["active"], c.shown) << c.what;
        // The wording is checked for a shown label alone, and just for the lower-case word "two",
        // so the rest of the sentence may change.
        if (c.shown)
            EXPECT_NE(r["objects"]["inventarNeedTwo"]["text"].get<std::string>().find("two"),
                      std::string::npos)
                << c.what;
    }
}
