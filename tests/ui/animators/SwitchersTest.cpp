// Image state groups, depth ordering, rotating tips and the looping anchor move.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Text.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Sprite.h"
#include "tests/ui/tween/UiTestFixture.h"
#include "ui/animators/AnchorPositionAnimation.h"
#include "ui/animators/ChangeImage.h"
#include "ui/animators/ChangeOrderByZ.h"
#include "ui/animators/ChangeText.h"
#include "ui/tween/UITween.h"

using namespace engine;

namespace {

// ---- ChangeImage ----

class ChangeImageTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The two sizes differ so that sizeDelta tells which picture was applied. The fixture owns
        // both sprites; the components are given plain pointers.
        active = std::make_unique<Sprite>("on", nullptr, Rect(0, 0, 80, 40), Vector2(0, 0), 100.0f);
        inactive = std::make_unique<Sprite>("off", nullptr, Rect(0, 0, 60, 30), Vector2(0, 0), 100.0f);
    }
    // A tab of group "Tab" with an image and a scene tween, as the garage's tabs are built.
    ChangeImage* Tab(const std::string& name, bool withImage = true) {
        RectTransform* rt = Panel(name);
        // Built inactive: ChangeImage looks up its image and tween when it wakes, so these and the
        // names have to be in place before SetActive(true).
        rt->gameObject()->SetActive(false);
        if (withImage) rt->gameObject()->AddComponent<Image>();
        auto* tween = rt->gameObject()->AddComponent<UITween>();
        tween->tweenName = name + "Tween";
        auto* c = rt->gameObject()->AddComponent<ChangeImage>();
        c->TypeName = "Tab";
        c->ImageName = name;
        c->isImageChange = true;
        c->ActivateImage = active.get();
        c->NoActivateImage = inactive.get();
        rt->gameObject()->SetActive(true);
        return c;
    }
    std::unique_ptr<Sprite> active, inactive;
};

// ChangeImageState takes a group and a member name and changes just the members whose state
// differs. The null sprites make that visible: a swap would replace the null.
TEST_F(ChangeImageTest, OnlyTheNamedMemberOfTheGroupIsActive) {
    ChangeImage* shop = Tab("Shop");
    ChangeImage* garage = Tab("Garage");
    ChangeImage* daily = Tab("Daily");
    ASSERT_NE(shop->button.get(), nullptr) << "a button is added where there was none";
    ASSERT_EQ(shop->UiAnimation.get(), shop->GetComponent<UITween>());

    ChangeImage::ChangeImageState("Tab", "Shop");
    EXPECT_TRUE(shop->isActivate);
    EXPECT_FALSE(garage->isActivate || daily->isActivate);
    EXPECT_EQ(shop->_image->sprite(), active.get());
    EXPECT_EQ(shop->_image->rectTransform()->sizeDelta(), Vector2(80, 40));
    EXPECT_EQ(garage->_image->sprite(), nullptr) << "already inactive: no picture swap";
    EXPECT_TRUE(shop->UiAnimation->isShow);

    shop->_image->SetSprite(nullptr);  // to see whether the next call swaps again
    ChangeImage::ChangeImageState("Tab", "Shop");
    EXPECT_EQ(shop->_image->sprite(), nullptr) << "nothing changes the second time";
    EXPECT_EQ(garage->_image->sprite(), nullptr);

    // Shop goes off and Garage on; the one going off gets NoActivateImage and its tween hides.
    ChangeImage::ChangeImageState("Tab", "Garage");
    EXPECT_FALSE(shop->isActivate);
    EXPECT_EQ(shop->_image->sprite(), inactive.get());
    EXPECT_TRUE(shop->UiAnimation->isHide);
    EXPECT_TRUE(garage->isActivate);
}

// An unknown group logs an error. A destroyed member is passed over, yet its entry stays: naming
// Daily matches nobody alive and leaves Shop off.
TEST_F(ChangeImageTest, UnknownGroupIsReportedAndDeadMembersAreSkipped) {
    engine::Log::Capture log;
    ChangeImage::ChangeImageState("Nope", "Shop");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "不存在该类型--->Nope"));

    ChangeImage* shop = Tab("Shop");
    ChangeImage* daily = Tab("Daily");
    engine::DestroyImmediate(daily->gameObject());
    ChangeImage::ChangeImageState("Tab", "Daily");
    EXPECT_FALSE(shop->isActivate);
    ChangeImage::ChangeImageState("Tab", "Shop");
    EXPECT_TRUE(shop->isActivate);
    // allChangeImage is static and shared by the tests of a process, so the count is 2 only when
    // the group starts out empty.
    EXPECT_EQ(ChangeImage::allChangeImage["Tab"].size(), 2u) << "members stay in their group";
}

// The tab has no Image of its own. One is added, but _image stays null, so activating sets the
// flag and leaves the added picture alone.
TEST_F(ChangeImageTest, AnImageItHadToAddIsNotSwapped) {
    ChangeImage* plain = Tab("Plain", false);
    Image* added = plain->GetComponent<Image>();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(plain->_image.get(), nullptr);
    ChangeImage::ChangeImageState("Tab", "Plain");
    EXPECT_TRUE(plain->isActivate);
    EXPECT_EQ(added->sprite(), nullptr);
}

// ---- ChangeOrderByZ ----

class ChangeOrderByZTest : public uitest::UiTest {
protected:
    // Child names in sibling order, which is the order they draw in.
    std::vector<std::string> Order(Transform* parent) {
        std::vector<std::string> names;
        for (Transform* c : parent->children()) names.push_back(c->gameObject()->name);
        return names;
    }
    Transform* Child(Transform* parent, const std::string& name, float z) {
        Transform* t = GameObject::Create(name, scene)->transform();
        t->SetParent(parent, false);
        t->SetLocalPosition({0, 0, z});
        return t;
    }
};

// Sorted by falling z: 5, 2, 0 gives B, C, A. Raising A to 9 puts it first within a frame, so
// sorting goes on after the first time.
TEST_F(ChangeOrderByZTest, FartherChildrenDrawFirst) {
    Transform* cards = GameObject::Create("Cards", scene)->transform();
    Child(cards, "A", 0);
    Child(cards, "B", 5);
    Child(cards, "C", 2);
    cards->gameObject()->AddComponent<ChangeOrderByZ>();
    Frames(3);
    EXPECT_EQ(Order(cards), (std::vector<std::string>{"A", "B", "C"})) << "children are collected after 0.1 s";
    Seconds(0.1);
    EXPECT_EQ(Order(cards), (std::vector<std::string>{"B", "C", "A"}));

    cards->Find("A")->SetLocalPosition({0, 0, 9});
    Frames(1);
    EXPECT_EQ(Order(cards), (std::vector<std::string>{"A", "B", "C"}));
}

// Falling z gives G 4, F 3, then D and E, both 1, in the order they were added. After G is
// destroyed and F moved away, the sorter must let go of both.
TEST_F(ChangeOrderByZTest, EqualDepthsKeepTheirOrderAndLostChildrenAreDropped) {
    Transform* cards = GameObject::Create("Cards", scene)->transform();
    Child(cards, "D", 1);
    Child(cards, "E", 1);
    Transform* f = Child(cards, "F", 3);
    Transform* g = Child(cards, "G", 4);
    cards->gameObject()->AddComponent<ChangeOrderByZ>();
    Seconds(0.2);
    EXPECT_EQ(Order(cards), (std::vector<std::string>{"G", "F", "D", "E"}));
    engine::DestroyImmediate(g->gameObject());
    Transform* elsewhere = GameObject::Create("Elsewhere", scene)->transform();
    f->SetParent(elsewhere);
    // H is deeper than F, so sorting here would put it first; staying second shows that F's new
    // parent is left alone.
    Child(elsewhere, "H", 10);
    Frames(2);
    EXPECT_EQ(Order(cards), (std::vector<std::string>{"D", "E"}));
    EXPECT_EQ(Order(elsewhere), (std::vector<std::string>{"F", "H"})) << "not ours to order";
}

// ---- ChangeText ----

class ChangeTextTest : public uitest::UiTest {
protected:
    ChangeText* Make(std::vector<std::string> strs) {
        RectTransform* rt = Panel("Tip");
        text = rt->gameObject()->AddComponent<Text>();
        auto* c = rt->gameObject()->AddComponent<ChangeText>();
        // Filled after AddComponent, in time because the first tip is chosen when the scene
        // starts. The text member points at the Text of the latest Make.
        c->strs = std::move(strs);
        return c;
    }
    Text* text = nullptr;
};

// The checks stand just before and at each 2 s mark: 0.5 + 1.45 = 1.95 s keeps the tip, 0.05 s
// more changes it.
TEST_F(ChangeTextTest, TipsRotateEveryTwoSecondsAndFadeIn) {
    engine::Random::InitState(3);
    ChangeText* tips = Make({"Brake early", "Use nitro", "Park straight"});
    Frames(1);  // the scene starts: the first tip
    const std::string first = text->text();
    ASSERT_FALSE(first.empty());
    EXPECT_LT(text->color().a, 0.2f) << "each tip fades in";
    Seconds(0.5);
    EXPECT_NEAR(text->color().a, 1, 1e-4f);
    Seconds(1.45);
    EXPECT_EQ(text->text(), first) << "not yet";
    Seconds(0.05);
    std::vector<std::string> seen{first, text->text()};
    for (int i = 0; i < 2; ++i) {
        Seconds(1.95);
        EXPECT_EQ(text->text(), seen.back()) << "not yet";
        Seconds(0.05);
        seen.push_back(text->text());
    }
    // Four tips in a row out of three strings: going in order, the fourth has to equal the first,
    // whichever tip that was.
    EXPECT_NE(seen[1], seen[0]);
    EXPECT_NE(seen[2], seen[1]);
    EXPECT_EQ(seen[3], seen[0]) << "wraps after the last";
    // nowIndex is that of the tip on screen, not of the next one.
    EXPECT_EQ(tips->strs[static_cast<size_t>(tips->nowIndex)], seen[3]);
}

TEST_F(ChangeTextTest, RotationUsesGameTimeAndPausesWhileInactive) {
    ChangeText* tips = Make({"one", "two"});
    Frames(1);
    const std::string first = text->text();
    engine::Time::SetTimeScale(0);
    Seconds(5);
    EXPECT_EQ(text->text(), first) << "game time stands still";
    EXPECT_NEAR(text->color().a, 1, 1e-4f) << "the fade keeps real time";
    engine::Time::SetTimeScale(1);
    tips->gameObject()->SetActive(false);
    Seconds(5);
    EXPECT_EQ(text->text(), first);
    tips->gameObject()->SetActive(true);
    // Long enough for one change, too short for two: with two tips, a second change would bring
    // the first one back.
    Seconds(2.05);
    EXPECT_NE(text->text(), first) << "it goes on once active again";
}

TEST_F(ChangeTextTest, NoStringsOrNoTextDoNothing) {
    engine::Log::Capture log;
    ChangeText* empty = Make({});
    text->SetText("kept");
    Seconds(5);
    EXPECT_EQ(text->text(), "kept");
    EXPECT_FALSE(empty->IsInvoking());
    empty->Change();
    EXPECT_EQ(text->text(), "kept");

    auto* noText = Panel("NoText")->gameObject()->AddComponent<ChangeText>();
    noText->strs = {"a"};
    Seconds(3);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "has no Text"));

    ChangeText* tips = Make({"a", "b"});
    Frames(1);
    // Stepping on and taking the remainder would give 41 % 2 = 1, which is "b"; the expected "a"
    // means that an index past the end restarts at 0.
    tips->nowIndex = 40;  // out of range
    tips->Change();
    EXPECT_EQ(text->text(), "a") << "wraps to the first";
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// ---- AnchorPositionAnimation ----

class AnchorPositionAnimationTest : public uitest::UiTest {};

// A linear run from 0 to 100 in 1 s, repeated. After one frame of 1/60 s x is 1.67; after 1.25 s
// more it has wrapped once and stands at 26.67.
TEST_F(AnchorPositionAnimationTest, LoopsInRealTimeUntilEndedOrDestroyed) {
    engine::Time::SetTimeScale(0);
    RectTransform* arrow = Panel("Arrow");
    arrow->gameObject()->SetActive(false);
    auto* a = arrow->gameObject()->AddComponent<AnchorPositionAnimation>();
    a->item = arrow;
    a->startValue = {0, 0, 0};
    a->endValue = {100, 0, 0};
    arrow->gameObject()->SetActive(true);
    Frames(1);
    EXPECT_NEAR(arrow->anchoredPosition3D().x, 100.0f / 60, 1e-3f) << "from its start value";
    Seconds(1.25);
    EXPECT_NEAR(arrow->anchoredPosition3D().x, 100.0f * (1.25f + 1.0f / 60 - 1), 1e-2f) << "restarted";
    a->EndTween();
    const float stopped = arrow->anchoredPosition3D().x;
    Seconds(0.5);
    EXPECT_EQ(arrow->anchoredPosition3D().x, stopped);

    a->StartTween();
    Seconds(0.2);
    // Destroying the component must end the tween too, although the arrow lives on. One frame
    // passes before the position is noted, so that the removal is done.
    engine::Destroy(a);
    Frames(1);
    const float atDestroy = arrow->anchoredPosition3D().x;
    Seconds(0.5);
    EXPECT_EQ(arrow->anchoredPosition3D().x, atDestroy);
}

TEST_F(AnchorPositionAnimationTest, WithoutAnItemItOnlyWarns) {
    engine::Log::Capture log;
    Panel("Arrow")->gameObject()->AddComponent<AnchorPositionAnimation>();
    Seconds(0.2);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "has no item to move"));
}

}  // namespace
