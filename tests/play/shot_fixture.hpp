// shot_fixture.hpp -- a headless scene with a stage of height H and balls placed in lattice cells, for
// tracing shots over small hand-built boards.
#pragma once
#include <memory>
#include <string>

#include "board/lattice.hpp"
#include "engine/engine_fixture.hpp"
#include "engine/sprite_collection.hpp"
#include "engine/visuals.hpp"
#include "play/board_snapshot.hpp"
#include "play/game_play_utils.hpp"
#include "play/shot_state.hpp"
#include "presentation/sprite.hpp"

namespace bg::test {

struct ShotFixture {
    EngineFixture engine;
    SpriteCollection atlas;
    std::unique_ptr<Stage> stage;
    ShotState game;
    float H;
    int made = 0;

    explicit ShotFixture(float height = 1024.0f) : H(height) {
        for (int i = 1; i <= 18; ++i)
            atlas.add({"ball" + std::to_string(i), 79, 79});
        SceneObject* cam = engine.scene().create("Camera");
        Camera* camera = cam->addComponent<Camera>();
        camera->height = H;
        stage = std::make_unique<Stage>(camera);
        GamePlayUtils::stage = stage.get();
        GamePlayUtils::setGamePlayReference(&game);
        game.levelType = LevelType::Puzzle1;
        game.mainAtlas = &atlas;
    }
    ~ShotFixture() {
        GamePlayUtils::stage = nullptr;
        GamePlayUtils::setGamePlayReference(nullptr);
        GamePlayUtils::clearCache();
    }

    // Cell centres as the level file places them.
    static float cellX(int xPos, int yPos) { return lattice::fileX(xPos, yPos); }
    float cellY(int yPos) const { return lattice::fileRowY(yPos, H); }
    // Rows of a generated (arcade) board, from the ball's own height.
    float arcadeRowY(int yPos) const { return lattice::generatedRowY(yPos, H); }

    SpriteRef at(const std::string& kind, float x, float y) {
        SpriteRef s = Sprite::make(engine.scene(), "ball" + std::to_string(++made), kind, &atlas);
        s->setPosition({x, y, 9.9f});
        game.balls.push_back(s);
        return s;
    }
    SpriteRef cell(const std::string& kind, int xPos, int yPos) {
        return at(kind, cellX(xPos, yPos), cellY(yPos));
    }
    // The board as the rules' model sees it now.
    BoardModel model() const { return snapshotBoard(game).model; }
    // The launcher ball at the bottom centre.
    SpriteRef launcher(const std::string& kind = "ball1", float x = 384.0f, float y = 91.0f) {
        SpriteRef s = at(kind, x, y);
        s->setZ(0);
        game.ballShoot = s;
        return s;
    }
};

} // namespace bg::test
