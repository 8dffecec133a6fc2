/*
 * Keeps the records and the buttons made for them as two parallel lists, where equal indexes
 * belong together. FreshSceneData fills each list only while it is empty.
 */
#pragma once
#include "engine/core/TypeRegistry.h"
#include <memory>
#include <vector>

#include "core/levels/LevelListMaker.h"
#include "core/records/SceneDataRecord.h"
#include "services/maps/SceneButton.h"

// The map selection screen: one button per map record, in the game data's order.
class SceneSelect : public engine::Behaviour {
public:
    // Set in Awake, so it is empty until a selection screen has woken.
    static inline engine::Ref<SceneSelect> single;
    engine::Ref<LevelListMaker> sceneCreator;
    engine::Ref<SceneButton> nowButton;
    std::vector<std::shared_ptr<SceneDataRecord>> datas;
    std::vector<engine::Ref<SceneButton>> sceneButtons;

    void Awake() override;
    void Start() override;
    void FreshSceneData();
    // Deliberately has no effect, but Start subscribes to this name and Reflect registers it.
    void FreashInfo() {}
    void Sake();
    void OnBack();
    void OnNext();

    static void Reflect(engine::TypeInfo<SceneSelect>& t) {
        t.field("sceneCreator", &SceneSelect::sceneCreator)
            .field("nowButton", &SceneSelect::nowButton)
            .method("FreshSceneData", &SceneSelect::FreshSceneData)
            .method("FreashInfo", &SceneSelect::FreashInfo)
            .method("Sake", &SceneSelect::Sake)
            .method("OnBack", &SceneSelect::OnBack)
            .method("OnNext", &SceneSelect::OnNext);
    }
};
