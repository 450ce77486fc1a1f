/*
 * Assembles the pieces that the screen scenes share, each function adding named objects to the
 * scene it is given. Buttons and banners are sprites with their words as children, and taps go
 * through a PressHandler that carries the handler's name and argument. The quit dialog is built
 * hidden, and the music objects start silent. Nothing is kept here between calls: all state lives
 * in the scene's objects.
 */
#include "scenes/screen_parts.hpp"

#include "engine/audio_source.hpp"
#include "engine/scene.hpp"
#include "engine/visuals.hpp"
#include "presentation/audio_manager.hpp"
#include "presentation/press_handler.hpp"
#include "presentation/scene_kit.hpp"

namespace bg::parts {

float stageHeight(const Scene& s) {
    // A scene without a camera is laid out for a height of 1024.
    return s.camera() ? s.camera()->height : 1024.0f;
}

SceneObject* button(Scene& s, const std::string& name, const std::string& image, Vec3 at,
                    const std::string& handler, const std::string& arg, SceneObject* parent) {
    auto* o = kit::sprite(s, name, image, at, parent);
    o->addComponent<PressHandler>(handler, arg);
    return o;
}

SceneObject* wideButton(Scene& s, const std::string& name, const std::string& label, Vec3 at,
                        const std::string& handler, SceneObject* parent) {
    auto* o = button(s, name, "btn_wide", at, handler, {}, parent);
    // As a child the label takes on the button's scale, so the main menu's half-size buttons have
    // half-size words.
    kit::text(s, name + "Label", label, {0, 4, -0.1f}, 40, true, o, kCream);
    return o;
}

SceneObject* banner(Scene& s, const std::string& name, const std::string& words, Vec3 at,
                    SceneObject* parent) {
    auto* o = kit::sprite(s, name, "title_banner", at, parent);
    kit::text(s, name + "Words", words, {0, 8, -0.1f}, 50, true, o, kCream);
    return o;
}

void quitDialog(Scene& s, float H) {
    auto* holder = s.create("AreYouSure");
    auto* shade = kit::box(s, "AreYouSureShade", "dim", {384, H / 2, -49}, 768, H, 0, holder);
    // The shade and the backdrop are hidden separately while their holder stays active, so showing
    // the dialog means activating both.
    shade->setActive(false);
    // A clear backdrop over the whole stage: while it shows, it is what a tap beside the dialog meets.
    auto* back = kit::box(s, "AreYouSureBackground", "empty", {384, H / 2, -50}, 768, H, 0, holder);
    back->setActive(false);
    // A child of the backdrop, so it shows and hides with it. Its z of -1 adds to the backdrop's
    // -50, in front of the shade at -49.
    auto* dialog = kit::sprite(s, "AreYouSureDialog", "dialog", {0, 20, -1}, back);
    // Both lines of words start at alpha 0: activating the backdrop does not make them visible
    // until their alpha is raised.
    kit::text(s, "AreYouSureBackgroundMessage", "Leave Bubble Grove?", {0, 95, -1}, 46, true, dialog, kInk)
        ->getComponent<TextMesh>()
        ->color.a = 0;
    kit::text(s, "AreYouSureLine", "Your progress is saved.", {0, 35, -1}, 28, false, dialog, kInk)
        ->getComponent<TextMesh>()
        ->color.a = 0;
    button(s, "yes", "btn_yes", {-130, -70, -1}, "onQuit", {}, dialog);
    button(s, "no", "btn_no", {130, -70, -1}, "onDontQuit", {}, dialog);
}

SceneObject* music(Scene& s, const std::string& clip, float startAfter) {
    // At the root of the scene: the manager keeps it through scene loads.
    auto* o = s.create("Music");
    o->addComponent<AudioManager>(clip, startAfter);
    // From silence: the manager's fade-in brings it up.
    o->addComponent<AudioSource>(clip, 0.0f, true);
    return o;
}

SceneObject* menuMusic(Scene& s, float startAfter) {
    return music(s, "music_menu.ogg", startAfter);
}

void registerWorldMusic(Scene& s) {
    // The number is captured by value because a template may be made long after the loop has
    // ended. For w = 3, "Music3" makes an object that plays music_world3.ogg, still named "Music"
    // like every object from music().
    for (int w = 1; w <= 6; ++w)
        s.registerTemplate("Music" + std::to_string(w), [w](Scene& sc) {
            return music(sc, "music_world" + std::to_string(w) + ".ogg", 1.0f);
        });
}

} // namespace bg::parts
