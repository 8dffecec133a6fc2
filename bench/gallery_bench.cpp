// The screenshot gallery opened over a thousand 1280x720 pictures: the longest frame from the
// click on, the peak resident memory of the process, and the heap once the player has paged on.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/support/FreshGame.h"
#include "engine/device/Screen.h"
#include "engine/loop/GameLoop.h"
#include "engine/render/Texture2D.h"
#include "world/screenshots/MobileScreenshotManager.h"
#include "world/screenshots/MobileScreenshotScrollView.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using MobileScreenshot::MobileScreenshotManager;

constexpr int kPictures = 1000;
constexpr double kFrame = 1.0 / 60;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
double HeapMb() { return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0); }

// The high-water mark of resident memory, from /proc.
double PeakRssMb() {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == "VmHWM:") {
            double kb = 0;
            status >> kb;
            return kb / 1024.0;
        }
    return 0;
}

// A picture like a capture: sky, hills and some noise, saved as JPEG as captures are.
std::unique_ptr<Texture2D> Scene(int w, int h) {
    auto tex = std::make_unique<Texture2D>(w, h);
    std::vector<Color32> px(static_cast<size_t>(w) * h);
    unsigned seed = 7;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1103515245u + 12345u;
            int noise = static_cast<int>((seed >> 16) & 15);
            float hill = h * (0.35f + 0.08f * std::sin(x * 0.01f) + 0.04f * std::sin(x * 0.037f));
            bool ground = y < hill;
            auto c = [&](int v) { return static_cast<uint8_t>(std::clamp(v + noise, 0, 255)); };
            px[static_cast<size_t>(y) * w + x] = ground ? Color32(c(60 + y / 8), c(120 + x / 40), c(50), 255)
                                                        : Color32(c(120 + y / 10), c(170 + y / 14), c(230), 255);
        }
    tex->SetPixels32(px);
    return tex;
}

// The folder of pictures, made once: one file written as captures are, the rest linked to it.
fs::path PictureFolder() {
    fs::path dir = fs::temp_directory_path() / ("gallery-bench-" + std::to_string(::getpid()));
    if (fs::exists(dir / "done")) return dir;
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string first = (dir / "20260101000000.jpg").string();
    MobileScreenshotManager::TextureToFile(Scene(1280, 720), first);
    for (int i = 1; i < kPictures; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "2026010%07d.jpg", i);
        fs::create_hard_link(first, dir / name);
    }
    std::ofstream(dir / "done") << "";
    return dir;
}

void BM_GalleryOverAThousandPictures(benchmark::State& state) {
    fs::path dir = PictureFolder();
    for (auto _ : state) {
        benchsupport::FreshGame();
        Screen::SetSize(1280, 720);
        MobileScreenshotManager::targetSaveFolderPath = dir.string() + "/";
        MobileScreenshotManager* manager = MobileScreenshotManager::Instance();
        if (!manager) {
            state.SkipWithError("no gallery template");
            return;
        }
        GameLoop::Step(kFrame);
        double rssBefore = PeakRssMb();
        // The click's frame: listing, the view's load and its first update.
        auto start = Clock::now();
        manager->Show(0);
        GameLoop::Step(kFrame);
        double opening = Ms(Clock::now() - start), longest = opening;
        // The player pages through twenty pictures, one arrow press a second, then waits.
        for (int frame = 0; frame < 20 * 60 + 60; ++frame) {
            if (frame % 60 == 0 && frame < 20 * 60) manager->scrollViewCanvas->PageStep(1);
            auto t = Clock::now();
            GameLoop::Step(kFrame);
            longest = std::max(longest, Ms(Clock::now() - t));
        }
        int decoded = 0;
        for (auto& record : manager->dataList)
            if (record && record->tex) ++decoded;
        state.counters["pictures"] = static_cast<double>(manager->dataList.size());
        state.counters["decoded_after"] = decoded;
        state.counters["opening_frame_ms"] = opening;
        state.counters["longest_frame_ms"] = longest;
        state.counters["peak_rss_before_mb"] = rssBefore;
        state.counters["peak_rss_mb"] = PeakRssMb();
        state.counters["heap_after_mb"] = HeapMb();
        manager->Hide();
    }
    MobileScreenshotManager::targetSaveFolderPath.clear();
    fs::remove_all(dir);
}
BENCHMARK(BM_GalleryOverAThousandPictures)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
