// expansion.hpp -- what the search knows of a position (its signature, what is left, a look ahead), and a
// position expanded: every candidate shot played on a copy of it.
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "solver/aim_probe.hpp"
#include "solver/model_game.hpp"

namespace bg::solver::detail {

struct Summary {
    int status = 0; // 0 playing, 1 won, 2 lost
    int counted = 0;
    int uncovered = 0;
    std::uint64_t sig = 0;
    float elapsed = 0;                 // stage units flown: the quicker of two wins flies less
    std::vector<std::string> waiting;  // collected balls waiting in the queue
    std::map<std::string, float> look; // per kind: the most the next shot of that kind could take
};

Summary summarize(Context& cx, const ModelGame& g, int waitingFrom, const std::set<std::string>& lookKinds,
                  TraceSet& set);

// Expanding a position: every candidate shot played on a copy of it.

struct ChildEval {
    Move move;
    int count = 0;
    AimGroup group;
    Summary sum;
    ModelGame game;      // the position after the shot
    bool padded = false; // a stand-in ball sits right behind the launcher, for the next pick to replace
    Traces traces;       // of the position's board
};

struct Expansion {
    bool ok = false;
    std::vector<ChildEval> children;
};

enum class Filter { Promising, All };

struct ExpandRequest {
    std::string pendingFront; // brought to the launcher through the book before the shot
    std::string padKind;      // queued behind the launcher before the shot ("" none)
    int waitingFrom = 2;      // the first queue slot that holds collected balls after the shot
    std::set<std::string> lookKinds;
    Filter filter = Filter::Promising;
    int setupAims = 2; // non-bursting aims kept besides the bursting ones
};

std::vector<AimGroup> candidates(const std::vector<AimGroup>& groups, const ExpandRequest& req);

// `traces`: those of the position's board made so far (null: none yet).
Expansion expand(Context& cx, const ModelGame& position, const ExpandRequest& req, Traces traces = nullptr);

// expand() done a part at a time, each part's work counted as expand() counts it: the launcher's missing
// traces a few at a time, the probe of the grid, then one candidate shot at a time. The browser's slices of
// a frame step a run this way, so that no step takes much longer than its share.
class Expander {
  public:
    static constexpr std::size_t kTracesAStep = 64;
    Expander(const ModelGame& position, const ExpandRequest& req, Traces traces);
    // Does the next part; true once the expansion is complete (then take it).
    bool step(Context& cx);
    Expansion take();

  private:
    enum class Stage { Begin, Trace, Probe, Play, Done };
    Stage stage_ = Stage::Begin;
    ModelGame position_, g_;
    ExpandRequest req_;
    Traces traces_;
    std::string kind_;
    std::vector<int> missing_;
    std::size_t traced_ = 0;
    std::vector<AimGroup> shots_;
    std::size_t played_ = 0;
    Expansion e_;
};

// The position after a padded shot with `kind` in the stand-in's place (the pick made for the next ball), or
// with the stand-in taken away ("" : the next ball is a collected special brought through the book).
ModelGame withNext(const ChildEval& c, const std::string& kind);

} // namespace bg::solver::detail
