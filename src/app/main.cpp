// main.cpp -- the bubblegrove program: reads the command line, picks a platform and runs the engine.
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "app/command_line.hpp"
#include "app/fullscreen_switch.hpp"
#include "app/scenario.hpp"
#include "base/log.hpp"
#include "engine/data_folder.hpp"
#include "engine/engine.hpp"
#include "engine/random.hpp"
#include "engine/scene.hpp"
#include "engine/sprite_collection.hpp"
#include "play/statics.hpp"
#include "prefs/player_data_folder.hpp"
#include "prefs/secured_player_prefs.hpp"
#include "scenes/scene_table.hpp"
#include "screens/create_screen.hpp"

#ifdef __EMSCRIPTEN__
#include "app/web_main.hpp"
#endif
#ifdef BG_HAVE_SDL
#include <SDL.h>

#include "platform/sdl/sdl_platform.hpp"
#endif

using namespace bg;

namespace {

int runWindow(const CommandLine& cl) {
#ifdef BG_HAVE_SDL
    setLogEcho(true);
    seedLaunch(cl.seed);
    DrawingWay way = DrawingWay::Automatic;
    if (cl.renderer) parseDrawingWay(*cl.renderer, way);
    SdlPlatform platform(assetDir(), way);
    // The store is keyed and loaded once at start, so that a game started straight into a level saves.
    std::string dataDir;
    if (cl.dataDir) {
        dataDir = *cl.dataDir;
    } else if (auto folder = playerDataFolder()) {
        dataDir = *folder;
    } else if (char* pref = SDL_GetPrefPath("BubbleGrove", "BubbleGrove")) {
        dataDir = pref;
        SDL_free(pref);
    } else {
        dataDir = ".";
    }
    SecuredPlayerPrefs::setDataFolder(dataDir);
    SecuredPlayerPrefs::SetSecretKey(SecuredPlayerPrefs::gameKeyPhrase());
    FullscreenSwitch::restore(platform);
    Engine engine(platform);
    registerScenes(engine);
    // For tools that look at one screen (tools/measure): BG_START_SCENE starts at that build index.
    const char* startScene = std::getenv("BG_START_SCENE");
    if (cl.play) {
        engine.loadScene(CreateScreen::openLink(*cl.play));
    } else if (cl.level) {
        SelectLevelStatics::levelSelected = *cl.level;
        engine.loadScene(scenes::Game);
    } else if (startScene && std::atoi(startScene) >= 0 && std::atoi(startScene) <= 8) {
        engine.loadScene(std::atoi(startScene));
    } else {
        engine.loadScene(scenes::Boot);
    }
    engine.applyPendingLoad();
    // A debug statistic of the drawing: BG_DRAW_STATS names a file that gets one line per frame.
    std::FILE* stats = nullptr;
    if (const char* path = std::getenv("BG_DRAW_STATS")) {
        stats = std::fopen(path, "w");
        if (stats) {
            std::setvbuf(stats, nullptr, _IOLBF, 0);
            std::fprintf(stats,
                         "# frame scene presented pixels window_pixels items hidden seconds regions\n");
        }
    }
    double last = platform.realSeconds();
    int frames = 0;
    for (;;) {
        InputFrame input;
        if (!platform.pollInput(input) || input.quit) break;
        const double now = platform.realSeconds();
        engine.frame(now - last, input);
        FullscreenSwitch::follow(engine.input(), engine.previousInput(), platform);
        last = now;
        platform.render(engine.drawList());
        if (stats) {
            const SdlPlatform::FrameStats& f = platform.lastFrame();
            std::fprintf(stats, "%lld %d %d %.0f %.0f %d %d %.3f %d\n",
                         static_cast<long long>(engine.frameCount()), engine.scene().buildIndex(),
                         f.presented ? 1 : 0, f.pixels, f.windowPixels, f.items, f.hidden,
                         platform.realSeconds(), f.regions);
        }
        if (engine.quitRequested()) break;
        if (cl.frames && ++frames >= *cl.frames) {
            if (cl.screenshot && !platform.saveScreenshot(*cl.screenshot)) {
                std::cerr << "bubblegrove: could not save " << *cl.screenshot << "\n";
                return 1;
            }
            break;
        }
        platform.waitFrame(engine.targetFrameRate);
    }
    if (stats) std::fclose(stats);
    SecuredPlayerPrefs::saveAtExit();
    return 0;
#else
    (void)cl;
    std::cerr << "bubblegrove: this build has no window; use --headless --scenario FILE\n";
    return 1;
#endif
}

#ifndef __EMSCRIPTEN__
// The data folder is looked for beside the program (the build tree) and in ../share/bubblegrove (an installed
// game), unless BG_ASSET_DIR names it. Without it there is nothing to show: one message says where the game
// looked, on stderr and, for a player who started it from a menu, in a message box.
bool findGameData(bool headless) {
#ifdef BG_HAVE_SDL
    if (char* base = SDL_GetBasePath()) {
        setProgramFolder(base);
        SDL_free(base);
    }
#endif
    if (!findDataFolder().empty()) return true;
    const std::string message = missingDataMessage();
    std::cerr << "bubblegrove: " << message << "\n";
#ifdef BG_HAVE_SDL
    if (!headless) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Bubble Grove", message.c_str(), nullptr);
#else
    (void)headless;
#endif
    return false;
}
#endif

} // namespace

int main(int argc, char** argv) {
    std::string error;
    auto cl = parseCommandLine(argc, argv, error);
    if (!cl) {
        std::cerr << "bubblegrove: " << error << "\n" << usageText();
        return 2;
    }
    if (cl->help) {
        std::cout << usageText();
        return 0;
    }
    if (cl->version) {
        std::cout << "Bubble Grove " << BG_VERSION << "\n";
        return 0;
    }
    // A scenario seeds its own run (its "seed", 1 unless given); the window and the page seed per launch.
#ifndef __EMSCRIPTEN__
    if (!findGameData(cl->headless)) return 1;
#endif
    if (cl->headless) return runScenarioFile(*cl->scenario, cl->seed, cl->dataDir);
#ifdef __EMSCRIPTEN__
    // In a page the browser owns the loop: this returns at once and the game runs on.
    return runWeb(*cl);
#endif
    return runWindow(*cl);
}
