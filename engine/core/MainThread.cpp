#include "engine/core/MainThread.h"

#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {
std::mutex g_mutex;
std::vector<std::function<void()>> g_pending;
std::thread::id g_main = std::this_thread::get_id();
struct Poller {
    int id;
    std::function<void()> poll;
};
std::vector<Poller> g_pollers;
int g_nextPoller = 1;
}  // namespace

void MainThread::Post(std::function<void()> work) {
    std::lock_guard lock(g_mutex);
    g_pending.push_back(std::move(work));
}

void MainThread::RunPending() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(g_mutex);
        work.swap(g_pending);
    }
    for (auto& w : work) {
        try {
            w();
        } catch (const std::exception& e) {
            Log::Error(std::string("main-thread task failed: ") + e.what());
        }
    }
}

bool MainThread::IsMainThread() { return std::this_thread::get_id() == g_main; }
void MainThread::Adopt() { g_main = std::this_thread::get_id(); }

int MainThread::AddPoller(std::function<void()> poll) {
    g_pollers.push_back({g_nextPoller, std::move(poll)});
    return g_nextPoller++;
}

void MainThread::RemovePoller(int id) {
    std::erase_if(g_pollers, [id](const Poller& p) { return p.id == id; });
}

void MainThread::RunPollers() {
    // A poller may add or remove pollers; walk a copy.
    auto copy = g_pollers;
    for (auto& p : copy) {
        try {
            p.poll();
        } catch (const std::exception& e) {
            Log::Error(std::string("poller failed: ") + e.what());
        }
    }
}

}  // namespace engine
