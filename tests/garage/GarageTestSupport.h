/*
 * Runs the garage against an in-memory preference store filled from the game's own record
 * document. SetUp brings up the engine, then the store, then the records; TearDown clears the
 * purchase hook first and resets the shared records and resource root last, so one test's edits
 * don't reach the next.
 */
#pragma once
// A garage over the game's own records, in a fresh in-memory store.
#include <memory>
#include <string>

#include "core/main/Main.h"
#include "core/records/Records.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "garage/Garage.h"
#include "tests/core/records/RecordTestSupport.h"
#include "tests/support/EngineFixture.h"

namespace garagetest {

class GarageTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Prefs::OpenInMemory();
        recordtest::UseDocument(recordtest::GameResources());
    }
    void TearDown() override {
        Purchase::midPurchaseForTesting = nullptr;
        EngineTest::TearDown();
        engine::Prefs::Close();
        RecordDataExtensions::ResetRecordStore();
        engine::Resources::SetRoot("data/Resources");
    }

    Garage* MakeGarage() {
        auto* go = engine::GameObject::Create("Garage", scene);
        auto* g = go->AddComponent<Garage>();
        // One frame lets the engine start the component before a caller asks for its current car.
        Frames(1);
        return g;
    }
    static void SetMoney(int coins) { Main::Sington()->GetUserData()->set_money(coins); }
    static int Money() { return Main::Sington()->GetUserData()->money(); }

    engine::Log::Capture log;
};

}  // namespace garagetest
