// sdl_startup_test.cpp -- what the window leaves until it has something to show: the pictures a frame shows
// for the first time are decoded side by side (and come out exactly as when loaded one at a time), and the
// pads are looked for once the first frame is up.
#include <SDL.h>

#include <thread>

#include "sdl_window_fixture.hpp"

namespace bg::test {
namespace {

TEST_F(SdlWindowTest, AFramesNewPicturesAreDecodedSideBySideAndDrawnAsIfOneByOne) {
    // Eight pictures, each its own pattern, and one missing.
    DrawList l = stage();
    for (int k = 0; k < 8; ++k) {
        const std::string name = "pattern" + std::to_string(k);
        ASSERT_TRUE(assets.sprite(name, 40, 40, [k](int x, int y) {
            return Rgb{(x * 6 + k * 30) % 256, (y * 6) % 256, (k * 70 + x * y) % 256};
        }));
        add(l, sprite(name, 100 + 80 * k, 150 + 90 * k, 90));
    }
    add(l, sprite("no_such_picture", 384, 900));

    Frame together = draw(l);
    if (std::thread::hardware_concurrency() > 1)
        EXPECT_GT(platform->lastPictureThreads(), 1) << "decoded on more than one thread";
    platform->render(l);
    EXPECT_EQ(platform->lastPictureThreads(), 0) << "nothing new the second time";
    int missing = 0;
    for (const LogLine& line : logLines())
        if (line.error && line.text.find("no_such_picture.png") != std::string::npos) ++missing;
    EXPECT_EQ(missing, 1);

    // A new window that meets the same pictures one frame at a time draws the same pixels.
    platform.reset();
    platform = std::make_unique<SdlPlatform>(assets.dir());
    ASSERT_TRUE(platform->ok());
    InputFrame input;
    for (int i = 0; i < 3; ++i)
        platform->pollInput(input);
    DrawList growing = stage();
    for (const DrawItem& item : l.items) {
        growing.items.push_back(item);
        platform->render(growing);
        EXPECT_LE(platform->lastPictureThreads(), 1);
    }
    Frame oneByOne = draw(l);
    ASSERT_EQ(together.width, oneByOne.width);
    ASSERT_EQ(together.height, oneByOne.height);
    EXPECT_TRUE(together.rgba == oneByOne.rgba) << "the same frame, pixel for pixel";
    EXPECT_FALSE(near(together.at(100, 150), kClearRgb)) << "the pictures are there";
}

TEST_F(SdlWindowTest, ThePadsAreLookedForOnceTheFirstFrameIsUp) {
    // The fixture's window has been polled a few times already, with nothing drawn yet.
    EXPECT_FALSE(platform->padsStarted());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    DrawList l = stage();
    add(l, sprite("red", 384, 512));
    platform->render(l);
    InputFrame input;
    platform->pollInput(input);
    EXPECT_TRUE(platform->padsStarted());
    EXPECT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
}

} // namespace
} // namespace bg::test
