/*
 * Builds a row of page dots for a PageSelect and repaints them each frame. Start schedules Creat,
 * which makes one image per page and places it; Update then calls FreashPoint, which reads the
 * selector's nowPage, so page changes need no notification. A change of maxPage shows only after
 * Creat runs again.
 */
#include "ui/pages/PagePoint1.h"

#include <string>

#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "ui/pages/PageSelect.h"

namespace {

// The sprite goes in first because the native size is taken from it. Creat gives its dots a zero
// size delta, so this call is what makes them visible.
void ShowSprite(engine::Image* dot, engine::Sprite* sprite) {
    dot->SetSprite(sprite);
    dot->SetNativeSize();
}

}  // namespace

void PagePoint1::Start() {
    // Dots already listed (placed in the scene) stay where they are; the list starts afresh.
    points.clear();
    // The method is named by a string that the compiler does not check, so a rename of Creat has
    // to reach it and Reflect.
    Invoke("Creat", 0.1f);
}

void PagePoint1::Creat() {
    for (auto& dot : points)
        if (dot) engine::Destroy(dot->gameObject());
    points.clear();
    PageSelect* pages = selector.get();
    if (!pages) {
        engine::Log::Error(gameObject()->name + ": PagePoint1 has no selector to show", gameObject());
        return;
    }
    for (int page = 0; page < pages->maxPage; ++page) {
        engine::GameObject* go = engine::GameObject::Create("point" + std::to_string(page), gameObject()->scene());
        go->transform()->SetParent(transform(), false);
        auto* rect = engine::RectTransform::Ensure(go);
        rect->SetSizeDelta(engine::Vector2::zero());
        go->transform()->SetLocalScale(engine::Vector3::one());
        points.emplace_back(go->AddComponent<engine::Image>());
    }
    // Needed here because Update repeats the placing only while freashPositionInRuntime is on.
    FreashPosition();
}

void PagePoint1::FreashPosition() {
    for (size_t k = 0; k < points.size(); ++k) {
        engine::Image* dot = points[k].get();
        if (!dot || !dot->rectTransform()) continue;
        float i = static_cast<float>(k);
        // With xDistance 10 and yDistance 0, dot 3 lies at (30, 0) plus positionOffset.
        dot->rectTransform()->SetAnchoredPosition(engine::Vector2(xDistance * i, yDistance * i) + positionOffset);
    }
}

void PagePoint1::FreashPoint() {
    if (points.empty()) return;
    // All dots are set to the plain picture first, so the dot of the page just left needs no
    // tracking.
    for (auto& dot : points)
        if (dot) ShowSprite(dot.get(), noChoosePoint.get());
    PageSelect* pages = selector.get();
    if (!pages) return;
    int now = pages->nowPage;
    // A page beyond the dots made (the selector grew since) has no dot to light.
    if (now < 0 || now >= static_cast<int>(points.size()) || !points[now]) return;
    ShowSprite(points[now].get(), choosePoint.get());
}

void PagePoint1::Update() {
    if (freashPositionInRuntime) FreashPosition();
    FreashPoint();
}

void PagePoint1::Reflect(engine::TypeInfo<PagePoint1>& t) {
    t.field("choosePoint", &PagePoint1::choosePoint)
        .field("noChoosePoint", &PagePoint1::noChoosePoint)
        .field("points", &PagePoint1::points)
        .field("xDistance", &PagePoint1::xDistance)
        .field("yDistance", &PagePoint1::yDistance)
        .field("positionOffset", &PagePoint1::positionOffset)
        .field("selector", &PagePoint1::selector)
        .field("freashPositionInRuntime", &PagePoint1::freashPositionInRuntime)
        .method("Creat", &PagePoint1::Creat)
        .method("FreashPosition", &PagePoint1::FreashPosition)
        .method("FreashPoint", &PagePoint1::FreashPoint);
}

ENGINE_COMPONENT(PagePoint1)
