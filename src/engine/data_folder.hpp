// data_folder.hpp -- where the game's data is found at run time: levels, hint texts, sprites, fonts, sounds.
#pragma once
#include <string>
#include <vector>

namespace bg {

// The folders the game looks in, in order: BG_ASSET_DIR from the environment when it is set (then that one
// alone), else "assets" beside the program (the build tree) and "../share/bubblegrove" from the program's
// folder (an installed game, whatever its prefix).
std::vector<std::string> dataFolderCandidates();
// Whether a folder holds the game's data (its levels and its sprite manifest).
bool isDataFolder(const std::string& folder);
// The first candidate that holds the data; empty when none does.
std::string findDataFolder();
// The folder the game reads from: the one found, else the first candidate (so that every read names it).
std::string assetDir();
// The one message for a game without its data, naming every folder it looked in.
std::string missingDataMessage();

// The program's own folder (SDL_GetBasePath in the window build); when never set, the folder of the running
// executable as the system names it.
void setProgramFolder(const std::string& folder);
std::string programFolder();

} // namespace bg
