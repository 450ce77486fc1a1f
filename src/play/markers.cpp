// markers.cpp -- the look of a special ball in the launcher (its markers, spin and flame) and the list of
// board effects that a menu covering the board hides.
#include <algorithm>

#include "board/kinds.hpp"
#include "engine/scene.hpp"
#include "play/main_project.hpp"
#include "presentation/spin_behaviours.hpp"

namespace bg {

void MainProject::addToHideOnMenu(SceneObject* effect) {
    if (effect) hideOnMenu.push_back(Ref<SceneObject>(effect));
}

void MainProject::removeFromHideOnMenu(SceneObject* effect) {
    hideOnMenu.erase(std::remove_if(hideOnMenu.begin(), hideOnMenu.end(),
                                    [effect](const Ref<SceneObject>& r) { return !r || r.get() == effect; }),
                     hideOnMenu.end());
}

void MainProject::checkEffect(const SpriteRef& sp) {
    SceneObject* ball = sp ? sp->gameObject() : nullptr;
    if (!ball) return;
    ball->removeComponent<HameleonBehaviour>();
    ball->removeComponent<FireBallBehaviour>();

    if (SceneObject* flame = fireEffect.get()) {
        flame->setPosition({-9000, 0, 0});
        removeFromHideOnMenu(flame);
    }
    // Taken off the ball at once, so that the ball wears only its new markers from here on; the objects
    // themselves go at the end of the frame.
    const std::vector<SceneObject*> worn = ball->children();
    for (SceneObject* child : worn) {
        removeFromHideOnMenu(child);
        child->setParent(nullptr);
        child->setActive(false);
        scene().destroy(child);
    }

    const std::string kind = sp->refName();
    if (kind == kinds::CHAMELEON) {
        ball->addComponent<HameleonBehaviour>();
    } else if (kind == kinds::FIREBALL) {
        ball->addComponent<FireBallBehaviour>();
        if (SceneObject* flame = fireEffect.get()) {
            flame->setPosition({sp->x(), sp->y(), sp->z() - 1.0f});
            flame->localRotation = 180.0f;
            // A ball dressed behind the pause screen shows its flame when the pause ends, with the ball.
            flame->setActive(!paused);
            addToHideOnMenu(flame);
        }
    }

    auto marker = [&](const char* templateName, Vec3 at) -> SceneObject* {
        SceneObject* m = scene().hasTemplate(templateName) ? scene().instantiate(templateName) : nullptr;
        if (!m) return nullptr;
        m->setParent(ball, false);
        m->localPosition = at;
        m->setActive(true);
        addToHideOnMenu(m);
        return m;
    };
    if (kind == kinds::BOMB) {
        marker("bombMarkerTemplate", {22, -11, -5});
    } else if (kind == kinds::WATER_LASER) {
        if (SceneObject* m = marker("waterMarkerTemplate", {0, -21, -5})) m->localScale = {15, 15, 1};
    } else if (kind == kinds::LINE_SWEEPER) {
        marker("sweepMarkerTemplate", {0, 0, -5});
    }
    // Undoes the turn a laser ball takes while aiming.
    ball->localRotation = 0;
}

} // namespace bg
