// Any bytes as a behaviour graph: read, checked, then built for an owner with a blackboard.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Registration.h"
#include "engine/graph/Blackboard.h"
#include "engine/graph/GraphAsset.h"
#include "engine/graph/StateMachine.h"
#include "engine/loop/GameLoop.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::RegisterLinkedTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Json doc;
    if (!fuzz::ReadJson(data, size, doc)) return 0;
    std::vector<std::string> errors;
    // The document is moved into the call, so doc must not be read after this line.
    auto asset = engine::GraphAsset::FromJson("Graphs/Fuzz", std::move(doc), errors);
    if (asset) {
        engine::GameObject* owner = engine::GameObject::Create("Owner");
        auto* board = owner->AddComponent<engine::Blackboard>();
        auto machine = asset->Build(owner, board, true, errors);
        // The machine is released here, before the reset below, while the owner and blackboard it
        // was built with are still in place.
        machine.reset();
    }
    // Also runs when no asset was made, so each input that parses ends in the same reset.
    engine::GameLoop::ResetAll();
    return 0;
}
