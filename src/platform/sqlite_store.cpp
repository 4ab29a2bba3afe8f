#include "platform/sqlite_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <ctime>
#include <exception>
#include <system_error>
#include <utility>

namespace engine {

namespace {

namespace fs = std::filesystem;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) "
    "STRICT";
constexpr const char* kLogPrefix = "save store: ";

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

struct DatabaseDeleter {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, DatabaseDeleter>;

// Why an attempt to open the file failed decides what happens to the file: only a file SQLite
// has positively recognised as damaged (or as something other than our store) is moved aside.
// Anything else (locked, unreadable directory, out of memory) leaves the file alone, because the
// player's save may be perfectly fine and merely out of reach right now.
enum class Verdict { Ok, NotAStore, Unavailable };

struct Attempt {
    Verdict verdict;
    std::string reason;
    bool busy = false;  // another connection holds the file
};

Attempt Failed(sqlite3* db, int code, std::string_view what) {
    const int primary = code & 0xff;
    const Verdict verdict = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT
                                ? Verdict::NotAStore
                                : Verdict::Unavailable;
    std::string reason(what);
    reason += ": ";
    reason += db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return {verdict, std::move(reason), primary == SQLITE_BUSY || primary == SQLITE_LOCKED};
}

Statement Prepare(sqlite3* db, const char* sql, int& code) {
    sqlite3_stmt* raw = nullptr;
    code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    return Statement(raw);
}

// Runs a statement that yields at most one interesting row; `text` gets its first column.
int QueryText(sqlite3* db, const char* sql, std::string& text) {
    int code = SQLITE_OK;
    Statement statement = Prepare(db, sql, code);
    if (code != SQLITE_OK)
        return code;
    code = sqlite3_step(statement.get());
    if (code == SQLITE_ROW) {
        const auto* chars = sqlite3_column_text(statement.get(), 0);
        text.assign(chars != nullptr ? reinterpret_cast<const char*>(chars) : "",
                    static_cast<size_t>(sqlite3_column_bytes(statement.get(), 0)));
        return SQLITE_OK;
    }
    text.clear();
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) {
                   return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
               };
               return lower(x) == lower(y);
           });
}

enum class Shape { Missing, Right, Wrong };

// The table must be exactly what kCreateTable makes: a STRICT table of two columns, a text key
// that is the primary key and a NOT NULL value of any type. Anything else was written by
// something that is not this game, and reading it as ours could hand the game nonsense.
Shape CheckShape(sqlite3* db, int& code) {
    Statement table = Prepare(db,
                              "SELECT ncol, strict FROM pragma_table_list "
                              "WHERE schema = 'main' AND name = 'entries' AND type = 'table'",
                              code);
    if (code != SQLITE_OK)
        return Shape::Wrong;
    code = sqlite3_step(table.get());
    if (code == SQLITE_DONE) {
        code = SQLITE_OK;
        return Shape::Missing;
    }
    if (code != SQLITE_ROW)
        return Shape::Wrong;
    code = SQLITE_OK;
    if (sqlite3_column_int(table.get(), 0) != 2 || sqlite3_column_int(table.get(), 1) != 1) {
        return Shape::Wrong;
    }

    Statement columns = Prepare(
        db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('entries') ORDER BY cid",
        code);
    if (code != SQLITE_OK)
        return Shape::Wrong;
    struct Column {
        std::string_view name, type;
        int notNull, primaryKey;
    };
    constexpr Column kExpected[] = {{"key", "TEXT", 1, 1}, {"value", "ANY", 1, 0}};
    for (const Column& expected : kExpected) {
        code = sqlite3_step(columns.get());
        if (code != SQLITE_ROW)
            return Shape::Wrong;
        const auto text = [&](int column) {
            const auto* chars = sqlite3_column_text(columns.get(), column);
            return chars != nullptr ? std::string_view(reinterpret_cast<const char*>(chars))
                                    : std::string_view();
        };
        if (!EqualsIgnoringCase(text(0), expected.name) ||
            !EqualsIgnoringCase(text(1), expected.type) ||
            sqlite3_column_int(columns.get(), 2) != expected.notNull ||
            sqlite3_column_int(columns.get(), 3) != expected.primaryKey) {
            code = SQLITE_OK;
            return Shape::Wrong;
        }
    }
    code = SQLITE_OK;
    return Shape::Right;
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    fs::path out = path;
    out += suffix;
    return out;
}

// save.sqlite3.corrupt-<unix time>, or with -2, -3, ... when one of that second exists (its
// -wal kept beside it counts as taking the name too).
fs::path AsideName(const fs::path& file) {
    const std::string stamp = ".corrupt-" + std::to_string(std::time(nullptr));
    fs::path aside = WithSuffix(file, stamp);
    for (int n = 2; Exists(aside) || Exists(WithSuffix(aside, "-wal")); ++n)
        aside = WithSuffix(file, stamp + "-" + std::to_string(n));
    return aside;
}

// A file name for SQLite's URI form, every byte but the unreserved ones and '/' escaped.
std::string FileUri(const fs::path& file, std::string_view query) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : file.native()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '/' || c == '-' || c == '_' || c == '.' ||
                           c == '~';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xf];
        }
    }
    uri += '?';
    uri += query;
    return uri;
}

}  // namespace

class SqliteConnection {
  public:
    // Declared first so that it is closed last, after every statement has been finalised.
    Database db;
    Statement begin, commit, rollback, upsert, wipe;
};

namespace {

using Loaded = std::vector<std::pair<std::string, std::variant<int64_t, std::string>>>;

// How a file is opened: for writing (the connection is kept), or only to read its entries when it
// cannot be written (nothing is kept; `Immutable` reads a WAL file whose -shm cannot be made,
// ignoring any -wal beside it).
enum class Access { ReadWrite, ReadOnly, Immutable };

// Opens the file, checks that it is a sound store of ours and loads its entries.
Attempt TryConnect(const fs::path& file, Access access, std::unique_ptr<SqliteConnection>& out,
                   Loaded& entries, int& unknownKinds, std::string& journalNote);

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::filesystem::path& dataDir, Log& log) {
    auto store = std::make_unique<SqliteStore>(PassKey{}, dataDir / kFileName, log);
    try {
        store->Connect(dataDir);
    } catch (const std::exception& e) {
        // Only allocation and path conversion can throw here; neither may stop the game.
        store->connection_.reset();
        store->entries_.clear();
        log.Write(std::string(kLogPrefix) + "cannot open " + store->file_.string() + " (" +
                  e.what() + "); the game runs without saving");
    }
    return store;
}

SqliteStore::SqliteStore(PassKey, std::filesystem::path file, Log& log)
    : file_(std::move(file)), log_(log) {}

SqliteStore::~SqliteStore() = default;

void SqliteStore::Connect(const std::filesystem::path& dataDir) {
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec || !fs::is_directory(dataDir, ec)) {
        log_.Write(std::string(kLogPrefix) + "cannot create the data directory " +
                   dataDir.string() + " (" +
                   (ec ? ec.message() : std::string("a file is in the way")) +
                   "); the game runs without saving");
        return;
    }

    if (!Exists(file_))
        SetAsideLoneJournal();
    // Nothing to lose: a save that is not there yet may be made by a later flush.
    std::uintmax_t size = 0;
    if (!Exists(file_) || ((size = fs::file_size(file_, ec)) == 0 && !ec))
        mayCreateLater_ = true;

    int unknownKinds = 0;
    std::string journalNote;
    Loaded loaded;
    Attempt attempt =
        TryConnect(file_, Access::ReadWrite, connection_, loaded, unknownKinds, journalNote);
    if (attempt.verdict == Verdict::NotAStore) {
        // Keep the damaged file for whoever wants to look at it, and never let its old -wal
        // file be replayed into the fresh store that takes its place.
        const fs::path aside = AsideName(file_);
        fs::rename(file_, aside, ec);
        for (const char* suffix : {"-wal", "-shm"}) {
            const fs::path side = WithSuffix(file_, suffix);
            if (ec || !Exists(side))
                continue;
            fs::rename(side, WithSuffix(aside, suffix), ec);
            if (ec)
                fs::remove(side, ec);
        }
        if (ec) {
            log_.Write(std::string(kLogPrefix) + file_.filename().string() +
                       " is not a readable store (" + attempt.reason +
                       ") and cannot be moved aside (" + ec.message() +
                       "); the game runs without saving");
            return;
        }
        log_.Write(std::string(kLogPrefix) + file_.filename().string() +
                   " is not a readable store (" + attempt.reason + "); moved it aside as " +
                   aside.filename().string() + " and started a fresh store");
        loaded.clear();
        unknownKinds = 0;
        mayCreateLater_ = true;
        attempt =
            TryConnect(file_, Access::ReadWrite, connection_, loaded, unknownKinds, journalNote);
    }
    // Not while another program holds the file: what it is writing would be read half done.
    if (attempt.verdict == Verdict::Unavailable && !attempt.busy) {
        // A full disk or a read-only folder may stop SQLite from making its -wal and -shm files
        // while the save itself reads perfectly well: the player's progress is shown, and every
        // flush tries for the file again.
        connection_.reset();
        std::unique_ptr<SqliteConnection> none;
        std::string unused;
        Attempt read = {Verdict::Unavailable, {}, false};
        for (const Access access : {Access::ReadOnly, Access::Immutable}) {
            loaded.clear();
            unknownKinds = 0;
            read = TryConnect(file_, access, none, loaded, unknownKinds, unused);
            if (read.verdict != Verdict::Unavailable)
                break;
        }
        if (read.verdict == Verdict::Ok && Exists(file_)) {
            readOnly_ = true;
            log_.Write(std::string(kLogPrefix) + "cannot write to " + file_.string() + " (" +
                       attempt.reason +
                       "); the save is read as it is and every flush tries to write again");
            attempt = read;
        }
    }
    if (attempt.verdict != Verdict::Ok) {
        connection_.reset();
        log_.Write(std::string(kLogPrefix) + "cannot open " + file_.string() + " (" +
                   attempt.reason + "); the game runs without saving");
        canSave_ = false;
        return;
    }
    canSave_ = !readOnly_;
    for (auto& [key, value] : loaded)
        entries_.emplace(std::move(key), Entry{std::move(value)});
    if (!journalNote.empty())
        log_.Write(std::string(kLogPrefix) + journalNote);
    if (unknownKinds > 0) {
        log_.Write(std::string(kLogPrefix) + std::to_string(unknownKinds) +
                   " entries are neither integer nor text; they read as missing");
    }
}

void SqliteStore::SetAsideLoneJournal() {
    const fs::path wal = WithSuffix(file_, "-wal");
    if (!Exists(wal))
        return;
    // Without its database a -wal cannot be replayed, and SQLite would quietly delete it: kept,
    // it may still tell someone what the lost save held.
    std::error_code ec;
    const fs::path aside = AsideName(file_);
    fs::rename(wal, WithSuffix(aside, "-wal"), ec);
    if (ec) {
        log_.Write(std::string(kLogPrefix) + wal.filename().string() + " has no " +
                   file_.filename().string() + " beside it and cannot be moved aside (" +
                   ec.message() + ")");
        return;
    }
    fs::remove(WithSuffix(file_, "-shm"), ec);
    log_.Write(std::string(kLogPrefix) + wal.filename().string() + " has no " +
               file_.filename().string() + " beside it; moved it aside as " +
               WithSuffix(aside, "-wal").filename().string() + " and started a fresh store");
}

bool SqliteStore::Reconnect(std::string& error) {
    if (!readOnly_ && !mayCreateLater_) {
        error = "the store could not be opened; nothing is saved";
        return false;
    }
    std::error_code ec;
    if (!fs::is_directory(file_.parent_path(), ec)) {
        error = "the data directory is gone";
        return false;
    }
    // What is on disk was read at open (or there was nothing): the entries in memory already
    // hold it, with the game's changes marked for writing.
    Loaded ignored;
    int unknownKinds = 0;
    std::string journalNote;
    std::unique_ptr<SqliteConnection> connection;
    const Attempt attempt =
        TryConnect(file_, Access::ReadWrite, connection, ignored, unknownKinds, journalNote);
    if (attempt.verdict != Verdict::Ok) {
        error = "cannot write to the save: " + attempt.reason;
        return false;
    }
    connection_ = std::move(connection);
    readOnly_ = false;
    mayCreateLater_ = false;
    if (!journalNote.empty())
        log_.Write(std::string(kLogPrefix) + journalNote);
    return true;
}

namespace {

// Every entry of a checked store; an empty table when it has none yet.
Attempt ReadEntries(sqlite3* db, Loaded& entries, int& unknownKinds) {
    std::string result;
    int code = QueryText(db, "SELECT count(*) FROM sqlite_schema WHERE name = 'entries'", result);
    if (code != SQLITE_OK)
        return Failed(db, code, "load");
    if (result == "0")
        return {Verdict::Ok, {}};
    Statement select = Prepare(db, "SELECT key, value FROM entries", code);
    if (code != SQLITE_OK)
        return Failed(db, code, "load");
    while ((code = sqlite3_step(select.get())) == SQLITE_ROW) {
        const auto* keyChars = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
        std::string key(keyChars != nullptr ? keyChars : "",
                        static_cast<size_t>(sqlite3_column_bytes(select.get(), 0)));
        switch (sqlite3_column_type(select.get(), 1)) {
            case SQLITE_INTEGER:
                entries.emplace_back(std::move(key), sqlite3_column_int64(select.get(), 1));
                break;
            case SQLITE_TEXT: {
                const auto* chars =
                    reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 1));
                entries.emplace_back(
                    std::move(key),
                    std::string(chars != nullptr ? chars : "",
                                static_cast<size_t>(sqlite3_column_bytes(select.get(), 1))));
                break;
            }
            default:
                ++unknownKinds;
                break;
        }
    }
    if (code != SQLITE_DONE) {
        entries.clear();
        return Failed(db, code, "load");
    }
    return {Verdict::Ok, {}};
}

// Anything in the file's schema but the entries table, its key's index and SQLite's statistics:
// a trigger, a view or another table would change what the game's own writes do.
constexpr const char* kForeignObjects =
    "SELECT type || ' \"' || name || '\"' FROM sqlite_schema WHERE NOT ("
    "(type = 'table' AND name = 'entries') OR "
    "(type = 'index' AND name = 'sqlite_autoindex_entries_1' AND tbl_name = 'entries') OR "
    "(type = 'table' AND name IN ('sqlite_stat1', 'sqlite_stat4'))) LIMIT 1";

Attempt TryConnect(const fs::path& file, Access access, std::unique_ptr<SqliteConnection>& out,
                   Loaded& entries, int& unknownKinds, std::string& journalNote) {
    const bool writing = access == Access::ReadWrite;
    sqlite3* raw = nullptr;
    int code = SQLITE_OK;
    constexpr int kFlags = SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    switch (access) {
        case Access::ReadWrite:
            code = sqlite3_open_v2(file.c_str(), &raw,
                                   kFlags | SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
            break;
        case Access::ReadOnly:
            code = sqlite3_open_v2(file.c_str(), &raw, kFlags | SQLITE_OPEN_READONLY, nullptr);
            break;
        case Access::Immutable:
            code = sqlite3_open_v2(FileUri(file, "immutable=1").c_str(), &raw,
                                   kFlags | SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
            break;
    }
    Database db(raw);  // a failed open still hands back a handle that must be closed
    if (code != SQLITE_OK)
        return Failed(db.get(), code, "open");
    // SQLite opens a write-protected file read-only without a word: that is not a store the
    // game can save to.
    if (writing && sqlite3_db_readonly(db.get(), "main") == 1)
        return {Verdict::Unavailable, "open: the file is write-protected"};
    sqlite3_busy_timeout(db.get(), SqliteStore::kOpenBusyTimeoutMs);

    // The first read of the file: this is where garbage, a zero-filled or a truncated file shows.
    std::string result;
    code = QueryText(db.get(), "PRAGMA quick_check", result);
    if (code != SQLITE_OK)
        return Failed(db.get(), code, "quick_check");
    if (result != "ok")
        return {Verdict::NotAStore, "quick_check: " + result};

    // Judged before anything is written, so that a file moved aside is exactly what was found.
    Shape shape = CheckShape(db.get(), code);
    if (code != SQLITE_OK)
        return Failed(db.get(), code, "schema");
    if (shape == Shape::Wrong)
        return {Verdict::NotAStore, "the entries table has another shape"};
    if (shape == Shape::Missing) {
        code = QueryText(db.get(), "SELECT count(*) FROM sqlite_schema", result);
        if (code != SQLITE_OK)
            return Failed(db.get(), code, "schema");
        if (result != "0")
            return {Verdict::NotAStore, "a database without the entries table"};
    } else {
        code = QueryText(db.get(), kForeignObjects, result);
        if (code != SQLITE_OK)
            return Failed(db.get(), code, "schema");
        if (!result.empty())
            return {Verdict::NotAStore,
                    "the file holds a " + result + " besides the entries table"};
    }

    if (!writing)
        return ReadEntries(db.get(), entries, unknownKinds);

    code = QueryText(db.get(), "PRAGMA journal_mode=WAL", result);
    if (code != SQLITE_OK)
        return Failed(db.get(), code, "journal_mode");
    // Some file systems cannot share memory between processes; the rollback journal is just as
    // safe with synchronous=FULL, only slower, so the store carries on.
    if (result != "wal")
        journalNote = "the file system refused the WAL journal; using " + result;
    code = sqlite3_exec(db.get(), "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK)
        return Failed(db.get(), code, "synchronous");

    if (shape == Shape::Missing) {
        // IF NOT EXISTS and the immediate transaction let two copies of the game create a new
        // store at the same moment.
        code = sqlite3_exec(db.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (code == SQLITE_OK)
            code = sqlite3_exec(db.get(), kCreateTable, nullptr, nullptr, nullptr);
        if (code == SQLITE_OK)
            code = sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr);
        if (code != SQLITE_OK) {
            Attempt failed = Failed(db.get(), code, "create table");
            if (sqlite3_get_autocommit(db.get()) == 0) {
                sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
            }
            return failed;
        }
        shape = CheckShape(db.get(), code);
        if (code != SQLITE_OK)
            return Failed(db.get(), code, "schema");
        if (shape != Shape::Right)
            return {Verdict::NotAStore, "the entries table has another shape"};
    }

    if (Attempt read = ReadEntries(db.get(), entries, unknownKinds); read.verdict != Verdict::Ok)
        return read;

    auto connection = std::make_unique<SqliteConnection>();
    struct {
        Statement& statement;
        const char* sql;
    } const kStatements[] = {
        {connection->begin, "BEGIN IMMEDIATE"},
        {connection->commit, "COMMIT"},
        {connection->rollback, "ROLLBACK"},
        {connection->upsert,
         "INSERT INTO entries (key, value) VALUES (?1, ?2) "
         "ON CONFLICT (key) DO UPDATE SET value = excluded.value"},
        {connection->wipe, "DELETE FROM entries"},
    };
    for (const auto& [statement, sql] : kStatements) {
        statement = Prepare(db.get(), sql, code);
        if (code != SQLITE_OK) {
            entries.clear();
            return Failed(db.get(), code, "prepare");
        }
    }
    sqlite3_busy_timeout(db.get(), SqliteStore::kBusyTimeoutMs);
    connection->db = std::move(db);
    out = std::move(connection);
    return {Verdict::Ok, {}};
}

}  // namespace

int SqliteStore::GetInt(std::string_view key, int fallback) const {
    const auto it = entries_.find(key);
    if (it == entries_.end())
        return fallback;
    const auto* value = std::get_if<int64_t>(&it->second.value);
    if (value == nullptr)
        return fallback;
    if (*value >= INT_MIN && *value <= INT_MAX)
        return static_cast<int>(*value);
    // Wrapping would turn a huge count into a negative one; the nearest int is the honest read.
    const int clamped = *value < 0 ? INT_MIN : INT_MAX;
    if (clampLogged_.insert(it->first).second) {
        log_.Write(std::string(kLogPrefix) + "entry \"" + it->first + "\" holds " +
                   std::to_string(*value) + ", outside the int range; read as " +
                   std::to_string(clamped));
    }
    return clamped;
}

std::string SqliteStore::GetString(std::string_view key, std::string_view fallback) const {
    const auto it = entries_.find(key);
    if (it == entries_.end())
        return std::string(fallback);
    const auto* value = std::get_if<std::string>(&it->second.value);
    return value != nullptr ? *value : std::string(fallback);
}

bool SqliteStore::HasKey(std::string_view key) const {
    return entries_.contains(key);
}

void SqliteStore::SetInt(std::string_view key, int value) {
    Put(key, int64_t{value});
}

void SqliteStore::SetString(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
}

void SqliteStore::Put(std::string_view key, Value value) {
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        it = entries_.emplace(std::string(key), Entry{}).first;
    } else if (!it->second.dirty && it->second.value == value) {
        // A clean entry holds what the disk holds: the room rewrites all 400 cells on every
        // save, and only the ones that really changed need to reach the disk.
        return;
    }
    it->second.value = std::move(value);
    if (!it->second.dirty) {
        it->second.dirty = true;
        dirty_.push_back(it);
    }
}

void SqliteStore::DeleteAll() {
    entries_.clear();
    dirty_.clear();
    clampLogged_.clear();
    // Emptied on disk at once, so that a reset holds even if the game dies before it saves
    // again; when that fails, the next flush empties the table before writing anything else.
    wipePending_ = true;
    Flush();
}

bool SqliteStore::Flush() {
    std::string error;
    if (connection_ == nullptr && !Reconnect(error)) {
        ReportFailure(error);
        return false;
    }
    if (dirty_.empty() && !wipePending_) {
        canSave_ = true;
        return true;
    }
    if (!Commit(error)) {
        ReportFailure(error);
        return false;
    }
    canSave_ = true;
    for (const auto& it : dirty_)
        it->second.dirty = false;
    dirty_.clear();
    wipePending_ = false;
    if (!lastFailure_.empty()) {
        log_.Write(std::string(kLogPrefix) + "saving works again");
        lastFailure_.clear();
    }
    return true;
}

bool SqliteStore::Commit(std::string& error) {
    sqlite3* db = connection_->db.get();
    const auto step = [&](sqlite3_stmt* statement, const char* what) {
        const int code = sqlite3_step(statement);
        if (code != SQLITE_DONE)
            error = std::string(what) + ": " + sqlite3_errmsg(db);
        sqlite3_reset(statement);
        return code == SQLITE_DONE;
    };

    if (!step(connection_->begin.get(), "begin"))
        return false;
    bool ok = !wipePending_ || step(connection_->wipe.get(), "delete all");
    sqlite3_stmt* upsert = connection_->upsert.get();
    for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
        const std::string& key = (*it)->first;
        // Bound, never spliced into the SQL: a key is only ever data. SQLITE_STATIC is fine
        // because the strings outlive the step below.
        int code =
            sqlite3_bind_text64(upsert, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (const auto* number = std::get_if<int64_t>(&(*it)->second.value)) {
            if (code == SQLITE_OK)
                code = sqlite3_bind_int64(upsert, 2, *number);
        } else {
            const std::string& text = std::get<std::string>((*it)->second.value);
            if (code == SQLITE_OK) {
                code = sqlite3_bind_text64(upsert, 2, text.data(), text.size(), SQLITE_STATIC,
                                           SQLITE_UTF8);
            }
        }
        if (code != SQLITE_OK) {
            error = "write \"" + key + "\": " + sqlite3_errstr(code);
            ok = false;
        } else {
            ok = step(upsert, "write");
        }
        sqlite3_clear_bindings(upsert);
    }
    if (ok)
        ok = step(connection_->commit.get(), "commit");
    // On a full disk or an I/O error SQLite may already have rolled the transaction back.
    if (!ok && sqlite3_get_autocommit(db) == 0) {
        const std::string cause = error;
        step(connection_->rollback.get(), "rollback");
        error = cause;
    }
    return ok;
}

void SqliteStore::ReportFailure(const std::string& error) {
    canSave_ = false;
    if (error == lastFailure_)
        return;
    lastFailure_ = error;
    log_.Write(std::string(kLogPrefix) + "flush failed (" + error +
               "); the changes stay in memory and are tried again at the next flush");
}

}  // namespace engine
