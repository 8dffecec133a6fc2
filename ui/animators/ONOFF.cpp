/*
 * Polls the toggle each frame and enables one image or the other to match, so changes made from
 * code are followed too. Start looks the toggle up on the same object, replacing any reference
 * already set.
 */
#include "ui/animators/ONOFF.h"

#include "engine/canvas/Image.h"
#include "engine/canvas/Toggle.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"

ENGINE_COMPONENT(ONOFF)

void ONOFF::Start() {
    toggle = GetComponent<engine::Toggle>();
    if (!toggle) engine::Log::Warning("ONOFF on '" + gameObject()->name + "' has no Toggle to follow", this);
}

void ONOFF::Update() {
    engine::Toggle* t = toggle.get();
    if (!t) return;
    const bool isOn = t->isOn();
    if (engine::Image* img = on.get()) img->SetEnabled(isOn);
    if (engine::Image* img = off.get()) img->SetEnabled(!isOn);
}

void ONOFF::Reflect(engine::TypeInfo<ONOFF>& t) {
    t.field("on", &ONOFF::on).field("off", &ONOFF::off).field("toggle", &ONOFF::toggle);
}
