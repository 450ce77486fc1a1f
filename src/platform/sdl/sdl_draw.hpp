// sdl_draw.hpp -- stage-to-pixel mapping and the drawing of sprites and textured lines with an SDL_Renderer.
#pragma once
#include <SDL.h>

#include "platform/platform.hpp"

namespace bg {

class TextureCache;

// Stage units (origin bottom-left, y up) to SDL pixels (origin top-left, y down) for one frame.
struct PixelMap {
    StageViewport view;
    int drawableHeight = 0;

    float px(float stageX) const { return view.offsetX + stageX * view.scale; }
    float py(float stageY) const { return static_cast<float>(drawableHeight) - (view.offsetY + stageY * view.scale); }
    float length(float stageUnits) const { return stageUnits * view.scale; }
};

// 0..1 (clamped; NaN as 0) to a colour byte.
Uint8 colorByte(float v);
SDL_Color toSdlColor(const Color& c);

void drawSprite(SDL_Renderer* renderer, TextureCache& textures, const PixelMap& map, const DrawSprite& sprite);
void drawLine(SDL_Renderer* renderer, TextureCache& textures, const PixelMap& map, const DrawLine& line);

} // namespace bg
