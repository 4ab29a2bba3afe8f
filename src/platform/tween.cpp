#include "platform/tween.h"

namespace engine {

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;
void TweenManager::Advance(float dt) { (void)dt; }

}  // namespace engine
