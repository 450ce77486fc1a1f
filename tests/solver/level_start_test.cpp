// level_start_test.cpp -- the board model set up from the level document alone is the real game's board set
// up the same way, bit for bit (every ball's kind, name, place as float bits, cache entry; the holders, the
// launcher, the queue, an arcade level's next ball and the rules' stream after it), for every level; and an
// arcade level played on the model stays the real game's board shot after shot, new rows included.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/random.hpp"
#include "game_session.hpp"
#include "play/board_snapshot.hpp"
#include "play/main_project.hpp"
#include "solver/level_start.hpp"
#include "solver/solver_run.hpp"
#include "tree_paths.hpp"

namespace bg::solver {
namespace {

std::string levelPath(int level) {
    return bg::sourceTree() + "/data/levels/level" + std::to_string(level) + ".xml";
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::uint32_t bits(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// Every difference between two boards, one line each ("" when they are the same, bit for bit). The ids are
// each side's own: a snapshot numbers the balls by their place, a model keeps them from its start.
std::string differences(const BoardModel& want, const BoardModel& got) {
    std::ostringstream out;
    if (want.size() != got.size())
        out << "balls: " << want.size() << " in the game, " << got.size() << " on the model\n";
    for (Slot s = 0; s < std::min(want.size(), got.size()); ++s) {
        const ModelBall& a = want.at(s);
        const ModelBall& b = got.at(s);
        std::ostringstream n;
        for (int i = 0; i < a.neighbours.size(); ++i)
            n << a.neighbours[i] << ",";
        std::ostringstream m;
        for (int i = 0; i < b.neighbours.size(); ++i)
            m << b.neighbours[i] << ",";
        if (a.kind != b.kind || a.name != b.name || bits(a.x) != bits(b.x) || bits(a.y) != bits(b.y) ||
            bits(a.height) != bits(b.height) || a.alive != b.alive || a.cached != b.cached ||
            n.str() != m.str())
            out << "slot " << s << ": game " << a.kind << " " << a.name << " (" << a.x << ", " << a.y
                << ") cached " << a.cached << " [" << n.str() << "], model " << b.kind << " " << b.name
                << " (" << b.x << ", " << b.y << ") h " << b.height << " alive " << b.alive << " cached "
                << b.cached << " [" << m.str() << "]\n";
    }
    if (want.holders.size() != got.holders.size()) out << "holders differ in number\n";
    for (std::size_t i = 0; i < std::min(want.holders.size(), got.holders.size()); ++i)
        if (want.holders[i].kind != got.holders[i].kind ||
            bits(want.holders[i].x) != bits(got.holders[i].x) ||
            bits(want.holders[i].y) != bits(got.holders[i].y))
            out << "holder " << i << " differs\n";
    if (want.launcher != got.launcher)
        out << "launcher: game " << want.launcher << ", model " << got.launcher << "\n";
    if (bits(want.stageHeight) != bits(got.stageHeight) || want.hasStage != got.hasStage)
        out << "stage differs\n";
    if (want.newLine != got.newLine)
        out << "next row: game " << want.newLine << ", model " << got.newLine << "\n";
    if (want.levelType != got.levelType) out << "level type differs\n";
    return out.str();
}

// The book's first open buttons, two of them (the start button shows from the second ball on), as a player
// would start the level.
std::vector<int> firstPicks(const LevelSpec& spec) {
    std::vector<int> picks;
    for (std::size_t i = 0; i < spec.stock.size() && i < 10 && picks.size() < 2; ++i)
        for (int k = 0; k < (spec.stock[i].amount < 0 ? 2 : spec.stock[i].amount) && picks.size() < 2; ++k)
            picks.push_back(int(i + 1));
    return picks;
}

// The real game set up on `level` as the solver's lines start it: a replay; a puzzle with `picks` from the
// book and started.
void startReal(levels::GameSession& s, int level, unsigned seed, const std::vector<int>& picks, bool puzzle) {
    s.start(level, levelPath(level), seed, true);
    if (puzzle) {
        s.apply({{"call", "onInventar"}});
        for (int k : picks)
            s.apply({{"call", "inventarBallSelect"}, {"arg", std::to_string(k)}});
        s.apply({{"wait", 0.5}});
        s.apply({{"call", "startGame"}});
    }
    s.apply({{"until", "ready"}, {"timeout", 10}});
}

class StartFromTheDocument : public ::testing::TestWithParam<int> {};

TEST_P(StartFromTheDocument, IsTheRealGamesBoardBitForBit) {
    const int level = GetParam();
    const LevelSpec spec = readLevelSpec(readText(levelPath(level)));
    ASSERT_TRUE(spec.read) << spec.problem;
    levels::GameSession s;
    const std::vector<int> picks = firstPicks(spec);
    startReal(s, level, 7, picks, spec.isPuzzle());
    MainProject* mp = s.game();
    ASSERT_TRUE(mp && mp->readyToAim()) << "level " << level;
    const BoardModel real = snapshotBoard(*mp).model;
    ModelGame model;
    Random rules;
    if (spec.isPuzzle()) {
        std::vector<std::string> queue;
        for (int k : picks)
            queue.push_back(spec.stock[std::size_t(k - 1)].kind);
        model = puzzleStart(spec, queue);
        std::vector<std::string> realQueue;
        for (int i = 1; i <= 20; ++i)
            if (const std::string k = mp->queueSlotKind(i); !k.empty() && k != "empty")
                realQueue.push_back(k);
        EXPECT_EQ(model.queue, realQueue);
    } else {
        model = arcadeStart(spec, 7, rules);
        ASSERT_TRUE(model.arcade);
        EXPECT_EQ(model.arcade->bubble, mp->nextBall);
        // The rules' stream stands where the game's does.
        EXPECT_EQ(rules.range(0, 1 << 30), rulesRandom().range(0, 1 << 30));
    }
    EXPECT_EQ(differences(real, model.board), "") << "level " << level;
}

INSTANTIATE_TEST_SUITE_P(Levels, StartFromTheDocument, ::testing::Range(1, 55),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return "level" + std::to_string(i.param);
                         });

// A score target's count starts on the model where the game starts it, whichever way the level is entered:
// from nothing (level 39's "Reach 200", a player's own level with a target), half full only with the bottle.
TEST(ArcadeStart, TheScoreCountStartsWhereTheGamesDoes) {
    struct Case {
        int level;
        int count; // the game's, on its first play and on a replay
    };
    for (Case c : {Case{39, 0}, Case{MainProject::kBottleLevel, 100}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        const LevelSpec spec = readLevelSpec(readText(levelPath(c.level)));
        ASSERT_TRUE(spec.isArcade() && spec.scoresRequired == 200);
        for (bool replay : {false, true}) {
            levels::GameSession s;
            s.start(c.level, levelPath(c.level), 1, replay);
            // A first play shows its hint pages; their last OK starts it. Read as play begins (the bottle
            // drains a point a second from then).
            for (int frame = 1; frame < 900 && !(s.game() && s.game()->levelStarted); ++frame) {
                s.frames(1);
                if (frame % 45 == 0) s.apply({{"call", "onHintOk"}});
            }
            ASSERT_TRUE(s.game() && s.game()->levelStarted) << "replay " << replay;
            EXPECT_EQ(s.game()->scoresObtained, c.count) << "replay " << replay;
        }
        Random rules;
        const ModelGame model = arcadeStart(spec, 1, rules, 1024, c.level == MainProject::kBottleLevel);
        EXPECT_EQ(model.arcade->scoresObtained, c.count);
        EXPECT_EQ(model.arcade->bottleDrains, c.level == MainProject::kBottleLevel);
    }
}

// The greedy bot's aims on the model, played in the real game at the solver's pace: after every shot the
// boards are the same, bit for bit.
class ArcadeOnTheModel : public ::testing::TestWithParam<int> {};

TEST_P(ArcadeOnTheModel, StaysTheRealGameShotAfterShot) {
    const int level = GetParam();
    const std::string xml = readText(levelPath(level));
    const LevelSpec spec = readLevelSpec(xml);
    ASSERT_TRUE(spec.isArcade());
    // The bot's line on the model, seed 1.
    RunOptions o;
    o.arcadeSeeds = 1;
    o.maxSeeds = 1;
    o.arcadeMaxShots = 40;
    o.scoreBottle = level == MainProject::kBottleLevel;
    SolverRun run(xml, o);
    std::vector<Line> lines;
    run.setArcadeAccept(
        [](void* user, unsigned, const Line& l) {
            static_cast<std::vector<Line>*>(user)->push_back(l);
            return true;
        },
        &lines);
    run.finish();
    levels::GameSession s;
    startReal(s, level, 1, {}, false);
    Random rules;
    ModelGame model = arcadeStart(spec, 1, rules, 1024, o.scoreBottle);
    float lastRelease = -100;
    const std::vector<Move> moves = lines.empty() ? std::vector<Move>{} : lines.front().moves;
    // Without a won line (capped at 40 shots) the same aims are taken from a model game played along.
    for (int shot = 0; shot < 40 && !model.won && !model.lost; ++shot) {
        // The next release waits for the auto-aim's window: the board is compared as the shot leaves.
        const float gap = lastRelease + kReleaseGap - s.engine().realtimeSinceStartup();
        if (gap > 0) s.apply({{"frames", (long long)std::ceil(gap * 30.0f)}});
        MainProject* mp = s.game();
        ASSERT_TRUE(mp && mp->readyToAim()) << "shot " << shot;
        const BoardModel real = snapshotBoard(*mp).model;
        ASSERT_EQ(differences(real, model.board), "") << "level " << level << ", before shot " << shot;
        EXPECT_EQ(model.arcade->bubble, mp->nextBall) << "shot " << shot;
        Target aim;
        if (shot < int(moves.size())) {
            aim = moves[std::size_t(shot)].aim;
        } else {
            // Straight up a little to the side, a shot that always flies.
            aim = {384 + (shot % 5 - 2) * 60, 900};
        }
        const float t0 = s.engine().realtimeSinceStartup();
        s.apply({{"shoot", {aim.x, aim.y}}});
        lastRelease = t0 + 2.0f / 30.0f;
        const ShotResult sr = shoot(model, {float(aim.x), float(aim.y), 0});
        ASSERT_TRUE(sr.flew);
        if (!model.won && !model.lost) s.apply({{"until", "ready"}, {"timeout", 10}});
        if (o.scoreBottle) {
            // The bottle drains with the game's clock, which the model keeps only roughly (a release every
            // couple of seconds): the count stays near the game's, and the end is the real game's to tell.
            ASSERT_TRUE(s.game());
            EXPECT_NEAR(model.arcade->scoresObtained - model.arcade->drained(), s.game()->scoresObtained, 10)
                << "shot " << shot;
            if (s.won() || s.lost()) break;
        } else {
            EXPECT_EQ(model.won, s.won()) << "shot " << shot;
            EXPECT_EQ(model.lost, s.lost()) << "shot " << shot;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, ArcadeOnTheModel, ::testing::Values(1, 2, 16, 36, 39, 48, 52, 53),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return "level" + std::to_string(i.param);
                         });

} // namespace
} // namespace bg::solver
