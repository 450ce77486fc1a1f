// sdl_platform.cpp -- window and renderer lifetime, the letterboxed frame, the frame clock and screenshots.
#include "platform/sdl/sdl_platform.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdlib>
#include <type_traits>

#include "engine/log.hpp"
#include "platform/sdl/sdl_draw.hpp"
#include "platform/sdl/sdl_input.hpp"
#include "platform/sdl/sdl_sound.hpp"
#include "platform/sdl/sdl_text.hpp"
#include "platform/sdl/sdl_textures.hpp"

namespace bg {

namespace {

constexpr int kWindowWidth = 576, kWindowHeight = 768;

SDL_Renderer* createRenderer(SDL_Window* window) {
    const Uint32 tries[] = {SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC, SDL_RENDERER_ACCELERATED,
                            SDL_RENDERER_SOFTWARE};
    for (Uint32 flags : tries)
        if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags)) return r;
    return nullptr;
}

} // namespace

SdlPlatform::SdlPlatform(std::string assetDir) : assetDir_(std::move(assetDir)) {
    // One finger is one pointer: no mouse made from touches, no touches made from the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
#ifdef SDL_HINT_WINDOWS_DPI_AWARENESS
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
#endif

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        error_ = std::string("SDL could not start: ") + SDL_GetError();
        errorLog(error_);
        return;
    }
    sdlStarted_ = true;
    counterStart_ = SDL_GetPerformanceCounter();
    counterFrequency_ = static_cast<double>(SDL_GetPerformanceFrequency());
    // Pads through SDL's game-controller layer and the mapping database built into SDL (extended by a
    // gamecontrollerdb.txt named in SDL_GAMECONTROLLERCONFIG_FILE, which SDL reads itself). Plugged in or out
    // at any time: SDL reports every pad, those present at the start included, as added.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) padsStarted_ = true;
    else debugLog(std::string("No game controllers: ") + SDL_GetError());
    imageStarted_ = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
    if (!imageStarted_) errorLog(std::string("PNG loading unavailable: ") + IMG_GetError());
    ttfStarted_ = TTF_Init() == 0;
    if (!ttfStarted_) errorLog(std::string("Text unavailable: ") + TTF_GetError());

    window_ = SDL_CreateWindow("Bubble Grove", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWindowWidth,
                               kWindowHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error_ = std::string("No window: ") + SDL_GetError();
        errorLog(error_);
        return;
    }
    SDL_SetWindowMinimumSize(window_, 192, 256);
    renderer_ = createRenderer(window_);
    if (!renderer_) {
        error_ = std::string("No renderer: ") + SDL_GetError();
        errorLog(error_);
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // Text input would raise an on-screen keyboard or an IME on some systems; the game takes no typing.
    SDL_StopTextInput();
    debugLog("Renderer: " + rendererName());

    textures_ = std::make_unique<TextureCache>(renderer_, assetDir_ + "/sprites");
    text_ = std::make_unique<TextPainter>(renderer_, assetDir_ + "/fonts");
    sound_ = std::make_unique<SoundMixer>(assetDir_ + "/sounds");
    input_ = std::make_unique<InputTracker>();
}

SdlPlatform::~SdlPlatform() {
    // Everything that holds SDL objects goes before the renderer, the window and the libraries.
    sound_.reset();
    text_.reset();
    textures_.reset();
    input_.reset();
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
    pads_.clear();
    if (padsStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (ttfStarted_) TTF_Quit();
    if (imageStarted_) IMG_Quit();
    if (sdlStarted_) SDL_Quit();
}

std::string SdlPlatform::rendererName() const {
    SDL_RendererInfo info;
    if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return "";
    return info.name;
}

bool SdlPlatform::audioOpen() const { return sound_ && sound_->open(); }

void SdlPlatform::cancelTouch(std::int64_t fingerId) {
    if (input_) input_->markCancelled(fingerId);
}

bool SdlPlatform::pollInput(InputFrame& frame) {
    if (!ok()) return false;
    ScreenMapping screen;
    SDL_GetWindowSize(window_, &screen.windowWidth, &screen.windowHeight);
    SDL_GetRendererOutputSize(renderer_, &screen.drawableWidth, &screen.drawableHeight);
    if (screen.windowWidth <= 0 || screen.windowHeight <= 0) screen.windowWidth = screen.windowHeight = 1;
    if (screen.drawableWidth <= 0 || screen.drawableHeight <= 0) screen.drawableWidth = screen.drawableHeight = 1;

    input_->beginFrame();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_CONTROLLERDEVICEADDED) {
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                if (pads_.count(id)) SDL_GameControllerClose(pad);
                else pads_[id] = pad;
                const char* name = SDL_GameControllerName(pad);
                debugLog(std::string("Game controller: ") + (name ? name : "unnamed"));
            }
            continue;
        }
        if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
            auto it = pads_.find(e.cdevice.which);
            if (it != pads_.end()) {
                SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
                pads_.erase(it);
                input_->releasePads();
            }
            continue;
        }
        input_->handle(e, screen);
    }
    input_->forgetCancelMarks();
    input_->fill(frame);
    frame.screenWidth = screen.drawableWidth;
    frame.screenHeight = screen.drawableHeight;
    return true;
}

void SdlPlatform::drawList(const DrawList& list) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (w <= 0 || h <= 0) return;

    PixelMap map;
    map.view = letterbox(w, h, list.stageWidth, list.stageHeight);
    map.drawableHeight = h;
    // The stage's pixel rectangle; nothing is drawn into the bars around it.
    int left = static_cast<int>(map.view.offsetX);
    int right = static_cast<int>(std::lround(map.view.offsetX + list.stageWidth * map.view.scale));
    int bottom = static_cast<int>(map.view.offsetY);
    int top = static_cast<int>(std::lround(map.view.offsetY + list.stageHeight * map.view.scale));
    if (right > w) right = w;
    if (top > h) top = h;
    SDL_Rect stage{left, h - top, right - left, top - bottom};
    if (stage.w <= 0 || stage.h <= 0) return;
    SDL_RenderSetClipRect(renderer_, &stage);
    SDL_SetRenderDrawColor(renderer_, colorByte(list.clear.r), colorByte(list.clear.g), colorByte(list.clear.b),
                           255);
    SDL_RenderFillRect(renderer_, &stage);

    for (const DrawItem& item : list.items) {
        std::visit(
            [&](const auto& what) {
                using T = std::decay_t<decltype(what)>;
                if constexpr (std::is_same_v<T, DrawSprite>) drawSprite(renderer_, *textures_, map, what);
                else if constexpr (std::is_same_v<T, DrawText>) text_->draw(what, map);
                else drawLine(renderer_, *textures_, map, what);
            },
            item.what);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlPlatform::render(const DrawList& list) {
    if (!ok()) return;
    drawList(list);
    SDL_RenderPresent(renderer_);
    text_->endFrame();
    lastList_ = list;
    rendered_ = true;
}

bool SdlPlatform::readFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    if (!ok() || !rendered_) return false;
    // What was presented is gone from the back buffer; drawing the same list again gives the same pixels.
    drawList(lastList_);
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    if (width <= 0 || height <= 0) return false;
    rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) != 0) {
        errorLog(std::string("Could not read the frame: ") + SDL_GetError());
        return false;
    }
    // The window has no transparency; whatever the back buffer's alpha holds is not part of the picture.
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

bool SdlPlatform::saveScreenshot(const std::string& pngPath) {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    if (!readFrame(rgba, w, h)) return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    bool saved = IMG_SavePNG(s, pngPath.c_str()) == 0;
    if (!saved) errorLog("Could not save " + pngPath + ": " + IMG_GetError());
    SDL_FreeSurface(s);
    return saved;
}

double SdlPlatform::realSeconds() {
    if (!sdlStarted_) return 0;
    return static_cast<double>(SDL_GetPerformanceCounter() - counterStart_) / counterFrequency_;
}

void SdlPlatform::waitFrame(int framesPerSecond) {
    if (framesPerSecond <= 0 || !sdlStarted_) return;
    double period = 1.0 / framesPerSecond;
    double now = realSeconds();
    if (cadenceFps_ != framesPerSecond) {
        cadenceFps_ = framesPerSecond;
        frameDue_ = now;
    }
    // Frames are due on a fixed grid, so the sleep's own inaccuracy never adds up.
    frameDue_ += period;
    if (now >= frameDue_) {
        // Late. Within a frame, the next one comes sooner to get back on the grid; further behind, the grid
        // restarts from now rather than rushing frames to catch up.
        if (now - frameDue_ > period) frameDue_ = now;
        return;
    }
    double remaining = frameDue_ - now;
    SDL_Delay(static_cast<Uint32>(remaining * 1000.0));
    // SDL_Delay counts whole milliseconds; the last fraction is waited out in short naps.
    while (realSeconds() < frameDue_) SDL_Delay(0);
}

bool SdlPlatform::fullscreen() {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void SdlPlatform::setFullscreen(bool on) {
    if (!window_ || on == fullscreen()) return;
#ifdef __EMSCRIPTEN__
    // The page asks the browser itself, from the key's own event: only that counts as the player's wish.
    (void)on;
#else
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        errorLog(std::string("Fullscreen unavailable: ") + SDL_GetError());
#endif
}

int SdlPlatform::screenWidth() {
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlPlatform::screenHeight() {
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

SoundId SdlPlatform::playSound(const std::string& file, float volume, bool loop) {
    return sound_ ? sound_->play(file, volume, loop) : -1;
}

void SdlPlatform::setSoundVolume(SoundId id, float volume) {
    if (sound_) sound_->setVolume(id, volume);
}

void SdlPlatform::setSoundPaused(SoundId id, bool paused) {
    if (sound_) sound_->setPaused(id, paused);
}

void SdlPlatform::stopSound(SoundId id) {
    if (sound_) sound_->stop(id);
}

bool SdlPlatform::soundPlaying(SoundId id) { return sound_ && sound_->playing(id); }

} // namespace bg
