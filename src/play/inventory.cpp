// inventory.cpp -- the book of the puzzle levels: the stock buttons and their counts, the twenty-slot ball
// queue the player fills from them, reordering, undo, opening and closing the panel, and the start.
#include <charconv>
#include <optional>

#include "base/log.hpp"
#include "engine/engine.hpp"
#include "engine/scene.hpp"
#include "engine/visuals.hpp"
#include "play/main_project.hpp"
#include "presentation/press_handler.hpp"
#include "presentation/screen_fx.hpp"

namespace bg {

namespace {

constexpr int kStockButtons = 10;
constexpr int kQueueSlots = 20;
// How high the stock and the queue go when the book opens during play.
constexpr float kRaisedY = 340;

bool isEmptyKind(const std::string& kind) {
    return kind.empty() || kind == "empty";
}

// A whole decimal number, nothing else; nullopt for anything that is not one.
std::optional<int> parseWhole(const std::string& text) {
    int n = 0;
    const char* b = text.data();
    const char* e = b + text.size();
    auto [p, ec] = std::from_chars(b, e, n);
    if (ec != std::errc() || p != e || b == e) return std::nullopt;
    return n;
}

// "1" to "n" as a number; nullopt (logged) for anything else.
std::optional<int> parseIndex(const std::string& what, const std::string& text, int n) {
    auto v = parseWhole(text);
    if (!v || *v < 1 || *v > n) {
        debugLog("Error " + what + " " + text + ": not a number from 1 to " + std::to_string(n));
        return std::nullopt;
    }
    return v;
}

TextMesh* textOf(SceneObject* o) {
    return o ? o->getComponent<TextMesh>() : nullptr;
}

std::string spriteOf(SceneObject* o) {
    auto* sr = o ? o->getComponent<SpriteRenderer>() : nullptr;
    return sr ? sr->definition() : std::string();
}

// A label turned on its side holds an unlimited count.
bool isTurned(const SceneObject* label) {
    return label->localRotation != 0;
}

void fade(const SpriteRef& s, bool in, float seconds) {
    if (!s) return;
    if (in)
        s->fadeIn("linear", seconds);
    else
        s->fadeOut("linear", seconds);
}

} // namespace

void MainProject::showStartNote(bool shown) {
    SceneObject* note = scene().find("inventarNeedTwo");
    if (!note || note->activeSelf() == shown) return;
    note->setActive(shown);
    if (shown) {
        fx::setTextAlpha(note, 0);
        fx::fadeTexts(note, 1, 0.4f);
    }
}

void MainProject::prepareInventoryPanel() {
    const int n = int(inventarTypes.size());
    for (int i = 0; i < n && i < kStockButtons; ++i) {
        const int k = i + 1;
        SceneObject* button = scene().find("btnBall" + std::to_string(k));
        SceneObject* label = scene().find("num" + std::to_string(k));
        if (!button) {
            debugLog("error i= " + std::to_string(i));
            continue;
        }
        button->setActive(true);
        if (label) label->setActive(true);
        if (firstRunFoundObjects_) {
            if (auto* sr = button->getComponent<SpriteRenderer>();
                sr && sr->definition() != inventarTypes[std::size_t(i)])
                sr->setDefinition(inventarTypes[std::size_t(i)]);
            // Every entry gets its handler, also one whose button already shows its kind: without it that
            // button could never be used.
            if (!button->getComponent<PressHandler>())
                button->addComponent<PressHandler>("inventarBallSelect", std::to_string(k));
        }
        TextMesh* text = textOf(label);
        if (!text || isTurned(label)) continue;
        const std::string& count =
            i < int(inventarTypesCount.size()) ? inventarTypesCount[std::size_t(i)] : std::string();
        if (count == "infinite") {
            text->text = "8";
            label->localRotation = 90;
            label->setPosition(label->position() + Vec3{10, 10, 0});
        } else {
            const auto v = parseWhole(count);
            if (!v || *v < 0) {
                // A count the game cannot read gives nothing rather than an endless or a negative supply.
                debugLog("Error ammount=" + count + " of btnBall" + std::to_string(k) + ": counted as 0");
                text->text = "0";
            } else {
                text->text = std::to_string(*v);
            }
        }
        text->Commit();
    }
    for (int k = n + 1; k <= kStockButtons; ++k) {
        if (SceneObject* button = scene().find("btnBall" + std::to_string(k))) {
            button->setActive(false);
            if (SceneObject* label = scene().find("num" + std::to_string(k))) label->setActive(false);
        }
    }
}

void MainProject::onInventar() {
    if (inventarMode || !bookBtn || bookBtn->alpha() < 0.97f) return;
    // The book opens only on a puzzle level's board at rest: not over a ball in flight, a throw, a beam or a
    // scrolling row, and not behind the pause, the lose screen, the quit dialog or the hint pages.
    if (!isPuzzle(levelType)) return;
    if (!bookBtn->active() || shooting || ballTween || scrolling || paused || levelEnded()) return;
    if (areYouSureBackground && areYouSureBackground->alpha() != 0) return;
    for (const char* busy : {"generateNewBall", "laserShot", "waterLaserShot", "scrollDown"})
        if (scene().scheduler().running(life().watch(), busy)) return;

    cancelDrag();
    if (auto* be = bookEffect.get()) be->setActive(false);
    if (auto* t = tutorial.get()) t->clickedBook();
    if (auto* top = topStuff.get()) top->setActive(!levelStarted);

    const float y = levelStarted ? kRaisedY : 0;
    if (SceneObject* o = scene().find("gridNumbers")) o->localPosition = {0, y, o->localPosition.z};
    if (SceneObject* o = scene().find("grid")) o->localPosition = {15, y, o->localPosition.z};
    if (SceneObject* o = scene().find("useBalls")) o->localPosition = {0, y, 0};

    for (const auto& r : hideOnMenu)
        if (auto* o = r.get()) o->setActive(false);
    if (ballShoot) ballShoot->fadeOut("linear", 0.4f);
    playClip("Inventar", "AnimateInventar");
    playSound("page_turn", 0.8f);
    inventarMode = true;
    slideFairyX(-200, 0.5f);
    bookBtn->fadeOut("linear", 0.5f);
    for (const SpriteRef* b : {&startBtn, &hideBtn, &undoBtn}) {
        if (!*b) continue;
        (*b)->setActive(true);
        (*b)->setAlpha(0);
    }
    fade(hideBtn, true, 0.4f);
    if (!levelStarted && buildIndexInventar >= 2) {
        fade(undoBtn, true, 0.4f);
        if (buildIndexInventar > 2) fade(startBtn, true, 0.4f);
    }
    showStartNote(!levelStarted && buildIndexInventar == 2);
}

void MainProject::inventarBallSelect(const std::string& kText) {
    const auto k = parseIndex("inventarBallSelect", kText, kStockButtons);
    if (!k) return;
    if (auto* t = tutorial.get()) t->clickedChooseBall(*k);
    SceneObject* button = scene().find("btnBall" + std::to_string(*k));
    SceneObject* label = scene().find("num" + std::to_string(*k));
    TextMesh* text = textOf(label);
    if (!button || !text) {
        debugLog("Error inventarBallSelect k=" + kText + ": no such stock entry");
        return;
    }
    const std::string kind = spriteOf(button);
    if (text->text == "0" || buildIndexInventar > kQueueSlots) return;
    if (!isTurned(label)) {
        const auto count = parseWhole(text->text);
        if (!count || *count <= 0) {
            debugLog("Error inventarBallSelect k=" + kText + ": the count " + text->text + " gives nothing");
            return;
        }
        text->text = std::to_string(*count - 1);
        text->Commit();
    }
    inventarBallSelectEx(kind);
    playSound("bubble_land", 0.6f);
}

void MainProject::collectSpecial(const std::string& kind) {
    if (levelType == LevelType::Arcade)
        collectForNextThrow(kind);
    else
        inventarBallSelectEx(kind);
}

void MainProject::inventarBallSelectEx(const std::string& kind) {
    const int index = buildIndexInventar;
    SceneObject* slot = scene().find("useBall" + std::to_string(index));
    if (!slot) {
        debugLog("Error buildIndexInventar=" + std::to_string(index));
        return;
    }
    if (auto* sr = slot->getComponent<SpriteRenderer>()) sr->setDefinition(kind);
    buildIndexInventar += 1;
    slot->removeComponent<PressHandler>();
    slot->addComponent<PressHandler>("useThisBalll", std::to_string(index));
    // The panel's buttons answer a ball the player put in; with the book shut they stay put away.
    if (!levelStarted && inventarMode) {
        fade(undoBtn, true, 0.4f);
        if (buildIndexInventar > 2) fade(startBtn, true, 0.4f);
        showStartNote(buildIndexInventar == 2);
    }
}

void MainProject::collectForNextThrow(const std::string& kind) {
    if (isEmptyKind(kind)) return;
    if (bubbleHoldsSpecial) {
        specialsWaiting.push_back(kind);
    } else {
        if (dealtWaiting.empty() && !isEmptyKind(bubbleKind())) dealtWaiting = bubbleKind();
        setBubble(kind);
        bubbleHoldsSpecial = true;
    }
    nextBall = bubbleKind();
}

void MainProject::useThisBalll(const std::string& sText) {
    const auto s = parseIndex("useThisBalll", sText, kQueueSlots);
    // Only the open book's slots answer, and an empty slot (its ball has been shot) has nothing to bring.
    if (!s || !inventarMode) return;
    const std::string kind = queueSlotKind(*s);
    if (isEmptyKind(kind)) return;
    if (auto* t = tutorial.get()) t->clickedPosition(*s);
    for (int j = *s; j >= 2; --j)
        setQueueSlotKind(j, queueSlotKind(j - 1));
    setQueueSlotKind(1, kind);
    playSound("bubble_land", 0.6f);
    if (levelStarted) {
        const std::string next = queueSlotKind(2);
        setBubble(next.empty() ? "empty" : next);
        nextBall = bubbleKind();
        if (ballShoot) {
            ballShoot->setRefName(kind);
            checkEffect(ballShoot);
        }
        beginHideInventar();
    }
}

void MainProject::undoInventar() {
    // Undo is a step of filling the queue: once play has begun the queue is the supply.
    if (levelStarted || buildIndexInventar <= 1) return;
    buildIndexInventar -= 1;
    if (auto* t = tutorial.get()) t->clickedUndo();
    SceneObject* slot = scene().find("useBall" + std::to_string(buildIndexInventar));
    const std::string kind = spriteOf(slot);
    const int n = std::min(int(inventarTypes.size()), kStockButtons);
    for (int k = 1; k <= n; ++k) {
        SceneObject* button = scene().find("btnBall" + std::to_string(k));
        if (!button) {
            debugLog("Error undoInventar i=" + std::to_string(k));
            continue;
        }
        SceneObject* label = scene().find("num" + std::to_string(k));
        TextMesh* text = textOf(label);
        if (!text || spriteOf(button) != kind || isTurned(label)) continue;
        const int count = parseWhole(text->text).value_or(0);
        text->text = std::to_string(count + 1);
        text->Commit();
    }
    if (slot) {
        if (auto* sr = slot->getComponent<SpriteRenderer>()) sr->setDefinition("empty");
        slot->removeComponent<PressHandler>();
    }
    playSound("button", 0.7f);
    if (buildIndexInventar == 1) fade(undoBtn, false, 0.4f);
    if (buildIndexInventar <= 2) fade(startBtn, false, 0.4f);
    showStartNote(inventarMode && buildIndexInventar == 2);
}

void MainProject::beginHideInventar() {
    // One close at a time: a double tap must not run the close (and the tutorial's step) twice.
    if (scene().scheduler().running(life().watch(), "hideInventar")) return;
    scene().scheduler().start(life().watch(), "hideInventar", hideInventar());
}

Sequence MainProject::hideInventar() {
    if (!inventarMode) {
        if (auto* t = tutorial.get()) t->clickedHide();
        co_return;
    }
    for (const SpriteRef* b : {&startBtn, &hideBtn, &undoBtn})
        fade(*b, false, 0.4f);
    showStartNote(false);
    if (ballShoot) ballShoot->fadeIn("linear", 0.4f);
    fade(bookBtn, true, 0.4f);
    if (!levelStarted) {
        if (auto* be = bookEffect.get()) be->setActive(true);
    } else {
        slideFairyX(sceneData.fairyHome.x, 0.5f, 0.9f);
    }
    playClip("Inventar", "CloseInventar");
    playSound("page_turn", 0.6f);
    co_await wait(0.5);

    for (const SpriteRef* b : {&startBtn, &hideBtn, &undoBtn})
        if (*b) (*b)->setActive(false);
    inventarMode = false;
    // The effects wait behind a pause or the lose screen, which show them again themselves.
    if (!paused && !gameLost)
        for (const auto& r : hideOnMenu)
            if (auto* o = r.get()) o->setActive(true);
    // The band's buttons that the book hid in play come back with the board.
    if (levelStarted)
        if (auto* top = topStuff.get()) top->setActive(true);
    if (auto* t = tutorial.get()) t->clickedHide();
}

void MainProject::startGame() {
    if (!startBtn || startBtn->alpha() < 0.98f) return;
    if (!isPuzzle(levelType)) return;
    // A second start would put a second ball in the launcher; an empty queue has nothing to start with.
    if (levelStarted || isEmptyKind(queueSlotKind(1))) return;
    if (auto* t = tutorial.get()) t->clickedStart();
    if (auto* be = bookEffect.get()) be->setActive(false);
    levelStarted = true;
    const std::string next = queueSlotKind(2);
    setBubble(next.empty() ? "empty" : next);
    nextBall = bubbleKind();
    const SpriteRef ball = newShootBall(queueSlotKind(1));
    if (ball) ball->setAlpha(0);
    playSound("button", 0.8f);
    if (!inventarMode) {
        // Started with the book shut: nothing will close it, so the ball and the fairy come in here.
        if (ball) ball->fadeIn("linear", 0.4f);
        slideFairyX(sceneData.fairyHome.x, 0.5f);
    }
    beginHideInventar();
}

std::vector<std::pair<std::string, std::string>> MainProject::stockCounts() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (std::size_t i = 0; i < inventarTypes.size(); ++i) {
        SceneObject* label =
            i < std::size_t(kStockButtons) ? scene().find("num" + std::to_string(i + 1)) : nullptr;
        const TextMesh* text = textOf(label);
        std::string count = i < inventarTypesCount.size() ? inventarTypesCount[i] : std::string();
        if (text) count = isTurned(label) ? "infinite" : text->text;
        out.emplace_back(inventarTypes[i], count);
    }
    return out;
}

bool MainProject::callInventoryHandler(const std::string& name, const std::string& arg) {
    if (name == "onInventar")
        onInventar();
    else if (name == "inventarBallSelect")
        inventarBallSelect(arg);
    else if (name == "inventarBallSelectEx")
        inventarBallSelectEx(arg);
    else if (name == "useThisBalll")
        useThisBalll(arg);
    else if (name == "undoInventar")
        undoInventar();
    else if (name == "hideInventar")
        beginHideInventar();
    else if (name == "startGame")
        startGame();
    else if (name == "onHintOk")
        beginHintOk();
    else if (name == "onHintSkip")
        beginHintSkip();
    else
        return false;
    return true;
}

} // namespace bg
