/*
 * Keeps one node of the scene's object tree and the components on it. World position, rotation and
 * scale are not stored but worked out up the chain of parents at each call, so moving a parent
 * shows at once in its whole subtree. The scene owns the objects; parent and child links are plain
 * pointers that setParent() and detachChild() keep in step. Components are owned here: attach()
 * reports each to the scene for starting, and retire() holds a removed one until the scene's end
 * of frame.
 */
#include "engine/scene_object.hpp"

#include <algorithm>
#include <cmath>

#include "engine/scene.hpp"

namespace bg {

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

SceneObject::~SceneObject() {
    life_.end();
}

bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

namespace {
Vec3 rotateScale(const Vec3& v, const Vec3& scale, float degrees) {
    // Scale comes before rotation: (1, 0) with scale 2 and 90 degrees ends at about (0, 2).
    const float sx = v.x * scale.x, sy = v.y * scale.y;
    if (degrees == 0) return {sx, sy, v.z * scale.z};
    const double r = degrees * 3.14159265358979323846 / 180.0;
    const double c = std::cos(r), s = std::sin(r);
    return {float(sx * c - sy * s), float(sx * s + sy * c), v.z * scale.z};
}
} // namespace

Vec3 SceneObject::position() const {
    if (!parent_) return localPosition;
    return parent_->position() + rotateScale(localPosition, parent_->lossyScale(), parent_->worldRotation());
}

void SceneObject::setPosition(const Vec3& world) {
    if (!parent_) {
        localPosition = world;
        return;
    }
    const Vec3 d = world - parent_->position();
    const Vec3 s = parent_->lossyScale();
    // Undoes position() in reverse: offset, turn back, divide by scale. With the parent at (10,
    // 0), turned 90 degrees and scaled by 2, world (10, 4) gives the offset (0, 4), then (4, 0),
    // then local (2, 0). An axis scaled to zero has no inverse and gets 0.
    const double r = -parent_->worldRotation() * 3.14159265358979323846 / 180.0;
    const double c = std::cos(r), sn = std::sin(r);
    const float rx = float(d.x * c - d.y * sn), ry = float(d.x * sn + d.y * c);
    localPosition = {s.x != 0 ? rx / s.x : 0, s.y != 0 ? ry / s.y : 0, s.z != 0 ? d.z / s.z : 0};
}

float SceneObject::worldRotation() const {
    return parent_ ? parent_->worldRotation() + localRotation : localRotation;
}

Vec3 SceneObject::lossyScale() const {
    if (!parent_) return localScale;
    const Vec3 p = parent_->lossyScale();
    return {p.x * localScale.x, p.y * localScale.y, p.z * localScale.z};
}

void SceneObject::setParent(SceneObject* parent, bool keepWorld) {
    if (parent == parent_) return;
    // Read before the links change, as position() depends on the parent. Only the position is
    // kept; world rotation and scale follow the new parent.
    const Vec3 world = position();
    if (parent_) parent_->detachChild(this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorld) setPosition(world);
}

void SceneObject::detachChild(SceneObject* child) {
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

SceneObject* SceneObject::findChild(const std::string& name) const {
    for (auto* c : children_)
        if (c->name_ == name) return c;
    for (auto* c : children_)
        if (auto* d = c->findChild(name)) return d;
    return nullptr;
}

void SceneObject::retire(Component* c) {
    auto it = std::find_if(components_.begin(), components_.end(), [&](auto& p) { return p.get() == c; });
    if (it == components_.end()) return;
    c->onDestroy();
    c->life_.end();
    // Moved aside rather than freed, since the component may be the one whose method is running.
    retired_.push_back(std::move(*it));
    components_.erase(it);
    scene_->noteRetired(this);
}

void SceneObject::attach(std::unique_ptr<Component> c) {
    // The owner is set only now, so a component's constructor cannot use scene() or engine() yet.
    c->object_ = this;
    components_.push_back(std::move(c));
    scene_->noteNewComponent(components_.back().get());
}

} // namespace bg
