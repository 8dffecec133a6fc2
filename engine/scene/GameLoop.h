#pragma once
#error "GameLoop is engine/loop/GameLoop.h now; below the loop, add frame and reset hooks with engine/core/FrameHooks.h"
