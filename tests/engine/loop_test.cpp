#include <cmath>

#include <gtest/gtest.h>

#include "engine/engine_fixture.hpp"

using namespace bg;
using namespace bg::test;

TEST(Loop, FiveFixedStepsEveryThreeFrames) {
    EngineFixture f;
    auto* probe = f.scene().create("p")->addComponent<Probe>();
    struct Case {
        int frames;
        int steps;
    };
    // Start runs in the first frame, before that frame's steps; 30 Hz frames, 50 Hz steps.
    for (Case c : {Case{1, 1}, Case{2, 3}, Case{3, 5}, Case{30, 50}, Case{90, 150}}) {
        while (f.engine.frameCount() < c.frames)
            f.frames(1);
        EXPECT_EQ(probe->fixeds, c.steps) << "after " << c.frames << " frames";
        EXPECT_EQ(probe->updates, c.frames);
    }
    EXPECT_EQ(probe->starts, 1);
    EXPECT_DOUBLE_EQ(f.engine.timeExact(), 3.0);
    EXPECT_DOUBLE_EQ(f.engine.realtimeSinceStartup(), 3.0f);
}

TEST(Loop, FixedStepSeesItsOwnTime) {
    EngineFixture f;
    std::vector<double> times;
    auto* probe = f.scene().create("p")->addComponent<Probe>();
    probe->onFixed = [&] { times.push_back(f.engine.timeExact()); };
    f.frames(3);
    ASSERT_EQ(times.size(), 5u);
    EXPECT_NEAR(times[0], 0.02, 1e-12);
    // Inside a fixed step the clock shows that step's time, a multiple of 0.02, not the frame's
    // time: the fifth step reads 5 * 0.02 = 0.10.
    EXPECT_NEAR(times[4], 0.10, 1e-12);
}

TEST(Loop, StallIsCappedNotReplayed) {
    EngineFixture f;
    auto* probe = f.scene().create("p")->addComponent<Probe>();
    f.frames(1);
    const int before = probe->fixeds;
    InputFrame in;
    f.engine.frame(5.0, in); // a five-second stall counts as a third of a second at most
    EXPECT_LE(probe->fixeds - before, Engine::kMaxStepsPerFrame);
    // The clock advances by the capped amount too, so the rest of the stall is lost and not made
    // up in later frames.
    EXPECT_NEAR(f.engine.timeExact(), 1.0 / 30 + 1.0 / 3, 1e-9);
}

TEST(Loop, InactiveObjectsWaitForTheirStart) {
    EngineFixture f;
    auto* obj = f.scene().create("p");
    auto* probe = obj->addComponent<Probe>();
    obj->setActive(false);
    f.frames(3);
    EXPECT_EQ(probe->starts, 0);
    EXPECT_EQ(probe->updates, 0);
    obj->setActive(true);
    f.frames(1);
    EXPECT_EQ(probe->starts, 1);
    EXPECT_EQ(probe->updates, 1);
}

TEST(Loop, SceneLoadIsDeferredToTheEndOfTheFrame) {
    EngineFixture f;
    int built = 0;
    f.engine.setSceneBuilder(4, [&](Scene& s) {
        ++built;
        s.create("fresh");
    });
    auto* old = f.scene().create("old");
    auto* keep = f.scene().create("keep");
    keep->persistent = true;
    auto* probe = old->addComponent<Probe>();
    bool sawOldAfterRequest = false;
    probe->onUpdate = [&] {
        f.engine.loadScene(4);
        // The request comes from an object of the scene being replaced, so that scene must stay
        // whole until its update has returned.
        sawOldAfterRequest = f.scene().find("old") != nullptr;
    };
    f.frames(1);
    EXPECT_TRUE(sawOldAfterRequest);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(f.scene().buildIndex(), 4);
    EXPECT_EQ(f.scene().find("old"), nullptr);
    EXPECT_NE(f.scene().find("keep"), nullptr);
    EXPECT_NE(f.scene().find("fresh"), nullptr);
    EXPECT_NE(f.scene().camera(), nullptr);
}

TEST(Loop, StageHeightFollowsTheAspect) {
    HeadlessPlatform p;
    Engine e(p);
    struct Case {
        int w, h;
        float stage;
    };
    for (Case c : {Case{768, 1024, 1024}, Case{576, 768, 1024}, Case{1080, 2340, 1664},
                   Case{1080, 2400, 1706}, Case{1024, 768, 1024}, Case{100, 1000, 1708}}) {
        EXPECT_EQ(e.stageHeightFor(c.w, c.h), c.stage) << c.w << "x" << c.h;
    }
    e.stageHeightOverride = 1300;
    EXPECT_EQ(e.stageHeightFor(768, 1024), 1300);
}

// A phone whose shape asks for a stage of no whole number of units (360 x 800 wants 1706.67 and gets 1706)
// still shows the stage to every edge: the window's stage rectangle (its edges rounded to whole pixels) is
// the whole screen, and less than one unit of the stage goes past an edge. A screen whose shape really is
// wider or taller than the stage keeps its bars.
TEST(Loop, TheStageCoversAPhoneToEveryEdge) {
    HeadlessPlatform p;
    Engine e(p);
    struct Case {
        int w, h;
        bool bars;
    };
    for (Case c :
         {Case{1080, 2400, false}, Case{1082, 2402, false}, Case{1170, 2532, false}, Case{1081, 2401, false},
          Case{1440, 3200, false}, Case{1440, 3120, false}, Case{1080, 2340, false}, Case{768, 1024, false},
          Case{1233, 2880, true}, Case{2532, 1170, true}, Case{1000, 1000, true}}) {
        const float stageH = e.stageHeightFor(c.w, c.h);
        const StageViewport v = letterbox(c.w, c.h, 768, stageH);
        const long right = std::lround(v.offsetX + 768 * v.scale),
                   top = std::lround(v.offsetY + stageH * v.scale);
        const bool covered = v.offsetX == 0 && v.offsetY == 0 && right >= c.w && top >= c.h;
        EXPECT_EQ(covered, !c.bars) << c.w << "x" << c.h << ": stage " << stageH << ", " << right << " x "
                                    << top;
        if (covered) {
            EXPECT_LT(768 * v.scale - float(c.w), v.scale) << c.w << "x" << c.h;
            EXPECT_LT(stageH * v.scale - float(c.h), v.scale) << c.w << "x" << c.h;
        } else {
            // Real bars are at least a unit of the stage thick.
            EXPECT_GE(std::max(float(c.w) - 768 * v.scale, float(c.h) - stageH * v.scale), v.scale)
                << c.w << "x" << c.h;
        }
    }
}
