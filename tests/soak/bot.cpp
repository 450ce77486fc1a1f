// bot.cpp -- the random player's choices. Every draw comes from its own seeded generator, so that a run is
// repeated exactly by its level and seed, natively and in the browser build alike: the game's portable draws,
// and never two draws among the arguments of one call.
#include "soak/bot.hpp"

#include <algorithm>

#include "board/lattice.hpp"
#include "engine/scene.hpp"
#include "play/main_project.hpp"
#include "presentation/press_handler.hpp"
#include "soak/driver.hpp"

namespace bg::soak {
namespace {
bool containsName(const std::vector<std::string>& names, const std::string& n) {
    return std::find(names.begin(), names.end(), n) != names.end();
}
} // namespace

Bot::Bot(std::uint32_t seed) : rng_(seed) {}

const std::vector<Bot::Handler>& Bot::playerHandlers() {
    // What a player can set off by a button, by the handler's name and the arguments its buttons pass. A
    // name the controller does not know is refused and costs nothing.
    static const std::vector<Handler> handlers = {{"onPause", 0},
                                                  {"onResume", 0},
                                                  {"onReplay", 0},
                                                  {"onClose", 0},
                                                  {"onDontQuit", 0},
                                                  {"onInventar", 0},
                                                  {"inventarBallSelect", 10},
                                                  {"useThisBalll", 20},
                                                  {"undoInventar", 0},
                                                  {"hideInventar", 0},
                                                  {"startGame", 0},
                                                  {"onHintOk", 0}};
    return handlers;
}

const std::vector<std::string>& Bot::buttons() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n = {"pauseBtn", "closeBtn", "bottom_book",    "startBtn",
                                      "hideBtn",  "undoBtn",  "resumeBtn",      "replayBtn",
                                      "yes",      "no",       "youLooseReplay", "hintOk"};
        for (int i = 1; i <= 20; ++i)
            n.push_back("useBall" + std::to_string(i));
        for (int i = 1; i <= 10; ++i)
            n.push_back("btnBall" + std::to_string(i));
        return n;
    }();
    return names;
}

void Bot::learnButtons(Driver& d) {
    // Every object the scene wires to a handler is a button worth tapping, whatever later work adds.
    Scene& scene = d.engine.scene();
    sceneButtons_.clear();
    for (const std::string& name : scene.namesWithPrefix(""))
        for (SceneObject* o : scene.findAll(name))
            if (o->getComponent<PressHandler>() && !containsName(sceneButtons_, name))
                sceneButtons_.push_back(name);
    learnedAt_ = d.engine.frameCount();
}

int Bot::uniform(int lo, int hi) {
    // An empty range gives its low end.
    return hi <= lo ? lo : rng_.range(lo, hi + 1);
}
bool Bot::chance(double p) {
    return double(rng_.value()) < p;
}

void Bot::wait(int frames) {
    for (int i = 0; i < frames; ++i)
        plan_.push_back([](Driver&) {});
}

bool Bot::replayAfterLoss() {
    if (!chance(0.5)) return false;
    plan_.clear();
    wait(uniform(36, 60));
    if (chance(0.6))
        tapObject("youLooseReplay", chance(0.5));
    else
        plan_.push_back([](Driver& d) { d.call("onReplay"); });
    return true;
}

void Bot::act(Driver& d) {
    if (plan_.empty()) choose(d);
    if (plan_.empty()) return;
    Step step = std::move(plan_.front());
    plan_.pop_front();
    step(d);
}

void Bot::anyHandler() {
    const Handler& h = playerHandlers()[std::size_t(uniform(0, int(playerHandlers().size()) - 1))];
    const std::string name = h.name;
    // Mostly an argument its buttons pass; now and then one they never would.
    const std::string arg =
        h.args == 0 ? std::string() : std::to_string(chance(0.9) ? uniform(1, h.args) : uniform(-2, 30));
    plan_.push_back([name, arg](Driver& d) { d.call(name, arg); });
}

void Bot::anyButton(Driver& d) {
    if (learnedAt_ < 0 || d.engine.frameCount() - learnedAt_ > 300) learnButtons(d);
    const bool known = sceneButtons_.empty() || chance(0.5);
    const std::vector<std::string>& from = known ? buttons() : sceneButtons_;
    // One draw a statement: the order in which a call's arguments are worked out differs between compilers.
    const std::string& name = from[std::size_t(uniform(0, int(from.size()) - 1))];
    tapObject(name, chance(0.5));
}

void Bot::tapObject(const std::string& name, bool touch) {
    // Where the object is when the tap begins, through the real hit test; nothing when there is none.
    auto at = std::make_shared<Vec3>();
    auto found = std::make_shared<bool>(false);
    plan_.push_back([name, touch, at, found](Driver& d) {
        if (SceneObject* o = d.engine.scene().find(name)) {
            *at = o->position();
            *found = true;
            d.down(at->x, at->y, touch);
        }
    });
    plan_.push_back([touch, found](Driver& d) {
        if (*found) d.up(touch);
    });
}

void Bot::shot(Driver& d, bool busy) {
    const float H = d.stageHeight();
    // Where the launcher ball waits, also while the shot in flight is `ballShoot`.
    const float launcherY = float(lattice::LAUNCHER_Y);
    const bool touch = chance(0.5);
    // Mostly above the launcher; now and then below it (refused) or along the band of buttons.
    float x = float(uniform(10, 758));
    float y = chance(0.9) ? float(uniform(int(launcherY) + 15, int(H) - 20))
                          : float(uniform(20, int(launcherY) + 10));
    if (chance(0.04)) {
        // Almost flat, a few units above the launcher: a trace that climbs between the walls without ever
        // meeting the board. The game refuses it; shot, it flew for a minute and settled in the air.
        const float flat = launcherY + float(uniform(1, 6));
        plan_.push_back([x, flat, touch](Driver& dd) { dd.down(x, flat, touch); });
        wait(uniform(0, 3));
        plan_.push_back([touch](Driver& dd) { dd.up(touch); });
        if (!busy) wait(uniform(0, 4));
        return;
    }
    plan_.push_back([x, y, touch](Driver& dd) { dd.down(x, y, touch); });
    wait(uniform(0, 3));
    if (!busy && chance(0.4)) {
        // A sweep across the board for a second and a half: the auto-aim then picks the best of those aims,
        // so boards get cleared and levels won now and then.
        const float y0 = float(uniform(int(launcherY) + 200, int(H) - 100));
        const int steps = uniform(8, 14);
        const bool leftToRight = chance(0.5);
        for (int i = 0; i <= steps; ++i) {
            const float t = float(i) / float(steps);
            const float sx = 20.0f + 728.0f * (leftToRight ? t : 1.0f - t);
            const float sy = std::clamp(y0 + float(uniform(-30, 30)), launcherY + 20.0f, H - 10.0f);
            plan_.push_back([sx, sy, touch](Driver& dd) { dd.move(sx, sy, touch); });
            wait(uniform(2, 4));
        }
        plan_.push_back([touch](Driver& dd) { dd.up(touch); });
        wait(uniform(0, 4));
        return;
    }
    const int moves = uniform(0, 4);
    for (int i = 0; i < moves; ++i) {
        x = std::clamp(x + float(uniform(-90, 90)), 5.0f, 763.0f);
        y = std::clamp(y + float(uniform(-60, 60)), 5.0f, H - 5);
        plan_.push_back([x, y, touch](Driver& dd) { dd.move(x, y, touch); });
        wait(uniform(0, 8));
    }
    if (chance(0.15)) {
        // Held still long enough for the aim to freeze, then perhaps moved on again.
        wait(uniform(46, 70));
        if (chance(0.5)) {
            x = std::clamp(x + float(uniform(-40, 40)), 5.0f, 763.0f);
            plan_.push_back([x, y, touch](Driver& dd) { dd.move(x, y + 8, touch); });
            wait(uniform(1, 20));
        }
    }
    plan_.push_back([touch](Driver& dd) { dd.up(touch); });
    if (!busy) wait(uniform(0, 4));
}

void Bot::openBook(Driver& d) {
    MainProject* mp = d.game();
    if (chance(0.15)) {
        // Straight into the queue as the scenarios do it, then the start.
        std::vector<std::string> stock = mp ? mp->inventarTypes : std::vector<std::string>{};
        if (stock.empty()) stock.push_back("ball1");
        const int n = uniform(1, 20);
        for (int i = 0; i < n; ++i) {
            const std::string kind = stock[std::size_t(uniform(0, int(stock.size()) - 1))];
            plan_.push_back([kind](Driver& dd) { dd.call("inventarBallSelectEx", kind); });
        }
        plan_.push_back([](Driver& dd) { dd.call("startGame"); });
    } else if (chance(0.5)) {
        tapObject("bottom_book", chance(0.5));
    } else {
        plan_.push_back([](Driver& dd) { dd.call("onInventar"); });
    }
    wait(uniform(5, 30));
}

void Bot::useBook(Driver& d) {
    // In the open book: picks from the stock, now and then a reorder or an undo, then the start (before
    // play) or the close (during play).
    MainProject* mp = d.game();
    const int stock = mp ? std::max<int>(1, int(mp->inventarTypes.size())) : 1;
    const int r = uniform(0, 99);
    if (r < 55) {
        const int k = uniform(1, std::min(stock, 10));
        if (chance(0.5))
            tapObject("btnBall" + std::to_string(k), chance(0.5));
        else
            plan_.push_back([k](Driver& dd) { dd.call("inventarBallSelect", std::to_string(k)); });
    } else if (r < 62) {
        const int slot = uniform(1, 20);
        if (chance(0.5))
            tapObject("useBall" + std::to_string(slot), chance(0.5));
        else
            plan_.push_back([slot](Driver& dd) { dd.call("useThisBalll", std::to_string(slot)); });
    } else if (r < 68) {
        if (chance(0.5))
            tapObject("undoBtn", chance(0.5));
        else
            plan_.push_back([](Driver& dd) { dd.call("undoInventar"); });
    } else if (r < 85) {
        if (chance(0.5))
            tapObject("startBtn", chance(0.5));
        else
            plan_.push_back([](Driver& dd) { dd.call("startGame"); });
    } else if (r < 95) {
        if (chance(0.5))
            tapObject("hideBtn", chance(0.5));
        else
            plan_.push_back([](Driver& dd) { dd.call("hideInventar"); });
    } else {
        other(d);
    }
    wait(uniform(0, 8));
}

void Bot::other(Driver& d) {
    // Anything at all: a wired button, a handler, the back key or a stray tap.
    const int r = uniform(0, 99);
    if (r < 40) {
        anyButton(d);
    } else if (r < 70) {
        anyHandler();
    } else if (r < 80) {
        plan_.push_back([](Driver& dd) { dd.input.backDown = true; });
    } else {
        const float x = float(uniform(0, 767)), y = float(uniform(0, int(d.stageHeight()) - 1));
        const bool touch = chance(0.5);
        plan_.push_back([x, y, touch](Driver& dd) { dd.down(x, y, touch); });
        plan_.push_back([touch](Driver& dd) { dd.up(touch); });
    }
    wait(uniform(1, 15));
}

void Bot::choose(Driver& d) {
    MainProject* mp = d.game();
    if (!mp) {
        wait(1);
        return;
    }
    if (d.pointerDown()) {
        const bool touch = !d.input.touches.empty();
        plan_.push_back([touch](Driver& dd) { dd.up(touch); });
        return;
    }
    const bool dialogUp = mp->areYouSureBackground && mp->areYouSureBackground->alpha() != 0;
    const int r = uniform(0, 999);
    if (dialogUp) {
        if (r < 500)
            tapObject("no", chance(0.5));
        else if (r < 700)
            plan_.push_back([](Driver& dd) { dd.call("onDontQuit"); });
        else if (r < 720 && mayLeave)
            tapObject("yes", chance(0.5));
        else if (r < 800)
            plan_.push_back([](Driver& dd) { dd.input.backDown = true; });
        wait(uniform(1, 15));
        return;
    }
    if (mp->paused) {
        if (r < 300)
            plan_.push_back([](Driver& dd) { dd.call("onResume"); });
        else if (r < 550)
            tapObject("resumeBtn", chance(0.5));
        else if (r < 620)
            tapObject("replayBtn", chance(0.5));
        else if (r < 660)
            plan_.push_back([](Driver& dd) { dd.call("onReplay"); });
        else if (r < 670 && mayLeave)
            tapObject("menuBtn", chance(0.5));
        else if (r < 760)
            plan_.push_back([](Driver& dd) { dd.input.backDown = true; });
        else if (r < 850)
            shot(d, true);
        wait(uniform(1, 20));
        return;
    }
    if (mp->levelEnded()) {
        if (r < 100) shot(d, true);
        wait(uniform(1, 10));
        return;
    }
    // The hint pages wait for their OK (a first visit of a level shows them).
    SceneObject* hints = d.engine.scene().find("HintGraphics");
    if (hints && !hints->destroyed() && hints->activeInHierarchy()) {
        // Only what a player can reach over the pages: their OK, or the band's buttons and keys.
        if (r < 450)
            tapObject("hintOk", chance(0.5));
        else if (r < 900)
            plan_.push_back([](Driver& dd) { dd.call("onHintOk"); });
        else if (r < 950)
            anyButton(d);
        else
            plan_.push_back([](Driver& dd) { dd.input.backDown = true; });
        wait(uniform(3, 30));
        return;
    }
    if (mp->inventarMode) {
        useBook(d);
        return;
    }
    const bool puzzle = isPuzzle(mp->levelType);
    if (puzzle && !mp->levelStarted) {
        if (r < 700)
            openBook(d);
        else
            other(d);
        return;
    }
    if (mp->readyToAim()) {
        if (r < 720)
            shot(d, false);
        else if (r < 745)
            plan_.push_back([](Driver& dd) { dd.input.backDown = true; });
        else if (r < 760)
            plan_.push_back([](Driver& dd) { dd.call("onPause"); });
        else if (r < 770)
            tapObject("pauseBtn", chance(0.5));
        else if (r < 785)
            plan_.push_back([](Driver& dd) { dd.call("onReplay"); });
        else if (r < 800) {
            if (chance(0.5))
                plan_.push_back([](Driver& dd) { dd.call("onClose"); });
            else
                tapObject("closeBtn", chance(0.5));
        } else if (r < 830)
            openBook(d); // the book in the middle of play
        else if (r < 850)
            other(d);
        else if (r < 890) {
            const float x = float(uniform(0, 767)), y = float(uniform(0, int(d.stageHeight()) - 1));
            const bool touch = chance(0.5);
            plan_.push_back([x, y, touch](Driver& dd) { dd.down(x, y, touch); });
            plan_.push_back([touch](Driver& dd) { dd.up(touch); });
        }
        wait(uniform(1, 30));
        return;
    }
    // Something is under way (a flight, a throw, a scroll, a beam): mostly watch, sometimes interrupt it.
    if (r < 15)
        plan_.push_back([](Driver& dd) { dd.input.backDown = true; });
    else if (r < 22)
        plan_.push_back([](Driver& dd) { dd.call("onPause"); });
    else if (r < 28)
        plan_.push_back([](Driver& dd) { dd.call("onReplay"); });
    else if (r < 34)
        plan_.push_back([](Driver& dd) { dd.call("onClose"); });
    else if (r < 50)
        shot(d, true);
    else if (r < 60)
        other(d);
    wait(1);
}

} // namespace bg::soak
