// scene.hpp -- the loaded scene: its objects, named lookup, templates, deferred destruction, tweens and
// sequences. Objects marked persistent survive a load; everything else goes with the scene.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene_object.hpp"
#include "engine/sequence.hpp"
#include "engine/tween.hpp"
#include "platform/platform.hpp"

namespace bg {

class Engine;
class Camera;

class Scene {
  public:
    Scene(Engine& engine, const double* gameTime, const double* realTime);
    ~Scene();
    Engine& engine() const { return *engine_; }

    SceneObject* create(std::string name, SceneObject* parent = nullptr);
    // The first object of that name in creation order, active or not; destroyed ones are still found until
    // the end of the frame, as the game expects of a destroy it has just asked for.
    SceneObject* find(const std::string& name) const;
    std::vector<SceneObject*> findAll(const std::string& name) const;
    // The distinct names that start with `prefix`, in creation order of their first object.
    std::vector<std::string> namesWithPrefix(const std::string& prefix) const;
    // Destroys the object and its subtree at the end of this frame, or once `delay` seconds have passed.
    void destroy(SceneObject* obj, float delay = 0);
    std::size_t objectCount() const { return objects_.size(); }

    using Template = std::function<SceneObject*(Scene&)>;
    void registerTemplate(const std::string& name, Template make);
    // A new instance of a template, or nullptr (logged) when there is none of that name.
    SceneObject* instantiate(const std::string& name);
    bool hasTemplate(const std::string& name) const { return templates_.count(name) != 0; }

    Tweens& tweens() { return tweens_; }
    Scheduler& scheduler() { return scheduler_; }
    Camera* camera() const;
    int buildIndex() const { return buildIndex_; }

    // Engine side.
    void noteNewComponent(Component* c);
    void noteRetired(SceneObject* o) { retiredOwners_.push_back(Ref<SceneObject>(o)); }
    void startPending();
    void fixedStep();
    void update();
    void lateTick(float dt); // sequences, then tweens
    void endOfFrame(double now);
    // Drops every object not marked persistent, with the templates and the camera; `buildIndex` is next.
    void unload(int nextBuildIndex);
    void collectDrawList(DrawList& out) const;

  private:
    void markDestroyed(SceneObject* obj, double at);
    void destroyNow(SceneObject* obj);
    template <class F> void forEachLiveBehaviour(F&& f);

    Engine* engine_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<std::pair<double, Ref<SceneObject>>> doomed_;
    std::vector<Ref<Component>> unstarted_;
    std::vector<Ref<SceneObject>> retiredOwners_;
    std::map<std::string, Template> templates_;
    Tweens tweens_;
    Scheduler scheduler_;
    int buildIndex_ = -1;
    double pendingDelayBase_ = 0;
    const double* gameTime_;
};

} // namespace bg
