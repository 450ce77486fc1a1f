// create_scene.cpp -- the Create screen: the board's cells where the game puts them, a wooden tray below with
// the palette (the rubber, the holder switch, the six colours and the twelve specials) and the tools, and the
// panels for the level's settings, the proof, the share code and the player's own levels.
#include "editor/level_draft.hpp"
#include "engine/scene.hpp"
#include "engine/visuals.hpp"
#include "presentation/press_handler.hpp"
#include "presentation/scene_kit.hpp"
#include "scenes/screen_parts.hpp"
#include "scenes/screen_scenes.hpp"
#include "screens/create_screen.hpp"

namespace bg {

namespace {

using namespace editor;

// A small wooden label that is a button, with its words on it.
SceneObject* tagButton(Scene& s, const std::string& name, const std::string& words, Vec3 at, float wide,
                       const std::string& handler, const std::string& arg, SceneObject* parent) {
    auto* o = parts::button(s, name, "tip_tag", at, handler, arg, parent);
    o->localScale = {wide, 1, 1};
    auto* t = kit::text(s, name + "Words", words, {0, 0, -0.1f}, 28, true, o, parts::kInk);
    t->localScale = {1 / wide, 1, 1};
    t->getComponent<TextMesh>()->shadow = false;
    return o;
}

// A panel on the paper, hidden until its button opens it.
SceneObject* panel(Scene& s, const std::string& name, const std::string& title, float H) {
    auto* p = kit::sprite(s, name, "panel", {384, H * 0.5f + 40, -40});
    kit::text(s, name + "Title", title, {0, 300, -1}, 44, true, p, parts::kInk);
    return p;
}

void buildPanels(Scene& s, float H) {
    // What a tap beside an open panel meets: nothing under it answers.
    auto* back = kit::box(s, "panelBackdrop", "dim", {384, H / 2, -39}, 768, H, 0.45f);
    back->addComponent<PressHandler>("onPanelBackdrop");

    // The level's type and its stock (puzzle levels) or its deal and rows (arcade levels).
    auto* settings = panel(s, "settingsPanel", "The level", H);
    tagButton(s, "type_puzzle1", "Puzzle", {-190, 225, -1}, 0.52f, "onType", "puzzle1", settings);
    tagButton(s, "type_puzzle2", "Holders", {0, 225, -1}, 0.52f, "onType", "puzzle2", settings);
    tagButton(s, "type_arcade", "Arcade", {190, 225, -1}, 0.52f, "onType", "arcade", settings);
    // The world the level plays in: its backdrop is the screen's while the level is made.
    kit::text(s, "worldText", "", {0, 155, -1}, 28, true, settings, parts::kInk)
        ->getComponent<TextMesh>()
        ->shadow = false;
    parts::button(s, "worldLess", "btn_prev", {-235, 155, -1}, "onWorldLess", {}, settings)->localScale = {
        0.5f, 0.5f, 1};
    parts::button(s, "worldMore", "btn_next", {235, 155, -1}, "onWorldMore", {}, settings)->localScale = {
        0.5f, 0.5f, 1};
    kit::text(s, "stockTitle", "", {0, 103, -1}, 26, true, settings, parts::kInk)
        ->getComponent<TextMesh>()
        ->shadow = false;
    const auto& kinds = paletteKinds();
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const float x = -225 + 90 * float(i % 6), y = 50 - 96 * float(i / 6);
        auto* b =
            parts::button(s, "stock_" + kinds[i], kinds[i], {x, y, -1}, "onStockTap", kinds[i], settings);
        b->localScale = {0.76f, 0.76f, 1};
        auto* t = kit::text(s, "stockCount_" + kinds[i], "", {0, -52, -0.2f}, 26, true, b, parts::kInk);
        t->localScale = {1 / 0.76f, 1 / 0.76f, 1};
        t->getComponent<TextMesh>()->shadow = false;
    }
    auto* arcade = s.create("arcadeSettings", settings);
    arcade->localPosition = {0, 0, 0};
    kit::text(s, "targetText", "", {0, -250, -1}, 26, true, arcade, parts::kInk)
        ->getComponent<TextMesh>()
        ->shadow = false;
    parts::button(s, "scoreLess", "btn_prev", {-235, -250, -1}, "onScoreLess", {}, arcade)->localScale = {
        0.45f, 0.45f, 1};
    parts::button(s, "scoreMore", "btn_next", {235, -250, -1}, "onScoreMore", {}, arcade)->localScale = {
        0.45f, 0.45f, 1};
    kit::text(s, "rowsText", "", {0, -302, -1}, 26, true, arcade, parts::kInk)
        ->getComponent<TextMesh>()
        ->shadow = false;
    parts::button(s, "rowsLess", "btn_prev", {-235, -302, -1}, "onRowsLess", {}, arcade)->localScale = {
        0.45f, 0.45f, 1};
    parts::button(s, "rowsMore", "btn_next", {235, -302, -1}, "onRowsMore", {}, arcade)->localScale = {
        0.45f, 0.45f, 1};
    kit::text(s, "settingsProblem", "", {0, -212, -1}, 22, true, settings, {0.75f, 0.15f, 0.1f, 1})
        ->getComponent<TextMesh>()
        ->shadow = false;
    parts::button(s, "settingsDone", "btn_yes", {230, 300, -1}, "onClosePanel", {}, settings)->localScale = {
        0.5f, 0.5f, 1};

    // The proof: its progress, the answer, the line played back.
    auto* proof = panel(s, "proofPanel", "Proof", H);
    kit::box(s, "proofBarBack", "bar_fill", {0, 170, -1}, 440, 30, 1, proof)
        ->getComponent<SpriteRenderer>()
        ->color = {0.55f, 0.4f, 0.25f, 0.45f};
    auto* bar = kit::box(s, "proofBar", "bar_fill", {-220, 170, -1.1f}, 440, 30, 1, proof);
    bar->getComponent<SpriteRenderer>()->color = {0.35f, 0.72f, 0.28f, 1};
    kit::text(s, "proofText", "", {0, 90, -1}, 36, true, proof, parts::kInk)
        ->getComponent<TextMesh>()
        ->shadow = false;
    kit::text(s, "proofDetail", "", {0, 10, -1}, 26, false, proof, parts::kInk)
        ->getComponent<TextMesh>()
        ->shadow = false;
    parts::wideButton(s, "proofCancel", "Cancel", {0, -200, -1}, "onProveCancel", proof);
    parts::wideButton(s, "proofWatch", "Watch it", {0, -110, -1}, "onWatchLine", proof);
    parts::wideButton(s, "proofClose", "Close", {0, -230, -1}, "onClosePanel", proof);

    // The share code, to copy, and a code to paste in.
    auto* share = panel(s, "sharePanel", "Share", H);
    kit::text(s, "shareCode", "", {0, 170, -1}, 30, true, share, parts::kInk)
        ->getComponent<TextMesh>()
        ->shadow = false;
    kit::text(s, "shareNote", "", {0, 45, -1}, 24, false, share, parts::kInk)
        ->getComponent<TextMesh>()
        ->shadow = false;
    parts::wideButton(s, "shareCopy", "Copy", {0, -70, -1}, "onCopy", share);
    parts::wideButton(s, "sharePaste", "Paste a code", {0, -170, -1}, "onPaste", share);
    parts::button(s, "shareClose", "btn_yes", {230, 300, -1}, "onClosePanel", {}, share)->localScale = {
        0.5f, 0.5f, 1};

    // The player's own levels, six to a page.
    auto* own = panel(s, "ownPanel", "", H);
    if (auto* t = s.find("ownPanelTitle")) t->setActive(false);
    kit::text(s, "ownTitle", "", {-40, 300, -1}, 34, true, own, parts::kInk)
        ->getComponent<TextMesh>()
        ->shadow = false;
    for (int r = 1; r <= CreateScreen::kOwnPageRows; ++r) {
        const std::string n = std::to_string(r);
        auto* row =
            parts::button(s, "ownRow" + n, "tip_tag", {0, 245 - 68 * float(r), -1}, "onOwnOpen", "", own);
        row->localScale = {1.55f, 1, 1};
        auto* name = kit::text(s, "ownRowName" + n, "", {-150, 12, -0.1f}, 26, true, row, parts::kInk);
        name->localScale = {1 / 1.55f, 1, 1};
        name->getComponent<TextMesh>()->align = TextAlign::Left;
        name->getComponent<TextMesh>()->shadow = false;
        auto* info = kit::text(s, "ownRowInfo" + n, "", {-150, -15, -0.1f}, 20, false, row, parts::kInk);
        info->localScale = {1 / 1.55f, 1, 1};
        info->getComponent<TextMesh>()->align = TextAlign::Left;
        info->getComponent<TextMesh>()->shadow = false;
    }
    parts::button(s, "ownPrevious", "btn_prev", {-230, -232, -1}, "onOwnPrevious", {}, own)->localScale = {
        0.55f, 0.55f, 1};
    kit::text(s, "ownPageText", "", {0, -232, -1}, 26, true, own, parts::kInk)
        ->getComponent<TextMesh>()
        ->shadow = false;
    parts::button(s, "ownNext", "btn_next", {230, -232, -1}, "onOwnNext", {}, own)->localScale = {0.55f,
                                                                                                  0.55f, 1};
    tagButton(s, "ownKeep", "Keep this one", {-140, -298, -1}, 0.75f, "onKeep", "", own);
    tagButton(s, "ownNew", "New level", {140, -298, -1}, 0.75f, "onNew", "", own);
    parts::button(s, "ownClose", "btn_yes", {230, 300, -1}, "onClosePanel", {}, own)->localScale = {0.5f,
                                                                                                    0.5f, 1};
}

} // namespace

void buildCreateScene(Scene& s) {
    const float H = parts::stageHeight(s);
    kit::sprite(s, "Background", "bg_world1", {384, 854, 40});

    // Every cell of the lattice, where the game puts a ball of the level file; the screen moves them for an
    // arcade level's rows and shows what is painted on each.
    auto* board = s.create("boardCells");
    for (int i = 0; i < kCells; ++i) {
        const Cell c = cellOfIndex(i);
        float x = 0, y = 0;
        cellCentre(c, LevelType::Puzzle1, H, x, y);
        const std::string n = std::to_string(c.y) + "_" + std::to_string(c.x);
        auto* cell = kit::sprite(s, "cell_" + n, "cell", {x, y, 20}, board);
        auto* holder = kit::sprite(s, "cellHolder_" + n, "ball1", {0, 0, -0.5f}, cell);
        holder->getComponent<SpriteRenderer>()->color.a = 0.4f;
        holder->setActive(false);
        kit::sprite(s, "cellBall_" + n, "ball1", {0, 0, -1}, cell)->setActive(false);
        kit::sprite(s, "cellProblem_" + n, "cell_problem", {0, 0, -2}, cell)->setActive(false);
    }
    // Over an arcade level's first rows, which the game deals at random.
    auto* veil = kit::box(s, "dealtVeil", "dim", {384, H - 230, 15}, 768, 420, 0.35f);
    kit::text(s, "dealtWords", "Rows 1 to 6 are dealt\nfrom the arcade colours", {0, 0, -1}, 30, true, veil,
              parts::kCream);
    veil->setActive(false);

    // What the live check says, over the top of the board, on a shaded band behind the top row: the pale
    // skies of the first worlds would swallow its cream (and its red) letters.
    kit::box(s, "statusBand", "dim", {384, H - 17, 25}, 768, 34, 0.45f);
    kit::text(s, "statusLine", "", {384, H - 18, 5}, 24, true, nullptr, parts::kCream);

    // The tray: two rows of the palette and a row of tools.
    kit::sprite(s, "tray", "editor_tray", {384, 121, 10});
    std::vector<std::string> palette = {"rubber", "holder"};
    for (const auto& k : paletteKinds())
        palette.push_back(k);
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const float x = 38.4f + 76.8f * float(i % 10), y = i < 10 ? 205.0f : 135.0f;
        const std::string& k = palette[i];
        const std::string image = k == "rubber" ? "tool_rubber" : k == "holder" ? "tool_holder" : k;
        auto* b = parts::button(s, "pal_" + k, image, {x, y, 4}, "onTool", k);
        b->localScale = {0.84f, 0.84f, 1};
    }
    kit::sprite(s, "palHolderOn", "tool_pick", {0, 0, -0.5f}, s.find("pal_holder"))->setActive(false);
    kit::sprite(s, "palPick", "tool_pick", {0, 0, 2})->localScale = {0.95f, 0.95f, 1};
    const char* const tools[8][3] = {
        {"menuBtn", "btn_menu", "onMainMenu"}, {"undoBtn", "btn_undo", "onUndo"},
        {"redoBtn", "btn_redo", "onRedo"},     {"settingsBtn", "btn_settings", "onSettings"},
        {"ownBtn", "btn_own", "onOwnLevels"},  {"shareBtn", "btn_share", "onShare"},
        {"proveBtn", "btn_prove", "onProve"},  {"tryBtn", "btn_try", "onPlay"}};
    for (int i = 0; i < 8; ++i) {
        auto* b = parts::button(s, tools[i][0], tools[i][1], {48 + 96 * float(i), 50, 4}, tools[i][2]);
        const float k =
            std::string(tools[i][1]).rfind("btn_undo", 0) == 0 || std::string(tools[i][1]) == "btn_redo"
                ? 0.92f
                : 0.8f;
        b->localScale = {k, k, 1};
    }
    auto* fault = kit::sprite(s, "settingsFault", "cell_problem", {26, 26, -1}, s.find("settingsBtn"));
    fault->localScale = {0.45f, 0.45f, 1};
    fault->setActive(false);

    buildPanels(s, H);
    parts::quitDialog(s, H);
    parts::menuMusic(s);
    s.create(ScreenController::kObjectName)->addComponent<CreateScreen>();
}

} // namespace bg
