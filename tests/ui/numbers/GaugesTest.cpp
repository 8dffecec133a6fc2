/*
 * Checks the number displays: bars that fill to a rounded level, a displayer that turns raw values
 * into shares for up to three bars, and a component that reduces a fraction. A bar's first fill
 * jumps to its target and later ones move there over frames, so the tests read the target right
 * after a call and the current level only after a jump or a counted number of frames. Bad input
 * must leave the earlier target in place and log an error.
 */
#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <string>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "tests/support/EngineFixture.h"
#include "ui/numbers/ModNumbers.h"
#include "ui/numbers/ProcessBar.h"
#include "ui/numbers/PropertyDisplayer.h"

using engine::GameObject;
using engine::LogLevel;
using engine::Vector3;

namespace {

class GaugesTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        canvas = GameObject::Create("Canvas", scene);
        canvas->AddComponent<engine::Canvas>();
    }
    // Builds a bar with its fill image on a child object. Each call gives a bar that has never
    // been filled, so its next fill jumps.
    ProcessBar* MakeBar(const std::string& name) {
        auto* go = GameObject::Create(name, scene);
        go->transform()->SetParent(canvas->transform(), false);
        auto* bar = go->AddComponent<ProcessBar>();
        auto* slot = GameObject::Create(name + "Fill", scene);
        slot->transform()->SetParent(go->transform(), false);
        bar->slotImage = slot->AddComponent<engine::Image>();
        return bar;
    }
    GameObject* canvas = nullptr;
    // Captures for the whole life of the fixture, so a test can look for an error after the call
    // that caused it.
    engine::Log::Capture log;
};

TEST_F(GaugesTest, TargetsAreRoundedToTheUnitWithHalvesToEven) {
    struct Case {
        float unit;
        float value;
        float target;
    };
    const Case cases[] = {
        {0.01f, 0.12345f, 0.12f},
        {0.25f, 0.375f, 0.5f},   // 1.5 units -> 2
        {0.25f, 0.125f, 0.0f},   // 0.5 units -> 0
        {0.5f, 1.25f, 1.0f},     // 2.5 units -> 2
        {0.5f, 1.75f, 2.0f},     // 3.5 units -> 4
        {0.0f, 0.12345f, 0.123f},  // no unit: thousandths
        {-1.0f, 0.4567f, 0.457f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("unit " + std::to_string(c.unit) + " value " + std::to_string(c.value));
        // A bar reused from the case before would move towards its target instead of jumping, and
        // the check on the current level would fail.
        ProcessBar* bar = MakeBar("Speed");
        bar->unit = c.unit;
        bar->Fill(c.value);
        EXPECT_NEAR(bar->targetProcess, c.target, 1e-6);
        EXPECT_NEAR(bar->currentProces, c.target, 1e-6) << "the first fill jumps";
        engine::DestroyImmediate(bar->gameObject());
    }
}

TEST_F(GaugesTest, LaterFillsMoveInRealTimeAndDriveTheFillAndBothIndicators) {
    ProcessBar* bar = MakeBar("Power");
    bar->tweenMoveSpeed = 1;
    auto* needle = GameObject::Create("Needle", scene);
    auto* marker = GameObject::Create("Marker", scene);
    bar->rotationIndicator = needle->transform();
    bar->endEuler = {0, 0, 90};
    bar->positionIndicator = marker->transform();
    bar->startPosition = {-100, 0, 0};
    bar->endPosition = {100, 0, 0};

    bar->Fill(0.2f);
    EXPECT_FLOAT_EQ(bar->slotImage->fillAmount(), 0.2f);
    Frames(1);
    // A bar that moved in scaled time would stay at 0.2 from here on.
    engine::Time::SetTimeScale(0);  // behind a pause panel
    bar->Fill(0.8f);
    Frames(17);  // with the fill's own step: 18 frames, 0.3 s
    // At speed 1 the level rises by 0.3 in 0.3 s, from 0.2 to 0.5. Halfway puts the marker at 0
    // between -100 and 100, and the needle at 45 of 90 degrees.
    EXPECT_NEAR(bar->currentProces, 0.5f, 1e-3);
    EXPECT_NEAR(bar->slotImage->fillAmount(), 0.5f, 1e-3);
    EXPECT_NEAR(marker->transform()->localPosition().x, 0, 0.2);
    EXPECT_NEAR(needle->transform()->localEulerAngles().z, 45, 0.2);
    // The remaining 0.3 needs only 18 of these 30 frames, so the bar must stop at 0.8 without
    // overshooting; the marker then stands at -100 + 0.8 x 200 = 60.
    Frames(30);
    EXPECT_FLOAT_EQ(bar->currentProces, 0.8f);
    EXPECT_NEAR(marker->transform()->localPosition().x, 60, 1e-3);

    bar->withoutTween = true;
    bar->Fill(0.1f);
    EXPECT_FLOAT_EQ(bar->currentProces, 0.1f);
}

TEST_F(GaugesTest, ABadFillLevelIsRefused) {
    ProcessBar* bar = MakeBar("Fuel");
    bar->Fill(0.5f);
    bar->Fill(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(bar->targetProcess, 0.5f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "ProcessBar: refused fill level"));
}

TEST_F(GaugesTest, ThePropertyDisplayerFillsItsBarsAsSharesOfTheFullValue) {
    auto* go = GameObject::Create("Handling", scene);
    auto* shown = go->AddComponent<PropertyDisplayer>();
    shown->fullValue = 200;
    shown->current = MakeBar("Current");
    shown->target = MakeBar("Target");
    shown->max = MakeBar("Max");
    auto* partial = GameObject::Create("Speed", scene)->AddComponent<PropertyDisplayer>();
    partial->fullValue = 100;
    partial->current = MakeBar("SpeedCurrent");  // its other bars are not set

    // The null entry and the bars that are not set are passed over. With a full value of 200 the
    // shares are 0.25, 0.5 and 0.75; with 100 the same 50 gives 0.5.
    PropertyDisplayer::Fill({shown, nullptr, partial}, 50, 100, 150);
    EXPECT_FLOAT_EQ(shown->current->targetProcess, 0.25f);
    EXPECT_FLOAT_EQ(shown->target->targetProcess, 0.5f);
    EXPECT_FLOAT_EQ(shown->max->targetProcess, 0.75f);
    EXPECT_FLOAT_EQ(partial->current->targetProcess, 0.5f);

    // One argument moves only the current bar, to 20 / 200 = 0.1, and the target bar keeps its
    // 0.5.
    shown->Fill(20);
    EXPECT_FLOAT_EQ(shown->current->targetProcess, 0.1f);
    EXPECT_FLOAT_EQ(shown->target->targetProcess, 0.5f);

    // No share can be taken of zero, so the fill is refused and the bar keeps its earlier 0.1.
    shown->fullValue = 0;
    shown->Fill(10, 20);
    EXPECT_FLOAT_EQ(shown->current->targetProcess, 0.1f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "PropertyDisplayer: fullValue is 0"));
}

TEST_F(GaugesTest, ModNumbersReducesTheFractionEveryFrame) {
    struct Case {
        int numerator, denominator, maxMod;
        int resultNumerator, resultDenominator;
    };
    const Case cases[] = {
        {36, 48, 100, 3, 4},
        {0, 5, 100, 0, 1},
        {7, 13, 100, 7, 13},
        {0, 0, 100, 0, 0},  // every number divides 0 over 0
        {6, 0, 100, 1, 0},
        {-36, 48, 100, -3, 4},
        {36, 48, 3, 3, 4},    // 3 x 2 x 2 from factors up to 3
        {49, 98, 5, 49, 98},  // 7 is above the limit
        {36, 48, 0, 36, 48},
        {INT_MIN, 2, 100, INT_MIN / 2, 1},
    };
    auto* fraction = GameObject::Create("Fraction", scene)->AddComponent<ModNumbers>();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.numerator) + "/" + std::to_string(c.denominator) + " up to " +
                     std::to_string(c.maxMod));
        fraction->numerator = c.numerator;
        fraction->denominator = c.denominator;
        fraction->maxModNumber = c.maxMod;
        // The one component serves all the cases, so each frame has to work out the results afresh
        // from the inputs.
        Frames(1);
        EXPECT_EQ(fraction->resultNumerator, c.resultNumerator);
        EXPECT_EQ(fraction->resultDenominator, c.resultDenominator);
    }
}

// The common factors of 36 and 48 are 1, 2, 3, 4, 6 and 12. With a limit of 10 the largest allowed
// is 6, which is returned and divided out of both arguments in place, leaving 6 and 8. They still
// share a 2, but a limit of 0 allows no factor, so the second call returns 1 and changes nothing.
TEST_F(GaugesTest, GetMaxModTakesOutTheLargestCommonFactorUpToTheLimit) {
    int a = 36, b = 48;
    EXPECT_EQ(ModNumbers::GetMaxMod(a, b, 10), 6);
    EXPECT_EQ(a, 6);
    EXPECT_EQ(b, 8);
    EXPECT_EQ(ModNumbers::GetMaxMod(a, b, 0), 1);
    EXPECT_EQ(a, 6);
}

}  // namespace
