/*
 * Gives each analytics test its own temporary folder, in-memory prefs, a log capture and a service
 * whose readiness check succeeds after half a second. A test that wants another answer calls
 * Configure again before it makes the starter, and reads the results through SentNames and the
 * log.
 */
#pragma once
// A fresh world, prefs in memory and a save folder of its own for analytics tests.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/device/Folders.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/AnalyticsService.h"
#include "services/analytics/AnalyticsServiceSington.h"
#include "tests/support/EngineFixture.h"

namespace analyticstest {

class AnalyticsTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "analytics-game-XXXXXX").string();
        // mkdtemp replaces the six X characters inside the string itself, so the pattern must be
        // writable and dir can be taken from it only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        engine::Folders::Configure("", dir / "save", dir / "cache");
        engine::Prefs::OpenInMemory();
        Configure(engine::AnalyticsService::CheckOutcome::Available);
    }
    void TearDown() override {
        // The world is taken down first, while the prefs are still open and the folder still
        // exists.
        EngineTest::TearDown();
        engine::Prefs::SetWriteFailureForTesting(false);
        engine::Prefs::Close();
        engine::Device::Reset();
        std::error_code ec;
        // The error code overload reports a failed removal without throwing, so clean-up cannot
        // end the test run.
        std::filesystem::remove_all(dir, ec);
    }

    static void Configure(engine::AnalyticsService::CheckOutcome outcome, double delay = 0.5) {
        engine::AnalyticsService::Config config;
        config.outcome = outcome;
        config.readyDelay = delay;
        engine::AnalyticsService::ConfigureForTesting(config);
    }

    // Past the start-up hold-back, so events go straight to the service.
    void PastHoldBack() { Frames(1, 10.0); }

    static std::vector<std::string> SentNames() {
        std::vector<std::string> names;
        for (const auto& e : engine::AnalyticsService::Events()) names.push_back(e.name);
        return names;
    }

    std::filesystem::path dir;
    engine::Log::Capture log;
};

}  // namespace analyticstest
