// The save file against a real SQLite file in a temporary directory.

#include "platform/sqlite_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

// A throw-away directory on the real disk, removed with everything in it.
class TempDir {
  public:
    TempDir() {
        // mkdtemp overwrites the six X's in place, so the template must be a writable std::string.
        // After the call, pattern itself holds the name of the new directory, which is why path_
        // is taken from it.
        std::string pattern = (fs::temp_directory_path() / "hm-store-XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        EXPECT_NE(made, nullptr) << "mkdtemp failed";
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        // A test may have taken write permission away from the directory, and remove_all could not
        // delete its entries then. Owner rights are added back first, and the error_code overloads
        // keep the destructor from throwing.
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }

  private:
    fs::path path_;
};

// A plain SQLite connection of the test's own, standing in for another copy of the game or for
// whoever wrote the file.
class RawDb {
  public:
    explicit RawDb(const fs::path& file) {
        // Creates the file when it is missing. No busy timeout is set, so a lock held by someone
        // else shows up at once as a failed call instead of a wait.
        EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                  nullptr),
                  SQLITE_OK);
    }
    // Closing rolls back a transaction that is still open. Scalar finalizes its own statements, so
    // none of them keeps the connection alive past this point.
    ~RawDb() { sqlite3_close_v2(db_); }
    // A copy would close the same handle a second time.
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    void Exec(const std::string& sql) {
        char* error = nullptr;
        // sqlite3_exec runs all statements in the string, separated by semicolons, which callers
        // use to build a whole schema in one call. SQLite allocates the error text, so it goes
        // back through sqlite3_free, which accepts null.
        EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << sql << ": " << (error != nullptr ? error : "");
        sqlite3_free(error);
    }
    // The first column of the first row as text ("" when there is no row).
    std::string Scalar(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        // Only the first statement in sql is compiled. On failure the statement stays null, and
        // the check before sqlite3_step relies on that.
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr), SQLITE_OK)
            << sql << ": " << sqlite3_errmsg(db_);
        std::string out;
        if (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW) {
            // SQLite converts the value to text, so an integer 52 comes back as "52". The pointer
            // belongs to the statement and dies with sqlite3_finalize, so the text is copied
            // first; an SQL NULL gives a null pointer and leaves out empty.
            const auto* text = sqlite3_column_text(statement, 0);
            if (text != nullptr)
                out = reinterpret_cast<const char*>(text);
        }
        sqlite3_finalize(statement);
        return out;
    }

  private:
    sqlite3* db_ = nullptr;
};

// Counts matching lines, not matches: a line that contains part twice still adds one.
int CountLines(const Log& log, const std::string& part) {
    int n = 0;
    for (const std::string& line : log.Lines())
        n += line.find(part) != std::string::npos;
    return n;
}

std::string AllLines(const Log& log) {
    std::string out;
    for (const std::string& line : log.Lines())
        out += line + "\n";
    return out;
}

// Reads raw bytes without skipping whitespace or translating line ends. A file that cannot be
// opened reads as an empty string, so callers cannot tell missing from empty.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    // The temporary stream is destroyed at the end of this statement, so the bytes are handed to
    // the file before the function returns.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Names only, without descending into subdirectories. Directory iteration has no defined order, so
// the names are sorted to give the same result on repeated runs.
std::vector<std::string> DirNames(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(dir))
        names.push_back(item.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Gives a test its own empty directory and log. Stores are locals of the test body, so they are
// destroyed before these members: the directory is removed only after they are gone.
class SqliteStoreTest : public ::testing::Test {
  protected:
    std::unique_ptr<SqliteStore> OpenStore() { return SqliteStore::Open(dir_.Path(), log_); }
    fs::path File() const { return dir_.Path() / SqliteStore::kFileName; }

    TempDir dir_;
    Log log_;
};

TEST_F(SqliteStoreTest, BothKindsSurviveAReopenInTheAgreedFormat) {
    // None of these three levels exists, so Open has to create the whole chain.
    const fs::path nested = dir_.Path() / "not" / "yet" / "there";
    const std::vector<std::pair<std::string, int>> ints = {
        {"score", 0}, {"level", 1}, {"tutorialR", -1}, {"min", INT_MIN}, {"max", INT_MAX}};
    // "12.5" and "1E+16" look like numbers but must come back character for character. The value
    // with a NUL needs its explicit length of 3, or it would be cut to "a", and the 100000-byte
    // text is far larger than one database page.
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"seeds", "12.5"},
        {"diamond", "1E+16"},
        {"empty", ""},
        {"japanese", "ハムスターの部屋"},
        {"with nul", std::string("a\0b", 3)},
        {"long", std::string(100000, 'g')}};
    {
        auto store = SqliteStore::Open(nested, log_);
        ASSERT_TRUE(store->IsOnDisk()) << AllLines(log_);
        EXPECT_EQ(store->FilePath(), nested / "save.sqlite3");
        for (const auto& [key, value] : ints)
            store->SetInt(key, value);
        for (const auto& [key, value] : texts)
            store->SetString(key, value);
        // The second write replaces the first together with its kind, so after the reopen the key
        // reads as text and GetInt returns its fallback.
        store->SetInt("changes kind", 5);
        store->SetString("changes kind", "five");
        // Reads see writes before any flush.
        EXPECT_EQ(store->GetInt("max", 0), INT_MAX);
        EXPECT_EQ(store->GetString("with nul", "x"), std::string("a\0b", 3));
        EXPECT_TRUE(store->Flush());
    }
    // The first store went out of scope above, so these values can only come from the disk. The
    // fallbacks 77 and "?" are not among the stored values, so a lost key cannot pass for a saved
    // one.
    auto store = SqliteStore::Open(nested, log_);
    for (const auto& [key, value] : ints)
        EXPECT_EQ(store->GetInt(key, 77), value) << key;
    for (const auto& [key, value] : texts)
        EXPECT_EQ(store->GetString(key, "?"), value) << key;
    EXPECT_EQ(store->GetString("changes kind", "?"), "five");
    EXPECT_EQ(store->GetInt("changes kind", 9), 9);
    EXPECT_TRUE(log_.Lines().empty()) << AllLines(log_);

    RawDb raw(nested / "save.sqlite3");
    // WAL mode is recorded in the database file, so a connection that never asked for it still
    // reports it.
    EXPECT_EQ(raw.Scalar("PRAGMA journal_mode"), "wal");
    // sqlite_schema keeps the text of the statement, so this pins the column names, types and
    // constraints, and the spacing between them too.
    EXPECT_EQ(raw.Scalar("SELECT sql FROM sqlite_schema WHERE name = 'entries'"),
              "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT");
    EXPECT_EQ(raw.Scalar("SELECT count(*) FROM sqlite_schema WHERE type = 'table'"), "1");
    EXPECT_EQ(raw.Scalar("SELECT typeof(value) FROM entries WHERE key = 'min'"), "integer");
    EXPECT_EQ(raw.Scalar("SELECT typeof(value) FROM entries WHERE key = 'seeds'"), "text");
    EXPECT_EQ(raw.Scalar("SELECT typeof(value) FROM entries WHERE key = 'changes kind'"), "text");
}

TEST_F(SqliteStoreTest, MissingKeysAndTheOtherKindGiveTheFallback) {
    auto store = OpenStore();
    store->SetInt("level", 3);
    store->SetString("seeds", "20");
    EXPECT_EQ(store->GetInt("upgrade", 1), 1);
    EXPECT_EQ(store->GetString("ruby", "0"), "0");
    EXPECT_FALSE(store->HasKey("upgrade"));
    // "20" is text, not a number to read as one; 3 is a number, not text.
    EXPECT_EQ(store->GetInt("seeds", -5), -5);
    EXPECT_EQ(store->GetString("level", "none"), "none");
    EXPECT_TRUE(store->HasKey("level"));
    EXPECT_TRUE(store->HasKey("seeds"));
}

TEST_F(SqliteStoreTest, FlushWithNothingChangedTouchesNoFile) {
    auto store = OpenStore();
    store->SetInt("furture0,0", 0);
    store->SetInt("furture0,1", 51);
    ASSERT_TRUE(store->Flush());

    // Another copy of the game holds the write lock: any attempt to write would fail.
    RawDb other(File());
    // IMMEDIATE takes the write lock right here. A plain BEGIN would take no lock until its first
    // write, and the flushes below would prove nothing.
    other.Exec("BEGIN IMMEDIATE");
    EXPECT_TRUE(store->Flush());
    // The room writes every cell on each save; cells that kept their value need no write.
    store->SetInt("furture0,0", 0);
    store->SetInt("furture0,1", 51);
    EXPECT_TRUE(store->Flush());
    EXPECT_TRUE(log_.Lines().empty()) << AllLines(log_);

    // 51 to 52 is a real change, so this flush needs the lock and fails. That also shows the lock
    // was truly held while the earlier flushes succeeded. After the rollback the same pending
    // change is written without being set again.
    store->SetInt("furture0,1", 52);
    EXPECT_FALSE(store->Flush());
    other.Exec("ROLLBACK");
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(other.Scalar("SELECT value FROM entries WHERE key = 'furture0,1'"), "52");
}

TEST_F(SqliteStoreTest, DeleteAllEmptiesTheDiskAtOnce) {
    auto store = OpenStore();
    store->SetInt("level", 4);
    store->SetString("seeds", "100");
    ASSERT_TRUE(store->Flush());
    store->SetInt("tutorial", 9);  // not flushed, and gone with the rest
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("level"));
    EXPECT_FALSE(store->HasKey("tutorial"));

    // Read by a second store, as a game started after a crash right here would.
    Log otherLog;
    // The first store is still alive and Flush has not been called since DeleteAll, so the rows
    // can only be gone because DeleteAll itself wrote to the disk.
    auto after = SqliteStore::Open(dir_.Path(), otherLog);
    EXPECT_FALSE(after->HasKey("level"));
    EXPECT_FALSE(after->HasKey("seeds"));
    EXPECT_FALSE(after->HasKey("tutorial"));
    EXPECT_EQ(RawDb(File()).Scalar("SELECT count(*) FROM entries"), "0");
}

TEST_F(SqliteStoreTest, ADeleteAllThatCannotReachTheDiskHappensAtTheNextFlush) {
    auto store = OpenStore();
    store->SetInt("level", 4);
    store->SetInt("furture3,3", 20);
    ASSERT_TRUE(store->Flush());

    RawDb other(File());
    other.Exec("BEGIN IMMEDIATE");
    // Memory is emptied although the lock keeps the disk from following, so at this moment the
    // file still holds level 4 and furture3,3 = 20.
    store->DeleteAll();
    EXPECT_EQ(CountLines(log_, "flush failed"), 1) << AllLines(log_);
    EXPECT_FALSE(store->HasKey("level"));
    other.Exec("ROLLBACK");

    // The owed delete has to reach the disk before this new value. If the next flush wrote only
    // level = 1, the old furture3,3 row would survive; if it deleted last, level would be lost.
    store->SetInt("level", 1);
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(CountLines(log_, "saving works again"), 1) << AllLines(log_);
    Log otherLog;
    auto after = SqliteStore::Open(dir_.Path(), otherLog);
    EXPECT_EQ(after->GetInt("level", 0), 1);
    EXPECT_FALSE(after->HasKey("furture3,3"));
}

// The game is killed (or exits without saving) after one flush and some further writes.
class ProcessDeathTest : public SqliteStoreTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ProcessDeathTest, KeepsWhatWasFlushedAndLosesTheRest) {
    const bool killed = GetParam();
    // The store is opened inside the child because an SQLite connection must not be carried across
    // fork.
    const pid_t pid = fork();
    ASSERT_NE(pid, -1);
    if (pid == 0) {
        Log childLog;
        auto store = SqliteStore::Open(dir_.Path(), childLog);
        store->SetInt("level", 2);
        store->SetString("seeds", "30");
        // A failed expectation in the child would not reach the parent's test result, so failure
        // is passed on as exit status 3, which neither branch of the parent's check accepts.
        if (!store->Flush())
            _exit(3);
        store->SetInt("level", 3);
        store->SetInt("upgrade", 7);
        if (killed)
            raise(SIGKILL);
        // _exit runs no destructors and no exit handlers, so the store gets no chance to write
        // level 3 on its way out.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    if (killed) {
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    } else {
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }

    // Opens whatever files the dead child left. Level must be the flushed 2, not the later 3, and
    // the empty log shows that Open found nothing to report about such files.
    auto store = OpenStore();
    EXPECT_EQ(store->GetInt("level", 0), 2);
    EXPECT_EQ(store->GetString("seeds", ""), "30");
    EXPECT_FALSE(store->HasKey("upgrade"));
    EXPECT_TRUE(log_.Lines().empty()) << AllLines(log_);
    EXPECT_EQ(RawDb(File()).Scalar("PRAGMA integrity_check"), "ok");
}

INSTANTIATE_TEST_SUITE_P(Store, ProcessDeathTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Killed" : "Exited"; });

TEST_F(SqliteStoreTest, HostileKeysAndValuesAreOnlyData) {
    // The list includes an empty key and one with a NUL inside, whose length is given as 10 (3 + 1
    // + 6) so that the part after the NUL counts.
    const std::vector<std::string> keys = {"'; DROP TABLE entries; --",
                                           "x' OR '1'='1",
                                           "\"entries\"",
                                           "?1",
                                           "",
                                           std::string("nul\0inside", 10),
                                           "furture1,2); DELETE FROM entries; --"};
    {
        auto store = OpenStore();
        for (size_t i = 0; i < keys.size(); ++i) {
            // The value is the next key in the list, and the last one wraps round: with 7 keys, i
            // = 6 stores keys[0]. So every string is tried both as a key and as a value.
            store->SetString(keys[i], keys[(i + 1) % keys.size()]);
        }
        store->SetInt("level", 5);
        ASSERT_TRUE(store->Flush());
    }
    auto store = OpenStore();
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(store->GetString(keys[i], "missing"), keys[(i + 1) % keys.size()]) << i;
    }
    EXPECT_EQ(store->GetInt("level", 0), 5);
    RawDb raw(File());
    // Seven keys plus level make 8 rows. A smaller number would mean that two keys were merged or
    // that one of the strings ran as SQL.
    EXPECT_EQ(raw.Scalar("SELECT count(*) FROM entries"), std::to_string(keys.size() + 1));
    EXPECT_EQ(raw.Scalar("SELECT count(*) FROM sqlite_schema"), "2");  // table + key index
}

// A file that is not a readable store is moved aside and the game starts on a fresh one.
struct CorruptCase {
    // Becomes part of the test name, so it must be unique and hold only letters, digits and
    // underscores, as GoogleTest requires.
    const char* name;
    // Receives the full path of the save file and must leave the damaged file there, closed,
    // before the test opens its store.
    std::function<void(const fs::path& file)> make;
    bool sideFiles;  // leave stray -wal and -shm files next to it
};

// The standard fixes the output of mt19937 for a given seed, so the same seed gives the same bytes
// on each run and a failure can be repeated.
std::string SeededBytes(size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(n, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random() & 0xff);
    return bytes;
}

void MakeWithRawSql(const fs::path& file, const std::string& sql) {
    // The connection closes on return. It uses SQLite's default rollback journal, so the finished
    // schema is then in the main file, ready to be compared byte for byte.
    RawDb raw(file);
    raw.Exec(sql);
}

// The same definition the reopen test expects from the store, so in the cases built on it only the
// added object makes the file foreign. The closing semicolon lets them append more SQL.
constexpr const char* kEntriesTable =
    "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT;";

const CorruptCase kCorruptCases[] = {
    {"Garbage", [](const fs::path& f) { WriteFile(f, SeededBytes(3000, 1)); }, false},
    {"GarbageWithWalAndShm", [](const fs::path& f) { WriteFile(f, SeededBytes(8192, 2)); }, true},
    {"ZeroFilled", [](const fs::path& f) { WriteFile(f, std::string(16384, '\0')); }, false},
    {"HeaderThenGarbage",
     [](const fs::path& f) {
         // The explicit length 16 keeps the NUL that ends SQLite's signature. 16 + 4080 + 4096 =
         // 8192 bytes, so the signature is right while the rest of the header is noise.
         WriteFile(f, std::string("SQLite format 3\0", 16) + SeededBytes(4080 + 4096, 3));
     },
     false},
    {"Truncated",
     [](const fs::path& f) {
         {
             Log log;
             // Open takes the directory and adds the file name itself, hence parent_path. The 400
             // cells and the 20000-character text below make the file span many pages, so that
             // halving it cuts off real content.
             auto store = SqliteStore::Open(f.parent_path(), log);
             for (int r = 0; r < 20; ++r) {
                 for (int c = 0; c < 20; ++c) {
                     store->SetInt("furture" + std::to_string(r) + "," + std::to_string(c), r);
                 }
             }
             store->SetString("seeds", std::string(20000, '7'));
             store->Flush();
         }
         // The store was destroyed at the end of the block above, so no open connection can write
         // to the file after it is cut.
         fs::resize_file(f, fs::file_size(f) / 2);
     },
     false},
    {"NoEntriesTable",
     [](const fs::path& f) { MakeWithRawSql(f, "CREATE TABLE scores (name TEXT, score INT)"); },
     false},
    {"EntriesNotStrict",
     [](const fs::path& f) {
         // Holds a readable level 3, yet the table lacks STRICT and NOT NULL. The test expects
         // level to be absent afterwards, so such rows are not taken over.
         MakeWithRawSql(f,
                        "CREATE TABLE entries (key TEXT PRIMARY KEY, value);"
                        "INSERT INTO entries VALUES ('level', 3)");
     },
     false},
    {"EntriesWithAnIntegerKey",
     [](const fs::path& f) {
         MakeWithRawSql(f,
                        "CREATE TABLE entries (key INTEGER PRIMARY KEY NOT NULL, "
                        "value ANY NOT NULL) STRICT");
     },
     false},
    {"EntriesWithAThirdColumn",
     [](const fs::path& f) {
         MakeWithRawSql(f,
                        "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL, "
                        "note TEXT) STRICT");
     },
     false},
    {"EntriesAView",
     [](const fs::path& f) {
         // A SELECT of key and value would work on this view and find a level, so checking the
         // column names is not enough: the kind of object counts too.
         MakeWithRawSql(f, "CREATE VIEW entries AS SELECT 'level' AS key, 1 AS value");
     },
     false},
    // The right table with something beside it that changes what the game's writes do, or
    // could: the file is not the game's own.
    {"ATriggerThatWipesEveryEntry",
     [](const fs::path& f) {
         // With this trigger an INSERT succeeds and the table is empty right after it, so a flush
         // would report success while the save was lost.
         MakeWithRawSql(f, std::string(kEntriesTable) +
                               "INSERT INTO entries VALUES ('level', 3);"
                               "CREATE TRIGGER wipe AFTER INSERT ON entries "
                               "BEGIN DELETE FROM entries; END;");
     },
     false},
    {"ATriggerOnUpdate",
     [](const fs::path& f) {
         // Here an insert is harmless, but the first change to an existing entry would set all
         // values to 0.
         MakeWithRawSql(f, std::string(kEntriesTable) +
                               "INSERT INTO entries VALUES ('level', 3);"
                               "CREATE TRIGGER zero AFTER UPDATE ON entries "
                               "BEGIN UPDATE entries SET value = 0; END;");
     },
     false},
    {"AViewBesideTheEntries",
     [](const fs::path& f) {
         MakeWithRawSql(f, std::string(kEntriesTable) +
                               "INSERT INTO entries VALUES ('level', 3);"
                               "CREATE VIEW everything AS SELECT * FROM entries;");
     },
     false},
    {"AnotherTableBesideTheEntries",
     [](const fs::path& f) {
         MakeWithRawSql(f, std::string(kEntriesTable) +
                               "INSERT INTO entries VALUES ('level', 3);"
                               "CREATE TABLE scores (name TEXT, score INT);");
     },
     false},
    {"AnIndexOnTheValues",
     [](const fs::path& f) {
         // A sound store has two rows in sqlite_schema, the table and its key index. This index
         // adds a third, although it changes no stored value.
         MakeWithRawSql(f, std::string(kEntriesTable) +
                               "INSERT INTO entries VALUES ('level', 3);"
                               "CREATE INDEX byValue ON entries (value);");
     },
     false},
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of a dump of the struct's bytes.
void PrintTo(const CorruptCase& corrupt, std::ostream* out) {
    *out << corrupt.name;
}

class CorruptFileTest : public SqliteStoreTest,
                        public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptFileTest, IsMovedAsideAndAFreshStoreIsUsed) {
    const CorruptCase& corrupt = GetParam();
    corrupt.make(File());
    const std::string strayWal = SeededBytes(5000, 4);
    const std::string strayShm = SeededBytes(32768, 5);
    if (corrupt.sideFiles) {
        WriteFile(dir_.Path() / "save.sqlite3-wal", strayWal);
        WriteFile(dir_.Path() / "save.sqlite3-shm", strayShm);
    }
    // Taken before Open touches anything, for the byte comparison with the moved file below.
    const std::string original = ReadFile(File());
    // One case opens a store of its own while preparing the file. A corrupt file left by that
    // would be mistaken below for the one this test is about.
    for (const auto& name : DirNames(dir_.Path())) {
        ASSERT_EQ(name.find("corrupt"), std::string::npos) << "left over: " << name;
    }

    // The file name carries the time in whole seconds, and the clock may tick during Open, so the
    // stamp is checked against a range and not a single value.
    const std::time_t before = std::time(nullptr);
    auto store = OpenStore();
    const std::time_t after = std::time(nullptr);
    ASSERT_TRUE(store->IsOnDisk()) << AllLines(log_);
    EXPECT_FALSE(store->HasKey("level"));
    ASSERT_EQ(log_.Lines().size(), 1u) << AllLines(log_);
    EXPECT_NE(log_.Lines().front().find("moved it aside as save.sqlite3.corrupt-"),
              std::string::npos)
        << AllLines(log_);

    std::string aside;
    const std::string prefix = "save.sqlite3.corrupt-";
    for (const auto& name : DirNames(dir_.Path())) {
        const std::string stamp =
            name.substr(0, prefix.size()) == prefix ? name.substr(prefix.size()) : std::string();
        // Only the database itself has nothing but digits after the prefix. A moved side file ends
        // in "-wal" or "-shm" and is passed over here.
        if (!stamp.empty() && std::all_of(stamp.begin(), stamp.end(), ::isdigit)) {
            aside = name;
            EXPECT_GE(std::stoll(stamp), before);
            EXPECT_LE(std::stoll(stamp), after);
        }
    }
    ASSERT_FALSE(aside.empty()) << "no corrupt-<time> file";
    // Compared with == inside EXPECT_TRUE so that a failure does not print thousands of binary
    // bytes.
    EXPECT_TRUE(ReadFile(dir_.Path() / aside) == original) << "the moved file was changed";
    if (corrupt.sideFiles) {
        // SQLite itself may drop side files it finds worthless; whatever is left goes with the
        // file and none of it is taken over by the fresh store.
        EXPECT_NE(ReadFile(dir_.Path() / "save.sqlite3-wal"), strayWal);
        EXPECT_NE(ReadFile(dir_.Path() / "save.sqlite3-shm"), strayShm);
        for (const auto& [suffix, bytes] : {std::pair{"-wal", strayWal}, {"-shm", strayShm}}) {
            // The suffix comes after the stamp, as in save.sqlite3.corrupt-<time>-wal, which keeps
            // the name SQLite would look for beside the moved database.
            const fs::path moved = dir_.Path() / (aside + suffix);
            if (fs::exists(moved)) {
                EXPECT_TRUE(ReadFile(moved) == bytes) << suffix;
            }
        }
    }

    // The fresh store saves and reloads like any other, and is not moved aside in turn.
    store->SetInt("level", 8);
    ASSERT_TRUE(store->Flush()) << AllLines(log_);
    store.reset();
    Log reopenLog;
    auto reopened = SqliteStore::Open(dir_.Path(), reopenLog);
    EXPECT_EQ(reopened->GetInt("level", 0), 8);
    EXPECT_TRUE(reopenLog.Lines().empty()) << AllLines(reopenLog);
    EXPECT_EQ(RawDb(File()).Scalar("PRAGMA integrity_check"), "ok");
}

INSTANTIATE_TEST_SUITE_P(Store, CorruptFileTest, ::testing::ValuesIn(kCorruptCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqliteStoreTest, ALoneJournalIsSetAsideAndLogged) {
    // A journal that holds a commit its database never got: what a save lost beside it leaves.
    std::string journal;
    {
        TempDir elsewhere;
        RawDb raw(elsewhere.Path() / SqliteStore::kFileName);
        // Without automatic checkpoints the commit stays in the -wal file and is not copied into
        // the database.
        raw.Exec("PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;");
        raw.Exec(std::string(kEntriesTable) + "INSERT INTO entries VALUES ('level', 4)");
        // Must be read while raw is still open: closing the last connection would checkpoint the
        // journal and delete it.
        journal = ReadFile(elsewhere.Path() / "save.sqlite3-wal");
    }
    // ReadFile returns an empty string for a missing file, and the rest of the test would then say
    // nothing about a lost commit.
    ASSERT_GT(journal.size(), 1000u);
    WriteFile(dir_.Path() / "save.sqlite3-wal", journal);

    auto store = OpenStore();
    ASSERT_TRUE(store->IsOnDisk()) << AllLines(log_);
    EXPECT_FALSE(store->HasKey("level"));
    ASSERT_EQ(log_.Lines().size(), 1u) << AllLines(log_);
    EXPECT_NE(log_.Lines().front().find("save.sqlite3-wal has no save.sqlite3 beside it"),
              std::string::npos)
        << AllLines(log_);
    std::string aside;
    for (const auto& name : DirNames(dir_.Path())) {
        if (name.find(".corrupt-") != name.npos && name.ends_with("-wal"))
            aside = name;
    }
    ASSERT_FALSE(aside.empty()) << "not kept";
    EXPECT_TRUE(ReadFile(dir_.Path() / aside) == journal) << "the journal was changed";
    store->SetInt("level", 2);
    EXPECT_TRUE(store->Flush()) << AllLines(log_);
}

TEST_F(SqliteStoreTest, TwoCorruptFilesInOneSecondAreBothKept) {
    WriteFile(File(), SeededBytes(3000, 6));
    // Opening alone moves the file aside, and the reset closes the fresh store so that the next
    // WriteFile can replace its file.
    OpenStore().reset();
    WriteFile(File(), SeededBytes(3000, 7));
    OpenStore().reset();
    int aside = 0;
    for (const auto& name : DirNames(dir_.Path()))
        aside += name.find(".corrupt-") != name.npos;
    // Both opens normally fall in the same second and would want the same stamped name. Two files
    // show that the second move did not overwrite the first.
    EXPECT_EQ(aside, 2) << AllLines(log_);
}

TEST_F(SqliteStoreTest, OddEntriesInASoundStoreAreReadSafely) {
    {
        RawDb raw(File());
        // 1099511627776 is 2^40, whose low 32 bits are all zero, so a plain cast to int would give
        // 0 for both 'huge' and 'tiny', the same as the fallback used below.
        raw.Exec(
            "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT;"
            "INSERT INTO entries VALUES ('huge', 1099511627776), ('tiny', -1099511627776),"
            " ('real', 2.5), ('blob', x'00ff'), ('level', 6)");
    }
    auto store = OpenStore();
    ASSERT_TRUE(store->IsOnDisk());
    // Clamped, not wrapped to a small or negative number.
    EXPECT_EQ(store->GetInt("huge", 0), INT_MAX);
    EXPECT_EQ(store->GetInt("huge", 0), INT_MAX);
    EXPECT_EQ(store->GetInt("tiny", 0), INT_MIN);
    // Three reads but two lines: 'huge' was read twice and is reported once, 'tiny' adds the
    // other.
    EXPECT_EQ(CountLines(log_, "outside the int range"), 2) << AllLines(log_);
    // Entries of neither kind read as missing; the rest of the store is fine.
    EXPECT_FALSE(store->HasKey("real"));
    EXPECT_EQ(store->GetInt("blob", 4), 4);
    EXPECT_EQ(store->GetInt("level", 0), 6);
    // Two entries are of neither kind, 'real' and 'blob', yet they share one line.
    EXPECT_EQ(CountLines(log_, "neither integer nor text"), 1) << AllLines(log_);
    for (const auto& name : DirNames(dir_.Path()))
        EXPECT_EQ(name.find("corrupt"), name.npos);
}

TEST_F(SqliteStoreTest, ADataDirectoryThatCannotBeMadeKeepsTheGameInMemory) {
    WriteFile(dir_.Path() / "blocker", "a file where a directory should be");
    // A path below a regular file cannot be created by any user, so this also works when the tests
    // run as root.
    auto store = SqliteStore::Open(dir_.Path() / "blocker" / "data", log_);
    EXPECT_FALSE(store->IsOnDisk());
    EXPECT_EQ(log_.Lines().size(), 1u) << AllLines(log_);

    store->SetInt("level", 2);
    store->SetString("seeds", "5");
    EXPECT_EQ(store->GetInt("level", 0), 2);
    // Every flush fails, but saving each frame must not flood the log.
    for (int frame = 0; frame < 5; ++frame)
        EXPECT_FALSE(store->Flush());
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("level"));
    // One line came from Open. The five failed flushes and the DeleteAll together may add only one
    // more.
    EXPECT_EQ(log_.Lines().size(), 2u) << AllLines(log_);
}

TEST_F(SqliteStoreTest, ASaveLockedByAnotherProgramAtStartUpIsLeftAlone) {
    {
        auto store = OpenStore();
        store->SetInt("level", 5);
        ASSERT_TRUE(store->Flush());
    }
    // Locked is not damaged: the save must not be moved aside, nor written over later.
    {
        RawDb other(File());
        // In WAL mode readers still get in during an EXCLUSIVE transaction. Only with a rollback
        // journal does BEGIN EXCLUSIVE shut them out, so the mode is changed first.
        other.Exec("PRAGMA journal_mode=DELETE");
        other.Exec("BEGIN EXCLUSIVE");
        auto store = OpenStore();
        EXPECT_FALSE(store->IsOnDisk());
        EXPECT_EQ(CountLines(log_, "cannot open"), 1) << AllLines(log_);
        store->SetInt("level", 1);
        EXPECT_FALSE(store->Flush());
        other.Exec("ROLLBACK");
        // The lock is gone, but this store never read the save. Letting it write now would put its
        // level 1 over the player's 5.
        EXPECT_FALSE(store->Flush());
    }
    for (const auto& name : DirNames(dir_.Path()))
        EXPECT_EQ(name.find("corrupt"), name.npos);
    Log laterLog;
    auto later = SqliteStore::Open(dir_.Path(), laterLog);
    EXPECT_EQ(later->GetInt("level", 0), 5);
}

TEST_F(SqliteStoreTest, AReadOnlyDirectoryReadsTheSaveAndLeavesItAlone) {
    {
        auto store = OpenStore();
        store->SetInt("level", 3);
        ASSERT_TRUE(store->Flush());
    }
    const std::string saved = ReadFile(File());
    fs::permissions(dir_.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    // Root ignores permission bits. If the probe file can be created, the directory is not really
    // read-only and the test would check nothing.
    if (int fd = ::open((dir_.Path() / "probe").c_str(), O_CREAT | O_WRONLY, 0600); fd >= 0) {
        ::close(fd);
        GTEST_SKIP() << "permissions do not stop this user (root?)";
    }

    auto store = OpenStore();
    EXPECT_EQ(store->GetInt("level", 0), 3) << "the player's progress shows";
    EXPECT_FALSE(store->CanSave());
    store->SetInt("level", 4);
    EXPECT_FALSE(store->Flush());
    EXPECT_FALSE(store->Flush());
    EXPECT_EQ(store->GetInt("level", 0), 4);
    // Two lines in all for one open and two failed flushes.
    EXPECT_EQ(log_.Lines().size(), 2u) << AllLines(log_);
    EXPECT_EQ(ReadFile(File()), saved);
    for (const auto& name : DirNames(dir_.Path()))
        EXPECT_EQ(name.find("corrupt"), name.npos);
}

TEST_F(SqliteStoreTest, AFullDiskKeepsTheChangesForTheNextFlush) {
    auto store = OpenStore();
    store->SetInt("level", 2);
    ASSERT_TRUE(store->Flush());

    // A file size limit makes every write past it fail the way a full disk does, and unlike
    // permissions it also holds for root.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    constexpr rlim_t kLimit = 256 * 1024;
    // An existing soft limit below 256 KiB would make the set-up differ from what the test
    // assumes.
    if (old.rlim_cur != RLIM_INFINITY && old.rlim_cur < kLimit)
        GTEST_SKIP();
    // Both files must be below the limit beforehand, so that it is the new data that crosses it:
    // the text is 1048576 bytes against a limit of 262144.
    ASSERT_LT(fs::file_size(File()) + fs::file_size(dir_.Path() / "save.sqlite3-wal"), kLimit);
    const std::string big(1 << 20, 's');
    store->SetInt("level", 3);
    store->SetString("diamond", big);

    // By default SIGXFSZ kills the process. When it is ignored, the write fails with an error that
    // SQLite can report.
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit tight = old;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again without privileges.
    tight.rlim_cur = kLimit;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    // The results are kept and checked only after the limit is lifted, because it holds for the
    // whole process, including files the test framework may write.
    const bool first = store->Flush();
    const bool second = store->Flush();
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_EQ(CountLines(log_, "flush failed"), 1) << AllLines(log_);
    EXPECT_EQ(store->GetInt("level", 0), 3);
    // Neither value is set again: the store must have kept both changes through two failed
    // flushes.
    EXPECT_TRUE(store->Flush()) << AllLines(log_);
    store.reset();

    Log reopenLog;
    auto reopened = SqliteStore::Open(dir_.Path(), reopenLog);
    EXPECT_EQ(reopened->GetInt("level", 0), 3);
    EXPECT_EQ(reopened->GetString("diamond", ""), big);
    EXPECT_EQ(RawDb(File()).Scalar("PRAGMA integrity_check"), "ok");
}

// Sets a file-size limit (SIGXFSZ ignored, so a write past it fails as on a full disk) for as
// long as it lives.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        handler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit tight = old_;
        tight.rlim_cur = bytes;
        // A limit that is already lower than bytes is left alone, and applied_ stays false so that
        // the test can skip.
        applied_ = (old_.rlim_cur == RLIM_INFINITY || old_.rlim_cur >= bytes) &&
                   setrlimit(RLIMIT_FSIZE, &tight) == 0;
    }
    ~FileSizeLimit() { Lift(); }
    bool Applied() const { return applied_; }
    void Lift() {
        // Lets a test lift the limit early: the destructor's call then finds applied_ false and
        // does nothing.
        if (!applied_)
            return;
        // The limit goes first. With the old handler back while the limit still held, a large
        // write could kill the process.
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, handler_);
        applied_ = false;
    }

  private:
    rlimit old_{};
    void (*handler_)(int) = nullptr;
    bool applied_ = false;
};

// A full disk at start: SQLite cannot make the 32 KiB -shm it needs to read a WAL store, but the
// save itself reads. The player's progress is there, and saving resumes once there is room.
TEST_F(SqliteStoreTest, ASaveThatCannotBeWrittenAtStartIsReadAndWrittenLater) {
    {
        auto store = OpenStore();
        store->SetInt("level", 3);
        store->SetString("seeds", "1234");
        ASSERT_TRUE(store->Flush());
    }
    // The limit can only stop SQLite from making this file if it is not there yet. A left-over one
    // would let the store open normally.
    ASSERT_FALSE(fs::exists(dir_.Path() / "save.sqlite3-shm"));
    // 16 KiB is below the 32 KiB that -shm needs. The limit affects writes only, so the save can
    // still be read.
    FileSizeLimit full(16 * 1024);
    if (!full.Applied())
        GTEST_SKIP() << "a file-size limit cannot be set here";

    auto store = OpenStore();
    EXPECT_EQ(store->GetInt("level", 0), 3) << AllLines(log_);
    EXPECT_EQ(store->GetString("seeds", ""), "1234");
    EXPECT_FALSE(store->IsOnDisk());
    EXPECT_FALSE(store->CanSave());
    EXPECT_EQ(CountLines(log_, "cannot write to"), 1) << AllLines(log_);

    store->SetInt("level", 4);
    EXPECT_FALSE(store->Flush());
    EXPECT_FALSE(store->Flush());
    EXPECT_EQ(CountLines(log_, "flush failed"), 1) << AllLines(log_);
    EXPECT_FALSE(store->CanSave());

    full.Lift();
    // The same store object recovers without being reopened, and the level 4 set during the outage
    // is written now.
    EXPECT_TRUE(store->Flush()) << AllLines(log_);
    EXPECT_TRUE(store->CanSave());
    EXPECT_EQ(CountLines(log_, "saving works again"), 1) << AllLines(log_);
    store.reset();
    Log reopenLog;
    auto reopened = SqliteStore::Open(dir_.Path(), reopenLog);
    EXPECT_EQ(reopened->GetInt("level", 0), 4);
    EXPECT_EQ(reopened->GetString("seeds", ""), "1234");
    EXPECT_TRUE(reopenLog.Lines().empty()) << AllLines(reopenLog);
    for (const auto& name : DirNames(dir_.Path()))
        EXPECT_EQ(name.find("corrupt"), name.npos);
}

TEST_F(SqliteStoreTest, TwoCopiesOfTheGameShareADirectoryWithoutDamage) {
    Log logB;
    auto a = OpenStore();
    auto b = SqliteStore::Open(dir_.Path(), logB);
    ASSERT_TRUE(a->IsOnDisk());
    ASSERT_TRUE(b->IsOnDisk());
    for (int i = 0; i < 50; ++i) {
        a->SetInt("level", i);
        a->SetInt("a only", i);
        EXPECT_TRUE(a->Flush());
        // b flushes after a in each round, so the last value of level is b's 1000 + 49 = 1049,
        // while "a only" and "b only" end at 49 and are touched by one copy each.
        b->SetInt("level", 1000 + i);
        b->SetString("b only", std::to_string(i));
        EXPECT_TRUE(b->Flush());
    }

    // The other copy is in the middle of its own commit: this copy's flush gives up quickly,
    // says so once, and succeeds later; a copy started meanwhile still reads the save.
    RawDb other(File());
    other.Exec("BEGIN IMMEDIATE");
    other.Exec("INSERT INTO entries VALUES ('uncommitted', 1)");
    // Only this key changes. a last wrote level 49 itself, so its later flush must write changed
    // keys alone, or it would put 49 over b's 1049, which is checked again after the reopen.
    a->SetInt("a only", 99);
    EXPECT_FALSE(a->Flush());
    EXPECT_FALSE(a->Flush());
    EXPECT_EQ(CountLines(log_, "flush failed"), 1) << AllLines(log_);
    Log logC;
    auto c = SqliteStore::Open(dir_.Path(), logC);
    EXPECT_TRUE(c->IsOnDisk()) << AllLines(logC);
    // A WAL reader is not blocked by the open write transaction and sees the last committed state,
    // without the 'uncommitted' row.
    EXPECT_EQ(c->GetInt("level", 0), 1049);
    EXPECT_FALSE(c->HasKey("uncommitted"));
    other.Exec("ROLLBACK");
    EXPECT_TRUE(a->Flush());

    a.reset();
    b.reset();
    c.reset();
    Log reopenLog;
    auto reopened = SqliteStore::Open(dir_.Path(), reopenLog);
    EXPECT_EQ(reopened->GetInt("level", 0), 1049);
    EXPECT_EQ(reopened->GetInt("a only", 0), 99);
    EXPECT_EQ(reopened->GetString("b only", ""), "49");
    EXPECT_EQ(other.Scalar("PRAGMA integrity_check"), "ok");
    for (const auto& name : DirNames(dir_.Path()))
        EXPECT_EQ(name.find("corrupt"), name.npos);
}

}  // namespace
}  // namespace engine
