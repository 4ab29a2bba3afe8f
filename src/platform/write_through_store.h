#pragma once
/// A store that tells its owner whenever its changes have reached the disk: after every flush
/// that succeeds and every DeleteAll, `written` runs (the browser build then copies the save
/// folder into the browser's own storage). Everything else is the wrapped store's, whether it
/// can save included.
///
/// Cost: one call of `written` per flush on top of the store's. Lifetime: borrows the store,
/// which must outlive it.

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/key_value_store.h"

namespace engine {

class WriteThroughStore final : public KeyValueStore {
  public:
    WriteThroughStore(KeyValueStore& store, std::function<void()> written)
        : store_(store), written_(std::move(written)) {}

    int GetInt(std::string_view key, int fallback) const override {
        return store_.GetInt(key, fallback);
    }
    std::string GetString(std::string_view key, std::string_view fallback) const override {
        return store_.GetString(key, fallback);
    }
    bool HasKey(std::string_view key) const override { return store_.HasKey(key); }
    void SetInt(std::string_view key, int value) override { store_.SetInt(key, value); }
    void SetString(std::string_view key, std::string_view value) override {
        store_.SetString(key, value);
    }
    bool CanSave() const override { return store_.CanSave(); }

    void DeleteAll() override {
        store_.DeleteAll();
        written_();
    }
    bool Flush() override {
        if (!store_.Flush())
            return false;
        written_();
        return true;
    }

  private:
    KeyValueStore& store_;
    std::function<void()> written_;
};

}  // namespace engine
