// What the player hears: the game runs in the real window with SDL's disk audio driver, which writes the
// mixed output to a file; the world's music and the burst of a shot are found in it by correlation with the
// built sound files, decoded by the same mixer.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio_source.hpp"
#include "engine/engine.hpp"
#include "engine/random.hpp"
#include "engine/sound_gain.hpp"
#include "engine/sprite_collection.hpp"
#include "game_window.hpp"
#include "platform/sdl/sdl_platform.hpp"
#include "play/main_project.hpp"
#include "presentation/audio_manager.hpp"
#include "tree_paths.hpp"

using namespace bg;

namespace {

constexpr int kRate = 44100;

// Mono samples of interleaved 16-bit stereo.
std::vector<float> mono(const std::int16_t* s, std::size_t frames) {
    std::vector<float> out(frames);
    for (std::size_t i = 0; i < frames; ++i)
        out[i] = (float(s[2 * i]) + float(s[2 * i + 1])) * 0.5f;
    return out;
}

// A sound file decoded by the open mixer into its output format, as mono.
std::vector<float> decoded(const std::string& file) {
    Mix_Chunk* c = Mix_LoadWAV((assetDir() + "/sounds/" + file).c_str());
    if (!c) return {};
    auto out = mono(reinterpret_cast<const std::int16_t*>(c->abuf), c->alen / 4);
    Mix_FreeChunk(c);
    return out;
}

struct Match {
    double score = 0; // normalised correlation, -1 .. 1
    long lag = -1;    // where in the output the template starts
};

// The best normalised correlation of `tmpl` against `out` for template starts from `from` to `to`.
Match bestMatch(const std::vector<float>& out, const std::vector<float>& tmpl, long from, long to) {
    Match best;
    if (tmpl.empty()) return best;
    double tt = 0;
    for (float v : tmpl)
        tt += double(v) * v;
    from = std::max(0L, from);
    to = std::min(long(out.size()) - long(tmpl.size()), to);
    for (long lag = from; lag <= to; ++lag) {
        double xt = 0, xx = 0;
        const float* x = out.data() + lag;
        for (std::size_t i = 0; i < tmpl.size(); ++i) {
            xt += double(x[i]) * tmpl[i];
            xx += double(x[i]) * x[i];
        }
        if (xx <= 0) continue;
        const double score = xt / std::sqrt(xx * tt);
        if (score > best.score) best = {score, lag};
    }
    return best;
}

// Every fourth sample's neighbourhood averaged: a quick first look for where a template lies.
std::vector<float> decimate(const std::vector<float>& v) {
    std::vector<float> out(v.size() / 4);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = (v[4 * i] + v[4 * i + 1] + v[4 * i + 2] + v[4 * i + 3]) * 0.25f;
    return out;
}

// The best match anywhere from `from` to `to`: found on the averaged signals, then to the sample.
Match findIn(const std::vector<float>& out, const std::vector<float>& tmpl, long from, long to) {
    const Match coarse = bestMatch(decimate(out), decimate(tmpl), from / 4, to / 4);
    if (coarse.lag < 0) return coarse;
    return bestMatch(out, tmpl, coarse.lag * 4 - 16, coarse.lag * 4 + 16);
}

std::vector<float> slice(const std::vector<float>& v, double fromSeconds, double seconds) {
    const auto a = std::size_t(fromSeconds * kRate), n = std::size_t(seconds * kRate);
    if (a + n > v.size()) return {};
    return std::vector<float>(v.begin() + long(a), v.begin() + long(a + n));
}

} // namespace

TEST(GameAudio, TheWorldsMusicAndABurstReachTheOutput) {
    if (!std::filesystem::exists(assetDir() + "/sounds/music_world1.ogg"))
        GTEST_SKIP() << "the sounds are not built";
    const auto dir = std::filesystem::temp_directory_path() / ("bg-audio-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string raw = (dir / "mix.raw").string();
    const char* oldDriver = std::getenv("SDL_AUDIODRIVER");
    const std::string restoreDriver = oldDriver ? oldDriver : "";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    SoundGain::set(1, 1);
    seedRandom(3);

    std::vector<float> track, otherTrack, burst;
    double musicStart = -1, audibleAt = -1, burstAt = -1;
    {
        // The window with the disk driver set above, its save in a folder of its own.
        test::GameWindow win(test::GameWindow::Pointer::Test, "audio");
        SdlPlatform& platform = win.platform;
        ASSERT_TRUE(platform.ok());
        int freq = 0, channels = 0;
        Uint16 format = 0;
        if (!Mix_QuerySpec(&freq, &format, &channels) ||
            std::string(SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "") != "disk")
            GTEST_SKIP() << "no disk audio driver";
        ASSERT_EQ(freq, kRate);
        ASSERT_EQ(format, AUDIO_S16SYS);
        ASSERT_EQ(channels, 2);
        track = decoded("music_world1.ogg");
        otherTrack = decoded("music_world2.ogg");
        burst = decoded("bubble_burst.wav");
        ASSERT_FALSE(track.empty());
        ASSERT_FALSE(burst.empty());

        ASSERT_TRUE(win.openLevel(1, bg::testDataFolder() + "/scenarios/pair.xml", false));
        // As a replay: no title or hint pages before play.
        if (MainProject* mp = win.game()) mp->firstTimeStarting = false;
        Engine* engine = win.engine.get();
        // The game as the window runs it, in real time: a frame, then a wait for the next.
        auto frame = [&] {
            InputFrame in;
            platform.pollInput(in);
            in.mouseDown = win.held.down;
            in.mouseX = win.held.x;
            in.mouseY = win.held.y;
            engine->frame(1.0 / 30.0, in);
            platform.render(engine->drawList());
            platform.waitFrame(30);
            AudioManager* music = AudioManager::Instance();
            if (musicStart < 0 && music) musicStart = platform.realSeconds();
            // The fade-in runs on the game's clock, the track on the mixer's: note when it is well up.
            if (audibleAt < 0 && music && music->source() && music->source()->volume >= 0.25f)
                audibleAt = platform.realSeconds();
            MainProject* mp = MainProject::find(engine->scene());
            if (burstAt < 0 && mp && !mp->lastDestroyed.empty()) burstAt = platform.realSeconds();
        };
        while ((audibleAt < 0 || platform.realSeconds() < audibleAt + 0.6) && platform.realSeconds() < 30)
            frame();
        MainProject* mp = MainProject::find(engine->scene());
        ASSERT_NE(mp, nullptr);
        ASSERT_TRUE(mp->readyToAim());
        // A shot straight up into the board of one colour.
        win.pointer(384, 600);
        win.held.down = true;
        frame();
        win.pointer(386, 700);
        frame();
        win.held.down = false;
        frame();
        const double end = platform.realSeconds() + 2.0;
        while (platform.realSeconds() < end)
            frame();
    }
    if (restoreDriver.empty())
        unsetenv("SDL_AUDIODRIVER");
    else
        setenv("SDL_AUDIODRIVER", restoreDriver.c_str(), 1);

    ASSERT_GE(musicStart, 0) << "the level's music object started";
    ASSERT_GE(audibleAt, musicStart) << "the music faded in";
    ASSERT_GE(burstAt, 0) << "the shot burst its group";
    std::ifstream in(raw, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove_all(dir);
    const auto output = mono(reinterpret_cast<const std::int16_t*>(bytes.data()), bytes.size() / 4);
    ASSERT_GT(output.size(), std::size_t(5 * kRate)) << "the disk driver wrote the mix";

    // A moment after its fade-in got to a quarter of full volume, before the shot: where the output has that
    // stretch of the track tells how far the disk driver's clock is from the game's.
    const double into = audibleAt - musicStart + 0.2;
    const auto window = slice(track, into, 0.15);
    const Match music = findIn(output, window, 0, long(output.size()));
    EXPECT_GT(music.score, 0.9) << "world 1's music, best at " << double(music.lag) / kRate << " s";
    const double offset = double(music.lag) / kRate - (musicStart + into);
    EXPECT_LT(std::fabs(offset), 2.0) << "the music is where the game started it";
    const long slack = long(0.3 * kRate);
    const Match other =
        bestMatch(output, slice(otherTrack, into, 0.15), music.lag - slack, music.lag + slack);
    EXPECT_LT(other.score, 0.4) << "another world's music is not what plays";

    const std::vector<float> pop(burst.begin(),
                                 burst.begin() + long(std::min<std::size_t>(burst.size(), kRate / 8)));
    // A busy machine may starve the driver's thread for a moment, so the burst is looked for a second either
    // side.
    const long burstExpected = long((burstAt + offset) * kRate);
    const Match pops = findIn(output, pop, burstExpected - kRate, burstExpected + kRate);
    EXPECT_GT(pops.score, 0.6) << "the burst, best at " << double(pops.lag) / kRate << " s, expected near "
                               << double(burstExpected) / kRate;
}
