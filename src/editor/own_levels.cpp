// own_levels.cpp -- the player's own levels on disk: one JSON file holding each level's document, name, proof
// and best result.
#include "editor/own_levels.hpp"

#include <nlohmann/json.hpp>

#include "editor/draft_xml.hpp"
#include "editor/share_code.hpp"
#include "prefs/prefs_file_system.hpp"
#include "prefs/secured_player_prefs.hpp"

namespace bg::editor {

namespace {

// The changing calls share one path: each checks its index or the room left, edits a copy of the
// list and hands it to write(), which saves the whole file and then makes the copy current. load()
// takes only a file stamped with exactly this version; a missing version reads as 0, so such a
// file is set aside like a damaged one.
constexpr int kFileVersion = 1;

// These words are file format: statusOf() must know each of them, or a saved proof comes back as
// unproven. "not-winnable" has a hyphen here, unlike the wording of proofName().
const char* statusKey(ProofStatus s) {
    switch (s) {
    case ProofStatus::Winnable:
        return "winnable";
    case ProofStatus::NotWinnable:
        return "not-winnable";
    case ProofStatus::Unproven:
        break;
    }
    return "unproven";
}

// An unknown or damaged word reads as unproven, so a bad file cannot claim a proof by accident.
ProofStatus statusOf(const std::string& key) {
    if (key == "winnable") return ProofStatus::Winnable;
    if (key == "not-winnable") return ProofStatus::NotWinnable;
    return ProofStatus::Unproven;
}

// A name is one line of at most kMaxLevelNameBytes, cut on a character boundary.
std::string cleanName(const std::string& name) {
    std::string out;
    for (char ch : name) {
        const unsigned char u = static_cast<unsigned char>(ch);
        // Each control byte becomes one space, so the length stays the same. Bytes from 0x80 up
        // pass through, which keeps UTF-8 characters whole.
        out += (u < 0x20 || u == 0x7f) ? ' ' : ch;
    }
    if (out.size() > kMaxLevelNameBytes) {
        std::size_t n = kMaxLevelNameBytes;
        // out[n] is the first byte to be dropped; while it continues a character, the cut moves
        // back to that character's start. With 39 plain bytes and then a two-byte character,
        // out[40] is a continuation byte, so n becomes 39 and the whole character goes.
        while (n > 0 && (static_cast<unsigned char>(out[n]) & 0xC0) == 0x80)
            --n;
        out.resize(n);
    }
    return out;
}

nlohmann::json toJson(const OwnLevel& l) {
    nlohmann::json j;
    j["name"] = l.name;
    j["level"] = toXml(l.draft);
    // The world has a field of its own because load() sets it from here, after fromXml() has built
    // the draft.
    j["world"] = l.draft.world;
    j["imported"] = l.imported;
    // The proof carries its own copy of the level document, so proven() can still compare the two
    // after a reload.
    j["proof"] = {{"status", statusKey(l.proof.status)},
                  {"shots", l.proof.shots},
                  {"difficulty", l.proof.difficulty},
                  {"level", l.proof.level}};
    j["best"] = {
        {"played", l.best.played}, {"won", l.best.won}, {"score", l.best.score}, {"stars", l.best.stars}};
    return j;
}

// Reads one value without throwing: a missing key, a wrong type or a j that is no object gives the
// fallback. The contains() test has to come first, since [] on a const json must not be used with
// an absent key.
template <class T> T field(const nlohmann::json& j, const char* key, T fallback) {
    if (!j.is_object() || !j.contains(key)) return fallback;
    const auto& v = j[key];
    if constexpr (std::is_same_v<T, bool>) {
        return v.is_boolean() ? v.get<bool>() : fallback;
    } else if constexpr (std::is_same_v<T, int>) {
        if (!v.is_number_integer()) return fallback;
        const auto n = v.get<long long>();
        // The range is tested in long long before narrowing to int: 2500000000 gives the fallback
        // instead of a wrapped number.
        return n < -1000000000LL || n > 1000000000LL ? fallback : int(n);
    } else {
        return v.is_string() ? v.get<std::string>() : fallback;
    }
}

} // namespace

const char* proofName(ProofStatus s) {
    switch (s) {
    case ProofStatus::Winnable:
        return "winnable";
    case ProofStatus::NotWinnable:
        return "not winnable";
    case ProofStatus::Unproven:
        break;
    }
    return "not proven";
}

bool OwnLevel::proven() const {
    // The proof counts only while the draft still writes the very text it was made on. A change in
    // how toXml() writes the same board would therefore void saved proofs too.
    return proof.status != ProofStatus::Unproven && proof.level == toXml(draft);
}

// Keeps a reference to fs, which must outlive this object. Nothing is read here: call load()
// before the first change, because a change writes out the list in memory in place of the file.
OwnLevels::OwnLevels(PrefsFileSystem& fs, std::string folder) : fs_(fs), folder_(std::move(folder)) {}

OwnLevels OwnLevels::besideTheSave() {
    OwnLevels own(SecuredPlayerPrefs::fileOperations(), SecuredPlayerPrefs::dataFolder());
    // Makes write() ask the store whether it is read-only; a list built through the constructor
    // alone does not ask.
    own.followsTheSave_ = true;
    return own;
}

std::string OwnLevels::path() const {
    return folder_ + "/" + FILE_NAME;
}

bool OwnLevels::load(std::string& error) {
    // Cleared first, so each failing return below leaves an empty list.
    levels_.clear();
    const std::string p = path();
    if (!fs_.exists(p)) return true;
    std::string bytes;
    if (!fs_.readFile(p, bytes, error)) return false;
    // With exceptions turned off, broken JSON gives a discarded value, which fails the is_object()
    // test below.
    const auto j = nlohmann::json::parse(bytes, nullptr, false);
    std::vector<OwnLevel> read;
    bool good = j.is_object() && j.contains("levels") && j["levels"].is_array() &&
                field(j, "version", 0) == kFileVersion;
    if (good)
        for (const auto& e : j["levels"]) {
            // Counts the levels kept, not the entries seen, so a skipped entry takes up no room.
            if (read.size() == kMaxOwnLevels) break;
            const auto x = fromXml(field<std::string>(e, "level", ""));
            if (!x.ok) continue; // one damaged level does not cost the others
            OwnLevel l;
            l.name = cleanName(field<std::string>(e, "name", ""));
            l.draft = x.draft;
            // Written before worlds were kept: the first world, where such a level played.
            const int world = field(e, "world", 1);
            l.draft.world = world >= 1 && world <= kWorlds ? world : 1;
            l.imported = field(e, "imported", false);
            // Without this part the level keeps the default proof, unproven with difficulty -1.
            // The proof's text is taken as it stands; proven() compares it with the draft when
            // asked.
            if (e.contains("proof")) {
                const auto& pr = e["proof"];
                l.proof.status = statusOf(field<std::string>(pr, "status", ""));
                l.proof.shots = field(pr, "shots", 0);
                l.proof.difficulty = field(pr, "difficulty", -1);
                l.proof.level = field<std::string>(pr, "level", "");
            }
            if (e.contains("best")) {
                const auto& b = e["best"];
                l.best.played = field(b, "played", false);
                l.best.won = field(b, "won", false);
                l.best.score = field(b, "score", 0);
                l.best.stars = field(b, "stars", 0);
            }
            read.push_back(std::move(l));
        }
    if (!good) {
        // Kept, never destroyed: the player may still want what was in it.
        std::string keptAs, why;
        // Reached when the file was read but its content is not a list of this version. When
        // readFile() itself fails, load() has already returned and the file stays where it is.
        if (!keepAside(fs_, p, keptAs, why)) {
            error = "the own levels cannot be read and cannot be kept aside: " + why;
            return false;
        }
        error = "the own levels could not be read; the file was kept as " + keptAs;
        return false;
    }
    levels_ = std::move(read);
    return true;
}

// Saves `next` in full and makes it the current list only as the last step, so after a refusal or
// a failed write the list in memory is still the old one.
bool OwnLevels::write(const std::vector<OwnLevel>& next, std::string& error) {
    if (followsTheSave_ && SecuredPlayerPrefs::isReadOnly()) {
        error = "another copy of the game has the data folder: your levels are not saved here";
        return false;
    }
    nlohmann::json j;
    j["version"] = kFileVersion;
    j["levels"] = nlohmann::json::array();
    for (const auto& l : next)
        j["levels"].push_back(toJson(l));
    if (!fs_.makeFolders(folder_, error)) return false;
    if (!replaceFileAtomically(fs_, path(), j.dump(1), error)) return false;
    levels_ = next;
    return true;
}

bool OwnLevels::add(const std::string& name, const LevelDraft& draft, std::string& error, bool imported) {
    // Equal levels are not looked for here: adding the same draft twice gives two entries.
    // importCode() asks holding() first for that reason.
    if (levels_.size() >= kMaxOwnLevels) {
        error = "there is room for " + std::to_string(kMaxOwnLevels) + " levels of your own";
        return false;
    }
    auto next = levels_;
    OwnLevel l;
    l.name = cleanName(name);
    l.draft = draft;
    l.imported = imported;
    next.push_back(l);
    return write(next, error);
}

bool OwnLevels::update(std::size_t i, const LevelDraft& draft, std::string& error) {
    if (i >= levels_.size()) {
        error = "no such level";
        return false;
    }
    auto next = levels_;
    // The proof and the best are the board's: another world keeps them.
    if (toXml(next[i].draft) != toXml(draft)) {
        next[i].proof = Proof{};
        next[i].best = Best{};
    }
    next[i].draft = draft;
    return write(next, error);
}

bool OwnLevels::rename(std::size_t i, const std::string& name, std::string& error) {
    if (i >= levels_.size()) {
        error = "no such level";
        return false;
    }
    auto next = levels_;
    // The proof is tied to the level document, not to the name, so a new name leaves it and the
    // best result alone.
    next[i].name = cleanName(name);
    return write(next, error);
}

bool OwnLevels::remove(std::size_t i, std::string& error) {
    if (i >= levels_.size()) {
        error = "no such level";
        return false;
    }
    auto next = levels_;
    // Later levels move down one place: after removing 2, the old 3 is 2. An index kept from
    // before must be looked up again.
    next.erase(next.begin() + std::ptrdiff_t(i));
    return write(next, error);
}

bool OwnLevels::setProof(std::size_t i, const LevelDraft& proved, const Proof& proof, std::string& error) {
    if (i >= levels_.size()) {
        error = "no such level";
        return false;
    }
    // The index may also point at another level by now, after a removal; comparing the drafts
    // catches that unless the two are equal.
    if (!(levels_[i].draft == proved)) {
        error = "the level was changed while it was proven";
        return false;
    }
    auto next = levels_;
    next[i].proof = proof;
    // Set after the copy above, so the text comes from the draft that was proven, whatever the
    // caller left in proof.level.
    next[i].proof.level = toXml(proved);
    return write(next, error);
}

bool OwnLevels::recordResult(std::size_t i, bool won, int score, int stars, std::string& error) {
    if (i >= levels_.size()) {
        error = "no such level";
        return false;
    }
    auto next = levels_;
    Best& b = next[i].best;
    // A win beats a loss whatever the scores, and equal outcomes go by score: after a loss with
    // 900, a win with 300 replaces it, and a later loss with 2000 does not. This must be worked
    // out before played is set, since the first result counts even with score 0.
    const bool better = !b.played || (won && !b.won) || (won == b.won && score > b.score);
    b.played = true;
    if (better) {
        b.won = won;
        b.score = score;
    }
    // Stars are kept apart from the score, as the most from any win: 500 points with 2 stars, then
    // 400 with 3, leaves 500 and 3.
    if (won && stars > b.stars) b.stars = stars;
    return write(next, error);
}

int OwnLevels::holding(const LevelDraft& draft) const {
    // Compared as kept: the level document and the world (what the file keeps of a draft; a draft read back
    // from the file is the same level).
    const std::string xml = toXml(draft);
    // Returns the first match. The world is compared first, which saves writing out levels of
    // other worlds.
    for (std::size_t i = 0; i < levels_.size(); ++i)
        if (levels_[i].draft.world == draft.world && toXml(levels_[i].draft) == xml) return int(i);
    return -1;
}

bool OwnLevels::importCode(const std::string& code, std::string& error, std::size_t* index, bool* added) {
    const CodeRead r = decodeShareCode(code);
    if (!r.ok()) {
        error = r.message;
        return false;
    }
    const int held = holding(r.draft);
    if (added) *added = held < 0;
    // A level already held is not written again, so its code opens even when the list is full.
    if (held >= 0) {
        if (index) *index = std::size_t(held);
        return true;
    }
    // The note serves as the name and is cut to the name length by add(). The new level is the
    // last one, which gives the index below.
    if (!add(r.draft.note.empty() ? "Shared level" : r.draft.note, r.draft, error, true)) return false;
    if (index) *index = levels_.size() - 1;
    return true;
}

} // namespace bg::editor
