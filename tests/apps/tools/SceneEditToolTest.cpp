// The scene-editing tools run through scene-tool on a copy of a fixture scene, written back
// and read again.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/support/GameProcess.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

class SceneEditToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        file = fs::temp_directory_path() / ("h34_scene_edit_" + std::to_string(::getpid()) + ".json");
        fs::copy_file(GAME_SOURCE_DIR "/tests/apps/tools/fixtures/EditScene.json", file, fs::copy_options::overwrite_existing);
    }
    void TearDown() override { fs::remove(file); }

    // Exit code; *out gets stdout and stderr together.
    int Run(const std::string& object, const std::string& component, const std::string& op, std::string* out = nullptr) {
        std::string cmd = std::string(GAME_BINARY_DIR) + "/apps/tools/scene-tool run " + file.string() + " '" + object + "' " +
                          component + " " + op + " --data " GAME_SOURCE_DIR "/data";
        std::string text;
        const int rc = testsupport::RunCommand(cmd, &text);
        if (out) *out = text;
        return rc;
    }
    json Doc() const {
        std::ifstream in(file);
        return json::parse(in);
    }
    // The materials of a prop's renderer as written in the file.
    std::vector<std::string> Materials(const json& doc, const std::string& prop) const {
        std::vector<std::string> out;
        for (auto& child : doc["objects"][0]["children"])
            if (child["name"] == prop)
                for (auto& c : child["components"])
                    if (c["type"] == "MeshRenderer")
                        for (auto& m : c["materials"]) out.push_back(m["$res"]);
        return out;
    }
    fs::path file;
};

TEST_F(SceneEditToolTest, SelectorFilterAndMaterialReplacerRewriteTheScene) {
    ASSERT_EQ(Run("Tools", "SelectorRendererCondition", "Reset"), 0);
    std::string out;
    ASSERT_EQ(Run("Tools", "SelectorRendererCondition", "CullResultWithResearch", &out), 0);
    EXPECT_NE(out.find("Props/Crate\nProps/Sign\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("Props/Barrier"), std::string::npos) << out;

    // The selection is kept in the file, so the replacer's own run finds it.
    json doc = Doc();
    const json& selector = doc["objects"][1]["components"][0];
    ASSERT_EQ(selector["type"], "ObjectSelector");
    EXPECT_EQ(selector["targetTypeName"], "Renderer");
    EXPECT_EQ(selector["results"].size(), 2u);

    ASSERT_EQ(Run("Tools", "MaterialReplace", "Reset"), 0);
    ASSERT_EQ(Run("Tools", "MaterialReplace", "Replace"), 0);
    doc = Doc();
    EXPECT_EQ(Materials(doc, "Crate"), (std::vector<std::string>{"Materials/Toy"}));
    EXPECT_EQ(Materials(doc, "Sign"), (std::vector<std::string>{"Materials/Toy", "Materials/RoadAsphalt"}));
    EXPECT_EQ(Materials(doc, "Barrier"), (std::vector<std::string>{"Materials/RoadLine", "Materials/RoadBarrier"}));

    // Read back, a filter for the new material finds exactly the renderers that were swapped.
    json& filter = doc["objects"][1]["components"][1];
    ASSERT_EQ(filter["type"], "SelectorRendererCondition");
    filter["exceptMaterials"] = json::array();
    filter["expectMaterials"] = json::array({{{"$res", "Materials/Toy"}}});
    std::ofstream(file) << doc.dump(2);
    ASSERT_EQ(Run("Tools", "SelectorRendererCondition", "CullResultWithResearch", &out), 0);
    EXPECT_NE(out.find("Props/Crate\nProps/Sign\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("Props/Barrier"), std::string::npos) << out;
}

TEST_F(SceneEditToolTest, RenamesAreWrittenBackAndClashesLogged) {
    ASSERT_EQ(Run("Props/Barrier", "MultipleRename", "RenameObject"), 0);
    json doc = Doc();
    EXPECT_EQ(doc["objects"][0]["children"][2]["name"], "Fence");
    // The new path reaches it on the next run; the old one is gone.
    std::string out;
    EXPECT_EQ(Run("Props/Barrier", "MultipleRename", "RenameObject", &out), 1);
    ASSERT_EQ(Run("Props/Fence", "MultipleRename", "RenameObject", &out), 0);
    EXPECT_EQ(Doc()["objects"][0]["children"][2]["name"], "Fence");

    ASSERT_EQ(Run("Props/Lamp", "MultipleRename", "RenameObject", &out), 0);
    EXPECT_NE(out.find("two siblings are now named 'Props/Sign'"), std::string::npos) << out;
    EXPECT_EQ(Doc()["objects"][0]["children"][3]["name"], "Sign");
}

}  // namespace
