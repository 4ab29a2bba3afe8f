/*
 * Drives a spawned program over pipes from the caller's own thread. Start sets up the pipes,
 * environment and process group; Pump reads whatever is ready and passes it to Take, which cuts it
 * into lines; ReadLine and Wait call Pump until their deadline. Output moves only inside those
 * calls, so Lines shows nothing newer than the last of them. Both output pipes are polled
 * together, so a child that fills one is not stuck while the caller waits on the other. Once Wait
 * has reaped the child, status_ holds the result and Signal does nothing.
 */
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

extern char** environ;

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

// Clamped at zero because poll takes a negative timeout as "wait for ever".
int MillisecondsUntil(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, left.count()));
}

// Follows the shell's convention: an exit code is returned as it is, and death by SIGKILL (9)
// gives 137.
int DecodeStatus(int status) {
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace

std::unique_ptr<ChildProcess> ChildProcess::Start(const Options& options, std::string& error) {
    if (options.args.empty()) {
        error = "no program given";
        return nullptr;
    }
    std::unique_ptr<ChildProcess> child(new ChildProcess());
    int in[2] = {-1, -1}, out[2] = {-1, -1}, err[2] = {-1, -1};
    // O_CLOEXEC keeps these descriptors out of every spawned program; the dup2 copies on 0, 1 and
    // 2 do not carry the flag. A child that inherited the write end of its own stdin would never
    // see it end after CloseStdin.
    if ((options.pipeStdin && pipe2(in, O_CLOEXEC) != 0) || pipe2(out, O_CLOEXEC) != 0 ||
        pipe2(err, O_CLOEXEC) != 0) {
        error = std::string("pipe: ") + std::strerror(errno);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) {
            if (fd >= 0)
                close(fd);
        }
        return nullptr;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (options.pipeStdin) {
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    } else {
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    }
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);

    // The map gives each name one value, with the entries of options.env replacing inherited ones.
    // An empty value sets the variable to empty, it does not remove it. Splitting at the first '='
    // keeps later ones: "A=b=c" becomes "A" and "b=c".
    std::map<std::string, std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const size_t eq = entry.find('=');
        if (eq != std::string::npos)
            env[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& [key, value] : options.env)
        env[key] = value;
    std::vector<std::string> envStrings;
    for (const auto& [key, value] : env)
        envStrings.push_back(key + "=" + value);
    // These point into envStrings and args, so they are taken only once those vectors have stopped
    // growing; a reallocation would leave the pointers dangling.
    std::vector<char*> envp, argv;
    for (std::string& s : envStrings)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = options.args;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    // A process group of its own, so that whatever it forks goes with it (see the destructor).
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 means a new group whose id is the child's own pid, which is what lets the destructor
    // signal it as -pid_.
    posix_spawnattr_setpgroup(&attributes, 0);
    const int rc =
        posix_spawnp(&child->pid_, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to drop the child's ends: with out[1] or err[1] still open here, read would
    // never report the end of the stream and Wait would run to its deadline.
    for (int fd : {in[0], out[1], err[1]}) {
        if (fd >= 0)
            close(fd);
    }
    if (rc != 0) {
        error = "cannot start " + options.args[0] + ": " + std::strerror(rc);
        for (int fd : {in[1], out[0], err[0]}) {
            if (fd >= 0)
                close(fd);
        }
        child->pid_ = -1;
        return nullptr;
    }
    child->stdin_ = in[1];
    child->out_[0] = out[0];
    child->out_[1] = err[0];
    return child;
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0) {
        // The whole group: a child stuck half way through its own fork must not outlive the test.
        kill(-pid_, SIGKILL);
    }
    // Reaps the child so that no zombie is left. The kill above comes first, or this waitpid,
    // which has no timeout, could block on a running program.
    if (pid_ > 0 && !status_) {
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    for (int fd : {stdin_, out_[0], out_[1]}) {
        if (fd >= 0)
            close(fd);
    }
}

bool ChildProcess::WriteLine(std::string_view line) {
    if (stdin_ < 0)
        return false;
    std::string text(line);
    text += '\n';
    size_t done = 0;
    // A pipe may accept only part of the text, so the loop goes on from what was written and
    // retries after an interrupted call.
    while (done < text.size()) {
        const ssize_t n = write(stdin_, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

void ChildProcess::CloseStdin() {
    if (stdin_ >= 0)
        close(stdin_);
    stdin_ = -1;
}

void ChildProcess::CloseStdout() {
    if (out_[0] >= 0)
        close(out_[0]);
    out_[0] = -1;
}

// Keeps an unfinished line in partial_ until its newline comes: "ab\ncd" stores "ab" and holds
// "cd", and a following "e\n" then stores "cde".
void ChildProcess::Take(Stream stream, const char* data, size_t n) {
    const int s = static_cast<int>(stream);
    partial_[s].append(data, n);
    size_t nl;
    while ((nl = partial_[s].find('\n')) != std::string::npos) {
        lines_[s].push_back(partial_[s].substr(0, nl));
        partial_[s].erase(0, nl + 1);
    }
}

// Does one poll and at most one read per ready stream, since a second read could block. False
// means that nothing is open, the time ran out or poll failed; the callers ignore it and check the
// streams and the clock themselves.
bool ChildProcess::Pump(Clock::time_point deadline) {
    pollfd fds[2];
    int count = 0;
    for (int s = 0; s < 2; ++s) {
        if (out_[s] >= 0)
            fds[count++] = {out_[s], POLLIN, 0};
    }
    if (count == 0)
        return false;
    const int ready = poll(fds, static_cast<nfds_t>(count), MillisecondsUntil(deadline));
    if (ready <= 0)
        return ready < 0 && errno == EINTR;
    for (int i = 0; i < count; ++i) {
        // POLLHUP counts as ready because a pipe whose writer has gone may report it without
        // POLLIN; the read then returns 0 and the stream is closed.
        if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        // Only open streams are in fds, so i is not the stream number: with stdout closed, fds[0]
        // is stderr.
        const int s = fds[i].fd == out_[0] ? 0 : 1;
        char buffer[4096];
        const ssize_t n = read(out_[s], buffer, sizeof buffer);
        if (n > 0) {
            Take(static_cast<Stream>(s), buffer, static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            close(out_[s]);
            out_[s] = -1;
            if (!partial_[s].empty()) {  // a last line without its newline
                lines_[s].push_back(partial_[s]);
                partial_[s].clear();
            }
        }
    }
    return true;
}

std::optional<std::string> ChildProcess::ReadLine(Stream stream,
                                                  std::chrono::milliseconds timeout) {
    const int s = static_cast<int>(stream);
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        // Stored lines are handed out before the deadline is looked at, so a timeout of 0ms still
        // goes through everything already read.
        if (consumed_[s] < lines_[s].size())
            return lines_[s][consumed_[s]++];
        if (out_[s] < 0 || Clock::now() >= deadline)
            return std::nullopt;
        Pump(deadline);
    }
}

// Lines passed over on the way count as consumed: a later ReadLine or WaitForLine does not return
// them, though Lines still has them.
std::optional<std::string> ChildProcess::WaitForLine(Stream stream, std::string_view needle,
                                                     std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (auto line = ReadLine(stream, std::chrono::duration_cast<std::chrono::milliseconds>(
                                            deadline - Clock::now()))) {
        if (line->find(needle) != std::string::npos)
            return line;
    }
    return std::nullopt;
}

const std::vector<std::string>& ChildProcess::Lines(Stream stream) const {
    return lines_[static_cast<int>(stream)];
}

void ChildProcess::Signal(int signal) {
    // After the child is reaped its pid may belong to another process, hence the check of status_.
    if (pid_ > 0 && !status_)
        kill(pid_, signal);
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds timeout) {
    if (status_)
        return status_;
    const auto deadline = Clock::now() + timeout;
    // The output is drained before the exit is awaited, as a child blocked on a full pipe would
    // never exit. A stream shut by CloseStdout counts as ended. After a nullopt the child is left
    // running and Wait can be called again.
    while (out_[0] >= 0 || out_[1] >= 0) {
        if (Clock::now() >= deadline)
            return std::nullopt;
        Pump(deadline);
    }
    // The output has ended, so the process is on its way out; wait for it within the deadline.
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
    // A pidfd becomes readable when the process ends, which gives the wait a timeout that waitpid
    // lacks.
    if (pidfd >= 0) {
        pollfd p{pidfd, POLLIN, 0};
        const int ready = poll(&p, 1, MillisecondsUntil(deadline));
        close(pidfd);
        if (ready == 0)
            return std::nullopt;
    }
    int status = 0;
    if (waitpid(pid_, &status, 0) != pid_)
        return std::nullopt;
    status_ = DecodeStatus(status);
    return status_;
}

std::optional<int> RunToEnd(const ChildProcess::Options& options, std::string* out,
                            std::chrono::milliseconds timeout) {
    std::string error;
    auto child = ChildProcess::Start(options, error);
    if (!child) {
        if (out)
            *out = error;
        return std::nullopt;
    }
    const auto status = child->Wait(timeout);
    // Filled on a timeout too, with what was read by then. All of stdout comes before stderr,
    // whatever order they were written in.
    if (out) {
        out->clear();
        for (auto stream : {ChildProcess::Stream::Out, ChildProcess::Stream::Err}) {
            for (const std::string& line : child->Lines(stream))
                *out += line + "\n";
        }
    }
    return status;
}

std::string ErrText(const ChildProcess& child, size_t lastLines) {
    const auto& lines = child.Lines(ChildProcess::Stream::Err);
    std::string out;
    // With 10 lines and lastLines 3 this starts at index 7; the comparison keeps the unsigned
    // subtraction from wrapping when there are fewer lines.
    for (size_t i = lines.size() > lastLines ? lines.size() - lastLines : 0; i < lines.size(); ++i)
        out += "  " + lines[i] + "\n";
    return out;
}

}  // namespace e2e
