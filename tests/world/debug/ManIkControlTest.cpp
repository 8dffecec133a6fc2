// The look-at component on a small figure: head toward the target, body only when asked.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/support/EngineFixture.h"
#include "world/debug/ManIkControl.h"

using namespace engine;

namespace {

class ManIkControlTest : public enginetest::EngineTest {};

TEST_F(ManIkControlTest, TurnsTheHeadToTheTargetAndTheBodyUnlessOnlyHead) {
    // Each pass builds a new figure and frees it at the end, so the second pass starts without the
    // first one's turned bones.
    for (bool onlyHead : {true, false}) {
        GameObject* man = GameObject::Create("Man");
        // Inactive until the bone names, the flag and the target are set, so that the components
        // wake fully configured at SetActive(true).
        man->SetActive(false);
        GameObject* chest = GameObject::Create("Chest");
        chest->transform()->SetParent(man->transform(), false);
        chest->transform()->SetLocalPosition({0, 1, 0});
        GameObject* head = GameObject::Create("Head");
        head->transform()->SetParent(chest->transform(), false);
        head->transform()->SetLocalPosition({0, 0.6f, 0});
        auto* animator = man->AddComponent<Animator>();
        animator->head = "Head";
        animator->chest = "Chest";
        auto* control = man->AddComponent<ManIkControl>();
        control->onlyHead = onlyHead;
        GameObject* target = GameObject::Create("Target");
        // The offset lies about 58 degrees off the figure's forward axis (cosine 2 / sqrt(14)), so
        // a chest that takes even a modest share of the turn passes the 10 degree check.
        target->transform()->SetPosition(head->transform()->position() + Vector3(-3, 1, 2));
        control->lookTargetPosition = target->transform();
        man->SetActive(true);
        Frames(2);
        EXPECT_EQ(control->animator.get(), animator);
        // Measured after the frames, because the head hangs 0.6 above the chest and a turning
        // chest can move it.
        Vector3 to = target->transform()->position() - head->transform()->position();
        EXPECT_LT(Vector3::Angle(head->transform()->forward(), to), 1) << onlyHead;
        float chestTurn = Vector3::Angle(chest->transform()->forward(), Vector3(0, 0, 1));
        if (onlyHead) {
            EXPECT_LT(chestTurn, 0.01f);
        }
        else EXPECT_GT(chestTurn, 10);
        DestroyImmediate(man);
        DestroyImmediate(target);
    }
}

}  // namespace
