// play_helpers.hpp -- small helpers for game-scene tests: taps and drags through the real input, the board
// emptied by hand, texts and sounds looked up.
#pragma once
#include <string>

#include <gtest/gtest.h>

#include "engine/visuals.hpp"
#include "play/game_fixture.hpp"
#include "play/game_play_utils.hpp"
#include "presentation/input_util.hpp"

namespace bg::test {

inline void mouseDown(GameFixture& g, float x, float y) {
    g.down(x, y);
    g.frame();
}
inline void mouseUp(GameFixture& g) {
    g.up();
    g.frame();
}
inline void tapAt(GameFixture& g, float x, float y) {
    g.tap(x, y);
}
// A tap at the centre of the named object, as a player's finger would land on it.
inline void press(GameFixture& g, const std::string& name) {
    SceneObject* o = g.engine.scene().find(name);
    ASSERT_NE(o, nullptr) << name;
    const Vec3 p = o->position();
    tapAt(g, p.x, p.y);
}
// A shot straight up from the launcher.
inline void shootUp(GameFixture& g) {
    tapAt(g, 384, 700);
}

inline void holdBack(GameFixture& g, int frames) {
    g.hold(0, true, frames);
    g.frame();
}

// Takes every ball off the board and out of the launcher, as a last burst would.
inline void clearBoard(MainProject& mp) {
    auto copy = mp.balls;
    for (auto& b : copy) {
        removeBall(mp, b);
        if (b->gameObject()) mp.scene().destroy(b->gameObject());
    }
    mp.ballShoot.reset();
}

inline std::string textOf(GameFixture& g, const std::string& name) {
    SceneObject* o = g.engine.scene().find(name);
    auto* t = o ? o->getComponent<TextMesh>() : nullptr;
    return t ? t->text : std::string("<none>");
}
inline std::string spriteOf(SceneObject* o) {
    auto* sr = o ? o->getComponent<SpriteRenderer>() : nullptr;
    return sr ? sr->definition() : std::string("<none>");
}
inline float alphaOf(SceneObject* o) {
    auto* sr = o ? o->getComponent<SpriteRenderer>() : nullptr;
    return sr ? sr->color.a : -1.0f;
}

inline int soundsPlayed(GameFixture& g, const std::string& file) {
    int n = 0;
    for (auto& s : g.platform.sounds())
        if (s.file == file) ++n;
    return n;
}

// Runs frames until `done` holds or `limit` frames have passed; the frames run.
template <class F> int framesUntil(GameFixture& g, F done, int limit = 600) {
    return int(g.runUntil(done, limit).frames);
}

} // namespace bg::test
