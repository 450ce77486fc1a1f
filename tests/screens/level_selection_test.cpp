// Level selection: the locks from "levelsLoaded", the swipe rule, the pages and their wrap, the guard
// during a wrap, and starting a level.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/visuals.hpp"
#include "play/level_count.hpp"
#include "presentation/audio_manager.hpp"
#include "presentation/press_handler.hpp"
#include "presentation/scene_numbers.hpp"
#include "screens/select_level.hpp"
#include "screens_fixture.hpp"

using namespace bg;
using namespace bg::test;

namespace {

// Builds a scenario that starts in scene 2 with level 6 selected, a value a test can later check
// for change. All three parameters are raw JSON pasted in as they stand: `actions` is a
// comma-separated run of objects without the outer brackets, and the comma before it is added only
// when it isn't empty, since a trailing comma would break the JSON. The leading one-frame action
// lets the scene run before the first input.
std::string selection(const std::string& prefs, const std::string& actions,
                      const std::string& inspect = "[]") {
    return R"({"level": 6, "start_scene": 2, "prefs": )" + prefs + R"(, "inspect": )" + inspect +
           R"(, "actions": [{"frames": 1})" + (actions.empty() ? "" : ", " + actions) + "]}";
}

// A swipe with the mouse from (x0, y0) to (x1, y1), held for `seconds`.
std::string swipe(float x0, float y0, float x1, float y1, double seconds = 0.4) {
    // The pointer rests at the start for the whole wait and then jumps to the end just before the
    // release, so `seconds` sets the elapsed time that the swipe rule judges. The default of 0.4
    // lies well inside the accepted span, which the rule's cases place above 0.15 and below 2.
    return R"({"down": [)" + std::to_string(x0) + ", " + std::to_string(y0) + R"(]}, {"wait": )" +
           std::to_string(seconds) + R"(}, {"move": [)" + std::to_string(x1) + ", " + std::to_string(y1) +
           R"(]}, {"up": true})";
}

} // namespace

TEST(LevelSelection, TheSwipeRule) {
    // `want` is the sign of the horizontal movement: 1 for the previous page, -1 for the next, 0
    // for no swipe. The length is measured along the diagonal: (66, 14) gives sqrt(4356 + 196),
    // about 67.5, and passes, while a flat 67 fails. The slope limit sits between 49.8/200, about
    // 13.98 degrees, and 53.6/200, just over 15.
    const struct {
        const char* what;
        float dx, dy, elapsed;
        int want;
    } cases[] = {
        {"to the right: the previous page", 200, 10, 0.4f, 1},
        {"to the left: the next page", -200, -10, 0.4f, -1},
        {"just long enough", 67.5f, 0, 0.4f, 1},
        {"67 units is too short", 67, 0, 0.4f, 0},
        {"short on x, long enough with y", 66, 14, 0.4f, 1},
        {"0.15 s is too quick", 200, 0, 0.15f, 0},
        {"just slow enough", 200, 0, 1.99f, 1},
        {"2 s is too slow", 200, 0, 2.0f, 0},
        {"14 degrees", 200, 49.8f, 0.4f, 1},
        {"15 degrees is too steep", 200, 53.6f, 0.4f, 0},
        {"steep down to the left", -200, 60, 0.4f, 0},
        {"straight up: no horizontal part", 0, 300, 0.4f, 0},
        {"no movement at all", 0, 0, 0.4f, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SelectLevel::swipeDirection(c.dx, c.dy, c.elapsed), c.want) << c.what;
}

TEST(LevelSelection, LocksFromLevelsLoaded) {
    const struct {
        int levelsLoaded;
        // The stored value is clamped to 1 .. LEVEL_COUNT, so 99 opens everything and 0 or -3
        // still leaves level 1 playable.
        int open; // levels 1 .. open have no lock and answer
    } cases[] = {{1, 1}, {27, 27}, {12, 12}, {LEVEL_COUNT, LEVEL_COUNT}, {99, LEVEL_COUNT}, {0, 1}, {-3, 1}};
    for (const auto& c : cases) {
        ScreensEngine g;
        // Stored before the scene loads, so that the screen is built from this case's value.
        SecuredPlayerPrefs::SetInt("levelsLoaded", c.levelsLoaded);
        g.load(scenes::LevelSelection);
        g.frame();
        for (int n = 1; n <= LEVEL_COUNT; ++n) {
            const std::string num = std::to_string(n);
            const bool open = n <= c.open;
            // An open level has no lock object at all, not merely a hidden one.
            EXPECT_EQ(g.find("lock" + num) == nullptr, open)
                << "levelsLoaded " << c.levelsLoaded << ", lock" << n;
            SceneObject* button = g.find("level" + num);
            ASSERT_NE(button, nullptr);
            // A locked button carries no PressHandler, so the shake and the note that answer a tap
            // on it come by another way than this component.
            EXPECT_EQ(button->getComponent<PressHandler>() != nullptr, open)
                << "levelsLoaded " << c.levelsLoaded << ", level" << n << " answers";
            EXPECT_EQ(g.find("levelStars" + num)->activeSelf(), open) << "stars of level " << n;
        }
    }
}

TEST(LevelSelection, ALockedLevelDoesNotStartAndAnOpenOneDoes) {
    auto locked =
        runScenarioText(selection(R"({"levelsLoaded": 1})", R"({"press": "level2"}, {"frames": 2})"));
    // Still in level selection and still on the scenario's own level 6: the refused press changed
    // neither.
    EXPECT_EQ(locked["scene"], 2);
    EXPECT_EQ(locked["levelSelected"], 6);
    auto open = runScenarioText(selection(R"({"levelsLoaded": 1})", R"({"press": "level1"})"));
    EXPECT_EQ(open["scene"], 1);
    EXPECT_EQ(open["levelSelected"], 1);
}

TEST(LevelSelection, PressingLevelTwelveLoadsTheGameAndEndsTheMenuMusic) {
    // onNextSet turns to page 2, and the second wait lets the slide end before level12 is pressed.
    auto r = runScenarioText(selection(
        R"({"levelsLoaded": 12})", R"({"wait": 1}, {"call": "onNextSet"}, {"wait": 1}, {"press": "level12"})",
        R"(["Music"])"));
    EXPECT_EQ(r["scene"], 1);
    EXPECT_EQ(r["levelSelected"], 12);
    EXPECT_TRUE(r["music"].is_null()) << "the menu's music is let go for the level's own";
    EXPECT_TRUE(logHas(r, "destroying ....")) << r["log"];
}

TEST(LevelSelection, TheStarsOfEachLevelShowUnderItsButton) {
    ScreensEngine g;
    // Opens all five levels looked at below, because a locked level keeps its stars inactive.
    // Levels 3 and 5 get no stored rating and must show none.
    SecuredPlayerPrefs::SetInt("levelsLoaded", 5);
    SecuredPlayerPrefs::SetInt("LevelStars1", 3);
    SecuredPlayerPrefs::SetInt("LevelStars2", 1);
    SecuredPlayerPrefs::SetInt("LevelStars4", 9); // not a rating: shown as three
    g.load(scenes::LevelSelection);
    const int want[] = {3, 1, 0, 3, 0};
    for (int n = 1; n <= 5; ++n)
        for (int i = 1; i <= 3; ++i) {
            auto* star = g.find("levelStar" + std::to_string(n) + "_" + std::to_string(i));
            ASSERT_NE(star, nullptr);
            // Stars fill from the left: level 2 with a rating of 1 shows one full star, then two
            // empty ones.
            EXPECT_EQ(star->getComponent<SpriteRenderer>()->definition(),
                      i <= want[n - 1] ? "star_full" : "star_empty")
                << "level " << n << " star " << i;
        }
}

TEST(LevelSelection, SwipesChangeThePageAndWrapBothWays) {
    const std::string inspect = R"(["levelsHolder", "title1", "title2", "title6", "Background6"])";
    // Left on page 1: page 2.
    auto next = runScenarioText(selection("{}", swipe(600, 500, 300, 490) + R"(, {"wait": 1})", inspect));
    // The holder rests at 384 on page 1, -481.2 on page 2 and -1441.7 on page 3. The steps are
    // 865.2 and 960.5, so a page's position can't be worked out from one fixed width.
    EXPECT_FLOAT_EQ(next["objects"]["levelsHolder"]["x"].get<float>(), -481.2f);
    EXPECT_EQ(next["objects"]["title2"]["alpha"], 1.0);
    EXPECT_EQ(next["objects"]["title1"]["active"], false);
    // Right on page 1: through the wrap to page 6.
    auto six = runScenarioText(selection("{}", swipe(200, 500, 500, 520) + R"(, {"wait": 1.2})", inspect));
    EXPECT_FLOAT_EQ(six["objects"]["levelsHolder"]["x"].get<float>(), -4180.0f);
    EXPECT_EQ(six["objects"]["title6"]["alpha"], 1.0);
    EXPECT_EQ(six["objects"]["Background6"]["alpha"], 1.0);
    EXPECT_EQ(six["objects"]["title1"]["active"], false);
    // And left on page 6 round to page 1.
    auto one = runScenarioText(selection("{}",
                                         swipe(200, 500, 500, 520) + R"(, {"wait": 1.2}, )" +
                                             swipe(600, 500, 300, 490) + R"(, {"wait": 1.2})",
                                         inspect));
    // Exactly the starting position again: a wrap out and back leaves no drift in the holder.
    EXPECT_FLOAT_EQ(one["objects"]["levelsHolder"]["x"].get<float>(), 384.0f);
    EXPECT_EQ(one["objects"]["title1"]["alpha"], 1.0);
    EXPECT_EQ(one["objects"]["title6"]["active"], false);
}

TEST(LevelSelection, WhatIsNoSwipe) {
    const std::string inspect = R"(["levelsHolder"])";
    const struct {
        const char* what;
        // The quick case is written out by hand to leave out the wait that swipe() puts between
        // press and move. The short one covers 60 units, under the limit of about 67.
        std::string actions;
    } cases[] = {
        {"too slow", swipe(600, 500, 300, 500, 2.2)},
        {"too quick", R"({"down": [600, 500]}, {"move": [300, 500]}, {"up": true})"},
        {"vertical", swipe(400, 300, 400, 700)},
        {"too short", swipe(400, 500, 340, 500)},
    };
    for (const auto& c : cases) {
        // The wait gives a wrongly accepted swipe time to move the holder away from 384.
        auto r = runScenarioText(selection("{}", c.actions + R"(, {"wait": 1.2})", inspect));
        EXPECT_FLOAT_EQ(r["objects"]["levelsHolder"]["x"].get<float>(), 384.0f) << c.what;
    }
}

TEST(LevelSelection, ASecondSwipeDuringAWrapIsIgnored) {
    const std::string inspect = R"(["levelsHolder", "title6", "title5"])";
    // Right on page 1 starts the wrap to page 6; another swipe right while it runs would go on to page 5.
    auto r = runScenarioText(selection(
        "{}", swipe(200, 500, 500, 520, 0.2) + ", " + swipe(200, 500, 500, 520, 0.16) + R"(, {"wait": 1.5})",
        inspect));
    EXPECT_FLOAT_EQ(r["objects"]["levelsHolder"]["x"].get<float>(), -4180.0f);
    EXPECT_EQ(r["objects"]["title6"]["alpha"], 1.0);
    EXPECT_EQ(r["objects"]["title5"]["active"], false);
}

TEST(LevelSelection, APageChangeIsRefusedDuringAWrapAndAcceptedDuringASlide) {
    ScreensEngine g;
    g.load(scenes::LevelSelection);
    auto* select = g.controller<SelectLevel>();
    ASSERT_NE(select, nullptr);
    select->onPreviousSet(); // the wrap to page 6
    // The page number changes within the call itself, ahead of the animation.
    EXPECT_EQ(select->page, 6);
    g.frames(3);
    EXPECT_FALSE(select->finishedCorotine);
    select->onNextSet();
    EXPECT_EQ(select->page, 6) << "refused during the wrap";
    g.seconds(0.5);
    // The guard lifts when the last slide starts, not when the holder comes to rest, so a page
    // change is accepted while things still move.
    EXPECT_TRUE(select->finishedCorotine) << "the final slide has begun";
    select->onNextSet(); // to page 1 through the other wrap
    g.seconds(1.2);
    EXPECT_EQ(select->page, 1);
    EXPECT_FLOAT_EQ(g.find("levelsHolder")->position().x, 384.0f);
    // An ordinary slide does not refuse: two quick steps end on page 3.
    select->onNextSet();
    g.frames(3);
    select->onNextSet();
    g.seconds(1);
    EXPECT_EQ(select->page, 3);
    // The second step redirects the slide already under way, and the holder ends at page 3's own
    // position.
    EXPECT_FLOAT_EQ(g.find("levelsHolder")->position().x, -1441.7f);
}

TEST(LevelSelection, BackAndMenuLeadToTheMainMenu) {
    auto back = runScenarioText(selection("{}", R"({"key": "back"})"));
    EXPECT_EQ(back["scene"], 7);
    auto menu = runScenarioText(selection("{}", R"({"press": "menuBtn"})"));
    EXPECT_EQ(menu["scene"], 7);
    auto arrow = runScenarioText(
        selection("{}", R"({"press": "nextBtn"}, {"wait": 1})", R"(["levelsHolder", "pageDot2"])"));
    // The arrow ends at the same position as a swipe to the left, and the page dot follows.
    EXPECT_FLOAT_EQ(arrow["objects"]["levelsHolder"]["x"].get<float>(), -481.2f);
    EXPECT_EQ(arrow["objects"]["pageDot2"]["sprite"], "page_dot_on");
}

// A tap on a locked tile answers: its lock shakes, a soft knock sounds and a note says which win opens it;
// the game does not start. A swipe that begins on a locked tile changes the page and says nothing.
TEST(LevelSelection, ATapOnALockedLevelShakesItsLockAndSaysWhichWinOpensIt) {
    ScreensEngine g;
    SecuredPlayerPrefs::SetInt("levelsLoaded", 2);
    g.load(scenes::LevelSelection);
    g.frames(15);
    // The note exists from the start but is inactive, and find() returns inactive objects too.
    SceneObject* note = g.find("lockedNote");
    ASSERT_NE(note, nullptr);
    EXPECT_FALSE(note->activeSelf());
    // Counts every knock since the engine started, so a later result of 1 means that no new one
    // was added.
    auto knocks = [&] {
        int n = 0;
        for (const auto& s : g.platform.sounds())
            if (s.file == "locked.wav") ++n;
        return n;
    };
    g.tapObject("level5");
    g.frames(3);
    EXPECT_EQ(g.scene(), scenes::LevelSelection) << "a locked level does not start";
    EXPECT_TRUE(note->activeInHierarchy());
    // The note names the level just before the tapped one, 5 - 1 = 4, even though only levels 1
    // and 2 are open here.
    EXPECT_EQ(note->findChild("lockedNoteWords")->getComponent<TextMesh>()->text,
              "Level 5 opens when you win level 4");
    EXPECT_EQ(knocks(), 1);
    EXPECT_NE(g.find("lock5")->localRotation, 0.0f) << "the lock shakes";
    g.frames(20);
    // Compared exactly with zero: the shake has to end by restoring the angle, not by fading close
    // to it.
    EXPECT_EQ(g.find("lock5")->localRotation, 0.0f) << "and comes to rest upright";
    g.seconds(2.5);
    EXPECT_FALSE(note->activeInHierarchy()) << "the note fades away";
    // An open level's tap says nothing of locks.
    g.tapObject("level1");
    g.frames(2);
    EXPECT_EQ(knocks(), 1);
}
