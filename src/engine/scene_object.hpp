// scene_object.hpp -- a named object of the scene: active flag, local transform, parent, children,
// components.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "base/math.hpp"
#include "engine/component.hpp"
#include "engine/life.hpp"

namespace bg {

class Scene;

class SceneObject {
  public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    Scene& scene() const { return *scene_; }
    const Life& life() const { return life_; }

    bool activeSelf() const { return active_; }
    // Active and every parent active: only such objects are drawn and updated.
    bool activeInHierarchy() const;
    void setActive(bool on) { active_ = on; }

    // Local transform relative to the parent; rotation in degrees about z, counter-clockwise.
    Vec3 localPosition;
    Vec3 localScale{1, 1, 1};
    float localRotation = 0;

    Vec3 position() const; // world
    void setPosition(const Vec3& world);
    float worldRotation() const;
    Vec3 lossyScale() const;

    SceneObject* parent() const { return parent_; }
    // Re-parents, keeping the world position unless keepWorld is false (then the local position stays).
    void setParent(SceneObject* parent, bool keepWorld = true);
    const std::vector<SceneObject*>& children() const { return children_; }
    SceneObject* findChild(const std::string& name) const; // direct children, then deeper

    template <class T, class... Args> T* addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    template <class T> T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Takes the first component of that type off the object; it stops at once and is freed at the end of
    // the frame (it may be the one running).
    template <class T> bool removeComponent() {
        for (auto& c : components_)
            if (dynamic_cast<T*>(c.get())) {
                retire(c.get());
                return true;
            }
        return false;
    }

    bool destroyed() const { return destroyPending_; }
    // Survives scene loads.
    bool persistent = false;

  private:
    friend class Scene;
    void attach(std::unique_ptr<Component> c);
    void retire(Component* c);
    std::vector<std::unique_ptr<Component>> retired_;
    void detachChild(SceneObject* child);

    Scene* scene_;
    std::string name_;
    bool active_ = true;
    bool destroyPending_ = false;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Life life_;
};

} // namespace bg
