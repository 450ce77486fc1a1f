// hint_pages.cpp -- what opens a level: the dark backdrop, the three type titles on their ribbon and the
// hint pages in their paper frame "HintGraphics", each page a title, a little picture of the game's own
// sprites and a few lines, with the OK button that turns it. The words come from the game's text file.
#include "scenes/hint_pages.hpp"

#include <cmath>

#include "base/log.hpp"
#include "engine/animation_clips.hpp"
#include "engine/scene.hpp"
#include "engine/visuals.hpp"
#include "presentation/press_handler.hpp"
#include "presentation/scene_kit.hpp"
#include "scenes/game_texts.hpp"

namespace bg {

namespace {

constexpr Color kInk{0.35f, 0.22f, 0.1f, 1};
constexpr Color kCream{1, 0.97f, 0.88f, 1};
// The page frame and the places on it, from its centre.
constexpr float kTitleY = 280, kCardY = 75, kTextY = -118, kOkY = -272;
constexpr float kPictureBallScale = 0.55f;
// How far a page shrinks as it turns away.
constexpr float kTurnedScale = 0.3f;

float num(const nlohmann::json& j, const char* key, float fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}

Vec3 at(const nlohmann::json& j, float z) {
    auto it = j.find("at");
    if (it == j.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
        return {0, 0, z};
    return {(*it)[0].get<float>(), (*it)[1].get<float>(), z};
}

// A number scales both ways; a pair scales x and y.
Vec3 scaleOf(const nlohmann::json& j, float fallback) {
    auto it = j.find("scale");
    if (it != j.end() && it->is_number()) return {it->get<float>(), it->get<float>(), 1};
    if (it != j.end() && it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number())
        return {(*it)[0].get<float>(), (*it)[1].get<float>(), 1};
    return {fallback, fallback, 1};
}

SceneObject* pictureSprite(Scene& s, SceneObject* card, const std::string& image, Vec3 p, Vec3 scale,
                           float rot, float alpha) {
    auto* o = kit::sprite(s, "picture", image, p, card);
    o->localScale = scale;
    o->localRotation = rot;
    o->getComponent<SpriteRenderer>()->color.a = alpha;
    return o;
}

// The picture's elements, each a little nearer than the one before so that later ones lie on top.
void buildPicture(Scene& s, SceneObject* card, const nlohmann::json& picture) {
    if (!picture.is_array()) return;
    float z = -0.02f;
    for (const auto& e : picture) {
        if (!e.is_object()) continue;
        const float rot = num(e, "rot", 0), alpha = num(e, "alpha", 1);
        if (auto it = e.find("sprite"); it != e.end() && it->is_string()) {
            pictureSprite(s, card, it->get<std::string>(), at(e, z), scaleOf(e, 1), rot, alpha);
        } else if (auto it = e.find("balls"); it != e.end() && it->is_array()) {
            const Vec3 p = at(e, z);
            const float step = num(e, "step", 44);
            const Vec3 scale = scaleOf(e, kPictureBallScale);
            float x = p.x;
            for (const auto& kind : *it) {
                if (kind.is_string())
                    pictureSprite(s, card, kind.get<std::string>(), {x, p.y, z}, scale, rot, alpha);
                x += step;
            }
        } else if (auto it = e.find("line"); it != e.end() && it->is_array()) {
            // The aim as the game draws it: a row of dots along each stretch.
            const std::string image = e.value("image", std::string("aim_line"));
            const float width = num(e, "width", 16);
            const Color tint =
                image == "aim_line_end" ? Color{1, 0.78f, 0.2f, alpha} : Color{1, 0.5f, 0.18f, alpha};
            for (std::size_t i = 0; i + 1 < it->size(); ++i) {
                const auto& a = (*it)[i];
                const auto& b = (*it)[i + 1];
                auto point = [](const nlohmann::json& q) {
                    return q.is_array() && q.size() == 2 && q[0].is_number() && q[1].is_number();
                };
                if (!point(a) || !point(b)) continue;
                const float ax = a[0].get<float>(), ay = a[1].get<float>();
                const float bx = b[0].get<float>(), by = b[1].get<float>();
                const float len = std::hypot(bx - ax, by - ay);
                const int dots = std::max(1, int(len / 22.0f));
                for (int d = (i == 0 ? 0 : 1); d <= dots; ++d) {
                    const float t = float(d) / float(dots);
                    auto* dot = kit::sprite(s, "picture", "aim_line",
                                            {ax + (bx - ax) * t, ay + (by - ay) * t, z}, card);
                    dot->localScale = {width / 16.0f, width / 16.0f, 1};
                    dot->getComponent<SpriteRenderer>()->color = tint;
                }
            }
        } else if (auto it = e.find("label"); it != e.end() && it->is_string()) {
            // Ink on the sky; "white" for a label on a coloured tag.
            const bool white = e.value("color", std::string()) == "white";
            kit::text(s, "picture", it->get<std::string>(), at(e, z), num(e, "size", 28), true, card,
                      white ? Color{1, 1, 1, 1} : kInk);
        }
        z -= 0.02f;
    }
}

// The paper frame pops in as a page comes and shrinks away as it goes.
void addPageClips(SceneObject* frame) {
    auto* clips = frame->addComponent<AnimationClips>();
    auto scaleTween = [](SceneObject& o, float from, float to, float time, Ease ease, bool hideAtEnd) {
        Ref<SceneObject> ref(&o);
        o.scene().tweens().stopTagged(&o, "pageTurn");
        o.localScale = {from, from, 1};
        TweenSpec spec;
        spec.from = from;
        spec.to = to;
        spec.time = time;
        spec.ease = ease;
        spec.tag = "pageTurn";
        spec.onStep = [ref](float v) {
            if (auto* p = ref.get()) p->localScale = {v, v, 1};
        };
        spec.onComplete = [ref, hideAtEnd] {
            if (auto* p = ref.get(); p && hideAtEnd) p->setActive(false);
        };
        o.scene().tweens().value(&o, std::move(spec));
    };
    clips->add("hintIntro", 0.3f, [scaleTween](SceneObject& o) {
        o.setActive(true);
        scaleTween(o, kTurnedScale, 1, 0.3f, Ease::EaseOutBack, false);
    });
    clips->add("hintOutro", 0.25f, [scaleTween](SceneObject& o) {
        scaleTween(o, o.localScale.y, kTurnedScale, 0.25f, Ease::EaseInOutSine, true);
    });
}

void buildTitle(Scene& s, SceneObject* holder, const std::string& name, const nlohmann::json& titles,
                const std::string& type, float midY) {
    auto* ribbon = kit::sprite(s, name, "title_ribbon", {384, midY + 60, -1}, holder);
    kit::text(s, name + "Text", gameText(titles, type, "title"), {0, 16, -0.1f}, 54, true, ribbon, kCream);
    kit::text(s, name + "Line", gameText(titles, type, "line"), {0, -110, -0.1f}, 32, true, ribbon);
    ribbon->setActive(false);
}

} // namespace

void buildHintPages(Scene& s, float H) {
    const nlohmann::json& texts = gameTexts();
    const float midY = H / 2;
    // The holder stays at the stage's origin (the pause parks it far away and brings it back).
    auto* holder = s.create("HintsMessage");
    holder->localPosition = {0, 0, -40};

    auto* backdrop =
        kit::box(s, "hintsDarkBackground", "hint_backdrop", {384, midY, 0}, 768, H, 0.72f, holder);
    backdrop->setActive(false);

    static const nlohmann::json none = nlohmann::json::object();
    auto ti = texts.find("titles");
    const nlohmann::json& titles = ti != texts.end() && ti->is_object() ? *ti : none;
    // title1 names the arcade levels, title2 the ring levels, title3 the clearing levels.
    buildTitle(s, holder, "title1", titles, "arcade", midY);
    buildTitle(s, holder, "title2", titles, "puzzle2", midY);
    buildTitle(s, holder, "title3", titles, "puzzle1", midY);

    auto* frame = kit::sprite(s, "HintGraphics", "panel", {384, midY, -2}, holder);
    frame->setActive(false);
    addPageClips(frame);
    auto* ok = kit::sprite(s, "hintOk", "btn_yes", {0, kOkY, -0.6f}, frame);
    ok->addComponent<PressHandler>("onHintOk", "");
    // Beside the OK: which page of how many ("2 / 5"), and a tag that closes the pages left at once.
    auto* counter = kit::text(s, "hintCounter", "", {-200, kOkY, -0.6f}, 30, true, frame, kInk);
    counter->getComponent<TextMesh>()->shadow = false;
    auto* skip = kit::sprite(s, "hintSkip", "tip_tag", {200, kOkY, -0.6f}, frame);
    skip->localScale = {0.5f, 1.3f, 1};
    skip->addComponent<PressHandler>("onHintSkip", "");
    // The words keep their shape on the stretched tag.
    auto* skipWords = kit::text(s, "hintSkipLabel", "Skip all", {0, 0, -0.1f}, 26, true, skip, kInk);
    skipWords->getComponent<TextMesh>()->shadow = false;
    skipWords->localScale = {2.0f, 1 / 1.3f, 1};
    skip->setActive(false);

    auto pages = texts.find("pages");
    if (pages == texts.end() || !pages->is_object()) {
        errorLog("the hint texts have no pages");
        return;
    }
    for (auto it = pages->begin(); it != pages->end(); ++it) {
        const nlohmann::json& page = it.value();
        if (!page.is_object()) continue;
        auto* o = s.create(it.key(), frame);
        o->localPosition = {0, 0, -0.3f};
        kit::text(s, "hintTitle", page.value("title", std::string()), {0, kTitleY, -0.1f}, 44, true, o, kInk);
        auto* card = kit::sprite(s, "hintCard", "hint_card", {0, kCardY, -0.05f}, o);
        if (auto pic = page.find("picture"); pic != page.end()) buildPicture(s, card, *pic);
        auto* body = kit::text(s, "hintText", page.value("text", std::string()), {0, kTextY, -0.1f}, 30,
                               false, o, kInk);
        body->getComponent<TextMesh>()->shadow = false;
        o->setActive(false);
    }
}

} // namespace bg
