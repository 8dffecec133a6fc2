#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/services/AnalyticsService.h"

// Starts the analytics service: runs its readiness check and, when the service is available,
// switches collection on and sets the user id, a user property and the visit timings.
// Lives on its own object across scene loads.
class AnalyticsServiceSington : public engine::Behaviour {
public:
    static inline engine::Ref<AnalyticsServiceSington> _sington;

    engine::AnalyticsStatus dependencyStatus = engine::AnalyticsStatus::UnavailableOther;
    bool analyticsServiceInitialized = false;

    static constexpr const char* kSignUpProvider = "SampleProvider";
    static constexpr double kMinimumVisitSeconds = 10;
    static constexpr double kIdleTimeoutSeconds = 30 * 60;

    // The starter; made on its own kept object when there is none.
    static AnalyticsServiceSington* Sington();

    void InitializeAnalyticsService();

    void Awake() override;
    void Start() override;
    void Update() override;

    bool IsReadinessCheckStarted() const { return checkStarted_; }

    static void Reflect(engine::TypeInfo<AnalyticsServiceSington>& t) {
        t.method("InitializeAnalyticsService", &AnalyticsServiceSington::InitializeAnalyticsService);
    }

protected:
    // The check's result, on the main thread.
    virtual void OnReadinessChecked(engine::AnalyticsStatus status);

private:
    void BeginReadinessCheck();
    bool checkStarted_ = false;
};
