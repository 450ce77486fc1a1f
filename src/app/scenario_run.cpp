// scenario_run.cpp -- drives the real frame loop from a scenario's actions and reports the result.
#include <charconv>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "app/fullscreen_switch.hpp"
#include "app/scenario.hpp"
#include "base/log.hpp"
#include "base/utf8.hpp"
#include "engine/audio_source.hpp"
#include "engine/engine.hpp"
#include "engine/notices.hpp"
#include "engine/random.hpp"
#include "engine/visuals.hpp"
#include "platform/headless/headless_driver.hpp"
#include "play/main_project.hpp"
#include "play/statics.hpp"
#include "prefs/secured_player_prefs.hpp"
#include "presentation/audio_manager.hpp"
#include "presentation/notice_toast.hpp"
#include "presentation/sprite.hpp"
#include "scenes/scene_table.hpp"
#include "screens/create_screen.hpp"
#include "screens/screen_controller.hpp"

namespace bg {

namespace {

// The scenario's actions on the headless driver; the runner follows the fullscreen key after each frame, as
// the window's loop does.
struct Runner : HeadlessDriver {
    explicit Runner(float stageHeight) : HeadlessDriver(stageHeight) {
        // The callback captures `this`, so a Runner has to stay where it was built: a copied or
        // moved one would still follow the first one's engine and platform.
        afterFrame = [this] { FullscreenSwitch::follow(engine.input(), engine.previousInput(), platform); };
    }

    // A key or a pad button held for `hold` frames (with the fine modifier when asked), then let go for one.
    void key(const std::string& name, long long n, bool fine, float tilt) {
        // Back is passed beside the bits because it is not one of the GameKey values used here. A
        // name outside the list leaves both empty, so the call only lets frames pass with no key
        // down.
        std::uint32_t bits = 0;
        bool back = false;
        if (name == "back" || name == "b" || name == "start")
            back = true;
        else if (name == "left")
            bits = std::uint32_t(GameKey::Left);
        else if (name == "right")
            bits = std::uint32_t(GameKey::Right);
        else if (name == "up")
            bits = std::uint32_t(GameKey::Up);
        else if (name == "down")
            bits = std::uint32_t(GameKey::Down);
        else if (name == "enter" || name == "space" || name == "a")
            bits = std::uint32_t(GameKey::Confirm);
        else if (name == "tab" || name == "y")
            bits = std::uint32_t(GameKey::Next);
        else if (name == "shift+tab")
            bits = std::uint32_t(GameKey::Previous);
        else if (name == "shift" || name == "shoulder")
            bits = std::uint32_t(GameKey::Fine);
        else if (name == "f11" || name == "alt+enter")
            bits = std::uint32_t(GameKey::Fullscreen);
        // The modifier is added to whatever key was chosen, so "left" with `fine` holds Left and
        // Fine together.
        if (fine) bits |= std::uint32_t(GameKey::Fine);
        // Only "stick", which sets no bit of its own, passes its tilt on; a tilt given with "left"
        // or any other name is dropped to 0.
        hold(bits, back, n, name == "stick" ? tilt : 0);
        frame();
    }

    // The level's own object is tried first, then the screens' controller. An object without a
    // behaviour does not end the search: the loop goes on to the next name. The pointer is
    // borrowed from the scene, so it is looked up for each call and not kept over a scene change.
    Component* controller() {
        for (const char* name : {MainProject::kObjectName, "@SceneController"})
            if (auto* o = engine.scene().find(name))
                for (auto& c : o->components())
                    if (c->isBehaviour()) return c.get();
        return nullptr;
    }

    // Runs frames until the condition holds; false (with a message) for an unknown condition. A timeout is
    // not an error: the result shows where the game stood.
    bool runUntil(const std::string& what, double timeout, std::string& error) {
        // The answer has three values: true, false for "not yet", and nullopt for a condition the
        // runner does not know. MainProject is looked up at each check, since a frame in between
        // may have loaded another scene.
        auto cond = [&]() -> std::optional<bool> {
            MainProject* mp = MainProject::find(engine.scene());
            if (what.rfind("scene:", 0) == 0) {
                int n = -1;
                const char* b = what.data() + 6;
                auto [p, ec] = std::from_chars(b, what.data() + what.size(), n);
                // The whole rest of the text has to be a number: "scene:8" gives 8, while "scene:"
                // has no digits and "scene:8x" stops before the x, and both count as unknown.
                if (ec != std::errc() || p != what.data() + what.size() || p == b) return std::nullopt;
                return engine.scene().buildIndex() == n;
            }
            if (what == "ready") return mp && mp->readyToAim();
            if (what == "won") return mp && mp->levelWon;
            if (what == "lost") return mp && mp->gameLost;
            // With no level in the scene there is nothing left to wait for, so a shot that leads
            // out of the level ends the wait too, and does not run to its timeout.
            if (what == "settled") return !mp || mp->readyToAim() || mp->levelWon || mp->gameLost;
            return std::nullopt;
        };
        // This first call only tests whether the condition is known. That depends on the text
        // alone and not on the game's state, so the `*cond()` below never meets an empty value.
        if (!cond().has_value()) {
            error = "\"until\" knows ready, won, lost and scene:N, not " + what;
            return false;
        }
        // The timeout is turned into a count of frames, so it limits how far the game runs and not
        // how long the machine takes.
        HeadlessDriver::runUntil([&] { return *cond(); }, framesIn(timeout));
        return true;
    }
};

// The cast gives null both when there is no controller and when the controller is another
// screen's, so callers need one test for either case.
CreateScreen* createScreen(Engine& engine) {
    return dynamic_cast<CreateScreen*>(ScreenController::find(engine.scene()));
}

// The Create screen's actions: the tool is chosen by its handler, the cells are painted by the pointer on the
// board's cells through the screen's own hit test; the rest are the screen's buttons' handlers. False, with
// the message in `error`, when the screen is not up or a cell does not exist.
bool editorAction(Runner& r, const nlohmann::json& a, bool asTouch, std::string& error) {
    CreateScreen* screen = createScreen(r.engine);
    if (!screen) {
        error = "the Create screen's actions need the Create screen (scene 8), not scene " +
                std::to_string(r.engine.scene().buildIndex());
        return false;
    }
    // Scenario cells are written the other way round from the object names: [3, 5] looks for
    // "cell_5_3". The error message keeps the scenario's order and says "no cell 3, 5". `p` is set
    // only on success.
    auto cellPoint = [&](const nlohmann::json& c, Vec3& p) {
        const std::string name =
            "cell_" + std::to_string(c[1].get<int>()) + "_" + std::to_string(c[0].get<int>());
        SceneObject* o = r.engine.scene().find(name);
        if (!o) {
            error = "no cell " + std::to_string(c[0].get<int>()) + ", " + std::to_string(c[1].get<int>()) +
                    " on the board";
            return false;
        }
        p = o->position();
        return true;
    };
    if (a.contains("paint") || a.contains("drag")) {
        const std::string kind = a["kind"].get<std::string>();
        // The tool has to be chosen before the pointer goes down, because the press itself already
        // paints the first cell.
        screen->callHandler("onTool", a.value("holder", false) ? "holder:" + kind : kind);
        // One painted cell is wrapped as a drag of length one, [3, 5] becoming [[3, 5]], so both
        // actions share the loop below.
        const nlohmann::json cells = a.contains("paint") ? nlohmann::json::array({a["paint"]}) : a["drag"];
        Vec3 p;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (!cellPoint(cells[i], p)) return false;
            // The first cell is the press and each later one a move, with one frame apiece so that
            // the screen sees every cell. A drag over two cells takes three frames: down, move,
            // up.
            if (i == 0)
                r.down(p.x, p.y, asTouch);
            else
                r.move(p.x, p.y, asTouch);
            r.frame();
        }
        r.up(asTouch);
        r.frame();
    } else if (a.contains("type")) {
        screen->callHandler("onType", a["type"].get<std::string>());
        r.frame();
    } else if (a.contains("stock")) {
        // Any string stands for an endless stock, whatever it says; a number is passed as its
        // digits. Stock "x" with count 3 reaches the handler as "x=3".
        const std::string count = a["count"].is_string() ? "infinite" : std::to_string(a["count"].get<int>());
        screen->callHandler("onStockSet", a["stock"].get<std::string>() + "=" + count);
        r.frame();
    } else if (a.contains("prove")) {
        screen->callHandler("onProve", "");
        // The proof runs on a thread of its own (or in slices of the frames): frames go on until it answers,
        // for at most `timeout` seconds of the machine's time.
        const auto end = std::chrono::steady_clock::now() +
                         std::chrono::milliseconds(std::llround(a.value("timeout", 300.0) * 1000));
        // At least one frame runs before the proof is looked at. The screen is fetched again each
        // time because a frame can replace the scene, which would leave the earlier pointer
        // dangling. The short sleep gives the proof's thread time and keeps this loop from
        // spinning. Running out of time ends the wait without an error.
        for (;;) {
            r.frame();
            CreateScreen* now = createScreen(r.engine);
            if (!now || !now->report()["proof"]["running"].get<bool>()) break;
            if (std::chrono::steady_clock::now() > end) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    } else if (a.contains("play") || a.contains("watch")) {
        screen->callHandler(a.contains("play") ? "onPlay" : "onWatchLine", "");
        r.frame();
        // Playing is waited for until the level can take a shot, watching only until scene 1 is
        // up. Both conditions are known ones, so a slow start ends at the timeout and the run goes
        // on.
        if (!r.runUntil(a.contains("play") ? "ready" : "scene:1", a.value("timeout", 10.0), error))
            return false;
    } else if (a.contains("share")) {
        screen->callHandler("onShare", "");
        r.frame();
    } else if (a.contains("import")) {
        // Pasted: the code goes on the clipboard and the share panel's paste takes it.
        r.platform.clipboard = a["import"].get<std::string>();
        screen->callHandler("onPaste", "");
        r.frame();
    }
    return true;
}

nlohmann::json spriteJson(const SpriteRef& s) {
    // A sprite can be destroyed while a reference to it is still held, so being non-null is not
    // enough; a dead one is reported as null as well.
    if (!s || !s->alive()) return nullptr;
    return {{"name", s->name()}, {"kind", s->refName()}, {"x", s->x()}, {"y", s->y()}};
}

nlohmann::json objectJson(SceneObject* o) {
    // A missing object gives just {"exists": false}, so a scenario can check that something is
    // gone. The other keys appear only for an object that was found.
    nlohmann::json j = {{"exists", o != nullptr}};
    if (!o) return j;
    j["active"] = o->activeInHierarchy();
    j["x"] = o->position().x;
    j["y"] = o->position().y;
    if (auto* sr = o->getComponent<SpriteRenderer>()) {
        j["alpha"] = sr->color.a;
        j["sprite"] = sr->definition();
    } else {
        // These keys are set to null and not left out, so every existing object has the same keys
        // whether or not it draws a sprite.
        j["alpha"] = nullptr;
        j["sprite"] = nullptr;
    }
    if (auto* t = o->getComponent<TextMesh>())
        j["text"] = t->text;
    else
        j["text"] = nullptr;
    return j;
}

// Takes the state as it stands after the last frame. The keys are the same with and without a
// level: the branch without MainProject fills each of the level's keys with null or an empty list.
// A key added to one branch needs its counterpart in the other.
nlohmann::json result(Runner& r, const Scenario& s) {
    Scene& scene = r.engine.scene();
    MainProject* mp = MainProject::find(scene);
    nlohmann::json out;
    out["scene"] = scene.buildIndex();
    out["levelSelected"] = SelectLevelStatics::levelSelected;
    out["gotScores"] = LevelCompleteStatics::gotScores;
    out["gotStars"] = LevelCompleteStatics::gotStars;
    out["quit"] = r.engine.quitRequested();
    out["fullscreen"] = r.platform.fullscreen();
    // The keys' focus: the focused button (null on the board or with none), whether its ring shows, and the
    // stops in their order.
    const FocusRing* focus = nullptr;
    // The level's ring goes first; a screen's ring is used only when there is no MainProject.
    if (mp)
        focus = &mp->focus;
    else if (ScreenController* sc = ScreenController::find(scene))
        focus = &sc->focus;
    if (focus) {
        nlohmann::json stops = nlohmann::json::array();
        // An empty stop becomes "" and is not skipped, so positions in the list still match the
        // ring's own order.
        for (SceneObject* o : focus->stops())
            stops.push_back(o ? o->name() : "");
        SceneObject* f = focus->focused();
        out["focus"] = {{"name", f ? nlohmann::json(f->name()) : nlohmann::json(nullptr)},
                        {"board", focus->onBoard()},
                        {"visible", focus->visible},
                        {"stops", stops}};
    } else {
        out["focus"] = nullptr;
    }
    nlohmann::json balls = nlohmann::json::array(), holders = nlohmann::json::array();
    if (mp) {
        out["levelType"] = levelTypeName(mp->levelType);
        // A win is tested first, so a level with both flags set is reported as "won".
        out["state"] = mp->levelWon ? "won" : (mp->gameLost ? "lost" : "playing");
        out["counter"] = mp->counter;
        for (auto& b : mp->balls)
            balls.push_back(spriteJson(b));
        for (auto& h : mp->holders)
            holders.push_back(spriteJson(h));
        out["ballShoot"] = spriteJson(mp->ballShoot);
        out["nextBall"] = mp->nextBall;
        out["lastBallTouch"] = spriteJson(mp->lastBallTouch);
        out["scoresObtained"] = mp->scoresObtained;
        const Vec3 aim = mp->keyAimPoint();
        out["keyAim"] = {{"angle", mp->keyAimAngle}, {"x", aim.x}, {"y", aim.y}, {"active", mp->keyAiming}};
        out["flags"] = {{"levelStarted", mp->levelStarted}, {"paused", mp->paused},
                        {"gameLost", mp->gameLost},         {"inventarMode", mp->inventarMode},
                        {"scrolling", mp->scrolling},       {"shooting", mp->shooting},
                        {"targeting", mp->targeting},       {"isTutorialOn", mp->isTutorialOn}};
        out["time"] = {{"game", r.engine.time()},
                       {"real", r.engine.realtimeSinceStartup()},
                       {"startsCurrentTiming", mp->startsCurrentTiming}};
        // What each stock entry's label shows now: a count, or "infinite".
        nlohmann::json stock = nlohmann::json::array();
        for (const auto& [kind, count] : mp->stockCounts())
            stock.push_back({{"kind", kind}, {"count", count}});
        out["stock"] = stock;
    } else {
        out["levelType"] = nullptr;
        out["state"] = nullptr;
        out["counter"] = nullptr;
        out["ballShoot"] = nullptr;
        out["nextBall"] = nullptr;
        out["lastBallTouch"] = nullptr;
        out["scoresObtained"] = nullptr;
        out["keyAim"] = nullptr;
        out["flags"] = nullptr;
        out["time"] = {{"game", r.engine.time()},
                       {"real", r.engine.realtimeSinceStartup()},
                       {"startsCurrentTiming", nullptr}};
        out["stock"] = nlohmann::json::array();
    }
    out["balls"] = balls;
    out["holders"] = holders;
    nlohmann::json queue = nlohmann::json::array();
    // Numbers without an object or a renderer are skipped and the list closes up: with only
    // useBall1 and useBall3 there are two entries, so an entry's place is not its number.
    for (int i = 1; i <= 20; ++i) {
        auto* o = scene.find("useBall" + std::to_string(i));
        auto* sr = o ? o->getComponent<SpriteRenderer>() : nullptr;
        if (sr) queue.push_back(sr->definition());
    }
    out["queue"] = queue;
    nlohmann::json destroyed = nlohmann::json::array(), lastPath = nlohmann::json::array();
    // Both lists stay empty without a level. A destroyed entry whose reference is null is kept as
    // "", so the count stays right; each path point is written as a pair [x, y].
    if (mp) {
        for (const auto& b : mp->lastDestroyed)
            destroyed.push_back(b ? b->name() : "");
        for (const auto& p : mp->lastPath)
            lastPath.push_back({p.x, p.y});
    }
    out["destroyed"] = destroyed;
    out["lastPath"] = lastPath;
    // The current music: its track, its volume now and whether it is paused; null when none plays.
    if (AudioManager* music = AudioManager::Instance()) {
        const AudioSource* source = music->source();
        out["music"] = {{"track", source ? source->clip : music->sound},
                        {"volume", source ? source->volume : 0.0f},
                        {"paused", music->isPaused}};
    } else {
        out["music"] = nullptr;
    }
    // Null means the store was not loaded, while an empty object means it was loaded and holds no
    // integers.
    if (SecuredPlayerPrefs::isLoaded()) {
        nlohmann::json prefs = nlohmann::json::object();
        for (const auto& [k, v] : SecuredPlayerPrefs::integerValues())
            prefs[k] = v;
        out["prefs"] = prefs;
    } else {
        out["prefs"] = nullptr;
    }
    nlohmann::json objects = nlohmann::json::object();
    for (const auto& name : s.inspect) {
        // A trailing star asks for a prefix: "cell_*" reports the objects whose names begin with
        // "cell_". A plain name always gets an entry, even when it is missing, but a prefix that
        // matches nothing adds none.
        if (!name.empty() && name.back() == '*') {
            const std::string prefix = name.substr(0, name.size() - 1);
            // Every object whose name starts so; the first of each name.
            for (const auto& entry : scene.namesWithPrefix(prefix))
                objects[entry] = objectJson(scene.find(entry));
        } else {
            objects[name] = objectJson(scene.find(name));
        }
    }
    out["objects"] = objects;
    // The Create screen: the draft, its problems, the proof, the share code, the own levels.
    if (CreateScreen* screen = createScreen(r.engine))
        out["editor"] = screen->report();
    else
        out["editor"] = nullptr;
    out["clipboard"] = r.platform.clipboard;
    // The notes the player was shown (or would have been) during the run.
    nlohmann::json notices = nlohmann::json::array();
    for (const auto& n : noticesPosted())
        notices.push_back(n);
    out["notices"] = notices;
    // The log was cleared when the run began, so these lines belong to this run alone.
    nlohmann::json log = nlohmann::json::array();
    for (const auto& l : logLines())
        log.push_back(l.text);
    out["log"] = log;
    return out;
}

} // namespace

namespace {

// Walks the whole value and rebuilds it, passing both strings and object keys through validUtf8;
// numbers, booleans and null come back unchanged. Two keys that become equal on the way end up as
// one, holding the later value.
nlohmann::json validText(const nlohmann::json& j) {
    if (j.is_string()) return validUtf8(j.get_ref<const std::string&>());
    if (j.is_array()) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& e : j)
            out.push_back(validText(e));
        return out;
    }
    if (j.is_object()) {
        nlohmann::json out = nlohmann::json::object();
        for (auto it = j.begin(); it != j.end(); ++it)
            out[validUtf8(it.key())] = validText(it.value());
        return out;
    }
    return j;
}

} // namespace

// An indent of -1 puts the whole result on one line, and characters outside ASCII are written as
// they are. With the library's default handler, one invalid byte would make dump throw and the
// result would be lost.
std::string resultText(const nlohmann::json& result) {
    // Everything is valid text after validText; replace is only the last guard.
    return validText(result).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The empty function means no callback; it is tested before it is called after a shot.
nlohmann::json runScenario(const Scenario& s, std::string& error) {
    return runScenario(s, error, {});
}

// Log, notices, random numbers, statics and store belong to the whole process, so they are set up
// here before the engine exists; otherwise a second run would start from the first one's
// leftovers. A failing action stops the list, but the result is still built and returned. `error`
// is written and not cleared here, so callers pass it in empty.
nlohmann::json runScenario(const Scenario& s, std::string& error,
                           const std::function<void(Engine& engine)>& afterShot) {
    clearLog();
    clearNotices();
    NoticeToast::reset();
    // Seeding comes before the scene is loaded, so random choices made while a level is set up
    // follow the seed too.
    seedRandom(s.seed);
    FocusRing::visible = false;
    SelectLevelStatics::levelSelected = s.level;
    if (s.gotScores) LevelCompleteStatics::gotScores = *s.gotScores;
    if (s.gotStars) LevelCompleteStatics::gotStars = *s.gotStars;
    MainProject::setLevelFileOverride(s.levelFile.value_or(""));
    // Each run is a fresh game: no level of the player's own in play, an empty Create screen.
    OwnLevelStatics::playing = false;
    OwnLevelStatics::line.clear();
    OwnLevelStatics::outcome = 0;
    createSession() = CreateSession{};

    // The store is keyed and loaded once at start, as the game does, so that a run started straight into a
    // level keeps its results; a run without a data folder gets a fresh one of its own.
    std::filesystem::path tempData;
    std::string dataDir;
    if (s.dataDir) {
        dataDir = *s.dataDir;
    } else {
        static int runs = 0;
        // The process number keeps runs of different processes apart, and the counter keeps runs
        // within one process apart: the names end in -0, -1 and so on. `tempData` stays empty when
        // the caller gave a folder, which is how the clean-up at the end knows to leave that
        // folder alone.
        tempData = std::filesystem::temp_directory_path() /
                   ("bubblegrove-run-" + std::to_string(::getpid()) + "-" + std::to_string(runs++));
        std::filesystem::create_directories(tempData);
        dataDir = tempData.string();
    }
    SecuredPlayerPrefs::resetInstance();
    SecuredPlayerPrefs::setDataFolder(dataDir);
    SecuredPlayerPrefs::SetSecretKey(SecuredPlayerPrefs::gameKeyPhrase());
    // The scenario's integers are written over what the folder held and saved before any scene
    // starts, so the first scene already sees them.
    if (!s.prefs.empty()) {
        for (auto it = s.prefs.begin(); it != s.prefs.end(); ++it)
            SecuredPlayerPrefs::SetInt(it.key(), it->get<int>());
        SecuredPlayerPrefs::Save();
    }

    Runner r(s.stageHeight);
    registerScenes(r.engine);
    r.engine.loadScene(s.startScene);
    // The load is carried out here and not left to the first frame, so that MainProject can be
    // found and its hints put aside before the set-up runs.
    r.engine.applyPendingLoad();
    if (s.replay)
        if (auto* mp = MainProject::find(r.engine.scene())) mp->treatHintsAsDismissed();
    r.frame(); // the scene starts: the set-up runs

    // The first key that matches decides the action: one with both "down" and "wait" only presses.
    // A press, a move and a release are separate actions with a frame each, so a gesture may
    // stretch over other actions in between.
    for (const auto& a : s.actions) {
        // A game that has quit takes no more actions; the rest are skipped without an error and
        // the result shows the quit.
        if (r.engine.quitRequested()) break;
        const bool asTouch = a.value("touch", false);
        if (a.contains("down")) {
            r.down(a["down"][0].get<float>(), a["down"][1].get<float>(), asTouch);
            r.frame();
        } else if (a.contains("move")) {
            r.move(a["move"][0].get<float>(), a["move"][1].get<float>(), asTouch);
            r.frame();
        } else if (a.contains("up")) {
            // A finger lifts where it is; the mouse where it is.
            r.up(asTouch);
            r.frame();
        } else if (a.contains("cancel")) {
            // The system takes the finger's gesture: the touch is cancelled for one frame, then gone.
            for (auto& t : r.input.touches)
                t.phase = TouchPhase::Canceled;
            r.frame();
        } else if (a.contains("wait"))
            r.seconds(a["wait"].get<double>());
        else if (a.contains("frames"))
            r.frames(a["frames"].get<long long>());
        else if (a.contains("key") || a.contains("pad")) {
            // Both kinds of button go through the same names. If an action has both keys, "pad" is
            // the one read.
            const bool pad = a.contains("pad");
            r.key(a[pad ? "pad" : "key"].get<std::string>(), a.value("hold", 1LL), a.value("fine", false),
                  a.value("tilt", 0.0f));
        } else if (a.contains("wheel")) {
            r.input.wheel = a["wheel"].get<float>();
            r.frame();
        } else if (a.contains("press")) {
            auto* o = r.engine.scene().find(a["press"].get<std::string>());
            if (!o) {
                error = "\"press\": no object named " + a["press"].get<std::string>();
                break;
            }
            // A press goes through the pointer at the object's present position, so the game's own
            // hit test decides what it reaches; "call" below goes straight to the handler.
            const Vec3 p = o->position();
            r.tap(p.x, p.y, asTouch);
        } else if (a.contains("call")) {
            const std::string name = a["call"].get<std::string>();
            const std::string arg = a.value("arg", std::string());
            Component* controller = r.controller();
            // A missing controller and a handler it does not know end in the same message.
            if (!controller || !controller->callHandler(name, arg)) {
                error = "\"call\": the current controller has no handler " + name;
                break;
            }
            r.frame();
        } else if (a.contains("until")) {
            const std::string what = a["until"].get<std::string>();
            if (!r.runUntil(what, a.value("timeout", 30.0), error)) break;
        } else if (a.contains("paint") || a.contains("drag") || a.contains("type") || a.contains("stock") ||
                   a.contains("prove") || a.contains("play") || a.contains("watch") || a.contains("share") ||
                   a.contains("import")) {
            if (!editorAction(r, a, asTouch, error)) break;
        } else if (a.contains("shoot")) {
            const float x = a["shoot"][0].get<float>(), y = a["shoot"][1].get<float>();
            r.tap(x, y, asTouch);
            // The shot is followed until the level can be aimed again, is over or is gone. The
            // callback then runs, also after a timeout, and sees the engine before the next
            // action.
            if (!r.runUntil("settled", a.value("timeout", 30.0), error)) break;
            if (afterShot) afterShot(r.engine);
        }
    }
    // The state is read while the engine is still alive and before the temporary folder goes.
    auto out = result(r, s);
    SecuredPlayerPrefs::saveAtExit();
    if (!tempData.empty()) {
        // With an error code remove_all reports a failure instead of throwing, so a folder that
        // cannot be deleted does not cost the run its result.
        std::error_code ec;
        std::filesystem::remove_all(tempData, ec);
    }
    return out;
}

// Returns 2 when the scenario cannot be read, is malformed or has a failing action, and 0
// otherwise. A lost level or a timeout is still 0, as neither sets an error. Messages go to the
// error stream, so standard output carries nothing but the result's JSON.
int runScenarioFile(const std::string& path, std::optional<unsigned> seedOverride,
                    std::optional<std::string> dataDir) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "bubblegrove: cannot read the scenario " << path << "\n";
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    // The scenario's own folder goes to the parser as its base: "runs/a.json" gives "runs", and a
    // bare "a.json" has no parent and gives ".".
    const std::string base = std::filesystem::path(path).parent_path().string();
    auto s = parseScenario(text.str(), base.empty() ? "." : base, error);
    if (!s) {
        std::cerr << "bubblegrove: malformed scenario " << path << ": " << error << "\n";
        return 2;
    }
    if (seedOverride) s->seed = *seedOverride;
    // Unlike the seed, the folder is assigned even when the caller gave none, so the command line
    // alone decides it, and without one the run gets a temporary folder.
    s->dataDir = dataDir;
    auto out = runScenario(*s, error);
    // A result was built even for a failed action, but it is not printed, so that a partial run is
    // not taken for a complete one.
    if (!error.empty()) {
        std::cerr << "bubblegrove: scenario " << path << ": " << error << "\n";
        return 2;
    }
    std::cout << resultText(out) << "\n";
    return 0;
}

} // namespace bg
