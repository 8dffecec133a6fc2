/*
 * Runs work on the main thread: tasks posted once, and pollers called again on each round. Only
 * the task list is guarded by the mutex; the pollers and the main thread's id are not, so their
 * functions must not run at the same time on different threads.
 */
#include "engine/core/MainThread.h"

#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {
struct Poller {
    int id;
    std::function<void()> poll;
};
struct State {
    std::mutex mutex;
    std::vector<std::function<void()>> pending;
    std::thread::id main = std::this_thread::get_id();
    std::vector<Poller> pollers;
    int nextPoller = 1;
};
State& S() {
    static State s;
    return s;
}
// Made while the program loads, so the loading thread is the main thread.
const bool g_mainCaptured = (S(), true);
}  // namespace

void MainThread::Post(std::function<void()> work) {
    std::lock_guard lock(S().mutex);
    S().pending.push_back(std::move(work));
}

void MainThread::RunPending() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(S().mutex);
        // Takes the whole list and runs it unlocked, so a task may call Post without a deadlock.
        // What it posts waits for the next RunPending.
        work.swap(S().pending);
    }
    for (auto& w : work) {
        // Caught per task, so one that fails does not stop those after it.
        try {
            w();
        } catch (const std::exception& e) {
            Log::Error(std::string("main-thread task failed: ") + e.what());
        }
    }
}

bool MainThread::IsMainThread() { return std::this_thread::get_id() == S().main; }
void MainThread::Adopt() { S().main = std::this_thread::get_id(); }

int MainThread::AddPoller(std::function<void()> poll) {
    S().pollers.push_back({S().nextPoller, std::move(poll)});
    // Ids count up from 1 and are not handed out again after removal.
    return S().nextPoller++;
}

void MainThread::RemovePoller(int id) {
    std::erase_if(S().pollers, [id](const Poller& p) { return p.id == id; });
}

void MainThread::RunPollers() {
    // A poller may add or remove pollers; walk a copy.
    auto copy = S().pollers;
    // A poller removed during this round still runs if its turn is yet to come; one added waits
    // for the next round.
    for (auto& p : copy) {
        try {
            p.poll();
        } catch (const std::exception& e) {
            Log::Error(std::string("poller failed: ") + e.what());
        }
    }
}

}  // namespace engine
