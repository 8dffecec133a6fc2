#pragma once
#include <string>

#include "engine/prefs/Prefs.h"

namespace game {

// Tells the player, on the screen on show, whenever progress cannot be kept: a damaged save moved
// aside (and where to), a save that could not be opened, the first failed write of a run. Each is
// a message box; from a failed open or write on, a quiet marker in a corner stays for the run.
class SaveNotices {
public:
    // Call once a frame (a frame hook does): takes the store's notices and tells the player.
    static void Check();
    // A store that could not be opened: `problem` says why; the game plays on in memory.
    static void OpenFailed(engine::Prefs::OpenProblem problem);

    static std::string Text(const engine::Prefs::Notice& notice);
    static constexpr const char* kMarkerText = "Progress is not being saved";
};

}  // namespace game
