// own_levels.hpp -- the player's own levels: up to 30 drafts kept in one file in the data folder beside the
// save, each with its name, its proof and its best result. Every change is written at once and atomically,
// as the save is, so a crash leaves the old list or the new one, never a mixture.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "editor/level_draft.hpp"

namespace bg {
class PrefsFileSystem;
}

namespace bg::editor {

inline constexpr std::size_t kMaxOwnLevels = 30;
inline constexpr std::size_t kMaxLevelNameBytes = 40;

enum class ProofStatus { Unproven, Winnable, NotWinnable };
const char* proofName(ProofStatus s);

struct Proof {
    ProofStatus status = ProofStatus::Unproven;
    int shots = 0;       // of the line found, when winnable
    int difficulty = -1; // 0 (easy) to 100 (hard), -1 when not known
    std::string level;   // the level document the proof was made on: an edit makes it void
};

struct Best {
    bool played = false;
    bool won = false;
    int score = 0;
    int stars = 0;
};

struct OwnLevel {
    std::string name;
    LevelDraft draft;
    Proof proof;
    Best best;
    bool imported = false; // came from a share code
    // The proof stands for this very draft.
    bool proven() const;
};

class OwnLevels {
  public:
    static constexpr const char* FILE_NAME = "OwnLevels.json";
    // `folder` is the data folder (SecuredPlayerPrefs::dataFolder()).
    OwnLevels(PrefsFileSystem& fs, std::string folder);
    // The game's own levels beside its save: the store's folder and file operations, and no writes while the
    // store is read-only (a second copy of the game has the folder).
    static OwnLevels besideTheSave();

    // Reads the file; a missing file is an empty list. A file that cannot be read is kept aside (renamed,
    // never destroyed) and the list starts empty; `error` says so.
    bool load(std::string& error);
    const std::vector<OwnLevel>& list() const { return levels_; }
    std::string path() const;

    // Each writes the file; false with `error` when the change is refused or the write fails (the list is
    // then as before). add: a new level at the end, refused past kMaxOwnLevels.
    bool add(const std::string& name, const LevelDraft& draft, std::string& error, bool imported = false);
    // A changed board drops the proof and the best (a proof stands only for the board it was made on); a
    // changed world keeps them.
    bool update(std::size_t i, const LevelDraft& draft, std::string& error);
    bool rename(std::size_t i, const std::string& name, std::string& error);
    bool remove(std::size_t i, std::string& error);
    // Records the prover's answer for the draft it was run on; ignored when the level changed meanwhile.
    bool setProof(std::size_t i, const LevelDraft& proved, const Proof& proof, std::string& error);
    // Keeps the better of the recorded and the new result.
    bool recordResult(std::size_t i, bool won, int score, int stars, std::string& error);
    // A code opened (pasted in, a link): the level the list holds already when it has this one (the same
    // level, whether imported or made here), else a new own level, unproven whatever the sender claimed. A
    // copy edited since is not the level shared: the code then adds the level as it was shared. `index` (when
    // given) is the level's place in the list and `added` whether it is new.
    bool importCode(const std::string& code, std::string& error, std::size_t* index = nullptr,
                    bool* added = nullptr);
    // The place of the level in the list that is the same level as `draft`, or -1.
    int holding(const LevelDraft& draft) const;

  private:
    bool write(const std::vector<OwnLevel>& next, std::string& error);
    PrefsFileSystem& fs_;
    std::string folder_;
    bool followsTheSave_ = false;
    std::vector<OwnLevel> levels_;
};

} // namespace bg::editor
