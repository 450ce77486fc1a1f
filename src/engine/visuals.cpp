/*
 * Finds a sprite's frame size, looking the definition up on first need and keeping the entry until
 * the sprite changes, and turns screen pixels into stage units through the letterbox's scale and
 * offsets.
 */
#include "engine/visuals.hpp"

#include <algorithm>

namespace bg {

const SpriteDefinition* SpriteRenderer::definitionFound() const {
    // A null result is not remembered, so the next call searches again.
    if (!found_ && collection_) found_ = collection_->find(definition_);
    return found_;
}

float SpriteRenderer::frameWidth() const {
    if (sizeX > 0) return sizeX;
    const auto* d = definitionFound();
    return d ? d->width : 0;
}

float SpriteRenderer::frameHeight() const {
    if (sizeY > 0) return sizeY;
    const auto* d = definitionFound();
    return d ? d->height : 0;
}

void Camera::viewport(int screenW, int screenH, float& scale, float& offX, float& offY) const {
    // The same letterbox the platform draws with, to the pixel.
    const StageViewport v = letterbox(std::max(1, screenW), std::max(1, screenH), width, height);
    // screenToWorld divides by this scale, so it must not be zero.
    scale = v.scale > 0 ? v.scale : 1.0f;
    offX = v.offsetX;
    offY = v.offsetY;
}

Vec3 Camera::screenToWorld(float px, float py, int screenW, int screenH) const {
    float scale, offX, offY;
    viewport(screenW, screenH, scale, offX, offY);
    return {(px - offX) / scale, (py - offY) / scale, 0};
}

} // namespace bg
