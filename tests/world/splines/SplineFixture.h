/*
 * Builds splines and attaches mesh makers to them for the spline tests, which then read the result
 * back from the mesh filter.
 */
#pragma once
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/spline/Spline.h"
#include "tests/support/EngineFixture.h"

namespace worldtest {

class SplineFixture : public enginetest::EngineTest {
protected:
    engine::Spline* MakeSpline(const std::vector<engine::Vector3>& pts, bool closed = false, const char* name = "Spline") {
        engine::GameObject* go = engine::GameObject::Create(name);
        auto* s = go->AddComponent<engine::Spline>();
        s->interpolation = engine::SplineInterpolation::Linear;
        s->closed = closed;
        for (auto& p : pts) s->Add(p);
        // Refreshed after the points and settings are in, so that tests can sample the spline at
        // once.
        s->Refresh(true);
        return s;
    }
    // A maker on the spline's own object, so it stays where the spline is.
    template <class M>
    M* MakerOn(engine::Spline* s) {
        // The filter is added before GetRequireComponent, so the maker can find it.
        s->gameObject()->AddComponent<engine::MeshFilter>();
        auto* m = s->gameObject()->template AddComponent<M>();
        m->meshColliderFlag = false;
        m->GetRequireComponent();
        return m;
    }
    // Null until a maker has built a mesh.
    static const engine::Mesh* MeshOf(engine::Component* c) {
        return c->GetComponent<engine::MeshFilter>()->sharedMesh();
    }
};

}  // namespace worldtest
