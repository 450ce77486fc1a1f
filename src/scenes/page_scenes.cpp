// page_scenes.cpp -- the two tall pages the player drags: the high scores of every level and the help.
// A page is a paper scroll ("Background", its body stretched to the page's height) with rolls at both
// ends; a fog at the bottom lets it pass under the buttons.
#include <string>
#include <vector>

#include "engine/scene.hpp"
#include "engine/visuals.hpp"
#include "presentation/scene_kit.hpp"
#include "scenes/game_texts.hpp"
#include "scenes/screen_parts.hpp"
#include "scenes/screen_scenes.hpp"
#include "screens/helps.hpp"
#include "screens/high_scores.hpp"

namespace bg {

namespace {

// Between the backdrop at 40 and the fog at 5. Children of the page sit at most 0.3 in front of
// it, so they too pass behind the fog and the buttons.
constexpr float kPageZ = 10;

// The page, its top showing: its centre at the lower of its two drag limits.
SceneObject* scrollPage(Scene& s, float pageHeight) {
    const float H = parts::stageHeight(s);
    // Half the page's height below the stage's top, so the top edges meet. With a stage of 1600
    // and a page of 2000 the centre is at 600 and the page runs from 1600 down to -400.
    auto* page = kit::sprite(s, "Background", "page_body", {384, H - pageHeight * 0.5f, kPageZ});
    // The height is set on the sprite and not through localScale, which would stretch the rolls
    // and every text on the page as well.
    page->getComponent<SpriteRenderer>()->sizeY = pageHeight;
    // The rolls lie within the page's height, so its top edge at the stage's top shows the whole roll.
    kit::sprite(s, "pageTop", "page_roll", {0, pageHeight * 0.5f - 40, -0.2f}, page);
    auto* bottom = kit::sprite(s, "pageBottom", "page_roll", {0, -pageHeight * 0.5f + 40, -0.2f}, page);
    // The same roll image turned upside down for the lower end.
    bottom->localScale = {1, -1, 1};
    return page;
}

// Gives a page laid out from its top (its children's y counted down from 0 at the top edge) its height:
// the body, the rolls and the page's place, its top showing.
void fitPage(Scene& s, SceneObject* page, float pageHeight) {
    const float H = parts::stageHeight(s);
    for (SceneObject* c : page->children())
        c->localPosition.y += pageHeight * 0.5f;
    page->getComponent<SpriteRenderer>()->sizeY = pageHeight;
    page->localPosition.y = H - pageHeight * 0.5f;
    if (auto* top = page->findChild("pageTop")) top->localPosition.y = pageHeight * 0.5f - 40;
    if (auto* bottom = page->findChild("pageBottom")) bottom->localPosition.y = -pageHeight * 0.5f + 40;
}

SceneObject* pageText(Scene& s, const std::string& name, const std::string& words, Vec3 at, float size,
                      bool bold, SceneObject* page, TextAlign align = TextAlign::Center) {
    auto* o = kit::text(s, name, words, at, size, bold, page, parts::kInk);
    auto* t = o->getComponent<TextMesh>();
    t->align = align;
    t->shadow = false;
    return o;
}

// The buttons below a page and the fog they sit in.
void pageButtons(Scene& s) {
    const float H = parts::stageHeight(s);
    // z 5 puts the fog in front of the page and behind the buttons at 2; the page's scroll effect
    // depends on this order.
    kit::sprite(s, "highScoreFog", "page_fog", {384, 110, 5});
    parts::button(s, "menuBtn", "btn_menu", {72, 72, 2}, "onMainMenu");
    parts::button(s, "levelsBtn", "btn_levels", {194, 72, 2}, "onLoadGame");
    parts::button(s, "playBtn", "btn_play", {446, 72, 2}, "onStartGame")->localScale = {0.75f, 0.75f, 1};
    parts::button(s, "closeBtn", "btn_close", {696, 72, 2}, "onClose");
    parts::quitDialog(s, H);
}

} // namespace

void buildHighScoresScene(Scene& s) {
    const float H = parts::stageHeight(s);
    kit::sprite(s, "backdrop", "bg_menu", {384, 854, 40});
    // 27 rows a column at the list's pitch below the heading; the page ends a row and its roll below the
    // last.
    const float pageHeight = 2120;
    auto* page = scrollPage(s, pageHeight);
    parts::banner(s, "title", "High scores", {0, pageHeight * 0.5f - 120, -0.3f}, page);
    kit::sprite(s, "totalStar", "star_full", {-60, pageHeight * 0.5f - 250, -0.3f}, page)->localScale = {
        0.6f, 0.6f, 1};
    pageText(s, "totalStars", "", {0, pageHeight * 0.5f - 250, -0.3f}, 40, true, page, TextAlign::Left);
    const HighScores defaults;
    for (int column = 0; column < 2; ++column) {
        const float x = defaults.columnX[column];
        const std::string c = std::to_string(column + 1);
        pageText(s, "headLevel" + c, "Level", {x - 112, 630, -0.3f}, 24, true, page);
        pageText(s, "headScore" + c, "Score", {x, 630, -0.3f}, 24, true, page);
        pageText(s, "headStars" + c, "Stars", {x + 96, 630, -0.3f}, 24, true, page);
        for (int row = 0; row < HighScores::kRowsPerColumn; row += 2)
            kit::box(s, "stripe" + c + "_" + std::to_string(row), "dim",
                     {x, 564.4f - 57.8f * float(row), -0.0005f}, 334, 54, 0.06f, page);
    }
    // One row: the score, its stars (the first child) and the level's number.
    s.registerTemplate("levelScoreTemplate", [](Scene& sc) {
        auto* row = sc.create("levelScore");
        auto* t = row->addComponent<TextMesh>();
        t->size = 30;
        t->bold = true;
        t->color = parts::kInk;
        t->shadow = false;
        kit::sprite(sc, "stars", "stars3", {96, 0, -0.01f}, row)->localScale = {0.7f, 0.7f, 1};
        auto* number = kit::text(sc, "levelNumber", "", {-112, 0, -0.01f}, 28, false, row, parts::kInk);
        number->getComponent<TextMesh>()->shadow = false;
        return row;
    });
    pageButtons(s);
    parts::menuMusic(s);
    (void)H;
    s.create(ScreenController::kObjectName)->addComponent<HighScores>();
}

void buildHelpScene(Scene& s) {
    kit::sprite(s, "backdrop", "bg_menu", {384, 854, 40});
    // Laid out from the page's top down; the page is then as tall as its words, so that its end (the
    // "Stars" section) can be scrolled above the buttons.
    auto* page = scrollPage(s, 0);
    parts::banner(s, "title", "How to play", {0, -120, -0.3f}, page);

    float y = -250;
    int n = 0;
    auto heading = [&](const std::string& words) {
        pageText(s, "helpHeading" + std::to_string(++n), words, {0, y, -0.3f}, 40, true, page);
        y -= 62;
    };
    auto para = [&](const std::string& words, int lines) {
        pageText(s, "helpText" + std::to_string(++n), words, {-290, y, -0.3f}, 27, false, page,
                 TextAlign::Left);
        y -= 34.0f * float(lines) + 26;
    };
    // A kind by the one name the hints and the tutorial use too.
    auto entry = [&](const std::string& kind) {
        const std::string name = kindName(kind),
                          what = gameText(gameTexts().value("kinds", nlohmann::json::object()), kind, "what");
        kit::sprite(s, "helpBall" + std::to_string(++n), kind, {-250, y - 12, -0.3f}, page)->localScale = {
            0.8f, 0.8f, 1};
        pageText(s, "helpName" + std::to_string(n), name, {-190, y, -0.3f}, 28, true, page, TextAlign::Left);
        pageText(s, "helpWhat" + std::to_string(n), what, {-190, y - 34, -0.3f}, 24, false, page,
                 TextAlign::Left);
        y -= 92;
    };

    heading("Aim and shoot");
    para("Drag your finger above the launcher:\nthe line shows where the ball will go.\n"
         "Lift your finger to shoot. Balls bounce\noff the walls.",
         4);
    heading("Burst and drop");
    for (int i = 0; i < 3; ++i)
        kit::sprite(s, "helpTrio" + std::to_string(i), "ball1", {-79.0f + 79.0f * float(i), y - 20, -0.3f},
                    page);
    y -= 90;
    para("Three or more balls of one colour burst.\nBalls that no longer hang from the top\n"
         "fall away. Each ball is 10 points.",
         3);
    heading("Special balls");
    para("Touch one with a shot to collect it:\nit becomes your next ball.", 2);
    entry("ball7");
    entry("ball8");
    entry("ball10");
    entry("ball14");
    entry("ball17");
    entry("ball16");
    heading("On the board");
    entry("ball9");
    entry("ball12");
    entry("ball13");
    entry("ball11");
    entry("ball18");
    heading("Three kinds of level");
    para("Puzzle: fill your queue from the book,\nthen clear the board.\n"
         "Targets: cover every marker with a ball\nof its colour.\n"
         "Arcade: new rows come down. Clear the\nboard before it reaches the launcher.",
         6);
    heading("Stars");
    for (int i = 0; i < 3; ++i)
        kit::sprite(s, "helpStar" + std::to_string(i), "star_full",
                    {-70.0f + 70.0f * float(i), y - 20, -0.3f}, page)
            ->localScale = {0.7f, 0.7f, 1};
    y -= 80;
    para("The quicker you clear a level, the more\nstars it earns.", 2);
    // Below the last words: a little paper, then the roll.
    fitPage(s, page, -y + 110);

    pageButtons(s);
    parts::menuMusic(s);
    s.create(ScreenController::kObjectName)->addComponent<Helps>();
}

} // namespace bg
