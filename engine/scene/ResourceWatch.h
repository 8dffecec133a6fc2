#pragma once
#include "engine/core/Object.h"

namespace engine {

// Names a loaded resource without keeping it in use: caches beside the scenes (the window's
// uploads of meshes and textures) watch what they copied, so Resources::ReleaseUnused still lets
// it go, and they drop their copy once it reads false.
class ResourceWatch {
public:
    ResourceWatch() = default;
    explicit ResourceWatch(const Object* object);
    ResourceWatch(const ResourceWatch& other);
    ResourceWatch& operator=(const ResourceWatch& other);
    ~ResourceWatch();
    explicit operator bool() const { return handle_ && handle_->target; }

private:
    HandlePtr handle_;  // a holder like a Ref's, counted apart as a watch
};

}  // namespace engine
