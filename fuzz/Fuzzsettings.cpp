// Any bytes as settings.json and as build.json, each read from its file as at start-up.
#include "engine/core/Registration.h"
#include "engine/device/Folders.h"
#include "engine/device/Settings.h"
#include "engine/scene/SceneManager.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::RegisterLinkedTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    const auto dir = fuzz::Folder();
    // Settings are held globally, so they are cleared before the load as well as at the end; a
    // value from an earlier input can't answer the reads below.
    engine::Settings::Reset();
    engine::Settings::Load(fuzz::Write(dir / "settings.json", fuzz::Text(data, size)));
    engine::Settings::GetString("productName");
    engine::Settings::GetInt("maxObjectsPerLoad");
    engine::Folders::ProductFolderName();
    fuzz::Write(dir / "build.json", fuzz::Text(data, size));
    // The build list is walked only if Configure accepts the folder, which must already hold the
    // build.json written above.
    if (engine::SceneManager::Configure(dir))
        for (const auto& name : engine::SceneManager::BuildList()) engine::SceneManager::GetBuildIndexByName(name);
    engine::Settings::Reset();
    return 0;
}
