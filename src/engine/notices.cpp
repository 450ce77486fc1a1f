// notices.cpp -- the queue of notes for the player.
#include "engine/notices.hpp"

namespace bg {
namespace {
std::vector<std::string>& waiting() {
    static std::vector<std::string> v;
    return v;
}
// Keeps repeats too, until clearNotices(); taking notes leaves it alone.
std::vector<std::string>& posted() {
    static std::vector<std::string> v;
    return v;
}
} // namespace

void postNotice(const std::string& text) {
    posted().push_back(text);
    // Only the newest waiting note is compared: A, A queues one, but A, B, A queues three.
    if (!waiting().empty() && waiting().back() == text) return;
    waiting().push_back(text);
}

std::vector<std::string> takeNotices() {
    std::vector<std::string> out;
    // The swap empties the queue, so a note is handed out once.
    out.swap(waiting());
    return out;
}

const std::vector<std::string>& noticesPosted() {
    return posted();
}

void clearNotices() {
    waiting().clear();
    posted().clear();
}

} // namespace bg
