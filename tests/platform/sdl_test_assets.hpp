// sdl_test_assets.hpp -- a throw-away asset folder for the window tests: solid PNG sprites, fonts, a WAV
// tone.
#pragma once
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace bg::test {

// Channels are ints so that paint functions can compute them freely, but sprite() keeps only the
// low 8 bits, so values belong in 0 to 255.
struct Rgb {
    int r = 0, g = 0, b = 0;
};

// Owns one temporary folder for as long as the object lives: the constructor creates it with its
// three subfolders, the methods write into it, and the destructor deletes the whole tree. Copying
// is disabled because a destroyed copy would delete the folder under the other.
class TestAssets {
  public:
    TestAssets() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "bg_sdl_XXXXXX").string();
        // mkdtemp replaces the trailing X characters in place, so it needs a writable,
        // null-terminated buffer.
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        char* made = mkdtemp(buf.data());
        dir_ = made ? made : tmpl;
        std::filesystem::create_directories(dir_ / "sprites");
        std::filesystem::create_directories(dir_ / "fonts");
        std::filesystem::create_directories(dir_ / "sounds");
    }
    ~TestAssets() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    TestAssets(const TestAssets&) = delete;
    TestAssets& operator=(const TestAssets&) = delete;

    std::string dir() const { return dir_.string(); }
    std::filesystem::path path() const { return dir_; }

    // A sprite whose pixel (x, y) (top row first) has the colour paint(x, y); fully opaque.
    bool sprite(const std::string& name, int w, int h, const std::function<Rgb(int, int)>& paint) const {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (!s) return false;
        auto* px = static_cast<std::uint8_t*>(s->pixels);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Rgb c = paint(x, y);
                // Rows are pitch bytes apart, which may be more than w * 4. RGBA32 means the bytes
                // lie in the order R, G, B, A on any byte order.
                std::uint8_t* p = px + y * s->pitch + x * 4;
                p[0] = static_cast<std::uint8_t>(c.r);
                p[1] = static_cast<std::uint8_t>(c.g);
                p[2] = static_cast<std::uint8_t>(c.b);
                p[3] = 255;
            }
        std::string file = (dir_ / "sprites" / (name + ".png")).string();
        bool ok = IMG_SavePNG(s, file.c_str()) == 0;
        SDL_FreeSurface(s);
        return ok;
    }
    bool solid(const std::string& name, Rgb c) const {
        return sprite(name, 16, 16, [c](int, int) { return c; });
    }

    // Copies DejaVu Sans from the game's built assets or from the system's font package.
    bool fonts() const {
        std::vector<std::string> from;
        if (const char* env = std::getenv("BG_ASSET_DIR")) from.push_back(std::string(env) + "/fonts");
        from.push_back("/usr/share/fonts/truetype/dejavu");
        for (const std::string& d : from) {
            std::error_code ec;
            // A folder counts only if it holds both faces; otherwise the next one is tried.
            if (!std::filesystem::exists(d + "/DejaVuSans.ttf") ||
                !std::filesystem::exists(d + "/DejaVuSans-Bold.ttf"))
                continue;
            std::filesystem::copy_file(d + "/DejaVuSans.ttf", dir_ / "fonts" / "DejaVuSans.ttf",
                                       std::filesystem::copy_options::overwrite_existing, ec);
            std::filesystem::copy_file(d + "/DejaVuSans-Bold.ttf", dir_ / "fonts" / "DejaVuSans-Bold.ttf",
                                       std::filesystem::copy_options::overwrite_existing, ec);
            if (!ec) return true;
        }
        return false;
    }

    // A 16-bit mono sine tone of the given length as a WAV file under sounds/.
    void tone(const std::string& file, double seconds) const {
        const int rate = 22050;
        // The fraction is dropped: 0.05 s gives 1102.5, so 1102 samples and 2204 bytes of data.
        auto samples = static_cast<std::uint32_t>(seconds * rate);
        std::ofstream out(dir_ / "sounds" / file, std::ios::binary);
        auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        out.write("RIFF", 4);
        // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8
        // for the data header make 36. With 1102 samples it is 2240.
        u32(36 + samples * 2);
        out.write("WAVEfmt ", 8);
        u32(16);
        u16(1); // PCM
        u16(1); // mono
        u32(rate);
        // Bytes per second, then bytes per sample frame, then bits per sample.
        u32(rate * 2);
        u16(2);
        u16(16);
        out.write("data", 4);
        u32(samples * 2);
        // A step of 0.06 radians per sample is about 211 Hz at this rate. Going through int16_t
        // first keeps negative samples well defined.
        for (std::uint32_t i = 0; i < samples; ++i)
            u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 0.06))));
    }

  private:
    std::filesystem::path dir_;
};

} // namespace bg::test
