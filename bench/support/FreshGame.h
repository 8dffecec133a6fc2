#pragma once
// The start of every benchmark that runs the game's own data: a quiet, freshly reset world with
// an in-memory save and the game's resources, and no records built yet.
#include "core/records/RecordDataExtensions.h"
#include "engine/core/Log.h"
#include "engine/loop/GameLoop.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Resources.h"

namespace benchsupport {

inline void FreshGame() {
    engine::Log::SetQuiet(true);
    engine::GameLoop::ResetAll();
    engine::Prefs::OpenInMemory();
    engine::Resources::SetRoot(GAME_SOURCE_DIR "/data/Resources");
    RecordDataExtensions::ResetRecordStore();
}

}  // namespace benchsupport
