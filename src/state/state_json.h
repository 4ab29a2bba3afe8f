#pragma once
// The current scene's state record as JSON, field by field under the game's own names, for the
// automation protocol's "state" command. Null when the scene has no record.

#include <nlohmann/json.hpp>

#include "platform/engine.h"

namespace game {

nlohmann::json StateJson(engine::Engine& engine);

}  // namespace game
