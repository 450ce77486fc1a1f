// sdl_sound_test.cpp -- sound ids, loops, stale ids and missing files, on the dummy device and with no
// device.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>

#include "platform/sdl/sdl_sound.hpp"
#include "sdl_window_fixture.hpp"

namespace bg::test {
namespace {

class SdlSoundTest : public SdlWindowTest {
  protected:
    void SetUp() override {
        assets.tone("short.wav", 0.05);
        assets.tone("long.wav", 5.0);
        for (const char* track : {"track_a.wav", "track_b.wav", "track_c.wav"})
            assets.tone(track, 5.0);
        SdlWindowTest::SetUp();
        if (!platform || !platform->audioOpen()) GTEST_SKIP() << "no sound device, not even the dummy one";
    }
    // The dummy device plays in real time; pumping events keeps the window alive meanwhile.
    void wait(double seconds) {
        double until = platform->realSeconds() + seconds;
        InputFrame f;
        while (platform->realSeconds() < until) {
            platform->pollInput(f);
            SDL_Delay(10);
        }
    }
};

TEST_F(SdlSoundTest, PlaysStopsAndLoops) {
    SoundId music = platform->playSound("long.wav", 0.5f, true);
    SoundId once = platform->playSound("short.wav", 1, false);
    SoundId loop = platform->playSound("short.wav", 1, true);
    ASSERT_GE(music, 0);
    ASSERT_GE(once, 0);
    ASSERT_GE(loop, 0);
    EXPECT_NE(music, once);
    // The same file played twice gives two ids, so each can be stopped by itself.
    EXPECT_NE(once, loop);
    EXPECT_TRUE(platform->soundPlaying(music));
    // Eight times the length of short.wav, but far less than the 5 s of long.wav.
    wait(0.4);
    EXPECT_FALSE(platform->soundPlaying(once)); // 50 ms long, long over
    EXPECT_TRUE(platform->soundPlaying(loop));  // starts again and again
    platform->setSoundPaused(music, true);
    EXPECT_TRUE(platform->soundPlaying(music)); // paused, not finished
    platform->setSoundPaused(music, false);
    platform->setSoundVolume(music, 0.2f);
    platform->stopSound(loop);
    EXPECT_FALSE(platform->soundPlaying(loop));
    EXPECT_TRUE(platform->soundPlaying(music));
}

TEST_F(SdlSoundTest, AStaleIdLeavesTheChannelsNextSoundAlone) {
    SoundId first = platform->playSound("long.wav", 1, false);
    ASSERT_GE(first, 0);
    platform->stopSound(first);
    // The channel is free again and the next sound takes it.
    SoundId second = platform->playSound("long.wav", 1, false);
    ASSERT_GE(second, 0);
    EXPECT_NE(first, second);
    EXPECT_FALSE(platform->soundPlaying(first));
    // If an id meant no more than a channel, these three calls would stop, pause or mute the
    // second sound.
    platform->stopSound(first);
    platform->setSoundPaused(first, true);
    platform->setSoundVolume(first, 0);
    EXPECT_TRUE(platform->soundPlaying(second));
    // -1 is what a failed playSound returns, so it must be harmless to pass on.
    EXPECT_FALSE(platform->soundPlaying(-1));
    EXPECT_FALSE(platform->soundPlaying(123456789));
}

// A music track is decoded on a thread of its own, not in the frame that asks for it (the menu's track took
// a tenth of a second of the launch); what the game does with its id meanwhile holds once it sounds.
TEST_F(SdlSoundTest, ALoopingTrackIsDecodedAsideAndKeepsWhatWasAskedMeanwhile) {
    SoundId a = platform->playSound("track_a.wav", 0.5f, true);
    SoundId b = platform->playSound("track_b.wav", 0.5f, true);
    SoundId c = platform->playSound("track_c.wav", 0.5f, true);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    ASSERT_GE(c, 0);
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    // Nothing sounds yet: the tracks start with a later frame, once decoded.
    EXPECT_EQ(Mix_Playing(-1), 0);
    platform->setSoundPaused(b, true);
    platform->stopSound(c);
    EXPECT_TRUE(platform->soundPlaying(a));
    EXPECT_TRUE(platform->soundPlaying(b)); // paused, not finished
    EXPECT_FALSE(platform->soundPlaying(c));
    wait(0.5);
    EXPECT_EQ(Mix_Playing(-1), 2); // a and b; the stopped one never started
    EXPECT_EQ(Mix_Paused(-1), 1);  // b
    EXPECT_TRUE(platform->soundPlaying(a));
    EXPECT_TRUE(platform->soundPlaying(b));
    EXPECT_FALSE(platform->soundPlaying(c));
    platform->setSoundPaused(b, false);
    EXPECT_EQ(Mix_Paused(-1), 0);
    // A track already decoded starts at once, and an effect of a track's file never waits for a frame.
    platform->stopSound(a);
    SoundId again = platform->playSound("track_a.wav", 1, true);
    ASSERT_GE(again, 0);
    EXPECT_EQ(Mix_Playing(-1), 2);
    SoundId once = platform->playSound("track_c.wav", 1, false);
    ASSERT_GE(once, 0);
    EXPECT_EQ(Mix_Playing(-1), 3);
}

TEST_F(SdlSoundTest, MissingOrForbiddenFilesAreLoggedOnceAndGiveMinusOne) {
    clearLog();
    for (bool loop : {false, true}) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(platform->playSound(loop ? "no_such_track.ogg" : "no_such.ogg", 1, loop), -1);
            EXPECT_EQ(platform->playSound(loop ? "../sounds/track_a.wav" : "../sounds/long.wav", 1, loop),
                      -1);
        }
    }
    int missing = 0, forbidden = 0, missingTrack = 0, forbiddenTrack = 0;
    for (const LogLine& l : logLines()) {
        if (l.error && l.text.find("no_such.ogg") != std::string::npos) ++missing;
        if (l.error && l.text.find("../sounds/long.wav") != std::string::npos) ++forbidden;
        if (l.error && l.text.find("no_such_track.ogg") != std::string::npos) ++missingTrack;
        if (l.error && l.text.find("../sounds/track_a.wav") != std::string::npos) ++forbiddenTrack;
    }
    EXPECT_EQ(missing, 1);
    EXPECT_EQ(forbidden, 1);
    EXPECT_EQ(missingTrack, 1);
    EXPECT_EQ(forbiddenTrack, 1);
}

TEST_F(SdlSoundTest, ManySoundsAtOnceGetMoreChannels) {
    std::vector<SoundId> ids;
    for (int i = 0; i < SoundMixer::kChannels + 8; ++i)
        ids.push_back(platform->playSound("long.wav", 0.1f, false));
    for (SoundId id : ids) {
        EXPECT_GE(id, 0);
        EXPECT_TRUE(platform->soundPlaying(id));
    }
}

// Without any sound device the mixer stays closed and nothing fails loudly.
TEST(SdlSoundWithoutDevice, EverythingIsAQuietNoOp) {
    TestAssets assets;
    assets.tone("short.wav", 0.05);
    const char* old = std::getenv("SDL_AUDIODRIVER");
    std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    {
        SoundMixer mixer(assets.dir() + "/sounds");
        EXPECT_FALSE(mixer.open());
        SoundId id = mixer.play("short.wav", 1, false);
        EXPECT_EQ(id, -1);
        mixer.setVolume(id, 1);
        mixer.setPaused(id, true);
        mixer.stop(id);
        EXPECT_FALSE(mixer.playing(id));
    }
    if (old)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    SDL_Quit();
}

} // namespace
} // namespace bg::test
