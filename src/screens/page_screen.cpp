#include "screens/page_screen.hpp"

#include "engine/scene.hpp"
#include "presentation/scene_numbers.hpp"

namespace bg {

float PageScreen::dragTo(float fingerY, float startY, float backY, float currentY, float stageHeight,
                         float pageHeight) {
    const float low = lowLimit(stageHeight, pageHeight), high = highLimit(pageHeight);
    // Between the two limits there is no room: clamping would throw the page from one to the other.
    if (low > high) return currentY;
    float y = fingerY + backY - startY;
    if (y < low)
        y = low;
    else if (y > high)
        y = high;
    return y;
}

void PageScreen::setUpPage() {
    background = Sprite::wrap(scene().find("Background"));
    setUpQuitDialog();
    // The scene leaves its fog as it is; looked up all the same, as the page screens always have.
    (void)scene().find("highScoreFog");
}

void PageScreen::onPointer(const TouchPoint& report, Vec3 p) {
    if (!background || !background->alive()) return;
    if (report.phase == "begin") {
        startPoint_x = p.x;
        startPoint_y = p.y;
        backY = background->y();
    } else if (report.phase == "moved") {
        background->setY(dragTo(p.y, startPoint_y, backY, background->y(), stage ? stage->height() : 1024.0f,
                                background->height()));
    }
}

void PageScreen::onWheel(float lines) {
    if (!background || !background->alive()) return;
    const float y = background->y() - lines * kWheelLine;
    background->setY(
        dragTo(y, 0, 0, background->y(), stage ? stage->height() : 1024.0f, background->height()));
}

void PageScreen::onMainMenu() {
    load(scenes::MainMenu);
}
void PageScreen::onLoadGame() {
    load(scenes::LevelSelection);
}
void PageScreen::onStartGame() {
    playLevel(1);
}

void PageScreen::handle(const std::string& name, const std::string&) {
    if (name == "onMainMenu")
        onMainMenu();
    else if (name == "onLoadGame")
        onLoadGame();
    else if (name == "onStartGame")
        onStartGame();
}

} // namespace bg
