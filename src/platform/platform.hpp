// platform.hpp -- the one seam between the game and the machine: input comes in as data, a draw list goes
// out. Nothing above src/platform sees SDL; the headless platform implements the same interface for tests and
// tools.
#pragma once
#include <cmath>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "base/color.hpp"
#include "base/math.hpp"

namespace bg {

// Everything below is in stage units: origin bottom-left of the visible area, y up.
struct DrawSprite {
    std::string image; // sprite definition name; the file is <assets>/sprites/[<density>/]<image>.png or .jpg
    float x = 0, y = 0;          // centre of the frame
    float width = 0, height = 0; // untrimmed frame size before scale
    float scaleX = 1, scaleY = 1;
    float rotation = 0; // degrees, counter-clockwise about the centre
    Color color;
    bool operator==(const DrawSprite&) const = default;
};

enum class TextAlign { Left, Center, Right };

struct DrawText {
    std::string text;   // UTF-8; '\n' starts a new line
    float x = 0, y = 0; // anchor: the alignment point of the first line's middle
    float size = 32;    // line height in stage units
    Color color;
    bool bold = false;
    bool shadow = true; // the soft drop shadow of the game's text
    TextAlign align = TextAlign::Center;
    bool operator==(const DrawText&) const = default;
};

struct DrawLine {
    std::vector<Vec2> points;
    std::vector<Color> colors; // one per point; blended along each segment
    float width = 10;
    std::string image; // texture repeated along the line; empty means plain colour
    bool operator==(const DrawLine&) const = default;
};

struct DrawItem {
    float z = 0; // larger is farther away; the list arrives sorted far to near
    std::variant<DrawSprite, DrawText, DrawLine> what;
    bool operator==(const DrawItem&) const = default;
};

struct DrawList {
    float stageWidth = 768, stageHeight = 1024;
    Color clear{0.1f, 0.12f, 0.1f, 1};
    std::vector<DrawItem> items;
    // The same picture: a frame whose list equals the last one shown need not be drawn again.
    bool operator==(const DrawList&) const = default;
};

// Where the stage lands on a screen of the given pixel size: a uniform scale, centred, bars on the other
// axis. Screen pixels (origin bottom-left, y up) = offset + stage * scale. The window draws with this and the
// camera's screen-to-stage conversion inverts it, so both sides must use this one function.
struct StageViewport {
    float scale = 1;
    float offsetX = 0, offsetY = 0; // whole pixels, so the bars stay crisp
};

inline StageViewport letterbox(int screenWidth, int screenHeight, float stageWidth, float stageHeight) {
    StageViewport v;
    if (screenWidth <= 0 || screenHeight <= 0 || !(stageWidth > 0) || !(stageHeight > 0) ||
        !std::isfinite(stageWidth) || !std::isfinite(stageHeight))
        return v;
    float sx = static_cast<float>(screenWidth) / stageWidth;
    float sy = static_cast<float>(screenHeight) / stageHeight;
    v.scale = sx < sy ? sx : sy;
    // A bar thinner than one unit of the stage is no bar but a dark line along the edge (a phone whose shape
    // gives a stage of 1706.67 units gets 1706): the stage is scaled to cover the screen instead, and less
    // than a unit of it goes past the edge.
    const float bar = sx < sy ? static_cast<float>(screenHeight) - stageHeight * sx
                              : static_cast<float>(screenWidth) - stageWidth * sy;
    if (bar > 0 && bar < v.scale) v.scale = sx < sy ? sy : sx;
    // Truncation of a finite half-bar is well defined; a stage past the edges starts at the corner.
    v.offsetX =
        static_cast<float>(static_cast<int>((static_cast<float>(screenWidth) - stageWidth * v.scale) * 0.5f));
    v.offsetY = static_cast<float>(
        static_cast<int>((static_cast<float>(screenHeight) - stageHeight * v.scale) * 0.5f));
    if (v.offsetX < 0) v.offsetX = 0;
    if (v.offsetY < 0) v.offsetY = 0;
    return v;
}

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    std::int64_t fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    float x = 0, y = 0;           // screen pixels, origin bottom-left, y up
    float deltaX = 0, deltaY = 0; // movement since the last frame, pixels
};

// The keys and pad buttons the game reads, one bit each in InputFrame::keys. The platform maps the machine's
// keys onto them: the arrows and a pad's d-pad turn the aim and move the focus, Return, Space and a pad's A
// confirm, Shift (or a pad's shoulder) makes a turn fine, Tab and a pad's Y move the focus on, F11 and
// Alt+Return switch fullscreen. Escape and a pad's B are the back key (backDown).
enum class GameKey : std::uint32_t {
    Left = 1u << 0,
    Right = 1u << 1,
    Up = 1u << 2,
    Down = 1u << 3,
    Confirm = 1u << 4,
    Fine = 1u << 5,
    Next = 1u << 6,     // Tab
    Previous = 1u << 7, // Shift+Tab
    Fullscreen = 1u << 8,
};
constexpr int kGameKeyCount = 9;

// One frame of input, as the platform saw it. At most one press or release of the mouse button and of each
// touch reaches a frame: a press and release within one frame arrive as a press now and a release next frame.
struct InputFrame {
    int screenWidth = 768, screenHeight = 1024; // pixels
    bool mouseDown = false;                     // button 0 held
    float mouseX = 0, mouseY = 0;               // screen pixels, origin bottom-left, y up
    std::vector<Touch> touches;                 // active touches, first touch first
    bool backDown = false;                      // the back key (Escape) held
    std::uint32_t keys = 0;                     // GameKey bits held
    float aimAxis = 0; // a pad's stick across, -1 (left) to 1 (right), dead zone removed
    float wheel = 0;   // scrolled this frame: lines, positive away from the player (up)
    bool held(GameKey k) const { return (keys & static_cast<std::uint32_t>(k)) != 0; }
    bool quit = false; // the window was closed
};

// Sound: short clips and looping music, by file name under <assets>/sounds.
using SoundId = std::int32_t;

class Platform {
  public:
    virtual ~Platform() = default;
    // Gathers this frame's input; returns false when the platform cannot go on.
    virtual bool pollInput(InputFrame& frame) = 0;
    virtual void render(const DrawList& list) = 0;
    // Seconds since the platform started, unaffected by the game.
    virtual double realSeconds() = 0;
    // Sleeps until the next frame is due at the given rate (the headless platform returns at once).
    virtual void waitFrame(int framesPerSecond) = 0;
    // The drawable size in pixels.
    virtual int screenWidth() = 0;
    virtual int screenHeight() = 0;

    // Starts a sound; returns an id for later calls, or -1 when it could not play.
    virtual SoundId playSound(const std::string& file, float volume, bool loop) = 0;
    virtual void setSoundVolume(SoundId id, float volume) = 0;
    virtual void setSoundPaused(SoundId id, bool paused) = 0;
    virtual void stopSound(SoundId id) = 0;
    virtual bool soundPlaying(SoundId id) = 0;

    // Fullscreen (desktop fullscreen, the stage letterboxed as in a window). The browser's page asks for it
    // itself, so there the game leaves it alone.
    virtual bool fullscreen() { return false; }
    virtual void setFullscreen(bool /*on*/) {}

    // Whether the game may end itself (a Quit button, quit on the back key): a browser page cannot close
    // itself.
    virtual bool canQuit() { return true; }

    // The system's clipboard, for a level's share code: false (or empty) where there is none.
    virtual bool setClipboardText(const std::string& /*text*/) { return false; }
    virtual std::string clipboardText() { return {}; }
};

} // namespace bg
