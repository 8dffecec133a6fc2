#pragma once
#include <functional>

#include "engine/core/Object.h"
#include "promotion/protocol/PromotResourceInfoLoaderState.h"
#include "promotion/protocol/PromotResponseBodyGameInfo.h"

namespace engine {
class GameObject;
}

namespace PromotSystem {

// A view's pending request for game records, queued by the promotion manager.
class GetGameInfoRequest {
public:
    // True: the request is served and leaves the manager's queue.
    using InvokRequestMethod = std::function<bool(GetGameInfoRequest&)>;
    // Gets the games asked for; null marks the end of the list.
    using Callback = std::function<void(const PromotGameList* games)>;

    engine::Ref<engine::GameObject> item;  // the object that asked; a request whose object is gone is dropped
    Callback callback;
    int targetIndex = 0;  // first index wanted
    PromotResourceInfoLoaderState state = PromotResourceInfoLoaderState::None;

    bool isDone() const { return state == PromotResourceInfoLoaderState::Success; }
    bool InRequesting() const {
        return state == PromotResourceInfoLoaderState::InRequesting ||
               state == PromotResourceInfoLoaderState::DelayInRequesting;
    }
};

}  // namespace PromotSystem
