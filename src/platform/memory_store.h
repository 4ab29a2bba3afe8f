#pragma once
// A key-value store that lives in memory only: for engine tests that need a store but are not
// about saving, and the fallback when no save file can be opened.

#include <map>
#include <string>
#include <variant>

#include "platform/key_value_store.h"

namespace engine {

class MemoryStore : public KeyValueStore {
  public:
    int GetInt(std::string_view key, int fallback) const override;
    std::string GetString(std::string_view key, std::string_view fallback) const override;
    bool HasKey(std::string_view key) const override;
    void SetInt(std::string_view key, int value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteAll() override { entries_.clear(); }
    bool Flush() override {
        ++flushes_;
        return true;
    }
    int FlushCount() const { return flushes_; }
    size_t Size() const { return entries_.size(); }

  private:
    std::map<std::string, std::variant<int, std::string>, std::less<>> entries_;
    int flushes_ = 0;
};

}  // namespace engine
