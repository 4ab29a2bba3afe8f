/*
 * Claims a data folder by taking an exclusive flock on a lock file inside it. Claim opens the
 * file, tries the lock without waiting and reports the outcome; the returned object owns the
 * descriptor, and destroying it gives the claim up.
 */
#include "platform/save_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

std::unique_ptr<SaveLock> SaveLock::Claim(const std::filesystem::path& dataDir, Outcome& outcome,
                                          std::string& message) {
    const std::filesystem::path file = dataDir / kFileName;
    // Close-on-exec, since a child program that inherited the descriptor could keep the lock after
    // the game has exited.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    // Kept before the retry can overwrite errno, so the message tells why the first open failed.
    const int openError = errno;
    // A read-only folder cannot take a new lock file, but a lock on one that is there still
    // keeps two copies apart.
    if (fd < 0 && (errno == EROFS || errno == EACCES || errno == ENOSPC || errno == EDQUOT))
        fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        outcome = Outcome::Unavailable;
        message = "cannot make " + file.string() + " (" + std::strerror(openError) +
                  "); nothing keeps a second copy of the game off this save";
        return nullptr;
    }
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            outcome = Outcome::HeldByAnother;
            message =
                "another copy of the game is already running on the save in " + dataDir.string();
        } else {
            outcome = Outcome::Unavailable;
            message = "cannot lock " + file.string() + " (" + std::strerror(error) +
                      "); nothing keeps a second copy of the game off this save";
        }
        return nullptr;
    }
    outcome = Outcome::Claimed;
    message.clear();
    return std::unique_ptr<SaveLock>(new SaveLock(fd));
}

// Closing the descriptor drops the lock. The file stays behind, so its presence alone does not
// mean the save is claimed.
SaveLock::~SaveLock() {
    ::close(fd_);
}

}  // namespace engine
