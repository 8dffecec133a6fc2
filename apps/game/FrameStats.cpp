#include "apps/game/FrameStats.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <ostream>

namespace game {

void FrameStats::Begin() {
    if (open_) return;  // several calls in one frame count from the first
    start_ = std::chrono::steady_clock::now();
    open_ = true;
}

void FrameStats::End() {
    if (!open_) return;
    samples_.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count());
    open_ = false;
}

void FrameStats::Print(std::ostream& out, int width, int height, const char* mode) const {
    if (samples_.empty()) {
        out << "frame time: no frames\n";
        return;
    }
    // The first frames build shaders and upload everything: leave them out when there are enough.
    std::vector<double> s(samples_.begin() + (samples_.size() > 20 ? 5 : 0), samples_.end());
    std::sort(s.begin(), s.end());
    double mean = std::accumulate(s.begin(), s.end(), 0.0) / static_cast<double>(s.size());
    auto at = [&](double q) { return s[std::min(s.size() - 1, static_cast<size_t>(q * static_cast<double>(s.size())))]; };
    char line[200];
    std::snprintf(line, sizeof line, "frame time: mean %.2f ms, median %.2f ms, p95 %.2f ms, max %.2f ms over %zu frames (%dx%d, %s)\n",
                  mean, at(0.5), at(0.95), s.back(), s.size(), width, height, mode);
    out << line;
}

}  // namespace game
