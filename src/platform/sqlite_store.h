#pragma once
// The save file: the key-value store kept in DATA_DIR/save.sqlite3.
//
// Every entry is loaded into memory at open; reads and writes touch memory only. Flush commits
// the keys changed since the last flush in one transaction (WAL journal, synchronous=FULL, so a
// flush that returned true survives a crash or a power cut). DeleteAll commits at once.
//
// The game never crashes on its own save. A file that is not a readable store (damaged, another
// table, or any schema object besides the entries table) is moved aside as
// save.sqlite3.corrupt-<unix time> and a fresh store is used, as is a lone save.sqlite3-wal
// (moved aside as save.sqlite3.corrupt-<unix time>-wal). A save that reads but cannot be written
// (a read-only folder, a full disk) is loaded as it is and every flush tries to open it for
// writing again; so is a save that is not there yet. A failed flush keeps its changes in memory
// for the next flush; a store that cannot be read at all runs in memory only and every flush
// fails. Each of these writes one line to the developer log (a failure that repeats is logged
// once, not on every flush).
//
// Cost: Get/Set/HasKey are map look-ups (O(log n), no I/O). Flush and DeleteAll run on the
// calling (frame) thread and wait for one sync of the disk (bench/store_bench measures it; the
// figures are in docs/PERFORMANCE.md). Setting
// an entry to the value it already holds costs no write. A flush with nothing changed returns at
// once without touching the file. Another process holding the file's write lock makes a flush
// give up after kBusyTimeoutMs. Open reads and checks the whole file. Keys and values are arbitrary
// bytes and never become part of any SQL text.
//
// Lifetime: the log must outlive the store. Destroying the store drops unflushed changes. Not
// thread-safe: use one store from one thread.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/key_value_store.h"
#include "platform/log.h"

namespace engine {

class SqliteConnection;  // the SQLite handle and its prepared statements

class SqliteStore final : public KeyValueStore {
    struct PassKey {
        explicit PassKey() = default;
    };

  public:
    static constexpr const char* kFileName = "save.sqlite3";
    // Long enough to ride out another copy's commit, short enough not to stall a frame.
    static constexpr int kBusyTimeoutMs = 4;
    // Opening happens once, at start-up: giving up there would leave the whole run unsaved, so
    // it waits longer for another copy that is recovering or checkpointing the file.
    static constexpr int kOpenBusyTimeoutMs = 500;

    // Opens (creating the directory and the file as needed) and loads every entry. Never null:
    // on failure the store runs in memory only (see IsOnDisk).
    static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& dataDir, Log& log);

    SqliteStore(PassKey, std::filesystem::path file, Log& log);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    int GetInt(std::string_view key, int fallback) const override;
    std::string GetString(std::string_view key, std::string_view fallback) const override;
    bool HasKey(std::string_view key) const override;

    void SetInt(std::string_view key, int value) override;
    void SetString(std::string_view key, std::string_view value) override;

    void DeleteAll() override;
    bool Flush() override;

    // DATA_DIR/save.sqlite3, whether or not it could be opened.
    const std::filesystem::path& FilePath() const { return file_; }
    // False while the store has no file open for writing (read-only, or in memory only).
    bool IsOnDisk() const { return connection_ != nullptr; }
    bool CanSave() const override { return canSave_; }

  private:
    // Stored integers are 64-bit on disk; GetInt clamps the ones outside the int range.
    using Value = std::variant<int64_t, std::string>;
    struct Entry {
        Value value;
        bool dirty = false;
    };
    using Entries = std::map<std::string, Entry, std::less<>>;

    void Connect(const std::filesystem::path& dataDir);
    void SetAsideLoneJournal();
    // Opens the file for writing once more, keeping the entries in memory; false with `error`.
    bool Reconnect(std::string& error);
    void Put(std::string_view key, Value value);
    bool Commit(std::string& error);
    void ReportFailure(const std::string& error);

    std::filesystem::path file_;
    Log& log_;
    std::unique_ptr<SqliteConnection> connection_;
    Entries entries_;
    // Entries changed since the last flush that reached the disk, in the order first changed.
    std::vector<Entries::iterator> dirty_;
    // A DeleteAll that has not reached the disk yet; the next flush empties the table first.
    bool wipePending_ = false;
    // The file was read but could not be opened for writing.
    bool readOnly_ = false;
    // There was no save (or an empty one) at open, so a later flush may make it.
    bool mayCreateLater_ = false;
    bool canSave_ = true;
    // The failure last logged, so that a failure repeating at every flush is logged once.
    std::string lastFailure_;
    mutable std::set<std::string, std::less<>> clampLogged_;
};

}  // namespace engine
