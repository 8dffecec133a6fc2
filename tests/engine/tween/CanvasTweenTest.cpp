/*
 * Checks tweens that drive canvas properties: placement and size, colour, alpha, fill, gradients,
 * shakes and punches. The usual pattern is to set a start value, create a tween with linear
 * easing, advance part of its duration and compare with the value worked out by hand. Midway
 * values get a small tolerance, while end values are compared exactly because a finished tween
 * must land on its target. The remaining tests cover what happens when a target is killed,
 * destroyed or null.
 */
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/canvastween/CanvasTweens.h"
#include "tests/engine/tween/TweenFixture.h"

using namespace engine;

namespace {

constexpr float kCanvasTol = 1e-3f;

class CanvasTweenTest : public tweentest::TweenTest {
protected:
    // Ensure supplies the RectTransform for a new object placed in the scene of the fixture.
    RectTransform* MakeRect() { return RectTransform::Ensure(GameObject::Create("panel", scene)); }
};

TEST_F(CanvasTweenTest, RectPlacementTweens) {
    RectTransform* r = MakeRect();
    r->SetAnchoredPosition({10, 20});
    r->SetSizeDelta({100, 50});
    CanvasTweens::AnchorPos(r, {30, 0}, 1)->SetEase(Ease::Linear);
    CanvasTweens::SizeDelta(r, {200, 150}, 1)->SetEase(Ease::Linear);
    // Halfway, the position goes from (10, 20) toward (30, 0) and reads (20, 10); the size goes
    // from (100, 50) toward (200, 150) and reads (150, 100).
    Seconds(0.5);
    EXPECT_TRUE(Vector2::Approximately(r->anchoredPosition(), {20, 10}, kCanvasTol)) << r->anchoredPosition();
    EXPECT_TRUE(Vector2::Approximately(r->sizeDelta(), {150, 100}, kCanvasTol)) << r->sizeDelta();
    Seconds(0.5);
    EXPECT_EQ(r->anchoredPosition(), Vector2(30, 0));
    EXPECT_EQ(r->sizeDelta(), Vector2(200, 150));

    // Starts from where the previous tween ended, (30, 0, 0), so halfway is (15, 0, -2.5).
    CanvasTweens::AnchorPos3D(r, {0, 0, -5}, 1)->SetEase(Ease::Linear);
    Seconds(0.5);
    EXPECT_TRUE(Vector3::Approximately(r->anchoredPosition3D(), {15, 0, -2.5f}, kCanvasTol)) << r->anchoredPosition3D();
    // Relative, so 8 is added to the current y of 0. The 3D tween is still running toward y = 0
    // and ends at the same moment; the expected 8 requires this tween's y to prevail while x and z
    // still come from the other.
    CanvasTweens::AnchorPosY(r, 8, 0.5f)->SetEase(Ease::Linear)->SetRelative();
    Seconds(0.5);
    EXPECT_TRUE(Vector3::Approximately(r->anchoredPosition3D(), {0, 8, -5}, kCanvasTol)) << r->anchoredPosition3D();
}

TEST_F(CanvasTweenTest, KillingTheRectStopsEveryTweenOfItsObjectTransform) {
    RectTransform* r = MakeRect();
    TweenHandle anchor = CanvasTweens::AnchorPosX(r, 50, 1);
    TweenHandle scale = Tween::Scale(r, 2.0f, 1);
    Image* image = r->gameObject()->AddComponent<Image>();
    TweenHandle fill = CanvasTweens::FillAmount(image, 0, 1);
    // Killing by target reaches tweens made through either API, as both act on the same transform,
    // and returns how many it stopped. The handles stay usable for asking whether they are active.
    EXPECT_EQ(Tween::Kill(r), 2);
    EXPECT_FALSE(anchor->IsActive());
    EXPECT_FALSE(scale->IsActive());
    EXPECT_TRUE(fill->IsActive());  // the image is a target of its own
}

TEST_F(CanvasTweenTest, ColourAlphaFillAndGroupTweens) {
    GameObject* go = GameObject::Create("badge", scene);
    Image* image = go->AddComponent<Image>();
    CanvasGroup* group = go->AddComponent<CanvasGroup>();
    SpriteRenderer* sprite = GameObject::Create("sprite", scene)->AddComponent<SpriteRenderer>();
    image->SetColor(Color(1, 1, 1, 1));
    image->SetFillAmount(1);
    group->SetAlpha(0);
    sprite->SetColor(Color(0, 0, 0, 1));

    // Each channel moves on its own. Halfway, red is 0.5, green is 0.75 on its way from 1 to 0.5,
    // blue stays at 1 and alpha is 0.5.
    CanvasTweens::ColorTo(image, Color(0, 0.5f, 1, 0), 1)->SetEase(Ease::Linear);
    CanvasTweens::FillAmount(image, 0, 1)->SetEase(Ease::Linear);
    CanvasTweens::Fade(group, 1, 1)->SetEase(Ease::Linear);
    CanvasTweens::ColorTo(sprite, Color(1, 1, 1, 1), 1)->SetEase(Ease::Linear);
    Seconds(0.5);
    EXPECT_TRUE(Color::Approximately(image->color(), Color(0.5f, 0.75f, 1, 0.5f), kCanvasTol)) << image->color();
    EXPECT_NEAR(image->fillAmount(), 0.5f, kCanvasTol);
    EXPECT_NEAR(group->alpha(), 0.5f, kCanvasTol);
    EXPECT_TRUE(Color::Approximately(sprite->color(), Color(0.5f, 0.5f, 0.5f, 1), kCanvasTol)) << sprite->color();
    Seconds(0.5);
    EXPECT_EQ(image->color(), Color(0, 0.5f, 1, 0));
    EXPECT_EQ(image->fillAmount(), 0);
    EXPECT_EQ(group->alpha(), 1);
    EXPECT_EQ(sprite->color(), Color(1, 1, 1, 1));
}

TEST_F(CanvasTweenTest, FadeChangesOnlyAlpha) {
    Image* image = GameObject::Create("icon", scene)->AddComponent<Image>();
    SpriteRenderer* sprite = GameObject::Create("sprite", scene)->AddComponent<SpriteRenderer>();
    image->SetColor(Color(0.2f, 0.4f, 0.6f, 1));
    sprite->SetColor(Color(0.2f, 0.4f, 0.6f, 0));
    CanvasTweens::Fade(image, 0, 1)->SetEase(Ease::Linear);
    CanvasTweens::Fade(sprite, 1, 1)->SetEase(Ease::Linear);
    Seconds(0.25);
    // Something else recolours the image meanwhile: the fade keeps that colour.
    image->SetColor(Color(1, 0, 0, image->color().a));
    Seconds(0.25);
    EXPECT_TRUE(Color::Approximately(image->color(), Color(1, 0, 0, 0.5f), kCanvasTol)) << image->color();
    EXPECT_TRUE(Color::Approximately(sprite->color(), Color(0.2f, 0.4f, 0.6f, 0.5f), kCanvasTol)) << sprite->color();
}

TEST_F(CanvasTweenTest, GradientColourRunsAlongTheGradient) {
    Image* image = GameObject::Create("bar", scene)->AddComponent<Image>();
    Gradient g;
    g.SetKeys({{Color::red(), 0}, {Color::green(), 1}}, {{1, 0}, {0, 1}});
    // Two yoyo loops run the gradient forward and then backward, two seconds in all. At 0.25 the
    // colour is three quarters red. At 1.25 the return leg is a quarter done, so it reads the
    // gradient at 0.75. Past 2 seconds it rests on the first key, opaque red.
    CanvasTweens::GradientColor(image, g, 1)->SetEase(Ease::Linear)->SetLoops(2, LoopType::Yoyo);
    Seconds(0.25);
    EXPECT_TRUE(Color::Approximately(image->color(), Color(0.75f, 0.25f, 0, 0.75f), kCanvasTol)) << image->color();
    Seconds(1);  // on the way back
    EXPECT_TRUE(Color::Approximately(image->color(), Color(0.25f, 0.75f, 0, 0.25f), kCanvasTol)) << image->color();
    Seconds(1);
    EXPECT_EQ(image->color(), Color::red());
}

TEST_F(CanvasTweenTest, AnchoredShakeStaysInThePlaneAndReturns) {
    RectTransform* r = MakeRect();
    r->SetAnchoredPosition3D({5, 5, 3});
    CanvasTweens::ShakeAnchorPos(r, 0.5f, {10, 10}, 20);
    bool moved = false;
    // Watches each frame of the shake: z must never change, and x stays within the strength of 10
    // around its start of 5. The loop has to outlast the half second, because the position read
    // afterwards must be the start again.
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        Vector3 p = r->anchoredPosition3D();
        EXPECT_EQ(p.z, 3);
        EXPECT_LE(std::fabs(p.x - 5), 10 + 1e-3f);
        // Without this a shake that does nothing would pass the range checks.
        moved = moved || std::fabs(p.x - 5) > 1;
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(r->anchoredPosition(), Vector2(5, 5));

    // The last argument turns on snapping. Three frames in, the punch must still be pushing
    // upward, so y is above 5 and a whole number.
    CanvasTweens::PunchAnchorPos(r, {0, 20}, 0.5f, 10, 0.5f, true);
    Frames(3);
    float y = r->anchoredPosition().y;
    EXPECT_EQ(y, std::round(y));  // snapped to whole numbers
    EXPECT_GT(y, 5);
    Seconds(0.5);
    EXPECT_EQ(r->anchoredPosition(), Vector2(5, 5));
}

// A null target gives a handle that is not null and can still be chained, so callers need no check
// of their own. Each of the seven calls logs one error and none leaves a tween playing.
TEST_F(CanvasTweenTest, MissingComponentsGiveHandlesThatDoNothing) {
    Log::Capture log;
    // The casts pick an overload, as a bare nullptr would fit several of them.
    TweenHandle handles[] = {
        CanvasTweens::AnchorPos(nullptr, {1, 1}, 1),
        CanvasTweens::SizeDelta(nullptr, {1, 1}, 1),
        CanvasTweens::ColorTo(static_cast<Graphic*>(nullptr), Color::red(), 1),
        CanvasTweens::Fade(static_cast<SpriteRenderer*>(nullptr), 0, 1),
        CanvasTweens::Fade(static_cast<CanvasGroup*>(nullptr), 0, 1),
        CanvasTweens::FillAmount(nullptr, 0, 1),
        CanvasTweens::ShakeAnchorPos(nullptr, 1, {1, 1}),
    };
    for (auto& h : handles) {
        ASSERT_NE(h, nullptr);
        // Calls a setter first to show that chaining on an inactive handle works and does not
        // bring it to life.
        EXPECT_FALSE(h->SetDelay(1)->IsActive());
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 7u);
    EXPECT_EQ(Tween::TotalPlaying(), 0);
}

// Losing the target ends the tween as a stop, not a completion, so OnComplete is not called even
// after its full duration has passed. The handle outlives the image and may still be queried.
TEST_F(CanvasTweenTest, DestroyedImageStopsItsTween) {
    Image* image = GameObject::Create("icon", scene)->AddComponent<Image>();
    int completes = 0;
    TweenHandle h = CanvasTweens::Fade(image, 0, 1)->OnComplete([&] { ++completes; });
    Seconds(0.25);
    Destroy(image);
    Seconds(1);
    EXPECT_FALSE(h->IsActive());
    EXPECT_EQ(completes, 0);
}

}  // namespace
