// sprite_collection.hpp -- the named sprite definitions of an atlas: frame sizes in stage units.
#pragma once
#include <string>
#include <unordered_map>

#include "engine/data_folder.hpp"

namespace bg {

struct SpriteDefinition {
    std::string name;
    float width = 0, height = 0; // untrimmed frame, stage units
};

class SpriteCollection {
  public:
    // Reads a manifest: one "<name> <file.svg> <width> <height>" per line, '#' comments. False if unreadable.
    bool loadManifest(const std::string& path);
    void add(SpriteDefinition def) { defs_[def.name] = std::move(def); }
    const SpriteDefinition* find(const std::string& name) const;
    std::size_t size() const { return defs_.size(); }

  private:
    std::unordered_map<std::string, SpriteDefinition> defs_; // looked up for every sprite of every frame
};

// The game's one collection, loaded from sprites/manifest.txt of the data folder (assetDir()).
SpriteCollection& mainCollection();

} // namespace bg
