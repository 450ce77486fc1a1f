// focus_ring.hpp -- the keyboard's and the pad's focus: one of the buttons that a tap would reach now, in
// screen order (rows from the top, each row left to right), shown by a glowing ring around it. The game
// scene adds "the board" as one more stop, where the arrows aim instead and no ring shows.
#pragma once
#include <vector>

#include "engine/life.hpp"
#include "engine/scene_object.hpp"

namespace bg {

class Scene;

class FocusRing {
  public:
    // Puts buttons into screen order: top row first (buttons within kRowTolerance in y share a row), left
    // to right within a row.
    static void screenOrder(std::vector<SceneObject*>& buttons);
    static constexpr float kRowTolerance = 30;

    // This frame's stops: `buttons` (any order), and the board after them when `withBoard`. When the focus is
    // on none of them (the first frame, an overlay came or went), it goes to the board if there is one, else
    // back to the stop it had before the last such change, if that is a stop again, or else to `preferred`,
    // or else to the first.
    // A `preferred` that is new since the last call (an overlay's default button) takes the focus at once.
    void refresh(std::vector<SceneObject*> buttons, bool withBoard, SceneObject* preferred);
    // Straight to the board (when it is a stop): the level can be aimed at again.
    void toBoard();
    // One stop on (+1) or back (-1), wrapping around.
    void move(int delta);
    // The focused button; nullptr on the board or with no stops.
    SceneObject* focused() const;
    bool onBoard() const { return onBoard_; }
    const std::vector<SceneObject*>& stops() const { return stops_; }

    // The ring shows only for a player who uses keys or a pad; a touch or a click hides it again. One for
    // the whole game: a player who came by keys finds the ring on the next screen too.
    static inline bool visible = false;
    // Draws (or hides) the ring around the focused button; `seconds` drives its soft pulse.
    void draw(Scene& scene, float seconds);

  private:
    std::vector<SceneObject*> stops_;
    bool withBoard_ = false;
    Ref<SceneObject> focused_, before_, lastPreferred_;
    bool onBoard_ = false, hadFocus_ = false;
    Ref<SceneObject> ring_;
};

} // namespace bg
