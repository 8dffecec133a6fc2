/*
 * Runs a black overlay through a chain of tweens, where each completed fade calls the next step.
 * DoFade goes StartFade, FadeOver, FadeOver2 and sends its message at full black; DoChangeScene
 * goes StartFadeChangeScene, Change1, FadeOver2 and loads the scene there. The static reference
 * single guards both entries, and it frees itself when FadeOver2 destroys the overlay.
 */
#include "core/flow/FadeEffect.h"

#include "engine/core/Registration.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/canvastween/CanvasTweens.h"

using namespace engine;

FadeEffect* FadeEffect::Make(bool keepAcrossLoads) {
    GameObject* go = Instantiate(Resources::Load<Template>("FadeCanvas"));
    if (!go) return nullptr;
    auto* fade = go->GetComponent<FadeEffect>();
    if (!fade) {
        Log::Error("the \"FadeCanvas\" template has no FadeEffect", go);
        Destroy(go);
        return nullptr;
    }
    // A scene change needs the overlay to outlive the old scene, because Change1 still has to fade
    // it out after the load.
    if (keepAcrossLoads) DontDestroyOnLoad(go);
    single = fade;
    return fade;
}

void FadeEffect::DoFade(float ftime, GameObject* messobj, const std::string& messfun, float keeptime) {
    if (single) return;
    FadeEffect* f = Make(false);
    if (!f) return;
    f->ftime = ftime;
    f->keeptime = keeptime;
    f->mobj = messobj;
    f->mfun = messfun;
    f->StartFade();
}

// With ftime 0.5 and keeptime 0.2 the screen darkens for 0.5 seconds, stays black for 0.2 after
// the load call, then clears in another 0.5.
void FadeEffect::DoChangeScene(const std::string& sceneName, float ftime, float keeptime) {
    if (single) return;
    FadeEffect* f = Make(true);
    if (!f) return;
    f->ftime = ftime;
    f->keeptime = keeptime;
    f->SceneName = sceneName;
    Scene* active = SceneManager::GetActiveScene();
    LastSceneName = active ? active->name : "";
    f->StartFadeChangeScene();
}

// Two calls in a row swap between two scenes: after going from A to B the first returns to A and
// records B, and the next goes to B.
void FadeEffect::BackLastScene(float ftime, float keeptime) {
    std::string target = LastSceneName;  // DoChangeScene overwrites it with the scene being left
    DoChangeScene(target, ftime, keeptime);
}

void FadeEffect::FadeTo(float alpha, float delay, void (FadeEffect::*then)()) {
    // Without an image the next step runs at once, so the message or the scene change still
    // happens, only without a fade.
    if (!fader) {
        Log::Error("FadeEffect has no fader", this);
        (this->*then)();
        return;
    }
    // The tween can finish after the overlay is gone, so the callback holds a reference it can
    // test rather than a bare this.
    Ref<FadeEffect> self(this);
    CanvasTweens::Fade(fader.get(), alpha, ftime)
        ->SetEase(Ease::Linear)
        ->SetUpdate(true)
        ->SetDelay(delay)
        ->OnComplete([self, then] {
            if (self) (self.get()->*then)();
        });
}

void FadeEffect::StartFade() {
    if (fader) fader->SetColor(Color(0, 0, 0, 0));
    FadeTo(1, 0, &FadeEffect::FadeOver);
}

void FadeEffect::StartFadeChangeScene() {
    if (fader) fader->SetColor(Color(0, 0, 0, 0));
    FadeTo(1, 0, &FadeEffect::Change1);
}

void FadeEffect::FadeOver() {
    if (mobj) mobj->SendMessage(mfun);
    FadeTo(0, keeptime, &FadeEffect::FadeOver2);
}

void FadeEffect::Change1() {
    SceneManager::LoadScene(SceneName);
    FadeTo(0, keeptime, &FadeEffect::FadeOver2);
}

void FadeEffect::FadeOver2() { Destroy(gameObject()); }

void FadeEffect::Reflect(TypeInfo<FadeEffect>& t) {
    t.field("fader", &FadeEffect::fader)
        .field("mobj", &FadeEffect::mobj)
        .field("mfun", &FadeEffect::mfun)
        .field("ftime", &FadeEffect::ftime)
        .field("keeptime", &FadeEffect::keeptime)
        .field("SceneName", &FadeEffect::SceneName)
        .method("StartFade", &FadeEffect::StartFade)
        .method("StartFadeChangeScene", &FadeEffect::StartFadeChangeScene)
        .method("FadeOver", &FadeEffect::FadeOver)
        .method("Change1", &FadeEffect::Change1)
        .method("FadeOver2", &FadeEffect::FadeOver2);
}

ENGINE_COMPONENT(FadeEffect)
