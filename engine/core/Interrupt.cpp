#include "engine/core/Interrupt.h"

#include <atomic>

namespace engine {

namespace {
// A plain global, not behind S(): a signal handler may not run a function-local static's first-use guard.
std::atomic<bool> g_requested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from signal handlers");
}  // namespace

void Interrupt::Request() noexcept { g_requested.store(true, std::memory_order_relaxed); }
bool Interrupt::Requested() noexcept { return g_requested.load(std::memory_order_relaxed); }
void Interrupt::Clear() noexcept { g_requested.store(false, std::memory_order_relaxed); }

}  // namespace engine
