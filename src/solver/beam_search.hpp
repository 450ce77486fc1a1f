// beam_search.hpp -- a puzzle level's search: a beam over the book's picks and the aims of every shot,
// shortest line first, stepped a position (or, with workers, a depth) at a time.
#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "solver/expansion.hpp"

namespace bg::solver::detail {

struct StockInfo {
    std::vector<std::string> kinds;
    std::vector<int> amount; // -1: unlimited
};

StockInfo stockOf(const LevelSpec& d);

// Stock buttons that can still give a ball after the picks of `picks`.
std::vector<int> openButtons(const StockInfo& st, const std::vector<int>& picks);

struct Node {
    Line line;
    ModelGame game; // the position the line has come to, its next move still to choose
    Traces traces;  // of its board, as far as made
    double score = 0;
    std::uint64_t key = 0;
};

double heuristic(const LevelSpec& spec, const Summary& s, const std::string& nextKind);

struct SearchOutcome {
    bool found = false;
    Line line;
    float elapsed = 0;
};

// Beam search over the queue (unless `fixedQueue`) and the aims, shortest line first: one position of the
// beam expanded a step.
class BeamSearch {
  public:
    BeamSearch(Context& cx, std::vector<Node> start, int width, int maxShots, bool fixedQueue,
               long long limit)
        : cx_(cx), st_(stockOf(cx.spec)), beam_(std::move(start)), width_(width), maxShots_(maxShots),
          fixed_(fixedQueue), limit_(cx.work + limit) {
        stockKinds_.insert(st_.kinds.begin(), st_.kinds.end());
        done_ = beam_.empty() || maxShots_ <= 0;
    }
    bool done() const { return done_; }
    const SearchOutcome& outcome() const { return best_; }
    // How far down the shots this search has come, 0 to 1.
    double progress() const {
        if (done_) return 1;
        const double inDepth = beam_.empty() ? 0 : double(index_) / double(beam_.size());
        return (depth_ + inDepth) / double(maxShots_);
    }
    bool outOfWork() const { return cx_.work > limit_; }

    void step() {
        if (done_) return;
        // With workers a step is a whole depth, its positions expanded side by side.
        if (cx_.parallel() && index_ == 0) {
            stepDepth();
            return;
        }
        // Else a step is a part of one position's expansion.
        if (!expanding_) {
            if (outOfWork()) {
                done_ = true;
                return;
            }
            const ExpandRequest req = requestFor(beam_[index_], open_);
            expanding_ = std::make_unique<Expander>(beam_[index_].game, req, beam_[index_].traces);
        }
        if (!expanding_->step(cx_)) return;
        mergeExpansion(beam_[index_], open_, expanding_->take());
        expanding_.reset();
        if (++index_ < beam_.size()) return;
        endDepth();
    }

  private:
    // The depth is done: the shortest win ends the search, else the best positions go on.
    void endDepth() {
        if (best_.found) {
            done_ = true;
            return;
        }
        std::stable_sort(next_.begin(), next_.end(),
                         [](const Node& a, const Node& b) { return a.score < b.score; });
        if (int(next_.size()) > width_) next_.resize(std::size_t(width_));
        beam_ = std::move(next_);
        next_.clear();
        seen_.clear();
        index_ = 0;
        ++depth_;
        if (depth_ >= maxShots_ || beam_.empty()) done_ = true;
    }

    // Every position of the depth expanded on the workers, then taken in order as one thread takes them: the
    // same children, the same count of shots tried before each position, the same end when the work runs out.
    void stepDepth() {
        const std::size_t n = beam_.size();
        std::vector<ExpandRequest> reqs(n);
        std::vector<std::vector<int>> opens(n);
        for (std::size_t i = 0; i < n; ++i)
            reqs[i] = requestFor(beam_[i], opens[i]);
        // Positions that differ only by the next pick share their board's traces, which the first of them to
        // be expanded makes: they are made first, all side by side, and counted to that position.
        std::vector<long long> made(n, 0);
        struct Fill {
            TraceSet* set;
            const BoardModel* board;
            std::vector<std::size_t> missing;
        };
        std::vector<Fill> fills;
        std::map<const TraceSet*, std::size_t> claimed; // each set's maker
        for (std::size_t i = 0; i < n; ++i) {
            const Node& node = beam_[i];
            if (!node.traces) continue;
            ModelGame g = node.game;
            if (!reqs[i].pendingFront.empty() && !g.bringFront(reqs[i].pendingFront)) continue;
            if (g.won || g.lost || g.board.launcher == kNoSlot) continue;
            const std::string kind = g.launcherKind();
            if (kind == kinds::LASER || kind == kinds::WATER_LASER) continue;
            if (!claimed.emplace(node.traces.get(), i).second) continue;
            TraceSet& set = *node.traces;
            if (set.fine.empty()) {
                set.fine.resize(cx_.grid.size());
                set.have.assign(cx_.grid.size(), 0);
            }
            Fill f{&set, &node.game.board, {}};
            for (std::size_t k = 0; k < set.have.size(); ++k)
                if (!set.have[k]) f.missing.push_back(k);
            made[i] = (long long)f.missing.size();
            if (!f.missing.empty()) fills.push_back(std::move(f));
        }
        // A position before the maker of its set (one with a beam in the launcher) sees the set as it was:
        // it expands from a copy made before they are traced.
        std::vector<Traces> seen(n);
        for (std::size_t i = 0; i < n; ++i) {
            seen[i] = beam_[i].traces;
            if (!seen[i]) continue;
            const auto maker = claimed.find(seen[i].get());
            if (maker != claimed.end() && maker->second > i) seen[i] = std::make_shared<TraceSet>(*seen[i]);
        }
        std::vector<std::pair<std::size_t, std::size_t>> traces; // (fill, missing aim)
        for (std::size_t f = 0; f < fills.size(); ++f)
            for (std::size_t k = 0; k < fills[f].missing.size(); ++k)
                traces.emplace_back(f, k);
        cx_.workers->run(
            traces.size(),
            [&](std::size_t t) {
                const Fill& f = fills[traces[t].first];
                const std::size_t i = f.missing[traces[t].second];
                const ModelBall& launcher = f.board->at(f.board->launcher);
                const Target& aim = cx_.grid[i];
                f.set->fine[i] = GamePlayUtils::traceShot(*f.board, "ball1", {launcher.x, launcher.y, 0},
                                                          {float(aim.x), float(aim.y), 0}, false);
            },
            cx_.opt.priority);
        for (const Fill& f : fills)
            for (std::size_t i : f.missing)
                f.set->have[i] = 1;

        std::vector<Expansion> expansions(n);
        std::vector<Context> parts(n, cx_.part());
        cx_.workers->run(
            n, [&](std::size_t i) { expansions[i] = expand(parts[i], beam_[i].game, reqs[i], seen[i]); },
            cx_.opt.priority);
        for (index_ = 0; index_ < n; ++index_) {
            if (outOfWork()) {
                done_ = true;
                return;
            }
            cx_.work += made[index_];
            cx_.add(parts[index_]);
            mergeExpansion(beam_[index_], opens[index_], expansions[index_]);
        }
        endDepth();
    }

    // What expanding `node` asks for; `open` gets the stock buttons its next pick may press.
    ExpandRequest requestFor(const Node& node, std::vector<int>& open) const {
        ExpandRequest req;
        req.pendingFront = node.line.pendingFront;
        if (!fixed_) {
            open = openButtons(st_, node.line.picks);
            if (!open.empty()) req.padKind = st_.kinds[std::size_t(open.front() - 1)];
            for (int b : open)
                req.lookKinds.insert(st_.kinds[std::size_t(b - 1)]);
        } else if (int(node.line.picks.size()) > int(node.line.moves.size()) + 1) {
            // The queue is the solution's: the next ball is whatever it brings.
            req.lookKinds.insert(st_.kinds[std::size_t(node.line.picks[node.line.moves.size() + 1] - 1)]);
        }
        return req;
    }

    // The children of an expanded position joined to the next depth (or a win kept), in their order.
    void mergeExpansion(const Node& node, const std::vector<int>& open, const Expansion& e) {
        if (!e.ok) return;
        for (const ChildEval& c : e.children) {
            Line base = node.line;
            base.moves.push_back(c.move);
            base.pendingFront.clear();
            if (c.sum.status == 1) {
                if (!best_.found || c.sum.elapsed < best_.elapsed) {
                    best_.found = true;
                    best_.line = base;
                    best_.elapsed = c.sum.elapsed;
                }
                continue;
            }
            if (c.sum.status != 0) continue;
            auto addChild = [&](Line l, const std::string& nextKind, ModelGame g) {
                const Traces shared = c.traces;
                const std::uint64_t key =
                    fnv(nextKind + "|" + std::to_string(c.sum.waiting.size()), c.sum.sig);
                if (!seen_.insert(key).second) return;
                Node n;
                n.line = std::move(l);
                n.game = std::move(g);
                n.traces = shared;
                n.score = heuristic(cx_.spec, c.sum, nextKind);
                n.key = key;
                next_.push_back(std::move(n));
            };
            if (!fixed_) {
                for (int b : open) {
                    Line l = base;
                    l.picks.push_back(b);
                    const std::string& kind = st_.kinds[std::size_t(b - 1)];
                    addChild(l, kind, withNext(c, kind));
                }
            } else if (int(node.line.picks.size()) > int(node.line.moves.size()) + 1) {
                addChild(base, st_.kinds[std::size_t(node.line.picks[node.line.moves.size() + 1] - 1)],
                         c.game);
            }
            std::set<std::string> specials;
            for (const auto& w : c.sum.waiting)
                if (kinds::isCollectable(w) && !stockKinds_.count(w)) specials.insert(w);
            for (const auto& sk : specials) {
                Line l = base;
                l.pendingFront = sk;
                addChild(l, sk, fixed_ ? c.game : withNext(c, ""));
            }
        }
    }

    Context& cx_;
    std::unique_ptr<Expander> expanding_; // the position being expanded a part at a time
    std::vector<int> open_;               // the stock buttons its next pick may press
    StockInfo st_;
    std::set<std::string> stockKinds_;
    std::vector<Node> beam_, next_;
    std::set<std::uint64_t> seen_;
    std::size_t index_ = 0;
    int depth_ = 0;
    int width_, maxShots_;
    bool fixed_;
    long long limit_;
    bool done_ = false;
    SearchOutcome best_;
};

} // namespace bg::solver::detail
