// press_handler.hpp -- scene data on a button: the handler of the screen's controller that a tap on it
// calls, with its argument ("onLevelSelected" with "12"). Taking it off a button makes the button dead.
#pragma once
#include <string>
#include <utility>

#include "engine/component.hpp"

namespace bg {

class PressHandler : public Component {
public:
    PressHandler(std::string handlerName, std::string argument = {})
        : handler(std::move(handlerName)), arg(std::move(argument)) {}
    bool isBehaviour() const override { return false; }
    std::string handler;
    std::string arg;
};

} // namespace bg
