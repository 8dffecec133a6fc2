// Save-me continues, parking bays, area checks, bus stops, cargo zones and the minimap, played
// in the level scene or on small hand-built objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "driving/hud/MiniMap.h"
#include "driving/level/SavemePanel.h"
#include "driving/level/WorldItemTipTrigger.h"
#include "driving/props/EatItem.h"
#include "driving/missions/BusParkMission.h"
#include "driving/missions/ParkArea.h"
#include "driving/props/Props.h"
#include "engine/anim/Animator.h"
#include "engine/canvas/RectTransform.h"
#include "engine/graph/Blackboard.h"
#include "engine/input/Input.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "services/ads/RewardWatchAdButton.h"
#include "tests/driving/level/LevelFixture.h"

using namespace engine;
using leveltest::LevelTest;

namespace {

// Each test starts a level with the fixture's Play and then steers it from outside: it sets fields
// such as the remaining time, calls Touch, Enter, Hit or ParkOK in place of a collision, or places
// the bus and sets the throttle axis. Frames or Seconds then run the game so that start-up code,
// timers and deferred destruction take effect before the expectations read the rules, the
// components and the scene. Fields of a hand-built component are filled in before its first frame.
// Input axis, time scale and random seed are global, so tests that hold the throttle put it back
// to 0.
constexpr const char* kMissionFail = "Canvas/HUD/Fail";

// Only z tells the points apart. The point is not handed to the panel here, so each test decides
// the order in which its points are registered.
safePoint* SafePointAt(float z) {
    GameObject* go = GameObject::Create("sp");
    go->transform()->SetPosition(Vector3(0, 0, z));
    return go->AddComponent<safePoint>();
}

TEST_F(LevelTest, SafePointsKeepRoadOrderAndTheFarthestReached) {
    Play(2);
    SavemePanel* panel = SavemePanel::_instance.get();
    ASSERT_NE(panel, nullptr);
    // Empties the panel of whatever the course registered, so that the indexes below depend on
    // these points alone.
    panel->safePints2.clear();
    safePoint* p50 = SafePointAt(50);
    safePoint* p90 = SafePointAt(90);
    safePoint* p10 = SafePointAt(10);
    // Added as 50, 90, 10 and stored as 10, 50, 90: the panel sorts by z, so the point at 50 ends
    // with index 1 although it came first.
    for (safePoint* p : {p50, p90, p10}) panel->AddSafePoint(p);
    ASSERT_EQ(panel->safePints2.size(), 3u);
    EXPECT_EQ(panel->safePints2[0].get(), p10);
    EXPECT_EQ(panel->safePints2[2].get(), p90);
    EXPECT_EQ(p50->index, 1);
    // The object is renamed with its index and its z, so the name has to follow whenever sorting
    // moves the point.
    EXPECT_EQ(p50->gameObject()->name, "safePoint_1 -> 50");
    // The road builder reaches the panel by method name.
    safePoint* again50 = SafePointAt(50);
    // The argument travels as a std::any holding exactly a safePoint*; a std::any gives its value
    // back only under the very type it was stored with.
    std::any arg = again50;
    bool found = false;
    CallMethod(panel, "AddSafePoint", &arg, &found);
    // The direct call that follows would add the point anyway and so hide a failed lookup by name;
    // this flag is what shows that the name was resolved.
    EXPECT_TRUE(found);
    panel->AddSafePoint(again50);  // listed once
    // The list is now 10, 50, 50, 90. The newcomer takes index 2 behind its equal and pushes the
    // point at 90 from 2 to 3; a second entry for the same point would have pushed it to 4.
    EXPECT_EQ(again50->index, 2) << "a point level with a stored one goes behind it";
    EXPECT_EQ(p90->index, 3);

    // Reaching 2 then 1 keeps 2; the continue goes to the next, clamped to the last.
    Savemebutton* button = panel->gameObject()->AddComponent<Savemebutton>();
    // With index 2 reached, SavePoint picks index 3, the point at 90. Had the later touch of index
    // 1 lowered the value, it would have picked index 2, at 50.
    panel->ChangeTriggerPoint(again50);
    panel->ChangeTriggerPoint(p50);
    EXPECT_EQ(panel->Safeindex, 2);
    button->SavePoint();
    EXPECT_EQ(button->savePoint.z, 90);
    // Index 3 is the last of four, so the next would be 4, past the end; the clamp keeps it at 3
    // and z stays 90.
    panel->ChangeTriggerPoint(p90);
    button->SavePoint();
    EXPECT_EQ(button->savePoint.z, 90);
}

TEST_F(LevelTest, CoinContinuePaysRespawnsAtTheNextSafePointAndAddsTime) {
    CarParkGameRule* rules = Play(6);
    PastCountDown();
    SavemePanel* panel = SavemePanel::_instance.get();
    ASSERT_GE(panel->safePints2.size(), 3u) << "the course registers its safe points";
    // Read before the clock runs out, while no safe point has been reached. The continue is then
    // expected at index 1 rather than at index 0.
    const float second = panel->safePints2[1]->transform()->position().z;
    User()->set_money(300);
    // Leaves a tenth of a second on the clock, so the level runs out of time and the continue
    // panel opens within the next 1.5 s.
    rules->time = 0.1f;
    Seconds(1.5);
    ASSERT_TRUE(panel->isShow);
    Seconds(1.5);  // the count is at 3 or so
    // A Ref turns false once its object is destroyed, so it can be tested after the respawn, where
    // a raw pointer would dangle.
    Ref<GameObject> old = rules->player;
    // Taken right before paying, because the continue adds 30 s to what is left. The 0.05
    // tolerance below covers the frame that runs in between.
    const float clock = rules->time;
    panel->cashSaveItem->OnCashSave();
    // The continue costs 200, so 300 becomes 100.
    EXPECT_EQ(User()->money(), 100);
    EXPECT_FALSE(panel->isShow);
    Frames(1);
    EXPECT_FALSE(old) << "the wrecked vehicle is gone";
    ASSERT_TRUE(rules->player);
    EXPECT_NEAR(rules->player->transform()->position().z, second, 1.0) << "before any is reached: point 1";
    EXPECT_NEAR(rules->time, clock + 30, 0.05);
    EXPECT_FALSE(rules->isFail);
    EXPECT_TRUE(rules->playerControl);
    EXPECT_EQ(TimeManager::scale(), 1);
    // The withdrawn close never fires, and the bus drives on to the finish.
    Input::SetAxis("Vertical", 1);
    // The panel was partly through its count when the coins were paid. These 8 s give a close that
    // was still pending ample time to show the fail screen.
    Seconds(8);
    EXPECT_FALSE(Active(kMissionFail));
    Seconds(30);
    Input::SetAxis("Vertical", 0);
    EXPECT_TRUE(rules->isWin);
}

TEST_F(LevelTest, VideoContinueAndAContinueWithoutSafePoints) {
    CarParkGameRule* rules = Play(2);
    PastCountDown();
    // With no money the coin continue cannot be what brings the bus back; the rewarded video, made
    // available on the next line, is the only way left.
    User()->set_money(0);
    engine::AdNetworkService::SetFill(engine::AdKind::RewardedVideo, true);
    SavemePanel* panel = SavemePanel::_instance.get();
    // a course laid without safe points
    for (auto& p : panel->safePints2)
        if (p) Destroy(p->gameObject());
    // Destroying the objects leaves their entries in the list, so it is cleared as well; only an
    // empty list gives the case in which the continue falls back to the start.
    panel->safePints2.clear();
    GameObject* go = GameObject::Create("Video");
    auto* button = go->AddComponent<RewardWatchAdButton>();
    auto* video = go->AddComponent<watchAdToSaveMe>();
    video->saveButton = button;
    video->panel = panel;
    // Lets the new components start, so that the save-me component can hook its action into the
    // button before the panel opens.
    Frames(1);
    // Drives away from the start first; otherwise a bus that never moved would also be found near
    // z 0 at the end.
    Input::SetAxis("Vertical", 1);
    Seconds(3);
    Input::SetAxis("Vertical", 0);
    rules->time = 0.1f;
    Seconds(1.5);
    ASSERT_TRUE(panel->isShow);
    ASSERT_TRUE(button->finishWatchAdAction);
    // Stands for a video watched to its end: the button's action is called directly and no ad has
    // to play.
    button->finishWatchAdAction();
    Frames(1);
    EXPECT_FALSE(panel->isShow);
    ASSERT_TRUE(rules->player);
    EXPECT_NEAR(rules->player->transform()->position().z, 0, 1.0) << "back at the start";
    EXPECT_FALSE(rules->isFail);
}

// A bay built by hand and a body carrying a "ParkCube".
struct Bay {
    // Gathers what the triggers report and completes after about two seconds of rest with the
    // centre occupied and no side touched.
    ParkArea* area;
    // The four edges; the cube in just one of them is enough to keep the bay from completing.
    std::vector<ParkTriger*> sides;
    ParkTriger* centre;
    // Belongs to the car above the cube; the tests set the speed that the bay measures here.
    Rigidbody* body;
    Transform* cube;
};

// Of five child triggers the first four become the sides and the fifth the centre. They get no
// colliders, so nothing enters by itself and the tests call Enter and Leave by hand.
Bay MakeBay() {
    Bay b{};
    GameObject* root = GameObject::Create("Bay");
    b.area = root->AddComponent<ParkArea>();
    for (int i = 0; i < 5; ++i) {
        GameObject* t = GameObject::Create("T");
        t->transform()->SetParent(root->transform());
        auto* trig = t->AddComponent<ParkTriger>();
        if (i < 4) {
            b.sides.push_back(trig);
            b.area->Sides.push_back(trig);
        } else {
            b.centre = trig;
        }
    }
    b.area->center = b.centre;
    GameObject* car = GameObject::Create("Car");
    b.body = car->AddComponent<Rigidbody>();
    // There is no ground under this car; without gravity it stays put and keeps the velocity a
    // test gives it.
    b.body->SetUseGravity(false);
    GameObject* cube = GameObject::Create("ParkCube");
    // The cube has no body of its own, so the bay has to reach the car's Rigidbody through this
    // parent link.
    cube->transform()->SetParent(car->transform());
    b.cube = cube->transform();
    return b;
}

TEST_F(LevelTest, ParkingBayNeedsTheVehicleAtRestInsideIt) {
    Play(2);
    struct Case {
        const char* what;
        Vector3 velocity;
        bool onEdge;
        bool completes;
    };
    // The limit lies between 0.09 and 0.1, with 0.1 itself already too fast. Only horizontal speed
    // counts: 0.8 upwards still completes, so a bus swaying on its suspension is not refused.
    const Case cases[] = {
        {"at rest", {0, 0, 0}, false, true},
        {"creeping at 0.09", {0, 0, 0.09f}, false, true},
        {"rolling at 0.1", {0, 0, 0.1f}, false, false},
        {"bouncing on the springs", {0, 0.8f, 0}, false, true},
        {"one wheel over an edge", {0, 0, 0}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bay b = MakeBay();
        b.centre->Enter(b.cube);
        if (c.onEdge) b.sides[1]->Enter(b.cube);
        for (int i = 0; i < 150; ++i) {
            // Set again before every frame, so that the bay sees the speed of the case for the
            // whole run whatever the physics step does to it.
            b.body->SetVelocity(c.velocity);
            Frames(1);
        }
        EXPECT_EQ(b.area->succeed, c.completes);
        if (!c.completes) {
            // A refused bay has not merely run short of time: its measured time stays at exactly
            // 0.
            EXPECT_EQ(b.area->time, 0);
        }
        if (c.completes) {
            EXPECT_EQ(GameObject::Find("ParkInfo(Clone)"), nullptr) << "the bar goes on success";
        }
    }
}

TEST_F(LevelTest, LeavingTheBayCentreDropsTheBarAndStartsOver) {
    Play(2);
    Bay b = MakeBay();
    b.centre->Enter(b.cube);
    Seconds(1);
    EXPECT_NE(GameObject::Find("ParkInfo(Clone)"), nullptr);
    // One second of the two required gives a progress of one half.
    EXPECT_NEAR(b.area->progress, 0.5f, 0.05f);
    b.centre->Leave(b.cube);
    Frames(2);
    EXPECT_EQ(GameObject::Find("ParkInfo(Clone)"), nullptr);
    b.centre->Enter(b.cube);
    // If the first second had been kept, 1 s and 1.5 s would make 2.5 s and complete the bay.
    // Counted from 0, it is still short at 1.5 s and done at 2.1 s.
    Seconds(1.5);
    EXPECT_FALSE(b.area->succeed) << "measuring starts from 0 again";
    Seconds(0.6);
    EXPECT_TRUE(b.area->succeed);
}

TEST_F(LevelTest, AreaChecksEndTheLevelForThePlayerOnly) {
    {
        CarParkGameRule* rules = Play(7);
        PastCountDown();
        GameObject* zone = GameObject::Find("Level7(Clone)/DeadZone");
        ASSERT_NE(zone, nullptr);
        auto* dead = zone->GetComponent<DeadZone>();
        GameObject* stranger = GameObject::Create("Box");
        dead->Touch(stranger);
        Frames(2);
        EXPECT_FALSE(rules->isFail);
        // The dead zone answers to the vehicle's ParkCube, whereas the OutSideTriger below is
        // handed the player object itself.
        dead->Touch(GameObject::Find("ParkCube"));
        Frames(2);
        EXPECT_TRUE(rules->isFail);
    }
    {
        // The level is started afresh because the first block ended it in failure, and isFail has
        // to be false again for the stranger's check to mean anything.
        CarParkGameRule* rules = Play(7);
        PastCountDown();
        auto* out = GameObject::Find("Level7(Clone)/OutSideAhead")->GetComponent<OutSideTriger>();
        out->Touch(GameObject::Create("Box"));
        Frames(2);
        EXPECT_FALSE(rules->isFail);
        out->Touch(rules->player.get());
        Frames(2);
        EXPECT_TRUE(rules->isFail);
        EXPECT_FALSE(rules->playerControl);
    }
}

TEST_F(LevelTest, FinishToDeathFiresOnce) {
    CarParkGameRule* rules = Play(2);
    PastCountDown();
    auto* f = GameObject::Create("F")->AddComponent<FinishToDeath>();
    f->Touch(rules->player.get());
    EXPECT_TRUE(f->hasTriggerIn);
    EXPECT_TRUE(rules->VehicleBool("finishToDeath"));
    // The flag is taken back by hand, so a second firing would show as true again. The latch
    // hasTriggerIn stays set and the second touch leaves the flag alone.
    rules->carBlackBoard->SetValue("finishToDeath", false);
    f->Touch(rules->player.get());
    EXPECT_FALSE(rules->VehicleBool("finishToDeath"));
}

// The one stop of the course now played; null when there is not exactly one.
BusParkMission* OnlyStop() {
    auto stops = FindObjectsOfType<BusParkMission>();
    // A fatal ASSERT can only be used in a function returning void, so this one records the
    // failure and returns null; callers must check the pointer before using it.
    EXPECT_EQ(stops.size(), 1u);
    return stops.size() == 1 ? stops[0] : nullptr;
}

// The bus put at rest in the stop's bay.
void StandInBay(CarParkGameRule* rules, BusParkMission* stop) {
    rules->player->transform()->SetPosition(stop->transform()->position() + Vector3(0, 1.3f, 0));
    // The bay only counts while the bus is slower than 0.1, so any speed left from before the move
    // has to go.
    rules->player->GetComponent<Rigidbody>()->SetVelocity(Vector3());
}

TEST_F(LevelTest, PassengersBoardOneByOneThenControlComesBack) {
    CarParkGameRule* rules = Play(5);  // one stop
    PastCountDown();
    BusParkMission* stop = OnlyStop();
    ASSERT_NE(stop, nullptr);
    // The stop starts with five passengers and removes three or four at random, so one or two
    // remain and both sizes must be accepted below.
    EXPECT_TRUE(stop->list.size() == 1 || stop->list.size() == 2) << "3 or 4 of 5 leave";
    // A stop counts as one item of the level's goal however many passengers it keeps.
    EXPECT_EQ(rules->totalGood, 1);
    StandInBay(rules, stop);
    Post("ParkComplete");
    EXPECT_FALSE(rules->playerControl);
    Ref<GameObject> first = stop->list[0]->gameObject();
    // Called directly with the vehicle's ParkCube, so boarding starts at once without waiting for
    // the bay to measure its two seconds.
    stop->ParkOK(GameObject::Find("ParkCube"));
    EXPECT_TRUE(stop->list[0]->walkToTarget);
    if (stop->list.size() == 2) {
        EXPECT_FALSE(stop->list[1]->walkToTarget) << "the second waits 2 s";
    }
    // The stop destroys itself when boarding is over, so the loop watches it through a Ref and not
    // through the raw pointer.
    Ref<BusParkMission> alive(stop);
    double t = 0;
    // Polls in half seconds because the duration depends on how many passengers were kept; 30 s is
    // the limit after which the test fails instead of hanging.
    while (alive && t < 30) {
        Seconds(0.5);
        t += 0.5;
    }
    EXPECT_FALSE(alive) << "the stop goes once everyone is aboard";
    EXPECT_TRUE(rules->playerControl);
    EXPECT_EQ(rules->nowGoods, 1);
}

// A passenger stands about, walks from the kerb to the bus's door and climbs in, each in its
// animator's state, in view all the way (the stop shrinks away under the bus, its queue does not).
TEST_F(LevelTest, PassengersWalkToTheDoorAndClimbInThroughTheirAnimatorStates) {
    CarParkGameRule* rules = Play(5);  // one stop
    PastCountDown();
    BusParkMission* stop = OnlyStop();
    ASSERT_NE(stop, nullptr);
    ASSERT_FALSE(stop->list.empty());
    DancePeople* first = stop->list[0].get();
    Animator* anim = first->GetComponent<Animator>();
    ASSERT_NE(anim, nullptr);
    ASSERT_NE(anim->graph(), nullptr) << "the passenger's graph loads";
    EXPECT_EQ(anim->currentState(), "stand");

    // The bus stops in the bay and stands still: the bay hands the passengers over by itself.
    StandInBay(rules, stop);
    // Waits for the bay itself to report, unlike the test above which calls ParkOK. The 240 frames
    // outlast the two seconds of rest it needs.
    for (int i = 0; i < 240 && !stop->detect; ++i) Frames(1);
    ASSERT_TRUE(stop->detect) << "the bay was completed";
    Frames(10);
    EXPECT_EQ(anim->currentState(), "IdleWalk");
    // The lossy scale includes every parent, so a value of 1 shows that the passenger does not
    // shrink along with the stop.
    EXPECT_NEAR(first->transform()->lossyScale().y, 1, 1e-3) << "still drawn";
    Transform* door = GameObject::Find("WalkDoor")->transform();
    const float startY = first->transform()->position().y;
    float highest = startY;
    bool climbed = false;
    for (int i = 0; i < 60 * 15 && first->gameObject()->activeSelf(); ++i) {
        Frames(1);
        // A passenger is switched off on boarding, and its position no longer matters from that
        // frame on.
        if (!first->gameObject()->activeSelf()) break;
        // During a cross-fade the state being entered is still the next one, so both are looked
        // at. Once seen, the climb stays noted for the rest of the walk.
        climbed = climbed || anim->currentState() == "UphillWalk" || anim->nextState() == "UphillWalk";
        highest = std::max(highest, first->transform()->position().y);
        const Vector3 p = first->transform()->position();
        if (climbed) {
            // Measured on the ground plane only, since the passenger gains height while climbing.
            EXPECT_LT(std::hypot(p.x - door->position().x, p.z - door->position().z), 1.6f) << "the last stretch is the step";
        }
    }
    EXPECT_FALSE(first->gameObject()->activeSelf()) << "aboard";
    EXPECT_TRUE(climbed);
    EXPECT_GT(highest, startY + 0.2f) << "up the step";
}

TEST_F(LevelTest, ABoxLeavingAndReenteringTheCargoZoneCountsEachArrival) {
    CarParkGameRule* rules = Play(2);
    PastCountDown();
    Post("GoodAdd");
    auto* zone = GameObject::Create("Zone")->AddComponent<GoodTriger>();
    GameObject* box = GameObject::Create("good");
    zone->Enter(box);
    // The two counters part here: nowGoods adds up arrivals and goes 1, 1, 2, while totleGoods
    // holds the boxes inside at the moment and is back at 1 after the second entry.
    zone->Leave(box);
    EXPECT_EQ(rules->nowGoods, 1) << "leaving is no delivery";
    zone->Enter(box);
    EXPECT_EQ(rules->nowGoods, 2);
    EXPECT_EQ(zone->totleGoods, 1);
    // The zone goes by the object's name; one not called "good" changes nothing.
    zone->Enter(GameObject::Create("rock"));
    EXPECT_EQ(zone->totleGoods, 1);
}

TEST_F(LevelTest, MinimapPlacesAndTurnsMarkers) {
    Play(2);
    GameObject* canvas = GameObject::Create("Map");
    RectTransform::Ensure(canvas);
    GameObject* panel = GameObject::Create("Panel");
    auto* panelRt = RectTransform::Ensure(panel);
    panelRt->SetParent(canvas->transform(), false);
    auto* mini = canvas->AddComponent<MiniMap>();
    mini->map = panelRt;
    mini->scale = 2;
    mini->centeroffset = Vector2(5, 5);
    mini->followPlayer = true;

    GameObject* thing = GameObject::Create("Thing");
    thing->transform()->SetPosition(Vector3(10, 0, 20));
    thing->transform()->SetRotation(Quaternion::Euler(Vector3(0, 90, 0)));
    auto* point = thing->AddComponent<MiniMapPoint>();
    point->type = MiniMapPoint::MiniPointType::Player;
    Frames(2);
    // Switching the point off and on and then adding it by hand are further chances to register it
    // twice; the list must still hold a single entry.
    point->SetEnabled(false);
    point->SetEnabled(true);
    mini->AddPoint(point);
    Frames(1);
    ASSERT_EQ(mini->points.size(), 1u) << "one marker however often it is enabled";
    auto* marker = dynamic_cast<RectTransform*>(point->inMiniMapUI->transform());
    ASSERT_NE(marker, nullptr);
    // World x and z are scaled and then shifted: 10 * 2 + 5 = 25 across and 20 * 2 + 5 = 45 up.
    EXPECT_NEAR(marker->anchoredPosition().x, 25, 1e-3);
    EXPECT_NEAR(marker->anchoredPosition().y, 45, 1e-3);
    float z = marker->localEulerAngles().z;
    // Euler angles come back from 0 to 360, so -90 reads as 270 and is folded back first. A turn
    // to the right about the world's y axis is a negative turn about the map's z axis.
    EXPECT_NEAR(z > 180 ? z - 360 : z, -90, 0.1);
    EXPECT_NEAR(panelRt->anchoredPosition().x, -25, 1e-3) << "the map moves opposite to the player";
    EXPECT_NEAR(panelRt->anchoredPosition().y, -45, 1e-3);

    GameObject* house = GameObject::Create("House");
    auto* block = house->AddComponent<MiniMapKuai>();
    Frames(1);
    block->SetEnabled(false);
    block->SetEnabled(true);
    Frames(1);
    int blocks = 0;
    // Each comparison adds 0 or 1, so the sum is the number of images carrying the house's name.
    for (int i = 0; i < panelRt->childCount(); ++i) blocks += panelRt->GetChild(i)->gameObject()->name == "House";
    EXPECT_EQ(blocks, 1) << "disabling removes the image, enabling draws a new one";
    // Siblings on a canvas are drawn in order, so child 0 lies beneath all the others.
    EXPECT_EQ(panelRt->GetChild(0)->gameObject()->name, "House") << "blocks lie below the markers";
}

}  // namespace

namespace {

TEST_F(LevelTest, WorldItemTipShowsOncePerInstallAndFreezesUntilATapAfterOneSecond) {
    CarParkGameRule* rules = Play(2);
    PastCountDown();
    // Both zones built here use the same tip name, so the second one finds the tip already
    // recorded as shown although it is a new object.
    auto make = [] {
        GameObject* go = GameObject::Create("TipZone");
        auto* t = go->AddComponent<WorldItemTipTrigger>();
        t->tipName = "Tip1";
        t->onlyFirstTimeShowTip = true;
        t->worldItem = GameObject::Create("Sign");
        return t;
    };
    WorldItemTipTrigger* first = make();
    Frames(1);
    first->Touch(GameObject::Create("Box"));
    EXPECT_EQ(GameObject::Find("Tip1(Clone)"), nullptr) << "only the player shows it";
    first->Touch(rules->player.get());
    ASSERT_NE(GameObject::Find("Tip1(Clone)"), nullptr);
    EXPECT_TRUE(first->currentTip);
    Frames(1);
    EXPECT_EQ(TimeManager::scale(), 0);
    Click({640, 360});
    EXPECT_NE(GameObject::Find("Tip1(Clone)"), nullptr) << "no tap counts in the first second";
    // The time scale is 0 while the tip is open, so the one-second wait before a tap counts has to
    // run on unscaled time.
    Seconds(1.1);
    Click({640, 360});
    EXPECT_EQ(GameObject::Find("Tip1(Clone)"), nullptr);
    EXPECT_EQ(TimeManager::scale(), 1);

    WorldItemTipTrigger* second = make();
    Frames(1);
    // Already decided when the zone starts, before anything touches it.
    EXPECT_FALSE(second->showTipFlag);
    second->Touch(rules->player.get());
    EXPECT_EQ(GameObject::Find("Tip1(Clone)"), nullptr) << "once per installation";
}

}  // namespace

namespace {

// The course pieces the later levels bring, each with the first level that has it.
TEST_F(LevelTest, LaterLevelsCarryEveryCoursePiece) {
    struct Case {
        int level;
        const char* piece;
        // A plain function pointer lets one table cover different component types; the lambdas
        // capture nothing and therefore convert to it. Passing true counts inactive objects too.
        size_t (*count)();
    };
    const Case cases[] = {
        {7, "DangerTriger", [] { return FindObjectsOfType<DangerTriger>(true).size(); }},
        {7, "AccelerateFireTriger", [] { return FindObjectsOfType<AccelerateFireTriger>(true).size(); }},
        {8, "StationDoor", [] { return FindObjectsOfType<StationDoor>(true).size(); }},
        {9, "FinishToDeath", [] { return FindObjectsOfType<FinishToDeath>(true).size(); }},
        {13, "FireTriger", [] { return FindObjectsOfType<FireTriger>(true).size(); }},
        {20, "CarItem", [] { return FindObjectsOfType<CarItem>(true).size(); }},
        {16, "BreakBridge", [] { return FindObjectsOfType<BreakBridge>(true).size(); }},
        {22, "RandomStopPosition", [] { return FindObjectsOfType<RandomStopPosition>(true).size(); }},
        {28, "LevelCreator", [] { return FindObjectsOfType<LevelCreator>(true).size(); }},
    };
    for (const Case& c : cases) {
        Play(c.level);
        Frames(1);
        EXPECT_GT(c.count(), 0u) << c.piece << " on level " << c.level;
    }
    Play(3);
    Frames(1);
    EXPECT_TRUE(FindObjectsOfType<DangerTriger>(true).empty()) << "the first levels stay as they were timed";
}

// A board on the road gives way once the bus has stood on it long enough, counted by its wheels.
TEST_F(LevelTest, ABoardOnTheRoadBreaksUnderTheBus) {
    CarParkGameRule* rules = Play(20);
    PastCountDown();
    auto boards = FindObjectsOfType<CarItem>();
    ASSERT_FALSE(boards.empty());
    CarItem* board = boards.front();
    const Vector3 at = board->transform()->position();
    auto* body = rules->player->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    // Ten metres short of the board at 6 m/s takes about 1.7 s to cover, so the 3 s run leaves
    // time for the wheels to use up the board's limit.
    const Vector3 before = at + Vector3(0, 1.2f, -10);
    rules->player->transform()->SetPosition(before);
    // The position is given to the transform and to the body, so that the scene and the physics
    // start from the same place.
    body->SetPosition(before);
    body->SetVelocity(Vector3(0, 0, 6));
    Seconds(3);
    EXPECT_TRUE(board->hasbreak);
    EXPECT_LT(board->transform()->position().y, at.y - 0.5f);
}

TEST_F(LevelTest, CoursesDrawTheirRoadAndTargetsOnTheCornerMap) {
    Play(12);
    Frames(2);
    ASSERT_TRUE(MiniMap::single);
    EXPECT_EQ(MiniMap::single->points.size(), 3u) << "two stops and the finish";
    RectTransform* map = MiniMap::single->map.get();
    ASSERT_NE(map, nullptr);
    // There are only three markers, so more than ten children means that pieces of road are drawn
    // as well.
    EXPECT_GT(map->childCount(), 10);
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // test for the prefix "Road".
    EXPECT_EQ(map->GetChild(0)->gameObject()->name.rfind("Road", 0), 0u) << "the road below the markers";
}

}  // namespace

namespace {

TEST_F(LevelTest, BoxesReactOnceAndBreakablesShareTheirWheelBudget) {
    CarParkGameRule* rules = Play(2);
    PastCountDown();
    GameObject* go = GameObject::Create("Box");
    auto* body = go->AddComponent<Rigidbody>();
    // With gravity on, the fall would change the vertical speed and blur what each hit
    // contributes.
    body->SetUseGravity(false);
    auto* box = go->AddComponent<HitedBox>();
    box->addForce = true;
    Frames(1);
    // Renamed on its first frame to the name that the cargo zone counts.
    EXPECT_EQ(go->name, "good");
    box->Hit(rules->player.get());
    const Vector3 v = body->velocity();
    Frames(1);
    box->Hit(rules->player.get());
    Frames(1);
    EXPECT_TRUE(box->hasDestroy);
    EXPECT_GT(body->velocity().y, 0);
    EXPECT_LE(body->velocity().y, v.y + 1e-3f) << "the second hit adds nothing";

    auto* item = GameObject::Create("Crate")->AddComponent<CarItem>();
    // Stands for one wheel on the crate. Time on it adds up and is not given back when the wheel
    // leaves: 0.3 s is short of 0.5 s, the pause adds nothing, and another 0.3 s makes 0.6 s and
    // breaks it.
    item->hitCount = 1;
    Seconds(0.3);
    item->hitCount = 0;
    Seconds(1);
    EXPECT_FALSE(item->hasbreak);
    item->hitCount = 1;
    Seconds(0.3);
    EXPECT_TRUE(item->hasbreak) << "0.3 s and 0.3 s use up the 0.5 s";
}

// A breakable gives way: it sinks, swaps the shape that is drawn and lands askew; a bridge's
// pieces tremble once it is touched, and fall loose when it breaks.
TEST_F(LevelTest, BreakablesSinkAndBridgesTrembleBeforeTheyFall) {
    CarParkGameRule* rules = Play(2);
    PastCountDown();
    GameObject* crate = GameObject::Create("Crate");
    crate->transform()->SetPosition(Vector3(0, 2, 40));
    auto shapeOf = [crate](const char* name) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(crate->transform(), false);
        go->AddComponent<MeshRenderer>();
        return go;
    };
    GameObject* whole = shapeOf("Whole");
    GameObject* broken = shapeOf("Broken");
    auto* item = crate->AddComponent<CarItem>();
    // Both shapes are assigned before the first frame, because that is when the crate hides the
    // broken one.
    item->normalState = whole;
    item->breakState = broken;
    Frames(1);
    EXPECT_FALSE(broken->GetComponent<Renderer>()->enabled()) << "the broken shape waits unseen";
    EXPECT_TRUE(whole->GetComponent<Renderer>()->enabled());
    item->hitCount = 1;
    // Just past the half second that one wheel needs to break it; the crate then drops by 0.6,
    // from 2 to 1.4.
    Seconds(0.6);
    ASSERT_TRUE(item->hasbreak);
    EXPECT_NEAR(crate->transform()->position().y, 1.4f, 1e-4);
    EXPECT_TRUE(broken->GetComponent<Renderer>()->enabled());
    EXPECT_FALSE(whole->GetComponent<Renderer>()->enabled());
    EXPECT_TRUE(broken->activeSelf() && whole->activeSelf()) << "both stay in the scene";
    // Folds the angle into -180 to 180, so that 350 counts as -10 and can be compared with the
    // range.
    const float turn = Mathf::DeltaAngle(0, broken->transform()->localEulerAngles().y);
    EXPECT_GE(turn, -20.001f);
    EXPECT_LE(turn, 19.001f);

    GameObject* bridge = GameObject::Create("Bridge");
    bridge->AddComponent<BoxCollider>();
    auto* breaking = bridge->AddComponent<BreakBridge>();
    GameObject* piece = GameObject::Create("Plank");
    piece->transform()->SetPosition(Vector3(0, 3, 60));
    auto* body = piece->AddComponent<Rigidbody>();
    // A kinematic body is not moved by gravity, so the plank hangs in place until the bridge
    // releases it.
    body->SetIsKinematic(true);
    breaking->bodys.push_back(piece->transform());
    breaking->Touch(rules->player.get());
    float wander = 0;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        // The largest distance from rest is kept over all frames, since a single sample could
        // catch a trembling plank close to its resting place.
        wander = std::max(wander, (piece->transform()->position() - Vector3(0, 3, 60)).magnitude());
    }
    EXPECT_GT(wander, 0.01f) << "the piece trembles";
    EXPECT_LT(wander, 0.2f) << "in place";
    Seconds(1.2);  // 2 s after the touch
    EXPECT_FALSE(body->isKinematic());
    const Vector3 loose = piece->transform()->position();
    Seconds(0.3);
    EXPECT_GT((piece->transform()->position() - loose).magnitude(), 0.05f) << "falls on its own, not shaken";
}

}  // namespace

namespace {

TEST_F(LevelTest, AStopWithTooFewPassengersIsLeftEmptyAndEndsAtOnce) {
    CarParkGameRule* rules = Play(2);
    PastCountDown();
    GameObject* go = GameObject::Create("Stop");
    auto* stop = go->AddComponent<BusParkMission>();
    // Two passengers are fewer than the three or four a stop removes at its start. They are added
    // before the first frame because that is when the list is thinned.
    for (int i = 0; i < 2; ++i) stop->list.push_back(GameObject::Create("P")->AddComponent<DancePeople>());
    Frames(1);
    EXPECT_TRUE(stop->list.empty());
    Seconds(0.2);
    // Even an empty stop counts towards the goal, so it must also be able to report itself done,
    // or the total could not be reached.
    EXPECT_EQ(rules->totalGood, 1);
    Ref<BusParkMission> alive(stop);
    stop->ParkOK(GameObject::Find("ParkCube"));
    Frames(2);
    EXPECT_FALSE(alive);
    EXPECT_EQ(rules->nowGoods, 1);
}

}  // namespace

namespace {

// A plank bridge over a gap: a bus at speed is across before it gives way, one that crawls onto
// it falls with the planks into the pit.
TEST_F(LevelTest, ABridgeCarriesABusAtSpeedAndDropsOneThatCrawls) {
    struct Case {
        float speed;
        bool across;
    };
    for (const Case c : {Case{16, true}, Case{2.5f, false}}) {
        CarParkGameRule* rules = Play(16);
        PastCountDown();
        auto bridges = FindObjectsOfType<BreakBridge>();
        ASSERT_EQ(bridges.size(), 1u);
        BreakBridge* bridge = bridges.front();
        const Vector3 at = bridge->transform()->position();
        auto* body = rules->player->GetComponent<Rigidbody>();
        // The bridge gives way about two seconds after the first touch. In that time a bus at 16
        // m/s covers some 32 m, while one at 2.5 m/s covers only 5 m and is still on the planks.
        const Vector3 before = at + Vector3(0, 1.2f, -14);
        rules->player->transform()->SetPosition(before);
        body->SetPosition(before);
        body->SetVelocity(Vector3(0, 0, c.speed));
        Input::SetAxis("Vertical", c.across ? 1.0f : 0.0f);
        auto drive = [&] {  // full gas, or a crawl held at its speed
            // Only the forward speed is topped up and the vertical one is kept, so the crawling
            // bus can still fall with the planks.
            if (!c.across && body->velocity().z < c.speed) body->SetVelocity(Vector3(0, body->velocity().y, c.speed));
            Seconds(0.05);
        };
        // At most 100 steps of 0.05 s, five seconds, to reach the bridge; the loop after it allows
        // four more for the bus to cross or fall.
        for (int i = 0; i < 100 && !bridge->hasTouched; ++i) drive();
        ASSERT_TRUE(bridge->hasTouched) << "at " << c.speed << " m/s";
        for (int i = 0; i < 80 && !rules->isFail; ++i) drive();
        Input::SetAxis("Vertical", 0);
        EXPECT_EQ(rules->isFail, !c.across) << "at " << c.speed << " m/s";
        if (c.across) {
            EXPECT_GT(rules->player->transform()->position().z, at.z + 20);
        }
        ASSERT_FALSE(bridge->bodys.empty());
        EXPECT_FALSE(bridge->bodys.front()->GetComponent<Rigidbody>()->isKinematic()) << "the planks fall loose";
        if (c.across) {
            Seconds(4);
            EXPECT_FALSE(bridge->gameObject()->activeSelf()) << "the fallen bridge is gone";
        }
    }
}

// Places drawn as a level starts: a stop kept at one of its places, or a whole layout of stops,
// finish and start spot; every draw keeps exactly what the level counts on.
TEST_F(LevelTest, DrawnStopsAndLayoutsKeepOneOfEachPlace) {
    auto liveStops = [] { return FindObjectsOfType<BusParkMission>(); };
    std::set<int> drawn15;
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        // The seed is set before Play because the places are drawn while the level starts; each
        // seed then gives the same draw on every run.
        Random::InitState(seed);
        CarParkGameRule* rules = Play(15);
        Seconds(0.3);
        EXPECT_EQ(liveStops().size(), 2u) << "seed " << seed;
        EXPECT_EQ(rules->totalGood, 2) << "seed " << seed;
        int kept = 0;
        for (int j = 1; j <= 3; ++j) {
            GameObject* place = GameObject::Find("BusStop2Place" + std::to_string(j));
            // The place that was drawn is active and has been detached from its parent, so one
            // still hanging under a parent does not count as kept.
            if (place && place->activeInHierarchy() && !place->transform()->parent()) {
                ++kept;
                drawn15.insert(j);
            }
        }
        EXPECT_EQ(kept, 1) << "seed " << seed;
    }
    EXPECT_GT(drawn15.size(), 1u) << "the place is drawn, not fixed";

    std::set<float> starts;
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        Random::InitState(seed);
        CarParkGameRule* rules = Play(28);
        Seconds(0.5);
        EXPECT_EQ(liveStops().size(), 3u) << "seed " << seed;
        EXPECT_EQ(FindObjectsOfType<EndTriger>().size(), 1u) << "seed " << seed;
        EXPECT_EQ(rules->totalGood, 3) << "seed " << seed;
        const Vector3 bus = rules->player->transform()->position();
        // Rounded to whole metres, so that a small difference in how the bus settles does not pass
        // for another start spot.
        starts.insert(std::round(bus.z));
        EXPECT_LT(std::fabs(bus.z), 40) << "the bus starts by the start wall";
        // Whatever layout is drawn, its stops lie more than 100 m ahead of the bus, so none is
        // behind it or right at the start.
        for (BusParkMission* stop : liveStops()) EXPECT_GT(stop->transform()->position().z, bus.z + 100);
    }
    EXPECT_GT(starts.size(), 1u) << "the start spot is drawn";
}

}  // namespace
