/*
 * Ties a banner lock in SDKManager to this component being enabled or disabled; each automatic
 * half has its own flag, and the component's game object is passed as the lock's holder.
 */
#include "services/links/BannerToggler.h"

#include "engine/core/Registration.h"
#include "services/ads/SDKManager.h"

ENGINE_COMPONENT(BannerToggler)

void BannerToggler::OnEnable() {
    if (autoLockBanner) LockBanner();
}
void BannerToggler::OnDisable() {
    if (autoUnLockBanner) UnLockBanner();
}
void BannerToggler::LockBanner() { LockBanner(gameObject()); }
void BannerToggler::UnLockBanner() { UnLockBanner(gameObject()); }
void BannerToggler::LockBanner(engine::GameObject* item) { SDKManager::LockBanner(item); }
void BannerToggler::UnLockBanner(engine::GameObject* item) { SDKManager::UnLockBanner(item); }
