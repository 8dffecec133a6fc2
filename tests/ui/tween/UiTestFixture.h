#pragma once
// A headless screen with one full-screen canvas, pointer input as a player gives it, and a probe
// that notes the show and hide messages an object gets.
#include <string>
#include <vector>

#include "engine/time/Time.h"
#include "tests/support/CanvasFixture.h"

namespace uitest {

// Notes "ZERUUIShow" / "ZERUUIHide" with the real time they arrive.
class MessageProbe : public engine::Behaviour {
public:
    struct Got {
        std::string message;
        float realTime;
    };
    std::vector<Got> got;

    void ZERUUIShow() { got.push_back({"ZERUUIShow", engine::Time::unscaledTime()}); }
    void ZERUUIHide() { got.push_back({"ZERUUIHide", engine::Time::unscaledTime()}); }
    int Count(const std::string& message) const {
        int n = 0;
        for (auto& g : got) n += g.message == message;
        return n;
    }

    static void Reflect(engine::TypeInfo<MessageProbe>& t) {
        t.method("ZERUUIShow", &MessageProbe::ZERUUIShow).method("ZERUUIHide", &MessageProbe::ZERUUIHide);
    }
};

class UiTest : public canvastest::CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        canvas = MakeCanvas();
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1);
        CanvasTest::TearDown();
    }

    // A 100 x 100 element centred at `centre` (screen pixels) under parent (the canvas by default).
    engine::RectTransform* Panel(const std::string& name, engine::GameObject* parent = nullptr,
                                 engine::Vector2 centre = {640, 360}, engine::Vector2 size = {100, 100}) {
        auto* go = engine::GameObject::Create(name, scene);
        go->transform()->SetParent((parent ? parent : canvas)->transform(), false);
        auto* rt = engine::RectTransform::Ensure(go);
        rt->SetPlacement({0, 0}, {0, 0}, centre, size);
        return rt;
    }
    // The same with an image the pointer can hit.
    engine::Image* Clickable(const std::string& name, engine::Vector2 centre, engine::GameObject* parent = nullptr) {
        return Panel(name, parent, centre)->gameObject()->AddComponent<engine::Image>();
    }

    engine::GameObject* canvas = nullptr;
};

}  // namespace uitest
