/*
 * Follows pictures from file or memory into textures and sprites, and from there into an Image and
 * a SpriteRenderer. The fixture points Resources at the test pictures, so paths such as UI/corners
 * are relative to that folder. The tests check pixel order, wrapping, encoding, refusal of broken
 * data, borders read from a settings file, and the sizes that follow from a picture's pixels.
 */
#include <gtest/gtest.h>

#include "engine/canvas/Image.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/CanvasFixture.h"

using namespace engine;
using canvastest::CanvasTest;

namespace {

class TextureTest : public CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        Resources::SetRoot(GAME_SOURCE_DIR "/tests/engine/canvas/fixtures/Resources");
    }
    void TearDown() override {
        // The resource root is set outside the fixture object and would outlast this test, so the
        // usual folder is put back.
        Resources::SetRoot("data/Resources");
        CanvasTest::TearDown();
    }
};

// corners.png is 3 x 2: top row red, green, blue; bottom row white, black, yellow at half alpha.
TEST_F(TextureTest, DecodedPicturesStartAtTheBottomLeft) {
    auto* tex = Resources::Load<Texture2D>("UI/corners");
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->width(), 3);
    EXPECT_EQ(tex->height(), 2);
    EXPECT_EQ(tex->name, "corners");
    // Row 0 is the bottom row, so the white pixel of the file's last row comes first and the red
    // one of its top row is at y 1.
    EXPECT_EQ(tex->GetPixel32(0, 0), Color32(255, 255, 255, 255));
    EXPECT_EQ(tex->GetPixel32(2, 0), Color32(255, 255, 0, 128));
    EXPECT_EQ(tex->GetPixel32(0, 1), Color32(255, 0, 0, 255));
    EXPECT_EQ(tex->GetPixel32(2, 1), Color32(0, 0, 255, 255));

    tex->wrapMode = TextureWrapMode::Repeat;
    // With three columns, x 3 wraps round to column 0.
    EXPECT_EQ(tex->GetPixel32(3, 0), tex->GetPixel32(0, 0));
    tex->wrapMode = TextureWrapMode::Clamp;
    // Clamping works on each axis by itself: x -4 becomes 0 and y 5 becomes 1.
    EXPECT_EQ(tex->GetPixel32(-4, 5), tex->GetPixel32(0, 1));
}

TEST_F(TextureTest, EncodedPixelsComeBackTheSame) {
    Texture2D tex(4, 3);
    // Every pixel gets a different colour, so a swapped row or column would show. Alpha runs from
    // 1 down to 0.25 across the columns.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) tex.SetPixel(x, y, Color(x / 3.0f, y / 2.0f, 0.5f, 1.0f - x * 0.25f));
    tex.Apply();
    std::vector<uint8_t> png = tex.EncodeToPNG();
    ASSERT_FALSE(png.empty());
    // Starts at another size on purpose: LoadImage has to take the size from the picture.
    Texture2D back(1, 1);
    ASSERT_TRUE(back.LoadImage(png));
    EXPECT_EQ(back.width(), 4);
    EXPECT_EQ(back.height(), 3);
    // Compared as 8-bit colours, which is what the PNG holds. The JPG is lossy, so only its
    // presence is checked.
    EXPECT_EQ(back.GetPixels32(), tex.GetPixels32());
    EXPECT_FALSE(tex.EncodeToJPG(90).empty());
}

TEST_F(TextureTest, BrokenPicturesAreRefusedWithALogLine) {
    Log::Capture capture;
    Texture2D tex(2, 2);
    tex.SetPixel(1, 1, Color::red());
    // Begins like a PNG but breaks off inside the signature. A refused load must leave the size
    // and the red pixel as they were.
    std::vector<uint8_t> junk = {0x89, 'P', 'N', 'G', 1, 2, 3};
    EXPECT_FALSE(tex.LoadImage(junk));
    EXPECT_FALSE(tex.LoadImage(std::vector<uint8_t>{}));
    EXPECT_EQ(tex.width(), 2);
    EXPECT_EQ(tex.GetPixel32(1, 1), Color32(255, 0, 0, 255));
    EXPECT_EQ(Resources::Load<Sprite>("UI/broken"), nullptr);
    EXPECT_EQ(Resources::Load<Texture2D>("UI/missing"), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "LoadImage"));
    // A 2 x 2 texture needs four colours; three are refused.
    EXPECT_FALSE(tex.SetPixels(std::vector<Color>(3)));
}

TEST_F(TextureTest, NineSliceBordersComeFromTheSettingsBesideThePicture) {
    auto* framed = Resources::Load<Sprite>("UI/framed");
    ASSERT_NE(framed, nullptr);
    EXPECT_EQ(framed->border(), Vector4(1, 0, 1, 1));
    EXPECT_EQ(Resources::Load<Sprite>("UI/corners")->border(), Vector4::zero()) << "no settings: no border";
    // Capturing starts before the sprite is loaded, because the complaint about its settings is
    // expected during the load.
    Log::Capture log;
    auto* bad = Resources::Load<Sprite>("UI/badframe");
    ASSERT_NE(bad, nullptr) << "the picture still loads";
    EXPECT_EQ(bad->border(), Vector4::zero());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "badframe.sprite.json"));
}

TEST_F(TextureTest, SpritesFromFilesShowAtTheirNativeSize) {
    Json doc = Json::parse(R"({"objects": [
      {"name": "Canvas", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas"}],
       "children": [{"name": "Icon", "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]},
                     "components": [{"type": "Image", "sprite": {"$res": "UI/corners"}, "imageType": "Filled",
                                     "fillMethod": "Horizontal", "fillAmount": 1.5}]}]},
      {"name": "Coin", "components": [{"type": "SpriteRenderer", "sprite": {"$res": "UI/corners"},
                                       "color": [1, 0.5, 0, 1], "flipX": true}]}]})");
    ASSERT_NE(SceneManager::LoadSceneFromJson("Icons", doc), nullptr);
    auto* image = GameObject::Find("Canvas/Icon")->GetComponent<Image>();
    ASSERT_NE(image->sprite(), nullptr);
    EXPECT_EQ(image->sprite()->texture(), Resources::Load<Texture2D>("UI/corners"));
    EXPECT_EQ(image->sprite()->rect(), Rect(0, 0, 3, 2));
    EXPECT_EQ(image->type, Image::Type::Filled);
    // The 1.5 in the scene data is limited to a full fill of 1.
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f);
    // The icon is stretched over its canvas, so its size depends on the canvas. Taking the
    // picture's own 3 x 2 means bringing both anchors together first.
    image->SetNativeSize();
    auto* rt = image->rectTransform();
    EXPECT_EQ(rt->anchorMax(), rt->anchorMin());
    EXPECT_EQ(rt->rect().size(), Vector2(3, 2));

    auto* coin = GameObject::Find("Coin")->GetComponent<SpriteRenderer>();
    ASSERT_NE(coin, nullptr);
    // The same pointer, not just an equal sprite: both components share one loaded object.
    EXPECT_EQ(coin->sprite(), image->sprite());
    EXPECT_TRUE(coin->flipX);
    EXPECT_EQ(coin->color(), Color(1, 0.5f, 0, 1));
    Bounds b;
    ASSERT_TRUE(coin->LocalBounds(b));
    EXPECT_NEAR(b.size().x, 0.03f, 1e-6f);  // 3 pixels at 100 a unit
    EXPECT_NEAR(b.size().y, 0.02f, 1e-6f);
}

}  // namespace
