/*
 * Declares the exit dialog's settings and button handlers, which the reflection table makes
 * reachable by name.
 */
#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "services/ads/SDKManager.h"

// The exit dialog: quit, close, or the more-games offer; counts its showing and its taps.
class ExitGame : public engine::Behaviour {
public:
    // Leads each event name built here, so changing it splits the counts between old and new
    // names.
    std::string menuAnalyticsName = "exit page";
    bool moreGamesPublisherPageFlag = false;
    MoreGameDialogType dialogType = MoreGameDialogType::SplashMoreGameList;

    void Start() override;
    void Yes();
    void No();
    void ShowMoreGame();
    void LogButtonClickEvent(const std::string& buttonType);
    // Static, so quitting needs no open dialog; a direct call logs no tap, since Yes() does that
    // beforehand.
    static void QuitGame();

    static void Reflect(engine::TypeInfo<ExitGame>& t) {
        t.field("menuAnalyticsName", &ExitGame::menuAnalyticsName)
            .field("moreGamesPublisherPageFlag", &ExitGame::moreGamesPublisherPageFlag)
            .field("dialogType", &ExitGame::dialogType)
            .method("Yes", &ExitGame::Yes)
            .method("No", &ExitGame::No)
            .method("ShowMoreGame", &ExitGame::ShowMoreGame);
    }
};
