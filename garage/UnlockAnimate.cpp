/*
 * Animates the parts through Invoke calls by name: shake schedules them, and each lands in Play
 * with the resting scale that Start recorded.
 */
#include "garage/UnlockAnimate.h"

#include "engine/core/Registration.h"
#include "engine/tween/Tween.h"

using namespace engine;

void UnlockAnimate::Start() {
    auto scale = [this](size_t i) { return i < list.size() && list[i] ? list[i]->localScale() : Vector3::one(); };
    // Recorded once, because a scale read during a running tween would not be the resting one.
    s1 = scale(0);
    s2 = scale(1);
    if (list.size() >= 3) s3 = scale(2);
}

void UnlockAnimate::shake() {
    // The second part, and a third if there is one, go first; the first part follows 0.1 seconds
    // later.
    Invoke("Play2", 0);
    Invoke("Play1", 0.1f);
    if (list.size() > 2) Invoke("Play3", 0);
}

void UnlockAnimate::Play(size_t part, const Vector3& rest) {
    if (part >= list.size() || !list[part]) return;
    Transform* t = list[part].get();
    t->SetLocalScale(rest * 0.5f);
    Tween::Scale(t, rest, 0.5f)->SetEase(Ease::OutElastic);
}

void UnlockAnimate::Reflect(TypeInfo<UnlockAnimate>& t) {
    t.field("list", &UnlockAnimate::list)
        .field("s1", &UnlockAnimate::s1)
        .field("s2", &UnlockAnimate::s2)
        .field("s3", &UnlockAnimate::s3)
        .method("shake", &UnlockAnimate::shake)
        .method("Play1", &UnlockAnimate::Play1)
        .method("Play2", &UnlockAnimate::Play2)
        .method("Play3", &UnlockAnimate::Play3);
}

ENGINE_COMPONENT(UnlockAnimate)
