#pragma once
// Records over a small fixture document and a fresh preference store in memory.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/records/Records.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Resources.h"

namespace recordtest {

inline std::filesystem::path Fixture(const std::string& name) {
    return std::filesystem::path(GAME_SOURCE_DIR) / "tests/core/records/fixtures" / name;
}

inline std::filesystem::path GameResources() { return std::filesystem::path(GAME_SOURCE_DIR) / "data/Resources"; }

// Points the store at another document; it is loaded again on the next lookup.
inline void UseDocument(const std::filesystem::path& folder) {
    engine::Resources::SetRoot(folder);
    RecordDataExtensions::ResetRecordStore();
}

template <class T>
std::shared_ptr<T> Fetch(const std::string& key) {
    return RecordDataExtensions::TryGetCustom<T>(key);
}

class RecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Prefs::OpenInMemory();
        UseDocument(Fixture("basic"));
    }
    void TearDown() override {
        engine::Prefs::SetWriteFailureForTesting(false);
        engine::Prefs::Close();
        RecordDataExtensions::ResetRecordStore();
        engine::Resources::SetRoot("data/Resources");
    }

    engine::Log::Capture log;
};

}  // namespace recordtest
