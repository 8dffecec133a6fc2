// Any bytes as a scene's object list: built, brought to life, stepped once, thrown away.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/Registration.h"
#include "engine/loop/GameLoop.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::RegisterLinkedTypes();
    engine::Resources::SetRoot(GAME_FUZZ_DATA);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::Log::Capture quiet;
    // The capture lives as long as the process, so it is emptied for each input; otherwise log
    // lines would pile up through a long run.
    quiet.Clear();
    nlohmann::json doc;
    std::string error;
    if (!engine::ParseJson(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz", doc, &error))
        return 0;
    engine::SceneManager::LoadSceneFromJson("Fuzz", doc);
    engine::GameLoop::Step(1.0 / 60);
    // Loading and stepping go through static calls, so whatever they leave behind would carry over
    // into the next input without this reset.
    engine::GameLoop::ResetAll();
    return 0;
}
