// The music manager: the hand-over when a scene with its own music is entered again, pause and resume, the
// fades, kill, scene loads; and the sound and music switches as master gains.
#include <gtest/gtest.h>

#include "base/log.hpp"
#include "engine/audio_source.hpp"
#include "engine/sound_gain.hpp"
#include "platform/headless/headless_driver.hpp"
#include "presentation/audio_manager.hpp"
#include "scenes/screen_parts.hpp"
#include "screens_fixture.hpp"

using namespace bg;

namespace {

// Scene 1 places a music object (as a menu does), scene 2 has none, scene 3 another track.
struct MusicEngine : HeadlessDriver {
    // The builder of scene 1 reads this through the captured this when the scene loads, so a test
    // can change it after construction as long as it does so before load(1).
    float startAfter = 0.5f;
    MusicEngine() {
        // The log and the gains outlive a test; without this reset, destroyingLines() would count
        // earlier kills and a switch left off would mute this run.
        clearLog();
        SoundGain::set(1, 1);
        engine.setSceneBuilder(1, [this](Scene& s) { parts::music(s, "music_menu.ogg", startAfter); });
        engine.setSceneBuilder(2, [](Scene&) {});
        engine.setSceneBuilder(3, [](Scene& s) { parts::music(s, "music_world1.ogg", 0.2f); });
    }
    // Applies the load at once but runs no frame; the tests step at least one frame before they
    // look at the music.
    void load(int scene) {
        engine.loadScene(scene);
        engine.applyPendingLoad();
    }
    // What the source asks for, before the sound and music switches are applied. -1 means there is
    // no current music, so a missing track cannot pass for a silent one.
    float volume() {
        AudioManager* m = AudioManager::Instance();
        return m && m->source() ? m->source()->volume : -1.0f;
    }
    // Killed music still counts here while it fades out, although Instance() has already let go of
    // it.
    int musicObjects() { return int(engine.scene().findAll("Music").size()); }
    int destroyingLines() {
        int n = 0;
        for (auto& l : logLines())
            if (l.text == "destroying ....") ++n;
        return n;
    }
};

} // namespace

TEST(MusicManager, FadesInAfterItsDelayFromSilence) {
    MusicEngine m;
    m.load(1);
    m.frames(1);
    ASSERT_NE(AudioManager::Instance(), nullptr);
    EXPECT_EQ(m.platform.sounds().at(0).file, "music_menu.ogg");
    EXPECT_TRUE(m.platform.sounds().at(0).loop);
    m.seconds(0.4);
    EXPECT_EQ(m.volume(), 0.0f) << "still in the start delay";
    // The first 0.1 s uses up the 0.5 s delay, and 2.65 s of the 5.3 s fade then gives 0.5.
    m.seconds(0.1 + 5.3 / 2);
    EXPECT_NEAR(m.volume(), 0.5f, 0.03f) << "halfway through the 5.3 s fade-in";
    m.seconds(3);
    EXPECT_EQ(m.volume(), 1.0f);
}

TEST(MusicManager, ASceneEnteredAgainKeepsTheMusicPlayingWithoutANewFadeIn) {
    MusicEngine m;
    m.load(1);
    m.frames(1);
    AudioManager* first = AudioManager::Instance();
    m.seconds(2.0);
    const float before = m.volume();
    // 2.0 s less the 0.5 s delay is 1.5 s of fading, about 0.28. The music must be audible here,
    // or the later comparison would also hold for a fade restarted from silence.
    ASSERT_GT(before, 0.2f);
    m.load(1);
    m.frames(2);
    EXPECT_EQ(AudioManager::Instance(), first) << "the music of the first visit stays current";
    EXPECT_EQ(m.musicObjects(), 1) << "the newly placed music object is gone";
    EXPECT_GE(m.volume(), before) << "no new fade from silence";
    EXPECT_EQ(m.platform.sounds().size(), 1u) << "the track was not started again";
    m.seconds(6);
    EXPECT_EQ(m.volume(), 1.0f);
}

TEST(MusicManager, SurvivesSceneLoadsUntilKilled) {
    MusicEngine m;
    m.load(1);
    m.frames(1);
    // Scene 2 places no music, so whatever is current afterwards came from scene 1.
    m.load(2);
    m.frames(3);
    ASSERT_NE(AudioManager::Instance(), nullptr);
    EXPECT_TRUE(m.platform.sounds().at(0).playing);
    AudioManager::killCurrent();
    m.seconds(0.5);
    EXPECT_FALSE(m.platform.sounds().at(0).playing) << "killed music stops with its object";
    EXPECT_EQ(m.musicObjects(), 0);
}

TEST(MusicManager, PauseAndResumeChangeTheFlagAtOnceAndFadeTheVolume) {
    MusicEngine m;
    m.load(1);
    m.frames(1);
    // Delay and fade-in take 5.8 s together, so 7 s reaches full volume.
    m.seconds(7);
    AudioManager* music = AudioManager::Instance();
    ASSERT_NE(music, nullptr);
    ASSERT_EQ(m.volume(), 1.0f);
    music->pause();
    EXPECT_TRUE(music->isPaused) << "at once";
    m.seconds(0.45);
    EXPECT_NEAR(m.volume(), 0.5f, 0.06f) << "halfway through the 0.9 s pause fade";
    // The resume starts from the level the pause fade had reached, 0.5, and takes over from it; 1
    // s of its 2 s then gives 0.75.
    music->resume();
    EXPECT_FALSE(music->isPaused) << "at once, while the pause fade still runs";
    m.seconds(1.0);
    EXPECT_NEAR(m.volume(), 0.75f, 0.06f) << "from 0.5 to 1 over 2 s: halfway";
    music->pause();
    m.seconds(1);
    EXPECT_EQ(m.volume(), 0.0f);
    m.seconds(0.2);
    music->resume();
    m.seconds(2.1);
    EXPECT_EQ(m.volume(), 1.0f);
}

TEST(MusicManager, MusicPausedDuringItsFadeInOrItsDelayStaysPaused) {
    // 0.2 s falls inside the 0.5 s delay, 2.0 s falls 1.5 s into the fade-in.
    for (double pauseAt : {0.2, 2.0}) {
        MusicEngine m;
        m.load(1);
        m.frames(1);
        m.seconds(pauseAt);
        AudioManager::pauseCurrent();
        // Longer than the whole 5.8 s start, so a fade-in that was still running would have ended
        // at full volume.
        m.seconds(7);
        EXPECT_EQ(m.volume(), 0.0f) << "paused at " << pauseAt << " s: the fade-in does not bring it back";
        EXPECT_TRUE(AudioManager::Instance()->isPaused);
        AudioManager::resumeCurrent();
        m.seconds(2.1);
        EXPECT_EQ(m.volume(), 1.0f) << "paused at " << pauseAt << " s, then resumed";
    }
}

TEST(MusicManager, KillDuringTheStartDelayDestroysItWithoutAFadeIn) {
    MusicEngine m;
    // Long enough that the kill at 0.2 s and the end of its 0.35 s fade both fall within the
    // delay.
    m.startAfter = 1.0f;
    m.load(1);
    m.frames(1);
    m.seconds(0.2);
    AudioManager* music = AudioManager::Instance();
    ASSERT_NE(music, nullptr);
    AudioSource* source = music->source();
    music->kill();
    EXPECT_EQ(AudioManager::Instance(), nullptr) << "cleared at once";
    EXPECT_EQ(m.destroyingLines(), 1);
    m.seconds(0.3);
    EXPECT_EQ(m.musicObjects(), 1) << "still fading out";
    m.seconds(0.1);
    EXPECT_EQ(m.musicObjects(), 0) << "gone 0.35 s after the kill";
    (void)source;
    // Runs well past the 1 s delay, when a surviving fade-in would be heard. The platform's sounds
    // are checked because volume() has no current music to read.
    m.seconds(2);
    for (const auto& s : m.platform.sounds())
        EXPECT_EQ(s.volume, 0.0f) << "the fade-in never ran";
}

TEST(MusicManager, KillTwiceAndCallsWithoutMusicAreHarmless) {
    MusicEngine m;
    AudioManager::pauseCurrent();
    AudioManager::resumeCurrent();
    AudioManager::killCurrent();
    m.load(1);
    m.frames(1);
    m.seconds(1);
    AudioManager* music = AudioManager::Instance();
    ASSERT_NE(music, nullptr);
    music->kill();
    // The pointer is still good because the object lives on through its fade-out; the static calls
    // below find no current music.
    music->kill();
    AudioManager::killCurrent();
    AudioManager::pauseCurrent();
    m.seconds(0.5);
    EXPECT_EQ(m.destroyingLines(), 1) << "one fade-out";
    EXPECT_EQ(m.musicObjects(), 0);
}

TEST(MusicManager, TheNextSceneMusicTakesOverWhileTheOldOneDiesAway) {
    MusicEngine m;
    m.load(1);
    m.frames(1);
    m.seconds(7);
    // Killing first clears the current music, so the object of scene 3 can become current while
    // the old one is still fading.
    AudioManager::killCurrent();
    m.load(3);
    m.frames(2);
    AudioManager* next = AudioManager::Instance();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->source()->clip, "music_world1.ogg");
    EXPECT_EQ(m.musicObjects(), 2) << "the old music fades out beside the new one";
    m.seconds(0.4);
    EXPECT_EQ(m.musicObjects(), 1);
    m.seconds(6);
    EXPECT_EQ(m.volume(), 1.0f);
}

TEST(SoundGain, TheSwitchesMuteWhatPlaysAndWhatStartsLater) {
    MusicEngine m;
    m.load(1);
    m.frames(1);
    m.seconds(7);
    const SoundId effect = m.engine.platform().playSound("star.wav", 0.8f, false);
    ASSERT_GE(effect, 0);
    // A reference, so the checks below see later volume changes and the sound added after this
    // point.
    const auto& sounds = m.platform.sounds();
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0].volume, 1.0f);
    EXPECT_FLOAT_EQ(sounds[1].volume, 0.8f);

    // The first argument is the sound switch, the second the music switch. No frame runs before
    // the check, so the gain must reach playing sounds directly.
    SoundGain::set(1, 0);
    EXPECT_EQ(sounds[0].volume, 0.0f) << "the music falls silent at once";
    EXPECT_FLOAT_EQ(sounds[1].volume, 0.8f) << "effects are on the other switch";
    m.frames(3);
    EXPECT_EQ(sounds[0].volume, 0.0f) << "the music source's own updates go through the gain too";
    EXPECT_EQ(m.volume(), 1.0f) << "the music itself is still at full volume";

    SoundGain::set(0, 0);
    m.engine.platform().playSound("button.wav", 1.0f, false);
    EXPECT_EQ(sounds.back().volume, 0.0f) << "an effect started while the sound is off";
    // The button sound was started while muted, yet its own volume of 1 was kept and returns with
    // the gain.
    SoundGain::set(1, 1);
    EXPECT_EQ(sounds[0].volume, 1.0f) << "the music comes back where it was";
    EXPECT_EQ(sounds.back().volume, 1.0f);
}
