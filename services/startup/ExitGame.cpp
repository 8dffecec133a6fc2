/*
 * Backs the exit dialog's buttons: each handler logs its tap first, because what follows destroys
 * the dialog or asks the application to quit.
 */
#include "services/startup/ExitGame.h"

#include "engine/core/Registration.h"
#include "engine/device/Application.h"
#include "services/analytics/AnalyticsEvent.h"
#include "services/links/MoreGameButton.h"

using namespace engine;

void ExitGame::Start() { AnalyticsEvent::LogEventCount(menuAnalyticsName + " display times {0}"); }

// With the default name, Yes() logs "exit page exit tap times {0}"; the {0} is handed on as it
// stands.
void ExitGame::LogButtonClickEvent(const std::string& buttonType) {
    AnalyticsEvent::LogEventCount(menuAnalyticsName + " " + buttonType + " tap times {0}");
}

void ExitGame::Yes() {
    LogButtonClickEvent("exit");
    QuitGame();
}

void ExitGame::No() {
    LogButtonClickEvent("close");
    Destroy(gameObject());
}

void ExitGame::ShowMoreGame() {
    LogButtonClickEvent("moregames");
    MoreGameButton::OpenMoreGames(moreGamesPublisherPageFlag, dialogType, "");
    Destroy(gameObject());
}

void ExitGame::QuitGame() {
    Log::Info("ExitGame: Application::Quit()");
    Application::Quit();
}

ENGINE_COMPONENT(ExitGame)
