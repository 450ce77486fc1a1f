// particles.hpp -- a particle emitter: short-lived sprites that fly out, fall, change size and colour over
// their life and vanish, drawn as child objects of the emitter so that they hide and die with it.
#pragma once
#include <string>
#include <vector>

#include "base/math.hpp"
#include "engine/component.hpp"
#include "engine/life.hpp"
#include "platform/platform.hpp"

namespace bg {

class SceneObject;
class SpriteCollection;

struct ParticleSettings {
    std::string image = "spark";                  // sprite definition of every particle
    float ratePerSecond = 0;                      // steady emission while `emitting`; 0 for bursts only
    int maxParticles = 48;                        // a full emitter skips new particles rather than growing
    float lifetime = 1.0f, lifetimeJitter = 0.0f; // seconds, +- jitter
    float speed = 60.0f, speedJitter = 0.0f;      // stage units per second, +- jitter
    float direction = 90.0f;  // degrees in the emitter's own frame, so it turns with the object
    float spread = 180.0f;    // +- degrees around `direction`
    Vec3 gravity;             // stage units per second squared, world axes
    float spawnRadius = 0.0f; // particles start anywhere within this distance of the emitter
    float startSize = 12.0f, endSize = 4.0f; // drawn diameter in stage units
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    // Once emitted a particle keeps its own course, left behind by an emitter that moves on (embers behind a
    // flying ball); otherwise it rides along with the emitter.
    bool worldSpace = true;
    float z = -0.1f; // the particles' local z: a little in front of the object's own sprite
};

class ParticleEmitter : public Component {
  public:
    struct Particle {
        Ref<SceneObject> object;
        Vec3 position; // world, or local to the emitter when not worldSpace
        Vec3 velocity;
        float age = 0, life = 1;
        bool alive = false;
    };

    ParticleSettings settings;
    bool emitting = true;
    // Seconds of steady emission after the first update; negative: for as long as the emitter lives.
    float emitFor = -1.0f;
    // Which collection the particles' image is taken from; the game's own when none is set.
    const SpriteCollection* collection = nullptr;

    // Emits `count` particles at once (a burst); works before the emitter's first update.
    void burst(int count);
    // Advances every particle and the steady emission by dt seconds (the frame routine calls it).
    void step(float dt);
    int liveCount() const;
    const std::vector<Particle>& particles() const { return particles_; }

    void update() override;
    void onDestroy() override;

  private:
    void emitOne();
    void place(Particle& p, float lifeFraction);
    std::vector<Particle> particles_;
    float owed_ = 0; // fractional particles carried from one step to the next
    float elapsed_ = 0;
};

} // namespace bg
