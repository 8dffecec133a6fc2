#include "services/analytics/AnalyticsServiceSington.h"

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Registration.h"
#include "engine/device/Device.h"

using engine::AnalyticsService;
using engine::AnalyticsStatus;
using engine::Log;

ENGINE_COMPONENT(AnalyticsServiceSington)

AnalyticsServiceSington* AnalyticsServiceSington::Sington() {
    if (AnalyticsServiceSington* found = _sington.get()) return found;
    engine::GameObject* go = engine::GameObject::Create("AnalyticsServiceSington");
    engine::DontDestroyOnLoad(go);
    // Awake registers it (unless a starter appeared meanwhile).
    AnalyticsServiceSington* created = go->AddComponent<AnalyticsServiceSington>();
    if (!_sington) _sington = created;
    return _sington.get();
}

void AnalyticsServiceSington::Awake() {
    if (!_sington) _sington = this;
}

void AnalyticsServiceSington::Start() {
    if (!_sington) _sington = this;
    // One check per game: a second starter placed in a scene leaves it to the first.
    if (_sington.get() == this) BeginReadinessCheck();
}

void AnalyticsServiceSington::Update() {
    if (!_sington) _sington = this;
    if (_sington.get() == this && !checkStarted_) BeginReadinessCheck();
}

void AnalyticsServiceSington::BeginReadinessCheck() {
    checkStarted_ = true;
    auto check = AnalyticsService::CheckReadiness();
    // The check completes on the service's thread; the result is game state, so it is handed to
    // the main thread. The Ref reads null there if this starter is gone by then.
    engine::Ref<AnalyticsServiceSington> self(this);
    check->ContinueWith([self](AnalyticsStatus status) {
        engine::MainThread::Post([self, status] {
            if (AnalyticsServiceSington* starter = self.get()) starter->OnReadinessChecked(status);
        });
    });
}

void AnalyticsServiceSington::OnReadinessChecked(AnalyticsStatus status) {
    dependencyStatus = status;
    if (status == AnalyticsStatus::Available) {
        InitializeAnalyticsService();
        return;
    }
    Log::Error("Could not resolve all analytics service dependencies: " + engine::AnalyticsStatusName(status),
               this);
}

void AnalyticsServiceSington::InitializeAnalyticsService() {
    Log::Info("Enabling data collection.");
    AnalyticsService::SetAnalyticsCollectionEnabled(true);
    Log::Info("Set user properties.");
    AnalyticsService::SetUserProperty(AnalyticsService::kUserPropertySignUpMethod, kSignUpProvider);
    // One id for every device would merge all players into one user; the device's own id keeps
    // them apart. Not logged.
    std::string userId = engine::Device::deviceUniqueIdentifier();
    if (userId.empty()) Log::Warning("AnalyticsServiceSington: no device id; the user id stays unset");
    else AnalyticsService::SetUserId(userId);
    AnalyticsService::SetMinimumVisitSeconds(kMinimumVisitSeconds);
    AnalyticsService::SetIdleTimeoutSeconds(kIdleTimeoutSeconds);
    analyticsServiceInitialized = true;
}
