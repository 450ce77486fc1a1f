// notice_toast.hpp -- the short notes for the player (engine/notices.hpp) as the game shows them: a paper
// plate near the top of the screen that fades in, stays a moment and fades out. Not a dialog: nothing
// waits for it, and touches pass by it. One note at a time, in order; a note still showing when the
// screen changes goes on showing on the next one.
#pragma once
#include <string>

#include "engine/component.hpp"

namespace bg {
class Scene;

class NoticeToast : public Component {
  public:
    static constexpr const char* OBJECT_NAME = "noticeToast";
    static constexpr float FADE_IN = 0.25f, HOLD = 3.5f, FADE_OUT = 0.6f;

    // Gives the scene its toast (every screen and the game scene call it when they start).
    static void addTo(Scene& scene);
    // Forgets the note showing and those waiting in the toast, as at the start of a process.
    static void reset();

    void start() override;
    void update() override;

  private:
    void show(float alpha);
    float lastReal_ = 0;
};

} // namespace bg
