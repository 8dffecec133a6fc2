/*
 * Cycles a text through its strings. Start picks a random position and calls Change, which shows a
 * string and schedules itself again, so one pending call carries the rotation. Disabling cancels
 * that call and enabling makes a new one.
 */
#include "ui/animators/ChangeText.h"

#include "engine/canvas/Text.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Registration.h"
#include "engine/canvastween/CanvasTweens.h"

ENGINE_COMPONENT(ChangeText)

void ChangeText::Start() {
    textComponent = GetComponent<engine::Text>();
    if (strs.empty()) return;  // nothing to rotate
    // Change steps forward before showing: with three strings, a draw of 2 becomes 3, wraps, and
    // string 0 appears first.
    nowIndex = engine::Random::Range(0, static_cast<int>(strs.size()));
    Change();
}

void ChangeText::OnEnable() {
    // Back from inactive: the rotation goes on where it stopped.
    if (HasStarted() && !strs.empty() && !IsInvoking("Change")) Invoke("Change", changetime);
}

void ChangeText::OnDisable() { CancelInvoke("Change"); }

void ChangeText::Change() {
    if (strs.empty()) return;
    engine::Text* text = textComponent.get();
    // Returns before the Invoke below, so without a Text the rotation ends instead of warning
    // every changetime seconds.
    if (!text) {
        engine::Log::Warning("ChangeText on '" + gameObject()->name + "' has no Text to show its strings", this);
        return;
    }
    nowIndex = nowIndex + 1;
    if (nowIndex < 0 || nowIndex >= static_cast<int>(strs.size())) nowIndex = 0;
    text->SetText(strs[static_cast<size_t>(nowIndex)]);
    Invoke("Change", changetime);
    engine::Color c = text->color();
    c.a = 0;
    text->SetColor(c);
    engine::CanvasTweens::Fade(text, 1, 0.5f)->SetUpdate(true);
}

void ChangeText::Reflect(engine::TypeInfo<ChangeText>& t) {
    t.field("strs", &ChangeText::strs)
        .field("nowIndex", &ChangeText::nowIndex)
        .field("changetime", &ChangeText::changetime)
        .field("textComponent", &ChangeText::textComponent)
        .method("Change", &ChangeText::Change);
}
