// Five promotion downloads of 1 MB at once from a local HTTPS peer: the manager's
// download queue (HTTP, MD5 check, cache write) against `curl --parallel` on the
// same files in the same run. The manager's "vs_curl" counter is its throughput
// as a share of curl's (goal: at least 0.8).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/net/Http.h"
#if __has_include("engine/loop/GameLoop.h")
#include "engine/loop/GameLoop.h"
#else
#include "engine/scene/GameLoop.h"
#endif
#include "promotion/cache/PromotCache.h"
#include "promotion/manager/PromotSystemManagers.h"
#include "tests/support/TestHttpsServer.h"

namespace {

constexpr int kFiles = 5;
constexpr std::size_t kFileBytes = 1u << 20;

// The local HTTPS server with the files it offers and their MD5 sums, shared by both benchmarks so
// that they fetch the same bytes.
struct Peer {
    testsupport::TestHttpsServer server;
    std::vector<std::string> bodies;
    std::vector<std::string> md5s;
    std::filesystem::path work = testsupport::MakeTempFolder("promot-download-bench");

    Peer() {
        // The fixed seed gives the same bodies and sums in every run.
        std::mt19937 random(7);
        for (int i = 0; i < kFiles; ++i) {
            std::string body(kFileBytes, '\0');
            for (auto& c : body) c = static_cast<char>(random());
            // The sum is taken before the move below, which gives the body's bytes away.
            md5s.push_back(PromotSystem::PromotResourceInfoLoader::Md5Hex(
                {reinterpret_cast<const std::uint8_t*>(body.data()), body.size()}));
            bodies.push_back(std::move(body));
        }
        // The handler holds this, so a Peer must stay where it was built. It is registered, and
        // the bodies are filled, before Start, because requests then read the bodies without a
        // lock. The pattern lets any digit through; at() throws for 5 and above.
        server.http().Get(R"(/files/f(\d)\.bin)", [this](const httplib::Request& req, httplib::Response& res) {
            res.set_content(bodies.at(std::stoul(req.matches[1])), "application/octet-stream");
        });
        server.Start();
    }
    ~Peer() {
        std::error_code ec;
        std::filesystem::remove_all(work, ec);
    }
    std::string Url(int i) const { return server.url("/files/f" + std::to_string(i) + ".bin"); }
};

// Built on the first call and kept until the process ends, so the server's start and the making of
// the bodies stay outside the timed loops.
Peer& P() {
    static Peer peer;
    return peer;
}

// Benchmarks run in the order they are registered, so curl's time is there when the manager's turn
// comes. It stays 0 when the curl benchmark is filtered out or fails, and "vs_curl" is then left
// out.
double g_curlSeconds = 0;  // per run of five, from the curl benchmark

void BM_CurlParallel(benchmark::State& state) {
    Peer& peer = P();
    std::string command = "curl --silent --show-error --fail --parallel --parallel-max 5 --cacert '" +
                          peer.server.caFile().string() + "'";
    auto out = peer.work / "curl";
    std::filesystem::create_directories(out);
    // curl pairs each -o with a URL in order, so file i lands in curl/f0 to curl/f4. Later
    // iterations overwrite the same files.
    for (int i = 0; i < kFiles; ++i) command += " -o '" + (out / ("f" + std::to_string(i))).string() + "' " + peer.Url(i);
    double total = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        // The measured time includes starting the shell and the curl process, not only the
        // transfers.
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("curl failed (is the curl program installed? scripts/setup)");
            return;
        }
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    g_curlSeconds = total / static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFiles * kFileBytes);
}
BENCHMARK(BM_CurlParallel)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ManagerDownloads(benchmark::State& state) {
    Peer& peer = P();
    engine::GameLoop::ResetAll();
    engine::World::Get().CreateScene("Bench");
    engine::Device::Configure({std::filesystem::path(GAME_SOURCE_DIR) / "data", peer.work / "save", peer.work / "cache"});
    PromotSystem::PromotCache::Reset();
    // The peer's certificate is checked against its own CA file, the one curl is given as well.
    // The setting is process-wide and is cleared again at the end.
    engine::Http::SetCaFile(peer.server.caFile().string());
    auto* manager = engine::GameObject::Create("manager")->AddComponent<PromotSystem::PromotSystemManagers>();
    // Five at once, matching curl's --parallel-max 5; the two must stay equal for a fair
    // comparison.
    manager->maxResourceLoading = kFiles;
    engine::GameLoop::Step(1.0 / 60);  // the manager starts

    std::vector<std::shared_ptr<PromotSystem::PromotResponseBodyResourceInfo>> records;
    for (int i = 0; i < kFiles; ++i) {
        auto r = std::make_shared<PromotSystem::PromotResponseBodyResourceInfo>();
        r->resource_id = "f" + std::to_string(i);
        r->resource_type = PromotSystem::PromotResourceType::ShortVideo;
        r->name = "clip.bin";
        r->md5 = peer.md5s[i];
        r->url = peer.Url(i);
        records.push_back(r);
    }
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        manager->items.clear();  // forget the last round's loaders and files
        // The name has to match the one the cache writes, for example 4_f0.bin. Removing a file
        // that is not there is no error, so a changed naming scheme would go unnoticed here and
        // leave old files in place.
        for (auto& r : records) std::filesystem::remove(PromotSystem::PromotCache::CachesDir() + "4_" + r->resource_id + ".bin");
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        // The loaders are kept here so that their final states can be read once the queue is
        // empty.
        std::vector<PromotSystem::PromotResourceInfoLoader::Ptr> loaders;
        for (auto& r : records) loaders.push_back(manager->GetResourceLoader(true, r));
        // The queue moves forward only as the game loop is stepped, so this thread drives it
        // without sleeping; the yield gives the server's threads a chance to run.
        while (!manager->inRequestingInfoLoaderList.empty()) {
            engine::GameLoop::Step(1.0 / 60);
            std::this_thread::yield();
        }
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // An empty queue does not prove success, so each loader is asked before the round counts.
        for (auto& l : loaders)
            if (l->state != PromotSystem::PromotResourceInfoLoaderState::Success) {
                state.SkipWithError("a download failed");
                return;
            }
    }
    double seconds = total / static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFiles * kFileBytes);
    // Time over time gives the share of throughput, as both move the same bytes: 0.040 s for curl
    // and 0.050 s for the manager make 0.8.
    if (g_curlSeconds > 0) state.counters["vs_curl"] = g_curlSeconds / seconds;
    engine::GameLoop::ResetAll();
    engine::Http::SetCaFile("");
}
BENCHMARK(BM_ManagerDownloads)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
