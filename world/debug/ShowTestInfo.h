/*
 * Declares a frame-rate counter whose Start sets the first time mark and whose Update counts
 * towards it.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"

namespace engine {
class Text;
}

// Frame-rate readout: counts frames over half-second periods of real time.
class ShowTestInfo : public engine::Behaviour {
public:
    static constexpr float fpsMeasurePeriod = 0.5f;
    static constexpr const char* display = "{0} FPS";

    engine::Ref<engine::Text> info;
    int m_FpsAccumulator = 0;
    // In seconds since startup, when the current count closes.
    float m_FpsNextPeriod = 0;
    int m_CurrentFps = 0;

    void Start() override;
    void Update() override;

    static void Reflect(engine::TypeInfo<ShowTestInfo>& t);
};
