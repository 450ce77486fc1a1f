// screen_parts.hpp -- what the screen scenes are made of: buttons that call a handler, the quit dialog
// every screen carries, the music objects, and the colours of the paper and wood.
#pragma once
#include <string>

#include "base/math.hpp"
#include "platform/platform.hpp"

namespace bg {
class Scene;
class SceneObject;

namespace parts {
// Ink on paper and the cream of the words on wood.
inline constexpr Color kInk{0.35f, 0.22f, 0.1f, 1};
inline constexpr Color kCream{1.0f, 0.96f, 0.86f, 1};

// A sprite that calls the controller's `handler` (with `arg`) when tapped.
SceneObject* button(Scene& s, const std::string& name, const std::string& image, Vec3 at,
                    const std::string& handler, const std::string& arg = {}, SceneObject* parent = nullptr);
// A wide wooden button with its words on it.
SceneObject* wideButton(Scene& s, const std::string& name, const std::string& label, Vec3 at,
                        const std::string& handler, SceneObject* parent = nullptr);
// The quit dialog of a screen on a stage `height` tall: "AreYouSure" holding "AreYouSureShade" and
// "AreYouSureBackground" with the dialog, its message and the "yes" and "no" answers. Built hidden.
void quitDialog(Scene& s, float height);
// A music object playing `clip` (a file under the sounds folder) after `startAfter` seconds.
SceneObject* music(Scene& s, const std::string& clip, float startAfter);
// The music of the menus, placed in a screen scene.
SceneObject* menuMusic(Scene& s, float startAfter = 0.5f);
// The six worlds' music templates "Music1" ... "Music6" of the game scene.
void registerWorldMusic(Scene& s);
// A wooden title banner with its words, as a sprite (the words are its child).
SceneObject* banner(Scene& s, const std::string& name, const std::string& words, Vec3 at,
                    SceneObject* parent = nullptr);
// The stage height of the scene being built.
float stageHeight(const Scene& s);
} // namespace parts
} // namespace bg
