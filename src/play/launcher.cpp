// launcher.cpp -- putting a ball into the launcher at the bottom centre, and the fairy's next-ball bubble.
#include "engine/random.hpp"
#include "engine/scene.hpp"
#include "engine/skeleton.hpp"
#include "engine/visuals.hpp"
#include "play/main_project.hpp"

namespace bg {

// Makes balls for the launcher and reads or sets what the fairy's bubble shows. The shorter
// overloads funnel into the three-argument one, so naming, placing and dressing happen in one
// place; the random one draws an index into typePicks from the rules' stream and returns null when
// there are no picks.
SpriteRef MainProject::newShootBall() {
    if (typePicks.empty()) return nullptr;
    return newShootBall(typePicks[std::size_t(rulesRandom().range(0, int(typePicks.size())))]);
}

SpriteRef MainProject::newShootBall(const std::string& type) {
    return newShootBall(type, true, "");
}

SpriteRef MainProject::newShootBall(const std::string& type, bool mainShootingBall, std::string newName) {
    ballsCounter += 1;
    if (newName.empty()) newName = "ball" + std::to_string(ballsCounter);
    auto sp = Sprite::make(scene(), newName, type, mainAtlas);
    sp->setX((stage ? stage->width() : 768.0f) * 0.5f);
    sp->setY(float(lattice::LAUNCHER_Y));
    checkEffect(sp);
    // A ball that is not the main one leaves here placed and dressed, but is put neither in
    // ballShoot nor in balls.
    if (!mainShootingBall) return sp;
    ballShoot = sp;
    if (paused) sp->setActive(false);
    balls.push_back(sp);
    return sp;
}

void MainProject::setBubble(const std::string& kind) {
    auto* fairy = scene().find("fairy");
    if (auto* skeleton = fairy ? fairy->getComponent<SkeletonAnimation>() : nullptr)
        skeleton->setAttachment("bubble", kind);
}

// A scene without a fairy, or a fairy without a skeleton, reads as "".
std::string MainProject::bubbleKind() const {
    auto* fairy = scene().find("fairy");
    auto* skeleton = fairy ? fairy->getComponent<SkeletonAnimation>() : nullptr;
    return skeleton ? skeleton->attachment("bubble") : std::string();
}

} // namespace bg
