// input_util_test.cpp -- the pointer report frame by frame: touch threshold, cancelled touches, the mouse as
// a pointer, the held mouse across a scene change, and the conversion to stage units.
#include <gtest/gtest.h>

#include <ostream>
#include <utility>
#include <vector>

#include "base/log.hpp"
#include "engine/engine_fixture.hpp"
#include "presentation/input_util.hpp"

using namespace bg;
using namespace bg::test;

namespace bg {
// Readable failures for the tables.
void PrintTo(const TouchPoint& p, std::ostream* os) {
    *os << "(" << p.x << ", " << p.y << ", \"" << p.phase << "\")";
}
} // namespace bg

namespace {

// No touch and the button up, which is also what a frame after a release looks like.
InputFrame nothing() {
    return {};
}

InputFrame touch(TouchPhase phase, float x, float y) {
    InputFrame f;
    // The delta stays 0 even for a moving touch: the report is worked out from positions, so the
    // tables need no deltas.
    f.touches.push_back({1, phase, x, y, 0, 0});
    return f;
}

InputFrame mouse(bool down, float x, float y) {
    InputFrame f;
    f.mouseDown = down;
    f.mouseX = x;
    f.mouseY = y;
    return f;
}

// Both at once: a finger on the screen while the mouse button is in the given state.
InputFrame touchAndMouse(TouchPhase phase, float tx, float ty, bool down, float mx, float my) {
    // The mouse part comes first and the finger is added to it, so both reach the poll in the same
    // frame.
    InputFrame f = mouse(down, mx, my);
    f.touches.push_back({1, phase, tx, ty, 0, 0});
    return f;
}

constexpr auto B = TouchPhase::Began;
constexpr auto M = TouchPhase::Moved;
constexpr auto S = TouchPhase::Stationary;
constexpr auto E = TouchPhase::Ended;
constexpr auto C = TouchPhase::Canceled;

// Polls the way a screen controller does: once per frame from its update, recording the scene it ran in.
struct Poller : Component {
    bool stageUnits = false;
    // Belongs to the fixture and must be set before the first update, which writes through it
    // unchecked.
    std::vector<std::pair<int, TouchPoint>>* out = nullptr;
    void update() override {
        // Each poll changes the remembered point and state, so exactly one of the two checks may
        // run per frame.
        out->push_back({scene().buildIndex(), stageUnits ? InputUtil::Check2() : InputUtil::Check()});
    }
};

// Feeds one input per frame to a poller and collects its reports. The list lives here and not in
// the poller, so it carries on when a scene change replaces the poller.
struct InputFixture : EngineFixture {
    std::vector<std::pair<int, TouchPoint>> reports;
    explicit InputFixture(bool stageUnits = false) {
        // InputUtil keeps its state outside the engine, so a press left held by one test would
        // reach the next. It is cleared on the way in and again on the way out.
        InputUtil::resetForTests();
        addPoller(scene(), stageUnits);
    }
    ~InputFixture() { InputUtil::resetForTests(); }
    // Also called from scene builders, so that a newly loaded scene polls into the same list.
    void addPoller(Scene& s, bool stageUnits = false) {
        auto* p = s.create("poller")->addComponent<Poller>();
        p->stageUnits = stageUnits;
        p->out = &reports;
    }
    TouchPoint step(const InputFrame& in) {
        const std::size_t before = reports.size();
        input = in;
        frames(1);
        EXPECT_EQ(reports.size(), before + 1) << "one poll per frame";
        // The expectation above does not stop the test, so an empty list must not reach back().
        return reports.empty() ? TouchPoint{} : reports.back().second;
    }
    // State carries over from one call to the next, so a sequence may be split across several
    // runs.
    std::vector<TouchPoint> run(const std::vector<InputFrame>& inputs) {
        std::vector<TouchPoint> out;
        for (const auto& in : inputs)
            out.push_back(step(in));
        return out;
    }
};

// Frame i must give report i; lists of different length compare as unequal and fail the case.
struct Sequence {
    const char* name;
    std::vector<InputFrame> frames;
    std::vector<TouchPoint> expected;
};

const std::vector<Sequence>& touchSequences() {
    // A touch is moved when one axis is more than 5 pixels from the last reported point, otherwise
    // that point is repeated with an empty phase. In the slow drag 16 is 6 away from 10 and is
    // reported, 19 is only 3 from 16, and 21.5 is 5.5 away, so it counts. The distance is taken
    // before truncation: 21 - 16 would be just 5. The reported and remembered point is the
    // truncated 21.
    static const std::vector<Sequence> cases = {
        {"five then one more",
         {touch(B, 100, 200), touch(M, 105, 200), touch(M, 106, 200), nothing()},
         {{100, 200, "begin"}, {100, 200, ""}, {106, 200, "moved"}, {0, 0, "none"}}},
        {"exactly five on each axis is never moved",
         {touch(B, 100, 200), touch(M, 105, 205), touch(M, 95, 195), touch(M, 100, 200), touch(E, 105, 200)},
         {{100, 200, "begin"}, {100, 200, ""}, {100, 200, ""}, {100, 200, ""}, {105, 200, "end"}}},
        {"a slow drag accumulates from the last reported point",
         {touch(B, 10, 10), touch(M, 12, 10), touch(M, 14, 10), touch(M, 16, 10), touch(M, 19, 10),
          touch(M, 21.5f, 10)},
         {{10, 10, "begin"}, {10, 10, ""}, {10, 10, ""}, {16, 10, "moved"}, {16, 10, ""}, {21, 10, "moved"}}},
        {"the vertical axis alone is enough",
         {touch(B, 300, 300), touch(M, 303, 294.9f), touch(M, 300, 298)},
         {{300, 300, "begin"}, {303, 294, "moved"}, {303, 294, ""}}},
        {"a resting touch continues at the last reported point and ends where it is",
         {touch(B, 50, 60), touch(M, 53, 60), touch(S, 53, 60), touch(E, 58.9f, 61.2f), nothing()},
         {{50, 60, "begin"}, {50, 60, ""}, {50, 60, "continue"}, {58, 61, "end"}, {0, 0, "none"}}},
        {"a cancelled touch never ends",
         {touch(B, 30, 40), touch(M, 40, 40), touch(C, 45, 40), touch(C, 45, 40), nothing(), nothing()},
         {{30, 40, "begin"},
          {40, 40, "moved"},
          {40, 40, "continue"},
          {40, 40, "continue"},
          {0, 0, "none"},
          {0, 0, "none"}}},
        {"positions truncate toward zero",
         {touch(B, -3.7f, 12.9f), touch(M, 9.99f, -0.5f)},
         {{-3, 12, "begin"}, {9, 0, "moved"}}},
    };
    return cases;
}

TEST(InputUtilTouch, SequencesReportAsTheGameExpects) {
    for (const auto& c : touchSequences()) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case clears the remembered point and any held press.
        InputFixture f;
        EXPECT_EQ(f.run(c.frames), c.expected);
    }
}

TEST(InputUtilTouch, OnlyTheFirstTouchCounts) {
    // Whatever a second finger does, and wherever it is, the report follows the first one.
    const TouchPhase others[] = {B, M, S, E, C};
    for (const auto& c : touchSequences()) {
        for (TouchPhase other : others) {
            SCOPED_TRACE(std::string(c.name) + ", second finger phase " + std::to_string(int(other)));
            std::vector<InputFrame> frames = c.frames;
            // Added only where there is a first finger; on an empty frame the second would become
            // the first and be reported itself.
            for (auto& in : frames)
                if (!in.touches.empty()) in.touches.push_back({2, other, 700, 900, 40, -40});
            InputFixture f;
            EXPECT_EQ(f.run(frames), c.expected);
        }
    }
}

TEST(InputUtilTouch, EndLeavesTheLastPositionWhereItWas) {
    InputFixture f;
    // The end itself is reported at 90, 95, but the remembered point stays at the begin.
    f.run({touch(B, 50, 60), touch(E, 90, 95)});
    EXPECT_EQ(InputUtil::lastPositonX, 50);
    EXPECT_EQ(InputUtil::lastPositonY, 60);
}

TEST(InputUtilTouch, NoInputAtAllIsNoneAtTheOrigin) {
    InputFixture f;
    EXPECT_EQ(f.run({nothing(), nothing(), nothing(), nothing(), nothing()}),
              std::vector<TouchPoint>(5, TouchPoint{0, 0, "none"}));
}

TEST(InputUtilMouse, SequencesReportAsTheGameExpects) {
    // The mouse has no threshold: from 300, 400 to 300, 401 is already a move. A release is
    // reported at the last held point, not where the mouse is by then. A press is noticed only in
    // its own frame, so one hidden by a finger stays none for as long as the button is held. With
    // the mouse held and a finger down, the place is the mouse's and the phase the finger's, which
    // is why a second begin appears at 300, 400. After the release the resting finger continues at
    // that remembered point, not at its own 50, 50.
    const std::vector<Sequence> cases = {
        {"press, rest, move, release while moving",
         {mouse(true, 300, 400), mouse(true, 300, 400), mouse(true, 300, 401), mouse(true, 310, 395),
          mouse(false, 500, 500), nothing()},
         {{300, 400, "begin"},
          {300, 400, "continue"},
          {300, 401, "moved"},
          {310, 395, "moved"},
          {310, 395, "end"},
          {0, 0, "none"}}},
        {"press truncates; release the next frame ends at the press",
         {mouse(true, 20.8f, 30.2f), mouse(false, 20.8f, 30.2f), mouse(false, 20.8f, 30.2f)},
         {{20, 30, "begin"}, {20, 30, "end"}, {0, 0, "none"}}},
        {"a moving mouse without the button is none",
         {mouse(false, 10, 10), mouse(false, 50, 60)},
         {{0, 0, "none"}, {0, 0, "none"}}},
        {"a press while a finger is down is not noticed",
         {touchAndMouse(B, 100, 100, true, 200, 200), mouse(true, 200, 200), mouse(true, 210, 200),
          mouse(false, 210, 200)},
         {{100, 100, "begin"}, {0, 0, "none"}, {0, 0, "none"}, {0, 0, "none"}}},
        {"once held, the mouse wins over a finger until its release",
         {mouse(true, 300, 400), touchAndMouse(B, 10, 10, true, 300, 400),
          touchAndMouse(M, 50, 50, true, 300, 400), touchAndMouse(S, 50, 50, true, 300, 400),
          touchAndMouse(S, 50, 50, false, 640, 20), touch(S, 50, 50), nothing()},
         {{300, 400, "begin"},
          {300, 400, "begin"},
          {300, 400, "moved"},
          {300, 400, "continue"},
          {300, 400, "end"},
          {300, 400, "continue"},
          {0, 0, "none"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InputFixture f;
        EXPECT_EQ(f.run(c.frames), c.expected);
    }
}

TEST(InputUtilMouse, HeldAcrossASceneChange) {
    InputFixture f;
    // The new scene gets its own poller; without one, nothing would be reported after the change.
    f.engine.setSceneBuilder(2, [&f](Scene& s) { f.addPoller(s); });
    EXPECT_EQ(f.step(mouse(true, 100, 100)), (TouchPoint{100, 100, "begin"}));
    f.engine.loadScene(2); // applied at the end of the next frame, which scene 1 still polls
    EXPECT_EQ(f.step(mouse(true, 100, 100)), (TouchPoint{100, 100, "continue"}));
    ASSERT_EQ(f.scene().buildIndex(), 2);
    // The move to 120 is measured from the 100 reported in the old scene, which shows that the
    // held state survived the load. The release at 999, 999 still ends at the last held point.
    const std::vector<TouchPoint> inNewScene =
        f.run({mouse(true, 120, 100), mouse(true, 120, 100), mouse(false, 999, 999), nothing()});
    EXPECT_EQ(inNewScene,
              (std::vector<TouchPoint>{
                  {120, 100, "moved"}, {120, 100, "continue"}, {120, 100, "end"}, {0, 0, "none"}}));
    // The first two reports came from the old scene, so the check starts after them.
    for (std::size_t i = 2; i < f.reports.size(); ++i)
        EXPECT_EQ(f.reports[i].first, 2) << "polled by scene 2";
}

TEST(InputUtilMouse, AReleaseNobodyPolledLeavesThePressHeld) {
    // A frame without a poll (here the controller is disabled) misses the release; the next press then
    // carries on the old one instead of beginning again, and the next release ends it.
    InputFixture f;
    EXPECT_EQ(f.step(mouse(true, 40, 50)), (TouchPoint{40, 50, "begin"}));
    auto* poller = f.scene().find("poller")->getComponent<Poller>();
    poller->enabled = false;
    // Set by hand because step() expects a poll in every frame, and this frame must have none.
    f.input = mouse(false, 40, 50);
    f.frames(1);
    poller->enabled = true;
    // The new press is 20 pixels from the old one on both axes, yet it is reported as continue, at
    // its new place.
    EXPECT_EQ(f.run({mouse(true, 60, 70), mouse(false, 60, 70)}),
              (std::vector<TouchPoint>{{60, 70, "continue"}, {60, 70, "end"}}));
}

// A fresh stage for the screen size: the camera's stage height follows the screen at each load.
void useScreen(InputFixture& f, int w, int h, bool stageUnits) {
    // The size must be set before the load, because the camera takes it over while the scene is
    // built.
    f.platform.setScreenSize(w, h);
    f.engine.setSceneBuilder(1, [&f, stageUnits](Scene& s) { f.addPoller(s, stageUnits); });
    f.engine.loadScene(1);
    // Applied at once instead of at the end of a frame, so the old scene's poller adds no report
    // and the first step is polled by the new one.
    f.engine.applyPendingLoad();
}

TEST(InputUtilStage, Check2TruncatesWithoutClamping) {
    struct Case {
        const char* name;
        int screenW, screenH;
        float px, py;
        TouchPoint expected;
    };
    // The scale follows from the height, and the 768 units of width are centred on the screen. At
    // 8000 x 10240 there are 10 pixels to a unit and a margin of (8000 - 7680) / 2 = 160, so pixel
    // 153 is (153 - 160) / 10 = -0.7. At 2000 x 1024 the margin is 616, so 566 gives -50 and 700
    // gives 84.
    const Case cases[] = {
        {"one pixel per unit", 768, 1024, 767, 1023, {767, 1023, "begin"}},
        {"ten pixels per unit: 123.9 and 500.5", 7680, 10240, 1239, 5005, {123, 500, "begin"}},
        {"just left of the stage: -0.7 truncates to 0", 8000, 10240, 153, 0, {0, 0, "begin"}},
        {"far left of the stage stays negative", 2000, 1024, 566, 10, {-50, 10, "begin"}},
        {"above the stage is not clamped", 2000, 1024, 700, 1100, {84, 1100, "begin"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InputFixture f;
        useScreen(f, c.screenW, c.screenH, true);
        EXPECT_EQ(f.step(touch(B, c.px, c.py)), c.expected);
    }
}

TEST(InputUtilStage, Check2PollsOnceAndMeasuresTheThresholdInPixels) {
    // Six pixels is 0.6 stage units here, yet it is a move: the threshold is the screen's. Polling twice in
    // one frame would compare the second call against the first and report nothing.
    InputFixture f;
    useScreen(f, 7680, 10240, true);
    // 1006 is 100.6 units and truncates to 100, so a move can repeat the same stage point. 1010 is
    // only 4 pixels from 1006, so the phase is empty and the place is still that of 1006; the end
    // reports its own 1010 as 101.
    EXPECT_EQ(f.run({touch(B, 1000, 2000), touch(M, 1006, 2000), touch(M, 1010, 2000), touch(E, 1010, 2000)}),
              (std::vector<TouchPoint>{
                  {100, 200, "begin"}, {100, 200, "moved"}, {100, 200, ""}, {101, 200, "end"}}));
}

TEST(InputUtilStage, Check2WithoutACameraLogsAndDoesNotCrash) {
    InputFixture f;
    // Two pixels to a unit, so a converted point would read 200, 300 and could not be mistaken for
    // the raw pixels.
    useScreen(f, 1536, 2048, true);
    f.scene().destroy(f.scene().find("Main Camera"));
    // Lets the removal take effect. The poller runs in this frame too, so the log is cleared only
    // afterwards and the error found below must come from the touch.
    f.frames(1);
    clearLog();
    const TouchPoint p = f.step(touch(B, 400, 600));
    EXPECT_EQ(p, (TouchPoint{400, 600, "begin"})) << "the pixels, unconverted";
    bool logged = false;
    // One error line that mentions the camera is enough; other lines do not matter.
    for (const auto& line : logLines())
        logged = logged || (line.error && line.text.find("camera") != std::string::npos);
    EXPECT_TRUE(logged);
}

} // namespace
