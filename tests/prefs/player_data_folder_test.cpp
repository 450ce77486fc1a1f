// Where the window game keeps the player's files without --data-dir: the XDG base directories' rules.
#include "prefs/player_data_folder.hpp"

#include <gtest/gtest.h>

namespace bg {
namespace {

struct FolderCase {
    const char* xdg;
    const char* home;
    const char* account;
    std::optional<std::string> folder;
};

TEST(PlayerDataFolder, FollowsTheXdgRulesAndIgnoresEmptyOrRelativeSettings) {
    const std::string game = "BubbleGrove/BubbleGrove/";
    const FolderCase cases[] = {
        {"/x/data", "/home/p", "/home/a", "/x/data/" + game},
        {"/x/data/", "/home/p", nullptr, "/x/data/" + game},
        {nullptr, "/home/p", "/home/a", "/home/p/.local/share/" + game},
        // Set but empty: not "/BubbleGrove/BubbleGrove/".
        {"", "/home/p", "/home/a", "/home/p/.local/share/" + game},
        // Relative: not a folder under wherever the game was started.
        {"data", "/home/p", "/home/a", "/home/p/.local/share/" + game},
        {"", "", "/home/a", "/home/a/.local/share/" + game},
        {nullptr, "relative", "/home/a", "/home/a/.local/share/" + game},
        {nullptr, nullptr, "/home/a/", "/home/a/.local/share/" + game},
        {"/", nullptr, nullptr, "/" + game},
        {nullptr, nullptr, nullptr, std::nullopt},
        {"", "", "", std::nullopt},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(std::string("XDG_DATA_HOME=") + (c.xdg ? c.xdg : "(unset)") + " HOME=" +
                     (c.home ? c.home : "(unset)") + " account=" + (c.account ? c.account : "(none)"));
        EXPECT_EQ(playerDataFolder(c.xdg, c.home, c.account), c.folder);
    }
}

} // namespace
} // namespace bg
