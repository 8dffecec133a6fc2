#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

// Runs actions that must happen once per application version on a device (data
// migrations, one-time notices). Each action is marked done under its prefsKey.
class AppVersionAction : public engine::Behaviour {
public:
    class VersionAction {
    public:
        VersionAction(std::string versionName, std::string versionCode, std::function<void()> additionAction);

        std::string versionName;
        std::string versionCode;
        std::function<void()> additionAction;

        // "VersionAction (" + versionName + ":" + versionCode + ")"
        std::string prefsKey() const;

        // Each action in order, then "End VersionAction Checker".
        static void CheckAndInvoke(const std::vector<VersionAction>& actions);
        // Runs the action unless its key says it has run. The key is stored first, so an
        // action that fails or throws is not run again.
        void CheckAndInvokeVersionAction() const;
    };

    void Start() override;
    // The game's version actions (none so far).
    void SetVersionActions();
    void VersionCode_1_Action() {}
    void VersionCode_2_Action() {}

    static void Reflect(engine::TypeInfo<AppVersionAction>& t) {
        t.method("SetVersionActions", &AppVersionAction::SetVersionActions);
    }
};
