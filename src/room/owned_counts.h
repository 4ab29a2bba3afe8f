#pragma once
// Reading and changing the owned count of one item number in the state record without ever
// stepping outside its list: a list shorter than the catalogue (an older save, a hand-made test
// record) reads the missing items as none and grows when one of them changes. Negative item
// numbers own nothing and are never changed. Cost: constant (growing is a one-off).

#include <cstddef>
#include <cstdint>

#include "state/game_data.h"

namespace game {

inline int32_t OwnedCount(const GameData& data, int32_t item) {
    if (item < 0 || static_cast<size_t>(item) >= data.furnitureNum.size())
        return 0;
    return data.furnitureNum[static_cast<size_t>(item)];
}

inline void AddOwned(GameData& data, int32_t item, int32_t delta) {
    if (item < 0)
        return;
    const size_t i = static_cast<size_t>(item);
    if (i >= data.furnitureNum.size())
        data.furnitureNum.resize(i + 1, 0);
    data.furnitureNum[i] += delta;
}

}  // namespace game
