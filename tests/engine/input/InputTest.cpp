/*
 * Pins down how the static Input state turns fed events into per-frame answers for keys, mouse,
 * touches, axes and buttons. A test plays the platform's part: it calls BeginFrame to close the
 * previous frame's edges and deltas, feeds presses, moves or touches, then reads the results as
 * game code would. Whether an event is fed before or after BeginFrame therefore decides what is
 * expected of it. Key sequences and axis combinations run as parameterized tables, and a log
 * capture counts warnings where bad names or values are fed.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

class InputTest : public ::testing::Test {
protected:
    // Input is global to the process, so it is reset on both sides: a key left held here would
    // otherwise show up in the next test or in another suite.
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

// ---- keys ----

struct KeyFrame {
    std::string ops;       // what happens this frame: 'P' press, 'R' release, in order
    std::string expected;  // "h" held, "d" down, "u" up, any combination
};

// One named sequence of frames played on a single key. State carries from one frame to the next,
// so a later row depends on the earlier ones.
struct KeyCase {
    const char* name;
    std::vector<KeyFrame> frames;
};

class InputKeyEdges : public InputTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(InputKeyEdges, ReportEdgesOnlyInTheirFrame) {
    for (size_t i = 0; i < GetParam().frames.size(); ++i) {
        const KeyFrame& f = GetParam().frames[i];
        // Starts the frame before its events, so edges of the previous frame are gone and the new
        // ones last until the next pass. In ReleaseAndPressInOneFrame the second frame starts
        // held, 'R' gives the up edge, 'P' gives the down edge and leaves the key held, hence
        // "hdu"; the third frame keeps only "h".
        Input::BeginFrame();
        for (char op : f.ops) {
            if (op == 'P') Input::PressKey(KeyCode::Space);
            else Input::ReleaseKey(KeyCode::Space);
        }
        SCOPED_TRACE("frame " + std::to_string(i) + " ops '" + f.ops + "'");
        // Compares in both directions: a letter absent from expected requires the query to return
        // false, so stray edges fail as well as missing ones.
        EXPECT_EQ(Input::GetKey(KeyCode::Space), f.expected.find('h') != std::string::npos);
        EXPECT_EQ(Input::GetKeyDown(KeyCode::Space), f.expected.find('d') != std::string::npos);
        EXPECT_EQ(Input::GetKeyUp(KeyCode::Space), f.expected.find('u') != std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(
    InputSequences, InputKeyEdges,
    ::testing::Values(
        KeyCase{"PressHoldRelease", {{"P", "hd"}, {"", "h"}, {"", "h"}, {"R", "u"}, {"", ""}}},
        KeyCase{"PressAndReleaseInOneFrame", {{"PR", "du"}, {"", ""}}},
        KeyCase{"ReleaseAndPressInOneFrame", {{"P", "hd"}, {"RP", "hdu"}, {"", "h"}}},
        KeyCase{"RepeatedPressIsNoNewEdge", {{"P", "hd"}, {"P", "h"}, {"PP", "h"}}},
        KeyCase{"ReleaseWithoutPressIsNothing", {{"R", ""}, {"", ""}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each key answers to its input name, such as "left shift", and to its enum name, such as
// "LeftShift"; the spelling "Escape" works for either.
TEST_F(InputTest, KeysAreReadByEitherName) {
    Input::PressKey(KeyCode::Escape);
    Input::PressKey(KeyCode::LeftShift);
    EXPECT_TRUE(Input::GetKey("escape"));
    EXPECT_TRUE(Input::GetKeyDown("Escape"));
    EXPECT_TRUE(Input::GetKey("left shift"));
    EXPECT_TRUE(Input::GetKey("LeftShift"));
    EXPECT_FALSE(Input::GetKey("right shift"));
    EXPECT_TRUE(Input::anyKey());
    EXPECT_TRUE(Input::anyKeyDown());
}

TEST_F(InputTest, EveryKeyNameLeadsBackToItsKey) {
    // Every integer from 1 up to kKeyCodeCount - 1 must be a key whose two names both lead back to
    // it. A key added without a name, or with a name another key already uses, fails here.
    for (int i = 1; i < kKeyCodeCount; ++i) {
        auto key = static_cast<KeyCode>(i);
        EXPECT_EQ(KeyCodeFromName(KeyCodeName(key)), key) << KeyCodeName(key);
        EXPECT_EQ(KeyCodeFromName(KeyInputName(key)), key) << KeyInputName(key);
    }
}

TEST_F(InputTest, UnknownKeyNameReadsFalseAndWarnsOnce) {
    Log::Capture cap;
    EXPECT_EQ(KeyCodeFromName("Hyper"), KeyCode::None);
    EXPECT_EQ(KeyCodeFromName(""), KeyCode::None);
    EXPECT_FALSE(Input::GetKey("hyper"));
    EXPECT_FALSE(Input::GetKeyDown("hyper"));
    EXPECT_TRUE(cap.Contains(LogLevel::Warning, "hyper"));
    // The limit covers all the lookups above together, so code that polls a misspelt key every
    // frame does not fill the log.
    EXPECT_EQ(cap.Count(LogLevel::Warning), 1u);
}

// Codes outside the valid keys must neither mark a key as held nor read as held, whether they are
// None, far too large or negative. The whole sequence may log exactly two warnings.
TEST_F(InputTest, InvalidKeyCodesAreIgnored) {
    Log::Capture cap;
    Input::PressKey(KeyCode::None);
    Input::PressKey(static_cast<KeyCode>(9999));
    EXPECT_FALSE(Input::anyKey());
    EXPECT_FALSE(Input::GetKey(static_cast<KeyCode>(-3)));
    EXPECT_EQ(cap.Count(LogLevel::Warning), 2u);
}

// ---- pointer ----

TEST_F(InputTest, MouseButtonsMirrorTheirKeyCodes) {
    Input::BeginFrame();
    Input::SetMouseButton(1, true);
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetKey(KeyCode::Mouse1));
    Input::BeginFrame();
    Input::ReleaseKey(KeyCode::Mouse1);
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_FALSE(Input::GetMouseButton(-1));
    EXPECT_FALSE(Input::GetMouseButton(3));
}

TEST_F(InputTest, ScrollAddsUpWithinAFrameAndClearsAfter) {
    Input::BeginFrame();
    Input::AddScroll({0, 1});
    Input::AddScroll({0.5f, 2});
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0.5f, 3));
    // The wheel axis is a tenth of the vertical sum: (1 + 2) * 0.1 = 0.3. The horizontal 0.5 plays
    // no part in it.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.3f);
    Input::BeginFrame();
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2::zero());
}

TEST_F(InputTest, MouseAxesAreMovementSinceFrameStart) {
    // Set before BeginFrame so that it becomes the starting point of the frame. The later move is
    // then (20, -10), and the axes report a tenth of it, 2 and -1. Without this first position the
    // movement would be measured from wherever the pointer was after the reset.
    Input::SetMousePosition({100, 100});
    Input::BeginFrame();
    Input::SetMousePosition({120, 90});
    EXPECT_EQ(Input::mousePosition(), Vector3(120, 90, 0));
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 2.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -1.0f);
    Input::BeginFrame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
}

// ---- touches ----

TEST_F(InputTest, PointerButtonZeroActsAsTouchZero) {
    Input::SetMousePosition({10, 20});
    Input::BeginFrame();
    // The third argument is the click count, which comes back as the touch's tapCount.
    Input::SetMouseButton(0, true, 2);
    ASSERT_EQ(Input::touchCount(), 1);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.position, Vector2(10, 20));
    EXPECT_EQ(t.tapCount, 2);

    Input::BeginFrame();
    Input::SetMousePosition({15, 25});
    t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.deltaPosition, Vector2(5, 5));

    Input::BeginFrame();
    t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Stationary);
    EXPECT_EQ(t.deltaPosition, Vector2::zero());

    // A released touch stays listed for the rest of its frame so that readers can see Ended; the
    // next BeginFrame drops it.
    Input::BeginFrame();
    Input::SetMouseButton(0, false);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);

    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

// A touch has one phase per frame, so a press and release inside the same frame cannot both show
// at once. The touch reports Began first and Ended is held over to the next frame, so game code
// that waits for either phase misses neither.
TEST_F(InputTest, ClickWithinOneFrameBeginsThenEndsNextFrame) {
    Input::BeginFrame();
    Input::SetMouseButton(0, true);
    Input::SetMouseButton(0, false);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

// With touchSupported set, the mouse button still works as a button but no longer produces a
// touch.
TEST_F(InputTest, NoEmulationWhereThePlatformHasTouches) {
    Input::touchSupported = true;
    Input::SetMouseButton(0, true);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::touchCount(), 0);
}

// One fed touch is enough to replace the emulated one: the count stays 1 instead of 2, and finger
// 7 is reported rather than finger 0.
TEST_F(InputTest, FedTouchesHideTheEmulatedOne) {
    Input::SetMouseButton(0, true);
    Input::BeginTouch(7, {50, 60});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
}

// A move in a touch's first frame updates its position but leaves the phase at Began. Finger 3
// stays listed as Canceled for one frame and is then removed, which shifts finger 4 from index 1
// to index 0. Code that follows a finger must therefore use fingerId, not the index.
TEST_F(InputTest, FingersMoveAndLeaveIndependently) {
    Input::BeginFrame();
    Input::BeginTouch(3, {0, 0});
    Input::BeginTouch(4, {100, 0});
    Input::MoveTouch(3, {1, 1});  // still Began in its first frame
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(1, 1));

    Input::BeginFrame();
    Input::MoveTouch(4, {110, 0});
    Input::CancelTouch(3);
    auto touches = Input::touches();
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].phase, TouchPhase::Canceled);
    EXPECT_EQ(touches[1].phase, TouchPhase::Moved);
    EXPECT_EQ(touches[1].deltaPosition, Vector2(10, 0));

    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 4);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
}

// With multi-touch off, the second finger is ignored from its start, and later moves for its id
// must not bring it in.
TEST_F(InputTest, SingleTouchModeSeesOnlyTheFirstFinger) {
    Input::multiTouchEnabled = false;
    Input::BeginTouch(1, {0, 0});
    Input::BeginTouch(2, {5, 5});
    Input::MoveTouch(2, {6, 6});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
}

// The default touch has fingerId 0, the same id as the emulated mouse touch, so callers must check
// touchCount first; the logged error is what tells the two apart.
TEST_F(InputTest, TouchIndexOutOfRangeGivesADefaultTouch) {
    Log::Capture cap;
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "out of range"));
}

// ---- axes and buttons ----

struct AxisCase {
    const char* name;
    std::vector<KeyCode> held;
    float virtualValue;
    float expected;
};

class InputAxis : public InputTest, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(InputAxis, CombinesKeysWithVirtualValue) {
    // No frame time is passed, so GetAxis does not ease and must equal GetAxisRaw; that is why one
    // expected value serves both.
    Input::BeginFrame();
    for (KeyCode k : GetParam().held) Input::PressKey(k);
    Input::SetAxis("Horizontal", GetParam().virtualValue);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), GetParam().expected);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    InputCases, InputAxis,
    ::testing::Values(AxisCase{"Nothing", {}, 0, 0}, AxisCase{"RightArrow", {KeyCode::RightArrow}, 0, 1},
                      AxisCase{"A", {KeyCode::A}, 0, -1},
                      AxisCase{"OppositeKeysCancel", {KeyCode::LeftArrow, KeyCode::D}, 0, 0},
                      AxisCase{"BothRightKeys", {KeyCode::RightArrow, KeyCode::D}, 0, 1},
                      AxisCase{"VirtualAlone", {}, -0.4f, -0.4f},
                      AxisCase{"VirtualWinsOverKeys", {KeyCode::RightArrow}, -0.25f, -0.25f},
                      AxisCase{"ZeroVirtualLetsKeysThrough", {KeyCode::LeftArrow}, 0, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, VerticalReadsUpDownAndWS) {
    Input::PressKey(KeyCode::W);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 1);
    Input::ReleaseKey(KeyCode::W);
    Input::PressKey(KeyCode::DownArrow);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), -1);
}

TEST_F(InputTest, KeyboardAxisEasesWhenFramesHaveATime) {
    // Easing moves 3 units per second, so a frame of 0.1 s adds 0.3. The first two frames give 0.3
    // and 0.6, and the frame of 0.5 s would add 1.5 but stops at 1. The raw axis skips all this
    // and reads 1 at once.
    Input::BeginFrame(0.1f);
    Input::PressKey(KeyCode::RightArrow);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.3f, 1e-5f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.3f, 1e-5f);  // one step per frame
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1);
    Input::BeginFrame(0.1f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.6f, 1e-5f);
    Input::BeginFrame(0.5f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1);
    // Reversing passes through rest at once instead of easing back over it.
    Input::BeginFrame(0.1f);
    Input::ReleaseKey(KeyCode::RightArrow);
    Input::PressKey(KeyCode::LeftArrow);
    // The value drops from 1 to 0 because the direction changed, then takes this frame's step of
    // 0.3 to the left.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.3f, 1e-5f);
    // A frame nobody reads still eases, and letting go falls back at the same rate.
    Input::BeginFrame(0.1f);
    // The unread frame before this one takes the axis from -0.3 to -0.6. With the key released in
    // this frame, the step goes back towards zero: -0.6 + 0.3 = -0.3. Had the unread frame been
    // skipped, the result would be 0.
    Input::BeginFrame(0.1f);
    Input::ReleaseKey(KeyCode::LeftArrow);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.3f, 1e-5f);
}

// A virtual axis keeps its value across frames until it is set again, unlike scroll or mouse
// movement. NaN is stored as 0 with one warning, and the unknown name reads 0 with one warning
// however often it is read, which makes the two counted at the end.
TEST_F(InputTest, VirtualAxesAreKeptByName) {
    Log::Capture cap;
    Input::SetAxis("Throttle", 0.75f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Throttle"), 0.75f);
    Input::BeginFrame();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Throttle"), 0.75f);
    Input::SetAxis("Throttle", std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(Input::GetAxis("Throttle"), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Thrttle"), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Thrttle"), 0.0f);
    EXPECT_TRUE(cap.Contains(LogLevel::Warning, "non-finite"));
    EXPECT_TRUE(cap.Contains(LogLevel::Warning, "Thrttle"));
    EXPECT_EQ(cap.Count(LogLevel::Warning), 2u);
}

// "Jump" follows Space and "Cancel" follows Escape, including their edges: in the second frame
// Jump is still held but no longer newly pressed.
TEST_F(InputTest, BuiltInButtonsFollowTheirKeys) {
    Input::BeginFrame();
    Input::PressKey(KeyCode::Space);
    Input::PressKey(KeyCode::Escape);
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_TRUE(Input::GetButton("Cancel"));
    EXPECT_FALSE(Input::GetButton("Submit"));
    Input::BeginFrame();
    Input::ReleaseKey(KeyCode::Escape);
    EXPECT_TRUE(Input::GetButtonUp("Cancel"));
    EXPECT_FALSE(Input::GetButtonDown("Jump"));
    EXPECT_TRUE(Input::GetButton("Jump"));
}

// "Fire1" is fed by both left control and mouse button 0. It counts as held while either is down,
// so its up edge comes only when the last of them is released.
TEST_F(InputTest, ReleasingOneOfTwoHeldKeysIsNoButtonUp) {
    Input::PressKey(KeyCode::LeftControl);
    Input::SetMouseButton(0, true);
    Input::BeginFrame();
    Input::ReleaseKey(KeyCode::LeftControl);
    EXPECT_TRUE(Input::GetButton("Fire1"));
    EXPECT_FALSE(Input::GetButtonUp("Fire1"));
    Input::BeginFrame();
    Input::SetMouseButton(0, false);
    EXPECT_TRUE(Input::GetButtonUp("Fire1"));
}

// Both edges survive a press and release within one frame although the button ends up not held.
// SetButton also works on a built-in name, so "Jump" can be pressed without Space.
TEST_F(InputTest, VirtualButtonsHaveEdgesLikeKeys) {
    Input::BeginFrame();
    Input::SetButton("Brake", true);
    Input::SetButton("Brake", false);
    EXPECT_TRUE(Input::GetButtonDown("Brake"));
    EXPECT_TRUE(Input::GetButtonUp("Brake"));
    EXPECT_FALSE(Input::GetButton("Brake"));
    Input::BeginFrame();
    Input::SetButton("Jump", true);  // an on-screen jump button
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_FALSE(Input::GetButtonDown("Brake"));
}

// The warning is given once per name, not once per query, so both reads together log a single
// line.
TEST_F(InputTest, UnknownButtonReadsFalseAndWarnsOnce) {
    Log::Capture cap;
    EXPECT_FALSE(Input::GetButton("Nitro"));
    EXPECT_FALSE(Input::GetButtonDown("Nitro"));
    EXPECT_EQ(cap.Count(LogLevel::Warning), 1u);
}

// Reset must clear held keys, virtual values, touches and acceleration, and also put
// multiTouchEnabled back to true, since that is a setting BeginFrame has no reason to touch.
TEST_F(InputTest, ResetForgetsEverything) {
    Input::PressKey(KeyCode::A);
    Input::SetAxis("Horizontal", 1);
    Input::SetButton("Brake", true);
    Input::BeginTouch(1, {1, 1});
    Input::SetAcceleration({0, -1, 0});
    Input::multiTouchEnabled = false;
    Input::Reset();
    EXPECT_FALSE(Input::anyKey());
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0);
    EXPECT_FALSE(Input::GetButton("Jump"));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::acceleration(), Vector3::zero());
    EXPECT_TRUE(Input::multiTouchEnabled);
}

}  // namespace
}  // namespace engine
