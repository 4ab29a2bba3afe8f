#include "platform/log.h"

#include <algorithm>
#include <cstdio>

namespace engine {

void Log::Write(std::string line) {
    if (echo_)
        std::fprintf(stderr, "%s\n", line.c_str());
    lines_.push_back(std::move(line));
    ++total_;
    if (lines_.size() > kMaxKept)
        lines_.pop_front();
}

std::vector<std::string> Log::TakeNew() {
    const uint64_t fresh = total_ - taken_;
    const size_t n = static_cast<size_t>(std::min<uint64_t>(fresh, lines_.size()));
    std::vector<std::string> out(lines_.end() - static_cast<std::ptrdiff_t>(n), lines_.end());
    taken_ = total_;
    return out;
}

int Log::Count(const std::string& line) const {
    return static_cast<int>(std::count(lines_.begin(), lines_.end(), line));
}

}  // namespace engine
