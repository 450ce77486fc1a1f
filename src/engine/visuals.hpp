// visuals.hpp -- what an object shows: a sprite, a text mesh, a line; plus its camera and sound source.
#pragma once
#include <string>
#include <vector>

#include "base/math.hpp"
#include "engine/component.hpp"
#include "engine/sprite_collection.hpp"
#include "platform/platform.hpp"

namespace bg {

// Draws one definition of a sprite collection, tinted.
class SpriteRenderer : public Component {
  public:
    bool isBehaviour() const override { return false; }
    void setSprite(const SpriteCollection* collection, const std::string& definition) {
        collection_ = collection;
        definition_ = definition;
        found_ = nullptr;
    }
    void setDefinition(const std::string& definition) {
        definition_ = definition;
        found_ = nullptr;
    }
    const std::string& definition() const { return definition_; }
    const SpriteCollection* collection() const { return collection_; }
    // The untrimmed frame of the current definition, stage units, before scale; 0 when unknown.
    float frameWidth() const;
    float frameHeight() const;
    Color color;
    // Stretches the frame (used for backdrops drawn from a small image).
    float sizeX = 0, sizeY = 0;
    // Drawn this far from the object's position (a shake), without moving the object itself.
    float offsetX = 0, offsetY = 0;

  private:
    const SpriteDefinition* definitionFound() const;
    const SpriteCollection* collection_ = nullptr;
    std::string definition_;
    // The definition's entry once found: a collection's entries stay where they are.
    mutable const SpriteDefinition* found_ = nullptr;
};

class TextMesh : public Component {
  public:
    bool isBehaviour() const override { return false; }
    std::string text;
    float size = 40;
    Color color;
    bool bold = false;
    bool shadow = true;
    TextAlign align = TextAlign::Center;
    // The text is shown as set; kept for the game's habit of committing after a change.
    void Commit() {}
};

class LineRenderer : public Component {
  public:
    bool isBehaviour() const override { return false; }
    std::vector<Vec2> points;
    std::vector<Color> colors;
    float width = 10;
    std::string image;
};

// The stage camera: it sees [0, width] x [0, height] in stage units.
class Camera : public Component {
  public:
    bool isBehaviour() const override { return false; }
    float width = 768, height = 1024;
    // Screen pixels (origin bottom-left) of a screen of the given size to stage units, through the letterbox.
    Vec3 screenToWorld(float px, float py, int screenW, int screenH) const;
    // The letterbox: the stage's scale and offset on the screen.
    void viewport(int screenW, int screenH, float& scale, float& offX, float& offY) const;
};

} // namespace bg
