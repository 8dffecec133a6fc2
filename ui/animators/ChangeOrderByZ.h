#pragma once
// Draw order by depth: every frame the collected children are ordered by local z, largest first,
// so that nearer children (smaller z) are drawn later, on top.
#include <vector>

#include "engine/core/GameObject.h"

class ChangeOrderByZ : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Transform>> children;

    // Collects the object's children in their current order.
    void GetChild();

    void Start() override;
    void Update() override;

    static void Reflect(engine::TypeInfo<ChangeOrderByZ>& t);

private:
    bool collected_ = false;
};
