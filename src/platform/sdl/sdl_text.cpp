// sdl_text.cpp -- lays out DrawText lines (alignment, line height, soft shadow) and caches what SDL_ttf
// renders.
#include "platform/sdl/sdl_text.hpp"

#include <SDL_ttf.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "base/log.hpp"

namespace bg {

namespace {

// Lines not drawn for this many frames are let go even while the cache has room (10 s at 30 Hz).
constexpr std::uint64_t kIdleFrames = 300;

// An empty file counts as a failure, so face() doesn't go on to open a font from no data.
bool readFile(const std::string& path, std::vector<std::uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !out.empty();
}

// Splits at newlines and drops a carriage return before each: "a\r\nb\n" gives "a", "b" and "".
// The result has at least one entry, even for empty text.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        std::string l = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!l.empty() && l.back() == '\r') l.pop_back();
        lines.push_back(std::move(l));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

} // namespace

TextPainter::TextPainter(SDL_Renderer* renderer, std::string fontDir)
    : renderer_(renderer), dir_(std::move(fontDir)) {}

// The renderer is not owned here. It must outlive this object, because destroying an SDL renderer
// also destroys its textures, which would then be freed twice.
TextPainter::~TextPainter() {
    for (Line& l : lines_)
        if (l.texture) SDL_DestroyTexture(l.texture);
    for (auto& [key, f] : fonts_)
        if (f.font) TTF_CloseFont(f.font);
}

// Loads a face on first use. The tried flag is set before anything can fail, so a missing or
// broken font is logged once and afterwards just reports loaded as false.
TextPainter::Face& TextPainter::face(bool bold) {
    Face& f = faces_[bold ? 1 : 0];
    if (f.tried) return f;
    f.tried = true;
    std::string path = dir_ + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
    if (!readFile(path, f.bytes)) {
        errorLog("Font missing: " + path);
        return f;
    }
    // The line height scales with the font size; measure it once on a large size for precision.
    TTF_Font* probe =
        TTF_OpenFontRW(SDL_RWFromConstMem(f.bytes.data(), static_cast<int>(f.bytes.size())), 1, 100);
    if (!probe) {
        errorLog("Font unreadable: " + path + " (" + TTF_GetError() + ")");
        f.bytes.clear();
        return f;
    }
    // Measured at size 100, a line skip of 120 gives 1.2 pixels of line height per pixel of font
    // size.
    f.lineSkipPerPixel = static_cast<float>(TTF_FontLineSkip(probe)) / 100.0f;
    TTF_CloseFont(probe);
    // fontPixelSize divides by this ratio, so a face with a ratio of zero must not count as
    // loaded.
    f.loaded = f.lineSkipPerPixel > 0;
    return f;
}

// Turns a wanted line height into a font size: at a ratio of 1.2, 30 pixels give size 25. Results
// are clamped to 1..kMaxFontPixels, and 0 means there is nothing to draw with.
int TextPainter::fontPixelSize(float linePixels, bool bold) {
    Face& f = face(bold);
    if (!f.loaded || !(linePixels > 0) || !std::isfinite(linePixels)) return 0;
    float px = std::nearbyint(linePixels / f.lineSkipPerPixel);
    if (px < 1) px = 1;
    if (px > static_cast<float>(kMaxFontPixels)) px = static_cast<float>(kMaxFontPixels);
    return static_cast<int>(px);
}

TTF_Font* TextPainter::font(int pixels, bool bold) {
    // Size and weight share one integer: 24 regular is 48, 24 bold is 49.
    int key = pixels * 2 + (bold ? 1 : 0);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) {
        it->second.lastFrame = frame_;
        return it->second.font;
    }
    Face& f = face(bold);
    if (!f.loaded) return nullptr;
    TTF_Font* font =
        TTF_OpenFontRW(SDL_RWFromConstMem(f.bytes.data(), static_cast<int>(f.bytes.size())), 1, pixels);
    if (font) TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    // A font that failed to open is stored as null, so it isn't tried again while its entry lasts.
    // Open fonts keep reading from the face's bytes, which must therefore stay in place.
    fonts_[key] = FontEntry{font, frame_};
    return font;
}

// Looks a rendered line up in a list ordered from most to least recently used, with index_
// pointing into it. The returned pointer holds until endFrame evicts the line.
TextPainter::Line* TextPainter::line(const std::string& text, int pixels, bool bold) {
    std::string key = std::to_string(pixels) + (bold ? "b" : "r") + '\x1f' + text;
    auto it = index_.find(key);
    if (it != index_.end()) {
        // Splicing moves the node to the front without invalidating iterators, so the entry in
        // index_ stays correct.
        lines_.splice(lines_.begin(), lines_, it->second);
        it->second->lastFrame = frame_;
        return &*it->second;
    }
    Line l;
    l.key = key;
    l.lastFrame = frame_;
    if (TTF_Font* f = font(pixels, bold)) {
        // Rendered white: colour and alpha come from the texture's modulation, so one texture serves every
        // colour, fade and the shadow.
        if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255})) {
            l.texture = SDL_CreateTextureFromSurface(renderer_, s);
            l.width = s->w;
            l.height = s->h;
            SDL_FreeSurface(s);
            if (l.texture) {
                SDL_SetTextureBlendMode(l.texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(l.texture, SDL_ScaleModeLinear);
            }
        }
    }
    // Kept even without a texture, so text that failed to render isn't rendered again every frame.
    lines_.push_front(std::move(l));
    index_[key] = lines_.begin();
    return &lines_.front();
}

void TextPainter::drawLineTexture(const Line& l, float x, float y, const Color& c, const PixelMap& map) {
    Uint8 a = colorByte(c.a);
    if (!l.texture || a == 0) return;
    // The texture is shared by the text and its shadows, so the modulation is set anew before
    // every copy.
    SDL_SetTextureColorMod(l.texture, colorByte(c.r), colorByte(c.g), colorByte(c.b));
    SDL_SetTextureAlphaMod(l.texture, a);
    SDL_FRect dst{x, y, static_cast<float>(l.width), static_cast<float>(l.height)};
    // While bounds() is measuring, nothing is painted: the rectangle joins the box so far. Boxes
    // (10,10,20,5) and (12,12,20,5) give (10,10,22,7).
    if (measuring_) {
        if (!measured_) {
            *measuring_ = dst;
        } else {
            const float x0 = std::fmin(measuring_->x, dst.x), y0 = std::fmin(measuring_->y, dst.y);
            const float x1 = std::fmax(measuring_->x + measuring_->w, dst.x + dst.w);
            const float y1 = std::fmax(measuring_->y + measuring_->h, dst.y + dst.h);
            *measuring_ = SDL_FRect{x0, y0, x1 - x0, y1 - y0};
        }
        measured_ = true;
        return;
    }
    map.count(dst);
    SDL_RenderCopyF(renderer_, l.texture, nullptr, &dst);
}

void TextPainter::draw(const DrawText& t, const PixelMap& map) {
    if (t.text.empty() || !std::isfinite(t.x) || !std::isfinite(t.y) || colorByte(t.color.a) == 0) return;
    float linePx = map.length(t.size);
    // Lines under one pixel high are skipped; the negated test catches NaN as well.
    if (!(linePx >= 1) || !std::isfinite(linePx)) return;
    int pixels = fontPixelSize(linePx, t.bold);
    if (pixels <= 0) return;

    float anchorX = map.px(t.x);
    float firstMiddle = map.py(t.y);
    // At least one pixel, so small text keeps a shadow. A 50-pixel line gives 3, with the far copy
    // at 4; a 10-pixel line puts both copies at 1.
    float shadowOffset = std::fmax(1.0f, linePx * 0.06f);
    // Both alphas scale with the text's own, so the shadow fades along with it.
    Color shadowNear{0, 0, 0, t.color.a * 0.4f};
    Color shadowFar{0, 0, 0, t.color.a * 0.2f};

    std::vector<std::string> lines = splitLines(t.text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // An empty line draws nothing but still takes up its height, since positions come from the
        // index i.
        if (lines[i].empty()) continue;
        Line* l = line(lines[i], pixels, t.bold);
        if (!l || !l->texture) continue;
        float w = static_cast<float>(l->width);
        float left = anchorX;
        if (t.align == TextAlign::Center)
            left -= w * 0.5f;
        else if (t.align == TextAlign::Right)
            left -= w;
        float middle = firstMiddle + static_cast<float>(i) * linePx; // SDL's y grows downwards
        // Whole pixels keep the glyphs as sharp as SDL_ttf rendered them.
        float x = std::floor(left + 0.5f);
        // Centres the texture on the line's middle: with middle 100 and height 23, the top lands
        // at 89.
        float y = std::floor(middle - static_cast<float>(l->height) * 0.5f + 0.5f);
        if (t.shadow) {
            // Two offset copies, the farther one fainter, read as one soft shadow.
            float far = std::floor(shadowOffset * 1.4f + 0.5f), near = std::floor(shadowOffset + 0.5f);
            drawLineTexture(*l, x + far, y + far, shadowFar, map);
            drawLineTexture(*l, x + near, y + near, shadowNear, map);
        }
        drawLineTexture(*l, x, y, t.color, map);
    }
}

// Runs the real draw in measuring mode, so the box includes the shadows and matches what is
// painted. When nothing would be drawn it returns false and leaves out unchanged.
bool TextPainter::bounds(const DrawText& text, const PixelMap& map, SDL_FRect& out) {
    measuring_ = &out;
    measured_ = false;
    draw(text, map);
    // Must be cleared, or the next draw would go on measuring and paint nothing.
    measuring_ = nullptr;
    return measured_;
}

void TextPainter::endFrame() {
    ++frame_;
    // The back holds the least recently used line, so checking it alone is enough. A line last
    // drawn in frame 100 goes when the counter reaches 401.
    while (!lines_.empty() && (lines_.size() > kMaxLines || lines_.back().lastFrame + kIdleFrames < frame_)) {
        Line& l = lines_.back();
        if (l.texture) SDL_DestroyTexture(l.texture);
        // The index entry goes first, since the key is stored in the node that pop_back destroys.
        index_.erase(l.key);
        lines_.pop_back();
    }
    while (fonts_.size() > kMaxFonts) {
        auto oldest = fonts_.begin();
        for (auto it = fonts_.begin(); it != fonts_.end(); ++it)
            if (it->second.lastFrame < oldest->second.lastFrame) oldest = it;
        // Fonts are only used while drawing, so even this frame's may go.
        if (oldest->second.font) TTF_CloseFont(oldest->second.font);
        // Cached line textures don't depend on the font that rendered them, and font() opens it
        // again when a new line needs it.
        fonts_.erase(oldest);
    }
}

} // namespace bg
