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

// Reads a scenario; on a malformed one returns nullopt with a message naming what is wrong.
std::optional<Scenario> parseScenario(const std::string& text, const std::string& baseDir, std::string& error);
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
int runScenarioFile(const std::string& path, std::optional<unsigned> seedOverride, std::optional<std::string> dataDir);

} // namespace bg
