// prover_drafts.hpp -- the drafts the prover's tests prove, made as a player makes them in the editor.
#pragma once
#include "editor/level_draft.hpp"
#include "editor/prover.hpp"

namespace bg::editor {

// Built as a player builds it, cell by cell: two pairs hanging from the top row and the stock to burst both.
inline LevelDraft builtInTheEditor() {
    DraftEditor e;
    e.setType(LevelType::Puzzle1);
    e.beginStroke();
    e.paint({4, 1}, "ball1");
    e.paint({5, 1}, "ball1");
    e.paint({6, 1}, "ball2");
    e.paint({7, 1}, "ball2");
    e.endStroke();
    e.setStock({{"ball1", 1, false}, {"ball2", 1, false}});
    return e.draft();
}

inline ProofAnswer proveNow(const LevelDraft& d) {
    auto run = startProof(d);
    for (int i = 0; i < 1000000 && !run->step(50); ++i) {
    }
    return run->answer();
}

} // namespace bg::editor
