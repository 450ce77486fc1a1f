// sdl_textures.cpp -- lazy PNG loading with SDL_image, a frame's new pictures decoded side by side; each
// missing sprite is reported once.
#include "platform/sdl/sdl_textures.hpp"

#include <SDL_image.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#ifndef __EMSCRIPTEN__
#include <system_error>
#include <thread>
#endif

#include "base/log.hpp"

namespace bg {

namespace {

// A path that cannot be examined counts as no folder, so an absent density set and an unreadable
// one look the same to the constructor.
bool isFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

// Probes for the density folders once, thinnest first. nearestDensity() relies on that order when
// it takes the first set that is dense enough, or the last one as the densest. A folder added
// later is not noticed by this object.
TextureCache::TextureCache(SDL_Renderer* renderer, std::string spriteDir, bool exactPixels)
    : renderer_(renderer), dir_(std::move(spriteDir)), exact_(exactPixels) {
    for (const auto& [scale, folder] :
         {std::pair{1.0f, "1x"}, std::pair{1.5f, "1.5x"}, std::pair{2.0f, "2x"}})
        if (isFolder(dir_ + "/" + folder)) densities_.emplace_back(scale, folder);
}

// The renderer has to outlive the cache: SDL frees a renderer's textures along with it, and
// clear() would then destroy them a second time.
TextureCache::~TextureCache() {
    clear();
}

// Each entry owns up to two textures, the picture and its resampled copy. Every Entry reference
// from get() and every pointer from sized() is dead after this.
void TextureCache::clear() {
    for (auto& [name, e] : entries_) {
        if (e.texture) SDL_DestroyTexture(e.texture);
        if (e.sized) SDL_DestroyTexture(e.sized);
    }
    entries_.clear();
}

void TextureCache::setDensity(const std::string& folder) {
    if (folder == density_) return;
    clear();
    density_ = folder;
}

// The negated comparison turns away NaN as well as zero and negative values. The scale starts at
// 0, so with exact pixels the first valid call reports a change even when nothing is loaded yet.
bool TextureCache::setPixelScale(float pixelsPerUnit) {
    if (!exact_ || !(pixelsPerUnit > 0) || pixelsPerUnit == pixelScale_) return false;
    clear();
    pixelScale_ = pixelsPerUnit;
    return true;
}

// Leaves the rectangle alone when either side is more than a pixel off, since that sprite really
// is drawn at another size.
void TextureCache::snap(const Entry& e, bool exact, SDL_FRect& dst) {
    if (!exact || e.width <= 0 || e.height <= 0) return;
    const float w = float(e.width), h = float(e.height);
    if (std::fabs(dst.w - w) > 1.0f || std::fabs(dst.h - h) > 1.0f) return;
    // Half the size difference keeps the centre in place, and adding 0.5 before the floor rounds
    // to the nearest whole pixel. For a texture 40 wide, x 10.3 and width 40.6 give floor(10.3 +
    // 0.3 + 0.5) = 11 and width 40.
    dst.x = std::floor(dst.x + (dst.w - w) * 0.5f + 0.5f);
    dst.y = std::floor(dst.y + (dst.h - h) * 0.5f + 0.5f);
    dst.w = w;
    dst.h = h;
}

// With sets 1, 1.5 and 2, a window at 1.2 gets 1.5 for exact pixels, but 1 otherwise, being only
// 0.2 away. The 0.001 allowance keeps a scale that is a rounding error above 1.5 from moving up to
// 2.
std::string TextureCache::nearestDensity(float pixelsPerUnit) const {
    if (exact_) {
        for (const auto& [scale, folder] : densities_)
            if (scale >= pixelsPerUnit - 0.001f) return folder;
        return densities_.empty() ? std::string() : densities_.back().second;
    }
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

// Works on the text alone and never looks at the disk. Subfolders are fine, but absolute paths,
// drive letters, backslashes and embedded zero bytes are refused; a zero byte would end the path
// early once it is passed on as a C string.
bool TextureCache::safeName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
    if (name.find(':') != std::string::npos || name.find('\\') != std::string::npos) return false;
    if (name.find('\0') != std::string::npos) return false;
    // No ".." path component anywhere.
    std::size_t start = 0;
    // Compares whole components, so "a/../b" is refused while "a..b" passes. The bound includes
    // name.size() so that an empty last component, as in "a/", is still a valid position for
    // compare().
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
    // Without an alpha channel, a colour key or a palette nothing can be transparent, so the pixel
    // scan is skipped. Palette pictures go the long way because their transparency may sit in the
    // palette.
    if (!SDL_ISPIXELFORMAT_ALPHA(surface->format->format) && !SDL_HasColorKey(surface) &&
        !SDL_ISPIXELFORMAT_INDEXED(surface->format->format))
        return true;
    // RGBA32 puts the bytes in the order R, G, B, A on any machine, which is why the scan can read
    // alpha at offset 3 of each pixel. A failed conversion or lock answers false, the cautious
    // result: what lies beneath is still drawn.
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

// Keeps one resampled copy per entry, so asking for another size destroys the texture handed out
// before. A caller must not hold the pointer across such a call, and two sizes wanted in turn are
// resampled each time.
SDL_Texture* TextureCache::sized(const std::string& name, int w, int h) {
    if (!exact_ || w <= 0 || h <= 0 || w > 4096 || h > 4096) return nullptr;
    get(name);
    auto it = entries_.find(name);
    if (it == entries_.end() || !it->second.texture) return nullptr;
    Entry& e = it->second;
    if (e.sized && e.sizedWidth == w && e.sizedHeight == h) return e.sized;
    if (e.sized) SDL_DestroyTexture(e.sized);
    e.sized = nullptr;
    // Zeroed before the attempt, so a failure further down leaves no size that a later call could
    // match.
    e.sizedWidth = e.sizedHeight = 0;
    void* pixels = nullptr;
    int pitch = 0;
    // The lock works only on the streaming textures upload() makes for ARGB8888 pictures; for any
    // other it fails and the caller gets null.
    if (SDL_LockTexture(e.texture, nullptr, &pixels, &pitch) != 0) return nullptr;
    // This surface borrows the locked pixels rather than copying them, so it is freed before the
    // texture is unlocked.
    SDL_Surface* from =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels, e.width, e.height, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (from && to && SDL_SoftStretchLinear(from, nullptr, to, nullptr) == 0) {
        e.sized = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        if (e.sized && SDL_UpdateTexture(e.sized, nullptr, to->pixels, to->pitch) == 0) {
            e.sizedWidth = w;
            e.sizedHeight = h;
            SDL_SetTextureScaleMode(e.sized, SDL_ScaleModeLinear);
        } else if (e.sized) {
            SDL_DestroyTexture(e.sized);
            e.sized = nullptr;
        }
    }
    if (from) SDL_FreeSurface(from);
    if (to) SDL_FreeSurface(to);
    SDL_UnlockTexture(e.texture);
    return e.sized;
}

// Runs on several threads at once from load(), so it only reads members and leaves logging and the
// renderer to upload(). The caller owns the returned surface.
TextureCache::Decoded TextureCache::decode(const std::string& name) const {
    Decoded d;
    if (!safeName(name)) {
        d.allowed = false;
        return d;
    }
    d.path = dir_ + "/" + name + ".png";
    float density = 2.0f; // the sprites themselves are at twice the stage size
    // The chosen set is tried first, JPEG before PNG. When it lacks the picture, the path stays on
    // the base sprite and the density returns to 2, so that the resampling below starts from the
    // right size.
    if (!density_.empty()) {
        const std::string base = dir_ + "/" + density_ + "/" + name;
        for (const auto& [scale, folder] : densities_)
            if (folder == density_) density = scale;
        if (isFile(base + ".jpg"))
            d.path = base + ".jpg";
        else if (isFile(base + ".png"))
            d.path = base + ".png";
        else
            density = 2.0f;
    }
    SDL_Surface* surface = IMG_Load(d.path.c_str());
    if (!surface) {
        d.error = SDL_GetError(); // this thread's own
        return d;
    }
    // Looked at once for transparency; uploaded by the caller, and the decoded pixels freed at once.
    d.opaque = opaquePixels(surface);
    // A picture without alpha (a JPEG) is uploaded with an alpha of its own: some renderers give a texture
    // without one whatever its padding byte holds when it is drawn into another texture. The software
    // renderer blends ARGB onto the window's xRGB fastest.
    if (!SDL_ISPIXELFORMAT_ALPHA(surface->format->format) ||
        (exact_ && surface->format->format != SDL_PIXELFORMAT_ARGB8888)) {
        if (SDL_Surface* withAlpha = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0)) {
            SDL_FreeSurface(surface);
            surface = withAlpha;
        }
    }
    // Window pixels per picture pixel. At 1.2 pixels per unit, a picture from the 1.5 set gets 1.2
    // / 1.5 = 0.8, so 100 pixels become 80; from the 1.5 set at 1.5 the factor is 1 and nothing is
    // resampled.
    const float factor = exact_ && pixelScale_ > 0 ? pixelScale_ / density : 1.0f;
    if (std::fabs(factor - 1.0f) > 0.001f && surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
        // At least one pixel, since a thin picture could round to zero.
        const int w = std::max(1, int(std::lround(surface->w * factor)));
        const int h = std::max(1, int(std::lround(surface->h * factor)));
        if (SDL_Surface* sized = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)) {
            if (SDL_SoftStretchLinear(surface, nullptr, sized, nullptr) == 0) {
                SDL_FreeSurface(surface);
                surface = sized;
            } else {
                // When stretching fails the picture keeps its own size and is still usable.
                SDL_FreeSurface(sized);
            }
        }
    }
    d.surface = surface;
    return d;
}

// Takes over the decoded surface and frees it. Failures are stored too, as entries without a
// texture, so the next get() finds them and neither reads the file nor logs again.
const TextureCache::Entry& TextureCache::upload(const std::string& name, Decoded d) {
    Entry e;
    if (!d.allowed) {
        errorLog("Sprite name not allowed: \"" + name + "\"");
        return entries_.emplace(name, e).first->second;
    }
    if (SDL_Surface* surface = d.surface) {
        e.opaque = d.opaque;
        if (exact_ && surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
            // Streaming, so that its pixels can be read back to resample them (sized()).
            e.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                          surface->w, surface->h);
            if (e.texture && SDL_UpdateTexture(e.texture, nullptr, surface->pixels, surface->pitch) != 0) {
                SDL_DestroyTexture(e.texture);
                e.texture = nullptr;
            }
        } else {
            e.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        }
        if (!e.texture) d.error = SDL_GetError();
        SDL_FreeSurface(surface);
    }
    if (!e.texture) {
        errorLog("Sprite image missing: " + d.path + " (" + d.error + ")");
    } else {
        // The size is read back from the texture, so after resampling it is in window pixels, not
        // the file's.
        SDL_QueryTexture(e.texture, nullptr, nullptr, &e.width, &e.height);
        SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
    }
    return entries_.emplace(name, e).first->second;
}

// The reference stays good while other sprites load, since unordered_map does not move its
// elements, but not past a change of density or pixel scale.
const TextureCache::Entry& TextureCache::get(const std::string& name) {
    auto it = entries_.find(name);
    if (it != entries_.end()) return it->second;
    return upload(name, decode(name));
}

// Repeats within `names` are dropped, because upload() keeps the first entry of a name and a
// second texture for it would have no owner.
void TextureCache::load(const std::vector<std::string>& names) {
    std::vector<std::string> wanted;
    for (const std::string& name : names)
        if (!entries_.count(name) && std::find(wanted.begin(), wanted.end(), name) == wanted.end())
            wanted.push_back(name);
    lastLoadThreads_ = 0;
    if (wanted.empty()) return;
    std::vector<Decoded> decoded(wanted.size());
#ifndef __EMSCRIPTEN__
    const unsigned cores = std::thread::hardware_concurrency();
    // Ten pictures on eight cores give min(10, 8, 4) = 4 threads, this one included. An unknown
    // core count is reported as 0 and treated as one.
    const std::size_t threads =
        std::min<std::size_t>({wanted.size(), std::size_t(cores > 1 ? cores : 1), kDecodeThreads});
    if (threads > 1) {
        // Each picture is decoded (and resampled) by whichever thread is free; the renderer, which only this
        // thread may touch, gets them afterwards in the order they were asked for.
        std::atomic<std::size_t> next{0};
        auto work = [&] {
            // The atomic counter hands out each index once and each thread writes only its own
            // slots, so `decoded` needs no lock.
            for (std::size_t k; (k = next.fetch_add(1)) < wanted.size();)
                decoded[k] = decode(wanted[k]);
        };
        std::vector<std::thread> pool;
        try {
            for (std::size_t t = 1; t < threads; ++t)
                pool.emplace_back(work);
        } catch (const std::system_error&) {
            // No more threads to be had: those there are share the work.
        }
        // This thread takes pictures too, so all of them get decoded even if no other thread could
        // be started.
        work();
        // Every slot must be filled before the uploads below read it.
        for (std::thread& t : pool)
            t.join();
        lastLoadThreads_ = int(pool.size() + 1);
    }
#endif
    // Still 0 here means no threaded pass ran: the browser build, a single picture or a single
    // core.
    if (lastLoadThreads_ == 0) {
        for (std::size_t k = 0; k < wanted.size(); ++k)
            decoded[k] = decode(wanted[k]);
        lastLoadThreads_ = 1;
    }
    for (std::size_t k = 0; k < wanted.size(); ++k)
        upload(wanted[k], std::move(decoded[k]));
}

} // namespace bg
