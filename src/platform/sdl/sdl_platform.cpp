// sdl_platform.cpp -- window and renderer lifetime, input polling, fullscreen, the frame clock, screenshots
// and sound.
#include "platform/sdl/sdl_platform.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <type_traits>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dirent.h>
#include <dlfcn.h>
#endif

#include "base/log.hpp"
#include "platform/sdl/sdl_draw.hpp"
#include "platform/sdl/sdl_input.hpp"
#include "platform/sdl/sdl_sound.hpp"
#include "platform/sdl/sdl_text.hpp"
#include "platform/sdl/sdl_textures.hpp"

namespace bg {

namespace {

constexpr int kWindowWidth = 576, kWindowHeight = 768;

// The render driver the window uses (for the GPU: the one named by SDL_RENDER_DRIVER, else the first SDL
// lists; else SDL's software renderer) and the window flag that driver needs. A window made without that
// flag is destroyed and made again when the renderer is created: a second window that flashes on the screen,
// and a slower start.
struct DriverChoice {
    int index = -1; // -1: let SDL choose
    Uint32 windowFlag = 0;
};

int driverIndex(const char* name) {
    const int count = SDL_GetNumRenderDrivers();
    for (int i = 0; i < count; ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name && SDL_strcasecmp(name, info.name) == 0)
            return i;
    }
    return -1;
}

DriverChoice chooseDriver(bool software) {
    DriverChoice out;
    if (software) {
        out.index = driverIndex("software");
        return out;
    }
    const char* wanted = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const int count = SDL_GetNumRenderDrivers();
    for (int i = 0; i < count; ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) != 0 || !info.name) continue;
        const std::string name = info.name;
        if (wanted && *wanted && SDL_strcasecmp(wanted, info.name) != 0) continue;
        out.index = i;
        if (name == "opengl" || name == "opengles2" || name == "opengles") out.windowFlag = SDL_WINDOW_OPENGL;
#if SDL_VERSION_ATLEAST(2, 0, 14)
        else if (name == "metal")
            out.windowFlag = SDL_WINDOW_METAL;
#endif
        break;
    }
    return out;
}

bool envOn(const char* name) {
    const char* v = std::getenv(name);
    return v && *v && std::strcmp(v, "0") != 0 && SDL_strcasecmp(v, "false") != 0;
}

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// Whether the X server offers direct rendering (DRI3, DRI2, or NVIDIA's own GLX): without it every GL
// context on it is a software rasteriser. Asked through the X library SDL has loaded already, without any
// GL driver. Unknown (no X library) counts as offering it.
bool xServerRendersDirectly() {
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!x11) x11 = dlopen("libX11.so.6", RTLD_LAZY);
    if (!x11) return true;
    using OpenDisplay = void* (*)(const char*);
    using CloseDisplay = int (*)(void*);
    using QueryExtension = int (*)(void*, const char*, int*, int*, int*);
    auto open = reinterpret_cast<OpenDisplay>(dlsym(x11, "XOpenDisplay"));
    auto close = reinterpret_cast<CloseDisplay>(dlsym(x11, "XCloseDisplay"));
    auto query = reinterpret_cast<QueryExtension>(dlsym(x11, "XQueryExtension"));
    bool direct = true;
    if (open && close && query) {
        if (void* display = open(nullptr)) {
            int opcode = 0, event = 0, error = 0;
            direct = false;
            for (const char* ext : {"DRI3", "DRI2", "NV-GLX"})
                if (query(display, ext, &opcode, &event, &error)) direct = true;
            close(display);
        }
    }
    dlclose(x11);
    return direct;
}

// Whether the kernel shows a GPU at all (a DRM render node or card, or NVIDIA's device).
bool gpuDevice() {
    bool found = false;
    if (DIR* d = opendir("/dev/dri")) {
        while (dirent* e = readdir(d))
            if (std::strncmp(e->d_name, "renderD", 7) == 0 || std::strncmp(e->d_name, "card", 4) == 0)
                found = true;
        closedir(d);
    }
    FILE* nv = std::fopen("/dev/nvidia0", "rb");
    if (nv) {
        std::fclose(nv);
        found = true;
    }
    return found;
}
#endif

// Whether this display can only give a software GL driver, found without loading one. Where it cannot
// tell, it says no, and the GL renderer's own name decides once it is made.
bool displayWithoutGpu() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    if (envOn("LIBGL_ALWAYS_SOFTWARE")) return true;
    if (const char* gallium = std::getenv("GALLIUM_DRIVER"))
        if (softwareGlRenderer(gallium)) return true;
    const char* video = SDL_GetCurrentVideoDriver();
    if (!video) return false;
    const std::string v = video;
    if (v == "dummy" || v == "offscreen") return true;
#if defined(__linux__)
    if (v == "x11") return !xServerRendersDirectly();
    if (v == "wayland" || v == "kmsdrm") return !gpuDevice();
#endif
    return false;
#endif
}

#if defined(_WIN32)
#define BG_GL_CALL __stdcall
#else
#define BG_GL_CALL
#endif

// GL_RENDERER of the GL context a renderer made current, or "".
std::string currentGlRenderer() {
    if (!SDL_GL_GetCurrentContext()) return "";
    using GetString = const unsigned char*(BG_GL_CALL*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return "";
    const unsigned char* name = getString(0x1F01); // GL_RENDERER
    return name ? reinterpret_cast<const char*>(name) : "";
}

SDL_Renderer* createRenderer(SDL_Window* window, int index) {
    const Uint32 tries[] = {SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC, SDL_RENDERER_ACCELERATED};
    for (Uint32 flags : tries)
        if (SDL_Renderer* r = SDL_CreateRenderer(window, index, flags)) return r;
    return nullptr;
}

// The window's size: the game's 3:4 default, BG_WINDOW_SIZE ("WIDTHxHEIGHT", for tools that look at the game
// at a given density) when set, and never larger than the screen can show, so that the first size is the
// one it keeps.
void windowSize(int& w, int& h) {
    w = kWindowWidth;
    h = kWindowHeight;
    if (const char* env = std::getenv("BG_WINDOW_SIZE")) {
        int ew = 0, eh = 0;
        if (std::sscanf(env, "%dx%d", &ew, &eh) == 2 && ew >= 64 && eh >= 64 && ew <= 8192 && eh <= 8192) {
            w = ew;
            h = eh;
            return;
        }
    }
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && usable.w > 0) {
        // Room for the title bar and the panels the desktop keeps.
        const int room = usable.h - 64;
        if (room < h && room >= 256) {
            h = room;
            w = room * 3 / 4;
        }
    }
}

} // namespace

bool parseDrawingWay(const std::string& text, DrawingWay& out) {
    if (text.empty() || text == "auto")
        out = DrawingWay::Automatic;
    else if (text == "gpu")
        out = DrawingWay::Gpu;
    else if (text == "software")
        out = DrawingWay::Software;
    else
        return false;
    return true;
}

bool softwareGlRenderer(const std::string& glRenderer) {
    std::string s = glRenderer;
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader", "swr",
                             "lavapipe", "gdi generic", "microsoft basic render"})
        if (s.find(name) != std::string::npos) return true;
    return false;
}

SdlPlatform::SdlPlatform(std::string assetDir, DrawingWay way) : assetDir_(std::move(assetDir)) {
#if defined(__GLIBC__)
    // Pictures are decoded into large blocks that are freed once uploaded. By default the C library raises
    // its threshold for giving such blocks their own pages to the largest one freed so far, so that the next
    // pictures' blocks come from the heap and stay resident after they are freed (7 MiB in a level). A fixed
    // threshold hands them back to the system.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
#endif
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
    imageStarted_ = (IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) & IMG_INIT_PNG) != 0;
    if (!imageStarted_) errorLog(std::string("PNG loading unavailable: ") + IMG_GetError());
    ttfStarted_ = TTF_Init() == 0;
    if (!ttfStarted_) errorLog(std::string("Text unavailable: ") + TTF_GetError());

    if (way == DrawingWay::Automatic) {
        if (const char* env = std::getenv("BG_RENDERER"))
            if (!parseDrawingWay(env, way))
                errorLog(std::string("BG_RENDERER: not gpu, software or auto: ") + env);
    }
    software_ = way == DrawingWay::Software || (way == DrawingWay::Automatic && displayWithoutGpu());
    // The software renderer draws into the window's own pixels, pushed to the display as they are (no GL
    // context to present them through, so no GL driver is loaded at all).
    if (software_) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const DriverChoice driver = chooseDriver(software_);
    int width = 0, height = 0;
    windowSize(width, height);
    window_ = SDL_CreateWindow("Bubble Grove", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | driver.windowFlag);
    if (!window_ && driver.windowFlag) {
        // No such context on this display after all: a plain window for the software renderer.
        window_ = SDL_CreateWindow("Bubble Grove", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                   height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    }
    if (!window_) {
        error_ = std::string("No window: ") + SDL_GetError();
        errorLog(error_);
        return;
    }
    SDL_SetWindowMinimumSize(window_, 192, 256);
    if (software_) {
        renderer_ = SDL_CreateRenderer(window_, driver.index, SDL_RENDERER_SOFTWARE);
    } else if (!driver.windowFlag || (SDL_GetWindowFlags(window_) & driver.windowFlag)) {
        renderer_ = createRenderer(window_, driver.index);
        glRenderer_ = currentGlRenderer();
        if (renderer_ && way == DrawingWay::Automatic && softwareGlRenderer(glRenderer_)) {
            // A GL driver after all, but one that rasterises on the processor: the software renderer draws
            // the same picture for a fraction of its cost.
            debugLog("GL renderer " + glRenderer_ + " draws in software: using SDL's software renderer");
            SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            software_ = true;
        }
    }
    // Whatever the driver, the software renderer draws into any window.
    if (!renderer_) {
        renderer_ = SDL_CreateRenderer(window_, driverIndex("software"), SDL_RENDERER_SOFTWARE);
        if (renderer_) software_ = true;
    }
    if (!renderer_) {
        error_ = std::string("No renderer: ") + SDL_GetError();
        errorLog(error_);
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // Text input would raise an on-screen keyboard or an IME on some systems; the game takes no typing.
    SDL_StopTextInput();
    debugLog("Renderer: " + rendererName() + (glRenderer_.empty() ? "" : " (" + glRenderer_ + ")"));

#ifdef __EMSCRIPTEN__
    // In a page the browser composites the canvas itself, and drawing into a texture and copying it out cost
    // WebGL more than it saved: the page held fewer than its 30 frames a second with it. Unchanged frames are
    // still not drawn at all.
    frameCacheEnabled_ = false;
#endif
    textures_ = std::make_unique<TextureCache>(renderer_, assetDir_ + "/sprites", software_);
    text_ = std::make_unique<TextPainter>(renderer_, assetDir_ + "/fonts");
    sound_ = std::make_unique<SoundMixer>(assetDir_ + "/sounds");
    input_ = std::make_unique<InputTracker>();
}

SdlPlatform::~SdlPlatform() {
    // Everything that holds SDL objects goes before the renderer, the window and the libraries.
    if (cache_) SDL_DestroyTexture(cache_);
    sound_.reset();
    text_.reset();
    textures_.reset();
    input_.reset();
    for (auto& [id, pad] : pads_)
        SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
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

std::string SdlPlatform::pictureDensity() const {
    return textures_ ? textures_->density() : std::string();
}

void SdlPlatform::startPads() {
    if (padsTried_ || !sdlStarted_) return;
    padsTried_ = true;
    // Pads through SDL's game-controller layer and the mapping database built into SDL (extended by a
    // gamecontrollerdb.txt named in SDL_GAMECONTROLLERCONFIG_FILE, which SDL reads itself). Plugged in or out
    // at any time: SDL reports every pad, those present at the start included, as added.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
        padsStarted_ = true;
    else
        debugLog(std::string("No game controllers: ") + SDL_GetError());
}

bool SdlPlatform::audioOpen() const {
    return sound_ && sound_->open();
}

void SdlPlatform::cancelTouch(std::int64_t fingerId) {
    if (input_) input_->markCancelled(fingerId);
}

bool SdlPlatform::pollInput(InputFrame& frame) {
    if (sound_) sound_->pump(); // music tracks decoded meanwhile start now
    if (!ok()) return false;
    // The pads are looked for once the first frame is up (or a second has passed without one).
    if (!padsTried_ && (rendered_ || realSeconds() > 1.0)) startPads();
    ScreenMapping screen;
    SDL_GetWindowSize(window_, &screen.windowWidth, &screen.windowHeight);
    SDL_GetRendererOutputSize(renderer_, &screen.drawableWidth, &screen.drawableHeight);
    if (screen.windowWidth <= 0 || screen.windowHeight <= 0) screen.windowWidth = screen.windowHeight = 1;
    if (screen.drawableWidth <= 0 || screen.drawableHeight <= 0)
        screen.drawableWidth = screen.drawableHeight = 1;

    input_->beginFrame();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
             e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
             e.window.event == SDL_WINDOWEVENT_MAXIMIZED))
            redrawNeeded_ = true;
        if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) {
            // The kept frame's texture lost its pixels.
            redrawNeeded_ = true;
            cacheValid_ = false;
        }
        if (e.type == SDL_CONTROLLERDEVICEADDED) {
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                if (pads_.count(id))
                    SDL_GameControllerClose(pad);
                else
                    pads_[id] = pad;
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

bool SdlPlatform::readFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    if (!ok() || !rendered_) return false;
    // What was presented is gone from the back buffer: the kept frame is shown again, or, without one, the
    // same list drawn again gives the same pixels.
    const FrameStats shown = frame_;
    if (software_ && frameCacheEnabled_ && cacheValid_) {
        // The window's pixels are the frame.
    } else if (cache_ && cacheValid_) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_RenderCopy(renderer_, cache_, nullptr, nullptr);
    } else {
        drawList(lastList_, nullptr);
    }
    frame_ = shown;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    if (width <= 0 || height <= 0) return false;
    rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) != 0) {
        errorLog(std::string("Could not read the frame: ") + SDL_GetError());
        return false;
    }
    // The window has no transparency; whatever the back buffer's alpha holds is not part of the picture.
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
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
    // One sleep to the microsecond (SDL_Delay counts whole milliseconds, and waiting out the fraction in
    // naps of nothing kept the processor busy for a good part of every frame).
    const double remaining = frameDue_ - now;
    std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long long>(remaining * 1.0e6)));
}

bool SdlPlatform::fullscreen() {
    return window_ &&
           (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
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

bool SdlPlatform::setClipboardText(const std::string& text) {
    return SDL_SetClipboardText(text.c_str()) == 0;
}

std::string SdlPlatform::clipboardText() {
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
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

bool SdlPlatform::soundPlaying(SoundId id) {
    return sound_ && sound_->playing(id);
}

} // namespace bg
