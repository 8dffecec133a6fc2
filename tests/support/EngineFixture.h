#pragma once
// Shared set-up for tests that drive the engine headless.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/loop/GameLoop.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"

namespace enginetest {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::GameLoop::ResetAll();
        scene = engine::World::Get().CreateScene("Test");
    }
    void TearDown() override { engine::GameLoop::ResetAll(); }

    // Steps frames at 60 fps.
    void Frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) engine::GameLoop::Step(dt);
    }
    void Seconds(double s, double fps = 60) { engine::GameLoop::Run(s, fps); }

    // The primary pointer, one frame per step, as a player's finger.
    void Press(engine::Vector2 p) {
        pointer = p;
        engine::Input::SetMousePosition(p);
        engine::Input::SetMouseButton(0, true);
        Frames(1);
    }
    void Release(engine::Vector2 p) {
        pointer = p;
        engine::Input::SetMousePosition(p);
        engine::Input::SetMouseButton(0, false);
        Frames(1);
    }
    void Release() { Release(pointer); }
    void MoveTo(engine::Vector2 p) {
        pointer = p;
        engine::Input::SetMousePosition(p);
        Frames(1);
    }
    void MoveBy(engine::Vector2 d) { MoveTo(pointer + d); }
    void Click(engine::Vector2 p) {
        Press(p);
        Release(p);
    }

    engine::Scene* scene = nullptr;
    engine::Vector2 pointer;  // where the pointer last went
};

}  // namespace enginetest
