/*
 * Runs the stored call, but a bound handler first looks up its owner by id.
 */
#include "platform/handler.h"

namespace engine {

bool Handler::Invoke() const {
    if (!call_)
        return false;
    if (!free_) {
        SceneObject* owner = owner_.Get();
        if (!owner || owner->IsPendingRemoval())
            return false;
    }
    call_();
    return true;
}

}  // namespace engine
