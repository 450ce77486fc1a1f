// burst_fx.cpp -- how balls look as they leave the board: each bursting or falling ball pops in its colour,
// the points of a burst and of a fall rise where they were won, and a big group earns a word, sparkles and a
// cheer from the fairy. Looks only: every random draw here is the cosmetic stream's (the particles'), so a
// game plays the same with or without them.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/kinds.hpp"
#include "engine/engine.hpp"
#include "engine/particles.hpp"
#include "engine/scene.hpp"
#include "engine/visuals.hpp"
#include "play/main_project.hpp"
#include "presentation/scene_kit.hpp"
#include "presentation/screen_fx.hpp"

namespace bg {

namespace {

// In front of the board's balls (z 9.9) and the band, behind the overlays and the book.
constexpr float kPopZ = 8.5f, kWordZ = 1.0f;
// A group of this many bursting balls or more is cheered.
constexpr int kCheerFrom = 6;

// The middle tone of each plain colour's sphere; the specials pop in warm white.
Color colourOf(const std::string& kind) {
    static const struct {
        const char* kind;
        Color c;
    } table[] = {{"ball1", {0.91f, 0.27f, 0.23f, 1}}, {"ball2", {1.0f, 0.74f, 0.18f, 1}},
                 {"ball3", {0.30f, 0.73f, 0.27f, 1}}, {"ball4", {0.18f, 0.53f, 0.89f, 1}},
                 {"ball5", {0.58f, 0.32f, 0.82f, 1}}, {"ball6", {0.96f, 0.39f, 0.68f, 1}}};
    for (const auto& e : table)
        if (kind == e.kind) return e.c;
    return {1, 0.95f, 0.8f, 1};
}

// Grows the object's scale from `from` to `to` times its own and fades its sprite out, then removes it.
void swellAndFade(SceneObject* o, float from, float to, float seconds) {
    Ref<SceneObject> ref(o);
    const Vec3 rest = o->localScale;
    TweenSpec s;
    s.time = seconds;
    s.ease = Ease::EaseOutExpo;
    s.onStep = [ref, rest, from, to](float t) {
        SceneObject* obj = ref.get();
        if (!obj) return;
        const float k = from + (to - from) * t;
        obj->localScale = {rest.x * k, rest.y * k, rest.z};
        if (auto* sr = obj->getComponent<SpriteRenderer>()) sr->color.a = 1 - t;
    };
    o->scene().tweens().value(o, std::move(s));
}

ParticleEmitter* sparks(SceneObject* o, Color c, float speed, float size) {
    auto* e = o->addComponent<ParticleEmitter>();
    e->settings.image = "spark";
    e->settings.lifetime = 0.45f;
    e->settings.lifetimeJitter = 0.12f;
    e->settings.speed = speed;
    e->settings.speedJitter = speed * 0.4f;
    e->settings.spread = 180;
    e->settings.gravity = {0, -420, 0};
    e->settings.startSize = size;
    e->settings.endSize = size * 0.3f;
    e->settings.startColor = c;
    e->settings.endColor = {c.r, c.g, c.b, 0};
    e->emitting = false;
    return e;
}

} // namespace

void MainProject::ballsLeaving(const BallList& list) {
    std::size_t firstNew = leavingAt_.size();
    if (!resolvingLanding_) {
        leavingAt_.clear();
        firstNew = 0;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const SpriteRef& b = list[i];
        if (!b || !b->gameObject()) continue;
        const Vec3 at = b->gameObject()->position();
        // Every entry scores, so each has its place for the points; the ball itself pops once, however many
        // entries name it (a bomb is named once for every neighbour).
        leavingAt_.push_back(at);
        if (std::find(list.begin(), list.begin() + std::ptrdiff_t(i), b) != list.begin() + std::ptrdiff_t(i))
            continue;
        // A collected special flies to the launcher whole: it does not pop.
        const bool collected = kinds::isCollectable(b->refName()) && (!ballShoot || b != ballShoot);
        if (!collected) popBall(b->refName(), at);
    }
    // A beam's or a bottle's removal shows its points here; a shot's landing shows its own, split.
    if (!resolvingLanding_ && leavingAt_.size() > firstNew) {
        Vec3 sum;
        for (const Vec3& p : leavingAt_)
            sum = sum + p;
        floatScore(10 * int(list.size()), sum * (1.0f / float(leavingAt_.size())));
    }
}

void MainProject::popBall(const std::string& kind, Vec3 at) {
    const Color c = colourOf(kind);
    auto* pop = kit::sprite(scene(), "burstPop", "pop_ring", {at.x, at.y, kPopZ});
    pop->getComponent<SpriteRenderer>()->color = c;
    swellAndFade(pop, 0.6f, 1.5f, 0.4f);
    sparks(pop, c, 190, 22)->burst(8);
    scene().destroy(pop, 0.7f);
}

void MainProject::floatScore(int points, Vec3 at) {
    if (points <= 0) return;
    const float x = std::clamp(at.x, 70.0f, 698.0f);
    auto* t = kit::text(scene(), "scorePop", "+" + std::to_string(points), {x, at.y, kPopZ - 0.5f}, 44, true,
                        nullptr, {1, 0.9f, 0.42f, 1});
    fx::popIn(t, {1, 1, 1}, 0.25f, 0.5f);
    scene().tweens().moveTo(t, {x, at.y + 80, kPopZ - 0.5f}, 1.0f, Ease::Linear);
    fx::fadeTexts(t, 0, 0.5f, 0.5f);
    scene().destroy(t, 1.05f);
}

std::string MainProject::cheerWord(int groupSize) {
    if (groupSize >= 15) return "Amazing!";
    if (groupSize >= 10) return "Superb!";
    if (groupSize >= kCheerFrom) return "Great!";
    return "";
}

void MainProject::cheerGroup(int groupSize) {
    const std::string word = cheerWord(groupSize);
    if (word.empty()) return;
    const float H = stage ? stage->height() : 1024.0f;
    auto* w = kit::text(scene(), "cheerWord", word, {384, H * 0.56f, kWordZ}, 76, true, nullptr,
                        {1, 0.86f, 0.3f, 1});
    fx::popIn(w, {1, 1, 1}, 0.35f, 0.4f);
    fx::fadeTexts(w, 0, 0.35f, 0.95f);
    scene().destroy(w, 1.35f);
    auto* glitter = scene().create("cheerSparkles");
    glitter->localPosition = {384, H * 0.56f, kWordZ + 0.1f};
    auto* e = sparks(glitter, {1, 0.9f, 0.45f, 1}, 260, 20);
    e->settings.spawnRadius = 120;
    e->settings.lifetime = 0.8f;
    e->burst(18);
    scene().destroy(glitter, 1.3f);
    if (SceneObject* fairy = scene().find("fairy"); fairy && !scene().tweens().anyRunning(fairy, "punch"))
        scene().tweens().punchScale(fairy, {0.14f, 0.14f, 0}, 0.6f);
    playSound("cheer", 0.8f);
}

void MainProject::celebrateWin() {
    const float H = stage ? stage->height() : 1024.0f;
    if (SceneObject* banner = scene().find("winBanner")) {
        const bool target = scoresRequired != 0 && scoresRequired != -1;
        const char* words = levelType == LevelType::Puzzle2 ? "Rings filled!"
                            : target                        ? "Target reached!"
                                                            : "Grove cleared!";
        if (SceneObject* w = banner->findChild("winBannerWords"))
            if (auto* t = w->getComponent<TextMesh>()) t->text = words;
        banner->setActive(true);
        fx::setTextAlpha(banner, 1);
        fx::popIn(banner, {1, 1, 1}, 0.5f, 0.3f, 0.15f);
    }
    // The balls still on the board pop in turn, from the top down, without leaving it (a ring, sparks).
    std::vector<std::pair<std::string, Vec3>> left;
    for (const SpriteRef& b : balls)
        if (b && b->gameObject() && b != ballShoot)
            left.emplace_back(b->refName(), b->gameObject()->position());
    std::stable_sort(left.begin(), left.end(),
                     [](const auto& a, const auto& b) { return a.second.y > b.second.y; });
    const std::size_t shown = std::min<std::size_t>(left.size(), 24);
    for (std::size_t i = 0; i < shown; ++i) {
        const auto [kind, at] = left[i];
        auto* marker = scene().create("winPop");
        TweenSpec s;
        s.time = 0.01f;
        s.delay = 0.25f + 1.4f * float(i) / float(std::max<std::size_t>(shown, 1));
        Ref<SceneObject> self(marker);
        s.onComplete = [this, self, kind = kind, at = at] {
            if (self.get()) popBall(kind, at);
        };
        scene().tweens().value(marker, std::move(s));
        scene().destroy(marker, 2.0f);
    }
    // Sparkles over the banner, and the fairy cheers.
    for (int k = 0; k < 3; ++k) {
        auto* glitter = scene().create("winSparkles");
        glitter->localPosition = {204.0f + 180.0f * float(k), H * 0.5f + 120 + (k == 1 ? 60.0f : 0.0f), -11};
        auto* e = sparks(glitter, {1, 0.9f, 0.45f, 1}, 220, 18);
        e->settings.spawnRadius = 60;
        e->settings.lifetime = 0.9f;
        e->settings.ratePerSecond = 14;
        e->emitting = true;
        e->emitFor = 1.6f;
        e->burst(8);
        scene().destroy(glitter, 2.2f);
    }
    if (SceneObject* fairy = scene().find("fairy"))
        for (int k = 0; k < 3; ++k)
            scene().tweens().punchScale(fairy, {0.12f, 0.12f, 0}, 0.5f, 0.2f + 0.55f * float(k));
}

} // namespace bg
