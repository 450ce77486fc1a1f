// tutorial_hint_boxes.hpp -- the level-3 tutorial: pointer boxes that lead a new player through the book,
// one step at a time, as the inventory reports what the player did.
#pragma once
#include <string>

#include "engine/sequence.hpp"
#include "play/main_project.hpp"
#include "play/tutorial_steps.hpp"

namespace bg {

class TutorialHintBoxes : public TutorialSteps {
  public:
    // The controller; set when the component is attached.
    Ref<MainProject> projRef;
    int tutorialStep = 0;
    Ref<SceneObject> lastHint;
    Ref<SceneObject> BOTTOM_HOLDER, TOP_HOLDER, CENTER_HOLDER;
    // The box, holder and delay of the delayed box waiting to be shown.
    std::string saveHint;
    Ref<SceneObject> saveParent;
    float saveDelay = 0;

    void start() override;

    void startTutorial() override;
    void clickedBook() override;
    void clickedChooseBall(int index) override;
    void clickedPosition(int index) override;
    void clickedUndo() override;
    void clickedStart() override;
    void clickedHide() override;

    // Shows a box at once under `parent`, keeping its template's offset; the step goes up by one.
    void showHint(const std::string& newHint, SceneObject* parent);
    // Shows the blank box at once and the given box after `delay` seconds (the step rises then).
    void showHint(const std::string& newHint, SceneObject* parent, float delay);
    void clearLastHint();

    // Attaches the tutorial to the controller's object (the game scene's wiring).
    static TutorialSteps* attach(SceneObject& object, MainProject& controller);

  private:
    Sequence showHintDelayed(float delay);
    bool on() const;
    void findHolders();
    SceneObject* bottom();
    SceneObject* top();
    SceneObject* center();
};

} // namespace bg
