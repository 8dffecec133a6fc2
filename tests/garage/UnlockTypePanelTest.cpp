#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "garage/UnlockTypePanel.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

struct ToggleCase {
    const char* what;
    bool parentActive;
    bool selfActive;
    bool flag;
    bool selfAfter;
};

class ToggleOjectActiveTest : public enginetest::EngineTest, public ::testing::WithParamInterface<ToggleCase> {};

// Each form over the same object: the single object, its component, a list, a list of Refs and an array.
TEST_P(ToggleOjectActiveTest, SetsOnlyObjectsWhoseOwnStateDiffers) {
    const ToggleCase& c = GetParam();
    using Form = void (*)(GameObject*, bool);
    const std::vector<std::pair<const char*, Form>> forms = {
        {"object", [](GameObject* go, bool f) { UnlockTypePanel::ToggleOjectActive(go, f); }},
        {"component", [](GameObject* go, bool f) { UnlockTypePanel::ToggleOjectActive(go->transform(), f); }},
        {"list", [](GameObject* go, bool f) { UnlockTypePanel::ToggleOjectActive(std::vector<GameObject*>{go}, f); }},
        {"list of refs",
         [](GameObject* go, bool f) {
             std::vector<Ref<GameObject>> list{go};
             UnlockTypePanel::ToggleOjectActive(&list, f);
         }},
        {"array",
         [](GameObject* go, bool f) {
             GameObject* items[] = {go};
             UnlockTypePanel::ToggleOjectActive(items, f);
         }},
    };
    for (auto& [name, form] : forms) {
        SCOPED_TRACE(name);
        GameObject* parent = GameObject::Create("Parent", scene);
        GameObject* item = GameObject::Create("Item", scene);
        item->transform()->SetParent(parent->transform());
        item->SetActive(c.selfActive);
        parent->SetActive(c.parentActive);
        form(item, c.flag);
        EXPECT_EQ(item->activeSelf(), c.selfAfter);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Garage, ToggleOjectActiveTest,
    ::testing::Values(ToggleCase{"OnToOff", true, true, false, false}, ToggleCase{"OffToOn", true, false, true, true},
                      ToggleCase{"OnStaysOn", true, true, true, true},
                      ToggleCase{"OffStaysOff", true, false, false, false},
                      // Only the object's own state counts, not its place under an inactive parent.
                      ToggleCase{"OwnOnUnderOffParentToOff", false, true, false, false},
                      ToggleCase{"OwnOnUnderOffParentStays", false, true, true, true},
                      ToggleCase{"OwnOffUnderOffParentToOn", false, false, true, true}),
    [](const auto& info) { return std::string(info.param.what); });

class ToggleOjectActiveSkips : public enginetest::EngineTest {};

TEST_F(ToggleOjectActiveSkips, MissingListsAndEntries) {
    GameObject* a = GameObject::Create("A", scene);
    GameObject* gone = GameObject::Create("Gone", scene);
    Ref<GameObject> goneRef(gone);
    DestroyImmediate(gone);

    UnlockTypePanel::ToggleOjectActive(static_cast<GameObject*>(nullptr), false);
    UnlockTypePanel::ToggleOjectActive(static_cast<const std::vector<Ref<GameObject>>*>(nullptr), false);
    UnlockTypePanel::ToggleOjectActive(static_cast<Transform*>(nullptr), false);
    std::vector<Ref<GameObject>> withHoles{nullptr, goneRef, a};
    UnlockTypePanel::ToggleOjectActive(withHoles, false);
    EXPECT_FALSE(a->activeSelf()) << "entries after the missing ones are still reached";
    std::array<GameObject*, 2> arr{nullptr, a};
    UnlockTypePanel::ToggleOjectActive(std::span<GameObject* const>(arr), true);
    EXPECT_TRUE(a->activeSelf());
}

}  // namespace
