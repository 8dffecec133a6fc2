#pragma once
#include <string>

#include "engine/core/GameObject.h"

// A tip volume pinned over a world object. Only level 1 keeps them: the level rules switch
// them off elsewhere. Showing and tracking the tip comes with the tutorial work.
class WorldItemTipTrigger : public engine::Behaviour {
public:
    bool onlyFirstTimeShowTip = false;
    engine::Ref<engine::GameObject> worldItem;
    std::string tipName;
    bool alwaysTrack = true;
    bool showTipFlag = true;

    static void Reflect(engine::TypeInfo<WorldItemTipTrigger>& t);
};
