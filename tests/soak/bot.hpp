// bot.hpp -- a random player for the soak: seeded aims and shots, held and frozen aims, pauses, replays,
// the quit dialog, inventory taps, stray taps and back-key presses, also while a shot is under way.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/random.hpp"

namespace bg::soak {

class Driver;

class Bot {
  public:
    explicit Bot(std::uint32_t seed);

    // Does this frame's part of what the bot is doing (a gesture spans frames), choosing anew when done.
    void act(Driver& d);
    // Whether the bot wants to play the lost level again (asked once per loss); if so it taps replay on the
    // lose screen once the screen has come up.
    bool replayAfterLoss();
    // Whether the bot may leave the level for the menu at all (rarely: it ends the run).
    bool mayLeave = true;

    // The handlers the bot calls by name, with how many buttons pass them an index ("1" to args).
    struct Handler {
        const char* name;
        int args;
    };
    static const std::vector<Handler>& playerHandlers();
    // The named buttons the bot taps through the real hit test (besides those the scene wires to handlers).
    static const std::vector<std::string>& buttons();

  private:
    using Step = std::function<void(Driver&)>;
    void choose(Driver& d);
    void wait(int frames);
    void shot(Driver& d, bool busy);
    void tapObject(const std::string& name, bool touch);
    void openBook(Driver& d);
    void useBook(Driver& d);
    void other(Driver& d);
    void anyHandler();
    void anyButton(Driver& d);
    void learnButtons(Driver& d);
    int uniform(int lo, int hi); // [lo, hi]
    bool chance(double p);

    // The game's own portable draws: a run plays alike natively and in the browser build (the standard
    // distributions give other numbers with another standard library).
    Random rng_;
    std::deque<Step> plan_;
    std::vector<std::string> sceneButtons_;
    long long learnedAt_ = -1;
};

} // namespace bg::soak
