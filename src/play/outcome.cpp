// outcome.cpp -- the end of a won level: the level-passed sound, a moment to enjoy it, then the
// level-complete screen, which reads the score and stars from LevelComplete's statics.
#include "engine/audio_source.hpp"
#include "engine/engine.hpp"
#include "engine/scene.hpp"
#include "play/main_project.hpp"
#include "play/statics.hpp"
#include "presentation/audio_manager.hpp"
#include "presentation/auto_fade.hpp"
#include "presentation/scene_numbers.hpp"

namespace bg {

Sequence MainProject::onLevelComplete() {
    levelWon = true;
    levelStarted = false;
    cancelDrag();
    AudioManager::killCurrent();
    if (auto* rain = scene().find("sound Rain"))
        if (auto* source = rain->getComponent<AudioSource>()) tweenVolume(source, 0, 0.3f);
    playSound("level_passed");
    // The 2.2 s before the level-complete screen are the win's own: a banner, the balls left on the board
    // popping one after another, sparkles and the fairy's cheer. Looks only; the board stays as it was won.
    celebrateWin();
    co_await wait(2.2);
    // A level of the player's own goes back to where it was made.
    AutoFade::LoadLevel(OwnLevelStatics::playing ? scenes::Create : scenes::LevelComplete, 0.2f, 0.2f,
                        {0, 0, 0, 1});
}

} // namespace bg
