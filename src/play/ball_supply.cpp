// ball_supply.cpp -- after every shot the fairy throws the next ball into the launcher: from the queue in
// puzzle levels, a kind from the board in arcade levels, where new rows scroll in every so many shots.
#include <algorithm>

#include "board/lattice.hpp"
#include "engine/engine.hpp"
#include "engine/random.hpp"
#include "engine/scene.hpp"
#include "engine/skeleton.hpp"
#include "engine/visuals.hpp"
#include "play/game_play_utils.hpp"
#include "play/main_project.hpp"

namespace bg {

namespace {
constexpr float kRowHeight = lattice::GENERATED_ROW_PITCH; // 68.40682: one row of the board
}

std::string MainProject::queueSlotKind(int i) const {
    auto* o = scene().find("useBall" + std::to_string(i));
    auto* sr = o ? o->getComponent<SpriteRenderer>() : nullptr;
    return sr ? sr->definition() : std::string();
}

void MainProject::setQueueSlotKind(int i, const std::string& kind) {
    auto* o = scene().find("useBall" + std::to_string(i));
    if (auto* sr = o ? o->getComponent<SpriteRenderer>() : nullptr) sr->setDefinition(kind);
}

void MainProject::shiftPositions() {
    for (int i = 1; i <= 20; ++i) {
        const std::string next = i < 20 ? queueSlotKind(i + 1) : std::string();
        setQueueSlotKind(i, (i == 20 || next.empty()) ? "empty" : next);
    }
    buildIndexInventar -= 1;
}

std::string MainProject::getNewType() {
    std::vector<std::string> distinct;
    for (const auto& b : balls)
        if (b && std::find(distinct.begin(), distinct.end(), b->refName()) == distinct.end())
            distinct.push_back(b->refName());
    if (distinct.empty()) return typePicks.empty() ? std::string("empty") : typePicks.front();
    return distinct[std::size_t(rulesRandom().range(0, int(distinct.size())))];
}

int MainProject::rowIntervalFor(int ballCount) const {
    // Without a score target a nearly empty board waits twice as long for its next row.
    if (scoresRequired != -1 || newRawInterval == -1) return useRawInterval;
    const float n = float(ballCount);
    return toIntSat((2.0f - std::min((n - 1.0f) / 9.0f, 1.0f)) * float(newRawInterval));
}

Sequence MainProject::generateNewBall() {
    auto* fairy = scene().find("fairy");
    auto* skeleton = fairy ? fairy->getComponent<SkeletonAnimation>() : nullptr;
    // An ended level gets no more balls, not even one thrown while it ended.
    if (levelEnded()) co_return;
    if (nextBall == "empty" || nextBall.empty()) {
        onLevelFailed();
    } else if (bubbleKind() != "empty" && !bubbleKind().empty()) {
        if (skeleton) {
            skeleton->play("throw", false);
            playSound("throw", 0.7f);
            co_await waitFor(skeleton->animationLength("throw"));
        }
        if (!levelEnded()) newShootBall(bubbleKind());
    } else {
        newShootBall(nextBall);
    }
    if (skeleton) skeleton->play("iddle1", true);
    if (levelEnded()) co_return;

    if (isPuzzle(levelType)) {
        shiftPositions();
        const std::string second = queueSlotKind(2);
        setBubble(second.empty() ? "empty" : second);
        nextBall = bubbleKind();
        shooting = false;
        co_return;
    }
    // What she picks up next: a special collected meanwhile, then the dealt ball it took the place of, then
    // a kind from the board.
    bubbleHoldsSpecial = !specialsWaiting.empty();
    if (bubbleHoldsSpecial) {
        setBubble(specialsWaiting.front());
        specialsWaiting.erase(specialsWaiting.begin());
    } else if (!dealtWaiting.empty()) {
        setBubble(dealtWaiting);
        dealtWaiting.clear();
    } else {
        setBubble(getNewType());
    }
    nextBall = bubbleKind();
    newRowCounter += 1;
    useRawInterval = rowIntervalFor(int(balls.size()));
    if (newRowCounter >= useRawInterval && useRawInterval != -1) {
        newRowCounter = 0;
        scene().scheduler().start(life().watch(), "scrollDown", scrollDown(newLine));
        newLine = newLine == 9 ? 8 : 9;
    }
    shooting = false;
}

Sequence MainProject::scrollDown(int rowLength) {
    scrolling = true;
    playSound("row_scroll", 0.6f);
    for (const auto& b : balls) {
        if (!b || b == ballShoot || !b->gameObject()) continue;
        const Vec3 p = b->position();
        scene().tweens().moveTo(b->gameObject(), {p.x, p.y - kRowHeight, p.z}, 0.4f, Ease::Linear);
    }
    for (int xPos = 1; xPos <= rowLength; ++xPos) {
        const std::string kind = typePicks.empty()
                                     ? std::string("empty")
                                     : typePicks[std::size_t(rulesRandom().range(0, int(typePicks.size())))];
        SpriteRef ball = addBall(kind, xPos, 1);
        ball->setY(ball->y() + kRowHeight);
        if (rowLength == 8) ball->setX(ball->x() + lattice::SCROLLED_ROW_SHIFT);
        // Linked before anything moves: it sits a row above the board as the board will sit a row lower,
        // and the whole board moves together.
        const Vec3 p = ball->position();
        GamePlayUtils::addToCache(ball);
        scene().tweens().moveTo(ball->gameObject(), {p.x, p.y - kRowHeight, p.z}, 0.4f, Ease::Linear);
    }
    co_await wait(0.44);
    scrolling = false;
    for (const auto& b : balls) {
        if (b && b != ballShoot && b->y() < 230) {
            onLevelFailed();
            break;
        }
    }
}

} // namespace bg
