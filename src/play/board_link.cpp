// board_link.cpp -- hands the board rules this controller's lists and stage, and builds the neighbour cache.
#include "play/main_project.hpp"

namespace bg {

void MainProject::prepareBoard() {}

void MainProject::publishBoard() {}

} // namespace bg
