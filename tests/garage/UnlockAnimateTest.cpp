/*
 * Checks the spring animation of a lock built from several parts, each with its own rest size.
 * MakeLock sets the sizes before the frame in which the component starts, and the tests then play
 * one part or shake the whole lock.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "garage/UnlockAnimate.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class UnlockAnimateTest : public enginetest::EngineTest {
protected:
    UnlockAnimate* MakeLock(const std::vector<Vector3>& scales) {
        GameObject* root = GameObject::Create("Lock", scene);
        auto* lock = root->AddComponent<UnlockAnimate>();
        for (size_t i = 0; i < scales.size(); ++i) {
            GameObject* part = GameObject::Create("Part" + std::to_string(i), scene);
            part->transform()->SetParent(root->transform(), false);
            part->transform()->SetLocalScale(scales[i]);
            lock->list.emplace_back(part->transform());
        }
        // The rest sizes are taken by the end of this frame; a scale changed later doesn't alter
        // them.
        Frames(1);
        return lock;
    }
    static float X(const UnlockAnimate* lock, size_t i) { return lock->list[i]->localScale().x; }
};

TEST_F(UnlockAnimateTest, EachPartDropsToHalfItsOwnSizeAndSpringsBack) {
    UnlockAnimate* lock = MakeLock({{1, 1, 1}, {2, 2, 2}, {0.5f, 0.5f, 0.5f}});
    lock->list[1]->SetLocalScale({3, 3, 3});  // wherever it is now, it starts from half its rest size
    lock->Play2();
    // Half of the rest size 2 is 1; half of the current 3 would give 1.5.
    EXPECT_FLOAT_EQ(X(lock, 1), 1.0f);
    Seconds(1);
    lock->shake();
    Frames(1);
    // The last part has already dropped below its rest size while the first still waits.
    EXPECT_LT(X(lock, 2), 0.5f);
    EXPECT_FLOAT_EQ(X(lock, 0), 1.0f);  // part 1 follows 0.1 s later
    Seconds(0.1);
    EXPECT_LT(X(lock, 0), 0.9f);
    Seconds(1);
    EXPECT_NEAR(X(lock, 0), 1.0f, 1e-3f);
    EXPECT_NEAR(X(lock, 1), 2.0f, 1e-3f);
    EXPECT_NEAR(X(lock, 2), 0.5f, 1e-3f);
}

TEST_F(UnlockAnimateTest, ATwoPartLockNeverReachesForAThird) {
    UnlockAnimate* lock = MakeLock({{1, 1, 1}, {2, 2, 2}});
    lock->shake();
    Seconds(1);
    EXPECT_NEAR(X(lock, 1), 2.0f, 1e-3f);
    EXPECT_EQ(lock->list.size(), 2u);
}

}  // namespace
