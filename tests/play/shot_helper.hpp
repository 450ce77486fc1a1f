// shot_helper.hpp -- one shot on a real board without the pointer: the game's own trace from the launcher
// towards a point, the flight, the landing resolution and destroyList.
#pragma once
#include "play/ball_tween.hpp"
#include "play/game_fixture.hpp"

namespace bg::test {

struct ShotOutcome {
    std::vector<Vec3> path;
    LandingResult landing;
    Vec3 settled; // where the shot ball came to rest
};

inline ShotOutcome shootAt(GameFixture& g, MainProject& mp, const std::string& kind, Vec3 target) {
    ShotOutcome out;
    mp.newShootBall(kind);
    const GamePlayUtils::LiveTrace trace = mp.traceAim(target, false);
    out.path = trace.points;
    BallTween flight(mp.ballShoot, out.path);
    for (int step = 0; step < 10000 && !flight.tween(); ++step) {
    }
    out.settled = mp.ballShoot->position();
    out.landing = mp.resolveShotLanding(trace.touched);
    mp.ballShoot.reset();
    g.frames(30); // the removed balls hop away and are gone
    return out;
}

} // namespace bg::test
