#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;

// A loaded scene: a named, ordered set of root objects.
class Scene : public Object {
public:
    std::string name;
    std::string path;
    int buildIndex = -1;
    bool isLoaded = false;
    bool isPersistent = false;  // the scene of objects kept across loads

    std::string GetName() const override { return name; }
    const std::vector<GameObject*>& GetRootGameObjects() const { return roots_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }

private:
    friend class World;
    friend class Transform;
    std::vector<GameObject*> roots_;
    bool rootsToDrop_ = false;  // destroyed roots wait in roots_ for the world's flush
};

}  // namespace engine
