// notices.hpp -- short notes for the player (a save that failed, then succeeded; progress that could not be
// read): any part of the game posts one, the screen in front shows it for a moment. Main thread only.
#pragma once
#include <string>
#include <vector>

namespace bg {

// Queues a note; a note equal to the last one still waiting is not queued twice.
void postNotice(const std::string& text);
// The notes waiting, oldest first; they are no longer waiting afterwards.
std::vector<std::string> takeNotices();
// Every note posted since the last clear, shown or not (for tests and the headless runner's report).
const std::vector<std::string>& noticesPosted();
void clearNotices();

} // namespace bg
