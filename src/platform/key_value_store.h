#pragma once
// The persistent key-value store: integer and string entries, delete-all and flush.
//
// Writes are buffered in memory; reads see them at once. Flush commits every change since the
// last flush in one transaction and reports whether it reached the disk; a failed flush keeps
// the changes and retries them at the next flush. DeleteAll empties the store on disk at once.

#include <string>
#include <string_view>

namespace engine {

class KeyValueStore {
  public:
    virtual ~KeyValueStore() = default;

    // The entry's value, or `fallback` when the key is missing or holds the other kind.
    virtual int GetInt(std::string_view key, int fallback) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view fallback) const = 0;
    virtual bool HasKey(std::string_view key) const = 0;

    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    virtual void DeleteAll() = 0;
    // Returns false (and logs) when the changes could not be committed; they stay pending.
    virtual bool Flush() = 0;
    // False while changes cannot reach the disk: since an open that could not get the save for
    // writing, or since a failed flush, until a flush succeeds.
    virtual bool CanSave() const { return true; }
};

}  // namespace engine
