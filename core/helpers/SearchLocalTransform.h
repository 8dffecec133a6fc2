#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

// Editing aid: re-points transform references to the objects of the same path under
// this object (a copied rig finds its own bones).
class SearchLocalTransform : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Transform>> targetList;
    // Pairwise replacements applied to each path, in list order.
    std::vector<std::string> oldStrings;
    std::vector<std::string> newStrings;

    // Re-points and copies each old reference's local placement onto the found object.
    void SearchLocal();
    void SearchLocalAndKeepPosition();

    static void CheckTransform(engine::Ref<engine::Transform>& reference, engine::Transform* parent,
                               const std::vector<std::string>& oldStrings,
                               const std::vector<std::string>& newStrings, bool keepOldPositon);

    static void Reflect(engine::TypeInfo<SearchLocalTransform>& t);
};
