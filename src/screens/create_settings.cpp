// create_settings.cpp -- the Create screen's settings panel: the level type, the stock of a puzzle level (the
// colours dealt in an arcade one), an arcade level's score target and new rows.
#include "screens/create_screen.hpp"

#include <algorithm>

#include "engine/notices.hpp"
#include "engine/scene.hpp"
#include "engine/visuals.hpp"
#include "play/level_xml.hpp"
#include "screens/create_screen_parts.hpp"

namespace bg {

using namespace editor;
using namespace create_parts;

namespace {

// The stock's count of a kind, 0 when it has none; -1 for as many as wanted.
int stockOf(const LevelDraft& d, const std::string& kind) {
    for (const auto& e : d.stock)
        if (e.kind == kind) return e.infinite ? -1 : e.count;
    return 0;
}

bool dealt(const LevelDraft& d, const std::string& kind) {
    return std::find(d.arcade.deal.begin(), d.arcade.deal.end(), kind) != d.arcade.deal.end();
}

} // namespace

// Redraws the panel from the draft and problems_ and writes to neither. The handlers below change
// the draft through the editor and call edited() only when the editor returns true.
void CreateScreen::refreshSettings() {
    const LevelDraft& d = createSession().editor.draft();
    for (LevelType type : {LevelType::Puzzle1, LevelType::Puzzle2, LevelType::Arcade}) {
        if (auto* o = scene().find(std::string("type_") + levelTypeName(type)))
            if (auto* sr = o->getComponent<SpriteRenderer>())
                sr->color = type == d.type ? Color{1, 0.86f, 0.45f, 1} : Color{1, 1, 1, 0.55f};
    }
    const bool arcade = d.type == LevelType::Arcade;
    setText("stockTitle",
            arcade ? "Colours dealt: tap to add or take away" : "Stock: tap a kind for one more");
    for (const auto& k : paletteKinds()) {
        std::string label;
        float alpha = 1;
        if (arcade) {
            label = dealt(d, k) ? "dealt" : "";
            alpha = dealt(d, k) ? 1.0f : 0.45f;
        } else {
            const int n = stockOf(d, k);
            // A count of -1 reads "inf", 4 reads "4", and 0 leaves the label blank and the picture
            // dimmed.
            label = n < 0 ? "inf" : n == 0 ? "" : std::to_string(n);
            alpha = n == 0 ? 0.45f : 1.0f;
        }
        setText("stockCount_" + k, label);
        setAlpha(scene().find("stock_" + k), alpha);
    }
    // Stock and Setting problems share one line of text, so only the first of them in problems_ is
    // shown; a problem of another place leaves the line empty.
    bool stockFault = false;
    for (const auto& p : problems_)
        if (p.place == DraftProblem::Place::Stock || p.place == DraftProblem::Place::Setting)
            stockFault = true;
    setText("settingsProblem", stockFault ? [&] {
        for (const auto& p : problems_)
            if (p.place == DraftProblem::Place::Stock || p.place == DraftProblem::Place::Setting) return p.text;
        return std::string();
    }()
                                          : std::string());
    if (auto* o = scene().find("arcadeSettings")) o->setActive(arcade);
    setText("targetText", d.arcade.scoresRequired > 0
                              ? "Score to reach: " + std::to_string(d.arcade.scoresRequired)
                              : "Score to reach: none");
    // Worlds count from 1 and the names from 0, hence the minus one. The clamp comes first, so a
    // draft with world 0 gives index 0 and not -1.
    setText("worldText", "World: " + std::string(WORLD_NAMES[std::clamp(d.world, 1, kWorlds) - 1]));
    // The board is painted over the backdrop it will be played on.
    if (auto* o = scene().find("Background"))
        if (auto* sr = o->getComponent<SpriteRenderer>())
            sr->setDefinition("bg_world" + std::to_string(std::clamp(d.world, 1, kWorlds)));
    setText("rowsText", d.arcade.rowInterval < 0 ? "New row: never"
                        : d.arcade.rowInterval == 1
                            ? "New row every shot"
                            : "New row every " + std::to_string(d.arcade.rowInterval) + " shots");
}

void CreateScreen::onSettings() {
    openPanel("settingsPanel");
}

void CreateScreen::onType(const std::string& name) {
    const LevelType t = levelTypeOf(name);
    if (t == LevelType::Other) return;
    if (createSession().editor.setType(t)) edited();
}

// Sets one kind's stock from text of the form kind=count, the count being "infinite" or a number
// from 0 up. The kind's old entry is dropped before a new one is added, so it never has two; 0
// adds none and so takes the kind out. All this happens on a copy, so an unreadable or negative
// count can return with the draft untouched.
void CreateScreen::onStockSet(const std::string& spec) {
    const auto eq = spec.find('=');
    if (eq == std::string::npos) return;
    const std::string kind = spec.substr(0, eq), count = spec.substr(eq + 1);
    std::vector<StockEntry> stock = createSession().editor.draft().stock;
    stock.erase(
        std::remove_if(stock.begin(), stock.end(), [&](const StockEntry& e) { return e.kind == kind; }),
        stock.end());
    if (count == "infinite") {
        stock.push_back({kind, 1, true});
    } else {
        int n = 0;
        if (!level_xml::parseInt(count.c_str(), n) || n < 0) return;
        if (n > 0) stock.push_back({kind, n, false});
    }
    // The book shows its entries in the palette's order.
    const auto& order = paletteKinds();
    // A kind the palette lacks compares as the end of the list, so it goes last, and the stable
    // sort keeps several such in the order they had.
    std::stable_sort(stock.begin(), stock.end(), [&](const StockEntry& a, const StockEntry& b) {
        return std::find(order.begin(), order.end(), a.kind) < std::find(order.begin(), order.end(), b.kind);
    });
    if (createSession().editor.setStock(stock))
        edited();
    else
        postNotice("The book holds ten kinds, up to " + std::to_string(kMaxStockCount) + " of each");
}

// In an arcade level a tap puts the kind into the deal or takes it out; in a puzzle level it works
// out the next count and hands it to onStockSet as text.
void CreateScreen::onStockTap(const std::string& kind) {
    const LevelDraft& d = createSession().editor.draft();
    if (d.type == LevelType::Arcade) {
        ArcadeSettings a = d.arcade;
        auto it = std::find(a.deal.begin(), a.deal.end(), kind);
        if (it != a.deal.end())
            a.deal.erase(it);
        else
            a.deal.push_back(kind);
        if (createSession().editor.setArcade(a)) edited();
        return;
    }
    // One more each tap; after nine, as many as wanted; then none again.
    const int n = stockOf(d, kind);
    // 0 goes to 1, 9 to infinite, and infinite (-1) back to 0. A larger count, say 12, also goes
    // to infinite.
    const std::string next = n < 0 ? "0" : n >= 9 ? "infinite" : std::to_string(n + 1);
    onStockSet(kind + "=" + next);
}

void CreateScreen::onScoreTarget(int delta) {
    ArcadeSettings a = createSession().editor.draft().arcade;
    // Stops at 0, which the panel shows as "none".
    a.scoresRequired = std::clamp(a.scoresRequired + delta, 0, kMaxScoresRequired);
    if (createSession().editor.setArcade(a)) edited();
}

void CreateScreen::onRowInterval(int delta) {
    ArcadeSettings a = createSession().editor.draft().arcade;
    // -1 (never) sits below 1: from never one more is every shot... but fewer is never.
    int v = a.rowInterval;
    // Only the sign of delta counts, not its size. Up goes from -1 to 1, then 2, and on to
    // kMaxRowInterval; down goes from 3 to 2 and from 1 to -1. Both ways skip 0.
    if (delta > 0)
        v = v < 0 ? 1 : std::min(v + 1, kMaxRowInterval);
    else
        v = v <= 1 ? -1 : v - 1;
    a.rowInterval = v;
    if (createSession().editor.setArcade(a)) edited();
}

void CreateScreen::onWorld(int delta) {
    const int w = createSession().editor.draft().world;
    // Wraps round at both ends: down from world 1, (0 - 1 + kWorlds) % kWorlds + 1 is kWorlds.
    // Without the added kWorlds the remainder would be negative there, since % in C++ takes the
    // sign of its left side.
    if (createSession().editor.setWorld((w - 1 + delta % kWorlds + kWorlds) % kWorlds + 1)) edited();
}

} // namespace bg
