// component.hpp -- behaviour attached to a scene object; the engine calls start, update and fixedUpdate.
#pragma once
#include <string>

#include "engine/life.hpp"

namespace bg {

class SceneObject;
class Scene;
class Engine;

class Component {
  public:
    virtual ~Component() = default;
    // Called once, before the component's first update, in the frame after it was attached.
    virtual void start() {}
    // Once per frame while the object is active in the hierarchy.
    virtual void update() {}
    // Once per fixed step (0.02 s) while the object is active in the hierarchy.
    virtual void fixedUpdate() {}
    // Just before the component is destroyed with its object.
    virtual void onDestroy() {}
    // A button handler or other entry point by name (a controller's "onPause", "startGame", ...), for the
    // scene's wiring and the scenario runner. False when the component has no such handler.
    virtual bool callHandler(const std::string& /*name*/, const std::string& /*arg*/) { return false; }
    // Whether the engine calls start/update/fixedUpdate on it at all (visual components say no).
    virtual bool isBehaviour() const { return true; }

    SceneObject* gameObject() const { return object_; }
    Scene& scene() const;
    Engine& engine() const;
    const Life& life() const { return life_; }
    bool enabled = true;

  private:
    friend class SceneObject;
    friend class Scene;
    SceneObject* object_ = nullptr;
    bool started_ = false;
    Life life_;
};

} // namespace bg
