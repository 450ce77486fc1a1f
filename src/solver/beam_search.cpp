// beam_search.cpp -- the book's stock and the ranking of a position.
#include "solver/beam_search.hpp"

#include <algorithm>

namespace bg::solver::detail {

StockInfo stockOf(const LevelSpec& d) {
    StockInfo s;
    for (std::size_t i = 0; i < d.stock.size() && i < 10; ++i) {
        s.kinds.push_back(d.stock[i].kind);
        s.amount.push_back(d.stock[i].amount);
    }
    return s;
}

// Stock buttons that can still give a ball after the picks of `picks`.
std::vector<int> openButtons(const StockInfo& st, const std::vector<int>& picks) {
    std::vector<int> out;
    if (picks.size() >= 20) return out;
    for (std::size_t i = 0; i < st.kinds.size(); ++i) {
        const int used = int(std::count(picks.begin(), picks.end(), int(i + 1)));
        if (st.amount[i] < 0 || st.amount[i] > used) out.push_back(int(i + 1));
    }
    return out;
}

double heuristic(const LevelSpec& spec, const Summary& s, const std::string& nextKind) {
    const auto it = s.look.find(nextKind);
    const double look = it == s.look.end() ? 0 : it->second;
    if (spec.type == LevelType::Puzzle2) return s.uncovered * 60.0 + s.counted - look * 4;
    return s.counted * 10.0 - look * 4;
}

} // namespace bg::solver::detail
