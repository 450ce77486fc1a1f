// launcher.cpp -- putting a ball into the launcher at the bottom centre, and the fairy's next-ball bubble.
#include "engine/random.hpp"
#include "engine/scene.hpp"
#include "engine/visuals.hpp"
#include "play/main_project.hpp"

namespace bg {

SpriteRef MainProject::newShootBall() {
    if (typePicks.empty()) return nullptr;
    return newShootBall(typePicks[std::size_t(rulesRandom().range(0, int(typePicks.size())))]);
}

SpriteRef MainProject::newShootBall(const std::string& type) { return newShootBall(type, true, ""); }

SpriteRef MainProject::newShootBall(const std::string& type, bool mainShootingBall, std::string newName) {
    ballsCounter += 1;
    if (newName.empty()) newName = "ball" + std::to_string(ballsCounter);
    auto sp = Sprite::make(scene(), newName, type, mainAtlas);
    sp->setX((stage ? stage->width() : 768.0f) * 0.5f);
    sp->setY(float(BALL_WIDTH / 2 + 52));
    if (!mainShootingBall) return sp;
    ballShoot = sp;
    if (paused) sp->setActive(false);
    balls.push_back(sp);
    return sp;
}

void MainProject::setBubble(const std::string& kind) {
    auto* fairy = scene().find("fairy");
    auto* slot = fairy ? fairy->findChild("bubble") : nullptr;
    if (!slot) return;
    auto* ball = slot->findChild("bubbleBall");
    if (auto* sr = ball ? ball->getComponent<SpriteRenderer>() : nullptr) sr->setDefinition(kind);
}

std::string MainProject::bubbleKind() const {
    auto* fairy = scene().find("fairy");
    auto* slot = fairy ? fairy->findChild("bubble") : nullptr;
    auto* ball = slot ? slot->findChild("bubbleBall") : nullptr;
    auto* sr = ball ? ball->getComponent<SpriteRenderer>() : nullptr;
    return sr ? sr->definition() : std::string();
}

} // namespace bg
