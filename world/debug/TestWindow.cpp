/*
 * Handlers for the buttons of a debug screen: one toggles the settings object, one wakes the daily
 * window and opens it by method name, one goes through GameWindowInterface. The first two depend
 * on a scene reference, and when it is unset they log a warning and change nothing.
 */
#include "world/debug/TestWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "ui/dialogs/GameWindowInterface.h"

void TestWindow::OpenHelp() {
    if (!settingobj) {
        engine::Log::Warning("TestWindow: no settings object to open");
        return;
    }
    settingobj->SetActive(!settingobj->activeInHierarchy());
}

void TestWindow::OpenDaily() {
    if (!dailyobj) {
        engine::Log::Warning("TestWindow: no daily window in this scene");
        return;
    }
    // The object is switched on before the call, so ShowWindow doesn't run on an inactive window.
    if (!dailyobj->gameObject()->activeInHierarchy()) dailyobj->gameObject()->SetActive(true);
    bool found = false;
    // The method name is looked up at run time, so a component without ShowWindow shows up as
    // found staying false, not as a build error.
    engine::CallMethod(dailyobj.get(), "ShowWindow", nullptr, &found);
    if (!found) engine::Log::Warning("TestWindow: the daily window has no ShowWindow");
}

void TestWindow::OpenGarage() { GameWindowInterface::CloseWindow(GameWindow::Help); }

void TestWindow::Reflect(engine::TypeInfo<TestWindow>& t) {
    t.field("settingobj", &TestWindow::settingobj)
        .field("dailyobj", &TestWindow::dailyobj)
        .method("OpenHelp", &TestWindow::OpenHelp)
        .method("OpenDaily", &TestWindow::OpenDaily)
        .method("OpenGarage", &TestWindow::OpenGarage);
}

ENGINE_COMPONENT(TestWindow)
