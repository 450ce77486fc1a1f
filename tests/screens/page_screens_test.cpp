// High scores and help: the list of every level with its stars picture, the page drag and its limits, a
// page too short to move, and the buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "engine/visuals.hpp"
#include "presentation/scene_numbers.hpp"
#include "scenes/game_texts.hpp"
#include "screens/high_scores.hpp"
#include "screens/page_screen.hpp"
#include "screens_fixture.hpp"

using namespace bg;
using namespace bg::test;

namespace {

// The rows of the list in the order they were made (level 1 first).
std::vector<SceneObject*> rows(ScreensEngine& g) {
    std::vector<SceneObject*> out;
    for (SceneObject* o : g.engine.scene().findAll("levelScore"))
        if (!o->destroyed()) out.push_back(o);
    return out;
}

std::string starsOf(SceneObject* row) {
    for (SceneObject* c : row->children())
        if (c->name() == "stars" && !c->destroyed()) return c->getComponent<SpriteRenderer>()->definition();
    return "";
}

} // namespace

TEST(HighScores, EveryLevelIsListedWithItsScoreAndStars) {
    ScreensEngine g;
    using P = SecuredPlayerPrefs;
    P::SetInt("LevelScore1", 2450);
    P::SetInt("LevelStars1", 3);
    P::SetInt("LevelScore2", 800);
    P::SetInt("LevelStars2", 1);
    P::SetInt("LevelScore30", 1234);
    P::SetInt("LevelStars30", 2);
    P::SetInt("LevelScore54", 99);
    P::SetInt("LevelStars54", 7); // no such rating: the row keeps the template's picture
    g.load(scenes::HighScores);
    auto list = rows(g);
    ASSERT_EQ(list.size(), 54u) << "levels above 27 are listed as well";
    const struct {
        int level;
        const char* score;
        const char* stars;
    } cases[] = {{1, "2450", "stars3"}, {2, "800", "stars1"},   {3, "", ""},
                 {27, "", ""},          {30, "1234", "stars2"}, {54, "99", "stars3"}};
    for (const auto& c : cases) {
        SceneObject* row = list[std::size_t(c.level - 1)];
        EXPECT_EQ(row->getComponent<TextMesh>()->text, c.score) << "level " << c.level;
        EXPECT_EQ(starsOf(row), c.stars) << "level " << c.level;
        EXPECT_EQ(row->findChild("levelNumber")->getComponent<TextMesh>()->text, std::to_string(c.level));
    }
    // Two columns of 27 rows at the list's pitch.
    EXPECT_FLOAT_EQ(list[0]->localPosition.y, 564.4f);
    EXPECT_FLOAT_EQ(list[26]->localPosition.y, 564.4f - 57.8f * 26);
    EXPECT_FLOAT_EQ(list[27]->localPosition.y, 564.4f);
    EXPECT_LT(list[0]->localPosition.x, list[27]->localPosition.x);
    EXPECT_EQ(g.find("totalStars")->getComponent<TextMesh>()->text, "6 / 162");
}

TEST(PageScreen, TheDragLimits) {
    const float H = 1024, page = 2000; // low = 24, high = 1136: the page's bottom on the buttons' band
    const struct {
        const char* what;
        float finger, start, back, current, want;
    } cases[] = {
        {"follows the finger with the offset it had", 600, 300, 24, 24, 324},
        {"up past the page's end stops at high", 2000, 300, 24, 24, 1136},
        {"down past the page's top stops at low", 100, 300, 24, 500, 24},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(PageScreen::dragTo(c.finger, c.start, c.back, c.current, H, page), c.want) << c.what;
    // A page no taller than the stage has no room to move: it stays where it is.
    for (float finger : {0.0f, 400.0f, 900.0f})
        EXPECT_FLOAT_EQ(PageScreen::dragTo(finger, 500, 512, 512, H, 800), 512) << finger;
}

TEST(PageScreen, DraggingThePageOfBothScreens) {
    for (int scene : {4, 6}) {
        ScreensEngine g;
        g.load(scene);
        SceneObject* page = g.find("Background");
        ASSERT_NE(page, nullptr);
        const float h = page->getComponent<SpriteRenderer>()->frameHeight();
        const float low = 1024 - h / 2, high = h / 2 + PageScreen::kButtonBandTop;
        EXPECT_FLOAT_EQ(page->position().y, low) << "the page opens at its top";
        // A tap without movement does not move it.
        g.tap(384, 500);
        EXPECT_FLOAT_EQ(page->position().y, low);
        // Up by 300.
        g.input.mouseX = 384;
        g.input.mouseY = 300;
        g.input.mouseDown = true;
        g.frame();
        for (int y = 320; y <= 600; y += 20) {
            g.input.mouseY = float(y);
            g.frame();
        }
        EXPECT_FLOAT_EQ(page->position().y, low + 300) << scene;
        // Sideways movement is ignored; far up stops at the page's end.
        g.input.mouseX = 100;
        g.frame();
        EXPECT_FLOAT_EQ(page->position().x, 384) << scene;
        g.input.mouseY = 5000;
        g.frame();
        EXPECT_FLOAT_EQ(page->position().y, high) << scene;
        g.input.mouseDown = false;
        g.frame();
        // Far down from there stops at the page's top.
        g.input.mouseY = 900;
        g.input.mouseDown = true;
        g.frame();
        g.input.mouseY = -4000;
        g.frame();
        EXPECT_FLOAT_EQ(page->position().y, low) << scene;
        g.input.mouseDown = false;
        g.frame();
    }
}

namespace {

// The lowest stage y of what the page shows: its texts (a line a size tall, the first line's middle at the
// text's y) and its pictures.
float lowestInk(SceneObject* o) {
    float low = 1e9f;
    if (!o->activeInHierarchy()) return low;
    if (o->name() != "pageBottom" && o->name() != "pageTop" && o->name() != "Background") {
        const Vec3 p = o->position();
        if (const auto* t = o->getComponent<TextMesh>(); t && !t->text.empty()) {
            const float lines = float(std::count(t->text.begin(), t->text.end(), '\n') + 1);
            low = std::min(low, p.y - (lines - 0.5f) * t->size * o->lossyScale().y);
        }
        if (const auto* r = o->getComponent<SpriteRenderer>())
            low = std::min(low, p.y - r->frameHeight() * 0.5f * std::abs(o->lossyScale().y));
    }
    for (SceneObject* c : o->children())
        low = std::min(low, lowestInk(c));
    return low;
}

} // namespace

// Scrolled to its end, a page shows its last line above the buttons' band, on a tablet's stage and a tall
// phone's (the last rows of the high scores, the "Stars" section of the help).
TEST(PageScreen, TheLastLineClearsTheButtonsOnEveryStageHeight) {
    for (float H : {1024.0f, 1708.0f})
        for (int scene : {4, 6}) {
            ScreensEngine g(H);
            g.load(scene);
            SceneObject* page = g.find("Background");
            ASSERT_NE(page, nullptr);
            float bandTop = 0;
            for (const char* b : {"menuBtn", "levelsBtn", "playBtn", "closeBtn"}) {
                SceneObject* o = g.find(b);
                ASSERT_NE(o, nullptr) << b;
                bandTop =
                    std::max(bandTop, o->position().y + o->getComponent<SpriteRenderer>()->frameHeight() *
                                                            0.5f * o->lossyScale().y);
            }
            // Drag the page up as far as it goes.
            g.input.mouseX = 384;
            g.input.mouseY = 300;
            g.input.mouseDown = true;
            g.frame();
            for (float y = 320; y <= 300 + 3000; y += 20) {
                g.input.mouseY = y;
                g.frame();
            }
            g.input.mouseDown = false;
            g.frame();
            EXPECT_GT(lowestInk(page), bandTop) << "scene " << scene << " at stage height " << H;
            // Nor does the page's own bottom roll, drawn over the paper, hide the last line.
            SceneObject* roll = page->findChild("pageBottom");
            ASSERT_NE(roll, nullptr);
            const float rollTop =
                roll->position().y + roll->getComponent<SpriteRenderer>()->frameHeight() * 0.5f;
            EXPECT_GT(lowestInk(page), rollTop) << "scene " << scene << " at stage height " << H;
            // And the page's top still reaches the stage's top.
            g.input.mouseY = 900;
            g.input.mouseDown = true;
            g.frame();
            g.input.mouseY = -4000;
            g.frame();
            g.input.mouseDown = false;
            g.frame();
            const float h = page->getComponent<SpriteRenderer>()->frameHeight();
            EXPECT_FLOAT_EQ(page->position().y + h * 0.5f, H)
                << "scene " << scene << " at stage height " << H;
        }
}

TEST(PageScreen, TheButtonsOfBothScreens) {
    const struct {
        const char* button;
        int scene;
        int level;
    } cases[] = {{"menuBtn", 7, 9}, {"levelsBtn", 2, 9}, {"playBtn", 1, 1}};
    for (int screen : {4, 6})
        for (const auto& c : cases) {
            auto r = runScenarioText(R"({"level": 9, "start_scene": )" + std::to_string(screen) +
                                     R"(, "actions": [{"frames": 2}, {"press": ")" + c.button + R"("}]})");
            EXPECT_EQ(r["scene"], c.scene) << screen << " " << c.button;
            EXPECT_EQ(r["levelSelected"], c.level) << screen << " " << c.button;
        }
}

namespace {

std::string lower(std::string t) {
    for (char& c : t)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return t;
}

std::vector<std::string> wordsOf(const std::string& text) {
    std::vector<std::string> out;
    std::string w;
    for (char c : lower(text) + " ") {
        if (std::isalpha(static_cast<unsigned char>(c))) {
            w += c;
        } else if (!w.empty()) {
            out.push_back(w);
            w.clear();
        }
    }
    return out;
}

} // namespace

// One name per kind: the help lists each kind by its name in the kinds' table; a hint page, a type title,
// the tutorial's and the book's captions use a kind's name only for a kind the page shows or lists under
// "names", and a page that teaches a kind (shows it, and is about it) says its name.
TEST(KindNames, TheHintsTheHelpAndTheTutorialCallEachKindByItsOneName) {
    const nlohmann::json& texts = gameTexts();
    ASSERT_TRUE(texts.contains("kinds")) << gameTextsPath();
    // Each word of a name ("wooden", "crate") belongs to the kinds whose names have it; "ball" to none.
    std::map<std::string, std::set<std::string>> owners;
    for (auto it = texts["kinds"].begin(); it != texts["kinds"].end(); ++it) {
        if (!it->is_object()) continue;
        for (const std::string& w : wordsOf(it->at("name").get<std::string>()))
            if (w != "ball") owners[w].insert(it.key());
    }
    ASSERT_GE(owners.size(), 10u);
    // The kinds a text names: a word that begins with a name's word ("whirlpools").
    auto named = [&](const std::string& text) {
        std::map<std::string, std::set<std::string>> out; // word -> kinds
        for (const std::string& w : wordsOf(text))
            for (const auto& [nameWord, kinds] : owners)
                if (w.rfind(nameWord, 0) == 0) out[w].insert(kinds.begin(), kinds.end());
        return out;
    };
    auto check = [&](const std::string& where, const std::string& words,
                     const std::set<std::string>& allowed) {
        for (const auto& [word, kinds] : named(words)) {
            bool ok = false;
            for (const std::string& k : kinds)
                ok = ok || allowed.count(k);
            EXPECT_TRUE(ok) << where << " says \"" << word << "\", a name of " << *kinds.begin()
                            << ", which it neither shows nor lists";
        }
    };
    for (auto it = texts["pages"].begin(); it != texts["pages"].end(); ++it) {
        const nlohmann::json& page = *it;
        std::string words = page.value("title", "") + "\n" + page.value("text", "");
        std::set<std::string> allowed;
        for (const auto& item : page.value("picture", nlohmann::json::array())) {
            if (item.contains("label")) words += "\n" + item["label"].get<std::string>();
            if (item.contains("sprite")) allowed.insert(item["sprite"].get<std::string>());
            if (item.contains("balls"))
                for (const auto& b : item["balls"])
                    allowed.insert(b.get<std::string>());
        }
        for (const auto& k : page.value("names", nlohmann::json::array())) {
            const std::string kind = k.get<std::string>();
            allowed.insert(kind);
            EXPECT_NE(lower(words).find(lower(kindName(kind))), std::string::npos)
                << it.key() << " lists " << kind << " but does not call it " << kindName(kind);
        }
        check(it.key(), words, allowed);
    }
    // The pages that teach one kind say its name.
    const std::map<std::string, std::string> teaches = {
        {"hint11", "ball7"},  {"hint13", "ball8"},  {"hint14", "ball9"},  {"hint15", "ball9"},
        {"hint16", "ball12"}, {"hint18", "ball10"}, {"hint19", "ball14"}, {"hint20", "ball16"},
        {"hint21", "ball13"}, {"hint22", "ball18"}, {"hint23", "ball17"}, {"hint24", "ball15"},
        {"hint29", "ball11"}};
    for (const auto& [page, kind] : teaches) {
        const nlohmann::json& p = texts["pages"][page];
        const std::string words = lower(p.value("title", "") + " " + p.value("text", ""));
        const std::string name = lower(kindName(kind));
        // A name of two words may be said in its plural ("wooden crates").
        EXPECT_NE(words.find(name.substr(0, name.size() - 1)), std::string::npos)
            << page << " teaches " << kind << " without calling it " << kindName(kind);
    }
    for (auto it = texts["titles"].begin(); it != texts["titles"].end(); ++it)
        check("the title " + it.key(), it->value("title", "") + "\n" + it->value("line", ""), {});
    for (auto it = texts["tutorial"].begin(); it != texts["tutorial"].end(); ++it)
        if (it->is_string()) check("the tutorial's " + it.key(), it->get<std::string>(), {});
    check("the book's caption", gameText(texts, "book", "playCaption"), {});

    // The help: each special kind, by its name from the table.
    ScreensEngine g;
    g.load(scenes::Help);
    std::set<std::string> listed;
    for (int n = 1; n < 200; ++n) {
        SceneObject* ball = g.find("helpBall" + std::to_string(n));
        if (!ball) continue;
        const std::string kind = ball->getComponent<SpriteRenderer>()->definition();
        SceneObject* name = g.find("helpName" + std::to_string(n));
        ASSERT_NE(name, nullptr) << kind;
        EXPECT_EQ(name->getComponent<TextMesh>()->text, texts["kinds"][kind]["name"].get<std::string>())
            << kind;
        SceneObject* what = g.find("helpWhat" + std::to_string(n));
        ASSERT_NE(what, nullptr) << kind;
        check("the help's line on " + kind, what->getComponent<TextMesh>()->text,
              {kind, "ball14", "ball16", "ball7"});
        listed.insert(kind);
    }
    for (const char* kind : {"ball7", "ball8", "ball9", "ball10", "ball11", "ball12", "ball13", "ball14",
                             "ball16", "ball17", "ball18"})
        EXPECT_EQ(listed.count(kind), 1u) << kind << " is missing from the help";
}
