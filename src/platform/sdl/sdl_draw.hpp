// sdl_draw.hpp -- stage-to-pixel mapping and the drawing of sprites and textured lines with an SDL_Renderer.
#pragma once
#include <SDL.h>

#include <cmath>

#include "platform/platform.hpp"

namespace bg {

class TextureCache;

// Stage units (origin bottom-left, y up) to SDL pixels (origin top-left, y down) for one frame.
struct PixelMap {
    StageViewport view;
    int drawableHeight = 0;
    // The stage's pixel rectangle: nothing is drawn outside it.
    SDL_Rect stage{0, 0, 0, 0};
    // When set, every copy adds the pixels it covers inside the stage (the frame's fill, a debug statistic).
    double* pixels = nullptr;

    void count(const SDL_FRect& r) const {
        if (!pixels) return;
        const float x0 = std::fmax(r.x, float(stage.x)), x1 = std::fmin(r.x + r.w, float(stage.x + stage.w));
        const float y0 = std::fmax(r.y, float(stage.y)), y1 = std::fmin(r.y + r.h, float(stage.y + stage.h));
        if (x1 > x0 && y1 > y0) *pixels += double(x1 - x0) * double(y1 - y0);
    }

    float px(float stageX) const { return view.offsetX + stageX * view.scale; }
    float py(float stageY) const {
        return static_cast<float>(drawableHeight) - (view.offsetY + stageY * view.scale);
    }
    float length(float stageUnits) const { return stageUnits * view.scale; }
};

// 0..1 (clamped; NaN as 0) to a colour byte.
Uint8 colorByte(float v);
SDL_Color toSdlColor(const Color& c);

// Where a sprite lands in pixels (before rotation), or false when it draws nothing at all.
bool spriteRect(const PixelMap& map, const DrawSprite& sprite, SDL_FRect& out);
void drawSprite(SDL_Renderer* renderer, TextureCache& textures, const PixelMap& map,
                const DrawSprite& sprite);
void drawLine(SDL_Renderer* renderer, TextureCache& textures, const PixelMap& map, const DrawLine& line);

} // namespace bg
