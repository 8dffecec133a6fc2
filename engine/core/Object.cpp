#include "engine/core/Object.h"

#include <atomic>

namespace engine {

namespace {
struct State {
    std::atomic<uint64_t> nextId{1};
};
State& S() {
    static State s;
    return s;
}
}

Object::Object() : handle_(std::make_shared<ObjectHandle>()), id_(S().nextId++) { handle_->target = this; }

Object::~Object() { handle_->target = nullptr; }

}  // namespace engine
