// bottle.cpp -- the timer bottle of level 53: destroyed balls fill it, every second of play drains one
// point, 200 wins (through destroyList) and 1 loses. It shows half the count as a percentage.
#include <string>

#include "engine/scene.hpp"
#include "engine/visuals.hpp"
#include "play/main_project.hpp"

namespace bg {

namespace {
const Vec3 kHolderHome{0, 0, -0.01f};
// A one-digit number sits this far left, so that it and the percent sign stay centred on the bottle.
const Vec3 kHolderOneDigit{-14.05f, 0, -0.01f};
} // namespace

const char* MainProject::bottleImageFor(int count) {
    if (count <= 33) return "bottle1";
    if (count <= 67) return "bottle2";
    if (count <= 101) return "bottle3";
    if (count <= 135) return "bottle4";
    if (count <= 169) return "bottle5";
    return "bottle6";
}

void MainProject::checkForBottle() {
    if (SelectLevelStatics::levelSelected != kBottleLevel) return;
    // One bottle and one tick per scene, whoever asks again.
    if (bottle) return;
    SceneObject* b = CreateInstance(sceneData.bottleTemplate);
    if (!b) return;
    bottle = Ref<SceneObject>(b);
    bottleSprite = Ref<SpriteRenderer>(b->getComponent<SpriteRenderer>());
    if (auto* sr = bottleSprite.get()) sr->setDefinition("bottle3");
    bottlePercentHolder = Ref<SceneObject>(b->findChild("percentHolder"));
    if (auto* h = bottlePercentHolder.get()) h->localPosition = kHolderHome;
    SceneObject* num = b->findChild("percentNum");
    bottleText = Ref<TextMesh>(num ? num->getComponent<TextMesh>() : nullptr);
    if (auto* t = bottleText.get()) {
        t->text = "50";
        t->Commit();
    }
    scoresObtained = scoresRequired / 2;
    scene().scheduler().start(life().watch(), "TimerUpdate", repeating(1.0, 1.0, [this] { TimerUpdate(); }));
}

void MainProject::TimerUpdate() {
    const bool dialogUp = areYouSureBackground && areYouSureBackground->alpha() != 0;
    // The bottle drains only during play; a won level waiting for its screen is not play either.
    if (paused || gameLost || levelWon || dialogUp) return;
    scoresObtained -= 1;
    const std::string shown = std::to_string(scoresObtained / 2);
    if (auto* sr = bottleSprite.get()) {
        const char* image = bottleImageFor(scoresObtained);
        if (sr->definition() != image) sr->setDefinition(image);
    }
    if (auto* t = bottleText.get()) {
        t->text = shown;
        t->Commit();
    }
    // Placed on every tick: a bottle refilled from one digit to two must move its number back.
    if (auto* h = bottlePercentHolder.get())
        h->localPosition = shown.size() == 1 ? kHolderOneDigit : kHolderHome;
    if (scoresObtained <= 1) onLevelFailed();
}

void MainProject::resetBottle() {
    if (!bottle) return;
    if (auto* t = bottleText.get()) {
        t->text = "50";
        t->Commit();
    }
    if (auto* h = bottlePercentHolder.get()) h->localPosition = kHolderHome;
    if (auto* sr = bottleSprite.get()) sr->setDefinition("bottle3");
}

} // namespace bg
