// logic_point.hpp -- the result of one traced segment: where it ends and where the next one heads.
#pragma once

namespace bg::GamePlayUtils {

struct LogicPoint {
    int x = 0, y = 0; // the point found, truncated toward zero
    bool validPoint = false;
    bool isFinal = false;           // the path ends here
    int reflectX = 0, reflectY = 0; // the next segment runs from (x, y) towards this point; 0, 0 when unused
    bool operator==(const LogicPoint&) const = default;
};

} // namespace bg::GamePlayUtils
