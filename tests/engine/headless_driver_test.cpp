// The headless driver: frames and seconds advance the game's and the real clock by whole frames of the target
// rate; a run until a condition stops when it holds, when the game asks to end, or at its frame cap, and says
// which; the held input and what of it a frame spends.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/engine_fixture.hpp"

using namespace bg;
using namespace bg::test;

// Drives the engine through HeadlessDriver and watches from inside the frame with a Probe, whose
// update runs once per frame. Most tests are tables, with a new fixture for each row so that
// counts and clocks start from zero. In each frame the driver's held input goes to the engine, the
// update sees it, the afterFrame hook runs, and then the parts that last one frame are spent. The
// run functions share one end state: once the game has asked to quit, further calls run no frames.
TEST(HeadlessDriver, FramesAndSecondsAdvanceBothClocksByWholeFramesOfTheTargetRate) {
    struct Case {
        const char* what;
        int rate;
        int frames;           // run with frames(), or
        double seconds;       // with seconds() when frames is 0
        long long framesRun;  // what the run returns and the engine counts
        double time;          // game time and real time alike
        long long fixedSteps; // 0.02 s each, from the start
    };
    // Fixed steps are the whole multiples of 0.02 s that fit in the time run: one frame of 0.0333
    // s gives 1, two give 3 (0.0667 s), three give 5. Seconds are rounded to the nearest frame,
    // with a half going up: 0.04 * 30 = 1.2 gives 1 and 0.05 * 30 = 1.5 gives 2.
    const Case cases[] = {
        {"one frame at 30 Hz", 30, 1, 0, 1, 1.0 / 30, 1},
        {"three frames: 0.1 s, five steps", 30, 3, 0, 3, 0.1, 5},
        {"1.5 s at 30 Hz is 45 frames", 30, 0, 1.5, 45, 1.5, 75},
        {"0.04 s rounds to one frame", 30, 0, 0.04, 1, 1.0 / 30, 1},
        {"0.05 s rounds to two", 30, 0, 0.05, 2, 2.0 / 30, 3},
        {"no time, no frame", 30, 0, 0, 0, 0, 0},
        {"six frames at 60 Hz: 0.1 s", 60, 6, 0, 6, 0.1, 5},
        {"one second at 60 Hz is 60 frames", 60, 0, 1, 60, 1, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EngineFixture f;
        auto* probe = f.scene().create("p")->addComponent<Probe>();
        f.engine.targetFrameRate = c.rate;
        // The row with neither frames nor seconds goes through seconds(0), which must return
        // without running a frame.
        const long long run = c.frames > 0 ? f.frames(c.frames) : f.seconds(c.seconds);
        EXPECT_EQ(run, c.framesRun);
        EXPECT_EQ(f.engine.frameCount(), c.framesRun);
        EXPECT_EQ(probe->updates, c.framesRun) << "one update a frame";
        EXPECT_EQ(f.engine.fixedStepCount(), c.fixedSteps);
        // The time is compared with a tiny tolerance because values such as 1/30 have no exact
        // binary form.
        EXPECT_NEAR(f.engine.timeExact(), c.time, 1e-12);
        EXPECT_NEAR(f.platform.realSeconds(), c.time, 1e-12);
        EXPECT_FLOAT_EQ(f.engine.realtimeSinceStartup(), float(c.time));
    }
}

TEST(HeadlessDriver, ARunUntilStopsWhenItsConditionHoldsTheGameEndsOrAtItsCap) {
    using End = HeadlessDriver::End;
    struct Case {
        const char* what;
        long long metAt;  // the frame count at which the condition holds; -1 never
        long long quitAt; // the frame whose update asks the game to end; -1 never
        long long cap;
        End end;
        long long frames;
    };
    // The condition is looked at before the other two reasons to stop. Met on frame 25 with a cap
    // of 25 is therefore Met, not Capped, and met on the very frame the game quits is Met, not
    // Quit.
    const Case cases[] = {
        {"never met: the cap stops it and says so", -1, -1, 25, End::Capped, 25},
        {"met at once: no frame", 0, -1, 25, End::Met, 0},
        {"met on frame 10", 10, -1, 100, End::Met, 10},
        {"met on the cap's last frame", 25, -1, 25, End::Met, 25},
        {"met after the cap", 26, -1, 25, End::Capped, 25},
        {"a cap of none runs nothing", -1, -1, 0, End::Capped, 0},
        {"the game ends on frame 7", -1, 7, 100, End::Quit, 7},
        {"met on the frame the game ends", 7, 7, 100, End::Met, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EngineFixture f;
        auto* probe = f.scene().create("p")->addComponent<Probe>();
        probe->onUpdate = [&] {
            // The frame count already includes the frame being updated, so quitting at count 7
            // ends the run with 7 frames. A quitAt of -1 matches no count.
            if (f.engine.frameCount() == c.quitAt) f.engine.quit();
        };
        int asked = 0;
        const HeadlessDriver::Run r = f.runUntil(
            [&] {
                ++asked;
                // Without the first test a metAt of -1 would hold at once, as every frame count is
                // above it.
                return c.metAt >= 0 && f.engine.frameCount() >= c.metAt;
            },
            c.cap);
        // The enum is compared as a number so that a failure prints a value, which the message
        // then explains.
        EXPECT_EQ(int(r.end), int(c.end)) << "0 met, 1 the game ended, 2 capped";
        EXPECT_EQ(r.met(), c.end == End::Met);
        EXPECT_EQ(r.frames, c.frames);
        EXPECT_EQ(f.engine.frameCount(), c.frames);
        // A run of 25 frames asks 26 times and a run of none asks once. The question after the
        // last frame is what lets a condition win on the cap or on the quitting frame.
        EXPECT_EQ(asked, c.frames + 1) << "asked before every frame and once after the last";
    }
}

TEST(HeadlessDriver, FramesStopWhenTheGameAsksToEnd) {
    EngineFixture f;
    auto* probe = f.scene().create("p")->addComponent<Probe>();
    probe->onUpdate = [&] {
        if (f.engine.frameCount() == 4) f.engine.quit();
    };
    // The frame in which quit() is called is finished and counted, so the result is 4 and not 3.
    EXPECT_EQ(f.frames(30), 4);
    EXPECT_EQ(f.seconds(2), 0) << "nothing runs once the game has asked to end";
    // hold() runs frames of its own and must respect the end as well; the count below stays at 4.
    f.hold(std::uint32_t(GameKey::Confirm), false, 5);
    EXPECT_EQ(f.engine.frameCount(), 4);
}

namespace {

// What a frame's update saw of the input, in short: "M(x,y)" the mouse held, touches "B/M/S/E/C(x,y d
// dx,dy)", "K<bits>" keys, "back", "wheel<n>", "axis<a>".
std::string seen(const InputFrame& in) {
    std::string s;
    auto add = [&s](const std::string& part) { s += (s.empty() ? "" : " ") + part; };
    // Cuts off the fraction, which loses nothing here because the cases use whole coordinates and
    // movements.
    auto num = [](float v) { return std::to_string(int(v)); };
    if (in.mouseDown) add("M(" + num(in.mouseX) + "," + num(in.mouseY) + ")");
    for (const Touch& t : in.touches) {
        const char* phase = t.phase == TouchPhase::Began        ? "B"
                            : t.phase == TouchPhase::Moved      ? "M"
                            : t.phase == TouchPhase::Stationary ? "S"
                            : t.phase == TouchPhase::Ended      ? "E"
                                                                : "C";
        add(std::string(phase) + "(" + num(t.x) + "," + num(t.y) + " d" + num(t.deltaX) + "," +
            num(t.deltaY) + ")");
    }
    if (in.keys) add("K" + std::to_string(in.keys));
    if (in.backDown) add("back");
    if (in.wheel != 0) add("wheel" + num(in.wheel));
    // to_string writes six decimals, so 0.5 becomes 0.500000 and its first four characters are
    // 0.50.
    if (in.aimAxis != 0) add("axis" + std::to_string(in.aimAxis).substr(0, 4));
    // A frame without input still gives an entry, so the lists below also check how many frames
    // ran.
    return s.empty() ? "-" : s;
}

struct InputLog : EngineFixture {
    std::vector<std::string> frames_;
    InputLog() {
        auto* probe = scene().create("p")->addComponent<Probe>();
        // Reads the engine's input and not the driver's, so it records what game code would see
        // during the frame. The function keeps a pointer to this object, which therefore must not
        // be copied or moved.
        probe->onUpdate = [this] { frames_.push_back(seen(engine.input())); };
    }
};

} // namespace

TEST(HeadlessDriver, TheInputIsHeldBetweenFramesAndAFrameSpendsWhatLastsOne) {
    const std::uint32_t confirm = std::uint32_t(GameKey::Confirm);
    struct Case {
        const char* what;
        std::function<void(HeadlessDriver&)> play;
        std::vector<std::string> frames;
    };
    const Case cases[] = {
        {"a finger: began, stationary, moved by its movement, still, ended, gone",
         [](HeadlessDriver& d) {
             d.down(100, 200, true);
             d.frames(2);
             // The driver works out the movement from the last position: 110 - 100 = 10 and 190 -
             // 200 = -10. It lasts one frame, after which the finger is stationary with no
             // movement.
             d.move(110, 190, true);
             d.frames(2);
             d.up(true);
             d.frames(2);
         },
         {"B(100,200 d0,0)", "S(100,200 d0,0)", "M(110,190 d10,-10)", "S(110,190 d0,0)", "E(110,190 d0,0)",
          "-"}},
        {"a cancelled finger is gone after its frame",
         [](HeadlessDriver& d) {
             d.down(5, 6, true);
             d.frame();
             // Written straight into the held input while the finger is still down. As with an
             // ended touch, the next frame reports it once and the driver then drops it.
             d.input.touches.front().phase = TouchPhase::Canceled;
             d.frames(2);
         },
         {"B(5,6 d0,0)", "C(5,6 d0,0)", "-"}},
        {"the mouse stays down where it was until it is let go",
         [](HeadlessDriver& d) {
             d.down(30, 40);
             // The mouse has no phases, so being held looks the same in each frame, unlike the
             // finger that goes from began to stationary.
             d.frames(2);
             d.move(35, 45);
             d.frame();
             d.up();
             d.frame();
         },
         {"M(30,40)", "M(30,40)", "M(35,45)", "-"}},
        {"a tap: down one frame, up the next",
         [](HeadlessDriver& d) {
             // tap() runs two frames itself, one down and one up; with the frame after it that
             // makes three entries.
             d.tap(384, 700);
             d.frame();
         },
         {"M(384,700)", "-", "-"}},
        {"a tap of a finger",
         [](HeadlessDriver& d) {
             d.tap(50, 60, true);
             d.frame();
         },
         {"B(50,60 d0,0)", "E(50,60 d0,0)", "-"}},
        {"the back key and the wheel last one frame",
         [](HeadlessDriver& d) {
             // Set directly, the back key is spent after one frame, and the wheel with it. The
             // second frame must see neither.
             d.input.backDown = true;
             d.input.wheel = 2;
             d.frames(2);
         },
         {"back wheel2", "-"}},
        {"keys held for three frames with a tilt, then let go",
         [](HeadlessDriver& d) {
             // hold() runs its three frames and then releases both the key and the tilt, so the
             // next frame is empty.
             d.hold(std::uint32_t(GameKey::Confirm), false, 3, 0.5f);
             d.frame();
         },
         {"K" + std::to_string(confirm) + " axis0.50", "K" + std::to_string(confirm) + " axis0.50",
          "K" + std::to_string(confirm) + " axis0.50", "-"}},
        {"the back key held for two frames",
         [](HeadlessDriver& d) {
             // Here the back key is seen in both frames although a frame spends it, so hold() has
             // to press it again for each one.
             d.hold(0, true, 2);
             d.frame();
         },
         {"back", "back", "-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InputLog f;
        c.play(f);
        EXPECT_EQ(f.frames_, c.frames);
    }
}

TEST(HeadlessDriver, TheInputReachesTheEngineThroughTheHeadlessScreen) {
    // The default driver's screen is 768 x 1024 with the stage following its aspect; a stage height given
    // makes a screen of that height at one pixel a unit, the stage fixed to it.
    EngineFixture f;
    // The screen size reaches the engine as part of a frame's input, so one must run before it can
    // be read.
    f.frame();
    EXPECT_EQ(f.engine.input().screenWidth, 768);
    EXPECT_EQ(f.engine.input().screenHeight, 1024);
    // Zero means no fixed height: the stage follows the shape of the screen.
    EXPECT_EQ(f.engine.stageHeightOverride, 0);
    HeadlessDriver tall(1708);
    // A plain driver comes without a scene, so this repeats what EngineFixture does in its
    // constructor.
    tall.engine.setFallbackBuilder([](Scene&, int) {});
    tall.engine.loadScene(1);
    tall.engine.applyPendingLoad();
    tall.frame();
    EXPECT_EQ(tall.engine.input().screenHeight, 1708);
    EXPECT_EQ(tall.engine.stageHeightOverride, 1708);
    int afterFrames = 0;
    tall.afterFrame = [&] {
        ++afterFrames;
        EXPECT_TRUE(tall.engine.input().backDown) << "the frame's input";
        EXPECT_TRUE(tall.input.backDown) << "the hook runs before the held input is spent";
    };
    // Pressed after the first frame and after the hook was set, so the hook is called once, for
    // the frame that carries the key. During that call the engine's copy and the held input both
    // still show it; after the frame the held one is cleared.
    tall.input.backDown = true;
    tall.frame();
    EXPECT_EQ(afterFrames, 1);
    EXPECT_FALSE(tall.input.backDown);
}
