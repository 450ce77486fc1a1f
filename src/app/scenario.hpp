// scenario.hpp -- the headless scenario runner: a scripted game on the real frame loop with simulated
// clocks, reported as one JSON object. Exact and repeatable for a given seed.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace bg {

class Engine;

struct Scenario {
    int level = 1;
    std::optional<std::string> levelFile; // resolved against the scenario's folder
    unsigned seed = 1;
    float stageHeight = 1024;
    bool replay = false;
    int startScene = 1;
    std::optional<int> gotScores, gotStars;
    nlohmann::json actions = nlohmann::json::array();
    std::vector<std::string> inspect;
    nlohmann::json prefs = nlohmann::json::object();
    std::optional<std::string> dataDir;
};

// The actions, each one JSON object with one verb (the command line's contract; tools rely on it):
//   {"down": [x, y]}, {"move": [x, y]}, {"up": true}   the pointer in stage units, one frame each ("touch":
//   true
//                                                      makes it a finger instead of the mouse)
//   {"shoot": [x, y]}          down, up there, then frames until the next ball is ready or the level ended
//   {"press": "name"}          a tap at the named object's centre, through the real hit test
//   {"wait": s}, {"frames": n} game time (and real time) with no input
//   {"call": "handler", "arg": "text"}   a handler of the current controller
//   {"until": "ready"|"won"|"lost"|"scene:N", "timeout": s}
//   {"key": K, "hold": n, "fine": true}   key K held n frames (1 if left out), then let go for one frame;
//        K is back (Escape), left, right, up, down, enter, space, tab, shift+tab, shift, f11 or alt+enter;
//        "fine" holds Shift with it (the aim's fine turn)
//   {"pad": B, "hold": n, "fine": true}   a pad's button B the same way: a, b, y, start, left, right, up,
//   down
//        (the d-pad), shoulder; {"pad": "stick", "tilt": t, "hold": n} tilts the left stick across, -1 to 1
//   {"wheel": lines}           the mouse wheel (or a two-finger scroll) for one frame, positive away (up)
// On the Create screen (scene 8):
//   {"paint": [x, y], "kind": K, "holder": true}   picks K ("ball1".."ball18", "rubber") and taps the cell x,
//   y
//        (the level file's xPos, yPos) with the pointer; "holder" paints a holder of that colour
//   {"drag": [[x, y], ...], "kind": K}   the same as one stroke over the cells
//   {"type": "puzzle1"|"puzzle2"|"arcade"}, {"stock": K, "count": n|"infinite"}   the level's settings
//   {"prove": true, "timeout": s}   proves the draft, frames until the answer (s seconds of the machine's
//   time)
//   {"play": true}, {"watch": true}   plays the draft in the game scene (until ready), or its proof's line
//   {"share": true}            shows the share code; {"import": "CODE"} pastes a code from the clipboard
// The result then has `editor` (the draft, its problems and where they show, the proof, the code, the own
// levels) and `clipboard`.
// Besides the board, score, flags and log, the result has `keyAim` (the keys' aim: angle in degrees, 90
// straight up, the whole-number point x, y it aims at, and whether it is active), `focus` (the focused
// button's name, null on the board; `board`; `visible`: whether the ring shows; `stops`: the buttons in focus
// order) and `fullscreen`.
//
// Reads a scenario; on a malformed one returns nullopt with a message naming what is wrong.
std::optional<Scenario> parseScenario(const std::string& text, const std::string& baseDir,
                                      std::string& error);
// Runs it and returns the result object. A bad action is reported through `error` (and the run stops).
// Among its fields: `queue`, the kinds shown by the twenty queue slots "useBall1".."useBall20" ("empty" for a
// free slot), and `stock`, one {kind, count} per stock entry of the level, the count as its label shows it
// now (a number, or "infinite").
nlohmann::json runScenario(const Scenario& scenario, std::string& error);
// The result's text: every string (and member name) made valid UTF-8 the way the log makes its lines, so
// that bytes of a damaged save or level reach the report as U+FFFD instead of stopping it.
std::string resultText(const nlohmann::json& result);
// The same, calling `afterShot` once each "shoot" action has settled (the next ball ready or the level over),
// so that a test can follow a replay shot by shot.
nlohmann::json runScenario(const Scenario& scenario, std::string& error,
                           const std::function<void(Engine& engine)>& afterShot);
// The command-line entry: prints the result on stdout; 0 on success, 2 for a malformed scenario.
int runScenarioFile(const std::string& path, std::optional<unsigned> seedOverride,
                    std::optional<std::string> dataDir);

} // namespace bg
