// create_screen_parts.hpp -- what the Create screen's files share: the names of the board's cell objects, the
// proof's answer in words, a sprite's alpha. Inside the screen only.
#pragma once
#include <string>

#include "editor/level_draft.hpp"
#include "editor/prover.hpp"
#include "engine/scene.hpp"
#include "engine/visuals.hpp"

namespace bg::create_parts {

using editor::Cell;
using editor::ProofAnswer;

inline std::string cellName(const std::string& prefix, Cell c) {
    return prefix + std::to_string(c.y) + "_" + std::to_string(c.x);
}

inline std::string statusName(ProofAnswer::Status s) {
    switch (s) {
    case ProofAnswer::Status::Winnable:
        return "winnable";
    case ProofAnswer::Status::NotWinnable:
        return "not winnable";
    case ProofAnswer::Status::Refused:
        return "refused";
    case ProofAnswer::Status::Cancelled:
        return "cancelled";
    }
    return "refused";
}

inline void setAlpha(SceneObject* o, float a) {
    if (!o) return;
    if (auto* sr = o->getComponent<SpriteRenderer>()) sr->color.a = a;
}

} // namespace bg::create_parts
