// hints.cpp -- a level's opening on the scene's first run: its type title, then its hint pages one at a
// time, each turned by the OK button; the last OK makes the level playable (and on level 3 starts the
// tutorial). Replays show neither.
#include <algorithm>
#include <array>

#include "base/log.hpp"
#include "engine/engine.hpp"
#include "engine/scene.hpp"
#include "play/level_count.hpp"
#include "play/main_project.hpp"

namespace bg {

// The table is built once, on the first call, and the returned reference stays valid for the whole
// run. Level L sits at index L - 1, so level 3 reads entry 2 and gets pages 2, 5, 32, 33. A level
// without an assignment, such as 4, has an empty row, and a level out of range gets the empty list
// too. Page numbers must stay within 1 to 34, because buildHints uses them as indices.
const std::vector<int>& MainProject::hintPagesOf(int level) {
    // Row L lists level L's pages in showing order; pages 17, 25 and 34 belong to no level.
    static const std::array<std::vector<int>, LEVEL_COUNT> table = [] {
        std::array<std::vector<int>, LEVEL_COUNT> t{};
        t[1 - 1] = {1, 3, 4, 32, 33};
        t[2 - 1] = {32, 33};
        t[3 - 1] = {2, 5, 32, 33};
        t[5 - 1] = {6, 7, 32, 33};
        t[6 - 1] = {32, 33};
        t[7 - 1] = {8, 32, 33};
        t[9 - 1] = {9, 10};
        t[11 - 1] = {11, 12, 13};
        t[13 - 1] = {14, 15, 16, 18};
        t[15 - 1] = {19};
        t[17 - 1] = {20};
        t[21 - 1] = {21};
        t[23 - 1] = {22};
        t[25 - 1] = {23};
        t[35 - 1] = {24};
        t[37 - 1] = {26, 27};
        t[39 - 1] = {28};
        t[41 - 1] = {29};
        t[43 - 1] = {30};
        t[53 - 1] = {31};
        return t;
    }();
    static const std::vector<int> none;
    return level >= 1 && level <= LEVEL_COUNT ? table[std::size_t(level - 1)] : none;
}

void MainProject::buildHints() {
    SceneObject* holder = hintsHolder ? hintsHolder.get() : scene().find("HintsMessage");
    // Children of the holder win; a scene-wide search is the fallback when there is no holder or
    // it lacks the name.
    auto find = [&](const std::string& name) {
        SceneObject* o = holder ? holder->findChild(name) : nullptr;
        return o ? o : scene().find(name);
    };
    // Slot 0 stays empty so that a page number is its own index.
    std::array<Ref<SceneObject>, 35> pages{};
    for (int n = 1; n <= 34; ++n) {
        pages[std::size_t(n)] = Ref<SceneObject>(find("hint" + std::to_string(n)));
    }
    for (int level = 1; level <= LEVEL_COUNT; ++level) {
        auto& row = hints[std::size_t(level - 1)];
        // Clearing first keeps a second call from appending the same pages again.
        row.clear();
        for (int n : hintPagesOf(level)) {
            // A missing page keeps its place in the row, so that the count of pages stays the level's.
            if (!pages[std::size_t(n)]) debugLog("Error hint page hint" + std::to_string(n) + " is missing");
            row.push_back(pages[std::size_t(n)]);
        }
    }
    const int level = SelectLevelStatics::levelSelected;
    currentHints =
        level >= 1 && level <= LEVEL_COUNT ? hints[std::size_t(level - 1)] : std::vector<Ref<SceneObject>>{};
    title1 = Sprite::wrap(find("title1"));
    title2 = Sprite::wrap(find("title2"));
    title3 = Sprite::wrap(find("title3"));
    hintsDarkBackground = Ref<SceneObject>(find("hintsDarkBackground"));
    // Moving the index past the last page makes showHint take its branch without pages, which
    // removes the frame.
    if (hintsDismissedBefore_) currentHintIndex = std::max(currentHintIndex, int(currentHints.size()));
}

bool MainProject::hintGraphicsExists() const {
    const SceneObject* o = scene().find("HintGraphics");
    return o && !o->destroyed();
}

// With the frame gone, beginHintOk and beginHintSkip return at their first check; the flag carries
// the dismissal into buildHints.
void MainProject::treatHintsAsDismissed() {
    firstTimeStarting = false;
    hintsDismissedBefore_ = true;
    if (SceneObject* o = scene().find("HintGraphics")) DestroyObject(o);
}

Sequence MainProject::showHint() {
    const int pages = int(currentHints.size());
    if (pages > 0)
        if (auto* d = hintsDarkBackground.get()) d->setActive(true);
    // The numbers do not run in parallel: Puzzle1 takes title3 and Arcade takes title1.
    SpriteRef title = levelType == LevelType::Puzzle1   ? title3
                      : levelType == LevelType::Puzzle2 ? title2
                      : levelType == LevelType::Arcade  ? title1
                                                        : nullptr;
    if (!title) co_return;
    title->setActive(true);
    playSound("tutorial", 0.6f);
    co_await wait(1.4);
    fadeOverlay(title, false, 0.3f);
    // Slightly longer than the 0.3 given to the fade, so the title is not switched off in the
    // middle of it.
    co_await wait(0.4);
    for (const SpriteRef* t : {&title1, &title2, &title3})
        if (*t) (*t)->setActive(false);
    if (currentHintIndex < pages) {
        if (auto* page = currentHints[std::size_t(currentHintIndex)].get()) page->setActive(true);
        showHintCounter(currentHintIndex + 1);
        playClip("HintGraphics", "hintIntro");
        co_await wait(0.3);
        playSound(paperSwap);
    } else if (SceneObject* frame = scene().find("HintGraphics")) {
        DestroyObject(frame);
    }
    // Raised only at the end: from here on the index counts the pages shown, and while it is still
    // 0 the OK and skip handlers ignore presses.
    currentHintIndex += 1;
}

void MainProject::beginHintOk() {
    // One turn at a time: an OK while a page is still coming or going (a double tap) is ignored, so it can
    // neither skip a page nor end the hints twice.
    if (!hintGraphicsExists() || currentHintIndex == 0) return;
    auto& scheduler = scene().scheduler();
    if (scheduler.running(life().watch(), "showHint") || scheduler.running(life().watch(), "onHintOk"))
        return;
    scheduler.start(life().watch(), "onHintOk", onHintOk());
}

// Ends the hints through the same path as the last OK. On level 1 with page 2 of 5 showing, the
// index goes from 2 to 5, so onHintOk finds no page left and closes the frame.
void MainProject::beginHintSkip() {
    if (!hintGraphicsExists() || currentHintIndex == 0) return;
    auto& scheduler = scene().scheduler();
    if (scheduler.running(life().watch(), "showHint") || scheduler.running(life().watch(), "onHintOk"))
        return;
    // The page showing is now the last: its OK ends the pages.
    currentHintIndex = std::max(currentHintIndex, int(currentHints.size()));
    scheduler.start(life().watch(), "onHintOk", onHintOk());
}

// `page` counts from 1. A single page gets an empty counter, and the skip button is hidden on the
// last page, where OK already ends the hints.
void MainProject::showHintCounter(int page) {
    const int pages = int(currentHints.size());
    if (SceneObject* counter = scene().find("hintCounter"))
        if (auto* t = counter->getComponent<TextMesh>())
            t->text = pages > 1 ? std::to_string(page) + " / " + std::to_string(pages) : std::string();
    if (SceneObject* skip = scene().find("hintSkip")) skip->setActive(page < pages);
}

// On entry the index is both the number of pages shown and the position of the next one. Level 2
// has two pages: the first OK arrives with index 1, hides entry 0, shows entry 1 and leaves 2; the
// second finds 2 >= 2 and ends the hints.
Sequence MainProject::onHintOk() {
    playClip("HintGraphics", "hintOutro");
    co_await wait(0.5);
    const int pages = int(currentHints.size());
    if (currentHintIndex >= pages) {
        if (auto* d = hintsDarkBackground.get()) d->setActive(false);
        // Stamped as the pages end, so the time spent reading them lies before it.
        startsCurrentTiming = engine().time();
        if (SceneObject* frame = scene().find("HintGraphics")) DestroyObject(frame);
        if (levelType == LevelType::Arcade) {
            levelStarted = true;
            checkForBottle();
        } else {
            if (bookBtn) bookBtn->setActive(true);
            if (auto* be = bookEffect.get()) be->setActive(true);
            // Set before startTutorial, so the flag already holds this level's value during that
            // call.
            isTutorialOn = SelectLevelStatics::levelSelected == 3;
            if (auto* t = tutorial.get()) t->startTutorial();
        }
        co_return;
    }
    // The page being left is one behind the index; a missing page is a null entry and is passed
    // over, though it still counts as a turn.
    if (currentHintIndex > 0)
        if (auto* page = currentHints[std::size_t(currentHintIndex - 1)].get()) page->setActive(false);
    if (auto* page = currentHints[std::size_t(currentHintIndex)].get()) page->setActive(true);
    showHintCounter(currentHintIndex + 1);
    playClip("HintGraphics", "hintIntro");
    co_await wait(0.3);
    playSound(paperSwap);
    currentHintIndex += 1;
}

} // namespace bg
