// sdl_input.hpp -- SDL events to InputFrame: y-up drawable pixels, touch phases, one press or release per
// frame.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <deque>
#include <set>
#include <vector>

#include "platform/platform.hpp"

namespace bg {

// Window points to drawable pixels (they differ on high-DPI screens).
struct ScreenMapping {
    int windowWidth = 1, windowHeight = 1;
    int drawableWidth = 1, drawableHeight = 1;
};

class InputTracker {
  public:
    // Starts a frame: touches that ended or were cancelled last frame go, the rest become stationary, and the
    // events held back last frame are replayed first.
    void beginFrame();
    void handle(const SDL_Event& event, const ScreenMapping& screen);
    // The system took this finger's gesture (a browser's touchcancel): SDL reports it as an ordinary
    // release, so the release that follows is read as a cancel instead. Marks that no release used by the
    // end of the next batch of events are forgotten (forgetCancelMarks).
    void markCancelled(std::int64_t fingerId) { cancelMarks_.insert(fingerId); }
    void forgetCancelMarks() { cancelMarks_.clear(); }
    // This frame's state; the screen size is left to the caller.
    void fill(InputFrame& frame) const;

    // A pad went away: whatever it held lets go.
    void releasePads();

    std::size_t heldBack() const { return deferred_.size(); }
    // More held-back events than this means frames have stalled; the oldest movements are dropped first.
    static constexpr std::size_t kMaxHeldBack = 256;

  private:
    // Key: one game key from one source; `finger` is the key's bit number, plus kPadSource for a pad's.
    enum class Device { Mouse, Finger, Back, Key, PadBack };
    static constexpr std::int64_t kPadSource = 32;
    enum class Kind { Down, Up, Move, Cancel };
    struct Event {
        Device device = Device::Mouse;
        std::int64_t finger = 0;
        Kind kind = Kind::Move;
        float x = 0, y = 0; // drawable pixels, y up
    };
    struct Key {
        Device device;
        std::int64_t finger;
        bool operator<(const Key& o) const {
            return device != o.device ? device < o.device : finger < o.finger;
        }
    };
    struct TouchState {
        std::int64_t id = 0;
        TouchPhase phase = TouchPhase::Began;
        float x = 0, y = 0;
        float frameStartX = 0, frameStartY = 0;
    };

    static Key keyOf(const Event& e) {
        return {e.device, e.device == Device::Finger || e.device == Device::Key ? e.finger : 0};
    }
    void offer(const Event& e);
    bool isDown(const Key& k) const;
    bool changesDown(const Event& e) const;
    void apply(const Event& e);
    void releaseEverything();
    void keyEvent(std::int64_t source, bool down);
    void gameKey(std::uint32_t bit, bool down, bool pad);
    TouchState* findTouch(std::int64_t id);
    const TouchState* findTouch(std::int64_t id) const;

    bool mouseDown_ = false;
    float mouseX_ = 0, mouseY_ = 0;
    bool backDown_ = false, padBackDown_ = false;
    std::uint64_t keysDown_ = 0; // bit n: key source n held (pads from kPadSource on)
    float aimAxis_ = 0;
    float wheel_ = 0; // this frame's
    bool quit_ = false;
    std::vector<TouchState> touches_;    // oldest first
    std::deque<Event> deferred_;         // held back for the next frame, in arrival order
    std::set<Key> changedThisFrame_;     // pointers that already had their one press or release
    std::set<Key> deferredThisFrame_;    // pointers whose later events must wait behind a held-back one
    std::set<std::int64_t> cancelMarks_; // fingers whose next release is a cancel
};

} // namespace bg
