#pragma once
/// The save in the browser: the same SQLite store and file as on the desktop, in a folder whose
/// files are kept in the page's IndexedDB (emscripten's IDBFS). The page fills the folder from
/// IndexedDB before the program starts (page.js); every flush that succeeds is then written
/// through to IndexedDB in one transaction of its own, so what the browser keeps is always a
/// whole flush. Writes that come while one is under way are gathered into the next.
///
/// Cost: a flush costs what the store's does, plus the write-through, which runs in the
/// browser after the frame (asynchronously) and copies only the files that changed.
/// Lifetime: borrows the store, which must outlive it.

#include <string>
#include <string_view>

#include "platform/key_value_store.h"

namespace engine {

class WebSave final : public KeyValueStore {
  public:
    static constexpr const char* kFolder = "/save";

    explicit WebSave(KeyValueStore& store) : store_(store) {}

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

    void DeleteAll() override;
    bool Flush() override;

    // Starts writing the folder through to IndexedDB (or marks another write due).
    static void WriteThrough();

  private:
    KeyValueStore& store_;
};

}  // namespace engine
