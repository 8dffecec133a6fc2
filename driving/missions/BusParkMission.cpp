/*
 * Runs the boarding at a bus stop, from thinning out the waiting crowd to handing control back,
 * together with some station dressing. ParkOK starts the first passenger and a repeating
 * NextPeople sends the others, each walking the bus's path on its own and deactivating itself at
 * the end. The mission's Update polls those active flags, so deactivation is the signal that a
 * passenger is aboard. Init, ParkOK and NextPeople are reached by name and have to stay registered
 * in Reflect.
 */
#include "driving/missions/BusParkMission.h"

#include <algorithm>
#include <cmath>

#include "core/bus/NotificationCenter.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Registration.h"
#include "engine/time/Time.h"
#include "ui/tween/UITween.h"

using namespace engine;

namespace {
void PostMission(Component* sender, const char* name) {
    // Without a notification centre the message is dropped silently.
    if (auto* bus = NotificationCenter::DefaultCenter()) bus->PostNotification(sender, name);
}
}  // namespace

// ---- the stop ----

void BusParkMission::Start() {
    // The upper bound is exclusive, as the index draw below relies on, so 3 or 4 passengers leave:
    // a list of 10 keeps 7 or 6.
    int removals = Random::Range(3, 5);
    if (removals > static_cast<int>(list.size())) {
        Log::Warning("Bus stop " + gameObject()->name + ": fewer passengers than leave; the stop is left empty", this);
        removals = static_cast<int>(list.size());
    }
    for (int k = 0; k < removals; ++k) {
        // The range shrinks with the list on each pass. Because removals was capped at the list
        // size, it is never drawn from an empty range.
        const int i = Random::Range(0, static_cast<int>(list.size()));
        if (list[static_cast<size_t>(i)]) Destroy(list[static_cast<size_t>(i)]->gameObject());
        list.erase(list.begin() + i);
    }
    Invoke("Init", 0.1f);
}

void BusParkMission::Init() { PostMission(this, "GoodAdd"); }

void BusParkMission::ParkOK(GameObject* obj) {
    detect = true;
    info = obj ? obj->GetComponent<BusRoadInfo>() : nullptr;
    // A bus without a walk path of its own: the passengers walk straight to it.
    path_.clear();
    if (info)
        path_ = info->list;
    else if (obj)
        path_.push_back(obj->transform());
    nowindex = 0;
    // Passenger 0 sets off at once and passenger n about 2n seconds later, so the fourth (index 3)
    // starts after 6 s.
    if (!list.empty() && list[0]) list[0]->WalkToTarget(path_);
    UITween::ShowTween("OpenBusDoor");
    Invoke("NextPeople", 2);
    // Scaling to zero hides the stop but keeps it active; Update still has to watch the passengers
    // and the NextPeople calls still have to arrive.
    transform()->SetLocalScale(Vector3(0, 0, 0));
}

void BusParkMission::NextPeople() {
    nowindex += 1;
    if (nowindex >= static_cast<int>(list.size())) return;
    // An empty entry still uses up its 2 s turn, but the chain goes on past it.
    if (auto& p = list[static_cast<size_t>(nowindex)]) p->WalkToTarget(path_);
    Invoke("NextPeople", 2);
}

void BusParkMission::Update() {
    if (!detect) return;
    // Passengers still waiting are active too, so the stop cannot finish before the last one has
    // walked. An empty list passes straight through and ends the stop on the first Update after
    // parking.
    for (auto& p : list)
        if (p && p->gameObject()->activeSelf()) return;
    detect = false;
    Destroy(gameObject());
    UITween::HideTween("OpenBusDoor");
    PostMission(this, "BusPeopleGoInOver");
}

void BusParkMission::Reflect(TypeInfo<BusParkMission>& t) {
    t.field("list", &BusParkMission::list)
        .field("info", &BusParkMission::info)
        .field("nowindex", &BusParkMission::nowindex)
        .field("detect", &BusParkMission::detect)
        .method("Init", &BusParkMission::Init)
        .method("ParkOK", &BusParkMission::ParkOK)
        .method("NextPeople", &BusParkMission::NextPeople);
}

ENGINE_COMPONENT(BusParkMission)

void BusRoadInfo::Reflect(TypeInfo<BusRoadInfo>& t) { t.field("list", &BusRoadInfo::list); }

ENGINE_COMPONENT(BusRoadInfo)

// ---- passengers ----

// Waiting passengers stand about out of step with each other.
void DancePeople::Start() {
    // The third argument starts the clip at a random point in its cycle, from 0 to 0.9.
    if (Animator* a = animator()) a->Play("stand", 0, Random::Range(0.0f, 0.9f));
}

void DancePeople::SetSpeed() {
    if (Animator* a = animator()) a->speed = 1;
}

Animator* DancePeople::animator() {
    // Looked up on first use and then cached, so WalkToTarget works even before Start has run.
    if (!animator_) animator_ = GetComponent<Animator>();
    return animator_.get();
}

void DancePeople::WalkToTarget(const std::vector<Ref<Transform>>& points) {
    walkToTarget = true;
    walkPoints = points;
    nowPoint = 0;
    if (Animator* a = animator()) a->CrossFade("IdleWalk", 0.1f);
    if (walkPoints.empty()) {
        walkToTarget = false;
        gameObject()->SetActive(false);
        return;
    }
    // A passenger on the positive x side of the last point walks from where it stands to the
    // second-last point, skipping the earlier ones: with 5 points nowPoint becomes 3. Otherwise it
    // is moved onto point 0 and follows the path from there.
    const Transform* last = walkPoints.back().get();
    if (last && walkPoints.size() >= 2 && last->InverseTransformPoint(transform()->position()).x > 0)
        nowPoint = static_cast<int>(walkPoints.size()) - 2;
    else if (walkPoints[0])
        transform()->SetPosition(walkPoints[0]->position());
}

void DancePeople::Update() {
    if (!walkToTarget) return;
    const float t = Time::deltaTime();
    if (nowPoint >= static_cast<int>(walkPoints.size()) || !walkPoints[static_cast<size_t>(nowPoint)]) {
        walkToTarget = false;
        gameObject()->SetActive(false);
        return;
    }
    Transform* self = transform();
    const Vector3 goal = walkPoints[static_cast<size_t>(nowPoint)]->position();
    Vector3 pos = self->position();
    // Turn toward the point about the vertical only, at most 300 degrees a second.
    const float want = std::atan2(goal.x - pos.x, goal.z - pos.z) * Mathf::Rad2Deg;
    float heading = self->eulerAngles().y;
    // DeltaAngle takes the short way round: from 350 to 10 degrees it gives +20, not -340. In a
    // 0.02 s frame the turn is capped at 6 degrees.
    float delta = Mathf::DeltaAngle(heading, want);
    heading += std::clamp(delta, -300 * t, 300 * t);
    self->SetRotation(Quaternion::Euler(Vector3(0, heading, 0)));
    // Walking speed is 1 unit a second. At 300 degrees a second that is a turning circle of about
    // 0.19 units radius, inside the 0.3 arrival distance below, so a passenger cannot circle a
    // point forever. Slowing the turn or shrinking that distance can break this.
    pos = pos + self->forward() * t;
    const bool lastPoint = nowPoint == static_cast<int>(walkPoints.size()) - 1;
    if (lastPoint)
        pos = pos + self->up() * (0.3f * t);
    else
        pos.y = Mathf::Lerp(pos.y, goal.y, t);
    self->SetPosition(pos);
    // Height is left out, so the climb on the last stretch cannot keep a passenger from arriving.
    if (std::hypot(goal.x - pos.x, goal.z - pos.z) < 0.3f) {
        nowPoint += 1;
        // The last stretch climbs the steps into the bus.
        if (nowPoint == static_cast<int>(walkPoints.size()) - 1)
            if (Animator* a = animator()) a->CrossFade("UphillWalk", 0.5f);
        if (nowPoint >= static_cast<int>(walkPoints.size())) {
            walkToTarget = false;
            gameObject()->SetActive(false);
        }
    }
}

void DancePeople::Reflect(TypeInfo<DancePeople>& t) {
    t.field("danceArray", &DancePeople::danceArray)
        .field("walkPoints", &DancePeople::walkPoints)
        .field("nowPoint", &DancePeople::nowPoint)
        .field("walkToTarget", &DancePeople::walkToTarget)
        .method("SetSpeed", &DancePeople::SetSpeed);
}

ENGINE_COMPONENT(DancePeople)

// ---- station dressing ----

void StationDoor::Awake() {
    Transform* up = transform()->parent();
    // Moves the door trigger up beside its parent, keeping its world pose, so it no longer moves
    // or switches off with that parent.
    if (up && up->parent()) transform()->SetParent(up->parent(), true);
}

void StationDoor::OnTriggerEnter(Collider*) {
    for (size_t i = 0; i < doors.size() && i < 2; ++i)
        if (doors[i]) doors[i]->Show();
}

void StationDoor::Reflect(TypeInfo<StationDoor>& t) { t.field("doors", &StationDoor::doors); }

ENGINE_COMPONENT(StationDoor)

void RandomStopPosition::Awake() {
    if (stopPoints.empty()) return;
    const int keep = Random::Range(0, static_cast<int>(stopPoints.size()));
    Ref<GameObject> kept = stopPoints[static_cast<size_t>(keep)];
    // The chosen place leaves the list before the loop below destroys everything still in it.
    // Detaching it also keeps it alive if this object goes. If the chosen entry is empty, no place
    // remains.
    stopPoints.erase(stopPoints.begin() + keep);
    if (kept) {
        kept->transform()->SetParent(nullptr, true);
        kept->SetActive(true);
    }
    for (auto& other : stopPoints)
        if (other) Destroy(other.get());
    stopPoints.clear();
}

void RandomStopPosition::Reflect(TypeInfo<RandomStopPosition>& t) { t.field("stopPoints", &RandomStopPosition::stopPoints); }

ENGINE_COMPONENT(RandomStopPosition)
