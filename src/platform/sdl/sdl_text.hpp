// sdl_text.hpp -- DejaVu Sans text with SDL_ttf: fonts per pixel size, rendered lines kept in a small LRU
// cache.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/sdl/sdl_draw.hpp"

typedef struct _TTF_Font TTF_Font;

namespace bg {

class TextPainter {
  public:
    // Reads DejaVuSans.ttf and DejaVuSans-Bold.ttf from fontDir (a missing one is logged once, its text not
    // drawn).
    TextPainter(SDL_Renderer* renderer, std::string fontDir);
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    // `size` is the line height in stage units: lines are that far apart and the font's line height matches
    // it.
    void draw(const DrawText& text, const PixelMap& map);
    // The pixels a text would cover, shadow included; false when it draws nothing.
    bool bounds(const DrawText& text, const PixelMap& map, SDL_FRect& out);
    // Drops rendered lines that have not been drawn for a while; call once per frame.
    void endFrame();

    std::size_t cachedLines() const { return lines_.size(); }
    std::size_t openFonts() const { return fonts_.size(); }
    // The pixel size of font that gives a line height of `linePixels`.
    int fontPixelSize(float linePixels, bool bold);

    static constexpr std::size_t kMaxLines = 256;
    static constexpr std::size_t kMaxFonts = 16;
    static constexpr int kMaxFontPixels = 400;

  private:
    struct Face {
        std::vector<std::uint8_t> bytes; // kept alive for every font opened from memory
        float lineSkipPerPixel = 0;      // the font's line height for a 1-pixel font size
        bool loaded = false, tried = false;
    };
    struct Line {
        std::string key;
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        std::uint64_t lastFrame = 0;
    };
    struct FontEntry {
        TTF_Font* font = nullptr;
        std::uint64_t lastFrame = 0;
    };

    Face& face(bool bold);
    TTF_Font* font(int pixels, bool bold);
    Line* line(const std::string& text, int pixels, bool bold);
    void drawLineTexture(const Line& l, float x, float y, const Color& c, const PixelMap& map);

    SDL_Renderer* renderer_;
    std::string dir_;
    SDL_FRect* measuring_ = nullptr; // set while bounds() lays a text out without drawing it
    bool measured_ = false;
    Face faces_[2];
    std::unordered_map<int, FontEntry> fonts_; // key: pixels * 2 + bold
    std::list<Line> lines_;                    // most recently used first
    std::unordered_map<std::string, std::list<Line>::iterator> index_;
    std::uint64_t frame_ = 1;
};

} // namespace bg
