// game_texts.cpp -- reads the level openings' words once per process.
#include "scenes/game_texts.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/log.hpp"
#include "engine/sprite_collection.hpp"

namespace bg {

std::string gameTextsPath() {
    return assetDir() + "/hints.json";
}

const nlohmann::json& gameTexts() {
    // Built on the first call and kept for the life of the process, the empty object of a failed
    // read included, so the file is not tried again and its error is logged once.
    static const nlohmann::json texts = [] {
        const std::string path = gameTextsPath();
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            errorLog("the hint texts " + path + " cannot be read");
            return nlohmann::json::object();
        }
        std::stringstream text;
        text << in.rdbuf();
        // With exceptions turned off, malformed text comes back as a discarded value, which the
        // next check catches.
        nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            errorLog("the hint texts " + path + " are not a JSON object");
            return nlohmann::json::object();
        }
        return j;
    }();
    return texts;
}

// find on a value that is not an object gives end(), so any texts may be passed.
std::string gameText(const nlohmann::json& texts, const std::string& a, const std::string& b) {
    auto i = texts.find(a);
    if (i == texts.end() || !i->is_object()) return "";
    auto j = i->find(b);
    return j != i->end() && j->is_string() ? j->get<std::string>() : std::string();
}

std::string kindName(const std::string& kind) {
    // value() throws on anything but an object, so this relies on gameTexts() always returning
    // one.
    const std::string name = gameText(gameTexts().value("kinds", nlohmann::json::object()), kind, "name");
    return name.empty() ? kind : name;
}

} // namespace bg
