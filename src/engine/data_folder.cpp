// data_folder.cpp -- the run-time search for the game's data folder.
#include "engine/data_folder.hpp"

#include <cstdlib>
#include <filesystem>
#include <system_error>

// The way from an installed program's folder to its data folder (bin/ to share/bubblegrove/).
#ifndef BG_INSTALLED_DATA
#define BG_INSTALLED_DATA "../share/bubblegrove"
#endif

namespace bg {

namespace fs = std::filesystem;

namespace {

// An empty string means no folder was set. The static is built on first use, so the order in which
// other statics are initialised does not matter.
std::string& programFolderSetting() {
    static std::string folder;
    return folder;
}

std::string executableFolder() {
    // With the error code a failed read, as on a system without /proc, gives an empty string
    // instead of an exception.
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return std::string();
    return exe.parent_path().string();
}

// Works on the text alone, so the folder need not exist: /usr/bin/../share/bubblegrove becomes
// /usr/share/bubblegrove.
std::string normalised(const fs::path& p) {
    return p.lexically_normal().string();
}

} // namespace

void setProgramFolder(const std::string& folder) {
    programFolderSetting() = folder;
}

std::string programFolder() {
    if (!programFolderSetting().empty()) return programFolderSetting();
    return executableFolder();
}

// The list has at least one entry on each path, which assetDir() relies on when it takes the
// front.
std::vector<std::string> dataFolderCandidates() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("BG_ASSET_DIR"); env && *env) return {env};
    const std::string program = programFolder();
    // With no program folder known, the path is relative to the working directory.
    if (program.empty()) return {"assets"};
    const fs::path base(program);
    return {normalised(base / "assets"), normalised(base / BG_INSTALLED_DATA)};
}

bool isDataFolder(const std::string& folder) {
    // The error code overloads turn a missing or unreadable folder into false rather than an
    // exception.
    std::error_code ec;
    const fs::path f(folder);
    return fs::is_directory(f / "levels", ec) && fs::is_regular_file(f / "sprites" / "manifest.txt", ec);
}

std::string findDataFolder() {
    for (const auto& c : dataFolderCandidates())
        if (isDataFolder(c)) return c;
    return std::string();
}

std::string assetDir() {
    std::string found = findDataFolder();
    return found.empty() ? dataFolderCandidates().front() : found;
}

std::string missingDataMessage() {
    std::string text = "Bubble Grove cannot find its data (the levels, pictures and sounds). It looked in:";
    for (const auto& c : dataFolderCandidates())
        text += "\n  " + c;
    text += "\nReinstall the game, or set BG_ASSET_DIR to the folder that holds levels/ and sprites/.";
    return text;
}

} // namespace bg
