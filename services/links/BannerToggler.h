/*
 * Gives a panel object a banner lock that can follow its enabled state or be set and released by
 * name through the reflected methods. The static overloads do the same for an object the caller
 * passes.
 */
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

// Hides the banner while its panel is open: its object holds a banner lock.
class BannerToggler : public engine::Behaviour {
public:
    // Both flags start off, so enabling or disabling changes no lock until they are set.
    bool autoLockBanner = false;
    bool autoUnLockBanner = false;

    void LockBanner();
    void UnLockBanner();
    static void LockBanner(engine::GameObject* item);
    static void UnLockBanner(engine::GameObject* item);

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(engine::TypeInfo<BannerToggler>& t) {
        // The cast picks the overload without arguments; the bare name would be ambiguous.
        t.field("autoLockBanner", &BannerToggler::autoLockBanner)
            .field("autoUnLockBanner", &BannerToggler::autoUnLockBanner)
            .method("LockBanner", static_cast<void (BannerToggler::*)()>(&BannerToggler::LockBanner))
            .method("UnLockBanner", static_cast<void (BannerToggler::*)()>(&BannerToggler::UnLockBanner));
    }
};
