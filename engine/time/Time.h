#pragma once
#include <cstdint>

namespace engine {

// Game clocks. The frame loop advances them; game code reads them.
// Real time in a headless run is simulated at the frame rate so runs repeat.
class Time {
public:
    static float time() { return static_cast<float>(inFixed_ ? fixedTime_ : time_); }
    static double timeAsDouble() { return inFixed_ ? fixedTime_ : time_; }
    static float deltaTime() { return static_cast<float>(inFixed_ ? fixedDeltaTime_ : deltaTime_); }
    static float unscaledTime() { return static_cast<float>(unscaledTime_); }
    static double unscaledTimeAsDouble() { return unscaledTime_; }
    static float unscaledDeltaTime() { return static_cast<float>(unscaledDeltaTime_); }
    static float realtimeSinceStartup() { return static_cast<float>(unscaledTime_); }
    static float fixedDeltaTime() { return static_cast<float>(fixedDeltaTime_); }
    static void SetFixedDeltaTime(float dt) { fixedDeltaTime_ = dt > 0 ? dt : 0.02; }
    static float fixedTime() { return static_cast<float>(fixedTime_); }
    static float timeScale() { return static_cast<float>(timeScale_); }
    static void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    static int frameCount() { return frameCount_; }
    static bool inFixedTimeStep() { return inFixed_; }
    static float maximumDeltaTime() { return static_cast<float>(maxDelta_); }
    static void SetMaximumDeltaTime(float t) { maxDelta_ = t; }

    // Frame loop side.
    static void BeginFrame(double realDelta);
    // Runs due fixed steps: one per fixedDeltaTime of scaled time, so none at time scale 0.
    template <class F>
    static int RunFixedSteps(F&& step) {
        int n = 0;
        while (fixedTime_ + fixedDeltaTime_ <= time_ + 1e-9) {
            fixedTime_ += fixedDeltaTime_;
            inFixed_ = true;
            step();
            inFixed_ = false;
            ++n;
        }
        return n;
    }
    static void Reset();

private:
    static inline double time_ = 0;
    static inline double deltaTime_ = 0;
    static inline double unscaledTime_ = 0;
    static inline double unscaledDeltaTime_ = 0;
    static inline double fixedTime_ = 0;
    static inline double fixedDeltaTime_ = 0.02;
    static inline double timeScale_ = 1;
    static inline double maxDelta_ = 1.0 / 3.0;
    static inline int frameCount_ = 0;
    static inline bool inFixed_ = false;
};

}  // namespace engine
