// pace.cpp -- a fast line slowed to a player's pace.
#include "pace.hpp"

#include <string>

namespace bg::levels {

// Each wait is an action of its own in front of the one it delays, so a shoot becomes wait 2.0,
// then shoot. The recorded actions keep their order, and other calls get no wait.
nlohmann::json humanPaced(const nlohmann::json& fast) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& a : fast) {
        if (a.contains("call")) {
            const std::string c = a["call"].get<std::string>();
            if (c == "onInventar" || c == "inventarBallSelect" || c == "startGame" || c == "useThisBalll")
                out.push_back({{"wait", 1.0}});
        } else if (a.contains("shoot")) {
            out.push_back({{"wait", 2.0}});
        }
        out.push_back(a);
    }
    return out;
}

} // namespace bg::levels
