// board_fixture.hpp -- a headless game scene with a board: balls placed at cells as the level file places
// them, read from small level files or put down one by one, and a host that records what a landing asks of
// the controller.
#pragma once
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/log.hpp"
#include "board/lattice.hpp"
#include "engine/engine_fixture.hpp"
#include "engine/sprite_collection.hpp"
#include "play/board_state.hpp"
#include "play/game_play_utils.hpp"
#include "play/landing.hpp"
#include "presentation/sprite.hpp"
#include "tree_paths.hpp"

namespace bg::test {

inline constexpr float kStageHeight = 1024.0f;

// The level file's cell placement.
inline float cellX(int xPos, int yPos) {
    return lattice::fileX(xPos, yPos);
}
inline float cellY(int yPos, float H = kStageHeight) {
    return lattice::fileRowY(yPos, H);
}

// Records every request of the landing rules; effect templates are plain new objects.
struct RecordingHost : LandingHost {
    explicit RecordingHost(Scene& s) : scene(&s) {}
    Scene* scene;
    std::vector<std::string> queued; // inventarBallSelectEx
    // scoreTargetReached ("won", 0) and ballsBurst ("burst", entries), in the order they were asked for
    std::vector<std::pair<std::string, int>> sequences;
    std::vector<std::string> templates;   // instantiateTemplate
    std::vector<const Sprite*> unshaken;  // removeShakingComponent
    std::vector<Ref<SceneObject>> hidden; // addToHideOnMenu
    int gotScores = 0;
    Random random{1};

    void inventarBallSelectEx(const std::string& kind) override { queued.push_back(kind); }
    void scoreTargetReached() override { sequences.emplace_back("won", 0); }
    void ballsBurst(int entries) override { sequences.emplace_back("burst", entries); }
    void addGotScores(int points) override { gotScores += points; }
    SceneObject* instantiateTemplate(const std::string& fieldName) override {
        templates.push_back(fieldName);
        return scene->create(fieldName + "Instance");
    }
    void removeShakingComponent(Sprite& ball) override { unshaken.push_back(&ball); }
    void addToHideOnMenu(SceneObject* effect) override { hidden.push_back(Ref<SceneObject>(effect)); }
    Random& rulesStream() override { return random; }
};

struct BoardFixture : EngineFixture {
    BoardState state;
    SpriteRef touched; // the board ball the landed shot touched (its trace's), none when none
    SpriteCollection atlas;
    std::unique_ptr<Stage> stage;
    RecordingHost host{scene()};
    int counter = 0;

    BoardFixture() {
        for (int i = 1; i <= 18; ++i)
            atlas.add({"ball" + std::to_string(i), 79, 79});
        Camera* cam = scene().camera();
        cam->height = kStageHeight;
        stage = std::make_unique<Stage>(cam);
        GamePlayUtils::stage = stage.get();
        GamePlayUtils::setGamePlayReference(&state);
        GamePlayUtils::clearCache();
        clearLog();
    }
    ~BoardFixture() {
        GamePlayUtils::clearCache();
        GamePlayUtils::setGamePlayReference(nullptr);
        GamePlayUtils::stage = nullptr;
    }

    SpriteRef makeBall(const std::string& kind, float x, float y, const std::string& prefix = "b") {
        SpriteRef s = Sprite::make(scene(), prefix + std::to_string(++counter), kind, &atlas);
        s->setPosition({x, y, 9.9f});
        return s;
    }
    // A board ball at a cell, appended to `balls`.
    SpriteRef put(const std::string& kind, int xPos, int yPos) {
        SpriteRef s = makeBall(kind, cellX(xPos, yPos), cellY(yPos));
        state.balls.push_back(s);
        return s;
    }
    // The balls at these cells, read before a landing takes them off the board.
    BallList cells(std::initializer_list<std::pair<int, int>> where) const {
        BallList out;
        for (auto [x, y] : where)
            out.push_back(at(x, y));
        return out;
    }
    SpriteRef putAt(const std::string& kind, float x, float y) {
        SpriteRef s = makeBall(kind, x, y);
        state.balls.push_back(s);
        return s;
    }
    SpriteRef at(int xPos, int yPos) const {
        for (const SpriteRef& b : state.balls)
            if (b->x() == cellX(xPos, yPos) && b->y() == cellY(yPos)) return b;
        return nullptr;
    }
    // The shot settled at a cell: appended to `balls` (the launcher ball is one of them) as `ballShoot`,
    // touching the ball at (touchX, touchY) when given.
    SpriteRef shoot(const std::string& kind, int xPos, int yPos, int touchX = 0, int touchY = 0) {
        SpriteRef s = put(kind, xPos, yPos);
        state.ballShoot = s;
        touched = touchX ? at(touchX, touchY) : nullptr;
        return s;
    }

    // Reads the "ball" and "holder" elements of a level file of the test data, and a "shot" element:
    // <shot type=".." xPos=".." yPos=".." touchX=".." touchY=".."/> (the landed shot and the ball it
    // touched).
    void load(const std::string& file) {
        pugi::xml_document doc;
        const std::string path = bg::testDataFolder() + "/board/" + file;
        ASSERT_TRUE(doc.load_file(path.c_str())) << path;
        pugi::xml_node shot;
        for (const pugi::xpath_node& xn : doc.select_nodes("//*")) {
            pugi::xml_node n = xn.node();
            const std::string name = n.name();
            const std::string type = n.attribute("type").as_string();
            const int xPos = n.attribute("xPos").as_int(), yPos = n.attribute("yPos").as_int();
            if (name == "ball")
                put(type, xPos, yPos);
            else if (name == "holder") {
                SpriteRef h = makeBall(type, cellX(xPos, yPos), cellY(yPos), "holder");
                h->setAlpha(0.4f);
                state.holders.push_back(h);
            } else if (name == "shot")
                shot = n;
        }
        GamePlayUtils::initialiseAllCache();
        if (shot)
            this->shoot(shot.attribute("type").as_string(), shot.attribute("xPos").as_int(),
                        shot.attribute("yPos").as_int(), shot.attribute("touchX").as_int(),
                        shot.attribute("touchY").as_int());
    }

    LandingResult land() { return resolveLanding(state, host, touched); }

    // The names of a list, for readable expectations.
    static std::vector<std::string> names(const BallList& list) {
        std::vector<std::string> out;
        for (const SpriteRef& b : list)
            out.push_back(b ? b->name() : "<none>");
        return out;
    }
    bool onBoard(const SpriteRef& b) const { return containsBall(state.balls, b); }
};

} // namespace bg::test
