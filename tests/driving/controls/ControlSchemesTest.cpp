/*
 * Drives the control schemes through the preferences and the virtual input axes. The first tests
 * store a scheme by name and check which objects each scheme shows or hides, including a tutorial
 * that overrides it for a while. An older chooser is checked to keep its choice under a separate
 * key. The last tests press pedals, switches and keys or tilt the device, then read the axis back
 * with GetAxisRaw, since the axis is where all these controls meet.
 */
#include "driving/controls/AccelerometerAxis.h"
#include "driving/controls/AxisTouchButton.h"
#include "driving/controls/ControlType.h"
#include "driving/controls/ControlTypeButtons.h"
#include "driving/controls/ControlTypeTutorial.h"
#include "driving/controls/CtrlChoose.h"
#include "driving/controls/DirCtrl.h"
#include "driving/controls/ThrottleCtrl1.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Toggle.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class ControlSchemesTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Each test starts with no stored preference, which the checks for the default scheme and
        // the default mark rely on.
        Prefs::OpenInMemory();
    }
    void TearDown() override {
        EngineTest::TearDown();
        // Closed after the engine teardown, so components that still run during it find the
        // preferences open.
        Prefs::Close();
    }
    GameObject* Obj(const std::string& name) { return GameObject::Create(name, scene); }
};

TEST_F(ControlSchemesTest, StoredSchemeReadsByExactNameElseButtons) {
    EXPECT_EQ(ControlType::GetControlType(), ControlType::Type::Buttons);
    ControlType::SaveControlType(ControlType::Type::Tilt);
    EXPECT_EQ(Prefs::GetString("ControlType"), "Tilt");
    EXPECT_EQ(ControlType::GetControlType(), ControlType::Type::Tilt);
    // Differs from the stored name in case alone, and that is enough to miss: the read logs an
    // error and falls back to Buttons instead of failing.
    Prefs::SetString("ControlType", "tilt");
    Log::Capture log;
    EXPECT_EQ(ControlType::GetControlType(), ControlType::Type::Buttons);
    EXPECT_TRUE(log.Contains("Get Control Type Error:"));
}

TEST_F(ControlSchemesTest, SchemeButtonStoresAndEveryControlTypeShowsIt) {
    GameObject* pedals = Obj("Pedals");
    GameObject* tilt = Obj("TiltIcon");
    GameObject* shared = Obj("Shared");
    GameObject* root = Obj("Controls");
    auto* buttons = Obj("Buttons")->AddComponent<ControlTypeButtons>();
    buttons->controlType = ControlType::Type::Buttons;
    buttons->showButtons = {pedals, shared};
    auto* tilting = Obj("Tilt")->AddComponent<ControlTypeButtons>();
    tilting->controlType = ControlType::Type::Tilt;
    tilting->showButtons = {tilt};
    tilting->hideButtons = {shared};
    auto* control = root->AddComponent<ControlType>();
    // The shared object is on the show list of the first entry and on the hide list of the second,
    // so its state depends on the order of this list.
    control->contrlButtons = {buttons, tilting};
    Frames(1);
    EXPECT_TRUE(pedals->activeSelf());
    EXPECT_FALSE(tilt->activeSelf());
    EXPECT_TRUE(shared->activeSelf()) << "the later entry decides a shared object: Tilt, not shown, un-hides it";

    // No frame passes before the checks: the change has to store the scheme and switch the objects
    // within the call.
    control->ChangeCtrl(tilting);
    EXPECT_EQ(Prefs::GetString("ControlType"), "Tilt");
    EXPECT_EQ(control->nowType, ControlType::Type::Tilt);
    EXPECT_FALSE(pedals->activeSelf());
    EXPECT_TRUE(tilt->activeSelf());

    // A tutorial forces its scheme for its lifetime and puts the stored one back.
    GameObject* tutorial = Obj("Tutorial");
    // Kept inactive while the component is added, so targetType is set before the tutorial is
    // enabled. Switching the object on and off then marks the start and end of the forced scheme.
    tutorial->SetActive(false);
    tutorial->AddComponent<ControlTypeTutorial>()->targetType = ControlType::Type::Buttons;
    tutorial->SetActive(true);
    EXPECT_TRUE(pedals->activeSelf());
    tutorial->SetActive(false);
    EXPECT_EQ(ControlType::GetControlType(), ControlType::Type::Tilt);
    EXPECT_TRUE(tilt->activeSelf());
}

// With nothing stored the first mark shows. Choose3 stores the zero-based index 2 under CtrlType
// and moves the mark at once, leaving the ControlType key unset, so neither choice disturbs the
// other.
TEST_F(ControlSchemesTest, OlderChoiceIsItsOwnPreference) {
    std::vector<Ref<GameObject>> marks = {Obj("A"), Obj("B"), Obj("C")};
    auto* choose = Obj("Choose")->AddComponent<CtrlChoose>();
    choose->yess = marks;
    Frames(1);
    EXPECT_TRUE(marks[0]->activeSelf());
    choose->Choose3();
    EXPECT_EQ(Prefs::GetInt("CtrlType"), 2);
    EXPECT_FALSE(marks[0]->activeSelf());
    EXPECT_TRUE(marks[2]->activeSelf());
    EXPECT_FALSE(Prefs::HasKey("ControlType"));
}

TEST_F(ControlSchemesTest, PedalsSwitchAndTiltWriteTheVirtualAxes) {
    PointerEventData e;
    auto* gas = Obj("Gas")->AddComponent<AxisTouchButton>();
    gas->axisName = "Vertical";
    // The handlers are called directly and no frame follows, so the pedal must write its axis
    // inside the handler.
    gas->OnPointerDown(e);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 1);
    // The direction switch turns the held pedal into reverse at once.
    GameObject* sw = Obj("Switch");
    auto* dir = sw->AddComponent<DirCtrl>();
    dir->button = gas;
    dir->dButton = Obj("D")->AddComponent<Image>();
    dir->rButton = Obj("R")->AddComponent<Image>();
    dir->OnDown();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), -1);
    EXPECT_EQ(dir->dButton->color(), Color(0.5f, 0.5f, 0.5f, 1));
    gas->OnPointerUp(e);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 0);
    // Pressed again so the axis is away from 0 before the pedal is hidden; without this the next
    // check would pass on the earlier release.
    gas->OnPointerDown(e);
    gas->gameObject()->SetActive(false);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 0) << "a hidden pedal lets go";

    auto* throttle = Obj("Throttle")->AddComponent<ThrottleCtrl1>();
    throttle->Name = "Drive";
    throttle->gears = Obj("Gear")->AddComponent<Toggle>();
    throttle->gears->SetIsOn(false);
    throttle->OnThrottleDown();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Drive"), -1);
    throttle->gears->SetIsOn(true);
    // A second press without a release between them: the gear toggle is read at the press, so the
    // held -1 becomes 1.
    throttle->OnThrottleDown();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Drive"), 1);
    throttle->OnThrottleUp();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Drive"), 0);

    auto* tilt = Obj("Tilt")->AddComponent<AccelerometerAxis>();
    auto* forward = Obj("TiltZ")->AddComponent<AccelerometerAxis_Z>();
    forward->axisName = "Pitch";
    // Both components double the reading: x of 0.6 gives 1.2 on the default Horizontal axis, and z
    // of -0.8 gives -1.6 on Pitch.
    Input::SetAcceleration(Vector3(0.6f, 0, -0.8f));
    Frames(1);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.2f) << "not clamped";
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Pitch"), -1.6f);
    // The axis must be zeroed on disable, or the last tilt would keep steering after the scheme is
    // switched off.
    tilt->gameObject()->SetActive(false);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0);
}

TEST_F(ControlSchemesTest, KeysWriteTheSameAxesAsThePedals) {
    for (auto [key, axis, value] : {std::tuple{KeyCode::UpArrow, "Vertical", 1.0f}, {KeyCode::W, "Vertical", 1.0f},
                                    {KeyCode::DownArrow, "Vertical", -1.0f}, {KeyCode::S, "Vertical", -1.0f},
                                    {KeyCode::LeftArrow, "Horizontal", -1.0f}, {KeyCode::A, "Horizontal", -1.0f},
                                    {KeyCode::RightArrow, "Horizontal", 1.0f}, {KeyCode::D, "Horizontal", 1.0f}}) {
        // The axis is read before any frame runs, so a key has to give its full value at once,
        // with no easing in.
        Input::PressKey(key);
        EXPECT_FLOAT_EQ(Input::GetAxisRaw(axis), value) << axis;
        // Released, with a frame to settle, so that a key does not add to the next row, which may
        // use the same axis with the opposite sign.
        Input::ReleaseKey(key);
        Frames(1);
    }
}

}  // namespace
