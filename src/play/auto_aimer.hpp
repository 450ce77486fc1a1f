// auto_aimer.hpp -- remembers the aims of the last moments of a drag and, at release, picks the one whose
// landing would take the most balls off the board.
#pragma once
#include <vector>

#include "play/shot_state.hpp"
#include "presentation/sprite.hpp"

namespace bg {

struct AimerDataHolder {
    AimerDataHolder(float srcX, float srcY, float timeFloat) : x(srcX), y(srcY), time(timeFloat) {}
    float x, y;
    float time; // real time when the aim was recorded
    float droppedBalls = 0;
};

class AutoAimer {
  public:
    static constexpr double kWindow = 1.55; // seconds of aims that count

    explicit AutoAimer(ShotState& project) : projRef(&project) {}

    // Records an aim at the current real time (the traced path itself is not needed).
    void doProjection(float srcX, float srcY);
    // The aim to shoot at, among those of the last 1.55 s: the one whose landing would take the most balls
    // off the board (10 on a holder of its kind in "puzzle2", -1 for one that burns beside a "ball18"),
    // each tried on a copy of the board; ties go to the later aim.
    Vec3 getAimedResult();

    ShotState* projRef;
    float lastSrcX = 0, lastSrcY = 0;
    std::vector<AimerDataHolder> items;
};

// Real time as the aimer reads it: seconds since the application started.
float aimerNow();

} // namespace bg
