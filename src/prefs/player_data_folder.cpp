/*
 * Picks the player's data folder from up to three candidate roots, the first absolute one winning,
 * and returns it as text ending in "/". The overload without arguments gathers the candidates from
 * the environment and the user database and leaves the choice to the one with three.
 */
#include "prefs/player_data_folder.hpp"

#include <cstdlib>

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#include <pwd.h>
#include <unistd.h>
#endif

namespace bg {

namespace {
bool absolute(const char* path) {
    return path && path[0] == '/';
}
std::string withSlash(std::string folder) {
    // "/data//" is cut to "/data" and gets one slash back; a lone "/" is kept, so it never becomes
    // "//".
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder == "/" ? folder : folder + "/";
}
} // namespace

std::optional<std::string> playerDataFolder(const char* xdgDataHome, const char* home,
                                            const char* accountHome) {
    // The names match the ones SDL_GetPrefPath("BubbleGrove", "BubbleGrove") used, so saves stay found.
    const std::string game = "BubbleGrove/BubbleGrove/";
    if (absolute(xdgDataHome)) return withSlash(xdgDataHome) + game;
    if (absolute(home)) return withSlash(home) + ".local/share/" + game;
    if (absolute(accountHome)) return withSlash(accountHome) + ".local/share/" + game;
    return std::nullopt;
}

std::optional<std::string> playerDataFolder() {
#if defined(__unix__) && !defined(__EMSCRIPTEN__) && !defined(__APPLE__)
    // getpwuid gives null for a user without an entry, hence the check before pw_dir.
    const passwd* account = getpwuid(getuid());
    return playerDataFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"),
                            account ? account->pw_dir : nullptr);
#else
    return std::nullopt;
#endif
}

} // namespace bg
