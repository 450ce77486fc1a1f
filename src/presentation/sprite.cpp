/*
 * Gives the game one handle on a scene object and its renderer, both held through Refs that are
 * checked at each use: once they are gone, reads give defaults and writes do nothing to the scene.
 * A fade goes from fadeIn or fadeOut through beginFade to a tween, whose steps and end reach the
 * SpriteBehaviour components that the constructors put on the object. Those write the alpha down
 * the subtree and switch the object off when it ends at 0. The hit tests compare a point with a
 * wrapper's position and scaled size.
 */
#include "presentation/sprite.hpp"

#include "engine/scene.hpp"

namespace bg {

Sprite::Sprite(SceneObject* instance) : gameObject_(instance) {
    if (!instance) return;
    spriteInstance_ = Ref<SpriteRenderer>(instance->getComponent<SpriteRenderer>());
    instance->addComponent<SpriteBehaviour>();
}

Sprite::Sprite(Scene& scene, const std::string& instanceName, const std::string& referenceName,
               const SpriteCollection* atlas)
    : _instanceName(instanceName), _referenceName(referenceName) {
    SceneObject* o = scene.create(instanceName);
    gameObject_ = Ref<SceneObject>(o);
    auto* sr = o->addComponent<SpriteRenderer>();
    spriteInstance_ = Ref<SpriteRenderer>(sr);
    o->addComponent<SpriteBehaviour>();
    sr->setSprite(atlas, referenceName);
}

void Sprite::setRefName(const std::string& kind) {
    _referenceName = kind;
    if (auto* sr = spriteInstance_.get()) sr->setDefinition(kind);
}

float Sprite::alpha() const {
    auto* sr = spriteInstance_.get();
    return sr ? sr->color.a : 0.0f;
}

// Unlike a fade, this leaves the children's alpha alone, and the active flag follows at once: 0
// switches the object off, any other value on.
void Sprite::setAlpha(float value) {
    if (auto* sr = spriteInstance_.get()) sr->color.a = value;
    if (auto* o = gameObject_.get()) o->setActive(value != 0);
}

bool Sprite::active() const {
    auto* o = gameObject_.get();
    return o && o->activeSelf();
}

void Sprite::setActive(bool on) {
    if (auto* o = gameObject_.get()) o->setActive(on);
}

Vec3 Sprite::position() const {
    auto* o = gameObject_.get();
    return o ? o->position() : Vec3{};
}
void Sprite::setPosition(Vec3 p) {
    if (auto* o = gameObject_.get()) o->setPosition(p);
}
float Sprite::x() const {
    return position().x;
}
float Sprite::y() const {
    return position().y;
}
float Sprite::z() const {
    return position().z;
}
void Sprite::setX(float v) {
    Vec3 p = position();
    p.x = v;
    setPosition(p);
}
void Sprite::setY(float v) {
    Vec3 p = position();
    p.y = v;
    setPosition(p);
}
void Sprite::setZ(float v) {
    Vec3 p = position();
    p.z = v;
    setPosition(p);
}

// The absolute value keeps a mirrored object's width positive: a frame of 80 at scale -0.5 is 40
// wide.
float Sprite::width() const {
    auto* sr = spriteInstance_.get();
    auto* o = gameObject_.get();
    return sr && o ? sr->frameWidth() * std::abs(o->lossyScale().x) : 0.0f;
}
float Sprite::height() const {
    auto* sr = spriteInstance_.get();
    auto* o = gameObject_.get();
    return sr && o ? sr->frameHeight() * std::abs(o->lossyScale().y) : 0.0f;
}

void Sprite::beginFade(float to, float seconds, float delay, const std::string& easeStyle) {
    SceneObject* o = gameObject_.get();
    if (!o) return;
    // A new fade replaces the one in progress, in either direction, and leaves moves and scales alone.
    o->scene().tweens().stopTagged(o, "fade");
    // The callbacks hold the object, not this wrapper, so the fade runs on if the wrapper is
    // destroyed first.
    Ref<SceneObject> ref(o);
    // Only the object's own alpha is the start; children are set to the same values from the first
    // step, whatever theirs was.
    const float from = alpha();
    TweenSpec s;
    s.from = from;
    s.to = to;
    s.time = seconds;
    s.delay = delay;
    s.ease = easeByName(easeStyle);
    s.tag = "fade";
    s.onStep = [ref](float v) {
        if (auto* g = ref.get())
            for (auto* b : g->getComponents<SpriteBehaviour>())
                b->OnUpdateTween(v);
    };
    s.onComplete = [ref] {
        if (auto* g = ref.get())
            for (auto* b : g->getComponents<SpriteBehaviour>())
                b->onCompleteTween();
    };
    o->scene().tweens().value(o, std::move(s));
}

// The alpha is not reset: a sprite caught at 0.4 on its way out rises from 0.4.
void Sprite::fadeIn(const std::string& easeStyle, float seconds, float delay) {
    if (auto* o = gameObject_.get()) o->setActive(true);
    beginFade(1.0f, seconds, delay, easeStyle);
}

void Sprite::fadeOut(const std::string& easeStyle, float seconds) {
    beginFade(0.0f, seconds, 0, easeStyle);
}

void SpriteBehaviour::OnUpdateTween(float value) {
    ChangeAlphaColor(gameObject(), value);
}

// Goes on through children that have no sprite of their own to those below them.
void SpriteBehaviour::ChangeAlphaColor(SceneObject* g, float value) {
    if (!g) return;
    if (auto* sr = g->getComponent<SpriteRenderer>()) sr->color.a = value;
    for (auto* child : g->children())
        ChangeAlphaColor(child, value);
}

// Runs after fades in both directions; the object's own alpha tells them apart, and only exactly 0
// switches it off.
void SpriteBehaviour::onCompleteTween() {
    auto* sr = gameObject()->getComponent<SpriteRenderer>();
    if (sr && sr->color.a == 0.0f) gameObject()->setActive(false);
}

float Stage::width() const {
    auto* c = camera_.get();
    return c ? c->width : 768.0f;
}
float Stage::height() const {
    auto* c = camera_.get();
    return c ? c->height : 1024.0f;
}

// Of two sprites side by side, a shared upright edge belongs to the right one, while a shared
// level edge belongs to neither. A wrapper whose object is gone has width 0 and is never hit.
// Alpha and the active flag are not looked at.
bool Stage::isObjectUnderPoint(Vec3 point, const Sprite* obj) {
    if (!obj) return false;
    // Left edge inclusive; right, bottom and top exclusive.
    if (!(obj->x() - obj->width() / 2 <= point.x)) return false;
    if (!(point.x < obj->x() + obj->width() / 2)) return false;
    if (!(obj->y() - obj->height() / 2 < point.y)) return false;
    if (!(point.y < obj->y() + obj->height() / 2)) return false;
    return true;
}

// An empty list or a null entry counts as no hit.
bool Stage::isObjectUnderPoint(Vec3 point, const std::vector<SpriteRef>& objects) {
    for (auto& s : objects)
        if (isObjectUnderPoint(point, s.get())) return true;
    return false;
}

} // namespace bg
