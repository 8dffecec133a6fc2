// Buttons that play widget tweens by name, pressed with the pointer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/tween/UiTestFixture.h"
#include "ui/tween/UITBtnTrigger.h"
#include "ui/tween/WidgetUITween.h"

using namespace engine;
using Tolvane::Widget::UITBtnTrigger;
using WidgetTween = Tolvane::Widget::UITween;
using uitest::MessageProbe;

namespace {

const Vector2 kTriggerButton{200, 200};
// The button is 100 x 100 around (200, 200), so it covers 150 to 250 on both axes and this point
// lies well off it.
const Vector2 kElsewhere{1000, 600};

class UITBtnTriggerTest : public uitest::UiTest {
protected:
    // The fields are set after AddComponent, so the trigger has to read them at the moment of the
    // press rather than when it is added.
    UITBtnTrigger* MakeButton(UITBtnTrigger::UITweenButtonEventType type, std::vector<std::string> ids,
                              bool useShow = true) {
        Image* image = Clickable("Button", kTriggerButton);
        auto* b = image->gameObject()->AddComponent<UITBtnTrigger>();
        b->type = type;
        b->ids = std::move(ids);
        b->useShow = useShow;
        return b;
    }
    // The probe sits on the same object as the tween, so a message it notes means that this tween
    // was played. The panel has no image and stands away from the button.
    MessageProbe* Target(const std::string& object, const std::string& name) {
        auto* t = Panel(object, nullptr, {900, 300})->gameObject()->AddComponent<WidgetTween>();
        t->tweenName = name;
        return t->gameObject()->AddComponent<MessageProbe>();
    }
};

TEST_F(UITBtnTriggerTest, EachTypeActsOnItsOwnPointerMoment) {
    using Type = UITBtnTrigger::UITweenButtonEventType;
    struct Case {
        const char* what;
        Type type;
        bool releaseOnButton;
        int afterPress;
        int afterRelease;
    };
    const Case cases[] = {
        {"click: press and release on it", Type::OnClick, true, 0, 1},
        {"click: released elsewhere is no click", Type::OnClick, false, 0, 0},
        {"release", Type::OnUp, true, 0, 1},
        {"release, even off the button", Type::OnUp, false, 0, 1},
        {"press, and not again on the click", Type::OnDown, true, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UITBtnTrigger* button = MakeButton(c.type, {"Shop"});
        MessageProbe* shop = Target("Shop", "Shop");
        Press(kTriggerButton);
        Frames(1);
        // Count is cumulative: 1 after the press and still 1 after the release means that the
        // release added nothing.
        EXPECT_EQ(shop->Count("ZERUUIShow"), c.afterPress);
        Release(c.releaseOnButton ? kTriggerButton : kElsewhere);
        Frames(1);
        EXPECT_EQ(shop->Count("ZERUUIShow"), c.afterRelease);
        // Both go before the next case, which puts a new button on the same spot and a new tween
        // under the same name. A leftover of either would disturb the counts.
        engine::DestroyImmediate(button->gameObject());
        engine::DestroyImmediate(shop->gameObject());
    }
}

TEST_F(UITBtnTriggerTest, PlaysEveryListedNameAndHidesWhenToldTo) {
    // The empty and the unknown name stand before "Daily", so a walk that stopped at either would
    // leave the last tween unplayed.
    MakeButton(UITBtnTrigger::UITweenButtonEventType::OnClick, {"Garage", "", "Nobody", "Daily"}, false);
    MessageProbe* garage = Target("Garage", "Garage");
    MessageProbe* daily = Target("Daily", "Daily");
    // This tween is registered under the empty name, so a lookup that took "" literally would find
    // it.
    MessageProbe* unnamed = Target("Unnamed", "");
    Click(kTriggerButton);
    Frames(1);
    EXPECT_EQ(garage->Count("ZERUUIHide"), 1);
    EXPECT_EQ(daily->Count("ZERUUIHide"), 1);
    EXPECT_TRUE(unnamed->got.empty()) << "the empty name reaches nothing";
}

TEST_F(UITBtnTriggerTest, DefaultButtonDoesNothing) {
    Image* image = Clickable("Button", kTriggerButton);
    image->gameObject()->AddComponent<UITBtnTrigger>();
    MessageProbe* unnamed = Target("Unnamed", "");
    Click(kTriggerButton);
    Frames(2);
    EXPECT_TRUE(unnamed->got.empty());
}

}  // namespace
