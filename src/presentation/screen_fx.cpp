// screen_fx.cpp -- text fades, shades, pops and slides on the tween runner.
#include "presentation/screen_fx.hpp"

#include <memory>
#include <vector>

#include "engine/life.hpp"
#include "engine/scene.hpp"
#include "engine/scene_object.hpp"
#include "engine/tween.hpp"
#include "engine/visuals.hpp"

namespace bg::fx {

namespace {
// Null adds nothing. The list holds Refs because fadeTexts keeps it across tween steps, during
// which a text may be destroyed; users check each entry through get().
void collectTexts(SceneObject* o, std::vector<Ref<TextMesh>>& out) {
    if (!o) return;
    if (auto* t = o->getComponent<TextMesh>()) out.emplace_back(t);
    for (auto* c : o->children())
        collectTexts(c, out);
}
} // namespace

void setTextAlpha(SceneObject* root, float alpha) {
    std::vector<Ref<TextMesh>> texts;
    collectTexts(root, texts);
    for (auto& t : texts)
        if (auto* tm = t.get()) tm->color.a = alpha;
}

// The texts are gathered once, at the call, so one added under root later is not part of this
// fade.
void fadeTexts(SceneObject* root, float to, float seconds, float delay) {
    if (!root) return;
    std::vector<Ref<TextMesh>> texts;
    collectTexts(root, texts);
    if (texts.empty()) return;
    root->scene().tweens().stopTagged(root, "textFade");
    struct Start {
        bool taken = false;
        std::vector<float> alpha;
    };
    // Shared state, because a lambda that is not mutable cannot change its own captured copies.
    auto start = std::make_shared<Start>();
    TweenSpec s;
    s.time = seconds;
    s.delay = delay;
    s.tag = "textFade";
    s.onStep = [texts, start, to](float k) {
        // The starting alphas are read at the first step, so a change made between the call and
        // that step counts. A text already gone still gets a 0, which keeps the indexes of alpha
        // in line with texts.
        if (!start->taken) {
            start->taken = true;
            for (auto& t : texts)
                start->alpha.push_back(t ? t->color.a : 0.0f);
        }
        // From 0.8 to 0, k = 0.25 gives 0.6. At the end `to` is written as it is, free of
        // rounding.
        for (std::size_t i = 0; i < texts.size(); ++i)
            if (auto* tm = texts[i].get())
                tm->color.a = k >= 1 ? to : start->alpha[i] + (to - start->alpha[i]) * k;
    };
    root->scene().tweens().value(root, std::move(s));
}

// The two fades run under separate tags, "fade" for sprites and "textFade" for texts, so neither
// stops the other.
void fadeWithTexts(const SpriteRef& sprite, bool in, float seconds, float delay) {
    if (!sprite || !sprite->gameObject()) return;
    if (in) {
        sprite->fadeIn("linear", seconds, delay);
        fadeTexts(sprite->gameObject(), 1, seconds, delay);
    } else {
        sprite->fadeOut("linear", seconds);
        fadeTexts(sprite->gameObject(), 0, seconds, 0);
    }
}

// Starts from the present alpha, so a shade turned back halfway, say at 0.3, does not jump.
void fadeShade(SceneObject* shade, float to, float seconds) {
    if (!shade) return;
    auto* sr = shade->getComponent<SpriteRenderer>();
    if (!sr) return;
    shade->scene().tweens().stopTagged(shade, "shade");
    if (to > 0) shade->setActive(true);
    Ref<SpriteRenderer> ref(sr);
    Ref<SceneObject> obj(shade);
    TweenSpec s;
    s.from = sr->color.a;
    s.to = to;
    s.time = seconds;
    s.tag = "shade";
    s.onStep = [ref](float v) {
        if (auto* r = ref.get()) r->color.a = v;
    };
    // Only a fade down to 0 switches off; any other target leaves the shade on.
    s.onComplete = [obj, to] {
        if (auto* o = obj.get(); o && to <= 0) o->setActive(false);
    };
    shade->scene().tweens().value(shade, std::move(s));
}

// The rest scale comes from the caller, as the object's own may be that of an interrupted pop.
// With rest 2 and fromScale 0.6, x goes from 1.2 to 2.
void popIn(SceneObject* obj, Vec3 restScale, float seconds, float fromScale, float delay) {
    if (!obj) return;
    obj->scene().tweens().stopTagged(obj, "pop");
    auto rest = std::make_shared<Vec3>(restScale);
    obj->localScale = {rest->x * fromScale, rest->y * fromScale, rest->z};
    Ref<SceneObject> ref(obj);
    TweenSpec s;
    s.from = fromScale;
    s.to = 1;
    s.time = seconds;
    s.delay = delay;
    s.ease = Ease::EaseOutBack;
    s.tag = "pop";
    // The ease carries k past 1 before it settles, so k must not be clamped here.
    s.onStep = [ref, rest](float k) {
        if (auto* o = ref.get()) o->localScale = {rest->x * k, rest->y * k, rest->z};
    };
    obj->scene().tweens().value(obj, std::move(s));
}

void slideX(SceneObject* obj, float toX, float seconds) {
    if (!obj) return;
    obj->scene().tweens().stopTagged(obj, "slideX");
    struct From {
        bool taken = false;
        float x = 0;
    };
    auto from = std::make_shared<From>();
    Ref<SceneObject> ref(obj);
    TweenSpec s;
    s.time = seconds;
    s.tag = "slideX";
    // The position is read anew at each step, so another motion may change y and z meanwhile.
    s.onStep = [ref, from, toX](float k) {
        SceneObject* o = ref.get();
        if (!o) return;
        Vec3 p = o->position();
        if (!from->taken) {
            from->taken = true;
            from->x = p.x;
        }
        p.x = k >= 1 ? toX : from->x + (toX - from->x) * k;
        o->setPosition(p);
    };
    obj->scene().tweens().value(obj, std::move(s));
}

} // namespace bg::fx
