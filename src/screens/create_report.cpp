// create_report.cpp -- what the Create screen shows, for the scenario runner's result.
#include "screens/create_screen.hpp"

#include "editor/draft_xml.hpp"
#include "engine/scene.hpp"
#include "engine/visuals.hpp"
#include "screens/create_screen_parts.hpp"

namespace bg {

using namespace editor;
using namespace create_parts;

namespace {

// The return after the switch covers a value outside the listed places.
std::string placeName(DraftProblem::Place p) {
    switch (p) {
    case DraftProblem::Place::Ball:
        return "ball";
    case DraftProblem::Place::Holder:
        return "holder";
    case DraftProblem::Place::Stock:
        return "stock";
    case DraftProblem::Place::Setting:
        return "setting";
    case DraftProblem::Place::Level:
        return "level";
    }
    return "level";
}

} // namespace

// Only reads: it joins the session, the draft, the problems found by the last refresh() and the
// state of live scene objects.
nlohmann::json CreateScreen::report() const {
    const CreateSession& s = createSession();
    const LevelDraft& d = s.editor.draft();
    nlohmann::json out;
    out["type"] = levelTypeName(d.type);
    out["xml"] = toXml(d);
    // Made as arrays from the start, so that a board with nothing on it reports empty lists and
    // not null.
    nlohmann::json balls = nlohmann::json::array(), holders = nlohmann::json::array();
    for (int i = 0; i < kCells; ++i) {
        const Cell c = cellOfIndex(i);
        if (!d.ballAt(c).empty()) balls.push_back({{"x", c.x}, {"y", c.y}, {"kind", d.ballAt(c)}});
        if (!d.holderAt(c).empty()) holders.push_back({{"x", c.x}, {"y", c.y}, {"kind", d.holderAt(c)}});
    }
    out["balls"] = balls;
    out["holders"] = holders;
    nlohmann::json stock = nlohmann::json::array();
    // The count has two forms: the word "infinite" for an endless entry, a number for the others.
    for (const auto& e : d.stock)
        stock.push_back(
            {{"kind", e.kind}, {"count", e.infinite ? nlohmann::json("infinite") : nlohmann::json(e.count)}});
    out["stock"] = stock;
    nlohmann::json problems = nlohmann::json::array();
    for (const auto& p : problems_) {
        nlohmann::json j = {{"place", placeName(p.place)}, {"text", p.text}};
        // Only ball and holder problems carry a cell. A stock problem gives its index and a
        // setting problem its setting instead.
        if (p.place == DraftProblem::Place::Ball || p.place == DraftProblem::Place::Holder) {
            j["x"] = p.cell.x;
            j["y"] = p.cell.y;
            // Where the screen marks it.
            const SceneObject* mark = scene().find(cellName("cellProblem_", p.cell));
            // False also when the mark object does not exist, since the pointer is tested first.
            j["shown"] = mark && mark->activeInHierarchy();
        }
        if (p.place == DraftProblem::Place::Stock) j["index"] = p.index;
        if (p.place == DraftProblem::Place::Setting) j["setting"] = p.setting;
        problems.push_back(j);
    }
    out["problems"] = problems;
    // The rubber wins over holder mode. With kind "ball1" the result is "rubber", "holder:ball1"
    // or "ball1".
    out["tool"] = s.rubber ? "rubber" : (s.holderMode ? "holder:" : "") + s.kind;
    out["canUndo"] = s.editor.canUndo();
    out["canRedo"] = s.editor.canRedo();
    out["panel"] = panel_;
    nlohmann::json proof;
    proof["running"] = proof_ != nullptr;
    // Without a running search this asks only whether an answer is held, while the status below
    // also needs it to fit the board. After an edit, progress can therefore read 1 beside the
    // status "none".
    proof["progress"] = proof_ ? proof_->progress() : (s.answer ? 1.0f : 0.0f);
    proof["threaded"] = BackgroundProof::threaded();
    if (s.answer && s.answered.sameBoard(d)) {
        const ProofAnswer& a = *s.answer;
        proof["status"] = statusName(a.status);
        proof["shots"] = a.shots.size();
        proof["difficulty"] = a.difficulty;
        proof["firstAimWins"] = a.firstAimWins;
        proof["firstAimTotal"] = a.firstAimTotal;
        proof["seed"] = a.seed;
        proof["message"] = a.message;
        // The line as the runner's actions, so that a player's play of it can be scripted.
        const auto line = nlohmann::json::parse(a.scenario, nullptr, false);
        // The parse above is told not to throw, so bad text gives a value that is no object and
        // the line becomes an empty list. The key has to be tested before it is read, because
        // indexing a const json object with a missing key is undefined.
        proof["line"] =
            line.is_object() && line.contains("actions") ? line["actions"] : nlohmann::json::array();
    } else {
        // A cancelled proof also ends here as "none", because its answer was dropped.
        proof["status"] = proof_ ? "running" : "none";
    }
    out["proof"] = proof;
    out["code"] = s.code;
    // The share panel's note: what it says of the code shown, copied, pasted or refused.
    const SceneObject* note = scene().find("shareNote");
    const TextMesh* noteText = note ? note->getComponent<TextMesh>() : nullptr;
    out["shareNote"] = noteText ? noteText->text : "";
    out["ownIndex"] = s.ownIndex;
    // Listed in the order of the own levels, so ownIndex above points into this array. Shots and
    // difficulty are given as stored even when the proof is reported as unproven. Without a store
    // the list is empty.
    nlohmann::json own = nlohmann::json::array();
    if (own_)
        for (const auto& l : own_->list())
            own.push_back({{"name", l.name},
                           {"proof", proofName(l.proven() ? l.proof.status : ProofStatus::Unproven)},
                           {"shots", l.proof.shots},
                           {"difficulty", l.proof.difficulty},
                           {"imported", l.imported},
                           {"played", l.best.played},
                           {"won", l.best.won},
                           {"score", l.best.score},
                           {"stars", l.best.stars}});
    out["own"] = own;
    return out;
}

} // namespace bg
