// stars_timing.cpp -- how many stars a won level earns: the time it took against the level's two limits.
#include <cstdio>
#include <iterator>
#include <string>

#include "base/log.hpp"
#include "engine/engine.hpp"
#include "play/level_count.hpp"
#include "play/main_project.hpp"

namespace bg {

namespace {

// Per level (row = level - 1): three stars up to the first time, two up to the second, seconds.
constexpr std::pair<float, float> kStarsTimings[] = {
    {100, 200}, {110, 220}, {10, 20},   {120, 240}, {25, 50},    {130, 160}, {43, 86},   {140, 280},
    {34, 68},   {150, 300}, {138, 260}, {160, 320}, {12, 24},    {170, 340}, {50, 100},  {180, 360},
    {24, 50},   {190, 380}, {60, 120},  {200, 400}, {78, 150},   {210, 420}, {124, 240}, {220, 440},
    {92, 180},  {230, 460}, {248, 500}, {240, 480}, {250, 500},  {250, 500}, {40, 80},   {260, 270},
    {124, 240}, {270, 540}, {60, 120},  {280, 560}, {37, 70},    {290, 580}, {100, 200}, {300, 600},
    {30, 60},   {305, 600}, {135, 270}, {305, 600}, {110, 220},  {305, 600}, {180, 360}, {305, 600},
    {92, 184},  {305, 600}, {64, 128},  {305, 600}, {500, 1000}, {305, 600},
};
static_assert(std::size(kStarsTimings) == LEVEL_COUNT, "one row of stars timings for every level");

// A float as the log shows it: no trailing zeros, "10" rather than "10.000000".
std::string shortFloat(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", double(v));
    return buf;
}

} // namespace

void MainProject::buildStarsTimings() {
    for (std::size_t i = 0; i < starsTimings.size(); ++i)
        starsTimings[i] = kStarsTimings[i];
}

int MainProject::starsFor(int level, float elapsed) {
    if (level < 1 || level > LEVEL_COUNT) return 0;
    const auto [t3, t2] = kStarsTimings[level - 1];
    if (elapsed <= t3) return 3;
    if (elapsed <= t2) return 2;
    return 1;
}

void MainProject::rateWin() {
    const int level = SelectLevelStatics::levelSelected;
    if (level < 1 || level > LEVEL_COUNT) {
        // Such a level is refused at set-up; should one get here, its stars stay as they were.
        debugLog("no stars timing for level " + std::to_string(level));
        return;
    }
    // A level of the player's own is played on level 1's set-up but has no star times of its own: its win is
    // its score, with no stars.
    if (OwnLevelStatics::playing) {
        LevelCompleteStatics::gotStars = 0;
        return;
    }
    LevelCompleteStatics::gotStars = 1;
    const float e = engine().time() - startsCurrentTiming;
    const auto [t3, t2] = starsTimings[std::size_t(level - 1)];
    debugLog("secondsToFinish " + shortFloat(e) + " " + shortFloat(t3) + " " + shortFloat(t2));
    if (e <= t3)
        LevelCompleteStatics::gotStars = 3;
    else if (e <= t2)
        LevelCompleteStatics::gotStars = 2;
}

} // namespace bg
