// The save survives the game being killed at any moment of a save.
//
// A forked child saves generation after generation: every entry of the state record and all 400
// cells of the room get the generation number, then the store is flushed and the generation
// reported to the parent through a pipe. The child is killed with SIGKILL at a seeded point: a
// counting VFS shim kills it just before its n-th write, sync, truncate, delete or shared-memory
// lock, so every step of a commit, of WAL recovery at open and of a checkpoint gets hit, and the
// same seed always kills at the same steps. After each kill the parent opens the store and
// checks that it is sound and holds one generation throughout: the last one reported, or the one
// whose flush was under way.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/sqlite_store.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 200;
// The parent relies on this count too: a killed child that reported fewer than this many
// generations is taken to have died with one still to finish.
constexpr int kGenerationsPerChild = 4;
constexpr unsigned kSeed = 20240611;

// Exit codes of a child that failed without being killed.
constexpr int kChildOpenFailed = 10;
constexpr int kChildFlushFailed = 11;

// Gives 5 + 7 + 400 = 412 keys, the cells spelled like "furture3,17". "level" has to stay in the
// list's company, since ReadGeneration takes its value as the one all others must match.
std::vector<std::string> IntKeys() {
    std::vector<std::string> keys = {"score", "level", "upgrade", "tutorial", "tutorialR"};
    for (int i = 0; i < 7; ++i)
        keys.push_back("furnitureNum" + std::to_string(i));
    for (int r = 0; r < 20; ++r) {
        for (int c = 0; c < 20; ++c)
            keys.push_back("furture" + std::to_string(r) + "," + std::to_string(c));
    }
    return keys;
}

const std::vector<std::string> kTextKeys = {"accumuSe", "seeds",    "amethyst", "topaz",
                                            "emerald",  "sapphire", "ruby",     "diamond"};

// Only sets the entries. The caller must call Flush afterwards, and that flush is what the test
// expects to land whole or not at all.
void WriteGeneration(SqliteStore& store, int generation) {
    static const std::vector<std::string> intKeys = IntKeys();
    for (const std::string& key : intKeys)
        store.SetInt(key, generation);
    for (const std::string& key : kTextKeys)
        store.SetString(key, std::to_string(generation));
}

// The generation every entry holds, or a message naming the first entry that disagrees.
struct Found {
    // Real generations start at 0, so -1 can stand for a missing "level". If every entry were
    // missing, the integers would all agree on -1, but the first text entry would read "missing"
    // instead of "-1" and be named as the mismatch.
    int generation = -1;
    std::string mismatch;
};

Found ReadGeneration(const SqliteStore& store) {
    Found found;
    found.generation = store.GetInt("level", -1);
    for (const std::string& key : IntKeys()) {
        const int value = store.GetInt(key, -1);
        if (value != found.generation) {
            found.mismatch = key + " = " + std::to_string(value);
            return found;
        }
    }
    for (const std::string& key : kTextKeys) {
        const std::string value = store.GetString(key, "missing");
        if (value != std::to_string(found.generation)) {
            found.mismatch = key + " = " + value;
            return found;
        }
    }
    return found;
}

// --- the counting VFS shim, installed in the child only -------------------------------------

struct ShimFile {
    // Must stay the first member: SQLite only holds a sqlite3_file pointer, and Real() casts that
    // same address back to ShimFile.
    sqlite3_file base;
    sqlite3_file* real;  // the real VFS's file, allocated right behind this struct
};

// These globals are filled in after the fork, so they change in the child's copy of memory alone
// and the parent keeps using the ordinary VFS.
sqlite3_vfs* gRealVfs = nullptr;
sqlite3_vfs gShimVfs;
sqlite3_io_methods gShimMethods;
int64_t gCalls = 0;
int64_t gKillAt = 0;  // 0: never

// Counts before comparing, so the first step is number 1 and a gKillAt of 0 never matches. SIGKILL
// cannot be caught, so no destructor or cleanup runs, and the operation about to be forwarded
// never happens. What was written earlier stays with the kernel: this models the death of the
// process, not a power cut.
void Step() {
    if (++gCalls == gKillAt)
        kill(getpid(), SIGKILL);
}

sqlite3_file* Real(sqlite3_file* file) {
    return reinterpret_cast<ShimFile*>(file)->real;
}

int ShimClose(sqlite3_file* f) {
    return Real(f)->pMethods->xClose(Real(f));
}
// Reads, size queries and the like are forwarded without a Step, because dying before one leaves
// the files just as dying before the next counted step would.
int ShimRead(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
    return Real(f)->pMethods->xRead(Real(f), out, amount, offset);
}
int ShimWrite(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    Step();
    return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
}
int ShimTruncate(sqlite3_file* f, sqlite3_int64 size) {
    Step();
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int ShimSync(sqlite3_file* f, int flags) {
    Step();
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int ShimFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int ShimLock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xLock(Real(f), level);
}
int ShimUnlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int ShimCheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int ShimFileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int ShimSectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int ShimDeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShimShmMap(sqlite3_file* f, int page, int pageSize, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), page, pageSize, extend, out);
}
// In WAL mode the shared index is changed through mapped memory, with no VFS call for each change.
// The locks taken and released around that work are therefore the points where it can be
// interrupted.
int ShimShmLock(sqlite3_file* f, int offset, int n, int flags) {
    Step();
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShimShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShimShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
int ShimFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
}
int ShimUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
    return Real(f)->pMethods->xUnfetch(Real(f), offset, page);
}

// SQLite allocates szOsFile bytes for the file, which hold the ShimFile and then the real VFS's
// own file at shim + 1. The real VFS is passed to its own xOpen, not the shim's copy.
int ShimOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* shim = reinterpret_cast<ShimFile*>(file);
    shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
    const int code = gRealVfs->xOpen(gRealVfs, name, shim->real, flags, outFlags);
    // SQLite calls xClose after a failed open if pMethods is set, so the shim mirrors the real
    // file: null stays null, and anything else gets the forwarding table.
    shim->base.pMethods = shim->real->pMethods != nullptr ? &gShimMethods : nullptr;
    return code;
}

int ShimDelete(sqlite3_vfs*, const char* name, int syncDir) {
    Step();
    return gRealVfs->xDelete(gRealVfs, name, syncDir);
}

// Must run before the store is opened, so that the steps of opening and recovery are counted as
// well. The default VFS is looked up before the shim is registered; afterwards the lookup would
// return the shim itself.
void InstallShim(int64_t killAt) {
    gKillAt = killAt;
    gCalls = 0;
    gRealVfs = sqlite3_vfs_find(nullptr);
    // Copying the whole struct keeps the real VFS's other entries; just the name, the file size,
    // open and delete are replaced.
    gShimVfs = *gRealVfs;
    gShimVfs.pNext = nullptr;
    gShimVfs.zName = "crashpoint";
    gShimVfs.szOsFile = static_cast<int>(sizeof(ShimFile)) + gRealVfs->szOsFile;
    gShimVfs.xOpen = ShimOpen;
    gShimVfs.xDelete = ShimDelete;
    // Version 3 tells SQLite that the shared-memory methods and xFetch/xUnfetch are present. The
    // shims forward without checking, so the real file's table must provide them too.
    gShimMethods = sqlite3_io_methods{3,
                                      ShimClose,
                                      ShimRead,
                                      ShimWrite,
                                      ShimTruncate,
                                      ShimSync,
                                      ShimFileSize,
                                      ShimLock,
                                      ShimUnlock,
                                      ShimCheckReservedLock,
                                      ShimFileControl,
                                      ShimSectorSize,
                                      ShimDeviceCharacteristics,
                                      ShimShmMap,
                                      ShimShmLock,
                                      ShimShmBarrier,
                                      ShimShmUnmap,
                                      ShimFetch,
                                      ShimUnfetch};
    // The 1 makes the shim the default VFS, so a store opened without naming a VFS goes through
    // it.
    sqlite3_vfs_register(&gShimVfs, 1);
}

// --- one child run --------------------------------------------------------------------------

struct ChildRun {
    std::vector<int64_t> reported;  // generations whose flush returned true
    // Stays -1 unless the child reached its final message.
    int64_t calls = -1;             // counted steps, when the child was not killed
    int status = 0;
};

// Every way out is _exit, which runs neither the destructors nor the exit handlers and buffered
// output inherited from the parent's test run. The store is therefore never closed in an orderly
// way, even when no kill comes.
[[noreturn]] void ChildMain(const fs::path& dir, int startGeneration, int64_t killAt, int out) {
    InstallShim(killAt);
    Log log;
    auto store = SqliteStore::Open(dir, log);
    if (!store->IsOnDisk() || !log.Lines().empty())
        _exit(kChildOpenFailed);
    for (int g = startGeneration + 1; g <= startGeneration + kGenerationsPerChild; ++g) {
        WriteGeneration(*store, g);
        // The report must follow a successful flush: a reported generation is one the parent
        // insists on finding. A kill after the commit but before Flush returns leaves a generation
        // saved yet unreported.
        if (!store->Flush())
            _exit(kChildFlushFailed);
        const int64_t message = g;
        if (write(out, &message, sizeof message) != sizeof message)
            _exit(12);
    }
    // The step count is sent negated to tell it from generations, which are at least 1 here.
    const int64_t message = -gCalls;
    if (write(out, &message, sizeof message) != sizeof message)
        _exit(12);
    _exit(0);
}

// Forks a child, collects its messages until the pipe closes, then reaps it. What the child wrote
// before being killed can still be read from the pipe.
ChildRun RunChild(const fs::path& dir, int startGeneration, int64_t killAt) {
    ChildRun run;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        ADD_FAILURE() << "pipe failed";
        return run;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        ChildMain(dir, startGeneration, killAt, pipeFds[1]);
    }
    // The parent has to close its own write end, or the read below would never see the end of the
    // pipe once the child is gone.
    close(pipeFds[1]);
    int64_t message = 0;
    while (read(pipeFds[0], &message, sizeof message) == sizeof message) {
        if (message > 0) {
            run.reported.push_back(message);
        } else {
            run.calls = -message;
        }
    }
    close(pipeFds[0]);
    EXPECT_EQ(waitpid(pid, &run.status, 0), pid);
    return run;
}

bool KilledBySigkill(int status) {
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}
bool ExitedCleanly(int status) {
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Returns "ok" for a sound database, otherwise the first problem found or SQLite's error message.
// Without the CREATE flag a missing file gives "cannot open" instead of a new, empty database.
std::string IntegrityCheck(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string out = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            // The text belongs to the statement, so it is copied into the string before the
            // finalize below.
            out = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        } else {
            out = sqlite3_errmsg(db);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close_v2(db);
    return out;
}

class TempDir {
  public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "hm-store-crash-XXXXXX").string();
        // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
        EXPECT_NE(mkdtemp(pattern.data()), nullptr);
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }

  private:
    fs::path path_;
};

TEST(SqliteStoreCrashTest, AKillAtAnyMomentKeepsOneWholeGeneration) {
    TempDir dir;
    {
        // The block closes the store before the first fork, as an SQLite connection must not be
        // carried into a child process.
        Log log;
        auto store = SqliteStore::Open(dir.Path(), log);
        WriteGeneration(*store, 0);
        ASSERT_TRUE(store->Flush());
    }

    // How many steps a child takes when nobody kills it: the range the kill points come from.
    ChildRun calibration = RunChild(dir.Path(), 0, 0);
    ASSERT_TRUE(ExitedCleanly(calibration.status)) << calibration.status;
    // Also shows that the store really goes through the shim; otherwise no step would be counted.
    ASSERT_GT(calibration.calls, 0);
    // The calibration run saved its generations for real, so the rounds start from 4, not 0.
    int generation = kGenerationsPerChild;

    std::mt19937_64 random(kSeed);
    std::uniform_int_distribution<int64_t> killPoint(1, calibration.calls);
    int diedBeforeCommit = 0, diedAfterCommit = 0;
    for (int round = 0; round < kRounds; ++round) {
        const int64_t killAt = killPoint(random);
        const ChildRun run = RunChild(dir.Path(), generation, killAt);
        SCOPED_TRACE("round " + std::to_string(round) + ", killed at step " +
                     std::to_string(killAt));
        // A later child may need fewer steps than the calibration run did. Its kill point is then
        // never reached and it exits normally, which is accepted.
        ASSERT_TRUE(KilledBySigkill(run.status) || ExitedCleanly(run.status))
            << "child status " << run.status;
        for (size_t i = 0; i < run.reported.size(); ++i) {
            ASSERT_EQ(run.reported[i], generation + 1 + static_cast<int64_t>(i));
        }
        // Starting from 4 with reports 5 and 6, lastReported is 6. As 6 < 8, a killed child was
        // still at work, and the store may hold 6 or 7. A kill while opening counts here too, with
        // no reports and lastReported still 4.
        const int lastReported = generation + static_cast<int>(run.reported.size());
        const bool flushUnderWay =
            KilledBySigkill(run.status) && lastReported < generation + kGenerationsPerChild;

        Log log;
        auto store = SqliteStore::Open(dir.Path(), log);
        ASSERT_TRUE(store->IsOnDisk());
        ASSERT_TRUE(log.Lines().empty()) << log.Lines().front();
        const Found found = ReadGeneration(*store);
        // Closed before the file is checked through a separate connection and before the next
        // round forks.
        store.reset();
        ASSERT_EQ(found.mismatch, "") << "a mix of flushes; level = " << found.generation;
        if (flushUnderWay && found.generation == lastReported + 1) {
            ++diedAfterCommit;
        } else {
            // Without unfinished work there is no leeway: the store must hold exactly the last
            // reported generation.
            ASSERT_EQ(found.generation, lastReported);
            diedBeforeCommit += flushUnderWay;
        }
        ASSERT_EQ(IntegrityCheck(dir.Path() / SqliteStore::kFileName), "ok");
        for (const auto& item : fs::directory_iterator(dir.Path())) {
            ASSERT_EQ(item.path().filename().string().find("corrupt"), std::string::npos);
        }
        // Continues from what the store holds, not from the last report. If 7 was saved but
        // unreported, starting again from 6 would write 7 over 7, and a flush that landed would
        // look the same as one that did not.
        generation = found.generation;
    }
    // The seed must reach both sides of the commit point, or the test proves little.
    EXPECT_GT(diedBeforeCommit, 0);
    EXPECT_GT(diedAfterCommit, 0);
    RecordProperty("died_before_commit", diedBeforeCommit);
    RecordProperty("died_after_commit", diedAfterCommit);
}

}  // namespace
}  // namespace engine
