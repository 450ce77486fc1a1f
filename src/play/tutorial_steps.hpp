// tutorial_steps.hpp -- what the game scene tells the level-3 tutorial as the player uses the book, and the
// names of the pointer boxes the tutorial shows. The tutorial itself lives with the screens.
#pragma once
#include <string>

#include "engine/component.hpp"

namespace bg {

class TutorialSteps : public Component {
  public:
    // The last hint page has gone.
    virtual void startTutorial() = 0;
    // The book has opened.
    virtual void clickedBook() = 0;
    // Stock button `index` was pressed (whether or not it gave a ball).
    virtual void clickedChooseBall(int index) = 0;
    // Queue slot `index` was brought to the front.
    virtual void clickedPosition(int index) = 0;
    // The last queued ball went back to the stock.
    virtual void clickedUndo() = 0;
    // The level has started.
    virtual void clickedStart() = 0;
    // The book has closed (or a close found it closed).
    virtual void clickedHide() = 0;
};

// The templates of the tutorial's boxes, by the controller's field names; the game scene registers them.
struct SelectorTemplates {
    std::string selectorBook = "selectorBook";
    std::string selectorInventarTop1 = "selectorInventarTop1";
    std::string selectorInventarTop2 = "selectorInventarTop2";
    std::string selectorInventarTop3 = "selectorInventarTop3";
    std::string selectorInventarTop4 = "selectorInventarTop4";
    std::string selectorInventarTop5 = "selectorInventarTop5";
    // Queue slots; the tutorial points at 3, 4 and 5 only.
    std::string selectorInventarNum2 = "selectorInventarNum2";
    std::string selectorInventarNum3 = "selectorInventarNum3";
    std::string selectorInventarNum4 = "selectorInventarNum4";
    std::string selectorInventarNum5 = "selectorInventarNum5";
    std::string selectorInventarNum6 = "selectorInventarNum6";
    std::string selectorInventarNum7 = "selectorInventarNum7";
    std::string selectorInventarNum8 = "selectorInventarNum8";
    std::string selectorInventarNum9 = "selectorInventarNum9";
    std::string selectorInventarNum10 = "selectorInventarNum10";
    std::string selectorInventarUndo = "selectorInventarUndo";
    std::string selectorInventarHide = "selectorInventarHide";
    std::string selectorInventarStart = "selectorInventarStart";
    std::string selectorBlank = "selectorBlank";
};

} // namespace bg
