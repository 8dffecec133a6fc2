#pragma once
#include <string>
#include <vector>

#include "engine/canvas/Button.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

// The menus' back button: closes the innermost open layer first (widgets put aside, the top
// widget, the level panel) and only then changes to its back scene. A second press within
// clickMinInterval real seconds is ignored.
class MainBackButton : public engine::Behaviour {
public:
    engine::Ref<engine::Button> backButton;
    std::string backSceneName = "Cover";
    float clickMinInterval = 1;
    float lastClickTime = -1;
    bool checkifNeedItem = false;
    std::vector<engine::Ref<engine::GameObject>> conflitItems;
    // The device's back key (Escape) presses this button too.
    bool backKey = false;
    // Panels of the screen outside the widget stack (a buy dialog): one that is shown is sent
    // "Close" once no widget is open and the level panel is hidden, before the back scene.
    std::vector<engine::Ref<engine::GameObject>> screenPanels;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;
    void OnBackClick();

    static bool OnBackAction(engine::Component* aSender, const std::string& backSceneName);
    static bool NeedBackButton(const std::string& backSceneName);

    static void Reflect(engine::TypeInfo<MainBackButton>& t) {
        t.field("backButton", &MainBackButton::backButton)
            .field("backSceneName", &MainBackButton::backSceneName)
            .field("clickMinInterval", &MainBackButton::clickMinInterval)
            .field("checkifNeedItem", &MainBackButton::checkifNeedItem)
            .field("conflitItems", &MainBackButton::conflitItems)
            .field("backKey", &MainBackButton::backKey)
            .field("screenPanels", &MainBackButton::screenPanels)
            .method("OnBackClick", &MainBackButton::OnBackClick);
    }

private:
    // Closes the first shown screen panel; false when none is shown.
    bool CloseScreenPanel();
    int listener_ = -1;
};
