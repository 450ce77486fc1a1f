// shot_cycle.cpp -- every frame: aim, freeze the aim, shoot; every fixed step: the score display, the
// flight and its landing, the unfreeze and freeze of the aim; and the settling of a shot.
#include <cmath>

#include "board/decide_landing.hpp"
#include "board/kinds.hpp"
#include "engine/engine.hpp"
#include "engine/scene.hpp"
#include "engine/visuals.hpp"
#include "geometry/plane_math.hpp"
#include "geometry/projection_path.hpp"
#include "geometry/steady_trig.hpp"
#include "play/ball_list.hpp"
#include "play/board_snapshot.hpp"
#include "play/game_play_utils.hpp"
#include "play/live_trace.hpp"
#include "play/main_project.hpp"
#include "presentation/input_util.hpp"

namespace bg {

namespace {
float now(const Engine& e) {
    return e.realtimeSinceStartup();
}

} // namespace

using GamePlayUtils::aimFlies;

GamePlayUtils::LiveTrace MainProject::traceAim(const Vec3& target, bool forDrawingLines) {
    GamePlayUtils::LiveTrace trace = GamePlayUtils::traceLive(*this, target, forDrawingLines);
    lastBallTouch = trace.touched;
    return trace;
}

std::vector<Vec3> MainProject::getProjecPath(const Vec3& target, bool forDrawingLines) {
    return traceAim(target, forDrawingLines).points;
}

Vec3 MainProject::clampAim(const Vec3& target) const {
    if (!ballShoot) return target;
    const Vec3 L = ballShoot->position();
    const float dx = target.x - L.x, dy = target.y - L.y;
    // At or below the launcher nothing is aimed (a release there shoots nothing); straight up needs nothing.
    if (!(dy > 0) || !std::isfinite(dx)) return target;
    const float rad = AIM_MIN_ELEVATION * GamePlayUtils::kPi / 180.0f;
    const float c = steady::cos(rad), s = steady::sin(rad);
    if (dy * c >= std::fabs(dx) * s) return target;
    // The clamp's direction, as a whole-unit point far enough out that rounding keeps it at the clamp or
    // above (y rounds up).
    const float far = 1000.0f, side = dx < 0 ? -1.0f : 1.0f;
    return {std::nearbyint(L.x + side * far * c), std::ceil(L.y + far * s), 0};
}

std::vector<Vec3> MainProject::aimPath(const Vec3& aim) {
    return getProjecPath(clampAim(aim), true);
}

void MainProject::recordAim(const Vec3& aim) {
    const Vec3 a = clampAim(aim);
    aimer->doProjection(a.x, a.y);
}

void MainProject::destroyLines() {
    if (auto* line = pathLine.get()) scene().destroy(line);
    pathLine = {};
}

void MainProject::drawLines(const std::vector<Vec3>& pathPoints, bool confirmed) {
    destroyLines();
    if (!ballShoot || !aimFlies(pathPoints)) return;
    std::vector<Vec3> points = pathPoints;
    points.insert(points.begin(), ballShoot->position());
    // A one-point path gets a point just off the launcher, so the line still has a stretch to fade over.
    if (pathPoints.size() <= 1 && points.size() >= 2)
        points.insert(points.begin() + 1, GamePlayUtils::GetThirdPoint(points[0], points[1], 2));
    const std::size_t n = points.size();
    if (n >= 2 && GamePlayUtils::distance(points[n - 2], points[n - 1]) > 100) {
        const Vec3 q = GamePlayUtils::GetThirdPoint(points[n - 1], points[n - 2], 100);
        if (GamePlayUtils::distance(q, points[n - 2]) > 90) points.insert(points.end() - 1, q);
    }
    auto* line = scene().create("Path");
    line->localPosition = {0, 0, 1};
    auto* lr = line->addComponent<LineRenderer>();
    lr->image = confirmed ? lineTexture2 : lineTexture;
    lr->width = 24;
    for (const Vec3& p : points) {
        lr->points.push_back({p.x, p.y});
        lr->colors.push_back({1, 1, 1, 1});
    }
    // The last stretch fades out.
    if (!lr->colors.empty()) lr->colors.back().a = 0;
    pathLine = Ref<SceneObject>(line);
}

void MainProject::cancelDrag() {
    if (targeting) destroyLines();
    targeting = false;
    drawnFrozen = false;
    resumedMove = true;
    lastPos = {};
}

void MainProject::update() {
    // The back key (Escape on the desktop, a pad's B) answers once per press, whatever its length.
    if (engine().input().backDown && !engine().previousInput().backDown) onBackKey();
    isUnderBook = false;
    const InputUtil::TouchPoint tp = InputUtil::Check2();
    const float x = float(tp.x), y = float(tp.y);
    const std::string& phase = tp.phase;
    // A finger or a click takes over from the keys: no ring, the drag's own line.
    if (phase == "begin") {
        focus.visible = false;
        if (keyAiming && !targeting) destroyLines();
        keyAiming = false;
    }
    // The overlays' and the band's buttons take their taps before anything is aimed.
    if (routeTap({x, y, 0}, phase)) return;
    // Then the book, the panel's buttons and the hint pages' OK.
    if (routePanelTap({x, y, 0}, phase)) return;
    // Then the keys' and the pad's focus: a button pressed by them.
    if (updateFocusKeys()) return;

    const bool dialogUp = areYouSureBackground && areYouSureBackground->alpha() != 0;
    if (dialogUp || paused || gameLost || inventarMode || scrolling || !levelStarted) {
        // Whatever covers the board ends a drag in progress: the aim must never freeze behind it.
        if (targeting) cancelDrag();
        if (keyAiming) destroyLines();
        return;
    }
    if (!shooting && !targeting) updateKeyAim();
    const Vec3 point{x, y, 0};
    if (!targeting &&
        (Stage::isObjectUnderPoint(point, pauseBtn) || Stage::isObjectUnderPoint(point, closeBtn) ||
         Stage::isObjectUnderPoint(point, bookBtn))) {
        isUnderBook = true;
        if (phase == "end") {
            targeting = false;
            destroyLines();
            if (ballShoot && ballShoot->refName() == kinds::LASER && ballShoot->gameObject())
                ballShoot->gameObject()->localRotation = 0;
        }
        return;
    }
    if (shooting) return;

    // Nothing holds the pointer any more and no release came: the system took the touch (a cancel). The aim
    // goes with it and nothing is shot.
    if (phase == "none" && targeting) {
        cancelDrag();
        return;
    }
    if (phase == "begin") {
        destroyLines();
        if (ballShoot && y > ballShoot->y()) {
            drawnFrozen = false;
            drawLines(aimPath(point), false);
            const float t = now(engine());
            lastMoved = t;
            resumeMoveDetectAtTime = t;
            resumedMove = true;
            lastPos = point;
            targeting = true;
        }
    } else if (phase == "moved" && targeting) {
        if (!(std::fabs(lastPos.x - x) > 5 || std::fabs(lastPos.y - y) > 5)) return;
        if (!drawnFrozen) {
            destroyLines();
            if (!ballShoot) return;
            if (y > ballShoot->y()) {
                drawLines(aimPath(point), false);
                drawnFrozen = false;
                recordAim(point);
            }
        } else if (resumedMove) {
            resumeMoveDetectAtTime = now(engine()) + timeMouseFrozen;
            resumedMove = false;
            const auto pts = aimPath({lastPos.x, lastPos.y, 0});
            destroyLines();
            drawLines(pts, false);
        }
        lastPos = point;
        resumeMove = point;
        lastMoved = now(engine());
    } else if (phase == "end" && targeting) {
        lastPos = {};
        destroyLines();
        if (!ballShoot) return;
        targeting = false;
        Vec3 target = point;
        if (drawnFrozen) target = {float(toIntSat(frozenMove.x)), float(toIntSat(frozenMove.y)), 0};

        releaseShot(target);
    }
}

bool MainProject::releaseShot(const Vec3& release) {
    if (!ballShoot || !(release.y > ballShoot->y())) return false;
    // Aimed flatter than the clamp, the ball flies at the clamp: where the line showed it would.
    const Vec3 target = clampAim(release);
    shooting = true;
    // The release aim joins the recent ones; each is traced again on the model when they are scored, and the
    // one shot is traced below: nothing needs this aim's aiming line.
    aimer->doProjection(target.x, target.y);
    const Vec3 aim = aimer->getAimedResult();
    const Vec3 aimed = clampAim({float(toIntSat(aim.x)), float(toIntSat(aim.y)), 0});
    GamePlayUtils::LiveTrace trace = traceAim(aimed, false);
    const std::vector<Vec3>& path = trace.points;
    if (!aimFlies(path)) {
        shooting = false;
        return false;
    }
    lastPath = path;
    const std::string kind = ballShoot->refName();
    if (kind == kinds::FIREBALL) {
        ballTween = std::make_unique<BallTween>(ballShoot, fireEffect.get(), path);
        ballTween->touched = trace.touched;
    } else if (kind == kinds::LASER) {
        const Vec3 P = path.empty() ? aimed : path.back();
        const Vec3 L0 = ballShoot->position();
        if (auto* beam = CreateInstance("laserEffect")) {
            const float d = distance2d(L0.x, L0.y, P.x, P.y);
            beam->localScale = {27, (d + float(BALL_WIDTH / 2)) * 95.736f / 768.0f, 1};
            beam->setPosition({L0.x, L0.y, 9.91f});
            beam->localRotation = GamePlayUtils::getAngle(beam->position(), P) + 270.0f;
            laserObj = Ref<SceneObject>(beam);
        }
        SpriteRef gone = ballShoot;
        removeBall(*this, gone);
        if (gone->gameObject()) scene().destroy(gone->gameObject());
        ballShoot.reset();
        scene().scheduler().start(life().watch(), "laserShot", laserShot(std::move(trace.laserVictims)));
    } else if (kind == kinds::WATER_LASER) {
        waterLasers.clear();
        // The release's trace of the aim puts out what it meets, and so does each of the five beams': a fire
        // met by several is listed once for each.
        BallList doused = std::move(trace.waterVictims);
        for (float deg : {-10.0f, -5.0f, 0.0f, 5.0f, 10.0f})
            makeWaterLaser(aimed, deg, doused);
        SpriteRef gone = ballShoot;
        removeBall(*this, gone);
        if (gone->gameObject()) scene().destroy(gone->gameObject());
        ballShoot.reset();
        scene().scheduler().start(life().watch(), "waterLaserShot", waterLaserShot(std::move(doused)));
    } else {
        ballTween = std::make_unique<BallTween>(ballShoot, path);
        ballTween->touched = trace.touched;
    }
    playSound("shoot", 0.8f);
    if (levelType == LevelType::Puzzle2) {
        LevelCompleteStatics::gotScores -= 100;
        startCount = true;
    }
    return true;
}

void MainProject::fixedUpdate() {
    // The star clock waits with the grove: a step spent paused or in the quit dialog moves the level's start
    // on by that step, so the rating counts only the time at the board.
    const bool dialogUp = areYouSureBackground && areYouSureBackground->alpha() != 0;
    if (paused || dialogUp) startsCurrentTiming += Engine::fixedDeltaTime;
    if (paused) return;
    // The score display moves one point toward the score per step.
    if (startCount) {
        const int target = LevelCompleteStatics::gotScores;
        if (counter < target)
            ++counter;
        else
            --counter;
        if (std::abs(counter - target) <= 1) {
            counter = target;
            startCount = false;
        }
        printScore(std::to_string(counter));
    }
    if (ballTween && !ballTween->finished) {
        if (ballTween->tween()) {
            const SpriteRef touched = ballTween->touched;
            resolveShotLanding(touched);
            playSound("bubble_land", 0.6f);
            onBallFinished();
        }
    }
    const float t = now(engine());
    if (!resumedMove && resumeMoveDetectAtTime <= t && targeting) {
        if (!ballShoot || shooting) return;
        drawnFrozen = false;
        lastMoved = t;
        destroyLines();
        if (resumeMove.y > ballShoot->y()) {
            drawLines(aimPath({resumeMove.x, resumeMove.y, 0}), false);
            recordAim({resumeMove.x, resumeMove.y, 0});
        }
        resumedMove = true;
        return;
    }
    if (t - lastMoved > holdTimeForFreezeMouse && resumedMove && !drawnFrozen && targeting && !isUnderBook &&
        ballShoot && !shooting) {
        const auto pts = aimPath({lastPos.x, lastPos.y, 0});
        frozenMove = {lastPos.x, lastPos.y, 0};
        destroyLines();
        drawLines(pts, true);
        drawnFrozen = true;
    }
}

bool MainProject::isLevelWon() const {
    if (levelType == LevelType::Puzzle2) return isCompletedPuzzle2();
    for (const auto& b : balls)
        if (b && !kinds::isUncounted(b->refName())) return false;
    return true;
}

bool MainProject::isCompletedPuzzle2() const {
    {
        for (const auto& h : holders) {
            bool covered = false;
            for (const auto& b : balls)
                if (b && b->refName() == h->refName() && std::fabs(b->x() - h->x()) < 4 &&
                    std::fabs(b->y() - h->y()) < 4)
                    covered = true;
            if (!covered) return false;
        }
        return true;
    }
}

void MainProject::onBallFinished() {
    ballTween.reset();
    // A level that ended while the ball flew (the bottle ran dry, the count reached 200) goes no further.
    if (levelEnded()) {
        ballShoot.reset();
        return;
    }
    if (isLevelWon()) {
        rateWin();
        levelStarted = false;
        // The shot has settled on the board: the launcher stays empty.
        ballShoot.reset();
        winLevel();
        return;
    }
    if (!balls.empty()) {
        // The ball that settled: the shot, when it stayed on the board. The last of the list is the shot too,
        // except right after a row came in, whose balls were listed after the ball then put in the launcher:
        // a shot settled below the line then would stay there until the next row.
        SpriteRef last = ballShoot && containsBall(balls, ballShoot) ? ballShoot : balls.back();
        if (last->y() < 50 && isPuzzle(levelType)) {
            removeBall(*this, last);
            if (last->gameObject()) scene().destroy(last->gameObject());
            ballShoot.reset();
        } else if (last->y() < 230) {
            // The shot has settled on the board: it is no launcher ball for a pause to hide.
            ballShoot.reset();
            onLevelFailed();
            return;
        }
    }
    ballShoot.reset();
    scene().scheduler().start(life().watch(), "generateNewBall", generateNewBall());
}

Sequence MainProject::laserShot(BallList victims) {
    // What the beam passed goes, with what then falls: decided on the board as it stands.
    const BoardSnapshot snap = snapshotBoard(*this);
    std::vector<BallId> ids;
    for (const SpriteRef& b : victims)
        ids.push_back(snap.idOf(b.get()));
    const BallList gone = snap.spritesOf(decideBeam(snap.model, ids));
    if (!gone.empty()) destroyList(gone);
    playSound("laser");
    co_await wait(0.7);
    if (auto* beam = laserObj.get()) scene().destroy(beam);
    laserObj = {};
    onBallFinished();
}

SceneObject* MainProject::makeWaterLaser(Vec3 touchPoint, float extraDegrees, BallList& doused) {
    auto* beam = CreateInstance("waterBeam");
    if (!ballShoot) return beam;
    const Vec3 L0 = ballShoot->position();
    const Vec3 P{touchPoint.x, touchPoint.y, 0};
    const float a = GamePlayUtils::getAngle(L0, P);
    const float r = GamePlayUtils::distance(L0, P);
    const float rad = (a + extraDegrees) * GamePlayUtils::kPi / 180.0f;
    const GamePlayUtils::LiveTrace trace =
        traceAim({L0.x + 2 * r * steady::cos(rad), L0.y + 2 * r * steady::sin(rad), 0}, false);
    doused.insert(doused.end(), trace.waterVictims.begin(), trace.waterVictims.end());
    const std::vector<Vec3>& path = trace.points;
    const Vec3 E = path.empty() ? P : path.back();
    const float len = distance2d(L0.x, L0.y, E.x, E.y);
    if (beam) {
        beam->localScale = {32.4f, (len + float(BALL_WIDTH / 3)) * 95.736f / 768.0f, 1};
        beam->setPosition({L0.x, L0.y, 9.91f});
        const float b = GamePlayUtils::getAngle(beam->position(), E);
        beam->localRotation = b + 270.0f;
        const float back = (b + 180.0f) * GamePlayUtils::kPi / 180.0f;
        beam->setPosition({L0.x + 2 * len * steady::cos(back), L0.y + 2 * len * steady::sin(back), 9.91f});
        scene().tweens().moveTo(beam, {L0.x, L0.y, 9.91f}, 0.6f, Ease::EaseOutExpo);
        waterLasers.push_back(Ref<SceneObject>(beam));
    }
    return beam;
}

Sequence MainProject::waterLaserShot(BallList doused) {
    playSound("water");
    co_await wait(0.7);
    // Steam rises once from every burning ball the water puts out, however many beams crossed it.
    BallList steamed;
    for (const SpriteRef& b : doused) {
        if (!b || containsBall(steamed, b)) continue;
        steamed.push_back(b);
        if (auto* steam = scene().hasTemplate("steamEffect") ? CreateInstance("steamEffect") : nullptr)
            steam->setPosition({b->x(), b->y(), 8.5f});
    }
    // Cut-off balls fall after every removal: what only the fire held falls with it.
    if (!doused.empty()) {
        const BoardSnapshot snap = snapshotBoard(*this);
        std::vector<BallId> ids;
        for (const SpriteRef& b : doused)
            ids.push_back(snap.idOf(b.get()));
        destroyList(snap.spritesOf(decideBeam(snap.model, ids)));
    }
    for (auto& w : waterLasers)
        if (auto* o = w.get()) scene().destroy(o);
    waterLasers.clear();
    onBallFinished();
}

} // namespace bg
