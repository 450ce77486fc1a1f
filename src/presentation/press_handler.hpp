// press_handler.hpp -- scene data on a button: the handler of the scene's controller that a tap on it calls
// (when a press and its release both land on the button), with its text argument ("onLevelSelected" with
// "12"). Taking it off a button makes the button dead. One class for the game scene and the screens alike.
#pragma once
#include <string>
#include <utility>

#include "engine/component.hpp"

namespace bg {

class PressHandler : public Component {
  public:
    PressHandler() = default;
    explicit PressHandler(std::string handlerName, std::string argument = {})
        : handler(std::move(handlerName)), arg(std::move(argument)) {}
    bool isBehaviour() const override { return false; }
    std::string handler;
    std::string arg;
};

} // namespace bg
