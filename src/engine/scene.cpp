/*
 * Owns the objects of the loaded scene and runs the stages of a frame over them: starting new
 * behaviours, updates, sequences and tweens, deferred destruction, and gathering what is to be
 * drawn. Objects are held in creation order, which settles lookups, update order and ties in
 * depth. destroy() only queues an object in doomed_ with a due time; endOfFrame() hands it to
 * destroyNow(), which unload() and the destructor call directly. The loops that start and update
 * behaviours walk lists of references, because the code they call may add or remove objects and
 * components.
 */
#include "engine/scene.hpp"

#include <algorithm>

#include "base/log.hpp"
#include "engine/engine.hpp"
#include "engine/visuals.hpp"

namespace bg {

Scene& Component::scene() const {
    return object_->scene();
}
Engine& Component::engine() const {
    return object_->scene().engine();
}

Scene::Scene(Engine& engine, const double* gameTime, const double* realTime)
    : engine_(&engine), scheduler_(gameTime, realTime), gameTime_(gameTime) {}

Scene::~Scene() {
    // Sequences and tweens go first, while the objects they may refer to still exist.
    scheduler_.clear();
    tweens_.clear();
    // The last element is looked up afresh each round, since destroyNow() takes a whole subtree
    // out of the list.
    while (!objects_.empty())
        destroyNow(objects_.back().get());
}

SceneObject* Scene::create(std::string name, SceneObject* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    // The pointer stays good as the list grows: the vector moves its unique_ptrs, not the objects.
    SceneObject* o = objects_.back().get();
    // Not keeping the world position leaves the local one at its default, so a child starts at its
    // parent's origin.
    if (parent) o->setParent(parent, false);
    return o;
}

SceneObject* Scene::find(const std::string& name) const {
    for (auto& o : objects_)
        if (o->name() == name) return o.get();
    return nullptr;
}

std::vector<SceneObject*> Scene::findAll(const std::string& name) const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (o->name() == name) out.push_back(o.get());
    return out;
}

std::vector<std::string> Scene::namesWithPrefix(const std::string& prefix) const {
    std::vector<std::string> out;
    for (auto& o : objects_)
        if (o->name().compare(0, prefix.size(), prefix) == 0 &&
            std::find(out.begin(), out.end(), o->name()) == out.end())
            out.push_back(o->name());
    return out;
}

void Scene::markDestroyed(SceneObject* obj, double at) {
    doomed_.push_back({at, Ref<SceneObject>(obj)});
}

void Scene::destroy(SceneObject* obj, float delay) {
    if (!obj) return;
    // Only an immediate destroy sets the flag that forEachLiveBehaviour() skips by; with a delay
    // the object goes on updating until it is due.
    if (delay <= 0) {
        obj->destroyPending_ = true;
        for (auto* c : obj->children())
            c->destroyPending_ = true;
    }
    // A negative delay counts as zero. At game time 2.0 a delay of 1.5 is due at 3.5.
    markDestroyed(obj, *gameTime_ + std::max(0.0f, delay));
}

void Scene::registerTemplate(const std::string& name, Template make) {
    templates_[name] = std::move(make);
}

SceneObject* Scene::instantiate(const std::string& name) {
    auto it = templates_.find(name);
    if (it == templates_.end()) {
        errorLog("no template named " + name);
        return nullptr;
    }
    return it->second(*this);
}

Camera* Scene::camera() const {
    for (auto& o : objects_)
        if (auto* c = o->getComponent<Camera>()) return c;
    return nullptr;
}

void Scene::noteNewComponent(Component* c) {
    if (c->isBehaviour()) unstarted_.push_back(Ref<Component>(c));
}

void Scene::startPending() {
    // Start runs once, in the first frame in which the object is active; inactive ones wait.
    std::vector<Ref<Component>> waiting;
    // The list is moved out first, so that a behaviour added by some start() lands in the fresh
    // unstarted_ and waits for the next call instead of growing the list being walked.
    auto list = std::move(unstarted_);
    unstarted_.clear();
    for (auto& r : list) {
        Component* c = r.get();
        if (!c) continue;
        if (!c->gameObject()->activeInHierarchy() || !c->enabled) {
            waiting.push_back(r);
            continue;
        }
        c->started_ = true;
        c->start();
    }
    for (auto& r : waiting)
        unstarted_.push_back(r);
}

// Calls f on each started, enabled, active behaviour that existed when the pass began. The
// conditions are tested just before each call, so one that an earlier behaviour has disabled or
// destroyed is skipped in the same pass.
template <class F> void Scene::forEachLiveBehaviour(F&& f) {
    std::vector<Ref<Component>> live;
    for (auto& o : objects_)
        for (auto& c : o->components())
            if (c->isBehaviour()) live.push_back(Ref<Component>(c.get()));
    for (auto& r : live) {
        Component* c = r.get();
        if (!c || !c->started_ || !c->enabled || !c->gameObject()->activeInHierarchy()) continue;
        if (c->gameObject()->destroyed()) continue;
        f(c);
    }
}

void Scene::fixedStep() {
    forEachLiveBehaviour([](Component* c) { c->fixedUpdate(); });
}

void Scene::update() {
    forEachLiveBehaviour([](Component* c) { c->update(); });
}

void Scene::lateTick(float dt) {
    scheduler_.tick();
    tweens_.tick(dt);
}

void Scene::destroyNow(SceneObject* obj) {
    // Children go first; each detaches itself from this list further down, which is what ends the
    // loop.
    while (!obj->children_.empty())
        destroyNow(obj->children_.back());
    // Every onDestroy() runs before any life_ ends, so a component can still reach its siblings
    // through references while it cleans up.
    for (auto& c : obj->components_)
        c->onDestroy();
    for (auto& c : obj->components_)
        c->life_.end();
    if (obj->parent_) obj->parent_->detachChild(obj);
    obj->parent_ = nullptr;
    // Erasing the entry frees the object, so obj must not be touched after this.
    auto it = std::find_if(objects_.begin(), objects_.end(), [&](auto& p) { return p.get() == obj; });
    if (it != objects_.end()) objects_.erase(it);
}

void Scene::endOfFrame(double now) {
    for (auto& r : retiredOwners_)
        if (auto* o = r.get()) o->retired_.clear();
    retiredOwners_.clear();
    // Destruction may destroy more (onDestroy); loop until nothing due is left.
    for (int guard = 0; guard < 16; ++guard) {
        // Due entries are copied out before anything is destroyed, as onDestroy() may add to
        // doomed_. Requests still left after the sixteenth round stay queued for the next frame.
        std::vector<Ref<SceneObject>> due;
        std::vector<std::pair<double, Ref<SceneObject>>> later;
        for (auto& [at, ref] : doomed_) {
            // Objects already gone, for instance with their parent, drop out here.
            if (!ref) continue;
            if (at <= now + 1e-9)
                due.push_back(ref);
            else
                later.push_back({at, ref});
        }
        // Has to be stored before the destroying starts, or it would overwrite requests made by
        // onDestroy().
        doomed_ = std::move(later);
        if (due.empty()) break;
        for (auto& r : due)
            if (auto* o = r.get()) destroyNow(o);
    }
}

void Scene::unload(int nextBuildIndex) {
    std::vector<SceneObject*> gone;
    for (auto& o : objects_)
        if (!o->persistent && (!o->parent() || !o->parent()->persistent)) {
            // Children of persistent objects stay with them.
            bool underPersistent = false;
            for (auto* p = o->parent(); p; p = p->parent())
                if (p->persistent) underPersistent = true;
            // Roots are enough, since destroyNow() takes the subtree with them.
            if (!underPersistent && !o->parent()) gone.push_back(o.get());
        }
    std::vector<Ref<SceneObject>> refs(gone.begin(), gone.end());
    for (auto& r : refs)
        if (auto* o = r.get()) destroyNow(o);
    // Only entries whose object is gone are dropped: a delayed destroy of a persistent object
    // still falls due after the load.
    doomed_.erase(std::remove_if(doomed_.begin(), doomed_.end(), [](auto& d) { return !d.second; }),
                  doomed_.end());
    // The next scene has to register its own templates before it can instantiate any.
    templates_.clear();
    buildIndex_ = nextBuildIndex;
}

void Scene::collectDrawList(DrawList& out) const {
    std::vector<const SceneObject*> visible;
    for (auto& o : objects_)
        if (o->activeInHierarchy()) visible.push_back(o.get());
    // The transform is worked out once per object rather than per component, because each of these
    // calls walks up the parents.
    for (const SceneObject* o : visible) {
        const Vec3 p = o->position();
        const Vec3 s = o->lossyScale();
        const float rot = o->worldRotation();
        for (auto& c : o->components()) {
            if (!c->enabled) continue;
            if (auto* sr = dynamic_cast<const SpriteRenderer*>(c.get())) {
                if (sr->definition().empty() || sr->color.a <= 0) continue;
                DrawSprite d;
                d.image = sr->definition();
                // The offset is added in world units, neither scaled nor turned with the object.
                d.x = p.x + sr->offsetX;
                d.y = p.y + sr->offsetY;
                d.width = sr->frameWidth();
                d.height = sr->frameHeight();
                d.scaleX = s.x;
                d.scaleY = s.y;
                d.rotation = rot;
                d.color = sr->color;
                out.items.push_back({p.z, d});
            } else if (auto* tm = dynamic_cast<const TextMesh*>(c.get())) {
                if (tm->text.empty() || tm->color.a <= 0) continue;
                DrawText d;
                d.text = tm->text;
                d.x = p.x;
                d.y = p.y;
                // Text follows the vertical scale only, and the object's rotation is not passed
                // on.
                d.size = tm->size * s.y;
                d.color = tm->color;
                d.bold = tm->bold;
                d.shadow = tm->shadow;
                d.align = tm->align;
                out.items.push_back({p.z, d});
            } else if (auto* lr = dynamic_cast<const LineRenderer*>(c.get())) {
                // A line needs two points. They are passed on as they stand, without the object's
                // transform; the object supplies only the depth.
                if (lr->points.size() < 2) continue;
                DrawLine d;
                d.points = lr->points;
                d.colors = lr->colors;
                d.width = lr->width;
                d.image = lr->image;
                out.items.push_back({p.z, d});
            }
        }
    }
    // Larger z comes earlier in the list, so an item at -0.1 follows one at 0. The stable sort
    // keeps equal depths in creation order, then component order.
    std::stable_sort(out.items.begin(), out.items.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.z > b.z; });
}

} // namespace bg
