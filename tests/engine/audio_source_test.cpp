// audio_source_test.cpp -- the sound source against the headless platform's record of every sound.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "base/log.hpp"
#include "engine/audio_source.hpp"
#include "engine/engine_fixture.hpp"

using namespace bg;
using namespace bg::test;

namespace {

// Checks AudioSource from two sides: what the component says of itself, and what the headless
// platform recorded for each sound it was told to start. The record keeps its entries in starting
// order and holds on to stopped ones, so an index names the same sound through a whole test and a
// larger size means a new start. The fixture makes one looping source at volume 0.8 that stays
// silent until play() is called, which makes the first sound a test starts index 0. The fade tests
// run tweenVolume over the same source at 30 frames a second.
struct SourceFixture : EngineFixture {
    SceneObject* obj = scene().create("Music");
    AudioSource* source = obj->addComponent<AudioSource>("music_world1.ogg", 0.8f, true);
    const HeadlessPlatform::SoundState& sound(std::size_t i) { return platform.sounds().at(i); }
};

} // namespace

TEST(AudioSource, PlayStartsTheClipWithItsVolumeClampedAndItsLoopFlag) {
    struct Case {
        const char* clip;
        float volume;
        bool loop;
        float heard;
    };
    // Volumes outside 0 to 1 go to the nearer end, so 1.4 is heard as 1 and -0.2 as 0. NaN
    // compares false with everything and could slip through a plain minimum and maximum, so it has
    // its own row and must come out as 0.
    const Case cases[] = {
        {"music_menu.ogg", 0.5f, true, 0.5f},
        {"shoot.wav", 1.4f, false, 1.0f},
        {"button.wav", -0.2f, false, 0.0f},
        {"star.wav", std::numeric_limits<float>::quiet_NaN(), false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        // A new engine and platform for each clip, so the record starts empty and index 0 is this
        // case's sound.
        EngineFixture f;
        auto* a = f.scene().create("o")->addComponent<AudioSource>(c.clip, c.volume, c.loop);
        a->play();
        ASSERT_EQ(f.platform.sounds().size(), 1u);
        const auto& s = f.platform.sounds()[0];
        EXPECT_EQ(s.file, c.clip);
        EXPECT_EQ(s.volume, c.heard);
        EXPECT_EQ(s.loop, c.loop);
        EXPECT_TRUE(s.playing);
        EXPECT_FALSE(s.paused);
        EXPECT_TRUE(a->isPlaying());
        // The clamped value is also written back to the source's own field, not just handed to the
        // platform.
        EXPECT_EQ(a->volume, c.heard);
    }
}

TEST(AudioSource, PlayAgainRestartsTheClipInsteadOfLayeringIt) {
    SourceFixture f;
    f.source->play();
    // Pausing first makes the second play() prove two things: it ends the held sound and starts a
    // new one, and it clears the source's paused state.
    f.source->pause();
    f.source->play();
    ASSERT_EQ(f.platform.sounds().size(), 2u);
    EXPECT_FALSE(f.sound(0).playing);
    EXPECT_TRUE(f.sound(1).playing);
    EXPECT_FALSE(f.sound(1).paused);
    EXPECT_TRUE(f.source->isPlaying());
    EXPECT_FALSE(f.source->isPaused());
}

TEST(AudioSource, PauseHoldsTheClipAndOneShotsAndUnPauseResumesThem) {
    SourceFixture f;
    f.source->play();
    // The clip is sound 0 and this one-shot is sound 1; pause and unPause must reach both.
    f.source->PlayOneShot("star.wav");
    f.source->pause();
    f.source->pause(); // twice is still paused once
    EXPECT_TRUE(f.sound(0).paused);
    EXPECT_TRUE(f.sound(1).paused);
    // The platform still counts a paused sound as playing, while the source's isPlaying() turns
    // false. The two answers differ on purpose of the state they describe: held, but not ended.
    EXPECT_TRUE(f.sound(0).playing);
    EXPECT_FALSE(f.source->isPlaying());
    EXPECT_TRUE(f.source->isPaused());
    // Frames that pass during the pause must not let the source's own update resume the held clip.
    f.frames(3);
    EXPECT_TRUE(f.sound(0).paused);
    f.source->unPause();
    EXPECT_FALSE(f.sound(0).paused);
    EXPECT_FALSE(f.sound(1).paused);
    EXPECT_TRUE(f.source->isPlaying());
    EXPECT_EQ(f.platform.sounds().size(), 2u); // resumed, not restarted
}

TEST(AudioSource, StopEndsTheClipAndEveryOneShot) {
    SourceFixture f;
    f.source->play();
    f.source->PlayOneShot("star.wav");
    f.source->PlayOneShot("star.wav");
    f.source->stop();
    // Both one-shots use the same file, so the loop also shows that stop() ends each of them and
    // not just the latest.
    for (const auto& s : f.platform.sounds())
        EXPECT_FALSE(s.playing) << s.file;
    EXPECT_FALSE(f.source->isPlaying());
    f.source->stop(); // nothing left to stop
    f.source->play();
    // Three sounds from before the stop and one from the new play() make four; stopped entries
    // stay in the record, so the new clip is index 3.
    ASSERT_EQ(f.platform.sounds().size(), 4u);
    EXPECT_TRUE(f.sound(3).playing);
    EXPECT_TRUE(f.source->isPlaying());
}

TEST(AudioSource, OneShotPlaysOnceOverTheClipScaledByTheSourceVolume) {
    SourceFixture f;
    f.source->setVolume(0.5f);
    f.source->play();
    f.source->PlayOneShot("collect.wav", 0.6f);
    ASSERT_EQ(f.platform.sounds().size(), 2u);
    EXPECT_TRUE(f.sound(0).playing);
    EXPECT_EQ(f.sound(1).file, "collect.wav");
    // The source itself loops, but a one-shot must not inherit that or it would go on until
    // stopped.
    EXPECT_FALSE(f.sound(1).loop);
    // The one-shot's own scale times the source volume: 0.6 * 0.5 = 0.3. The product is rounded,
    // hence the tolerant comparison.
    EXPECT_FLOAT_EQ(f.sound(1).volume, 0.3f);
    EXPECT_TRUE(f.source->isPlaying());
}

TEST(AudioSource, VolumeChangesReachThePlayingSounds) {
    SourceFixture f;
    f.source->play();
    f.source->PlayOneShot("star.wav", 0.5f);
    f.source->setVolume(0.4f);
    EXPECT_FLOAT_EQ(f.sound(0).volume, 0.4f);
    // A one-shot keeps its own scale for as long as it sounds, so a later source volume is
    // multiplied in again: 0.4 * 0.5 = 0.2.
    EXPECT_FLOAT_EQ(f.sound(1).volume, 0.2f);
    // A plain assignment is picked up on the next frame, clamped.
    f.source->volume = 3.0f;
    f.frames(1);
    EXPECT_FLOAT_EQ(f.sound(0).volume, 1.0f);
    // The source volume is clamped before the scale is applied: 3.0 becomes 1.0, and 1.0 * 0.5 =
    // 0.5. Clamping after the product would turn 1.5 into 1.0 and lose the one-shot's scale.
    EXPECT_FLOAT_EQ(f.sound(1).volume, 0.5f);
}

TEST(AudioSource, ItsSoundsStopWhenTheSourceGoes) {
    enum class Way { DestroyObject, DestroyParent, RemoveComponent, LoadScene };
    for (Way way : {Way::DestroyObject, Way::DestroyParent, Way::RemoveComponent, Way::LoadScene}) {
        SCOPED_TRACE(int(way));
        EngineFixture f;
        auto* parent = f.scene().create("parent");
        auto* obj = f.scene().create("o", parent);
        auto* a = obj->addComponent<AudioSource>("music_world2.ogg", 1.0f, true);
        a->play();
        a->PlayOneShot("bomb.wav");
        f.frames(1);
        switch (way) {
        case Way::DestroyObject:
            f.scene().destroy(obj);
            break;
        case Way::DestroyParent:
            f.scene().destroy(parent);
            break;
        case Way::RemoveComponent:
            obj->removeComponent<AudioSource>();
            break;
        case Way::LoadScene:
            f.engine.loadScene(2);
            break;
        }
        // Destroying an object and loading a scene take effect at the end of a frame, so one has
        // to run before the result can be seen. From here the source may be gone, and the checks
        // read just the platform's record, which outlives it.
        f.frames(1);
        ASSERT_EQ(f.platform.sounds().size(), 2u);
        EXPECT_FALSE(f.platform.sounds()[0].playing);
        EXPECT_FALSE(f.platform.sounds()[1].playing);
    }
}

TEST(AudioSource, MusicOnAPersistentObjectPlaysOnThroughASceneLoad) {
    EngineFixture f;
    auto* keeper = f.scene().create("AudioManager");
    // Must be set before the load is carried out, since it is what keeps the object, and with it
    // the pointer a, alive in the next scene.
    keeper->persistent = true;
    auto* a = keeper->addComponent<AudioSource>("music_menu.ogg", 1.0f, true);
    a->play();
    f.engine.loadScene(3);
    // The first frame ends with the scene change; the second runs the kept source inside the new
    // scene.
    f.frames(2);
    EXPECT_TRUE(f.platform.sounds()[0].playing);
    EXPECT_TRUE(a->isPlaying());
}

TEST(AudioSource, PlayOnAwakeStartsWithTheFirstFrame) {
    EngineFixture f;
    auto* a = f.scene().create("o")->addComponent<AudioSource>("music_world3.ogg", 0.7f, true);
    // Setting the flag after addComponent is early enough, because it is not acted on until the
    // first frame runs; the empty record on the next line shows that.
    a->playOnAwake = true;
    EXPECT_TRUE(f.platform.sounds().empty());
    f.frames(1);
    ASSERT_EQ(f.platform.sounds().size(), 1u);
    EXPECT_EQ(f.platform.sounds()[0].file, "music_world3.ogg");
    EXPECT_TRUE(f.platform.sounds()[0].loop);
}

TEST(AudioSource, PlayingWithoutAClipLogsAndStartsNothing) {
    // The log is shared by the whole process, so lines left by earlier tests would otherwise be
    // counted below.
    clearLog();
    EngineFixture f;
    auto* a = f.scene().create("Speaker")->addComponent<AudioSource>();
    a->play();
    a->PlayOneShot("");
    EXPECT_TRUE(f.platform.sounds().empty());
    EXPECT_FALSE(a->isPlaying());
    int errors = 0;
    for (const auto& l : logLines())
        if (l.error && l.text.find("Speaker") != std::string::npos) ++errors;
    // One error from play() and one from PlayOneShot(), each carrying the object's name so that
    // the silent source can be found.
    EXPECT_EQ(errors, 2);
}

namespace {

// A platform whose clips can end by themselves, as real ones do.
struct EndingPlatform : HeadlessPlatform {
    std::set<SoundId> ended;
    // An id in the set is reported as finished whatever the base class says; other ids get the
    // usual answer. The base record itself is left unchanged.
    bool soundPlaying(SoundId id) override { return !ended.count(id) && HeadlessPlatform::soundPlaying(id); }
};

} // namespace

TEST(AudioSource, AClipThatRanOutIsNoLongerPlaying) {
    EndingPlatform platform;
    // Built by hand because EngineFixture brings its own platform. The engine is declared after
    // the platform it uses, so it is destroyed first.
    Engine engine(platform);
    engine.setFallbackBuilder([](Scene&, int) {});
    engine.loadScene(1);
    // loadScene only requests the load; this carries it out at once, so that scene() is ready
    // without running a frame.
    engine.applyPendingLoad();
    auto* a = engine.scene().create("o")->addComponent<AudioSource>("level_passed.wav");
    a->play();
    EXPECT_TRUE(a->isPlaying());
    // The first sound started has id 0. The later play() gets a new id that is not in the set, so
    // the source counts as playing again.
    platform.ended.insert(0);
    EXPECT_FALSE(a->isPlaying());
    a->unPause(); // nothing to resume
    EXPECT_FALSE(a->isPlaying());
    a->play();
    EXPECT_TRUE(a->isPlaying());
}

TEST(AudioSourceFade, GoesFromTheCurrentVolumeToTheTargetAndCompletesOnce) {
    SourceFixture f;
    f.source->play();
    int completed = 0;
    tweenVolume(f.source, 0.2f, 1.0f, [&] { ++completed; });
    f.frames(15); // half way
    // Half of the way from 0.8 to 0.2 is 0.5. One frame moves the volume by 0.6 / 30 = 0.02, so
    // the tolerance allows about a frame of difference.
    EXPECT_NEAR(f.source->volume, 0.5f, 0.03f);
    EXPECT_EQ(f.sound(0).volume, f.source->volume);
    // 35 frames in all against the 30 the fade needs: the volume must rest exactly on the target,
    // and the extra frames must not call the callback again.
    f.frames(20);
    EXPECT_EQ(f.source->volume, 0.2f);
    EXPECT_EQ(f.sound(0).volume, 0.2f);
    EXPECT_EQ(completed, 1);
}

TEST(AudioSourceFade, ADelayedFadeStartsFromTheVolumeAtItsStart) {
    SourceFixture f;
    f.source->setVolume(1.0f);
    f.source->play();
    tweenVolume(f.source, 0.0f, 1.0f, {}, Ease::Linear, 0.5f);
    f.frames(3);
    EXPECT_EQ(f.source->volume, 1.0f); // still waiting
    f.source->setVolume(0.6f);
    f.frames(27); // 0.5 s of the 1 s fade from 0.6
    // The delay takes 15 of the 30 frames, which leaves 0.5 s of fading: 0.6 * 0.5 = 0.3. Had the
    // start volume been taken when the fade was requested, the result would be near 0.5.
    EXPECT_NEAR(f.source->volume, 0.3f, 0.03f);
}

TEST(AudioSourceFade, ANewFadeReplacesTheOneBefore) {
    SourceFixture f;
    f.source->play();
    int firstDone = 0, secondDone = 0;
    tweenVolume(f.source, 0.0f, 1.0f, [&] { ++firstDone; });
    f.frames(9);
    tweenVolume(f.source, 1.0f, 0.3f, [&] { ++secondDone; });
    // 1.5 s, long enough for the second fade of 0.3 s and also past the moment the first would
    // have finished, so a first fade still running would show in the volume or in firstDone.
    f.frames(45);
    EXPECT_EQ(f.source->volume, 1.0f);
    EXPECT_EQ(firstDone, 0);
    EXPECT_EQ(secondDone, 1);
}

TEST(AudioSourceFade, TwoSourcesOnOneObjectCrossFade) {
    SourceFixture f;
    auto* next = f.obj->addComponent<AudioSource>("music_world2.ogg", 0.0f, true);
    f.source->play();
    next->play();
    tweenVolume(f.source, 0.0f, 0.5f);
    // A new fade replaces an earlier one on the same source, not on the same object; otherwise
    // this call would cancel the fade out of the first source.
    tweenVolume(next, 0.9f, 0.5f);
    f.frames(20);
    EXPECT_EQ(f.sound(0).volume, 0.0f);
    EXPECT_EQ(f.sound(1).volume, 0.9f);
}

TEST(AudioSourceFade, OfASourceThatWentStopsQuietly) {
    for (bool wholeObject : {false, true}) {
        SCOPED_TRACE(wholeObject);
        SourceFixture f;
        f.source->play();
        int completed = 0;
        tweenVolume(f.source, 0.0f, 0.5f, [&] { ++completed; });
        f.frames(5);
        if (wholeObject)
            f.scene().destroy(f.obj); // at the end of this frame
        else
            f.obj->removeComponent<AudioSource>();
        f.frames(1);
        const float when = f.sound(0).volume;
        // The fade needs 15 frames and only a few have run, so the volume is still above zero: the
        // source went in the middle of its fade.
        EXPECT_GT(when, 0.0f);
        // Well past the fade's planned end, so a tween that still ran would have changed the
        // recorded volume or called the callback. The source pointer is not used after the
        // removal.
        f.frames(30);
        EXPECT_EQ(completed, 0);
        EXPECT_EQ(f.sound(0).volume, when);
        EXPECT_FALSE(f.sound(0).playing);
    }
}
