// press_handler.hpp -- what a tap on a button sends: a handler name and its text argument, delivered to the
// scene's controller when a press and its release both land on the button.
#pragma once
#include <string>
#include <utility>

#include "engine/component.hpp"

namespace bg {

class PressHandler : public Component {
public:
    PressHandler() = default;
    PressHandler(std::string messageName, std::string argument)
        : message(std::move(messageName)), arg(std::move(argument)) {}
    bool isBehaviour() const override { return false; }
    std::string message;
    std::string arg;
};

} // namespace bg
