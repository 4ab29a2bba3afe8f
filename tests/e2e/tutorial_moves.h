#pragma once
// The moves the two tutorial counters may make, from the tables of the main tutorial and the
// room tutorial: each step's way forward and the scene-entry resets that send a step back to
// the one before its panel. The long runs see the counters only now and then, so they ask
// whether a new value is reachable from the old one in a few moves.

#include <map>
#include <set>
#include <utility>
#include <vector>

namespace e2e {

class CounterMoves {
  public:
    explicit CounterMoves(std::vector<std::pair<int, int>> moves, int last) : last_(last) {
        for (const auto& [from, to] : moves)
            next_[from].insert(to);
    }

    // True when `to` can follow `from` in at most `maxMoves` moves (staying put included).
    bool Reachable(int from, int to, int maxMoves) const {
        if (from >= last_ && to >= last_)
            return from == to;  // the finished tutorial never moves again
        std::set<int> frontier{from};
        for (int i = 0; i <= maxMoves; ++i) {
            if (frontier.count(to))
                return true;
            std::set<int> next;
            for (int v : frontier) {
                const auto it = next_.find(v);
                if (it != next_.end())
                    next.insert(it->second.begin(), it->second.end());
            }
            frontier.insert(next.begin(), next.end());
        }
        return false;
    }

  private:
    std::map<int, std::set<int>> next_;
    int last_;
};

// `tutorial`: 0 … 22, each step to the next; 18 to 20 by an upgrade bought during the upgrade
// panel; scene entries send 3 to 2, 6 and 7 to 5 (mine), 12 to 11 and 15 to 14 (exchange), 18
// and 19 to 17 (level).
inline const CounterMoves& MainTutorialMoves() {
    static const CounterMoves moves = [] {
        std::vector<std::pair<int, int>> m;
        for (int v = 0; v < 22; ++v)
            m.push_back({v, v + 1});
        m.insert(m.end(),
                 {{18, 20}, {3, 2}, {6, 5}, {7, 5}, {12, 11}, {15, 14}, {18, 17}, {19, 17}});
        return CounterMoves(m, 22);
    }();
    return moves;
}

// `tutorialRoom`: 0 … 13 with the room's and the shop's own moves: the room's set-up sends 1 to
// 0, 5, 6, 8 and 10 to 4 and 12 to 11; the shop's back button 2 to 0; arriving with a piece in
// hand skips 5; cancelling a placement sends 7 to 10 back to 4.
inline const CounterMoves& RoomTutorialMoves() {
    static const CounterMoves moves(
        {{0, 1}, {1, 0},   {1, 2},  {2, 3},   {2, 0},   {3, 4},  {4, 5}, {4, 6},
         {5, 4}, {6, 7},   {6, 4},  {7, 8},   {7, 4},   {8, 9},  {8, 4}, {9, 10},
         {9, 4}, {10, 11}, {10, 4}, {11, 12}, {12, 11}, {12, 13}},
        13);
    return moves;
}

}  // namespace e2e
