// Any bytes as the save folder's secrets.json and as the user's user-dirs.dirs.
#include <cstdlib>

#include "engine/core/Registration.h"
#include "engine/device/Folders.h"
#include "fuzz/FuzzSupport.h"
#include "promotion/protocol/PromotServerSettings.h"

// The environment is settled before the first input: both variables that could supply a value of
// their own are removed, and the home and config folders are moved into this process's folder.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::RegisterLinkedTypes();
    ::unsetenv(PromotSystem::PromotServerSettings::kSecretVariable);
    ::unsetenv("XDG_PICTURES_DIR");
    ::setenv("HOME", (fuzz::Folder() / "home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (fuzz::Folder() / "config").c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    const auto dir = fuzz::Folder();
    fuzz::Write(dir / "save" / "secrets.json", fuzz::Text(data, size));
    auto settings = PromotSystem::PromotServerSettings::Load(dir / "no-settings.json", dir / "save");
    // An input may yield no secret at all, so an empty one passes; any other must have the form
    // that IsSecretForm accepts.
    if (!settings.appSecret.empty() && !PromotSystem::PromotServerSettings::IsSecretForm(settings.appSecret))
        __builtin_trap();
    fuzz::Write(dir / "config" / "user-dirs.dirs", fuzz::Text(data, size));
    auto pictures = engine::Folders::UserPictures();
    if (!pictures.is_absolute()) __builtin_trap();
    return 0;
}
