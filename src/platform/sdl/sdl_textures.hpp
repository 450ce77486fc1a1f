// sdl_textures.hpp -- sprite textures loaded lazily from <assets>/sprites (the density set the window needs,
// else the 2x <name>.png) and kept until the set changes.
#pragma once
#include <SDL.h>

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace bg {

class TextureCache {
  public:
    // With `exactPixels` (the software renderer), every picture is resampled once, as it loads, to the size
    // the window shows it at (setPixelScale): a copy at its own size is a plain blend, where a scaled one
    // would be filtered again in every frame.
    TextureCache(SDL_Renderer* renderer, std::string spriteDir, bool exactPixels = false);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    struct Entry {
        SDL_Texture* texture = nullptr; // null: the file is missing or unreadable (logged once)
        int width = 0, height = 0;
        bool opaque = false; // every pixel fully opaque: what lies under it need not be drawn
        // For exact pixels: the picture resampled to the last other size it was drawn at.
        SDL_Texture* sized = nullptr;
        int sizedWidth = 0, sizedHeight = 0;
    };
    // The texture of a sprite definition, loaded on first use; a missing one is logged once and stays empty.
    const Entry& get(const std::string& name);
    // Loads those of `names` not loaded yet, as get() would, decoding them side by side on a few threads
    // (one after the other in the browser, which has none): a new screen's first frame waits for its slowest
    // picture rather than for all of them in turn.
    void load(const std::vector<std::string>& names);
    // The threads the last load() decoded on (0: it had nothing to load).
    int lastLoadThreads() const { return lastLoadThreads_; }
    bool loaded(const std::string& name) const { return entries_.count(name) != 0; }
    static constexpr std::size_t kDecodeThreads = 4;

    // The density set the pictures come from: a folder beside the sprites ("1x", "1.5x", "2x") holding
    // <name>.jpg or <name>.png, or "" for the sprites themselves (twice the stage size). A change drops
    // every texture; they load again from the new set as they are drawn.
    void setDensity(const std::string& folder);
    const std::string& density() const { return density_; }
    // The density sets there are beside the sprites, thinnest first (none in the browser's pack).
    const std::vector<std::pair<float, std::string>>& densities() const { return densities_; }
    // The set nearest `pixelsPerUnit`, or "" without sets. For exact pixels, the thinnest set at least that
    // dense (a picture shrunk stays sharp), else the densest.
    std::string nearestDensity(float pixelsPerUnit) const;
    // The window's pixels per stage unit, for exact pixels; a change drops every texture (true then).
    bool setPixelScale(float pixelsPerUnit);
    bool exactPixels() const { return exact_; }
    // Where a sprite meant for `dst` is drawn: for exact pixels, a rectangle within a pixel of the texture's
    // size becomes that size, on whole pixels (so that it is copied, not scaled).
    static void snap(const Entry& e, bool exact, SDL_FRect& dst);
    // For exact pixels: the picture resampled to w x h pixels (kept until another size is asked for), so
    // that a sprite drawn larger or smaller is still copied at its own size and a clipped copy of it gives
    // the same pixels as the whole. Null when it cannot be made (too large); then the renderer scales.
    SDL_Texture* sized(const std::string& name, int w, int h);
    std::size_t size() const { return entries_.size(); }

    // Whether every pixel of a picture is fully opaque.
    static bool opaquePixels(SDL_Surface* surface);

    // A sprite name may not leave the sprite folder: a level file names kinds, and a kind names a file.
    static bool safeName(const std::string& name);

  private:
    // A picture read from its file and made ready for the renderer, without touching it (any thread may).
    struct Decoded {
        bool allowed = true;
        SDL_Surface* surface = nullptr; // null: missing or unreadable, `error` says why
        bool opaque = false;
        std::string path, error;
    };
    Decoded decode(const std::string& name) const;
    // Makes the entry from a decoded picture (the renderer's thread only), logging what is missing.
    const Entry& upload(const std::string& name, Decoded d);
    void clear();

    SDL_Renderer* renderer_;
    std::string dir_;
    std::string density_;
    bool exact_ = false;
    float pixelScale_ = 0;
    std::vector<std::pair<float, std::string>> densities_;
    std::unordered_map<std::string, Entry> entries_;
    int lastLoadThreads_ = 0;
};

} // namespace bg
