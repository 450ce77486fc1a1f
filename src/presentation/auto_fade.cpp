#include "presentation/auto_fade.hpp"

#include "engine/component.hpp"
#include "engine/engine.hpp"
#include "engine/life.hpp"
#include "engine/scene.hpp"
#include "engine/scene_object.hpp"
#include "engine/visuals.hpp"

namespace bg {

namespace {

// In front of everything a scene draws.
constexpr float kCurtainZ = -1000;

// Clears the curtain once the new scene runs, then takes it away.
class AutoFadeCurtain : public Component {
  public:
    explicit AutoFadeCurtain(float seconds) : seconds_(seconds) {}
    void start() override {
        auto* sr = gameObject()->getComponent<SpriteRenderer>();
        if (!sr || !(seconds_ > 0)) {
            scene().destroy(gameObject());
            return;
        }
        Ref<SpriteRenderer> ref(sr);
        Ref<SceneObject> self(gameObject());
        TweenSpec s;
        s.from = sr->color.a;
        s.to = 0;
        s.time = seconds_;
        s.onStep = [ref](float v) {
            if (auto* r = ref.get()) r->color.a = v;
        };
        s.onComplete = [self] {
            if (auto* o = self.get()) o->scene().destroy(o);
        };
        scene().tweens().value(gameObject(), std::move(s));
    }

  private:
    float seconds_;
};

} // namespace

bool AutoFade::isLoading() {
    Engine* e = Engine::current();
    return e && e->pendingScene() >= 0;
}

bool AutoFade::LoadLevel(int aLevelIndex, float aFadeOutTime, float aFadeInTime, Color aColor) {
    (void)aFadeOutTime; // the old scene goes at once
    Engine* e = Engine::current();
    if (!e || isLoading()) return false;
    Scene& scene = e->scene();
    // A curtain still clearing from the load before is replaced by this one.
    for (auto* old : scene.findAll(kCurtainName))
        scene.destroy(old);
    const float h = scene.camera()
                        ? scene.camera()->height
                        : e->stageHeightFor(e->platform().screenWidth(), e->platform().screenHeight());
    auto* curtain = scene.create(kCurtainName);
    curtain->persistent = true;
    curtain->localPosition = {384, h / 2, kCurtainZ};
    auto* sr = curtain->addComponent<SpriteRenderer>();
    sr->setSprite(&mainCollection(), "dim");
    sr->sizeX = 768;
    // Taller than any stage, so a scene of another height is covered as well.
    sr->sizeY = 4000;
    sr->color = aColor;
    curtain->addComponent<AutoFadeCurtain>(aFadeInTime);
    e->loadScene(aLevelIndex);
    return true;
}

} // namespace bg
