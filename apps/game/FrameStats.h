#pragma once
#include <chrono>
#include <iosfwd>
#include <vector>

namespace game {

// Work time per frame (pacing sleeps left out), printed at the end of a run with --frame-stats.
class FrameStats {
public:
    void Begin();
    void End();
    bool empty() const { return samples_.empty(); }
    // "frame time: mean 2.41 ms, median 2.30 ms, p95 3.10 ms, max 9.80 ms over 300 frames (1280x720, window)"
    void Print(std::ostream& out, int width, int height, const char* mode) const;

private:
    std::chrono::steady_clock::time_point start_{};
    bool open_ = false;
    std::vector<double> samples_;  // milliseconds
};

}  // namespace game
