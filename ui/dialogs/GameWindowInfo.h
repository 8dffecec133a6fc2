#pragma once
#include <string>

#include "engine/core/TypeRegistry.h"

// One row of the window registry: the window's key, its template under "Window/", and whether
// it survives scene loads.
struct GameWindowInfo {
    std::string Name;
    std::string LoadPath;
    bool isDontDestory = true;

    GameWindowInfo() = default;
    GameWindowInfo(std::string name, std::string loadpath, bool bol);

    static void Reflect(engine::TypeInfo<GameWindowInfo>& t);
};
