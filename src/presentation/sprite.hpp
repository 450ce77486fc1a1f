// sprite.hpp -- the flat wrapper through which the game handles every visible object: names, the image
// shown, position in stage units, alpha, active flag and timed fades.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/math.hpp"
#include "engine/component.hpp"
#include "engine/life.hpp"
#include "engine/scene_object.hpp"
#include "engine/visuals.hpp"

namespace bg {

class Sprite;
// Ball lists hold shared wrappers; one ball may be named more than once in a list.
using SpriteRef = std::shared_ptr<Sprite>;

class Sprite {
  public:
    // Wraps an existing scene object (found by name by the caller).
    explicit Sprite(SceneObject* instance);
    // Creates a new object at the root of the scene showing `referenceName` of `atlas`.
    Sprite(Scene& scene, const std::string& instanceName, const std::string& referenceName,
           const SpriteCollection* atlas);

    static SpriteRef wrap(SceneObject* instance) {
        return instance ? std::make_shared<Sprite>(instance) : nullptr;
    }
    static SpriteRef make(Scene& scene, const std::string& instanceName, const std::string& referenceName,
                          const SpriteCollection* atlas) {
        return std::make_shared<Sprite>(scene, instanceName, referenceName, atlas);
    }

    // Absent when the sprite wraps an existing object; an absent name reads as "".
    const std::optional<std::string>& nameOpt() const { return _instanceName; }
    std::string name() const { return _instanceName.value_or(""); }
    const std::optional<std::string>& refNameOpt() const { return _referenceName; }
    std::string refName() const { return _referenceName.value_or(""); }
    void setRefName(const std::string& kind);

    float alpha() const;
    void setAlpha(float value);
    bool active() const;
    void setActive(bool on);

    float x() const;
    float y() const;
    float z() const;
    void setX(float v);
    void setY(float v);
    void setZ(float v);
    Vec3 position() const;
    void setPosition(Vec3 p);
    float width() const;
    float height() const;

    void fadeIn(const std::string& easeStyle, float seconds, float delay = 0);
    void fadeOut(const std::string& easeStyle, float seconds);

    SceneObject* gameObject() const { return gameObject_.get(); }
    SpriteRenderer* spriteInstance() const { return spriteInstance_.get(); }
    // The object still exists.
    bool alive() const { return gameObject_.get() != nullptr; }

  private:
    void beginFade(float to, float seconds, float delay, const std::string& easeStyle);
    Ref<SceneObject> gameObject_;
    Ref<SpriteRenderer> spriteInstance_;
    std::optional<std::string> _instanceName;
    std::optional<std::string> _referenceName;
};

// Receives the fade callbacks of the object it sits on.
class SpriteBehaviour : public Component {
  public:
    void OnUpdateTween(float value);
    void onCompleteTween();
    // Sets the alpha of every sprite in the subtree of g; text and the active flags are left alone.
    static void ChangeAlphaColor(SceneObject* g, float value);
};

class Stage {
  public:
    explicit Stage(Camera* camera) : camera_(camera) {}
    float width() const;
    float height() const;
    static bool isObjectUnderPoint(Vec3 point, const Sprite* obj);
    static bool isObjectUnderPoint(Vec3 point, const SpriteRef& obj) {
        return isObjectUnderPoint(point, obj.get());
    }
    static bool isObjectUnderPoint(Vec3 point, const std::vector<SpriteRef>& objects);
    Camera* camera() const { return camera_.get(); }

  private:
    Ref<Camera> camera_;
};

} // namespace bg
