// The Create screen in the real window on a virtual screen, painted with the mouse through the window's own
// input: the palette, the cells, a floating ball marked where it is, the settings, a proof in progress and
// its answer, and the player's own levels; a screenshot of each under screenshots/.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/scene.hpp"
#include "engine/visuals.hpp"
#include "game_window.hpp"
#include "presentation/scene_numbers.hpp"
#include "screens/create_screen.hpp"

using namespace bg;
using namespace bg::test;

namespace {

struct CreateWindow : GameWindow {
    CreateWindow() : GameWindow(Pointer::Test, "create") { createSession() = CreateSession{}; }
    bool open() {
        if (!GameWindow::open(scenes::Create)) return false;
        frames(5);
        return true;
    }
    // A drag of the mouse over the named cells, one frame on each.
    void drag(const std::vector<std::string>& cells) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            SceneObject* o = find(cells[i]);
            ASSERT_NE(o, nullptr) << cells[i];
            pointer(o->position().x, o->position().y);
            held.down = true;
            frames(2);
        }
        held.down = false;
        frames(2);
    }
    Rgb atObject(const std::string& name, float dx = 0, float dy = 0) {
        SceneObject* o = find(name);
        return o ? at(o->position().x + dx, o->position().y + dy) : Rgb{};
    }
    nlohmann::json report() {
        auto* screen = dynamic_cast<CreateScreen*>(ScreenController::find(engine->scene()));
        return screen ? screen->report() : nlohmann::json();
    }
};

} // namespace

TEST(CreateWindow, PaintedWithTheMouseProvenAndListed) {
    CreateWindow win;
    ASSERT_TRUE(win.open());
    const Rgb emptyCell = win.atObject("cell_1_1", 0, 0);
    // Red (ball1) along the top row by a drag, blue (ball3) below it by taps.
    win.tap("pal_ball1");
    win.drag({"cell_1_1", "cell_1_2", "cell_1_3", "cell_1_4", "cell_1_5", "cell_1_6", "cell_1_7", "cell_1_8",
              "cell_1_9"});
    win.tap("pal_ball3");
    for (int x = 1; x <= 8; ++x)
        win.tap("cell_2_" + std::to_string(x));
    // A stone block, and a ball that hangs from nothing.
    win.tap("pal_ball12");
    win.tap("cell_3_5");
    win.tap("pal_ball2");
    win.tap("cell_6_4");
    win.frames(10);
    win.shot("create_painted");
    auto r = win.report();
    EXPECT_EQ(r["balls"].size(), 19u) << r["balls"];
    // The line over the board stands on a shaded band, whatever the sky behind it (the first world's is
    // pale): beside its letters the band is dark.
    const float H = win.engine->drawList().stageHeight;
    const Rgb band = win.at(6, H - 17);
    EXPECT_LT(band.r + band.g + band.b, 3 * 150) << "behind the status line: " << str(band);
    const Rgb red = win.atObject("cell_1_1", -26, 0);
    EXPECT_GT(red.r, red.b + 60) << "the painted ball shows on its cell: " << str(emptyCell) << " -> "
                                 << str(red);
    // The floating ball is marked on its cell with the check's red ring.
    // (And the stock, still empty, is the settings' problem.)
    ASSERT_EQ(r["problems"].size(), 2u) << r["problems"];
    EXPECT_EQ(r["problems"][0]["place"], "ball");
    EXPECT_EQ(r["problems"][0]["shown"], true);
    EXPECT_EQ(r["problems"][1]["place"], "stock");
    const Rgb ring = win.atObject("cell_6_4", 0, 36);
    EXPECT_GT(ring.r, 180) << str(ring);
    EXPECT_LT(ring.g, 120) << str(ring);

    // The rubber takes it away; the stock is set in the settings panel by taps.
    win.tap("pal_rubber");
    win.tap("cell_6_4");
    win.tap("settingsBtn");
    for (int i = 0; i < 6; ++i)
        win.tap("stock_ball1");
    for (int i = 0; i < 6; ++i)
        win.tap("stock_ball3");
    win.frames(10);
    win.shot("create_settings");
    r = win.report();
    EXPECT_EQ(r["problems"].size(), 0u) << r["problems"];
    ASSERT_EQ(r["stock"].size(), 2u) << r["stock"];
    EXPECT_EQ(r["stock"][0]["count"], 6);
    // An arcade level's settings below the colours dealt, and another world's backdrop behind the board.
    win.tap("type_arcade");
    win.tap("worldMore");
    win.tap("worldMore");
    win.tap("scoreMore");
    win.tap("rowsMore");
    win.frames(10);
    win.shot("create_settings_arcade");
    r = win.report();
    EXPECT_EQ(r["type"], "arcade");
    EXPECT_NE(r["xml"].get<std::string>().find("scoresRequired=\"500\" shootsIntervalRowsPopup=\"1\""),
              std::string::npos)
        << r["xml"];
    // Undone step by step to the puzzle level as it was.
    win.tap("settingsDone");
    for (int i = 0; i < 5; ++i)
        win.tap("undoBtn");
    r = win.report();
    EXPECT_EQ(r["type"], "puzzle1");
    EXPECT_EQ(r["problems"].size(), 0u) << r["problems"];
    win.tap("settingsBtn");
    win.tap("settingsDone");

    // The proof: in progress the bar and the line say so, the game's frames go on; then the answer.
    win.tap("proveBtn");
    r = win.report();
    EXPECT_EQ(r["panel"], "proofPanel");
    win.frames(3);
    win.shot("create_proof_running");
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (win.report()["proof"]["running"].get<bool>() && std::chrono::steady_clock::now() < end) {
        win.frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    win.frames(10);
    win.shot("create_proof_answer");
    r = win.report();
    EXPECT_EQ(r["proof"]["status"], "winnable") << r["proof"];
    SceneObject* text = win.find("proofText");
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text->getComponent<TextMesh>()->text.find("Winnable"), std::string::npos);

    // The list of own levels: this one, with its proof.
    win.tap("proofClose");
    win.tap("ownBtn");
    win.frames(10);
    win.shot("create_own_levels");
    r = win.report();
    ASSERT_EQ(r["own"].size(), 1u);
    EXPECT_EQ(r["own"][0]["proof"], "winnable");
    SceneObject* info = win.find("ownRowInfo1");
    ASSERT_NE(info, nullptr);
    EXPECT_NE(info->getComponent<TextMesh>()->text.find("winnable"), std::string::npos);
}
