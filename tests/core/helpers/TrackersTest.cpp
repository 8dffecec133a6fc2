/*
 * Drives the tracking components and the helper that re-points references inside a copied rig,
 * using small scenes built from JSON or by hand. The tracking tests place the objects, advance
 * whole frames and then read the transforms back, because the components do their work during a
 * frame. The rig tests call the helper directly and need no frame. Scene objects are found again
 * by path after each load, and vectors are compared with a small tolerance.
 */
#include <string>
#include <vector>

#include "core/helpers/LineItemTrack.h"
#include "core/helpers/SearchLocalTransform.h"
#include "core/helpers/TransformTrack.h"
#include "tests/support/EngineFixture.h"

using engine::GameObject;
using engine::Json;
using engine::Log;
using engine::LogLevel;
using engine::Quaternion;
using engine::SceneManager;
using engine::Transform;
using engine::Vector3;

namespace {

::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float eps = 1e-3f) {
    // Compares the length of the difference, not each axis, so small errors on several axes add up
    // against one eps.
    if (Vector3::Distance(actual, expected) <= eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not " << expected;
}

class TrackersTest : public enginetest::EngineTest {
protected:
    // Gives null for an unknown path, and callers that go on to use the transform do not check for
    // it. The paths must therefore match the names in the scene text.
    static Transform* Path(const std::string& path) {
        GameObject* go = GameObject::Find(path);
        return go ? go->transform() : nullptr;
    }
};

TEST_F(TrackersTest, TransformTrackFollowsPerAxisByFactor) {
    struct Case {
        std::string label;
        Vector3 flag;
        Vector3 expected;
    };
    // Target at (2, 3, 4), follower starts at (10, 20, 30).
    const std::vector<Case> cases = {
        {"all", {1, 1, 1}, {2, 3, 4}},
        {"keepOwnY", {1, 0, 1}, {2, 20, 4}},
        {"doubleX", {2, -1, 0}, {4, 20, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each row loads objects with the same names, so the engine is reset first and the lookups
        // by name below meet only this row's objects.
        engine::GameLoop::ResetAll();
        Json flag = Json::array({c.flag.x, c.flag.y, c.flag.z});
        // A "$ref" names the "id" of another object, not its "name". The follower refers to itself
        // as the transform to be moved.
        SceneManager::LoadSceneFromJson("Level1", {{"objects", {
            {{"name", "Target"}, {"id", "target"}, {"transform", {{"localPosition", {2, 3, 4}}}}},
            {{"name", "Follower"}, {"id", "follower"}, {"transform", {{"localPosition", {10, 20, 30}}}},
             {"components", {{{"type", "TransformTrack"},
                              {"targetTrackPositionTransform", {{"$ref", "target"}}},
                              {"currentPositionTransform", {{"$ref", "follower"}}},
                              {"trackPositionFlag", flag}}}}}}}});
        Frames(1);
        EXPECT_TRUE(Near(Path("Follower")->position(), c.expected));
        auto* track = GameObject::Find("Follower")->GetComponent<TransformTrack>();
        // After the frame tempValue still holds the place from before the move, while
        // targetPositionValue holds the place that was computed.
        EXPECT_TRUE(Near(track->tempValue, {10, 20, 30}));
        EXPECT_TRUE(Near(track->targetPositionValue, c.expected));
        // It keeps following as the target moves.
        Path("Target")->SetPosition({-1, -2, -3});
        Frames(1);
        // The second argument is where the follower stood before this frame, which is the first
        // result. Kept axes come from there: keepOwnY now ends at (-1, 20, -3).
        EXPECT_TRUE(Near(Path("Follower")->position(),
                         TransformTrack::GetTargetValue({-1, -2, -3}, c.expected, c.flag)));
    }
}

TEST_F(TrackersTest, TransformTrackLocalSpaceAndRotation) {
    // Rig stands at x = 100 to make local and world space differ for the follower. No position
    // flag is given, so the expected place also relies on the default following all three axes
    // unscaled.
    SceneManager::LoadSceneFromJson("Level1", Json::parse(R"({"objects": [
        {"name": "Target", "id": "target", "transform": {"localPosition": [1, 2, 3], "localEulerAngles": [10, 40, 0]}},
        {"name": "Rig", "transform": {"localPosition": [100, 0, 0]}, "children": [
            {"name": "Follower", "id": "follower", "transform": {"localEulerAngles": [0, 0, 25]},
             "components": [{"type": "TransformTrack",
                "targetTrackPositionTransform": {"$ref": "target"}, "currentPositionTransform": {"$ref": "follower"},
                "trackPositionUseLocalSpace": true,
                "targetTrackRotationTransform": {"$ref": "target"}, "currentRotationTransform": {"$ref": "follower"},
                "trackRotationFlag": [0, 1, 0]}]}]}
    ]})"));
    Frames(1);
    Transform* follower = Path("Rig/Follower");
    EXPECT_TRUE(Near(follower->localPosition(), {1, 2, 3}));
    // The target's (1, 2, 3) was written as a local position, so the rig's offset comes on top in
    // world space: 100 + 1 = 101.
    EXPECT_TRUE(Near(follower->position(), {101, 2, 3}));
    // Only the yaw follows; the follower keeps its own roll.
    EXPECT_TRUE(Quaternion::Approximately(follower->rotation(), Quaternion::Euler(0, 40, 25), 0.05f));
}

TEST_F(TrackersTest, TransformTrackWithoutTransformsDoesNothing) {
    GameObject* go = GameObject::Create("Lonely");
    go->transform()->SetPosition({5, 5, 5});
    auto* track = go->AddComponent<TransformTrack>();
    // Following needs both a target and a transform to move. Only the rotation target is set here,
    // and the position pair is empty altogether.
    track->targetTrackRotationTransform = go->transform();  // half a pair: off
    Frames(2);
    EXPECT_TRUE(Near(go->transform()->position(), {5, 5, 5}));
    // The editing reset points both followers at the object itself.
    track->Reset();
    EXPECT_EQ(track->currentPositionTransform.get(), go->transform());
    EXPECT_EQ(track->currentRotationTransform.get(), go->transform());
}

TEST_F(TrackersTest, LineItemTrackPointsItsAxisAtTheTargetAndStretchesToIt) {
    struct Case {
        std::string axis;
        Vector3 target;
        float unitLength;
        float expectedScale;
    };
    // The expected scale is the distance divided by the unit length. The target (4, 0, 3) is 5
    // away, and a unit length of 2 gives 2.5; (0, 0, 3) with 0.5 gives 6.
    const std::vector<Case> cases = {
        {"Z", {0, 0, 3}, 0.5f, 6},
        {"Z", {3, 0, 4}, 1, 5},
        {"X", {0, 3, 0}, 0.5f, 6},
        {"Y", {4, 0, 3}, 2, 2.5f},
        {"Z", {0, 0, 3}, 0, 3},  // a zero unit length counts as 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.axis + " unit " + std::to_string(c.unitLength));
        engine::GameLoop::ResetAll();
        // The rope has no position of its own and sits at the origin, so the target's coordinates
        // serve as both direction and distance. Its scale starts at 2 on all axes, which lets the
        // test see which axes were touched.
        SceneManager::LoadSceneFromJson("Level1", {{"objects", {
            {{"name", "Dot"}, {"id", "dot"}, {"transform", {{"localPosition", {c.target.x, c.target.y, c.target.z}}}}},
            {{"name", "Rope"}, {"id", "rope"}, {"transform", {{"localScale", {2, 2, 2}}}},
             {"components", {{{"type", "LineItemTrack"}, {"axis", c.axis}, {"rootItem", {{"$ref", "rope"}}},
                              {"targetDot", {{"$ref", "dot"}}}, {"unitLength", c.unitLength}}}}}}}});
        Frames(1);
        Transform* rope = Path("Rope");
        const Vector3 direction = c.target.normalized();
        // Read after the frame, this is the world direction of the item's chosen axis once it has
        // been turned.
        const Vector3 axis = c.axis == "X" ? rope->right() : c.axis == "Y" ? rope->up() : rope->forward();
        EXPECT_TRUE(Near(axis, direction));
        Vector3 scale = rope->localScale();
        // Only this axis may stretch. The other two must stay at 2 each, so the sum without it has
        // to be 4.
        const float along = c.axis == "X" ? scale.x : c.axis == "Y" ? scale.y : scale.z;
        EXPECT_NEAR(along, c.expectedScale, 1e-3f);
        // The other axes keep their scale; the far end of the item sits on the target.
        EXPECT_NEAR(scale.x + scale.y + scale.z - along, 4, 1e-4f);
        auto* track = GameObject::Find("Rope")->GetComponent<LineItemTrack>();
        const Vector3 tip = c.axis == "X" ? Vector3::right() : c.axis == "Y" ? Vector3::up() : Vector3::forward();
        // The local point one unit length along the axis is scaled onto the target: 0.5 * 6 = 3.
        // In the zero row this holds only if the component has stored 1 in unitLength; a remaining
        // 0 would give the rope's own origin.
        EXPECT_TRUE(Near(rope->TransformPoint(tip * track->unitLength), c.target));
    }
}

TEST_F(TrackersTest, LineItemTrackSkipsWhatItCannotMeasure) {
    GameObject* rope = GameObject::Create("Rope");
    auto* track = rope->AddComponent<LineItemTrack>();
    Frames(1);  // nothing set: nothing happens
    EXPECT_TRUE(Near(rope->transform()->localScale(), Vector3::one()));

    // Target on top of the item: no direction to take, length 0, nothing breaks.
    GameObject* dot = GameObject::Create("Dot");
    // The test does not set rootItem itself, so the scaling checked below depends on Reset to
    // supply it.
    track->Reset();
    track->targetDot = dot->transform();
    Frames(1);
    EXPECT_TRUE(Quaternion::Approximately(rope->transform()->rotation(), Quaternion::identity()));
    // Distance 0 divided by the unit length gives scale 0 along Z, the axis in use when none is
    // chosen.
    EXPECT_NEAR(rope->transform()->localScale().z, 0, 1e-6f);

    // The editing aid measures the item as it stands (scale 1 along its axis here).
    track->SetEnabled(false);
    // The frame before left the Z scale at 0, so it is put back first. With the component switched
    // off and scale 1, the distance of 7 is itself the unit length.
    rope->transform()->SetLocalScale(Vector3::one());
    dot->transform()->SetPosition({0, 0, 7});
    track->CaculateUnitLength();
    EXPECT_NEAR(track->unitLength, 7, 1e-4f);
}

TEST_F(TrackersTest, LineItemTrackWrongAxisLogs) {
    Vector3 v(1, 2, 3);
    Log::Capture log;
    // A value outside the enum must change nothing when written and give 0 when read. Each of the
    // two calls logs one error, hence the count of 2.
    LineItemTrack::SetValue(v, static_cast<LineItemTrack::LineAxis>(5), 9);
    EXPECT_EQ(LineItemTrack::GetValue(v, static_cast<LineItemTrack::LineAxis>(5)), 0);
    EXPECT_TRUE(Near(v, {1, 2, 3}));
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(log.Contains("Error Axis 5"));
}

// Two copies of one rig; the copy's helper re-points references into itself.
class SearchLocalTransformTest : public TrackersTest {
protected:
    // The table test also calls this before each row, so one row's re-pointing and placement do
    // not reach the next. The base setup has to come before the scene is loaded.
    void SetUp() override {
        TrackersTest::SetUp();
        // The rigs differ on purpose: Missing exists only in the original and Leg only in the
        // copy. The copy's Arm has no placement, so a copied (1, 2, 3) is easy to tell from a kept
        // (0, 0, 0).
        SceneManager::LoadSceneFromJson("Stunt", Json::parse(R"({"objects": [
            {"name": "Original", "children": [
                {"name": "Body", "children": [
                    {"name": "Arm", "id": "arm", "transform": {"localPosition": [1, 2, 3], "localScale": [2, 2, 2]}},
                    {"name": "Missing", "id": "missing"}]}]},
            {"name": "Copy", "components": [{"type": "SearchLocalTransform"}], "children": [
                {"name": "Body", "children": [
                    {"name": "Arm", "id": "copyArm"},
                    {"name": "Leg", "transform": {"localPosition": [7, 7, 7]}}]}]}
        ]})"));
        helper = GameObject::Find("Copy")->GetComponent<SearchLocalTransform>();
    }
    // The object belongs to the scene, so this pointer is fetched again after every load.
    SearchLocalTransform* helper = nullptr;
};

TEST_F(SearchLocalTransformTest, RePointsByPathAndCopiesOrKeepsPlacement) {
    struct Case {
        std::string label;
        std::vector<std::string> oldStrings, newStrings;
        bool keep;
        std::string expectedPath;
        Vector3 expectedLocal;
    };
    // The path below the rig's root, here Body/Arm, is looked up under the copy after the
    // replacements. They run in list order on the result so far: growingReplacement goes from
    // Body/Arm to Body/Leg to Body/LegLeg, which does not exist. Since LegLeg contains Leg,
    // rescanning replaced text would not end.
    const std::vector<Case> cases = {
        {"copy", {}, {}, false, "Copy/Body/Arm", {1, 2, 3}},
        {"keep", {}, {}, true, "Copy/Body/Arm", {0, 0, 0}},
        {"renamed", {"Arm"}, {"Leg"}, true, "Copy/Body/Leg", {7, 7, 7}},
        {"growingReplacement", {"Arm", "Leg"}, {"Leg", "LegLeg"}, true, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SetUp();
        helper->targetList = {Path("Original/Body/Arm")};
        helper->oldStrings = c.oldStrings;
        helper->newStrings = c.newStrings;
        Log::Capture log;
        if (c.keep) helper->SearchLocalAndKeepPosition();
        else helper->SearchLocal();
        Transform* now = helper->targetList[0].get();
        if (c.expectedPath.empty()) {
            // A failed search leaves the entry on the original instead of clearing it.
            EXPECT_EQ(now, Path("Original/Body/Arm"));
            EXPECT_TRUE(log.Contains(LogLevel::Error, "Can not find Body/LegLeg"));
            // The checks below need a found path; substr(5) on the empty one would throw.
            continue;
        }
        EXPECT_EQ(now, Path(c.expectedPath));
        EXPECT_TRUE(Near(now->localPosition(), c.expectedLocal));
        // Dropping the five characters of "Copy/" leaves the path relative to the helper, which is
        // the form the log uses.
        EXPECT_TRUE(log.Contains(LogLevel::Info, "Find Target:" + c.expectedPath.substr(5)));
    }
}

TEST_F(SearchLocalTransformTest, LeavesReferencesItCannotOrNeedNotMove) {
    engine::Ref<Transform> inside(Path("Copy/Body/Arm"));
    engine::Ref<Transform> missing(Path("Original/Body/Missing"));
    engine::Ref<Transform> none;
    Log::Capture log;
    // CheckTransform rewrites the reference it is given. This one already lies under the helper,
    // and the next is empty; both are normal cases and have to pass without a log line.
    SearchLocalTransform::CheckTransform(inside, helper->transform(), {}, {}, false);
    SearchLocalTransform::CheckTransform(none, helper->transform(), {}, {}, false);
    EXPECT_EQ(inside.get(), Path("Copy/Body/Arm"));
    EXPECT_TRUE(log.Entries().empty());

    SearchLocalTransform::CheckTransform(missing, helper->transform(), {}, {}, false);
    EXPECT_EQ(missing.get(), Path("Original/Body/Missing"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Can not find Body/Missing"));
}

TEST_F(SearchLocalTransformTest, BadReplacementListsNeverCorruptTheRig) {
    // Kept because an erased path could resolve to Copy itself, and placement copied from Arm
    // would then move the whole rig.
    const Vector3 copyPlace = Path("Copy")->localPosition();
    struct Case {
        std::string label;
        std::vector<std::string> oldStrings, newStrings;
    };
    const std::vector<Case> cases = {
        // Erasing the whole path would "find" the helper's own object.
        {"pathErased", {"Body/Arm"}, {""}},
        // More old texts than new ones: the extra one is ignored.
        {"unpaired", {"Arm", "Body"}, {"Arm"}},
        {"emptyOldText", {""}, {"x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The scene is not reloaded between rows, so each row starts with a new reference to the
        // original.
        engine::Ref<Transform> ref(Path("Original/Body/Arm"));
        Log::Capture log;
        SearchLocalTransform::CheckTransform(ref, helper->transform(), c.oldStrings, c.newStrings, false);
        EXPECT_TRUE(Near(Path("Copy")->localPosition(), copyPlace));
        if (c.label == "pathErased") {
            EXPECT_EQ(ref.get(), Path("Original/Body/Arm"));
            EXPECT_TRUE(log.Contains(LogLevel::Error, "Can not find "));
        } else {
            // In both other rows the path stays Body/Arm: replacing Arm with Arm changes nothing,
            // Body has no partner and is dropped, and an empty old text is skipped.
            EXPECT_EQ(ref.get(), Path("Copy/Body/Arm"));
        }
        if (c.label == "unpaired") {
            EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
        }
    }
}

}  // namespace
