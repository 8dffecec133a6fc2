/*
 * Tests the garage's rules on car records: stat bars, buying, upgrades, paint previews and what
 * reaches the saved preferences, then a stunt panel and a bus loaded from their templates. Most
 * tests build a Garage through the fixture, set money and record fields, call the handler a button
 * or finished advert would call, and compare record, balance and Prefs. Records and Prefs are
 * reached through static calls, so a test that changes the store has to reopen it and reset the
 * records in the right order.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

#include "core/bus/NotificationCenter.h"
#include "engine/audio/SoundGroups.h"
#include "engine/scene/Instantiate.h"
#include "garage/GarageLists.h"
#include "garage/PartyBus.h"
#include "garage/stunts/GarageStuntItem.h"
#include "garage/stunts/GarageStuntManager.h"
#include "tests/garage/GarageTestSupport.h"
#include "world/effects/ShakeItem.h"

using namespace engine;
using garagetest::GarageTest;

namespace {

// One row of the stat bar table: the record's values, its level, and the expected fills with
// target before now.
struct BarCase {
    float speed, speedAdd, handl, handlAdd;
    int level;
    StatBarFills want;
};

TEST_F(GarageTest, StatBarsShowTheLevelNowAndTheTopLevel) {
    // Row one traced: speed now is 60 + 2 * 6 = 72 and at top level 5 it is 60 + 5 * 6 = 90, which
    // over 120 give 0.6 and 0.75. Handling gives 36000 and 45000 over 60000, the same fills, and
    // level 2 of 5 fills 0.4.
    const BarCase cases[] = {
        {60, 6, 30000, 3000, 2, {0.75f, 0.6f, 0.75f, 0.6f, 0.4f}},
        {90, 2.5f, 0, 0, 0, {102.5f / 120, 0.75f, 0, 0, 0}},
        {100, 10, 50000, 5000, 5, {1, 1, 1, 1, 1}},       // past the end: clamped full
        {-10, 0, 0, 0, 4, {0, 0, 0, 0, 0.8f}},            // below zero: clamped empty
    };
    auto car = RecordDataExtensions::TryGetCustom<CarRecord>("car1");
    ASSERT_TRUE(car);
    for (const BarCase& c : cases) {
        // The same record serves all rows, so all five inputs are overwritten to keep one row from
        // leaking into the next.
        car->set_speed(c.speed);
        car->set_speedAdd(c.speedAdd);
        car->set_handl(c.handl);
        car->set_handlAdd(c.handlAdd);
        car->set_nowLevel(c.level);
        StatBarFills f = Garage::StatBars(*car);
        SCOPED_TRACE(c.speed);
        EXPECT_NEAR(f.speedTarget, c.want.speedTarget, 1e-5);
        EXPECT_NEAR(f.speedNow, c.want.speedNow, 1e-5);
        EXPECT_NEAR(f.handleTarget, c.want.handleTarget, 1e-5);
        EXPECT_NEAR(f.handleNow, c.want.handleNow, 1e-5);
        EXPECT_NEAR(f.level, c.want.level, 1e-5);
    }
}

TEST_F(GarageTest, AVehicleIsBoughtWithExactlyEnoughCoinsButNotWithOneShort) {
    Garage* g = MakeGarage();
    ASSERT_EQ(g->cars.size(), 8u);
    // Ending the drag at index 1 makes car2 the current vehicle, which BuyCarYes then acts on.
    g->BuyCarDragEnd(1);  // car2, 800 coins
    auto car = g->GetNowCar();
    ASSERT_EQ(car->Key(), "car2");

    SetMoney(799);
    // A refused sale must leave both the balance and the lock as they were.
    EXPECT_FALSE(g->BuyCarYes());
    EXPECT_EQ(Money(), 799);
    EXPECT_FALSE(car->isunlcok());

    SetMoney(800);
    // Clears earlier sounds, so the history below holds those of the sale alone; a sale logs "Buy"
    // twice.
    SoundGroups::Reset();
    EXPECT_TRUE(g->BuyCarYes());
    EXPECT_EQ(Money(), 0);
    EXPECT_TRUE(car->isunlcok());
    // The unlock is written to Prefs as well as to the record, under the record's key, an
    // underscore and the field name.
    EXPECT_EQ(Prefs::GetInt("car2_isunlcok"), 1);
    EXPECT_EQ(SoundGroups::History(), (std::vector<std::string>{"Buy", "Buy"}));

    // Owned now: not sold again.
    SetMoney(5000);
    EXPECT_FALSE(g->BuyCarYes());
    EXPECT_EQ(Money(), 5000);
}

TEST_F(GarageTest, UpgradesChargeTheShownPriceAndStopAtTheTop) {
    Garage* g = MakeGarage();
    auto car = g->GetNowCar();
    car->set_upDateMoney(250);
    // One step below the top level of 5, so the first upgrade succeeds for 250 and the next is
    // refused without a charge.
    car->set_nowLevel(4);
    SetMoney(1000);
    EXPECT_TRUE(g->UpgradeYes());
    EXPECT_EQ(car->nowLevel(), 5);
    EXPECT_EQ(Money(), 750);
    EXPECT_FALSE(g->UpgradeYes());
    // A reward from an advert obeys the same ceiling as a paid upgrade.
    g->OnRewardAdCompleted();
    EXPECT_EQ(car->nowLevel(), 5);
    EXPECT_EQ(Money(), 750);
}

TEST_F(GarageTest, AVideoUpgradeRaisesOneLevelPerVideo) {
    Garage* g = MakeGarage();
    auto car = g->GetNowCar();
    car->set_nowLevel(1);
    // Nothing is paid here: two completed videos take level 1 to 3.
    g->OnRewardAdCompleted();
    g->OnRewardAdCompleted();
    EXPECT_EQ(car->nowLevel(), 3);
}

// A cell of the paint list showing `item`, as the list would make it.
CarItemsView* PaintCell(Scene* scene, Garage* g, const std::shared_ptr<ItemRecord>& item) {
    auto* go = GameObject::Create("Cell", scene);
    auto* cell = go->AddComponent<CarItemsView>();
    cell->type = CarItemsView::ItemType::paint;
    cell->garage = g;
    cell->SetData(item);
    return cell;
}

TEST_F(GarageTest, APreviewedLockedPaintGoesBackWhenAnotherTabOpens) {
    Garage* g = MakeGarage();
    auto car = g->GetNowCar();
    // temppaint is the paint to keep and nowpaint the one on show; they differ while a locked
    // paint is being previewed.
    auto kept = car->temppaint();
    auto locked = car->paint_list[1];
    ASSERT_FALSE(locked->isunlcok());

    PaintCell(scene, g, locked)->ChangeData();
    EXPECT_EQ(car->nowpaint(), locked);
    EXPECT_EQ(car->temppaint(), kept);

    // Opening the upgrade tab copies the kept paint back over the preview, and the saved value
    // must follow, or the locked paint would return on the next load.
    g->UpgradeClick();
    EXPECT_EQ(car->nowpaint(), kept);
    EXPECT_EQ(Prefs::GetString("car1_nowpaint"), kept->Key());

    // The same notification from something that is not a list cell changes nothing.
    NotificationCenter::DefaultCenter()->PostNotification(g, "ChangeColor");
    EXPECT_EQ(car->nowpaint(), kept);
}

TEST_F(GarageTest, ABoughtPaintIsKeptAtOnce) {
    Garage* g = MakeGarage();
    auto car = g->GetNowCar();
    auto paint = car->paint_list[2];
    // The balance equals the price, so a successful purchase leaves exactly 0.
    SetMoney(paint->unLockItem()->coin());
    auto* cell = PaintCell(scene, g, paint);
    cell->OnClick();  // preview
    cell->BuyYes();
    EXPECT_TRUE(paint->isunlcok());
    EXPECT_EQ(Money(), 0);
    // This call would undo the preview of a paint that is not owned. The paint stays because
    // buying it also made it the kept one.
    g->BuyCarClick();  // keep-rule repair
    EXPECT_EQ(car->nowpaint(), paint);
    EXPECT_EQ(car->temppaint(), paint);
    EXPECT_EQ(Prefs::GetString("car1_temppaint"), paint->Key());
    // Owned now: a second buy costs nothing.
    SetMoney(1000);
    cell->BuyYes();
    EXPECT_EQ(Money(), 1000);
}

TEST_F(GarageTest, ASoldOutItemIsNotSold) {
    Garage* g = MakeGarage();
    auto car = g->GetNowCar();
    auto paint = car->paint_list[3];
    // With no stock left the sale must fail although the money would do, and neither paint nor
    // balance may change.
    paint->unLockItem()->set_goodCount(0);
    SetMoney(5000);
    EXPECT_FALSE(Garage::BuyItem(car, paint, true, false));
    EXPECT_FALSE(paint->isunlcok());
    EXPECT_EQ(Money(), 5000);
}

// The purchase of car2 in a child process that dies between paying and unlocking.
TEST_F(GarageTest, APurchaseKilledHalfwayLeavesNothingSaved) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("garage-kill-" + std::to_string(::getpid()));
    // Process ids get reused, so an earlier run may have left a directory of this name.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "save.db";
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(file));
    // Records are reset after the store is switched, so values held from the previous store do not
    // carry over.
    RecordDataExtensions::ResetRecordStore();
    Prefs::SetInt("UserData_money", 900);
    // Closed before the fork, so parent and child do not share an open store; each opens the file
    // for itself.
    Prefs::Close();

    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Prefs::Open(file);
        RecordDataExtensions::ResetRecordStore();
        Garage* g = MakeGarage();
        g->nowCar = 1;
        // SIGKILL cannot be caught, so no destructor or exit handler gets to tidy up or write
        // anything after this point.
        Garage::midPurchaseForTesting = [] { ::kill(::getpid(), SIGKILL); };
        g->BuyCarYes();
        ::_exit(3);  // not reached when the kill lands
    }
    // Had the hook not run, the child would have exited with code 3 and the signal check below
    // would fail, so the test cannot pass by skipping the kill.
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    ASSERT_TRUE(Prefs::Open(file));
    // The price is 800, so a payment saved alone would show 100 here. Payment and unlock must
    // reach the file together or not at all.
    EXPECT_EQ(Prefs::GetInt("UserData_money"), 900);
    EXPECT_FALSE(Prefs::HasKey("car2_isunlcok"));
    Prefs::Close();
    fs::remove_all(dir);
    // Gives the process an in-memory store again now that the file is deleted.
    Prefs::OpenInMemory();
}

}  // namespace

namespace {

// The shipped stunt panel shakes its preview's padlock through the lock shake it names.
TEST_F(GarageTest, TheStuntPanelsPreviewLockIsTheShakeTheListUses) {
    auto* tpl = Resources::Load<Template>("Widget/StuntPanel");
    ASSERT_TRUE(tpl);
    GameObject* panel = Instantiate(tpl);
    Frames(1);
    auto* list = panel->GetComponent<GarageStuntManager>();
    ASSERT_TRUE(list && list->previewStuntItem);
    // The cast gives null when the panel names some other kind of component, which the next check
    // catches.
    auto* shake = dynamic_cast<ShakeItem*>(list->lockShakeItem.get());
    ASSERT_TRUE(shake);
    ASSERT_EQ(shake->items.size(), 1u);
    Transform* lock = shake->items[0].get();
    // The shake must move the padlock inside the preview, not one elsewhere in the panel.
    EXPECT_TRUE(lock->IsChildOf(list->previewStuntItem->transform()));
    shake->ShakeItems();
    // The scale is sampled while the shake is under way; ResetItems must then restore exactly one,
    // with no remainder.
    Seconds(0.2);
    EXPECT_GT((lock->localScale() - Vector3::one()).magnitude(), 0.01f);
    shake->ResetItems();
    EXPECT_EQ(lock->localScale(), Vector3::one());
}

// A bus of a level, with no garage about, wears its record's current paint.
TEST_F(GarageTest, ALevelBusWearsTheChosenPaint) {
    auto car = RecordDataExtensions::TryGetCustom<CarRecord>("car2");
    // The paint is chosen before the bus is created, so the bus has to read it from the record,
    // with no garage to pass it on.
    car->set_nowpaint(car->paint_list[1]);
    auto* tpl = Resources::Load<Template>("Bus/car2");
    ASSERT_TRUE(tpl);
    GameObject* bus = Instantiate(tpl);
    Frames(2);
    auto* surface = bus->GetComponent<PartyBus>();
    ASSERT_TRUE(surface);
    ASSERT_TRUE(surface->body);
    Color c = surface->body->GetColor("_Color");
    // Red 0.85 and green 0.1 are the colour expected for the paint at index 1.
    EXPECT_NEAR(c.r, 0.85f, 1e-3);
    EXPECT_NEAR(c.g, 0.1f, 1e-3);
}

}  // namespace
