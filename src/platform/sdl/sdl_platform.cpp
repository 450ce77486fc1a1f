// sdl_platform.cpp -- window and renderer lifetime, the letterboxed frame, the frame clock and screenshots.
#include "platform/sdl/sdl_platform.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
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

// The render driver SDL would pick (the one named by SDL_RENDER_DRIVER, else the first it lists) and the
// window flag that driver needs. A window made without that flag is destroyed and made again when the
// renderer is created: a second window that flashes on the screen, and a slower start.
struct DriverChoice {
    int index = -1; // -1: let SDL choose
    Uint32 windowFlag = 0;
};

DriverChoice chooseDriver() {
    DriverChoice out;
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
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
        padsStarted_ = true;
    else
        debugLog(std::string("No game controllers: ") + SDL_GetError());
    imageStarted_ = (IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) & IMG_INIT_PNG) != 0;
    if (!imageStarted_) errorLog(std::string("PNG loading unavailable: ") + IMG_GetError());
    ttfStarted_ = TTF_Init() == 0;
    if (!ttfStarted_) errorLog(std::string("Text unavailable: ") + TTF_GetError());

    const DriverChoice driver = chooseDriver();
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
    if (!driver.windowFlag || (SDL_GetWindowFlags(window_) & driver.windowFlag))
        renderer_ = createRenderer(window_, driver.index);
    // Whatever the driver, the software renderer draws into any window.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error_ = std::string("No renderer: ") + SDL_GetError();
        errorLog(error_);
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // Text input would raise an on-screen keyboard or an IME on some systems; the game takes no typing.
    SDL_StopTextInput();
    debugLog("Renderer: " + rendererName());

#ifdef __EMSCRIPTEN__
    // In a page the browser composites the canvas itself, and drawing into a texture and copying it out cost
    // WebGL more than it saved: the page held fewer than its 30 frames a second with it. Unchanged frames are
    // still not drawn at all.
    frameCacheEnabled_ = false;
#endif
    textures_ = std::make_unique<TextureCache>(renderer_, assetDir_ + "/sprites");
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

bool SdlPlatform::audioOpen() const {
    return sound_ && sound_->open();
}

void SdlPlatform::cancelTouch(std::int64_t fingerId) {
    if (input_) input_->markCancelled(fingerId);
}

bool SdlPlatform::pollInput(InputFrame& frame) {
    if (!ok()) return false;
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

namespace {

// Whether an opaque picture drawn into `cover` paints every pixel of `r`: the renderer fills the pixels whose
// centres lie inside a copy's rectangle, so half a pixel at each edge is enough.
bool covers(const SDL_FRect& cover, float x0, float y0, float x1, float y1) {
    return cover.x <= x0 + 0.49f && cover.y <= y0 + 0.49f && cover.x + cover.w >= x1 - 0.49f &&
           cover.y + cover.h >= y1 - 0.49f;
}

bool empty(const SDL_Rect& r) {
    return r.w <= 0 || r.h <= 0;
}

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
    if (empty(a)) return b;
    if (empty(b)) return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

SDL_Rect meet(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return {0, 0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

double area(const SDL_Rect& r) {
    return empty(r) ? 0.0 : double(r.w) * double(r.h);
}

// Whole pixels around a float rectangle, with a pixel to spare for filtering and rounding.
SDL_Rect outward(float x0, float y0, float x1, float y1) {
    if (!(x1 > x0) || !(y1 > y0) || !std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) ||
        !std::isfinite(y1))
        return {0, 0, 0, 0};
    const float lim = 1.0e7f;
    x0 = std::fmax(x0, -lim);
    y0 = std::fmax(y0, -lim);
    x1 = std::fmin(x1, lim);
    y1 = std::fmin(y1, lim);
    const int ix0 = int(std::floor(x0)) - 2, iy0 = int(std::floor(y0)) - 2;
    const int ix1 = int(std::ceil(x1)) + 2, iy1 = int(std::ceil(y1)) + 2;
    return {ix0, iy0, ix1 - ix0, iy1 - iy0};
}

} // namespace

SDL_Rect SdlPlatform::itemBox(const DrawItem& item, const PixelMap& map) {
    if (const auto* sp = std::get_if<DrawSprite>(&item.what)) {
        SDL_FRect r;
        if (!spriteRect(map, *sp, r)) return {0, 0, 0, 0};
        if (std::fmod(sp->rotation, 360.0f) == 0.0f) return outward(r.x, r.y, r.x + r.w, r.y + r.h);
        // Turned: the circle through the corners holds it at any angle.
        const float half = 0.5f * std::sqrt(r.w * r.w + r.h * r.h), cx = r.x + r.w * 0.5f,
                    cy = r.y + r.h * 0.5f;
        return outward(cx - half, cy - half, cx + half, cy + half);
    }
    if (const auto* t = std::get_if<DrawText>(&item.what)) {
        SDL_FRect r;
        if (!text_->bounds(*t, map, r)) return {0, 0, 0, 0};
        return outward(r.x, r.y, r.x + r.w, r.y + r.h);
    }
    const DrawLine& l = std::get<DrawLine>(item.what);
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const Vec2& v : l.points) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) continue;
        const float px = map.px(v.x), py = map.py(v.y);
        x0 = std::fmin(x0, px);
        y0 = std::fmin(y0, py);
        x1 = std::fmax(x1, px);
        y1 = std::fmax(y1, py);
    }
    // Mitred joints reach out at most twice the half width.
    const float reach = map.length(l.width);
    if (!(reach >= 0) || !std::isfinite(reach)) return {0, 0, 0, 0};
    return outward(x0 - reach, y0 - reach, x1 + reach, y1 + reach);
}

PixelMap SdlPlatform::mapFor(const DrawList& list, int w, int h) const {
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
    map.stage = SDL_Rect{left, h - top, right - left, top - bottom};
    return map;
}

void SdlPlatform::drawList(const DrawList& list, const std::vector<SDL_Rect>* regions) {
    frame_ = FrameStats{};
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    frame_.windowPixels = double(w > 0 ? w : 0) * double(h > 0 ? h : 0);
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (w <= 0 || h <= 0) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        return;
    }

    PixelMap map = mapFor(list, w, h);
    map.pixels = &frame_.pixels;
    const SDL_Rect stage = map.stage;
    if (stage.w <= 0 || stage.h <= 0) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        frame_.pixels += frame_.windowPixels;
        return;
    }

    // What an opaque picture hides is not drawn: walking from the nearest item back, a sprite inside the
    // rectangle of a nearer opaque, unturned, untinted-alpha sprite is skipped, and once one covers the whole
    // stage nothing farther is drawn, the stage's clear colour included.
    const std::size_t n = list.items.size();
    hidden_.assign(n, 0);
    covers_.clear();
    std::size_t firstDrawn = 0;
    bool stageCovered = false;
    for (std::size_t k = n; k-- > 0;) {
        const auto* sp = std::get_if<DrawSprite>(&list.items[k].what);
        if (!sp) continue;
        SDL_FRect r;
        if (!spriteRect(map, *sp, r)) continue;
        const bool turned = std::fmod(sp->rotation, 360.0f) != 0.0f;
        if (!turned) {
            bool inside = false;
            for (const SDL_FRect& c : covers_)
                if (covers(c, r.x, r.y, r.x + r.w, r.y + r.h)) {
                    inside = true;
                    break;
                }
            if (inside) {
                hidden_[k] = 1;
                continue;
            }
        }
        if (turned || colorByte(sp->color.a) != 255) continue;
        const TextureCache::Entry& e = textures_->get(sp->image);
        if (!e.texture || !e.opaque) continue;
        if (covers(r, float(stage.x), float(stage.y), float(stage.x + stage.w), float(stage.y + stage.h))) {
            stageCovered = true;
            firstDrawn = k;
            break;
        }
        if (covers_.size() < 16) covers_.push_back(r);
    }

    const auto drawItem = [&](std::size_t k) {
        std::visit(
            [&](const auto& what) {
                using T = std::decay_t<decltype(what)>;
                if constexpr (std::is_same_v<T, DrawSprite>)
                    drawSprite(renderer_, *textures_, map, what);
                else if constexpr (std::is_same_v<T, DrawText>)
                    text_->draw(what, map);
                else
                    drawLine(renderer_, *textures_, map, what);
            },
            list.items[k].what);
    };

    if (regions) {
        // Only the regions that changed; everything else of the cached frame stays as it was.
        for (const SDL_Rect& region : *regions) {
            const SDL_Rect clip = meet(region, stage);
            if (empty(clip)) continue;
            SDL_RenderSetClipRect(renderer_, &clip);
            map.stage = clip;
            if (!stageCovered) {
                SDL_SetRenderDrawColor(renderer_, colorByte(list.clear.r), colorByte(list.clear.g),
                                       colorByte(list.clear.b), 255);
                SDL_RenderFillRect(renderer_, &clip);
                frame_.pixels += area(clip);
            }
            for (std::size_t k = firstDrawn; k < n; ++k) {
                if (hidden_[k] || empty(meet(boxes_[k], clip))) continue;
                ++frame_.items;
                drawItem(k);
            }
        }
        frame_.hidden += int(firstDrawn);
        for (std::size_t k = firstDrawn; k < n; ++k)
            frame_.hidden += hidden_[k];
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }

    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    if (stage.x == 0 && stage.y == 0 && stage.w == w && stage.h == h) {
        // No bars.
    } else if (stageCovered) {
        // Only the bars, the stage is painted over anyway.
        const SDL_Rect bars[4] = {{0, 0, w, stage.y},
                                  {0, stage.y + stage.h, w, h - stage.y - stage.h},
                                  {0, stage.y, stage.x, stage.h},
                                  {stage.x + stage.w, stage.y, w - stage.x - stage.w, stage.h}};
        for (const SDL_Rect& b : bars)
            if (b.w > 0 && b.h > 0) {
                SDL_RenderFillRect(renderer_, &b);
                frame_.pixels += double(b.w) * double(b.h);
            }
    } else {
        SDL_RenderClear(renderer_);
        frame_.pixels += frame_.windowPixels - double(stage.w) * double(stage.h);
    }
    SDL_RenderSetClipRect(renderer_, &stage);
    if (!stageCovered) {
        SDL_SetRenderDrawColor(renderer_, colorByte(list.clear.r), colorByte(list.clear.g),
                               colorByte(list.clear.b), 255);
        SDL_RenderFillRect(renderer_, &stage);
        frame_.pixels += double(stage.w) * double(stage.h);
    }

    for (std::size_t k = firstDrawn; k < n; ++k) {
        if (hidden_[k]) {
            ++frame_.hidden;
            continue;
        }
        ++frame_.items;
        drawItem(k);
    }
    frame_.hidden += int(firstDrawn);
    SDL_RenderSetClipRect(renderer_, nullptr);
}

bool SdlPlatform::changedRegions(const DrawList& list, const PixelMap& map, std::vector<SDL_Rect>& out) {
    out.clear();
    const std::size_t n = list.items.size(), m = lastList_.items.size();
    boxes_.resize(n);
    for (std::size_t k = 0; k < n; ++k)
        boxes_[k] = itemBox(list.items[k], map);
    if (list.stageWidth != lastList_.stageWidth || list.stageHeight != lastList_.stageHeight ||
        !(list.clear == lastList_.clear) || lastBoxes_.size() != m)
        return false;
    // The two lists side by side, in order: an item equal to its counterpart costs nothing; one that changed
    // costs where it was and where it is now; one that came or went (a particle, a new ball), where it is or
    // was. A few items looked ahead find the lists in step again after an insertion or a removal.
    constexpr std::size_t kLookAhead = 8;
    std::vector<SDL_Rect> raw;
    std::size_t i = 0, j = 0; // old, new
    while (i < m || j < n) {
        if (i < m && j < n && lastList_.items[i] == list.items[j]) {
            ++i;
            ++j;
            continue;
        }
        std::size_t gone = 0, came = 0;
        for (std::size_t d = 1; d <= kLookAhead && !gone && !came; ++d) {
            if (j < n && i + d < m && lastList_.items[i + d] == list.items[j])
                gone = d;
            else if (i < m && j + d < n && lastList_.items[i] == list.items[j + d])
                came = d;
        }
        if (gone) {
            for (std::size_t k = 0; k < gone; ++k)
                raw.push_back(lastBoxes_[i + k]);
            i += gone;
        } else if (came) {
            for (std::size_t k = 0; k < came; ++k)
                raw.push_back(boxes_[j + k]);
            j += came;
        } else {
            if (i < m) raw.push_back(lastBoxes_[i++]);
            if (j < n) raw.push_back(boxes_[j++]);
        }
    }
    // Overlapping or nearly touching regions become one, and a frame never draws more than a few.
    for (const SDL_Rect& r : raw) {
        SDL_Rect acc = meet(r, map.stage);
        if (empty(acc)) continue;
        bool merged = true;
        while (merged) {
            merged = false;
            for (std::size_t i = 0; i < out.size(); ++i) {
                const SDL_Rect grown{out[i].x - 8, out[i].y - 8, out[i].w + 16, out[i].h + 16};
                if (!empty(meet(grown, acc))) {
                    acc = unite(acc, out[i]);
                    out.erase(out.begin() + std::ptrdiff_t(i));
                    merged = true;
                    break;
                }
            }
        }
        out.push_back(acc);
    }
    while (out.size() > 8) {
        // The two whose union grows least.
        std::size_t bi = 0, bj = 1;
        double best = INFINITY;
        for (std::size_t i = 0; i < out.size(); ++i)
            for (std::size_t j = i + 1; j < out.size(); ++j) {
                const double grow = area(unite(out[i], out[j])) - area(out[i]) - area(out[j]);
                if (grow < best) {
                    best = grow;
                    bi = i;
                    bj = j;
                }
            }
        out[bi] = unite(out[bi], out[bj]);
        out.erase(out.begin() + std::ptrdiff_t(bj));
    }
    double total = 0;
    for (const SDL_Rect& r : out)
        total += area(r);
    // Most of the stage changed: one whole frame costs less than many pieces.
    return total < 0.6 * area(map.stage);
}

void SdlPlatform::render(const DrawList& list) {
    if (!ok()) return;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // Pictures at the density the window shows the stage at: a resize that crosses a step loads the set
    // nearest the new size, and the whole frame is drawn again from it.
    bool densityChanged = false;
    if (w > 0 && h > 0 && !textures_->densities().empty()) {
        const std::string wanted =
            textures_->nearestDensity(letterbox(w, h, list.stageWidth, list.stageHeight).scale);
        if (wanted != textures_->density()) {
            textures_->setDensity(wanted);
            debugLog("Pictures at " + wanted);
            densityChanged = true;
            cacheValid_ = false;
            redrawNeeded_ = true;
        }
    }
    const bool sameSize = w == shownWidth_ && h == shownHeight_;
    // Nothing moved, faded or changed: the picture on screen is still right, and drawing it again would
    // only spend the processor (or a phone's battery). The window asks again when it was uncovered or
    // resized.
    if (rendered_ && !redrawNeeded_ && sameSize && list == lastList_) {
        frame_ = FrameStats{};
        frame_.windowPixels = double(w) * double(h);
        frame_.presented = false;
        return;
    }
    if (w <= 0 || h <= 0) return;

    // The frame is kept in a texture of the window's size: a frame in which a few things changed redraws only
    // the regions around them and then shows the whole texture.
    if (cache_ && (!sameSize || densityChanged || !frameCacheEnabled_)) {
        SDL_DestroyTexture(cache_);
        cache_ = nullptr;
        cacheValid_ = false;
    }
    const PixelMap map = mapFor(list, w, h);
    // How much changed since the frame shown: a few regions, or (false) so much that the frame is drawn
    // whole.
    std::vector<SDL_Rect> regions;
    const bool few = rendered_ && sameSize && !densityChanged && changedRegions(list, map, regions);
    if (!few) {
        boxes_.resize(list.items.size());
        for (std::size_t k = 0; k < list.items.size(); ++k)
            boxes_[k] = itemBox(list.items[k], map);
    }
    if (few && regions.empty() && !redrawNeeded_) {
        // What changed lies off the stage (a paused level keeps its playfield far out of view): nothing to
        // show.
        frame_ = FrameStats{};
        frame_.windowPixels = double(w) * double(h);
        lastList_ = list;
        lastBoxes_ = boxes_;
        return;
    }
    // The kept frame is used where it pays: a frame with few changes redraws them into it (the first such
    // frame fills it whole) and shows it. A frame in which most things change (a fade, a new screen, a new
    // size or density) is drawn straight to the window, which costs one copy less, and the kept frame is made
    // again when the changes settle: a render target made in the frame that also dropped and reloaded every
    // picture came out black with the GL renderer.
    if (few && !cache_ && frameCacheEnabled_ && SDL_RenderTargetSupported(renderer_)) {
        cache_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        cacheValid_ = false;
        if (cache_) SDL_SetTextureBlendMode(cache_, SDL_BLENDMODE_NONE);
    }
    const bool intoCache = few && cache_ && SDL_SetRenderTarget(renderer_, cache_) == 0;
    const bool partial = intoCache && cacheValid_;
    if (!intoCache) cacheValid_ = false;
    drawList(list, partial ? &regions : nullptr);
    frame_.regions = partial ? int(regions.size()) : 0;
    if (intoCache) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderCopy(renderer_, cache_, nullptr, nullptr);
        frame_.pixels += frame_.windowPixels;
        cacheValid_ = true;
    }
    frame_.presented = true;
    SDL_RenderPresent(renderer_);
    text_->endFrame();
    lastList_ = list;
    lastBoxes_ = boxes_;
    rendered_ = true;
    redrawNeeded_ = false;
    shownWidth_ = w;
    shownHeight_ = h;
}

void SdlPlatform::setFrameCache(bool on) {
    frameCacheEnabled_ = on;
    cacheValid_ = false;
}

bool SdlPlatform::readFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    if (!ok() || !rendered_) return false;
    // What was presented is gone from the back buffer: the kept frame is shown again, or, without one, the
    // same list drawn again gives the same pixels.
    const FrameStats shown = frame_;
    if (cache_ && cacheValid_) {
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
    double remaining = frameDue_ - now;
    SDL_Delay(static_cast<Uint32>(remaining * 1000.0));
    // SDL_Delay counts whole milliseconds; the last fraction is waited out in short naps.
    while (realSeconds() < frameDue_)
        SDL_Delay(0);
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
