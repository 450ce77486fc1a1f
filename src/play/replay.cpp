// replay.cpp -- playing the level again from the pause panel or the lose screen: the old board goes, what
// was still under way is called off, and the set-up runs again (without the title and hints).
#include <string>

#include "engine/scene.hpp"
#include "engine/skeleton.hpp"
#include "engine/visuals.hpp"
#include "play/game_play_utils.hpp"
#include "play/main_project.hpp"
#include "presentation/audio_manager.hpp"

namespace bg {

namespace {
// The old balls fade out while the new board is laid; they are gone after this long.
constexpr float kOldBallsLinger = 0.61f;
} // namespace

void MainProject::onReplay() {
    // The level-complete sequence cannot be called off: a won level is not replayed from here.
    if (levelWon) return;
    if (paused) onResume();
    // Nor while the title or a page is up: the last page would stay over a level set up anew.
    const auto& sequences = scene().scheduler();
    const bool pageUp = (hintGraphicsExists() && currentHintIndex > 0) ||
                        sequences.running(life().watch(), "showHint") ||
                        sequences.running(life().watch(), "onHintOk");
    if (isTutorialOn || currentHintIndex < int(currentHints.size()) - 1 || pageUp) return;

    AudioManager::resumeCurrent();
    if (auto* sound = youLooseSoundInstance.get()) DestroyObject(sound);
    youLooseSoundInstance = {};
    for (const SpriteRef* s : {&youLooseTitle, &menuButton, &replayButton})
        fadeOverlay(*s, false, 0.4f);
    if (gameLost) playClip("YouLoose", "YouLooseOutro");
    gameLost = false;
    if (levelType == LevelType::Arcade) slideFairyX(sceneData.fairyHome.x, 0.5f, 0.9f);

    // What the old game still had under way must not reach the new one: a throw would put a second ball
    // in the launcher, a flight would land on the new board, a row would scroll over it.
    for (const char* name : {"generateNewBall", "scrollDown", "laserShot", "waterLaserShot", "hideInventar"})
        scene().scheduler().stop(life().watch(), name);
    ballTween.reset();
    cancelDrag();
    destroyLines();
    if (auto* beam = laserObj.get()) DestroyObject(beam);
    laserObj = {};
    for (auto& w : waterLasers)
        if (auto* o = w.get()) DestroyObject(o);
    waterLasers.clear();
    if (auto* fairy = scene().find("fairy"))
        if (auto* skeleton = fairy->getComponent<SkeletonAnimation>()) skeleton->play("iddle1", true);

    for (const auto& b : balls) {
        if (!b || !b->gameObject()) continue;
        b->fadeOut("linear", kOldBallsLinger - 0.01f);
        scene().destroy(b->gameObject(), kOldBallsLinger);
    }
    for (const auto& h : holders)
        if (h && h->gameObject()) DestroyObject(h->gameObject());
    // The cache names the old balls; the set-up builds it anew from the new board.
    GamePlayUtils::clearCache();

    for (int i = 1; i <= 20; ++i)
        setQueueSlotKind(i, "empty");
    if (inventarMode) {
        inventarMode = false;
        playClip("Inventar", "CloseInventar");
        for (const auto& r : hideOnMenu)
            if (auto* o = r.get()) o->setActive(true);
    }
    setUp();
}

} // namespace bg
