/*
 * Shows a frame rate by counting Update calls until a real-time mark passes, then turning the
 * count into frames per second.
 */
#include "world/debug/ShowTestInfo.h"

#include "engine/canvas/Text.h"
#include "engine/core/Registration.h"
#include "engine/time/Time.h"

void ShowTestInfo::Start() { m_FpsNextPeriod = engine::Time::realtimeSinceStartup() + fpsMeasurePeriod; }

void ShowTestInfo::Update() {
    ++m_FpsAccumulator;
    if (engine::Time::realtimeSinceStartup() <= m_FpsNextPeriod) return;
    // Divides by the set period, not by the time that really passed, and drops the fraction: 30
    // frames in half a second show as 60.
    m_CurrentFps = static_cast<int>(static_cast<float>(m_FpsAccumulator) / fpsMeasurePeriod);
    m_FpsAccumulator = 0;
    // From the old mark, not from now: a long frame is caught up one period per frame.
    m_FpsNextPeriod += fpsMeasurePeriod;
    if (info) info->SetText(std::to_string(m_CurrentFps) + " FPS");
}

void ShowTestInfo::Reflect(engine::TypeInfo<ShowTestInfo>& t) {
    t.field("info", &ShowTestInfo::info)
        .field("m_FpsAccumulator", &ShowTestInfo::m_FpsAccumulator)
        .field("m_FpsNextPeriod", &ShowTestInfo::m_FpsNextPeriod)
        .field("m_CurrentFps", &ShowTestInfo::m_CurrentFps);
}

ENGINE_COMPONENT(ShowTestInfo)
