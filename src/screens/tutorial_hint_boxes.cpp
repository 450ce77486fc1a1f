// tutorial_hint_boxes.cpp -- the tutorial's steps: each report from the book that the current step
// expects replaces the box by the next one; anything else is ignored.
#include "screens/tutorial_hint_boxes.hpp"

#include "base/log.hpp"
#include "engine/engine.hpp"
#include "engine/scene.hpp"

namespace bg {

namespace {
// The name the delayed box runs under: showHint starts the sequence with it and clickedStart stops
// it by the same name, so both must use this constant.
constexpr const char* kDelayed = "showHintDelayed";
} // namespace

TutorialSteps* TutorialHintBoxes::attach(SceneObject& object, MainProject& controller) {
    auto* t = object.addComponent<TutorialHintBoxes>();
    t->projRef = Ref<MainProject>(&controller);
    return t;
}

void TutorialHintBoxes::start() {
    findHolders();
}

// Fills only the holders still empty, so it is cheap to repeat. The accessors below call it before
// each use, which gives a holder not found at start another chance later.
void TutorialHintBoxes::findHolders() {
    // The tutorial's holders live in their own group, since "Center" also names the world's background
    // holder.
    SceneObject* group = scene().find("TutorialHolders");
    auto find = [&](const char* name) {
        SceneObject* o = group ? group->findChild(name) : nullptr;
        return Ref<SceneObject>(o ? o : scene().find(name));
    };
    if (!BOTTOM_HOLDER) BOTTOM_HOLDER = find("Bottom");
    if (!TOP_HOLDER) TOP_HOLDER = find("Top");
    if (!CENTER_HOLDER) CENTER_HOLDER = find("Center");
}

SceneObject* TutorialHintBoxes::bottom() {
    findHolders();
    return BOTTOM_HOLDER.get();
}
SceneObject* TutorialHintBoxes::top() {
    findHolders();
    return TOP_HOLDER.get();
}
SceneObject* TutorialHintBoxes::center() {
    findHolders();
    return CENTER_HOLDER.get();
}

// Also false when the controller is gone, which is why the handlers may use projRef without a
// check of their own once this has passed.
bool TutorialHintBoxes::on() const {
    const MainProject* mp = projRef.get();
    return mp && mp->isTutorialOn;
}

void TutorialHintBoxes::clearLastHint() {
    if (SceneObject* o = lastHint.get()) {
        if (MainProject* mp = projRef.get())
            mp->DestroyObject(o);
        else
            scene().destroy(o);
    }
    lastHint = {};
}

// The step goes up even when no box could be made, so a missing template costs the player a
// pointer but does not stall the tutorial.
void TutorialHintBoxes::showHint(const std::string& newHint, SceneObject* parent) {
    clearLastHint();
    MainProject* mp = projRef.get();
    SceneObject* box = mp ? mp->CreateInstance(newHint) : nullptr;
    if (box) {
        // Read before the reparenting and put back after it, so the template's offset counts from
        // the new holder.
        const Vec3 local = box->localPosition;
        box->setParent(parent, false);
        box->localPosition = local;
        lastHint = Ref<SceneObject>(box);
        // The blank box is silent, so a delayed hint sounds once, when its real box appears.
        if (mp && newHint != mp->selectors.selectorBlank) mp->playSound("tutorial", 0.5f);
    } else {
        debugLog("tutorial box " + newHint + " cannot be made");
    }
    ++tutorialStep;
}

void TutorialHintBoxes::showHint(const std::string& newHint, SceneObject* parent, float delay) {
    MainProject* mp = projRef.get();
    // Cancels the rise that showing the blank box brings, so the step stands still during the
    // wait: from step 1 it goes to 0, back to 1, and reaches 2 only when the delayed box is shown.
    --tutorialStep;
    showHint(mp ? mp->selectors.selectorBlank : std::string("selectorBlank"), center());
    saveHint = newHint;
    saveParent = Ref<SceneObject>(parent);
    saveDelay = delay;
    scene().scheduler().start(life().watch(), kDelayed, showHintDelayed(delay));
}

Sequence TutorialHintBoxes::showHintDelayed(float delay) {
    co_await wait(delay);
    // A start during the wait ended the tutorial: the box that was due stays away.
    if (!on()) co_return;
    showHint(saveHint, saveParent.get());
}

void TutorialHintBoxes::startTutorial() {
    // Once: a second call (a double tap on the last page) finds the tutorial already under way.
    if (!on() || tutorialStep != 0) return;
    // Takes the step from 0 to 1, the value clickedBook waits for first.
    showHint(projRef->selectors.selectorBook, bottom());
}

// The book is expected three times: at step 1 for choosing balls, and at 11 and 17 for placing
// them. Each time the box waits, and the step moves on to 2, 12 or 18 with it.
void TutorialHintBoxes::clickedBook() {
    if (!on()) return;
    const SelectorTemplates& t = projRef->selectors;
    switch (tutorialStep) {
    case 1:
        showHint(t.selectorInventarTop1, top(), 1.4f);
        break;
    case 11:
    case 17:
        showHint(t.selectorInventarNum4, top(), 1.0f);
        break;
    default:
        break;
    }
}

void TutorialHintBoxes::clickedChooseBall(int /*index*/) {
    if (!on()) return;
    const SelectorTemplates& t = projRef->selectors;
    switch (tutorialStep) {
    case 2:
        showHint(t.selectorInventarTop2, top(), 1.3f);
        break;
    case 3:
        showHint(t.selectorInventarTop4, top());
        break;
    case 4:
        showHint(t.selectorInventarTop5, top());
        break;
    case 5:
        showHint(t.selectorInventarTop1, top());
        break;
    case 6:
        showHint(t.selectorInventarTop3, top());
        break;
    case 7:
        // Skips a number: showHint then raises 8 to 9, the step at which clickedUndo responds.
        tutorialStep = 8;
        showHint(t.selectorInventarUndo, bottom());
        break;
    case 8:
        showHint(t.selectorInventarUndo, bottom());
        break;
    default:
        break;
    }
}

void TutorialHintBoxes::clickedUndo() {
    if (!on()) return;
    if (tutorialStep == 9) showHint(projRef->selectors.selectorInventarHide, bottom());
}

void TutorialHintBoxes::clickedHide() {
    if (!on()) return;
    // Hiding the book leads back to opening it: 10 becomes 11 and 16 becomes 17 after the delay,
    // both of which clickedBook handles.
    if (tutorialStep == 10 || tutorialStep == 16) showHint(projRef->selectors.selectorBook, bottom(), 1.3f);
}

// Steps 12 to 15 cover the first round of placing and end with the hide box; 18 and 19 cover the
// second and end with the start box. The index is ignored, so any position moves the tutorial on.
void TutorialHintBoxes::clickedPosition(int /*index*/) {
    if (!on()) return;
    const SelectorTemplates& t = projRef->selectors;
    switch (tutorialStep) {
    case 12:
        showHint(t.selectorInventarNum5, top());
        break;
    case 13:
        showHint(t.selectorInventarNum3, top());
        break;
    case 14:
        showHint(t.selectorInventarNum5, top());
        break;
    case 15:
        showHint(t.selectorInventarHide, bottom());
        break;
    case 18:
        showHint(t.selectorInventarNum3, top());
        break;
    case 19:
        showHint(t.selectorInventarStart, bottom());
        break;
    default:
        break;
    }
}

// Accepted at whatever step the tutorial has reached, unlike the other reports.
void TutorialHintBoxes::clickedStart() {
    if (!on()) return;
    MainProject* mp = projRef.get();
    // With the flag down, on() turns away later reports, and a delayed box that still woke would
    // end without showing.
    mp->isTutorialOn = false;
    // A box that was still due must not come after the start.
    scene().scheduler().stop(life().watch(), kDelayed);
    clearLastHint();
    mp->startsCurrentTiming = engine().time();
}

} // namespace bg
