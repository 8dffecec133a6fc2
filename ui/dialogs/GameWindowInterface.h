#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "ui/dialogs/GameWindow.h"
#include "ui/dialogs/GameWindowInfo.h"

// Base of the full-screen windows. The static registry makes one window per row from its
// template on first use and opens or closes it by its GameWindow id.
class GameWindowInterface : public engine::Behaviour {
public:
    static inline bool isInit = false;
    static inline std::map<std::string, engine::Ref<GameWindowInterface>> Instance;
    static inline std::map<GameWindow, GameWindowInfo> WindowInfo;
    static inline std::vector<engine::Ref<GameWindowInterface>> allWindow;

    bool isActivate = false;

    virtual void OpenWindow();
    virtual void CloseWindow();

    // Opens the window (closing the others when bol), or closes it when it is open. Null
    // (logged) for an unregistered id or a window that cannot be made.
    static GameWindowInterface* OpenWindow(GameWindow wind, bool bol);
    // Makes the window first when it does not exist yet.
    static void CloseWindow(GameWindow wind);
    static GameWindowInterface* GetSingle(const GameWindowInfo& info);
    static GameWindowInterface* CreateWindow(const GameWindowInfo& info);
    static void CheckCloseWindow(GameWindowInterface* mainWindow);
    static void InitializeWindowData();

    static void Reflect(engine::TypeInfo<GameWindowInterface>& t);

private:
    static const GameWindowInfo* Row(GameWindow wind);
};
