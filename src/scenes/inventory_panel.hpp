// inventory_panel.hpp -- the book of the game scene: the panel "Inventar" with its stock, its ball queue and
// its clips, the start, undo and hide buttons, and the book button's press handler.
#pragma once

namespace bg {
class Scene;
// Builds the panel closed; "bottom_book" must exist already.
void buildInventoryPanel(Scene& scene);
} // namespace bg
