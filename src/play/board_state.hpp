// board_state.hpp -- the part of the game-scene controller that the board and shot rules read and write.
// The controller (MainProject) is a BoardState, so the fields keep the names the game gives them.
#pragma once
#include <string>
#include <vector>

#include "board/lattice.hpp"
#include "board/level_type.hpp"
#include "presentation/sprite.hpp"

namespace bg {

struct BoardState {
    static constexpr int BALL_WIDTH = lattice::BALL_WIDTH;

    std::vector<SpriteRef> balls;   // board balls and the launcher ball, in order of creation
    std::vector<SpriteRef> holders; // target markers

    LevelType levelType = LevelType::Other; // Other until a level is read

    SpriteRef ballShoot;     // the ball in the launcher, and the same ball while it flies
    SpriteRef lastBallTouch; // the board ball that the current path touches
    int newLine = 8;         // length of the next arcade row, 8 or 9
    int scoresRequired = 0;  // score target; -1 means none
    int scoresObtained = 0;  // the bottle count toward the target
    bool levelStarted = false;
    bool startCount = true;
    std::string nextBall;
    const SpriteCollection* mainAtlas = nullptr;
    std::vector<SpriteRef> lastDestroyed; // the entries of the last destroyList, duplicates kept

    virtual ~BoardState() = default;
};

} // namespace bg
