#pragma once
#include "engine/core/FieldTraits.h"

// The windows GameWindowInterface knows how to make.
enum class GameWindow { Help = 1, LevelSelect = 2 };

ENGINE_ENUM_NAMES(GameWindow, {"Help", GameWindow::Help}, {"LevelSelect", GameWindow::LevelSelect})
