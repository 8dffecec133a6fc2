// The scene tool run as a designer runs it: on a copy of a fixture scene.
#include <gtest/gtest.h>

#include <any>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "apps/tools/scene-tool/Arguments.h"
#include "tests/support/GameProcess.h"

namespace fs = std::filesystem;

namespace {

// Works on one temporary copy of the fixture scene, and passes the game's data folder with every
// command.
class SceneToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel test processes apart. Tests in the same process use the
        // same path one after another, which works because the copy overwrites and TearDown
        // removes it.
        file = fs::temp_directory_path() / ("h31_scene_tool_" + std::to_string(::getpid()) + ".json");
        fs::copy_file(GAME_SOURCE_DIR "/tests/apps/tools/fixtures/RoadLevel.json", file, fs::copy_options::overwrite_existing);
    }
    void TearDown() override { fs::remove(file); }

    int Run(const std::string& args, std::string* out = nullptr) {
        std::string cmd = std::string(GAME_BINARY_DIR) + "/apps/tools/scene-tool " + args + " --data " GAME_SOURCE_DIR
                          "/data";
        std::string text;
        const int rc = testsupport::RunCommand(cmd, &text);
        if (out) *out = text;
        return rc;
    }
    // Reads the file anew on each call, so it shows what the latest run left on disk.
    std::string Text() const {
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path file;
};

// The number of tiles is not fixed here; the other figures are tied to it. With 4 tiles, BestTime
// would be 52 and the level would have 6 children.
TEST_F(SceneToolTest, RunsAnOperationAndWritesTheFileBackStably) {
    ASSERT_EQ(Run("run " + file.string() + " Level RoadMapCreator CrearWorld --seed 3"), 0);
    const std::string first = Text();
    auto doc = nlohmann::json::parse(first);
    const auto& level = doc["objects"][0];
    const auto& creator = level["components"][0];
    ASSERT_EQ(creator["type"], "RoadMapCreator");
    const size_t n = creator["mapsName"].size();
    EXPECT_GE(n, 1u);
    EXPECT_EQ(creator["mapsPosition"].size(), n);
    EXPECT_EQ(creator["BestTime"], 13.0 * n);
    EXPECT_EQ(creator["mapsPosition"][0], nlohmann::json::parse("[0.0, 0.0, 220.0]"));
    EXPECT_EQ(level["children"].size(), n + 2);  // start, tiles, end
    EXPECT_EQ(creator["maps"][0], nlohmann::json::parse(R"({"$res": "Road/Straight"})"));
    EXPECT_EQ(doc["objects"][1]["components"][0]["mesh"], nlohmann::json::parse(R"({"$res": "Primitive/Cube"})"));

    // The same run again changes nothing, byte for byte.
    ASSERT_EQ(Run("run " + file.string() + " Level RoadMapCreator CrearWorld --seed 3"), 0);
    // The second run starts from the file the first one wrote, not from the fixture. Equal bytes
    // therefore show that the old tiles are replaced and don't pile up.
    EXPECT_EQ(Text(), first);

    ASSERT_EQ(Run("run " + file.string() + " Sign TriangleCounter CountTriangle"), 0);
    // A cube has six faces of two triangles, so 12 is added to the object's name. A later command
    // would have to use the new name.
    EXPECT_EQ(nlohmann::json::parse(Text())["objects"][1]["name"], "Sign:12");
}

TEST_F(SceneToolTest, ListsAndRefusesWithoutTouchingTheFile) {
    std::string out;
    ASSERT_EQ(Run("list " + file.string(), &out), 0);
    // The match fixes the layout too: the object's path on its own line, its components below it,
    // indented by two blanks.
    EXPECT_NE(out.find("Level\n  RoadMapCreator: "), std::string::npos) << out;
    EXPECT_NE(out.find("CrearWorld"), std::string::npos);
    EXPECT_NE(out.find("Sign\n"), std::string::npos);

    const std::string before = Text();
    EXPECT_EQ(Run("run " + file.string() + " Nobody RoadMapCreator CrearWorld"), 1);
    EXPECT_EQ(Run("run " + file.string() + " Level RoadMapCreator Fly"), 1);
    // Leaving out the object, component and operation is a command line error, hence 2 and not 1.
    EXPECT_EQ(Run("run " + file.string()), 2);
    // A seed that is no 32-bit whole number is refused, not thrown on or cut short.
    for (const char* seed : {"abc", "-1", "4294967296", "3x"}) {
        out.clear();
        // 3x begins with a good number, so it shows that the whole word must be used up.
        // 4294967296 is one past the largest seed.
        EXPECT_EQ(Run("run " + file.string() + " Level RoadMapCreator CrearWorld --seed " + seed, &out), 2) << seed;
        EXPECT_NE(out.find(std::string("--seed wants a whole number from 0 to 4294967295, not '") + seed + "'"),
                  std::string::npos)
            << out;
    }
    EXPECT_EQ(Text(), before);
}

// any_cast by value throws unless the stored type is exactly the one named, so each line checks
// the chosen type as well as the value.
TEST(SceneToolArgumentTest, AnOperationArgumentIsReadAsItsKind) {
    EXPECT_EQ(std::any_cast<bool>(scenetool::ParseOperationArgument("true")), true);
    EXPECT_EQ(std::any_cast<int>(scenetool::ParseOperationArgument("-42")), -42);
    EXPECT_FLOAT_EQ(std::any_cast<float>(scenetool::ParseOperationArgument("2.5")), 2.5f);
    // Too large for an int: a number still, never a wrapped int.
    EXPECT_FLOAT_EQ(std::any_cast<float>(scenetool::ParseOperationArgument("99999999999")), 99999999999.f);
    // It begins with a number but isn't one as a whole, so it stays text, blank included.
    EXPECT_EQ(std::any_cast<std::string>(scenetool::ParseOperationArgument("12 apples")), "12 apples");
}

}  // namespace
