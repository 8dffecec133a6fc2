/*
 * Tracks which enabled renderers the cameras see and manages the materials each one draws with.
 * OnEnable and OnDisable maintain the enabled list; UpdateVisibility first settles renderers
 * switched off while visible, then tests the rest against the camera views, and sends the
 * callbacks once that pass is over. For materials, shared_ holds the slots in use, while owned_
 * keeps alive the private copies those slots point to. A copy that no slot uses any more is
 * destroyed when the slots are next set.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cstring>
#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/render/Camera.h"
#include "engine/render/EnabledList.h"
#include "engine/render/Material.h"
#include "engine/core/FrameHooks.h"

namespace engine {

namespace {
EnabledList<Renderer>& EnabledRenderers() {
    static EnabledList<Renderer> list;
    return list;
}
// Switched off while seen: they hear OnBecameInvisible in the next render phase.
std::vector<Ref<Renderer>>& LeftWhileVisible() {
    static std::vector<Ref<Renderer>> list;
    return list;
}

// Works on a snapshot of weakly assumed-alive references, since a callback may add, remove or
// destroy components. Exceptions are caught per component, so one failing callback does not keep
// the others from hearing the change.
void Tell(GameObject* go, bool visible) {
    std::vector<Ref<Component>> targets;
    for (auto& c : go->components()) targets.emplace_back(c.get());
    for (auto& ref : targets) {
        Component* c = ref.get();
        if (!c || !c->IsAlive()) continue;
        try {
            if (visible) c->OnBecameVisible();
            else c->OnBecameInvisible();
        } catch (const std::exception& e) {
            Log::Error(std::string(visible ? "OnBecameVisible" : "OnBecameInvisible") + " failed: " + e.what(), c);
        } catch (...) {
            Log::Error(visible ? "OnBecameVisible failed" : "OnBecameInvisible failed", c);
        }
    }
}
}  // namespace

ENGINE_STARTUP {
    FrameHooks::AddResetHook([] {
        EnabledRenderers().Clear();
        LeftWhileVisible().clear();
    });
}

Renderer::~Renderer() = default;

void Renderer::SetSharedMaterials(std::vector<Ref<Material>> materials) {
    shared_ = std::move(materials);
    // Runs after shared_ has its new value, so a private copy survives only if a new slot still
    // names it. Raw pointers to a dropped copy are invalid from here on.
    std::erase_if(owned_, [this](const std::unique_ptr<Material>& m) {
        return std::none_of(shared_.begin(), shared_.end(), [&](const Ref<Material>& s) { return s.get() == m.get(); });
    });
}

Material* Renderer::sharedMaterial() const { return shared_.empty() ? nullptr : shared_[0].get(); }

// Replaces the first slot only: X set on [A, B, C] gives [X, B, C]. With no slots yet, one is
// created.
void Renderer::SetSharedMaterial(Material* m) {
    auto list = shared_;
    if (list.empty()) list.emplace_back(m);
    else list[0] = m;
    SetSharedMaterials(std::move(list));
}

// Tells a private copy from a shared material: gives m back when owned_ holds it, null otherwise.
Material* Renderer::Owned(Material* m) const {
    for (auto& o : owned_)
        if (o.get() == m) return m;
    return nullptr;
}

// Clones each shared material the first time and points its slot at the clone; later calls find it
// in owned_ and return the same pointer. A material shared by two slots gets a clone for each.
// Null slots stay null, so indices match sharedMaterials().
std::vector<Material*> Renderer::materials() {
    std::vector<Material*> out;
    for (auto& slot : shared_) {
        Material* m = slot.get();
        if (m && !Owned(m)) {
            owned_.push_back(m->Clone(true));
            m = owned_.back().get();
            slot = m;
        }
        out.push_back(m);
    }
    return out;
}

void Renderer::SetMaterials(const std::vector<Material*>& list) {
    std::vector<Ref<Material>> refs(list.begin(), list.end());
    SetSharedMaterials(std::move(refs));
}

// Goes through materials(), so reading the first material turns the other slots into private
// copies too.
Material* Renderer::material() {
    if (shared_.empty()) return nullptr;
    return materials()[0];
}

Material* Renderer::SetMaterial(std::unique_ptr<Material> m) {
    Material* raw = m.get();
    // Ownership is taken before the slots change, because the slots only refer to the material.
    // SetSharedMaterials then keeps it, as slot 0 names it, and destroys an owned predecessor that
    // no other slot uses.
    owned_.push_back(std::move(m));
    auto list = shared_;
    if (list.empty()) list.emplace_back(raw);
    else list[0] = raw;
    SetSharedMaterials(std::move(list));
    return raw;
}

Bounds Renderer::bounds() const {
    Bounds local;
    // With nothing to draw, the result is a zero-sized box at the object's position.
    if (!LocalBounds(local)) return Bounds(transform()->position(), Vector3::zero());
    return WorldBounds(local);
}

// Returns a reference to the cached box, which the next recalculation overwrites; copy it to keep
// it. The cache holds while both the transform's pose and the local bounds are unchanged.
const Bounds& Renderer::WorldBounds(const Bounds& local) const {
    const Transform* t = transform();
    // Compared bit for bit: a mesh edited in place or swapped for another shows here.
    if (boundsCached_ && t->PoseUnchangedSince(boundsClock_) && std::memcmp(&local, &boundsLocal_, sizeof(Bounds)) == 0)
        return boundsWorld_;
    Matrix4x4 m = t->localToWorldMatrix();
    Vector3 mn = local.min(), mx = local.max();
    // Starting from a real corner keeps the world origin out of the box. The loop adds the other
    // seven, as rotation can make any corner the outermost. The bits of i pick the side per axis:
    // 5 (binary 101) takes max x, min y, max z.
    Bounds out(m.MultiplyPoint3x4(mn), Vector3::zero());
    for (int i = 1; i < 8; ++i)
        out.Encapsulate(m.MultiplyPoint3x4(Vector3((i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z)));
    boundsLocal_ = local;
    boundsWorld_ = out;
    boundsClock_ = Transform::PoseClock();
    boundsCached_ = true;
    return boundsWorld_;
}

void Renderer::OnEnable() { EnabledRenderers().Add(this, enabledSlot_); }

void Renderer::OnDisable() {
    EnabledRenderers().Remove(this, enabledSlot_);
    // visible_ stays true until the next UpdateVisibility, which uses it to tell whether the
    // callback is still due.
    if (visible_) LeftWhileVisible().push_back(this);
}

std::vector<Renderer*> Renderer::All() { return EnabledRenderers().InOrder(); }

void Renderer::UpdateVisibility() {
    // The list is emptied before any callback runs: a renderer switched off by one joins the next
    // frame's list instead of growing the one being walked.
    auto left = std::move(LeftWhileVisible());
    LeftWhileVisible().clear();
    for (auto& ref : left) {
        Renderer* r = ref.get();
        // Skips renderers that are gone, those already handled through an earlier entry, and those
        // enabled again in the meantime; the last go through the normal test below.
        if (!r || !r->IsAlive() || !r->visible_ || r->isActiveAndEnabled()) continue;
        r->visible_ = false;
        // An inactive object runs no hooks; a renderer switched off on a live object tells it.
        if (r->gameObject()->activeInHierarchy()) Tell(r->gameObject(), false);
    }
    // Each camera's matrices once for the frame.
    std::vector<Camera::View> views;
    for (Camera* c : Camera::allCameras()) views.push_back(c->CullingView());
    std::vector<Ref<Renderer>> changed;
    // In enabling order, so the callbacks come in the order they always have.
    // Each renderer reaches its object and transform: asked for from memory a few renderers
    // ahead, in two steps (the object's address is known once the renderer is in).
    const auto& entries = EnabledRenderers().Ordered();
    // At i = 0 this asks for renderer 12, for the object and cached bounds of renderer 6, and for
    // the transform and local bounds of renderer 2. These are hints; the distances affect speed,
    // not results.
    constexpr size_t kFar = 12, kNear = 6;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i + kFar < entries.size()) entries[i + kFar].item.Prefetch();
        if (i + kNear < entries.size())
            if (const Renderer* ahead = entries[i + kNear].item.get()) {
                __builtin_prefetch(ahead->gameObject());
                __builtin_prefetch(&ahead->boundsWorld_);
            }
        if (i + 2 < entries.size())
            if (const Renderer* next = entries[i + 2].item.get(); next && next->gameObject())
            {
                __builtin_prefetch(next->gameObject()->transform());
                next->PrefetchLocalBounds();
            }
        Renderer* r = entries[i].item.get();
        if (!r || !r->isActiveAndEnabled()) continue;
        // Stays false when there are no local bounds, so a renderer that loses its content becomes
        // invisible. Otherwise one camera that sees it is enough.
        bool seen = false;
        Bounds local;
        if (r->LocalBounds(local)) {
            const Bounds& world = r->WorldBounds(local);
            int layer = r->gameObject()->layer;
            for (const Camera::View& v : views)
                if (v.Sees(world, layer)) {
                    seen = true;
                    break;
                }
        }
        // Only a change is recorded, so a renderer that stays in view gets no repeated callbacks.
        if (seen != r->visible_) {
            r->visible_ = seen;
            changed.emplace_back(r);
        }
    }
    // Callbacks last: they may switch renderers and cameras on and off.
    for (auto& ref : changed)
        if (Renderer* r = ref.get(); r && r->IsAlive()) Tell(r->gameObject(), r->visible_);
}

void Renderer::Reflect(TypeInfo<Renderer>& t) {
    t.property("materials", &Renderer::sharedMaterials, &Renderer::SetSharedMaterials)
        .property(
            "material", [](const Renderer& r) { return Ref<Material>(r.sharedMaterial()); },
            [](Renderer& r, const Ref<Material>& m) {
                // A null is ignored here and leaves the slots as they are; "materials" can set a
                // slot to null.
                if (m) r.SetSharedMaterial(m.get());
            })
        .field("shadowCastingMode", &Renderer::shadowCastingMode)
        .field("receiveShadows", &Renderer::receiveShadows)
        .field("sortingOrder", &Renderer::sortingOrder)
        .field("sortingLayerName", &Renderer::sortingLayerName);
}

}  // namespace engine

ENGINE_COMPONENT_AS(engine::Renderer, "Renderer")
