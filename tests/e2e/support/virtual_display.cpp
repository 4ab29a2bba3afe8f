/*
 * Keeps an Xvfb server running for the life of the object and points programs at it through
 * DISPLAY. Start learns the display's name, which StartProgram and Xdotool then put in the
 * environment of what they run. WaitForWindow finds the window id that Click needs, each through
 * an xdotool process of its own. Programs started here belong to the caller, and their display
 * goes when this object does.
 */
#include "virtual_display.h"

#include <signal.h>

#include <cstdlib>
#include <sstream>
#include <utility>

namespace e2e {

std::unique_ptr<VirtualDisplay> VirtualDisplay::Start(std::string& error) {
    std::unique_ptr<VirtualDisplay> display(new VirtualDisplay());
    // -displayfd 1: Xvfb chooses a free display and writes its number on standard output once
    // it accepts connections.
    ChildProcess::Options options;
    options.args = {"Xvfb",  "-displayfd", "1",   "-screen", "0",
                    kScreen, "-nolisten",  "tcp", "-noreset"};
    display->server_ = ChildProcess::Start(options, error);
    if (!display->server_) {
        error += " (Xvfb comes with the xvfb package; make test installs it)";
        return nullptr;
    }
    const auto number = display->server_->ReadLine(ChildProcess::Stream::Out, 20s);
    if (!number || number->empty()) {
        error = "Xvfb did not report a display";
        // ReadLine collects stderr as well while it waits, so the server's own messages are at
        // hand here.
        for (const auto& line : display->server_->Lines(ChildProcess::Stream::Err)) {
            error += "\n  " + line;
        }
        return nullptr;
    }
    // A reported "99" becomes the display name ":99".
    display->name_ = ":" + *number;
    return display;
}

VirtualDisplay::~VirtualDisplay() {
    if (server_) {
        // SIGTERM lets Xvfb remove its lock file and socket; if it has not ended after the wait,
        // the ChildProcess destructor kills it.
        server_->Signal(SIGTERM);
        server_->Wait(10s);
    }
}

std::unique_ptr<ChildProcess> VirtualDisplay::StartProgram(std::vector<std::string> args,
                                                           std::string& error) const {
    const char* inherited = std::getenv("ASAN_OPTIONS");
    std::string asan = inherited ? inherited : "";
    // The value set below replaces the inherited one, so the inherited options are carried over,
    // joined by a colon: "a=1" becomes "a=1:detect_leaks=0".
    asan += (asan.empty() ? "" : ":") + std::string("detect_leaks=0");
    ChildProcess::Options options;
    options.args = std::move(args);
    options.env = {{"DISPLAY", name_}, {"ASAN_OPTIONS", asan}};
    return ChildProcess::Start(options, error);
}

std::optional<int> VirtualDisplay::Xdotool(const std::vector<std::string>& args, std::string* out,
                                           std::chrono::milliseconds timeout) {
    ChildProcess::Options options;
    options.args = {"xdotool"};
    options.args.insert(options.args.end(), args.begin(), args.end());
    options.env = {{"DISPLAY", name_}};
    return RunToEnd(options, out, timeout);
}

std::optional<std::string> VirtualDisplay::WaitForWindow(int pid,
                                                         std::chrono::milliseconds timeout) {
    std::string out;
    // --sync blocks until such a window exists; the deadline guards against it never coming.
    const auto status =
        Xdotool({"search", "--sync", "--onlyvisible", "--pid", std::to_string(pid)}, &out, timeout);
    if (!status || *status != 0)
        return std::nullopt;
    // xdotool prints one window id per line; the first is taken.
    std::istringstream lines(out);
    std::string id;
    if (!std::getline(lines, id) || id.empty())
        return std::nullopt;
    return id;
}

bool VirtualDisplay::Click(const std::string& window, int x, int y) {
    // Move and click go in one xdotool command, so they happen in that order. The coordinates are
    // relative to the window, and button 1 is the left one.
    const auto status = Xdotool(
        {"mousemove", "--window", window, std::to_string(x), std::to_string(y), "click", "1"});
    return status && *status == 0;
}

}  // namespace e2e
