// The window's canvas drawer keeps what to draw between frames: it walks the canvases again only
// after they changed, and lays a text out once for as long as its words, size and style stay.
// GL is a table of do-nothing calls that only counts the vertices drawn.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "apps/game/Batch2D.h"
#include "apps/game/CanvasDrawer.h"
#include "apps/game/GlHeaders.h"
#include "apps/game/GlResources.h"
#include "apps/game/TextRenderer.h"
#include "engine/canvas/Outline.h"
#include "engine/canvas/RectMask2D.h"
#include "engine/canvas/Shadow.h"
#include "engine/canvas/Text.h"
#include "tests/support/CanvasFixture.h"

namespace {

using namespace engine;

// Vertices the stub GL was asked to draw, and room for the batch to write them.
long canvasDrawerTestVertices = 0;
std::vector<unsigned char> canvasDrawerTestBuffer(GLsizeiptr{8} << 20);

template <class F>
struct Stub;
template <class R, class... A>
struct Stub<R (*)(A...)> {
    static R Call(A...) { return R(); }
};

void CanvasDrawerTestDraw(GLenum, GLint, GLsizei count) { canvasDrawerTestVertices += count; }
void* CanvasDrawerTestMap(GLenum, GLintptr, GLsizeiptr, GLbitfield) { return canvasDrawerTestBuffer.data(); }

void* CanvasDrawerTestLookup(const char* name) {
    if (std::strcmp(name, "glDrawArrays") == 0) return reinterpret_cast<void*>(&CanvasDrawerTestDraw);
    if (std::strcmp(name, "glMapBufferRange") == 0) return reinterpret_cast<void*>(&CanvasDrawerTestMap);
#define CANVAS_DRAWER_TEST_STUB(type, fn) \
    if (std::strcmp(name, #fn) == 0) return reinterpret_cast<void*>(&Stub<type>::Call);
    GAME_GL_FUNCTIONS(CANVAS_DRAWER_TEST_STUB)
#undef CANVAS_DRAWER_TEST_STUB
    return nullptr;
}

class CanvasDrawerTest : public canvastest::CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        ASSERT_TRUE(game::GlFunctions::Load(CanvasDrawerTestLookup, nullptr));
        resources = std::make_unique<game::GlResources>();  // makes its white texture at once
        fonts = text.Load();
        drawer = std::make_unique<game::CanvasDrawer>(*resources, batch, text);
    }
    void TearDown() override {
        drawer.reset();
        resources.reset();
        CanvasTest::TearDown();
        game::GlFunctions::Clear();
    }
    // Steps a frame and draws it; the vertices it drew.
    long Draw() {
        Frames(1);
        canvasDrawerTestVertices = 0;
        drawer->DrawOverlays(1280, 720);
        text.EndFrame();
        return canvasDrawerTestVertices;
    }

    std::unique_ptr<game::GlResources> resources;
    game::Batch2D batch;
    game::TextRenderer text;
    std::unique_ptr<game::CanvasDrawer> drawer;
    bool fonts = false;
};

TEST_F(CanvasDrawerTest, TheListIsWalkedAgainOnlyAfterTheCanvasChanged) {
    GameObject* canvas = MakeCanvas();
    MakeRect("Back", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0})->gameObject()->AddComponent<Image>();
    RectTransform* panel = MakeRect("Panel", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 300});
    panel->gameObject()->AddComponent<RectMask2D>();
    RectTransform* icon = MakeRect("Icon", panel->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 50});
    icon->gameObject()->AddComponent<Image>();
    RectTransform* badge = MakeRect("Badge", panel->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {60, 0}, {20, 20});
    badge->gameObject()->AddComponent<Image>();

    long still = Draw();
    EXPECT_EQ(still, 3 * 6);
    EXPECT_EQ(drawer->rebuilds(), 1);
    // Still frames, a move and a colour change draw the same from the kept list.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Draw(), still);
    icon->SetAnchoredPosition({-80, 20});
    badge->GetComponent<Image>()->SetColor(Color(1, 0, 0, 1));
    EXPECT_EQ(Draw(), still);
    EXPECT_EQ(drawer->rebuilds(), 1);

    // Hiding, showing again, an effect added and a sibling moved in front each take a new walk.
    struct Change {
        const char* what;
        std::function<void()> change;
        long vertices;
    };
    std::vector<Change> changes{
        {"hidden", [&] { badge->gameObject()->SetActive(false); }, still - 6},
        {"shown", [&] { badge->gameObject()->SetActive(true); }, still},
        {"shadow", [&] { icon->gameObject()->AddComponent<Shadow>(); }, still + 6},
        {"shadow off", [&] { icon->gameObject()->GetComponent<Shadow>()->SetEnabled(false); }, still},
        {"outline", [&] { badge->gameObject()->AddComponent<Outline>(); }, still + 4 * 6},
        {"reordered", [&] { badge->SetAsFirstSibling(); }, still + 4 * 6},
    };
    long walks = drawer->rebuilds();
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(Draw(), c.vertices);
        EXPECT_EQ(drawer->rebuilds(), ++walks);
        EXPECT_EQ(Draw(), c.vertices);
        EXPECT_EQ(drawer->rebuilds(), walks);
    }
}

TEST_F(CanvasDrawerTest, ATextIsLaidOutOnceWhileItsWordsSizeAndStyleStay) {
    if (!fonts) GTEST_SKIP() << "no font on this machine";
    GameObject* canvas = MakeCanvas();
    RectTransform* label = MakeRect("Label", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 80});
    auto* t = label->gameObject()->AddComponent<Text>();
    t->resizeTextForBestFit = true;  // every size tried when laid out
    t->SetText("Garage <color=#ffb020>500</color>");
    label->gameObject()->AddComponent<Outline>();  // the same layout drawn five times a frame

    long first = Draw();
    EXPECT_GT(first, 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Draw(), first);
    EXPECT_EQ(text.layoutsMade(), 1);
    t->SetColor(Color(0, 1, 0, 0.5f));  // colours are applied when drawing
    Draw();
    EXPECT_EQ(text.layoutsMade(), 1);

    // New words, a new size or a new style: laid out again, and the old layout let go.
    struct Change {
        const char* what;
        std::function<void()> change;
    };
    std::vector<Change> changes{
        {"words", [&] { t->SetText("Garage 480"); }},
        {"size", [&] { label->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 200); }},
        {"style", [&] { t->fontStyle = FontStyle::Bold; }},
    };
    long made = text.layoutsMade();
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.change();
        Draw();
        EXPECT_EQ(text.layoutsMade(), ++made);
        Draw();
        EXPECT_EQ(text.layoutsMade(), made);
        EXPECT_EQ(text.layoutsKept(), 1u);
    }
}

}  // namespace
