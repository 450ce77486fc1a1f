// sdl_frame.cpp -- one frame of the window: the draw list painted with what an opaque picture covers left
// out, the kept frame and the regions of it that changed, and nothing presented when the picture is the same.
#include "platform/sdl/sdl_platform.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "base/log.hpp"
#include "platform/sdl/sdl_draw.hpp"
#include "platform/sdl/sdl_text.hpp"
#include "platform/sdl/sdl_textures.hpp"

namespace bg {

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
        if (!turned && textures_->exactPixels()) TextureCache::snap(textures_->get(sp->image), true, r);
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
    pictureThreads_ = 0;
    if (!ok()) return;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // Pictures at the density the window shows the stage at: a resize that crosses a step loads the set
    // nearest the new size, and the whole frame is drawn again from it.
    bool densityChanged = false;
    if (w > 0 && h > 0) {
        const float scale = letterbox(w, h, list.stageWidth, list.stageHeight).scale;
        const std::string wanted =
            textures_->densities().empty() ? textures_->density() : textures_->nearestDensity(scale);
        if (wanted != textures_->density()) {
            textures_->setDensity(wanted);
            debugLog("Pictures at " + wanted);
            densityChanged = true;
        }
        // Drawn in software, the pictures are resampled to the window's own scale as they load.
        if (textures_->setPixelScale(scale)) densityChanged = true;
        if (densityChanged) {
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
    // The pictures this frame shows for the first time (a new screen's, a new density's) are loaded together
    // before it is drawn, decoded side by side.
    newPictures_.clear();
    for (const DrawItem& item : list.items)
        if (const auto* sp = std::get_if<DrawSprite>(&item.what)) {
            SDL_FRect r;
            if (spriteRect(map, *sp, r) && !textures_->loaded(sp->image)) newPictures_.push_back(sp->image);
        }
    if (!newPictures_.empty()) {
        textures_->load(newPictures_);
        pictureThreads_ = textures_->lastLoadThreads();
    }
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
    if (software_ && frameCacheEnabled_) {
        // In software the window's own pixels keep the frame: the changed regions are drawn into them and
        // only those go to the display (all of it when the window asked to be drawn again).
        const bool partial = few && cacheValid_;
        drawList(list, partial ? &regions : nullptr);
        frame_.regions = partial ? int(regions.size()) : 0;
        frame_.presented = true;
        if (partial && !redrawNeeded_) {
            SDL_RenderFlush(renderer_);
            std::vector<SDL_Rect> shown;
            for (const SDL_Rect& r : regions) {
                const SDL_Rect in = meet(r, SDL_Rect{0, 0, w, h});
                if (!empty(in)) shown.push_back(in);
            }
            if (!shown.empty()) SDL_UpdateWindowSurfaceRects(window_, shown.data(), int(shown.size()));
        } else {
            SDL_RenderPresent(renderer_);
        }
        cacheValid_ = true;
    } else {
        // The kept frame is used where it pays: a frame with few changes redraws them into it (the first such
        // frame fills it whole) and shows it. A frame in which most things change (a fade, a new screen, a
        // new size or density) is drawn straight to the window, which costs one copy less, and the kept frame
        // is made again when the changes settle: a render target made in the frame that also dropped and
        // reloaded every picture came out black with the GL renderer.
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
    }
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

} // namespace bg
