// scenario_parse.cpp -- reading and checking a scenario before anything runs.
#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <filesystem>
#include <set>

#include "app/scenario.hpp"

namespace bg {

namespace {
// The parser finds an action's verb by looking its member names up here. Names such as "hold",
// "touch" or "timeout" are left out on purpose: they qualify a verb, and listing one would make
// its action count as having two verbs. A new verb needs its name here and a check of its value in
// parseScenario.
const std::set<std::string> kActions = {"down", "move", "up", "wait", "shoot", "call", "until", "key", "pad",
                                        "wheel", "press", "frames", "cancel",
                                        // the Create screen's
                                        "paint", "drag", "type", "stock", "prove", "play", "watch", "share",
                                        "import"};
// The refusal message in parseScenario spells these names out by hand, so change both together.
const std::set<std::string> kKeys = {"back",  "left", "right",     "up",    "down", "enter",
                                     "space", "tab",  "shift+tab", "shift", "f11",  "alt+enter"};
const std::set<std::string> kPadButtons = {"a",     "b",  "y",    "start",    "left",
                                           "right", "up", "down", "shoulder", "stick"};
// A scenario nests four levels deep. Copying or printing a JSON value recurses once per level, so a text
// nested far deeper is refused while it is read, before anything is built of it.
constexpr int kMaxDepth = 32;

// A whole number that an int holds: a larger one would reach the game cut down to another number.
bool isInt(const nlohmann::json& v) {
    // The parser stores a non-negative whole number as unsigned, so this case comes first. Read as
    // signed, 18446744073709551615 would turn into -1 and pass the range test below. A number
    // written 3.0 is stored as a float and is refused by both cases.
    if (v.is_number_unsigned()) return v.get<nlohmann::json::number_unsigned_t>() <= unsigned(INT_MAX);
    if (!v.is_number_integer()) return false;
    const auto i = v.get<nlohmann::json::number_integer_t>();
    return i >= INT_MIN && i <= INT_MAX;
}

// A coordinate that a 32-bit float holds (a larger double has no float; the conversion is undefined).
bool isCoordinate(const nlohmann::json& v) {
    // Compared as a double, before any narrowing takes place.
    return v.is_number() && std::fabs(v.get<double>()) <= double(FLT_MAX);
}
} // namespace

// Checks the sections in a fixed order and stops at the first mistake. Each value's type is tested
// before its get, because a get of the wrong type raises an error that a build without exceptions
// cannot catch. Unknown top-level names are passed over.
std::optional<Scenario> parseScenario(const std::string& text, const std::string& baseDir,
                                      std::string& error) {
    bool tooDeep = false;
    // The parser calls this as it reads, and a false return drops the value at hand. Once the
    // limit is passed the flag stays set, so everything read after that is dropped as well.
    auto depthGuard = [&tooDeep](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        if (depth > kMaxDepth) tooDeep = true;
        return !tooDeep;
    };
    // No exceptions: the browser build has them off.
    nlohmann::json j = nlohmann::json::parse(text, depthGuard, false);
    // Must come before the other two tests: the guard has thrown values away, so what is left of
    // `j` could be reported as bad JSON or as something other than an object.
    if (tooDeep) {
        error = "the scenario nests deeper than " + std::to_string(kMaxDepth) + " levels";
        return std::nullopt;
    }
    // With exceptions off, a syntax error comes back as this discarded value.
    if (j.is_discarded()) {
        error = "the scenario is not valid JSON";
        return std::nullopt;
    }
    if (!j.is_object()) {
        error = "the scenario must be a JSON object";
        return std::nullopt;
    }
    Scenario s;
    // Returns a bare nullopt, which converts to the function's result, so a check can set the
    // message and leave in one statement.
    auto bad = [&](const std::string& m) {
        error = m;
        return std::nullopt;
    };
    // `contains` comes first because operator[] on this non-const object would insert a null
    // member for a missing name.
    if (!j.contains("level") || !isInt(j["level"])) return bad("\"level\" (a whole number) is required");
    s.level = j["level"].get<int>();
    if (j.contains("level_file")) {
        if (!j["level_file"].is_string()) return bad("\"level_file\" must be a file name");
        std::filesystem::path p = j["level_file"].get<std::string>();
        // With baseDir "tests", "a.xml" becomes "tests/a.xml"; an absolute path is kept as it is.
        if (p.is_relative()) p = std::filesystem::path(baseDir) / p;
        s.levelFile = p.string();
    }
    if (j.contains("seed")) {
        // Only a non-negative whole number has the unsigned type, so -1 and 1.5 fail the first
        // half. 4294967295 passes and 4294967296 is refused, where a plain conversion would have
        // made it 0.
        if (!j["seed"].is_number_unsigned() || j["seed"].get<nlohmann::json::number_unsigned_t>() > UINT_MAX)
            return bad("\"seed\" must be a whole number from 0 to " + std::to_string(UINT_MAX));
        s.seed = j["seed"].get<unsigned>();
    }
    if (j.contains("stage_height")) {
        if (!j["stage_height"].is_number() || j["stage_height"].get<double>() < 200 ||
            j["stage_height"].get<double>() > 4000)
            return bad("\"stage_height\" must be a number from 200 to 4000");
        s.stageHeight = j["stage_height"].get<float>();
    }
    if (j.contains("replay")) {
        if (!j["replay"].is_boolean()) return bad("\"replay\" must be true or false");
        s.replay = j["replay"].get<bool>();
    }
    if (j.contains("start_scene")) {
        if (!isInt(j["start_scene"]) || j["start_scene"].get<int>() < 0 || j["start_scene"].get<int>() > 8)
            return bad("\"start_scene\" must be a build index from 0 to 8");
        s.startScene = j["start_scene"].get<int>();
    }
    if (j.contains("statics")) {
        const auto& st = j["statics"];
        if (!st.is_object()) return bad("\"statics\" must be an object");
        for (auto it = st.begin(); it != st.end(); ++it) {
            // The value is tested before the name, so an unknown name holding a text is reported
            // for its value.
            if (!isInt(*it)) return bad("\"statics\"." + it.key() + " must be a whole number");
            if (it.key() == "gotScores")
                s.gotScores = it->get<int>();
            else if (it.key() == "gotStars")
                s.gotStars = it->get<int>();
            else
                return bad("\"statics\" knows gotScores and gotStars, not " + it.key());
        }
    }
    if (j.contains("actions")) {
        if (!j["actions"].is_array()) return bad("\"actions\" must be a list");
        int i = 0;
        for (const auto& a : j["actions"]) {
            // Counted up before the first check, so messages number the actions from 1.
            ++i;
            const std::string where = "action " + std::to_string(i);
            if (!a.is_object() || a.empty()) return bad(where + " must be an object such as {\"wait\": 1}");
            std::string verb;
            // Goes through every member even after a verb is found, to catch a second one. The
            // members come in alphabetical order, not in the order written: {"wait": 1, "up":
            // true} is reported as "up and wait".
            for (auto it = a.begin(); it != a.end(); ++it)
                if (kActions.count(it.key())) {
                    if (!verb.empty()) return bad(where + " has two verbs: " + verb + " and " + it.key());
                    verb = it.key();
                }
            // begin() has a member to name here because an empty object was refused above.
            if (verb.empty()) return bad(where + " has no known verb (" + a.begin().key() + ")");
            // `a` is const, and operator[] on a const object must not be given a missing name. The
            // verb is known to be there; the optional members below are each tested with
            // `contains` first.
            const auto& v = a[verb];
            auto point = [&](const nlohmann::json& p) {
                return p.is_array() && p.size() == 2 && isCoordinate(p[0]) && isCoordinate(p[1]);
            };
            if ((verb == "down" || verb == "move" || verb == "shoot") && !point(v))
                return bad(where + ": \"" + verb + "\" takes a point [x, y]");
            if ((verb == "up" || verb == "cancel") && !v.is_boolean())
                return bad(where + ": \"" + verb + "\" takes true");
            if (verb == "wait" && (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 36000))
                return bad(where + ": \"wait\" takes seconds (0 to 36000)");
            if (verb == "frames" &&
                (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 1080000))
                return bad(where + ": \"frames\" takes a whole number of frames");
            // This type test must stay ahead of the checks for "key", "pad" and "until", which
            // read the value as a string.
            if ((verb == "call" || verb == "press" || verb == "until" || verb == "key" || verb == "pad") &&
                !v.is_string())
                return bad(where + ": \"" + verb + "\" takes a name");
            if (verb == "key" && !kKeys.count(v.get<std::string>()))
                return bad(where + ": \"key\" takes back, left, right, up, down, enter, space, tab, "
                                   "shift+tab, shift, f11 or alt+enter");
            if (verb == "pad" && !kPadButtons.count(v.get<std::string>()))
                return bad(where +
                           ": \"pad\" takes a, b, y, start, left, right, up, down, shoulder or stick");
            if (a.contains("hold") && (verb != "key" && verb != "pad"))
                return bad(where + ": \"hold\" goes with \"key\" or \"pad\"");
            if (a.contains("hold") && (!a["hold"].is_number_integer() || a["hold"].get<long long>() < 1 ||
                                       a["hold"].get<long long>() > 1080000))
                return bad(where + ": \"hold\" takes a whole number of frames (1 or more)");
            if (a.contains("fine") && (verb != "key" && verb != "pad"))
                return bad(where + ": \"fine\" goes with \"key\" or \"pad\"");
            if (a.contains("fine") && !a["fine"].is_boolean())
                return bad(where + ": \"fine\" takes true or false");
            // The tilt is required for the stick and refused everywhere else, so {"pad": "a",
            // "tilt": 1} is an error too.
            if (verb == "pad" && v.get<std::string>() == "stick") {
                if (!a.contains("tilt") || !a["tilt"].is_number() || std::fabs(a["tilt"].get<double>()) > 1)
                    return bad(where + ": a \"stick\" takes a \"tilt\" from -1 (left) to 1 (right)");
            } else if (a.contains("tilt")) {
                return bad(where + ": \"tilt\" goes with {\"pad\": \"stick\"}");
            }
            if (verb == "wheel" && (!v.is_number() || std::fabs(v.get<double>()) > 1000))
                return bad(where + ": \"wheel\" takes lines, -1000 to 1000 (positive: up)");
            // The Create screen's actions.
            if (verb == "paint" && !point(v))
                return bad(where + ": \"paint\" takes a cell [x, y] (the level file's xPos and yPos)");
            // One cell is enough for a stroke, but an empty list is refused; all_of alone would
            // accept it.
            if (verb == "drag" && (!v.is_array() || v.empty() || !std::all_of(v.begin(), v.end(), point)))
                return bad(where + ": \"drag\" takes a list of cells [[x, y], ...]");
            // Only the presence and type of the kind are tested here, not whether the name is a
            // known one.
            if ((verb == "paint" || verb == "drag") && (!a.contains("kind") || !a["kind"].is_string()))
                return bad(where + ": \"" + verb + "\" needs a \"kind\" (ball1 ... ball18, or rubber)");
            if (a.contains("holder") && (verb != "paint" && verb != "drag"))
                return bad(where + ": \"holder\" goes with \"paint\" or \"drag\"");
            if (a.contains("holder") && !a["holder"].is_boolean())
                return bad(where + ": \"holder\" takes true or false");
            if ((verb == "type" || verb == "stock" || verb == "import") && !v.is_string())
                return bad(where + ": \"" + verb + "\" takes a text");
            // `contains` has to stay first for the const lookup. Comparing a number with
            // "infinite" is simply false, so the two forms can be tested side by side.
            if (verb == "stock" && (!a.contains("count") || !(isInt(a["count"]) || a["count"] == "infinite")))
                return bad(where + ": \"stock\" needs a \"count\": a whole number or \"infinite\"");
            if ((verb == "prove" || verb == "play" || verb == "watch" || verb == "share") && !v.is_boolean())
                return bad(where + ": \"" + verb + "\" takes true");
            if (verb == "until") {
                const std::string u = v.get<std::string>();
                // The length test comes first and makes u[6] valid. "scene:3" has seven characters
                // and passes; "scene:12" has eight and is refused.
                const bool scene = u.size() == 7 && u.rfind("scene:", 0) == 0 && u[6] >= '0' && u[6] <= '8';
                if (u != "ready" && u != "won" && u != "lost" && !scene)
                    return bad(where + ": \"until\" takes ready, won, lost or scene:N (0-8)");
            }
            // Bounded as a wait is: a timeout beyond the frame counter's range was read as no time at all.
            if (a.contains("timeout") && (!a["timeout"].is_number() || a["timeout"].get<double>() < 0 ||
                                          a["timeout"].get<double>() > 36000))
                return bad(where + ": \"timeout\" takes seconds (0 to 36000)");
            // Like "timeout" and "arg", this is checked for its type whatever the verb is, while
            // "hold", "fine", "tilt" and "holder" are tied to certain verbs.
            if (a.contains("touch") && !a["touch"].is_boolean())
                return bad(where + ": \"touch\" takes true or false");
            if (a.contains("arg") && !a["arg"].is_string()) return bad(where + ": \"arg\" takes a text");
        }
        // Copied whole once every action has passed, so the scenario holds the same JSON objects
        // that were checked, in their written order.
        s.actions = j["actions"];
    }
    if (j.contains("inspect")) {
        if (!j["inspect"].is_array()) return bad("\"inspect\" must be a list of names");
        for (const auto& n : j["inspect"]) {
            if (!n.is_string()) return bad("\"inspect\" must be a list of names");
            s.inspect.push_back(n.get<std::string>());
        }
    }
    if (j.contains("prefs")) {
        if (!j["prefs"].is_object()) return bad("\"prefs\" must be an object of whole numbers");
        // Unlike "statics", any name is accepted here; only the values are restricted.
        for (auto it = j["prefs"].begin(); it != j["prefs"].end(); ++it)
            if (!isInt(*it)) return bad("\"prefs\"." + it.key() + " must be a whole number");
        s.prefs = j["prefs"];
    }
    // Sections left out keep the defaults of Scenario: {"level": 3} alone gives seed 1, stage
    // height 1024, start scene 1 and no actions.
    return s;
}

} // namespace bg
