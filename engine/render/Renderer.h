#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"

namespace engine {

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };

// Base of what draws something in the world with materials. Each frame the render phase works
// out whether any camera sees its bounds: when that changes, every component of the object gets
// OnBecameVisible or OnBecameInvisible.
class Renderer : public Behaviour {
public:
    ~Renderer() override;

    // Shared with others: edits show wherever the material is used.
    const std::vector<Ref<Material>>& sharedMaterials() const { return shared_; }
    void SetSharedMaterials(std::vector<Ref<Material>> materials);
    Material* sharedMaterial() const;
    void SetSharedMaterial(Material* m);

    // This renderer's own copies: the first read turns the shared ones into instances.
    std::vector<Material*> materials();
    void SetMaterials(const std::vector<Material*>& materials);
    Material* material();
    void SetMaterial(Material* m) { SetSharedMaterial(m); }
    // Takes a material built in code into this renderer's care, as its first material.
    Material* SetMaterial(std::unique_ptr<Material> m);

    // Seen by a camera in the last rendered frame.
    bool isVisible() const { return visible_; }
    // World-space bounds; worked out again only after the object or its mesh changed.
    Bounds bounds() const;
    // Bounds in the object's own space; empty for nothing to draw.
    virtual bool LocalBounds(Bounds& out) const = 0;
    // Asks for what LocalBounds reads ahead of reading it (a hint only).
    virtual void PrefetchLocalBounds() const {}

    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;
    int sortingOrder = 0;
    std::string sortingLayerName = "Default";

    void OnEnable() override;
    void OnDisable() override;

    // The render phase: visibility against the given cameras, with the callbacks.
    static void UpdateVisibility();
    // Enabled renderers on active objects.
    static std::vector<Renderer*> All();

    static void Reflect(TypeInfo<Renderer>& t);

private:
    Material* Owned(Material* m) const;
    // The world bounds of these local bounds, from the cache when still good.
    const Bounds& WorldBounds(const Bounds& local) const;
    std::vector<Ref<Material>> shared_;
    std::vector<std::unique_ptr<Material>> owned_;
    bool visible_ = false;
    int enabledSlot_ = -1;
    mutable bool boundsCached_ = false;
    mutable uint64_t boundsClock_ = 0;
    mutable Bounds boundsLocal_;
    mutable Bounds boundsWorld_;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::ShadowCastingMode, {"Off", engine::ShadowCastingMode::Off},
                  {"On", engine::ShadowCastingMode::On}, {"TwoSided", engine::ShadowCastingMode::TwoSided},
                  {"ShadowsOnly", engine::ShadowCastingMode::ShadowsOnly})
