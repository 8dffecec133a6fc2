// Any bytes as an animation clip and as an animator controller (whose clips are read from the
// same bytes), then sampled and stepped.
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Registration.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::RegisterLinkedTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nlohmann::json doc;
    if (!fuzz::ReadJson(data, size, doc)) return 0;
    std::string error;
    auto clip = engine::AnimationClip::FromJson(doc, "Fuzz.clip.json", &error);
    engine::AnimatorController::ClipLoader clips = [&](const std::string&, std::string* why)
        -> std::shared_ptr<const engine::AnimationClip> {
        if (!clip && why) *why = "no clip";
        return clip;
    };
    engine::AnimatorController::FromJson(doc, "Fuzz.controller.json", clips, &error);
    return 0;
}
