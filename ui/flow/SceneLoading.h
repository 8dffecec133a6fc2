/*
 * Declares a component that carries scene names and a panel component that refers to one, next to
 * drop-down items, progress widgets and a shared handle to an asynchronous operation. A load can
 * be asked for by drop-down item, by name or by index, and the static helpers can be called
 * without a panel instance.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "ui/dropdown/DropDownItem.h"

// The scene list a switch panel offers.
class SceneLoadingList : public engine::Behaviour {
public:
    std::vector<std::string> sceneList;
    static void Reflect(engine::TypeInfo<SceneLoadingList>& t);
};

// Scene switch panel of the test scenes: drop-downs of scene names, optional progress.
class SceneLoading : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> loadingProcessInfoRoot;
    engine::Ref<engine::Text> loadingPercentText;
    engine::Ref<engine::Image> loadingSprite;
    // Shared ownership keeps the operation object alive while this panel or another holder still
    // has a pointer to it; null until one is assigned.
    std::shared_ptr<engine::AsyncOperation> loadingAsync;
    engine::Ref<SceneLoadingList> sceneListPrefa;
    std::vector<engine::Ref<DropDownItem>> changeButton;

    // Derived from the reference on each call rather than stored, so assigning or clearing
    // loadingProcessInfoRoot changes the answer at once.
    bool asyncFlag() const { return static_cast<bool>(loadingProcessInfoRoot); }

    void Start() override;
    void Update() override;

    void LoadScene(DropDownItem* evt);
    void LoadScene(const std::string& sceneName);
    void ApplicationLoadLevel(const std::string& name, bool isAsync);
    void ApplicationLoadLevel(int index, bool isAsync);
    void Reload();
    void QuitGame();

    static std::string GetCurrentSceneName();
    static void LoadLevel(const std::string& name);
    static void LoadLevel(int index);
    static std::shared_ptr<engine::AsyncOperation> LoadLevelAsync(const std::string& name);
    static std::shared_ptr<engine::AsyncOperation> LoadLevelAsync(int index);
    static void SetFillAmount(engine::Image* image, float value);
    static void FillInfo(engine::Text* text, const std::string& info);
    static void SetActive(engine::Object* item, bool flag);

    static void Reflect(engine::TypeInfo<SceneLoading>& t);

private:
    void HoldThenActivate(const std::shared_ptr<engine::AsyncOperation>& op);
};
