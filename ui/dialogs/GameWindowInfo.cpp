/*
 * Builds a window row by moving both strings into it, and exposes its fields to reflection under
 * their own names.
 */
#include "ui/dialogs/GameWindowInfo.h"

#include <utility>

#include "engine/core/Reflection.h"

GameWindowInfo::GameWindowInfo(std::string name, std::string loadpath, bool bol)
    : Name(std::move(name)), LoadPath(std::move(loadpath)), isDontDestory(bol) {}

void GameWindowInfo::Reflect(engine::TypeInfo<GameWindowInfo>& t) {
    t.field("Name", &GameWindowInfo::Name)
        .field("LoadPath", &GameWindowInfo::LoadPath)
        .field("isDontDestory", &GameWindowInfo::isDontDestory);
}
