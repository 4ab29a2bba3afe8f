#include "platform/memory_store.h"

namespace engine {

int MemoryStore::GetInt(std::string_view key, int fallback) const {
    auto it = entries_.find(key);
    if (it == entries_.end())
        return fallback;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : fallback;
}

std::string MemoryStore::GetString(std::string_view key, std::string_view fallback) const {
    auto it = entries_.find(key);
    if (it == entries_.end())
        return std::string(fallback);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(fallback);
}

bool MemoryStore::HasKey(std::string_view key) const {
    return entries_.find(key) != entries_.end();
}

void MemoryStore::SetInt(std::string_view key, int value) {
    entries_.insert_or_assign(std::string(key), value);
}

void MemoryStore::SetString(std::string_view key, std::string_view value) {
    entries_.insert_or_assign(std::string(key), std::string(value));
}

}  // namespace engine
