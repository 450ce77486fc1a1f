/*
 * Checks the scene graph: world positions through a parent's transform, destruction at the end of
 * a frame or after a delay, and templates whose sprites reach the draw list sorted by depth. Time
 * advances only through the fixture's frames(), at 1/30 s each.
 */
#include <gtest/gtest.h>

#include "engine/engine_fixture.hpp"
#include "engine/visuals.hpp"

using namespace bg;
using namespace bg::test;

TEST(SceneObjects, WorldPositionThroughParents) {
    EngineFixture f;
    auto* parent = f.scene().create("p");
    parent->localPosition = {100, 50, 10};
    parent->localScale = {2, 2, 1};
    parent->localRotation = 90;
    auto* child = f.scene().create("c", parent);
    child->localPosition = {10, 0, -1};
    // The offset (10, 0) is scaled to (20, 0), turned to (0, 20) and added to (100, 50), giving
    // (100, 70); z is 10 - 1.
    const Vec3 w = child->position();
    EXPECT_NEAR(w.x, 100, 1e-4);
    EXPECT_NEAR(w.y, 70, 1e-4);
    EXPECT_NEAR(w.z, 9, 1e-6);
    child->setPosition({0, 0, 0});
    EXPECT_NEAR(child->position().x, 0, 1e-3);
    EXPECT_NEAR(child->position().y, 0, 1e-3);
}

TEST(SceneObjects, DestroyIsDeferredAndDelayed) {
    EngineFixture f;
    auto* a = f.scene().create("a");
    auto* child = f.scene().create("child", a);
    // A Ref turns false once its object is destroyed, and holding one does not keep the object
    // alive.
    Ref<SceneObject> refA(a), refChild(child), refB(f.scene().create("b"));
    f.scene().destroy(a);
    EXPECT_NE(f.scene().find("a"), nullptr) << "still there until the end of the frame";
    f.scene().destroy(refB.get(), 0.5f);
    f.frames(1);
    EXPECT_FALSE(refA);
    EXPECT_FALSE(refChild);
    EXPECT_TRUE(refB);
    f.frames(13);
    EXPECT_TRUE(refB) << "due at 0.5 s, frame 15";
    f.frames(1);
    EXPECT_FALSE(refB);
}

TEST(SceneObjects, TemplatesAndDrawOrder) {
    EngineFixture f;
    SpriteCollection atlas;
    atlas.add({"ball1", 79, 79});
    f.scene().registerTemplate("fx", [&](Scene& s) {
        auto* o = s.create("fx");
        o->addComponent<SpriteRenderer>()->setSprite(&atlas, "ball1");
        return o;
    });
    // Created first but nearer, so creation order would give the wrong list.
    auto* near = f.scene().instantiate("fx");
    auto* far = f.scene().instantiate("fx");
    near->localPosition.z = -5;
    far->localPosition.z = 40;
    EXPECT_EQ(f.scene().instantiate("nothing"), nullptr);
    auto hidden = f.scene().instantiate("fx");
    hidden->setActive(false);
    auto list = f.engine.drawList();
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_EQ(list.items[0].z, 40) << "farther first";
    EXPECT_EQ(list.items[1].z, -5);
}
