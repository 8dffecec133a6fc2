/*
 * Covers the physics layer from end to end: contact and trigger events, ray and shape queries,
 * layer filtering, body settings, refused input, mesh colliders and repeatability. Scenes come
 * from the fixture's builders, and EventLog components record the callbacks that tests later
 * compare as text. Most checks advance engine frames, while those that depend on an exact number
 * of steps call Steps. Expected values are worked out from geometry or from the step length of
 * 0.02 s, so changing a size, a position or the step means working them out again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/physics/Collision.h"
#include "engine/render/Mesh.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using physicstest::PhysicsTest;

namespace {

// Writes down every physics event its object hears, as "<hook> <other object>/<tag>".
class EventLog : public Behaviour {
public:
    std::vector<std::string> lines;
    std::vector<Collision> collisions;
    void OnTriggerEnter(Collider* c) override { lines.push_back("TriggerEnter " + Who(c)); }
    // Stays are counted and kept out of lines, since they repeat while an overlap lasts and would
    // spoil comparisons of the whole list.
    void OnTriggerStay(Collider* c) override { ++stays; (void)c; }
    void OnTriggerExit(Collider* c) override { lines.push_back("TriggerExit " + Who(c)); }
    void OnCollisionEnter(const Collision& c) override {
        lines.push_back("CollisionEnter " + Who(c.collider));
        // Stored as a copy, so a test can look at the contacts after the callback has returned.
        collisions.push_back(c);
    }
    void OnCollisionExit(const Collision& c) override { lines.push_back("CollisionExit " + Who(c.collider)); }
    int Count(const std::string& line) const { return static_cast<int>(std::count(lines.begin(), lines.end(), line)); }
    int stays = 0;

private:
    // Names the object that holds the collider, not the one that holds the body, so a hit on a
    // child part is logged under the child's name and tag.
    static std::string Who(Collider* c) { return c->gameObject()->name + "/" + c->gameObject()->tag; }
};

}  // namespace

ENGINE_COMPONENT(EventLog)

TEST_F(PhysicsTest, BoxFallsToRestOnTheGround) {
    Ground(0);
    GameObject* box = Box({0, 3, 0});
    Seconds(4);
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.001f);
    EXPECT_LT(box->GetComponent<Rigidbody>()->velocity().magnitude(), 0.05f);
}

TEST_F(PhysicsTest, BodyPassingThroughTriggerEntersAndExitsOnce) {
    GameObject* zone = Trigger({0, 0, 0}, {2, 2, 2});
    auto* zoneLog = zone->AddComponent<EventLog>();
    GameObject* ball = GameObject::Create("Ball");
    ball->tag = "Player";
    ball->transform()->SetPosition({-5, 0, 0});
    ball->AddComponent<SphereCollider>()->SetRadius(0.25f);
    auto* rb = ball->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetVelocity({10, 0, 0});
    auto* ballLog = ball->AddComponent<EventLog>();
    // At 10 units a second the ball goes from x = -5 to about 10, right through the zone's span of
    // -1 to 1 and clear of it.
    Seconds(1.5);
    // The whole list is compared, so a repeated, missing or misordered event fails, not just an
    // absent one.
    EXPECT_EQ(zoneLog->lines, (std::vector<std::string>{"TriggerEnter Ball/Player", "TriggerExit Ball/Player"}));
    EXPECT_EQ(ballLog->lines, (std::vector<std::string>{"TriggerEnter Zone/Untagged", "TriggerExit Zone/Untagged"}));
    EXPECT_GT(zoneLog->stays, 0);
}

TEST_F(PhysicsTest, ChildCollidersOfOneBodyKeepTheirNamesAndTags) {
    Ground(0);
    GameObject* car = Box({0, 1, 0}, {2, 0.5f, 1}, 10, "Car");
    GameObject* bumper = GameObject::Create("Bumper");
    bumper->tag = "Player";
    bumper->transform()->SetParent(car->transform(), false);
    // The bumper spans 1.25 to 1.75 while the car's own box ends at 1, so the bumper is what meets
    // the wall's face at x = 3.5.
    bumper->transform()->SetLocalPosition({1.5f, 0, 0});
    bumper->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 1});
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition({4, 1, 0});
    wall->AddComponent<BoxCollider>()->SetSize({1, 3, 3});
    auto* wallLog = wall->AddComponent<EventLog>();
    auto* carLog = car->AddComponent<EventLog>();
    // Lets the car drop and settle on the ground before it is sent at the wall.
    Seconds(0.5);
    car->GetComponent<Rigidbody>()->SetVelocity({6, 0, 0});
    Seconds(1);
    ASSERT_EQ(wallLog->Count("CollisionEnter Bumper/Player"), 1);
    EXPECT_EQ(wallLog->Count("CollisionEnter Car/Untagged"), 0);
    ASSERT_GE(carLog->Count("CollisionEnter Wall/Untagged"), 1);
    // The car hears it with the wall as the other side and the bumper as its own part.
    for (auto& c : carLog->collisions)
        if (c.collider->gameObject() == wall) {
            // Must stop the test when there are no contacts, because the next lines read contact
            // 0.
            ASSERT_GT(c.contactCount(), 0);
            EXPECT_EQ(c.GetContact(0).thisCollider->gameObject(), bumper);
            EXPECT_LT(c.GetContact(0).normal.x, -0.9f);  // from the wall towards the car
            // The wall stands still, so this is roughly the car's speed with its sign turned: near
            // -6, less what friction took on the way.
            EXPECT_GT(c.relativeVelocity.x, -7.f);
            EXPECT_LT(c.relativeVelocity.x, -3.f);
        }
}

TEST_F(PhysicsTest, RayMasksAndTheCollisionMatrix) {
    GameObject* near = Ground(0, 10, "Near");
    near->layer = 9;
    GameObject* far = Ground(-5, 10, "Far");
    GameObject* ignored = Ground(2, 10, "Ignored");
    ignored->layer = 2;  // ignores ray casts
    RaycastHit hit;
    // The slab with its top at 2 is nearest but is skipped by the default mask, so the first hit
    // is the one at y = 0, a distance of 10.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider->gameObject(), near);
    EXPECT_NEAR(hit.distance, 10, 1e-3);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4);
    // A mask of bit 0 leaves out layer 9, so the ray goes through the near slab to the one left on
    // the default layer.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down(), hit, 100, 1 << 0));
    EXPECT_EQ(hit.collider->gameObject(), far);
    // A length of 9.5 ends at y = 0.5, just short of the near slab.
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vector3::down(), 9.5f));
    // Asking for all layers brings the ignored slab back, which makes three.
    EXPECT_EQ(Physics::RaycastAll({0, 10, 0}, Vector3::down(), 100, Physics::AllLayers).size(), 3u);
    ASSERT_TRUE(Physics::Linecast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject(), near);
    EXPECT_FALSE(Physics::Linecast({0, 10, 0}, {0, 1, 0}));
    // Sphere casts and overlaps obey masks too.
    ASSERT_TRUE(Physics::SphereCast({0, 10, 0}, 0.5f, Vector3::down(), hit, 100, 1 << 0));
    EXPECT_EQ(hit.collider->gameObject(), far);
    // The distance is how far the centre travels: 15 down to the slab at -5, less the radius of
    // 0.5.
    EXPECT_NEAR(hit.distance, 14.5f, 0.05f);
    // The sphere reaches from -0.7 to 0.3, which touches the near slab but not the ignored one,
    // whose underside is at 1.
    EXPECT_EQ(Physics::OverlapSphere({0, -0.2f, 0}, 0.5f).size(), 1u);
    EXPECT_TRUE(Physics::OverlapBox({0, -0.2f, 0}, {1, 0.1f, 1}, Quaternion::identity(), 1 << 0).empty());

    // Layers told apart by the matrix pass through each other.
    Physics::IgnoreLayerCollision(9, 12);
    GameObject* floor = Ground(0, 10, "Floor");
    // Moved to x = 30 so that it is clear of the earlier slabs, which end at x = 5. Both boxes
    // fall on this one floor, and only the layer tells them apart.
    floor->transform()->SetPosition({30, -0.5f, 0});
    floor->layer = 9;
    GameObject* ghost = Box({29, 2, 0});
    ghost->layer = 12;
    GameObject* solid = Box({31, 2, 0});
    Seconds(1.5);
    EXPECT_LT(ghost->transform()->position().y, -3);
    EXPECT_NEAR(solid->transform()->position().y, 0.5f, 0.01f);
}

TEST_F(PhysicsTest, CentreOfMassShiftsWithTheCompound) {
    GameObject* b = Box({0, 5, 0}, {2, 1, 1});
    auto* rb = b->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    Frames(1);
    EXPECT_TRUE(Vector3::Approximately(rb->centerOfMass(), Vector3::zero()));
    rb->SetCenterOfMass({0.5f, 0, 0});
    Frames(2);
    EXPECT_TRUE(Vector3::Approximately(rb->worldCenterOfMass(), {0.5f, 5, 0}, 1e-4f));
    // A push through the new centre moves it without turning it; the object keeps its place.
    rb->AddForceAtPosition({0, 10, 0}, {0.5f, 5, 0}, ForceMode::Impulse);
    Seconds(0.5);
    EXPECT_LT(rb->angularVelocity().magnitude(), 1e-4f);
    // The centre of mass moved by 0.5, but the transform must not follow it.
    EXPECT_NEAR(b->transform()->position().x, 0, 1e-4f);
    EXPECT_GT(b->transform()->position().y, 5.5f);
}

TEST_F(PhysicsTest, AngularVelocityIsCappedAfterEachStep) {
    GameObject* b = Box({0, 5, 0});
    auto* rb = b->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    // Without angular drag nothing slows the spin below the cap, so the speed can be compared
    // closely with 3.
    rb->SetAngularDrag(0);
    rb->SetMaxAngularVelocity(3);
    Frames(1);
    rb->AddTorque({0, 0, 1000}, ForceMode::Impulse);
    // The impulse far exceeds the cap, and the speed is read after steps have run because that is
    // when the cap applies.
    Frames(3);
    EXPECT_NEAR(rb->angularVelocity().magnitude(), 3, 1e-3f);
}

TEST_F(PhysicsTest, DragFollowsThePerStepFormula) {
    GameObject* b = Box({0, 5, 0});
    auto* rb = b->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetDrag(2);
    rb->SetVelocity({10, 0, 0});
    Steps(10);
    // Each step multiplies the speed by 1 - 2 * 0.02 = 0.96, which gives about 6.648 after ten.
    // Smooth exponential decay would give about 6.703 and fail the tolerance.
    EXPECT_NEAR(rb->velocity().x, 10 * std::pow(1 - 2 * 0.02f, 10), 1e-3f);
}

TEST_F(PhysicsTest, GravitySwitchedAtRunTimeReachesBodiesAlreadyThere) {
    GameObject* b = Box({0, 0, 0});
    auto* rb = b->GetComponent<Rigidbody>();
    rb->SetAngularDrag(0);
    // One step under the old gravity makes sure the body is already in the world when gravity
    // changes.
    Steps(1);
    Physics::SetGravity({0, -18, 0});
    // Clears the speed gained in that first step, so that only the new gravity counts: ten steps
    // of 0.02 s at -18 give -3.6.
    rb->SetVelocity(Vector3::zero());
    Steps(10);
    EXPECT_NEAR(rb->velocity().y, -18 * 0.2f, 1e-3f);
    rb->SetUseGravity(false);
    Vector3 v = rb->velocity();
    Steps(10);
    EXPECT_TRUE(Vector3::Approximately(rb->velocity(), v, 1e-4f));
}

TEST_F(PhysicsTest, TimeScaleZeroStopsTheSteps) {
    GameObject* b = Box({0, 5, 0});
    Frames(5);
    float y = b->transform()->position().y;
    Time::SetTimeScale(0);
    Frames(30);
    // Exact equality is right here: with no step run, the pose must not change at all.
    EXPECT_EQ(b->transform()->position().y, y);
    Time::SetTimeScale(1);
    Frames(5);
    EXPECT_LT(b->transform()->position().y, y);
}

TEST_F(PhysicsTest, FrozenAxesKeepABodyInItsPlane) {
    Ground(0);
    GameObject* b = Box({0, 2, 0}, {1, 1, 1});
    auto* rb = b->GetComponent<Rigidbody>();
    rb->SetConstraints(RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
                       RigidbodyConstraints::FreezeRotationY);
    Frames(1);
    // The push lies wholly along the frozen z axis and acts half a unit to the side of and above
    // the centre, so it would also turn the body about x and y, the two frozen rotations.
    rb->AddForceAtPosition({0, 0, 50}, {0.5f, 2.5f, 0}, ForceMode::Impulse);
    rb->AddTorque({3, 4, 5}, ForceMode::Impulse);
    Seconds(1);
    EXPECT_EQ(b->transform()->position().z, 0);
    Vector3 w = rb->angularVelocity();
    EXPECT_EQ(w.x, 0);
    EXPECT_EQ(w.y, 0);
    Vector3 fwd = b->transform()->forward();
    // Rotation about z is still free and the torque has a z part, but such a roll leaves the
    // forward axis where it was.
    EXPECT_NEAR(fwd.z, 1, 1e-4f);
}

TEST_F(PhysicsTest, DisabledOrDestroyedColliderGetsItsExits) {
    GameObject* zone = Trigger({0, 0, 0}, {4, 4, 4});
    auto* zoneLog = zone->AddComponent<EventLog>();
    GameObject* a = Box({0, 0, 0}, Vector3::one(), 1, "A");
    GameObject* b = Box({1, 0, 0}, Vector3::one(), 1, "B");
    a->GetComponent<Rigidbody>()->SetUseGravity(false);
    b->GetComponent<Rigidbody>()->SetUseGravity(false);
    Frames(3);
    ASSERT_EQ(zoneLog->Count("TriggerEnter A/Untagged"), 1);
    ASSERT_EQ(zoneLog->Count("TriggerEnter B/Untagged"), 1);
    a->GetComponent<BoxCollider>()->SetEnabled(false);
    // No frame runs in between, so the exit has to be delivered while the collider is being
    // disabled.
    EXPECT_EQ(zoneLog->Count("TriggerExit A/Untagged"), 1);
    Destroy(b);
    // Destroy is not immediate, so the exit for B is looked for after frames have run, unlike the
    // one for A.
    Frames(2);
    EXPECT_EQ(zoneLog->Count("TriggerExit B/Untagged"), 1);
    // Back on: it enters again.
    a->GetComponent<BoxCollider>()->SetEnabled(true);
    Frames(2);
    EXPECT_EQ(zoneLog->Count("TriggerEnter A/Untagged"), 2);
}

TEST_F(PhysicsTest, NonFiniteInputsNeverReachTheWorld) {
    Log::Capture log;
    Ground(0);
    GameObject* b = Box({0, 0.5f, 0});
    auto* rb = b->GetComponent<Rigidbody>();
    // Lets the body enter the simulation first, so the bad values below are aimed at a live body.
    Frames(2);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    rb->AddForce({nan, 0, 0});
    rb->AddTorque({0, inf, 0}, ForceMode::Impulse);
    // The force is finite and just the point is not; the call must be refused all the same.
    rb->AddForceAtPosition({0, 1, 0}, {nan, 0, 0});
    rb->SetVelocity({0, -inf, 0});
    rb->SetAngularVelocity({nan, nan, nan});
    rb->SetCenterOfMass({inf, 0, 0});
    rb->SetMass(nan);
    b->transform()->SetPosition({nan, 0, 0});
    Seconds(0.5);
    // Eight bad calls above, one error for each. Adding a call there means changing this number.
    EXPECT_EQ(log.Count(LogLevel::Error), 8u);
    EXPECT_TRUE(log.Contains("refused a non-finite force"));
    Vector3 p = b->transform()->position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    // The refused position had y = 0, so a partly applied write would show up here; the box must
    // still rest at 0.5.
    EXPECT_NEAR(p.y, 0.5f, 0.01f);
    EXPECT_TRUE(std::isfinite(rb->velocity().y));
}

TEST_F(PhysicsTest, MeshCollidersDropDegenerateTrianglesAndRefuseEmptyOnes) {
    Log::Capture log;
    Mesh road;
    road.SetVertices({{-10, 0, -5}, {10, 0, -5}, {10, 0, 5}, {-10, 0, 5}, {0, 0, 0}});
    // Two good triangles and one with a repeated corner.
    road.SetTriangles({0, 3, 2, 0, 2, 1, 4, 4, 1});
    GameObject* g = GameObject::Create("Road");
    g->AddComponent<MeshCollider>()->SetSharedMesh(&road);
    GameObject* box = Box({0, 2, 0});
    Mesh flat;
    // The three corners lie on one line, so the mesh's single triangle has no area and nothing is
    // left to collide with.
    flat.SetVertices({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    flat.SetTriangles({0, 1, 2});
    GameObject* e = GameObject::Create("Empty");
    e->transform()->SetPosition({50, 0, 0});
    e->AddComponent<MeshCollider>()->SetSharedMesh(&flat);
    Seconds(2);
    EXPECT_TRUE(log.Contains("dropped 1 degenerate triangles"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no usable triangles"));
    // Said once, not again whenever other colliders come and go.
    Box({20, 5, 0});
    Box({22, 5, 0});
    Frames(3);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.01f);
    EXPECT_TRUE(Physics::Raycast({1, 5, 0}, Vector3::down(), 10));
    // The line of points would lie at x from 50 to 52, so this ray would hit if the refused mesh
    // had left a collider behind.
    EXPECT_FALSE(Physics::Raycast({51, 5, 0}, Vector3::down(), 10));
}

TEST_F(PhysicsTest, SameSceneSameStepsSamePosesToTheBit) {
    auto run = [&] {
        // Both runs must start from the same fresh state, or leftovers of the first could alter
        // the second.
        GameLoop::ResetAll();
        World::Get().CreateScene("Run");
        Ground(0);
        std::vector<GameObject*> boxes;
        for (int i = 0; i < 12; ++i) {
            // Columns are 0.9 apart for boxes 1 wide, and each box starts 1.1 above the one
            // before. For i = 5 that is x = 0.9, y = 6.5, z = 0.3. The tilted boxes tumble into
            // one another, so small differences in contact order would grow.
            GameObject* b = Box({(i % 4) * 0.9f, 1 + i * 1.1f, (i / 4) * 0.3f}, {1, 1, 1}, 1 + i * 0.1f);
            b->transform()->SetRotation(Quaternion::Euler(i * 7.f, i * 13.f, i * 3.f));
            boxes.push_back(b);
        }
        Steps(1000);
        std::vector<float> out;
        for (auto* b : boxes) {
            Vector3 p = b->transform()->position();
            Quaternion q = b->transform()->rotation();
            out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        return out;
    };
    std::vector<float> first = run();
    std::vector<float> second = run();
    ASSERT_EQ(first.size(), second.size());
    // Compares bit patterns, which is stricter than comparing floats: a zero with another sign
    // would also fail.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
}

TEST_F(PhysicsTest, ShortRaysOntoALongSlabNeverMiss) {
    GameObject* g = GameObject::Create("Road");
    g->transform()->SetPosition({0, -0.5f, 190});
    g->AddComponent<BoxCollider>()->SetSize({12, 1, 420});
    int misses = 0;
    float worst = 0;
    for (int i = 0; i < 2000; ++i) {
        // Runs from -10 to about 369.8 in steps of 0.19, staying within the slab, which spans z
        // from -20 to 400.
        float z = -10 + i * 0.19f;
        RaycastHit hit;
        // The ray starts 0.52 above the surface and is 0.6 long, leaving just 0.08 to spare, so a
        // small loss of precision on the long box would appear as a miss.
        if (!Physics::Raycast({0.8f, 0.52f, z}, Vector3::down(), hit, 0.6f)) {
            ++misses;
            continue;
        }
        worst = std::max(worst, std::fabs(hit.distance - 0.52f));
    }
    EXPECT_EQ(misses, 0);
    EXPECT_LT(worst, 1e-3f);
}

TEST_F(PhysicsTest, LayerChangedAtRunTimeTakesEffect) {
    GameObject* floor = Ground(0);
    floor->layer = 9;
    Physics::IgnoreLayerCollision(9, 12);
    GameObject* b = Box({0, 0.5f, 0});
    Seconds(0.5);
    EXPECT_NEAR(b->transform()->position().y, 0.5f, 0.01f);
    // A bare assignment on an object already at rest on the floor: the contact it has must be
    // dropped, not just new ones filtered.
    b->layer = 12;
    Seconds(1);
    EXPECT_LT(b->transform()->position().y, -1.f);
    RaycastHit hit;
    // The floor must still be found on its own layer, which shows that the box fell through it and
    // the floor did not go away.
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::down(), hit, 10, 1 << 9));
    EXPECT_EQ(hit.collider->gameObject(), floor);
}

TEST_F(PhysicsTest, BodiesSlideOverMeshSeamsWithoutBumping) {
    // A flat strip of small triangles, as road meshes are made.
    Mesh road;
    std::vector<Vector3> v;
    std::vector<int> t;
    for (int i = 0; i <= 400; ++i) {
        v.push_back({-3, 0, i * 0.5f});
        v.push_back({3, 0, i * 0.5f});
    }
    for (int i = 0; i < 400; ++i) {
        int a = 2 * i;
        // a and a + 1 are the left and right corners of one row, a + 2 and a + 3 those of the
        // next. For i = 0 the triangles are 0, 2, 1 and 1, 2, 3, which share the diagonal and face
        // up.
        t.insert(t.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
    }
    road.SetVertices(v);
    road.SetTriangles(t);
    GameObject* g = GameObject::Create("Road");
    auto* mc = g->AddComponent<MeshCollider>();
    mc->SetSharedMesh(&road);
    PhysicMaterial ice;
    ice.dynamicFriction = 0;
    // Minimum lets the zero friction win whatever the box's own material has, so the box keeps its
    // speed across the strip.
    ice.frictionCombine = PhysicMaterialCombine::Minimum;
    mc->SetMaterial(ice);
    GameObject* box = Box({0, 0.5f, 2}, {1, 1, 1});
    auto* rb = box->GetComponent<Rigidbody>();
    // With rotation frozen, a bump at a seam cannot be hidden in a tumble and has to show as
    // upward velocity.
    rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
    Seconds(0.5);
    rb->SetVelocity({0, 0, 12});
    float worst = 0;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        // A seam kicks upwards; count only that.
        worst = std::max(worst, rb->velocity().y);
    }
    // Proves that the box really slid: going from z = 2 past 10 crosses sixteen rows of seams.
    EXPECT_GT(box->transform()->position().z, 10.f);
    EXPECT_LT(worst, 0.1f);
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.01f);
}
