// Copies of live objects made object to object match, field by field, the copies made by
// writing the file form and building it, on the game's own templates and scenes.
#include <filesystem>
#include <set>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "core/records/RecordDataExtensions.h"
#include "engine/core/Reflection.h"
#include "engine/device/Screen.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/BuildKind.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;
const fs::path kCopyData = fs::path(GAME_SOURCE_DIR) / "data";

void Walk(GameObject* go, std::vector<Object*>& out) {
    out.push_back(go);
    for (auto& c : go->components()) out.push_back(c.get());
    for (Transform* t : go->transform()->children()) Walk(t->gameObject(), out);
}

// Names references by their place in the copy, or as outside objects by id.
class PlaceRefs : public WriteContext {
public:
    std::unordered_map<const Object*, size_t> place;
    std::set<const Object*> forbidden;  // the original's objects: a copy must not point back into it
    std::vector<std::string> intoOriginal;
    Json RefFor(const Object* target) override {
        if (auto it = place.find(target); it != place.end()) return {{"inside", it->second}};
        if (forbidden.count(target)) intoOriginal.push_back(target->GetName());
        return {{"outside", target->GetInstanceID()}};
    }
};

// Everything a copy holds, in walk order: headers, component types and every field. The file
// form carries a rotation as Euler angles, so a copy through it may turn a few bits away from a
// direct one; rotations are left out where those two are compared.
Json Describe(GameObject* root, const std::set<const Object*>& original, std::vector<std::string>& intoOriginal,
              bool withRotations = true) {
    std::vector<Object*> all;
    Walk(root, all);
    PlaceRefs refs;
    refs.forbidden = original;
    for (size_t i = 0; i < all.size(); ++i) refs.place[all[i]] = i;
    Json out = Json::array();
    for (Object* o : all) {
        if (auto* go = dynamic_cast<GameObject*>(o)) {
            out.push_back({{"name", go->name}, {"tag", go->tag}, {"layer", go->layer}, {"active", go->activeSelf()}});
            continue;
        }
        auto* c = static_cast<Component*>(o);
        Json fields = Json::object();
        fields["$type"] = c->GetTypeName();
        for (const TypeDesc* d = c->GetTypeDesc(); d; d = d->Base())
            for (auto& f : d->fields)
                if (!fields.contains(f.name)) fields[f.name] = f.write(c, refs);
        if (!withRotations && c == c->gameObject()->transform()) {
            fields.erase("localRotation");
            fields.erase("localEulerAngles");
        }
        out.push_back(fields);
    }
    intoOriginal = refs.intoOriginal;
    return out;
}

class ObjectCopyTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Prefs::OpenInMemory();
        RecordDataExtensions::ResetRecordStore();
        Resources::SetRoot(kCopyData / "Resources");
        ASSERT_TRUE(SceneManager::Configure(kCopyData));
        Screen::SetSize(1280, 720);
    }
    void TearDown() override {
        EngineTest::TearDown();
        Prefs::Close();
    }

    void ExpectSameCopies(GameObject* original, const std::string& what) {
        std::vector<Object*> mine;
        Walk(original, mine);
        std::set<const Object*> originalSet(mine.begin(), mine.end());
        Scene* scene = original->scene();
        GameObject* direct = ObjectBuilder::Clone(original, scene, nullptr);
        GameObject* viaFile = ObjectBuilder::CloneThroughFileForm(original, scene, nullptr);
        ASSERT_TRUE(direct && viaFile) << what;
        std::vector<std::string> backDirect, backFile;
        Json a = Describe(direct, originalSet, backDirect, false);
        Json b = Describe(viaFile, originalSet, backFile, false);
        ASSERT_EQ(a.size(), b.size()) << what;
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i], b[i]) << what << " entry " << i;
        }
        EXPECT_TRUE(backDirect.empty()) << what << ": the copy points into the original at " << backDirect.front();
        EXPECT_EQ(backDirect, backFile) << what;
        ++compared;
        DestroyImmediate(direct);
        DestroyImmediate(viaFile);
    }
    int compared = 0;
};

TEST_F(ObjectCopyTest, TemplatesCopyAsThroughTheFileForm) {
    for (auto& entry : fs::directory_iterator(kCopyData / "Resources")) {
        if (entry.path().extension() != ".json") continue;
        std::string name = entry.path().stem().string();
        const Template* tpl = Resources::Load<Template>(name);
        if (!tpl || !tpl->entry().is_object() || !tpl->entry().contains("name")) continue;
        GameObject* original = ObjectBuilder::Build(tpl->entry(), World::Get().ActiveScene(), nullptr);
        if (!original) continue;
        ExpectSameCopies(original, name);
        DestroyImmediate(original);
    }
    EXPECT_GT(compared, 5);
}

// The game's templates placed again (from its prototype where one is kept) holds what a
// fresh build of its file holds, rotations bit for bit.
TEST_F(ObjectCopyTest, TemplatesPlacedAgainMatchAFreshBuild) {
    Scene* scene = World::Get().ActiveScene();
    for (auto it = fs::recursive_directory_iterator(kCopyData / "Resources"); it != fs::recursive_directory_iterator(); ++it) {
        const fs::directory_entry& entry = *it;
        if (entry.is_directory() && entry.path().filename() == "Meshes") it.disable_recursion_pending();  // mesh data
        if (entry.path().extension() != ".json") continue;
        fs::path rel = fs::relative(entry.path(), kCopyData / "Resources");
        const std::string name = rel.replace_extension().generic_string();
        // The forty levels share one make-up and each loads meshes: under the sanitizers a few of
        // them stand for all.
        if (testsupport::kSanitizerBuild && name.rfind("Level/", 0) == 0 && name != "Level/Level1" &&
            name != "Level/Level7" && name != "Level/Level40")
            continue;
        const Template* tpl = Resources::Load<Template>(name);
        if (!tpl || !tpl->entry().is_object() || !tpl->entry().contains("name")) continue;
        const ObjectBuilder::Source source{entry.path().string(), "", name};
        GameObject* fresh = ObjectBuilder::Build(tpl->entry(), scene, nullptr, source);
        if (!fresh) continue;
        std::vector<std::string> unused;
        const Json want = Describe(fresh, {}, unused);
        for (int i = 0; i < 2; ++i) {
            GameObject* placed = tpl->Place(scene);
            ASSERT_NE(placed, nullptr) << name;
            EXPECT_EQ(Describe(placed, {}, unused), want) << name << " placement " << i;
            DestroyImmediate(placed);
        }
        DestroyImmediate(fresh);
    }
}

// Live scenes: after their start, with the objects their scripts made (the garage's level buttons).
TEST_F(ObjectCopyTest, LiveScenesCopyAsThroughTheFileForm) {
    for (const char* sceneName : {"Garage", "Cover", "ingame"}) {
        Scene* scene = SceneManager::LoadSceneNow(sceneName);
        ASSERT_NE(scene, nullptr) << sceneName;
        Frames(2);
        auto roots = scene->GetRootGameObjects();
        for (GameObject* root : roots) ExpectSameCopies(root, std::string(sceneName) + "/" + root->name);
    }
}

}  // namespace
