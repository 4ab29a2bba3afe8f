#pragma once
// A program run as a child process for end-to-end tests: its standard output and error are read
// line by line (each kept whole, so a test can look back at everything), its standard input can
// be written (for the automation protocol), and it can be signalled and waited for. Every wait
// has a deadline; nothing sleeps. The child runs in a process group of its own, and the whole
// group is killed when the object goes (so nothing it started outlives the test).

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace e2e {

using namespace std::chrono_literals;

class ChildProcess {
  public:
    enum class Stream { Out, Err };

    struct Options {
        std::vector<std::string> args;  // args[0] is the program (a path, or looked up in PATH)
        std::vector<std::pair<std::string, std::string>> env;  // added to this process's
        bool pipeStdin = false;                                // else the child reads /dev/null
    };

    // Null with `error` set when the program cannot be started.
    static std::unique_ptr<ChildProcess> Start(const Options& options, std::string& error);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return pid_; }

    bool WriteLine(std::string_view line);
    void CloseStdin();
    // Stops reading the child's standard output, closing this end of its pipe: the child's
    // next write to it fails (a reader that went away).
    void CloseStdout();

    // The next whole line of `stream` (without its newline), or nullopt at the deadline or
    // when the stream has ended. Lines of the other stream that arrive meanwhile are kept.
    std::optional<std::string> ReadLine(Stream stream, std::chrono::milliseconds timeout = 10s);
    // Reads `stream` until a line containing `needle` arrives; that line, or nullopt.
    std::optional<std::string> WaitForLine(Stream stream, std::string_view needle,
                                           std::chrono::milliseconds timeout = 10s);
    // Every line of `stream` read so far.
    const std::vector<std::string>& Lines(Stream stream) const;

    void Signal(int signal);
    // The exit status (or 128 + the signal that ended it), or nullopt if it is still running at
    // the deadline. Reads (and keeps) the remaining output while it waits.
    std::optional<int> Wait(std::chrono::milliseconds timeout = 10s);

  private:
    ChildProcess() = default;
    // Reads whatever is ready on the open streams, waiting at most until `deadline`.
    bool Pump(std::chrono::steady_clock::time_point deadline);
    void Take(Stream stream, const char* data, size_t n);

    pid_t pid_ = -1;
    int stdin_ = -1;
    int out_[2] = {-1, -1};  // read ends of stdout, stderr
    std::string partial_[2];
    std::vector<std::string> lines_[2];
    size_t consumed_[2] = {0, 0};  // lines handed out by ReadLine
    std::optional<int> status_;
};

// Runs a program to its end and returns its exit status (nullopt on timeout or if it cannot
// start); its output goes to `out` when given.
std::optional<int> RunToEnd(const ChildProcess::Options& options, std::string* out = nullptr,
                            std::chrono::milliseconds timeout = 20s);

// The child's standard error read so far, for a failure message: its last `lastLines` lines
// (all of them by default), each indented and on a line of its own.
std::string ErrText(const ChildProcess& child,
                    size_t lastLines = std::numeric_limits<size_t>::max());

}  // namespace e2e
