/*
 * Changes scenes by drop-down choice, name or index, and shows the progress of a load as a bar and
 * a percentage. A choice reaches LoadScene and then ApplicationLoadLevel, which either loads
 * directly or starts an asynchronous load and keeps its handle in loadingAsync. Update reads that
 * handle each frame to fill or hide the display. LoadLevel and LoadLevelAsync go straight to
 * SceneManager, so they touch neither the handle nor the display.
 */
#include "ui/flow/SceneLoading.h"

#include <cstdio>

#include "engine/core/Registration.h"
#include "engine/device/Application.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {
// "%g" keeps six significant digits: 12.3456789 becomes "12.3457".
std::string RealTime() {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", Time::realtimeSinceStartup());
    return buf;
}
}  // namespace

void SceneLoadingList::Reflect(TypeInfo<SceneLoadingList>& t) { t.field("sceneList", &SceneLoadingList::sceneList); }

void SceneLoading::Start() {
    if (sceneListPrefa) {
        // The lists are filled before the listener is added, so a change event raised during the
        // fill cannot start a load.
        DropDownItem::Init(sceneListPrefa->sceneList, GetCurrentSceneName(), changeButton);
        // The listener tests this reference before using it, since a drop-down may outlive this
        // component.
        Ref<SceneLoading> self(this);
        DropDownItem::AddListener(
            [self](DropDownItem* item) {
                if (self) self->LoadScene(item);
            },
            changeButton);
    }
    SetFillAmount(loadingSprite.get(), 0);
}

void SceneLoading::Update() {
    // Without the info root neither the bar nor the text is updated, even if those are set.
    if (!loadingProcessInfoRoot) return;
    if (loadingAsync) {
        float progress = loadingAsync->progress();
        SetFillAmount(loadingSprite.get(), progress);
        char buf[32];
        // The doubled percent sign prints one: a progress of 0.25 shows as "25.00%".
        std::snprintf(buf, sizeof buf, "%.2f%%", progress * 100);
        FillInfo(loadingPercentText.get(), buf);
        SetActive(loadingProcessInfoRoot.get(), true);
    } else {
        SetFillAmount(loadingSprite.get(), 0);
        FillInfo(loadingPercentText.get(), "");
        SetActive(loadingProcessInfoRoot.get(), false);
    }
}

void SceneLoading::LoadScene(DropDownItem* evt) {
    if (evt) LoadScene(evt->Value());
}

void SceneLoading::LoadScene(const std::string& sceneName) {
    // A drop-down's value becomes "" when it is not one of its choices; such a choice loads the
    // scene at index 0.
    if (sceneName.empty()) ApplicationLoadLevel(0, asyncFlag());
    else ApplicationLoadLevel(sceneName, asyncFlag());
}

// Keeps the new scene from activating until a delayed call one second later, so a load that
// finishes in 0.2 seconds still leaves the progress on show for the rest. A null operation is
// stored too, which makes Update hide the display.
void SceneLoading::HoldThenActivate(const std::shared_ptr<AsyncOperation>& op) {
    loadingAsync = op;
    if (!op) return;
    op->allowSceneActivation = false;
    // Held weakly so that the pending call does not keep the operation alive; if it is gone by
    // then, nothing happens.
    std::weak_ptr<AsyncOperation> weak = op;
    Tween::DelayedCall(
        1.0f,
        [weak] {
            if (auto o = weak.lock()) o->allowSceneActivation = true;
        },
        true);
}

void SceneLoading::ApplicationLoadLevel(const std::string& name, bool isAsync) {
    Log::Error("ApplicationLoadLevel -> name" + name + " -> isAsync" + (isAsync ? "True" : "False") + " Time " +
               RealTime());
    if (isAsync) {
        HoldThenActivate(SceneManager::LoadSceneAsync(name));
    } else {
        // Drops the handle of any earlier asynchronous load, so that Update does not go on showing
        // its progress.
        loadingAsync = nullptr;
        SceneManager::LoadScene(name);
    }
}

void SceneLoading::ApplicationLoadLevel(int index, bool isAsync) {
    Log::Error("ApplicationLoadLevel -> index" + std::to_string(index) + " -> isAsync" + (isAsync ? "True" : "False") +
               " Time " + RealTime());
    if (isAsync) {
        HoldThenActivate(SceneManager::LoadSceneAsync(index));
    } else {
        loadingAsync = nullptr;
        SceneManager::LoadScene(index);
    }
}

void SceneLoading::Reload() { ApplicationLoadLevel(GetCurrentSceneName(), asyncFlag()); }

void SceneLoading::QuitGame() { Application::Quit(); }

std::string SceneLoading::GetCurrentSceneName() {
    Scene* s = SceneManager::GetActiveScene();
    return s ? s->name : "";
}

void SceneLoading::LoadLevel(const std::string& name) { SceneManager::LoadScene(name); }
void SceneLoading::LoadLevel(int index) { SceneManager::LoadScene(index); }
std::shared_ptr<AsyncOperation> SceneLoading::LoadLevelAsync(const std::string& name) {
    return SceneManager::LoadSceneAsync(name);
}
std::shared_ptr<AsyncOperation> SceneLoading::LoadLevelAsync(int index) { return SceneManager::LoadSceneAsync(index); }

// Like FillInfo, skips a null target, so the bar and the text are both optional.
void SceneLoading::SetFillAmount(Image* image, float value) {
    if (image) image->SetFillAmount(value);
}

void SceneLoading::FillInfo(Text* text, const std::string& info) {
    if (text) text->SetText(info);
}

// Update calls this every frame, so SetActive is reached only when the state really changes.
void SceneLoading::SetActive(Object* item, bool flag) {
    GameObject* go = GameObjectOf(item);
    if (go && go->activeSelf() != flag) go->SetActive(flag);
}

// The cast picks the LoadScene overload that takes a name over the one that takes a drop-down.
void SceneLoading::Reflect(TypeInfo<SceneLoading>& t) {
    t.field("loadingProcessInfoRoot", &SceneLoading::loadingProcessInfoRoot)
        .field("loadingPercentText", &SceneLoading::loadingPercentText)
        .field("loadingSprite", &SceneLoading::loadingSprite)
        .field("sceneListPrefa", &SceneLoading::sceneListPrefa)
        .field("changeButton", &SceneLoading::changeButton)
        .method("Reload", &SceneLoading::Reload)
        .method("QuitGame", &SceneLoading::QuitGame)
        .method("LoadScene", static_cast<void (SceneLoading::*)(const std::string&)>(&SceneLoading::LoadScene));
}

ENGINE_COMPONENT(SceneLoadingList)
ENGINE_COMPONENT(SceneLoading)
