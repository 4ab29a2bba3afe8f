#pragma once
// Generation-checked handles to scene objects. Tweens, timed sequences and handlers hold these
// instead of pointers, so that an object removed at the end of a frame simply reads as null.

#include <cstdint>

namespace engine {

class SceneObject;

struct ObjectId {
    uint32_t index = 0;       // slot in the registry; 0 is never used
    uint32_t generation = 0;  // bumped each time the slot is reused

    // The object, or null once it has been destroyed. Cost: one array lookup.
    SceneObject* Get() const;
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const ObjectId&) const = default;
};

namespace detail {
ObjectId RegisterObject(SceneObject* object);
void UnregisterObject(ObjectId id);
}  // namespace detail

}  // namespace engine
