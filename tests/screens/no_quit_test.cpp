// Screens on a platform that cannot close the game (the browser's page): no Quit button is shown, the back
// key on the menu and the quit handlers open no dialog and end nothing, and everything else works as before.
#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "screens_fixture.hpp"

using namespace bg;
using namespace bg::test;

namespace {

// Whether the frame's draw list shows a sprite of this image.
bool drawsImage(Engine& engine, const std::string& image) {
    for (const DrawItem& item : engine.drawList().items)
        if (const auto* s = std::get_if<DrawSprite>(&item.what); s && s->image == image && s->color.a > 0)
            return true;
    return false;
}

} // namespace

TEST(NoQuit, EveryScreenDrawsItsQuitButtonOnlyWhereTheGameCanQuit) {
    // The screens that have one: menu, level selection, level complete, high scores, end screen, help.
    for (int scene : {7, 2, 3, 4, 5, 6}) {
        for (bool canQuit : {true, false}) {
            ScreensEngine g;
            g.platform.setCanQuit(canQuit);
            g.load(scene);
            g.seconds(1.5);
            SceneObject* close = g.find("closeBtn");
            ASSERT_NE(close, nullptr) << "scene " << scene;
            EXPECT_EQ(close->activeInHierarchy(), canQuit) << "scene " << scene;
            EXPECT_EQ(drawsImage(g.engine, "btn_close"), canQuit) << "scene " << scene;
        }
    }
}

TEST(NoQuit, TheMenuKeepsItsOtherButtons) {
    ScreensEngine g;
    g.platform.setCanQuit(false);
    g.load(7);
    g.seconds(1.5);
    for (const char* name : {"playBtn", "levelsBtn", "highScoresBtn", "helpBtn", "soundBtn", "musicBtn"}) {
        SceneObject* b = g.find(name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_TRUE(b->activeInHierarchy()) << name;
    }
    for (const char* image : {"btn_play", "btn_wide", "btn_sound_on", "btn_music_on"})
        EXPECT_TRUE(drawsImage(g.engine, image)) << image;
    // A tap where the Quit button would be does nothing; Levels still leads on.
    g.tap(696, 72);
    g.seconds(0.5);
    EXPECT_EQ(g.scene(), 7);
    EXPECT_FALSE(g.controller<ScreenController>()->dialogOpen());
    g.tapObject("levelsBtn");
    g.seconds(0.5);
    EXPECT_EQ(g.scene(), 2);
}

TEST(NoQuit, TheBackKeyAndTheQuitHandlersNeitherAskNorQuit) {
    ScreensEngine g;
    g.platform.setCanQuit(false);
    g.load(7);
    g.seconds(1);
    g.hold(0, true, 2);
    g.seconds(0.5);
    auto* menu = g.controller<ScreenController>();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->dialogOpen()) << "the back key on the menu asks nothing";
    EXPECT_FALSE(g.find("AreYouSureBackground")->activeInHierarchy());
    // A handler call by name (as a scenario makes) is taken and does nothing.
    EXPECT_TRUE(g.call("onClose"));
    EXPECT_FALSE(menu->dialogOpen());
    EXPECT_TRUE(g.call("onQuit"));
    g.frame();
    EXPECT_FALSE(g.engine.quitRequested());
    EXPECT_EQ(g.scene(), 7);
}

TEST(NoQuit, WhereTheGameCanQuitTheBackKeyOnTheMenuStillAsks) {
    ScreensEngine g;
    g.load(7);
    g.seconds(1);
    g.hold(0, true, 2);
    g.seconds(0.5);
    EXPECT_TRUE(g.controller<ScreenController>()->dialogOpen());
    EXPECT_TRUE(g.call("onQuit"));
    EXPECT_TRUE(g.engine.quitRequested());
}
