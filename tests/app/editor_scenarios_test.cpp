// The Create screen through the scenario runner: a level painted on the board's cells, proven, played and
// watched in the real game scene; the live check's refusals shown on their cells; share codes copied, pasted
// and refused.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "app/scenario.hpp"
#include "play/level_document.hpp"
#include "play/statics.hpp"
#include "prefs/prefs_file_system.hpp"
#include "prefs/secured_player_prefs.hpp"
#include "presentation/scene_numbers.hpp"
#include "scenario_run.hpp"
#include "screens/create_screen.hpp"

using namespace bg;

namespace {

// A run that starts on the Create screen with these actions.
nlohmann::json create(const std::string& actions, const std::string& extra = "") {
    return tests::runScenarioText(R"({"level": 1, "start_scene": 8, "seed": 2)" + extra +
                                  R"(, "actions": [)" + actions + "]}");
}

// Two pairs of colours under the top edge and a book that clears them: the line is two shots.
const std::string kTwoPairs = R"({"paint": [1, 1], "kind": "ball1"}, {"paint": [2, 1], "kind": "ball1"},
    {"drag": [[3, 1], [4, 1]], "kind": "ball2"}, {"stock": "ball1", "count": 1}, {"stock": "ball2", "count": 1})";

bool noticed(const nlohmann::json& r, const std::string& part) {
    for (const auto& n : r["notices"])
        if (n.get<std::string>().find(part) != std::string::npos) return true;
    return false;
}

} // namespace

TEST(EditorScenario, ALevelBuiltOnTheScreenIsProvenWinnableAndWonByItsLine) {
    const auto proven = create(kTwoPairs + R"(, {"prove": true, "timeout": 120})");
    ASSERT_TRUE(proven["editor"].is_object()) << proven["scene"];
    const auto& e = proven["editor"];
    ASSERT_EQ(e["balls"].size(), 4u) << e["balls"];
    EXPECT_EQ(e["problems"].size(), 0u) << e["problems"];
    EXPECT_EQ(e["proof"]["status"], "winnable") << e["proof"];
    EXPECT_EQ(e["proof"]["shots"], 2);
    const int difficulty = e["proof"]["difficulty"].get<int>();
    EXPECT_GE(difficulty, 0);
    EXPECT_LE(difficulty, 100);
    // The proof is kept with the level in the player's list.
    ASSERT_EQ(e["own"].size(), 1u);
    EXPECT_EQ(e["own"][0]["proof"], "winnable");
    EXPECT_EQ(e["own"][0]["difficulty"], difficulty);

    // "Watch it": the game scene plays the line by itself and wins, then the Create screen comes back.
    const auto watched = create(kTwoPairs + R"(, {"prove": true, "timeout": 120}, {"watch": true},
        {"until": "won", "timeout": 60})");
    EXPECT_EQ(watched["scene"], 1);
    EXPECT_EQ(watched["state"], "won");
    EXPECT_EQ(watched["levelType"], "puzzle1");
    const auto back = create(kTwoPairs + R"(, {"prove": true, "timeout": 120}, {"watch": true},
        {"until": "won", "timeout": 60}, {"until": "scene:8", "timeout": 10}, {"frames": 2})");
    EXPECT_EQ(back["scene"], 8);
    ASSERT_TRUE(back["editor"].is_object());
    EXPECT_EQ(back["editor"]["balls"], e["balls"]) << "the draft is as it was left";
    // The solver's win is not the player's: the level stays unplayed.
    EXPECT_EQ(back["editor"]["own"][0]["played"], false);
    EXPECT_EQ(back["levelSelected"], 1);
}

TEST(EditorScenario, PlayRunsTheDraftInTheGameSceneWithoutHintsAndRecordsNoProgress) {
    const auto r = create(kTwoPairs + R"(, {"play": true, "timeout": 2})",
                          R"(, "prefs": {"levelsLoaded": 1}, "inspect": ["HintGraphics"])");
    EXPECT_EQ(r["scene"], 1);
    EXPECT_EQ(r["state"], "playing");
    EXPECT_EQ(r["levelType"], "puzzle1");
    EXPECT_EQ(r["objects"]["HintGraphics"]["exists"], false) << "no title and no hint page";
    ASSERT_EQ(r["balls"].size(), 4u);
    EXPECT_EQ(r["balls"][0]["kind"], "ball1");
    EXPECT_EQ(r["balls"][2]["kind"], "ball2");
    // Leaving by the pause panel's menu goes back to the Create screen, not the main menu.
    const auto left = create(kTwoPairs + R"(, {"play": true, "timeout": 2}, {"call": "onInventar"},
        {"call": "inventarBallSelect", "arg": "1"}, {"call": "inventarBallSelect", "arg": "2"}, {"wait": 0.5},
        {"call": "startGame"}, {"until": "ready", "timeout": 5},
        {"key": "back"}, {"press": "menuBtn"}, {"until": "scene:8", "timeout": 5}, {"frames": 2})",
                             R"(, "prefs": {"levelsLoaded": 1})");
    EXPECT_EQ(left["scene"], 8);
    EXPECT_EQ(left["prefs"]["levelsLoaded"], 1) << "a level of the player's own opens none of the 54";
}

// A level of the player's own plays as itself: its plate reads "MY LEVEL" and its place in the player's list,
// not level 1's "LEVEL 1", and its win is its score alone (no other level's star times judge it), in the game
// scene and in the own list alike. Played once by hand and once from a shared link.
TEST(EditorScenario, AnOwnLevelPlaysAsItselfAndItsResultIsItsScore) {
    // The second of the player's levels (a first one kept beforehand by its proof), proven for its line.
    const std::string build = R"({"paint": [5, 1], "kind": "ball3"}, {"stock": "ball3", "count": 1},
        {"prove": true, "timeout": 120}, {"call": "onNew"}, )" +
                              kTwoPairs + R"(, {"prove": true, "timeout": 120})";
    const auto proven = create(build);
    ASSERT_EQ(proven["editor"]["proof"]["status"], "winnable") << proven["editor"]["proof"];
    ASSERT_EQ(proven["editor"]["own"].size(), 2u);
    // The player plays it by hand ("Play", not "Watch it"), shooting where the line shoots.
    std::string shots;
    for (const auto& a : proven["editor"]["proof"]["line"])
        shots += ", " + a.dump();
    ASSERT_NE(shots.find("shoot"), std::string::npos) << shots;
    const std::string play =
        build + R"(, {"play": true, "timeout": 2})" + shots + R"(, {"until": "won", "timeout": 10})";

    const auto r = create(play, R"(, "inspect": ["levelLabel", "level"])");
    EXPECT_EQ(r["scene"], 1);
    EXPECT_EQ(r["state"], "won") << r["log"];
    EXPECT_EQ(r["objects"]["levelLabel"]["text"], "MY LEVEL");
    EXPECT_EQ(r["objects"]["level"]["text"], "2") << "its place in the player's list";
    EXPECT_EQ(r["gotStars"], 0) << "no stars from level 1's times";
    const int score = r["gotScores"].get<int>();
    EXPECT_GT(score, 0);

    // Back on the Create screen the own list keeps that score as the level's best, and nothing else.
    const auto back = create(play + R"(, {"until": "scene:8", "timeout": 10}, {"frames": 2})",
                             R"(, "prefs": {"levelsLoaded": 1}, "inspect": ["ownRowInfo2"])");
    ASSERT_EQ(back["scene"], 8);
    ASSERT_EQ(back["editor"]["own"].size(), 2u);
    EXPECT_EQ(back["editor"]["own"][1]["won"], true);
    EXPECT_EQ(back["editor"]["own"][1]["score"], score);
    EXPECT_EQ(back["editor"]["own"][1]["stars"], 0);
    EXPECT_EQ(back["objects"]["ownRowInfo2"]["text"], "winnable in 2, difficulty " +
                                                          back["editor"]["own"][1]["difficulty"].dump() +
                                                          " - best " + std::to_string(score) + " points");
    EXPECT_EQ(back["prefs"]["levelsLoaded"], 1) << "a level of the player's own opens none of the 54";
}

// A level of the player's own plays in the world chosen for it in the settings, on that world's backdrop and
// to its music, as the world's own levels do; while it is made, the Create screen shows that backdrop. Kept
// with the level: it plays there again when opened from the own levels.
TEST(EditorScenario, AnOwnLevelPlaysInTheWorldChosenForIt) {
    const std::string toHills = R"({"call": "onSettings"}, {"press": "worldMore"}, {"press": "worldMore"},
        {"press": "worldMore"}, {"press": "settingsDone"})";
    struct Case {
        const char* what;
        std::string actions;
        int builtIn; // a level of the world it must play in
        const char* world;
    };
    const std::vector<Case> cases = {
        {"as made, the first world", kTwoPairs, 1, "Meadow"},
        {"three worlds on", kTwoPairs + ", " + toHills, 28, "Autumn Hills"},
        {"one back from the first, round the ring", kTwoPairs + R"(, {"call": "onWorldLess"})", 46,
         "Night Sky"},
        {"opened again from the own levels", kTwoPairs + ", " + toHills + R"(, {"call": "onKeep"},
            {"call": "onNew"}, {"call": "onOwnLevels"}, {"press": "ownRow1"})",
         28, "Autumn Hills"},
    };
    for (const auto& c : cases) {
        const auto world = tests::runScenarioText(
            R"({"level": )" + std::to_string(c.builtIn) +
            R"(, "seed": 2, "replay": true, "actions": [{"wait": 1}], "inspect": ["Background"]})");
        const auto made = create(c.actions, R"(, "inspect": ["Background", "worldText"])");
        ASSERT_EQ(made["scene"], 8) << c.what;
        EXPECT_EQ(made["objects"]["worldText"]["text"], std::string("World: ") + c.world) << c.what;
        EXPECT_EQ(made["objects"]["Background"]["sprite"], world["objects"]["Background"]["sprite"])
            << c.what;
        const auto played = create(c.actions + R"(, {"play": true, "timeout": 2}, {"wait": 1})",
                                   R"(, "inspect": ["Background"])");
        ASSERT_EQ(played["scene"], 1) << c.what << played["log"];
        EXPECT_EQ(played["objects"]["Background"]["sprite"], world["objects"]["Background"]["sprite"])
            << c.what;
        ASSERT_TRUE(played["music"].is_object()) << c.what;
        EXPECT_EQ(played["music"]["track"], world["music"]["track"]) << c.what;
    }
}

// The world is where the board is played, not the board: a proof stands when the world changes after it,
// and its line is watched in the world chosen since.
TEST(EditorScenario, AProofStandsWhenTheWorldChanges) {
    const std::string proven = kTwoPairs + R"(, {"prove": true, "timeout": 120}, {"call": "onClosePanel"},
        {"call": "onWorldMore"}, {"call": "onWorldMore"})";
    const auto r = create(proven, R"(, "inspect": ["statusLine"])");
    ASSERT_TRUE(r["editor"].is_object());
    EXPECT_EQ(r["editor"]["proof"]["status"], "winnable") << r["editor"]["proof"];
    EXPECT_EQ(r["objects"]["statusLine"]["text"], "Winnable in 2 shots");
    EXPECT_EQ(r["editor"]["own"][0]["proof"], "winnable");
    const auto watched = create(proven + R"(, {"watch": true}, {"until": "won", "timeout": 60})",
                                R"(, "inspect": ["Background"])");
    EXPECT_EQ(watched["scene"], 1);
    EXPECT_EQ(watched["state"], "won");
    EXPECT_EQ(watched["objects"]["Background"]["sprite"], "bg_world3");
}

TEST(EditorScenario, ALevelThatCannotBeWonIsReportedSo) {
    // Two colours on the board and a single ball of one of them to shoot.
    const auto r = create(R"({"paint": [1, 1], "kind": "ball1"}, {"paint": [2, 1], "kind": "ball1"},
        {"paint": [3, 1], "kind": "ball2"}, {"paint": [4, 1], "kind": "ball2"}, {"stock": "ball1", "count": 1},
        {"prove": true, "timeout": 120})");
    ASSERT_TRUE(r["editor"].is_object());
    EXPECT_EQ(r["editor"]["problems"].size(), 0u) << r["editor"]["problems"];
    EXPECT_EQ(r["editor"]["proof"]["status"], "not winnable") << r["editor"]["proof"];
    EXPECT_EQ(r["editor"]["own"][0]["proof"], "not winnable");
}

TEST(EditorScenario, AFloatingBallIsRefusedByTheLiveCheckWhereItIs) {
    const std::string floating =
        R"({"paint": [1, 1], "kind": "ball1"}, {"paint": [5, 4], "kind": "ball2"}, {"stock": "ball1", "count": 3})";
    const auto r = create(floating, R"(, "inspect": ["cellProblem_4_5", "cellProblem_1_1"])");
    ASSERT_TRUE(r["editor"].is_object());
    const auto& problems = r["editor"]["problems"];
    ASSERT_EQ(problems.size(), 1u) << problems;
    EXPECT_EQ(problems[0]["place"], "ball");
    EXPECT_EQ(problems[0]["x"], 5);
    EXPECT_EQ(problems[0]["y"], 4);
    // Marked on its cell, and only there.
    EXPECT_EQ(r["objects"]["cellProblem_4_5"]["active"], true);
    EXPECT_EQ(r["objects"]["cellProblem_1_1"]["active"], false);
    // Neither played nor proven: the player is told why, and the screen stays.
    const auto play = create(floating + R"(, {"play": true, "timeout": 1})");
    EXPECT_EQ(play["scene"], 8);
    EXPECT_TRUE(noticed(play, problems[0]["text"].get<std::string>())) << play["notices"];
    const auto prove = create(floating + R"(, {"prove": true, "timeout": 10})");
    EXPECT_EQ(prove["editor"]["proof"]["status"], "none");
    // The rubber takes it away and the check is satisfied.
    const auto fixed =
        create(floating + R"(, {"paint": [5, 4], "kind": "rubber"})", R"(, "inspect": ["cellProblem_4_5"])");
    EXPECT_EQ(fixed["editor"]["problems"].size(), 0u);
    EXPECT_EQ(fixed["objects"]["cellProblem_4_5"]["active"], false);
}

// The line over the board says what to do next: how to begin on an empty board, the check's first problem
// while there is one (never "ready to prove" over a level that cannot be played), the proof's answer, or
// that the level is ready to prove.
TEST(EditorScenario, TheStatusLineSaysWhatIsWrongBeforeItSaysReady) {
    const std::string floating =
        R"({"paint": [1, 1], "kind": "ball1"}, {"paint": [5, 4], "kind": "ball2"}, {"stock": "ball1", "count": 3})";
    struct Case {
        const char* what;
        std::string actions;
        std::string starts; // what the line begins with; "" for the first problem's own words
    };
    const std::vector<Case> cases = {
        {"an empty board", R"({"frames": 1})", "Pick a kind below"},
        {"a floating ball", floating, ""},
        {"an empty book", R"({"paint": [1, 1], "kind": "ball1"})", ""},
        {"a level to prove", kTwoPairs, "puzzle1: 4 balls - ready to prove"},
        {"a proven level", kTwoPairs + R"(, {"prove": true, "timeout": 120}, {"call": "onClosePanel"})",
         "Winnable in 2 shots"},
    };
    for (const auto& c : cases) {
        const auto r = create(c.actions, R"(, "inspect": ["statusLine"])");
        ASSERT_TRUE(r["editor"].is_object()) << c.what;
        const std::string line = r["objects"]["statusLine"]["text"].get<std::string>();
        std::string starts = c.starts;
        if (starts.empty()) {
            ASSERT_FALSE(r["editor"]["problems"].empty()) << c.what;
            starts = r["editor"]["problems"][0]["text"].get<std::string>().substr(0, 40);
        }
        EXPECT_EQ(line.substr(0, starts.size()), starts) << c.what << ": " << line;
        EXPECT_LE(line.size(), 64u) << c.what;
    }
}

TEST(EditorScenario, ADragIsOneStepOfUndoAndRedo) {
    const std::string drag = R"({"drag": [[1, 1], [2, 1], [3, 1], [4, 1]], "kind": "ball3", "touch": true})";
    const auto painted = create(drag);
    EXPECT_EQ(painted["editor"]["balls"].size(), 4u);
    const auto undone = create(drag + R"(, {"press": "undoBtn"})");
    EXPECT_EQ(undone["editor"]["balls"].size(), 0u);
    EXPECT_EQ(undone["editor"]["canRedo"], true);
    const auto redone = create(drag + R"(, {"press": "undoBtn"}, {"press": "redoBtn"})");
    EXPECT_EQ(redone["editor"]["balls"], painted["editor"]["balls"]);
}

TEST(EditorScenario, ACodeCopiedAndPastedGivesTheSameLevelAndADamagedOneIsRefused) {
    const auto shared = create(kTwoPairs + R"(, {"share": true}, {"press": "shareCopy"})");
    const std::string code = shared["editor"]["code"].get<std::string>();
    ASSERT_FALSE(code.empty());
    EXPECT_EQ(shared["clipboard"], code) << "Copy puts the code on the clipboard";
    // Pasted into a fresh editor: the same level file, kept as an imported level not proven here.
    const auto imported = create(R"({"import": ")" + code + R"("})");
    EXPECT_EQ(imported["editor"]["xml"], shared["editor"]["xml"]);
    ASSERT_EQ(imported["editor"]["own"].size(), 1u);
    EXPECT_EQ(imported["editor"]["own"][0]["imported"], true);
    EXPECT_EQ(imported["editor"]["own"][0]["proof"], "not proven");
    // One character changed: refused with a message, the draft untouched.
    std::string damaged = code;
    damaged[damaged.size() / 2] = damaged[damaged.size() / 2] == 'A' ? 'B' : 'A';
    const auto refused =
        create(kTwoPairs + R"(, {"import": ")" + damaged + R"("})", R"(, "inspect": ["shareNote"])");
    EXPECT_EQ(refused["editor"]["xml"], shared["editor"]["xml"]);
    EXPECT_EQ(refused["editor"]["own"].size(), 0u);
    ASSERT_EQ(refused["notices"].size(), 1u) << refused["notices"];
    EXPECT_FALSE(refused["notices"][0].get<std::string>().empty());
    // The reason in full on the share panel.
    EXPECT_EQ(refused["editor"]["panel"], "sharePanel");
    EXPECT_NE(refused["objects"]["shareNote"]["text"].get<std::string>().find("damaged"), std::string::npos)
        << refused["objects"]["shareNote"];
}

// The same code pasted twice shows the level the player holds, not a second copy; once they have painted on
// their copy, the code brings the level as it was shared again (their edit stays theirs).
TEST(EditorScenario, ACodeOpenedAgainShowsTheLevelHeldNotACopy) {
    const auto shared = create(kTwoPairs + R"(, {"share": true})");
    const std::string code = shared["editor"]["code"].get<std::string>();
    const std::string import = R"({"import": ")" + code + R"("})";
    const auto twice = create(import + ", " + import, R"(, "inspect": ["shareNote"])");
    ASSERT_EQ(twice["editor"]["own"].size(), 1u) << twice["editor"]["own"];
    EXPECT_EQ(twice["editor"]["ownIndex"], 0);
    EXPECT_EQ(twice["editor"]["xml"], shared["editor"]["xml"]);
    EXPECT_TRUE(noticed(twice, "already")) << twice["notices"];
    EXPECT_NE(twice["objects"]["shareNote"]["text"].get<std::string>().find("already"), std::string::npos)
        << twice["objects"]["shareNote"];
    // Built here, shared and pasted back: the player's own level, not an imported copy of it.
    const auto own = create(kTwoPairs + R"(, {"call": "onKeep"}, )" + import);
    ASSERT_EQ(own["editor"]["own"].size(), 1u) << own["editor"]["own"];
    EXPECT_EQ(own["editor"]["own"][0]["imported"], false);
    const auto edited = create(import + R"(, {"paint": [7, 1], "kind": "ball5"}, )" + import);
    ASSERT_EQ(edited["editor"]["own"].size(), 2u) << edited["editor"]["own"];
    EXPECT_EQ(edited["editor"]["ownIndex"], 1);
    EXPECT_EQ(edited["editor"]["xml"], shared["editor"]["xml"]) << "the level as it was shared";
}

TEST(EditorScenario, TheCreateScreenIsReachedFromTheMenuAndTheLastLevelPage) {
    const auto fromMenu = tests::runScenarioText(R"({"level": 1, "start_scene": 7, "actions": [{"wait": 1},
        {"press": "createBtn"}, {"until": "scene:8", "timeout": 3}]})");
    EXPECT_EQ(fromMenu["scene"], 8);
    // The last page's button, tapped once the strip has slid there.
    const auto fromLevels = tests::runScenarioText(R"({"level": 1, "start_scene": 2, "actions": [{"wait": 1},
        {"press": "prevBtn"}, {"wait": 2}, {"press": "createBtn"}, {"until": "scene:8", "timeout": 3}]})");
    EXPECT_EQ(fromLevels["scene"], 8);
}

TEST(EditorScenario, ALinksCodeOpensItsLevelInTheGameAndABadOneTheCreateScreenWithWhy) {
    const auto shared = create(kTwoPairs + R"(, {"share": true})");
    const std::string code = shared["editor"]["code"].get<std::string>();
    // What --play (and the page's ?play=) starts with, on a data folder of the test's own.
    const auto folder = std::filesystem::temp_directory_path() / ("bg-link-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    SecuredPlayerPrefs::resetInstance();
    SecuredPlayerPrefs::setDataFolder(folder.string());
    SecuredPlayerPrefs::SetSecretKey(SecuredPlayerPrefs::gameKeyPhrase());
    createSession() = CreateSession{};
    OwnLevelStatics::playing = false;
    EXPECT_EQ(CreateScreen::openLink("https://example.org/?play=" + code), scenes::Game);
    EXPECT_TRUE(OwnLevelStatics::playing);
    EXPECT_EQ(OwnLevelStatics::number, 1) << "the shared level plays as the first of this player's own";
    std::string text, problem;
    ASSERT_EQ(level_xml::readLevelBytes(OwnLevelStatics::levelFile, text, problem),
              level_xml::ReadResult::Ok);
    EXPECT_EQ(text, shared["editor"]["xml"].get<std::string>()) << "the game reads the shared level";
    // The same link again (tapped twice, or opened on another day): the level the player has, no copy.
    OwnLevelStatics::playing = false;
    createSession() = CreateSession{};
    EXPECT_EQ(CreateScreen::openLink(code), scenes::Game);
    EXPECT_EQ(OwnLevelStatics::number, 1) << "the same link plays the same own level";
    editor::OwnLevels held(SecuredPlayerPrefs::fileOperations(), SecuredPlayerPrefs::dataFolder());
    std::string error;
    ASSERT_TRUE(held.load(error)) << error;
    EXPECT_EQ(held.list().size(), 1u) << "opened twice, kept once";
    OwnLevelStatics::playing = false;
    createSession() = CreateSession{};
    EXPECT_EQ(CreateScreen::openLink(code.substr(0, code.size() - 3)), scenes::Create);
    EXPECT_NE(createSession().message.find("cannot be opened"), std::string::npos) << createSession().message;
    createSession() = CreateSession{};
    SecuredPlayerPrefs::resetInstance();
    std::filesystem::remove_all(folder);
}

// Another copy of the game has the data folder: its store is read-only here, and so are the own levels. A
// link still plays its level, but nothing is written over the other copy's list.
TEST(EditorScenario, ALinkOpenedBesideAnotherCopyOfTheGameLeavesItsLevelsAlone) {
    const auto shared = create(kTwoPairs + R"(, {"share": true})");
    const std::string code = shared["editor"]["code"].get<std::string>();
    const auto folder = std::filesystem::temp_directory_path() / ("bg-link-ro-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::string error;
    FolderLock other;
    ASSERT_EQ(other.acquire(folder.string(), error), FolderLock::State::Held) << error;
    SecuredPlayerPrefs::resetInstance();
    SecuredPlayerPrefs::setDataFolder(folder.string());
    SecuredPlayerPrefs::SetSecretKey(SecuredPlayerPrefs::gameKeyPhrase());
    ASSERT_TRUE(SecuredPlayerPrefs::isReadOnly());
    createSession() = CreateSession{};
    OwnLevelStatics::playing = false;
    EXPECT_EQ(CreateScreen::openLink(code), scenes::Game);
    EXPECT_FALSE(std::filesystem::exists(folder / editor::OwnLevels::FILE_NAME));
    EXPECT_EQ(OwnLevelStatics::number, 0) << "not kept in this copy's list";
    OwnLevelStatics::playing = false;
    createSession() = CreateSession{};
    SecuredPlayerPrefs::resetInstance();
    other.release();
    std::filesystem::remove_all(folder);
}

TEST(EditorScenario, HoldersBelongToPuzzle2AndArcadeKeepsItsDealAndRows) {
    // A holder outside a "puzzle2" level is refused with a note; in one it is painted under the ball.
    const auto puzzle1 = create(R"({"paint": [1, 1], "kind": "ball1", "holder": true})");
    EXPECT_EQ(puzzle1["editor"]["holders"].size(), 0u);
    EXPECT_TRUE(noticed(puzzle1, "puzzle2")) << puzzle1["notices"];
    const auto puzzle2 = create(R"({"type": "puzzle2"}, {"paint": [1, 1], "kind": "ball1"},
        {"paint": [2, 1], "kind": "ball2", "holder": true})");
    EXPECT_EQ(puzzle2["editor"]["type"], "puzzle2");
    ASSERT_EQ(puzzle2["editor"]["holders"].size(), 1u);
    EXPECT_EQ(puzzle2["editor"]["holders"][0]["kind"], "ball2");
    EXPECT_NE(puzzle2["editor"]["xml"].get<std::string>().find("<holder type=\"ball2\""), std::string::npos);
    // Arcade: the colours dealt, a score to reach and a new row every few shots, by the settings' buttons.
    const auto arcade = create(R"({"type": "arcade"}, {"call": "onSettings"}, {"press": "stock_ball5"},
        {"press": "scoreMore"}, {"press": "scoreMore"}, {"press": "rowsMore"}, {"press": "rowsMore"})");
    const std::string xml = arcade["editor"]["xml"].get<std::string>();
    EXPECT_NE(xml.find("levleType=\"arcade\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("ball5"), std::string::npos) << xml;
    EXPECT_NE(xml.find("scoresRequired=\"1000\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("shootsIntervalRowsPopup=\"2\""), std::string::npos) << xml;
}
