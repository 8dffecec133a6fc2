#pragma once
#include "engine/core/GameObject.h"

namespace engine {

// Folds every enabled mesh under a root into one mesh per material, held by new children of the
// root named "Combined Mesh (root: <name>)"; the original renderers are disabled, so a level of
// many static pieces draws in a few calls. Returns the number of combined meshes made.
class StaticBatchingUtility {
public:
    static int Combine(GameObject* root);
};

}  // namespace engine
