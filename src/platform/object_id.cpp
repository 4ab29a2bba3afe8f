#include "platform/object_id.h"

#include <cassert>
#include <vector>

namespace engine {
namespace {

struct Slot {
    SceneObject* object = nullptr;
    uint32_t generation = 0;
};

// One registry per process: the frame loop is single-threaded, and ids must stay unique across
// scenes so that a handle from a scene that has been left never finds an object of the next.
struct Registry {
    std::vector<Slot> slots{Slot{}};
    std::vector<uint32_t> freeList;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

SceneObject* ObjectId::Get() const {
    const Registry& r = TheRegistry();
    if (index == 0 || index >= r.slots.size())
        return nullptr;
    const Slot& slot = r.slots[index];
    return slot.generation == generation ? slot.object : nullptr;
}

namespace detail {

ObjectId RegisterObject(SceneObject* object) {
    Registry& r = TheRegistry();
    uint32_t index;
    if (!r.freeList.empty()) {
        index = r.freeList.back();
        r.freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(r.slots.size());
        r.slots.push_back({});
    }
    Slot& slot = r.slots[index];
    slot.object = object;
    return {index, slot.generation};
}

void UnregisterObject(ObjectId id) {
    Registry& r = TheRegistry();
    assert(id.index != 0 && id.index < r.slots.size() && "UnregisterObject: unknown id");
    Slot& slot = r.slots[id.index];
    assert(slot.generation == id.generation && "UnregisterObject: id already released");
    slot.object = nullptr;
    ++slot.generation;
    r.freeList.push_back(id.index);
}

}  // namespace detail
}  // namespace engine
