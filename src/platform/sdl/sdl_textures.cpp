// sdl_textures.cpp -- lazy PNG loading with SDL_image; each missing sprite is reported once.
#include "platform/sdl/sdl_textures.hpp"

#include <SDL_image.h>
#include <sys/stat.h>

#include <cmath>

#include "base/log.hpp"

namespace bg {

namespace {

bool isFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, std::string spriteDir)
    : renderer_(renderer), dir_(std::move(spriteDir)) {
    for (const auto& [scale, folder] :
         {std::pair{1.0f, "1x"}, std::pair{1.5f, "1.5x"}, std::pair{2.0f, "2x"}})
        if (isFolder(dir_ + "/" + folder)) densities_.emplace_back(scale, folder);
}

TextureCache::~TextureCache() {
    clear();
}

void TextureCache::clear() {
    for (auto& [name, e] : entries_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    entries_.clear();
}

void TextureCache::setDensity(const std::string& folder) {
    if (folder == density_) return;
    clear();
    density_ = folder;
}

std::string TextureCache::nearestDensity(float pixelsPerUnit) const {
    std::string best;
    float bestGap = INFINITY;
    for (const auto& [scale, folder] : densities_) {
        const float gap = std::fabs(scale - pixelsPerUnit);
        // Of two sets equally near, the denser: a picture shrunk stays sharp, one enlarged does not.
        if (gap <= bestGap) {
            bestGap = gap;
            best = folder;
        }
    }
    return best;
}

bool TextureCache::safeName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
    if (name.find(':') != std::string::npos || name.find('\\') != std::string::npos) return false;
    if (name.find('\0') != std::string::npos) return false;
    // No ".." path component anywhere.
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

bool TextureCache::opaquePixels(SDL_Surface* surface) {
    if (!surface || surface->w <= 0 || surface->h <= 0) return false;
    if (!SDL_ISPIXELFORMAT_ALPHA(surface->format->format) && !SDL_HasColorKey(surface) &&
        !SDL_ISPIXELFORMAT_INDEXED(surface->format->format))
        return true;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return false;
    bool opaque = true;
    if (SDL_LockSurface(rgba) == 0) {
        const auto* bytes = static_cast<const Uint8*>(rgba->pixels);
        for (int y = 0; y < rgba->h && opaque; ++y) {
            const Uint8* row = bytes + std::size_t(y) * std::size_t(rgba->pitch);
            for (int x = 0; x < rgba->w; ++x)
                if (row[std::size_t(x) * 4 + 3] != 255) {
                    opaque = false;
                    break;
                }
        }
        SDL_UnlockSurface(rgba);
    } else {
        opaque = false;
    }
    SDL_FreeSurface(rgba);
    return opaque;
}

const TextureCache::Entry& TextureCache::get(const std::string& name) {
    auto it = entries_.find(name);
    if (it != entries_.end()) return it->second;
    Entry e;
    if (!safeName(name)) {
        errorLog("Sprite name not allowed: \"" + name + "\"");
    } else {
        std::string path = dir_ + "/" + name + ".png";
        if (!density_.empty()) {
            const std::string base = dir_ + "/" + density_ + "/" + name;
            if (isFile(base + ".jpg"))
                path = base + ".jpg";
            else if (isFile(base + ".png"))
                path = base + ".png";
        }
        // Decoded, looked at once for transparency, uploaded, and the decoded pixels freed at once.
        if (SDL_Surface* surface = IMG_Load(path.c_str())) {
            e.opaque = opaquePixels(surface);
            // A picture without alpha (a JPEG) is uploaded with an alpha of its own: some renderers give a
            // texture without one whatever its padding byte holds when it is drawn into another texture.
            if (!SDL_ISPIXELFORMAT_ALPHA(surface->format->format)) {
                if (SDL_Surface* withAlpha = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0)) {
                    SDL_FreeSurface(surface);
                    surface = withAlpha;
                }
            }
            e.texture = SDL_CreateTextureFromSurface(renderer_, surface);
            SDL_FreeSurface(surface);
        }
        if (!e.texture) {
            errorLog("Sprite image missing: " + path + " (" + SDL_GetError() + ")");
        } else {
            SDL_QueryTexture(e.texture, nullptr, nullptr, &e.width, &e.height);
            SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
        }
    }
    return entries_.emplace(name, e).first->second;
}

} // namespace bg
