/*
 * Runs coroutine sequences on a scene's scheduler and checks when they resume and what ends them.
 * The recording coroutine notes the engine time at its start and after each wait, so the size of
 * its vector tells how far it got. A sequence is addressed by its owner's life handle together
 * with a name, and nothing resumes until frames() moves the engine on.
 */
#include <gtest/gtest.h>

#include "engine/engine_fixture.hpp"

using namespace bg;
using namespace bg::test;

namespace {
// The waits are taken by value because the coroutine outlives the call that created it; a
// reference to the braced list would dangle after the first suspension. The engine and the output
// vector are references, so both must outlive the sequence.
Sequence recordTimes(Engine& e, std::vector<double>& out, std::vector<double> waits) {
    out.push_back(e.timeExact());
    for (double w : waits) {
        co_await wait(w);
        out.push_back(e.timeExact());
    }
}
} // namespace

TEST(Sequences, RunAtOnceThenWaitGameTime) {
    EngineFixture f;
    auto* owner = f.scene().create("o")->addComponent<Probe>();
    std::vector<double> t;
    f.scene().scheduler().start(owner->life().watch(), "s", recordTimes(f.engine, t, {0.1, 0.5, 0}));
    ASSERT_EQ(t.size(), 1u) << "runs up to its first wait when started";
    f.frames(30);
    ASSERT_EQ(t.size(), 4u);
    // Resumed in the first frame at or after the due time: 0.1 s is frame 3, 0.6 s frame 18, then next frame.
    EXPECT_NEAR(t[1], 0.1, 1e-9);
    EXPECT_NEAR(t[2], 0.6, 1e-9);
    EXPECT_NEAR(t[3], 0.6 + 1.0 / 30, 1e-9);
}

TEST(Sequences, DieWithTheirOwnerAndStopByName) {
    EngineFixture f;
    auto* obj = f.scene().create("o");
    auto* owner = obj->addComponent<Probe>();
    std::vector<double> a, b, c;
    f.scene().scheduler().start(owner->life().watch(), "a", recordTimes(f.engine, a, {0.1, 0.1}));
    f.scene().scheduler().start(owner->life().watch(), "b", recordTimes(f.engine, b, {0.1, 0.1}));
    auto* other = f.scene().create("other")->addComponent<Probe>();
    f.scene().scheduler().start(other->life().watch(), "a", recordTimes(f.engine, c, {0.1, 0.1}));
    f.scene().scheduler().stop(owner->life().watch(), "a");
    EXPECT_FALSE(f.scene().scheduler().running(owner->life().watch(), "a"));
    EXPECT_TRUE(f.scene().scheduler().running(owner->life().watch(), "b"));
    // Four frames put the destroy between b's two waits, due at 0.1 s (frame 3) and 0.2 s (frame
    // 6).
    f.frames(4);
    f.scene().destroy(obj);
    f.frames(10);
    EXPECT_EQ(a.size(), 1u);
    EXPECT_EQ(b.size(), 2u) << "b ran its first wait, then died with its object";
    EXPECT_EQ(c.size(), 3u) << "the same name on another owner is untouched";
    EXPECT_EQ(f.scene().scheduler().count(), 0u);
}

TEST(Sequences, RepeatingTimerKeepsFiringWhileInactive) {
    EngineFixture f;
    auto* obj = f.scene().create("blinker");
    auto* owner = obj->addComponent<Probe>();
    int fired = 0;
    f.scene().scheduler().start(owner->life().watch(), "blink", repeating(0.5, 0.25, [&] { ++fired; }));
    obj->setActive(false);
    f.frames(30); // one second: at 0.5 and 0.75 and 1.0
    EXPECT_EQ(fired, 3);
    f.scene().destroy(obj);
    f.frames(30);
    EXPECT_EQ(fired, 3);
}
