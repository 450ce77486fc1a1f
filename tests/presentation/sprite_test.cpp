/*
 * Checks sprites and stage hit tests on a test engine whose clock moves only when a test runs
 * frames. The tests change a sprite through its setters or start fades, step the frames, then
 * compare alpha, active state and position with exact expectations. A frame lasts 1/30 s, so the
 * frame counts decide whether a fade is halfway or over.
 */
#include <gtest/gtest.h>

#include "engine/engine_fixture.hpp"
#include "presentation/sprite.hpp"

using namespace bg;
using namespace bg::test;

namespace {
// Sprites get the address of this atlas, so they are to be used only while the fixture that made
// them lives. The two frames differ in size, which lets a test see a change of kind in the width.
struct SpriteFixture : EngineFixture {
    SpriteCollection atlas;
    SpriteFixture() {
        atlas.add({"ball1", 79, 79});
        atlas.add({"panel", 600, 700});
    }
    SpriteRef make(const std::string& name, const std::string& kind = "ball1") {
        return Sprite::make(scene(), name, kind, &atlas);
    }
};
} // namespace

TEST(Sprite, WrappedObjectHasNoNamesUntilKindIsWritten) {
    SpriteFixture f;
    auto* o = f.scene().create("thing");
    // The frame is set on the renderer directly, not through Sprite::make, so neither name has
    // been written when the wrapper reads them.
    o->addComponent<SpriteRenderer>()->setSprite(&f.atlas, "ball1");
    Sprite s(o);
    EXPECT_FALSE(s.nameOpt().has_value());
    EXPECT_FALSE(s.refNameOpt().has_value());
    s.setRefName("panel");
    EXPECT_EQ(s.refName(), "panel");
    EXPECT_EQ(s.width(), 600);
    EXPECT_FALSE(s.nameOpt().has_value());
}

TEST(Sprite, AlphaZeroHidesAndChildrenAreUntouched) {
    SpriteFixture f;
    auto parent = f.make("p");
    auto child = f.make("c");
    child->gameObject()->setParent(parent->gameObject());
    // Zero alpha also switches the object off, and the 0.4 below switches it on again. The child
    // keeps its own alpha of 1 throughout.
    parent->setAlpha(0);
    EXPECT_FALSE(parent->active());
    EXPECT_EQ(child->alpha(), 1);
    parent->setAlpha(0.4f);
    EXPECT_TRUE(parent->active());
    EXPECT_FLOAT_EQ(parent->alpha(), 0.4f);
    EXPECT_EQ(child->alpha(), 1);
}

TEST(Sprite, PositionWritesKeepTheOtherAxes) {
    SpriteFixture f;
    auto s = f.make("b");
    EXPECT_EQ(s->position(), (Vec3{0, 0, 0}));
    // The axes are written one at a time, so a setter that reset the others would lose an earlier
    // value.
    s->setY(20);
    s->setZ(9.9f);
    s->setX(5);
    EXPECT_EQ(s->position(), (Vec3{5, 20, 9.9f}));
}

// Each order of fades: where the object ends, and whether a cancelled fade ever completes.
TEST(Sprite, FadeTable) {
    struct Case {
        const char* what;
        // The frames run after their own step and before the next: {'o', 5}, {'i', 30} starts the
        // fade in 0.167 s into a 0.5 s fade out, then runs 1 s, long enough for a cancelled fade
        // to show if it still completed.
        std::vector<std::pair<char, int>> steps; // 'i' fadeIn, 'o' fadeOut, 'd' delayed fadeIn; then frames
        float startAlpha;
        float endAlpha;
        bool endActive;
    };
    const std::vector<Case> cases = {
        {"fade out", {{'o', 30}}, 1, 0, false},
        {"fade in from hidden", {{'i', 30}}, 0, 1, true},
        {"fade in during a fade out", {{'o', 5}, {'i', 30}}, 1, 1, true},
        {"fade out during a fade in", {{'i', 5}, {'o', 30}}, 0, 0, false},
        {"fade out, then in after it ended", {{'o', 30}, {'i', 30}}, 1, 1, true},
        {"delayed fade in from hidden", {{'d', 45}}, 0, 1, true},
    };
    for (const auto& c : cases) {
        SpriteFixture f;
        auto s = f.make("s");
        // A start alpha of 0 also makes the object inactive, so those cases begin hidden.
        s->setAlpha(c.startAlpha);
        for (auto [op, frames] : c.steps) {
            if (op == 'i') s->fadeIn("linear", 0.5f);
            if (op == 'o') s->fadeOut("linear", 0.5f);
            // The last argument is the delay: 0.8 s of waiting and 0.4 s of fading end at 1.2 s,
            // or 36 frames, within the 45 of the table.
            if (op == 'd') s->fadeIn("linear", 0.4f, 0.8f);
            f.frames(frames);
        }
        EXPECT_FLOAT_EQ(s->alpha(), c.endAlpha) << c.what;
        EXPECT_EQ(s->active(), c.endActive) << c.what;
    }
}

TEST(Sprite, DelayedFadeInShowsAtOldAlphaUntilTheDelayEnds) {
    SpriteFixture f;
    auto s = f.make("s");
    s->setAlpha(0);
    s->fadeIn("linear", 0.4f, 0.8f);
    EXPECT_TRUE(s->active());
    f.frames(23); // 0.767 s
    EXPECT_EQ(s->alpha(), 0);
    // 26 frames are 0.867 s, just past the 0.8 s delay and well before the end at 1.2 s, so alpha
    // must lie strictly between 0 and 1.
    f.frames(3);
    EXPECT_GT(s->alpha(), 0);
    EXPECT_LT(s->alpha(), 1);
}

TEST(Sprite, FadeCoversTheSubtreeButNotTextOrFlags) {
    SpriteFixture f;
    auto root = f.make("root");
    auto* mid = f.scene().create("plain", root->gameObject()); // no sprite: passed through
    auto leaf = f.make("leaf");
    leaf->gameObject()->setParent(mid);
    auto* label = f.scene().create("label", root->gameObject());
    auto* text = label->addComponent<TextMesh>();
    text->text = "3";
    root->fadeOut("linear", 0.3f);
    // 15 frames are 0.5 s, enough for the 0.3 s fade to end.
    f.frames(15);
    EXPECT_EQ(root->alpha(), 0);
    EXPECT_EQ(leaf->alpha(), 0);
    EXPECT_EQ(text->color.a, 1);
    EXPECT_TRUE(leaf->active()) << "only the faded object itself is switched off";
    EXPECT_FALSE(root->active());
    root->fadeIn("linear", 0.3f);
    f.frames(15);
    EXPECT_EQ(leaf->alpha(), 1);
    EXPECT_TRUE(root->active());
}

TEST(Sprite, FadeNeverCancelsAMove) {
    SpriteFixture f;
    auto s = f.make("falling");
    // The move and both fades act on the same object; the second fade may replace the first but
    // must leave the move running. 40 frames are 1.33 s, past the move's 1 s.
    f.scene().tweens().moveTo(s->gameObject(), {100, -50, 0}, 1.0f);
    s->fadeOut("linear", 0.3f);
    s->fadeIn("linear", 0.3f);
    f.frames(40);
    EXPECT_EQ(s->x(), 100);
    EXPECT_EQ(s->y(), -50);
}

TEST(Stage, HitTestEdges) {
    SpriteFixture f;
    auto s = f.make("b");
    // The 79 by 79 frame is centred here, so it reaches 39.5 each way: x from 60.5 to 139.5, y
    // from 160.5 to 239.5.
    s->setPosition({100, 200, 0});
    struct Case {
        float x, y;
        bool under;
    };
    // Left edge inclusive; right, bottom and top exclusive.
    for (Case c :
         {Case{60.5f, 200, true}, Case{139.5f, 200, false}, Case{139.4f, 200, true}, Case{100, 160.5f, false},
          Case{100, 160.6f, true}, Case{100, 239.5f, false}, Case{60.4f, 200, false}}) {
        // The point's z of 7 differs from the sprite's 0 and must not matter.
        EXPECT_EQ(Stage::isObjectUnderPoint(Vec3{c.x, c.y, 7}, s), c.under) << c.x << "," << c.y;
    }
    // A null entry is skipped and the search goes on to the sprite after it.
    std::vector<SpriteRef> list{nullptr, s};
    EXPECT_TRUE(Stage::isObjectUnderPoint(Vec3{100, 200, 0}, list));
    EXPECT_FALSE(Stage::isObjectUnderPoint(Vec3{100, 200, 0}, std::vector<SpriteRef>{}));
    EXPECT_FALSE(Stage::isObjectUnderPoint(Vec3{100, 200, 0}, SpriteRef{}));
}

TEST(Stage, ExtentsComeFromTheCamera) {
    HeadlessPlatform p;
    Engine e(p);
    e.stageHeightOverride = 1280;
    // The builder adds nothing to the scene, so the extents below cannot come from its objects.
    e.setFallbackBuilder([](Scene&, int) {});
    e.loadScene(1);
    e.applyPendingLoad();
    Stage stage(e.scene().camera());
    EXPECT_EQ(stage.width(), 768);
    EXPECT_EQ(stage.height(), 1280);
}
