// web_main.cpp -- the game in a browser page: the engine run from the page's animation frames at the game's
// 30 frames per second, the save kept in the page's IndexedDB-backed folder, and the calls the page makes.
#include "app/web_main.hpp"
#include "app/scenario.hpp"

#include <emscripten.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "base/log.hpp"
#include "engine/engine.hpp"
#include "engine/notices.hpp"
#include "engine/scene.hpp"
#include "engine/scene_object.hpp"
#include "engine/sprite_collection.hpp"
#include "engine/visuals.hpp"
#include "platform/sdl/sdl_platform.hpp"
#include "platform/sdl/sdl_sound.hpp"
#include "platform/web/frame_pacer.hpp"
#include "platform/web/paced_platform.hpp"
#include "play/main_project.hpp"
#include "play/statics.hpp"
#include "prefs/prefs_file_system.hpp"
#include "prefs/secured_player_prefs.hpp"
#include "presentation/sprite.hpp"
#include "scenes/scene_table.hpp"
#include "screens/create_screen.hpp"
#include "screens/screen_controller.hpp"
#include "screens/select_level.hpp"

namespace bg {

namespace {

// The machine's files (emscripten's, in memory), with every change noted: the folder is copied to IndexedDB
// at the end of the frame that changed it, so that a reload or a closed tab keeps what was saved.
class SyncedFileSystem final : public PrefsFileSystem {
  public:
    bool changed = false;

    bool exists(const std::string& path) override { return base().exists(path); }
    bool readFile(const std::string& path, std::string& bytes, std::string& error) override {
        return base().readFile(path, bytes, error);
    }
    bool writeFileSynced(const std::string& path, std::string_view bytes, std::string& error) override {
        changed = true;
        return base().writeFileSynced(path, bytes, error);
    }
    bool renameFile(const std::string& from, const std::string& to, std::string& error) override {
        changed = true;
        return base().renameFile(from, to, error);
    }
    bool removeFile(const std::string& path, std::string& error) override {
        changed = true;
        return base().removeFile(path, error);
    }
    bool syncFolder(const std::string& folder, std::string& error) override {
        changed = true;
        return base().syncFolder(folder, error);
    }
    bool makeFolders(const std::string& folder, std::string& error) override {
        changed = true;
        return base().makeFolders(folder, error);
    }

  private:
    static PrefsFileSystem& base() { return systemFileSystem(); }
};

struct WebGame {
    SdlPlatform sdl;
    FramePacer pacer;
    PacedPlatform platform;
    Engine engine;
    SyncedFileSystem files;
    bool backPressed = false;
    // The screen's size at the last frame, and how many frames it has kept its present one.
    int screenW = 0, screenH = 0, steadyFrames = 0;

    WebGame() : sdl(assetDir()), pacer(30), platform(sdl, pacer), engine(platform) {}
};

// Lives as long as the page: the browser owns the loop, so nothing ends it.
WebGame* game = nullptr;

// The page's script (bubblegrove_pre.js) copies the data folder to IndexedDB, one copy at a time.
void syncDataFolder() {
    EM_ASM({
        if (Module['bgSyncData']) Module['bgSyncData']();
    });
}

// A screen that changed shape (a phone rotated, a window resized) gets a stage of its shape once the size has
// held for a few frames (a rotation reports several sizes on its way). The screens without a game going on
// are built again at the new shape, each opening as the player left it; a level and the level-complete screen
// keep their stage, letterboxed, until the next screen, so that nothing of the game in play is lost.
void refitStage(WebGame& g) {
    const int w = g.sdl.screenWidth(), h = g.sdl.screenHeight();
    if (w != g.screenW || h != g.screenH) {
        g.screenW = w;
        g.screenH = h;
        g.steadyFrames = 0;
        return;
    }
    if (g.steadyFrames < 3) {
        ++g.steadyFrames;
        return;
    }
    Scene& scene = g.engine.scene();
    const Camera* cam = scene.camera();
    if (!cam || g.engine.pendingScene() >= 0 || cam->height == g.engine.stageHeightFor(w, h)) return;
    const int index = scene.buildIndex();
    if (index == scenes::Game || index == scenes::LevelComplete) return;
    // What the player had open comes back on the new build: level selection's page, the Create screen's
    // panel and its proof going on.
    ScreenController* screen = ScreenController::find(scene);
    if (auto* levels = dynamic_cast<SelectLevel*>(screen)) SelectLevel::reopenPage = levels->page;
    if (auto* create = dynamic_cast<CreateScreen*>(screen)) create->holdForRefit();
    g.engine.loadScene(index);
    g.engine.applyPendingLoad();
}

void animationFrame(void*) {
    WebGame& g = *game;
    if (!g.pacer.animationFrame(emscripten_get_now() / 1000.0)) return;
    InputFrame input;
    if (!g.sdl.pollInput(input)) {
        emscripten_cancel_main_loop();
        return;
    }
    // Closing the tab ends the page, not the game; the game has no quit of its own here.
    input.quit = false;
    // The browser's back gesture is the back key, held for one frame.
    if (g.backPressed) {
        input.backDown = true;
        g.backPressed = false;
    }
    refitStage(g);
    g.engine.frame(g.pacer.frameSeconds(), input);
    g.platform.render(g.engine.drawList());
    if (g.files.changed) {
        g.files.changed = false;
        syncDataFolder();
    }
}

// Where the canvas's top-left corner is on the page, in CSS pixels (it sits inside the safe area).
void canvasCorner(double& left, double& top) {
    left = EM_ASM_DOUBLE({ return Module['canvas'] ? Module['canvas'].getBoundingClientRect().left : 0; });
    top = EM_ASM_DOUBLE({ return Module['canvas'] ? Module['canvas'].getBoundingClientRect().top : 0; });
}

// Where a stage point is on the page: CSS pixels from the page's top-left corner.
void pagePoint(float x, float y, double& left, double& top) {
    Camera* cam = game->engine.scene().camera();
    const float stageW = cam ? cam->width : 768, stageH = cam ? cam->height : 1024;
    const int w = game->sdl.screenWidth(), h = game->sdl.screenHeight();
    const StageViewport v = letterbox(w, h, stageW, stageH);
    const double ratio = emscripten_get_device_pixel_ratio();
    double cornerX = 0, cornerY = 0;
    canvasCorner(cornerX, cornerY);
    left = cornerX + (v.offsetX + x * v.scale) / ratio;
    top = cornerY + (h - (v.offsetY + y * v.scale)) / ratio;
}

nlohmann::json stateJson(const std::string& names) {
    nlohmann::json out;
    Engine& e = game->engine;
    Scene& scene = e.scene();
    out["frames"] = game->pacer.gameFrames();
    out["animationFrames"] = game->pacer.animationFrames();
    out["clock"] = game->pacer.clock();
    out["gameTime"] = e.time();
    out["scene"] = scene.buildIndex();
    out["levelSelected"] = SelectLevelStatics::levelSelected;
    out["gotScores"] = LevelCompleteStatics::gotScores;
    out["gotStars"] = LevelCompleteStatics::gotStars;
    if (MainProject* mp = MainProject::find(scene)) {
        out["state"] = mp->levelWon ? "won" : (mp->gameLost ? "lost" : "playing");
        out["ready"] = mp->readyToAim();
        out["paused"] = mp->paused;
        out["counter"] = mp->counter;
        nlohmann::json balls = nlohmann::json::array();
        for (const auto& b : mp->balls)
            if (b && b->alive()) balls.push_back({{"kind", b->refName()}, {"x", b->x()}, {"y", b->y()}});
        out["balls"] = balls;
        out["keyAim"] = {{"angle", mp->keyAimAngle}, {"active", mp->keyAiming}};
        out["focus"] =
            mp->focus.focused() ? nlohmann::json(mp->focus.focused()->name()) : nlohmann::json(nullptr);
        if (mp->ballShoot && mp->ballShoot->alive())
            out["ballShoot"] = {
                {"kind", mp->ballShoot->refName()}, {"x", mp->ballShoot->x()}, {"y", mp->ballShoot->y()}};
        else
            out["ballShoot"] = nullptr;
    } else {
        out["state"] = nullptr;
        out["ready"] = false;
        out["paused"] = false;
    }
    // The stage on the page, in CSS pixels: a stage point (x, y) is at left + x * scale from the page's
    // left edge and top - y * scale from its top edge.
    {
        Camera* cam = scene.camera();
        const float stageW = cam ? cam->width : 768, stageH = cam ? cam->height : 1024;
        const int w = game->sdl.screenWidth(), h = game->sdl.screenHeight();
        const StageViewport v = letterbox(w, h, stageW, stageH);
        const double ratio = emscripten_get_device_pixel_ratio();
        double cornerX = 0, cornerY = 0;
        canvasCorner(cornerX, cornerY);
        out["view"] = {{"stageWidth", stageW},
                       {"stageHeight", stageH},
                       {"scale", v.scale / ratio},
                       {"left", cornerX + v.offsetX / ratio},
                       {"top", cornerY + (h - v.offsetY) / ratio},
                       {"pixelWidth", w},
                       {"pixelHeight", h},
                       {"pixelRatio", ratio}};
    }
    nlohmann::json prefs = nlohmann::json::object();
    for (const auto& [k, v] : SecuredPlayerPrefs::integerValues())
        prefs[k] = v;
    out["prefs"] = prefs;
    nlohmann::json objects = nlohmann::json::object();
    std::stringstream list(names);
    std::string name;
    while (std::getline(list, name, ',')) {
        if (name.empty()) continue;
        SceneObject* o = scene.find(name);
        nlohmann::json j = {{"exists", o != nullptr}};
        if (o) {
            const Vec3 p = o->position();
            double left = 0, top = 0;
            pagePoint(p.x, p.y, left, top);
            j["active"] = o->activeInHierarchy();
            j["x"] = p.x;
            j["y"] = p.y;
            j["left"] = left;
            j["top"] = top;
        }
        objects[name] = j;
    }
    out["objects"] = objects;
    nlohmann::json notices = nlohmann::json::array();
    for (const auto& n : noticesPosted())
        notices.push_back(n);
    out["notices"] = notices;
    // The Create screen's draft, problems, proof and share code.
    if (auto* screen = dynamic_cast<CreateScreen*>(ScreenController::find(scene)))
        out["editor"] = screen->report();
    else
        out["editor"] = nullptr;
    nlohmann::json errors = nlohmann::json::array();
    for (const auto& l : logLines())
        if (l.error) errors.push_back(l.text);
    out["errors"] = errors;
    return out;
}

} // namespace

int runWeb(const CommandLine& cl) {
    setLogEcho(true);
    seedLaunch(cl.seed);
    // The data file puts the assets here (cmake/web_page.cmake).
    setenv("BG_ASSET_DIR", "/assets", 0);
    game = new WebGame();
    // The store is keyed and loaded once at start, from the folder the page restored from IndexedDB.
    SecuredPlayerPrefs::setFileSystem(&game->files);
    SecuredPlayerPrefs::setDataFolder(cl.dataDir.value_or("/save"));
    SecuredPlayerPrefs::SetSecretKey(SecuredPlayerPrefs::gameKeyPhrase());
    registerScenes(game->engine);
    if (cl.play) {
        game->engine.loadScene(CreateScreen::openLink(*cl.play));
    } else if (cl.level) {
        SelectLevelStatics::levelSelected = *cl.level;
        game->engine.loadScene(scenes::Game);
    } else {
        game->engine.loadScene(scenes::Boot);
    }
    game->engine.applyPendingLoad();
    // Every animation frame; the pacer picks those that run a game frame.
    emscripten_set_main_loop_arg(animationFrame, nullptr, 0, 0);
    return 0;
}

} // namespace bg

// The page's calls into the game.
extern "C" {

// Game frames run since the start (a double: JavaScript has no 64-bit integers without BigInt).
EMSCRIPTEN_KEEPALIVE double bg_web_frames() {
    return bg::game ? double(bg::game->pacer.gameFrames()) : 0;
}

// The browser's back gesture: one press of the back key at the next game frame.
EMSCRIPTEN_KEEPALIVE void bg_web_back() {
    if (bg::game) bg::game->backPressed = true;
}

// The page is being hidden and may never come back: a level in play pauses (as the back key pauses it), what
// is not saved yet is saved, the folder is copied and the save left to another tab (bubblegrove_pre.js).
EMSCRIPTEN_KEEPALIVE void bg_web_page_hidden() {
    if (!bg::game) return;
    if (bg::MainProject* mp = bg::MainProject::find(bg::game->engine.scene()))
        if (!mp->levelWon && !mp->gameLost) mp->onPause();
    bg::SecuredPlayerPrefs::saveIfChanged();
    bg::game->files.changed = false;
    EM_ASM({
        if (Module['bgPageHidden']) Module['bgPageHidden']();
    });
}

// This tab has just become the owner of the save and read the folder again from the browser's storage, where
// another tab may have stored more. The store is loaded from it, and every best result this tab had that is
// better than the stored one is kept: the best score and stars of a level and the highest level open never go
// down. Anything else (the sound switch) is the newest save's.
EMSCRIPTEN_KEEPALIVE void bg_web_save_taken() {
    if (!bg::game) return;
    const auto mine = bg::SecuredPlayerPrefs::integerValues();
    bg::SecuredPlayerPrefs::reloadDroppingChanges(bg::SecuredPlayerPrefs::gameKeyPhrase());
    bool raised = false;
    for (const auto& [key, value] : mine) {
        const bool best =
            key == "levelsLoaded" || key.rfind("LevelScore", 0) == 0 || key.rfind("LevelStars", 0) == 0;
        if (!best || bg::SecuredPlayerPrefs::GetInt(key, 0) >= value) continue;
        bg::SecuredPlayerPrefs::SetInt(key, value);
        raised = true;
    }
    if (raised) bg::SecuredPlayerPrefs::Save();
    bg::game->files.changed = false;
}

// The system took this touch (the page's touchcancel), whose release SDL reports next.
EMSCRIPTEN_KEEPALIVE void bg_web_touch_cancel(double fingerId) {
    if (bg::game) bg::game->sdl.cancelTouch(static_cast<std::int64_t>(fingerId));
}

// The text the page's paste box was given: a level's share code, opened on the Create screen.
EMSCRIPTEN_KEEPALIVE void bg_web_import(const char* text) {
    if (bg::game && text) bg::createSession().pendingCode = text;
}

// How often the sound device has mixed: 0 until the browser lets the page's audio run.
EMSCRIPTEN_KEEPALIVE double bg_web_audio_mixes() {
    return double(bg::SoundMixer::mixes());
}

// The game's state as JSON, for the page's tests: scene, level state, the board, stars, saved integers, the
// stage's place on the page, and for each object named in the comma-separated list where it is on the stage
// and on the page. Valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* bg_web_state(const char* names) {
    static std::string text;
    text = bg::game ? bg::resultText(bg::stateJson(names ? names : "")) : "null";
    return text.c_str();
}
}
