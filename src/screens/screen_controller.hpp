// screen_controller.hpp -- what the controllers of the screens share: the quit dialog ("AreYouSure"), the
// back key read once per press, taps on the screen's buttons through the stage's hit test, and the moves
// to other scenes through the loader.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "base/math.hpp"
#include "engine/component.hpp"
#include "engine/life.hpp"
#include "presentation/focus_ring.hpp"
#include "presentation/input_util.hpp"
#include "presentation/sprite.hpp"

namespace bg {

class ScreenController : public Component {
  public:
    // The name of the object that carries the controller of a screen scene.
    static constexpr const char* kObjectName = "@SceneController";
    // The controller of the running screen, or nullptr (the game scene has its own).
    static ScreenController* find(Scene& scene);

    void update() override;
    // A handler by name, as a button or a scenario calls it. While a scene load is pending, or after the
    // game was asked to close, a known handler is accepted and does nothing.
    bool callHandler(const std::string& name, const std::string& arg) override;

    // The quit confirmation of every screen. Where the platform cannot quit, the screen has no Quit button,
    // and neither the back key nor a handler call opens the dialog or ends the game.
    void onClose();
    void onDontQuit();
    void onQuit();
    // The dialog is up: only its own buttons answer.
    bool dialogOpen() const { return areYouSureHitBox; }
    // Whether the game may end itself here (the platform says; a browser's page may not).
    bool canQuit();

    SpriteRef areYouSureBackground;
    bool areYouSureHitBox = false;
    // The object holding the dialog, where the scene keeps it switched off until first shown (main menu).
    Ref<SceneObject> areYouSureObject;
    std::unique_ptr<Stage> stage;

    // The keys' and the pad's focus between this screen's buttons.
    FocusRing focus;
    // The buttons a tap would reach now and that lie on the stage (a level page slid aside is not).
    std::vector<SceneObject*> focusStops();

    // The scene loads of this screen pass these to the loader.
    float fadeOutTime = 0.2f, fadeInTime = 0.2f;

  protected:
    // Wraps the dialog's backdrop, hides it and turns its hit box off.
    void setUpQuitDialog();
    // The handlers of this screen other than the dialog's.
    virtual std::vector<std::string> handlerNames() const = 0;
    virtual void handle(const std::string& name, const std::string& arg) = 0;
    // The back key went down this frame and no dialog is up (a press shows only once, whatever its length).
    virtual void onBackKey() {}
    // Each frame's pointer, after the taps on buttons: phase, and the position in stage units. Only from the
    // first "begin" this scene has seen: a drag still held from the scene before is not this scene's.
    virtual void onPointer(const TouchPoint& /*stageReport*/, Vec3 /*stagePoint*/) {}
    // The mouse wheel or a two-finger scroll this frame, in lines (positive: away from the player).
    virtual void onWheel(float /*lines*/) {}
    // Where the focus goes when the screen opens (and when the dialog closes without one): the named button.
    virtual std::string defaultFocus() const { return {}; }

    // Loads a scene through the loader with this screen's times; false when a load is already pending.
    bool load(int buildIndex);
    // Plays level `level`: ends the music that plays now (a level has its own), then loads the game.
    void playLevel(int level);
    // A sound effect of the screens.
    void playEffect(const std::string& name, float volume = 1.0f);

  private:
    struct Button {
        Ref<SceneObject> object;
        SpriteRef sprite;
    };
    void collectButtons();
    SceneObject* buttonAt(Vec3 point);
    void press(SceneObject* button);
    void updateFocus();
    // A button pressed by a key: what a tap on it does.
    void activate(SceneObject* button);
    void release(SceneObject* button, Vec3 point);
    void openDialogClip();
    void closeDialogClip();

    std::vector<Button> buttons_;
    std::size_t buttonsAtCount_ = 0; // the scene's object count when the focus last gathered them
    bool buttonsCollected_ = false;
    bool sawBegin_ = false;
    Ref<SceneObject> pressed_;
    Vec3 pressedRestScale_{1, 1, 1};
};

} // namespace bg
