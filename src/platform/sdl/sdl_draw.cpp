// sdl_draw.cpp -- sprites as rotated, tinted, possibly mirrored textures; lines as mitred, textured strips.
#include "platform/sdl/sdl_draw.hpp"

#include <cmath>
#include <vector>

#include "platform/sdl/sdl_textures.hpp"

namespace bg {

namespace {

struct P2 {
    float x = 0, y = 0;
};

P2 operator+(P2 a, P2 b) {
    return {a.x + b.x, a.y + b.y};
}
P2 operator-(P2 a, P2 b) {
    return {a.x - b.x, a.y - b.y};
}
P2 operator*(P2 a, float k) {
    return {a.x * k, a.y * k};
}
float dot(P2 a, P2 b) {
    return a.x * b.x + a.y * b.y;
}
float len(P2 a) {
    return std::sqrt(dot(a, a));
}
P2 lerp(P2 a, P2 b, float t) {
    return a + (b - a) * t;
}

Color lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

bool finite(float v) {
    return std::isfinite(v);
}

// A line never needs more repeats than this; beyond it the texture is stretched instead.
constexpr float kMaxRepeats = 4096;

} // namespace

Uint8 colorByte(float v) {
    if (!(v > 0)) return 0; // NaN too
    if (v >= 1) return 255;
    return static_cast<Uint8>(v * 255.0f + 0.5f);
}

SDL_Color toSdlColor(const Color& c) {
    return {colorByte(c.r), colorByte(c.g), colorByte(c.b), colorByte(c.a)};
}

bool spriteRect(const PixelMap& map, const DrawSprite& s, SDL_FRect& out) {
    if (!finite(s.x) || !finite(s.y) || !finite(s.rotation) || !finite(s.scaleX) || !finite(s.scaleY))
        return false;
    float w = map.length(s.width * std::fabs(s.scaleX));
    float h = map.length(s.height * std::fabs(s.scaleY));
    if (!(w > 0) || !(h > 0) || !finite(w) || !finite(h)) return false;
    if (colorByte(s.color.a) == 0 || s.image.empty()) return false;
    float cx = map.px(s.x), cy = map.py(s.y);
    out = SDL_FRect{cx - w * 0.5f, cy - h * 0.5f, w, h};
    return true;
}

void drawSprite(SDL_Renderer* renderer, TextureCache& textures, const PixelMap& map, const DrawSprite& s) {
    SDL_FRect dst;
    if (!spriteRect(map, s, dst)) return;
    Uint8 alpha = colorByte(s.color.a);
    const TextureCache::Entry& e = textures.get(s.image);
    if (!e.texture) return;
    const bool turned = std::fmod(s.rotation, 360.0f) != 0.0f;
    if (!turned) TextureCache::snap(e, textures.exactPixels(), dst);
    if (textures.exactPixels())
        // An opaque picture drawn whole is copied, not blended.
        SDL_SetTextureBlendMode(e.texture,
                                e.opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (map.pixels) {
        if (!turned) {
            map.count(dst);
        } else {
            // A turned picture: its area, as far as its bounding box lies on the stage.
            const float c = std::fabs(std::cos(s.rotation * 0.017453292f)),
                        sn = std::fabs(std::sin(s.rotation * 0.017453292f));
            const float bw = dst.w * c + dst.h * sn, bh = dst.w * sn + dst.h * c;
            const SDL_FRect box{dst.x + dst.w * 0.5f - bw * 0.5f, dst.y + dst.h * 0.5f - bh * 0.5f, bw, bh};
            const double before = *map.pixels;
            map.count(box);
            *map.pixels = before + (*map.pixels - before) * double(dst.w * dst.h) / double(bw * bh);
        }
    }
    SDL_SetTextureColorMod(e.texture, colorByte(s.color.r), colorByte(s.color.g), colorByte(s.color.b));
    SDL_SetTextureAlphaMod(e.texture, alpha);
    int flip = SDL_FLIP_NONE;
    if (s.scaleX < 0) flip |= SDL_FLIP_HORIZONTAL;
    if (s.scaleY < 0) flip |= SDL_FLIP_VERTICAL;
    // Stage rotation is counter-clockwise with y up; SDL turns clockwise on its y-down screen.
    double angle = -static_cast<double>(s.rotation);
    SDL_Texture* texture = e.texture;
    if (textures.exactPixels() && !turned && (dst.w != float(e.width) || dst.h != float(e.height))) {
        // Drawn at another size: resampled once to it on whole pixels and copied, since the software
        // renderer's own scaling samples a clipped copy differently from the whole one.
        const float x0 = std::floor(dst.x + 0.5f), y0 = std::floor(dst.y + 0.5f);
        const float x1 = std::floor(dst.x + dst.w + 0.5f), y1 = std::floor(dst.y + dst.h + 0.5f);
        if (x1 <= x0 || y1 <= y0) return;
        if (SDL_Texture* sized = textures.sized(s.image, int(x1 - x0), int(y1 - y0))) {
            texture = sized;
            dst = SDL_FRect{x0, y0, x1 - x0, y1 - y0};
        }
    }
    if (texture != e.texture) {
        SDL_SetTextureColorMod(texture, colorByte(s.color.r), colorByte(s.color.g), colorByte(s.color.b));
        SDL_SetTextureAlphaMod(texture, alpha);
        SDL_SetTextureBlendMode(texture, e.opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    }
    SDL_RenderCopyExF(renderer, texture, nullptr, &dst, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
}

void drawLine(SDL_Renderer* renderer, TextureCache& textures, const PixelMap& map, const DrawLine& line) {
    // Points in pixels, without repeats (a zero-length segment has no direction).
    std::vector<P2> pts;
    std::vector<Color> cols;
    pts.reserve(line.points.size());
    for (std::size_t i = 0; i < line.points.size(); ++i) {
        const Vec2& v = line.points[i];
        if (!finite(v.x) || !finite(v.y)) continue;
        P2 p{map.px(v.x), map.py(v.y)};
        if (!finite(p.x) || !finite(p.y)) continue;
        Color c =
            line.colors.empty() ? Color{} : line.colors[i < line.colors.size() ? i : line.colors.size() - 1];
        if (!pts.empty() && len(p - pts.back()) < 0.01f) continue;
        pts.push_back(p);
        cols.push_back(c);
    }
    float halfWidth = map.length(line.width) * 0.5f;
    if (pts.size() < 2 || !(halfWidth > 0) || !finite(halfWidth)) return;

    SDL_Texture* texture = nullptr;
    float repeat = 0; // pixels of line per copy of the texture
    if (!line.image.empty()) {
        const TextureCache::Entry& e = textures.get(line.image);
        if (!e.texture || e.width <= 0 || e.height <= 0) return;
        texture = e.texture;
        // The texture's height spans the line's width; its copies keep their aspect along the line.
        repeat = 2 * halfWidth * static_cast<float>(e.width) / static_cast<float>(e.height);
    }

    const std::size_t n = pts.size();
    std::vector<P2> normals(n - 1);
    std::vector<float> lengths(n - 1);
    float total = 0;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        P2 d = pts[i + 1] - pts[i];
        lengths[i] = len(d);
        total += lengths[i];
        normals[i] = P2{-d.y, d.x} * (1.0f / lengths[i]);
    }
    if (texture && total / repeat > kMaxRepeats) repeat = total / kMaxRepeats;

    // Mitred offsets make neighbouring segments share their joint edge: no gap, no overlap.
    std::vector<P2> offsets(n);
    offsets[0] = normals[0] * halfWidth;
    offsets[n - 1] = normals[n - 2] * halfWidth;
    for (std::size_t i = 1; i + 1 < n; ++i) {
        P2 m = normals[i - 1] + normals[i];
        float ml = len(m);
        if (ml < 1e-3f) { // the line doubles back on itself
            offsets[i] = normals[i] * halfWidth;
            continue;
        }
        m = m * (1.0f / ml);
        float cosHalf = dot(m, normals[i]);
        if (cosHalf < 0.5f) cosHalf = 0.5f; // a very sharp turn: cap the spike at twice the half width
        offsets[i] = m * (halfWidth / cosHalf);
    }

    std::vector<SDL_Vertex> verts;
    std::vector<int> indices;
    auto addPiece = [&](std::size_t seg, float t0, float t1, float u0, float u1) {
        P2 a = pts[seg], b = pts[seg + 1];
        P2 oa = offsets[seg], ob = offsets[seg + 1];
        P2 l0 = lerp(a + oa, b + ob, t0), r0 = lerp(a - oa, b - ob, t0);
        P2 l1 = lerp(a + oa, b + ob, t1), r1 = lerp(a - oa, b - ob, t1);
        SDL_Color c0 = toSdlColor(lerp(cols[seg], cols[seg + 1], t0));
        SDL_Color c1 = toSdlColor(lerp(cols[seg], cols[seg + 1], t1));
        if (map.pixels) *map.pixels += double(len(b - a) * (t1 - t0)) * double(2 * halfWidth);
        int base = static_cast<int>(verts.size());
        verts.push_back({{l0.x, l0.y}, c0, {u0, 0}});
        verts.push_back({{r0.x, r0.y}, c0, {u0, 1}});
        verts.push_back({{l1.x, l1.y}, c1, {u1, 0}});
        verts.push_back({{r1.x, r1.y}, c1, {u1, 1}});
        int quad[6] = {base, base + 1, base + 2, base + 1, base + 3, base + 2};
        indices.insert(indices.end(), quad, quad + 6);
    };

    float start = 0; // distance along the line where this segment begins
    for (std::size_t seg = 0; seg + 1 < n; ++seg) {
        float segLen = lengths[seg];
        if (!texture) {
            addPiece(seg, 0, 1, 0, 0);
        } else {
            // One quad per copy of the texture, since SDL does not wrap texture coordinates.
            float a = 0;
            while (a < segLen) {
                float pos = (start + a) / repeat;
                float copy = std::floor(pos + 1e-4f);
                float b = (copy + 1) * repeat - start;
                if (b > segLen) b = segLen;
                if (b <= a) b = segLen; // guards against float stalls on very long lines
                float u0 = pos - copy;
                float u1 = (start + b) / repeat - copy;
                if (u0 < 0) u0 = 0;
                if (u1 > 1) u1 = 1;
                addPiece(seg, a / segLen, b / segLen, u0, u1);
                a = b;
            }
        }
        start += segLen;
    }
    if (texture) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    SDL_RenderGeometry(renderer, texture, verts.data(), static_cast<int>(verts.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

} // namespace bg
