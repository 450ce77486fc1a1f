// bg_sprite_finish -- the last step of a rasterised sprite: a fully opaque picture (a background: soft
// gradients, no transparency) is stored as JPEG, which is a fraction of the PNG's bytes and decodes faster;
// anything with transparency stays the PNG it is.
//
//   bg_sprite_finish RASTER.png OUT_DIR NAME STAMP
//
// Writes OUT_DIR/NAME.jpg or OUT_DIR/NAME.png (and removes the other, left from an earlier build), then
// touches STAMP, the file the build rule waits for.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "platform/sdl/sdl_textures.hpp"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: bg_sprite_finish RASTER.png OUT_DIR NAME STAMP\n";
        return 2;
    }
    const fs::path raster = argv[1], outDir = argv[2], stamp = argv[4];
    const std::string name = argv[3];
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    SDL_Surface* surface = IMG_Load(raster.c_str());
    if (!surface) {
        std::cerr << "bg_sprite_finish: cannot read " << raster << ": " << IMG_GetError() << "\n";
        return 1;
    }
    std::error_code ec;
    fs::create_directories(outDir, ec);
    const fs::path jpg = outDir / (name + ".jpg"), png = outDir / (name + ".png");
    bool ok = true;
    if (bg::TextureCache::opaquePixels(surface)) {
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0);
        // Quality 90: the gradients stay free of bands at every density.
        ok = rgb && IMG_SaveJPG(rgb, jpg.c_str(), 90) == 0;
        if (rgb) SDL_FreeSurface(rgb);
        fs::remove(png, ec);
    } else {
        ok = fs::copy_file(raster, png, fs::copy_options::overwrite_existing, ec);
        fs::remove(jpg, ec);
    }
    SDL_FreeSurface(surface);
    if (!ok) {
        std::cerr << "bg_sprite_finish: cannot write " << name << " into " << outDir << "\n";
        return 1;
    }
    std::ofstream(stamp.string()) << name << "\n";
    IMG_Quit();
    return 0;
}
