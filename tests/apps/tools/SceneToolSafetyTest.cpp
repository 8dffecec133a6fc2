// The scene tool as a level designer meets it: what it refuses leaves the file as it was, a
// command line is read whole, several operations run in one go and a mesh they make is kept.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/support/GameProcess.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The tests run the tool on copies of this scene and read the committed file itself just to
// compare with it.
const fs::path kSample = fs::path(GAME_SOURCE_DIR) / "data/Resources/Level/RoadSample.json";

// Read in binary, so comparisons are byte for byte, line endings included. A file that can't be
// opened gives an empty string.
std::string ToolFileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class SceneToolSafetyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time in separate
        // folders. Clearing the folder first removes what an earlier process with the same id may
        // have left.
        dir = fs::temp_directory_path() / ("scene-tool-safety-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the tool from the test's own folder; the exit code, with what it printed in `out`.
    int Tool(const std::string& args, std::string* out = nullptr) {
        std::string text;
        // The tool starts in the test's folder, so it can't find the game's data by way of the
        // current directory. With && a failed cd keeps the tool from running at all. The arguments
        // go in unquoted, so the shell splits them at blanks.
        const int rc = testsupport::RunCommand(
            "cd " + dir.string() + " && " + std::string(GAME_BINARY_DIR) + "/apps/tools/scene-tool " + args, &text);
        // The text is replaced, not appended, so one string can serve several calls.
        if (out) *out = text;
        return rc;
    }
    // The name may hold subfolders, which are made first because copy_file doesn't create them. A
    // file already there is overwritten.
    fs::path Copy(const fs::path& from, const std::string& name) {
        fs::path to = dir / name;
        fs::create_directories(to.parent_path());
        fs::copy_file(from, to, fs::copy_options::overwrite_existing);
        return to;
    }
    fs::path dir;
};

TEST_F(SceneToolSafetyTest, TheReadmeExampleAwayFromTheDataRefusesAndLeavesTheFileAlone) {
    // The copy lies in the temporary folder, so a search upwards from it finds no game data. Both
    // runs are well formed and end with 1; the first must also name the option that would help.
    const fs::path level = Copy(kSample, "RoadSample.json");
    const std::string before = ToolFileText(level);
    std::string out;
    // No Resources folder above the file, then a data folder that holds none.
    EXPECT_EQ(Tool("run " + level.string() + " RoadSample RoadMapCreator CrearWorld --seed 7", &out), 1) << out;
    EXPECT_NE(out.find("--data"), std::string::npos) << out;
    EXPECT_EQ(Tool("run " + level.string() + " RoadSample RoadMapCreator CrearWorld --seed 7 --data " + dir.string(),
                   &out),
              1)
        << out;
    EXPECT_TRUE(ToolFileText(level) == before);
}

TEST_F(SceneToolSafetyTest, AFileThatDoesNotReadCleanlyIsNeverWrittenBack) {
    // The data folder is given here, so a refusal comes from the scene's contents and not from
    // missing data.
    const std::string data = " --data " GAME_SOURCE_DIR "/data";
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"unknown component", R"({"objects": [{"name": "A", "components": [{"type": "NoSuchThing"}]}]})"},
        {"missing resource", R"({"objects": [{"name": "A", "components": [{"type": "MeshFilter",
                                 "mesh": {"$res": "Meshes/NotThere"}}]}]})"},
    };
    for (const auto& c : cases) {
        const fs::path file = dir / "Broken.json";
        // The temporary stream closes at the end of this statement, so the whole text is on disk
        // before the tool starts. Opening it also truncates what the previous case left.
        std::ofstream(file) << c.text;
        std::string out;
        // Exit code 1 also stands for an unknown operation, so the message and the untouched bytes
        // are checked as well.
        EXPECT_EQ(Tool("run " + file.string() + " A Transform Nothing" + data, &out), 1) << c.name << "\n" << out;
        EXPECT_NE(out.find("nothing written"), std::string::npos) << c.name << "\n" << out;
        EXPECT_TRUE(ToolFileText(file) == c.text) << c.name;
        EXPECT_EQ(Tool("list " + file.string() + data, &out), 1) << c.name;
    }
    // These are valid JSON but have no object at the top, so parsing succeeds and the shape of the
    // scene has to be checked separately.
    for (const char* notAScene : {"null", "\"text\"", "42"}) {
        const fs::path file = dir / "NotAScene.json";
        std::ofstream(file) << notAScene;
        EXPECT_EQ(Tool("list " + file.string() + data), 1) << notAScene;
    }
}

// Exit code 2 means the command line itself is wrong; 1 means it was understood but couldn't be
// carried out.
TEST_F(SceneToolSafetyTest, TheCommandLineIsReadWholeAndBadPartsExitTwo) {
    const fs::path level = Copy(kSample, "RoadSample.json");
    const std::string before = ToolFileText(level);
    const std::string run = "run " + level.string() + " RoadSample RoadMapCreator CrearWorld";
    const std::string data = " --data " GAME_SOURCE_DIR "/data";
    // The data option is appended to each of these, so a bare --seed is followed by --data, which
    // is no number, and the empty string leaves a command line without a command. 4294967296 is 2
    // to the power 32, one more than an unsigned 32-bit seed can hold.
    for (const std::string& bad :
         {run + " --seed abc", run + " --seed nan", run + " --seed 4294967296", run + " --seed -1", run + " --seed",
          run + " --seed 7 --frobnicate", run + " extra words here", run + " --", "run " + level.string(),
          "list " + level.string() + " more", "paint " + level.string(), std::string()}) {
        std::string out;
        EXPECT_EQ(Tool(bad + data, &out), 2) << bad << "\n" << out;
    }
    std::string out;
    // One word after the operation is good syntax for an argument, so the line is accepted and the
    // operation refuses it with 1. Three such words, as in the list above, already fail as a
    // command line with 2.
    EXPECT_EQ(Tool(run + " surplus" + data, &out), 1) << "CrearWorld takes no argument\n" << out;
    EXPECT_TRUE(ToolFileText(level) == before);
    EXPECT_EQ(Tool("--help", &out), 0);
    EXPECT_NE(out.find("usage: scene-tool"), std::string::npos);
}

TEST_F(SceneToolSafetyTest, TheCommittedSampleIsWhatTheReadmeExampleMakes) {
    const fs::path copy = Copy(kSample, "RoadSample.json");
    const std::string data = " --data " GAME_SOURCE_DIR "/data";
    std::string out;
    // The fixed seed makes the generated road repeatable, which the byte comparison below depends
    // on.
    ASSERT_EQ(Tool("run " + copy.string() + " RoadSample RoadMapCreator CrearWorld --seed 7" + data, &out), 0) << out;
    // Compared as a plain truth value, so a failure doesn't print two whole scene files.
    EXPECT_TRUE(ToolFileText(copy) == ToolFileText(kSample)) << "the committed sample is stale: run the README example again";
    // Laid tiles of one kind share a name: each is reached by its place.
    ASSERT_EQ(Tool("list " + copy.string() + data, &out), 0) << out;
    // The line breaks on both sides make this match a whole line, not part of a longer path.
    EXPECT_NE(out.find("\nRoadSample/Straight[2]\n"), std::string::npos) << out.substr(0, 2000);
}

TEST_F(SceneToolSafetyTest, ATubeIsMadeKeptAndExportedInOneRun) {
    json cps = json::array();
    // The four points run straight, turn and run straight again, so the mesh is built round bends
    // as well as along a line.
    for (auto p : {json{0, 0, 0}, json{0, 0, 5}, json{4, 0, 9}, json{8, 0, 9}})
        cps.push_back({{"name", "CP"}, {"transform", {{"localPosition", p}}},
                       {"components", json::array({{{"type", "SplineControlPoint"}}})}});
    // The order of the components matters below: the check of the written file finds the
    // MeshFilter at index 1.
    json tube = {{"name", "Tube"},
                 {"components", json::array({{{"type", "Spline"}, {"interpolation", "Linear"}},
                                             {{"type", "MeshFilter"}},
                                             {{"type", "MeshRenderer"},
                                              {"materials", json::array({{{"$res", "Materials/Pipe"}}})}},
                                             {{"type", "SplineRectangleMaker"},
                                              {"meshColliderFlag", false},
                                              {"pointDirectionType", "CaculateDirection"}},
                                             {{"type", "SaveMesh"}}})},
                 {"children", cps}};
    // A second, bare object has the same name, so the commands have to pick the tube by its place.
    // Places count from 1: Tube[1] is the spline, Tube[2] the empty one.
    json scene = {{"objects", json::array({tube, {{"name", "Tube"}}})}};
    // The scene lies below a Resources folder of its own, which lets the runs in this test do
    // without --data.
    fs::create_directories(dir / "data/Resources/Level");
    fs::create_directories(dir / "data/Resources/Materials");
    // The renderer refers to this material, and a scene with a missing resource is refused.
    std::ofstream(dir / "data/Resources/Materials/Pipe.mat.json") << R"({"shader": "Standard"})";
    const fs::path file = dir / "data/Resources/Level/Pipes.json";
    std::ofstream(file) << scene.dump(2);
    const fs::path obj = dir / "tube.obj";

    std::string out;
    // The operations are parted by -- and run in order on one loaded scene, so Export gets the
    // mesh that UpdateMesh has just made.
    ASSERT_EQ(Tool("run " + file.string() +
                       " Tube[1] SplineRectangleMaker Reset -- Tube[1] SplineRectangleMaker UpdateMesh"
                       " -- Tube[1] SaveMesh Export " + obj.string(),
                   &out),
              0)
        << out;

    // The export: a valid mesh.
    std::ifstream in(obj);
    std::string line;
    size_t vertices = 0, normals = 0, faces = 0;
    std::vector<std::string> corners;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "v" || kind == "vn") {
            double x, y, z;
            ASSERT_TRUE(words >> x >> y >> z) << line;
            ASSERT_TRUE(std::isfinite(x) && std::isfinite(y) && std::isfinite(z)) << line;
            if (kind == "vn") {
                // Normals must have length 1, within a thousandth.
                EXPECT_NEAR(std::sqrt(x * x + y * y + z * z), 1.0, 1e-3) << line;
                ++normals;
            } else {
                ++vertices;
            }
        } else if (kind == "f") {
            ++faces;
            // Corners are gathered now and checked after the loop, when the totals of vertices and
            // normals are known.
            for (std::string c; words >> c;) corners.push_back(c);
        }
    }
    // Without this, a missing or empty export would pass, as there would be no corners to check.
    ASSERT_GT(faces, 0u);
    for (const std::string& c : corners) {
        // The vertex index stands before the first slash and the normal index after the last:
        // 3/4/5 and 3//5 both give vertex 3 and normal 5. OBJ indices start at 1, so 0 is out of
        // range.
        const long v = std::stol(c.substr(0, c.find('/')));
        const long n = std::stol(c.substr(c.rfind('/') + 1));
        ASSERT_TRUE(v >= 1 && v <= static_cast<long>(vertices)) << c;
        ASSERT_TRUE(n >= 1 && n <= static_cast<long>(normals)) << c;
    }

    // The scene keeps the tube through a file of its own, beside it, and reads cleanly again.
    json written = json::parse(ToolFileText(file));
    // The reference is relative to Resources and has no extension, while the file on disk ends in
    // .glb.
    EXPECT_EQ(written["objects"][0]["components"][1]["mesh"], json::parse(R"({"$res": "Level/Pipes-Tube1"})"));
    EXPECT_TRUE(fs::is_regular_file(dir / "data/Resources/Level/Pipes-Tube1.glb"));
    // Taken before the next two runs, so the last comparison covers both the refused operation and
    // the mesh made again over an existing reference.
    const std::string once = ToolFileText(file);
    ASSERT_EQ(Tool("run " + file.string() + " Tube[2] Transform Nothing", &out), 1) << "no such operation";
    ASSERT_EQ(Tool("run " + file.string() + " Tube[1] SplineRectangleMaker UpdateMesh", &out), 0) << out;
    EXPECT_TRUE(ToolFileText(file) == once) << "made again, the same file";
}

}  // namespace
