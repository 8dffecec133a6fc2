#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

// The start gate: goes on to the title at once, or, on a device set to Simplified Chinese,
// stays on a cover page with two outside links.
class Suoqu : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> conver;

    void Start() override;
    void OnGooglePlay();
    void OnVelmor();

    // zh_CN, zh_SG and the Hans script count as Simplified Chinese.
    static bool IsSimplifiedChinese();
    // The addresses, from the settings' "startGate" object.
    static std::string DeveloperPageUrl();
    static std::string PublisherHomeUrl();

    static void Reflect(engine::TypeInfo<Suoqu>& t) {
        t.field("conver", &Suoqu::conver)
            .method("OnGooglePlay", &Suoqu::OnGooglePlay)
            .method("OnVelmor", &Suoqu::OnVelmor);
    }
};
