// placeholder_screen.hpp -- the controller of a screen whose own scene is still to be built: it names the
// screen and moves on when tapped, so the flow between scenes can be walked and tested.
#pragma once
#include <string>

#include "engine/component.hpp"

namespace bg {

class PlaceholderScreen : public Component {
public:
    PlaceholderScreen(int buildIndex, std::string title) : buildIndex_(buildIndex), title_(std::move(title)) {}
    void start() override;
    void update() override;
    int buildIndex() const { return buildIndex_; }

private:
    int buildIndex_;
    std::string title_;
    bool wasDown_ = false;
};

} // namespace bg
