// trace_fixture.hpp -- a board model of stage height H with a launcher ball, for tracing shots over small
// hand-built boards: one segment or a whole path, with what it met.
#pragma once
#include <string>
#include <vector>

#include "board/model_fixture.hpp"
#include "geometry/projection_path.hpp"
#include "geometry/trajectory.hpp"

namespace bg::test {

struct TraceBoard : ModelBoard {
    std::string shotKind = "ball1"; // the launcher ball's kind, the one traced

    explicit TraceBoard(float H = 1024.0f, LevelType type = LevelType::Puzzle1) : ModelBoard(H, type) {}

    // The launcher ball at the bottom centre: the ball that is traced, never met.
    Slot launcher(const std::string& kind = "ball1", float x = 384.0f, float y = 91.0f) {
        shotKind = kind;
        return ModelBoard::launcher(kind, x, y);
    }

    Vec3 position(Slot s) const { return {m.at(s).x, m.at(s).y, 0}; }

    struct Segment {
        GamePlayUtils::LogicPoint q;
        GamePlayUtils::SegmentTrace trace;
        std::vector<BallId> water;
    };
    // One segment of the launcher ball's kind from `s` towards `p`.
    Segment next(const Vec3& s, const Vec3& p, bool drawing) const {
        Segment g;
        g.q = GamePlayUtils::getNextPoint(m, shotKind, s, p, drawing, g.trace, g.water);
        return g;
    }
    // The whole path from the launcher ball aimed at `target`.
    GamePlayUtils::TraceResult path(const Vec3& target, bool drawing) const {
        const ModelBall& l = m.at(m.launcher);
        return GamePlayUtils::traceShot(m, shotKind, {l.x, l.y, 0}, target, drawing);
    }
};

} // namespace bg::test
