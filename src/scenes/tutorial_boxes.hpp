// tutorial_boxes.hpp -- the level-3 tutorial's scene data: the holders "Bottom", "Top" and "Center" and the
// templates of its pointer boxes, each a bobbing hand with a caption, placed at its control.
#pragma once

namespace bg {
class Scene;
void buildTutorialBoxes(Scene& scene, float height);
} // namespace bg
