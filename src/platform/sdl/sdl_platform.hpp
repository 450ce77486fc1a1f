// sdl_platform.hpp -- the desktop backend: one SDL2 window that draws the draw list, plays sounds, reads
// input.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.hpp"
#include "platform/sdl/sdl_draw.hpp"

#include <SDL.h>

namespace bg {

class TextureCache;
class TextPainter;
class SoundMixer;
class InputTracker;

// How the window draws: through the GPU (SDL's GL, GLES or Metal renderer), or with SDL's software renderer
// straight into the window's pixels. Where there is no GPU, a software GL driver (Mesa's llvmpipe under a
// virtual X server, in a VM without 3D) costs several times the processor and memory of the software
// renderer for the same picture, so the automatic choice draws in software there.
enum class DrawingWay { Automatic, Gpu, Software };

// "gpu", "software" or "auto"/"" (Automatic); false for anything else.
bool parseDrawingWay(const std::string& text, DrawingWay& out);
// Whether a GL driver's renderer string names a software rasteriser (llvmpipe, softpipe, swrast, ...).
bool softwareGlRenderer(const std::string& glRenderer);

class SdlPlatform : public Platform {
  public:
    // Opens the window. Sprites, fonts and sounds are read from under assetDir. When SDL cannot give a window
    // and a renderer, ok() is false, the reason is in error() and in the error log, and pollInput returns
    // false. An Automatic way follows BG_RENDERER ("gpu" or "software") when set, else draws in software
    // when the display has no GPU (see DrawingWay).
    explicit SdlPlatform(std::string assetDir, DrawingWay way = DrawingWay::Automatic);
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    SDL_Window* window() const { return window_; }
    // The density set the pictures are loaded from ("1x", "1.5x", "2x"; "" for the sprites themselves).
    std::string pictureDensity() const;
    const std::string& error() const { return error_; }
    const std::string& assetDir() const { return assetDir_; }
    // The SDL render driver in use ("opengl", "software", ...), for the log and for tests.
    std::string rendererName() const;
    // Whether the window draws with SDL's software renderer.
    bool softwareDrawing() const { return software_; }
    // What a GL renderer reported as its GL_RENDERER ("" without GL).
    const std::string& glRenderer() const { return glRenderer_; }
    // Whether a sound device opened; without one every sound call quietly does nothing.
    bool audioOpen() const;
    // The system took this finger's gesture: its release, already on its way, cancels the touch instead.
    void cancelTouch(std::int64_t fingerId);

    // Platform. The window's close button sets InputFrame::quit (and keeps it set); pollInput still
    // returns true then, false only without a window.
    bool pollInput(InputFrame& frame) override;
    void render(const DrawList& list) override;
    double realSeconds() override;
    void waitFrame(int framesPerSecond) override;
    int screenWidth() override;
    int screenHeight() override;
    bool fullscreen() override;
    void setFullscreen(bool on) override;
    bool setClipboardText(const std::string& text) override;
    std::string clipboardText() override;
    // The pads open now.
    std::size_t padCount() const { return pads_.size(); }
    // Whether the pads' subsystem has started: after the first frame is shown, since looking for the
    // devices takes a while and no pad is read before the first frame anyway.
    bool padsStarted() const { return padsStarted_; }

    SoundId playSound(const std::string& file, float volume, bool loop) override;
    void setSoundVolume(SoundId id, float volume) override;
    void setSoundPaused(SoundId id, bool paused) override;
    void stopSound(SoundId id) override;
    bool soundPlaying(SoundId id) override;

    // The last rendered frame as RGBA bytes, top row first, the whole drawable (bars included).
    // False before the first frame. May be called between frames.
    bool readFrame(std::vector<std::uint8_t>& rgba, int& width, int& height);
    // The same frame written as a PNG file.
    bool saveScreenshot(const std::string& pngPath);

    // What the last render call drew: a debug statistic of the frame's fill.
    struct FrameStats {
        bool presented = false; // false: the picture was unchanged and nothing was drawn
        double pixels = 0;      // pixels painted (every copy's area inside the stage, the clear and the bars)
        double windowPixels = 0; // the drawable's area
        int items = 0;           // items drawn
        int hidden = 0;          // sprites not drawn because a nearer opaque picture covers them
        int regions = 0;         // changed regions redrawn into the kept frame; 0: the whole frame was drawn
    };
    const FrameStats& lastFrame() const { return frame_; }
    // The threads the pictures new in the last render call were decoded on (0: it had none new).
    int lastPictureThreads() const { return pictureThreads_; }
    // Whether frames are kept and only their changed regions redrawn (on unless turned off, e.g. by a test
    // that compares both ways).
    void setFrameCache(bool on);

  private:
    void startPads();
    // Draws the whole list, or only inside `regions` (pixels) when given.
    void drawList(const DrawList& list, const std::vector<SDL_Rect>* regions);
    PixelMap mapFor(const DrawList& list, int w, int h) const;
    SDL_Rect itemBox(const DrawItem& item, const PixelMap& map);
    // The regions where `list` differs from the frame shown; false when it is better drawn whole.
    bool changedRegions(const DrawList& list, const PixelMap& map, std::vector<SDL_Rect>& out);

    std::string assetDir_;
    std::string error_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool sdlStarted_ = false, imageStarted_ = false, ttfStarted_ = false, padsStarted_ = false,
         padsTried_ = false;
    bool software_ = false;
    std::string glRenderer_;
    std::map<std::int32_t, void*> pads_; // SDL_GameController by joystick instance id
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<TextPainter> text_;
    std::unique_ptr<SoundMixer> sound_;
    std::unique_ptr<InputTracker> input_;
    // The frame on screen, kept so that a screenshot between frames draws exactly it again.
    DrawList lastList_;
    bool rendered_ = false;
    bool redrawNeeded_ = false;
    int shownWidth_ = 0, shownHeight_ = 0;
    FrameStats frame_;
    std::vector<char> hidden_;
    std::vector<SDL_FRect> covers_;
    std::vector<SDL_Rect> boxes_, lastBoxes_; // each item's pixels, this frame's and the shown frame's
    std::vector<std::string> newPictures_;    // the pictures a frame draws that are not loaded yet
    int pictureThreads_ = 0;
    SDL_Texture* cache_ = nullptr;
    bool cacheValid_ = false;
    bool frameCacheEnabled_ = true;
    std::uint64_t counterStart_ = 0;
    double counterFrequency_ = 1;
    double frameDue_ = 0;
    int cadenceFps_ = 0;
};

} // namespace bg
