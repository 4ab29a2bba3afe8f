#pragma once
// A private X display for window tests: an Xvfb server on a free display number (Xvfb picks it
// and reports it, so parallel tests never collide), and xdotool to find windows and click in
// them. The server stops with the object.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"

namespace e2e {

class VirtualDisplay {
  public:
    static constexpr const char* kScreen = "1600x1200x24";

    // Null with `error` set when Xvfb is missing or does not come up.
    static std::unique_ptr<VirtualDisplay> Start(std::string& error);
    ~VirtualDisplay();

    // ":N", for the DISPLAY of the programs under test.
    const std::string& Name() const { return name_; }

    // Starts a program on this display; `args` are the program and its arguments. The X and GL
    // libraries a window brings in keep a few allocations to the end (some from drivers already
    // unloaded by then, so no suppression can name them), so the sanitizer's leak check is off
    // for it; leak checking of the game's own code is left to the headless runs and the engine
    // tests. Null with `error` set when it cannot be started.
    std::unique_ptr<ChildProcess> StartProgram(std::vector<std::string> args,
                                               std::string& error) const;

    // The id of the first visible window of process `pid`, once it is mapped.
    std::optional<std::string> WaitForWindow(int pid, std::chrono::milliseconds timeout = 20s);
    // A left click at window pixel (x, y).
    bool Click(const std::string& window, int x, int y);
    // Runs xdotool with `args` on this display; its exit status.
    std::optional<int> Xdotool(const std::vector<std::string>& args, std::string* out = nullptr,
                               std::chrono::milliseconds timeout = 20s);

  private:
    VirtualDisplay() = default;
    std::unique_ptr<ChildProcess> server_;
    std::string name_;
};

}  // namespace e2e
