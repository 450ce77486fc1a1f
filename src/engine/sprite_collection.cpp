/*
 * Parses a text manifest into sprite definitions by name and builds the shared collection from it
 * on first use.
 */
#include "engine/sprite_collection.hpp"

#include <fstream>
#include <sstream>

#include "base/log.hpp"

namespace bg {

bool SpriteCollection::loadManifest(const std::string& path) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        SpriteDefinition def;
        std::string file;
        // The file name is read only to reach the sizes; a blank or malformed line is skipped, and
        // a repeated name replaces the earlier entry.
        if (!(words >> def.name >> file >> def.width >> def.height)) continue;
        add(def);
    }
    return true;
}

const SpriteDefinition* SpriteCollection::find(const std::string& name) const {
    auto it = defs_.find(name);
    return it == defs_.end() ? nullptr : &it->second;
}

SpriteCollection& mainCollection() {
    // The initializer runs once, so a failed load is not retried here.
    static SpriteCollection collection = [] {
        SpriteCollection c;
        if (c.loadManifest(assetDir() + "/sprites/manifest.txt")) return c;
        errorLog("sprite manifest not found under " + assetDir());
        return c;
    }();
    return collection;
}

} // namespace bg
