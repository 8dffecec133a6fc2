#pragma once
// Timing of the quick-time stunt buttons, in seconds of real time.
struct QTETimeList {
    static inline float QTEleftTime = 1.2f;  // countdown of each button
    static inline float fillRate = 2;        // factor of the ring fill
    static inline float time1 = 0.15f;
    static inline float time2 = 1.1f;
    static inline float time3 = 1.2f;
    static inline float time5 = 0.3f;
    static inline float time6 = 1.0f;
    static inline float time7 = 0.45f;
    static inline float time8 = 0.9f;
    static inline float time9 = 0.6f;
    static inline float time10 = 0.8f;

    // Rating 1..5 of a tap `elapsed` seconds after the button showed; `current` once the
    // button's time is over.
    static int Rate(float elapsed, int current) {
        float e = elapsed;
        if (e >= time3) return current;
        if (e < time1 || e >= time2) return 1;
        if (e < time5 || e >= time6) return 2;
        if (e < time7 || e >= time8) return 3;
        if (e < time9 || e >= time10) return 4;
        return 5;
    }
};
