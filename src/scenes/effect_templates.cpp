// effect_templates.cpp -- what the effects look like. Each one-shot effect animates itself and removes
// itself when it is over; the markers and fires live as long as the ball that carries them.
#include "scenes/effect_templates.hpp"

#include <functional>
#include <string>

#include "engine/particles.hpp"
#include "engine/random.hpp"
#include "engine/scene.hpp"
#include "engine/sequence.hpp"
#include "engine/visuals.hpp"
#include "presentation/beam_ray.hpp"
#include "presentation/blink_behaviour.hpp"
#include "presentation/scene_kit.hpp"

namespace bg {
namespace {

// The alpha of one sprite of an effect (its subtree is left alone) from `from` to `to`.
void fadeSprite(Scene& sc, SceneObject* o, float from, float to, float time, float delay = 0) {
    Ref<SceneObject> ref(o);
    TweenSpec s;
    s.from = from;
    s.to = to;
    s.time = time;
    s.delay = delay;
    s.tag = "effect";
    s.onStep = [ref](float v) {
        if (auto* g = ref.get())
            if (auto* sr = g->getComponent<SpriteRenderer>()) sr->color.a = v;
    };
    sc.tweens().value(o, std::move(s));
}

// A value from 0 to 1 handed to `step` over `time` seconds.
void animate(Scene& sc, SceneObject* o, float time, Ease ease,
             std::function<void(SceneObject*, float)> step) {
    Ref<SceneObject> ref(o);
    TweenSpec s;
    s.time = time;
    s.ease = ease;
    s.tag = "effect";
    s.onStep = [ref, step = std::move(step)](float v) {
        if (auto* g = ref.get()) step(g, v);
    };
    sc.tweens().value(o, std::move(s));
}

ParticleEmitter* addEmitter(SceneObject* o, const ParticleSettings& settings, bool steady,
                            float emitFor = -1) {
    auto* e = o->addComponent<ParticleEmitter>();
    e->settings = settings;
    e->emitting = steady;
    e->emitFor = emitFor;
    return e;
}

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// A beam is one unit wide and 768 / 95.736 units long before the shot scales its object; its foot is at the
// object's origin (the launcher) and it points along the object's local y. Drawn as a line, its image
// repeats along the beam.
BeamRay* addRay(SceneObject* o, const char* image, float tipAlpha) {
    auto* ray = o->addComponent<BeamRay>();
    ray->unitLength = 768.0f / 95.736f;
    ray->image = image;
    ray->tipAlpha = tipAlpha;
    return ray;
}

// Sparks thrown out along the emitter's own +x (the direction of a blast ray).
ParticleSettings blastSparks() {
    ParticleSettings p;
    p.direction = 0;
    p.spread = 18;
    p.speed = 260;
    p.speedJitter = 90;
    p.lifetime = 0.45f;
    p.lifetimeJitter = 0.1f;
    p.gravity = {0, -260, 0};
    p.startSize = 14;
    p.endSize = 3;
    p.startColor = {1.0f, 0.93f, 0.55f, 1};
    p.endColor = {1.0f, 0.4f, 0.1f, 0};
    p.z = -0.2f;
    return p;
}

// Embers that rise from a fire and cool as they go.
ParticleSettings embers(float rate, float size) {
    ParticleSettings p;
    p.ratePerSecond = rate;
    p.maxParticles = 24;
    p.direction = 90;
    p.spread = 35;
    p.speed = 45;
    p.speedJitter = 20;
    p.lifetime = 0.7f;
    p.lifetimeJitter = 0.25f;
    p.gravity = {0, 40, 0};
    p.spawnRadius = 18;
    p.startSize = size;
    p.endSize = 2;
    p.startColor = {1.0f, 0.85f, 0.35f, 0.95f};
    p.endColor = {0.9f, 0.25f, 0.05f, 0};
    return p;
}

void registerBlastAndSweep(Scene& s) {
    // One ray of the bomb's blast, turned by the landing to 0, 60 ... 300 degrees. The ray's image points
    // along +x with its thin end at its left edge, so its centre sits 60 units out: the thin end at the bomb.
    s.registerTemplate("bombBurstTemplate", [](Scene& sc) {
        auto* o = sc.create("bombBurst");
        auto* ray = kit::sprite(sc, "blast", "blast", {60, 0, 0}, o);
        animate(sc, ray, 0.3f, Ease::EaseOutExpo, [](SceneObject* r, float v) {
            const float sx = lerp(0.35f, 1.0f, v);
            r->localScale = {sx, lerp(0.6f, 1.0f, v), 1};
            r->localPosition.x = 60.0f * sx; // the thin end stays at the bomb as the ray shoots out
        });
        fadeSprite(sc, ray, 1, 0, 0.3f, 0.2f);
        addEmitter(o, blastSparks(), false)->burst(6);
        sc.destroy(o, 0.55f);
        return o;
    });

    // The gust over one cell that a line sweep took.
    s.registerTemplate("sweepEffectTemplate", [](Scene& sc) {
        auto* o = sc.create("sweepEffect");
        auto* gust = kit::sprite(sc, "gust", "sweep_effect", {0, 0, 0}, o);
        animate(sc, gust, 0.35f, Ease::EaseOutExpo, [](SceneObject* g, float v) {
            g->localScale = {lerp(0.15f, 0.55f, v), lerp(1.2f, 0.8f, v), 1};
        });
        fadeSprite(sc, gust, 1, 0, 0.3f, 0.2f);
        ParticleSettings p;
        p.spread = 180;
        p.speed = 90;
        p.speedJitter = 40;
        p.lifetime = 0.4f;
        p.startSize = 12;
        p.endSize = 2;
        p.startColor = {0.85f, 0.97f, 1.0f, 1};
        p.endColor = {0.5f, 0.85f, 1.0f, 0};
        addEmitter(o, p, false)->burst(5);
        sc.destroy(o, 0.6f);
        return o;
    });
}

void registerFire(Scene& s) {
    // The flame of a fireball in flight (and of a burning ball placed by the level): embers left behind.
    // The flames stand behind the ball and a little up its own y: turned with the direction of travel, they
    // trail behind a flying fireball; on a burning ball placed by the level they rise above it.
    s.registerTemplate("fireballEffect", [](Scene& sc) {
        auto* o = sc.create("fireballEffect");
        kit::sprite(sc, "flame", "fire_effect", {0, 12, 12.5f}, o);
        addEmitter(o, embers(22, 12), true);
        return o;
    });

    // The fire of a ball a fireball set alight: the flames stand behind the ball, flickering, and the embers
    // rise in front of it.
    s.registerTemplate("burningEffectTemplate", [](Scene& sc) {
        auto* o = sc.create("burningEffect");
        auto* flame = kit::sprite(sc, "flame", "fire_effect", {0, 8, 12.5f}, o);
        flame->getComponent<SpriteRenderer>()->color.a = 0.9f;
        Ref<SceneObject> ref(flame);
        sc.scheduler().start(flame->life().watch(), "flicker", repeating(0, 0.12, [ref] {
                                 if (auto* f = ref.get()) {
                                     const float k = cosmeticRandom().range(0.92f, 1.08f);
                                     f->localScale = {k, cosmeticRandom().range(0.95f, 1.12f), 1};
                                 }
                             }));
        addEmitter(o, embers(9, 10), true);
        return o;
    });

    // Steam where a water beam put a burning ball out.
    s.registerTemplate("steamEffect", [](Scene& sc) {
        auto* o = sc.create("steamEffect");
        ParticleSettings p;
        p.direction = 90;
        p.spread = 50;
        p.speed = 50;
        p.speedJitter = 25;
        p.lifetime = 0.9f;
        p.lifetimeJitter = 0.2f;
        p.gravity = {0, 40, 0};
        p.spawnRadius = 22;
        p.startSize = 12;
        p.endSize = 34;
        p.startColor = {0.92f, 0.96f, 1.0f, 0.85f};
        p.endColor = {0.8f, 0.88f, 0.95f, 0};
        p.z = -1.0f;
        addEmitter(o, p, false)->burst(14);
        sc.destroy(o, 1.1f);
        return o;
    });
}

void registerBeams(Scene& s) {
    s.registerTemplate("laserEffect", [](Scene& sc) {
        auto* o = sc.create("laserEffect");
        BeamRay* ray = addRay(o, "laser_beam", 1.0f);
        // Bright at the shot, fading over the beam's 0.7 s.
        Ref<BeamRay> fading(ray);
        TweenSpec fade;
        fade.from = 1;
        fade.to = 0.25f;
        fade.time = 0.7f;
        fade.tag = "effect";
        fade.onStep = [fading](float v) {
            if (auto* r = fading.get()) r->color.a = v;
        };
        sc.tweens().value(o, std::move(fade));
        ParticleSettings p;
        p.ratePerSecond = 70;
        p.maxParticles = 40;
        p.direction = 90; // along the beam
        p.spread = 3;
        p.speed = 1100;
        p.speedJitter = 350;
        p.lifetime = 0.45f;
        p.startSize = 16;
        p.endSize = 4;
        p.startColor = {1.0f, 0.9f, 0.95f, 1};
        p.endColor = {1.0f, 0.3f, 0.55f, 0};
        p.z = -0.05f;
        addEmitter(o, p, true, 0.45f);
        return o;
    });

    s.registerTemplate("waterBeam", [](Scene& sc) {
        auto* o = sc.create("waterBeam");
        addRay(o, "water_beam", 0.55f);
        // Spray flung off the jet, falling back as drops.
        ParticleSettings p;
        p.ratePerSecond = 35;
        p.maxParticles = 36;
        p.direction = 90;
        p.spread = 7;
        p.speed = 750;
        p.speedJitter = 250;
        p.lifetime = 0.6f;
        p.lifetimeJitter = 0.15f;
        p.gravity = {0, -700, 0};
        p.startSize = 14;
        p.endSize = 6;
        p.startColor = {0.75f, 0.92f, 1.0f, 0.95f};
        p.endColor = {0.35f, 0.7f, 1.0f, 0};
        p.z = -0.05f;
        addEmitter(o, p, true, 0.6f);
        return o;
    });
}

void registerCollectAndMarkers(Scene& s) {
    // The glow around a collected special on its way to the launcher, trailing sparkles.
    s.registerTemplate("colllectingBallEffect2", [](Scene& sc) {
        auto* o = kit::sprite(sc, "collectingBallEffect", "collect_glow", {0, 0, 0});
        o->getComponent<SpriteRenderer>()->color.a = 0.85f;
        ParticleSettings p;
        p.ratePerSecond = 28;
        p.maxParticles = 40;
        p.spread = 180;
        p.speed = 30;
        p.speedJitter = 15;
        p.lifetime = 0.55f;
        p.lifetimeJitter = 0.15f;
        p.spawnRadius = 30;
        p.startSize = 13;
        p.endSize = 2;
        p.startColor = {1.0f, 0.98f, 0.8f, 1};
        p.endColor = {1.0f, 0.8f, 0.3f, 0};
        p.z = -0.5f;
        addEmitter(o, p, true)->burst(10); // the sparkle of the moment it is caught
        return o;
    });

    // The bomb in the launcher: a badge at its side and the lit fuse spitting sparks.
    s.registerTemplate("bombMarkerTemplate", [](Scene& sc) {
        auto* o = kit::sprite(sc, "bombMarker", "marker", {0, 0, 0});
        o->localScale = {0.7f, 0.7f, 1};
        o->getComponent<SpriteRenderer>()->color = {1.0f, 0.72f, 0.55f, 1};
        // The fuse's tip, seen from the badge (the badge sits at (22, -11) on the ball).
        auto* fuse = kit::sprite(sc, "fuseGlow", "spark", {6.5f / 0.7f, 45.0f / 0.7f, -0.1f}, o);
        fuse->getComponent<SpriteRenderer>()->color = {1.0f, 0.85f, 0.4f, 1};
        fuse->addComponent<FastBlink>();
        ParticleSettings p = blastSparks();
        p.ratePerSecond = 14;
        p.maxParticles = 16;
        p.direction = 90;
        p.spread = 70;
        p.speed = 70;
        p.speedJitter = 30;
        p.lifetime = 0.35f;
        p.startSize = 8;
        p.endSize = 2;
        auto* spitter = sc.create("fuseSparks", o);
        spitter->localPosition = fuse->localPosition;
        addEmitter(spitter, p, true);
        return o;
    });

    // The sweeper in the launcher: a gust across it that comes and goes.
    s.registerTemplate("sweepMarkerTemplate", [](Scene& sc) {
        auto* o = kit::sprite(sc, "sweepMarker", "sweep_effect", {0, 0, 0});
        o->localScale = {0.45f, 0.55f, 1};
        o->addComponent<BlinkBehaviour>();
        return o;
    });

    // The water laser in the launcher: a badge under it, dripping. The game scales this marker by 15, so it
    // is drawn at a fifteenth of its size.
    s.registerTemplate("waterMarkerTemplate", [](Scene& sc) {
        auto* o = sc.create("waterMarker");
        auto* badge = kit::sprite(sc, "badge", "marker", {0, 0, 0}, o);
        badge->localScale = {0.6f / 15.0f, 0.6f / 15.0f, 1};
        badge->getComponent<SpriteRenderer>()->color = {0.6f, 0.85f, 1.0f, 1};
        ParticleSettings p;
        p.ratePerSecond = 5;
        p.maxParticles = 8;
        p.direction = 270;
        p.spread = 12;
        p.speed = 20;
        p.lifetime = 0.8f;
        p.gravity = {0, -160, 0};
        p.startSize = 9;
        p.endSize = 4;
        p.startColor = {0.6f, 0.88f, 1.0f, 1};
        p.endColor = {0.35f, 0.7f, 1.0f, 0};
        addEmitter(o, p, true);
        return o;
    });
}

} // namespace

void registerEffectTemplates(Scene& scene) {
    registerBlastAndSweep(scene);
    registerFire(scene);
    registerBeams(scene);
    registerCollectAndMarkers(scene);
}

} // namespace bg
