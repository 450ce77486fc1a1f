// particles_test.cpp -- the particle emitter: lifetime, motion under gravity, size and colour over life,
// steady emission, drawing through the draw list and the random stream it uses.
#include <gtest/gtest.h>

#include <variant>

#include "engine/engine_fixture.hpp"
#include "engine/particles.hpp"
#include "engine/random.hpp"
#include "engine/scene.hpp"
#include "engine/sprite_collection.hpp"
#include "engine/visuals.hpp"

using namespace bg;
using namespace bg::test;

namespace {

// With spread and direction both 0, a burst flies along the emitter's local x axis at 100 units a
// second and lives 1 s, so positions can be worked out by hand. Tests change the settings before
// they call burst().
struct Emitting : EngineFixture {
    SpriteCollection atlas;
    SceneObject* source = nullptr;
    ParticleEmitter* emitter = nullptr;
    Emitting() {
        atlas.add({"spark", 24, 24});
        source = scene().create("fire");
        source->localPosition = {300, 400, 5};
        emitter = source->addComponent<ParticleEmitter>();
        emitter->collection = &atlas;
        // Continuous emission is off, so only burst() adds particles and the counts are exact.
        emitter->emitting = false;
        auto& s = emitter->settings;
        s.spread = 0;
        s.direction = 0;
        s.speed = 100;
        s.lifetime = 1;
        s.startSize = 20;
        s.endSize = 4;
        s.startColor = {1, 0.5f, 0, 1};
        s.endColor = {0, 0.5f, 1, 0};
    }
    // The drawn size of a particle, stage units.
    static float drawnSize(const ParticleEmitter::Particle& p) {
        // The frame is 24 wide, so a start size of 20 means an overall scale of 20 / 24. Using
        // lossyScale brings the parents' scale into the result.
        SceneObject* o = p.object.get();
        return o->lossyScale().x * o->getComponent<SpriteRenderer>()->frameWidth();
    }
    // Asks the engine for a new draw list at each call, so the count follows a burst or an
    // activation without a frame in between.
    int drawnSparks() {
        int n = 0;
        for (const DrawItem& item : engine.drawList().items)
            if (auto* d = std::get_if<DrawSprite>(&item.what); d && d->image == "spark") ++n;
        return n;
    }
};

TEST(Particles, ABurstLivesItsLifetimeThenVanishes) {
    Emitting f;
    f.emitter->burst(5);
    EXPECT_EQ(f.emitter->liveCount(), 5);
    EXPECT_EQ(f.source->children().size(), 5u) << "each particle is a child sprite of the emitter";
    EXPECT_EQ(f.drawnSparks(), 5);
    f.frames(27); // 0.9 s
    EXPECT_EQ(f.emitter->liveCount(), 5);
    // 31 frames are 1.033 s, one frame past the lifetime, so float rounding at exactly 1 s cannot
    // decide the result.
    f.frames(4);
    EXPECT_EQ(f.emitter->liveCount(), 0);
    EXPECT_EQ(f.drawnSparks(), 0) << "dead particles are not drawn";
    f.emitter->burst(3);
    EXPECT_EQ(f.source->children().size(), 5u) << "dead particles are reused";
    EXPECT_EQ(f.drawnSparks(), 3);
}

TEST(Particles, FlyUnderGravityAndChangeSizeAndColourOverLife) {
    Emitting f;
    f.emitter->settings.gravity = {0, -50, 0};
    f.emitter->settings.lifetime = 2;
    f.emitter->burst(1);
    // A reference, so the checks after the steps read the same particle as it has become.
    const auto& p = f.emitter->particles()[0];
    EXPECT_EQ(p.position, (Vec3{300, 400, 5}));
    EXPECT_FLOAT_EQ(Emitting::drawnSize(p), 20.0f);
    for (int i = 0; i < 100; ++i)
        f.emitter->step(0.01f); // one second: half its life
    EXPECT_NEAR(p.position.x, 300 + 100, 1e-2f);
    // The exact fall is 0.5 * 50 * 1² = 25. Integrating in 100 steps of 0.01 s can differ from
    // that by about 0.25, hence the wide tolerance.
    EXPECT_NEAR(p.position.y, 400 - 0.5f * 50, 0.5f);
    EXPECT_NEAR(p.object->position().x, p.position.x, 1e-3f);
    // Half-way from 20 to 4 is 12; the colour channels below are half-way between 1 and 0 in the
    // same way.
    EXPECT_NEAR(Emitting::drawnSize(p), 12.0f, 0.05f);
    const Color c = p.object->getComponent<SpriteRenderer>()->color;
    EXPECT_NEAR(c.r, 0.5f, 0.01f);
    EXPECT_NEAR(c.b, 0.5f, 0.01f);
    EXPECT_NEAR(c.a, 0.5f, 0.01f);
    EXPECT_EQ(p.object->localPosition.z, f.emitter->settings.z);
}

TEST(Particles, LeftBehindByAMovingEmitterUnlessTheyRideWithIt) {
    for (bool world : {true, false}) {
        Emitting f;
        f.emitter->settings.worldSpace = world;
        // With no speed of their own, the particles can only move because the emitter does.
        f.emitter->settings.speed = 0;
        f.emitter->burst(1);
        f.source->localPosition = {500, 100, 5};
        f.emitter->step(0.1f);
        const Vec3 at = f.emitter->particles()[0].object->position();
        if (world)
            EXPECT_EQ((Vec3{at.x, at.y, 0}), (Vec3{300, 400, 0}));
        else
            EXPECT_EQ((Vec3{at.x, at.y, 0}), (Vec3{500, 100, 0}));
    }
}

TEST(Particles, SizesAreInStageUnitsWhateverTheEmittersScale) {
    Emitting f;
    // To be drawn 20 wide under a parent scaled by 15, the sprite's own scale has to be 20 / 24 /
    // 15.
    f.source->localScale = {15, 15, 1};
    f.emitter->burst(1);
    EXPECT_FLOAT_EQ(Emitting::drawnSize(f.emitter->particles()[0]), 20.0f);
}

TEST(Particles, TheDirectionTurnsWithTheEmitter) {
    Emitting f;
    // A quarter turn takes the velocity from (100, 0) to (0, 100).
    f.source->localRotation = 90;
    f.emitter->burst(1);
    const Vec3 v = f.emitter->particles()[0].velocity;
    EXPECT_NEAR(v.x, 0, 1e-3f);
    EXPECT_NEAR(v.y, 100, 1e-3f);
}

TEST(Particles, SteadyEmissionAtItsRateForItsTimeWithinTheCap) {
    Emitting f;
    f.emitter->emitting = true;
    f.emitter->settings.ratePerSecond = 20;
    // Longer than the 2 s run, so no particle dies before the count: 20 a second for 1 s leaves
    // about 20, give or take one at the frame boundaries.
    f.emitter->settings.lifetime = 5;
    f.emitter->emitFor = 1.0f;
    f.frames(60); // 2 s, emission for the first
    EXPECT_NEAR(f.emitter->liveCount(), 20, 1);
    Emitting capped;
    capped.emitter->settings.maxParticles = 4;
    // The burst is cut to the cap: 4 appear and the other 6 are dropped.
    capped.emitter->burst(10);
    EXPECT_EQ(capped.emitter->liveCount(), 4);
}

TEST(Particles, HiddenAndStillWithTheirObject) {
    Emitting f;
    f.emitter->burst(2);
    f.source->setActive(false);
    // 2 s is twice the lifetime, so both particles would be gone if they aged while hidden.
    f.frames(60);
    EXPECT_EQ(f.drawnSparks(), 0);
    EXPECT_EQ(f.emitter->liveCount(), 2) << "an inactive emitter does not age its particles";
    f.source->setActive(true);
    EXPECT_EQ(f.drawnSparks(), 2);
}

TEST(Particles, TakenOffTheObjectTheParticlesGo) {
    Emitting f;
    f.emitter->burst(3);
    f.source->removeComponent<ParticleEmitter>();
    f.frames(1);
    EXPECT_TRUE(f.source->children().empty());
}

TEST(Particles, DrawOnlyFromTheCosmeticStream) {
    seedRandom(5);
    // A second generator with the same seed gives the value the rules stream must return next if
    // nobody has drawn from it.
    Random expected(5);
    {
        Emitting f;
        // Spread, jitter and spawn radius are all non-zero to give the emitter something to
        // randomise.
        f.emitter->settings.spread = 180;
        f.emitter->settings.speedJitter = 30;
        f.emitter->settings.spawnRadius = 10;
        f.emitter->burst(20);
        f.frames(5);
    }
    EXPECT_EQ(rulesRandom().value(), expected.value());
}

} // namespace
