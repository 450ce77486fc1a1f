// create_own.cpp -- the Create screen's own-levels panel: the player's levels a page at a time, with their
// proof and best result, opened by a tap.
#include "screens/create_screen.hpp"

#include <algorithm>

#include "engine/scene.hpp"
#include "play/level_xml.hpp"
#include "presentation/press_handler.hpp"

namespace bg {

using namespace editor;

void CreateScreen::refreshOwn() {
    // Levels that are not loaded count as none, which leaves n at 0. No row then passes the test i
    // < n, so own_ is not used further down.
    const std::size_t n = own_ ? own_->list().size() : 0;
    setText("ownTitle", "Your levels (" + std::to_string(n) + " of " + std::to_string(kMaxOwnLevels) + ")");
    // Rounds up, with at least one page for an empty list. With 5 rows a page, 11 levels would
    // give (11 + 4) / 5 = 3 pages.
    const int pages = std::max(1, int((n + kOwnPageRows - 1) / kOwnPageRows));
    // Must come before the rows are filled, as onOwnPage changes the page without checking it and
    // the list may have become shorter.
    ownPage_ = std::clamp(ownPage_, 0, pages - 1);
    for (int r = 0; r < kOwnPageRows; ++r) {
        const std::size_t i = std::size_t(ownPage_ * kOwnPageRows + r);
        SceneObject* row = scene().find("ownRow" + std::to_string(r + 1));
        if (!row) continue;
        row->setActive(i < n);
        if (i >= n) continue;
        const OwnLevel& l = own_->list()[i];
        // The row carries its level's index in the whole list, not its place on the page.
        // onOwnOpen reads the same number back from text.
        if (auto* h = row->getComponent<PressHandler>()) h->arg = std::to_string(i);
        // A proven level with 7 shots and difficulty 3 reads "winnable in 7, difficulty 3"; a
        // negative difficulty is left out.
        std::string proof =
            l.proven()
                ? (l.proof.status == ProofStatus::Winnable
                       ? "winnable in " + std::to_string(l.proof.shots) +
                             (l.proof.difficulty >= 0 ? ", difficulty " + std::to_string(l.proof.difficulty)
                                                      : "")
                       : "not winnable")
                : (l.imported ? "shared, not proven here" : "not proven");
        // The star times are the 54 levels': an own level's best is its score.
        std::string best = !l.best.played ? "not played"
                           : l.best.won   ? "best " + std::to_string(l.best.score) + " points"
                                          : "not won yet";
        const bool current = int(i) == createSession().ownIndex;
        setText("ownRowName" + std::to_string(r + 1), (current ? "> " : "") + l.name);
        setText("ownRowInfo" + std::to_string(r + 1), proof + " - " + best);
    }
    setText("ownPageText", std::to_string(ownPage_ + 1) + " / " + std::to_string(pages));
}

void CreateScreen::onOwnLevels() {
    loadOwn();
    openPanel("ownPanel");
}

void CreateScreen::onOwnOpen(const std::string& index) {
    int i = -1;
    // The index arrives as text, so it must parse and lie within the list. The test for a negative
    // value comes before the cast, which would turn it into a huge number.
    if (!own_ || !level_xml::parseInt(index.c_str(), i) || i < 0 || std::size_t(i) >= own_->list().size())
        return;
    CreateSession& s = createSession();
    // A new editor built from the level's draft replaces the session's whole editor. The index is
    // stored with it so that refreshOwn can mark this level with "> ".
    s.editor = DraftEditor(own_->list()[std::size_t(i)].draft);
    s.ownIndex = i;
    s.answer.reset();
    openPanel("");
}

void CreateScreen::onOwnPage(int delta) {
    // Stepping past either end is harmless: refreshOwn brings the page back into range before
    // using it.
    ownPage_ += delta;
    refreshOwn();
}

} // namespace bg
