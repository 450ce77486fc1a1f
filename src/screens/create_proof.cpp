// create_proof.cpp -- the Create screen's proof panel: the solver run in the background with its progress and
// a cancel, its answer kept with the own level, and the line it found played back in the game.
#include "screens/create_screen.hpp"

#include <algorithm>
#include <cmath>

#include "base/log.hpp"
#include "engine/notices.hpp"
#include "engine/random.hpp"
#include "engine/scene.hpp"
#include "presentation/audio_manager.hpp"
#include "presentation/scene_numbers.hpp"
#include "screens/create_screen_parts.hpp"

namespace bg {

using namespace editor;
using namespace create_parts;

namespace {

// A difficulty in words, beside its figure.
std::string difficultyWords(int d) {
    // A negative figure gives no words at all. The upper bounds are exclusive, so 24 reads "easy",
    // 25 "fair", 74 "hard" and 75 "very hard".
    if (d < 0) return "";
    const char* w = d < 25 ? "easy" : d < 50 ? "fair" : d < 75 ? "hard" : "very hard";
    return "Difficulty " + std::to_string(d) + " of 100 (" + w + ")";
}

} // namespace

// Runs from update() once the solver reports done. The answer is taken out before proof_ is
// released, and a null proof_ is what refreshProof() and report() read as "not running".
void CreateScreen::proofFinished() {
    CreateSession& s = createSession();
    ProofAnswer a = proof_->answer();
    proof_.reset();
    debugLog("proof: " + statusName(a.status) + ", " + std::to_string(a.shots.size()) +
             " shots, difficulty " + std::to_string(a.difficulty));
    // A cancelled run drops the kept answer, records nothing and plays no sound.
    if (a.status == ProofAnswer::Status::Cancelled) {
        s.answer.reset();
        return;
    }
    s.answer = a;
    // The answer is stored with the draft it speaks for. Later readers compare this draft with the
    // current one through sameBoard(), so an edit hides the answer without anything having to
    // clear it.
    s.answered = s.editor.draft();
    // A refusal has to be kept out here, because the choice below turns every status other than
    // Winnable into NotWinnable. A draft that is not kept yet has no entry to write to.
    if (own_ && s.ownIndex >= 0 && a.status != ProofAnswer::Status::Refused) {
        Proof p;
        p.status =
            a.status == ProofAnswer::Status::Winnable ? ProofStatus::Winnable : ProofStatus::NotWinnable;
        p.shots = int(a.shots.size());
        p.difficulty = a.difficulty;
        std::string error;
        if (!own_->setProof(std::size_t(s.ownIndex), s.answered, p, error)) postNotice(error);
    }
    playEffect(a.status == ProofAnswer::Status::Winnable ? "level_passed" : "button", 0.7f);
}

// Called each frame while a proof runs, and from refresh() otherwise. A running search goes before
// a stored answer, and an answer counts only while it matches the current board.
void CreateScreen::refreshProof() {
    const CreateSession& s = createSession();
    const bool running = proof_ != nullptr;
    const float progress = running ? std::clamp(proof_->progress(), 0.0f, 1.0f) : 1.0f;
    if (auto* bar = scene().find("proofBar")) {
        bar->localScale = {std::max(progress, 0.001f), 1, 1};
        // The centre moves along with the scale: progress 0 puts it at -220, 0.5 at -110 and 1 at
        // 0. For a bar 440 wide at full scale that holds the left end still while the right end
        // grows.
        bar->localPosition = {-220 + 220 * progress, bar->localPosition.y, bar->localPosition.z};
    }
    std::string line, detail;
    bool watch = false;
    if (running) {
        line = "Searching for a line... " + std::to_string(int(std::lround(progress * 100))) + "%";
        detail = "The game keeps playing while the solver works";
    } else if (s.answer && s.answered.sameBoard(s.editor.draft())) {
        const ProofAnswer& a = *s.answer;
        if (a.status == ProofAnswer::Status::Winnable) {
            line = "Winnable in " + std::to_string(a.shots.size()) + " shots";
            detail = difficultyWords(a.difficulty);
            if (a.firstAimTotal > 0)
                detail += "\n" + std::to_string(a.firstAimWins) + " of " + std::to_string(a.firstAimTotal) +
                          " first aims still win";
            watch = true;
        } else if (a.status == ProofAnswer::Status::NotWinnable) {
            line = "Not winnable";
            detail = a.message.empty() ? "No line of shots clears this board" : a.message;
        } else {
            line = "Cannot be proven";
            detail = a.message;
        }
    } else {
        // Shown whenever nothing runs and no answer fits the current board, which includes a
        // cancelled run.
        line = "Proof called off";
    }
    setText("proofText", line);
    setText("proofDetail", detail);
    if (auto* o = scene().find("proofCancel")) o->setActive(running);
    if (auto* o = scene().find("proofWatch")) o->setActive(watch);
    if (auto* o = scene().find("proofClose")) o->setActive(!running);
}

void CreateScreen::onProve() {
    if (!problems_.empty()) {
        postNotice(problems_.front().text);
        return;
    }
    CreateSession& s = createSession();
    std::string why;
    // Failing to keep the draft does not stop the proof. An empty reason means there is no
    // own-levels store, and then nothing is posted.
    if (!keepDraft(why) && !why.empty()) postNotice(why);
    // report() looks at the kept answer before it looks at proof_, so an old answer for the same
    // board would be reported while the new search runs.
    s.answer.reset();
    ProverOptions options;
    options.stageHeight = stageH();
    // Set before the panel opens, because openPanel() refreshes the proof text and would otherwise
    // find no search running.
    proof_ = std::make_unique<BackgroundProof>(s.editor.draft(), options);
    openPanel("proofPanel");
}

// This only asks for the stop. proof_ stays until update() sees it done and proofFinished()
// releases it.
void CreateScreen::onProveCancel() {
    if (proof_) proof_->cancel();
}

void CreateScreen::onWatchLine() {
    const CreateSession& s = createSession();
    if (!s.answer || s.answer->status != ProofAnswer::Status::Winnable ||
        !s.answered.sameBoard(s.editor.draft())) {
        postNotice("Prove the level first: then its line can be watched");
        return;
    }
    std::string why;
    // The scenario goes in as the line, and a line that is not empty is what marks the play as
    // watched, so that start() does not record it as the player's result.
    if (!preparePlay(s.editor.draft(), s.answer->scenario, why)) {
        postNotice("The level could not be written: " + why);
        return;
    }
    // An arcade board is dealt from the seed the line was found with.
    seedRandom(s.answer->seed);
    if (load(scenes::Game)) AudioManager::killCurrent();
}

} // namespace bg
