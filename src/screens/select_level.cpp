/*
 * Shows the levels on pages that turn by swipe, wheel or button and wrap round at both ends, and
 * starts the level tapped. Setup places the holder at the current page, then gives each level
 * either its stars or its lock according to the stored progress. A page turn fades the old page
 * out, changes the page number, then fades the new one in and slides the holder. Stepping past
 * either end takes a timed sequence instead, and finishedCorotine refuses further turns until that
 * sequence is nearly done. Page numbers count from 1, while the arrays count from 0.
 */
#include "screens/select_level.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/log.hpp"
#include "engine/engine.hpp"
#include "engine/scene.hpp"
#include "engine/visuals.hpp"
#include "prefs/secured_player_prefs.hpp"
#include "presentation/press_handler.hpp"
#include "presentation/scene_numbers.hpp"
#include "presentation/screen_fx.hpp"

namespace bg {

namespace {
constexpr float kPageFade = 0.4f;
constexpr float kSlide = 0.6f;
// The wrap sequences wait a literal 0.4 s for this run to end before they move the holder, so
// change both together.
constexpr float kWrapRun = 0.4f;
// Radians to degrees, as the swipe rule writes it.
constexpr float kDegrees = 57.295776f;
// A locked level's tile is shown a little darker.
constexpr Color kLockedTint{0.72f, 0.72f, 0.72f, 1};
} // namespace

// Returns 1 for a swipe to the right, -1 for one to the left and 0 for anything else. A move of
// (100, 20) in 0.3 s has an angle of about 11 degrees and a length of about 102, so it gives 1;
// (100, 30) is near 17 degrees and gives 0.
int SelectLevel::swipeDirection(float dx, float dy, float elapsed) {
    // Straight up or down has no horizontal part to divide by: an angle of 90 degrees, no swipe.
    if (dx == 0 || !std::isfinite(dx) || !std::isfinite(dy) || !std::isfinite(elapsed)) return 0;
    const float angle = std::atan(dy / dx) * kDegrees;
    const float distance = std::sqrt(dx * dx + dy * dy);
    if (!(elapsed > 0.15f && elapsed < 2.0f && std::fabs(angle) < 15.0f && distance > 67.0f)) return 0;
    return dx > 0 ? 1 : -1;
}

// The stored value is clamped, so level 1 is open even with nothing saved, and a stored number
// that is too large cannot run past the last level.
int SelectLevel::levelsOpen() {
    return std::clamp(SecuredPlayerPrefs::GetInt("levelsLoaded", 1), 1, kLevels);
}

void SelectLevel::start() {
    setUpQuitDialog();
    // A requested page is used once: it is cleared below, and a value out of range, such as 0,
    // leaves page as it was.
    if (reopenPage >= 1 && reopenPage <= kPages) page = reopenPage;
    reopenPage = 0;
    for (int i = 0; i < kPages; ++i) {
        titles[std::size_t(i)] = Sprite::wrap(scene().find("title" + std::to_string(i + 1)));
        backgrounds[std::size_t(i)] = Sprite::wrap(scene().find("Background" + std::to_string(i + 1)));
        if (i != page - 1) {
            if (titles[std::size_t(i)]) {
                titles[std::size_t(i)]->setAlpha(0);
                fx::setTextAlpha(titles[std::size_t(i)]->gameObject(), 0);
            }
            if (backgrounds[std::size_t(i)]) backgrounds[std::size_t(i)]->setAlpha(0);
        }
    }
    levelsHolder = Sprite::wrap(scene().find("levelsHolder"));
    if (levelsHolder && page != 1) levelsHolder->setX(kPageX[std::size_t(page - 1)]);
    lockDisplay();
    showPageDots();
}

// With 3 levels open N is 4, so levels 1 to 3 take the first branch. The lock of an open level is
// destroyed, so a later call could open more levels but not put a lock back.
void SelectLevel::lockDisplay() {
    // Levels 1 to N - 1 are open; the others keep their lock and their button is dead.
    const int N = levelsOpen() + 1;
    for (int n = 1; n <= kLevels; ++n) {
        const std::string num = std::to_string(n);
        SceneObject* button = scene().find("level" + num);
        SceneObject* stars = scene().find("levelStars" + num);
        if (n < N) {
            if (auto* lock = scene().find("lock" + num)) scene().destroy(lock);
            // The best result so far, as stars under the button.
            const int got = std::clamp(SecuredPlayerPrefs::GetInt("LevelStars" + num, 0), 0, 3);
            if (stars) {
                stars->setActive(true);
                for (int i = 1; i <= 3; ++i)
                    if (auto* star = scene().find("levelStar" + num + "_" + std::to_string(i)))
                        if (auto* sr = star->getComponent<SpriteRenderer>())
                            sr->setDefinition(i <= got ? "star_full" : "star_empty");
            }
        } else {
            if (button) {
                // Without its PressHandler the tile is no longer gathered as a button, for taps or
                // for the key focus; onPointer finds taps on it through lockedLevelAt instead.
                button->removeComponent<PressHandler>();
                if (auto* sr = button->getComponent<SpriteRenderer>()) sr->color = kLockedTint;
                if (auto* number = scene().find("levelText" + num)) number->setActive(false);
            }
            if (stars) stars->setActive(false);
        }
    }
}

namespace {
// The note's paper is stretched this much sideways (the scene's own stretch).
constexpr float kNoteScaleX = 1.75f;
} // namespace

// Returns the lowest locked level whose tile is under the point, or 0 when there is none; with
// every level open the loop does not run.
int SelectLevel::lockedLevelAt(Vec3 point) {
    for (int n = levelsOpen() + 1; n <= kLevels; ++n) {
        SceneObject* tile = scene().find("level" + std::to_string(n));
        if (tile && tile->activeInHierarchy() && Stage::isObjectUnderPoint(point, Sprite::wrap(tile)))
            return n;
    }
    return 0;
}

void SelectLevel::onLockedLevel(int n) {
    // Level 1 is never locked, and the note below names level n - 1, which has to exist.
    if (n < 2 || n > kLevels) return;
    const std::string num = std::to_string(n);
    // A second tap stops the running wobble before starting another, so two never turn the same
    // lock. The wobble makes three full swings with a shrinking reach: at t = 0.25 it is 14 * 0.75
    // * sin(1.5 pi), or -10.5, and at the end it is set to exactly 0. The Ref lets a step do
    // nothing if the lock is gone.
    if (SceneObject* lock = scene().find("lock" + num)) {
        // A wobble that dies away, about the lock's own upright.
        scene().tweens().stopTagged(lock, "shake");
        Ref<SceneObject> ref(lock);
        TweenSpec s;
        s.time = 0.45f;
        s.tag = "shake";
        s.onStep = [ref](float t) {
            if (SceneObject* o = ref.get())
                o->localRotation = t >= 1 ? 0.0f : 14.0f * (1 - t) * std::sin(t * 6.2831853f * 3);
        };
        scene().tweens().value(lock, std::move(s));
    }
    playEffect("locked", 0.8f);
    if (SceneObject* note = scene().find("lockedNote")) {
        if (SceneObject* words = note->findChild("lockedNoteWords"))
            if (auto* t = words->getComponent<TextMesh>())
                t->text = "Level " + num + " opens when you win level " + std::to_string(n - 1);
        note->setActive(true);
        // Clears what an earlier tap left running on the note, such as its pending fade. This has
        // to come before the pop and the new fade start, or it would stop those too.
        scene().tweens().stopAll(note);
        auto* paper = note->getComponent<SpriteRenderer>();
        if (paper) paper->color.a = 1;
        fx::setTextAlpha(note, 1);
        fx::popIn(note, {kNoteScaleX, 1, 1}, 0.3f, 0.8f);
        // It stays a moment, then fades away with its words.
        Ref<SceneObject> ref(note);
        TweenSpec fade;
        fade.delay = 2.0f;
        fade.time = 0.4f;
        fade.onStep = [ref](float t) {
            if (SceneObject* o = ref.get())
                if (auto* sr = o->getComponent<SpriteRenderer>()) sr->color.a = 1 - t;
        };
        // Switches the note off once the paper has faded, 2.4 s after the tap; the words fade with
        // the same delay and time.
        fade.onComplete = [ref] {
            if (SceneObject* o = ref.get()) o->setActive(false);
        };
        scene().tweens().value(note, std::move(fade));
        fx::fadeTexts(note, 0, 0.4f, 2.0f);
    }
}

// A right swipe goes back a page and a left swipe goes forward. A tap on a locked tile must move
// less than 30 units and start and end on the same tile; since a swipe needs more than 67, lengths
// between the two do nothing.
void SelectLevel::onPointer(const TouchPoint& p, Vec3 point) {
    if (p.phase == "end") {
        const float dx = float(p.x) - startPosition_x, dy = float(p.y) - startPosition_y;
        const float elapsed = engine().realtimeSinceStartup() - startTime;
        const int dir = swipeDirection(dx, dy, elapsed);
        if (dir > 0)
            onPreviousSet();
        else if (dir < 0)
            onNextSet();
        else if (std::hypot(dx, dy) < 30)
            // A tap, not a swipe: on a locked tile it says why nothing opens.
            if (const int n = lockedLevelAt(point);
                n != 0 && n == lockedLevelAt({startPosition_x, startPosition_y, 0}))
                onLockedLevel(n);
    } else if (p.phase == "begin") {
        startPosition_x = float(p.x);
        startPosition_y = float(p.y);
        startTime = engine().realtimeSinceStartup();
    }
}

// Positive lines go back a page. Three reports of 0.4 reach 1.2 and turn one page; the sum then
// returns to 0, so the extra 0.2 is dropped and one large report still turns a single page.
void SelectLevel::onWheel(float lines) {
    // A touchpad sends many small amounts: they add up to a page turn, and a turn spends what it took.
    wheelLines_ += lines;
    if (wheelLines_ >= 1) {
        wheelLines_ = 0;
        onPreviousSet();
    } else if (wheelLines_ <= -1) {
        wheelLines_ = 0;
        onNextSet();
    }
}

// The order matters: outro fades the page that page still names, while intro needs the new page
// and prevPage to choose its slide. Going back from page 1 leads to the last page.
void SelectLevel::onPreviousSet() {
    if (!finishedCorotine) return;
    outro();
    prevPage = page;
    page = page == 1 ? kPages : page - 1;
    intro();
}

void SelectLevel::onNextSet() {
    if (!finishedCorotine) return;
    outro();
    prevPage = page;
    page = page == kPages ? 1 : page + 1;
    intro();
}

void SelectLevel::outro() {
    fx::fadeWithTexts(backgrounds[std::size_t(page - 1)], false, kPageFade);
    fx::fadeWithTexts(titles[std::size_t(page - 1)], false, kPageFade);
}

void SelectLevel::intro() {
    fx::fadeWithTexts(backgrounds[std::size_t(page - 1)], true, kPageFade);
    fx::fadeWithTexts(titles[std::size_t(page - 1)], true, kPageFade);
    playEffect("page_turn", 0.8f);
    showPageDots();
    SceneObject* holder = levelsHolder ? levelsHolder->gameObject() : nullptr;
    if (!holder) return;
    // True for a step between neighbours, where the holder slides straight to its place. Pages 1
    // and kPages also need prevPage, since each can be reached from its neighbour or by wrapping
    // from the other end.
    const bool ordinary =
        (page >= 2 && page <= 5) || (page == 1 && prevPage == 2) || (page == kPages && prevPage == 5);
    if (ordinary) {
        fx::slideX(holder, kPageX[std::size_t(page - 1)], kSlide);
    } else if (page == 1) {
        // From the last page: on past it, then in from before the first.
        fx::slideX(holder, kPastLastPage, kWrapRun);
        scene().scheduler().start(life().watch(), "gotoPageOne", gotoPageOne());
    } else {
        fx::slideX(holder, kBeforeFirstPageRun, kWrapRun);
        scene().scheduler().start(life().watch(), "gotoPageSix", gotoPageSix());
    }
}

// Finishes the wrap from the last page to the first. Once the run past the last page is over, the
// holder jumps to before the first page and slides in, so the turn keeps moving the same way.
Sequence SelectLevel::gotoPageOne() {
    finishedCorotine = false;
    co_await wait(0.4);
    SceneObject* holder = levelsHolder ? levelsHolder->gameObject() : nullptr;
    // Ends the first slide before the jump below, so that it cannot go on setting the holder's
    // position.
    if (holder) scene().tweens().stopAll(holder);
    co_await wait(0.002);
    if (levelsHolder) levelsHolder->setX(kBeforeFirstPage);
    fx::slideX(holder, kPageX[0], kSlide);
    // Turns are accepted again as the last slide begins, not when it ends.
    finishedCorotine = true;
}

// The mirror of gotoPageOne, for going back from the first page: the holder jumps past the last
// page and slides back onto it.
Sequence SelectLevel::gotoPageSix() {
    finishedCorotine = false;
    co_await wait(0.4);
    SceneObject* holder = levelsHolder ? levelsHolder->gameObject() : nullptr;
    if (holder) scene().tweens().stopAll(holder);
    co_await wait(0.002);
    if (levelsHolder) levelsHolder->setX(kPastLastPage);
    fx::slideX(holder, kPageX[kPages - 1], kSlide);
    finishedCorotine = true;
}

void SelectLevel::showPageDots() {
    for (int i = 1; i <= kPages; ++i)
        if (auto* dot = scene().find("pageDot" + std::to_string(i)))
            if (auto* sr = dot->getComponent<SpriteRenderer>())
                sr->setDefinition(i == page ? "page_dot_on" : "page_dot_off");
}

void SelectLevel::onLevelSelected(const std::string& level) {
    int n = 0;
    const char* b = level.data();
    const char* e = b + level.size();
    auto [p, ec] = std::from_chars(b, e, n);
    // The whole text must be a number: "12" passes, while "12a", " 12", an empty text or a number
    // too big for an int is logged and loads nothing.
    if (ec != std::errc() || p != e || b == e) {
        debugLog("onLevelSelected: not a level number: " + level);
        return;
    }
    playLevel(n);
}

void SelectLevel::onMainMenu() {
    load(scenes::MainMenu);
}

void SelectLevel::onCreate() {
    load(scenes::Create);
}

// callHandler refuses a name that is not listed here, so a new handler needs an entry both here
// and in handle.
std::vector<std::string> SelectLevel::handlerNames() const {
    return {"onPreviousSet", "onNextSet", "onLevelSelected", "onMainMenu", "onCreate"};
}

void SelectLevel::handle(const std::string& name, const std::string& arg) {
    if (name == "onPreviousSet")
        onPreviousSet();
    else if (name == "onNextSet")
        onNextSet();
    else if (name == "onLevelSelected")
        onLevelSelected(arg);
    else if (name == "onMainMenu")
        onMainMenu();
    else if (name == "onCreate")
        onCreate();
}

} // namespace bg
