#pragma once

namespace PromotSystem {

// State of one resource download, also used for the manager's game-info requests.
enum class PromotResourceInfoLoaderState : int {
    None = 0,               // created, never started
    InRequesting = 1,       // running
    Success = 2,
    Failed = 3,             // last attempt failed
    DelayInRequesting = 4,  // waiting for a free slot or for a retry
};

}  // namespace PromotSystem
