/*
 * Tracks how far the target body has turned about one axis and, past a threshold, posts flip
 * notifications; a flip in the air with a lean held can also pay a score. The lean state lives in
 * the shared CarParkGameRule: KeepBalance writes down and dir there from a pointer press or a key
 * axis, and the counter reads them, with onground, in its fixed step. After each announced flip
 * the angle is taken afresh from the body's rotation, so the next count starts from its real pose.
 */
#include "driving/stunts/VehicleFlipCounter.h"

#include <cmath>

#include "core/bus/NotificationCenter.h"
#include "core/sound/SoundSetting.h"
#include "driving/controls/AxisTouchButton.h"
#include "driving/level/CarParkGameRule.h"
#include "driving/stunts/StuntUIControl.h"
#include "engine/canvas/Text.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Registration.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "ui/tween/UITween.h"


using namespace engine;


namespace {
float AxisOf(const Vector3& v, VectorAxis::Axis a) {
    return a == VectorAxis::Axis::X ? v.x : (a == VectorAxis::Axis::Y ? v.y : v.z);
}
}  // namespace

void VehicleFlipCounter::Start() {
    if (!target) target = GetComponent<Rigidbody>();
    if (!m_CarParkGameRule) m_CarParkGameRule = FindObjectOfType<CarParkGameRule>();
}

// Folds an angle beyond half a turn back into -180..180: 270 becomes Repeat(450, 360) - 180 = -90,
// while 180 itself passes unchanged.
float VehicleFlipCounter::ReapetTo180(float d) {
    if (std::fabs(d) > 180) return Mathf::Repeat(d + 180, 360) - 180;
    return d;
}

void VehicleFlipCounter::InitAngle() {
    if (!target) return;
    currentAngle = ReapetTo180(AxisOf(target->transform()->eulerAngles(), flipAxis));
    hasInitedAngle = true;
}

void VehicleFlipCounter::FixedUpdate() {
    if (!target) return;
    angularDelta = target->angularVelocity();
    if (hasInitedAngle)
        currentAngle += AxisOf(angularDelta, flipAxis);
    else
        InitAngle();
    CarParkGameRule* rules = m_CarParkGameRule ? m_CarParkGameRule.get() : CarParkGameRule::single.get();
    if (!rules) return;
    // Ground contact takes precedence over a held button. In the air with no button held nothing
    // is checked, yet the angle keeps adding up, so a later press can still pay for the turn.
    if (rules->onground)
        CheckFlip_ongronud(currentAngle);
    else if (rules->down)
        CheckFlip_inair(currentAngle, rules->dir);
}

void VehicleFlipCounter::Post(const std::string& name) {
    if (name.empty()) return;
    if (auto* bus = NotificationCenter::DefaultCenter()) bus->PostNotification(this, name);
}

void VehicleFlipCounter::CheckFlip_ongronud(float& angle) {
    if (std::fabs(angle) < flipThresholdValue) return;
    Post(flipMessage);
    if (angle > 0) Post(forwardFlipMessage);
    if (angle < 0) Post(backwardFlipMessage);
    // Restarting leaves at most 180 either way, below the default threshold of 250, so one turn is
    // not announced twice. It has to follow the sign tests, because angle refers to currentAngle,
    // which it overwrites.
    InitAngle();
}

void VehicleFlipCounter::CheckFlip_inair(float& angle, int dir) {
    if (std::fabs(angle) < flipThresholdValue) return;
    Post(flipMessage);
    bool reward = false;
    // The held direction decides which flip this is, not the sign of the angle. With dir 0, or an
    // empty message for that direction, there is no reward and flipMessage alone may be posted.
    if (dir > 0 && !forwardFlipMessage.empty()) {
        Post(forwardFlipMessage);
        reward = true;
        Log::Info("---->>>前翻前翻");
    } else if (dir < 0 && !backwardFlipMessage.empty()) {
        Post(backwardFlipMessage);
        reward = true;
        Log::Info("---->>>后翻后翻");
    }
    if (reward) {
        SoundSetting::PlaySound("good");
        CarParkGameRule* rules = m_CarParkGameRule ? m_CarParkGameRule.get() : CarParkGameRule::single.get();
        if (StuntUIControl* c = rules ? rules->stuntUIControl.get() : nullptr) {
            c->stuntTotalScore += rewardScore;
            if (c->currentStuntScoreText) c->currentStuntScoreText->SetText(std::to_string(rewardScore));
            UITween::ShowTween("stuntScoreAdd");
            // The lambda captures nothing, so hiding the text needs no state from this component.
            c->After("", c->stuntScoreTextDuration, true, [] { UITween::HideTween("stuntScoreAdd"); });
        }
    }
    InitAngle();
}

void VehicleFlipCounter::Reflect(TypeInfo<VehicleFlipCounter>& t) {
    t.field("target", &VehicleFlipCounter::target)
        .field("flipAxis", &VehicleFlipCounter::flipAxis)
        .field("flipThresholdValue", &VehicleFlipCounter::flipThresholdValue)
        .field("flipMessage", &VehicleFlipCounter::flipMessage)
        .field("forwardFlipMessage", &VehicleFlipCounter::forwardFlipMessage)
        .field("backwardFlipMessage", &VehicleFlipCounter::backwardFlipMessage)
        .field("m_CarParkGameRule", &VehicleFlipCounter::m_CarParkGameRule)
        .field("rewardScore", &VehicleFlipCounter::rewardScore)
        .method("InitAngle", &VehicleFlipCounter::InitAngle);
}

ENGINE_COMPONENT(VehicleFlipCounter)

void KeepBalance::Start() {
    if (!m_CarParkGameRule) m_CarParkGameRule = FindObjectOfType<CarParkGameRule>();
    if (!m_VehicleFlipCounter) m_VehicleFlipCounter = FindObjectOfType<VehicleFlipCounter>();
    if (auto* button = GetComponent<AxisTouchButton>()) axis_ = button->axisName;
}

CarParkGameRule* KeepBalance::Rules() const {
    return m_CarParkGameRule ? m_CarParkGameRule.get() : CarParkGameRule::single.get();
}

void KeepBalance::Report(bool held) {
    CarParkGameRule* rules = Rules();
    if (!rules) return;
    rules->down = held;
    rules->dir = held ? num : 0;
}

void KeepBalance::Update() {
    if (axis_.empty() || num == 0) return;
    // Multiplying by num folds both directions into one test: with num -1, an axis at -1 gives 1
    // and counts as held, while +1 gives -1 and does not.
    const bool held = Input::GetAxisRaw(axis_) * static_cast<float>(num) > 0.5f;
    // Acting on changes alone keeps an idle key from cancelling a pointer press on the next frame.
    if (held == keyHeld_) return;
    keyHeld_ = held;
    // Let go, it clears only its own lean: the other button may have taken over in this frame.
    if (held || (Rules() && Rules()->dir == num)) Report(held);
}

void KeepBalance::OnPointerDown(PointerEventData&) { Report(true); }

void KeepBalance::OnPointerUp(PointerEventData&) { Report(false); }

void KeepBalance::Reflect(TypeInfo<KeepBalance>& t) {
    t.field("m_CarParkGameRule", &KeepBalance::m_CarParkGameRule)
        .field("m_VehicleFlipCounter", &KeepBalance::m_VehicleFlipCounter)
        .field("num", &KeepBalance::num);
}

ENGINE_COMPONENT(KeepBalance)
