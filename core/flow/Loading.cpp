/*
 * Drives the loading screen between two scenes. LoadScene stores the target in a static, which
 * outlives the scene that asked, and switches to the loading scene. There Start picks one of two
 * modes: asynchronous, where a coroutine loads the target and Update follows its progress, or
 * timed, where Update counts keepTime down and then leaves through FadeEffect.
 */
#include "core/flow/Loading.h"

#include "core/flow/ChangeScene.h"
#include "core/flow/FadeEffect.h"
#include "core/time/TimeManager.h"
#include "engine/core/Mathf.h"
#include "engine/core/Registration.h"
#include "engine/scene/ReadAhead.h"
#include "engine/time/Time.h"

using namespace engine;

void Loading::LoadScene(const std::string& sceneName, const std::string& loadingScene) {
    loadName = sceneName;
    ChangeScene::StartChange(loadingScene, 2);
}

void Loading::Start() {
    TimeManager::scale(1);
    // keepTime is counted down, so its starting value is kept as the divisor for the progress.
    totleTime = keepTime;
    if (isAsync) Invoke("StartLoadScene", 1);
}

void Loading::StartLoadScene() {
    isStart = true;
    StartCoroutine(LoadTarget());
}

Routine Loading::LoadTarget() {
    // The scene's build and what its first frames place, one piece a frame while this shows,
    // so no frame of the load is a long one.
    ReadAhead::Scene(loadName);
    while (!ReadAhead::RunFor(Time::unscaledDeltaTime())) co_await NextFrame{};
    async = SceneManager::LoadSceneAsync(loadName);
    if (!async) co_return;  // the scene manager has said why
    async->allowSceneActivation = true;
    co_await async;
    Log::Info("加载完毕");
    value = 1;
}

void Loading::Update() {
    if (isAsync) {
        if (!isStart) return;
        // Until the operation exists the target is the current value, so the bar holds still.
        float progress = async ? async->progress() : value;
        value = Mathf::Lerp(value, progress, Mathf::Clamp01(Time::realtimeSinceStartup() * 0.1f));
        return;
    }
    if (keepTime <= 0) {
        Log::Info("载入完毕.");
        // This is reached again on later frames until the scene goes; FadeEffect drops the repeats
        // while its overlay lives.
        FadeEffect::DoChangeScene(loadName, 0.5f, 0.2f);
        return;
    }
    keepTime -= Time::deltaTime();
    // With 4 seconds in total and 1 left the target is 0.75; a total of zero counts as finished
    // and avoids the division.
    float target = totleTime > 0 ? 1 - keepTime / totleTime : 1;
    value = Mathf::Lerp(value, target, Time::unscaledDeltaTime() * 0.01f);
}

void Loading::Reflect(TypeInfo<Loading>& t) {
    t.field("value", &Loading::value)
        .field("keepTime", &Loading::keepTime)
        .field("isAsync", &Loading::isAsync)
        .field("totleTime", &Loading::totleTime)
        .field("isStart", &Loading::isStart)
        .method("StartLoadScene", &Loading::StartLoadScene);
}

ENGINE_COMPONENT(Loading)
