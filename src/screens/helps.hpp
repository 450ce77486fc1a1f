// helps.hpp -- the help page: how to aim and shoot, the special balls and the kinds of level, on a page the
// player drags.
#pragma once
#include "screens/page_screen.hpp"

namespace bg {

class Helps : public PageScreen {
  public:
    void start() override { setUpPage(); }
};

} // namespace bg
