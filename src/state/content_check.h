#pragma once
// Checks the authored content the game cannot run without, before the first scene: a broken
// catalogue must stop the game at start, never half-load and have a save written against it.

#include <optional>
#include <string>

#include "platform/resources.h"
#include "state/furniture_data.h"

namespace game {

// Nothing, or one line saying which file and which row is broken.
inline std::optional<std::string> CheckContent(engine::Resources& resources) {
    return FurnitureDataBase::Check(resources);
}

}  // namespace game
