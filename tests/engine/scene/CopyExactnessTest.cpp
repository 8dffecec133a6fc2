// Copies are what they copy: rotations bit for bit, and a template copied from its kept
// prototype only when that gives what building it again would.
#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/canvas/Event.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/Gradient.h"
#include "engine/core/Registration.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/ObjectBuilder.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

// Its setter renames the object, each time it runs.
class RenamingProbe : public Behaviour {
public:
    std::string suffix;
    std::string Suffix() const { return suffix; }
    void SetSuffix(const std::string& s) {
        suffix = s;
        gameObject()->name += "/" + s;
    }
    static void Reflect(TypeInfo<RenamingProbe>& t) {
        t.property("suffix", &RenamingProbe::Suffix, &RenamingProbe::SetSuffix);
    }
};

// Values with conversions of their own, and a number the file form cannot hold.
class OwnCopyProbe : public Behaviour {
public:
    Ref<Mesh> mesh;
    AnimationCurve curve;
    Event<> onTap;
    Gradient gradient;
    float reach = 0;
    static void Reflect(TypeInfo<OwnCopyProbe>& t) {
        t.field("mesh", &OwnCopyProbe::mesh)
            .field("curve", &OwnCopyProbe::curve)
            .field("onTap", &OwnCopyProbe::onTap)
            .field("gradient", &OwnCopyProbe::gradient)
            .field("reach", &OwnCopyProbe::reach);
    }
};

// Its default is one the file form cannot write: a copy of it would go through "null".
class UnboundedProbe : public Behaviour {
public:
    float reach = std::numeric_limits<float>::infinity();
    static void Reflect(TypeInfo<UnboundedProbe>& t) { t.field("reach", &UnboundedProbe::reach); }
};

bool SameBits(const Quaternion& a, const Quaternion& b) {
    return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
           std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
           std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z) &&
           std::bit_cast<uint32_t>(a.w) == std::bit_cast<uint32_t>(b.w);
}

const Vector3 kAwkwardAngles[] = {
    {90.0f, 0.0f, 0.0f},  {-89.99f, 179.9f, 0.01f}, {33.3f, 271.7f, -45.1f},
    {0.0f, 180.0f, 180.0f}, {1e-4f, -1e-4f, 359.999f}, {123.456f, 78.9f, 301.2f},
};

class CopyExactnessTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir = fs::temp_directory_path() / ("copy-exact-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        Resources::SetRoot(dir);
    }
    void TearDown() override {
        EngineTest::TearDown();
        fs::remove_all(dir);
    }
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir / (name + ".json")) << text; }
    fs::path dir;
};

}  // namespace

TEST_F(CopyExactnessTest, CopiesKeepRotationsBitForBit) {
    for (const Vector3& angles : kAwkwardAngles) {
        GameObject* root = GameObject::Create("Root");
        GameObject* child = GameObject::Create("Child");
        child->transform()->SetParent(root->transform(), false);
        root->transform()->SetLocalEulerAngles(angles);
        child->transform()->SetLocalRotation(Quaternion::AngleAxis(angles.x * 0.37f + 11.0f, Vector3(0.3f, -0.8f, 0.52f)));

        GameObject* copy = Instantiate(root);
        ASSERT_NE(copy, nullptr);
        EXPECT_TRUE(SameBits(copy->transform()->localRotation(), root->transform()->localRotation()))
            << angles.x << "," << angles.y << "," << angles.z;
        EXPECT_TRUE(SameBits(copy->transform()->GetChild(0)->localRotation(), child->transform()->localRotation()))
            << angles.x << "," << angles.y << "," << angles.z;

        // A template: every placement has the rotation its file gives.
        const std::string name = "turned" + std::to_string(&angles - kAwkwardAngles);
        Write(name, Json{{"name", "T"},
                         {"transform", {{"localEulerAngles", {angles.x, angles.y, angles.z}}}},
                         {"children", {{{"name", "Kid"}, {"transform", {{"localEulerAngles", {angles.z, angles.x, angles.y}}}}}}}}
                        .dump());
        const Template* tpl = Resources::Load<Template>(name);
        ASSERT_NE(tpl, nullptr);
        GameObject* built = ObjectBuilder::Build(tpl->entry(), World::Get().ActiveScene(), nullptr);
        for (int i = 0; i < 3; ++i) {
            GameObject* placed = Instantiate(tpl);
            ASSERT_NE(placed, nullptr);
            EXPECT_TRUE(SameBits(placed->transform()->localRotation(), built->transform()->localRotation())) << name << " #" << i;
            EXPECT_TRUE(SameBits(placed->transform()->GetChild(0)->localRotation(),
                                 built->transform()->GetChild(0)->localRotation()))
                << name << " #" << i;
        }
    }
}

// A setter with a side effect runs again on a copy; such a template is built every time.
TEST_F(CopyExactnessTest, TemplateWhoseCopyDiffersIsBuiltEachTime) {
    Write("renamed", R"({"name": "Item", "components": [{"type": "RenamingProbe", "suffix": "a"}],
        "children": [{"name": "Plain"}]})");
    Write("plain", R"({"name": "Item", "children": [{"name": "Plain"}]})");
    const Template* renamed = Resources::Load<Template>("renamed");
    const Template* plain = Resources::Load<Template>("plain");
    ASSERT_TRUE(renamed && plain);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Instantiate(renamed)->name, "Item/a(Clone)") << i;
        EXPECT_EQ(Instantiate(plain)->name, "Item(Clone)") << i;
    }
    // The plain one is still copied from its prototype, which nothing finds.
    EXPECT_EQ(World::Get().HiddenScene()->GetRootGameObjects().size(), 1u);
}

// Conversions that give back what they copy (meshes, curves, events, gradients) leave a
// template copied from its prototype; a value that would go through its file form keeps it
// built every time. Each placement is what a fresh build gives, and none says anything the
// build did not.
TEST_F(CopyExactnessTest, TemplatesWithOwnConversionsAreCopiedOnlyWhenExact) {
    struct Case {
        const char* name;
        const char* component;
        bool copied;
    };
    const Case cases[] = {
        {"exact", R"({"type": "OwnCopyProbe", "mesh": {"$res": "Primitive/Cube"}, "reach": 2.5,
            "curve": {"keys": [[0, 1, 0, 1e38], [1, 2, 0, 0]], "postWrapMode": "PingPong"},
            "onTap": [{"target": {"$ref": "kid"}, "method": "SetActive", "arg": false}]})",
         true},
        {"gradient", R"({"type": "OwnCopyProbe", "gradient": {"colorKeys": [[1, 0, 0, 0], [0, 1, 0, 1]]}})", true},
        {"unbounded", R"({"type": "UnboundedProbe"})", false},
    };
    size_t kept = 0;
    for (const Case& c : cases) {
        Write(c.name, std::string(R"({"name": "Item", "components": [)") + c.component +
                          R"(], "children": [{"name": "Kid", "id": "kid"}]})");
        const Template* tpl = Resources::Load<Template>(c.name);
        ASSERT_NE(tpl, nullptr) << c.name;
        Log::Capture log;
        GameObject* built = ObjectBuilder::Build(tpl->entry(), World::Get().ActiveScene(), nullptr);
        for (int i = 0; i < 3; ++i) {
            GameObject* placed = Instantiate(tpl);
            ASSERT_NE(placed, nullptr) << c.name;
            placed->name = built->name;
            EXPECT_TRUE(ObjectBuilder::SameForm(placed, built)) << c.name << " #" << i;
        }
        EXPECT_TRUE(log.Entries().empty()) << c.name << ": " << log.Entries().front().message;
        if (c.copied) ++kept;
        EXPECT_EQ(World::Get().HiddenScene()->GetRootGameObjects().size(), kept) << c.name;
    }
}

ENGINE_COMPONENT(RenamingProbe)
ENGINE_COMPONENT(OwnCopyProbe)
ENGINE_COMPONENT(UnboundedProbe)
