#include "engine/canvas/Canvas.h"

#include <algorithm>
#include <tuple>

#include "engine/canvas/CanvasScaler.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/LayoutRebuilder.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registration.h"
#include "engine/core/World.h"
#include "engine/device/Screen.h"
#include "engine/core/FrameHooks.h"

namespace engine {

namespace {

std::vector<Ref<Canvas>>& Registry() {
    static std::vector<Ref<Canvas>> canvases;
    return canvases;
}

Canvas* ParentCanvas(const Canvas* c) {
    for (Transform* t = c->transform()->parent(); t; t = t->parent())
        for (Canvas* p : t->gameObject()->GetComponents<Canvas>())
            if (p->isActiveAndEnabled()) return p;
    return nullptr;
}

// Scene, root and sibling indices: canvases that tie on sorting draw in hierarchy order.
std::vector<int> HierarchyPath(const Transform* t) {
    std::vector<int> path;
    for (const Transform* p = t; p; p = p->parent()) path.push_back(p->GetSiblingIndex());
    const Scene* scene = t->gameObject()->scene();
    const auto& scenes = World::Get().Scenes();
    path.push_back(static_cast<int>(std::find(scenes.begin(), scenes.end(), scene) - scenes.begin()));
    std::reverse(path.begin(), path.end());
    return path;
}

void Collect(Transform* t, const Transform* groupRoot, std::vector<Graphic*>& out) {
    GameObject* go = t->gameObject();
    if (!go->activeSelf() || !go->IsAlive()) return;
    if (t != groupRoot) {
        if (Canvas* nested = go->GetComponent<Canvas>()) {
            // A switched-off canvas hides its subtree; an override one is sorted on its own.
            if (!nested->enabled() || nested->overrideSorting) return;
        }
    }
    for (auto& c : go->components())
        if (auto* g = ComponentCast<Graphic>(c.get()); g && g->isActiveAndEnabled()) out.push_back(g);
    for (Transform* child : t->children()) Collect(child, groupRoot, out);
}

}  // namespace

ENGINE_STARTUP {
    FrameHooks::AddHook(FramePhase::AfterLate, [] { Canvas::ForceUpdateCanvases(); });
    FrameHooks::AddResetHook([] { Registry().clear(); });
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    return root ? root->scaleFactor_ : scaleFactor_;
}

void Canvas::SetScaleFactor(float factor) {
    scaleFactor_ = factor > 0 ? factor : 1.0f;
    PlaceOnScreen();
}

bool Canvas::isRootCanvas() const { return ParentCanvas(this) == nullptr; }

Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    while (Canvas* p = ParentCanvas(root)) root = p;
    return const_cast<Canvas*>(root);
}

RectTransform* Canvas::rectTransform() const { return ComponentCast<RectTransform>(transform()); }

int Canvas::sortingOrderInUse() const {
    if (overrideSorting) return sortingOrder;
    Canvas* p = ParentCanvas(this);
    return p ? p->sortingOrderInUse() : sortingOrder;
}

void Canvas::PlaceOnScreen() {
    if (!isRootCanvas() || renderMode == RenderMode::WorldSpace) return;
    RectTransform* rt = RectTransform::Ensure(gameObject());
    float s = scaleFactor_;
    float w = static_cast<float>(Screen::width());
    float h = static_cast<float>(Screen::height());
    if (rt->anchorMin() != Vector2::zero()) rt->SetAnchorMin(Vector2::zero());
    if (rt->anchorMax() != Vector2::zero()) rt->SetAnchorMax(Vector2::zero());
    if (rt->pivot() != Vector2(0.5f, 0.5f)) rt->SetPivot(Vector2(0.5f, 0.5f));
    Vector2 size(w / s, h / s);
    if (rt->sizeDelta() != size) rt->SetSizeDelta(size);
    if (rt->localScale() != Vector3(s, s, s)) rt->SetLocalScale(Vector3(s, s, s));
    if (!rt->parent()) rt->SetLocalRotation(Quaternion::identity());
    Vector3 centre(w * 0.5f, h * 0.5f, 0);
    if (rt->position() != centre) rt->SetPosition(centre);
}

void Canvas::UpdateRoot() {
    if (!isRootCanvas()) return;
    auto* scaler = GetComponent<CanvasScaler>();
    if (scaler && scaler->isActiveAndEnabled())
        scaler->ApplyScale();
    else
        PlaceOnScreen();
}

void Canvas::Awake() { RectTransform::Ensure(gameObject()); }

void Canvas::OnEnable() {
    auto& reg = Registry();
    if (std::find(reg.begin(), reg.end(), this) == reg.end()) reg.emplace_back(this);
    UpdateRoot();
}

void Canvas::OnDisable() {
    std::erase_if(Registry(), [this](const Ref<Canvas>& c) { return !c || c.get() == this; });
}

std::vector<Canvas*> Canvas::ActiveCanvases() {
    auto& reg = Registry();
    std::erase_if(reg, [](const Ref<Canvas>& c) { return !c; });
    std::vector<Canvas*> out;
    for (auto& c : reg)
        if (c->isActiveAndEnabled() && c->IsAlive()) out.push_back(c.get());
    return out;
}

void Canvas::ForceUpdateCanvases() {
    auto canvases = ActiveCanvases();
    std::vector<Ref<Canvas>> roots;
    for (Canvas* c : canvases)
        if (c->isRootCanvas()) roots.emplace_back(c);
    for (auto& c : roots)
        if (c) c->UpdateRoot();
    for (auto& c : roots)
        if (c && c->rectTransform()) LayoutRebuilder::Rebuild(c->rectTransform(), false);
}

std::vector<Graphic*> Canvas::GraphicsInDrawOrder() {
    struct Group {
        int rank;
        int order;
        std::vector<int> path;
        Canvas* canvas;
    };
    std::vector<Group> groups;
    for (Canvas* c : ActiveCanvases()) {
        if (!c->isRootCanvas() && !c->overrideSorting) continue;
        Canvas* root = c->rootCanvas();
        if (root->renderMode == RenderMode::WorldSpace) continue;
        // Overlays draw over camera-space canvases.
        int rank = root->renderMode == RenderMode::ScreenSpaceOverlay ? 1 : 0;
        groups.push_back({rank, c->sortingOrderInUse(), HierarchyPath(c->transform()), c});
    }
    std::sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
        return std::tie(a.rank, a.order, a.path) < std::tie(b.rank, b.order, b.path);
    });
    std::vector<Graphic*> out;
    for (auto& g : groups) Collect(g.canvas->transform(), g.canvas->transform(), out);
    return out;
}

void Canvas::Reflect(TypeInfo<Canvas>& t) {
    t.field("renderMode", &Canvas::renderMode)
        .field("sortingOrder", &Canvas::sortingOrder)
        .field("overrideSorting", &Canvas::overrideSorting)
        .field("pixelPerfect", &Canvas::pixelPerfect)
        .field("planeDistance", &Canvas::planeDistance)
        .field("sortingLayerName", &Canvas::sortingLayerName)
        .field("referencePixelsPerUnit", &Canvas::referencePixelsPerUnit);
}

}  // namespace engine

ENGINE_COMPONENT_AS(engine::Canvas, "Canvas")
