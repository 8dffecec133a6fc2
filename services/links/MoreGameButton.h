/*
 * Declares buttons that open pages outside the game's own screens. Three of them act on pointer
 * release through static methods that other code can call without a button, while OpenApp listens
 * to the Button on its own object.
 */
#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/PointerEvents.h"
#include "services/ads/SDKManager.h"

// Opens the more-games page (or the publisher's page) and shows whether promoted games are there.
class MoreGameButton : public engine::Behaviour, public engine::IPointerUpHandler {
public:
    // Last answer from SDKManager for dialogType, refreshed by FreshPromotState; SetStateObject
    // only reads it, so refresh first.
    bool currentPromotFlag = false;
    // Active while promoted games are loaded; unPromotStateObject is active the rest of the time.
    // Either may be left unset if ToggleActive's target accepts null.
    engine::Ref<engine::GameObject> promotStateObject;
    engine::Ref<engine::GameObject> unPromotStateObject;
    // Handed to the hub with each opening request.
    std::string analyticsKeyWord;
    bool showPublisherPage = false;
    // Selects both the list whose loading is checked and the page that is opened, so the shown
    // state and the click refer to the same list.
    MoreGameDialogType dialogType = MoreGameDialogType::SplashMoreGameList;

    void FreshPromotState();
    void SetStateObject();
    void ToggleActive(engine::GameObject* item, bool flag);
    static void OpenMoreGames(bool publisherPageFlag, MoreGameDialogType dialogType, const std::string& keyWrod);

    void Start() override;
    void Update() override;
    void OnPointerUp(engine::PointerEventData& e) override;

    static void Reflect(engine::TypeInfo<MoreGameButton>& t) {
        t.field("promotStateObject", &MoreGameButton::promotStateObject)
            .field("unPromotStateObject", &MoreGameButton::unPromotStateObject)
            .field("analyticsKeyWord", &MoreGameButton::analyticsKeyWord)
            .field("showPublisherPage", &MoreGameButton::showPublisherPage)
            .field("dialogType", &MoreGameButton::dialogType);
    }
};

class TwitterButton : public engine::Behaviour, public engine::IPointerUpHandler {
public:
    static void OpenTwitter();
    void OnPointerUp(engine::PointerEventData& e) override;
    // Registers no fields, since this button has no settings.
    static void Reflect(engine::TypeInfo<TwitterButton>&) {}
};

class FaceBookButton : public engine::Behaviour, public engine::IPointerUpHandler {
public:
    static void OpenFacebook();
    void OnPointerUp(engine::PointerEventData& e) override;
    static void Reflect(engine::TypeInfo<FaceBookButton>&) {}
};

// Opens a store page given as a setting, in the store app's form.
class OpenApp : public engine::Behaviour {
public:
    // Either a market address or the store's web form; MarketForm converts it at each opening, so
    // the field keeps what was set.
    std::string url;

    // The address OpenApplication opens.
    static std::string MarketForm(const std::string& url);
    // Also reflected by name, so it can be triggered without the button listener that Start adds.
    void OpenApplication();
    void Start() override;

    static void Reflect(engine::TypeInfo<OpenApp>& t) {
        t.field("url", &OpenApp::url).method("OpenApplication", &OpenApp::OpenApplication);
    }
};
