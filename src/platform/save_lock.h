#pragma once
// One save, one owner: a copy of the game claims its data folder before it opens the save, and
// a second copy started on the same folder is refused instead of playing on beside the first
// (each would save its own state over the other's).
//
// On the desktop the claim is an advisory lock (flock) on DATA_DIR/save.lock, held for the
// life of the claim and let go by the system when the process ends, however it ends. Another
// platform may claim through its own lock behind the same call. Claiming costs one open and one
// lock call; it never waits.

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class SaveLock {
  public:
    static constexpr const char* kFileName = "save.lock";

    enum class Outcome {
        Claimed,        // this copy owns the save
        HeldByAnother,  // another running copy owns it: do not open the save
        Unavailable,    // no lock can be had here (a read-only folder): the save is not shared
    };

    // Claims `dataDir` (which must exist). `message` says what happened when it was not
    // Claimed, in one line.
    static std::unique_ptr<SaveLock> Claim(const std::filesystem::path& dataDir, Outcome& outcome,
                                           std::string& message);

    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

  private:
    explicit SaveLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace engine
