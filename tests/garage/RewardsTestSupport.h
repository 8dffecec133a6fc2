/*
 * Puts the garage fixture on a fixed clock and adds small builders for canvas objects. The clock
 * is set after the base SetUp and released before the base TearDown. Tests move through days with
 * SetDate, and the time zone is pinned so that local days and UTC days agree.
 */
#pragma once
// Daily, coin and shop tests: a garage store on a fixed local clock (UTC).
#include <chrono>
#include <ctime>
#include <string>

#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Text.h"
#include "engine/time/Clock.h"
#include "tests/garage/GarageTestSupport.h"

namespace rewardstest {

class RewardsTest : public garagetest::GarageTest {
protected:
    void SetUp() override {
        GarageTest::SetUp();
        setenv("TZ", "UTC", 1);
        // The C library reads TZ again here; without the call, local time conversions could keep
        // the earlier zone.
        tzset();
        SetDate(2026, 6, 1);
    }
    void TearDown() override {
        engine::Clock::UseSystem();
        GarageTest::TearDown();
    }
    static engine::Clock::time_point At(int y, int mo, int d, int h = 12, int mi = 0, int s = 0) {
        std::tm tm{};
        // The tm fields count years from 1900 and months from 0, so 2026, 6, 1 becomes 126, 5, 1.
        // timegm then reads them as UTC.
        tm.tm_year = y - 1900, tm.tm_mon = mo - 1, tm.tm_mday = d, tm.tm_hour = h, tm.tm_min = mi, tm.tm_sec = s;
        return std::chrono::system_clock::from_time_t(timegm(&tm));
    }
    static void SetDate(int y, int mo, int d, int h = 12) { engine::Clock::SetFixed(At(y, mo, d, h)); }
    static int DayNumber(int y, int mo, int d) { return static_cast<int>(engine::Date{y, mo, d}.DaysSinceEpoch()); }

    engine::GameObject* Node(const std::string& name, engine::GameObject* parent = nullptr) {
        auto* go = engine::GameObject::Create(name, scene);
        engine::RectTransform::Ensure(go);
        if (parent) go->transform()->SetParent(parent->transform(), false);
        return go;
    }
    engine::Text* MakeText(const std::string& name, engine::GameObject* parent, const std::string& s = "") {
        auto* t = Node(name, parent)->AddComponent<engine::Text>();
        t->SetText(s);
        return t;
    }
    engine::Image* MakeImage(const std::string& name, engine::GameObject* parent) {
        return Node(name, parent)->AddComponent<engine::Image>();
    }
};

}  // namespace rewardstest
