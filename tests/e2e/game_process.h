#pragma once
// The game as a child process for end-to-end tests: started headless with --automation on a data
// directory of the test's own, one protocol command at a time with its one-line JSON reply, the
// controls found by their handler or their text, and the save file read back (or written) with
// SQLite directly, beside the game rather than through it; also the size of a screenshot it wrote.
//
// Every wait has the deadline of ChildProcess; nothing sleeps. A game still running when its
// GameProcess goes is killed.

#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "child_process.h"

namespace e2e {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Built with AddressSanitizer (the `make test` sanitizer build): the game under test is the
// sanitized one of the same build folder, several times slower, so the long runs play less.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif
#else
inline constexpr bool kSanitized = false;
#endif

// A fresh folder for one test's saves, removed afterwards.
class ScratchDir {
  public:
    explicit ScratchDir(const char* stem = "hm-e2e") {
        std::string pattern =
            (fs::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
        path_ = mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!path_.empty())
            fs::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const fs::path& Path() const { return path_; }

  private:
    fs::path path_;
};

inline fs::path SaveFile(const fs::path& dataDir) {
    return dataDir / "save.sqlite3";
}

// --- the save file, read and written beside the game -------------------------------------------

// One entry's value as SQLite holds it: an integer, a text, or (for a damaged file) anything
// else, kept as its text form.
using SaveValue = std::variant<int64_t, std::string>;
using SaveEntries = std::map<std::string, SaveValue>;

struct SqliteCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using SqliteHandle = std::unique_ptr<sqlite3, SqliteCloser>;

// Opens an existing file (never creates one). Read-write, so that a journal left by a killed game
// can be rolled forward as any reader would; null with `error` set when it cannot be opened.
inline SqliteHandle OpenSave(const fs::path& file, std::string& error) {
    sqlite3* raw = nullptr;
    const int code = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    SqliteHandle db(raw);
    if (code != SQLITE_OK) {
        error = file.string() + ": " + (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(code));
        return nullptr;
    }
    sqlite3_busy_timeout(db.get(), 2000);
    return db;
}

// "ok", or what PRAGMA integrity_check (or opening the file) found.
inline std::string IntegrityCheck(const fs::path& file) {
    std::string error;
    SqliteHandle db = OpenSave(file, error);
    if (!db)
        return error;
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db.get(), "PRAGMA integrity_check", -1, &raw, nullptr) != SQLITE_OK)
        return sqlite3_errmsg(db.get());
    std::string result;
    int code;
    while ((code = sqlite3_step(raw)) == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(raw, 0);
        result += (result.empty() ? "" : "; ") + std::string(text ? (const char*)text : "");
    }
    if (code != SQLITE_DONE)
        result += std::string(result.empty() ? "" : "; ") + sqlite3_errmsg(db.get());
    sqlite3_finalize(raw);
    return result;
}

// Every entry of the save's table, or nullopt with `error` set.
inline std::optional<SaveEntries> ReadSave(const fs::path& file, std::string& error) {
    SqliteHandle db = OpenSave(file, error);
    if (!db)
        return std::nullopt;
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db.get(), "SELECT key, value FROM entries", -1, &raw, nullptr) !=
        SQLITE_OK) {
        error = sqlite3_errmsg(db.get());
        return std::nullopt;
    }
    SaveEntries entries;
    int code;
    while ((code = sqlite3_step(raw)) == SQLITE_ROW) {
        const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        if (sqlite3_column_type(raw, 1) == SQLITE_INTEGER) {
            entries[key] = static_cast<int64_t>(sqlite3_column_int64(raw, 1));
        } else {
            const auto* text = sqlite3_column_text(raw, 1);
            entries[key] = std::string(text ? reinterpret_cast<const char*>(text) : "");
        }
    }
    if (code != SQLITE_DONE)
        error = sqlite3_errmsg(db.get());
    sqlite3_finalize(raw);
    if (code != SQLITE_DONE)
        return std::nullopt;
    return entries;
}

inline std::optional<int64_t> IntEntry(const SaveEntries& e, const std::string& key) {
    const auto it = e.find(key);
    if (it == e.end() || !std::holds_alternative<int64_t>(it->second))
        return std::nullopt;
    return std::get<int64_t>(it->second);
}

inline std::optional<std::string> TextEntry(const SaveEntries& e, const std::string& key) {
    const auto it = e.find(key);
    if (it == e.end() || !std::holds_alternative<std::string>(it->second))
        return std::nullopt;
    return std::get<std::string>(it->second);
}

// An amount entry as a number (the game writes them as decimal text); nullopt when missing or
// not a plain number.
inline std::optional<double> AmountEntry(const SaveEntries& e, const std::string& key) {
    const auto text = TextEntry(e, key);
    if (!text)
        return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(text->c_str(), &end);
    if (end == text->c_str() || *end != '\0')
        return std::nullopt;
    return v;
}

// Runs SQL on a new or existing file (the fixtures of a test); false with `error` set.
inline bool ExecSql(const fs::path& file, const std::string& sql, std::string& error) {
    sqlite3* raw = nullptr;
    const int code =
        sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    SqliteHandle db(raw);
    if (code != SQLITE_OK) {
        error = sqlite3_errstr(code);
        return false;
    }
    char* message = nullptr;
    if (sqlite3_exec(db.get(), sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        error = message ? message : "sqlite3_exec failed";
        sqlite3_free(message);
        return false;
    }
    return true;
}

// A save as the game makes it (its table, WAL journal), holding `entries`: values are bound,
// so any text or integer can be planted.
inline bool WriteSave(const fs::path& dataDir, const SaveEntries& entries, std::string& error) {
    fs::create_directories(dataDir);
    const fs::path file = SaveFile(dataDir);
    if (!ExecSql(file,
                 "PRAGMA journal_mode=WAL;"
                 "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, value ANY "
                 "NOT NULL) STRICT;",
                 error)) {
        return false;
    }
    std::string opened;
    SqliteHandle db = OpenSave(file, opened);
    if (!db) {
        error = opened;
        return false;
    }
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(db.get(), "INSERT OR REPLACE INTO entries (key, value) VALUES (?1, ?2)", -1,
                       &raw, nullptr);
    bool ok = raw != nullptr;
    for (auto it = entries.begin(); ok && it != entries.end(); ++it) {
        sqlite3_bind_text(raw, 1, it->first.c_str(), -1, SQLITE_TRANSIENT);
        if (const auto* n = std::get_if<int64_t>(&it->second)) {
            sqlite3_bind_int64(raw, 2, *n);
        } else {
            sqlite3_bind_text(raw, 2, std::get<std::string>(it->second).c_str(), -1,
                              SQLITE_TRANSIENT);
        }
        ok = sqlite3_step(raw) == SQLITE_DONE;
        sqlite3_reset(raw);
    }
    if (!ok)
        error = sqlite3_errmsg(db.get());
    sqlite3_finalize(raw);
    return ok;
}

// Pieces standing on the room's floor in a save, by item number: the map cells of the 5 x 5
// floor (rows and columns 2 to 6) that hold a piece.
inline std::vector<int64_t> FloorPiecesByItem(const SaveEntries& e) {
    std::vector<int64_t> pieces;
    for (int r = 2; r <= 6; ++r) {
        for (int c = 2; c <= 6; ++c) {
            const auto v = IntEntry(e, "furture" + std::to_string(r) + "," + std::to_string(c));
            if (!v || *v < 10)
                continue;
            const size_t item = static_cast<size_t>(*v / 10);
            if (item >= pieces.size())
                pieces.resize(item + 1, 0);
            ++pieces[item];
        }
    }
    return pieces;
}

// The owned counts in a save ("furnitureNum0" upward, a missing one read as 0), by item number.
inline std::vector<int64_t> OwnedByItem(const SaveEntries& e) {
    std::vector<int64_t> owned;
    for (const auto& [key, value] : e) {
        if (key.rfind("furnitureNum", 0) != 0 || !std::holds_alternative<int64_t>(value))
            continue;
        const std::string digits = key.substr(12);
        if (digits.empty() || digits.size() > 4 ||
            digits.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        const size_t item = std::stoul(digits);
        if (item >= owned.size())
            owned.resize(item + 1, 0);
        owned[item] = std::get<int64_t>(value);
    }
    return owned;
}

// Pieces of each item in the room and in hand: what only a purchase may change.
inline std::vector<int64_t> FurnitureTotals(std::vector<int64_t> onFloor,
                                            const std::vector<int64_t>& owned) {
    if (owned.size() > onFloor.size())
        onFloor.resize(owned.size(), 0);
    for (size_t i = 0; i < owned.size(); ++i)
        onFloor[i] += owned[i];
    return onFloor;
}

inline std::string Describe(const std::vector<int64_t>& v) {
    std::string s;
    for (int64_t n : v)
        s += (s.empty() ? "" : " ") + std::to_string(n);
    return s;
}

// --- the game's pictures ---------------------------------------------------------------------

// Width and height from a PNG file's header, or {0, 0}.
inline std::pair<int, int> PngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char h[24] = {};
    if (!in.read(reinterpret_cast<char*>(h), sizeof h) || h[1] != 'P' || h[2] != 'N')
        return {0, 0};
    auto be32 = [&](int o) { return (h[o] << 24) | (h[o + 1] << 16) | (h[o + 2] << 8) | h[o + 3]; };
    return {be32(16), be32(20)};
}

// --- the running game ----------------------------------------------------------------------

struct GameOptions {
    fs::path dataDir;
    uint64_t seed = 1;
    std::string scene;                   // empty: the game's first scene
    std::vector<std::string> extraArgs;  // after the usual ones
    std::vector<std::pair<std::string, std::string>> env;
    bool window = false;  // in a window (DISPLAY in env) rather than headless
    // A command line the game is started through, as its last arguments (a shell that sets a
    // limit or a mount first, then runs "$0" "$@"); empty: the game itself.
    std::vector<std::string> wrapper;
};

class GameProcess {
  public:
    using Stream = ChildProcess::Stream;

    // Null with `error` set when the program cannot be started.
    static std::unique_ptr<GameProcess> Start(const GameOptions& options, std::string& error) {
        ChildProcess::Options child;
        child.args = options.wrapper;
        child.args.insert(child.args.end(), {HM_GAME, options.window ? "--mute" : "--headless",
                                             "--automation", "--seed", std::to_string(options.seed),
                                             "--data-dir", options.dataDir.string()});
        if (!options.scene.empty()) {
            child.args.push_back("--scene");
            child.args.push_back(options.scene);
        }
        child.args.insert(child.args.end(), options.extraArgs.begin(), options.extraArgs.end());
        child.env = options.env;
        child.pipeStdin = true;
        std::unique_ptr<GameProcess> game(new GameProcess());
        game->child_ = ChildProcess::Start(child, error);
        if (!game->child_)
            return nullptr;
        return game;
    }

    ChildProcess& Child() { return *child_; }
    pid_t Pid() const { return child_->Pid(); }

    // Called from then on with every command sent and the reply Do returns for it.
    using ReplyWatcher = std::function<void(const std::string& command, const Json& reply)>;
    void WatchReplies(ReplyWatcher watcher) { watcher_ = std::move(watcher); }

    // One command and its reply; {"ok": false, "error": ...} when the game gave none in time
    // (its input closed, it died, or it hung). A reply of "ok": false is returned as it is.
    Json Do(const std::string& command, std::chrono::milliseconds timeout = 60s) {
        Json reply = Exchange(command, timeout);
        if (watcher_)
            watcher_(command, reply);
        return reply;
    }

    // The frame count and scene of the last reply that carried them.
    int64_t Frame() const { return frame_; }
    const std::string& Scene() const { return scene_; }

    Json Step(int frames) { return Do("step " + std::to_string(frames)); }
    Json TapAt(double x, double y) { return Do("tap " + Number(x) + " " + Number(y)); }
    Json Pointer(const char* kind, double x, double y) {
        return Do(std::string(kind) + " " + Number(x) + " " + Number(y));
    }

    Json Ui() { return Listing("ui"); }
    Json Objects() { return Listing("objects"); }
    Json State() {
        Json reply = Do("state");
        return reply.value("state", Json());
    }
    // The developer log lines since the last call (all of them are also kept in AllLog).
    std::vector<std::string> TakeLog() {
        const Json reply = Do("log");
        std::vector<std::string> lines;
        if (reply.contains("log")) {
            for (const Json& l : reply["log"])
                lines.push_back(l.get<std::string>());
        }
        allLog_.insert(allLog_.end(), lines.begin(), lines.end());
        return lines;
    }
    const std::vector<std::string>& AllLog() const { return allLog_; }
    Json Sounds() { return Listing("sounds"); }

    // The first UI element in view whose `key` ("handler", "text", "name") is `value`, or null.
    Json FindUi(const std::string& key, const std::string& value) {
        return FindIn(Ui(), key, value);
    }
    // The first active world object whose `key` ("handler", "name", "tag") is `value`, or null.
    Json FindObject(const std::string& key, const std::string& value) {
        return FindIn(Objects(), key, value);
    }
    static Json FindIn(const Json& list, const std::string& key, const std::string& value) {
        for (const Json& e : list) {
            if (e.contains(key) && e[key].is_string() && e[key] == value)
                return e;
        }
        return nullptr;
    }

    // Taps the centre of an element as "ui" or "objects" listed it.
    Json TapCentre(const Json& element) {
        return TapAt(element["x"].get<double>(), element["y"].get<double>());
    }
    // Taps the centre of the UI element found by FindUi; false when there is none in view.
    bool TapUi(const std::string& key, const std::string& value) {
        const Json e = FindUi(key, value);
        if (e.is_null())
            return false;
        return TapCentre(e).value("ok", false);
    }
    bool TapButton(const std::string& handler) { return TapUi("handler", handler); }

    // Steps one frame at a time, at most `limit` frames, until `done()` holds.
    template <class Pred>
    bool StepUntil(int limit, Pred done) {
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            if (!Step(1).value("ok", false))
                return false;
        }
        return done();
    }

    // Waits (frames, not time) for the button bound to `handler` to be shown and take taps;
    // the button as "ui" listed it then, or null when it did not within `limit` frames.
    Json ReadyButton(const std::string& handler, int limit = 600) {
        Json button;
        const bool ready = StepUntil(limit, [&] {
            button = FindUi("handler", handler);
            return !button.is_null() && button["interactable"] == true;
        });
        return ready ? button : Json();
    }
    bool WaitForButton(const std::string& handler, int limit = 600) {
        return !ReadyButton(handler, limit).is_null();
    }

    // "quit", then the exit status.
    std::optional<int> Quit() {
        Do("quit");
        return child_->Wait(120s);
    }
    // SIGKILL, then the status (128 + 9).
    std::optional<int> Kill() {
        child_->Signal(SIGKILL);
        return child_->Wait(60s);
    }

    // Resident memory of the game, from /proc/<pid>/status, in kB.
    std::optional<long> ResidentKb() const {
        std::ifstream status("/proc/" + std::to_string(Pid()) + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("VmRSS:", 0) == 0)
                return std::stol(line.substr(6));
        }
        return std::nullopt;
    }

    // The game's standard error so far (its developer log and anything else), for messages.
    std::string ErrText(size_t lastLines = 30) const { return e2e::ErrText(*child_, lastLines); }

  private:
    GameProcess() = default;

    Json Exchange(const std::string& command, std::chrono::milliseconds timeout) {
        if (!child_->WriteLine(command))
            return Json{{"ok", false}, {"error", "the game's input is closed"}, {"lost", true}};
        const std::optional<std::string> line = child_->ReadLine(Stream::Out, timeout);
        if (!line)
            return Json{{"ok", false}, {"error", "no reply to " + command}, {"lost", true}};
        Json reply = Json::parse(*line, nullptr, false);
        if (reply.is_discarded())
            return Json{{"ok", false}, {"error", "not JSON: " + *line}};
        if (reply.contains("frame"))
            frame_ = reply["frame"].get<int64_t>();
        if (reply.contains("scene"))
            scene_ = reply["scene"].is_string() ? reply["scene"].get<std::string>() : "";
        return reply;
    }

    static std::string Number(double v) {
        std::ostringstream s;
        s.precision(9);
        s << v;
        return s.str();
    }

    Json Listing(const char* command) {
        Json reply = Do(command);
        return reply.contains(command) ? reply[command] : Json::array();
    }

    std::unique_ptr<ChildProcess> child_;
    ReplyWatcher watcher_;
    int64_t frame_ = 0;
    std::string scene_;
    std::vector<std::string> allLog_;
};

// From now on, every reply of `game` that is not "ok" fails the test, naming its command: for
// the scripted runs, where each command is one the game must take.
inline GameProcess::ReplyWatcher EveryReplyOk() {
    return [](const std::string& command, const Json& reply) {
        EXPECT_EQ(reply.value("ok", false), true) << command << ": " << reply.dump();
    };
}
inline void ExpectEveryReplyOk(GameProcess& game) {
    game.WatchReplies(EveryReplyOk());
}

inline bool Contains(const std::vector<std::string>& lines, const std::string& needle) {
    for (const std::string& l : lines) {
        if (l.find(needle) != std::string::npos)
            return true;
    }
    return false;
}

inline int CountLines(const std::vector<std::string>& lines, const std::string& exact) {
    int n = 0;
    for (const std::string& l : lines)
        n += l == exact ? 1 : 0;
    return n;
}

}  // namespace e2e
