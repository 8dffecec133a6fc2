/*
 * Shows the value of a Loading component as a marker position and a bar fill, refreshed on every
 * update while the reference is set. The marker and the bar are independent, and either may be
 * missing.
 */
#include "core/flow/LoadingPos.h"

#include "engine/core/Registration.h"

using namespace engine;

void LoadingPos::Update() {
    if (loadvulae) SetPos(loadvulae->value);
}

void LoadingPos::SetPos(float value) {
    if (rectpos) {
        Vector2 p = rectpos->anchoredPosition();
        // With MinPos -300 and MaxPos 300, a value of 0.5 puts the marker at 0; y is left alone.
        p.x = MinPos + (MaxPos - MinPos) * value;
        rectpos->SetAnchoredPosition(p);
    }
    // Full from 0.85 on: the last stretch of a load shows no movement anyway.
    if (schledule) schledule->SetFillAmount(value / 0.85f);
}

// Records where the marker stands now as the start of its path; GetCurrentPos2 does the same for
// the end.
void LoadingPos::GetCurrentPos() {
    if (rectpos) MinPos = rectpos->anchoredPosition().x;
}

void LoadingPos::GetCurrentPos2() {
    if (rectpos) MaxPos = rectpos->anchoredPosition().x;
}

void LoadingPos::Reflect(TypeInfo<LoadingPos>& t) {
    t.field("loadvulae", &LoadingPos::loadvulae)
        .field("MaxPos", &LoadingPos::MaxPos)
        .field("MinPos", &LoadingPos::MinPos)
        .field("schledule", &LoadingPos::schledule)
        .field("rectpos", &LoadingPos::rectpos)
        .method("GetCurrentPos", &LoadingPos::GetCurrentPos)
        .method("GetCurrentPos2", &LoadingPos::GetCurrentPos2);
}

void LoadingAnimate::Reflect(TypeInfo<LoadingAnimate>& t) {
    t.field("loading", &LoadingAnimate::loading).field("car", &LoadingAnimate::car);
}

ENGINE_COMPONENT(LoadingPos)
ENGINE_COMPONENT(LoadingAnimate)
