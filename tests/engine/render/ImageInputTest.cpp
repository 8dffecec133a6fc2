// Pictures that are not what they claim: refused from their header, before anything is decoded.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Resources.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift : {24, 16, 8, 0}) out.push_back(static_cast<uint8_t>(v >> shift));
}

// A PNG signature and header claiming a size, with no picture data after it.
std::vector<uint8_t> PngHeader(uint32_t w, uint32_t h) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Put32(out, 13);
    for (char c : std::string("IHDR")) out.push_back(static_cast<uint8_t>(c));
    Put32(out, w);
    Put32(out, h);
    for (uint8_t b : {8, 6, 0, 0, 0}) out.push_back(b);
    Put32(out, 0);  // the checksum is not what is tested here
    return out;
}

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// A small PNG whose picture data claims a gigabyte the file does not hold.
std::vector<uint8_t> PngClaimingAGigabyte() {
    std::vector<uint8_t> out = PngHeader(4, 4);
    Put32(out, 1u << 30);
    for (char c : std::string("IDAT")) out.push_back(static_cast<uint8_t>(c));
    out.resize(out.size() + 64);
    return out;
}

TEST(ImageInputTest, APictureIsJudgedByItsHeaderBeforeItIsDecoded) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* message;
    };
    const Case cases[] = {
        // 18 bytes that stb would decode into a 1.2 GB picture.
        {"a tiny PNM file claiming 20000 x 20000", Bytes("P6\n20000 20000\n255\n"), "not a PNG or JPEG picture"},
        {"a BMP file", Bytes("BM\x36\0\0\0\0\0\0\0\x36\0\0\0"), "not a PNG or JPEG picture"},
        {"a PNG header over the pixel budget", PngHeader(5000, 5000),
         "refused image of 5000x5000 (at most 16777216 pixels)"},
        {"a PNG header over the largest side", PngHeader(20000, 1), "refused image of 20000x1"},
        {"a PNG chunk longer than the file", PngClaimingAGigabyte(), "a PNG chunk runs past the end of the file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log::Capture log;
        Texture2D tex(2, 3);
        EXPECT_FALSE(tex.LoadImage(c.bytes));
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.message))
            << (log.Entries().empty() ? "(no message)" : log.Entries().back().message);
        EXPECT_EQ(tex.width(), 2);
        EXPECT_EQ(tex.height(), 3);
    }
    // A caller that asks for more gets past the budget (and then finds no picture data).
    Log::Capture log;
    Texture2D tex(1, 1);
    EXPECT_FALSE(tex.LoadImage(PngHeader(5000, 5000), size_t{5000} * 5000));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot decode image"));
}

// A JPEG whose scan uses a Huffman table no segment defines (found by the fuzz harness): the
// decoder once read that table from memory it never cleared, so what the picture gave (or an
// assert that ended the program) hung on the pictures decoded before it.
TEST(ImageInputTest, ACorruptJpegReadsTheSameWhateverCameBefore) {
    auto read = [](const char* path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    };
    const std::vector<uint8_t> broken = read(GAME_SOURCE_DIR "/tests/engine/render/fixtures/broken-huffman.jpg");
    const std::vector<uint8_t> good = read(GAME_SOURCE_DIR "/fuzz/corpus/image/tile.jpg");
    ASSERT_FALSE(broken.empty());
    ASSERT_FALSE(good.empty());
    Log::Capture log;
    Texture2D first(1, 1);
    const bool firstRead = first.LoadImage(broken);
    for (int i = 0; i < 3; ++i) {
        Texture2D tile(1, 1);
        ASSERT_TRUE(tile.LoadImage(good));  // leaves its own Huffman tables in freed memory
        Texture2D again(1, 1);
        EXPECT_EQ(again.LoadImage(broken), firstRead);
        EXPECT_EQ(again.GetPixels32(), first.GetPixels32());
    }
}

TEST(ImageInputTest, AResourcePictureMustHoldTheFormatItsNameSays) {
    std::string pattern = (fs::temp_directory_path() / "images-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    fs::path dir = pattern;
    Texture2D source(4, 4);
    source.SetPixel(1, 1, Color(1, 0, 0, 1));
    auto png = source.EncodeToPNG();
    auto jpg = source.EncodeToJPG();
    std::ofstream(dir / "real.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
    std::ofstream(dir / "fake.png", std::ios::binary).write(reinterpret_cast<const char*>(jpg.data()), jpg.size());
    std::ofstream(dir / "fake.jpg", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
    Resources::SetRoot(dir);
    Log::Capture log;
    EXPECT_NE(Resources::Load<Texture2D>("real"), nullptr);
    EXPECT_EQ(Resources::Load<Texture2D>("fake.png"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "does not hold the PNG picture its name says"));
    EXPECT_EQ(Resources::Load<Texture2D>("fake.jpg"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "does not hold the JPEG picture its name says"));
    Resources::SetRoot("data/Resources");
    fs::remove_all(dir);
}

}  // namespace
