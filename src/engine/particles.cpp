// particles.cpp -- the emitter's particles: born with a random course from the cosmetic stream, moved and
// dressed every frame, then parked inactive for reuse.
#include "engine/particles.hpp"

#include <algorithm>
#include <cmath>

#include "engine/engine.hpp"
#include "engine/random.hpp"
#include "engine/scene.hpp"
#include "engine/scene_object.hpp"
#include "engine/sprite_collection.hpp"
#include "engine/visuals.hpp"

namespace bg {
namespace {

// Flies a pool of sprite objects, children of the emitter, along randomly drawn courses until
// their lifetimes run out. step() first ages, moves and redraws the living particles, then pays
// out the steady emission owed for the time passed; burst() goes straight to the same emitOne(),
// whatever `emitting` says. A dead particle is only switched off, so emitOne() can give its slot
// and object to a later one. place() reads sizes and colours from the settings on each call, so
// changing them also affects particles already in flight.
constexpr float kDegToRad = 3.14159265f / 180.0f;

// Turns v about z, counter-clockwise for positive degrees: (1, 0) by 90 becomes about (0, 1).
Vec3 rotated(const Vec3& v, float degrees) {
    const float r = degrees * kDegToRad, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// Eye candy only: a particle never draws from the rules' stream.
float jitter(float amount) {
    return amount == 0.0f ? 0.0f : cosmeticRandom().range(-amount, amount);
}

} // namespace

void ParticleEmitter::burst(int count) {
    for (int i = 0; i < count; ++i)
        emitOne();
}

int ParticleEmitter::liveCount() const {
    return int(
        std::count_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.alive; }));
}

void ParticleEmitter::emitOne() {
    SceneObject* self = gameObject();
    if (!self) return;
    Particle* slot = nullptr;
    // Slots are tried in order of cost: a parked one with its object, then a new one, then one
    // that needs a new object.
    for (Particle& p : particles_)
        if (!p.alive && p.object) {
            slot = &p;
            break;
        }
    if (!slot) {
        if (int(particles_.size()) >= settings.maxParticles) {
            // A full emitter may still own slots whose objects were destroyed from outside: reuse those.
            for (Particle& p : particles_)
                if (!p.alive) slot = &p;
            if (!slot) return;
        } else {
            // Growing may move the slots, so the pointer is taken afterwards; step() likewise
            // emits only once its own loop over them is done.
            particles_.push_back({});
            slot = &particles_.back();
        }
    }
    // The image is read only here: a reused object keeps the sprite it was made with.
    if (!slot->object) {
        SceneObject* o = self->scene().create("particle", self);
        o->addComponent<SpriteRenderer>()->setSprite(collection ? collection : &mainCollection(),
                                                     settings.image);
        slot->object = Ref<SceneObject>(o);
    }

    // The root spreads births evenly over the disc: a draw of 0.25 gives half the radius, and that
    // inner disc holds a quarter of the area.
    const float ring = settings.spawnRadius * std::sqrt(cosmeticRandom().value());
    const float around = cosmeticRandom().range(0.0f, 360.0f) * kDegToRad;
    const Vec3 offset{ring * std::cos(around), ring * std::sin(around), 0};
    const float heading = (settings.direction + jitter(settings.spread)) * kDegToRad;
    const float speed = settings.speed + jitter(settings.speedJitter);
    const Vec3 velocity{speed * std::cos(heading), speed * std::sin(heading), 0};
    if (settings.worldSpace) {
        const float turn = self->worldRotation();
        slot->position = self->position() + rotated(offset, turn);
        slot->velocity = rotated(velocity, turn);
    } else {
        slot->position = offset;
        slot->velocity = velocity;
    }
    slot->age = 0;
    // The floor keeps step() from dividing by zero when jitter eats the whole lifetime.
    slot->life = std::max(0.01f, settings.lifetime + jitter(settings.lifetimeJitter));
    slot->alive = true;
    slot->object->setActive(true);
    place(*slot, 0.0f);
}

void ParticleEmitter::place(Particle& p, float t) {
    SceneObject* o = p.object.get();
    SceneObject* self = gameObject();
    if (!o || !self) return;
    // Sizes are in stage units whatever the emitter's own scale.
    const Vec3 s = self->lossyScale();
    auto* sr = o->getComponent<SpriteRenderer>();
    const float frame = sr && sr->frameWidth() > 0 ? sr->frameWidth() : 24.0f;
    const float size = std::max(0.0f, lerp(settings.startSize, settings.endSize, t));
    // The child inherits the emitter's scale, so it is divided out: size 12 on a 24-wide frame
    // under scale 2 gives 0.25, drawn as 24 * 2 * 0.25 = 12.
    o->localScale = {s.x != 0 ? size / frame / s.x : 0, s.y != 0 ? size / frame / s.y : 0, 1};
    if (settings.worldSpace) {
        o->setPosition(p.position);
    } else {
        o->localPosition = {s.x != 0 ? p.position.x / s.x : 0, s.y != 0 ? p.position.y / s.y : 0, 0};
    }
    // Must follow setPosition(), which writes a z of its own.
    o->localPosition.z = settings.z;
    if (sr) {
        const Color &a = settings.startColor, &b = settings.endColor;
        sr->color = {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
    }
}

void ParticleEmitter::step(float dt) {
    SceneObject* self = gameObject();
    if (!self || !(dt > 0.0f)) return;
    // Gravity pulls along the world's axes; a particle that rides with the emitter feels it in its frame.
    const Vec3 g = settings.worldSpace ? settings.gravity : rotated(settings.gravity, -self->worldRotation());
    for (Particle& p : particles_) {
        if (!p.alive) continue;
        p.age += dt;
        if (p.age >= p.life || !p.object) {
            p.alive = false;
            if (SceneObject* o = p.object.get()) o->setActive(false);
            continue;
        }
        p.velocity = p.velocity + g * dt;
        p.position = p.position + p.velocity * dt;
        place(p, p.age / p.life);
    }
    // The time is tested before dt is added, so the step that crosses emitFor still emits in full:
    // with emitFor 1 and steps of 0.4, three steps emit.
    const bool steady = emitting && settings.ratePerSecond > 0 && (emitFor < 0 || elapsed_ < emitFor);
    elapsed_ += dt;
    if (!steady) return;
    // A rate of 30 at 1/60 s owes 0.5 a step, one particle every second step. The debt is paid
    // even when the emitter is full, so no backlog builds up.
    owed_ += settings.ratePerSecond * dt;
    while (owed_ >= 1.0f) {
        owed_ -= 1.0f;
        emitOne();
    }
}

void ParticleEmitter::update() {
    step(engine().deltaTime());
}

// When the emitter's whole object is destroyed, its children have gone first and these references
// are already empty.
void ParticleEmitter::onDestroy() {
    // Taken off an object that stays: its particles go with it.
    for (Particle& p : particles_)
        if (SceneObject* o = p.object.get()) o->scene().destroy(o);
    particles_.clear();
}

} // namespace bg
