/*
 * Keeps canvases placed, laid out and in draw order, redoing work only where something changed.
 * After the late updates UpdateChangedCanvases finds changed fields by digest, places the root
 * canvases, lays out the marked parts and collects the watched components anew if the structure
 * moved on. Marks gather in one shared State under their scene root until the next pass. Two
 * counters run there: version rises with every mark, structureVersion only when objects or their
 * order may differ, and the cached draw order hangs on the second.
 */
#include "engine/canvas/Canvas.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <tuple>

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/CanvasScaler.h"
#include "engine/canvas/ContentSizeFitter.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/GraphicRaycaster.h"
#include "engine/canvas/GridLayoutGroup.h"
#include "engine/canvas/HorizontalOrVerticalLayoutGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/LayoutElement.h"
#include "engine/canvas/LayoutRebuilder.h"
#include "engine/canvas/Mask.h"
#include "engine/canvas/RectMask2D.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registration.h"
#include "engine/core/World.h"
#include "engine/device/Screen.h"
#include "engine/core/FrameHooks.h"

namespace engine {

namespace {

// Watched fields are folded into one number; any difference marks the canvas.
struct Digest {
    uint64_t h = 0x9e3779b97f4a7c15ull;
    template <class T>
    Digest& operator()(const T& v) {
        // A value must fit the 64-bit word; a smaller one leaves the rest zero, so equal bytes
        // give equal words.
        static_assert(sizeof(T) <= 8);
        uint64_t word = 0;
        std::memcpy(&word, &v, sizeof(T));
        // Each step mixes in the number so far, so swapping two values changes the result as well.
        h = (h ^ word) * 0xff51afd7ed558ccdull;
        h ^= h >> 32;
        return *this;
    }
    Digest& operator()(const Vector2& v) { return (*this)(v.x)(v.y); }
    Digest& operator()(const Vector4& v) { return (*this)(v.x)(v.y)(v.z)(v.w); }
};

// The cast relies on DigestFor handing this out for a Graphic alone. A directly written field that
// is not folded into a type's digest goes unnoticed by CheckWrittenFields, so a new one that
// layout or hits read belongs in it.
uint64_t GraphicDigest(const Component* c) {
    auto* g = static_cast<const Graphic*>(c);
    return Digest()(g->isActiveAndEnabled())(g->raycastTarget).h;
}

uint64_t ImageDigest(const Component* c) {
    auto* i = static_cast<const Image*>(c);
    return Digest()(GraphicDigest(c))(i->type)(i->pixelsPerUnitMultiplier)(i->preserveAspect)(i->overrideSprite()).h;
}

uint64_t TextDigest(const Component* c) {
    auto* t = static_cast<const Text*>(c);
    return Digest()(GraphicDigest(c))(t->fontSize)(t->fontStyle)(t->lineSpacing)(t->horizontalOverflow)(
               t->verticalOverflow)(t->supportRichText)(t->resizeTextForBestFit)(t->resizeTextMinSize)(
               t->resizeTextMaxSize)(t->alignByGeometry)(t->alignment)(std::hash<std::string>()(t->font))
        .h;
}

uint64_t LayoutElementDigest(const Component* c) {
    auto* e = static_cast<const LayoutElement*>(c);
    return Digest()(e->isActiveAndEnabled())(e->enabled())(e->ignoreLayout)(e->minWidth)(e->minHeight)(
               e->preferredWidth)(e->preferredHeight)(e->flexibleWidth)(e->flexibleHeight)(e->layoutPriority)
        .h;
}

Digest GroupBase(const LayoutGroup* g) {
    return Digest()(g->isActiveAndEnabled())(g->padding.left)(g->padding.right)(g->padding.top)(g->padding.bottom)(
        g->childAlignment);
}

uint64_t LineGroupDigest(const Component* c) {
    auto* g = static_cast<const HorizontalOrVerticalLayoutGroup*>(c);
    return GroupBase(g)(g->spacing)(g->childForceExpandWidth)(g->childForceExpandHeight)(g->childControlWidth)(
               g->childControlHeight)(g->childScaleWidth)(g->childScaleHeight)(g->reverseArrangement)
        .h;
}

uint64_t GridGroupDigest(const Component* c) {
    auto* g = static_cast<const GridLayoutGroup*>(c);
    return GroupBase(g)(g->startCorner)(g->startAxis)(g->cellSize)(g->spacing)(g->constraint)(g->constraintCount).h;
}

uint64_t OtherGroupDigest(const Component* c) { return GroupBase(static_cast<const LayoutGroup*>(c)).h; }

uint64_t FitterDigest(const Component* c) {
    auto* f = static_cast<const ContentSizeFitter*>(c);
    return Digest()(f->isActiveAndEnabled())(f->horizontalFit)(f->verticalFit).h;
}

uint64_t GroupDigest(const Component* c) {
    auto* g = static_cast<const CanvasGroup*>(c);
    return Digest()(g->enabled())(g->blocksRaycasts)(g->ignoreParentGroups)(g->interactable).h;
}

uint64_t RaycasterDigest(const Component* c) {
    auto* r = static_cast<const GraphicRaycaster*>(c);
    return Digest()(r->isActiveAndEnabled())(r->ignoreReversedGraphics)(r->blockingObjects).h;
}

uint64_t MaskDigest(const Component* c) { return Digest()(c->isActiveAndEnabled()).h; }

uint64_t RectMaskDigest(const Component* c) {
    auto* m = static_cast<const RectMask2D*>(c);
    return Digest()(m->isActiveAndEnabled())(m->padding).h;
}

// Derived types are asked before the plain Graphic or LayoutGroup answer; turned round, an Image
// would get GraphicDigest and its own fields would go unwatched. Null means the component is not
// watched.
uint64_t (*DigestFor(Component* c))(const Component*) {
    if (ComponentCast<Graphic>(c)) {
        if (ComponentCast<Image>(c)) return ImageDigest;
        if (ComponentCast<Text>(c)) return TextDigest;
        return GraphicDigest;
    }
    if (ComponentCast<LayoutGroup>(c)) {
        if (ComponentCast<HorizontalOrVerticalLayoutGroup>(c)) return LineGroupDigest;
        if (ComponentCast<GridLayoutGroup>(c)) return GridGroupDigest;
        return OtherGroupDigest;
    }
    if (ComponentCast<LayoutElement>(c)) return LayoutElementDigest;
    if (ComponentCast<ContentSizeFitter>(c)) return FitterDigest;
    if (ComponentCast<CanvasGroup>(c)) return GroupDigest;
    if (ComponentCast<GraphicRaycaster>(c)) return RaycasterDigest;
    if (ComponentCast<Mask>(c)) return MaskDigest;
    if (ComponentCast<RectMask2D>(c)) return RectMaskDigest;
    return nullptr;
}

// Graphics give sizes only to a group above them or a fitter beside them; their other fields
// (raycastTarget) and the hit-only parts matter to the pointer alone.
enum class LayoutUse { Never, Always, NearController };

// What the canvas makes of a component of one type, worked out once per type.
struct WatchKind {
    uint64_t (*digest)(const Component*) = nullptr;  // none: not watched
    LayoutUse layout = LayoutUse::Always;
    bool controller = false;  // a layout group or fitter
};

WatchKind ClassifyWatch(Component* c) {
    WatchKind k;
    k.digest = DigestFor(c);
    k.controller = ComponentCast<LayoutGroup>(c) || ComponentCast<ContentSizeFitter>(c);
    if (ComponentCast<CanvasGroup>(c) || ComponentCast<GraphicRaycaster>(c) || ComponentCast<Mask>(c) ||
        ComponentCast<RectMask2D>(c))
        k.layout = LayoutUse::Never;
    else if (ComponentCast<Graphic>(c))
        k.layout = LayoutUse::NearController;
    return k;
}

// Caches the casts by type slot, growing the table with room to spare: slot 40 makes 56 entries. A
// negative slot is classified on each call. The result is a copy, since a later call may move the
// table.
WatchKind WatchKindOf(Component* c) {
    const int slot = c->TypeSlot();
    if (slot < 0) return ClassifyWatch(c);
    static std::vector<std::pair<bool, WatchKind>> bySlot;
    if (static_cast<size_t>(slot) >= bySlot.size()) bySlot.resize(static_cast<size_t>(slot) + 16);
    auto& [known, kind] = bySlot[static_cast<size_t>(slot)];
    if (!known) {
        kind = ClassifyWatch(c);
        known = true;
    }
    return kind;
}

bool HasLayoutController(const GameObject* go) {
    for (auto& c : go->components())
        if (WatchKindOf(c.get()).controller && c->isActiveAndEnabled()) return true;
    return false;
}

// What the draw order was collected with, per canvas: a change in any of it collects again.
struct OrderEntry {
    const Canvas* canvas;
    bool live;
    bool overrideSorting;
    int sortingOrder;
    RenderMode renderMode;
    int rootIndex;
    bool operator==(const OrderEntry&) const = default;
};

// A scene root with marks below it: the marked transforms (and their parents, in case the
// marked one goes), or the whole tree once there are many.
struct DirtyRoot {
    const Transform* root;  // compared, never followed
    bool whole = false;
    std::vector<std::pair<Ref<Transform>, Ref<Transform>>> marks;
};
// The 33rd mark under one root turns it whole.
constexpr size_t kMarksBeforeWhole = 32;

struct State {
    std::vector<Ref<Canvas>> registry;
    uint64_t version = 1;
    uint64_t structureVersion = 1;
    // Scene roots marked since the last pass (compared, never followed).
    std::vector<DirtyRoot> dirtyRoots;
    bool allDirty = true;
    // 0 never matches structureVersion, which starts at 1, so the first call builds the order.
    uint64_t orderBuiltAt = 0;
    std::vector<OrderEntry> orderEntries;
    std::vector<Ref<Graphic>> ordered;
    Canvas::UpdateCounts counts;
};

State& S() {
    static State state;
    return state;
}

std::vector<Ref<Canvas>>& Registry() { return S().registry; }

// The nearest canvas above that is switched on; disabled ones are passed over, so a canvas below
// only such ones counts as a root.
Canvas* ParentCanvas(const Canvas* c) {
    for (Transform* t = c->transform()->parent(); t; t = t->parent())
        for (auto& comp : t->gameObject()->components())
            if (auto* p = ComponentCast<Canvas>(comp.get()); p && p->isActiveAndEnabled())
                return p;
    return nullptr;
}

// Scene, root and sibling indices: canvases that tie on sorting draw in hierarchy order.
std::vector<int> HierarchyPath(const Transform* t) {
    // Built from the leaf up, then turned round: child 2 of root 0 in scene 1 gives {1, 0, 2}. A
    // parent's path is the start of its child's and so sorts first.
    std::vector<int> path;
    for (const Transform* p = t; p; p = p->parent()) path.push_back(p->GetSiblingIndex());
    const Scene* scene = t->gameObject()->scene();
    const auto& scenes = World::Get().Scenes();
    path.push_back(static_cast<int>(std::find(scenes.begin(), scenes.end(), scene) - scenes.begin()));
    std::reverse(path.begin(), path.end());
    return path;
}

// Adds a parent's graphics before its children's, so children draw on top. activeSelf is enough
// because the walk does not go below an inactive object.
void Collect(Transform* t, const Transform* groupRoot, std::vector<Ref<Graphic>>& out) {
    GameObject* go = t->gameObject();
    if (!go->activeSelf() || !go->IsAlive()) return;
    // The group's own root is let past this test; an override canvas would otherwise leave itself
    // out.
    if (t != groupRoot) {
        if (Canvas* nested = go->GetComponent<Canvas>()) {
            // A switched-off canvas hides its subtree; an override one is sorted on its own.
            if (!nested->enabled() || nested->overrideSorting) return;
        }
    }
    for (auto& c : go->components())
        if (auto* g = ComponentCast<Graphic>(c.get()); g && g->isActiveAndEnabled()) out.emplace_back(g);
    for (Transform* child : t->children()) Collect(child, groupRoot, out);
}

void CurrentOrderEntries(std::vector<OrderEntry>& out) {
    out.clear();
    for (auto& ref : S().registry) {
        Canvas* c = ref.get();
        bool live = c && c->isActiveAndEnabled() && c->IsAlive();
        out.push_back({c, live, live && c->overrideSorting, live ? c->sortingOrder : 0,
                       live ? c->renderMode : RenderMode::ScreenSpaceOverlay,
                       live ? c->transform()->root()->GetSiblingIndex() : 0});
    }
}

// sortingOrder, overrideSorting and renderMode are plain fields that can be written without a
// mark, so they are compared on each call. The comparison goes by index, which is why a differing
// count ends it first.
bool OrderEntriesChanged() {
    auto& s = S();
    if (s.orderEntries.size() != s.registry.size()) return true;
    for (size_t i = 0; i < s.registry.size(); ++i) {
        Canvas* c = s.registry[i].get();
        const OrderEntry& e = s.orderEntries[i];
        bool live = c && c->isActiveAndEnabled() && c->IsAlive();
        if (e.canvas != c || e.live != live) return true;
        if (!live) continue;
        if (e.overrideSorting != c->overrideSorting || e.sortingOrder != c->sortingOrder ||
            e.renderMode != c->renderMode || e.rootIndex != c->transform()->root()->GetSiblingIndex())
            return true;
    }
    return false;
}

}  // namespace

// The pass runs after the late updates, so it sees what game code wrote in them. A reset puts in a
// fresh State, with an empty registry and allDirty set.
ENGINE_STARTUP {
    FrameHooks::AddHook(FramePhase::AfterLate, [] { Canvas::UpdateChangedCanvases(); });
    FrameHooks::AddResetHook([] { S() = State(); });
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    return root ? root->scaleFactor_ : scaleFactor_;
}

void Canvas::SetScaleFactor(float factor) {
    // Zero, negative and NaN factors become 1, as PlaceOnScreen divides by the factor.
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

// A nested canvas without override takes the order of the nearest one above, and that one asks
// further up in the same way.
int Canvas::sortingOrderInUse() const {
    if (overrideSorting) return sortingOrder;
    Canvas* p = ParentCanvas(this);
    return p ? p->sortingOrderInUse() : sortingOrder;
}

// Covers the screen with a root canvas: 1920 by 1080 at factor 2 gives a size of 960 by 540, scale
// 2 and centre (960, 540). World-space canvases stay where they are. Each value is compared before
// it is set, so a canvas already in place is not written to.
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
    if (!rt->parent() && rt->localRotation() != Quaternion::identity()) rt->SetLocalRotation(Quaternion::identity());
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
    // Only added when not yet listed, since a double entry would put its graphics in the draw
    // order twice.
    if (std::find(reg.begin(), reg.end(), this) == reg.end()) reg.emplace_back(this);
    MarkStructure(transform());
    UpdateRoot();
}

void Canvas::OnDisable() {
    std::erase_if(Registry(), [this](const Ref<Canvas>& c) { return !c || c.get() == this; });
    watched_.clear();
    watchedAt_ = 0;
    MarkStructure(transform());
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
    MarkAll();
    UpdateChangedCanvases();
}

// The order matters: fields are checked first so that their marks count in this pass, roots are
// placed before layout so that it starts from their new size, and the watched parts are collected
// last, with digests taken after layout.
void Canvas::UpdateChangedCanvases() {
    auto& s = S();
    CheckWrittenFields(false);
    // Refs in a list of their own, tested again at each use: the registry can change while
    // canvases are placed and laid out.
    std::vector<Ref<Canvas>> roots;
    for (auto& c : s.registry)
        if (c && c->isActiveAndEnabled() && c->IsAlive() && c->isRootCanvas()) roots.push_back(c);
    for (auto& c : roots)
        if (c) c->UpdateRoot();
    // A canvas that is nested now is looked after by its root.
    for (auto& c : s.registry)
        if (c && !c->watched_.empty() && std::find(roots.begin(), roots.end(), c) == roots.end()) {
            c->watched_.clear();
            c->watchedAt_ = 0;
        }
    // Marks made while laying out are kept for the next pass, as a pass each frame would.
    std::vector<DirtyRoot> dirty;
    dirty.swap(s.dirtyRoots);
    // Read and cleared before the layout, so a MarkAll made during it is kept for the next pass.
    bool all = s.allDirty;
    s.allDirty = false;
    for (auto& c : roots) {
        if (!c || !c->rectTransform()) continue;
        const Transform* sceneRoot = c->transform()->root();
        auto d = std::find_if(dirty.begin(), dirty.end(), [&](const DirtyRoot& r) { return r.root == sceneRoot; });
        if (!all && d == dirty.end()) continue;
        // Everything under the canvas is laid out when all is dirty, the root has too many marks,
        // or LayOutMarked finds a mark it cannot place.
        if (all || d->whole || !c->LayOutMarked(d->marks)) {
            ++s.counts.layoutRebuilds;
            LayoutRebuilder::Rebuild(c->rectTransform(), false);
        }
        if (c && c->watchedAt_ != s.structureVersion) c->CollectWatched();
    }
}

namespace {
// The topmost rect whose size a group or fitter above may set from it.
RectTransform* LayoutRootOf(RectTransform* rt) {
    // Climbs while the direct parent has an active group or fitter: a text in a row in a column on
    // a plain panel gives the column.
    for (;;) {
        auto* parent = ComponentCast<RectTransform>(rt->parent());
        if (!parent || !HasLayoutController(parent->gameObject())) return rt;
        rt = parent;
    }
}
}  // namespace

// Lays out just the parts that cover the marks. False asks the caller for the whole canvas; it is
// returned before anything is laid out, so no work is done twice.
bool Canvas::LayOutMarked(const std::vector<std::pair<Ref<Transform>, Ref<Transform>>>& marks) {
    std::vector<RectTransform*> tops;
    for (auto& [marked, parent] : marks) {
        // A destroyed transform is stood in for by the parent noted when it was marked; with both
        // gone there is nothing to lay out.
        Transform* t = marked ? marked.get() : parent.get();
        if (!t) continue;
        if (!t->IsChildOf(transform())) continue;  // another canvas of this scene root
        auto* rt = ComponentCast<RectTransform>(t);
        if (!rt) return false;
        RectTransform* top = LayoutRootOf(rt);
        if (std::find(tops.begin(), tops.end(), top) == tops.end()) tops.push_back(top);
    }
    // Parts inside another part are laid out with it.
    std::erase_if(tops, [&](RectTransform* t) {
        return std::any_of(tops.begin(), tops.end(), [t](RectTransform* o) { return o != t && t->IsChildOf(o); });
    });
    for (RectTransform* top : tops) {
        ++S().counts.layoutRebuilds;
        LayoutRebuilder::Rebuild(top, false);
    }
    return true;
}

// Notes each active component that has a digest, with its value now, so that later checks see only
// changes made after this point. Nested canvases are walked too, which is why only roots keep a
// list.
void Canvas::CollectWatched() {
    const size_t before = watched_.size();
    watched_.clear();
    watched_.reserve(before);
    watchedAt_ = S().structureVersion;
    // Hidden objects and switched-off parts count for nothing; showing or switching them on
    // marks the canvas, which collects them then.
    struct Walk {
        std::vector<Watched>& out;
        void operator()(Transform* t, bool parentHasController) {
            GameObject* go = t->gameObject();
            if (!go->activeSelf()) return;
            const bool hasController = HasLayoutController(go);
            for (auto& comp : go->components()) {
                if (!comp->IsAlive() || !comp->isActiveAndEnabled()) continue;
                const WatchKind kind = WatchKindOf(comp.get());
                if (!kind.digest) continue;
                // An Image with no group or fitter on it or its direct parent has layoutReads
                // false: a change to its raycastTarget is then left to the checks with hitsToo.
                const bool layoutReads = kind.layout == LayoutUse::Always ||
                                         (kind.layout == LayoutUse::NearController && (hasController || parentHasController));
                out.push_back({comp.get(), kind.digest, kind.digest(comp.get()), layoutReads});
            }
            for (Transform* child : t->children()) (*this)(child, hasController);
        }
    };
    Transform* parent = transform()->parent();
    Walk{watched_}(transform(), parent && HasLayoutController(parent->gameObject()));
}

// Finds writes made straight to public fields, which pass no setter that could mark. With hitsToo
// false, parts that layout does not read are skipped with their old digest kept, so a later full
// check still sees the change.
void Canvas::CheckWrittenFields(bool hitsToo) {
    for (auto& ref : S().registry) {
        Canvas* c = ref.get();
        if (!c) continue;
        for (auto& w : c->watched_) {
            if (!hitsToo && !w.layoutReads) continue;
            Component* comp = w.component.get();
            uint64_t now = comp ? w.digest(comp) : 0;
            // A destroyed component goes on to mark the structure, which makes the root collect
            // its list anew without it.
            if (comp && now == w.last) continue;
            w.last = now;
            // The draw order does not depend on these fields; layout and hits may.
            if (comp) MarkLayout(comp->transform());
            else MarkStructure(c->transform());
        }
    }
}

void Canvas::MarkLayout(const Transform* t) {
    auto& s = S();
    ++s.version;
    // The version has risen already, so readers of changeVersion notice even when everything is
    // dirty or t is null and no mark is kept.
    if (s.allDirty || !t) return;
    const Transform* root = t->root();
    auto d = std::find_if(s.dirtyRoots.begin(), s.dirtyRoots.end(), [&](const DirtyRoot& r) { return r.root == root; });
    if (d == s.dirtyRoots.end()) {
        s.dirtyRoots.push_back({root, false, {}});
        d = s.dirtyRoots.end() - 1;
    }
    if (d->whole) return;
    // Catches several writes to one transform in a row; other repeats are folded together in
    // LayOutMarked.
    if (!d->marks.empty() && d->marks.back().first.get() == t) return;
    if (d->marks.size() >= kMarksBeforeWhole) {
        d->whole = true;
        d->marks.clear();
        return;
    }
    auto* mt = const_cast<Transform*>(t);
    // The parent is noted now, as a destroyed transform cannot be asked later.
    d->marks.emplace_back(mt, mt->parent());
}

void Canvas::MarkMoved() { ++S().version; }

void Canvas::MarkStructure(const Transform* t) {
    ++S().structureVersion;
    MarkLayout(t);
}

void Canvas::MarkAll() {
    auto& s = S();
    ++s.version;
    ++s.structureVersion;
    s.allDirty = true;
    // allDirty covers these marks, and MarkLayout adds no more until the next pass clears it.
    s.dirtyRoots.clear();
}

uint64_t Canvas::changeVersion() { return S().version; }

uint64_t Canvas::structureVersion() { return S().structureVersion; }

const Canvas::UpdateCounts& Canvas::updateCounts() { return S().counts; }

const std::vector<Ref<Graphic>>& Canvas::CachedDrawOrder() {
    auto& s = S();
    // Dropping dead canvases first makes the count differ from the stored entries, so one that was
    // destroyed leads to a rebuild.
    std::erase_if(s.registry, [](const Ref<Canvas>& c) { return !c; });
    if (s.orderBuiltAt == s.structureVersion && !OrderEntriesChanged()) return s.ordered;
    ++s.counts.orderRebuilds;
    s.orderBuiltAt = s.structureVersion;
    CurrentOrderEntries(s.orderEntries);
    struct Group {
        int rank;
        int order;
        std::vector<int> path;
        Canvas* canvas;
    };
    std::vector<Group> groups;
    for (auto& ref : s.registry) {
        Canvas* c = ref.get();
        if (!c || !c->isActiveAndEnabled() || !c->IsAlive()) continue;
        // A nested canvas without override has no group; Collect takes its graphics up with the
        // canvas above.
        if (!c->isRootCanvas() && !c->overrideSorting) continue;
        Canvas* root = c->rootCanvas();
        if (root->renderMode == RenderMode::WorldSpace) continue;
        // Overlays draw over camera-space canvases.
        int rank = root->renderMode == RenderMode::ScreenSpaceOverlay ? 1 : 0;
        groups.push_back({rank, c->sortingOrderInUse(), HierarchyPath(c->transform()), c});
    }
    // Later entries draw on top. Rank comes first, so an overlay of order -5 still covers a camera
    // canvas of order 100; equal orders fall back to the hierarchy path.
    std::sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
        return std::tie(a.rank, a.order, a.path) < std::tie(b.rank, b.order, b.path);
    });
    s.ordered.clear();
    for (auto& g : groups) Collect(g.canvas->transform(), g.canvas->transform(), s.ordered);
    return s.ordered;
}

std::vector<Graphic*> Canvas::GraphicsInDrawOrder() {
    std::vector<Graphic*> out;
    // The cache holds Refs from the last build, so graphics gone or switched off since are left
    // out here.
    for (auto& g : CachedDrawOrder())
        if (g && g->isActiveAndEnabled()) out.push_back(g.get());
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
