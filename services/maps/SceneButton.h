/*
 * Holds the parts of one map button and the record they display. The parts are references set
 * through Reflect, and the code tests each before use, so a layout may leave some out. SceneSelect
 * supplies the record and page number at run time.
 */
#pragma once
#include "engine/core/TypeRegistry.h"
#include <memory>

#include "core/records/SceneDataRecord.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "services/ads/SDKComponent.h"
#include "services/maps/IUnlockPanel.h"
#include "ui/pages/SelectType1.h"

// One map of the map selection: picture, name, price and lock; a click chooses an open map.
class SceneButton : public SDKComponent {
public:
    // The button's unlock panel (the garage's); optional.
    engine::Ref<SDKComponent> unlockPanel;
    engine::Ref<engine::Text> sceneName;
    // Carries the same upper-case name as sceneName; this one is enabled while the map is locked.
    engine::Ref<engine::Text> sceneName1;
    // Shows the unlock item's coin price, or 0 when the record has no unlock item.
    engine::Ref<engine::Text> needCoin;
    engine::Ref<engine::Image> view;
    engine::Ref<engine::Image> viewmask;
    engine::Ref<engine::Image> lockImage;
    engine::Ref<engine::Image> outLine;
    // Shared with SceneSelect's list, so an unlock written here is seen there too.
    std::shared_ptr<SceneDataRecord> data;
    engine::Ref<SelectType1> levelSelct;
    // Zero-based position in SceneSelect's list, written to levelSelct's nowPage when this map is
    // chosen.
    int mapNumber = 0;

    void Awake() override;
    void LoadData(std::shared_ptr<SceneDataRecord> record);
    // Redraws from the current record and can be called repeatedly; each call also renews the
    // panel's callback.
    void FreshDataState();
    void FreashSceneChoose();
    void OnClick();
    void UnlockSuccess();
    void GoShop();

    static void Reflect(engine::TypeInfo<SceneButton>& t) {
        t.base<SDKComponent>()
            .field("unlockPanel", &SceneButton::unlockPanel)
            .field("sceneName", &SceneButton::sceneName)
            .field("sceneName1", &SceneButton::sceneName1)
            .field("needCoin", &SceneButton::needCoin)
            .field("view", &SceneButton::view)
            .field("viewmask", &SceneButton::viewmask)
            .field("lockImage", &SceneButton::lockImage)
            .field("outLine", &SceneButton::outLine)
            .field("levelSelct", &SceneButton::levelSelct)
            .field("mapNumber", &SceneButton::mapNumber)
            .method("FreashSceneChoose", &SceneButton::FreashSceneChoose)
            .method("OnClick", &SceneButton::OnClick)
            .method("UnlockSuccess", &SceneButton::UnlockSuccess)
            .method("GoShop", &SceneButton::GoShop);
    }
};
