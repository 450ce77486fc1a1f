// The draft's lattice and its edits: cells numbered and placed as the game places a level file's balls, a tap
// found on its cell at any stage height, paint and rubber refused off the palette and off the lattice, a drag
// undone as one step, undo and redo through every kind of edit.
#include <gtest/gtest.h>

#include "editor/level_draft.hpp"

using namespace bg::editor;
using bg::LevelType;

TEST(LevelDraft, CellsAreNumberedRowByRowAndPlacedAsTheGamePlacesThem) {
    EXPECT_EQ(cellIndex({1, 1}), 0);
    EXPECT_EQ(cellIndex({9, 1}), 8);
    EXPECT_EQ(cellIndex({1, 2}), 9);
    EXPECT_EQ(cellIndex({8, 2}), 16);
    EXPECT_EQ(cellIndex({9, 11}), kCells - 1);
    EXPECT_EQ(cellIndex({9, 2}), -1); // even rows hold 8
    EXPECT_EQ(cellIndex({1, 12}), -1);
    EXPECT_EQ(cellIndex({0, 1}), -1);
    for (int i = 0; i < kCells; ++i)
        EXPECT_EQ(cellIndex(cellOfIndex(i)), i);
    // The level file's placement: (1, 1) at x 66, y H - 66; (1, 2) at x 106, y H - 133.54091; (9, 3) at x
    // 698.
    float x = 0, y = 0;
    cellCentre({1, 1}, LevelType::Puzzle1, 1024, x, y);
    EXPECT_EQ(x, 66.0f);
    EXPECT_FLOAT_EQ(y, 1024 - 66.0f);
    cellCentre({1, 2}, LevelType::Puzzle1, 1024, x, y);
    EXPECT_EQ(x, 106.0f);
    EXPECT_NEAR(y, 1024 - 133.54091f, 1e-3);
    cellCentre({9, 3}, LevelType::Puzzle1, 1400, x, y);
    EXPECT_EQ(x, 698.0f);
    EXPECT_NEAR(y, 1400 - 201.08182f, 1e-3);
}

TEST(LevelDraft, ATapFindsItsCellAtAnyStageHeight) {
    for (float H : {1024.0f, 1366.0f, 1662.0f})
        for (LevelType t : {LevelType::Puzzle1, LevelType::Arcade})
            for (int i = 0; i < kCells; ++i) {
                const Cell c = cellOfIndex(i);
                float x = 0, y = 0;
                cellCentre(c, t, H, x, y);
                Cell found;
                ASSERT_TRUE(cellAt(x + 20, y - 15, t, H, found));
                EXPECT_EQ(found, c) << H << " " << i;
            }
    Cell found;
    EXPECT_FALSE(cellAt(384, 100, LevelType::Puzzle1, 1024, found)); // the launcher, below the board
    EXPECT_FALSE(cellAt(5, 1000, LevelType::Puzzle1, 1024, found));  // the wall
}

TEST(LevelDraft, PaintAndRubberKeepToThePaletteAndTheLattice) {
    DraftEditor e;
    EXPECT_TRUE(e.paint({3, 2}, "ball4"));
    EXPECT_EQ(e.draft().ballAt({3, 2}), "ball4");
    EXPECT_FALSE(e.paint({3, 2}, "ball4"));  // nothing changes: no step
    EXPECT_FALSE(e.paint({9, 2}, "ball4"));  // off the row
    EXPECT_FALSE(e.paint({1, 12}, "ball1")); // below the rows a level may draw in
    EXPECT_FALSE(e.paint({1, 1}, "ball19")); // no such sprite
    EXPECT_FALSE(e.paint({1, 1}, "empty"));
    EXPECT_FALSE(e.paint({1, 1}, "ball1", Layer::Holder)); // holders are puzzle2's targets
    EXPECT_TRUE(e.setType(LevelType::Puzzle2));
    EXPECT_TRUE(e.paint({1, 1}, "ball1", Layer::Holder));
    EXPECT_EQ(e.draft().holderAt({1, 1}), "ball1");
    EXPECT_EQ(e.draft().ballAt({1, 1}), ""); // a holder is a layer of its own
    EXPECT_TRUE(e.erase({3, 2}));
    EXPECT_FALSE(e.erase({3, 2}));
    EXPECT_EQ(e.draft().ballCount(), 0);
    EXPECT_FALSE(e.setStock(std::vector<StockEntry>(11, StockEntry{"ball1", 1, false})));
    EXPECT_FALSE(e.setStock({{"ball1", kMaxStockCount + 1, false}}));
    EXPECT_TRUE(e.setStock({{"ball1", 2, false}, {"ball14", 0, true}}));
    ArcadeSettings a;
    a.deal = {};
    EXPECT_FALSE(e.setArcade(a));
    a.deal = {"ball1", "ball2"};
    a.rowInterval = 0;
    EXPECT_FALSE(e.setArcade(a));
    a.rowInterval = 8;
    a.scoresRequired = 200;
    EXPECT_TRUE(e.setArcade(a));
    EXPECT_TRUE(e.setNote("A long -- note\nwith a break-"));
    EXPECT_EQ(e.draft().note, "A long - note with a break");
}

TEST(LevelDraft, ADragIsOneStepAndUndoRedoWalkEveryEdit) {
    DraftEditor e;
    std::vector<LevelDraft> seen{e.draft()};
    e.beginStroke();
    for (int x = 1; x <= 9; ++x)
        e.paint({x, 1}, "ball2");
    e.endStroke();
    seen.push_back(e.draft());
    e.setType(LevelType::Puzzle2);
    seen.push_back(e.draft());
    e.paint({4, 1}, "ball3", Layer::Holder);
    seen.push_back(e.draft());
    e.setStock({{"ball3", 1, false}});
    seen.push_back(e.draft());
    e.erase({5, 1});
    seen.push_back(e.draft());
    EXPECT_TRUE(e.setWorld(4));
    seen.push_back(e.draft());
    for (int i = int(seen.size()) - 2; i >= 0; --i) {
        ASSERT_TRUE(e.undo());
        EXPECT_EQ(e.draft(), seen[std::size_t(i)]) << i;
    }
    EXPECT_FALSE(e.undo());
    for (std::size_t i = 1; i < seen.size(); ++i) {
        ASSERT_TRUE(e.redo());
        EXPECT_EQ(e.draft(), seen[i]) << i;
    }
    EXPECT_FALSE(e.redo());
    // A new edit after an undo drops what could have been redone.
    e.undo();
    e.paint({1, 3}, "ball6");
    EXPECT_FALSE(e.canRedo());
}

// A level plays in one of the six worlds, the first unless chosen: no other world is taken.
TEST(LevelDraft, TheWorldIsOneOfTheSix) {
    DraftEditor e;
    EXPECT_EQ(e.draft().world, 1);
    for (int w : {0, -1, kWorlds + 1, 100})
        EXPECT_FALSE(e.setWorld(w)) << w;
    EXPECT_FALSE(e.setWorld(1)); // nothing changes: no step
    EXPECT_FALSE(e.canUndo());
    const LevelDraft first = e.draft();
    for (int w = 1; w <= kWorlds; ++w) {
        e.setWorld(w);
        EXPECT_EQ(e.draft().world, w);
        EXPECT_TRUE(e.draft().sameBoard(first)) << "another world, the same board";
    }
    e.paint({1, 1}, "ball1");
    EXPECT_FALSE(e.draft().sameBoard(first));
}
