#pragma once
// The developer log: lines the game writes for its developers ("Saved!", "RoomData Saved!", ...).
// Tests and the automation protocol read them back; a desktop run echoes them to stderr.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace engine {

class Log {
  public:
    explicit Log(bool echoToStderr = false) : echo_(echoToStderr) {}

    void Write(std::string line);

    // Every line kept (the oldest are dropped past kMaxKept, so a long session stays flat).
    const std::deque<std::string>& Lines() const { return lines_; }
    // Lines written since the last call.
    std::vector<std::string> TakeNew();
    // How many times `line` was written, among the lines kept.
    int Count(const std::string& line) const;
    uint64_t TotalWritten() const { return total_; }
    void SetEcho(bool echo) { echo_ = echo; }

    static constexpr size_t kMaxKept = 4096;

  private:
    std::deque<std::string> lines_;
    uint64_t total_ = 0;
    uint64_t taken_ = 0;
    bool echo_;
};

}  // namespace engine
