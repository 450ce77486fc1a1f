// player_data_folder.hpp -- where the window game keeps the player's files when no --data-dir is given.
#pragma once
#include <optional>
#include <string>

namespace bg {

// The folder as the XDG base directories name it: $XDG_DATA_HOME/BubbleGrove/BubbleGrove/ when that is an
// absolute path, else $HOME/.local/share/BubbleGrove/BubbleGrove/, else the same under the account's home
// folder (accountHome, from the user database); empty or relative values count as unset, so that a stray
// setting never puts the save in "/" or in whatever folder the game was started from. Nothing when no home
// is known. The folder is not made here.
std::optional<std::string> playerDataFolder(const char* xdgDataHome, const char* home,
                                            const char* accountHome);

// The same from this process's environment and account (nothing on a system without them).
std::optional<std::string> playerDataFolder();

} // namespace bg
